/*
 * Checks that the handle wrapper owns what it holds: it closes a handle when another replaces it
 * or when the wrapper goes away.
 */
#include "foundation/systeme/handle_objet.h"

#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TObjHandle, FermeLeHandleRemplaceEtALaFin) {
  const THandle a = plateforme::CreerEvenement(false);
  const THandle b = plateforme::CreerEvenement(false);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  {
    IPtr<IHandle> h = CreerObjHandle(a);
    EXPECT_EQ(h->GetHandle(), a);
    h->SetHandle(a);  // the same handle: kept open
    EXPECT_TRUE(plateforme::HandleOuvert(a));
    h->SetHandle(b);
    EXPECT_FALSE(plateforme::HandleOuvert(a));
    EXPECT_EQ(h->GetHandle(), b);
  }
  // The block's end dropped the only reference, which closed the second handle.
  EXPECT_FALSE(plateforme::HandleOuvert(b));
}

}  // namespace
}  // namespace orvane
