/*
 * Checks that modifier keys are read from an installed hook at each call, and are 0 without one.
 */
#include "application/boucle/modificateurs_clavier.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ModificateursClavier, SansCrochetAucuneToucheEtLeCrochetEstLuAChaqueAppel) {
  DefinirCrochetModificateursClavier({});
  EXPECT_EQ(ModificateursClavier(), 0u);
  EXPECT_FALSE(ToucheMajEnfoncee());

  uint32_t tenues = kModificateurCtrl;
  DefinirCrochetModificateursClavier([&tenues] { return tenues; });
  EXPECT_EQ(ModificateursClavier(), kModificateurCtrl);
  EXPECT_FALSE(ToucheMajEnfoncee());
  tenues = kModificateurMaj | kModificateurAlt;
  EXPECT_TRUE(ToucheMajEnfoncee());

  // Removes the hook, whose lambda refers to the local variable tenues and must not outlive it.
  DefinirCrochetModificateursClavier({});
  EXPECT_FALSE(ToucheMajEnfoncee());
}

}  // namespace
}  // namespace orvane
