// Creating and showing a skinned form of 300 controls beside a plain
// QDialog holding the same controls (the anchor: placement, fitting and
// skin add little to building the controls), and the content size of a
// 300-control tree beside a hand-written walk summing the same bands.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <algorithm>

namespace orvane::bench {
namespace {

constexpr int kControles = 300;

void Remplir(QWidget* fiche) {
  for (int i = 0; i < kControles; ++i) {
    auto* l = new QLabel(QStringLiteral("Libellé %1").arg(i), fiche);
    l->setGeometry((i % 10) * 60, (i / 10) * 20, 58, 18);
  }
}

void FicheSkinContreQDialog(benchmark::State& etat) {
  ApplicationGraphique();
  MesurerPaire(
      etat,
      [&] {
        TOvSkinForm fiche(nullptr, 1);
        Remplir(&fiche);
        fiche.resize(620, 620);
        fiche.show();
        QApplication::processEvents();
      },
      [&] {
        QDialog fiche;
        Remplir(&fiche);
        fiche.resize(620, 620);
        fiche.show();
        QApplication::processEvents();
      });
}
BENCHMARK(FicheSkinContreQDialog);

// Ten top-aligned panels of 29 labels each, plus ten free labels.
TNoeudTaille Arbre() {
  TNoeudTaille racine;
  for (int p = 0; p < 10; ++p) {
    TNoeudTaille panneau;
    panneau.Align = alTop;
    panneau.Rect = QRect(0, 0, 600, 30);
    for (int i = 0; i < 29; ++i) {
      TNoeudTaille l;
      l.Align = i % 2 ? alLeft : alNone;
      l.Rect = QRect(i * 20, 0, 18, 18);
      panneau.Enfants.push_back(l);
    }
    racine.Enfants.push_back(panneau);
  }
  for (int i = 0; i < 10; ++i) {
    TNoeudTaille l;
    l.Rect = QRect(i * 30, 400, 28, 18);
    racine.Enfants.push_back(l);
  }
  return racine;
}

QSize SommeDirecte(const TNoeudTaille& n) {
  int32_t haut = 0, largeur = 0, droite = 0, bas = 0;
  for (const TNoeudTaille& e : n.Enfants) {
    if (e.Align == alTop) haut += e.Rect.height(), largeur = std::max(largeur, SommeDirecte(e).width());
    if (e.Align == alLeft) largeur += e.Rect.width();
    if (e.Align == alNone) droite = std::max(droite, e.Rect.right() + 1), bas = std::max(bas, e.Rect.bottom() + 1);
  }
  return {std::max(largeur, droite), std::max(haut, bas)};
}

void TailleNecessaireContreParcoursDirect(benchmark::State& etat) {
  const TNoeudTaille arbre = Arbre();
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(TailleNecessaireNoeud(arbre, true)); },
      [&] { benchmark::DoNotOptimize(SommeDirecte(arbre)); });
}
BENCHMARK(TailleNecessaireContreParcoursDirect);

}  // namespace
}  // namespace orvane::bench
