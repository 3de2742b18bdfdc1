#include "printing/mise_en_page/enregistrement_page.h"

#include "ui/drawing/canvas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

constexpr QSize kTaille{400, 300};

QFont Police(int pixels) {
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(pixels);
  return police;
}

// A drawing as a page receives it: through a canvas over the surface's
// painter, or through the painter itself.
using TDessin = std::function<void(QPainter&)>;

// The drawing played into an image of that resolution (dots per inch),
// one surface pixel for one image pixel: recorded into a QPicture and
// played as pages were (scaled by the picture's resolution over the
// image's, which the picture scales back), or recorded and played by the
// page's surface.
QImage Rendu(const TDessin& dessin, int resolution, bool image) {
  QImage rendu(kTaille, QImage::Format_ARGB32_Premultiplied);
  rendu.setDotsPerMeterX(qRound(resolution / 0.0254));
  rendu.setDotsPerMeterY(qRound(resolution / 0.0254));
  rendu.fill(Qt::white);
  QPainter peintre(&rendu);
  if (image) {
    QPicture picture;
    picture.setBoundingRect(QRect(QPoint(0, 0), kTaille));
    {
      QPainter enregistreur(&picture);
      dessin(enregistreur);
    }
    peintre.scale(static_cast<qreal>(picture.logicalDpiX()) / rendu.logicalDpiX(),
                  static_cast<qreal>(picture.logicalDpiY()) / rendu.logicalDpiY());
    peintre.drawPicture(0, 0, picture);
  } else {
    TEnregistrementPage page(kTaille);
    {
      QPainter enregistreur(&page);
      dessin(enregistreur);
    }
    page.Jouer(peintre);
  }
  return rendu;
}

// A page's surface draws what a QPicture drew, pixel for pixel, at the
// screen's resolution and at a printer's: shapes in every state the
// painter hands over (pens, brushes, clips through save and restore,
// transforms, opacity), pixmaps and images, and texts written by a canvas
// (handed over unshaped when plain) or by the painter (laid out, decorated,
// on an opaque background, in points, from another face, right to left).
TEST(EnregistrementPage, LeMemeRenduQuUneImage) {
  QPixmap motif(16, 16);
  motif.fill(Qt::darkCyan);
  {
    QPainter p(&motif);
    p.fillRect(0, 0, 8, 8, Qt::yellow);
  }
  const QImage photo = motif.toImage().scaled(40, 30);
  const std::vector<std::pair<std::string, TDessin>> cas = {
      {"formes",
       [](QPainter& p) {
         p.setPen(QPen(Qt::red, 3, Qt::DashLine));
         p.setBrush(Qt::blue);
         p.drawRect(10, 10, 100, 50);
         p.drawLine(0, 0, 390, 290);
         p.drawEllipse(QRectF(150.5, 20, 80, 60));
         const QPointF etoile[] = {{300, 10}, {380, 90}, {280, 50}, {380, 50}, {300, 90}};
         p.drawPolygon(etoile, 5, Qt::OddEvenFill);
         p.translate(0, 150);
         p.drawPolygon(etoile, 5, Qt::WindingFill);
         p.drawPolyline(etoile, 5);
         p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
         p.drawPoint(20, 20);
         QPainterPath chemin;
         chemin.moveTo(10, 100);
         chemin.cubicTo(60, 0, 120, 200, 200, 100);
         p.setRenderHint(QPainter::Antialiasing);
         p.drawPath(chemin);
       }},
      {"etats: decoupes, transformations, opacite",
       [](QPainter& p) {
         p.save();
         p.setClipRect(20, 20, 150, 100);
         p.fillRect(0, 0, 400, 300, Qt::green);
         p.save();
         p.setClipRegion(QRegion(50, 50, 200, 200, QRegion::Ellipse), Qt::IntersectClip);
         p.fillRect(0, 0, 400, 300, Qt::magenta);
         p.restore();
         p.fillRect(100, 0, 20, 300, Qt::black);
         p.restore();
         p.translate(200, 150);
         p.rotate(30);
         p.scale(1.5, 0.8);
         p.setOpacity(0.5);
         p.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
         p.setBrushOrigin(3, 5);
         p.drawRect(-50, -30, 100, 60);
         QPainterPath decoupe;
         decoupe.addEllipse(QRectF(-40, -40, 80, 80));
         p.setClipPath(decoupe);
         p.setCompositionMode(QPainter::CompositionMode_Multiply);
         p.fillRect(-100, -100, 200, 200, Qt::cyan);
       }},
      {"pixmaps et images",
       [&](QPainter& p) {
         p.drawPixmap(QRectF(10, 10, 64, 48), motif, QRectF(0, 0, 16, 16));
         p.drawTiledPixmap(QRectF(100, 10, 90, 70), motif, QPointF(4, 4));
         p.setRenderHint(QPainter::SmoothPixmapTransform);
         p.drawImage(QRectF(200, 100, 120, 90), photo, QRectF(5, 5, 30, 20));
       }},
      {"textes d'un canvas",
       [](QPainter& p) {
         TCanvas canvas(p);
         canvas.SetFont(Police(17));
         canvas.SetBrushStyle(bsClear);
         canvas.TextOut(10, 10, u"Page 12, ligne 4 : emploi du temps de la classe"_qs);
         canvas.SetFontColor(Qt::darkRed);
         canvas.TextOut(10, 40, u"Élève côté « cour » – 3ᵉ"_qs);
         QFont grasse = Police(23);
         grasse.setBold(true);
         canvas.TextOut(10, 70, u"Gras AVATAR fi"_qs, grasse);
         QRect zone(10, 110, 200, 80);
         canvas.DrawText(zone, u"Une phrase coupée en plusieurs lignes dans sa zone"_qs, DT_LEFT | DT_WORDBREAK);
         canvas.SetBrushStyle(bsSolid);
         canvas.SetBrushColor(Qt::yellow);
         canvas.TextOut(220, 200, u"Sur fond"_qs);
       }},
      {"textes du peintre",
       [](QPainter& p) {
         p.setFont(Police(15));
         p.drawText(QPointF(10.25, 30.5), u"Un texte placé au quart de pixel"_qs);
         p.drawText(QRect(10, 40, 380, 60), Qt::AlignCenter | Qt::TextWordWrap,
                    u"Centré, sur deux lignes si la place manque pour un texte aussi long que celui-ci"_qs);
         QFont decoree = Police(18);
         decoree.setUnderline(true);
         decoree.setStrikeOut(true);
         p.setFont(decoree);
         p.drawText(10, 130, u"Souligné et barré"_qs);
         p.setFont(Police(16));
         p.setBackgroundMode(Qt::OpaqueMode);
         p.setBackground(Qt::lightGray);
         p.drawText(10, 160, u"Fond opaque"_qs);
         p.setBackgroundMode(Qt::TransparentMode);
         QFont points(u"DejaVu Sans"_qs);
         points.setPointSizeF(10.5);
         p.setFont(points);
         p.drawText(10, 190, u"En points : 10,5"_qs);
         p.setFont(Police(16));
         p.drawText(10, 220, u"Autre face : ✓ ★ 漢字"_qs);
         p.drawText(10, 250, u"Mêlé שלום עולם et latin"_qs);
       }},
  };
  for (const auto& [nom, dessin] : cas) {
    SCOPED_TRACE(nom);
    for (const int resolution : {96, 600}) {
      SCOPED_TRACE(resolution);
      EXPECT_EQ(Rendu(dessin, resolution, false), Rendu(dessin, resolution, true));
    }
  }
}

// The surface measures as a picture of its size; drawn again it starts
// anew; emptied it plays nothing and keeps no command.
TEST(EnregistrementPage, MesuresEtVidage) {
  TEnregistrementPage page(QSize(2100, 2970));
  QPicture image;
  image.setBoundingRect(QRect(0, 0, 2100, 2970));
  EXPECT_EQ(page.width(), 2100);
  EXPECT_EQ(page.height(), 2970);
  EXPECT_EQ(page.logicalDpiX(), image.logicalDpiX());
  EXPECT_EQ(page.logicalDpiY(), image.logicalDpiY());
  EXPECT_EQ(page.widthMM(), image.widthMM());
  EXPECT_EQ(page.heightMM(), image.heightMM());
  EXPECT_EQ(page.devicePixelRatio(), 1.0);
  EXPECT_TRUE(page.EstVide());
  {
    QPainter peintre(&page);
    peintre.fillRect(0, 0, 10, 10, Qt::black);
    peintre.fillRect(20, 0, 10, 10, Qt::black);
  }
  const size_t deux = page.NombreCommandes();
  EXPECT_GT(deux, 0u);
  {
    QPainter peintre(&page);
    peintre.fillRect(0, 0, 10, 10, Qt::black);
  }
  EXPECT_LT(page.NombreCommandes(), deux);
  page.Vider();
  EXPECT_TRUE(page.EstVide());
  QImage rendu(20, 20, QImage::Format_RGB32);
  rendu.fill(Qt::white);
  QPainter peintre(&rendu);
  page.Jouer(peintre);
  peintre.end();
  EXPECT_EQ(rendu.pixel(5, 5), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace orvane::impression
