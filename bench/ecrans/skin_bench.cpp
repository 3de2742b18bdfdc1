// The colour routines and MettreAEchelle, which every paint calls, beside a
// lookup in a constant table (the anchor: no allocation, no registry lookup
// and no lock per call); and a skin switch over a tree of 300 controls in
// 40 nested containers: the skin data spread to every control, then every
// control repainted, beside a palette change of a tree of the same plain
// widgets, every widget repainted (the anchor).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/skinnable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QPalette>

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

// 40 nested containers holding 260 framed controls between them (300 in
// all), each container filling its parent below a row of its controls.
template <class Conteneur>
std::unique_ptr<QWidget> Arbre() {
  auto racine = std::make_unique<QWidget>();
  racine->resize(400, 1000);
  QWidget* parent = racine.get();
  for (int niveau = 0; niveau < 40; ++niveau) {
    const int controles = 6 + niveau % 2;
    for (int i = 0; i < controles; ++i) {
      auto* controle = new QFrame(parent);
      controle->setFrameShape(QFrame::StyledPanel);
      controle->setAutoFillBackground(true);
      controle->setGeometry(i * parent->width() / controles, 0, parent->width() / controles, 20);
    }
    auto* conteneur = new Conteneur(parent);
    conteneur->setGeometry(0, 20, parent->width(), parent->height() - 20);
    parent = conteneur;
  }
  return racine;
}

// Both sides paint the whole tree into the same picture.
void PropagationContreChangementPalette(benchmark::State& etat) {
  ApplicationGraphique();
  const std::unique_ptr<QWidget> skinne = Arbre<TConteneurBench>();
  const std::unique_ptr<QWidget> ordinaire = Arbre<QFrame>();
  QImage image(skinne->size(), QImage::Format_ARGB32_Premultiplied);
  TOvSkinData a;
  TOvSkinData b;
  QPalette palettes[2] = {ordinaire->palette(), ordinaire->palette()};
  palettes[1].setColor(QPalette::Window, Qt::darkGray);
  palettes[1].setColor(QPalette::WindowText, Qt::white);
  bool alterneSkin = false;
  bool alternePalette = false;
  MesurerPaire(
      etat,
      [&] {
        alterneSkin = !alterneSkin;
        TOutilSkinnable::PropagerSkinData(skinne.get(), alterneSkin ? &a : &b);
        skinne->render(&image);
      },
      [&] {
        alternePalette = !alternePalette;
        ordinaire->setPalette(palettes[alternePalette ? 1 : 0]);
        ordinaire->render(&image);
      });
}
BENCHMARK(PropagationContreChangementPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orvane::bench
