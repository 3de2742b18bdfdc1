// The backup and archiving service of an administered server as the test
// server publishes it (scenario "services": ["archivage_sauvegarde"],
// scripted by the scenario's "archivage_sauvegarde": scenario_essai.h) on
// the double TServiceArchivageSauvegardeEssai
// (testing/services_serveur_administre_essai.h), which a test in process
// reads through ArchivageSauvegardeEssai. With "fichier_appels" each call
// is one JSON line:
//
//   {"methode":"ModifierParametresArchivage","parametres":{"actif":true,"heure":0.5,"nombre":12,...}}
//   {"methode":"InitialiserArchivage","raj_date":true}
//
// Frees itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <memory>

namespace orvane::test {

class TServiceArchivageSauvegardeServeurEssai : public TServiceInvocable, public IServiceASArchivageEtSauvegarde {
 public:
  TServiceArchivageSauvegardeServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void GetInfos(TypeParametresArchivage& parametresArchivage, TypeParametresSauvegarde& parametresSauvegarde,
                bool& contexteSAVBaseClient) override {
    FEtat->GetInfos(parametresArchivage, parametresSauvegarde, contexteSAVBaseClient);
  }
  QString VerifierRepertoireArchivage() override { return FEtat->VerifierRepertoireArchivage(); }
  QString VerifierRepertoireSauvegarde() override { return FEtat->VerifierRepertoireSauvegarde(); }
  bool RepertoireArchivageOK() override { return FEtat->RepertoireArchivageOK(); }
  bool RepertoireSauvegardeOK() override { return FEtat->RepertoireSauvegardeOK(); }
  void Initialiser(bool rajDateArchivage) override { FEtat->Initialiser(rajDateArchivage); }
  void InitialiserArchivage(bool rajDateArchivage) override { FEtat->InitialiserArchivage(rajDateArchivage); }
  void InitialiserSauvegarde() override { FEtat->InitialiserSauvegarde(); }
  void ModifierParametresArchivage(const TypeParametresArchivage& parametres) override {
    FEtat->ModifierParametresArchivage(parametres);
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& parametres) override {
    FEtat->ModifierParametresSauvegarde(parametres);
  }
  void SauvegarderManuellement() override { FEtat->SauvegarderManuellement(); }
  void ArchiverManuellement() override { FEtat->ArchiverManuellement(); }
  void LancerArchivageSpecial() override { FEtat->LancerArchivageSpecial(); }

  TServiceArchivageSauvegardeEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceArchivageSauvegardeEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
};

// The double behind the service published in the list; nullptr without one.
TServiceArchivageSauvegardeEssai* ArchivageSauvegardeEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
