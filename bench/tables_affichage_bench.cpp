// A display table of 1e6 rows in 1e4 groups beside a QSortFilterProxyModel
// over a QAbstractTableModel of the same rows, each iteration on both sides:
// a new sort order (the values' direction turned), half the groups folded
// (the other half unfolded) and the visibility recomputed, then 1e4 random
// lines read back as rows and 1e4 random rows as lines. The proxy sorts with
// the same tree order (each member under its group) and filters with the
// same fold rule.
//
// Second pair: a typed row table of 1e6 rows sorted on two columns
// (SetColonnesTri), the first computed on demand and so completed on every
// row before the sort, beside a QSortFilterProxyModel sorting the same rows
// on the same two columns, the computed one filled lazily into a cache. Each
// iteration starts with the computed values forgotten on both sides and the
// direction of the second criterion turned.
#include "bench/paire.h"
#include "tables/table_affichage.h"

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct TLigneBenchAff {
  int32_t Valeur = 0;
  int32_t Rang = 0;
  uint32_t Pere = 0;
  bool Deployable = false;
  bool Deploye = false;
  bool Visible = false;
};

struct TLigneBenchTri {
  int32_t Cle = 0;
  int32_t Calcul = 0;
  bool Calcule = false;
  int32_t Rang = 0;
  bool Visible = true;
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBenchTri, "TLigneBenchTri", OV_CHAMP(TLigneBenchTri, Cle),
                          OV_CHAMP(TLigneBenchTri, Calcul), OV_CHAMP(TLigneBenchTri, Calcule),
                          OV_CHAMP(TLigneBenchTri, Rang), OV_CHAMP(TLigneBenchTri, Visible))

OV_DECRIRE_ENREGISTREMENT(TLigneBenchAff, "TLigneBenchAff", OV_CHAMP(TLigneBenchAff, Valeur),
                          OV_CHAMP(TLigneBenchAff, Rang), OV_CHAMP(TLigneBenchAff, Pere),
                          OV_CHAMP(TLigneBenchAff, Deployable), OV_CHAMP(TLigneBenchAff, Deploye),
                          OV_CHAMP(TLigneBenchAff, Visible))

namespace orvane {
namespace {

constexpr int32_t kGroupes = 10000;
constexpr int32_t kMembres = 99;
constexpr int32_t kLectures = 10000;

// The rows: group g (0-based) then its members, each with a value.
struct TDonnees {
  std::vector<int32_t> Valeurs;
  std::vector<int32_t> Groupes;  // the row's group, 0-based
  std::vector<bool> EstGroupe;
  TDonnees() {
    std::mt19937 alea(7);
    for (int32_t g = 0; g < kGroupes; ++g) {
      for (int32_t m = 0; m <= kMembres; ++m) {
        Valeurs.push_back(static_cast<int32_t>(alea() % 100000));
        Groupes.push_back(g);
        EstGroupe.push_back(m == 0);
      }
    }
  }
  int32_t Nombre() const { return static_cast<int32_t>(Valeurs.size()); }
};

const TDonnees& Donnees() {
  static const TDonnees d;
  return d;
}

// Siblings by value in the current direction.
class TTableBench : public TXiTableAffListe<TLigneBenchAff> {
 public:
  int32_t Sens = 1;
  int32_t ComparerContenus(const TLigneBenchAff& a, const TLigneBenchAff& b) override {
    return Sens * (a.Valeur < b.Valeur ? -1 : a.Valeur > b.Valeur ? 1 : 0);
  }
};

// The same rows as a table model: value, group and kind per row.
class TModeleBench : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Donnees().Nombre(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return Donnees().Valeurs[static_cast<size_t>(index.row())];
  }
};

// The tree order and the fold rule of the display table, on source rows.
class TProxyBench : public QSortFilterProxyModel {
 public:
  int32_t Sens = 1;
  std::vector<bool> Deployes;  // per group
  void Refiltrer() { invalidateFilter(); }

 protected:
  bool lessThan(const QModelIndex& gauche, const QModelIndex& droite) const override {
    const TDonnees& d = Donnees();
    const auto a = static_cast<size_t>(gauche.row());
    const auto b = static_cast<size_t>(droite.row());
    const size_t chefA = static_cast<size_t>(d.Groupes[a]) * (kMembres + 1);
    const size_t chefB = static_cast<size_t>(d.Groupes[b]) * (kMembres + 1);
    if (chefA != chefB) {
      const int32_t va = Sens * d.Valeurs[chefA];
      const int32_t vb = Sens * d.Valeurs[chefB];
      return va != vb ? va < vb : chefA < chefB;
    }
    if (d.EstGroupe[a] != d.EstGroupe[b]) return d.EstGroupe[a];
    const int32_t va = Sens * d.Valeurs[a];
    const int32_t vb = Sens * d.Valeurs[b];
    return va != vb ? va < vb : a < b;
  }
  bool filterAcceptsRow(int ligne, const QModelIndex&) const override {
    const auto r = static_cast<size_t>(ligne);
    return Donnees().EstGroupe[r] || Deployes[static_cast<size_t>(Donnees().Groupes[r])];
  }
};

void BM_TriPliageEtLectures(benchmark::State& etat) {
  const TDonnees& d = Donnees();
  auto* table = Creer<TTableBench>();
  table->Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"Rang"_qs, u"Visible"_qs);
  std::vector<Cardinal> chefs;
  for (int32_t r = 0; r < d.Nombre(); ++r) {
    TLigneBenchAff l;
    l.Valeur = d.Valeurs[static_cast<size_t>(r)];
    l.Pere = d.EstGroupe[static_cast<size_t>(r)] ? 0 : chefs.back();
    l.Deployable = d.EstGroupe[static_cast<size_t>(r)];
    l.Deploye = true;
    const Cardinal n = table->AjouterArticle(l);
    if (d.EstGroupe[static_cast<size_t>(r)]) chefs.push_back(n);
  }
  table->GetCalculVisibilite()->Recalculer();
  table->GetMajTri()->TrierEtNumeroter();

  TModeleBench modele;
  TProxyBench proxy;
  proxy.Deployes.assign(kGroupes, true);
  proxy.setSourceModel(&modele);
  proxy.sort(0);

  std::mt19937 alea(11);
  // Each side turns its own direction and folds the other half of the groups at each of its runs.
  int32_t tourTable = 0;
  int32_t tourProxy = 0;
  int64_t somme = 0;
  orvane::bench::MesurerPaire(
      etat,
      [&](orvane::bench::TChrono& chrono) {
        const int32_t parite = tourTable++ % 2;
        std::vector<uint32_t> tirages(kLectures * 2);
        for (uint32_t& t : tirages) t = alea();
        chrono.Mesurer([&] {
          table->Sens = -table->Sens;
          table->GetMajTri()->TrierEtNumeroter();
          bool changer = false;
          std::vector<Cardinal> selection;
          std::vector<Cardinal> plies;
          std::vector<Cardinal> deplies;
          for (int32_t g = 0; g < kGroupes; ++g) (g % 2 == parite ? plies : deplies).push_back(chefs[size_t(g)]);
          table->DeployerNumeros(plies, false, changer, selection);
          table->DeployerNumeros(deplies, true, changer, selection);
          const auto lignes = static_cast<uint32_t>(table->NombreLignes());
          for (int32_t i = 0; i < kLectures; ++i) {
            somme += table->LigneEnNumero(static_cast<int32_t>(tirages[size_t(i)] % lignes) + 1);
            somme += table->NumeroEnLigne(table->Decalage() +
                                          static_cast<Cardinal>(tirages[size_t(kLectures + i)] % d.Nombre()) + 1);
          }
        });
      },
      [&](orvane::bench::TChrono& chrono) {
        const int32_t parite = tourProxy++ % 2;
        std::vector<uint32_t> tirages(kLectures * 2);
        for (uint32_t& t : tirages) t = alea();
        chrono.Mesurer([&] {
          proxy.Sens = -proxy.Sens;
          proxy.invalidate();
          for (int32_t g = 0; g < kGroupes; ++g) proxy.Deployes[size_t(g)] = g % 2 != parite;
          proxy.Refiltrer();
          const auto lignes = static_cast<uint32_t>(proxy.rowCount());
          for (int32_t i = 0; i < kLectures; ++i) {
            somme += proxy.mapToSource(proxy.index(static_cast<int>(tirages[size_t(i)] % lignes), 0)).row();
            somme += proxy.mapFromSource(modele.index(static_cast<int>(tirages[size_t(kLectures + i)] % d.Nombre()), 0))
                         .row();
          }
        });
      });
  benchmark::DoNotOptimize(somme);
  // Both sides ran as many times: the same lines in the same order.
  bool memes = table->NombreLignes() == proxy.rowCount();
  for (int32_t l = 0; memes && l < proxy.rowCount(); ++l)
    memes = table->LigneEnNumero(l + 1) - table->Decalage() - 1 ==
            static_cast<Cardinal>(proxy.mapToSource(proxy.index(l, 0)).row());
  if (!memes) etat.SkipWithError("les deux côtés ne donnent pas les mêmes lignes");
  table->Free();
}
BENCHMARK(BM_TriPliageEtLectures)->Unit(benchmark::kMillisecond)->Iterations(6);

constexpr int32_t kLignesTri = 1000000;

// The computed column: a value drawn from the key.
int32_t CalculDe(int32_t cle) { return static_cast<int32_t>((static_cast<uint32_t>(cle) * 2654435761u) >> 20); }
int32_t Comparer(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// Column 0: the key; column 1: computed on demand.
class TTableTriBench : public TTableAff<TLigneBenchTri> {
 public:
  TTableTriBench() : TTableAff(u"Rang"_qs, u"Visible"_qs, {}, {}, {}, {}) {}
  int32_t ComparerArticles(const TLigneBenchTri& a, const TLigneBenchTri& b, int32_t colonne) override {
    return colonne == 1 ? Comparer(a.Calcul, b.Calcul) : Comparer(a.Cle, b.Cle);
  }
  bool Completer(TLigneBenchTri& l, int32_t colonne) override {
    if (colonne != 1 || l.Calcule) return false;
    l.Calcul = CalculDe(l.Cle);
    l.Calcule = true;
    return true;
  }
};

class TModeleTriBench : public QAbstractTableModel {
 public:
  std::vector<int32_t> Cles;
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(Cles.size()); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return Cles[static_cast<size_t>(index.row())];
  }
};

// Sorts on the computed column, then the key in its direction; the computed
// values filled into a cache at first use.
class TProxyTriBench : public QSortFilterProxyModel {
 public:
  const std::vector<int32_t>* Cles = nullptr;
  int32_t Sens2 = 1;
  mutable std::vector<int32_t> Calculs;
  mutable std::vector<bool> Calcules;
  void Oublier() {
    Calculs.assign(Cles->size(), 0);
    Calcules.assign(Cles->size(), false);
  }

 protected:
  int32_t Calcul(size_t r) const {
    if (!Calcules[r]) {
      Calculs[r] = CalculDe((*Cles)[r]);
      Calcules[r] = true;
    }
    return Calculs[r];
  }
  bool lessThan(const QModelIndex& gauche, const QModelIndex& droite) const override {
    const auto a = static_cast<size_t>(gauche.row());
    const auto b = static_cast<size_t>(droite.row());
    int32_t r = Comparer(Calcul(a), Calcul(b));
    if (r == 0) r = Sens2 * Comparer((*Cles)[a], (*Cles)[b]);
    return r != 0 ? r < 0 : a < b;
  }
};

void BM_ColonnesTriCalculees(benchmark::State& etat) {
  std::mt19937 alea(5);
  TTableTriBench table;
  TModeleTriBench modele;
  for (int32_t r = 0; r < kLignesTri; ++r) {
    TLigneBenchTri l;
    l.Cle = static_cast<int32_t>(alea() % 50000);
    modele.Cles.push_back(l.Cle);
    table.AjouterArticle(l);
  }
  table.MajVisibilitesEtTri();
  TProxyTriBench proxy;
  proxy.Cles = &modele.Cles;
  proxy.Oublier();
  proxy.setSourceModel(&modele);
  proxy.setDynamicSortFilter(false);

  int32_t sensTable = 1;
  int64_t somme = 0;
  orvane::bench::MesurerPaire(
      etat,
      [&](orvane::bench::TChrono& chrono) {
        // The computed values forgotten, as after a change of the rows.
        for (const Cardinal n : table.XiAff()->NumerosArticles()) {
          TLigneBenchTri l = table.LireArticle(n);
          l.Calcule = false;
          table.EcrireArticle(n, l);
        }
        sensTable = -sensTable;
        table.GetInterfaceur()->SetSensTris({1, static_cast<int8_t>(sensTable)});
        chrono.Mesurer([&] {
          table.SetColonnesTri({1, 0});
          somme += table.LigneEnNumero(kLignesTri / 2);
        });
      },
      [&](orvane::bench::TChrono& chrono) {
        proxy.Oublier();
        proxy.Sens2 = -proxy.Sens2;
        chrono.Mesurer([&] {
          proxy.invalidate();
          proxy.sort(1);
          somme += proxy.mapToSource(proxy.index(kLignesTri / 2, 0)).row();
        });
      });
  benchmark::DoNotOptimize(somme);
}
BENCHMARK(BM_ColonnesTriCalculees)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace orvane
