/*
 * Wraps an event, a method call or a menu click as a job to run later. GetEtatExecution tells the
 * queue whether to run or abandon the job, and Executer does the work, answering true only when
 * the handler ran to its end. CiblePartie serves both, because the target may go between the
 * question and the run.
 */
#include "application/boucle/traitement_differe.h"

#include <utility>

namespace orvane {

TTraitementDiffere::TTraitementDiffere(const QString& identifiant)
    : TObjetInterfacable(true), FIdentifiant(identifiant) {}

bool TTraitementDiffere::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementDiffere>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TypeEtatTraitementDiffere TTraitementDiffere::GetEtatExecution(bool applicationTerminee) {
  return applicationTerminee ? etdAbandon : etdPret;
}

// Takes over nothing, so an exception raised by GetEtatExecution comes out of the service's
// Traiter.
bool TTraitementDiffere::GererException(bool /*pendantExecution*/, const Exception& /*exception*/) { return false; }

bool TTraitementDiffereAdaptateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementDiffere>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TypeEtatTraitementDiffere TTraitementDiffereAdaptateur::GetEtatExecution(bool applicationTerminee) {
  // The condition groups as (applicationTerminee || CiblePartie()), so either one is enough to
  // abandon the job.
  return applicationTerminee || CiblePartie() ? etdAbandon : etdPret;
}

bool TTraitementDiffereAdaptateur::GererException(bool /*pendantExecution*/, const Exception& /*exception*/) {
  return false;
}

TTraitementDiffereNotifyEvent::TTraitementDiffereNotifyEvent(TEvenementNotification evenement, QObject* emetteur,
                                                             bool libererEmetteur)
    : FEvenement(std::move(evenement)), FEmetteur(emetteur), FLibererEmetteur(libererEmetteur) {}

// A job dropped from the queue without running still frees the sender it was given to own.
TTraitementDiffereNotifyEvent::~TTraitementDiffereNotifyEvent() { LibererEmetteur(); }

bool TTraitementDiffereNotifyEvent::CiblePartie() const {
  return !FEvenement.Gestionnaire || FEvenement.Cible.Partie() || FEmetteur.Partie();
}

void TTraitementDiffereNotifyEvent::LibererEmetteur() {
  if (!FLibererEmetteur) return;
  // Cleared before the delete, so that the destructor, coming after Executer, does not free the
  // sender twice.
  FLibererEmetteur = false;
  delete FEmetteur.Objet();
}

bool TTraitementDiffereNotifyEvent::Executer() {
  bool resultat = false;
  if (!CiblePartie()) {
    try {
      FEvenement.Gestionnaire(FEmetteur.Objet());
      resultat = true;
    } catch (...) {
    }
  }
  // Reached whether the handler ran, raised or was skipped.
  LibererEmetteur();
  return resultat;
}

TTraitementDiffereCallback::TTraitementDiffereCallback(TMethodeDifferee methode) : FMethode(std::move(methode)) {}

// A job without a method counts as one whose target went, so it is abandoned instead of called.
bool TTraitementDiffereCallback::CiblePartie() const { return !FMethode.Methode || FMethode.Cible.Partie(); }

bool TTraitementDiffereCallback::Executer() {
  if (CiblePartie()) return false;
  try {
    FMethode.Methode();
    return true;
  } catch (...) {
    return false;
  }
}

TTraitementDiffereMenu::TTraitementDiffereMenu(IItemMenu* item, QObject* emetteur) : FItem(item), FEmetteur(emetteur) {}

// The item is held by reference but its component may go, which AGestionnaireClic shows by
// answering false.
bool TTraitementDiffereMenu::CiblePartie() const { return !FItem || !FItem->AGestionnaireClic() || FEmetteur.Partie(); }

bool TTraitementDiffereMenu::Executer() {
  if (CiblePartie()) return false;
  try {
    FItem->Cliquer(FEmetteur.Objet());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace orvane
