#include "ui/drawing/flat_bouton_image.h"

#include "ui/drawing/alignement.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Sets a resolution for the test's span, and gives the screens theirs back.
struct TResolutionEssai {
  explicit TResolutionEssai(int32_t dpi) { FixerDPISurcharge(dpi); }
  ~TResolutionEssai() { FixerDPISurcharge(0); }
};

void Souris(QWidget* controle, QEvent::Type type, QPoint position) {
  QMouseEvent evenement(type, QPointF(position), controle->mapToGlobal(QPointF(position)), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(controle, &evenement);
}

TEST(FlatBoutonImage, TailleAutomatique) {
  TResolutionEssai resolution(96);
  QWidget parent;
  const auto bouton = [&parent] {
    auto* b = new TOvFlatBoutonImage(&parent);
    b->resize(50, 30);
    return b;
  };
  auto* glyphe = bouton();
  glyphe->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(glyphe->size(), QSize(20, 20)) << "un carré de 20";

  auto* image = bouton();
  image->SetResourceName(u"CocheVerte"_qs);
  EXPECT_EQ(image->size(), QSize(16, 16)) << "la taille de l'image, sans face";

  auto* legende = bouton();
  legende->SetGlyph(C_icon_cog, QColor());
  legende->SetCaption(u"Aide"_qs);
  EXPECT_EQ(legende->size(), QSize(20, 20)) << "deux lignes de légende: pas de taille automatique";
  legende->SetCaptionLayout(ftlRight);
  legende->SetCaptionLineCount(1);
  legende->SetCaption(u"Aide en ligne"_qs);
  const int32_t largeur = QFontMetrics(legende->PoliceLegende()).horizontalAdvance(u"Aide en ligne"_qs);
  EXPECT_EQ(legende->height(), 20);
  // 20 for the glyph, its margins and the caption.
  EXPECT_GT(legende->width(), 20 + largeur);
  EXPECT_LT(legende->width(), 20 + largeur + 12);
  EXPECT_EQ(legende->sizeHint(), legende->size());

  auto* fixe = bouton();
  fixe->SetAutoSize(false);
  fixe->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(fixe->size(), QSize(50, 30));

  auto* enHaut = bouton();
  SetAlign(enHaut, alTop);
  const int32_t largeurAlignee = enHaut->width();
  enHaut->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(enHaut->size(), QSize(largeurAlignee, 20)) << "aligné en haut: la hauteur seule";

  auto* cache = bouton();
  cache->hide();
  cache->SetGlyph(C_icon_cog, QColor());
  EXPECT_EQ(cache->size(), QSize(50, 30)) << "caché: rien";

  FixerDPISurcharge(144);
  QEvent changement(QEvent::ScreenChangeInternal);
  QApplication::sendEvent(glyphe, &changement);
  EXPECT_EQ(glyphe->size(), QSize(30, 30)) << "une autre résolution: 20 mis à l'échelle";
}

TEST(FlatBoutonImage, EtatsEnSurbrillance) {
  QWidget parent;
  parent.resize(100, 40);
  auto* bouton = new TOvFlatBoutonImage(&parent);
  bouton->SetGlyph(C_icon_cog, QColor());
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetCaptionLineCount(1);
  bouton->SetCaption(u"Réglages"_qs);
  int32_t clics = 0;
  int32_t clicsImage = 0;
  QObject::connect(bouton, &QAbstractButton::clicked, [&] { ++clics; });
  bouton->SetOnImageClick([&] {
    EXPECT_EQ(clics, clicsImage + 1) << "après OnClick";
    ++clicsImage;
  });
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatActif);

  QEnterEvent entree(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(bouton, &entree);
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatActif | TOvFlatBoutonImage::kEtatSurvole);
  const QPoint surImage = bouton->RectImage().center();
  const QPoint surLegende(bouton->width() - 3, bouton->height() / 2);
  Souris(bouton, QEvent::MouseMove, surImage);
  EXPECT_TRUE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurImage);
  Souris(bouton, QEvent::MouseButtonPress, surImage);
  EXPECT_EQ(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatsEnSurbrillance, TOvFlatBoutonImage::kEtatsEnSurbrillance)
      << "bits 2, 4 et 5";
  Souris(bouton, QEvent::MouseButtonRelease, surImage);
  EXPECT_FALSE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatPresse);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsImage, 1);

  int32_t doubles = 0;
  bouton->OnDblClick = [&] { ++doubles; };
  Souris(bouton, QEvent::MouseButtonDblClick, surImage);
  Souris(bouton, QEvent::MouseButtonRelease, surImage);
  EXPECT_EQ(doubles, 1);
  clics = clicsImage = 0;

  Souris(bouton, QEvent::MouseMove, surLegende);
  EXPECT_FALSE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatSurImage);
  Souris(bouton, QEvent::MouseButtonPress, surLegende);
  Souris(bouton, QEvent::MouseButtonRelease, surLegende);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsImage, 0) << "la légende: OnClick seul";

  bouton->SetGroupIndex(2);
  bouton->SetDown(true);
  EXPECT_TRUE(bouton->EtatBouton() & TOvFlatBoutonImage::kEtatBas);
  bouton->setEnabled(false);
  EXPECT_EQ(bouton->EtatBouton(), TOvFlatBoutonImage::kEtatInactif) << "inactif seul: plus enfoncé ni survolé";
  EXPECT_FALSE(bouton->GetDown());
}

TEST(FlatBoutonImage, FaceArrondieEtLegendeADroite) {
  QWidget parent;
  QPalette p = parent.palette();
  p.setColor(QPalette::Window, Qt::white);
  parent.setPalette(p);
  parent.resize(200, 40);
  auto* bouton = new TOvFlatBoutonImage(&parent);
  bouton->SetDrawButtonFace(true);
  bouton->SetFaceStyle(TOvFlatBoutonImage::fsRounded);
  bouton->SetFaceColor(CouleurRGB(0x3273B5));
  bouton->SetGlyph(C_icon_cog, QColor(Qt::white));
  bouton->SetCaptionLayout(ftlRight);
  bouton->SetCaptionLineCount(1);
  bouton->SetCaption(u"Paramètres du serveur"_qs);
  bouton->SetAutoSize(false);
  bouton->setGeometry(0, 0, 160, 24);
  const QImage image = bouton->grab().toImage().scaled(bouton->size());
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "le coin: le fond du parent";
  EXPECT_EQ(image.pixelColor(80, 1), CouleurQt(CouleurRGB(0x3273B5))) << "la face";
  // The caption, in the glyph's colour, right of the picture.
  const QRect image0 = bouton->RectImage();
  int32_t blancs = 0;
  for (int32_t x = image0.right() + 2; x < 150; ++x)
    for (int32_t y = 4; y < 20; ++y)
      if (image.pixelColor(x, y).lightness() > 200) ++blancs;
  EXPECT_GT(blancs, 20);
  EXPECT_EQ(bouton->MargeImage(), 2) << "un dixième du petit côté";
}

TEST(FlatBoutonImage, MarqueSuperposeeDuDescripteur) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOvFlatBoutonImage bouton;
  bouton.SetAutoSize(false);
  bouton.resize(48, 48);
  // The red pixels of the lower right quarter, where a bottom overlay goes.
  const auto rouges = [&bouton] {
    const QImage image = bouton.grab().toImage().scaled(bouton.size());
    int32_t n = 0;
    for (int32_t y = 24; y < 48; ++y)
      for (int32_t x = 24; x < 48; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  };
  const TypeInfoChar avecMarque = TypeInfoChar::CreateFull(C_icon_user, fsDelete, kAlignementBas, fcNone, efsNormal);
  const TypeInfoChar sansMarque = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);

  bouton.SetInfoChars(avecMarque, sansMarque);
  EXPECT_GT(rouges(), 5) << "the delete mark in red over the glyph";
  bouton.SetDown(true);
  EXPECT_EQ(rouges(), 0) << "the down descriptor has no mark";
  bouton.SetDown(false);
  bouton.setEnabled(false);
  EXPECT_EQ(rouges(), 0) << "disabled: the mark in the disabled glyph colour";
  bouton.setEnabled(true);
  bouton.SetGlyph(C_icon_user, QColor());
  EXPECT_EQ(rouges(), 0) << "a bare glyph forgets the descriptor's mark";
}

}  // namespace
}  // namespace orvane
