// The frame that explains a failure: an explanation, an error message and
// an HTML text in a viewer (TFrameAfficHtml), and the dialog that shows it
// with a single closing button.
//
//   TFrameAfficHtml::Afficher(titre, explication, message, html);   // modal
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

namespace orvane {

class TOvHTMLViewer;
class TOvLabel;

OV_TEXTE_RESSOURCE(SErreurAfficHtml, "Erreur :");

class TFrameAfficHtml : public TOvSkinFrame {
 public:
  explicit TFrameAfficHtml(QWidget* proprietaire = nullptr);

  // The viewer takes the frame's alignment, then loads the text.
  void AfficherHtml(const QString& html);
  void AfficherExplication(const QString& texte);
  // "Erreur :", a space and the text.
  void AfficherMessageErreur(const QString& texte);

  // Shows a frame so filled in a resizable modal dialog owned by the form
  // chosen for dialogs; the dialog and the frame are freed on closing.
  static void Afficher(const QString& titre, const QString& explication, const QString& message, const QString& html);

  TOvLabel* ExplicationErreurComp() const { return FExplication; }
  TOvLabel* MessageErreurComp() const { return FMessage; }
  TOvHTMLViewer* HTMLViewer() const { return FViewer; }

 private:
  TOvLabel* FExplication;
  TOvLabel* FMessage;
  TOvHTMLViewer* FViewer;
};

}  // namespace orvane
