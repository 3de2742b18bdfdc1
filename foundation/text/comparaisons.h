// Three-way comparisons that sort orders chain. Each sets r negative, zero or
// positive and returns true when the values differ, so that a sort compares
// its first key and goes on to the next only when the first returns false:
//
//   int32_t r;
//   if (!ComparerChainesSansCasse(a.nom, b.nom, r)) ComparerEntiers(a.rang, b.rang, r);
//
// The linguistic ones follow the collation of the current regional settings
// (QLocale()), through ICU, or the interceptor of locale-aware comparisons
// when one is installed (intercepteur_compare_string.h). Thread-safe.
#pragma once

#include <QCollator>
#include <QFlags>
#include <QStringView>

#include <cstdint>

namespace orvane {

// The options of a linguistic comparison.
enum TCompareOption : uint16_t {
  coLingIgnoreCase = 1 << 0,
  coLingIgnoreDiacritic = 1 << 1,
  coIgnoreCase = 1 << 2,
  coIgnoreKanaType = 1 << 3,
  coIgnoreNonSpace = 1 << 4,
  coIgnoreSymbols = 1 << 5,
  coIgnoreWidth = 1 << 6,
  coLingCasing = 1 << 7,
  coDigitAsNumbers = 1 << 8,
  coStringSort = 1 << 9,
};
Q_DECLARE_FLAGS(TCompareOptions, TCompareOption)

// -1, 0, 1.
bool ComparerEntiers(int32_t a, int32_t b, int32_t& r);
// a - b, from -255 to 255.
bool ComparerOctets(uint8_t a, uint8_t b, int32_t& r);
bool ComparerCardinaux(uint32_t a, uint32_t b, int32_t& r);
bool ComparerEntiers64(int64_t a, int64_t b, int32_t& r);
// False before True.
bool ComparerBooleens(bool a, bool b, int32_t& r);
// The first differing byte, unsigned, decides: -1 or 1; 0 when all equal.
bool ComparerBlocsOctets(const void* a, const void* b, qsizetype longueur, int32_t& r);
// The linguistic comparison ignoring case: -1, 0, 1.
bool ComparerChainesSansCasse(QStringView a, QStringView b, int32_t& r);
// The linguistic comparison, case-sensitive: -1, 0, 1.
bool ComparerChaines(QStringView a, QStringView b, int32_t& r);
// 0 when equal, else -1 when a < b, else 1 (so a NaN on either side gives 1).
bool ComparerReels(double a, double b, int32_t& r);
// The total order of doubles: NaNs with the sign bit set, -infinity, finite
// numbers (-0 equal to 0), +infinity, NaNs without the sign bit; two NaNs of
// one sign by their bit patterns (ascending when positive, descending when
// negative); the same pattern is always equal.
bool ComparerReelsOrdreTotal(double a, double b, int32_t& r);

// The linguistic comparison ignoring case and accents (-1, 0, 1): the string
// comparer of sort indexes.
int32_t ComparerChainesSansCasseNiAccents(QStringView a, QStringView b);

// The sort key of a text, for sorts of many rows: computed once per row,
// two keys compare as their texts do under the comparison that made them,
// in the regional settings current when they were made (keep the keys of
// one sort together). Comparing keys is a comparison of bytes.
class TCleTri {
 public:
  TCleTri(const QCollator& collateur, QStringView texte);
  // -1, 0, 1.
  int32_t Comparer(const TCleTri& autre) const;

 private:
  bool vide_;
  QCollatorSortKey cle_;
};
// Whether sort keys stand for the comparisons in the current regional
// settings: not in the C locale, whose keys follow the code points, nor
// while an interceptor answers the comparisons.
bool ClesTriFiables();
// The key of ComparerChainesSansCasse.
TCleTri CleTriSansCasse(QStringView texte);
// The key of ComparerChainesSansCasseNiAccents.
TCleTri CleTriSansCasseNiAccents(QStringView texte);

}  // namespace orvane

Q_DECLARE_OPERATORS_FOR_FLAGS(orvane::TCompareOptions)
