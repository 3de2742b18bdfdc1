/*
 * Checks three small value types: numbers written as digits, letters or Roman numerals, sets of
 * cycles held as bits of a 64-bit integer, and marks whose reserved values must sort among
 * ordinary ones. The tests share no state; the tables sit mostly on limits, where a change is
 * likeliest to break something.
 */
#include "foundation/containers/ensemble.h"
#include "foundation/values/domaine.h"
#include "foundation/values/note.h"
#include "foundation/values/numerotation.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace orvane {
namespace {

TEST(Numerotation, Styles) {
  struct Cas {
    int32_t valeur;
    TypeNumerotation format;
    QString attendu;
  };
  // Letters count without a zero: Z is 26, AA is 27, and 703 is AAA because 676 + 26 + 1 = 703.
  // 65537 gives the same letter as 1. Roman numerals cover 1 to 999, and outside that range the
  // text is empty.
  const std::vector<Cas> cas = {
      {0, n123, u"0"_qs},
      {-12, n123, u"-12"_qs},
      {0, nABC, QString()},
      {1, nABC, u"A"_qs},
      {26, nABC, u"Z"_qs},
      {27, nABC, u"AA"_qs},
      {52, nABC, u"AZ"_qs},
      {53, nABC, u"BA"_qs},
      {702, nABC, u"ZZ"_qs},
      {703, nABC, u"AAA"_qs},
      {65536 + 1, nABC, u"A"_qs},
      {0, NRoman, QString()},
      {1, NRoman, u"I"_qs},
      {4, NRoman, u"IV"_qs},
      {9, NRoman, u"IX"_qs},
      {14, NRoman, u"XIV"_qs},
      {40, NRoman, u"XL"_qs},
      {90, NRoman, u"XC"_qs},
      {388, NRoman, u"CCCLXXXVIII"_qs},
      {499, NRoman, u"CDXCIX"_qs},
      {944, NRoman, u"CMXLIV"_qs},
      {999, NRoman, u"CMXCIX"_qs},
      {1000, NRoman, QString()},
      {-5, NRoman, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.valeur << " / " << static_cast<int>(c.format));
    EXPECT_EQ(TNumerotation::IntToTypeNumerotation(c.valeur, c.format), c.attendu);
  }
}

// The cast lets a test pass numbers that are not cycles, such as 0 and 63.
TypeDomaine Domaine(std::initializer_list<int> cycles) {
  TypeDomaine d;
  for (int c : cycles) d.AjouterCycle(static_cast<TypeNumeroCycle>(c));
  return d;
}

TEST(Domaine, TexteParPlages) {
  TypeDomaine tous;
  for (int c = 1; c <= 62; ++c) tous.AjouterCycle(static_cast<TypeNumeroCycle>(c));
  struct Cas {
    const char* nom;
    TypeDomaine domaine;
    QString attendu;
  };
  // Consecutive cycles are joined as first..last, even when there are just two. Cycle n is bit n,
  // so bit 7 prints as 7, while bits 0 and 63 stand for no cycle.
  const std::vector<Cas> cas = {
      {"vide", TypeDomaine{}, u"[]"_qs},
      {"plage et isolé", Domaine({1, 2, 3, 5}), u"[1..3,5]"_qs},
      {"plage de deux", Domaine({3, 4}), u"[3..4]"_qs},
      {"dernier cycle", Domaine({62}), u"[62]"_qs},
      {"tous", tous, u"[1..62]"_qs},
      {"bits 0 et 63 ignorés", TypeDomaine{(uint64_t{1} << 63) | 1 | (uint64_t{1} << 7)}, u"[7]"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.domaine.ToString(), c.attendu);
  }
  EXPECT_FALSE(Domaine({0, 63}).Contient(0));
  // Adding 0 or 63 is ignored rather than stored, so the mask stays 0.
  EXPECT_EQ(Domaine({0, 63}).Valeur, 0u);
}

TEST(Domaine, ComparaisonNonSignee) {
  // The masks compare as integers: cycle 1 alone is 2, cycles 1 and 2 together are 6, and bit 62
  // outweighs both.
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({62}), Domaine({1})), 1);
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({1}), Domaine({1, 2})), -1);
  EXPECT_EQ(TypeDomaine::Comparer(Domaine({4}), Domaine({4})), 0);
}

TEST(Note, EnsemblesDeNotesPlacentLesNotesReservees) {
  const TCompareTypeNote comparateur;
  EXPECT_EQ(comparateur.Compare(NoteReservee(0), 0.0), 0);
  EXPECT_EQ(comparateur.Compare(NoteReservee(1), -0.5), 1);
  EXPECT_EQ(comparateur.Compare(NoteReservee(2), 1e300), 1);
  // Reserved mark 2 ties with plus infinity, above every finite mark, and only a positive NaN such
  // as the one below ranks higher.
  EXPECT_EQ(comparateur.Compare(NoteReservee(2), std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(comparateur.Compare(std::numeric_limits<double>::quiet_NaN(), NoteReservee(2)), 1);

  // Given out of order on purpose: the set sorts its elements as it is built.
  TypeEnsemble<TypeNote> notes{NoteReservee(2), 12.5, -1.0, NoteReservee(1), 3.0};
  ASSERT_EQ(notes.Count(), 5);
  EXPECT_EQ(notes[0].Valeur, -1.0);
  // The bit pattern is compared because it identifies a reserved mark, whereas the comparator can
  // rank it equal to an ordinary number.
  EXPECT_EQ(std::bit_cast<uint64_t>(notes[1].Valeur), kMotifsNotesReservees[1]);
  EXPECT_EQ(notes[2].Valeur, 3.0);
  EXPECT_EQ(notes[3].Valeur, 12.5);
  EXPECT_EQ(std::bit_cast<uint64_t>(notes[4].Valeur), kMotifsNotesReservees[2]);
  // the reserved mark 0 sorts with the marks 0: the set keeps one of them
  EXPECT_FALSE(notes.Add(0.0));
}

}  // namespace
}  // namespace orvane
