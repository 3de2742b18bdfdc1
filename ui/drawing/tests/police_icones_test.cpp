#include "ui/drawing/police_icones.h"

#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PoliceIcones, LaPoliceChargeeALesGlyphesDeLaTable) {
  ASSERT_TRUE(ChargerPoliceIcones());
  EXPECT_TRUE(PoliceIconesDisponible());
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(32);
  const QRawFont brute = QRawFont::fromFont(police);
  ASSERT_TRUE(brute.isValid());
  EXPECT_EQ(brute.familyName(), u"Orva-Font"_qs);
  for (const uint32_t code : {C_icon_lock, C_icon_unlock, C_icon_cog, C_icon_arrow_right, C_icon_arrow_left})
    EXPECT_TRUE(brute.supportsCharacter(code)) << std::hex << code;
}

TEST(PoliceIcones, UnGlypheAbsentNeSAfficheJamais) {
  ASSERT_TRUE(ChargerPoliceIcones());
  constexpr uint32_t kAbsent = 0xE0FF;
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(32);
  ASSERT_FALSE(QRawFont::fromFont(police).supportsCharacter(kAbsent));
  EXPECT_FALSE(GlypheDansPoliceIcones(kAbsent));
  EXPECT_TRUE(GlypheDansPoliceIcones(C_icon_cog));
  const char32_t melange[] = {kAbsent, C_icon_cog, U'A'};
  EXPECT_EQ(CaracteresAffichables(QString::fromUcs4(melange, 3)), QString::fromUcs4(melange + 1, 2))
      << "le code absent part, le texte ordinaire reste";

  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    const char32_t absent = kAbsent;
    DessinerGlyphe(peintre, image.rect(), QString::fromUcs4(&absent, 1), kAlignementCentre, kAlignementCentre);
  }
  EXPECT_EQ(image, [] {
    QImage vide(32, 32, QImage::Format_ARGB32);
    vide.fill(Qt::transparent);
    return vide;
  }()) << "rien d'une autre police";
}

TEST(PoliceIcones, LesCadenasSeDessinentSansLaPolice) {
  for (const uint32_t code : {C_icon_lock, C_icon_unlock}) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    DessinerGlypheDeSecours(peintre, image.rect(), code, Qt::black);
    peintre.end();
    // The body fills the lower middle; the corners stay empty.
    EXPECT_GT(qAlpha(image.pixel(16, 22)), 200) << code;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << code;
  }
  EXPECT_FALSE(EstGlypheDessinable(C_icon_cog));
}

TEST(PoliceIcones, BoutonAGlyphesEtEtats) {
  TOvFlatBoutonImage bouton;
  bouton.SetGlyphs(C_icon_unlock, QColor(), C_icon_lock, QColor(Qt::red));
  bouton.SetHints(u"Verrouiller"_qs, u"Déverrouiller"_qs);
  EXPECT_EQ(bouton.Glyph(), C_icon_unlock);
  EXPECT_EQ(bouton.toolTip(), u"Verrouiller"_qs);
  // No colour of its own: the button's text colour.
  EXPECT_EQ(bouton.CouleurGlyphe(), bouton.palette().color(QPalette::ButtonText));
  bouton.SetGroupIndex(1);
  bouton.SetDown(true);
  EXPECT_TRUE(bouton.GetDown());
  EXPECT_EQ(bouton.Glyph(), C_icon_lock);
  EXPECT_EQ(bouton.CouleurGlyphe(), QColor(Qt::red));
  EXPECT_EQ(bouton.toolTip(), u"Déverrouiller"_qs);
  // A toggle that may be all up: a click lets it up again.
  bouton.SetAllowAllUp(true);
  bouton.click();
  EXPECT_FALSE(bouton.GetDown());
  EXPECT_EQ(bouton.toolTip(), u"Verrouiller"_qs);
  Qt::MouseButton appuye = Qt::NoButton;
  bouton.SurMouseDown = [&appuye](Qt::MouseButton b) { appuye = b; };
  QMouseEvent droit(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&bouton, &droit);
  EXPECT_EQ(appuye, Qt::RightButton);
  bouton.SetTabStop(false);
  EXPECT_EQ(bouton.focusPolicy(), Qt::NoFocus);
  bouton.SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(bouton.Glyph(), 0u);
  EXPECT_EQ(bouton.iconSize(), QSize(16, 16));
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

TEST(PoliceIcones, BoutonsGroupesEtDescripteurs) {
  QWidget parent;
  auto* a = new TOvFlatBoutonImage(&parent);
  auto* b = new TOvFlatBoutonImage(&parent);
  auto* seul = new TOvFlatBoutonImage(&parent);
  a->SetGroupIndex(3);
  b->SetGroupIndex(3);
  seul->SetGroupIndex(4);
  a->SetDown(true);
  seul->SetDown(true);
  b->click();
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown()) << "un seul enfoncé par groupe";
  EXPECT_TRUE(seul->GetDown()) << "autre groupe";
  b->click();
  EXPECT_TRUE(b->GetDown()) << "sans AllowAllUp il reste enfoncé";
  b->SetAllowAllUp(true);
  b->click();
  EXPECT_FALSE(b->GetDown());

  a->SetInfoChars(TypeInfoChar::CreateBasic(C_icon_unlock, clNone, 0, 1),
                  TypeInfoChar::CreateBasic(C_icon_lock, clRed, 0, 1));
  EXPECT_EQ(a->Glyph(), C_icon_unlock);
  EXPECT_EQ(a->CouleurGlyphe(), a->palette().color(QPalette::ButtonText)) << "clNone: la couleur par défaut";
  a->SetDown(true);
  EXPECT_EQ(a->Glyph(), C_icon_lock);
  EXPECT_EQ(a->CouleurGlyphe(), QColor(Qt::red));
  a->SetAutoRepeat(true);
  EXPECT_TRUE(a->AutoRepeat());
  a->resize(40, 40);
  a->SetOrvaFontRatio(rGrand);
  const int grand = a->font().pixelSize();
  a->SetOrvaFontRatio(rPetit);
  EXPECT_LT(a->font().pixelSize(), grand);
}

}  // namespace
}  // namespace orvane
