// The review sheet: every glyph of the icon font at 16, 24 and 32 pixels,
// every picture and every cursor, drawn into one PNG of the build folder
// (revue_dessins.png) to be looked at; the test only checks that it is written.
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/police_icones.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

constexpr int32_t kColonnes = 40;

TEST(PlancheRevue, ToutesLesRessourcesDessineesSurUneImage) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  const QStringList images = QDir(u":/images"_qs).entryList(QDir::Files);
  const int32_t lignesGlyphes = static_cast<int32_t>((kCodesOrvaFont.size() + kColonnes - 1) / kColonnes);
  const int32_t hauteurGlyphes = lignesGlyphes * (16 + 24 + 32 + 3 * 6) + 3 * 10;
  const int32_t lignesImages = static_cast<int32_t>((images.size() + 9) / 10);
  QImage planche(kColonnes * (32 + 6), hauteurGlyphes + lignesImages * 150 + 3 * 36, QImage::Format_RGB32);
  planche.fill(Qt::white);
  {
    QPainter peintre(&planche);
    peintre.setPen(Qt::black);
    int32_t y = 4;
    for (const int32_t taille : {16, 24, 32}) {
      peintre.setFont(PoliceOrvaFont(taille));
      for (size_t i = 0; i < kCodesOrvaFont.size(); ++i) {
        const int32_t x = static_cast<int32_t>(i % kColonnes) * (32 + 6);
        const int32_t haut = y + static_cast<int32_t>(i / kColonnes) * (taille + 6);
        peintre.drawText(QRect(x, haut, taille, taille), Qt::AlignCenter,
                         QString(QChar(static_cast<char16_t>(kCodesOrvaFont[i].Code))));
      }
      y += lignesGlyphes * (taille + 6) + 10;
    }
    // The pictures, ten a row, at their own size (strips and banners shrunk to 140 pixels).
    for (qsizetype i = 0; i < images.size(); ++i) {
      TOvPngImage image;
      image.LoadFromResourceNameNoDPI(QFileInfo(images[i]).completeBaseName());
      QSize taille = image.Image().size();
      if (taille.width() > 140 || taille.height() > 140) taille.scale(140, 140, Qt::KeepAspectRatio);
      peintre.drawImage(
          QRect(QPoint(static_cast<int32_t>(i % 10) * 150, y + static_cast<int32_t>(i / 10) * 150), taille),
          image.Image());
    }
    y += lignesImages * 150;
    // The cursors, with their hot spot in red.
    for (size_t i = 0; i < kCurseursNommes.size(); ++i) {
      const std::optional<QCursor> curseur = CurseurDesRessources(kCurseursNommes[i]);
      if (!curseur) continue;
      const QPoint coin(static_cast<int32_t>(i % 20) * 36, y + static_cast<int32_t>(i / 20) * 36);
      peintre.fillRect(QRect(coin, QSize(32, 32)), QColor(0xE2, 0xE2, 0xE2));
      peintre.drawPixmap(coin, curseur->pixmap());
      peintre.fillRect(QRect(coin + curseur->hotSpot(), QSize(1, 1)), Qt::red);
    }
  }
  // One sheet per screen scale (the tests also run at 1.5).
  const qreal echelle = qGuiApp->devicePixelRatio();
  const QString nom = echelle == 1.0 ? u"revue_dessins.png"_qs : u"revue_dessins_x%1.png"_qs.arg(echelle);
  const QString chemin = QDir(QString::fromUtf8(OV_DOSSIER_REVUE)).filePath(nom);
  EXPECT_TRUE(planche.save(chemin, "PNG")) << chemin.toStdString();
}

}  // namespace
}  // namespace orvane
