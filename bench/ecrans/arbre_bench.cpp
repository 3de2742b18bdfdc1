// A tree of 10^5 nodes (100 top nodes of 10 children of 99 leaves, all
// unfolded) shown by the tree list (its grid over its tree display table,
// the tree's column and its connector lines): one whole paint of the grid
// (grab) at its top and at its bottom, against a QTreeView of the grid's
// size over a QStandardItemModel of the same shape, grabbed at the same
// places (the anchor: the platform's own tree view). Then unfolding all of
// it from folded, followed by one paint, against QTreeView::expandAll and a
// repaint. Last, a tree of 10^4 nodes (100 top nodes of 99 leaves) added
// to a new tree list inside one update bracket, every node unfolded and the
// list painted once, against a QStandardItemModel of the same shape built
// and shown in a new QTreeView, expanded and painted once.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "tables/table_affichage_arbre.h"
#include "ui/lists/panneau/info_colonne_arbre.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>

namespace orvane::bench {
namespace {

constexpr int32_t kHauts = 100;
constexpr int32_t kFils = 10;
constexpr int32_t kFeuilles = 99;
constexpr int32_t kLargeur = 600;
constexpr int32_t kHauteur = 40 * 16;

// The tree list over a table of the shape.
struct TArbreBench {
  TOvTreeviewListe Arbre;
  TOrvaneListe& Grille = *Arbre.Liste();
  TTableAffTreeList* Table = Arbre.Table();
  TDessinArbre& Dessin = Arbre.Dessin();

  TArbreBench() {
    Arbre.resize(kLargeur, kHauteur);
    Table->DebutMiseAJour();
    for (int32_t h = 0; h < kHauts; ++h) {
      const Cardinal haut =
          Table->AjouterNoeud(0, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Dossier %1"_qs.arg(h)));
      for (int32_t f = 0; f < kFils; ++f) {
        const Cardinal fils =
            Table->AjouterNoeud(haut, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Sous-dossier %1"_qs.arg(f)));
        for (int32_t l = 0; l < kFeuilles; ++l)
          Table->AjouterNoeud(fils, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Fichier %1.txt"_qs.arg(l)));
      }
    }
    Table->FinMiseAJour();
    Deployer();
    Arbre.show();
  }
  TArbreBench(const TArbreBench&) = delete;
  TArbreBench& operator=(const TArbreBench&) = delete;

  // Every node unfolded, in one update.
  void Deployer() {
    const bool ouvert = Table->DebutMiseAJour();
    for (const Cardinal haut : Table->GetRacine().NumerosFils) Table->DeployerNoeud(haut, true);
    if (ouvert) Table->FinMiseAJour();
  }
  void Replier() {
    const bool ouvert = Table->DebutMiseAJour();
    bool changer = false;
    std::vector<Cardinal> numeros;
    Table->ToutDeployer(false, changer, numeros);
    if (ouvert) Table->FinMiseAJour();
  }
};

TArbreBench& Arbre() {
  static TArbreBench* arbre = new TArbreBench();
  return *arbre;
}

QStandardItemModel& Modele() {
  static QStandardItemModel* modele = [] {
    auto* m = new QStandardItemModel();
    for (int32_t h = 0; h < kHauts; ++h) {
      auto* haut = new QStandardItem(u"Dossier %1"_qs.arg(h));
      for (int32_t f = 0; f < kFils; ++f) {
        auto* fils = new QStandardItem(u"Sous-dossier %1"_qs.arg(f));
        for (int32_t l = 0; l < kFeuilles; ++l) fils->appendRow(new QStandardItem(u"Fichier %1.txt"_qs.arg(l)));
        haut->appendRow(fils);
      }
      m->appendRow(haut);
    }
    return m;
  }();
  return *modele;
}

QTreeView& Vue() {
  static QTreeView* vue = [] {
    auto* v = new QTreeView();
    v->resize(Arbre().Grille.size());
    v->setUniformRowHeights(true);
    v->setHeaderHidden(true);
    v->setModel(&Modele());
    v->expandAll();
    v->show();
    return v;
  }();
  return *vue;
}

// One whole paint of the screen at the top (0) or the bottom (1) of the tree.
void PeindreArbreContreQTreeView(benchmark::State& etat) {
  ApplicationGraphique();
  TArbreBench& arbre = Arbre();
  QTreeView& vue = Vue();
  const bool bas = etat.range(0) == 1;
  arbre.Grille.SetTopRow(bas ? arbre.Grille.RowCount() - arbre.Grille.height() / 16 : 0);
  if (bas)
    vue.scrollToBottom();
  else
    vue.scrollToTop();
  int64_t pixels = 0;
  MesurerPaire(
      etat, [&] { pixels += arbre.Grille.grab().width(); }, [&] { pixels += vue.grab().width(); });
  benchmark::DoNotOptimize(pixels);
  etat.counters["lignes"] = arbre.Grille.NombreLignes();
  etat.counters["lignes_parcourues"] = arbre.Dessin.LignesParcourues();
}
BENCHMARK(PeindreArbreContreQTreeView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Unfolding every node of the folded tree, then one paint.
void DeployerArbreContreQTreeView(benchmark::State& etat) {
  ApplicationGraphique();
  TArbreBench& arbre = Arbre();
  QTreeView& vue = Vue();
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        arbre.Replier();
        arbre.Grille.SetTopRow(0);
        chrono.Mesurer([&] {
          arbre.Deployer();
          arbre.Grille.grab();
        });
      },
      [&](TChrono& chrono) {
        vue.collapseAll();
        vue.scrollToTop();
        chrono.Mesurer([&] {
          vue.expandAll();
          vue.grab();
        });
      });
  etat.counters["lignes"] = arbre.Grille.NombreLignes();
}
BENCHMARK(DeployerArbreContreQTreeView)->Unit(benchmark::kMillisecond);

constexpr int32_t kHautsConstruction = 100;
constexpr int32_t kFeuillesConstruction = 99;

// A new tree list filled in one bracket, unfolded whole, painted once.
void ConstruireArbreContreQTreeView(benchmark::State& etat) {
  ApplicationGraphique();
  int32_t lignes = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        auto arbre = std::make_unique<TOvTreeviewListe>();
        arbre->resize(kLargeur, kHauteur);
        arbre->show();
        TTableAffTreeList* table = arbre->Table();
        chrono.Mesurer([&] {
          table->DebutMiseAJour();
          for (int32_t h = 0; h < kHautsConstruction; ++h) {
            const Cardinal haut =
                table->AjouterNoeud(0, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Dossier %1"_qs.arg(h)));
            for (int32_t l = 0; l < kFeuillesConstruction; ++l)
              table->AjouterNoeud(haut, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Fichier %1.txt"_qs.arg(l)));
          }
          table->FinMiseAJour();
          bool changer = false;
          std::vector<Cardinal> numeros;
          table->ToutDeployer(true, changer, numeros);
          arbre->Liste()->grab();
        });
        lignes = arbre->Liste()->NombreLignes();
      },
      [&](TChrono& chrono) {
        auto vue = std::make_unique<QTreeView>();
        vue->resize(kLargeur, kHauteur);
        vue->setUniformRowHeights(true);
        vue->setHeaderHidden(true);
        vue->show();
        QStandardItemModel modele;
        chrono.Mesurer([&] {
          for (int32_t h = 0; h < kHautsConstruction; ++h) {
            auto* haut = new QStandardItem(u"Dossier %1"_qs.arg(h));
            for (int32_t l = 0; l < kFeuillesConstruction; ++l)
              haut->appendRow(new QStandardItem(u"Fichier %1.txt"_qs.arg(l)));
            modele.appendRow(haut);
          }
          vue->setModel(&modele);
          vue->expandAll();
          vue->grab();
        });
        vue->setModel(nullptr);
      });
  etat.counters["lignes"] = lignes;
}
BENCHMARK(ConstruireArbreContreQTreeView)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
