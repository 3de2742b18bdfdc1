/*
 * Checks the helpers for dynamic arrays: creation and length over several container types, a deep
 * copy of a string list that shares no characters with its source, and the reversal of a byte
 * array.
 */
#include "foundation/containers/dyn_array.h"

#include <gtest/gtest.h>

#include <thread>

namespace orvane {
namespace {

TEST(TDynArray, CreerEtLongueur) {
  EXPECT_EQ(TDynArray::Creer({3u, 1u, 2u}), (std::vector<uint32_t>{3, 1, 2}));
  EXPECT_EQ(TDynArray::Creer({u"b"_qs, u"a"_qs}), (QStringList{u"b"_qs, u"a"_qs}));
  EXPECT_EQ(TDynArray::Longueur(TDynArray::Creer({3u, 1u})), 2);
  EXPECT_EQ(TDynArray::Longueur(std::vector<uint32_t>{}), 0);
  EXPECT_EQ(TDynArray::Longueur(QStringList()), 0);
  EXPECT_EQ(TDynArray::Longueur(QByteArray("abc")), 3);
}

TEST(TDynArray, CopieProfonde) {
  const QString partagee = u"réglage"_qs;
  // Holds one string twice, a null one and an empty one. QString compares null and empty as equal,
  // so the equality check below cannot tell them apart and isNull is tested separately.
  const QStringList source{partagee, partagee, QString(), u""_qs, u"x"_qs};
  const QStringList copie = TDynArray::CopieProfonde(source);
  ASSERT_EQ(copie, source);
  EXPECT_TRUE(copie[2].isNull());
  EXPECT_FALSE(copie[3].isNull());
  // No string shares its storage with the source nor with another copy.
  EXPECT_NE(copie[0].constData(), partagee.constData());
  EXPECT_NE(copie[1].constData(), partagee.constData());
  EXPECT_NE(copie[0].constData(), copie[1].constData());
  EXPECT_NE(copie[4].constData(), source[4].constData());
  EXPECT_TRUE(copie[0].isDetached());

  // Handed to another thread, the copy is read there while the source
  // stays in use here.
  QStringList recu;
  // The capture is initialised in this thread, before the new one starts, so the source is never
  // read from the other side.
  std::thread fil([&recu, donnees = TDynArray::CopieProfonde(source)] { recu = donnees; });
  QStringList local = source;
  local[0].append(u'!');
  // recu is written by the thread and may be read only after the join.
  fil.join();
  EXPECT_EQ(recu, source);
}

TEST(TDynArray, Inverser) {
  EXPECT_EQ(TDynArray::Inverser(QByteArray::fromHex("0102a0ff")), QByteArray::fromHex("ffa00201"));
  EXPECT_EQ(TDynArray::Inverser(QByteArray("x")), QByteArray("x"));
  EXPECT_TRUE(TDynArray::Inverser(QByteArray()).isEmpty());
  // The result must be a new array: reversing in place would show through the source.
  const QByteArray source("abc");
  const QByteArray inverse = TDynArray::Inverser(source);
  EXPECT_EQ(source, QByteArray("abc"));
  EXPECT_EQ(inverse, QByteArray("cba"));
}

}  // namespace
}  // namespace orvane
