// Re-sorting a list of 10^5 and 10^6 lines by one criterion, every line
// selected or none, one line in a hundred of a custom height: the panel's
// AppliquerTri over the grid and a display table that sorts (the table's
// own sort included), the selection and the heights brought back onto their
// articles; against QSortFilterProxyModel::sort over a QAbstractTableModel
// of the same values, its QItemSelectionModel keeping the selection through
// the sort (the anchor). Each iteration sorts by another column than the
// last, ascending: the values (numbers) and the names (texts) in turn, on
// both sides. The counters also give the time of the table's own sort inside the panel's
// side (table_ns) and the ratio of the rest, the panel's work, to the anchor.
#include "bench/ecrans/application_graphique.h"
#include "bench/ecrans/panneau_liste_bench.h"
#include "bench/paire.h"
#include "testing/table_affichage_essai.h"
#include "ui/lists/grille/curseur_tri.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <map>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int32_t kColonnes = 3;

// n articles whose Valeur is a scrambled permutation of 1..n.
std::vector<TLigneListeEssai> ArticlesMelanges(int32_t n) {
  std::vector<TLigneListeEssai> articles = test::ArticlesEssai(n);
  for (int32_t i = 0; i < n; ++i)
    articles[static_cast<size_t>(i)].Valeur = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % n) + 1;
  return articles;
}

// One table per size, made once.
test::TTableTriEssai* Table(int32_t lignes) {
  static std::map<int32_t, test::TTableTriEssai*> tables;
  auto& table = tables[lignes];
  if (!table) table = test::TTableTriEssai::Creer(ArticlesMelanges(lignes));
  return table;
}

// Column 2 shows the values, column 3 the names (creation numbers).
constexpr int32_t kColonneValeur = 2;
constexpr int32_t kColonneNom = 3;

// The least panel: its sort criteria over a grid, the screen's
// SurTrierColonnes sorting the table on the criterion's column.
class TPanneauBench : public TPanneauListeBench, public TPanneauTri {
 public:
  explicit TPanneauBench(test::TTableTriEssai* table) : FTable(table) {
    Liste.resize(800, 600);
    for (int32_t c = 0; c < kColonnes; ++c)
      Liste.AjouterColonne(TInfoColonne::CreateNom(u"C%1"_qs.arg(c + 1), 80, {}).release());
    Liste.SetFixedCols(0);
    Liste.SetVelmoOptions(AvecMultiSelec);
    Liste.SetInterfaceur(table->Interfaceur());
    Liste.SetNombreLignes(table->NombreLignes());
  }
  ~TPanneauBench() override { Liste.LibererInterfaceur(); }

  QWidget Proprietaire;
  TOrvaneListe Liste{nullptr, this};

  // --- TPanneauTri
  TOrvaneListe* GrilleTri() override { return &Liste; }
  bool AutoriserTri(int32_t, int32_t, const QString&) override { return true; }
  void TrierColonnes(TypeTrisChanges) override {
    TChrono chrono;
    const TCurseurTri& critere = *CurseurTri(1);
    const QString cle = critere.NumeroColonne() == kColonneNom ? u"Nom"_qs : u"Valeur"_qs;
    chrono.Mesurer([&] { FTable->Trier(cle, critere.SensTri()); });
    DureeTriTable += chrono.Nanosecondes();
  }
  double DureeTriTable = 0;
  void BloquerDispositionTri() override {}
  void DebloquerDispositionTri() override {}
  void RepeindreFixes() override {}
  void InvaliderPanneau() override {}
  QWidget* ProprietaireMenuTri() override { return &Proprietaire; }

  // --- IRelaisPanneauListe
  TPanneauTri* PanneauTri() override { return this; }
  int32_t NombreTris() override { return TPanneauTri::NombreTris(); }
  int32_t CritereTri(const QString& nom) override { return TPanneauTri::CritereTri(nom); }

 private:
  test::TTableTriEssai* FTable;
};

// The same values and names as the table's by row: the values in column 1,
// the names in column 2.
class TModeleValeurs : public QAbstractTableModel {
 public:
  explicit TModeleValeurs(const std::vector<TLigneListeEssai>& articles) {
    FValeurs.reserve(articles.size());
    FNoms.reserve(articles.size());
    for (const TLigneListeEssai& a : articles) {
      FValeurs.push_back(a.Valeur);
      FNoms.push_back(a.Nom);
    }
  }
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(FValeurs.size());
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColonnes; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const auto ligne = static_cast<size_t>(index.row());
    if (index.column() == kColonneNom - 1) return FNoms[ligne];
    return FValeurs[ligne];
  }

 private:
  std::vector<int32_t> FValeurs;
  std::vector<QString> FNoms;
};

void RetrierContreQSortFilterProxyModel(benchmark::State& etat) {
  ApplicationGraphique();
  const auto lignes = static_cast<int32_t>(etat.range(0));
  const bool toutes = etat.range(1) != 0;
  test::TTableTriEssai* table = Table(lignes);
  TPanneauBench panneau(table);
  TOrvaneListe& grille = panneau.Liste;
  panneau.SetNombreTris(1);
  TCurseurTri& critere = *panneau.CurseurTri(1);
  panneau.AppliquerTri(critere, kColonneValeur, 1);
  if (toutes) {
    std::vector<int32_t> tout(static_cast<size_t>(lignes));
    for (int32_t l = 0; l < lignes; ++l) tout[static_cast<size_t>(l)] = l + 1;
    grille.SetLignesSelectionnees(tout);
  }
  for (int32_t ligne = 1; ligne <= lignes; ligne += 100) grille.SetRowHeights(grille.RowDeLigne(ligne), 30);

  TModeleValeurs modele(ArticlesMelanges(lignes));
  QSortFilterProxyModel proxy;
  proxy.setSourceModel(&modele);
  proxy.sort(kColonneValeur - 1, Qt::AscendingOrder);
  QItemSelectionModel selection(&proxy);
  if (toutes)
    selection.select(QItemSelection(proxy.index(0, 0), proxy.index(lignes - 1, kColonnes - 1)),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

  const auto autre = [](int32_t colonne) { return colonne == kColonneValeur ? kColonneNom : kColonneValeur; };
  int32_t colonneProxy = kColonneValeur;
  int64_t gardees = 0;
  panneau.DureeTriTable = 0;
  MesurerPaire(
      etat,
      [&] {
        panneau.AppliquerTri(critere, autre(critere.NumeroColonne()), 1);
        gardees += grille.NombreLignesSelectionnees();
      },
      [&] {
        colonneProxy = autre(colonneProxy);
        proxy.sort(colonneProxy - 1, Qt::AscendingOrder);
        gardees += selection.hasSelection() ? 1 : 0;
      });
  benchmark::DoNotOptimize(gardees);
  const double triTable = panneau.DureeTriTable / static_cast<double>(etat.iterations());
  etat.counters["table_ns"] = triTable;
  etat.counters["ratio_sans_table"] =
      (etat.counters["propre_ns"].value - triTable) / etat.counters["reference_ns"].value;
}
BENCHMARK(RetrierContreQSortFilterProxyModel)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"lignes", "toutes"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
