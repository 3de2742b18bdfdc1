/*
 * Compares a merge sort with the standard stable sort on many shapes and sizes of input, then
 * looks at what the result alone does not show. Elements carry their starting index, so an equal
 * result also proves that equal keys kept their order. Other tests count the comparisons, check
 * that a wrong range is refused before anything moves, and use comparers that answer at random or
 * throw part way.
 */
#include "tables/tri_fusion_articles.h"

#include "foundation/base/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// An element: a key that the sort compares and its starting index, which
// tells whether equal keys kept their order.
using Paire = std::pair<int32_t, int32_t>;

// Compares instead of subtracting: the random keys span the whole int32_t range, where a
// difference could overflow.
int32_t ComparerCles(const Paire& a, const Paire& b) { return a.first < b.first ? -1 : (a.first > b.first ? 1 : 0); }

std::vector<Paire> Indexer(const std::vector<int32_t>& cles) {
  std::vector<Paire> v;
  v.reserve(cles.size());
  // The index is not seen by the comparer but is part of the pair's equality, so a swap of equal
  // keys makes the final comparison fail.
  for (size_t i = 0; i < cles.size(); ++i) v.emplace_back(cles[i], static_cast<int32_t>(i));
  return v;
}

// --- Against std::stable_sort ---

struct Motif {
  const char* nom;
  // Must return exactly n keys, n = 0 included; patterns that need no chance ignore the generator.
  std::vector<int32_t> (*cles)(int32_t n, std::mt19937& alea);
};

const Motif kMotifs[] = {
    {"aleatoire",
     [](int32_t n, std::mt19937& alea) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       for (int32_t& x : v) x = static_cast<int32_t>(alea());
       return v;
     }},
    {"trie",
     [](int32_t n, std::mt19937&) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
       return v;
     }},
    {"inverse",
     [](int32_t n, std::mt19937&) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = n - i;
       return v;
     }},
    {"inverse_par_paliers",  // descending with equal neighbours
     [](int32_t n, std::mt19937&) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       // Gives steps of equal keys: for n = 7, the keys are 2, 2, 1, 1, 1, 0, 0. Reversing such a
       // stretch as a whole would turn the equal keys around, which the stability check would
       // show.
       for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = (n - i) / 3;
       return v;
     }},
    {"dents_de_scie",
     [](int32_t n, std::mt19937& alea) {
       // At least 1, so the divisions below never meet a zero.
       const int32_t dent = 1 + static_cast<int32_t>(alea() % 300);
       std::vector<int32_t> v(static_cast<size_t>(n));
       // Climbs and descends in turn: with dent = 3 the keys run 0, 1, 2, 3, 2, 1, 0, 1, 2, which
       // gives many short runs in both directions.
       for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = (i / dent) % 2 ? dent - i % dent : i % dent;
       return v;
     }},
    {"peu_de_valeurs",
     [](int32_t n, std::mt19937& alea) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       for (int32_t& x : v) x = static_cast<int32_t>(alea() % 4);
       return v;
     }},
    {"presque_trie",
     [](int32_t n, std::mt19937& alea) {
       std::vector<int32_t> v(static_cast<size_t>(n));
       for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
       // Makes one swap per fifty elements plus one, 21 for n = 1000. The test on n keeps the
       // modulo away from 0 for an empty input.
       for (int32_t k = 0; k < n / 50 + 1 && n > 1; ++k)
         std::swap(v[alea() % static_cast<uint32_t>(n)], v[alea() % static_cast<uint32_t>(n)]);
       return v;
     }},
};

TEST(TMergeSort, CommeStableSort) {
  // One generator serves all the cases, so the keys of a case depend on those drawn before it;
  // adding a pattern or a size changes the later ones.
  std::mt19937 alea(1234);
  for (const Motif& motif : kMotifs) {
    for (const int32_t n : {0, 1, 2, 3, 31, 32, 33, 64, 257, 1000, 4099, 20000, 100000}) {
      std::vector<Paire> v = Indexer(motif.cles(n, alea));
      std::vector<Paire> attendu = v;
      std::stable_sort(attendu.begin(), attendu.end(),
                       [](const Paire& a, const Paire& b) { return a.first < b.first; });
      TMergeSort<Paire>::Sort(v, ComparerCles);
      ASSERT_EQ(v, attendu) << motif.nom << " n=" << n;
    }
  }
}

TEST(TMergeSort, TrieUnePlageSeulement) {
  std::mt19937 alea(7);
  std::vector<Paire> v = Indexer(kMotifs[0].cles(5000, alea));
  std::vector<Paire> attendu = v;
  std::stable_sort(attendu.begin() + 1000, attendu.begin() + 4000,
                   [](const Paire& a, const Paire& b) { return a.first < b.first; });
  TMergeSort<Paire>::SortRange(v, 1000, 4000, ComparerCles);
  // Compares the whole vector, so anything moved before 1000 or from 4000 on also fails; the upper
  // bound is exclusive.
  EXPECT_EQ(v, attendu);
}

// --- Bounds ---

TEST(TMergeSort, BornesRefuseesAvantToutDeplacement) {
  struct Cas {
    int32_t lo;
    int32_t hi;
    const char* message;  // nullptr: accepted
  };
  // The vector has ten elements: 11 is one too many, while 10 is accepted as an end, and so is the
  // empty range 4..4.
  const Cas cas[] = {
      {3, 2, "fromIndex > toIndex"},
      {-1, 2, "fromIndex < 0"},
      {0, 11, "toIndex > arrayLen"},
      {0, 10, nullptr},
      {4, 4, nullptr},
      {9, 10, nullptr},
  };
  for (const Cas& c : cas) {
    std::vector<int32_t> v{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    const std::vector<int32_t> avant = v;
    auto trier = [&] { TMergeSort<int32_t>::SortRange(v, c.lo, c.hi, [](int32_t a, int32_t b) { return a - b; }); };
    if (!c.message) {
      EXPECT_NO_THROW(trier()) << c.lo << ".." << c.hi;
      continue;
    }
    try {
      trier();
      ADD_FAILURE() << "accepted " << c.lo << ".." << c.hi;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().toStdString(), c.message);
    }
    // The start is in descending order, so any sorting done before the refusal would show here.
    EXPECT_EQ(v, avant);
  }
}

// --- Comparisons ---

TEST(TMergeSort, EntreeTrieeOuInverseeEnNMoinsUnComparaisons) {
  for (const bool inverse : {false, true}) {
    const int32_t n = 100000;
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = inverse ? n - i : i;
    int64_t comparaisons = 0;
    TMergeSort<int32_t>::Sort(v, [&](int32_t a, int32_t b) {
      ++comparaisons;
      return a < b ? -1 : (a > b ? 1 : 0);
    });
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    // Comparing each element with its neighbour once is enough to find a single run over the whole
    // input, and a descending run only has to be reversed, which needs no comparison.
    EXPECT_EQ(comparaisons, n - 1) << (inverse ? "inverse" : "trie");
  }
}

TEST(TMergeSort, LeGalopEviteLaFusionElementParElement) {
  // Two runs of 50000 that do not interleave: finding them costs 99999
  // comparisons; merging one element at a time would cost 50000 more, the
  // gallop a few dozen.
  const int32_t moitie = 50000;
  std::vector<int32_t> v;
  for (int32_t i = 0; i < moitie; ++i) v.push_back(moitie + i);
  for (int32_t i = 0; i < moitie; ++i) v.push_back(i);
  int64_t comparaisons = 0;
  TMergeSort<int32_t>::Sort(v, [&](int32_t a, int32_t b) {
    ++comparaisons;
    return a < b ? -1 : (a > b ? 1 : 0);
  });
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
  // The bound is 100100, which leaves about a hundred comparisons for the merge after the 99999
  // that find the runs.
  EXPECT_LT(comparaisons, 2 * moitie + 100);
}

// --- Faulty comparers ---

TEST(TMergeSort, ComparateurIncoherentLaisseUnePermutation) {
  for (const uint32_t graine : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    std::mt19937 alea(graine);
    std::vector<int32_t> v(20000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int32_t>(i);
    std::shuffle(v.begin(), v.end(), alea);
    const std::vector<int32_t> avant = v;
    try {
      // Answers -1, 0 or 1 at random whatever the elements. The sort may notice it and throw or
      // may finish; both are accepted as long as no element is lost or doubled.
      TMergeSort<int32_t>::Sort(v, [&](int32_t, int32_t) { return static_cast<int32_t>(alea() % 3) - 1; });
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!"_qs);
    }
    // The order cannot be predicted here, so both sides are sorted and only their contents are
    // compared.
    std::vector<int32_t> trie = v;
    std::sort(trie.begin(), trie.end());
    std::vector<int32_t> attendu = avant;
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(trie, attendu) << "graine " << graine;
  }
}

TEST(TMergeSort, ComparateurQuiLeveLibereLeTampon) {
  // Long runs need a merge buffer beyond the sort's own 256 elements; the
  // leak checker tells whether it was freed.
  for (const int64_t limite : {int64_t{100}, int64_t{40000}, int64_t{70000}}) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < 30000; ++i) v.push_back(2 * i);
    for (int32_t i = 0; i < 30000; ++i) v.push_back(2 * i + 1);
    int64_t comparaisons = 0;
    EXPECT_THROW(TMergeSort<int32_t>::Sort(v,
                                           [&](int32_t a, int32_t b) {
                                             if (++comparaisons > limite) throw Exception(u"arrêt"_qs);
                                             return a - b;
                                           }),
                 Exception)
        << limite;
  }
}

}  // namespace
}  // namespace orvane
