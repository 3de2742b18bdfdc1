#include "platform/systeme/arguments_processus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

TEST(ArgumentsProcessus, CeuxQueLeProcessusARecus) {
  std::vector<std::string> arguments;
  ASSERT_TRUE(ArgumentsProcessus(arguments));
  ASSERT_FALSE(arguments.empty());
  // the test runner removed its own flags from argv, but the process still has them
  const std::string filtre = GTEST_FLAG_GET(filter);
  if (filtre != "*") {
    EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--gtest_filter=" + filtre), arguments.end());
  }

  std::string chemin;
  ASSERT_TRUE(CheminExecutable(chemin));
  EXPECT_EQ(QString::fromLocal8Bit(chemin), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

}  // namespace
}  // namespace orvane::plateforme
