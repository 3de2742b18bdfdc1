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
  std::vector<uint32_t> travail(static_cast<size_t>(TailleTravailExponentiation(n)));
  struct Effaceur {
    std::vector<uint32_t>& v;
    ~Effaceur() { OPENSSL_cleanse(v.data(), v.size() * sizeof(uint32_t)); }
  } effaceur{travail};
  ExponentiationModulaire(base, exposant, modulo, r, n, travail.data());
}

}  // namespace orvane
