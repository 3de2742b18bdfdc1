// The mail sending of a served base as the test server publishes it
// (scenario "services": ["configuration_smtp"], scripted by the scenario's
// "configuration_smtp": scenario_essai.h): the SMTP settings service, the
// mail profiles service and the server's mail sending service, all on the double TServiceConfigurationSmtpEssai
// (testing/services_serveur_administre_essai.h), which a test in process
// reads through ConfigurationSmtpEssai. Tester's callback is read through
// the link's callback serialiser, so that the double calls the console
// back. With "envoi_reel", Tester sends the test mail for real
// (TEnvoiTestSmtpEssai) and calls the console back once it has ended, the
// outcome then written as a line of its own. With "fichier_appels" each
// call is one JSON line:
//
//   {"methode":"SetListeDomainesAutorises","valeur":"lycee.fr;ac-x.fr"}
//   {"methode":"Tester","expediteur":"vs@lycee.fr","rappel":true}
//   {"methode":"Tester","expediteur":"vs@lycee.fr","issue":"erreur","erreur":"…554 5.7.1 …"}
//   {"methode":"AjouterProfil","profil":{"identifiant":"1","nom":"…","config":{"serveur":"…",…}}}
//
// Frees itself with its proxies. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/envoi_test_smtp_essai.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <memory>
#include <vector>

namespace orvane::test {

class TServiceConfigurationSmtpServeurEssai : public TServiceAttacheServeurEssai,
                                              public IServiceConfigurationSMTPServeur,
                                              public IServiceProfilsMessagerie,
                                              public IServiceEnvoiMailServeur {
 public:
  TServiceConfigurationSmtpServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);
  ~TServiceConfigurationSmtpServeurEssai() override;

  void SetConfiguration(const TypeConfigSmtp& config) override { FEtat->SetConfiguration(config); }
  TypeConfigSmtp GetConfiguration() override { return FEtat->GetConfiguration(); }
  void SetEnvoiServeurPossible(bool possible) override { FEtat->SetEnvoiServeurPossible(possible); }
  bool GetEnvoiServeurPossible() override { return FEtat->GetEnvoiServeurPossible(); }
  void SetEnvoiServeurParApi(bool valeur) override { FEtat->SetEnvoiServeurParApi(valeur); }
  bool GetActivationEnvoiNotifications() override { return FEtat->GetActivationEnvoiNotifications(); }
  void SetActivationEnvoiNotifications(bool valeur) override { FEtat->SetActivationEnvoiNotifications(valeur); }
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override { return FEtat->GetInfosEnvoiMailServeur(); }
  void SetNomExpediteurEnvoiMailServeur(const QString& nom) override { FEtat->SetNomExpediteurEnvoiMailServeur(nom); }
  void SetAdresseExpediteurApiEnvoiMailServeur(const QString& adresse) override {
    FEtat->SetAdresseExpediteurApiEnvoiMailServeur(adresse);
  }
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const QString& adresse) override {
    FEtat->SetAdresseExpediteurSmtpEnvoiMailServeur(adresse);
  }
  void SetListeDomainesAutorises(const QString& liste) override { FEtat->SetListeDomainesAutorises(liste); }
  void SetDesactivationProtectionDomainesNonAutorises(bool desactiver) override {
    FEtat->SetDesactivationProtectionDomainesNonAutorises(desactiver);
  }
  void Tester(const QString& adresseExpediteur, ICallbackEMail* callback) override {
    FEtat->Tester(adresseExpediteur, callback);
  }
  QByteArray GetAdressesIncorrectes() override { return FEtat->GetAdressesIncorrectes(); }
  void SetEmplacementArchivesBEE(const QString& emplacement) override { FEtat->SetEmplacementArchivesBEE(emplacement); }
  QString GetEmplacementArchivesBEE() override { return FEtat->GetEmplacementArchivesBEE(); }
  void SetEmplacementMonofichierPrecedent(const QString& emplacement) override {
    FEtat->SetEmplacementMonofichierPrecedent(emplacement);
  }
  QString GetEmplacementMonofichierPrecedent() override { return FEtat->GetEmplacementMonofichierPrecedent(); }
  bool LaBEEEstVide() override { return FEtat->LaBEEEstVide(); }
  void InitialiserBEE(const QString& chemin) override { FEtat->InitialiserBEE(chemin); }

  TArrayProfilMessagerie RecupererListe() override { return FEtat->RecupererListe(); }
  void AjouterProfil(const TypeProfilMessagerie& profil) override { FEtat->AjouterProfil(profil); }
  void ModifierProfil(const QString& identifiant, const TypeProfilMessagerie& profil) override {
    FEtat->ModifierProfil(identifiant, profil);
  }
  void SupprimerProfil(const QString& identifiant) override { FEtat->SupprimerProfil(identifiant); }

  bool PermetEnvoi() override { return FEtat->PermetEnvoi(); }
  QString GetJournal(std::span<const QString> categories, int32_t indiceJournal) override {
    return FEtat->GetJournal(categories, indiceJournal);
  }

  TServiceConfigurationSmtpEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // A real test: sends the mail, then tells the callback and the calls file.
  void EnvoyerTest(const QString& adresseExpediteur, ICallbackEMail* callback);

  IPtr<TServiceConfigurationSmtpEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
  IPtr<IInformationApplication> FIdentite;
  std::vector<std::unique_ptr<TEnvoiTestSmtpEssai>> FEnvois;
  // How long the answer of a real test mail's Tester is held (ms).
  int64_t FRetardTest = 0;
};

// The double behind the service published in the list; nullptr without one.
TServiceConfigurationSmtpEssai* ConfigurationSmtpEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
