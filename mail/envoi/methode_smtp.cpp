#include "mail/envoi/methode_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_bloquante.h"

#include <optional>
#include <utility>

namespace orvane {

TMethodeSmtp::TMethodeSmtp(const TypeParametresSmtp& AParametres)
    : TObjetInterfacable(true), FParametres(AParametres) {}

IPtr<IResultat> TMethodeSmtp::Envoyer(TypeCourriersSmtp ACourriers, ICallbackEMail* ACallback, bool) {
  const IPtr<TResultatEnvoiCourriersHtml> resultat(Creer<TResultatEnvoiCourriersHtml>());
  resultat->SetAvecCopies(GetInfoExpediteur(FParametres).ConserverUneCopie);
  const IPtr<ICallBackClientSmtp> callBack(
      Creer<TCallBackClientSmtpEnvoiCourriersHtml>(resultat.get(), FProgression.get(), FTraceur));
  Executer(std::move(ACourriers), callBack.get());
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

void TMethodeSmtpAsync::Executer(TypeCourriersSmtp ACourriers, ICallBackClientSmtp* ACallBack) {
  std::unique_ptr<TThreadClientSmtp> thread(
      new TThreadClientSmtp(FAttente.get(), Parametres().ConfigSmtp, std::move(ACourriers)));
  FThread = thread.get();
  try {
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

void TEvenementClientSmtp::Appliquer(ICallBackClientSmtp* ACallBack) const {
  switch (genre) {
    case TGenre::Trace: ACallBack->TraiterTrace(texte); break;
    case TGenre::Erreur: ACallBack->TraiterErreur(texte); break;
    case TGenre::Echec: ACallBack->TraiterEchecCourrierEnvoye(texte, courrier); break;
    case TGenre::Succes: ACallBack->TraiterSuccesCourrierEnvoye(courrier); break;
  }
}

TThreadClientSmtp::TThreadClientSmtp(IReveilThread* AReveilThreadControle, const TypeConfigSmtp& AConfigSmtp,
                                     TypeCourriersSmtp ACourriers, bool AModeDecouverte)
    : TOvThread(AReveilThreadControle, false),
      FConfigSmtp(Dupliquer(AConfigSmtp)),
      FModeDecouverte(AModeDecouverte),
      FCourriers(std::move(ACourriers)) {
  TClientSmtp::VerifierServeur(FConfigSmtp, AModeDecouverte);
}

TThreadClientSmtp::~TThreadClientSmtp() { ArreterEtAttendre(); }

void TThreadClientSmtp::Execute() {
  // However the conversation ends, the waiting side learns it.
  struct Fin {
    TThreadClientSmtp& thread;
    ~Fin() { thread.SignalerFin(); }
  } fin{*this};
  const IPtr<ICallBackClientSmtp> proxy(Creer<TProxyCallBackClientSmtp>(this));
  std::optional<TClientSmtp> client;
  if (FModeDecouverte)
    client.emplace(FConfigSmtp, proxy.get(), true);
  else
    client.emplace(FConfigSmtp, proxy.get(), std::exchange(FCourriers, {}));
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FClientSmtp = &*client;
    if (InterruptionDemandee()) client->DemanderInterruption(FRaisonInterruption);
  }
  try {
    client->EnvoyerTout();
  } catch (...) {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FClientSmtp = nullptr;
    throw;
  }
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  FClientSmtp = nullptr;
  FConfigApprise = Dupliquer(client->ConfigSmtp());
  FAncienneVersionTls = client->AncienneVersionTlsNegociee();
}

void TThreadClientSmtp::SignalerFin() {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FFin = true;
  }
  ReveillerFinThread();
}

TypeConfigSmtp TThreadClientSmtp::ConfigApprise() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return Dupliquer(FConfigApprise);
}

bool TThreadClientSmtp::AncienneVersionTls() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return FAncienneVersionTls;
}

void TThreadClientSmtp::Poster(TEvenementClientSmtp AEvenement) {
  bool seul = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FEvenements.push_back(std::move(AEvenement));
    seul = FEvenements.size() == 1;
  }
  if (seul) ReveillerFinThread();
}

bool TThreadClientSmtp::AppliquerEvenements(ICallBackClientSmtp* ACallBack) {
  std::vector<TEvenementClientSmtp> evenements;
  bool fin = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Read together: every event posted before the end is among those taken.
    fin = FFin;
    evenements.swap(FEvenements);
  }
  for (const TEvenementClientSmtp& e : evenements) e.Appliquer(ACallBack);
  return fin;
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

void TProxyCallBackClientSmtp::TraiterTrace(const QString& ATrace) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Trace, ATrace, {}});
}

void TProxyCallBackClientSmtp::TraiterErreur(const QString& AErreur) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Erreur, AErreur, {}});
}

void TProxyCallBackClientSmtp::TraiterEchecCourrierEnvoye(const QString& AErreur, const TypeCourrierSmtp& ACourrier) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Echec, AErreur, ACourrier});
}

void TProxyCallBackClientSmtp::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& ACourrier) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Succes, QString(), ACourrier});
}

bool TProxyCallBackClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TConditionAttenteThreadClientSmtp::TConditionAttenteThreadClientSmtp(TThreadClientSmtp* AThread,
                                                                     ICallBackClientSmtp* ACallBack)
    : TObjetInterfacable(true), FThread(AThread), FCallBack(ACallBack) {}

bool TConditionAttenteThreadClientSmtp::EstAtteinte(bool AArretDemande, bool) {
  if (!FTermine) FTermine = FThread->AppliquerEvenements(FCallBack.get());
  if (AArretDemande && !FTermine && !FThread->InterruptionDemandee())
    FThread->DemanderInterruption(SArretApplicationEnCours.Charger());
  return FTermine;
}

bool TConditionAttenteThreadClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(TResultatEnvoiCourriersHtml* AResultat,
                                                                             IProgression* AProgression,
                                                                             TCustomTraceur* ATraceur)
    : TObjetInterfacable(true), FResultat(AResultat), FProgression(AProgression), FTraceur(ATraceur) {}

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
