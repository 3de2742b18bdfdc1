/*
 * Compares the byte-wise radix sort with std::stable_sort on random keys whose varying bytes are
 * chosen by a mask.
 */
#include "foundation/containers/tri_radix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace orvane {
namespace {

// The place is the element's index before sorting. Equality covers it, so two equal keys that
// change places make the comparison fail.
struct Element {
  uint64_t cle;
  int32_t place;
  bool operator==(const Element&) const = default;
};

// Each case against a stable sort by key: equal keys keep their order.
TEST(TrierParCles, CommeUnTriStable) {
  struct Cas {
    const char* nom;
    size_t n;
    uint64_t masque;  // the bits the keys may hold
  };
  std::mt19937_64 alea(9);
  // The masks choose the number of passes. Mask 0 leaves nothing to sort; a single varying byte,
  // or the three of OctetsEpars, gives an odd number, so the result ends in the scratch array and
  // must be copied back. Eight passes end in the elements themselves.
  for (const Cas& c : std::vector<Cas>{{"Vide", 0, ~uint64_t{0}},
                                       {"Un", 1, ~uint64_t{0}},
                                       {"TousEgaux", 300, 0},
                                       {"OctetBas", 1000, 0xFF},
                                       {"OctetHautSeul", 1000, uint64_t{0xFF} << 56},
                                       {"OctetsEpars", 2000, 0x00F0000F00000F00},
                                       {"NombreusesEgalites", 3000, 0x7},
                                       {"Pleins", 5000, ~uint64_t{0}}}) {
    std::vector<Element> elements;
    for (size_t i = 0; i < c.n; ++i) elements.push_back({alea() & c.masque, static_cast<int32_t>(i)});
    std::vector<Element> attendu = elements;
    std::stable_sort(attendu.begin(), attendu.end(), [](const Element& a, const Element& b) { return a.cle < b.cle; });
    TrierParCles(std::span<Element>(elements), [](const Element& e) { return e.cle; });
    EXPECT_EQ(elements, attendu) << c.nom;
  }
}

}  // namespace
}  // namespace orvane
