/*
 * Tests two widgets of the main screens: a coloured band that moves its window, and a rounded text
 * button. Each is placed in a real parent, rendered to an image and checked at chosen pixels, and
 * driven with simulated pointer events. The band acts on its window, so that window must be
 * exposed before the mouse is pressed; the button takes its height from its panel and its caption
 * colour from the pointer's presence.
 */
#include "ui/forms/fiches/look_ecrans_principaux.h"

#include "testing/ecrans/image_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/fiches/fenetre_principale_commune.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class TFenetreEssai : public TOvFenetrePrincipaleCommune {
 public:
  TFenetreEssai() : TOvFenetrePrincipaleCommune(nullptr, 0) {}

 protected:
  bool TraitementPeriodique() override { return true; }
};

TEST(LookEcransPrincipaux, LaBandePeintSaCouleurEtDeplaceLaFenetre) {
  // Declared before the window and so destroyed after it: the window lives entirely within the
  // temporary roots.
  test::TRacinesTemporaires racines;
  TFenetreEssai fenetre;
  fenetre.setWindowFlag(Qt::FramelessWindowHint);
  auto* bande = new TBorderPanel(&fenetre);
  EXPECT_EQ(bande->parentWidget(), &fenetre);
  EXPECT_EQ(bande->Fenetre(), &fenetre);
  EXPECT_EQ(bande->height(), 24);
  bande->setGeometry(0, 0, 300, bande->height());
  fenetre.setGeometry(50, 50, 300, 200);
  fenetre.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

  // Three different components, so that exchanging red and blue would show: 0x123456 must come out
  // as 0x12, 0x34, 0x56. The first and last pixels are tested to see that the fill reaches both
  // corners.
  bande->SetCouleur(CouleurRGB(0x123456));
  const QImage image = bande->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(0x12, 0x34, 0x56));

  // The right button does nothing; the left one starts the move (by hand
  // on the offscreen platform).
  QTest::mousePress(bande, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
  QTest::mouseRelease(bande, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mousePress(bande, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_TRUE(fenetre.DeplacementManuelEnCours());
  QTest::mouseRelease(bande, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(fenetre.DeplacementManuelEnCours());
}

TEST(LookEcransPrincipaux, BoutonTexteArrondi) {
  QWidget panneau;
  panneau.setGeometry(0, 0, 200, 30);
  const TColor fond = CouleurRGB(0x4B4B4B);
  const TColor actif = CouleurRGB(0x0000C0);
  const TColor texte = CouleurRGB(0xC00000);
  auto* bouton = new TBoutonSansImageEcranPrincipaux(&panneau, u"Assistance"_qs, fond, actif, texte);
  EXPECT_EQ(bouton->height(), 26);
  EXPECT_TRUE(bouton->font().bold());
  EXPECT_EQ(bouton->font().pointSize(), 9);
  EXPECT_EQ(bouton->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(bouton->FaceStyle(), TOvFlatBoutonImage::fsRounded);
  EXPECT_EQ(bouton->CaptionLayout(), ftlRight);
  EXPECT_EQ(bouton->CaptionLineCount(), 1);
  EXPECT_FALSE(bouton->AutoSize());
  EXPECT_EQ(bouton->Caption(), u"Assistance"_qs);
  // Moved to another panel, it takes that one's height.
  QWidget autre;
  autre.setGeometry(0, 0, 200, 40);
  bouton->setParent(&autre);
  // The button is 4 pixels lower than its panel: 30 gave 26 above, 40 gives 36 here.
  EXPECT_EQ(bouton->height(), 36);
  bouton->resize(bouton->sizeHint());
  EXPECT_GT(bouton->width(), QFontMetrics(bouton->font()).horizontalAdvance(u"Assistance"_qs));

  struct Cas {
    const char* nom;
    bool survole;
    TColor attendue, absente;
  };
  // The order matters: the enter event is not followed by a leave event, so the hovered case has
  // to come last.
  const Cas cas[] = {{"normal", false, texte, actif}, {"under the pointer", true, actif, texte}};
  autre.show();
  for (const Cas& c : cas) {
    if (c.survole) {
      QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
      QApplication::sendEvent(bouton, &entree);
    }
    EXPECT_EQ(bouton->CouleurTexteEtat(), c.attendue) << c.nom;
    const QImage image = bouton->grab().toImage();
    // The background at the corner, white inside, the caption in its colour.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x4B, 0x4B, 0x4B)) << c.nom;
    EXPECT_EQ(image.pixelColor(image.width() / 2, 2), QColor(Qt::white)) << c.nom;
    EXPECT_TRUE(test::ContientCouleur(image, image.rect(), CouleurQt(c.attendue), 40)) << c.nom;
    // The colour of the other state must be absent, which shows that the whole caption changed
    // colour.
    EXPECT_FALSE(test::ContientCouleur(image, image.rect(), CouleurQt(c.absente), 40)) << c.nom;
  }
}

}  // namespace
}  // namespace orvane
