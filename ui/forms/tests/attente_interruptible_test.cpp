// The interruptible wait without an inner wait fails at its wait, not at
// the wake-up.
#include "ui/forms/attentes/attente_interruptible.h"

#include "foundation/base/assertion.h"
#include "testing/condition_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AttenteInterruptible, SansAttenteInterieureEchoueAlAttente) {
  const IPtr<TAttenteInterruptible> attente = Creer<TAttenteInterruptible>(nullptr, u"Attente"_qs);
  attente->Reveiller(nullptr);
  const IPtr<IConditionFinDAttente> atteinte(Creer<test::TConditionEssai>([] { return true; }, 0));
  EXPECT_THROW(attente->Attendre(atteinte.get(), 0), EAssertionFailed);
  attente->Terminer();
}

}  // namespace
}  // namespace orvane
