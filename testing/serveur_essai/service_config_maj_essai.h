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

  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleureVersion) override;
  void SetParam(const TypeParamClientSvcMaj& AParam) override;
  void SetMeilleureVersion(const TypeVersion& AVersion) override;
  void ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) override;
  bool VersionDisponible(const TypeVersion& AVersion) override;
  void TelechargerVersion(const TypeVersion& AVersion) override;
  int32_t NombreAutresClientsDeMemeExecutable() override;
  void InstallerVersion(const TypeVersion& AVersion) override;
  bool ServiceTelechargementAccessible() override;
  bool DroitDEcrireDans(const QString& ACheminUnc) override;
  QString GetJournal(const QString& ACategories, int32_t AIndiceJournal) override;
  bool ArretPossiblePourDemandeMaj(QString& ARaisonRefus) override;
  void Demarrer() override;
  void AttendreConnexionServiceMaj() override;
  bool MajProgrammee(TypeProduitOrvane& AProduit, TypeGenreApplicationOrvane& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override;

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
