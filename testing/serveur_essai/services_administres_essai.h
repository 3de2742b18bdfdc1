// The services of an administered server as the test server publishes them
// (scenario "services": ["options_dynamiques", "journal_evenements",
// "administration", "securite", "administration_distance"]).
// The options service answers the scenario's options text ("<root/>"
// without one) and records what it is sent; the journal service serves the
// scenario's journals (journal k holding the events "k.0" to "k.(n-1)"),
// or with "journal_operations" the operations journal of that folder
// (TAdminServeurJournalEvenement, its files directly in the folder).
// Each works on a test double of testing/services_serveur_administre_essai.h,
// which a test in process reads through EtatOptionsDynamiquesEssai,
// EtatJournalEvenementsEssai, EtatSecuriteEssai and
// EtatAdministrationDistanceEssai. The security service
// starts from the scenario's "securite" filtering entries (else empty
// settings), keeps what it is sent, answers its workstations and dates, and
// refuses the entries with its "refus_liste" text. The remote administration service starts from the
// scenario's "administration_distance" settings, blocks and message,
// restores its "defauts" and refuses its settings with "refus_parametres".
// With the scenario's "fichier_appels", each
// call is also appended to that file as one JSON line (created 0600,
// flushed at once), which a test of the program reads:
//
//   {"methode":"GetFluxXML"}
//   {"methode":"SetFluxXML","flux":"<root>…","a_sauvegarder":[…],"a_supprimer":[…]}
//   {"methode":"GetJournal","categories":[…],"indice":0}
//   {"methode":"GetExtractionJournal","descripteur":[{"tag":1,"identifiant":"…","valeur":"…"}]}
//   {"methode":"GenererException"}
//   {"methode":"SetListeIPBlackListage","entrees":[{"genre":3,"debut":"10.0.0.0/8","fin":""}]}
//   {"methode":"SetNiveauSecurite","niveau":3}
//   {"methode":"SetOptionsSecurite","filtrage":true,"par_interdiction":false}
//   {"methode":"SetInterdictionApplication","interdiction":32}
//   {"methode":"SetParametresAdministration","activer":true,"adresse_ecoute":"0.0.0.0","port":49300}
//   {"methode":"SetListeMasquesIpAutorisees","blocs":["10.0.0.5","10.0.0.6/31"]}
//   {"methode":"GetParametres"}   (and each other method by its name alone)
//
// A file that cannot be opened raises at the service's creation. Each frees
// itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "console/services/admin_serveur_journal_evenement.h"
#include "contrats/administration_applicatif_serveur_contrat.h"
#include "contrats/administration_distance_contrat.h"
#include "contrats/journal_evenements_serveur_contrat.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "contrats/securite_serveur_tcp_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <QFile>
#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace orvane::test {

// The file of calls of a scenario, or none.
class TFichierAppelsEssai {
 public:
  // Opens the scenario's file when it names one; raises when it cannot.
  explicit TFichierAppelsEssai(const TScenarioEssai& scenario);
  void Noter(const QJsonObject& appel);

 private:
  std::unique_ptr<QFile> FFichier;
};

// Notes the call, its method among its members ("refus": true when the
// method is in refus), then raises "Serveur injoignable." when it is.
void NoterAppelEssai(TFichierAppelsEssai& appels, const QString& methode, QJsonObject arguments,
                     const QStringList& refus);

// The calls recorded in a file of calls, one JSON object a line; none when
// it cannot be read.
std::vector<QJsonObject> LireFichierAppelsEssai(const QString& chemin);

class TServiceOptionsDynamiquesServeurEssai : public TServiceInvocable, public IServiceASOptionsDynamiquesServeur {
 public:
  TServiceOptionsDynamiquesServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  QString GetFluxXML() override;
  void SetFluxXML(const QString& fluxXML, std::span<const QString> optionsASauvegarder,
                  std::span<const QString> fichiersOptionsASupprimer) override;

  // What it answers and what it was sent.
  TServiceOptionsDynamiquesEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceOptionsDynamiquesEssai> FEtat;
  TFichierAppelsEssai FAppels;
};

class TServiceJournalEvenementsServeurEssai : public TServiceInvocable, public IServiceFournisseurJournalEvenements {
 public:
  TServiceJournalEvenementsServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  QString GetJournal(std::span<const QString> categories, int32_t indiceJournal) override;
  QString GetExtractionJournal(std::span<const TypeChampDescripteur> descripteur) override;

  // The journals it serves and the calls it received.
  TServiceJournalEvenementsEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceJournalEvenementsEssai> FEtat;
  TFichierAppelsEssai FAppels;
  IPtr<TAdminServeurJournalEvenement> FJournalOperations;
};

// Works on TServiceAdministrationApplicatifEssai: StopperApplication stops
// the test server (TServeurEssai::StopperApplication) once answered;
// AffecterLibelles notifies every console (SurChangementsLibelles of
// INotifieurCSAdministrationApplicatifServeur); the error-report setting
// starts from the scenario's "rapport_erreur_auto", and its change is
// refused with "refus_rapport_erreur" when the scenario gives one.
class TServiceAdministrationApplicatifServeurEssai : public TServiceAttacheServeurEssai,
                                                     public IServiceAdministrationApplicatifServeur {
 public:
  TServiceAdministrationApplicatifServeurEssai(TListeProxiesServicesInvocables* proxies,
                                               const TScenarioEssai& scenario);

  // Also publishes the notifications of the labels.
  void Attacher(TServeurEssai* serveur) override;

  void StopperApplication() override { FEtat->StopperApplication(); }
  void AffecterLibelles(const QString& nom, const QString& descriptif) override {
    FEtat->AffecterLibelles(nom, descriptif);
  }
  bool GetConfigRapportErreur() override { return FEtat->GetConfigRapportErreur(); }
  void SetConfigRapportErreur(bool activeAuto) override { FEtat->SetConfigRapportErreur(activeAuto); }
  void GenererException() override { FEtat->GenererException(); }

  TServiceAdministrationApplicatifEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceAdministrationApplicatifEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
  IPtr<IProxyServiceInvocable> FNotifications;
};

class TServiceSecuriteServeurTCPServeurEssai : public TServiceInvocable, public IServiceSecuriteServeurTCP {
 public:
  TServiceSecuriteServeurTCPServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  bool GetModePasDeBlackListage() override;
  bool GetModeBlackListageMachine() override;
  TypeTableauIPPosteConnecte GetListePostesConnectes() override;
  TypeTableauDatesSaturation GetDatesSaturation() override;
  int32_t GetNiveauSecurite() override;
  void GetParametres(int32_t& niveauSecurite, bool& filtrageDesApplications, bool& gererParInterdiction,
                     TypeParametreInterdictionApplication& interdictionApplication,
                     TypeTableauIPBlackListage& listeIPBlackListage) override;
  void SetModePasDeBlackListage(bool valeur) override;
  void SetModeBlackListageMachine(bool valeur) override;
  void SetNiveauSecurite(int32_t niveauSecurite) override;
  void SetOptionsSecurite(bool filtrageDesApplications, bool gererParInterdiction) override;
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& interdictionApplication) override;
  void SetListeIPBlackListage(const TypeTableauIPBlackListage& listeIPBlackListage) override;
  void EffacerBlackList() override;

  // What it holds and the calls it received.
  TServiceSecuriteServeurTCPEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Noter(const QString& methode) { FAppels.Noter({{u"methode"_qs, methode}}); }

  IPtr<TServiceSecuriteServeurTCPEssai> FEtat;
  TFichierAppelsEssai FAppels;
};

class TServiceAdministrationDistanceServeurEssai : public TServiceInvocable, public IServiceASAdministrationDistance {
 public:
  TServiceAdministrationDistanceServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void InitialiserParametres() override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& administrationDistance,
                                   TypeListeIPAutorisees& listeIPAutorisees, QString& message) override;
  void SetParametresAdministration(bool activer, const QString& adresseEcoute, uint16_t portTCP) override;
  void SetListeMasquesIpAutorisees(const TypeListeIPAutorisees& listeIPAutorisees) override;

  // What it holds and the calls it received.
  TServiceAdministrationDistanceEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceAdministrationDistanceEssai> FEtat;
  TFichierAppelsEssai FAppels;
};

// The double behind the service published in the list; nullptr without one.
TServiceOptionsDynamiquesEssai* EtatOptionsDynamiquesEssai(const TListeProxiesServicesInvocables& proxies);
TServiceJournalEvenementsEssai* EtatJournalEvenementsEssai(const TListeProxiesServicesInvocables& proxies);
TServiceAdministrationApplicatifEssai* AdministrationEssai(const TListeProxiesServicesInvocables& proxies);
TServiceSecuriteServeurTCPEssai* EtatSecuriteEssai(const TListeProxiesServicesInvocables& proxies);
TServiceAdministrationDistanceEssai* EtatAdministrationDistanceEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
