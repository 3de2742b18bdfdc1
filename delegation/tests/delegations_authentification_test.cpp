/*
 * Checks what a server model offers once delegation is installed in the console: a provider
 * factory for each supported protocol, and a manager attached to the model. The fixture performs
 * the installation and prepares the services that Modele passes to each new model. The tests then
 * question the model by numeric kind, or its manager by protocol, and compare class, server and
 * form provider. The installed makers live outside the model, so the fixture removes them when it
 * ends.
 */
#include "delegation/delegations_authentification.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "testing/fiches_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class DelegationAuthentification : public testing::Test {
 protected:
  DelegationAuthentification() {
    InstallerDelegationAuthentification();
    FTraitements = Creer<TGestionTraitementDiffere>();
    FConsole = Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                              TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
  }
  ~DelegationAuthentification() override {
    // An empty maker cancels an installed one. Without this, a maker left by one test would still
    // answer in the next test of the same process.
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
    for (const auto protocole : {TypeDelegationAuthentification::daCAS, TypeDelegationAuthentification::daWsFed,
                                 TypeDelegationAuthentification::daSAML})
      InstallerCreationFournisseurFrameParametres(protocole, {});
    InstallerCreationGestionnaire(gstDelegationsAuthentification, {});
    FTraitements->Vider();
  }
  // Each call gives a new model over the fixture's shared services, so a test can check by address
  // that the very same sheet service reached the form provider.
  IPtr<TGestionServeurAdministreServeurVelmo> Modele() {
    TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline p;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    p.MonsieurFiche = FFiches;
    return IPtr<TGestionServeurAdministreServeurVelmo>(Creer<TGestionServeurAdministreServeurVelmo>(p));
  }

  IPtr<TGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
  IPtr<IMonsieurFiche> FFiches = Creer<test::TFichesEssai>();
};

// A settings-form provider of the tests: the base with its protocol.
class TFournisseurFrameEssai : public TFournisseurFrameParametresDelegation {
 public:
  using TFournisseurFrameParametresDelegation::TFournisseurFrameParametresDelegation;
  // The tests look at what the provider is bound to and need no form, so none is made.
  QObject* CreerFrameConfiguration(IFournisseurInformationDelegation*) override { return nullptr; }
};

// Each protocol's information-provider factory is bound to the model and to
// the settings-form provider that the protocol's installed maker gives for
// the model and its sheet service; without a maker the factory has no
// provider; 3 (and any other) has no factory.
TEST_F(DelegationAuthentification, ProvidersPerProtocol) {
  using enum TypeDelegationAuthentification;
  // The protocol is captured by value because the maker is called after the loop has ended.
  for (const auto protocole : {daCAS, daWsFed, daSAML})
    InstallerCreationFournisseurFrameParametres(
        protocole, [protocole](TGestionServeurAdministre* m, IMonsieurFiche* f) {
          return IPtr<TFournisseurFrameParametresDelegation>(Creer<TFournisseurFrameEssai>(protocole, m, f));
        });
  IPtr<TGestionServeurAdministreServeurVelmo> modele = Modele();
  struct Cas {
    uint8_t genre;
    TypeDelegationAuthentification protocole;
    TClass instanciateur;
  };
  // The kinds go 1, 2, 4: they are a numbering apart from the protocols and not a running index,
  // so the gap at 3 has to stay without a factory.
  const Cas table[] = {Cas{1, daCAS, ClasseDe<TInstanciateurFournisseurInformationsCasKelSimple>()},
                       Cas{2, daWsFed, ClasseDe<TInstanciateurFournisseurInformationsWsFed>()},
                       Cas{4, daSAML, ClasseDe<TInstanciateurFournisseurInformationsSaml>()}};
  for (const Cas c : table) {
    SCOPED_TRACE(int(c.genre));
    const IPtr<IInstanciateurFournisseurInformationDelegation> f =
        Interroger<IInstanciateurFournisseurInformationDelegation>(modele->FournisseurDelegation(c.genre));
    ASSERT_NE(f, nullptr);
    auto* instanciateur = dynamic_cast<TCustomInstanciateurFournisseurInformationsProtocole*>(f.get());
    ASSERT_NE(instanciateur, nullptr);
    // The exact class is compared, so a class derived from the expected one would fail here
    // although the cast above accepts it.
    EXPECT_EQ(instanciateur->ClassType(), c.instanciateur);
    EXPECT_EQ(instanciateur->Serveur(), modele.get());
    // A successful cast to the test's own class proves that the provider came from the maker
    // installed above.
    auto* frame = dynamic_cast<TFournisseurFrameEssai*>(instanciateur->FournisseurFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Protocole(), c.protocole);
    EXPECT_EQ(frame->Modele(), modele.get());
    EXPECT_EQ(frame->MonsieurFiche(), FFiches.get());
  }
  // The values cover both ends of the byte, 0 and 255, the gap at 3 and the first number after 4.
  for (uint8_t genre : {0, 3, 5, 255}) EXPECT_EQ(modele->FournisseurDelegation(genre), nullptr) << int(genre);

  // The maker is removed after the model was built and after kind 2 was already requested. The
  // null provider below shows that the maker is consulted at each request and that the earlier
  // result is not reused.
  InstallerCreationFournisseurFrameParametres(daWsFed, {});
  const IPtr<IInstanciateurFournisseurInformationDelegation> sansFrame =
      Interroger<IInstanciateurFournisseurInformationDelegation>(modele->FournisseurDelegation(gdWsFederation));
  ASSERT_NE(sansFrame, nullptr);
  EXPECT_EQ(dynamic_cast<TCustomInstanciateurFournisseurInformationsProtocole*>(sansFrame.get())->FournisseurFrame(),
            nullptr);
}

// The manager registers itself on the model with the
// factories of 1, 2, none and 4, and goes with the model.
TEST_F(DelegationAuthentification, TheManagerRegistersItselfOnTheModel) {
  IPtr<TGestionServeurAdministreServeurVelmo> modele = Modele();
  // The test creates no manager itself; finding one shows that building the model was enough. The
  // pointer is borrowed from the model and must not outlive it.
  auto* gestion = modele->GetObjet<TGestionASDelegationsAuthentification>();
  ASSERT_NE(gestion, nullptr);
  EXPECT_EQ(gestion->Serveur(), modele.get());
  using enum TypeDelegationAuthentification;
  const std::pair<TypeDelegationAuthentification, TClass> attendus[] = {
      {daCAS, ClasseDe<TInstanciateurFournisseurInformationsCasKelSimple>()},
      {daWsFed, ClasseDe<TInstanciateurFournisseurInformationsWsFed>()},
      {daSAML, ClasseDe<TInstanciateurFournisseurInformationsSaml>()}};
  for (const auto& [p, classe] : attendus) {
    auto* instanciateur =
        dynamic_cast<TCustomInstanciateurFournisseurInformationsProtocole*>(gestion->Instanciateur(p));
    ASSERT_NE(instanciateur, nullptr) << int(p);
    EXPECT_EQ(instanciateur->ClassType(), classe);
    EXPECT_EQ(instanciateur->Serveur(), modele.get());
  }
  // These two protocols have no factory, and the manager answers null for them instead of raising
  // an error.
  for (const TypeDelegationAuthentification p : {daAucune, daEduConnect})
    EXPECT_EQ(gestion->Instanciateur(p), nullptr) << int(p);
  // Without a connection a refresh keeps the empty state.
  gestion->Actualiser();
  EXPECT_TRUE(gestion->Parametres().isEmpty());
  // SAML does have a factory, as checked above, so the null comes from the lack of a connection
  // and not from an unsupported protocol.
  EXPECT_EQ(gestion->NouveauFournisseur(daSAML), nullptr);
  EXPECT_FALSE(gestion->PlusieursParametresPossibles(daSAML));
}

}  // namespace
}  // namespace orvane
