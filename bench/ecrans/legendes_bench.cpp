// 200 check boxes with rich captions created, laid out and repainted, beside
// 200 QCheckBox doing the same (the anchor: what Qt's own control costs).
// The counter "analyses" gives the caption parses per iteration: one per
// box (its caption), none for the repaint.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/controls/case_a_cocher.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QImage>
#include <QWidget>

#include <memory>

namespace orvane::bench {
namespace {

constexpr int kCases = 200;

QString Legende(int i) { return u"Option n°%1 : &activer la <synchronisation>"_qs.arg(i); }

// Each box placed and painted into one picture.
template <class Case, class Creer>
void CreerDisposerPeindre(Creer creer) {
  QWidget parent;
  parent.resize(800, 600);
  std::vector<Case*> cases;
  cases.reserve(kCases);
  for (int i = 0; i < kCases; ++i) {
    Case* c = creer(&parent, i);
    c->move(0, (i % 30) * 20);
    cases.push_back(c);
  }
  QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
  for (Case* c : cases) c->render(&image, c->pos());
  for (Case* c : cases) c->render(&image, c->pos());
}

void CasesLegendesContreQCheckBox(benchmark::State& etat) {
  ApplicationGraphique();
  int64_t analyses = 0;
  MesurerPaire(
      etat,
      [&] {
        const int64_t avant = THtmlDocument::NombreAnalyses();
        CreerDisposerPeindre<TOvCheckBox>([](QWidget* parent, int i) {
          auto* c = new TOvCheckBox(parent);
          c->SetCaption(Legende(i));
          return c;
        });
        analyses += THtmlDocument::NombreAnalyses() - avant;
      },
      [&] {
        CreerDisposerPeindre<QCheckBox>([](QWidget* parent, int i) {
          auto* c = new QCheckBox(Legende(i), parent);
          c->adjustSize();
          return c;
        });
      });
  etat.counters["analyses"] =
      benchmark::Counter(static_cast<double>(analyses) / static_cast<double>(etat.iterations()));
}
BENCHMARK(CasesLegendesContreQCheckBox)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
