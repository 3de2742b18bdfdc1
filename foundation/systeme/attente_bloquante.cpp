/*
 * Blocks a thread on one event between two tests of a condition. Reveiller only signals the event;
 * Attendre takes the signal and asks the condition again, so whatever the condition reads must be
 * updated before the signal is sent. The object lives by its reference count and deletes itself at
 * the last _Release.
 */
#include "foundation/systeme/attente_bloquante.h"

#include "foundation/services_application/services_application.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/thread.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

namespace orvane {

TAttenteBloquante::TAttenteBloquante(bool executerServicesOrvane)
    : FExecuterServicesOrvane(executerServicesOrvane), FEvenement(plateforme::CreerEvenement(false)) {
  if (!FEvenement) throw ExceptionDerniereErreurSysteme(SEchecCreationEvenement, u"CreateEvent");
}

TAttenteBloquante::~TAttenteBloquante() = default;

int32_t TAttenteBloquante::QueryInterface(const TGUID& iid, void** objet) {
  *objet = nullptr;
  return RepondreInterfaces<IAttente>(this, iid, objet) ? S_OK : E_NOINTERFACE;
}

int32_t TAttenteBloquante::_AddRef() { return FCompteurReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

int32_t TAttenteBloquante::_Release() {
  const int32_t reste = FCompteurReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The count is kept in a local because no member may be read after the delete.
  if (reste == 0) delete this;
  return reste;
}

void TAttenteBloquante::Reveiller(TThread*) { plateforme::SignalerEvenement(FEvenement.Get()); }

void TAttenteBloquante::Attendre(IConditionFinDAttente* condition, int64_t intervalle) {
  // With a zero or negative interval, a blocked pass has no time limit and needs Reveiller to end
  // it.
  const int64_t attenteParPassage = intervalle > 0 ? intervalle : plateforme::kDelaiInfini;
  struct Compteur {
    int32_t& n;
    explicit Compteur(int32_t& c) : n(c) { ++n; }
    ~Compteur() { --n; }
  } enCours(FCompteurAttentesEnCours);

  while (!condition->EstAtteinte(false, false)) {
    if (FExecuterServicesOrvane) {
      if (!TServicesApplication::Invoquer(dsiIdle)) continue;  // more to do: no blocking
      // The services just run may have fulfilled the condition; without this second test the
      // thread could block with nobody left to wake it.
      if (condition->EstAtteinte(false, false)) break;
    }
    // Only a negative result is a failure; a signal and an elapsed interval both lead back to the
    // test.
    if (plateforme::AttendreEvenement(FEvenement.Get(), true, attenteParPassage) < 0) {
      throw ExceptionDerniereErreurSysteme(u"WaitForSingleObject");
    }
  }
}

}  // namespace orvane
