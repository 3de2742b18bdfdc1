#include "testing/serveur_essai/service_parametres_tache_auto_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QJsonArray>

#include <utility>

namespace orvane::test {

TServiceParametresTacheAutoEssai::TServiceParametresTacheAutoEssai(TListeProxiesServicesInvocables* proxies,
                                                                   const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FScenario(scenario.parametresTacheAuto), FAppels(scenario) {}

void TServiceParametresTacheAutoEssai::Appel(const QString& methode, QJsonObject arguments) {
  NoterAppelEssai(FAppels, methode, std::move(arguments), FScenario.refus);
}

TypeInfosBasePourExportAuto TServiceParametresTacheAutoEssai::LireInfosBasePourExportAuto() {
  Appel(u"LireInfosBasePourExportAuto"_qs);
  return {FScenario.avecGestionSite, FScenario.avecGestionEleves, FScenario.principal, FScenario.rne};
}

TypeDeclencheurTacheAuto TServiceParametresTacheAutoEssai::LireDeclencheurAuto(uint32_t AEtablissement,
                                                                               TypeExportGenre AExportGenre,
                                                                               const QString& ASujet) {
  Appel(u"LireDeclencheurAuto"_qs,
        {{u"etablissement"_qs, qint64(AEtablissement)}, {u"genre"_qs, int(AExportGenre)}, {u"sujet"_qs, ASujet}});
  const auto it = FDeclencheurs.find({AEtablissement, int(AExportGenre), ASujet});
  return it == FDeclencheurs.end() ? TypeDeclencheurTacheAuto{} : it->second;
}

void TServiceParametresTacheAutoEssai::ModifierDeclencheurAuto(uint32_t AEtablissement, TypeExportGenre AExportGenre,
                                                               const QString& ASujet,
                                                               const TypeDeclencheurTacheAuto& AInfo) {
  Appel(u"ModifierDeclencheurAuto"_qs, {{u"etablissement"_qs, qint64(AEtablissement)},
                                        {u"genre"_qs, int(AExportGenre)},
                                        {u"sujet"_qs, ASujet},
                                        {u"actif"_qs, AInfo.Actif},
                                        {u"frequence"_qs, int(AInfo.Frequence)},
                                        {u"heure"_qs, AInfo.DateOuHeure},
                                        {u"intervalle"_qs, AInfo.Intervalle},
                                        {u"force"_qs, AInfo.DeclenchementForce}});
  FDeclencheurs[{AEtablissement, int(AExportGenre), ASujet}] = AInfo;
}

TypeInfoEtablissementPourExportAuto TServiceParametresTacheAutoEssai::LireInfosEtablissementBaseNumero(
    uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre, const QString& APartenaire) {
  Appel(u"LireInfosEtablissementBaseNumero"_qs, {{u"etablissement"_qs, qint64(ANumeroEtablissement)},
                                                 {u"genre"_qs, int(AExportGenre)},
                                                 {u"partenaire"_qs, APartenaire}});
  const auto it = FEtablissements.find({ANumeroEtablissement, int(AExportGenre), APartenaire});
  if (it != FEtablissements.end()) return it->second;
  TypeInfoEtablissementPourExportAuto info{};
  info.Numero = ANumeroEtablissement;
  if (ANumeroEtablissement >= 1 && ANumeroEtablissement <= uint32_t(FScenario.etablissements.size()))
    info.NomEtRNE = FScenario.etablissements[qsizetype(ANumeroEtablissement) - 1];
  info.SocleENT.NumeroEtablissement = ANumeroEtablissement;
  info.SocleENT.Partenaire = APartenaire;
  return info;
}

bool TServiceParametresTacheAutoEssai::ModifierInfosEtablissementBaseNumero(
    uint32_t ANumeroEtablissement, TypeExportGenre AExportGenre, const TypeInfoEtablissementPourExportAuto& AInfo) {
  Appel(u"ModifierInfosEtablissementBaseNumero"_qs, {{u"etablissement"_qs, qint64(ANumeroEtablissement)},
                                                     {u"genre"_qs, int(AExportGenre)},
                                                     {u"partenaire"_qs, AInfo.SocleENT.Partenaire},
                                                     {u"hebergement"_qs, AInfo.Hebergement},
                                                     {u"chemin"_qs, AInfo.PathExport},
                                                     {u"export_actif"_qs, AInfo.SocleENT.ExportActif},
                                                     {u"tous_ensemble"_qs, AInfo.SocleENT.TousEtabsEnsembles}});
  FEtablissements[{ANumeroEtablissement, int(AExportGenre), AInfo.SocleENT.Partenaire}] = AInfo;
  return true;
}

TypeInfoExportCasIdProduit TServiceParametresTacheAutoEssai::LireInfoExportCasIdProduit() {
  Appel(u"LireInfoExportCasIdProduit"_qs);
  return FCasIdProduit;
}

void TServiceParametresTacheAutoEssai::ModifierInfoExportCasIdProduit(const TypeInfoExportCasIdProduit& AInfo) {
  Appel(u"ModifierInfoExportCasIdProduit"_qs);
  FCasIdProduit = AInfo;
}

void TServiceParametresTacheAutoEssai::GetParametresLectureAutoVelmo(TypeParametresLectureAutoVelmo& AParametres,
                                                                     bool& ANecessiteConfirmationActivation) {
  Appel(u"GetParametresLectureAutoVelmo"_qs);
  AParametres = FLectureAuto;
  ANecessiteConfirmationActivation = false;
}

void TServiceParametresTacheAutoEssai::ModifierParametresLectureAutoVelmo(
    const TypeParametresLectureAutoVelmo& AParametres, TypeImportAutomatique) {
  Appel(u"ModifierParametresLectureAutoVelmo"_qs);
  FLectureAuto = AParametres;
}

TypeNumerosEtablissements TServiceParametresTacheAutoEssai::LireListeNumeroEtablissementsBase() {
  Appel(u"LireListeNumeroEtablissementsBase"_qs);
  TypeNumerosEtablissements numeros;
  for (qsizetype i = 0; i < FScenario.etablissements.size(); ++i) numeros.push_back(uint32_t(i + 1));
  return numeros;
}

QString TServiceParametresTacheAutoEssai::RechercherSocleENTActif(TypeExportTache ATypeTache) {
  Appel(u"RechercherSocleENTActif"_qs, {{u"tache"_qs, int(ATypeTache)}});
  return FScenario.socleActif;
}

TypePartenairesExport TServiceParametresTacheAutoEssai::RechercherAutresPartenaires(TypeExportTache, bool) {
  Appel(u"RechercherAutresPartenaires"_qs);
  return {};
}

TypeErreurExportENT TServiceParametresTacheAutoEssai::LireInformationSoclePourEtablissements(
    const QString& ASocleENT, std::span<const uint32_t> AEtablissements, TypeInformationsSocleENT& AInfosSocleENT,
    QString& AMessageErreur) {
  QJsonArray etablissements;
  for (const uint32_t e : AEtablissements) etablissements.append(qint64(e));
  Appel(u"LireInformationSoclePourEtablissements"_qs,
        {{u"socle"_qs, ASocleENT}, {u"etablissements"_qs, etablissements}});
  AInfosSocleENT.Autorisation = FScenario.autorisation;
  AInfosSocleENT.URLParDefaut = FScenario.urlSocle;
  AInfosSocleENT.URLModifiable = FScenario.urlModifiable;
  AMessageErreur = FScenario.messageSocle;
  return static_cast<TypeErreurExportENT>(FScenario.erreurSocle);
}

bool TServiceParametresTacheAutoEssai::ActivationExportPossible(QString& ATitre, QString& AMessage) {
  Appel(u"ActivationExportPossible"_qs);
  ATitre = FScenario.titreActivation;
  AMessage = FScenario.messageActivation;
  return FScenario.activationPossible;
}

bool TServiceParametresTacheAutoEssai::EstUneBaseClient() {
  Appel(u"EstUneBaseClient"_qs);
  return FScenario.baseClient;
}

void TServiceParametresTacheAutoEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASParametresTacheAuto>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

bool TServiceParametresTacheAutoEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASParametresTacheAuto>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

}  // namespace orvane::test
