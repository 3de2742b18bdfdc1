// The message boxes of a plain text: a bold title line above the text, laid
// out by the HTML viewer (as HTML when asked, which loads nothing from
// outside; otherwise escaped so that it shows as it is). The content is
// never narrower than 450 pixels nor lower than 80 at 96 DPI. Three boxes
// over the message kinds: a general box with its caption, an information
// box and a question; their self-closing variants close themselves after a
// delay when nobody answered, answering 0.
//
//   TOvInformationNCheckBox boite(FicheParentePourDialogue());
//   CorpsMessage(&boite)->SetTitreMessage(titre);
//   CorpsMessage(&boite)->SetTexteMessage(texte);
//   boite.Afficher(true);
//
// Main thread only.
#pragma once

#include "ui/forms/boites_message.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

namespace orvane {

class TOvHTMLViewer;

// The text as the viewer shows it: HTML as it is, any other text escaped
// with its line breaks kept.
QString HtmlMessage(const QString& texte, bool html);

// The content of these boxes: the title line and the text. Each change
// sizes the box that holds it.
class TCorpsMessageTexte : public QWidget {
 public:
  TCorpsMessageTexte();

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

 private:
  void Redimensionner();

  QLabel* FLigneTitre = nullptr;
  TOvHTMLViewer* FVisionneuse = nullptr;
  QString FTexte;
  bool FDisplayHTML = false;
  int32_t FLargeur = 0;
};

// The content of one of these boxes; null for another box.
TCorpsMessageTexte* CorpsMessage(const TOvCustomBoiteDeDialogue* boite);

// The delay of a self-closing box: once it runs out the box, when shown
// modally, closes without a button (answering 0). A new delay restarts the
// wait from the call; 0 removes it.
class TDelaiMessage : public QObject {
 public:
  explicit TDelaiMessage(TOvCustomBoiteDeDialogue* boite);

  int32_t GetDelai() const;
  void SetDelai(int32_t delai);
  void FermerSurDelai();

 private:
  TOvCustomBoiteDeDialogue* FBoite;
  QTimer* FMinuterie = nullptr;
};

// The delay of a self-closing box; null for another box.
TDelaiMessage* DelaiMessage(const TOvCustomBoiteDeDialogue* boite);

// A general box with a title line and a text.
class TOvSkinBoiteDeDialogueNCheckBox : public TOvBoiteDeDialogueGenerale {
 public:
  TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre);
};

// An information box: only "&Fermer"; queued by default.
class TOvInformationNCheckBox : public TOvInformation {
 public:
  explicit TOvInformationNCheckBox(QWidget* proprietaire);
};

// A question: the buttons of the set.
class TOvConfirmationNCheckBox : public TOvConfirmation {
 public:
  TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons);
};

// The self-closing variants, given their delay through DelaiMessage.
class TOvSkinBoiteDeDialogueNCheckBoxAvecDelai : public TOvSkinBoiteDeDialogueNCheckBox {
 public:
  TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre);
};
class TOvInformationNCheckBoxAvecDelai : public TOvInformationNCheckBox {
 public:
  explicit TOvInformationNCheckBoxAvecDelai(QWidget* proprietaire);
};
class TOvConfirmationNCheckBoxAvecDelai : public TOvConfirmationNCheckBox {
 public:
  TOvConfirmationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons);
};

}  // namespace orvane
