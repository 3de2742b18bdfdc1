/*
 * Exercises the table of instantiators indexed by authentication protocol: an empty slot answers
 * null, and a filled one creates parameter objects that carry the identifier and name given. A
 * test installs an instantiator through the reference that InstanciateurParametres returns, then
 * creates through InstancierParametres. The slots are static state shared by the tests, so the
 * fixture runs the early finalisation after each one and the next starts with an empty table.
 */
#include "delegation/fabrique_delegation_authentification.h"

#include "foundation/base/classe_finalisable.h"
#include "testing/parametres_delegation_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::delegation::TParametresDelegationEssai;
using P = TypeDelegationAuthentification;

const TGUID kIdFabriqueDelegationAuthentification = TGUID::Parse("{0A1B2C3D-4E5F-4061-8273-9485A6B7C8D9}");

class FabriqueDelegation : public testing::Test {
 protected:
  // Runs even when an ASSERT leaves the test body early, so a slot filled by a failed test does
  // not reach the next one.
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// The console fills no slot: every protocol answers nil, clients included.
TEST_F(FabriqueDelegation, TablesVidesAuDepart) {
  for (const P p : {P::daAucune, P::daCAS, P::daWsFed, P::daEduConnect, P::daSAML}) {
    EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(p, kIdFabriqueDelegationAuthentification,
                                                                           u"ENT"_qs, {}));
    EXPECT_FALSE(TFabriqueDelegationAuthentification::InstanciateurClient(p, TypeDelegationClient::dcLourd));
    EXPECT_FALSE(TFabriqueDelegationAuthentification::InstanciateurClient(p, TypeDelegationClient::dcLeger));
    EXPECT_FALSE(TFabriqueDelegationAuthentification::AccesseurEspaces(p));
  }
  // Two values outside the enumeration behave differently: 200 given to InstancierParametres
  // yields null, while 5, the first value past daSAML (4), makes the slot accessor throw, as it
  // has no slot to return a reference to.
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(
      static_cast<P>(200), kIdFabriqueDelegationAuthentification, {}, {}));
  EXPECT_THROW(TFabriqueDelegationAuthentification::InstanciateurParametres(static_cast<P>(5)), ERangeError);
}

// A filled slot creates through its instantiator; the finalisation
// releases the slots.
TEST_F(FabriqueDelegation, SlotRempliInstancieEtFinalisationLibere) {
  TFabriqueDelegationAuthentification::InstanciateurParametres(P::daEduConnect) =
      Creer<TInstanciateurParametresDelegationAuthentification>(&TParametresDelegationEssai::DescripteurClasse());
  const IPtr<IParametresDelegationAuthentification> p = TFabriqueDelegationAuthentification::InstancierParametres(
      P::daEduConnect, kIdFabriqueDelegationAuthentification, u"ENT"_qs, {});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->GetId(), kIdFabriqueDelegationAuthentification);
  EXPECT_EQ(p->GetNom(), u"ENT"_qs);
  // Filling the EduConnect slot leaves the SAML one empty.
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstancierParametres(
      P::daSAML, kIdFabriqueDelegationAuthentification, u"ENT"_qs, {}));

  TFabriqueDelegationAuthentification::Finaliser();
  EXPECT_FALSE(TFabriqueDelegationAuthentification::InstanciateurParametres(P::daEduConnect));
}

}  // namespace
}  // namespace orvane
