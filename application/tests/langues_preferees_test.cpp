/*
 * Checks that a thread's preferred languages come back as names, 0x0410 giving it-IT first, and
 * that none is empty.
 */
#include "application/langues/langues_preferees.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(LanguesPreferees, NomsDesLanguesDInterfaceDuThread) {
  DefinirLanguesPrefereesThread({0x0410});
  const QStringList noms = LanguesInterfacePrefereesThread();
  ASSERT_FALSE(noms.isEmpty());
  EXPECT_EQ(noms.front(), u"it-IT"_qs);
  EXPECT_FALSE(noms.contains(QString()));
  DefinirLanguesPrefereesThread({});
}

}  // namespace
}  // namespace orvane
