#include "delegation/ecrans/page_delegation_authentification.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "application/skin/objet_affichage.h"
#include "console/gestion_serveur_administre_velmo.h"
#include "delegation/delegations_authentification.h"
#include "foundation/systeme/attente_application.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <memory>

namespace orvane {
namespace {

class PageDelegation : public testing::Test {
 protected:
  PageDelegation() {
    InstallerEcransDelegationAuthentification();
    FTraitements = Creer<TGestionTraitementDiffere>();
    FConsole = Creer<TInformationApplication>(u"Console d'administration"_qs, POV_VELMO, GAI_AdminServeurDonnees,
                                              TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
  }
  ~PageDelegation() override {
    for (uint8_t genre : {gdCas, gdWsFederation, gdSaml2}) InstallerCreationFournisseurDelegation(genre, {});
    InstallerCreationGestionnaire(gstDelegationsAuthentification, {});
    InstallerCreationInstanciateurPageDelegation({});
    FTraitements->Vider();
  }

  IPtr<TGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
};

// The model's delegation page gets its factory from the installed place;
// its frame shows the explanation and the two login modes.
TEST_F(PageDelegation, TheDelegationPageShowsItsExplanationAndTheTwoModes) {
  TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline p;
  p.Traitements = FTraitements;
  p.InformationApplicationConsole = FConsole;
  p.Attente = Creer<TAttenteApplicationSansFenetre>();
  IPtr<TGestionServeurAdministreServeurVelmo> modele(Creer<TGestionServeurAdministreServeurVelmo>(p));
  auto* page = dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromID(u"DELEGUERAUTHENTIFICATION"_qs));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Libelle(), u"Déléguer l'authentification"_qs);
  auto* instanciateur = dynamic_cast<TInstanciateurFrameASDelegationAuthentificationTremline*>(page->Instanciateur());
  ASSERT_NE(instanciateur, nullptr);
  EXPECT_EQ(instanciateur->Entite(), modele.get());
  EXPECT_EQ(instanciateur->Parametres().Attente, p.Attente.get());

  QWidget proprietaire;
  std::unique_ptr<QWidget> frame(instanciateur->CreerFrame(&proprietaire));
  auto* delegation = dynamic_cast<TFrameASDelegationAuthentification*>(frame.get());
  ASSERT_NE(delegation, nullptr);
  EXPECT_EQ(delegation->parentWidget(), &proprietaire);
  EXPECT_EQ(delegation->Modele(), modele.get());
  EXPECT_EQ(delegation->Explication()->text(),
            u"Cochez les délégations à activer afin de définir la délégation de chaque mode de connexion."_qs);
  ASSERT_EQ(delegation->CasesModes().size(), 2u);
  EXPECT_EQ(delegation->CasesModes()[0]->text(), u"Administratif"_qs);
  EXPECT_EQ(delegation->CasesModes()[1]->text(), u"Enseignant"_qs);

  // The other pages keep their caption only; the manager is registered.
  EXPECT_EQ(dynamic_cast<TOngletAS*>(modele->CollectionAffichage()->GetItemFromIndex(0))->Instanciateur(), nullptr);
  EXPECT_NE(modele->GetObjet<TGestionASDelegationsAuthentification>(), nullptr);
}

// A factory given an entity that is not a server model refuses to make the frame.
TEST_F(PageDelegation, AnotherEntityIsRefused) {
  TypeParametresPageDelegation parametres;
  IPtr<TInstanciateurFrameASDelegationAuthentificationTremline> instanciateur(
      Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(parametres));
  QWidget proprietaire;
  EXPECT_THROW(instanciateur->CreerFrame(&proprietaire), EInvalidCast);
}

}  // namespace
}  // namespace orvane
