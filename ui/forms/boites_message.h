// The message boxes of the simple-message service: a bold title line above
// a text, in a dialog box with its buttons. The text is laid out by the HTML
// viewer: as HTML when asked (it loads nothing from outside), otherwise
// escaped so that it shows as it is. The content is never narrower than 450
// pixels nor lower than 80 at 96 DPI. The self-closing variants close
// themselves after a delay when nobody answered, answering 0. An
// information box is queued by default (it waits in the pending messages
// until no other box is open, TPileMessagesEnAttente); a question is shown
// at once; SetNonModal chooses.
//
//   TOvInformationNCheckBox boite(FicheParentePourDialogue());
//   boite.SetTitreMessage(titre);
//   boite.SetTexteMessage(texte);
//   boite.Afficher(true);              // the modal result of the button clicked
//
// Main thread only.
#pragma once

#include "ui/forms/boites_dialogue.h"
#include "ui/forms/pile_messages_en_attente.h"

#include <QString>

#include <cstdint>

class QLabel;
class QTimer;

namespace orvane {

class TOvHTMLViewer;

// The width that fits a message to its lines (line breaks of any form):
// at least 300, each line's width plus 30 in the text font, the title's
// plus 30 in the bold font.
int32_t LargeurAjusteeMessage(const QString& texte, const QString& titre, const QFont& police);
// The text as the viewer shows it: HTML as it is, any other text escaped
// with its line breaks kept.
QString HtmlMessage(const QString& texte, bool html);

// A box with a title line and a text above its buttons.
class TOvSkinBoiteDeDialogueNCheckBox : public TOvBoiteDeDialogueGenerale, public IGestionEmpilable {
 public:
  TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre);
  ~TOvSkinBoiteDeDialogueNCheckBox() override;

  void SetTitreMessage(const QString& titre);
  void SetTexteMessage(const QString& texte);
  // Whether the next texts are HTML.
  void SetDisplayHTML(bool html) { FDisplayHTML = html; }
  bool DisplayHTML() const { return FDisplayHTML; }
  const QString& TexteMessage() const { return FTexte; }
  TOvHTMLViewer* Visionneuse() const { return FVisionneuse; }
  QLabel* LigneTitre() const { return FLigneTitre; }
  // Gives the content that width (and at least the minimum size).
  void SetLargeurContenu(int32_t largeur);

  // True: the box goes through the pending messages; false: shown at once.
  void SetNonModal(bool nonModal) override { FEnFile = nonModal; }
  bool EnFile() const { return FEnFile; }
  // Shows the box. Queued, it comes up once no other box of the pending
  // messages is open: with attendre the call waits for it and answers the
  // result of the button that closed it; without, it answers 0 at once and
  // the box frees itself when closed. Not queued, it is shown modally at
  // once (freeing itself afterwards without attendre), then whatever waits
  // comes up.
  int32_t Afficher(bool attendre) override;

  // The delay after which the box closes itself (ms; 0: none), counted
  // from when the box shows.
  int32_t GetDelai() const;
  void SetDelai(int32_t delai);
  // What the delay runs: closes the box when it is shown, without a button.
  void FermerSurDelai();

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void Redimensionner();

  QLabel* FLigneTitre = nullptr;
  TOvHTMLViewer* FVisionneuse = nullptr;
  QString FTexte;
  bool FDisplayHTML = false;
  int32_t FLargeur = 0;
  QTimer* FMinuterie = nullptr;
  bool FEnFile = false;
};

// An information box: only "&Fermer"; queued by default.
class TOvInformationNCheckBox : public TOvSkinBoiteDeDialogueNCheckBox {
 public:
  explicit TOvInformationNCheckBox(QWidget* proprietaire);
};

// A question: the buttons of the set (yes and no when empty).
class TOvConfirmationNCheckBox : public TOvSkinBoiteDeDialogueNCheckBox {
 public:
  TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons);
};

// The self-closing variants, given their delay by SetDelai.
class TOvSkinBoiteDeDialogueNCheckBoxAvecDelai : public TOvSkinBoiteDeDialogueNCheckBox {
 public:
  using TOvSkinBoiteDeDialogueNCheckBox::TOvSkinBoiteDeDialogueNCheckBox;
};
class TOvInformationNCheckBoxAvecDelai : public TOvInformationNCheckBox {
 public:
  using TOvInformationNCheckBox::TOvInformationNCheckBox;
};
class TOvConfirmationNCheckBoxAvecDelai : public TOvConfirmationNCheckBox {
 public:
  using TOvConfirmationNCheckBox::TOvConfirmationNCheckBox;
};

// The dialog buttons of a message's 16-bit button set: bit 0 Oui, 1 Non,
// 2 Annuler, 3 OK when the set is exactly 12 else Fermer, 4 Réessayer,
// 6 Oui pour tous, 7 Non pour tous; the other bits none.
TOvBDBoutons BoutonsDialogueDeMessage(uint16_t boutons);

}  // namespace orvane
