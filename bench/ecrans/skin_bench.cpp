// The colour routines and MettreAEchelle, which every paint calls, beside a
// lookup in a constant table (the anchor: no allocation, no registry lookup
// and no lock per call); and the spread of skin data over a tree of 300
// controls in 40 nested containers beside the same walk over a tree of
// plain widgets.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/skinnable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>

#include <array>
#include <memory>

namespace orvane::bench {
namespace {

constexpr int kAppels = 1000;

void CouleursContreTable(benchmark::State& etat) {
  static constexpr std::array<TColor, 4> kTable = {CouleurRGB(0x6B6E77), CouleurRGB(0xEDEDED), CouleurRGB(0xFFFFFF),
                                                   CouleurRGB(0xC5C5C5)};
  MesurerPaire(
      etat,
      [] {
        for (int i = 0; i < kAppels; ++i) {
          benchmark::DoNotOptimize(CouleurTexte(i & 1));
          benchmark::DoNotOptimize(CouleurFondSaisie(i & 2));
          benchmark::DoNotOptimize(CouleurFondPanneau());
          benchmark::DoNotOptimize(CouleurTrait());
        }
      },
      [] {
        for (int i = 0; i < kAppels; ++i) {
          volatile int j = i & 3;
          benchmark::DoNotOptimize(kTable[static_cast<size_t>(j)]);
          benchmark::DoNotOptimize(kTable[static_cast<size_t>((j + 1) & 3)]);
          benchmark::DoNotOptimize(kTable[static_cast<size_t>((j + 2) & 3)]);
          benchmark::DoNotOptimize(kTable[static_cast<size_t>((j + 3) & 3)]);
        }
      });
}
BENCHMARK(CouleursContreTable);

void MiseAEchelleContreTable(benchmark::State& etat) {
  ApplicationGraphique();
  std::array<int32_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<int32_t>(i) * 120 / 96;
  FixerDPISurcharge(120);
  MesurerPaire(
      etat,
      [] {
        for (int i = 0; i < kAppels; ++i) benchmark::DoNotOptimize(MettreAEchelle(i & 255));
      },
      [&table] {
        for (int i = 0; i < kAppels; ++i) benchmark::DoNotOptimize(table[static_cast<size_t>(i & 255)]);
      });
  FixerDPISurcharge(0);
}
BENCHMARK(MiseAEchelleContreTable);

class TConteneurBench : public QFrame, public TDelegationSkinnable {
 public:
  explicit TConteneurBench(QWidget* parent) : QFrame(parent), TDelegationSkinnable(this) {}
};

// 40 nested containers holding 260 plain controls between them (300 in all).
template <class Conteneur>
std::unique_ptr<QWidget> Arbre() {
  auto racine = std::make_unique<QWidget>();
  QWidget* parent = racine.get();
  for (int niveau = 0; niveau < 40; ++niveau) {
    for (int i = 0; i < 6 + niveau % 2; ++i) new QWidget(parent);
    parent = new Conteneur(parent);
  }
  return racine;
}

void PropagationContreArbreOrdinaire(benchmark::State& etat) {
  ApplicationGraphique();
  const std::unique_ptr<QWidget> skinne = Arbre<TConteneurBench>();
  const std::unique_ptr<QWidget> ordinaire = Arbre<QWidget>();
  TOvSkinData a;
  TOvSkinData b;
  bool alterne = false;
  MesurerPaire(
      etat,
      [&] {
        alterne = !alterne;
        TOutilSkinnable::PropagerSkinData(skinne.get(), alterne ? &a : &b);
      },
      [&] { TOutilSkinnable::PropagerSkinData(ordinaire.get(), &a); });
}
BENCHMARK(PropagationContreArbreOrdinaire);

}  // namespace
}  // namespace orvane::bench
