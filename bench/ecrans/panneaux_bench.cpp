// Painting a form of 50 skinned panels showing their captions beside the
// same tree of plain widgets (the anchor: the skin, the caption and the
// veil test add little to a widget's paint), and laying out a 20 x 20 grid
// panel beside a QGridLayout of the same widgets.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/forms/fiches/panneau_grille.h"
#include "ui/forms/fiches/panneau_skin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace orvane::bench {
namespace {

constexpr int kPanneaux = 50;
constexpr int kCotes = 20;

template <class Panneau>
void Remplir(QWidget* fiche, const auto& preparer) {
  for (int i = 0; i < kPanneaux; ++i) {
    auto* p = new Panneau(fiche);
    p->setGeometry((i % 10) * 62, (i / 10) * 40, 60, 38);
    preparer(p, i);
  }
}

void PanneauxSkinContreWidgets(benchmark::State& etat) {
  ApplicationGraphique();
  QWidget skin;
  Remplir<TOvSkinPanel>(&skin, [](TOvSkinPanel* p, int i) {
    p->SetCaption(QStringLiteral("Panneau %1").arg(i));
    p->SetShowCaption(true);
  });
  QWidget plats;
  Remplir<QWidget>(&plats, [](QWidget*, int) {});
  skin.resize(620, 200);
  plats.resize(620, 200);
  QImage image(620, 200, QImage::Format_ARGB32_Premultiplied);
  MesurerPaire(
      etat,
      [&] {
        QPainter peintre(&image);
        skin.render(&peintre);
      },
      [&] {
        QPainter peintre(&image);
        plats.render(&peintre);
      });
}
BENCHMARK(PanneauxSkinContreWidgets);

void GrilleContreQGridLayout(benchmark::State& etat) {
  ApplicationGraphique();
  TOvGridPanel grille(nullptr, kCotes, kCotes);
  QWidget reference;
  auto* disposition = new QGridLayout(&reference);
  disposition->setSpacing(0);
  disposition->setContentsMargins(0, 0, 0, 0);
  for (int j = 0; j < kCotes; ++j)
    for (int i = 0; i < kCotes; ++i) {
      auto* a = new QLabel(QStringLiteral("%1").arg(i));
      a->resize(30, 18);
      grille.AjouterControle(a, i, j);
      disposition->addWidget(new QLabel(QStringLiteral("%1").arg(i)), j, i);
    }
  int taille = 600;
  MesurerPaire(
      etat,
      [&] {
        taille = taille == 600 ? 601 : 600;
        grille.resize(taille, 400);
        grille.Disposer();
      },
      [&] {
        reference.resize(taille, 400);
        disposition->setGeometry(QRect(0, 0, taille, 400));
      });
}
BENCHMARK(GrilleContreQGridLayout);

}  // namespace
}  // namespace orvane::bench
