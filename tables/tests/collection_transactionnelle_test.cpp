/*
 * Checks the transactional collection and the sorted set by making each change twice, on the
 * container under test and on a plain vector taken as the truth. A sequence is data: its steps are
 * played on both sides and the contents compared after each one, while a stack of vector copies
 * gives the state that every rollback must bring back. Fixed sequences cover chosen nestings of
 * Clear, commit and rollback, and seeded random runs cover the rest. The later tests look inside,
 * at capacities, array addresses, and the records and backups of the journal, which is finally
 * driven without a collection.
 */
#include "tables/collection_transactionnelle.h"

#include "tables/journal_rollback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Items of the collections under test: numbers, and references standing for
// articles (8 bytes, kept 8-byte aligned in the undo records).
struct ArticleFactice {
  int32_t n;
};
// The addresses alone matter: two references are equal when they point to the same element, and
// the contents are never read.
std::array<ArticleFactice, 256> g_articles;

// Turns the number of a step into an element, so that one sequence serves both element types. The
// general form has no body: another type needs its own specialization, or the link fails.
template <class T>
T Valeur(int v);
template <>
Cardinal Valeur<Cardinal>(int v) {
  return static_cast<Cardinal>(v);
}
template <>
ArticleFactice* Valeur<ArticleFactice*>(int v) {
  // The random runs draw values below 256, the size of the array, so different draws give
  // different addresses.
  return &g_articles[static_cast<size_t>(v) % g_articles.size()];
}

// One step of a sequence: Insert (pos a, value b), Delete (pos a), Move (a
// to b), Set (pos a, value b), Clear, InitTrans, Commit (Valider), Rollback.
struct Etape {
  char op;
  int a = 0;
  int b = 0;
};

// The collection driven beside a vector and a stack of snapshots, one per
// open transaction.
template <class T>
struct Banc {
  TCollection_Transactionnelle<T> c;
  std::vector<T> oracle;
  // The last one is the content at the start of the innermost transaction; their count is also the
  // depth expected from the journal.
  std::vector<std::vector<T>> instantanes;

  // Positions and nesting are not checked here: the caller must give positions valid for the
  // oracle, and a commit or rollback only while a snapshot remains, as back() and pop_back() on an
  // empty vector are undefined.
  void Jouer(const Etape& e) {
    switch (e.op) {
      case 'I':
        c.Insert(e.a, Valeur<T>(e.b));
        oracle.insert(oracle.begin() + e.a, Valeur<T>(e.b));
        break;
      case 'D':
        // Delete returns the removed item, compared while the oracle still holds it.
        EXPECT_EQ(c.Delete(e.a), oracle[static_cast<size_t>(e.a)]);
        oracle.erase(oracle.begin() + e.a);
        break;
      // The target is the position once the item has been taken out: moving 0 to 2 in [4,1,2]
      // leaves [1,2], then gives [1,2,4]. The largest valid target is therefore the count minus
      // one.
      case 'M': {
        c.MoveItem(e.a, e.b);
        const T x = oracle[static_cast<size_t>(e.a)];
        oracle.erase(oracle.begin() + e.a);
        oracle.insert(oracle.begin() + e.b, x);
        break;
      }
      case 'S':
        EXPECT_EQ(c.SetItem(e.a, Valeur<T>(e.b)), oracle[static_cast<size_t>(e.a)]);
        oracle[static_cast<size_t>(e.a)] = Valeur<T>(e.b);
        break;
      case 'C':
        c.Clear();
        oracle.clear();
        break;
      case 'T':
        c.InitTrans();
        instantanes.push_back(oracle);
        break;
      // The snapshot goes without being restored. The changes now belong to the enclosing
      // transaction, whose older snapshot still undoes them.
      case 'V':
        c.Commit();
        instantanes.pop_back();
        break;
      case 'R':
        c.Rollback();
        oracle = instantanes.back();
        instantanes.pop_back();
        break;
    }
  }

  // The ASSERT macros leave this method alone, not the test, so a caller that loops must look at
  // HasFatalFailure itself. The journal exists exactly while a transaction is open and must be
  // gone after the last one closes.
  void Verifier(const std::string& contexte) {
    ASSERT_EQ(std::vector<T>(c.Items().begin(), c.Items().end()), oracle) << contexte;
    ASSERT_LE(c.Count(), c.Capacity()) << contexte;
    if (instantanes.empty()) {
      ASSERT_EQ(c.Journal(), nullptr) << contexte;
    } else {
      ASSERT_NE(c.Journal(), nullptr) << contexte;
      ASSERT_EQ(c.Journal()->NbTrans(), static_cast<int32_t>(instantanes.size())) << contexte;
    }
  }
};

struct Sequence {
  const char* nom;
  std::vector<Etape> etapes;
};

// Each sequence starts from an empty collection. The first one builds [1,3,2], opens a
// transaction, passes through [4,1,3,2], [4,1,2], [1,2,4], [1,9,4] and [4,1,9], then must return
// to [1,3,2].
const std::vector<Sequence>& Sequences() {
  static const std::vector<Sequence> s = {
      {"changements puis annulation",
       {{'I', 0, 1},
        {'I', 1, 2},
        {'I', 1, 3},
        {'T'},
        {'I', 0, 4},
        {'D', 2},
        {'M', 0, 2},
        {'S', 1, 9},
        {'M', 2, 0},
        {'R'}}},
      {"insertions, Clear, insertion, annulation",
       {{'I', 0, 5}, {'I', 1, 6}, {'T'}, {'I', 0, 1}, {'I', 1, 2}, {'I', 2, 3}, {'C'}, {'I', 0, 7}, {'R'}}},
      {"validation puis annulation externe",
       {{'I', 0, 1}, {'T'}, {'I', 1, 2}, {'T'}, {'S', 0, 8}, {'D', 1}, {'V'}, {'I', 0, 3}, {'R'}}},
      {"sauvegarde interne reprise par la transaction externe",
       {{'I', 0, 1}, {'I', 1, 2}, {'T'}, {'I', 0, 10}, {'T'}, {'C'}, {'I', 0, 11}, {'V'}, {'I', 0, 12}, {'R'}}},
      {"deux sauvegardes, l'externe gagne",
       {{'I', 0, 1}, {'T'}, {'I', 1, 2}, {'C'}, {'I', 0, 3}, {'T'}, {'I', 0, 4}, {'C'}, {'I', 0, 5}, {'V'}, {'R'}}},
      {"annulation interne sous une sauvegarde externe",
       {{'I', 0, 1}, {'T'}, {'C'}, {'I', 0, 2}, {'T'}, {'I', 1, 3}, {'M', 1, 0}, {'R'}, {'I', 0, 4}, {'R'}}},
      {"Clear interne annulé puis Clear externe validé",
       {{'I', 0, 1}, {'I', 0, 2}, {'T'}, {'T'}, {'C'}, {'I', 0, 3}, {'R'}, {'C'}, {'I', 0, 6}, {'V'}}},
      {"deux Clear dans la même transaction",
       {{'I', 0, 1}, {'T'}, {'I', 1, 2}, {'C'}, {'I', 0, 3}, {'I', 1, 4}, {'C'}, {'I', 0, 5}, {'R'}}},
      {"trois niveaux validés puis annulés",
       {{'T'},
        {'I', 0, 1},
        {'T'},
        {'I', 1, 2},
        {'T'},
        {'I', 0, 3},
        {'C'},
        {'I', 0, 7},
        {'V'},
        {'S', 0, 4},
        {'V'},
        {'I', 0, 5},
        {'R'}}},
      {"validation externe: changements définitifs",
       {{'I', 0, 1}, {'T'}, {'C'}, {'I', 0, 2}, {'T'}, {'I', 0, 3}, {'V'}, {'V'}, {'T'}, {'D', 0}, {'R'}}},
      {"Clear sur une collection sans tableau", {{'T'}, {'C'}, {'I', 0, 1}, {'R'}, {'I', 0, 2}}},
  };
  return s;
}

template <class T>
class CollectionTransactionnelle : public testing::Test {};
using TypesElements = testing::Types<Cardinal, ArticleFactice*>;
TYPED_TEST_SUITE(CollectionTransactionnelle, TypesElements);

TYPED_TEST(CollectionTransactionnelle, SequencesImbriquees) {
  for (const Sequence& s : Sequences()) {
    Banc<TypeParam> banc;
    for (size_t i = 0; i < s.etapes.size(); ++i) {
      banc.Jouer(s.etapes[i]);
      banc.Verifier(std::string(s.nom) + ", étape " + std::to_string(i + 1));
    }
    // Transactions left open are closed by the destructor (leaks show under ASan).
  }
}

// The seed is fixed and the draws are reduced with %, not with a library distribution whose
// results vary between implementations, so a failing round and step can be played again.
TYPED_TEST(CollectionTransactionnelle, TransactionsAleatoires) {
  std::mt19937 alea(20240601);
  for (int tour = 0; tour < 40; ++tour) {
    Banc<TypeParam> banc;
    for (int pas = 0; pas < 400; ++pas) {
      const int n = static_cast<int>(banc.oracle.size());
      const int ouvertes = static_cast<int>(banc.instantanes.size());
      const unsigned r = alea() % 100;
      // This insertion at the front stays in place when no branch below applies, that is when a
      // commit or rollback is drawn with no transaction open.
      Etape e{'I', 0, static_cast<int>(alea() % 200)};
      // An empty collection always gets an insertion, which keeps the % n of the branches below
      // from dividing by zero. The n + 1 here allows an insertion at the end.
      if (r < 35 || n == 0) {
        e = {'I', static_cast<int>(alea() % static_cast<unsigned>(n + 1)), static_cast<int>(alea() % 200)};
      } else if (r < 55) {
        e = {'D', static_cast<int>(alea() % static_cast<unsigned>(n))};
      } else if (r < 65) {
        e = {'M', static_cast<int>(alea() % static_cast<unsigned>(n)),
             static_cast<int>(alea() % static_cast<unsigned>(n))};
      } else if (r < 75) {
        e = {'S', static_cast<int>(alea() % static_cast<unsigned>(n)), static_cast<int>(alea() % 200)};
      } else if (r < 78) {
        e = {'C'};
      } else if (r < 86 && ouvertes < 4) {
        e = {'T'};
      } else if (ouvertes > 0) {
        // With fewer than four levels open, 86 to 92 commits and 93 to 99 rolls back, in equal
        // shares. At four levels, 78 to 85 commits too instead of opening a fifth.
        e = {r < 93 ? 'V' : 'R'};
      }
      banc.Jouer(e);
      banc.Verifier("tour " + std::to_string(tour) + ", pas " + std::to_string(pas) + " (" + e.op + ")");
      // Once the two sides differ, positions drawn from the oracle may not exist in the
      // collection, so the run stops.
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// Stores come in bursts on a few positions (the same one stored several
// times in a row), across nested levels validated or rolled back, now and
// then broken by a structural change or a Clear.
class StockagesEnSeries : public testing::TestWithParam<uint32_t> {};

TEST_P(StockagesEnSeries, AnnulationRendLesValeursLesPlusAnciennes) {
  std::mt19937 alea(GetParam());
  Banc<ArticleFactice*> banc;
  for (int i = 0; i < 64; ++i) banc.Jouer({'I', i, i});
  // Its calls sit inside braced lists, which are evaluated from left to right, so the order of the
  // draws does not depend on the compiler.
  const auto au_hasard = [&](int n) { return static_cast<int>(alea() % static_cast<unsigned>(n)); };
  for (int pas = 0; pas < 600; ++pas) {
    const int n = static_cast<int>(banc.oracle.size());
    const int ouvertes = static_cast<int>(banc.instantanes.size());
    const unsigned r = alea() % 100;
    if (n == 0 || r < 4) {
      banc.Jouer({'I', n == 0 ? 0 : au_hasard(n + 1), au_hasard(256)});
    } else if (r < 70) {
      const int base = au_hasard(n);
      // One to twelve stores fall on at most four neighbouring positions, wrapped at the end: with
      // n = 64 and base = 62 they are 62, 63, 0 and 1. Repeated stores to one position are thus
      // frequent, and a rollback must give back the value from before the first of them.
      for (int k = au_hasard(12) + 1; k > 0; --k) banc.Jouer({'S', (base + au_hasard(4)) % n, au_hasard(256)});
    } else if (r < 74) {
      banc.Jouer({'D', au_hasard(n)});
    } else if (r < 77) {
      banc.Jouer({'M', au_hasard(n), au_hasard(n)});
    } else if (r < 79) {
      banc.Jouer({'C'});
    } else if (r < 90 && ouvertes < 5) {
      banc.Jouer({'T'});
    } else if (ouvertes > 0) {
      // With no transaction open nothing is played in this step, and the check below simply runs
      // again.
      banc.Jouer({r < 94 ? 'V' : 'R'});
    }
    banc.Verifier("pas " + std::to_string(pas));
    if (testing::Test::HasFatalFailure()) return;
  }
  // Unwinds the levels still open one by one, so that each remaining snapshot is compared, not
  // just the outermost.
  while (!banc.instantanes.empty()) {
    banc.Jouer({'R'});
    banc.Verifier("annulation finale");
  }
}

INSTANTIATE_TEST_SUITE_P(Graines, StockagesEnSeries, testing::Values(3u, 17u, 99u, 2024u, 31337u, 424242u));

// Outside a transaction nothing has to be restored, so Clear empties the collection but keeps its
// array. The same address after the next insertion shows that no new one was allocated.
TEST(CollectionTransactionnelle, ClearHorsTransactionGardeLeTableau) {
  TCollection_Transactionnelle<Cardinal> c;
  for (int i = 0; i < 5; ++i) c.Insert(i, static_cast<Cardinal>(i));
  const Cardinal* tableau = c.Items().data();
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Capacity(), 20);
  c.Insert(0, 9);
  EXPECT_EQ(c.Items().data(), tableau);
  EXPECT_EQ(c.Capacity(), 20);
}

// The array grows when an insertion finds it full: the 21st item takes it from 20 to 31 and the
// 32nd from 31 to 47, both equal to the old capacity plus its half plus one (20 + 10 + 1, 31 + 15
// + 1).
TEST(CollectionTransactionnelle, CroissanceDuTableau) {
  TCollection_Transactionnelle<Cardinal> c;
  EXPECT_EQ(c.Capacity(), 0);
  c.Insert(0, 1);
  EXPECT_EQ(c.Capacity(), 20);
  for (int i = 1; i < 20; ++i) c.Insert(i, static_cast<Cardinal>(i));
  EXPECT_EQ(c.Capacity(), 20);
  c.Insert(0, 21);
  EXPECT_EQ(c.Capacity(), 31);
  for (int i = 21; i < 32; ++i) c.Insert(i, static_cast<Cardinal>(i));
  EXPECT_EQ(c.Capacity(), 47);
  // The vacated slot after a deletion is cleared.
  c.Delete(0);
  EXPECT_EQ(c.Count(), 31);
}

// Past 2 MiB the array moves to blocks of its own: every growth keeps the
// items, and such a block handed to the journal comes back on rollback.
TEST(CollectionTransactionnelle, GrandTableauGardeSesElements) {
  constexpr int32_t kNombre = 1'200'000;  // 4.8 MB: two growths past 2 MiB
  // Multiplying by an odd number modulo 2^32 never gives the same result twice, so every position
  // has its own value and a misplaced item shows.
  const auto valeur = [](int32_t i) { return static_cast<Cardinal>(i) * 2654435761u; };
  // The items are expected from index decalage on; what stands before them is only counted.
  const auto verifier = [&](const TCollection_Transactionnelle<Cardinal>& c, int32_t decalage) {
    ASSERT_EQ(c.Count(), kNombre + decalage);
    for (int32_t i = 0; i < kNombre; ++i) ASSERT_EQ(c[i + decalage], valeur(i)) << i;
  };
  TCollection_Transactionnelle<Cardinal> c;
  for (int32_t i = 0; i < kNombre; ++i) c.Insert(i, valeur(i));
  ASSERT_GT(static_cast<size_t>(c.Capacity()) * sizeof(Cardinal), size_t{2} << 20);
  // Such a block is used whole: the capacity fills its 2 MiB steps.
  EXPECT_EQ(static_cast<size_t>(c.Capacity()) * sizeof(Cardinal) % (size_t{2} << 20), 0u);
  verifier(c, 0);

  c.InitTrans();
  c.Insert(0, 7);  // shifts the whole array
  verifier(c, 1);
  c.Clear();  // the large block goes to the journal
  // The complement differs from the old value at every position, so a rollback that left this new
  // array in place could not pass.
  for (int32_t i = 0; i < kNombre; ++i) c.Insert(i, ~valeur(i));
  c.SetItem(kNombre / 2, 1);
  // Two things are undone: the backup brings back the array as it was at the Clear, with 7 in
  // front, then the earlier insertion is reversed and the count returns to kNombre.
  c.Rollback();
  verifier(c, 0);
}

TEST(CollectionTransactionnelle, SauvegardesCompteesEtTableauRemisALaFin) {
  TCollection_Transactionnelle<Cardinal> c;
  c.Insert(0, 1);
  c.InitTrans();
  // Inside a transaction the array itself goes to the journal as the backup, leaving the
  // collection with no array and a capacity of zero.
  c.Clear();
  EXPECT_EQ(c.Capacity(), 0);
  EXPECT_EQ(c.Items().data(), nullptr);
  ASSERT_EQ(c.Journal()->NbBackups(), 1);
  c.Insert(0, 2);
  c.InitTrans();
  c.Insert(1, 3);
  // The second backup holds [2,3], the content built since the first Clear.
  c.Clear();
  EXPECT_EQ(c.Journal()->NbBackups(), 2);
  c.Commit();
  // The inner backup is released at once: the outer one restores everything.
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  EXPECT_EQ(c.Journal()->NbTrans(), 1);
  c.Rollback();
  EXPECT_EQ(c.Journal(), nullptr);
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c[0], 1u);
}

// After a Clear the backup alone can restore the content, so later changes in the same transaction
// add no record: the last one stays the same. The content goes through [2], [2,3], [3,2], [4,2]
// and ends as [4].
TEST(CollectionTransactionnelle, RienNEstJournaliseSousUneSauvegarde) {
  TCollection_Transactionnelle<Cardinal> c;
  c.InitTrans();
  c.Insert(0, 1);
  c.Clear();
  const TOpRollback sauvegarde = c.Journal()->Op();
  c.Insert(0, 2);
  c.Insert(1, 3);
  c.MoveItem(0, 1);
  c.SetItem(0, 4);
  c.Delete(1);
  EXPECT_EQ(c.Journal()->Op(), sauvegarde);
  EXPECT_EQ(c.Journal()->NbElemsAlloues(), 2);  // the Insert before the Clear, and the backup
  c.Commit();
  EXPECT_EQ(c.Journal(), nullptr);
  ASSERT_EQ(c.Count(), 1);
  EXPECT_EQ(c[0], 4u);
}

TEST(EnsembleTransactionnel, OrdreNonSigneSansDoublons) {
  TEnsemble_Transactionnel e;
  EXPECT_FALSE(e.Remove(1));
  // Values from 0x80000000 up are negative when read as signed, and a signed comparison would
  // wrongly place them before 1.
  for (Cardinal v : {5u, 0x80000000u, 1u, 0xFFFFFFFFu, 0x7FFFFFFFu, 3u}) EXPECT_TRUE(e.Add(v));
  const std::vector<Cardinal> attendu = {1, 3, 5, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  EXPECT_EQ(std::vector<Cardinal>(e.begin(), e.end()), attendu);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(e.GetVal(i), attendu[static_cast<size_t>(i)]);

  e.InitTrans();
  // An Add of a value already there and a Remove of an absent one must leave no record, so the
  // last record is compared after them.
  const TOpRollback avant = e.Journal()->Op();
  EXPECT_FALSE(e.Add(5));
  EXPECT_FALSE(e.Add(0xFFFFFFFF));
  EXPECT_EQ(e.Journal()->Op(), avant);
  EXPECT_FALSE(e.Remove(4));
  EXPECT_EQ(e.Journal()->Op(), avant);

  EXPECT_TRUE(e.RemoveValue(0x80000000));
  EXPECT_TRUE(e.Add(2));
  EXPECT_TRUE(e.Remove(1));
  EXPECT_EQ(std::vector<Cardinal>(e.begin(), e.end()), (std::vector<Cardinal>{2, 3, 5, 0x7FFFFFFF, 0xFFFFFFFF}));
  e.Rollback();
  EXPECT_EQ(std::vector<Cardinal>(e.begin(), e.end()), attendu);
}

TEST(EnsembleTransactionnel, AleatoireContreUnEnsembleTrie) {
  std::mt19937 alea(7);
  TEnsemble_Transactionnel e;
  std::vector<std::vector<Cardinal>> instantanes;
  std::vector<Cardinal> oracle;
  for (int pas = 0; pas < 5000; ++pas) {
    // There are 64 possible values, so repeated adds and successful removals are frequent. The
    // largest, 63 * 0x04000001 = 0xFC00003F, does not overflow, and those from a draw of 32 up lie
    // above the signed range.
    const Cardinal v = alea() % 64 * 0x04000001u;  // spread across the whole unsigned range
    const unsigned r = alea() % 100;
    if (r < 45) {
      // The same search gives both the expected answer and the place that keeps the oracle sorted.
      // The answer is taken before the insertion, which invalidates the iterator.
      const auto it = std::lower_bound(oracle.begin(), oracle.end(), v);
      const bool absent = it == oracle.end() || *it != v;
      if (absent) oracle.insert(it, v);
      ASSERT_EQ(e.Add(v), absent);
    } else if (r < 85) {
      const auto it = std::lower_bound(oracle.begin(), oracle.end(), v);
      const bool present = it != oracle.end() && *it == v;
      if (present) oracle.erase(it);
      ASSERT_EQ(e.Remove(v), present);
    } else if (r < 87) {
      e.Clear();
      oracle.clear();
    } else if (r < 93 && instantanes.size() < 3) {
      e.InitTrans();
      instantanes.push_back(oracle);
    } else if (!instantanes.empty()) {
      if (r % 2) {
        e.Commit();
      } else {
        e.Rollback();
        oracle = instantanes.back();
      }
      // Both outcomes drop the snapshot; a rollback has already copied it back.
      instantanes.pop_back();
    }
    ASSERT_EQ(std::vector<Cardinal>(e.begin(), e.end()), oracle) << "pas " << pas;
  }
}

TEST(JournalRollback, CopieGardeeEtRoutineDeLiberation) {
  // A copy kept by AddRestore leaves the collection as it is; it is freed
  // with the journal (a leak shows under ASan).
  TJournalRollbackCollection j(16);
  j.InitNewTrans();
  int32_t count = 3;
  int32_t capacite = 4;
  Cardinal donnees[4] = {1, 2, 3, 0};
  void* p = donnees;
  // A non-zero element size asks for a copy, so the caller keeps its array. The size 0 used
  // further down hands the array over and sets the caller's pointer to null.
  j.AddRestore(count, capacite, p, sizeof(Cardinal));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(p, static_cast<void*>(donnees));
  EXPECT_EQ(j.NbBackups(), 1);
  ASSERT_EQ(j.Op()->Genre, opRestore);
  EXPECT_EQ(j.Op()->Restauration().Count, 3);
  // Compares 12 bytes, the three items in use at 4 bytes each; the fourth slot is spare capacity.
  EXPECT_EQ(std::memcmp(j.Op()->Restauration().Contenu, donnees, 12), 0);
  // No record is given for a change made after the backup, which already covers it.
  EXPECT_EQ(j.AddOp(opInsert), nullptr);

  // The release routine, when set, is called once per kept content.
  std::vector<void*> liberes;
  void* garde = nullptr;
  {
    // The routine frees the content itself, with the counterpart of the malloc below. It writes to
    // a list declared outside the block because it runs when the journal is destroyed at the end
    // of it.
    TJournalRollbackCollection k(16, [&liberes](void* c) {
      liberes.push_back(c);
      std::free(c);
    });
    // Two levels are needed to see both answers of Valider: false while an enclosing transaction
    // remains, true for the outermost.
    k.InitNewTrans();
    k.InitNewTrans();
    int32_t n = 1;
    int32_t cap = 1;
    void* tableau = std::malloc(4);
    garde = tableau;
    k.AddRestore(n, cap, tableau, 0);
    EXPECT_EQ(tableau, nullptr);
    // The enclosing transaction takes the backup over.
    EXPECT_FALSE(k.Valider());
    EXPECT_EQ(k.NbBackups(), 1);
    EXPECT_EQ(k.TransactionCourante()->FullBackup, k.Op());
    // The outermost commit leaves the release to the journal's end.
    EXPECT_TRUE(k.Valider());
    EXPECT_TRUE(liberes.empty());
  }
  EXPECT_EQ(liberes, std::vector<void*>{garde});
}

#ifndef NDEBUG
// Built only without NDEBUG. Each statement runs in a child process, which the "threadsafe" style
// starts by running the test program again, and the message is searched for in its error output.
TEST(CollectionTransactionnelleMauvaisUsage, ValiderOuAnnulerSansTransaction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TEnsemble_Transactionnel e;
        e.Commit();
      },
      "commit without an open transaction");
  EXPECT_DEATH(
      {
        TEnsemble_Transactionnel e;
        e.InitTrans();
        e.Rollback();
        e.Rollback();
      },
      "rollback without an open transaction");
}
#endif

}  // namespace
}  // namespace orvane
