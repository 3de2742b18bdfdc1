#include "delegation/delegations_authentification.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "console/gestion_serveur_administre_velmo.h"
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
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
    InstallerCreationGestionnaire(gstDelegationsAuthentification, {});
    FTraitements->Vider();
  }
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

// Each protocol's provider pairs its settings frame with its information
// provider, over the model and the sheet service; 3 (and any other) has none.
TEST_F(DelegationAuthentification, ProvidersPerProtocol) {
  IPtr<TGestionServeurAdministreServeurVelmo> modele = Modele();
  struct Cas {
    uint8_t genre;
    TClass frame;
    TClass informations;
  };
  for (const Cas c : {Cas{1, ClasseDe<TFournisseurFrameParametresDelegationCasKel>(),
                          ClasseDe<TInstanciateurFournisseurInformationsCasKelSimple>()},
                      Cas{2, ClasseDe<TFournisseurFrameParametresDelegationWsFedKel>(),
                          ClasseDe<TInstanciateurFournisseurInformationsWsFed>()},
                      Cas{4, ClasseDe<TFournisseurFrameParametresDelegationSamlKel>(),
                          ClasseDe<TInstanciateurFournisseurInformationsSaml>()}}) {
    SCOPED_TRACE(int(c.genre));
    const IPtr<IInstanciateurFournisseurInformationDelegation> f =
        Interroger<IInstanciateurFournisseurInformationDelegation>(modele->FournisseurDelegation(c.genre));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GenreDelegation(), c.genre);
    EXPECT_EQ(f->ClasseFournisseurInformations(), c.informations);
    auto* frame = dynamic_cast<TFournisseurFrameParametresDelegation*>(f.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ClassType(), c.frame);
    EXPECT_EQ(frame->Modele(), modele.get());
    EXPECT_EQ(frame->MonsieurFiche(), FFiches.get());
    EXPECT_EQ(f->ProduitConsole(), modele->ProduitConsole());
  }
  for (uint8_t genre : {0, 3, 5, 255}) EXPECT_EQ(modele->FournisseurDelegation(genre), nullptr) << int(genre);
}

// The manager registers itself on the model with the providers of 1, 2,
// none and 4, and goes with the model.
TEST_F(DelegationAuthentification, TheManagerRegistersItselfOnTheModel) {
  IPtr<TGestionServeurAdministreServeurVelmo> modele = Modele();
  auto* gestion = modele->GetObjet<TGestionASDelegationsAuthentification>();
  ASSERT_NE(gestion, nullptr);
  EXPECT_EQ(gestion->Modele(), modele.get());
  for (uint8_t genre : {1, 2, 4}) {
    ASSERT_NE(gestion->Fournisseur(genre), nullptr) << int(genre);
    EXPECT_EQ(gestion->Fournisseur(genre)->GenreDelegation(), genre);
  }
  for (uint8_t genre : {0, 3, 5}) EXPECT_EQ(gestion->Fournisseur(genre), nullptr) << int(genre);
}

}  // namespace
}  // namespace orvane
