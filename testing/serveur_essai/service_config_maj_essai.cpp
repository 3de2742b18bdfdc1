/*
 * Answers update-configuration calls from a copy of the scenario and records each call through
 * Appel before doing anything else. The parameters and the best version start with the scenario's
 * values; SetParam and SetMeilleureVersion replace them, and GetInformations reads them back. The
 * other answers are scripted or fixed, so nothing is searched for, downloaded or installed here.
 * At the end, the service is described and published through a generic proxy.
 */
#include "testing/serveur_essai/service_config_maj_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QJsonArray>

#include <utility>

#include <array>

namespace orvane::test {

namespace {

// The position in this table carries meaning: entry i pairs with name i of kNomsOptions and with
// bit i of the scenario's options mask. Reordering one without the others would mislabel the
// options.
constexpr std::array<TypeOptionSvcMaj, 3> kOptions{
    TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe, TypeOptionSvcMaj::osmDerniereVersion};
constexpr std::array<const char*, 3> kNomsOptions{"osmMajAutomatique", "osmMajHeureFixe", "osmDerniereVersion"};

QJsonArray NomsOptions(const TypeOptionsSvcMaj& options) {
  QJsonArray noms;
  for (size_t i = 0; i < kOptions.size(); ++i)
    if (options.Contient(kOptions[i])) noms.append(QString::fromLatin1(kNomsOptions[i]));
  return noms;
}

// The cast to qint64 picks one QJsonValue constructor, since a uint32_t would be ambiguous between
// several, and keeps numbers above 2^31 - 1 positive.
QJsonArray Numeros(const TypeVersion& version) {
  QJsonArray numeros;
  for (const uint32_t n : version.Numeros) numeros.append(qint64(n));
  return numeros;
}

}  // namespace

TServiceConfigMajEssai::TServiceConfigMajEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FScenario(scenario.maj),
      FAppels(scenario),
      FMeilleureVersion(scenario.maj.meilleureVersion) {
  // Bit i of the mask selects kOptions[i]: a mask of 5 (bits 0 and 2) includes osmMajAutomatique
  // and osmDerniereVersion but not osmMajHeureFixe. Bits from 3 up are ignored.
  for (size_t i = 0; i < kOptions.size(); ++i)
    if (FScenario.options & (1u << i)) FParam.OptionsMaj.Inclure(kOptions[i]);
  FParam.HeureMaj = FScenario.heure;
  FParam.MajDemarrage = FScenario.demarrage;
}

// Every service method calls this first. As a refused method raises here, its out parameters and
// the kept state stay as they were.
void TServiceConfigMajEssai::Appel(const QString& methode, QJsonObject arguments) {
  NoterAppelEssai(FAppels, methode, std::move(arguments), FScenario.refus);
}

void TServiceConfigMajEssai::GetInformations(TypeParamClientSvcMaj& param, bool& connecteParam,
                                             TypeVersion& meilleureVersion) {
  Appel(u"GetInformations"_qs);
  param = FParam;
  connecteParam = FScenario.connecte;
  meilleureVersion = FMeilleureVersion;
}

void TServiceConfigMajEssai::SetParam(const TypeParamClientSvcMaj& param) {
  Appel(u"SetParam"_qs, {{u"options"_qs, NomsOptions(param.OptionsMaj)},
                         {u"heure"_qs, param.HeureMaj},
                         {u"demarrage"_qs, param.MajDemarrage}});
  // Replaces the whole set, not just the fields that changed. FScenario keeps the initial values,
  // but nothing returns to them afterwards.
  FParam = param;
}

void TServiceConfigMajEssai::SetMeilleureVersion(const TypeVersion& version) {
  Appel(u"SetMeilleureVersion"_qs, {{u"version"_qs, Numeros(version)}});
  FMeilleureVersion = version;
}

// The version found comes from the scenario and isn't stored: a later GetInformations still gives
// FMeilleureVersion, until SetMeilleureVersion changes it.
void TServiceConfigMajEssai::ChercherDerniereVersionEx(bool forcerInterrogation, TypeVersion& version) {
  Appel(u"ChercherDerniereVersionEx"_qs, {{u"forcer"_qs, forcerInterrogation}});
  version = TypeVersion(FScenario.derniereVersion);
}

// The version asked about is only written to the journal; the answer is the same for every
// version.
bool TServiceConfigMajEssai::VersionDisponible(const TypeVersion& version) {
  Appel(u"VersionDisponible"_qs, {{u"version"_qs, Numeros(version)}});
  return FScenario.disponible;
}

void TServiceConfigMajEssai::TelechargerVersion(const TypeVersion& version) {
  Appel(u"TelechargerVersion"_qs, {{u"version"_qs, Numeros(version)}});
}

int32_t TServiceConfigMajEssai::NombreAutresClientsDeMemeExecutable() {
  Appel(u"NombreAutresClientsDeMemeExecutable"_qs);
  return FScenario.autresClients;
}

void TServiceConfigMajEssai::InstallerVersion(const TypeVersion& version) {
  Appel(u"InstallerVersion"_qs, {{u"version"_qs, Numeros(version)}});
}

bool TServiceConfigMajEssai::ServiceTelechargementAccessible() {
  Appel(u"ServiceTelechargementAccessible"_qs);
  return FScenario.internet;
}

bool TServiceConfigMajEssai::DroitDEcrireDans(const QString& cheminUnc) {
  Appel(u"DroitDEcrireDans"_qs, {{u"chemin"_qs, cheminUnc}});
  return FScenario.droitEcriture;
}

QString TServiceConfigMajEssai::GetJournal(const QString& categories, int32_t indiceJournal) {
  Appel(u"GetJournal"_qs, {{u"categories"_qs, categories}, {u"indice"_qs, indiceJournal}});
  return FScenario.journal;
}

bool TServiceConfigMajEssai::ArretPossiblePourDemandeMaj(QString& raisonRefusParam) {
  Appel(u"ArretPossiblePourDemandeMaj"_qs);
  // The scenario's reason is given only with a refusal; when stopping is possible the caller gets
  // an empty string, even if the scenario holds a reason.
  raisonRefusParam = FScenario.arretPossible ? QString() : FScenario.raisonRefus;
  return FScenario.arretPossible;
}

void TServiceConfigMajEssai::Demarrer() { Appel(u"Demarrer"_qs); }

void TServiceConfigMajEssai::AttendreConnexionServiceMaj() { Appel(u"AttendreConnexionServiceMaj"_qs); }

// No update is ever scheduled here, whatever was set through SetParam. Each out parameter still
// receives a fixed value, so the caller's previous contents don't survive a false answer.
bool TServiceConfigMajEssai::MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp,
                                           TypeVersion& version, int32_t& nbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& natureDelai) {
  Appel(u"MajProgrammee"_qs);
  produit = POV_NONASSIGNE;
  genreApp = GAI_ServeurDonnees;
  version = TypeVersion();
  nbSecondesAvantMaj = 0;
  natureDelai = TypeNatureDelaiAvantMaj::ndmDelaiLong;
  return false;
}

void TServiceConfigMajEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASConfigMaj>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

// The update interface is tried first; any other identifier goes on to the base class, which
// decides the result.
bool TServiceConfigMajEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASConfigMaj>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

}  // namespace orvane::test
