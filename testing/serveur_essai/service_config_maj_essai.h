// The update-configuration service of the test server (scenario "services":
// ["maj"], scripted by the scenario's "maj": scenario_essai.h): it keeps
// the parameters and the best version it is given, answers the rest from
// the scenario, and raises "Serveur injoignable." for the scenario's
// "refus" methods. With "fichier_appels" each call is one JSON line:
//
//   {"methode":"SetParam","options":["osmMajAutomatique"],"heure":90,"demarrage":true}
//   {"methode":"InstallerVersion","version":[2024,2,0,1]}
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "contrats/service_as_config_maj_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"

#include <QJsonObject>
#include <QString>

namespace orvane::test {

class TServiceConfigMajEssai : public TServiceInvocable, public IServiceASConfigMaj {
 public:
  TServiceConfigMajEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void GetInformations(TypeParamClientSvcMaj& param, bool& connecteParam, TypeVersion& meilleureVersion) override;
  void SetParam(const TypeParamClientSvcMaj& param) override;
  void SetMeilleureVersion(const TypeVersion& version) override;
  void ChercherDerniereVersionEx(bool forcerInterrogation, TypeVersion& version) override;
  bool VersionDisponible(const TypeVersion& version) override;
  void TelechargerVersion(const TypeVersion& version) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& version) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& cheminUnc) override;
  QString GetJournal(const QString& categories, int32_t indiceJournal) override;
  bool ArretPossiblePourDemandeMaj(QString& raisonRefusParam) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp, TypeVersion& version,
                     int32_t& nbSecondesAvantMaj, TypeNatureDelaiAvantMaj& natureDelai) override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Notes the call; raises when the scenario refuses the method.
  void Appel(const QString& methode, QJsonObject arguments = {});

  TMajScenarioEssai FScenario;
  TFichierAppelsEssai FAppels;
  TypeParamClientSvcMaj FParam;
  TypeVersion FMeilleureVersion;
};

}  // namespace orvane::test
