// The mail sending of a served base as the test server publishes it
// (scenario "services": ["configuration_smtp"], scripted by the scenario's
// "configuration_smtp": scenario_essai.h): the SMTP settings service, the
// mail profiles service and the server's mail sending service, all on the double TServiceConfigurationSmtpEssai
// (testing/services_serveur_administre_essai.h), which a test in process
// reads through ConfigurationSmtpEssai. Tester's callback is read through
// the link's callback serialiser, so that the double calls the console
// back. With "fichier_appels" each call is one JSON line:
//
//   {"methode":"SetListeDomainesAutorises","valeur":"lycee.fr;ac-x.fr"}
//   {"methode":"Tester","expediteur":"vs@lycee.fr","rappel":true}
//   {"methode":"AjouterProfil","profil":{"identifiant":"1","nom":"…","config":{"serveur":"…",…}}}
//
// Frees itself with its proxies. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <memory>

namespace orvane::test {

class TServiceConfigurationSmtpServeurEssai : public TServiceInvocable,
                                              public IServiceConfigurationSMTPServeur,
                                              public IServiceProfilsMessagerie,
                                              public IServiceEnvoiMailServeur {
 public:
  TServiceConfigurationSmtpServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void SetConfiguration(const TypeConfigSmtp& AConfig) override { FEtat->SetConfiguration(AConfig); }
  TypeConfigSmtp GetConfiguration() override { return FEtat->GetConfiguration(); }
  void SetEnvoiServeurPossible(bool APossible) override { FEtat->SetEnvoiServeurPossible(APossible); }
  bool GetEnvoiServeurPossible() override { return FEtat->GetEnvoiServeurPossible(); }
  void SetEnvoiServeurParApi(bool AValeur) override { FEtat->SetEnvoiServeurParApi(AValeur); }
  bool GetActivationEnvoiNotifications() override { return FEtat->GetActivationEnvoiNotifications(); }
  void SetActivationEnvoiNotifications(bool AValeur) override { FEtat->SetActivationEnvoiNotifications(AValeur); }
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override { return FEtat->GetInfosEnvoiMailServeur(); }
  void SetNomExpediteurEnvoiMailServeur(const QString& ANom) override { FEtat->SetNomExpediteurEnvoiMailServeur(ANom); }
  void SetAdresseExpediteurApiEnvoiMailServeur(const QString& AAdresse) override {
    FEtat->SetAdresseExpediteurApiEnvoiMailServeur(AAdresse);
  }
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const QString& AAdresse) override {
    FEtat->SetAdresseExpediteurSmtpEnvoiMailServeur(AAdresse);
  }
  void SetListeDomainesAutorises(const QString& AListe) override { FEtat->SetListeDomainesAutorises(AListe); }
  void SetDesactivationProtectionDomainesNonAutorises(bool ADesactiver) override {
    FEtat->SetDesactivationProtectionDomainesNonAutorises(ADesactiver);
  }
  void Tester(const QString& AAdresseExpediteur, ICallbackEMail* ACallback) override {
    FEtat->Tester(AAdresseExpediteur, ACallback);
  }
  QByteArray GetAdressesIncorrectes() override { return FEtat->GetAdressesIncorrectes(); }
  void SetEmplacementArchivesBEE(const QString& AEmplacement) override {
    FEtat->SetEmplacementArchivesBEE(AEmplacement);
  }
  QString GetEmplacementArchivesBEE() override { return FEtat->GetEmplacementArchivesBEE(); }
  void SetEmplacementMonofichierPrecedent(const QString& AEmplacement) override {
    FEtat->SetEmplacementMonofichierPrecedent(AEmplacement);
  }
  QString GetEmplacementMonofichierPrecedent() override { return FEtat->GetEmplacementMonofichierPrecedent(); }
  bool LaBEEEstVide() override { return FEtat->LaBEEEstVide(); }
  void InitialiserBEE(const QString& AChemin) override { FEtat->InitialiserBEE(AChemin); }

  TArrayProfilMessagerie RecupererListe() override { return FEtat->RecupererListe(); }
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override { FEtat->AjouterProfil(AProfil); }
  void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
    FEtat->ModifierProfil(AIdentifiant, AProfil);
  }
  void SupprimerProfil(const QString& AIdentifiant) override { FEtat->SupprimerProfil(AIdentifiant); }

  bool PermetEnvoi() override { return FEtat->PermetEnvoi(); }
  QString GetJournal(std::span<const QString> ACategories, int32_t AIndiceJournal) override {
    return FEtat->GetJournal(ACategories, AIndiceJournal);
  }

  TServiceConfigurationSmtpEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceConfigurationSmtpEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
};

// The double behind the service published in the list; nullptr without one.
TServiceConfigurationSmtpEssai* ConfigurationSmtpEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
