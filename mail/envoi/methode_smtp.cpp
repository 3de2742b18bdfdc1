#include "mail/envoi/methode_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_bloquante.h"

#include <utility>

namespace orvane {

TMethodeSmtp::TMethodeSmtp(const TypeParametresSmtp& AParametres)
    : TObjetInterfacable(true), FParametres(AParametres) {}

IPtr<IResultat> TMethodeSmtp::Envoyer(TypeCourriersSmtp ACourriers, ICallbackEMail* ACallback, bool) {
  const IPtr<TResultatEnvoiCourriersHtml> resultat(Creer<TResultatEnvoiCourriersHtml>());
  resultat->SetAvecCopies(GetInfoExpediteur(FParametres).ConserverUneCopie);
  const IPtr<ICallBackClientSmtp> callBack(Creer<TCallBackClientSmtpEnvoiCourriersHtml>(
      std::move(ACourriers), resultat.get(), FProgression.get(), FTraceur));
  Executer(callBack.get());
  if (ACallback) ACallback->SurFinEnvoi(resultat.get(), QString());
  return resultat;
}

bool TMethodeSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMethodeEnvoiEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TMethodeSmtpAsync::TMethodeSmtpAsync(const TypeParametresSmtp& AParametres, IAttente* AAttente)
    : TMethodeSmtp(AParametres),
      FAttente(AAttente ? IPtr<IAttente>(AAttente) : IPtr<IAttente>(new TAttenteBloquante(false))) {}

TMethodeSmtpAsync::~TMethodeSmtpAsync() = default;

void TMethodeSmtpAsync::Interrompre(const QString& ARaison) {
  if (FThread) FThread->DemanderInterruption(ARaison);
}

void TMethodeSmtpAsync::Executer(ICallBackClientSmtp* ACallBack) {
  std::unique_ptr<TThreadClientSmtp> thread(new TThreadClientSmtp(FAttente.get(), Parametres().ConfigSmtp));
  FThread = thread.get();
  try {
    FThread->Approvisionner(ACallBack);
    FThread->Start();
    const IPtr<IConditionFinDAttente> condition(Creer<TConditionAttenteThreadClientSmtp>(FThread, ACallBack));
    FAttente->Attendre(condition.get(), 0);
    FThread->AttendreArret();
  } catch (...) {
    // A wait left early must not hold the thread's owner for a whole conversation.
    if (!FThread->Finished()) FThread->DemanderInterruption(SArretApplicationEnCours.Charger());
    FThread = nullptr;
    throw;
  }
  FThread = nullptr;
}

void messages_smtp::TParamDemanderApprovisionement::InvoquerCallBack(ICallBackClientSmtp* ACallBack) {
  FThread->Approvisionner(ACallBack);
}

TThreadClientSmtp::TThreadClientSmtp(IReveilThread* AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp,
                                     bool AModeDecouverte)
    : TOvThread(AReveilThreadControle, false), FConfigSmtp(Dupliquer(AConfigSmtp)), FModeDecouverte(AModeDecouverte) {
  TClientSmtp::VerifierServeur(FConfigSmtp, AModeDecouverte);
}

TThreadClientSmtp::~TThreadClientSmtp() { ArreterEtAttendre(); }

void TThreadClientSmtp::Execute() {
  const IPtr<ICallBackClientSmtp> proxy(Creer<TProxyCallBackClientSmtp>(this));
  TClientSmtp client(FConfigSmtp, proxy.get(), FModeDecouverte);
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FClientSmtp = &client;
    if (InterruptionDemandee()) client.DemanderInterruption(FRaisonInterruption);
  }
  try {
    client.EnvoyerTout();
  } catch (...) {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FClientSmtp = nullptr;
    throw;
  }
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  FClientSmtp = nullptr;
  FConfigApprise = Dupliquer(client.ConfigSmtp());
  FAncienneVersionTls = client.AncienneVersionTlsNegociee();
}

TypeConfigSmtp TThreadClientSmtp::ConfigApprise() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return Dupliquer(FConfigApprise);
}

bool TThreadClientSmtp::AncienneVersionTls() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return FAncienneVersionTls;
}

void TThreadClientSmtp::Poster(messages_smtp::TParamThreadClientSmtp* AParam) {
  bool etaitVide = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    etaitVide = FPileParam.EstVide();
    FPileParam.Empiler(AParam);
  }
  if (etaitVide) ReveillerFinThread();
}

void TThreadClientSmtp::RecupererParam(TPileObjetsEmpilables& APile) {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  APile.TransfererDepuis(FPileParam);
}

void TThreadClientSmtp::Approvisionner(ICallBackClientSmtp* ACallBack) {
  TypeCourriersSmtp lot = ACallBack->FournirCourriers();
  if (lot.empty()) return;
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  for (TypeCourrierSmtp& c : lot) FCourriers.push_back(std::move(c));
}

TypeCourriersSmtp TThreadClientSmtp::RecupererCourriersNonSoumis() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return std::exchange(FCourriers, {});
}

void TThreadClientSmtp::DemanderInterruption(const QString& ARaison) {
  // The client only raises a flag and signals its sequencer: no callback
  // runs under the lock.
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  if (InterruptionDemandee()) return;
  FRaisonInterruption = ARaison;
  FInterruptionDemandee.store(true, std::memory_order_release);
  if (FClientSmtp) FClientSmtp->DemanderInterruption(ARaison);
}

TypeCourriersSmtp TProxyCallBackClientSmtp::FournirCourriers() {
  TypeCourriersSmtp lot = FThread->RecupererCourriersNonSoumis();
  if (!lot.empty()) FThread->Poster(new messages_smtp::TParamDemanderApprovisionement(FThread));
  return lot;
}

bool TProxyCallBackClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TConditionAttenteThreadClientSmtp::TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread,
                                                                     ICallBackClientSmtp* ACallBack)
    : TObjetInterfacable(true), FThread(AThread), FCallBack(ACallBack) {}

bool TConditionAttenteThreadClientSmtp::EstAtteinte(bool AArretDemande, bool) {
  if (!FTermine) {
    // Read first: every message posted before the end is then in the queue.
    const bool termine = FThread->Finished();
    FThread->RecupererParam(FPile);
    TObjetEmpilable* objet = nullptr;
    while (FPile.TryDepiler(objet)) {
      std::unique_ptr<TObjetEmpilable> param(objet);
      static_cast<messages_smtp::TParamThreadClientSmtp*>(objet)->InvoquerCallBack(FCallBack.get());
    }
    FTermine = termine;
  }
  if (AArretDemande && !FTermine && !FThread->InterruptionDemandee())
    FThread->DemanderInterruption(SArretApplicationEnCours.Charger());
  return FTermine;
}

bool TConditionAttenteThreadClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(TypeCourriersSmtp ACourriers,
                                                                             TResultatEnvoiCourriersHtml* AResultat,
                                                                             IProgression* AProgression,
                                                                             TCustomTraceur* ATraceur)
    : TObjetInterfacable(true),
      FCourriers(std::move(ACourriers)),
      FResultat(AResultat),
      FProgression(AProgression),
      FTraceur(ATraceur) {}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const QString& ATrace) {
  if (FTraceur) FTraceur->TracerChaine(ATrace);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const QString& AErreur) {
  TraiterTrace(AErreur);
  FResultat->AjouterResultat(IPtr<IResultat>(Creer<TErreur>(AErreur)).get());
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrierEnvoye(const QString& AErreur,
                                                                       const TypeCourrierSmtp& ACourrier) {
  QString erreur = AErreur;
  if (!erreur.isEmpty()) {
    erreur += ACourrier.ComplErreur;
    TraiterTrace(erreur);
  }
  FResultat->AjouterEchec(erreur, EnTexte(ACourrier.Destinataires));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->CompterEnvoiReussi();
  if (FProgression) FProgression->Avancer(1);
}

bool TCallBackClientSmtpEnvoiCourriersHtml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
