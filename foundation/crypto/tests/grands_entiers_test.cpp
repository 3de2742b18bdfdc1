/*
 * Checks arithmetic on integers stored as arrays of 32-bit limbs, lowest limb first. The
 * single-limb steps and short helpers are compared with results worked out by hand, while
 * products, remainders and modular powers are compared with OpenSSL's BIGNUM on random and extreme
 * operands. VersBn hands the operands to OpenSSL, and DepuisBn brings its result back at the
 * length of the tested output, so the comparison covers the zero limbs at the top as well.
 */
#include "foundation/crypto/grands_entiers.h"

#include "testing/grands_entiers_essai.h"

#include <gtest/gtest.h>

#include <array>

namespace orvane {
namespace {

using test::Bn;
using test::DepuisBn;
using test::Mots;
using test::MotsAleatoires;
using test::VersBn;

// One row for either direction: entree and sortie are the carry for the addition table and the
// borrow for the subtraction table.
struct CasRetenue {
  const char* nom;
  uint32_t a, b;
  bool entree;
  uint32_t attendu;
  bool sortie;
};

TEST(GrandsEntiers, AdditionnerAvecRetenue) {
  // With both operands at the maximum and a carry in, the sum is 2^33 − 1: the low limb is
  // 0xFFFFFFFF and the carry is set. Here the result equals the operands, so a carry test based
  // only on "result smaller than a" would miss it.
  const CasRetenue cas[] = {
      {"simple", 1, 2, false, 3, false},
      {"retenue entrante", 1, 2, true, 4, false},
      {"debordement", 0xFFFFFFFF, 1, false, 0, true},
      {"max plus zero et retenue", 0xFFFFFFFF, 0, true, 0, true},
      {"max plus max", 0xFFFFFFFF, 0xFFFFFFFF, false, 0xFFFFFFFE, true},
      {"max plus max et retenue", 0xFFFFFFFF, 0xFFFFFFFF, true, 0xFFFFFFFF, true},
      {"zero plus zero et retenue", 0, 0, true, 1, false},
  };
  for (const auto& c : cas) {
    // The function reads the carry from this variable and writes the new one back, so each row
    // starts from its own copy.
    bool retenue = c.entree;
    EXPECT_EQ(AdditionnerAvecRetenue(c.a, c.b, retenue), c.attendu) << c.nom;
    EXPECT_EQ(retenue, c.sortie) << c.nom;
  }
}

TEST(GrandsEntiers, SoustraireAvecRetenue) {
  // 7 − 7 with a borrow in gives −1, which wraps to 0xFFFFFFFF and borrows again. Comparing only a
  // < b would miss that case.
  const CasRetenue cas[] = {
      {"simple", 5, 3, false, 2, false},
      {"emprunt entrant", 5, 3, true, 1, false},
      {"egaux", 7, 7, false, 0, false},
      {"egaux et emprunt", 7, 7, true, 0xFFFFFFFF, true},
      {"zero moins zero et emprunt", 0, 0, true, 0xFFFFFFFF, true},
      {"plus petit", 0, 1, false, 0xFFFFFFFF, true},
      {"max moins max et emprunt", 0xFFFFFFFF, 0xFFFFFFFF, true, 0xFFFFFFFF, true},
  };
  for (const auto& c : cas) {
    bool retenue = c.entree;
    EXPECT_EQ(SoustraireAvecRetenue(c.a, c.b, retenue), c.attendu) << c.nom;
    EXPECT_EQ(retenue, c.sortie) << c.nom;
  }
}

TEST(GrandsEntiers, MultiplierAccumulerGardeLaPartieHaute) {
  uint32_t retenue = 0xFFFFFFFF;
  // (2^32 − 1)² + 2^32 − 1 = 2^64 − 2^32: high limb 0xFFFFFFFF, low 0.
  EXPECT_EQ(MultiplierAccumuler(0xFFFFFFFF, 0xFFFFFFFF, retenue), 0u);
  EXPECT_EQ(retenue, 0xFFFFFFFFu);
  // 3·4 + 5 = 17 fits in one limb, so the carry passed in must be replaced by 0, not left at 5.
  retenue = 5;
  EXPECT_EQ(MultiplierAccumuler(3, 4, retenue), 17u);
  EXPECT_EQ(retenue, 0u);
}

TEST(GrandsEntiers, AdditionEtSoustractionChainent) {
  // x is 2^64 − 1, so adding 1 carries through two full limbs and leaves a single 1 in the third.
  const std::array<uint32_t, 3> x = {0xFFFFFFFF, 0xFFFFFFFF, 0};
  const std::array<uint32_t, 3> un = {1, 0, 0};
  std::array<uint32_t, 3> z{};
  bool retenue = false;
  AdditionnerEntiers(x.data(), un.data(), z.data(), 3, retenue);
  EXPECT_EQ(z, (std::array<uint32_t, 3>{0, 0, 1}));
  EXPECT_FALSE(retenue);

  // z is both operand and destination: a limb may be overwritten as soon as it has been read. The
  // carry left false by the addition serves as the borrow in.
  SoustraireEntiers(z.data(), un.data(), z.data(), 3, retenue);
  EXPECT_EQ(z, x);
  EXPECT_FALSE(retenue);

  // 0 − 1 wraps to 2^96 − 1 over three limbs, and the borrow that no limb could absorb comes back
  // to the caller.
  const std::array<uint32_t, 3> zero{};
  SoustraireEntiers(zero.data(), un.data(), z.data(), 3, retenue);
  EXPECT_EQ(z, (std::array<uint32_t, 3>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}));
  EXPECT_TRUE(retenue);
}

TEST(GrandsEntiers, MultiplierParMotDecaleEtAjouteUnMot) {
  const std::array<uint32_t, 2> x = {0xFFFFFFFF, 0xFFFFFFFF};
  std::array<uint32_t, 5> z;
  // The filler makes an unwritten limb visible. All five must be written: two zeros for the shift,
  // two for x and one for the final carry.
  z.fill(0xAAAAAAAA);
  MultiplierParMot(x.data(), 2, 0xFFFFFFFF, 2, z.data());
  // (2^64 − 1)(2^32 − 1) = 2^96 − 2^64 − 2^32 + 1, shifted by two limbs.
  EXPECT_EQ(z, (std::array<uint32_t, 5>{0, 0, 1, 0xFFFFFFFF, 0xFFFFFFFE}));
}

TEST(GrandsEntiers, LongueurSignificativeEtInversion) {
  // The zero at index 1 lies below a non-zero limb and still counts; only zeros at the top are
  // dropped. The length is thus 3 and the highest index 2, while a zero number gives 0 and −1.
  const std::array<uint32_t, 4> x = {7, 0, 9, 0};
  int32_t haute = 0;
  EXPECT_EQ(LongueurSignificative(x.data(), 4, haute), 3);
  EXPECT_EQ(haute, 2);
  const std::array<uint32_t, 3> zero{};
  EXPECT_EQ(LongueurSignificative(zero.data(), 3, haute), 0);
  EXPECT_EQ(haute, -1);

  std::array<uint8_t, 8> octets = {1, 2, 3, 4, 5, 6, 7, 8};
  // The second argument counts limbs, not bytes: two limbs are eight bytes, reversed as one run
  // and not limb by limb.
  InverserOctetsEntier(octets.data(), 2);
  EXPECT_EQ(octets, (std::array<uint8_t, 8>{8, 7, 6, 5, 4, 3, 2, 1}));
}

class GrandsEntiersReference : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the fixed seed restarts the same sequence
  // whichever tests run before, and a failure can be reproduced.
  std::mt19937 alea{20240611};
  // BN_CTX is an opaque type that must go back through BN_CTX_free, hence a deleter of its own.
  struct LibererCtx {
    void operator()(BN_CTX* c) const { BN_CTX_free(c); }
  };
  std::unique_ptr<BN_CTX, LibererCtx> ctx{BN_CTX_new()};
};

TEST_F(GrandsEntiersReference, ProduitEgalAuProduitDeReference) {
  for (int32_t n : {1, 2, 3, 4, 7, 8}) {
    for (int essai = 0; essai < 20; ++essai) {
      const Mots x = MotsAleatoires(alea, static_cast<size_t>(n), static_cast<size_t>(n));
      // The first round takes the largest y of n limbs, which pushes long carries through the
      // product.
      const Mots y = essai == 0 ? Mots(static_cast<size_t>(n), 0xFFFFFFFF)
                                : MotsAleatoires(alea, static_cast<size_t>(n), static_cast<size_t>(n));
      // A product of two n-limb numbers needs up to 2n limbs. The scratch space belongs to the
      // caller and is sized here at 4n.
      Mots z(2 * static_cast<size_t>(n)), travail(4 * static_cast<size_t>(n));
      MultiplierEntiers(x.data(), y.data(), n, z.data(), travail.data());
      Bn attendu(BN_new());
      ASSERT_EQ(BN_mul(attendu.get(), VersBn(x).get(), VersBn(y).get(), ctx.get()), 1);
      EXPECT_EQ(z, DepuisBn(attendu.get(), 2 * static_cast<size_t>(n))) << "n=" << n;
    }
  }
}

TEST_F(GrandsEntiersReference, ResteEgalAuResteDeReference) {
  constexpr int32_t n = 6;
  // Moduli whose top limb is small, large, all ones, or a power of two make
  // the estimates of the quotient digits err both ways.
  const uint32_t hauts[] = {1, 2, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFF, 0};
  // c is the number of significant limbs in a buffer that stays at n, so the division has to find
  // the real top limb below n − c zeros.
  for (int32_t c = 1; c <= n; ++c) {
    for (uint32_t haut : hauts) {
      for (int essai = 0; essai < 8; ++essai) {
        Mots modulo = MotsAleatoires(alea, n, static_cast<size_t>(c));
        // A haut of 0 is no modulus value; it keeps the random top limb.
        if (haut != 0) modulo[static_cast<size_t>(c - 1)] = haut;
        // With every lower limb at its maximum, the divisor is almost one unit of its top limb
        // larger than that limb alone suggests, so a quotient digit estimated from the top limb
        // tends to come out too high.
        if (essai == 1)
          for (int32_t i = 0; i < c - 1; ++i) modulo[static_cast<size_t>(i)] = 0xFFFFFFFF;
        Mots x = MotsAleatoires(alea, 2 * n, 2 * n);
        if (essai == 2) x.assign(2 * n, 0xFFFFFFFF);
        // The upper half is then an exact multiple of the modulus, so the remainder is that of the
        // low n limbs alone.
        if (essai == 3) std::copy(modulo.begin(), modulo.end(), x.begin() + n);  // x = modulo·2^(32n) + low
        // The scratch size is asked for with the same two limb counts as the division that uses
        // it.
        Mots r(n), travail(static_cast<size_t>(TailleTravailResteDivision(2 * n, n)));
        ResteDivision(x.data(), 2 * n, modulo.data(), r.data(), n, travail.data());
        Bn attendu(BN_new());
        ASSERT_EQ(BN_mod(attendu.get(), VersBn(x).get(), VersBn(modulo).get(), ctx.get()), 1);
        EXPECT_EQ(r, DepuisBn(attendu.get(), n)) << "c=" << c << " haut=" << haut << " essai=" << essai;
      }
    }
  }
}

TEST_F(GrandsEntiersReference, ResteDUnNombrePlusPetitQueLeModuloEstLeNombre) {
  // The two numbers differ only in the lowest limb, 3 against 5, so the comparison has to go all
  // the way down before it can find a quotient of 0.
  const Mots modulo = {5, 0, 9};
  const Mots x = {3, 0, 9, 0, 0, 0};
  Mots r(3), travail(static_cast<size_t>(TailleTravailResteDivision(6, 3)));
  ResteDivision(x.data(), 6, modulo.data(), r.data(), 3, travail.data());
  EXPECT_EQ(r, (Mots{3, 0, 9}));
}

TEST_F(GrandsEntiersReference, ExponentiationEgaleALaReferencePourToutesLesLongueursDeModulo) {
  constexpr int32_t n = 8;
  for (int32_t c = 1; c <= n; ++c) {
    for (int essai = 0; essai < 6; ++essai) {
      const Mots base = MotsAleatoires(alea, n, n);  // often above the modulus
      const Mots exposant = MotsAleatoires(alea, n, static_cast<size_t>(1 + essai % n));
      Mots modulo = MotsAleatoires(alea, n, static_cast<size_t>(c));
      // The first two rounds force an odd and an even modulus. Parity matters because Montgomery
      // reduction, a usual way to compute such powers, works only with odd moduli.
      if (essai == 0) modulo[0] |= 1;
      if (essai == 1) modulo[0] &= ~1u;
      Mots r(n);
      PuissanceModulaire(base.data(), exposant.data(), modulo.data(), r.data(), n);
      Bn attendu(BN_new());
      ASSERT_EQ(BN_mod_exp(attendu.get(), VersBn(base).get(), VersBn(exposant).get(), VersBn(modulo).get(), ctx.get()),
                1);
      EXPECT_EQ(r, DepuisBn(attendu.get(), n)) << "c=" << c << " essai=" << essai;
    }
  }
}

// Odd moduli of key sizes, with a full top limb or a small one, an even or
// odd number of significant limbs, a base often wider than the modulus, and
// the usual public exponent beside full-width ones.
TEST_F(GrandsEntiersReference, ExponentiationModuloImpairEgaleALaReference) {
  // n is the buffer length in limbs, c the significant limbs of the modulus, and masqueHaut the
  // bits its top limb may keep. For example, {64, 63, 0x1} gives a modulus of 62·32 + 1 = 1985
  // bits in a 2048-bit buffer.
  struct Cas {
    size_t n, c;
    uint32_t masqueHaut;
  };
  const Cas cas[] = {{1, 1, 0xFFFFFFFF},   {2, 1, 0xFFFFFFFF},   {3, 3, 0x7},   {4, 3, 0xFFFFFFFF},
                     {33, 33, 0xFFFFFFFF}, {64, 64, 0xFFFFFFFF}, {64, 63, 0x1}, {65, 65, 0x80000001}};
  for (const Cas& k : cas) {
    for (int essai = 0; essai < 3; ++essai) {
      Mots modulo = MotsAleatoires(alea, k.n, k.c);
      modulo[0] |= 1;
      modulo[k.c - 1] &= k.masqueHaut;
      // Masking can clear the top limb, which would leave fewer than c significant limbs; 1
      // restores the length. The modulus stays odd even when c is 1, since each mask keeps bit 0.
      if (modulo[k.c - 1] == 0) modulo[k.c - 1] = 1;
      const Mots base = MotsAleatoires(alea, k.n, essai == 2 ? k.c : k.n);
      Mots exposant(k.n, 0);
      if (essai == 0)
        exposant[0] = 65537;
      else
        exposant = MotsAleatoires(alea, k.n, k.n);
      Mots r(k.n);
      PuissanceModulaire(base.data(), exposant.data(), modulo.data(), r.data(), static_cast<int32_t>(k.n));
      Bn attendu(BN_new());
      ASSERT_EQ(BN_mod_exp(attendu.get(), VersBn(base).get(), VersBn(exposant).get(), VersBn(modulo).get(), ctx.get()),
                1);
      EXPECT_EQ(r, DepuisBn(attendu.get(), k.n)) << "n=" << k.n << " c=" << k.c << " essai=" << essai;
    }
  }
}

TEST_F(GrandsEntiersReference, ExposantsParticuliers) {
  constexpr int32_t n = 3;
  // The base is 12345 + 678·2^32 + 9·2^64, far above the modulus, so it must be reduced too.
  const Mots base = {12345, 678, 9};
  const Mots modulo = {1000003, 0, 0};
  Mots r(n);
  const Mots zero(n, 0);
  PuissanceModulaire(base.data(), zero.data(), modulo.data(), r.data(), n);
  EXPECT_EQ(r, (Mots{1, 0, 0}));
  const Mots un = {1, 0, 0};
  // Modulo 1 everything is congruent to 0, so this 1 is a convention that callers see, distinct
  // from the 0 expected below for a non-zero exponent.
  PuissanceModulaire(base.data(), zero.data(), un.data(), r.data(), n);
  EXPECT_EQ(r, (Mots{1, 0, 0})) << "a zero exponent gives 1 whatever the modulus";
  PuissanceModulaire(base.data(), base.data(), un.data(), r.data(), n);
  EXPECT_EQ(r, zero);
  // Exponents with a high bit set in a lower limb and a top limb of 1.
  const Mots exposant = {0x80000000, 1, 0};
  PuissanceModulaire(base.data(), exposant.data(), modulo.data(), r.data(), n);
  Bn attendu(BN_new());
  ASSERT_EQ(BN_mod_exp(attendu.get(), VersBn(base).get(), VersBn(exposant).get(), VersBn(modulo).get(), ctx.get()), 1);
  EXPECT_EQ(r, DepuisBn(attendu.get(), n));
}

TEST(GrandsEntiers, ModuloNulRefuse) {
  const Mots x = {1, 2}, zero = {0};
  Mots r(1), travail(static_cast<size_t>(TailleTravailResteDivision(2, 1)));
  try {
    ResteDivision(x.data(), 2, zero.data(), r.data(), 1, travail.data());
    // Reached only if the division returns normally; FAIL then ends the test.
    FAIL() << "no exception";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), u"Division par zéro"_qs);
  }
}

}  // namespace
}  // namespace orvane
