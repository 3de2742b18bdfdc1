#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/octets_guid.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

constexpr TGUID kAvecConteneur = TGUID::Parse("{9F05F894-1D75-4419-9290-49726A62FAA8}");

TEST(TGUID, FormeRegistreEtOctets) {
  static_assert(kAvecConteneur.D1 == 0x9F05F894u && kAvecConteneur.D4[7] == 0xA8);
  EXPECT_EQ(kAvecConteneur.ToString(), u"{9F05F894-1D75-4419-9290-49726A62FAA8}"_qs);
  EXPECT_EQ(TGUID::FromString(u"{9f05f894-1d75-4419-9290-49726a62faa8}"_qs), kAvecConteneur);
  EXPECT_EQ(kAvecConteneur.ToBytes().toHex(), QByteArray("94f8059f751d19449290" "49726a62faa8"));
  EXPECT_EQ(TGUID::FromBytes(kAvecConteneur.ToBytes()), kAvecConteneur);
  EXPECT_EQ(IID_IInterface.ToString(), u"{00000000-0000-0000-C000-000000000046}"_qs);
  EXPECT_TRUE(TGUID{}.IsNull());
  EXPECT_TRUE(IID_IInterface < kAvecConteneur);
}

// Written in place: the bytes of ToBytes, and not one beside them.
TEST(TGUID, OctetsEcritsEnPlaceCommeToBytes) {
  for (const TGUID& g : {TGUID{}, IID_IInterface, kAvecConteneur, TGUID::Parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
                         TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}")}) {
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
  for (const TGUID& g : {TGUID{}, IID_IInterface, kAvecConteneur, TGUID::Parse("{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
                         TGUID::Parse("{01234567-89AB-CDEF-0123-456789ABCDEF}")}) {
    for (qsizetype decalage = 0; decalage < 8; ++decalage) {
      QByteArray zone(decalage + n + 8, '\xA5');
      zone.replace(decalage, n, g.ToBytes());
      EXPECT_EQ(LireOctetsGuid(zone.constData() + decalage), g) << g.ToString().toStdString() << " +" << decalage;
    }
  }
}

TEST(TGUID, TextesIncorrects) {
  for (const QString& t : {u""_qs, u"9F05F894-1D75-4419-9290-49726A62FAA8"_qs,
                           u"{9F05F894-1D75-4419-9290-49726A62FAAG}"_qs, u"{9F05F894+1D75-4419-9290-49726A62FAA8}"_qs,
                           u"{9F05F894-1D75-4419-9290-49726A62FAA8}x"_qs, u"{9F05F894-1D75-4419-9290-49726A62FAé8}"_qs}) {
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
