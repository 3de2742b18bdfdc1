// The rollback of an article table beside a table written by hand over the
// standard containers: 1e5 rows with three orders (a unique key, a group, a
// name); one run begins a transaction, modifies the group of 1e3 rows and
// rolls back, against the same modifications journaled by row and undone
// newest first in a vector of rows, a std::set of the keys and
// std::multisets of the groups and names with their numbers. And a copy of
// each table, what a rollback by copy would pay before any change. The
// rollback's cost follows the changes, the copy's the table.
#include "bench/paire.h"
#include "tables/xi.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

struct TLigneBenchTransaction {
  int32_t Cle = 0;      // unique
  uint32_t Groupe = 0;  // 1000 values
  QString Nom;
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBenchTransaction, "TLigneBenchTransaction", OV_CHAMP(TLigneBenchTransaction, Cle),
                          OV_CHAMP(TLigneBenchTransaction, Groupe), OV_CHAMP(TLigneBenchTransaction, Nom))

namespace orvane {
namespace {

using TLigne = TLigneBenchTransaction;
constexpr int32_t kLignes = 100000;
constexpr int32_t kModifications = 1000;

const std::vector<TLigne>& Lignes() {
  static const std::vector<TLigne> lignes = [] {
    std::mt19937 alea(7);
    std::vector<TLigne> l;
    for (int32_t i = 0; i < kLignes; ++i)
      l.push_back({i, static_cast<uint32_t>(alea() % 1000), QString::number(alea())});
    return l;
  }();
  return lignes;
}

TXi<TLigne>* TableChargee() {
  auto* xi = Creer<TXi<TLigne>>();
  xi->CreerOrdreSurChamps(true, {QStringLiteral("Cle")});
  xi->CreerOrdreSurChamps(false, {QStringLiteral("Groupe")});
  xi->CreerOrdreSurChamps(false, {QStringLiteral("Nom")});
  for (const TLigne& l : Lignes()) xi->AjouterArticle(l);
  return xi;
}

// The rows by number and the three orders as standard containers; a
// modification journals the row it replaces and moves the entries whose key
// changed; a rollback puts the rows back newest first.
class TableManuelle {
 public:
  explicit TableManuelle(const std::vector<TLigne>& lignes) : FLignes(lignes) {
    for (size_t i = 0; i < FLignes.size(); ++i) {
      const TLigne& l = FLignes[i];
      const auto n = static_cast<Cardinal>(i) + 1;
      FCles.insert(l.Cle);
      FGroupes.emplace(l.Groupe, n);
      FNoms.emplace(l.Nom, n);
    }
  }
  const TLigne& Ligne(Cardinal n) const { return FLignes[n - 1]; }
  void Modifier(Cardinal n, const TLigne& l) {
    TLigne& ligne = FLignes[n - 1];
    FJournal.emplace_back(n, ligne);
    Deplacer(ligne, l, n);
    ligne = l;
  }
  void Annuler() {
    for (auto it = FJournal.rbegin(); it != FJournal.rend(); ++it) {
      TLigne& ligne = FLignes[it->first - 1];
      Deplacer(ligne, it->second, it->first);
      ligne = it->second;
    }
    FJournal.clear();
  }

 private:
  void Deplacer(const TLigne& de, const TLigne& vers, Cardinal n) {
    if (de.Cle != vers.Cle) {
      FCles.erase(de.Cle);
      FCles.insert(vers.Cle);
    }
    if (de.Groupe != vers.Groupe) {
      FGroupes.erase(FGroupes.find({de.Groupe, n}));
      FGroupes.emplace(vers.Groupe, n);
    }
    if (de.Nom != vers.Nom) {
      FNoms.erase(FNoms.find({de.Nom, n}));
      FNoms.emplace(vers.Nom, n);
    }
  }

  std::vector<TLigne> FLignes;
  std::set<int32_t> FCles;
  std::multiset<std::pair<uint32_t, Cardinal>> FGroupes;
  std::multiset<std::pair<QString, Cardinal>> FNoms;
  std::vector<std::pair<Cardinal, TLigne>> FJournal;
};

// The same modifications at every run: a number and its new group.
std::vector<std::pair<Cardinal, uint32_t>> Modifications() {
  std::mt19937 alea(11);
  std::vector<std::pair<Cardinal, uint32_t>> m;
  for (int32_t i = 0; i < kModifications; ++i) {
    const auto n = static_cast<Cardinal>(alea() % kLignes) + 1;
    m.emplace_back(n, static_cast<uint32_t>(alea() % 1000));
  }
  return m;
}

void ModifierPuisAnnuler(benchmark::State& state) {
  TXi<TLigne>* xi = TableChargee();
  TableManuelle manuelle(Lignes());
  const std::vector<std::pair<Cardinal, uint32_t>> modifications = Modifications();
  bench::MesurerPaire(
      state,
      [&] {
        xi->DebuterTransaction();
        for (const auto& [n, groupe] : modifications) {
          TLigne l;
          xi->LireArticle(n, l);
          l.Groupe = groupe;
          xi->ModifierArticle(n, l);
        }
        xi->Annuler();
      },
      [&] {
        for (const auto& [n, groupe] : modifications) {
          TLigne l = manuelle.Ligne(n);
          l.Groupe = groupe;
          manuelle.Modifier(n, l);
        }
        manuelle.Annuler();
      });
  xi->Free();
}
BENCHMARK(ModifierPuisAnnuler)->Unit(benchmark::kMillisecond);

// Every row copied into a new table with the same orders, against a copy of
// the hand-written table; each copy is freed outside the measure.
void CopierLaTable(benchmark::State& state) {
  TXi<TLigne>* xi = TableChargee();
  const TableManuelle manuelle(Lignes());
  bench::MesurerPaire(
      state,
      [&](bench::TChrono& c) {
        auto* copie = Creer<TXi<TLigne>>();
        c.Mesurer([&] {
          copie->CreerOrdreSurChamps(true, {QStringLiteral("Cle")});
          copie->CreerOrdreSurChamps(false, {QStringLiteral("Groupe")});
          copie->CreerOrdreSurChamps(false, {QStringLiteral("Nom")});
          for (auto curseur = xi->GetEnumerator(); curseur.MoveNext();) copie->AjouterArticle(curseur.Contenu());
        });
        copie->Free();
      },
      [&](bench::TChrono& c) {
        std::optional<TableManuelle> copie;
        c.Mesurer([&] { copie.emplace(manuelle); });
      });
  xi->Free();
}
BENCHMARK(CopierLaTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
