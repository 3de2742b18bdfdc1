/*
 * Shows message boxes one after another, each modal, from a queue served when the application is
 * idle. EmpilerMessage adds a box at the end; Traiter empties the queue unless a box is already
 * visible or the application has ended. FAffiches holds the boxes now in their modal loop, the
 * innermost last. The one queue is made and registered on first use, and taken off the services
 * before it is released.
 */
#include "ui/forms/pile_messages_en_attente.h"

#include "foundation/systeme/attente_application.h"
#include "ui/forms/boites_dialogue.h"

namespace orvane {

namespace {

IPtr<TPileMessagesEnAttente>& Pile() {
  static IPtr<TPileMessagesEnAttente> pile;
  return pile;
}

}  // namespace

TPileMessagesEnAttente::TPileMessagesEnAttente() : TServiceOrvaneNonReentrant(true) {}

// Held through a QPointer, so a box destroyed while it waits reads as null and is skipped later.
void TPileMessagesEnAttente::EmpilerMessage(TOvBoiteDeDialogueGenerale* boite) { FEnAttente.emplace_back(boite); }

TOvBoiteDeDialogueGenerale* TPileMessagesEnAttente::DepilerMessage() {
  while (!FEnAttente.empty()) {
    QPointer<TOvBoiteDeDialogueGenerale> boite = FEnAttente.front();
    FEnAttente.pop_front();
    if (boite) return boite;
  }
  return nullptr;
}

bool TPileMessagesEnAttente::AMessagesEnAttente() {
  // A box freed while it waited no longer counts.
  while (!FEnAttente.empty() && !FEnAttente.front()) FEnAttente.pop_front();
  return !FEnAttente.empty();
}

bool TPileMessagesEnAttente::MessageAfficheVisible(TOvBoiteDeDialogueGenerale*& boite) {
  for (auto it = FAffiches.rbegin(); it != FAffiches.rend(); ++it)
    if (*it && (*it)->isVisible()) {
      boite = *it;
      return true;
    }
  boite = nullptr;
  return false;
}

void TPileMessagesEnAttente::AfficherMaintenant(TOvBoiteDeDialogueGenerale* boite) {
  if (!boite) return;
  // The box is freed here, later, rather than by its own modal loop, so
  // that its result can still be read once the show has returned.
  const bool liberer = boite->testAttribute(Qt::WA_DeleteOnClose);
  boite->setAttribute(Qt::WA_DeleteOnClose, false);
  FAffiches.emplace_back(boite);
  // Takes the entry off on return or exception alike; nested shows end in reverse order, so the
  // last entry is this box.
  struct Retrait {
    std::vector<QPointer<TOvBoiteDeDialogueGenerale>>& affiches;
    ~Retrait() { affiches.pop_back(); }
  } retrait{FAffiches};
  // The box may be destroyed inside its modal loop; this pointer is then null and no deletion is
  // asked for.
  const QPointer<TOvBoiteDeDialogueGenerale> vivante(boite);
  boite->ExecuterModal();
  if (liberer && vivante) vivante->deleteLater();
}

void TPileMessagesEnAttente::AfficherMessagesEnAttente() {
  while (TOvBoiteDeDialogueGenerale* boite = DepilerMessage()) AfficherMaintenant(boite);
}

bool TPileMessagesEnAttente::Traiter() {
  TOvBoiteDeDialogueGenerale* ouverte = nullptr;
  if (!MessageAfficheVisible(ouverte) && !ApplicationTerminee()) AfficherMessagesEnAttente();
  return true;
}

TPileMessagesEnAttente& PileMessagesEnAttente() {
  IPtr<TPileMessagesEnAttente>& pile = Pile();
  if (!pile) {
    pile = Creer<TPileMessagesEnAttente>();
    TServicesApplication::Ajouter(pile.get(), dsiIdle, psiEnPremier, true);
    TClasseFinalisable::Recenser<TSingletonPileMessagesEnAttente>(cfFinalisationPrecoce);
  }
  return *pile;
}

void TSingletonPileMessagesEnAttente::Finaliser() {
  IPtr<TPileMessagesEnAttente>& pile = Pile();
  if (!pile) return;
  TServicesApplication::Enlever(pile.get());
  pile = nullptr;
}

}  // namespace orvane
