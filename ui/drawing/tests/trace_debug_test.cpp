/*
 * Checks the debugging marks drawn over a zone: a broken frame, with or without a label, and a
 * label alone. Each test paints on a white image and then judges the pixels, by counting a colour
 * or by finding the extent of what was inked. The canvas is given a distinctive pen, brush and
 * font beforehand, because the frame drawing must hand them back unchanged.
 */
#include "ui/drawing/trace_debug.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QImage>
#include <QPainter>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// How many pixels of that colour the rectangle holds.
int Compter(const QImage& image, const QRect& zone, QRgb couleur) {
  // QRect's bottom() and right() are the last pixels inside, hence the inclusive bounds. The
  // rectangle must lie within the image, as pixel() is not valid outside it.
  int n = 0;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) n += image.pixel(x, y) == couleur ? 1 : 0;
  return n;
}

TEST(TraceDebug, ZoneEncadreeEtEtiquetteSansToucherAuCanvas) {
  const QRect zone(QPoint(10, 10), QSize(180, 60));
  struct Cas {
    std::string nom;
    QString texte;
    bool cadreSeul;  // TracerCadreDebug
  };
  const std::vector<Cas> cas = {
      {"sans texte", QString(), false}, {"avec texte", u"Pied de page"_qs, false}, {"cadre", QString(), true}};
  for (const Cas& c : cas) {
    QImage image(200, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(11);
    {
      TCanvas canvas(&image);
      canvas.SetFont(police);
      canvas.SetFontColor(Qt::darkGreen);
      canvas.SetPenColor(Qt::black);
      canvas.SetPenStyle(psSolid);
      canvas.SetBrushColor(Qt::yellow);
      // The two calls take the same zone in different forms: the frame alone wants its far edges
      // one past the last pixel, 10 + 180 = 190, where zone.right() would be 189.
      if (c.cadreSeul)
        TracerCadreDebug(canvas, zone.left(), zone.top(), zone.left() + zone.width(), zone.top() + zone.height(),
                         clRed);
      else
        TTraceDebug::TraceZone(canvas, zone, clRed, c.texte);
      EXPECT_EQ(canvas.PenStyle(), psSolid) << c.nom;
      EXPECT_EQ(canvas.PenColor(), QColor(Qt::black)) << c.nom;
      EXPECT_EQ(canvas.BrushStyle(), bsSolid) << c.nom;
      EXPECT_EQ(canvas.BrushColor(), QColor(Qt::yellow)) << c.nom;
      EXPECT_EQ(canvas.Font(), police) << c.nom;
      EXPECT_EQ(canvas.FontColor(), QColor(Qt::darkGreen)) << c.nom;
    }
    const QRgb rouge = qRgb(255, 0, 0);
    // Dash-dot: the top edge is red in part only.
    const int haut = Compter(image, QRect(zone.left(), zone.top(), zone.width(), 1), rouge);
    // For a zone 180 wide, the red pixels must number more than 60 and fewer than 180: enough for
    // a line, too few for a solid one.
    EXPECT_GT(haut, zone.width() / 3) << c.nom;
    EXPECT_LT(haut, zone.width()) << c.nom;
    EXPECT_GT(Compter(image, QRect(zone.left(), zone.bottom(), zone.width(), 1), rouge), 0) << c.nom;
    EXPECT_GT(Compter(image, QRect(zone.right(), zone.top(), 1, zone.height()), rouge), 0) << c.nom;
    EXPECT_EQ(Compter(image, QRect(0, 0, 200, 80), qRgb(255, 255, 0)), 0) << c.nom << ": the inside is not filled";
    // Two pixels off each side leave the frame out, so that only the inside is judged: 176 by 56
    // pixels.
    const QRect dedans = zone.adjusted(2, 2, -2, -2);
    int encre = 0;
    for (int y = dedans.top(); y <= dedans.bottom(); ++y)
      for (int x = dedans.left(); x <= dedans.right(); ++x) {
        const QColor p = image.pixelColor(x, y);
        // Smoothed letters blend red with white, so an exact match would miss much of the label;
        // any clearly reddish pixel counts.
        encre += p.red() > 150 && p.green() < 120 && p.blue() < 120 ? 1 : 0;
      }
    if (c.texte.isEmpty())
      EXPECT_EQ(Compter(image, dedans, qRgb(255, 255, 255)), dedans.width() * dedans.height()) << c.nom;
    else
      EXPECT_GT(encre, 50) << c.nom << ": the label is written in the zone's colour";
  }
}

TEST(TraceDebug, EtiquetteAjusteeALaZone) {
  // 60 points do not fit a 30-pixel band: the label shrinks into it.
  QImage image(300, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRect bande(QPoint(20, 15), QSize(260, 30));
  {
    TCanvas canvas(&image);
    canvas.SetFont(QFont(u"Liberation Sans"_qs));
    TTraceDebug::TraceTexte(canvas, bande, clBlue, u"En-tête"_qs);
  }
  // The rectangle starts empty and grows by each pixel that is not white, ending as the label's
  // exact bounds.
  QRect encre;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) encre = encre.united(QRect(x, y, 1, 1));
  ASSERT_FALSE(encre.isEmpty());
  // Three pixels of overflow are allowed above and below, rows 12 to 47 for a band of 15 to 44,
  // but none at the sides.
  EXPECT_TRUE(bande.adjusted(0, -3, 0, 3).contains(encre));
  EXPECT_NEAR(encre.center().x(), bande.center().x(), 4);
}

}  // namespace
}  // namespace orvane
