/*
 * Links a communication thread to the main loop. Traiter moves the thread's events into a local
 * queue and multicasts them to the subscribers; when the thread has finished, TerminerThread
 * reports its errors, frees it and announces the stop. SetActif subscribes a temporary condition
 * and waits on it, so its waits end through those same deliveries. FThread doubles as the active
 * flag, and since a subscriber may stop the service or open a nested wait, it is tested again once
 * the events are delivered.
 */
#include "communication/canaux/service_communication.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/crochet_boucle_principale.h"

#include <limits>
#include <utility>

namespace orvane {

namespace {

// The largest counter value stands for no deadline and is tested before any comparison with the
// clock.
constexpr TypeInstantCompteur kSansEcheance = std::numeric_limits<TypeInstantCompteur>::max();

// Frees an object queued or dequeued, whatever happens meanwhile.
struct Liberation {
  TObjetEmpilable* objet;
  ~Liberation() { objet->Free(); }
};

}  // namespace

TConditionAttenteActivationServiceCommunication::TConditionAttenteActivationServiceCommunication(bool activation,
                                                                                                 TSourceCompteur source)
    : TObjetInterfacable(true), FSource(std::move(source)), FActivation(activation), FEcheance(kSansEcheance) {}

bool TConditionAttenteActivationServiceCommunication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication, IConditionFinDAttente>(
             this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TConditionAttenteActivationServiceCommunication::SetDelai(int64_t delaiMillisecondes) {
  FFini = false;
  // With the counter at 10000, a delay of 3000 gives 13000; the strict comparison in EstAtteinte
  // makes it expire from 13001 on. Clearing FFini lets the same condition be waited on again.
  FEcheance = delaiMillisecondes == 0 ? kSansEcheance : FSource() + delaiMillisecondes;
}

void TConditionAttenteActivationServiceCommunication::Erreur(const QString& texte) {
  // The separator depends on the flag, not on the text, so an empty first message still counts as
  // an error.
  if (FErreurPresente) FTexteErreur += u"\r\n"_qs;
  FTexteErreur += texte;
  FErreurPresente = true;
}

void TConditionAttenteActivationServiceCommunication::RaiserErreur() const {
  if (FErreurPresente) throw Exception(FTexteErreur);
}

bool TConditionAttenteActivationServiceCommunication::EstAtteinte(bool arretDemande, bool) {
  if (FFini) return true;
  // An application stop aborts only the wait for a start; a wait for the thread's end goes on. The
  // test on FFini comes first, so a start that already succeeded is not turned into an error.
  if (FActivation && arretDemande) {
    Erreur(SArretApplicationEnCours.Charger());
    FFini = true;
  } else if (FEcheance != kSansEcheance && FSource() > FEcheance) {
    Erreur(SDelaiOuvertureCanalDepasse.Charger());
    FFini = true;
  }
  return FFini;
}

void TConditionAttenteActivationServiceCommunication::TraiterFinInitialisation() {
  if (FActivation) FFini = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterErreur(TCanal, const QString& erreur) {
  // Recording an error does not end the wait: the end of initialisation, the stop, the deadline or
  // an application stop does.
  if (FActivation && !FFini) Erreur(erreur);
}

void TConditionAttenteActivationServiceCommunication::TraiterArret(int32_t compteurReentrance) {
  if (FFini) return;
  // The general text is used only when no precise error was recorded and the stop came at nesting
  // depth 1; at other depths the wait just ends.
  if (FActivation && !FErreurPresente && compteurReentrance == 1) Erreur(SEchecOuvertureCanalCommunication.Charger());
  FFini = true;
}

// FPileInvocations must stay declared before FInvocateurAbonnes, whose initialiser reads it:
// members are built in declaration order.
TServiceCommunication::TServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache, IAttente* attente,
                                             bool encapsulerMessagesEnModeFlux)
    : TObjetInterfacable(true),
      FPointDAttache(pointDAttache),
      FReveilThreadService(attente),
      FEncapsulerMessagesEnModeFlux(encapsulerMessagesEnModeFlux),
      FPileInvocations(new TPileInvocationsMultiples),
      FInvocateurAbonnes(
          TInvocateurMultiple::Creer<IAbonneServiceCommunication>(geiAbandonner, FPileInvocations, true)) {}

TServiceCommunication::~TServiceCommunication() {
  // The stop may still bring events into the queue, so the queue is emptied after it.
  SetActif(false);
  FPileParamPourService.Vider(true);
}

bool TServiceCommunication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceCommunication, IServiceOrvane>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IAbonneServiceCommunication> TServiceCommunication::Abonnes() {
  return InvocateurDe<IAbonneServiceCommunication>(FInvocateurAbonnes);
}

void TServiceCommunication::SetActif(bool actif) {
  if (actif == GetActif()) return;
  IPtr<TConditionAttenteActivationServiceCommunication> condition(
      Creer<TConditionAttenteActivationServiceCommunication>(actif));
  // Subscribed before the thread starts or is asked to stop, so that no event ending the wait is
  // missed.
  FInvocateurAbonnes->Abonner(static_cast<IAbonneServiceCommunication*>(condition.get()), false);
  // Unsubscribes on every exit, including the exception from RaiserErreur. Declared after
  // condition, it is destroyed first, while its raw pointer is still valid.
  struct Desabonnement {
    IInvocateurMultiple* abonnes;
    IInterface* condition;
    ~Desabonnement() { abonnes->Desabonner(condition); }
  } desabonnement{FInvocateurAbonnes.get(), static_cast<IAbonneServiceCommunication*>(condition.get())};
  if (actif) {
    Demarrer();
    FReveilThreadService->Attendre(condition.get(), 0);
    condition->RaiserErreur();
    return;
  }
  DemanderArret(false);
  condition->SetDelai(kDelaiArretServiceCommunication);
  FReveilThreadService->Attendre(condition.get(), kDelaiArretServiceCommunication);
  // FThread still set means the grace ran out before the end was handled. SetDelai(0) then clears
  // the finished state left by the deadline; otherwise the second wait would be over at once. That
  // wait has no deadline.
  if (FThread) {
    DemanderArret(true);
    condition->SetDelai(0);
    FReveilThreadService->Attendre(condition.get(), 0);
  }
}

bool TServiceCommunication::Entrer() {
  // The depth counted here is what subscribers receive in TraiterArret.
  ++FCompteurReentrance;
  return true;
}

void TServiceCommunication::Sortir() { --FCompteurReentrance; }

// What it delivers may end a wait of the main thread or leave more due at
// once: after a delivery it answers false, so that the pass runs again and
// the wait's condition is asked before the loop sleeps.
bool TServiceCommunication::Traiter() {
  FPileInvocations->Traiter();
  if (!FThread) return true;
  // Read before the events are collected: if the thread ends just afterwards, its last events are
  // not lost, because the end is left to a later pass.
  const bool fini = FThread->Finished();
  FThread->RecevoirDirectement();
  FThread->RecupererParamPourService(FPileParamPourService);
  const bool livraison = !FPileParamPourService.EstVide();
  if (livraison) {
    // Only subscribers can stop the service here: without events, no one ran.
    TObjetEmpilable* objet = nullptr;
    // Events leave the shared queue one at a time, so a nested run opened by a subscriber carries
    // on with the next one and the order is kept.
    while (FPileParamPourService.TryDepiler(objet)) {
      // Frees the event once all subscribers had it, or when one of them throws.
      Liberation liberation{objet};
      auto* evenement = static_cast<TParamPourServiceCommunication*>(objet);
      Diffuser<IAbonneServiceCommunication>(FInvocateurAbonnes.get(), [evenement](IAbonneServiceCommunication* abonne) {
        evenement->InvoquerAbonne(abonne);
      });
    }
    if (!FThread) {
      // A subscriber stopped the service meanwhile; a nested run handled the end.
      Abonnes()->TraiterArret(FCompteurReentrance);
      return false;
    }
  }
  if (fini) {
    TerminerThread();
    return false;
  }
  // A thread that finished after fini was read also prevents rest, so that its end is handled in
  // another pass.
  const bool repos = !livraison && !FThread->Finished();
  // The main thread is about to sleep: it watches the channels meanwhile.
  if (repos && TCrochetBouclePrincipale::BlocageImminent()) FThread->ConfierCanaux();
  return repos;
}

void TServiceCommunication::TerminerThread() {
  // Taken off first: a nested run never handles the same end twice.
  TThreadCommunication* thread = std::exchange(FThread, nullptr);
  const IPtr<IAbonneServiceCommunication> abonnes = Abonnes();
  try {
    // Waits for the thread before its exception is read and its untaken requests are cancelled.
    thread->WaitFor();
    if (const TExceptionNonGeree exception = thread->GetExceptionNonGeree(true, false)) {
      abonnes->TraiterErreur(CanalAucun, exception->Message());
    }
    thread->AnnulerParamDeService(abonnes.get());
  } catch (...) {
    // FThread no longer refers to the thread, so it must be freed here before the exception goes
    // on.
    thread->Free();
    throw;
  }
  try {
    thread->Free();
  } catch (const Exception& e) {
    // An Exception raised while freeing becomes an error event, so that TraiterArret still
    // follows.
    abonnes->TraiterErreur(CanalAucun, e.Message());
  }
  abonnes->TraiterArret(FCompteurReentrance);
}

void TServiceCommunication::Demarrer() {
  if (FThread) return;
  auto* thread =
      new TThreadCommunication(FReveilThreadService.get(), FPointDAttache.get(), FEncapsulerMessagesEnModeFlux);
  // Set before Start, so that the service already counts as active when the thread begins to run.
  FThread = thread;
  thread->Start();
}

void TServiceCommunication::DemanderArret(bool forcerFermeture) {
  if (FThread) FThread->DemanderArret(forcerFermeture);
}

void TServiceCommunication::DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) {
  if (!FThread) throw Exception(SCanalCommunicationClos);
  FThread->DemanderEnvoiDonnees(canal, std::move(donnees), idEchange);
}

void TServiceCommunication::DemanderDiffusionParametre(TCanal canal, IInterface* parametre) {
  if (FThread) {
    FThread->DemanderDiffusionParametre(canal, parametre);
  } else {
    Abonnes()->TraiterDiffusionParametre(canal, parametre);
  }
}

void TServiceCommunication::DemanderFermetureCanal(TCanal canal, const QString& raison) {
  if (FThread) FThread->DemanderFermetureCanal(canal, raison);
}

int32_t TServiceCommunication::NouvelIdEchange() {
  // Tested before the increment, which would overflow: after 2147483647 the counter goes back to 0
  // and the call returns 1.
  if (FIdEchange >= std::numeric_limits<int32_t>::max()) FIdEchange = 0;
  return ++FIdEchange;
}

IPtr<IServiceCommunication> CreerServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache,
                                                      IAttente* attente, bool encapsulerMessagesEnModeFlux) {
  return IPtr<IServiceCommunication>(
      Creer<TServiceCommunication>(pointDAttache, attente, encapsulerMessagesEnModeFlux));
}

}  // namespace orvane
