// The text measures of the drawing routines (MesurerTexte, TailleTexte)
// beside QFontMetrics used directly (the anchor: the routines add little
// over Qt's own measuring), and DessinerGlyphe into a picture beside
// QPainter::drawText of the same character in the icon font.
#include "bench/paire.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace orvane::bench {
namespace {

constexpr int kAppels = 200;

void MesurerTexteContreQFontMetrics(benchmark::State& etat) {
  const QFont police(u"DejaVu Sans"_qs, 8);
  const QString texte = u"Paramètres de la connexion au serveur"_qs;
  const QRect rectangle(0, 0, 120, 0);
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kAppels; ++i)
          benchmark::DoNotOptimize(MesurerTexte(&police, texte, rectangle, DT_WORDBREAK | DT_NOPREFIX, 96));
      },
      [&] {
        for (int i = 0; i < kAppels; ++i) {
          QFont f = police;
          f.setPixelSize(qRound(police.pointSizeF() * 96 / 72.0));
          benchmark::DoNotOptimize(QFontMetrics(f).boundingRect(rectangle, Qt::TextWordWrap, texte).size());
        }
      });
}
BENCHMARK(MesurerTexteContreQFontMetrics);

void TailleTexteContreQFontMetrics(benchmark::State& etat) {
  const QFont police(u"DejaVu Sans"_qs, 8);
  const QString texte = u"Paramètres de la connexion"_qs;
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kAppels; ++i) benchmark::DoNotOptimize(TailleTexte(police, texte, 96));
      },
      [&] {
        for (int i = 0; i < kAppels; ++i) {
          QFont f = police;
          f.setPixelSize(qRound(police.pointSizeF() * 96 / 72.0));
          const QFontMetrics m(f);
          benchmark::DoNotOptimize(QSize(m.horizontalAdvance(texte), m.height()));
        }
      });
}
BENCHMARK(TailleTexteContreQFontMetrics);

void DessinerGlypheContreDrawText(benchmark::State& etat) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  const QString glyphe(QChar(static_cast<char16_t>(C_icon_cog)));
  const QRect rectangle(0, 0, 32, 32);
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setPixelSize(32);
  MesurerPaire(
      etat,
      [&] {
        QPainter peintre(&image);
        for (int i = 0; i < kAppels; ++i) DessinerGlyphe(peintre, rectangle, glyphe, 2, 2);
      },
      [&] {
        QPainter peintre(&image);
        peintre.setFont(police);
        for (int i = 0; i < kAppels; ++i) peintre.drawText(rectangle, Qt::AlignCenter, glyphe);
      });
}
BENCHMARK(DessinerGlypheContreDrawText);

}  // namespace
}  // namespace orvane::bench

// The graphical application lives for the whole run and goes before the
// program's static objects (Qt's font cache among them).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orvane::ChargerPoliceIcones();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
