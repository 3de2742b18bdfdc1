// The program's message service: every simple message and question of the
// system is shown by it, as a message box owned by the form that is to own
// dialogs. The kind chooses the box: information (0) and plain message (3)
// with only their close button, a question (1) with the buttons asked, an
// information sheet (4) and any other kind a general box with its title. A
// content control given by the caller takes the place of the text and goes
// back to its parent, with its alignment, on every path (an exception
// during the show included). The modality chooses how a box without
// content comes up: 0 its kind's way (an information is queued behind the
// boxes open, the others show at once), 1 at once, 2 queued.
// On a platform without a screen (Qt's offscreen platform, no widget
// application) nothing can be answered: the message is written to the
// standard error instead and the box's default answer is given at once, so
// that nothing waits; tests that drive the boxes offscreen switch that off.
//
//   IPtr<IGestionMessageSimple> s = Creer<TGestionMessageSimpleSkin>(1);
//   s->MessageSimple(true, texte, titre, tmsConfirmation, 3, nullptr, false, true, 0, 0);  // 6 or 7
//
// Main thread only.
#pragma once

#include "application/messages/message_simple.h"
#include "foundation/base/objet_interfacable.h"
#include "ui/forms/dialogues/boites_dialogue.h"

#include <cstdint>

namespace orvane {

// The dialog buttons of a message's 16-bit button set, bits 0 to 8: bit 0
// Oui, 1 Non, 2 Annuler, 3 Valider when the set is exactly 12 else Fermer,
// 4 Réessayer, 6 Oui pour tous, 7 Non pour tous; the other bits none.
TOvBDBoutons BoutonsDialogueDeMessage(TypeBoutonsMessage boutons);

// The width that fits a message to its lines (any form of line break):
// at least 300, each line's width plus 30 in the font, the title's plus 30
// in bold.
int32_t LargeurAjusteeMessage(const QString& texte, const QString& titre, const QFont& police);

// The box classes of a kind, by whether a content control is given.
enum TypeBoiteMessage : uint8_t {
  tbmInformation,                   // TOvInformation
  tbmConfirmation,                  // TOvConfirmation
  tbmFiche,                         // TOvMrFiche
  tbmGenerale,                      // TOvBoiteDeDialogueGenerale
  tbmInformationNCheckBox,          // TOvInformationNCheckBox
  tbmConfirmationNCheckBox,         // TOvConfirmationNCheckBox
  tbmSkinBoiteDeDialogueNCheckBox,  // TOvSkinBoiteDeDialogueNCheckBox
};
TypeBoiteMessage BoiteDeMessage(TypeMessageSimple type, bool avecContenu);

class TGestionMessageSimpleSkin : public TObjetInterfacable, public IGestionMessageSimple {
 public:
  // Frees itself at its last release.
  explicit TGestionMessageSimpleSkin(int32_t parametre);

  int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                        uint8_t modalite, uint8_t options) override;
  int32_t MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai, TypeMessageSimple type,
                           TypeBoutonsMessage boutons, bool attendre, uint8_t modalite, uint8_t options) override;
  int32_t Parametre() override { return FParametre; }

  // The answer given without a screen: yes (6), or OK (1) for kinds 3 and 4.
  static int32_t ReponseParDefaut(TypeMessageSimple type);
  // True when no box can be shown (no screen), unless tests drive the boxes.
  static bool SansEcran();
  // Tests that drive the boxes on the offscreen platform: true shows them.
  static void AutoriserBoitesHorsEcran(bool autoriser);
  // The box of a message without content, its modality applied and its
  // title and text set (the self-closing variant when avecDelai); owned by
  // the caller.
  static TOvCustomBoiteDeDialogue* CreerBoite(const QString& texte, const QString& titre, TypeMessageSimple type,
                                              TypeBoutonsMessage boutons, uint8_t modalite, uint8_t options,
                                              bool avecDelai, bool ajusterLargeur = false);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FParametre;
};

}  // namespace orvane
