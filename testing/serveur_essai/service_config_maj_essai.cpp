#include "testing/serveur_essai/service_config_maj_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QJsonArray>

#include <utility>

#include <array>

namespace orvane::test {

namespace {

constexpr std::array<TypeOptionSvcMaj, 3> kOptions{
    TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe, TypeOptionSvcMaj::osmDerniereVersion};
constexpr std::array<const char*, 3> kNomsOptions{"osmMajAutomatique", "osmMajHeureFixe", "osmDerniereVersion"};

QJsonArray NomsOptions(const TypeOptionsSvcMaj& options) {
  QJsonArray noms;
  for (size_t i = 0; i < kOptions.size(); ++i)
    if (options.Contient(kOptions[i])) noms.append(QString::fromLatin1(kNomsOptions[i]));
  return noms;
}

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
  for (size_t i = 0; i < kOptions.size(); ++i)
    if (FScenario.options & (1u << i)) FParam.OptionsMaj.Inclure(kOptions[i]);
  FParam.HeureMaj = FScenario.heure;
  FParam.MajDemarrage = FScenario.demarrage;
}

void TServiceConfigMajEssai::Appel(const QString& methode, QJsonObject arguments) {
  NoterAppelEssai(FAppels, methode, std::move(arguments), FScenario.refus);
}

void TServiceConfigMajEssai::GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                                             TypeVersion& AMeilleureVersion) {
  Appel(u"GetInformations"_qs);
  AParam = FParam;
  AConnecte = FScenario.connecte;
  AMeilleureVersion = FMeilleureVersion;
}

void TServiceConfigMajEssai::SetParam(const TypeParamClientSvcMaj& AParam) {
  Appel(u"SetParam"_qs, {{u"options"_qs, NomsOptions(AParam.OptionsMaj)},
                         {u"heure"_qs, AParam.HeureMaj},
                         {u"demarrage"_qs, AParam.MajDemarrage}});
  FParam = AParam;
}

void TServiceConfigMajEssai::SetMeilleureVersion(const TypeVersion& AVersion) {
  Appel(u"SetMeilleureVersion"_qs, {{u"version"_qs, Numeros(AVersion)}});
  FMeilleureVersion = AVersion;
}

void TServiceConfigMajEssai::ChercherDerniereVersionEx(bool AForcerInterrogation, TypeVersion& AVersion) {
  Appel(u"ChercherDerniereVersionEx"_qs, {{u"forcer"_qs, AForcerInterrogation}});
  AVersion = TypeVersion(FScenario.derniereVersion);
}

bool TServiceConfigMajEssai::VersionDisponible(const TypeVersion& AVersion) {
  Appel(u"VersionDisponible"_qs, {{u"version"_qs, Numeros(AVersion)}});
  return FScenario.disponible;
}

void TServiceConfigMajEssai::TelechargerVersion(const TypeVersion& AVersion) {
  Appel(u"TelechargerVersion"_qs, {{u"version"_qs, Numeros(AVersion)}});
}

int32_t TServiceConfigMajEssai::NombreAutresClientsDeMemeExecutable() {
  Appel(u"NombreAutresClientsDeMemeExecutable"_qs);
  return FScenario.autresClients;
}

void TServiceConfigMajEssai::InstallerVersion(const TypeVersion& AVersion) {
  Appel(u"InstallerVersion"_qs, {{u"version"_qs, Numeros(AVersion)}});
}

bool TServiceConfigMajEssai::ServiceTelechargementAccessible() {
  Appel(u"ServiceTelechargementAccessible"_qs);
  return FScenario.internet;
}

bool TServiceConfigMajEssai::DroitDEcrireDans(const QString& ACheminUnc) {
  Appel(u"DroitDEcrireDans"_qs, {{u"chemin"_qs, ACheminUnc}});
  return FScenario.droitEcriture;
}

QString TServiceConfigMajEssai::GetJournal(const QString& ACategories, int32_t AIndiceJournal) {
  Appel(u"GetJournal"_qs, {{u"categories"_qs, ACategories}, {u"indice"_qs, AIndiceJournal}});
  return FScenario.journal;
}

bool TServiceConfigMajEssai::ArretPossiblePourDemandeMaj(QString& ARaisonRefus) {
  Appel(u"ArretPossiblePourDemandeMaj"_qs);
  ARaisonRefus = FScenario.arretPossible ? QString() : FScenario.raisonRefus;
  return FScenario.arretPossible;
}

void TServiceConfigMajEssai::Demarrer() { Appel(u"Demarrer"_qs); }

void TServiceConfigMajEssai::AttendreConnexionServiceMaj() { Appel(u"AttendreConnexionServiceMaj"_qs); }

bool TServiceConfigMajEssai::MajProgrammee(TypeProduitOrvane& AProduit, TypeGenreApplicationOrvane& AGenreApp,
                                           TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& ANatureDelai) {
  Appel(u"MajProgrammee"_qs);
  AProduit = POV_NONASSIGNE;
  AGenreApp = GAI_ServeurDonnees;
  AVersion = TypeVersion();
  ANbSecondesAvantMaj = 0;
  ANatureDelai = TypeNatureDelaiAvantMaj::ndmDelaiLong;
  return false;
}

void TServiceConfigMajEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASConfigMaj>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

bool TServiceConfigMajEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASConfigMaj>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

}  // namespace orvane::test
