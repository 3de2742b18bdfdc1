// The contract of the built-in services: the security options it states
// reach the descriptions, and proxies travel as an array of interfaces of the
// proxies' own GUID.
#include "contrats/services_interlocuteur_contrat.h"

#include "contrats/tests/descriptions_essai.h"
#include "serialisation/services_invocables/appel_service.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/serialisateurs_tableaux.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class ServicesInterlocuteur : public test::DescriptionsEssai {};

// Two cases are compared: options stated on the whole service and options stated on one method.
// For IServiceGestionProxies the service carries 0x8100 and RecupererProxies carries 0, so the
// value expected for the call can come only from the service.
TEST_F(ServicesInterlocuteur, LesOptionsDeSecuriteDuContratPassentDansLesDescriptions) {
  IPtr<IInfoServiceInvocable> gestion(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceGestionProxies>()));
  EXPECT_EQ(gestion->GetAutorisationsSpeciales(), 0x8100);
  TInfoMethodeServiceInvocable* recuperer = gestion->GetMethodeParNom(u"RecupererProxies"_qs);
  // An ASSERT, because the pointer is used on the next lines; a failed EXPECT would let the test
  // go on with a null method.
  ASSERT_TRUE(recuperer);
  EXPECT_EQ(recuperer->AutorisationsSpeciales(), 0);
  EXPECT_EQ(OptionsSecuriteAppel(gestion.get(), recuperer), 0x8100);

  IPtr<IInfoServiceInvocable> verification(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceVerificationContraintesApplicatives>()));
  // The reverse case: the service states nothing and its method 3 carries 0x100 itself.
  EXPECT_EQ(verification->GetAutorisationsSpeciales(), 0);
  EXPECT_EQ(verification->GetMethode(3)->AutorisationsSpeciales(), 0x100);
  EXPECT_EQ(verification->GetMethode(3)->NbParametres(), 0);
}

TEST_F(ServicesInterlocuteur, LesProxiesVoyagentCommeInterfacesDeProxy) {
  IPtr<IInfoServiceInvocable> gestion(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceGestionProxies>()));
  TInfoMethodeServiceInvocable* m = gestion->GetMethode(3);
  ASSERT_EQ(m->NbParametres(), 4);
  // Parameters 1 and 3 are the proxy arrays and must pass the same checks; i is added to the
  // failure message to tell them apart. Parameter 2, the single interface, is checked after the
  // loop.
  for (int32_t i : {1, 3}) {
    auto* tableau = dynamic_cast<TSerialisateurParametreTableauDynamique*>(m->GetParametre(i)->Serialisateur());
    ASSERT_TRUE(tableau) << i;
    // The array's serialiser describes its elements through a sub-parameter, and the interface
    // GUID is held there.
    const IPtr<ISerialisateurParametreInterface> element =
        Interroger<ISerialisateurParametreInterface>(tableau->SousParametreElements()->Serialisateur());
    ASSERT_TRUE(element) << i;
    EXPECT_EQ(element->GetGuidInterface(), IProxyServiceInvocable::IID);
    EXPECT_TRUE(m->GetParametre(i)->AMode(TypeModeParametre::mpSortant));
  }
  const IPtr<ISerialisateurParametreInterface> gestionnaire =
      Interroger<ISerialisateurParametreInterface>(m->GetParametre(2)->Serialisateur());
  ASSERT_TRUE(gestionnaire);
  EXPECT_EQ(gestionnaire->GetGuidInterface(), IGestionDonneesAnnexes::IID);
}

}  // namespace
}  // namespace orvane
