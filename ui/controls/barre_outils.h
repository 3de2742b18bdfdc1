// The skinned tool bar of the main window: the bar paints its buttons
// itself in the colours of a colour set (NEUTRE at creation) with their
// captions centred on one line: hot in the set's dark shade, pressed in
// its light shade on the dark one, disabled in its middle shade. The main
// window's look sets the colours (AppliquerCouleursBarreTitre).
//
//   auto* barre = new TOvToolBar(fenetre);
//   barre->addAction(u"Serveurs"_qs);
//   barre->CouleurTexteBarre = clWhite;
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin.h"

#include <QToolBar>

class QToolButton;

namespace orvane {

// The state of a tool-bar button as the bar paints it.
struct TEtatBoutonBarre {
  bool Hot = false;       // under the mouse
  bool Selected = false;  // pressed or down
  bool Enabled = true;
};
struct TCouleursBoutonBarre {
  TColor Texte;
  TColor Fond;
  bool operator==(const TCouleursBoutonBarre&) const = default;
};
// The colours of a button in that state: pressed, the set's light shade on
// its dark one; hot, the bar's text on the dark shade; otherwise the bar's
// text (the middle shade when disabled) on the bar's background.
TCouleursBoutonBarre CouleursBoutonBarre(const TEtatBoutonBarre& etat, const TJeuxCouleurs& jeu, TColor fondBarre,
                                         TColor texteBarre);

// The colours of a main window's title strip: the darkest neutral grey
// behind white text while the window is active, light grey text ($C5C5C5)
// while it is not.
struct TCouleursBarreTitre {
  TColor Fond;
  TColor Texte;
  bool operator==(const TCouleursBarreTitre&) const = default;
};
TCouleursBarreTitre CouleursBarreTitre(bool active);

class TOvToolBar : public QToolBar {
 public:
  explicit TOvToolBar(QWidget* proprietaire = nullptr);

  TJeuxCouleurs JeuCouleursBarre;
  TColor CouleurFondBarre;
  TColor CouleurTexteBarre = clBlack;

  // The bar's background (CouleurFondBarre); repaints.
  void SetColor(TColor couleur);
  // The title strip's colours (CouleursBarreTitre) for the window's active
  // state as the bar's background and text; repaints.
  void AppliquerCouleursBarreTitre(bool active);
  // Repaints the bar and its buttons in the current colours.
  void Rafraichir();
  // Always true: the bar draws its buttons.
  bool IsCustomDrawn() const { return true; }
  // The state a button is painted in.
  static TEtatBoutonBarre EtatBouton(const QToolButton* bouton);

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void PeindreBouton(QToolButton* bouton);
};

}  // namespace orvane
