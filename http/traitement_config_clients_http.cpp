/*
 * Implements the life cycle shared by the treatments: counted references, a single passage to
 * achieved, and the wait for it. A worker's end signals the watcher, whose step can lead to
 * SignalerAcheve; that wakes the waiter, whose condition then reads GetAcheve.
 */
#include "http/traitement_config_clients_http.h"

#include "http/thread_config_clients_http.h"

namespace orvane {

namespace {

constexpr int64_t kIntervalleVerificationThreadConfig = 1000;

}  // namespace

// ---- TTraitementConfigClientsHttp

TTraitementConfigClientsHttp::TTraitementConfigClientsHttp(IReveilThread* reveilThread) : FReveilThread(reveilThread) {}

TTraitementConfigClientsHttp::~TTraitementConfigClientsHttp() = default;

int32_t TTraitementConfigClientsHttp::QueryInterface(const TGUID& iid, void** objet) {
  *objet = nullptr;
  return GetInterface(iid, objet) ? S_OK : E_NOINTERFACE;
}

bool TTraitementConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementConfigClientsHttp>(static_cast<ITraitementConfigClientsHttp*>(this), iid, objet);
}

int32_t TTraitementConfigClientsHttp::_AddRef() {
  return FCompteurReferences.fetch_add(1, std::memory_order_relaxed) + 1;
}

int32_t TTraitementConfigClientsHttp::_Release() {
  // The acq_rel order makes the other holders' writes visible before the delete. The result is
  // kept in a local because the counter is gone afterwards.
  const int32_t reste = FCompteurReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (reste == 0) delete this;
  return reste;
}

void TTraitementConfigClientsHttp::SignalerAcheve() {
  // The exchange lets one call through, so the waiter is woken once. The flag is set before the
  // wake-up, or the waiter could check too early and block again.
  if (FAcheve.exchange(true, std::memory_order_acq_rel)) return;
  if (FReveilThread) FReveilThread->Reveiller(nullptr);
}

// ---- TThreadTraitementConfigClientsHttp

TThreadTraitementConfigClientsHttp::TThreadTraitementConfigClientsHttp(TThreadConfigClientsHttp* threadConfig)
    : FThreadConfig(threadConfig) {}

void TThreadTraitementConfigClientsHttp::ReveillerFinThread() {
  try {
    FThreadConfig->SignalerEvenement();
  } catch (const Exception&) {
    // An ending thread has nobody to tell of a failed signal.
  }
}

// ---- TConditionFinDAttenteTraitementConfigClientsHttp

TConditionFinDAttenteTraitementConfigClientsHttp::TConditionFinDAttenteTraitementConfigClientsHttp(
    TThreadConfigClientsHttp* threadConfig, ITraitementConfigClientsHttp* traitement)
    : TObjetInterfacable(true), FThreadConfig(threadConfig), FTraitement(traitement) {}

bool TConditionFinDAttenteTraitementConfigClientsHttp::EstAtteinte(bool arretDemande, bool) {
  // Tested first, so that a treatment achieved before the watcher ended still counts as a result.
  if (FTraitement->GetAcheve()) return true;
  if (FThreadConfig->Finished()) FThreadConfig->GetExceptionNonGeree(false, true).Relever();
  // A stop request also ends the wait, so a normal return does not prove that the treatment was
  // achieved.
  return arretDemande;
}

bool TConditionFinDAttenteTraitementConfigClientsHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void AttendreTraitementConfigClientsHttp(IAttente* attente, TThreadConfigClientsHttp* threadConfig,
                                         ITraitementConfigClientsHttp* traitement) {
  // Handed to the watcher before waiting, since the watcher's steps are what achieve the
  // treatment.
  threadConfig->AjouterTraitement(traitement);
  const IPtr<IConditionFinDAttente> condition(
      Creer<TConditionFinDAttenteTraitementConfigClientsHttp>(threadConfig, traitement));
  // Nothing wakes the waiter when the watcher dies: the condition is asked
  // again each interval.
  attente->Attendre(condition.get(), kIntervalleVerificationThreadConfig);
}

}  // namespace orvane
