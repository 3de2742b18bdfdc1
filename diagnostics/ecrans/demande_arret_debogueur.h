// The break-point dialog of the assertion handler and the message boxes it
// is made of: a plain message box whose buttons may carry other captions.
// DemanderArretDebogueur asks the developer what a failed assertion does:
// break into the debugger ("Arrêter (INT3)"), go on ("Continuer") or ignore
// that assertion until the program ends ("Tjs ignorer", confirmed first).
// InstallerDiagnostics hands it to the assertion handler
// (application/services/gestionnaire_assertion.h).
//
//   switch (DemanderArretDebogueur(titre, texte, confirmation)) { ... }   // 0, 1 or 2
//
// No other thread is stopped while a box is up: one may hold the locks
// (allocator, Qt) that the box needs. Main thread only.
#pragma once

#include "ui/forms/dialogues/boites_dialogue.h"

#include "foundation/base/textes_ressources.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SBoutonArreterInt3, "Arrêter (INT3)");
OV_TEXTE_RESSOURCE(SBoutonContinuerAssertion, "Continuer");
OV_TEXTE_RESSOURCE(SBoutonToujoursIgnorer, "Tjs ignorer");
OV_TEXTE_RESSOURCE(STitreConfirmationAssertion, "Confirmation");
OV_TEXTE_RESSOURCE(SRetourEcranPrecedent, "(Cliquez sur \"Non\" pour revenir à l'écran précédent)");
OV_TEXTE_RESSOURCE(STitreOperationImpossible, "Opération impossible");
OV_TEXTE_RESSOURCE(SAucunDebogueurDetecte,
                   "Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au processus actuel.\r\n\r\n%s "
                   "(%d)");
// The caption of the button that Qt's boxes lack ("&Réessayer" is the forms' SBoutonReessayer).
OV_TEXTE_RESSOURCE(SBoutonContinuer, "&Continuer");

// The buttons of a message box, numbered as the answers it gives.
enum TypeBoutonBoiteMessage : int32_t {
  cBoutonOk = 1,
  cBoutonAnnuler = 2,
  cBoutonAbandonner = 3,
  cBoutonRecommencer = 4,
  cBoutonIgnorer = 5,
  cBoutonOui = 6,
  cBoutonNon = 7,
  cBoutonFermer = 8,
  cBoutonAide = 9,
  cBoutonReessayer = 10,
  cBoutonContinuer = 11,
};

// The captions of the buttons by number (1 to 11); an empty one keeps the
// button's standard text.
struct TypeNomsBoutons {
  std::array<QString, cBoutonContinuer + 1> Nom;
};

// What a box shows besides its texts: its icon and its buttons, in order.
struct TypeStyleBoiteMessage {
  QMessageBox::Icon Icone = QMessageBox::NoIcon;
  QList<TypeBoutonBoiteMessage> Boutons = {cBoutonOk};
  // The button that Escape and the closing of the box press (0: the box's
  // own choice, Annuler when it has one).
  int32_t Echap = 0;
};

// Shows an application-modal box without owner, its buttons named as
// given; answers the number of the button pressed (0 when the box has no
// button).
int32_t BoiteMessageBoutonsNommes(const QString& titre, const QString& texte, const TypeStyleBoiteMessage& style,
                                  const TypeNomsBoutons& noms);
// The same with the standard captions.
int32_t BoiteMessageStandard(const QString& titre, const QString& texte, const TypeStyleBoiteMessage& style);

// The break-point dialog: 0 continue, 1 break (only when a debugger traces
// the process: without one the developer is told so and asked again), 2
// ignore the assertion (once confirmed: a refusal asks again). Escape
// answers "Continuer" in the dialog and "Non" in its confirmation, so that
// closing a box never disables an assertion.
int32_t DemanderArretDebogueur(const QString& titre, const QString& texte, const QString& confirmation);

}  // namespace orvane
