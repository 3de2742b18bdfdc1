// The automatic tasks of the served base as the test server publishes them
// (scenario "services": ["parametres_tache_auto"], scripted by the
// scenario's "parametres_tache_auto": scenario_essai.h): triggers and
// establishment records kept per (establishment, genre, subject or
// partner), new ones made empty (the record with the establishment's number
// and name), the base's information, the platform's answer, the activation
// and client answers; the scenario's "refus" methods raise. With
// "fichier_appels" each call is one JSON line:
//
//   {"methode":"ModifierDeclencheurAuto","etablissement":1,"genre":10,"sujet":"ClientServeur","actif":true,…}
//
// Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "contrats/parametres_tache_auto_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <tuple>

namespace orvane::test {

class TServiceParametresTacheAutoEssai : public TServiceInvocable, public IServiceASParametresTacheAuto {
 public:
  TServiceParametresTacheAutoEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  TypeInfosBasePourExportAuto LireInfosBasePourExportAuto() override;
  TypeDeclencheurTacheAuto LireDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre,
                                               const QString& ASujet) override;
  void ModifierDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre, const QString& ASujet,
                               const TypeDeclencheurTacheAuto& AInfo) override;
  TypeInfoEtablissementPourExportAuto LireInfosEtablissementBaseNumero(uint32_t ANumeroEtablissement,
                                                                       TypeExportGenre AExportGenre,
                                                                       const QString& APartenaire) override;
  bool ModifierInfosEtablissementBaseNumero(uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre,
                                            const TypeInfoEtablissementPourExportAuto& AInfo) override;
  TypeInfoExportCasIdProduit LireInfoExportCasIdProduit() override;
  void ModifierInfoExportCasIdProduit(const TypeInfoExportCasIdProduit& AInfo) override;
  void GetParametresLectureAutoVelmo(TypeParametresLectureAutoVelmo& AParametres,
                                     bool& ANecessiteConfirmationActivation) override;
  void ModifierParametresLectureAutoVelmo(const TypeParametresLectureAutoVelmo& AParametres,
                                          TypeImportAutomatique ALogicielEmetteur) override;
  TypeNumerosEtablissements LireListeNumeroEtablissementsBase() override;
  QString RechercherSocleENTActif(TypeExportTache ATypeTache) override;
  TypePartenairesExport RechercherAutresPartenaires(TypeExportTache ATypeTache, bool AActifSeul) override;
  TypeErreurExportENT LireInformationSoclePourEtablissements(const QString& ASocleENT,
                                                             std::span<const uint32_t> AEtablissements,
                                                             TypeInformationsSocleENT& AInfosSocleENT,
                                                             QString& AMessageErreur) override;
  bool ActivationExportPossible(QString& ATitre, QString& AMessage) override;
  bool EstUneBaseClient() override;

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Notes the call; raises when the scenario refuses the method.
  void Appel(const QString& methode, QJsonObject arguments = {});
  using TCle = std::tuple<uint32_t, int, QString>;

  TParametresTacheAutoScenarioEssai FScenario;
  TFichierAppelsEssai FAppels;
  std::map<TCle, TypeDeclencheurTacheAuto> FDeclencheurs;
  std::map<TCle, TypeInfoEtablissementPourExportAuto> FEtablissements;
  TypeInfoExportCasIdProduit FCasIdProduit{};
  TypeParametresLectureAutoVelmo FLectureAuto{};
};

}  // namespace orvane::test
