#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"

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
