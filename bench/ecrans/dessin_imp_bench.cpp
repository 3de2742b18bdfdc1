// The print drawing routines on 10^4 cells of 200-character texts at widths
// of 30 to 300 pixels: cutting a text to its cell with a mark (CouperTexte)
// beside QFontMetrics::elidedText (the anchor), and wrapping it into lines
// (DecomposerTexte) beside QTextLayout's line breaking at the same width.
#include "bench/paire.h"
#include "ui/drawing/dessin_imp.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <random>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int kCellules = 10000;

// The cells: a 200-character text of words and a width, the same at every run.
struct TCellule {
  QString Texte;
  int32_t Largeur;
};

const std::vector<TCellule>& Cellules() {
  static const std::vector<TCellule> cellules = [] {
    std::mt19937 aleatoire(42);
    const QString lettres = u"abcdefghijklmnopqrstuvwxyzéèàABCDEFGHIJ"_qs;
    std::vector<TCellule> resultat;
    resultat.reserve(kCellules);
    for (int i = 0; i < kCellules; ++i) {
      QString texte;
      while (texte.size() < 200) {
        const int mot = std::uniform_int_distribution<int>(2, 11)(aleatoire);
        for (int j = 0; j < mot; ++j)
          texte += lettres[std::uniform_int_distribution<int>(0, static_cast<int>(lettres.size()) - 1)(aleatoire)];
        texte += u' ';
      }
      texte.truncate(200);
      resultat.push_back({texte, std::uniform_int_distribution<int32_t>(30, 300)(aleatoire)});
    }
    return resultat;
  }();
  return cellules;
}

QFont Police() {
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(13);
  return police;
}

void CouperTexteContreElidedText(benchmark::State& etat) {
  QImage page(400, 400, QImage::Format_RGB32);
  QPainter peintre(&page);
  TCanvas canvas(peintre);
  canvas.SetFont(Police());
  const QFontMetrics mesure(peintre.font());
  MesurerPaire(
      etat,
      [&] {
        for (const TCellule& c : Cellules())
          benchmark::DoNotOptimize(TDessinImp::CouperTexte(canvas, c.Largeur, c.Texte, u"…"_qs));
      },
      [&] {
        for (const TCellule& c : Cellules())
          benchmark::DoNotOptimize(mesure.elidedText(c.Texte, Qt::ElideRight, c.Largeur));
      });
}
BENCHMARK(CouperTexteContreElidedText)->Unit(benchmark::kMillisecond);

void DecomposerTexteContreQTextLayout(benchmark::State& etat) {
  QImage page(400, 400, QImage::Format_RGB32);
  QPainter peintre(&page);
  TCanvas canvas(peintre);
  canvas.SetFont(Police());
  const QFont police = peintre.font();
  MesurerPaire(
      etat,
      [&] {
        for (const TCellule& c : Cellules()) {
          QStringList lignes;
          TDessinImp::DecomposerTexte(canvas, c.Texte, c.Largeur, u" "_qs, &lignes, true);
          benchmark::DoNotOptimize(lignes.size());
        }
      },
      [&] {
        for (const TCellule& c : Cellules()) {
          QTextLayout mise(c.Texte, police);
          QTextOption option;
          option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
          mise.setTextOption(option);
          mise.beginLayout();
          QStringList lignes;
          for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
            ligne.setLineWidth(c.Largeur);
            lignes.append(c.Texte.mid(ligne.textStart(), ligne.textLength()));
          }
          mise.endLayout();
          benchmark::DoNotOptimize(lignes.size());
        }
      });
}
BENCHMARK(DecomposerTexteContreQTextLayout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench

// The graphical application lives for the whole run and goes before the
// program's static objects (Qt's font cache among them).
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
