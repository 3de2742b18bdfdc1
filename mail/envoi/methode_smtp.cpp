/*
 * Carries a batch of mails through one SMTP conversation on a worker thread and brings its reports
 * back to the calling thread. Executer starts the worker and waits on a condition. The client
 * talks to a proxy that queues events under a mutex, and each test of the condition drains that
 * queue into the real callback, which fills the result. An interruption travels the other way,
 * through a stored reason and flag, to the client if it already exists. The end flag is raised
 * last, so the wait cannot finish before the last event is told.
 */
#include "mail/envoi/methode_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_bloquante.h"

#include <optional>
#include <utility>

namespace orvane {

TMethodeSmtp::TMethodeSmtp(const TypeParametresSmtp& parametres) : TObjetInterfacable(true), FParametres(parametres) {}

IPtr<IResultat> TMethodeSmtp::Envoyer(TypeCourriersSmtp courriers, ICallbackEMail* callback, bool) {
  const IPtr<TResultatEnvoiCourriersHtml> resultat(Creer<TResultatEnvoiCourriersHtml>());
  resultat->SetAvecCopies(GetInfoExpediteur(FParametres).ConserverUneCopie);
  const IPtr<ICallBackClientSmtp> callBack(
      Creer<TCallBackClientSmtpEnvoiCourriersHtml>(resultat.get(), FProgression.get(), FTraceur));
  Executer(std::move(courriers), callBack.get());
  // Executer has returned, so the result is complete when the callback receives it.
  if (callback) callback->SurFinEnvoi(resultat.get(), QString());
  return resultat;
}

bool TMethodeSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMethodeEnvoiEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TMethodeSmtpAsync::TMethodeSmtpAsync(const TypeParametresSmtp& parametres, IAttente* attente)
    : TMethodeSmtp(parametres),
      FAttente(attente ? IPtr<IAttente>(attente) : IPtr<IAttente>(new TAttenteBloquante(false))) {}

TMethodeSmtpAsync::~TMethodeSmtpAsync() = default;

void TMethodeSmtpAsync::Interrompre(const QString& raison) {
  if (FThread) FThread->DemanderInterruption(raison);
}

void TMethodeSmtpAsync::Executer(TypeCourriersSmtp courriers, ICallBackClientSmtp* callBack) {
  std::unique_ptr<TThreadClientSmtp> thread(
      new TThreadClientSmtp(FAttente.get(), Parametres().ConfigSmtp, std::move(courriers)));
  // A borrowed pointer that lets Interrompre reach the worker while the wait below runs; the
  // unique_ptr keeps ownership. It is cleared on both ways out, before the thread object is
  // destroyed.
  FThread = thread.get();
  try {
    FThread->Start();
    const IPtr<IConditionFinDAttente> condition(Creer<TConditionAttenteThreadClientSmtp>(FThread, callBack));
    FAttente->Attendre(condition.get(), 0);
    // The condition is met by a flag raised within Execute, so the thread itself still has to be
    // waited for.
    FThread->AttendreArret();
  } catch (...) {
    // A wait left early must not hold the thread's owner for a whole conversation.
    if (!FThread->Finished()) FThread->DemanderInterruption(SArretApplicationEnCours.Charger());
    FThread = nullptr;
    throw;
  }
  FThread = nullptr;
}

void TEvenementClientSmtp::Appliquer(ICallBackClientSmtp* callBack) const {
  switch (genre) {
    case TGenre::Trace: callBack->TraiterTrace(texte); break;
    case TGenre::Erreur: callBack->TraiterErreur(texte); break;
    case TGenre::Echec: callBack->TraiterEchecCourrierEnvoye(texte, courrier); break;
    case TGenre::Succes: callBack->TraiterSuccesCourrierEnvoye(courrier); break;
  }
}

TThreadClientSmtp::TThreadClientSmtp(IReveilThread* reveilThreadControle, const TypeConfigSmtp& configSmtp,
                                     TypeCourriersSmtp courriers, bool modeDecouverte)
    : TOvThread(reveilThreadControle, false),
      FConfigSmtp(Dupliquer(configSmtp)),
      FModeDecouverte(modeDecouverte),
      FCourriers(std::move(courriers)) {
  // Runs in the constructor so that bad settings raise on the owner's thread, before Start and
  // before anything has been sent.
  TClientSmtp::VerifierServeur(FConfigSmtp, modeDecouverte);
}

// Waits here, while the mutex, queue and flags that the worker uses still exist; in the base
// destructor they would already be gone.
TThreadClientSmtp::~TThreadClientSmtp() { ArreterEtAttendre(); }

void TThreadClientSmtp::Execute() {
  // However the conversation ends, the waiting side learns it.
  struct Fin {
    TThreadClientSmtp& thread;
    // Declared first in Execute, so it is destroyed last, after the client, the proxy and the
    // final lock. That order matters: SignalerFin takes the same non-recursive mutex and would
    // deadlock if the lock were still held. It also runs when building the client throws.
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
    // A request made before the client existed left just its reason and flag, so it is passed on
    // now. Both sides hold the lock: a request either finds the pointer set or is seen here, and
    // reaches the client once.
    if (InterruptionDemandee()) client->DemanderInterruption(FRaisonInterruption);
  }
  try {
    client->EnvoyerTout();
  } catch (...) {
    // The pointer is withdrawn under the lock before unwinding destroys the client, so
    // DemanderInterruption cannot call a dead object.
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FClientSmtp = nullptr;
    throw;
  }
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  FClientSmtp = nullptr;
  // Reached when EnvoyerTout returns normally; after an exception the learned settings keep their
  // default value.
  FConfigApprise = Dupliquer(client->ConfigSmtp());
  FAncienneVersionTls = client->AncienneVersionTlsNegociee();
}

void TThreadClientSmtp::SignalerFin() {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FFin = true;
  }
  // Woken with the lock released, so the waiting side does not run straight into a held mutex.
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

void TThreadClientSmtp::Poster(TEvenementClientSmtp evenement) {
  bool seul = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FEvenements.push_back(std::move(evenement));
    // One wake-up is enough for a whole backlog. Three traces posted before the waiting side
    // drains give sizes 1, 2 and 3, and the first alone wakes it; the drain empties the queue, so
    // the next post wakes it again.
    seul = FEvenements.size() == 1;
  }
  if (seul) ReveillerFinThread();
}

bool TThreadClientSmtp::AppliquerEvenements(ICallBackClientSmtp* callBack) {
  std::vector<TEvenementClientSmtp> evenements;
  bool fin = false;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // Read together: every event posted before the end is among those taken.
    fin = FFin;
    // Taking the whole queue keeps the lock short: the callbacks then run without it, and the
    // worker can go on posting meanwhile.
    evenements.swap(FEvenements);
  }
  for (const TEvenementClientSmtp& e : evenements) e.Appliquer(callBack);
  return fin;
}

void TThreadClientSmtp::DemanderInterruption(const QString& raison) {
  // The client only raises a flag and signals its sequencer: no callback
  // runs under the lock.
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  if (InterruptionDemandee()) return;
  FRaisonInterruption = raison;
  // Execute reads the reason and the flag together under the lock, whereas InterruptionDemandee
  // reads the flag alone without it, hence the atomic.
  FInterruptionDemandee.store(true, std::memory_order_release);
  if (FClientSmtp) FClientSmtp->DemanderInterruption(raison);
}

void TProxyCallBackClientSmtp::TraiterTrace(const QString& trace) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Trace, trace, {}});
}

void TProxyCallBackClientSmtp::TraiterErreur(const QString& erreur) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Erreur, erreur, {}});
}

void TProxyCallBackClientSmtp::TraiterEchecCourrierEnvoye(const QString& erreur, const TypeCourrierSmtp& courrier) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Echec, erreur, courrier});
}

void TProxyCallBackClientSmtp::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) {
  FThread->Poster({TEvenementClientSmtp::TGenre::Succes, QString(), courrier});
}

bool TProxyCallBackClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TConditionAttenteThreadClientSmtp::TConditionAttenteThreadClientSmtp(TThreadClientSmtp* thread,
                                                                     ICallBackClientSmtp* callBack)
    : TObjetInterfacable(true), FThread(thread), FCallBack(callBack) {}

bool TConditionAttenteThreadClientSmtp::EstAtteinte(bool arretDemande, bool) {
  // Once true the answer stays true, and later tests no longer touch the thread.
  if (!FTermine) FTermine = FThread->AppliquerEvenements(FCallBack.get());
  // A stop request does not end the wait. It asks the conversation to stop, and the wait goes on
  // until the worker signals its end, so the last outcomes still reach the callback.
  if (arretDemande && !FTermine && !FThread->InterruptionDemandee())
    FThread->DemanderInterruption(SArretApplicationEnCours.Charger());
  return FTermine;
}

bool TConditionAttenteThreadClientSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TCallBackClientSmtpEnvoiCourriersHtml::TCallBackClientSmtpEnvoiCourriersHtml(TResultatEnvoiCourriersHtml* resultat,
                                                                             IProgression* progression,
                                                                             TCustomTraceur* traceur)
    : TObjetInterfacable(true), FResultat(resultat), FProgression(progression), FTraceur(traceur) {}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterTrace(const QString& trace) {
  if (FTraceur) FTraceur->TracerChaine(trace);
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterErreur(const QString& erreur) {
  TraiterTrace(erreur);
  FResultat->AjouterResultat(IPtr<IResultat>(Creer<TErreur>(erreur)).get());
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterEchecCourrierEnvoye(const QString& erreurParam,
                                                                       const TypeCourrierSmtp& courrier) {
  QString erreur = erreurParam;
  if (!erreur.isEmpty()) {
    // With the text "Refused" and the complement " (box full)", "Refused (box full)" is traced and
    // recorded. An empty text skips both steps, and the failure is recorded without the
    // complement.
    erreur += courrier.ComplErreur;
    TraiterTrace(erreur);
  }
  FResultat->AjouterEchec(erreur, EnTexte(courrier.Destinataires));
}

void TCallBackClientSmtpEnvoiCourriersHtml::TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp&) {
  FResultat->CompterEnvoiReussi();
  if (FProgression) FProgression->Avancer(1);
}

bool TCallBackClientSmtpEnvoiCourriersHtml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
