/*
 * Simulates the automatic-task settings of a base, keeping what callers write in memory and
 * answering the rest from the scenario. The public methods begin with Appel, which notes the call
 * and may raise, so a refused method neither reads nor changes anything. Triggers and
 * establishment records live in two maps with the same key shape, and a later read returns what
 * was last written under the same key. The two other modifiable records are single values,
 * replaced whole, while the scenario's own answers stay fixed.
 */
#include "testing/serveur_essai/service_parametres_tache_auto_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QJsonArray>

#include <utility>

namespace orvane::test {

// The script is copied into FScenario, so changing the caller's scenario afterwards has no effect
// here. Both maps start empty: records exist only once a caller has written them.
TServiceParametresTacheAutoEssai::TServiceParametresTacheAutoEssai(TListeProxiesServicesInvocables* proxies,
                                                                   const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FScenario(scenario.parametresTacheAuto), FAppels(scenario) {}

// Must stay the first step of a method: the refusal list is handed over with the call, and an
// exception here is what keeps a refused write from reaching the stored state. The arguments are
// moved because the object is not needed again.
void TServiceParametresTacheAutoEssai::Appel(const QString& methode, QJsonObject arguments) {
  NoterAppelEssai(FAppels, methode, std::move(arguments), FScenario.refus);
}

TypeInfosBasePourExportAuto TServiceParametresTacheAutoEssai::LireInfosBasePourExportAuto() {
  Appel(u"LireInfosBasePourExportAuto"_qs);
  // The values are positional, so their order has to follow the field order of
  // TypeInfosBasePourExportAuto; the two site and pupil flags could be swapped without a compile
  // error.
  return {FScenario.avecGestionSite, FScenario.avecGestionEleves, FScenario.principal, FScenario.rne};
}

TypeDeclencheurTacheAuto TServiceParametresTacheAutoEssai::LireDeclencheurAuto(uint32_t etablissement,
                                                                               TypeExportGenre exportGenre,
                                                                               const QString& sujet) {
  // The unsigned number is widened to qint64 because QJsonValue has no unsigned constructor, and a
  // plain uint32_t would be ambiguous among its numeric ones.
  Appel(u"LireDeclencheurAuto"_qs,
        {{u"etablissement"_qs, qint64(etablissement)}, {u"genre"_qs, int(exportGenre)}, {u"sujet"_qs, sujet}});
  // Uses find rather than the map's operator[], so reading an unknown trigger returns an empty one
  // without creating an entry. All three parts must match: a trigger saved for establishment 1,
  // genre 10 is not found for establishment 2, genre 10.
  const auto it = FDeclencheurs.find({etablissement, int(exportGenre), sujet});
  return it == FDeclencheurs.end() ? TypeDeclencheurTacheAuto{} : it->second;
}

void TServiceParametresTacheAutoEssai::ModifierDeclencheurAuto(uint32_t etablissement, TypeExportGenre exportGenre,
                                                               const QString& sujet,
                                                               const TypeDeclencheurTacheAuto& info) {
  Appel(u"ModifierDeclencheurAuto"_qs, {{u"etablissement"_qs, qint64(etablissement)},
                                        {u"genre"_qs, int(exportGenre)},
                                        {u"sujet"_qs, sujet},
                                        {u"actif"_qs, info.Actif},
                                        {u"frequence"_qs, int(info.Frequence)},
                                        {u"heure"_qs, info.DateOuHeure},
                                        {u"intervalle"_qs, info.Intervalle},
                                        {u"force"_qs, info.DeclenchementForce}});
  // Inserts or overwrites the whole trigger; fields are not merged with an earlier one.
  FDeclencheurs[{etablissement, int(exportGenre), sujet}] = info;
}

TypeInfoEtablissementPourExportAuto TServiceParametresTacheAutoEssai::LireInfosEtablissementBaseNumero(
    uint32_t numeroEtablissement, TypeExportGenre exportGenre, const QString& partenaire) {
  Appel(u"LireInfosEtablissementBaseNumero"_qs, {{u"etablissement"_qs, qint64(numeroEtablissement)},
                                                 {u"genre"_qs, int(exportGenre)},
                                                 {u"partenaire"_qs, partenaire}});
  const auto it = FEtablissements.find({numeroEtablissement, int(exportGenre), partenaire});
  // A record already written wins over the scenario, including its name, so the defaults below
  // apply only to a key never modified.
  if (it != FEtablissements.end()) return it->second;
  TypeInfoEtablissementPourExportAuto info{};
  info.Numero = numeroEtablissement;
  // Establishment numbers start at 1 while the list starts at 0. With three names, number 1 reads
  // index 0 and number 3 reads index 2; 0 and 4 fail the test and leave NomEtRNE empty. The lower
  // bound also keeps number 0 from giving index -1.
  if (numeroEtablissement >= 1 && numeroEtablissement <= uint32_t(FScenario.etablissements.size()))
    info.NomEtRNE = FScenario.etablissements[qsizetype(numeroEtablissement) - 1];
  // The fresh record repeats the number and partner in SocleENT, so that a caller who edits it and
  // sends it back stores it under the key it was read with.
  info.SocleENT.NumeroEtablissement = numeroEtablissement;
  info.SocleENT.Partenaire = partenaire;
  return info;
}

bool TServiceParametresTacheAutoEssai::ModifierInfosEtablissementBaseNumero(
    uint32_t numeroEtablissement, TypeExportGenre exportGenre, const TypeInfoEtablissementPourExportAuto& info) {
  Appel(u"ModifierInfosEtablissementBaseNumero"_qs, {{u"etablissement"_qs, qint64(numeroEtablissement)},
                                                     {u"genre"_qs, int(exportGenre)},
                                                     {u"partenaire"_qs, info.SocleENT.Partenaire},
                                                     {u"hebergement"_qs, info.Hebergement},
                                                     {u"chemin"_qs, info.PathExport},
                                                     {u"export_actif"_qs, info.SocleENT.ExportActif},
                                                     {u"tous_ensemble"_qs, info.SocleENT.TousEtabsEnsembles}});
  // This method receives no partner argument, so the key takes it from the record itself. Changing
  // SocleENT.Partenaire before saving therefore writes a second entry and leaves the one for the
  // former partner in place.
  FEtablissements[{numeroEtablissement, int(exportGenre), info.SocleENT.Partenaire}] = info;
  // A refusal comes as an exception from Appel, never as false.
  return true;
}

TypeInfoExportCasIdProduit TServiceParametresTacheAutoEssai::LireInfoExportCasIdProduit() {
  Appel(u"LireInfoExportCasIdProduit"_qs);
  // Holds value-initialised fields until ModifierInfoExportCasIdProduit replaces them.
  return FCasIdProduit;
}

void TServiceParametresTacheAutoEssai::ModifierInfoExportCasIdProduit(const TypeInfoExportCasIdProduit& info) {
  // Only the method name is noted, not the record's contents; a test that needs them has to read
  // the value back.
  Appel(u"ModifierInfoExportCasIdProduit"_qs);
  FCasIdProduit = info;
}

void TServiceParametresTacheAutoEssai::GetParametresLectureAutoVelmo(TypeParametresLectureAutoVelmo& parametres,
                                                                     bool& necessiteConfirmationActivation) {
  Appel(u"GetParametresLectureAutoVelmo"_qs);
  parametres = FLectureAuto;
  // The stored settings come back without ever asking for a confirmation.
  necessiteConfirmationActivation = false;
}

void TServiceParametresTacheAutoEssai::ModifierParametresLectureAutoVelmo(
    const TypeParametresLectureAutoVelmo& parametres, TypeImportAutomatique) {
  Appel(u"ModifierParametresLectureAutoVelmo"_qs);
  // The importing software type is neither stored nor noted, so one set of settings serves all of
  // them.
  FLectureAuto = parametres;
}

TypeNumerosEtablissements TServiceParametresTacheAutoEssai::LireListeNumeroEtablissementsBase() {
  Appel(u"LireListeNumeroEtablissementsBase"_qs);
  TypeNumerosEtablissements numeros;
  // Yields the numbers LireInfosEtablissementBaseNumero can name: three establishments give 1, 2,
  // 3, and an empty list gives none.
  for (qsizetype i = 0; i < FScenario.etablissements.size(); ++i) numeros.push_back(uint32_t(i + 1));
  return numeros;
}

QString TServiceParametresTacheAutoEssai::RechercherSocleENTActif(TypeExportTache typeTache) {
  Appel(u"RechercherSocleENTActif"_qs, {{u"tache"_qs, int(typeTache)}});
  return FScenario.socleActif;
}

TypePartenairesExport TServiceParametresTacheAutoEssai::RechercherAutresPartenaires(TypeExportTache, bool) {
  Appel(u"RechercherAutresPartenaires"_qs);
  // No partner is ever offered, whatever the task or the active-only flag, and neither argument is
  // noted.
  return {};
}

TypeErreurExportENT TServiceParametresTacheAutoEssai::LireInformationSoclePourEtablissements(
    const QString& socleENT, std::span<const uint32_t> etablissementsParam, TypeInformationsSocleENT& infosSocleENT,
    QString& messageErreur) {
  QJsonArray etablissements;
  // Copied element by element because the span is only a view and the JSON needs its own array.
  for (const uint32_t e : etablissementsParam) etablissements.append(qint64(e));
  Appel(u"LireInformationSoclePourEtablissements"_qs,
        {{u"socle"_qs, socleENT}, {u"etablissements"_qs, etablissements}});
  // The answer does not depend on the platform or the establishments asked about. All outputs are
  // filled even when the scripted code stands for an error, so the caller gets the message
  // alongside it.
  infosSocleENT.Autorisation = FScenario.autorisation;
  infosSocleENT.URLParDefaut = FScenario.urlSocle;
  infosSocleENT.URLModifiable = FScenario.urlModifiable;
  messageErreur = FScenario.messageSocle;
  return static_cast<TypeErreurExportENT>(FScenario.erreurSocle);
}

bool TServiceParametresTacheAutoEssai::ActivationExportPossible(QString& titre, QString& message) {
  Appel(u"ActivationExportPossible"_qs);
  titre = FScenario.titreActivation;
  message = FScenario.messageActivation;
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
