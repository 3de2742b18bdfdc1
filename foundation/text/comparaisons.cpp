#include "foundation/text/comparaisons.h"

#include "foundation/base/intercepteur_compare_string.h"
#include "foundation/base/locale_courante.h"
#include "foundation/text/normalisation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace orvane {

namespace {

template <class T>
bool Trois(T a, T b, int32_t& r) {
  r = a < b ? -1 : (b < a ? 1 : 0);
  return r != 0;
}

int32_t Signe(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

constexpr char16_t kFinRangs = 0x0250;
constexpr char16_t kPremierImprimable = 0x20;
constexpr char16_t kDernierImprimable = 0x7E;

// The comparison ignoring case and accents without the collator, where it
// gives the collator's answer: in languages whose collation keeps the
// printable ASCII characters one collation element each, without
// contraction, case aside. Each character below U+0250 whose accent-free
// form is printable ASCII has the rank of that form; two texts of such
// characters compare rank by rank, the shorter first when one begins the
// other. The ranks come from the collator itself and are checked against
// it on every text of one and two printable characters.
class TRangsSansAccents {
 public:
  // Undecided: a character outside the ranks, the collator answers.
  static constexpr int32_t kIndecis = 2;

  // Without ranks (every comparison undecided) unless the language and the
  // checks allow them.
  TRangsSansAccents(const QCollator& insensible, const QLocale& locale) {
    if (LangueSansContraction(locale.language()) && Classer(insensible) && Verifier(insensible)) {
      for (char16_t c = 0; c < kFinRangs; ++c) {
        const char16_t sans = LettreLatineSansAccent(c);
        tous_[c] = sans >= kPremierImprimable && sans <= kDernierImprimable ? ascii_[sans] : uint8_t{0};
      }
    }
  }

  // -1, 0, 1, or kIndecis.
  int32_t Comparer(QStringView a, QStringView b) const {
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    const qsizetype n = na < nb ? na : nb;
    int32_t r = 0;
    qsizetype i = 0;
    for (; i < n; ++i) {
      const uint8_t rx = Rang(x[i]);
      const uint8_t ry = Rang(y[i]);
      if (rx == 0 || ry == 0) return kIndecis;
      if (rx != ry) {
        r = rx < ry ? -1 : 1;
        ++i;
        break;
      }
    }
    // The answer stands only when both texts are ranked to their ends.
    for (qsizetype j = i; j < na; ++j)
      if (Rang(x[j]) == 0) return kIndecis;
    for (qsizetype j = i; j < nb; ++j)
      if (Rang(y[j]) == 0) return kIndecis;
    if (r == 0) r = na < nb ? -1 : (na > nb ? 1 : 0);
    return r;
  }

 private:
  uint8_t Rang(char16_t c) const { return c < kFinRangs ? tous_[c] : uint8_t{0}; }

  // Languages whose collation tailors no printable ASCII character.
  static bool LangueSansContraction(QLocale::Language langue) {
    switch (langue) {
      case QLocale::C:
      case QLocale::English:
      case QLocale::French:
      case QLocale::German:
      case QLocale::Italian:
      case QLocale::Portuguese:
      case QLocale::Dutch:
      case QLocale::Spanish: return true;
      default: return false;
    }
  }

  static int Ordre(const QCollator& collateur, QStringView a, QStringView b) { return Signe(collateur.compare(a, b)); }

  // The ranks of the printable characters, from 1, equal for characters
  // the collator finds equal.
  bool Classer(const QCollator& insensible) {
    std::vector<char16_t> ordre;
    for (char16_t c = kPremierImprimable; c <= kDernierImprimable; ++c) ordre.push_back(c);
    std::stable_sort(ordre.begin(), ordre.end(), [&](char16_t a, char16_t b) {
      return Ordre(insensible, QStringView(&a, 1), QStringView(&b, 1)) < 0;
    });
    uint8_t rang = 1;
    ascii_[ordre[0]] = rang;
    for (size_t i = 1; i < ordre.size(); ++i) {
      const int r = Ordre(insensible, QStringView(&ordre[i - 1], 1), QStringView(&ordre[i], 1));
      if (r > 0) return false;
      if (r < 0) ++rang;
      ascii_[ordre[i]] = rang;
    }
    return true;
  }

  // Every text of one and two printable characters, in the order of the
  // ranks: the collator agrees on each neighbouring pair, so on all pairs.
  bool Verifier(const QCollator& insensible) const {
    // A text as its first character in the high byte, its second (or 0) in the low one.
    std::vector<uint16_t> textes;
    for (char16_t a = kPremierImprimable; a <= kDernierImprimable; ++a) {
      textes.push_back(static_cast<uint16_t>(a << 8));
      for (char16_t b = kPremierImprimable; b <= kDernierImprimable; ++b)
        textes.push_back(static_cast<uint16_t>(a << 8 | b));
    }
    const auto predit = [this](uint16_t x, uint16_t y) {
      if (ascii_[x >> 8] != ascii_[y >> 8]) return ascii_[x >> 8] < ascii_[y >> 8] ? -1 : 1;
      const uint8_t sx = ascii_[x & 0xFF];
      const uint8_t sy = ascii_[y & 0xFF];
      return sx < sy ? -1 : (sx > sy ? 1 : 0);
    };
    std::sort(textes.begin(), textes.end(), [&](uint16_t x, uint16_t y) { return predit(x, y) < 0; });
    const auto vue = [](uint16_t t, std::array<char16_t, 2>& c) {
      c = {static_cast<char16_t>(t >> 8), static_cast<char16_t>(t & 0xFF)};
      return QStringView(c.data(), c[1] ? 2 : 1);
    };
    std::array<char16_t, 2> x{};
    std::array<char16_t, 2> y{};
    for (size_t i = 1; i < textes.size(); ++i)
      if (Ordre(insensible, vue(textes[i - 1], x), vue(textes[i], y)) != predit(textes[i - 1], textes[i])) return false;
    return true;
  }

  std::array<uint8_t, kDernierImprimable + 1> ascii_{};
  std::array<uint8_t, kFinRangs> tous_{};
};

// The collators of the current regional settings, one set per thread (a
// collator is not thread-safe), rebuilt when the settings change.
struct Collateurs {
  // The count first: a change after it is seen at the next use.
  uint64_t generation = GenerationLocaleCourante();
  QLocale locale;
  QCollator sensible{locale};
  QCollator insensible{locale};

  Collateurs() {
    sensible.setCaseSensitivity(Qt::CaseSensitive);
    insensible.setCaseSensitivity(Qt::CaseInsensitive);
  }

  // Made at the first comparison ignoring accents.
  const TRangsSansAccents& RangsSansAccents() {
    if (!rangs_) [[unlikely]]
      rangs_ = std::make_unique<TRangsSansAccents>(insensible, locale);
    return *rangs_;
  }

 private:
  std::unique_ptr<TRangsSansAccents> rangs_;
};

Collateurs& CollateursCourants() {
  thread_local Collateurs collateurs;
  if (collateurs.generation != GenerationLocaleCourante()) [[unlikely]]
    collateurs = Collateurs();
  VerifierLocaleSuivie(collateurs.locale);
  return collateurs;
}

// The class of a double in the total order, lowest first.
int ClasseReel(double v, uint64_t bits) {
  if (std::isnan(v)) return (bits >> 63) ? 0 : 4;
  if (std::isinf(v)) return v < 0 ? 1 : 3;
  return 2;
}

}  // namespace

bool ComparerEntiers(int32_t a, int32_t b, int32_t& r) { return Trois(a, b, r); }

bool ComparerOctets(uint8_t a, uint8_t b, int32_t& r) {
  r = static_cast<int32_t>(a) - static_cast<int32_t>(b);
  return r != 0;
}

bool ComparerCardinaux(uint32_t a, uint32_t b, int32_t& r) { return Trois(a, b, r); }

bool ComparerEntiers64(int64_t a, int64_t b, int32_t& r) { return Trois(a, b, r); }

bool ComparerBooleens(bool a, bool b, int32_t& r) { return Trois<unsigned>(a, b, r); }

bool ComparerBlocsOctets(const void* a, const void* b, qsizetype longueur, int32_t& r) {
  r = longueur > 0 ? Signe(std::memcmp(a, b, static_cast<size_t>(longueur))) : 0;
  return r != 0;
}

bool ComparerChainesSansCasse(QStringView a, QStringView b, int32_t& r) {
  if (ComparaisonInterceptee(a, b, kNormIgnoreCase, r)) return r != 0;
  r = Signe(CollateursCourants().insensible.compare(a, b));
  return r != 0;
}

bool ComparerChaines(QStringView a, QStringView b, int32_t& r) {
  if (ComparaisonInterceptee(a, b, 0, r)) return r != 0;
  r = Signe(CollateursCourants().sensible.compare(a, b));
  return r != 0;
}

bool ComparerReels(double a, double b, int32_t& r) {
  r = a == b ? 0 : (a < b ? -1 : 1);
  return r != 0;
}

bool ComparerReelsOrdreTotal(double a, double b, int32_t& r) {
  const auto ba = std::bit_cast<uint64_t>(a);
  const auto bb = std::bit_cast<uint64_t>(b);
  r = 0;
  if (ba != bb) {
    const int ca = ClasseReel(a, ba);
    const int cb = ClasseReel(b, bb);
    if (ca != cb) {
      r = ca < cb ? -1 : 1;
    } else if (ca == 2) {
      Trois(a, b, r);
    } else if (ca == 4) {
      Trois(ba, bb, r);
    } else if (ca == 0) {
      Trois(bb, ba, r);
    }
  }
  return r != 0;
}

namespace {

// Four code units at a time, then the rest one by one.
bool EstAscii(QStringView texte) {
  const auto* p = reinterpret_cast<const char16_t*>(texte.data());
  const qsizetype n = texte.size();
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t quatre;
    std::memcpy(&quatre, p + i, sizeof quatre);
    if (quatre & 0xFF80FF80FF80FF80u) return false;
  }
  for (; i < n; ++i)
    if (p[i] >= 0x80) return false;
  return true;
}

// A text without its accents, kept on the stack for Latin texts: a view of
// the text itself when it has none to lose (plain ASCII).
class TSansAccents {
 public:
  explicit TSansAccents(QStringView texte) {
    if (EstAscii(texte)) {
      vue_ = texte;
    } else if (SupprimerAccentsLatins(texte, latin_)) {
      vue_ = QStringView(latin_.data(), latin_.size());
    } else {
      general_ = SupprimerAccents(texte);
      vue_ = general_;
    }
  }
  QStringView Vue() const { return vue_; }

 private:
  QVarLengthArray<char16_t, 64> latin_;
  QString general_;
  QStringView vue_;
};

}  // namespace

int32_t ComparerChainesSansCasseNiAccents(QStringView a, QStringView b) {
  if (int32_t r; ComparaisonInterceptee(a, b, kNormIgnoreCase | kNormIgnoreNonSpace, r)) return r;
  Collateurs& collateurs = CollateursCourants();
  if (const int32_t r = collateurs.RangsSansAccents().Comparer(a, b); r != TRangsSansAccents::kIndecis) return r;
  const QCollator& collateur = collateurs.insensible;
  const TSansAccents x(a);
  const TSansAccents y(b);
  return Signe(collateur.compare(x.Vue(), y.Vue()));
}

TCleTri::TCleTri(const QCollator& collateur, QStringView texte)
    : vide_(texte.isEmpty()), cle_(collateur.sortKey(texte.toString())) {}

int32_t TCleTri::Comparer(const TCleTri& autre) const {
  // As the collator compares: an empty text before any other.
  if (vide_ || autre.vide_) return static_cast<int32_t>(autre.vide_) - static_cast<int32_t>(vide_);
  return Signe(cle_.compare(autre.cle_));
}

bool ClesTriFiables() {
  // An installed interceptor orders texts its own way: no key stands for it.
  return !IntercepteurCompareString() && CollateursCourants().locale != QLocale::c();
}

TCleTri CleTriSansCasse(QStringView texte) { return TCleTri(CollateursCourants().insensible, texte); }

TCleTri CleTriSansCasseNiAccents(QStringView texte) {
  return TCleTri(CollateursCourants().insensible, TSansAccents(texte).Vue());
}

}  // namespace orvane
