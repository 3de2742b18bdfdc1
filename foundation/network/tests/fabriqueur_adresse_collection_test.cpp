/*
 * Checks how a dotted address is cut up: an empty address gives no list at all, otherwise n dots
 * give n + 1 parts, with empty parts kept, as in "1.2." giving "1", "2" and "".
 */
#include "foundation/network/fabriqueur_adresse_collection.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

TEST(FabriqueurAdresseCollection, SplitAdresse) {
  EXPECT_FALSE(TFabriqueurAdresseCollection::SplitAdresse(u"").has_value());
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"a..b"), (QStringList{u"a"_qs, u""_qs, u"b"_qs}));
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"racine"), QStringList{u"racine"_qs});
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"."), (QStringList{u""_qs, u""_qs}));
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"1.2."), (QStringList{u"1"_qs, u"2"_qs, u""_qs}));
}

}  // namespace
}  // namespace orvane
