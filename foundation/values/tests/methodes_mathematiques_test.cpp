/*
 * Checks the numeric helpers: rounding a double to 32 bits, the CRC functions, counting the bits
 * of a set, and a total order on doubles. Most tests loop over a table of named cases, and
 * SCOPED_TRACE puts the case name in the failure message. Several expectations tie two functions
 * together, so a change to one CRC or comparison function can fail the test of another.
 */
#include "foundation/values/methodes_mathematiques.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

TEST(MethodesMathematique, DoubleEnEntier) {
  struct Cas {
    const char* nom;
    double valeur;
    TRoundingMode mode;
    int32_t attendu;
  };
  // rmNearest sends halves upward: 2.5 gives 3 and -2.5 gives -2. The other modes first accept a
  // value very close to an integer as that integer, so rmDown turns 2.9999999999999 into 3 but
  // 2.99 into 2. Results stop at 2147483647 and -2147483647, so the smallest int32_t is not
  // returned, and NaN gives 0.
  const std::vector<Cas> cas = {
      {"moitié vers le haut", 2.5, rmNearest, 3},
      {"moitié négative vers le haut", -2.5, rmNearest, -2},
      {"proche sous la moitié", 2.4999, rmNearest, 2},
      {"proche négatif", -2.6, rmNearest, -3},
      {"tolérance vers le bas", 2.9999999999999, rmDown, 3},
      {"vers le bas", 2.99, rmDown, 2},
      {"vers le bas négatif", -2.01, rmDown, -3},
      {"tolérance vers le haut", 3.0000000000001, rmUp, 3},
      {"vers le haut", 3.01, rmUp, 4},
      {"vers le haut négatif", -2.99, rmUp, -2},
      {"tronqué avec tolérance négative", -2.9999999999999, rmTruncate, -3},
      {"tronqué avec tolérance positive", 2.9999999999999, rmTruncate, 3},
      {"tronqué", -2.9, rmTruncate, -2},
      {"zéro tronqué", 0.0, rmTruncate, 0},
      {"au-delà du plus grand", 3e9, rmNearest, 2147483647},
      {"au-delà du plus grand, tronqué", 3e9, rmTruncate, 2147483647},
      {"en deçà du plus petit", -3e9, rmDown, -2147483647},
      {"en deçà du plus petit, vers le haut", -3e9, rmUp, -2147483647},
      {"le plus petit n'est jamais donné", -2147483648.0, rmNearest, -2147483647},
      {"infini", std::numeric_limits<double>::infinity(), rmUp, 2147483647},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), rmNearest, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TMethodesMathematique::DoubleEnEntier(c.valeur, c.mode), c.attendu);
  }
}

TEST(MethodesMathematique, Crc) {
  // These nine digits are the customary check input for CRCs; 0xBB3D and, further down, 0xCBF43926
  // are the published results for it.
  const QByteArray chiffres = "123456789";
  EXPECT_EQ(TMethodesMathematique::Crc16(chiffres.constData(), 9), 0xBB3D);
  EXPECT_EQ(TMethodesMathematique::Crc16(chiffres.constData(), 0), 0);

  struct Cas {
    const char* nom;
    QByteArray donnees;
    uint32_t initiale;
    uint32_t attendu;
  };
  // The initial value is an earlier result to continue from, 0 for a fresh start, which is why
  // empty data hands it back unchanged.
  const std::vector<Cas> cas = {
      {"valeur de contrôle", chiffres, 0, 0xCBF43926u},
      {"vide", QByteArray(), 0, 0},
      {"vide garde la valeur initiale", QByteArray(), 0x12345678u, 0x12345678u},
      {"un octet", QByteArray("a"), 0, 0xE8B7BE43u},
      {"phrase", QByteArray("The quick brown fox jumps over the lazy dog"), 0, 0x414FA339u},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TMethodesMathematique::Crc32(c.donnees, c.initiale), c.attendu);
    // The pointer and length overload must agree with the QByteArray one.
    EXPECT_EQ(TMethodesMathematique::Crc32(c.donnees.constData(), static_cast<int32_t>(c.donnees.size()), c.initiale),
              c.attendu);
  }
  // continued as a running value: the CRC of the whole, in two pieces
  const uint32_t debut = TMethodesMathematique::Crc32(chiffres.constData(), 4, 0);
  EXPECT_EQ(TMethodesMathematique::Crc32(chiffres.constData() + 4, 5, debut), 0xCBF43926u);
  // A negative length reads nothing and returns the running value, as an empty buffer does.
  EXPECT_EQ(TMethodesMathematique::Crc32(chiffres.constData(), -1, 7u), 7u);
}

TEST(MethodesMathematique, Crc32AncienneFormeSurUtf16) {
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(u"abc"_qs), 0x1C57DB13u);
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(QString()), 0u);
  // the register over the little-endian UTF-16 bytes, not inverted
  const QString texte = u"Serveur é"_qs;
  QByteArray octets;
  // Low byte first: "é" is U+00E9 and gives E9 then 00.
  for (const QChar c : texte) {
    octets.append(static_cast<char>(c.unicode() & 0xFF));
    octets.append(static_cast<char>(c.unicode() >> 8));
  }
  // Crc32 inverts its register on entry and on exit. Starting from 0xFFFFFFFF makes the register
  // begin at 0, and the outer ~ cancels the final inversion, leaving the bare register that
  // Crc32_Old returns.
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(texte), ~TMethodesMathematique::Crc32(octets, 0xFFFFFFFFu));
  EXPECT_NE(TMethodesMathematique::Crc32_Old(u"abd"_qs), TMethodesMathematique::Crc32_Old(u"abc"_qs));
}

TEST(MethodesMathematique, CompterElements) {
  // The bytes hold 8, 0, 2, 1 and 1 set bits, 12 in all. The second argument is a number of bytes,
  // so 1 counts the first byte alone.
  const uint8_t ensemble[5] = {0xFF, 0x00, 0x81, 0x10, 0x01};
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 5), 12);
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 1), 8);
  EXPECT_EQ(TMethodesMathematique::CompterElements(ensemble, 0), 0);
}

TEST(MethodesMathematique, OrdreTotalDesDoubles) {
  const double infini = std::numeric_limits<double>::infinity();
  // Exact bit patterns are needed here: the top bit gives the sign of a NaN and the low bits tell
  // apart two NaNs of the same sign.
  const double nanPositif = std::bit_cast<double>(0x7FF8000000000001ull);
  const double nanPositifPlusGrand = std::bit_cast<double>(0x7FF8000000000002ull);
  const double nanNegatif = std::bit_cast<double>(0xFFF8000000000001ull);
  const double nanNegatifPlusGrand = std::bit_cast<double>(0xFFF8000000000002ull);
  struct Cas {
    const char* nom;
    double a;
    double b;
    int32_t attendu;
  };
  // The order runs from negative NaNs through minus infinity, the finite numbers and plus infinity
  // to positive NaNs. Between negative NaNs the larger pattern comes first, the mirror of the
  // positive side.
  const std::vector<Cas> cas = {
      {"NaN négatif avant moins l'infini", nanNegatif, -infini, -1},
      {"plus l'infini avant NaN positif", infini, nanPositif, -1},
      {"moins zéro égal à zéro", -0.0, 0.0, 0},
      {"nombres", 1.5, -2.0, 1},
      {"fini avant plus l'infini", 1e308, infini, -1},
      {"moins l'infini avant fini", -infini, -1e308, -1},
      {"même NaN", nanPositif, nanPositif, 0},
      {"NaN positifs par motif croissant", nanPositif, nanPositifPlusGrand, -1},
      {"NaN négatifs par motif décroissant", nanNegatif, nanNegatifPlusGrand, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(CompareDoubles(c.a, c.b), c.attendu);
    // Swapping the operands must flip the sign, as sorting needs. DoublesEgaux must agree with a
    // result of 0, so a NaN equals itself here, unlike with ==.
    EXPECT_EQ(CompareDoubles(c.b, c.a), -c.attendu);
    EXPECT_EQ(DoublesEgaux(c.a, c.b), c.attendu == 0);
  }
}

}  // namespace
}  // namespace orvane
