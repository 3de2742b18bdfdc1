/*
 * Drives the two drawn controls without a user: grab() forces a paint, synthetic events stand for
 * the mouse, and the checks read pixels and count calls to the paint handler. TZoneEssai paints a
 * flat colour that depends on the draw contexts it receives, so a pixel tells which kind of paint
 * produced it, and the recorded contexts tell in which order the paints came. Tests that enlarge
 * the buffer, replace its canvas or compare counts first call grab() to have a painted buffer to
 * start from.
 */
#include "ui/drawing/controles_dessines.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_orva_font.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Counts exact matches only, so blended edge pixels are left out. bottom() and right() of a QRect
// are inclusive, hence the <=; a position beyond the image gives an invalid colour and is not
// counted.
int32_t Pixels(const QImage& image, const QColor& couleur, const QRect& zone) {
  int32_t n = 0;
  for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
    for (int32_t x = zone.left(); x <= zone.right(); ++x)
      if (image.pixelColor(x, y) == couleur) ++n;
  return n;
}

// A zone that paints blue, green in a drag image, and counts its paintings.
struct TZoneEssai {
  // The handler captures this, so the object must stay at its address as long as the zone can
  // paint.
  TZoneEssai() {
    zone.resize(40, 20);
    zone.OnCustomDraw = [this](TOvDrawingZone*, TCanvas canvas, TDrawContexts contextes) {
      ++peintures;
      vus.push_back(contextes);
      // Contexts are bit flags, so dcDrag is tested with a mask and not by equality.
      canvas.SetBrushColor((contextes & dcDrag) ? Qt::green : Qt::blue);
      canvas.FillRect(QRect(0, 0, 40, 20));
    };
  }
  TOvDrawingZone zone;
  int32_t peintures = 0;
  std::vector<TDrawContexts> vus;
};

// Each side is held between 0 and 65535 on its own: 70000 by -5 becomes 65535 by 0.
TEST(ZoneDeDessin, TailleDuTampon) {
  struct Cas {
    QSize demande, attendu;
  };
  for (const Cas& c : std::vector<Cas>{{{70000, -5}, {65535, 0}}, {{30, 10}, {30, 10}}, {{0, 0}, {0, 0}}}) {
    TOvDrawingZone zone;
    zone.SetTailleTampon(c.demande.width(), c.demande.height());
    EXPECT_EQ(QSize(zone.LargeurTampon(), zone.HauteurTampon()), c.attendu) << c.demande.width();
  }
  // Not buffered: the control takes the size.
  TOvDrawingZone direct;
  direct.SetBuffered(false);
  direct.SetTailleTampon(33, 11);
  EXPECT_EQ(direct.size(), QSize(33, 11));
  EXPECT_EQ(direct.LargeurTampon(), 33);
}

TEST(ZoneDeDessin, AgrandirGardeLeContenu) {
  TZoneEssai e;
  e.zone.grab();
  ASSERT_EQ(e.peintures, 1);
  ASSERT_TRUE(e.zone.GetDrawCanvas());
  // The brush set on the buffer's canvas is the colour that fills the strips added by the
  // enlargement; red sets them apart from the blue content.
  e.zone.GetDrawCanvas()->SetBrushColor(Qt::red);
  e.zone.AgrandirTampon(10, 5);
  // 40 + 10 by 20 + 5. The point x = 45 then lies in the right strip and y = 22 in the bottom one;
  // px turns these logical positions into device pixels.
  EXPECT_EQ(QSize(e.zone.LargeurTampon(), e.zone.HauteurTampon()), QSize(50, 25));
  const QImage tampon = e.zone.Buffer().copy();
  const qreal r = tampon.devicePixelRatio();
  const auto px = [r](int32_t x, int32_t y) { return QPoint(static_cast<int>(x * r), static_cast<int>(y * r)); };
  EXPECT_EQ(tampon.pixelColor(px(20, 10)), QColor(Qt::blue)) << "le contenu gardé";
  EXPECT_EQ(tampon.pixelColor(px(45, 10)), QColor(Qt::red)) << "la bande de droite";
  EXPECT_EQ(tampon.pixelColor(px(20, 22)), QColor(Qt::red)) << "la bande du bas";
  EXPECT_EQ(e.peintures, 1) << "sans repeindre le contenu";
  // The arguments are growths, not sizes: 0 and -3 leave the height at 25.
  e.zone.AgrandirTampon(0, -3);
  EXPECT_EQ(e.zone.HauteurTampon(), 25) << "rien quand aucun côté ne grandit";
}

// ImageGlisser paints twice: with dcDrag for the picture it returns, then with 0, which leaves the
// normal look in the buffer. With the paint of grab() that makes the three entries 0, dcDrag, 0.
TEST(ZoneDeDessin, ContextesEtImageGlisser) {
  TZoneEssai e;
  e.zone.grab();
  const QImage image = e.zone.ImageGlisser();
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::green)) << "peinte avec dcDrag";
  const QImage tampon = e.zone.Buffer().copy();
  EXPECT_EQ(tampon.pixelColor(tampon.width() / 2, tampon.height() / 2), QColor(Qt::blue)) << "le tampon sans dcDrag";
  EXPECT_EQ(e.vus, (std::vector<TDrawContexts>{0, dcDrag, 0}));
  EXPECT_EQ(e.zone.DrawContexts(), 0);
}

TEST(ZoneDeDessin, CanvasExterne) {
  TZoneEssai e;
  e.zone.grab();
  QImage externe(40, 20, QImage::Format_ARGB32);
  // White at first, so blue at the centre can only come from the redraw below.
  externe.fill(Qt::white);
  {
    TCanvas canvas(&externe);
    // The zone hands back this same pointer, so it is reset to nullptr before the canvas goes out
    // of scope.
    e.zone.SetCanvasExterne(&canvas);
    EXPECT_EQ(e.zone.GetDrawCanvas(), &canvas);
    e.zone.RedessinerTampon();
    e.zone.SetCanvasExterne(nullptr);
  }
  EXPECT_EQ(externe.pixelColor(20, 10), QColor(Qt::blue));
  e.zone.FlushBuffer();
  const QImage ecran = e.zone.grab().toImage();
  EXPECT_EQ(ecran.pixelColor(ecran.width() / 2, ecran.height() / 2), QColor(Qt::blue)) << "le tampon copié";
}

TEST(ZoneDeDessin, SurvolEtRedimensionnement) {
  // Declared before the zone so that it is destroyed after it: destroyed first, the parent would
  // delete its child, which does not live on the heap by itself.
  QWidget parent;
  parent.resize(100, 100);
  TZoneEssai e;
  e.zone.setParent(&parent);
  parent.show();
  e.zone.grab();
  // Showing and grabbing may paint more than once, so the later checks count from here.
  const int32_t avant = e.peintures;
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(&e.zone, &entree);
  QApplication::sendEvent(&e.zone, &sortie);
  EXPECT_EQ(e.peintures, avant) << "sans survol: rien";
  e.zone.SetRollOver(true);
  QApplication::sendEvent(&e.zone, &entree);
  EXPECT_EQ(e.peintures, avant + 1);
  EXPECT_EQ(e.vus.back(), dcRollOver);
  QApplication::sendEvent(&e.zone, &sortie);
  EXPECT_EQ(e.vus.back(), 0);
  // Resized inside its parent: painted at once; outside: at the next paint.
  const int32_t n = e.peintures;
  e.zone.resize(50, 30);
  EXPECT_EQ(e.peintures, n + 1);
  // At (500, 500) the zone lies outside the 100 by 100 parent: the resize only leaves the buffer
  // invalid, and grab() then repaints it once.
  e.zone.move(500, 500);
  e.zone.resize(60, 30);
  EXPECT_EQ(e.peintures, n + 1);
  EXPECT_FALSE(e.zone.BufferValide());
  e.zone.grab();
  EXPECT_EQ(e.peintures, n + 2);
}

// --- The icon-font image control

TEST(ImageOrvaFont, GlypheTailleEtAlignement) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOvOrvaFontImage image;
  EXPECT_EQ(image.InfoChar().FCodeChar, C_icon_bug);
  image.resize(40, 20);
  // Without a glyph size the square takes the shorter side: 20 in 40 by 20, at x = (40 - 20) / 2 =
  // 10.
  EXPECT_EQ(image.RectGlyphe(), QRect(10, 0, 20, 20)) << "centré, du petit côté";
  image.resize(30, 100);
  image.SetGlyphSize(20);
  image.SetVerticalAlignment(taAlignTop);
  EXPECT_EQ(image.RectGlyphe(), QRect(5, 0, 20, 20));
  QPalette palette = image.palette();
  // Black on white makes the glyph countable. The check for emptiness starts at row 21, one spare
  // row below the glyph.
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  image.setPalette(palette);
  const QImage rendu = image.grab().toImage();
  const qreal r = rendu.devicePixelRatio();
  EXPECT_GT(Pixels(rendu, Qt::black, QRect(0, 0, rendu.width(), static_cast<int>(20 * r))), 0);
  EXPECT_EQ(Pixels(rendu, Qt::black, QRect(0, static_cast<int>(21 * r), rendu.width(), rendu.height())), 0)
      << "dans les 20 pixels du haut";
  // The resolution: a glyph size follows it, 0 keeps following the control.
  image.ChangeScale(144, 96);
  // 20 * 144 / 96 = 30.
  EXPECT_EQ(image.GlyphSize(), 30);
  TOvOrvaFontImage libre;
  libre.ChangeScale(144, 96);
  EXPECT_EQ(libre.GlyphSize(), 0);
}

TEST(ImageOrvaFont, InactiveEtEncadree) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TOvOrvaFontImage image;
  image.resize(30, 30);
  image.DefinirGlyphe(C_icon_cog, clNone);
  EXPECT_EQ(image.InfoChar().FCodeChar, C_icon_cog);
  const QColor inactif = CouleurQt(CouleurGlyphe(false));
  // Enabled, the inactive colour may only fall on a few smoothed edge pixels.
  const QImage actif = image.grab().toImage();
  const int32_t inactifsActif = Pixels(actif, inactif, actif.rect());
  image.setEnabled(false);
  const QImage rendu = image.grab().toImage();
  // Ten times the enabled count sets the glyph's body apart from chance matches on its edges; when
  // there were none, one pixel is enough.
  EXPECT_GT(Pixels(rendu, inactif, rendu.rect()), 10 * inactifsActif) << "la couleur des glyphes inactifs";
  image.SetEncadre(true);
  const QImage cadre = image.grab().toImage();
  // Column 0 at mid height lies on the left side of the frame.
  EXPECT_EQ(cadre.pixelColor(0, cadre.height() / 2), CouleurQt(CouleurTrait()));
}

}  // namespace
}  // namespace orvane
