/*
 * Checks TGUID's text form, its 16-byte form and its comparisons against one another. Parsed
 * constants go through ToString and ToBytes and back, then through EcrireOctetsGuid and
 * LireOctetsGuid, which work inside a larger buffer and must agree with ToBytes and FromBytes.
 * Random byte pairs then take memcmp as the reference for order and equality, and malformed input
 * must be refused with an exception or a false result.
 */
#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/octets_guid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace orvane {
namespace {

constexpr TGUID kAvecConteneur = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");

TEST(TGUID, FormeRegistreEtOctets) {
  static_assert(kAvecConteneur.D1 == 0x9F05F894u && kAvecConteneur.D4[7] == 0xA8);
  EXPECT_EQ(kAvecConteneur.ToString(), u"{9F05F894-1D75-4419-9290-49726A62FAA8}"_qs);
  EXPECT_EQ(TGUID::FromString(u"{9f05f894-1d75-4419-9290-49726a62faa8}"_qs), kAvecConteneur);
  // The first three fields are stored low byte first and D4 in reading order: 9F05F894 gives 94 f8
  // 05 9f and 1D75 gives 75 1d, while 9290 stays 92 90.
  EXPECT_EQ(kAvecConteneur.ToBytes().toHex(), QByteArray("94f8059f751d19449290"
                                                         "49726a62faa8"));
  EXPECT_EQ(TGUID::FromBytes(kAvecConteneur.ToBytes()), kAvecConteneur);
  EXPECT_EQ(IID_IInterface.ToString(), u"{00000000-0000-0000-C000-000000000046}"_qs);
  EXPECT_TRUE(TGUID{}.IsNull());
  EXPECT_TRUE(IID_IInterface < kAvecConteneur);
}

// Written in place: the bytes of ToBytes, and not one beside them.
TEST(TGUID, OctetsEcritsEnPlaceCommeToBytes) {
  for (const TGUID& g :
       {TGUID{}, IID_IInterface, kAvecConteneur, TGUID::Parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
        TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}")}) {
    // One spare byte on each side of the 16 keeps its 5A unless the write strays out of its zone.
    QByteArray zone(static_cast<qsizetype>(TGUID::TailleOctets) + 2, '\x5A');
    EcrireOctetsGuid(g, zone.data() + 1);
    EXPECT_EQ(zone.mid(1, static_cast<qsizetype>(TGUID::TailleOctets)), g.ToBytes()) << g.ToString().toStdString();
    EXPECT_EQ(zone.front(), '\x5A');
    EXPECT_EQ(zone.back(), '\x5A');
    EXPECT_EQ(TGUID::FromBytes(zone.mid(1, static_cast<qsizetype>(TGUID::TailleOctets))), g);
  }
}

// Read in place at every alignment, among other bytes: the GUID whose
// ToBytes they are.
TEST(TGUID, OctetsLusEnPlaceCommeFromBytes) {
  constexpr auto n = static_cast<qsizetype>(TGUID::TailleOctets);
  for (const TGUID& g :
       {TGUID{}, IID_IInterface, kAvecConteneur, TGUID::Parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
        TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}")}) {
    for (qsizetype decalage = 0; decalage < 8; ++decalage) {
      QByteArray zone(decalage + n + 8, '\xA5');
      zone.replace(decalage, n, g.ToBytes());
      EXPECT_EQ(LireOctetsGuid(zone.constData() + decalage), g) << g.ToString().toStdString() << " +" << decalage;
    }
  }
}

// Pairs equal up to each byte of the 16-byte layout, then differing there
// one way or the other: order and equality are the layout's, byte by byte,
// unsigned; equal GUIDs hash alike.
TEST(TGUID, OrdreEtEgaliteDeLaFormeOctets) {
  // The fixed seed gives the same pairs on every run, so a failure can be repeated.
  std::mt19937 alea(20261215);
  for (int essai = 0; essai < 2000; ++essai) {
    QByteArray a(16, Qt::Uninitialized);
    for (char& o : a) o = static_cast<char>(alea());
    QByteArray b = a;
    const int position = essai % 17;  // 16: equal
    if (position < 16) {
      // The new byte may equal the old one by chance; the expected result stays right because it
      // is computed from the bytes, not from position.
      b[position] = static_cast<char>(alea());
      for (int i = position + 1; i < 16; ++i) b[i] = static_cast<char>(alea());
    }
    const TGUID ga = TGUID::FromBytes(a);
    const TGUID gb = TGUID::FromBytes(b);
    // memcmp compares bytes as unsigned, so 80 ranks above 7F even where char is signed.
    const int attendu = std::memcmp(a.constData(), b.constData(), 16);
    EXPECT_EQ(ga < gb, attendu < 0) << a.toHex().toStdString() << " " << b.toHex().toStdString();
    EXPECT_EQ(gb<ga, attendu> 0) << a.toHex().toStdString() << " " << b.toHex().toStdString();
    EXPECT_EQ(ga == gb, attendu == 0);
    if (attendu == 0) {
      EXPECT_EQ(std::hash<TGUID>()(ga), std::hash<TGUID>()(gb));
    }
  }
}

TEST(TGUID, TextesIncorrects) {
  // In turn: nothing at all, no braces, a G among the hexadecimal digits, a plus sign for a dash,
  // a character after the closing brace, a non-ASCII letter.
  for (const QString& t :
       {u""_qs, u"9F05F894-1D75-4419-9290-49726A62FAA8"_qs, u"{9F05F894-1D75-4419-9290-49726A62FAAG}"_qs,
        u"{9F05F894+1D75-4419-9290-49726A62FAA8}"_qs, u"{9F05F894-1D75-4419-9290-49726A62FAA8}x"_qs,
        u"{9F05F894-1D75-4419-9290-49726A62FAé8}"_qs}) {
    // Starts from a valid value, so that a refused text that still wrote to the output would show.
    TGUID g = kAvecConteneur;
    EXPECT_FALSE(TGUID::TryFromString(t, g)) << t.toStdString();
    EXPECT_EQ(g, kAvecConteneur);
    try {
      TGUID::FromString(t);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"'"_qs + t + u"' n'est pas une valeur GUID correcte"_qs);
    }
  }
  EXPECT_THROW(TGUID::FromBytes(QByteArray(15, 0)), EConvertError);
}

}  // namespace
}  // namespace orvane
