// The look of the main screens: the strip at the top of a borderless main
// window (TBorderPanel: 24 pixels, the tool bar at its left and the panel of
// buttons at its right, painted in its colour, dragging the window) and the
// rounded text button of its panel of buttons (TBoutonSansImageEcranPrincipaux).
// On each activation change the window gives its tool bar the title strip's
// colours (AppliquerCouleursBarreTitre) and the strip the tool bar's background.
//
//   auto* strip = new TBorderPanel(fenetre);
//   auto* aide = new TBoutonSansImageEcranPrincipaux(panneauBoutons, u"Aide"_qs, jeu.CouleurSombre,
//                                                    jeu.CouleurMoyen, jeu.CouleurSombre);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <QString>

namespace orvane {

class TOvFenetrePrincipaleCommune;

// The strip's height (96-DPI pixels).
inline constexpr int32_t kHauteurBorderPanel = 24;
// The strip buttons' font: bold Tahoma (kFamilleTahoma), 9 points.
inline constexpr int32_t kTaillePoliceBoutonsBande = 9;

class TBorderPanel : public TOvSkinPanel {
 public:
  // The window's child, 24 scaled pixels high; the window places it at its top.
  explicit TBorderPanel(TOvFenetrePrincipaleCommune* fenetre);

  TOvFenetrePrincipaleCommune* Fenetre() const { return FFenetre; }
  TColor Couleur() const { return FCouleur; }
  // Repaints.
  void SetCouleur(TColor couleur);

 protected:
  // The left button drags the window (DeplacerFenetreAvecSouris).
  void mousePressEvent(QMouseEvent* evenement) override;
  // The whole client area in the strip's colour.
  void paintEvent(QPaintEvent* evenement) override;

 private:
  TOvFenetrePrincipaleCommune* FFenetre;
  TColor FCouleur;
};

// A text button without picture: on its background colour, a white rounded
// rectangle (corners 14) with the caption centred, in the active text colour
// while pressed or under the pointer, else in the text colour. Bold 9 points;
// its height follows its parent's, less 4 pixels, each time it gets one.
class TBoutonSansImageEcranPrincipaux : public TOvFlatBoutonImage {
 public:
  TBoutonSansImageEcranPrincipaux(QWidget* proprietaire, const QString& libelle, TColor couleur,
                                  TColor couleurTexteActive, TColor couleurTexte);

  const QString& Libelle() const { return FLibelle; }
  TColor CouleurTexteActive() const { return FCouleurTexteActive; }
  TColor CouleurTexte() const { return FCouleurTexte; }
  // The three colours (the colour set changed).
  void SetCouleurs(TColor couleur, TColor couleurTexteActive, TColor couleurTexte);
  // The text colour of the current state.
  TColor CouleurTexteEtat() const;

  QSize sizeHint() const override;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  // The font, the caption and the height taken from the new parent.
  void SurNouveauParent();

  TColor FCouleurTexteActive;
  TColor FCouleurTexte;
  QString FLibelle;
};

}  // namespace orvane
