#include "foundation/crypto/grands_entiers.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace orvane {

namespace {

constexpr uint64_t kMaxMot = 0xFFFFFFFFu;

uint32_t Borne32(uint64_t v) { return static_cast<uint32_t>(std::min(v, kMaxMot)); }

// window (largeur limbs) − produit (c + 1 limbs) into difference; true when
// it borrows, that is when the product exceeds the window. A window of c
// limbs stands for c + 1 limbs whose top one is zero.
bool SoustraireFenetre(const uint32_t* fenetre, int32_t largeur, const uint32_t* produit, int32_t c,
                       uint32_t* difference) {
  bool emprunt = false;
  SoustraireEntiers(fenetre, produit, difference, largeur, emprunt);
  if (largeur == c) return emprunt || produit[c] != 0;
  return emprunt;
}

// ---- Montgomery arithmetic on 64-bit words, for odd moduli ----

__extension__ using Double = unsigned __int128;

struct Montgomery {
  const uint64_t* m;  // the modulus, k words, top word non-zero
  int32_t k;
  uint64_t mPrime;  // −m⁻¹ mod 2^64
  uint64_t* t;      // 2k words of scratch
};

// x ≥ m over k words (x holding one more word on top).
bool AuMoinsModulo(const uint64_t* x, uint64_t dessus, const uint64_t* m, int32_t k) {
  if (dessus != 0) return true;
  for (int32_t i = k - 1; i >= 0; --i)
    if (x[i] != m[i]) return x[i] > m[i];
  return true;
}

void SoustraireModulo(uint64_t* x, const uint64_t* m, int32_t k) {
  uint64_t emprunt = 0;
  for (int32_t i = 0; i < k; ++i) {
    const Double d = static_cast<Double>(x[i]) - m[i] - emprunt;
    x[i] = static_cast<uint64_t>(d);
    emprunt = static_cast<uint64_t>(d >> 64) & 1u;
  }
}

// r = a·b·2^(−64k) mod m, for a < 2^(64k) and b < m; r may be a or b.
void MultiplierMontgomery(const Montgomery& mg, const uint64_t* a, const uint64_t* b, uint64_t* r) {
  const int32_t k = mg.k;
  const uint64_t* m = mg.m;
  uint64_t* t = mg.t;
  std::memset(t, 0, sizeof(uint64_t) * static_cast<size_t>(k + 1));
  for (int32_t i = 0; i < k; ++i) {
    const uint64_t bi = b[i];
    Double p = static_cast<Double>(a[0]) * bi + t[0];
    uint64_t retenueProduit = static_cast<uint64_t>(p >> 64);
    const uint64_t q = static_cast<uint64_t>(p) * mg.mPrime;
    Double s = static_cast<Double>(q) * m[0] + static_cast<uint64_t>(p);
    uint64_t retenueReduction = static_cast<uint64_t>(s >> 64);
#pragma GCC unroll 4
    for (int32_t j = 1; j < k; ++j) {
      p = static_cast<Double>(a[j]) * bi + t[j] + retenueProduit;
      retenueProduit = static_cast<uint64_t>(p >> 64);
      s = static_cast<Double>(q) * m[j] + static_cast<uint64_t>(p) + retenueReduction;
      retenueReduction = static_cast<uint64_t>(s >> 64);
      t[j - 1] = static_cast<uint64_t>(s);
    }
    const Double haut = static_cast<Double>(t[k]) + retenueProduit + retenueReduction;
    t[k - 1] = static_cast<uint64_t>(haut);
    t[k] = static_cast<uint64_t>(haut >> 64);
  }
  // t < 2m: one subtraction at most.
  if (AuMoinsModulo(t, t[k], m, k)) SoustraireModulo(t, m, k);
  std::memcpy(r, t, sizeof(uint64_t) * static_cast<size_t>(k));
}

// r = a²·2^(−64k) mod m, for a < m: the cross products once and doubled,
// the squares added, then the reduction word by word.
void CarreMontgomery(const Montgomery& mg, const uint64_t* a, uint64_t* r) {
  const int32_t k = mg.k;
  const uint64_t* m = mg.m;
  uint64_t* t = mg.t;
  std::memset(t, 0, sizeof(uint64_t) * static_cast<size_t>(2 * k));
  for (int32_t i = 0; i + 1 < k; ++i) {
    const uint64_t ai = a[i];
    uint64_t retenue = 0;
#pragma GCC unroll 4
    for (int32_t j = i + 1; j < k; ++j) {
      const Double p = static_cast<Double>(ai) * a[j] + t[i + j] + retenue;
      t[i + j] = static_cast<uint64_t>(p);
      retenue = static_cast<uint64_t>(p >> 64);
    }
    t[i + k] = retenue;
  }
  uint64_t sortant = 0;
  for (int32_t i = 0; i < 2 * k; ++i) {
    const uint64_t haut = t[i] >> 63;
    t[i] = (t[i] << 1) | sortant;
    sortant = haut;
  }
  uint64_t retenue = 0;
  for (int32_t i = 0; i < k; ++i) {
    const Double p = static_cast<Double>(a[i]) * a[i];
    const Double bas = static_cast<Double>(t[2 * i]) + static_cast<uint64_t>(p) + retenue;
    t[2 * i] = static_cast<uint64_t>(bas);
    const Double haut =
        static_cast<Double>(t[2 * i + 1]) + static_cast<uint64_t>(p >> 64) + static_cast<uint64_t>(bas >> 64);
    t[2 * i + 1] = static_cast<uint64_t>(haut);
    retenue = static_cast<uint64_t>(haut >> 64);
  }
  uint64_t dessus = 0;
  for (int32_t i = 0; i < k; ++i) {
    const uint64_t q = t[i] * mg.mPrime;
    uint64_t report = 0;
#pragma GCC unroll 4
    for (int32_t j = 0; j < k; ++j) {
      const Double p = static_cast<Double>(q) * m[j] + t[i + j] + report;
      t[i + j] = static_cast<uint64_t>(p);
      report = static_cast<uint64_t>(p >> 64);
    }
    const Double s = static_cast<Double>(t[i + k]) + report + dessus;
    t[i + k] = static_cast<uint64_t>(s);
    dessus = static_cast<uint64_t>(s >> 64);
  }
  // a² + q·m < 2m·R: one subtraction at most.
  uint64_t* resultat = t + k;
  if (AuMoinsModulo(resultat, dessus, m, k)) SoustraireModulo(resultat, m, k);
  std::memcpy(r, resultat, sizeof(uint64_t) * static_cast<size_t>(k));
}

// x = 2x mod m, for x < m.
void DoublerModulo(uint64_t* x, const uint64_t* m, int32_t k) {
  uint64_t sortant = 0;
  for (int32_t i = 0; i < k; ++i) {
    const uint64_t haut = x[i] >> 63;
    x[i] = (x[i] << 1) | sortant;
    sortant = haut;
  }
  if (AuMoinsModulo(x, sortant, m, k)) SoustraireModulo(x, m, k);
}

// The words of a number of n limbs from limb 2·debut on, k of them.
void VersMots64(const uint32_t* x, int32_t n, uint64_t* w, int32_t k) {
  for (int32_t i = 0; i < k; ++i) {
    const uint64_t bas = 2 * i < n ? x[2 * i] : 0;
    const uint64_t haut = 2 * i + 1 < n ? x[2 * i + 1] : 0;
    w[i] = bas | (haut << 32);
  }
}

// r = base^exposant mod modulo for an odd modulus above 1 and a non-zero
// exponent, left to right in Montgomery form.
void PuissanceMontgomery(const uint32_t* base, const uint32_t* exposant, const uint32_t* modulo, uint32_t* r,
                         int32_t n) {
  const int32_t c = LongueurSignificative(modulo, n);
  const int32_t k = (c + 1) / 2;
  std::vector<uint64_t> memoire(static_cast<size_t>(7 * k + 2));
  std::vector<uint32_t> reduite;
  struct Effaceur {
    std::vector<uint64_t>& v;
    std::vector<uint32_t>& w;
    ~Effaceur() {
      OPENSSL_cleanse(v.data(), v.size() * sizeof(uint64_t));
      if (!w.empty()) OPENSSL_cleanse(w.data(), w.size() * sizeof(uint32_t));
    }
  } effaceur{memoire, reduite};
  uint64_t* m = memoire.data();
  uint64_t* b = m + k;
  uint64_t* acc = b + k;
  uint64_t* z = acc + k;
  uint64_t* un = z + k;
  Montgomery mg{m, k, 0, un + k};
  VersMots64(modulo, n, m, k);
  uint64_t inverse = m[0];  // right to 3 bits; each step doubles them
  for (int i = 0; i < 5; ++i) inverse *= 2 - m[0] * inverse;
  mg.mPrime = 0 - inverse;

  // R = 2^(64k) mod m, by doubling the top power of two below m; then
  // R·2^64 the same way, and R² by squaring it in Montgomery form.
  const int32_t bits = 64 * (k - 1) + (64 - std::countl_zero(m[k - 1]));
  const int32_t haut = (bits - 1) / 64;
  z[haut] = uint64_t{1} << ((bits - 1) % 64);
  for (int32_t i = bits - 1; i < 64 * k + 64; ++i) DoublerModulo(z, m, k);
  std::memcpy(acc, z, sizeof(uint64_t) * static_cast<size_t>(k));
  const int32_t hautK = 31 - std::countl_zero(static_cast<uint32_t>(k));
  for (int32_t bit = hautK - 1; bit >= 0; --bit) {
    CarreMontgomery(mg, acc, acc);
    if ((k >> bit) & 1) MultiplierMontgomery(mg, acc, z, acc);
  }

  // The base in Montgomery form; a base wider than the modulus is reduced first.
  const uint32_t* source = base;
  if (LongueurSignificative(base, n) > 2 * k) {
    reduite.resize(static_cast<size_t>(n + TailleTravailResteDivision(n, n)));
    ResteDivision(base, n, modulo, reduite.data(), n, reduite.data() + n);
    source = reduite.data();
  }
  VersMots64(source, n, b, k);
  MultiplierMontgomery(mg, b, acc, b);

  int32_t haute;
  LongueurSignificative(exposant, n, haute);
  int bit = 31 - std::countl_zero(exposant[haute]);
  std::memcpy(acc, b, sizeof(uint64_t) * static_cast<size_t>(k));
  for (int32_t j = haute; j >= 0; --j) {
    for (--bit; bit >= 0; --bit) {
      CarreMontgomery(mg, acc, acc);
      if ((exposant[j] >> bit) & 1) MultiplierMontgomery(mg, acc, b, acc);
    }
    bit = 32;
  }
  un[0] = 1;
  MultiplierMontgomery(mg, un, acc, acc);
  for (int32_t i = 0; i < n; ++i) r[i] = i / 2 < k ? static_cast<uint32_t>(acc[i / 2] >> (32 * (i % 2))) : 0;
}

}  // namespace

uint32_t AdditionnerAvecRetenue(uint32_t a, uint32_t b, bool& retenue) {
  const uint32_t somme = a + b + (retenue ? 1u : 0u);
  retenue = retenue ? somme <= a : somme < a;
  return somme;
}

uint32_t SoustraireAvecRetenue(uint32_t a, uint32_t b, bool& retenue) {
  const uint32_t difference = a - b - (retenue ? 1u : 0u);
  retenue = retenue ? a <= b : a < b;
  return difference;
}

uint32_t MultiplierAccumuler(uint32_t a, uint32_t b, uint32_t& retenue) {
  const uint64_t t = static_cast<uint64_t>(a) * b + retenue;
  retenue = static_cast<uint32_t>(t >> 32);
  return static_cast<uint32_t>(t);
}

void AdditionnerEntiers(const uint32_t* x, const uint32_t* y, uint32_t* z, int32_t n, bool& retenue) {
  for (int32_t i = 0; i < n; ++i) z[i] = AdditionnerAvecRetenue(x[i], y[i], retenue);
}

void SoustraireEntiers(const uint32_t* x, const uint32_t* y, uint32_t* z, int32_t n, bool& retenue) {
  for (int32_t i = 0; i < n; ++i) z[i] = SoustraireAvecRetenue(x[i], y[i], retenue);
}

void MultiplierParMot(const uint32_t* x, int32_t n, uint32_t w, int32_t s, uint32_t* z) {
  EffacerEntier(z, s);
  uint32_t retenue = 0;
  for (int32_t i = 0; i < n; ++i) z[s + i] = MultiplierAccumuler(x[i], w, retenue);
  z[s + n] = retenue;
}

int32_t LongueurSignificative(const uint32_t* x, int32_t n, int32_t& positionHaute) {
  int32_t i = n - 1;
  while (i >= 0 && x[i] == 0) --i;
  positionHaute = i;
  return i + 1;
}

int32_t LongueurSignificative(const uint32_t* x, int32_t n) {
  int32_t haute;
  return LongueurSignificative(x, n, haute);
}

void InverserOctetsEntier(void* tampon, int32_t n) {
  auto* octets = static_cast<uint8_t*>(tampon);
  std::reverse(octets, octets + 4 * static_cast<size_t>(std::max(n, 0)));
}

void CopierEntier(const uint32_t* source, uint32_t* destination, int32_t n) {
  if (n > 0) std::memmove(destination, source, sizeof(uint32_t) * static_cast<size_t>(n));
}

void EffacerEntier(uint32_t* x, int32_t n) {
  if (n > 0) std::memset(x, 0, sizeof(uint32_t) * static_cast<size_t>(n));
}

void MultiplierEntiers(const uint32_t* x, const uint32_t* y, int32_t n, uint32_t* z, uint32_t* travail) {
  const int32_t n2 = 2 * n;
  uint32_t* courante = z;
  uint32_t* autre = travail;
  uint32_t* partiel = travail + n2;
  EffacerEntier(z, n2);
  EffacerEntier(travail, 2 * n2);
  // The sum changes buffer at every step: with an odd count, start in the
  // other one so that the last sum lands in z.
  if (n % 2 != 0) EchangerEntiers(courante, autre);
  for (int32_t i = 0; i < n; ++i) {
    MultiplierParMot(x, n, y[i], i, partiel);
    bool retenue = false;
    AdditionnerEntiers(courante, partiel, autre, n2, retenue);
    EchangerEntiers(courante, autre);
  }
}

void ResteDivision(const uint32_t* x, int32_t m, const uint32_t* modulo, uint32_t* r, int32_t n, uint32_t* travail) {
  int32_t hauteModulo;
  const int32_t c = LongueurSignificative(modulo, n, hauteModulo);
  if (c == 0) throw ERangeError(SDivisionParZero);
  const uint32_t f = modulo[c - 1];

  uint32_t* reste = travail;
  uint32_t* produit = reste + m;
  uint32_t* difference = produit + (n + 1);
  CopierEntier(x, reste, m);

  for (;;) {
    const int32_t d = LongueurSignificative(reste, m);
    if (d < c) break;
    const uint32_t e = reste[d - 1];
    int32_t largeur;
    uint32_t g;
    uint32_t prudente;
    if (e >= f) {
      largeur = c;
      g = e / f;
      prudente = static_cast<uint32_t>(e / (static_cast<uint64_t>(f) + 1));
    } else {
      if (d == c) break;
      largeur = c + 1;
      const uint64_t t = (static_cast<uint64_t>(e) << 32) | reste[d - 2];
      g = Borne32(t / f);
      prudente = Borne32(t / (static_cast<uint64_t>(f) + 1));
    }

    bool termine = false;
    for (;;) {
      uint32_t* fenetre = reste + (d - largeur);
      MultiplierParMot(modulo, c, g, 0, produit);
      if (!SoustraireFenetre(fenetre, largeur, produit, c, difference)) {
        CopierEntier(difference, fenetre, largeur);
        break;
      }
      // g was too large. The cautious estimate never exceeds the quotient
      // digit; when even 1 is too much, the top c limbs are below the
      // modulus and the window must take one limb more.
      if (g > 1) {
        g = prudente != 0 && prudente < g ? prudente : 1;
        continue;
      }
      if (largeur == c + 1 || d == c) {
        termine = true;
        break;
      }
      largeur = c + 1;
      const uint64_t t = (static_cast<uint64_t>(e) << 32) | reste[d - 2];
      prudente = Borne32(t / (static_cast<uint64_t>(f) + 1));
      g = prudente;
    }
    if (termine) break;
  }
  CopierEntier(reste, r, n);
}

void MultiplierModulo(const uint32_t* x, const uint32_t* y, const uint32_t* modulo, uint32_t* r, int32_t n,
                      uint32_t* travail) {
  uint32_t* produit = travail;
  MultiplierEntiers(x, y, n, produit, travail + 2 * n);
  ResteDivision(produit, 2 * n, modulo, r, n, travail + 2 * n);
}

void ExponentiationModulaire(const uint32_t* base, const uint32_t* exposant, const uint32_t* modulo, uint32_t* r,
                             int32_t n, uint32_t* travail) {
  uint32_t* accumulateur = travail;
  uint32_t* carre = accumulateur + n;
  uint32_t* suite = carre + n;
  EffacerEntier(accumulateur, n);
  accumulateur[0] = 1;
  CopierEntier(base, carre, n);

  const int32_t longueur = LongueurSignificative(exposant, n);
  for (int32_t j = 0; j < longueur; ++j) {
    const uint32_t mot = exposant[j];
    for (int bit = 0; bit < 32; ++bit) {
      const uint32_t masque = 1u << bit;
      if (j == longueur - 1 && masque > mot) break;
      if (mot & masque) MultiplierModulo(accumulateur, carre, modulo, accumulateur, n, suite);
      MultiplierModulo(carre, carre, modulo, carre, n, suite);
    }
  }
  CopierEntier(accumulateur, r, n);
}

void PuissanceModulaire(const uint32_t* base, const uint32_t* exposant, const uint32_t* modulo, uint32_t* r,
                        int32_t n) {
  if (n > 0 && (modulo[0] & 1) != 0 && LongueurSignificative(exposant, n) != 0 &&
      (LongueurSignificative(modulo, n) > 1 || modulo[0] > 1)) {
    PuissanceMontgomery(base, exposant, modulo, r, n);
    return;
  }
  std::vector<uint32_t> travail(static_cast<size_t>(TailleTravailExponentiation(n)));
  struct Effaceur {
    std::vector<uint32_t>& v;
    ~Effaceur() { OPENSSL_cleanse(v.data(), v.size() * sizeof(uint32_t)); }
  } effaceur{travail};
  ExponentiationModulaire(base, exposant, modulo, r, n, travail.data());
}

}  // namespace orvane
