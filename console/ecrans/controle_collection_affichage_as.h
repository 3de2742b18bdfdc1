// The main window's bar of page tabs (TOvControleCollectionAffichageAS):
// vertical, drawn with TGraphicOngletAS tabs (the page's state picture at
// the left, its caption beside it, the current tab on the colour set's dark
// shade with its two left corners rounded), and firing
// OnChangementAffichageAS with the page to show each time a tab becomes
// current, even the current tab clicked again.
//
//   auto* barre = new TOvControleCollectionAffichageAS(fenetre);
//   barre->OnChangementAffichageAS = [](TOvControleCollectionAffichageAS*, TAffichageAS* page) { ... };
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "ui/drawing/image_png.h"
#include "ui/forms/menus/controle_collection_affichage.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

// The caption rectangle and the extent of a page tab.
struct TGeometrieOngletAS {
  QRect RectangleTexte;
  int32_t Etendue = 0;
};

// A page tab's geometry from its picture's size (an empty picture: 0 x 0),
// the height of the text "0" in its font and its width: the caption from
// x = Trunc(1.1 x the picture's width) to the width, from y = 0 to three
// times the height of "0"; the extent, the larger of Trunc(1.1 x the
// picture's height) and the caption's height.
TGeometrieOngletAS GeometrieOngletAS(const QSize& image, int32_t hauteurZero, int32_t largeurOnglet);

// The three state pictures cut from a tab's icon strip (enabled, disabled,
// selected), loaded once per name; three empty pictures for an empty name.
const std::array<TOvPngImage, kNombreEtatsImagesOnglet>& ImagesOngletAS(const QString& nomRessource);

// The drawn tab of a TOngletAS.
class TGraphicOngletAS : public TGraphicTab {
 public:
  TGraphicOngletAS(TOvControleCollectionAffichage* controle, TObjetAffichage* objet);

  // Left-aligned and vertically centred in the caption rectangle.
  void DessinerTexte(QPainter& peintre) override;
  // A click on the current tab shows its page again: true.
  bool Reselectionnable() override;
  // None between page tabs.
  void DessinerSeparateur(QPainter& peintre) override;
  // The panel colour, then the dark shade with the two left corners rounded, then the picture.
  void DessinerFondCourant(QPainter& peintre) override;
  // The same on the light shade.
  void DessinerFondSurvol(QPainter& peintre) override;
  // The panel colour, then the picture.
  void DessinerFond(QPainter& peintre) override;
  // The tab's font, size 10, no style; white for the current page, else the skin's tab colour.
  void AppliquerPolice(QPainter& peintre) override;
  QRect RectangleTexte() override;
  int32_t LargeurNecessaire(uint8_t modeLibelle) override;

  // The page's state picture: enabled (tab and bar) and current or under
  // the mouse: selected; enabled: normal; else disabled.
  const TOvPngImage& ImageEtat() const;

 private:
  void DessinerFondArrondi(QPainter& peintre, TColor couleur);
  void DessinerImage(QPainter& peintre);
  const std::array<TOvPngImage, kNombreEtatsImagesOnglet>& Images() const;
  TGeometrieOngletAS Geometrie() const;
};

// The bar of page tabs: vertical, TGraphicOngletAS tabs.
class TOvControleCollectionAffichageAS : public TOvControleCollectionAffichage {
 public:
  // The page to show: the tab's page, or the current page of its sub-pages when some are visible.
  using TypeSurChangementAffichageAS = std::function<void(TOvControleCollectionAffichageAS*, TAffichageAS*)>;

  explicit TOvControleCollectionAffichageAS(QWidget* parent = nullptr);

  // The inherited operation, a repaint, OnChangementAffichageAS with the
  // page to show, then the tabs laid out again.
  void ApresActivation(TGraphicTab* onglet, bool initiale) override;

  TypeSurChangementAffichageAS OnChangementAffichageAS;
};

}  // namespace orvane
