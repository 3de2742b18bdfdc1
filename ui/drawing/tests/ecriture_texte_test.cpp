/*
 * Checks how text and graphics reach a canvas, with and without a device context. Without one, the
 * writers must fall back on TextOut, which TCaptureEssai records as strings. With one, they paint
 * into the image of SurfaceEcritureTexte, and the tests compare the returned rectangles or look
 * for ink. The canvas has to finish painting before that image is read, so Encre, which ends the
 * painter itself, comes after the drawing.
 */
#include "ui/drawing/ecriture_texte.h"

#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"

#include <QImage>
#include <QPainter>

#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Records what a canvas without device context writes.
class TCaptureEssai : public ICaptureCanvas {
 public:
  // Each call becomes one string such as "12,21:cellule", so that position, text and order are
  // compared in a single list.
  void TextOut(int32_t x, int32_t y, const QString& texte) override {
    Ecrits.append(QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(texte));
  }
  QStringList Ecrits;
};

QFont PoliceEcritureTexte() {
  QFont police(u"Liberation Sans"_qs);
  // A size in pixels keeps the metrics independent of the screen's resolution.
  police.setPixelSize(13);
  return police;
}

// A white picture with a canvas in Liberation Sans, 13 pixels, black, brush red.
struct SurfaceEcritureTexte {
  // Declared before Canvas, which is built from its address: members are initialised in this
  // order, and a copied struct would have a canvas tied to the first one's image.
  QImage Image{200, 80, QImage::Format_ARGB32};
  TCanvas Canvas{&Image};
  SurfaceEcritureTexte() {
    Image.fill(Qt::white);
    Canvas.SetFont(PoliceEcritureTexte());
    Canvas.SetFontColor(Qt::black);
    Canvas.SetBrushColor(Qt::red);
  }
  // The leftmost and rightmost columns with ink (not white nor red).
  std::pair<int32_t, int32_t> Encre() {
    // Ends painting, so it must follow the last drawing on this canvas. When no ink is found the
    // result is the image's width and -1.
    Canvas.Peintre().end();
    int32_t gauche = Image.width(), droite = -1;
    for (int32_t y = 0; y < Image.height(); ++y)
      for (int32_t x = 0; x < Image.width(); ++x) {
        const QRgb p = Image.pixel(x, y);
        if (p == qRgb(255, 255, 255) || p == qRgb(255, 0, 0)) continue;
        gauche = std::min(gauche, x);
        droite = std::max(droite, x);
      }
    return {gauche, droite};
  }
};

TEST(EcritureTexte, SansContexteLesEcrivainsPassentParTextOut) {
  auto capture = std::make_shared<TCaptureEssai>();
  TCanvas canvas(capture);
  canvas.SetFont(PoliceEcritureTexte());
  EXPECT_FALSE(canvas.HandleAllocated());
  canvas.SetBrushColor(Qt::red);
  // The centring flags have no effect here: the text goes to the corner plus the margins, 10 + 2
  // and 20 + 1. The offset call gives 5 + 3 and 6 + 4, and the empty text adds no entry, so four
  // calls leave three strings.
  canvas.EcrireTexteDansRect(QRect(10, 20, 100, 20), u"cellule"_qs, DT_CENTER | DT_VCENTER, 2, 1);
  EcrireTexteFormate(canvas, QRect(5, 6, 50, 20), u"formaté"_qs, DT_WORDBREAK);
  canvas.EcrireTexteDecale(QRect(5, 6, 50, 20), 3, 4, u"décalé"_qs, DT_LEFT);
  EcrireTexteFormate(canvas, QRect(5, 6, 50, 20), QString(), DT_LEFT);
  EXPECT_EQ(capture->Ecrits, QStringList({u"12,21:cellule"_qs, u"5,6:formaté"_qs, u"8,10:décalé"_qs}));
  EXPECT_TRUE(canvas.EcrireSansContexte(1, 2, u"x"_qs));
  QImage image(4, 4, QImage::Format_ARGB32);
  TCanvas peint(&image);
  EXPECT_TRUE(peint.HandleAllocated());
  EXPECT_FALSE(peint.EcrireSansContexte(1, 2, u"x"_qs));
}

TEST(EcritureTexte, CentreTropLargeEcritDepuisLaGauche) {
  const QString texte = u"Un texte bien trop long pour sa cellule"_qs;
  {
    SurfaceEcritureTexte s;
    // Columns 20 to 79 lose 3 on each side, which leaves 23 to 76. Centring a text this wide would
    // cut off both its ends, so it has to start at the left instead.
    EcrireTexteFormate(s.Canvas, QRect(20, 0, 60, 20), texte, DT_CENTER);
    const auto [gauche, droite] = s.Encre();
    EXPECT_GE(gauche, 23) << "narrowed by 3 pixels";
    EXPECT_LE(gauche, 25) << "from the left";
    EXPECT_LT(droite, 77) << "clipped to the narrowed rectangle";
  }
  {
    SurfaceEcritureTexte s;
    s.Canvas.EcrireTexteDansRect(QRect(20, 0, 100, 20), u"ab"_qs, DT_CENTER, 0, 0);
    s.Canvas.Peintre().end();
    // The short text sits in the middle of 100 pixels, far from column 21, so this pixel shows the
    // background and not ink.
    EXPECT_EQ(s.Image.pixel(21, 1), qRgb(255, 0, 0)) << "filled with the brush";
  }
}

TEST(EcritureTexte, CentrageVerticalAuxLignesEntieres) {
  SurfaceEcritureTexte s;
  const int32_t h = s.Canvas.TextHeight(u"x"_qs);
  const QString troisLignes = u"un\ndeux\ntrois"_qs;
  struct Cas {
    const char* Nom;
    QString Texte;
    int32_t Hauteur, Marge;
    QRect Attendu;
  };
  // With a line height of 15, two and a half lines make 37: two lines fit, so the rectangle is cut
  // to 30 and keeps its top. A margin of 2 leaves 33, still two lines, starting at 12. A rectangle
  // lower than one line is left alone.
  const std::vector<Cas> cas = {
      {"tient: centré", u"un"_qs, 3 * h, 0, QRect(0, 10 + h, 100, h)},
      {"trois lignes dans deux et demie: deux", troisLignes, 5 * h / 2, 0, QRect(0, 10, 100, 2 * h)},
      {"dans les marges", troisLignes, 5 * h / 2, 2, QRect(0, 12, 100, (5 * h / 2 - 4) / h * h)},
      {"un M ne tient pas: inchangé", troisLignes, h - 1, 0, QRect(0, 10, 100, h - 1)},
  };
  for (const Cas& c : cas) {
    QRect r(0, 10, 100, c.Hauteur);
    CentrerRectTexteVerticalement(s.Canvas, r, c.Texte, DT_WORDBREAK, c.Marge);
    EXPECT_EQ(r, c.Attendu) << c.Nom;
  }
}

TEST(EcritureTexte, ContourDeLEncre) {
  SurfaceEcritureTexte s;
  QSize taille;
  QPoint origine;
  // Spaces leave no ink to measure: the call returns false but still fills in the ordinary text
  // extent and a zero origin.
  EXPECT_FALSE(MesurerContourTexte(s.Canvas, u"   "_qs, taille, origine));
  EXPECT_EQ(taille, s.Canvas.TextExtent(u"   "_qs));
  EXPECT_EQ(origine, QPoint(0, 0));
  ASSERT_TRUE(MesurerContourTexte(s.Canvas, u"M"_qs, taille, origine));
  EXPECT_GT(origine.y(), 0) << "the ink of a capital starts below the line's top";
  EXPECT_LT(taille.height(), s.Canvas.TextHeight(u"M"_qs));
  EXPECT_GT(taille.width(), 5);
}

TEST(EcritureTexte, HaloEtTexteCentreVerticalement) {
  {
    SurfaceEcritureTexte s;
    s.Canvas.EcrireTexteAvecHalo(20, 20, u"Halo"_qs, Qt::black, Qt::blue, 2);
    EXPECT_EQ(s.Canvas.FontColor(), QColor(Qt::black));
    // The font colour comes back after the halo, but the brush is left clear.
    EXPECT_EQ(s.Canvas.BrushStyle(), bsClear);
    s.Canvas.Peintre().end();
    bool bleu = false;
    for (int32_t y = 0; y < s.Image.height() && !bleu; ++y)
      for (int32_t x = 0; x < s.Image.width() && !bleu; ++x) bleu = s.Image.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(bleu);
  }
  // Wider than the rectangle: written from its left whatever the alignment.
  for (const int32_t alignement : {kAlignementDroite, kAlignementCentre}) {
    SurfaceEcritureTexte s;
    s.Canvas.SetBrushStyle(bsClear);
    const QRect r = DessinerTexteCentreVerticalement(s.Canvas, QRect(30, 0, 40, 40), u"Un texte trop large"_qs,
                                                     alignement, odtUneLigne | odtSansEllipse);
    EXPECT_EQ(r.left(), 30) << alignement;
    // The returned width is that of the rectangle given, not of the wider text, and the ink must
    // stay within its columns 30 to 69.
    EXPECT_EQ(r.width(), 40) << alignement;
    const auto [gauche, droite] = s.Encre();
    EXPECT_LE(gauche, 32) << alignement;
    EXPECT_LT(droite, 70) << alignement;
  }
  SurfaceEcritureTexte s;
  const QRect r = DessinerTexteCentreVerticalement(s.Canvas, QRect(0, 0, 100, 40), u"ab"_qs, kAlignementDroite);
  EXPECT_EQ(r.left() + r.width(), 100);
  EXPECT_EQ(r.top(), (40 - s.Canvas.TextHeight(u"ab"_qs)) / 2);
}

TEST(EcritureTexte, GraphicAjuste) {
  QImage bleue(10, 10, QImage::Format_ARGB32);
  bleue.fill(Qt::blue);
  const TGraphic petite(bleue);
  const TGraphic grande(bleue.scaled(100, 50));
  SurfaceEcritureTexte s;
  EXPECT_EQ(DessinerGraphicAjuste(s.Canvas, QRect(0, 0, 50, 50), TGraphic(), kAlignementCentre, kAlignementCentre),
            QRect(0, 0, 50, 50))
      << "nothing drawn: the rectangle unchanged";
  EXPECT_EQ(DessinerGraphicAjuste(s.Canvas, QRect(0, 0, 50, 50), petite, kAlignementCentre, kAlignementCentre),
            QRect(20, 20, 10, 10))
      << "at its own size";
  EXPECT_EQ(DessinerGraphicAjuste(s.Canvas, QRect(60, 0, 50, 50), grande, kAlignementGauche, kAlignementHaut),
            QRect(60, 0, 50, 25))
      << "stretched to fit";
  // The small picture covers pixels 20 to 29 on both axes, and the large one, halved to 50 x 25,
  // columns 60 to 109 and rows 0 to 24. The probes below fall inside and just outside these areas.
  s.Canvas.Peintre().end();
  EXPECT_EQ(s.Image.pixel(25, 25), qRgb(0, 0, 255));
  EXPECT_EQ(s.Image.pixel(19, 25), qRgb(255, 255, 255));
  EXPECT_EQ(s.Image.pixel(109, 24), qRgb(0, 0, 255));
  EXPECT_EQ(s.Image.pixel(100, 26), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace orvane
