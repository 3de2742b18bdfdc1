/*
 * Checks the owning holder TypeHandlePossede against a fake release rule that appends each
 * released int to a shared static list. The tests compare that list with the exact handles and
 * order they expect, so a double or missing release shows at once. The fixture empties the list
 * before each of its tests. The last test uses a real event descriptor instead and looks at
 * whether it is still open.
 */
#include "platform/systeme/handle_possede.h"

#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace orvane::plateforme {
namespace {

// A handle whose releases are recorded; 13 is refused, as a failing close.
struct RegleEssai {
  using Valeur = int;
  static constexpr int kAucun = 0;
  static inline std::vector<int> liberes;
  static bool Liberer(int h) {
    liberes.push_back(h);
    errno = h == 13 ? EIO : EBADF;  // a release that touches errno, failing or not
    return h != 13;
  }
};
using Possede = TypeHandlePossede<RegleEssai>;

class HandlePossede : public testing::Test {
 protected:
  void SetUp() override { RegleEssai::liberes.clear(); }
};

TEST_F(HandlePossede, LibereUneFoisEnPartantEnGardantErrno) {
  {
    Possede h(7);
    EXPECT_TRUE(h);
    EXPECT_EQ(h.Get(), 7);
    // Liberer sets errno to EBADF when h goes, so finding ENOENT after the scope shows that the
    // destructor puts the earlier value back.
    errno = ENOENT;
  }
  EXPECT_EQ(RegleEssai::liberes, std::vector<int>{7});
  // The failure that made the holder go is still the one reported.
  EXPECT_EQ(errno, ENOENT);
  { Possede vide; }
  EXPECT_EQ(RegleEssai::liberes, std::vector<int>{7});
}

TEST_F(HandlePossede, FermerDonneLeResultatDeLaLiberation) {
  Possede bon(5);
  EXPECT_TRUE(bon.Fermer());
  EXPECT_FALSE(bon);
  EXPECT_TRUE(bon.Fermer()) << "nothing held: nothing to release";
  Possede refuse(13);
  // Unlike destruction, an explicit Fermer lets the errno of the release through: 13 sets EIO.
  errno = 0;
  EXPECT_FALSE(refuse.Fermer());
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(RegleEssai::liberes, (std::vector<int>{5, 13}));
}

TEST_F(HandlePossede, DeplacerTransmetSansDoubleLiberation) {
  {
    Possede a(1);
    Possede b(std::move(a));
    EXPECT_FALSE(a);
    Possede c(2);
    c = std::move(b);  // 2 released, 1 moves on
    EXPECT_EQ(RegleEssai::liberes, std::vector<int>{2});
    Possede& meme = c;
    // Going through the reference makes this a move onto itself, which must keep 1 rather than
    // release it.
    c = std::move(meme);
    EXPECT_EQ(c.Get(), 1);
    std::vector<Possede> liste;
    liste.push_back(std::move(c));
    liste.emplace_back(3);
  }
  EXPECT_EQ(RegleEssai::liberes, (std::vector<int>{2, 1, 3}));
}

TEST_F(HandlePossede, AbandonnerEtRecevoir) {
  Possede h(4);
  EXPECT_EQ(h.Abandonner(), 4);
  EXPECT_FALSE(h);
  h.Reinitialiser(6);
  int& place = h.Recevoir();  // 6 released, the slot empty for the call
  EXPECT_EQ(place, RegleEssai::kAucun);
  place = 8;
  EXPECT_EQ(h.Get(), 8);
  h.Reinitialiser();
  // 4 is not in the list, because Abandonner gave it up without releasing it.
  EXPECT_EQ(RegleEssai::liberes, (std::vector<int>{6, 8}));
}

TEST(HandleSysteme, FermeLeDescripteur) {
  int brut = -1;
  {
    const TypeHandleSysteme evenement(CreerEvenement(false));
    ASSERT_TRUE(evenement);
    // The number is copied out to be asked about after the scope; a descriptor opened in between
    // could take the same number.
    brut = evenement.Get();
    EXPECT_TRUE(HandleOuvert(brut));
  }
  EXPECT_FALSE(HandleOuvert(brut));
}

}  // namespace
}  // namespace orvane::plateforme
