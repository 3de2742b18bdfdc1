/*
 * Checks the toolbar's colours at three levels: the function that picks a button's colours from
 * its state, the values the bar holds after construction or a title bar change, and the pixels it
 * really paints. The first test covers the choice alone, without a widget. The last one puts one
 * button in each of four states in a single bar, grabs the bar and compares pixels with the
 * expected colours.
 */
#include "ui/controls/barre_outils.h"

#include "testing/ecrans/image_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <QAction>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace orvane {
namespace {

TEST(BarreOutils, CouleursSelonLEtat) {
  const TJeuxCouleurs jeu{0x0000FF, 0x00FF00, 0xFF0000, 0x111111, u"ESSAI"_qs};
  const TColor fond = 0xFFFFFF;
  const TColor texte = 0x222222;
  struct Cas {
    const char* nom;
    TEtatBoutonBarre etat;
    TCouleursBoutonBarre attendu;
  };
  // The colour set supplies, in order, the pressed text, the disabled text and the background of a
  // hovered or pressed button. The last row fixes the priority: a button both pressed and hovered
  // takes the pressed text.
  const Cas cas[] = {
      {"normal", {false, false, true}, {texte, fond}},
      {"grisé", {false, false, false}, {0x00FF00, fond}},
      {"survolé", {true, false, true}, {texte, 0xFF0000}},
      {"enfoncé", {false, true, true}, {0x0000FF, 0xFF0000}},
      {"enfoncé et survolé", {true, true, true}, {0x0000FF, 0xFF0000}},
  };
  for (const Cas& c : cas) EXPECT_EQ(CouleursBoutonBarre(c.etat, jeu, fond, texte), c.attendu) << c.nom;
}

TEST(BarreOutils, Construction) {
  TOvToolBar barre;
  EXPECT_EQ(barre.JeuCouleursBarre.Nom, u"NEUTRE"_qs);
  EXPECT_EQ(barre.JeuCouleursBarre.CouleurClaire, 0xE2E2E2);
  EXPECT_EQ(barre.JeuCouleursBarre.CouleurSombre, 0x4B4B4B);
  EXPECT_EQ(barre.CouleurFondBarre, CouleurFondPanneau());
  EXPECT_EQ(barre.CouleurTexteBarre, clBlack);
  EXPECT_TRUE(barre.IsCustomDrawn());
}

TEST(BarreOutils, CouleursDeLaBandeDeTitreSelonLActivation) {
  TOvToolBar barre;
  // Inactive, active again, inactive: the background never changes.
  const std::pair<bool, TColor> pas[] = {{false, 0xC5C5C5}, {true, 0xFFFFFF}, {false, 0xC5C5C5}};
  // One bar goes through all three steps, so a text colour left over from the previous activation
  // would be caught.
  for (const auto& [active, texte] : pas) {
    barre.AppliquerCouleursBarreTitre(active);
    EXPECT_EQ(barre.CouleurTexteBarre, texte) << active;
    EXPECT_EQ(barre.CouleurFondBarre, 0x4B4B4B) << active;
    EXPECT_EQ(barre.palette().color(QPalette::Window), QColor(0x4B, 0x4B, 0x4B)) << active;
    EXPECT_EQ(CouleursBarreTitre(active), (TCouleursBarreTitre{0x4B4B4B, texte}));
  }
}

TEST(BarreOutils, BoutonsPeintsSelonLEtat) {
  TOvToolBar barre;
  // The lowest byte of a TColor is red, so 0xFF0000 is blue here and matches QColor(0, 0, 255) in
  // the table below.
  barre.JeuCouleursBarre = {0x00FF00, 0xFF0000, 0x0000FF, 0x111111, u"ESSAI"_qs};  // green, blue, red
  barre.CouleurTexteBarre = clBlack;
  barre.SetColor(0xFFFFFF);
  QAction* normal = barre.addAction(u"Serveurs"_qs);
  QAction* grise = barre.addAction(u"Journal"_qs);
  grise->setEnabled(false);
  QAction* enfonce = barre.addAction(u"Outils"_qs);
  enfonce->setCheckable(true);
  enfonce->setChecked(true);
  QAction* survole = barre.addAction(u"Aide"_qs);
  barre.resize(400, 30);
  barre.show();
  auto* boutonSurvole = qobject_cast<QToolButton*>(barre.widgetForAction(survole));
  ASSERT_NE(boutonSurvole, nullptr);
  // Sets the hover state by hand, so that the result doesn't depend on where the real pointer is.
  boutonSurvole->setAttribute(Qt::WA_UnderMouse);
  const QImage image = barre.grab().toImage();
  struct Cas {
    const char* nom;
    QAction* action;
    QColor fond;
    QColor texte;
  };
  const Cas cas[] = {
      {"normal", normal, Qt::white, Qt::black},
      {"grisé", grise, Qt::white, QColor(0, 0, 255)},
      {"enfoncé", enfonce, QColor(255, 0, 0), QColor(0, 255, 0)},
      {"survolé", survole, QColor(255, 0, 0), Qt::black},
  };
  for (const Cas& c : cas) {
    const QRect r = barre.widgetForAction(c.action)->geometry();
    // One pixel in from the corner stays clear of the outermost edge and of the caption, leaving
    // the background.
    EXPECT_EQ(image.pixelColor(r.left() + 1, r.top() + 1), c.fond) << c.nom;
    // The text colour is searched over the whole button, since the exact place of the glyphs
    // depends on the font.
    EXPECT_TRUE(test::ContientCouleur(image, r, c.texte)) << c.nom;
  }
}

}  // namespace
}  // namespace orvane
