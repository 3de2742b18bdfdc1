// Rebuilding a menu structure of 200 actions in 20 sectors that keeps its
// items (the Configuration menu rebuilt when a component adds an action)
// against building a fresh QMenu of the same actions with a separator
// between sectors (the anchor).
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "ui/forms/menus/structure_menu.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int kSecteurs = 20;
constexpr int kActionsParSecteur = 10;

void ReconstructionContreNouveauMenu(benchmark::State& etat) {
  ApplicationGraphique();
  std::vector<std::unique_ptr<QAction>> actions;
  TStructureMenu structure;
  QStringList secteurs;
  for (int s = 0; s < kSecteurs; ++s) secteurs << QStringLiteral("Secteur%1").arg(s);
  structure.AjouterSecteurs(QStringLiteral("Menu"), secteurs);
  for (int s = 0; s < kSecteurs; ++s)
    for (int a = 0; a < kActionsParSecteur; ++a) {
      actions.push_back(std::make_unique<QAction>(QStringLiteral("Action %1.%2").arg(s).arg(a)));
      structure.AjouterActionMenu(secteurs[s], actions.back().get(), a % 3 == 0 ? auDebut : aLaFin);
    }
  QMenu menu;
  structure.MettreAJourMenu(&menu, QString());
  MesurerPaire(
      etat,
      [&] {
        structure.MettreAJourMenu(&menu, QString());
        benchmark::DoNotOptimize(menu.actions().size());
      },
      [&] {
        QMenu neuf;
        for (int s = 0; s < kSecteurs; ++s) {
          if (s > 0) neuf.addSeparator();
          for (int a = 0; a < kActionsParSecteur; ++a) neuf.addAction(actions[s * kActionsParSecteur + a].get());
        }
        benchmark::DoNotOptimize(neuf.actions().size());
      });
}
BENCHMARK(ReconstructionContreNouveauMenu);

}  // namespace
}  // namespace orvane::bench
