// The article tables against the standard containers, each a pair: loading
// 10^6 rows into a table with a unique and a non-unique order (the
// non-unique additions wait and are placed in bulk at the first query)
// against a std::set and a std::multiset of the same keys, or two vectors
// sorted once; the positional queries of both orders against a sorted
// vector; the tables' merge sort against std::stable_sort on the same
// articles, comparisons counted; sorting numbers by an order on fields; and
// deleting, adding and rolling back articles at 10^4 to 10^6 rows against a
// hand-written table of the same rows, keys and groups.
#include "bench/paire.h"
#include "foundation/base/locale_courante.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/tri_fusion_articles.h"

#include <benchmark/benchmark.h>

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace {

struct TLigneBenchXi {
  int32_t Cle = 0;      // unique
  uint32_t Groupe = 0;  // 1000 values
};

struct TPersonneBenchXi {
  QString Nom;
  uint32_t Groupe = 0;
};

}  // namespace

OV_DECRIRE_ENREGISTREMENT(TLigneBenchXi, "TLigneBenchXi", OV_CHAMP(TLigneBenchXi, Cle), OV_CHAMP(TLigneBenchXi, Groupe))
OV_DECRIRE_ENREGISTREMENT(TPersonneBenchXi, "TPersonneBenchXi", OV_CHAMP(TPersonneBenchXi, Nom),
                          OV_CHAMP(TPersonneBenchXi, Groupe))

namespace orvane {
namespace {

constexpr int32_t kLignes = 1000000;
constexpr int32_t kRequetes = 1000000;

const std::vector<TLigneBenchXi>& Lignes() {
  static const std::vector<TLigneBenchXi> lignes = [] {
    std::mt19937 alea(42);
    std::vector<int32_t> cles(kLignes);
    std::iota(cles.begin(), cles.end(), 0);
    std::shuffle(cles.begin(), cles.end(), alea);
    std::vector<TLigneBenchXi> l(kLignes);
    for (int32_t i = 0; i < kLignes; ++i)
      l[static_cast<size_t>(i)] = {cles[static_cast<size_t>(i)], static_cast<uint32_t>(alea() % 1000)};
    return l;
  }();
  return lignes;
}

const TLigneBenchXi& Ligne(const void* p) { return *static_cast<const TLigneBenchXi*>(p); }

int32_t ComparerCles(const void* a, const void* b, int32_t) {
  const int32_t x = Ligne(a).Cle;
  const int32_t y = Ligne(b).Cle;
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t ComparerGroupes(const void* a, const void* b, int32_t) {
  const uint32_t x = Ligne(a).Groupe;
  const uint32_t y = Ligne(b).Groupe;
  return x < y ? -1 : (x > y ? 1 : 0);
}

// A table of the rows with its two orders, or none.
struct TableBench {
  explicit TableBench(bool ordres = true) {
    if (!ordres) return;
    unique = TIndexComparaison_::CreateSurComparateur(xi, {}, ComparerCles, nullptr,
                                                      TAuxDeclIndex::ProcDeclarationUnicite(true), nullptr);
    groupes = TIndexComparaison_::CreateSurComparateur(xi, {}, ComparerGroupes, nullptr,
                                                       TAuxDeclIndex::ProcDeclarationUnicite(false), nullptr);
  }
  TCustomXi* xi = Creer<TCustomXi>(TArticle<TLigneBenchXi>::Classe());
  TIndexComparaison_* unique = nullptr;
  TIndexComparaison_* groupes = nullptr;

  ~TableBench() { xi->Free(); }
  void Charger() {
    for (const TLigneBenchXi& l : Lignes()) xi->AjouterArticle(&l);
  }
};

std::vector<int32_t> PositionsAuHasard() {
  std::mt19937 alea(7);
  std::vector<int32_t> p(kRequetes);
  for (int32_t& x : p) x = static_cast<int32_t>(alea() % kLignes) + 1;
  return p;
}

// --- Loading and querying, against the standard containers ---

// The rows loaded into a table with its two orders, the non-unique order's
// waiting additions placed (as its first query does), against the same keys
// put into a std::set and the groups with their numbers into a
// std::multiset (vecteurs: false), or into two vectors sorted once, the
// groups stably (vecteurs: true). Both sides are built and freed outside
// the measure.
void Chargement(benchmark::State& etat, bool vecteurs) {
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& c) {
        TableBench t;
        c.Mesurer([&] {
          t.Charger();
          benchmark::DoNotOptimize(t.groupes->Nombre());
        });
      },
      [&](bench::TChrono& c) {
        std::set<int32_t> cles;
        std::multiset<std::pair<uint32_t, uint32_t>> groupes;
        std::vector<int32_t> clesTriees;
        std::vector<std::pair<uint32_t, uint32_t>> groupesTries;
        c.Mesurer([&] {
          uint32_t n = 0;
          if (!vecteurs) {
            for (const TLigneBenchXi& l : Lignes()) {
              cles.insert(l.Cle);
              groupes.emplace(l.Groupe, ++n);
            }
            benchmark::DoNotOptimize(groupes.size());
            return;
          }
          clesTriees.reserve(kLignes);
          groupesTries.reserve(kLignes);
          for (const TLigneBenchXi& l : Lignes()) {
            clesTriees.push_back(l.Cle);
            groupesTries.emplace_back(l.Groupe, ++n);
          }
          std::sort(clesTriees.begin(), clesTriees.end());
          std::stable_sort(groupesTries.begin(), groupesTries.end(),
                           [](const auto& a, const auto& b) { return a.first < b.first; });
          benchmark::DoNotOptimize(groupesTries.data());
        });
      });
}
BENCHMARK_CAPTURE(Chargement, ContreSetMultiset, false)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Chargement, ContreVecteursTries, true)->Iterations(4)->Unit(benchmark::kMillisecond);

// The order's keys with their numbers, sorted as the order sorts them.
std::vector<std::pair<int64_t, Cardinal>> OrdreTrie(bool ordreUnique) {
  std::vector<std::pair<int64_t, Cardinal>> v;
  v.reserve(kLignes);
  Cardinal n = 0;
  for (const TLigneBenchXi& l : Lignes()) v.emplace_back(ordreUnique ? l.Cle : l.Groupe, ++n);
  std::sort(v.begin(), v.end());
  return v;
}

// 10^6 times the number at a random position of an order, then the position
// of the number below it, against a sorted vector of the order's keys and
// numbers: the element at the position, then a binary search of the other
// number's key and number.
void Positions(benchmark::State& etat, bool ordreUnique) {
  TableBench t;
  t.Charger();
  TIndexComparaison_* ordre = ordreUnique ? t.unique : t.groupes;
  ordre->Nombre();
  const std::vector<std::pair<int64_t, Cardinal>> trie = OrdreTrie(ordreUnique);
  const std::vector<int32_t> positions = PositionsAuHasard();
  const auto cle = [&](Cardinal n) -> int64_t {
    const TLigneBenchXi& l = Lignes()[n - 1];
    return ordreUnique ? l.Cle : l.Groupe;
  };
  bench::MesurerPaire(
      etat,
      [&] {
        for (const int32_t p : positions) {
          const Cardinal n = ordre->NumeroALaPosition(p);
          benchmark::DoNotOptimize(ordre->PositionDe(n == 1 ? 2 : n - 1));  // the cache does not help
        }
      },
      [&] {
        for (const int32_t p : positions) {
          const Cardinal n = trie[static_cast<size_t>(p - 1)].second;
          const Cardinal autre = n == 1 ? 2 : n - 1;
          benchmark::DoNotOptimize(std::lower_bound(trie.begin(), trie.end(), std::pair(cle(autre), autre)) -
                                   trie.begin() + 1);
        }
      });
  etat.SetItemsProcessed(2 * static_cast<int64_t>(kRequetes) * etat.iterations());
}
BENCHMARK_CAPTURE(Positions, Unique, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Positions, NonUnique, false)->Unit(benchmark::kMillisecond);

// The position of every number, walked in the order (each PositionDe then
// answered from the order's cache), against the same walk reading a rank
// kept per number beside the sorted vector.
void ParcoursPositionDe(benchmark::State& etat) {
  TableBench t;
  t.Charger();
  const std::vector<Cardinal> numeros = t.groupes->Numeros();
  std::vector<int32_t> rang(static_cast<size_t>(kLignes) + 1);
  {
    const std::vector<std::pair<int64_t, Cardinal>> trie = OrdreTrie(false);
    for (size_t i = 0; i < trie.size(); ++i) rang[trie[i].second] = static_cast<int32_t>(i) + 1;
  }
  bench::MesurerPaire(
      etat,
      [&] {
        int64_t somme = 0;
        for (const Cardinal n : numeros) somme += t.groupes->PositionDe(n);
        benchmark::DoNotOptimize(somme);
      },
      [&] {
        int64_t somme = 0;
        for (const Cardinal n : numeros) somme += rang[n];
        benchmark::DoNotOptimize(somme);
      });
  etat.SetItemsProcessed(static_cast<int64_t>(kLignes) * etat.iterations());
}
BENCHMARK(ParcoursPositionDe)->Unit(benchmark::kMillisecond);

// --- Merge sort of articles ---

// The articles of a loaded table in number order, sorted as an order sorts
// them by the tables' merge sort against std::stable_sort, comparisons
// counted on both sides.
void TriFusionContreStableSort(benchmark::State& etat) {
  TableBench t;
  t.Charger();
  std::vector<TArticleXi_*> articles;
  for (Cardinal n = 1; n <= static_cast<Cardinal>(kLignes); ++n) articles.push_back(t.xi->Article(n, 1));
  int64_t comparaisonsFusion = 0;
  int64_t comparaisonsStable = 0;
  const auto comparer = [&](const TArticleXi_* a, const TArticleXi_* b) {
    const int32_t r = ComparerGroupes(t.xi->ContenuArticle(a), t.xi->ContenuArticle(b), 0);
    return r != 0 ? r : (a->FNumero < b->FNumero ? -1 : 1);
  };
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& c) {
        std::vector<TArticleXi_*> a = articles;
        c.Mesurer([&] {
          TMergeSort<TArticleXi_*>::Sort(a, [&](const TArticleXi_* x, const TArticleXi_* y) {
            ++comparaisonsFusion;
            return comparer(x, y);
          });
        });
        benchmark::DoNotOptimize(a.data());
      },
      [&](bench::TChrono& c) {
        std::vector<TArticleXi_*> a = articles;
        c.Mesurer([&] {
          std::stable_sort(a.begin(), a.end(), [&](const TArticleXi_* x, const TArticleXi_* y) {
            ++comparaisonsStable;
            return comparer(x, y) < 0;
          });
        });
        benchmark::DoNotOptimize(a.data());
      });
  const auto n = static_cast<double>(etat.iterations());
  etat.counters["comparaisons_fusion"] = static_cast<double>(comparaisonsFusion) / n;
  etat.counters["comparaisons_stable_sort"] = static_cast<double>(comparaisonsStable) / n;
}
BENCHMARK(TriFusionContreStableSort)->Iterations(4)->Unit(benchmark::kMillisecond);

// --- Numbers sorted by an order on fields ---

// TrierNumeros of 100,000 numbers (keys once per article) beside the merge
// sort pair by pair through the order's comparer, then the numbers, which
// gives the same order: on names ignoring case and accents, ignoring case,
// and on a number.
void TrierNumerosParCles(benchmark::State& etat, const QStringList* champs) {
  DefinirLocaleCourante(QLocale(QLocale::French, QLocale::France));
  constexpr int32_t kPersonnes = 100000;
  const QString noms[] = {u"Lefèvre"_qs, u"Légaré"_qs, u"Côté"_qs,   u"Gagné"_qs,    u"Hébert"_qs, u"Éthier"_qs,
                          u"Noël"_qs,    u"Brûlé"_qs,  u"Müller"_qs, u"françois"_qs, u"MARTIN"_qs, u"Dubois"_qs};
  TCustomXi* xi = Creer<TCustomXi>(TArticle<TPersonneBenchXi>::Classe());
  TIndexComparaison_* ordre = TIndexComparaison_::CreateSurChamps(xi, *champs, false);
  std::mt19937 alea(42);
  std::vector<Cardinal> numeros;
  for (int32_t i = 0; i < kPersonnes; ++i) {
    const TPersonneBenchXi p{noms[alea() % std::size(noms)] + u' ' + QString::number(alea() % 5000),
                             static_cast<uint32_t>(alea() % 1000)};
    numeros.push_back(xi->AjouterArticle(&p));
  }
  std::shuffle(numeros.begin(), numeros.end(), alea);
  const TComparateurContenu_& comparer = ordre->Comparateur();
  bench::MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(ordre->TrierNumeros(numeros, false)); },
      [&] {
        std::vector<Cardinal> tries = numeros;
        TMergeSort<Cardinal>::Sort(std::span<Cardinal>(tries), [&](Cardinal a, Cardinal b) {
          if (const int32_t r = comparer(xi->ContenuExistant(a), xi->ContenuExistant(b), 0)) return r;
          return a < b ? -1 : 1;
        });
        benchmark::DoNotOptimize(tries.data());
      });
  xi->Free();
}
const QStringList kNoms{QStringLiteral("Nom^")};
const QStringList kNomsSansCasse{QStringLiteral("Nom")};
const QStringList kGroupes{QStringLiteral("Groupe")};
BENCHMARK_CAPTURE(TrierNumerosParCles, Noms, &kNoms)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrierNumerosParCles, NomsSansCasse, &kNomsSansCasse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TrierNumerosParCles, Groupes, &kGroupes)->Unit(benchmark::kMillisecond);

// --- Deleting and adding articles ---

// A table of n rows with its two orders beside a hand-written table of the
// same rows: a vector of rows by number, a std::set of the free numbers
// (lowest reused first), and a std::set of the unique keys and a
// std::multiset of the groups with their numbers; or the table without
// orders beside the rows and free numbers alone. Each iteration measures
// one kind of change on both, with or without a transaction (begun before
// the changes, validated after them, within the measure), then brings both
// back to their first content outside the measure. The counters give the
// cost per change of each side, elapsed and in processor time: their growth
// from 1e4 to 1e6 rows is what is read, the anchor's being what random
// access to a larger memory costs by itself.
class TableManuelle {
 public:
  TableManuelle(std::span<const TLigneBenchXi> lignes, bool ordres) : FOrdres(ordres) {
    for (const TLigneBenchXi& l : lignes) Ajouter(l);
  }
  void Supprimer(Cardinal c) {
    const TLigneBenchXi& l = FLignes[c - 1];
    Retirer(l, c);
    if (FJournal) FJournal->push_back({false, c, l});
    FOccupes[c - 1] = 0;
    FLibres.insert(c);
  }
  Cardinal Ajouter(const TLigneBenchXi& l) {
    if (FOrdres && !FCles.insert(l.Cle).second) return 0;
    Cardinal c;
    if (FLibres.empty()) {
      FLignes.push_back(l);
      FOccupes.push_back(1);
      c = static_cast<Cardinal>(FLignes.size());
    } else {
      c = *FLibres.begin();
      FLibres.erase(FLibres.begin());
      FLignes[c - 1] = l;
      FOccupes[c - 1] = 1;
    }
    if (FOrdres) FGroupes.emplace(l.Groupe, c);
    if (FJournal) FJournal->push_back({true, c, {}});
    return c;
  }
  // Removes the highest numbers, added last.
  void RetirerDerniers(int32_t k) {
    for (int32_t i = 0; i < k; ++i) {
      const auto c = static_cast<Cardinal>(FLignes.size());
      Retirer(FLignes.back(), c);
      FLignes.pop_back();
      FOccupes.pop_back();
    }
  }
  // A rollback replays the journal backwards, deleted rows from it.
  void Debuter() { FJournal.emplace(); }
  void Valider() { FJournal.reset(); }
  void Annuler() {
    std::vector<Operation> journal = std::move(*FJournal);
    FJournal.reset();
    for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
      const Cardinal c = it->numero;
      if (!it->ajout) {
        const TLigneBenchXi& l = it->ligne;
        FLignes[c - 1] = l;
        if (FOrdres) {
          FCles.insert(l.Cle);
          FGroupes.emplace(l.Groupe, c);
        }
        FOccupes[c - 1] = 1;
        FLibres.erase(c);
      } else {
        Retirer(FLignes[c - 1], c);
        FOccupes[c - 1] = 0;
        FLibres.insert(c);
      }
    }
  }
  size_t Taille() const { return FLignes.size() - FLibres.size(); }

 private:
  void Retirer(const TLigneBenchXi& l, Cardinal c) {
    if (!FOrdres) return;
    FCles.erase(l.Cle);
    FGroupes.erase(FGroupes.find({l.Groupe, c}));
  }

  struct Operation {
    bool ajout;
    Cardinal numero;
    TLigneBenchXi ligne;  // of a deletion
  };
  bool FOrdres;
  std::vector<TLigneBenchXi> FLignes;
  std::vector<uint8_t> FOccupes;
  std::set<Cardinal> FLibres;
  std::set<int32_t> FCles;
  std::multiset<std::pair<uint32_t, Cardinal>> FGroupes;
  std::optional<std::vector<Operation>> FJournal;
};

// The rows of both tables for n, kept from one benchmark to the next: every
// iteration gives them back their first content.
struct BancSuppressions {
  BancSuppressions(int32_t n, bool ordres)
      : lignes(Lignes().begin(), Lignes().begin() + n), table(ordres), manuelle(lignes, ordres) {
    for (const TLigneBenchXi& l : lignes) table.xi->AjouterArticle(&l);
    Placer();
    const int32_t k = std::max(n / 10, 1);
    victimes.resize(static_cast<size_t>(n));
    std::iota(victimes.begin(), victimes.end(), Cardinal{1});
    std::shuffle(victimes.begin(), victimes.end(), std::mt19937(11));
    victimes.resize(static_cast<size_t>(k));
    victimesCroissantes = victimes;
    std::sort(victimesCroissantes.begin(), victimesCroissantes.end());
    std::mt19937 alea(5);
    // New keys above every existing one.
    for (int32_t i = 0; i < std::max(k, kChangementsAnnules); ++i)
      nouvelles.push_back({kLignes + i, static_cast<uint32_t>(alea() % 1000)});
  }
  static BancSuppressions& De(int32_t n, bool ordres) {
    static std::map<std::pair<int32_t, bool>, std::unique_ptr<BancSuppressions>> bancs;
    std::unique_ptr<BancSuppressions>& b = bancs[{n, ordres}];
    if (!b) b = std::make_unique<BancSuppressions>(n, ordres);
    return *b;
  }
  // The non-unique order's waiting additions placed.
  void Placer() {
    if (table.groupes) table.groupes->Nombre();
  }
  bool Complete(int32_t n) {
    return table.xi->NombreArticles() == n && static_cast<int32_t>(manuelle.Taille()) == n &&
           (!table.unique || (table.unique->Nombre() == n && table.groupes->Nombre() == n));
  }
  // The rows of the numbers deleted, back in ascending number order: each
  // takes the lowest free number, its own.
  void RemettreVictimes() {
    for (const Cardinal c : victimesCroissantes) table.xi->AjouterArticle(&lignes[c - 1]);
  }
  void RemettreVictimesManuelle() {
    for (const Cardinal c : victimesCroissantes) manuelle.Ajouter(lignes[c - 1]);
  }

  static constexpr int32_t kChangementsAnnules = 10000;
  std::vector<TLigneBenchXi> lignes;
  TableBench table;
  TableManuelle manuelle;
  std::vector<Cardinal> victimes;
  std::vector<Cardinal> victimesCroissantes;
  std::vector<TLigneBenchXi> nouvelles;
};

enum class Changement { Suppressions, Ajouts, AjoutsApresSuppressions, Annulation };

void Changer(benchmark::State& etat, Changement changement, bool ordres, bool transaction) {
  const auto n = static_cast<int32_t>(etat.range(0));
  BancSuppressions& b = BancSuppressions::De(n, ordres);
  TCustomXi* xi = b.table.xi;
  if (xi->Decalage() != 0) {
    etat.SkipWithError("numéros décalés");
    return;
  }
  TableManuelle& m = b.manuelle;
  const auto k = static_cast<int32_t>(b.victimes.size());
  const int32_t annules = std::min(BancSuppressions::kChangementsAnnules / 2, k);
  int32_t changements = k;
  // The measured changes of each side, in the transaction when asked.
  const auto mesurer = [&](bench::TChrono& c, auto&& debuter, auto&& changer, auto&& valider) {
    c.Mesurer([&] {
      if (transaction) debuter();
      changer();
      if (transaction) valider();
    });
  };
  const auto propre = [&](bench::TChrono& c) {
    const auto debuter = [&] { xi->DebuterTransaction(); };
    const auto valider = [&] { xi->Valider(); };
    switch (changement) {
      case Changement::Suppressions:
        mesurer(
            c, debuter,
            [&] {
              for (const Cardinal v : b.victimes) xi->SupprimerArticle(v);
            },
            valider);
        b.RemettreVictimes();
        break;
      case Changement::Ajouts:
        mesurer(
            c, debuter,
            [&] {
              for (int32_t i = 0; i < k; ++i) xi->AjouterArticle(&b.nouvelles[static_cast<size_t>(i)]);
            },
            valider);
        {
          std::vector<Cardinal> derniers(static_cast<size_t>(k));
          std::iota(derniers.begin(), derniers.end(), static_cast<Cardinal>(n) + xi->Decalage() + 1);
          xi->SupprimerArticles(derniers);
        }
        break;
      case Changement::AjoutsApresSuppressions:
        xi->SupprimerArticles(b.victimes);
        b.Placer();
        mesurer(
            c, debuter, [&] { b.RemettreVictimes(); }, valider);
        break;
      case Changement::Annulation:
        xi->DebuterTransaction();
        for (int32_t i = 0; i < annules; ++i) xi->SupprimerArticle(b.victimes[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < annules; ++i) xi->AjouterArticle(&b.nouvelles[static_cast<size_t>(i)]);
        c.Mesurer([&] { xi->Annuler(); });
        break;
    }
    b.Placer();  // outside the measure
  };
  const auto reference = [&](bench::TChrono& c) {
    const auto debuter = [&] { m.Debuter(); };
    const auto valider = [&] { m.Valider(); };
    switch (changement) {
      case Changement::Suppressions:
        mesurer(
            c, debuter,
            [&] {
              for (const Cardinal v : b.victimes) m.Supprimer(v);
            },
            valider);
        b.RemettreVictimesManuelle();
        break;
      case Changement::Ajouts:
        mesurer(
            c, debuter,
            [&] {
              for (int32_t i = 0; i < k; ++i) m.Ajouter(b.nouvelles[static_cast<size_t>(i)]);
            },
            valider);
        m.RetirerDerniers(k);
        break;
      case Changement::AjoutsApresSuppressions:
        for (const Cardinal v : b.victimes) m.Supprimer(v);
        mesurer(
            c, debuter, [&] { b.RemettreVictimesManuelle(); }, valider);
        break;
      case Changement::Annulation:
        m.Debuter();
        for (int32_t i = 0; i < annules; ++i) m.Supprimer(b.victimes[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < annules; ++i) m.Ajouter(b.nouvelles[static_cast<size_t>(i)]);
        c.Mesurer([&] { m.Annuler(); });
        break;
    }
  };
  if (changement == Changement::Annulation) changements = 2 * annules;
  bench::MesurerPaire(etat, propre, reference);
  if (!b.Complete(n)) etat.SkipWithError("les tables n'ont pas retrouvé leur contenu");
  etat.counters["ns_par_changement"] = etat.counters["propre_ns"].value / changements;
  etat.counters["reference_ns_par_changement"] = etat.counters["reference_ns"].value / changements;
  etat.counters["processeur_ns_par_changement"] = etat.counters["propre_processeur_ns"].value / changements;
  etat.counters["reference_processeur_ns_par_changement"] =
      etat.counters["reference_processeur_ns"].value / changements;
}
#define OV_CHANGEMENT(nom, changement, ordres, transaction)        \
  BENCHMARK_CAPTURE(Changer, nom, changement, ordres, transaction) \
      ->Arg(10000)                                                 \
      ->Arg(100000)                                                \
      ->Arg(1000000)                                               \
      ->Unit(benchmark::kMillisecond)
OV_CHANGEMENT(Suppressions_SansOrdre_SansTransaction, Changement::Suppressions, false, false);
OV_CHANGEMENT(Suppressions_SansOrdre_EnTransaction, Changement::Suppressions, false, true);
OV_CHANGEMENT(Suppressions_DeuxOrdres_SansTransaction, Changement::Suppressions, true, false);
OV_CHANGEMENT(Suppressions_DeuxOrdres_EnTransaction, Changement::Suppressions, true, true);
OV_CHANGEMENT(Ajouts_SansOrdre_SansTransaction, Changement::Ajouts, false, false);
OV_CHANGEMENT(Ajouts_SansOrdre_EnTransaction, Changement::Ajouts, false, true);
OV_CHANGEMENT(Ajouts_DeuxOrdres_SansTransaction, Changement::Ajouts, true, false);
OV_CHANGEMENT(Ajouts_DeuxOrdres_EnTransaction, Changement::Ajouts, true, true);
OV_CHANGEMENT(AjoutsApresSuppressions_SansOrdre_SansTransaction, Changement::AjoutsApresSuppressions, false, false);
OV_CHANGEMENT(AjoutsApresSuppressions_SansOrdre_EnTransaction, Changement::AjoutsApresSuppressions, false, true);
OV_CHANGEMENT(AjoutsApresSuppressions_DeuxOrdres_SansTransaction, Changement::AjoutsApresSuppressions, true, false);
OV_CHANGEMENT(AjoutsApresSuppressions_DeuxOrdres_EnTransaction, Changement::AjoutsApresSuppressions, true, true);
OV_CHANGEMENT(Annulation1e4_SansOrdre, Changement::Annulation, false, true);
OV_CHANGEMENT(Annulation1e4_DeuxOrdres, Changement::Annulation, true, true);

}  // namespace
}  // namespace orvane
