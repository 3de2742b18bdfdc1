#include "foundation/text/comparaisons.h"

#include "foundation/base/intercepteur_compare_string.h"
#include "foundation/base/locale_courante.h"
#include "foundation/text/normalisation.h"

#include <QCollator>
#include <QLocale>

#include <bit>
#include <cmath>
#include <cstring>

namespace orvane {

namespace {

template <class T>
bool Trois(T a, T b, int32_t& r) {
  r = a < b ? -1 : (b < a ? 1 : 0);
  return r != 0;
}

int32_t Signe(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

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
  const QCollator& collateur = CollateursCourants().insensible;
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
