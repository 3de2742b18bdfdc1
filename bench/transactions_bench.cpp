// The rollback of an article table beside a copy of it: 1e5 rows with three
// orders; one run begins a transaction, modifies 1e3 rows and rolls back.
// The rollback's cost follows the changes, the copy's the table.
#include "tables/xi.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <random>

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

TXi<TLigne>* TableChargee() {
  auto* xi = Creer<TXi<TLigne>>();
  xi->CreerOrdreSurChamps(true, {QStringLiteral("Cle")});
  xi->CreerOrdreSurChamps(false, {QStringLiteral("Groupe")});
  xi->CreerOrdreSurChamps(false, {QStringLiteral("Nom")});
  std::mt19937 alea(7);
  for (int32_t i = 0; i < kLignes; ++i)
    xi->AjouterArticle(TLigne{i, static_cast<uint32_t>(alea() % 1000), QString::number(alea())});
  return xi;
}

void BM_ModifierPuisAnnuler(benchmark::State& state) {
  TXi<TLigne>* xi = TableChargee();
  std::mt19937 alea(11);
  for (auto _ : state) {
    xi->DebuterTransaction();
    for (int32_t i = 0; i < kModifications; ++i) {
      const auto n = static_cast<Cardinal>(alea() % kLignes) + 1;
      TLigne l;
      xi->LireArticle(n, l);
      l.Groupe = static_cast<uint32_t>(alea() % 1000);
      xi->ModifierArticle(n, l);
    }
    xi->Annuler();
  }
  xi->Free();
}
BENCHMARK(BM_ModifierPuisAnnuler)->Unit(benchmark::kMillisecond);

// What a rollback by copy would pay before any change: every row copied
// into a new table with the same orders.
void BM_CopierLaTable(benchmark::State& state) {
  TXi<TLigne>* xi = TableChargee();
  for (auto _ : state) {
    auto* copie = Creer<TXi<TLigne>>();
    copie->CreerOrdreSurChamps(true, {QStringLiteral("Cle")});
    copie->CreerOrdreSurChamps(false, {QStringLiteral("Groupe")});
    copie->CreerOrdreSurChamps(false, {QStringLiteral("Nom")});
    for (auto c = xi->GetEnumerator(); c.MoveNext();) copie->AjouterArticle(c.Contenu());
    copie->Free();
  }
  xi->Free();
}
BENCHMARK(BM_CopierLaTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
