/*
 * Checks flow layout on two levels: CalculerFlux as a plain calculation on rectangles, in four
 * directions and then with margins and a hidden element, and TOvFlowPanel on real labels, where
 * showing or resizing the panel must be enough to place them.
 */
#include "ui/forms/fiches/panneau_flux.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PanneauFlux, PlacementEtRetourALaLigne) {
  std::vector<TElementAlignement> elements(3);
  for (TElementAlignement& e : elements) e.Rect = QRect(0, 0, 40, 20);
  elements[1].Rect = QRect(0, 0, 40, 30);
  struct Cas {
    const char* nom;
    TFlowStyle style;
    std::vector<QRect> attendu;
  };
  // In 100 by 80, the first two use 80 of the width and the third would need 120, so it wraps
  // below the tallest, at 30. Going up, it lands at 80 - 30 - 20 = 30.
  const std::vector<Cas> cas = {
      {"gauche à droite", fsLeftRightTopBottom, {QRect(0, 0, 40, 20), QRect(40, 0, 40, 30), QRect(0, 30, 40, 20)}},
      {"droite à gauche", fsRightLeftTopBottom, {QRect(60, 0, 40, 20), QRect(20, 0, 40, 30), QRect(60, 30, 40, 20)}},
      {"de bas en haut", fsLeftRightBottomTop, {QRect(0, 60, 40, 20), QRect(40, 50, 40, 30), QRect(0, 30, 40, 20)}},
      {"haut en bas", fsTopBottomLeftRight, {QRect(0, 0, 40, 20), QRect(0, 20, 40, 30), QRect(0, 50, 40, 20)}},
  };
  for (const Cas& c : cas) EXPECT_EQ(CalculerFlux(QSize(100, 80), {}, elements, c.style), c.attendu) << c.nom;
  // Margins with AlignWithMargins; hidden ones take no room.
  elements[0].AvecMarges = true;
  elements[0].Marges = {2, 3, 4, 5};
  elements[1].Visible = false;
  const std::vector<QRect> r = CalculerFlux(QSize(100, 80), {}, elements, fsLeftRightTopBottom);
  EXPECT_EQ(r[0], QRect(2, 3, 40, 20));
  // The first takes 2 + 40 + 4 = 46; the hidden one keeps its index in the result.
  EXPECT_EQ(r[2], QRect(46, 0, 40, 20));
}

TEST(PanneauFlux, LePanneauPlaceSesEnfants) {
  TOvFlowPanel flux;
  flux.resize(100, 60);
  auto* a = new QLabel(u"a"_qs, &flux);
  a->resize(60, 20);
  auto* b = new QLabel(u"b"_qs, &flux);
  b->resize(60, 20);
  flux.show();
  EXPECT_EQ(a->geometry(), QRect(0, 0, 60, 20));
  EXPECT_EQ(b->geometry(), QRect(0, 20, 60, 20));
  // At 130 both fit on one row, 60 + 60 = 120.
  flux.resize(130, 60);
  EXPECT_EQ(b->geometry(), QRect(60, 0, 60, 20));
}

}  // namespace
}  // namespace orvane
