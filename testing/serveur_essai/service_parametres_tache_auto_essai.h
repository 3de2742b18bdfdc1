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
  TypeDeclencheurTacheAuto LireDeclencheurAuto(uint32_t etablissement, TypeExportGenre exportGenre,
                                               const QString& sujet) override;
  void ModifierDeclencheurAuto(uint32_t etablissement, TypeExportGenre exportGenre, const QString& sujet,
                               const TypeDeclencheurTacheAuto& info) override;
  TypeInfoEtablissementPourExportAuto LireInfosEtablissementBaseNumero(uint32_t numeroEtablissement,
                                                                       TypeExportGenre exportGenre,
                                                                       const QString& partenaire) override;
  bool ModifierInfosEtablissementBaseNumero(uint32_t numeroEtablissement, TypeExportGenre exportGenre,
                                            const TypeInfoEtablissementPourExportAuto& info) override;
  TypeInfoExportCasIdProduit LireInfoExportCasIdProduit() override;
  void ModifierInfoExportCasIdProduit(const TypeInfoExportCasIdProduit& info) override;
  void GetParametresLectureAutoVelmo(TypeParametresLectureAutoVelmo& parametres,
                                     bool& necessiteConfirmationActivation) override;
  void ModifierParametresLectureAutoVelmo(const TypeParametresLectureAutoVelmo& parametres,
                                          TypeImportAutomatique logicielEmetteur) override;
  TypeNumerosEtablissements LireListeNumeroEtablissementsBase() override;
  QString RechercherSocleENTActif(TypeExportTache typeTache) override;
  TypePartenairesExport RechercherAutresPartenaires(TypeExportTache typeTache, bool actifSeul) override;
  TypeErreurExportENT LireInformationSoclePourEtablissements(const QString& socleENT,
                                                             std::span<const uint32_t> etablissementsParam,
                                                             TypeInformationsSocleENT& infosSocleENT,
                                                             QString& messageErreur) override;
  bool ActivationExportPossible(QString& titre, QString& message) override;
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
