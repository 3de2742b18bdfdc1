// A server model whose connected interlocutor offers the publication
// service of a test double in process, for the tests of the publication
// managers and of the page's model without a server.
//
//   PublicationLocale essai;
//   essai.Connecter();
//   auto* gestion = Creer<TGestionASPublicationServeurTremline>(essai.modele.get());
//
// Main thread only.
#pragma once

#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "testing/modele_serveur_essai.h"
#include "testing/proxy_service_local_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

namespace orvane::test {

class TModelePublicationLocaleEssai : public TModeleProduitMinimalEssai {
 public:
  using TModeleProduitMinimalEssai::TModeleProduitMinimalEssai;
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override { return nullptr; }
};

class PublicationLocale : public testing::Test {
 protected:
  PublicationLocale() {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = traitements;
    p.InformationApplicationConsole = Creer<TInformationApplication>(
        u"Console"_qs, POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 1, 3, 7}, win64, FRANCE, SEN_Aucune);
    p.Interlocuteur = interlocuteur;
    modele = Creer<TModelePublicationLocaleEssai>(p);
  }
  ~PublicationLocale() override {
    interlocuteur->SetConnecte(false);
    traitements->Vider();
  }
  // The server offers the publication service and is connected, its user
  // logged in (the priority list, which reads from the server, runs).
  void Connecter() {
    interlocuteur->GetListeProxies()->AjouterProxy(
        IPtr<IProxyServiceInvocable>(
            Creer<TProxyServiceLocalEssai>(IServiceASPublicationServeur::IID,
                                           static_cast<IServiceASPublicationServeur*>(service.get())))
            .get());
    modele->SetInterlocuteurConnecte(interlocuteur.get());
    modele->Verrouiller(false);
  }
  // Runs the main-loop jobs (the model's refreshes).
  void TournerBouclePrincipale() {
    for (int i = 0; i < 20 && traitements->Nombre(true) > 0; ++i) traitements->Service(true)->Traiter();
  }

  IPtr<TGestionTraitementDiffere> traitements = Creer<TGestionTraitementDiffere>();
  IPtr<IInterlocuteur> interlocuteur = Creer<TInterlocuteur>(0x100, nullptr, TDocumentDom(), false);
  IPtr<TServicePublicationEssai> service = Creer<TServicePublicationEssai>();
  IPtr<TModelePublicationLocaleEssai> modele;
};

}  // namespace orvane::test
