#include "pages/gestion_publication_serveur.h"

#include "application/gestion_traitement_differe.h"
#include "application/information_application.h"
#include "communication/interlocuteur.h"
#include "testing/modele_serveur_essai.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

class TModelePagesEssai : public test::TModeleProduitMinimalEssai {
 public:
  using TModeleProduitMinimalEssai::TModeleProduitMinimalEssai;
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override { return nullptr; }
};

class GestionPublicationServeur : public testing::Test {
 protected:
  GestionPublicationServeur() {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = traitements;
    p.InformationApplicationConsole =
        Creer<TInformationApplication>(u"Console"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 1, 3, 7},
                                       win64, FRANCE, SEN_Aucune);
    p.Interlocuteur = interlocuteur;
    modele = Creer<TModelePagesEssai>(p);
  }
  ~GestionPublicationServeur() override {
    interlocuteur->SetConnecte(false);
    traitements->Vider();
  }
  // The server offers the publication service and is connected.
  void Connecter() {
    interlocuteur->GetListeProxies()->AjouterProxy(
        IPtr<IProxyServiceInvocable>(
            Creer<test::TProxyServiceLocalEssai>(IServiceASPublicationServeur::IID,
                                                 static_cast<IServiceASPublicationServeur*>(service.get())))
            .get());
    modele->SetInterlocuteurConnecte(interlocuteur.get());
  }

  IPtr<TGestionTraitementDiffere> traitements = Creer<TGestionTraitementDiffere>();
  IPtr<IInterlocuteur> interlocuteur = Creer<TInterlocuteur>(0x100, nullptr, TDocumentDom(), false);
  IPtr<test::TServicePublicationEssai> service = Creer<test::TServicePublicationEssai>();
  IPtr<TModelePagesEssai> modele;
};

TEST_F(GestionPublicationServeur, RegisteredTwiceAndReadFromTheServerAtEachRefresh) {
  auto* gestion = Creer<TGestionASPublicationServeurTremline>(modele.get());
  EXPECT_EQ(modele->GetObjet<TGestionASPublicationServeur>(), gestion);
  EXPECT_EQ(modele->GetObjet<TGestionASPublicationServeurTremline>(), gestion);
  EXPECT_FALSE(gestion->Actif());
  EXPECT_TRUE(gestion->Parametres().ListeAdressesEcoutes.empty());
  EXPECT_EQ(gestion->Parametres().PortTCP, 0);

  // Without the service nothing is read and nothing changes.
  gestion->Actualiser();
  EXPECT_FALSE(gestion->Actif());
  EXPECT_EQ(gestion->Parametres().PortTCP, 0);

  Connecter();
  service->actif = true;
  service->parametres.PortTCP = 8200;
  service->parametres.ListeAdressesEcoutes = {u"10.0.0.2"_qs, u"10.0.0.1"_qs};
  // The entity's refresh reaches it through the priority list.
  modele->ForcerActualisation();
  for (int i = 0; i < 10 && traitements->Nombre(true) > 0; ++i) traitements->Service(true)->Traiter();
  EXPECT_TRUE(gestion->Actif());
  EXPECT_EQ(gestion->Parametres().PortTCP, 8200);
  EXPECT_EQ(gestion->Parametres().ListeAdressesEcoutes, (std::vector<QString>{u"10.0.0.2"_qs, u"10.0.0.1"_qs}));
  ASSERT_GE(service->appels.size(), 2u);
  EXPECT_EQ(service->appels[0][u"methode"_qs].toString(), u"GetInfosEtatServeur"_qs);
  EXPECT_EQ(service->appels[1][u"methode"_qs].toString(), u"GetParametresPublication"_qs);
}

}  // namespace
}  // namespace orvane
