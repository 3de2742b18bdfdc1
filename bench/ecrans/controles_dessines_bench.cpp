// Creating, placing and painting 500 drawn buttons with captions and glyphs
// on a host's bitmap, as a list does at every repaint, beside painting 500
// push buttons with QStyle::drawControl on the same bitmap (the anchor: the
// style's own button painting, with no object to create).
#include "bench/paire.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/police_icones.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <memory>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int kBoutons = 500;

QRect Place(int i) { return QRect(4 + (i % 10) * 100, 4 + (i / 10) * 24, 96, 22); }

void BoutonsDessinesContreQStyle(benchmark::State& etat) {
  QWidget hote;
  QImage bitmap(1004, 1228, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::white);
  QPixmap glyphe(16, 16);
  glyphe.fill(Qt::darkGray);
  const QIcon icone(glyphe);
  QStyle* style = QApplication::style();
  MesurerPaire(
      etat,
      [&] {
        TCanvas canvas(&bitmap);
        std::vector<std::unique_ptr<TDrawControl>> controles;
        controles.reserve(kBoutons);
        for (int i = 0; i < kBoutons; ++i) {
          auto bouton = std::make_unique<TDrawButton>(&hote, &canvas);
          bouton->SetGlyph(C_icon_cog, 16, 96);
          bouton->SetCaption(QStringLiteral("Bouton %1").arg(i));
          bouton->SetVisible(true);
          bouton->SetBounds(Place(i));
          controles.push_back(std::move(bouton));
        }
        benchmark::DoNotOptimize(controles.data());
      },
      [&] {
        QPainter peintre(&bitmap);
        QStyleOptionButton option;
        option.initFrom(&hote);
        option.icon = icone;
        option.iconSize = QSize(16, 16);
        for (int i = 0; i < kBoutons; ++i) {
          option.rect = Place(i);
          option.text = QStringLiteral("Bouton %1").arg(i);
          style->drawControl(QStyle::CE_PushButton, &option, &peintre, &hote);
        }
      });
}
BENCHMARK(BoutonsDessinesContreQStyle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench

// The graphical application lives for the whole run and goes before the
// program's static objects (Qt's font cache among them).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  orvane::ChargerPoliceOrvaFont();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
