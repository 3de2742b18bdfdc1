#include "pages/publication/interdiction_application.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace orvane {
namespace {

using Genre = TypeParametreSecuriteClientServeur;

// The words of the pairs (application, list) that have one; every other pair has none.
std::map<std::pair<Genre, Genre>, uint32_t> MotsAttendus() {
  std::map<std::pair<Genre, Genre>, uint32_t> mots;
  // The data server's list, and every kind outside 6 to 10, as rows.
  for (int liste = 0; liste <= 5; ++liste) {
    const auto l = static_cast<Genre>(liste);
    mots[{ParametreSecurite_AdresseServeurHttp, l}] = 0x1;
    mots[{ParametreSecurite_AdresseRelais, l}] = 0x2;
    mots[{ParametreSecurite_AdresseServiceWeb, l}] = 0x4;
    mots[{ParametreSecurite_AdresseClient, l}] = 0x8;
    mots[{ParametreSecurite_AdresseClientEchangeData, l}] = 0x80;
  }
  mots[{ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeurHttp}] = 0x10;
  mots[{ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais}] = 0x20;
  mots[{ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServiceWeb}] = 0x40;
  mots[{ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData}] = 0x100;
  return mots;
}

// Every pair of kinds against the table: a pair with a word is forbidden
// exactly when that bit is set and sets or clears only it; a pair without
// one is never forbidden and changes nothing.
TEST(InterdictionApplication, EveryPairOfKindsAgainstTheTable) {
  const auto mots = MotsAttendus();
  for (int application = 0; application <= 10; ++application) {
    for (int liste = 0; liste <= 10; ++liste) {
      const auto a = static_cast<Genre>(application);
      const auto l = static_cast<Genre>(liste);
      SCOPED_TRACE(testing::Message() << "application " << application << ", liste " << liste);
      const auto it = mots.find({a, l});
      const uint32_t mot = it == mots.end() ? 0 : it->second;
      EXPECT_EQ(BitInterdiction(a, l), mot);

      TypeParametreInterdictionApplication vide{};
      EXPECT_FALSE(EstInterdit(vide, a, l));
      SetInterdit(vide, a, l, true);
      EXPECT_EQ(vide.FValeur, mot);
      EXPECT_EQ(EstInterdit(vide, a, l), mot != 0);

      TypeParametreInterdictionApplication plein{0xFFFFFFFF};
      EXPECT_EQ(EstInterdit(plein, a, l), mot != 0);
      SetInterdit(plein, a, l, false);
      EXPECT_EQ(plein.FValeur, 0xFFFFFFFF & ~mot);
      EXPECT_FALSE(EstInterdit(plein, a, l));
    }
  }
}

// The relay's bit is shared by the data server's list and the kinds below it.
TEST(InterdictionApplication, OneBitAnswersForEveryRowThatSharesIt) {
  TypeParametreInterdictionApplication i{};
  SetInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeur, true);
  EXPECT_TRUE(EstInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseControlee));
  EXPECT_FALSE(EstInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais));
  SetInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdresseRelais, true);
  SetInterdit(i, ParametreSecurite_AdresseClient, ParametreSecurite_AdressePrivilegiee, false);
  EXPECT_EQ(i.FValeur, 0x20u);
}

}  // namespace
}  // namespace orvane
