#include "mail/parametres/modele_config_oauth_smtp.h"

#include "foundation/values/format_date_time.h"
#include "foundation/values/instants.h"
#include "foundation/values/reglages_regionaux.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/xml/utilitaire_json.h"

#include <QCoreApplication>

namespace orvane {

namespace {

// The deployment settings are a few hundred bytes.
constexpr uint64_t kTailleMaxApplications = 64 * 1024;

QString Chaine(const TJSONObject& AObjet, const char* ANom) {
  const auto it = AObjet.find(ANom);
  return it != AObjet.end() && it->is_string() ? QString::fromStdString(it->get_ref<const std::string&>()) : QString();
}

TypeConfigOAuthSmtp Configuration(TypeScenarioOAuth AScenario, const QString& AHote, const QString& ATenant,
                                  const QString& AEtendue, const QString& AIdClient, const QString& ASecret) {
  TypeConfigOAuthSmtp c = ConfigOAuthVide();
  const QString base = AHote + u'/' + ATenant + u"/oauth2/v2.0/"_qs;
  c.Scenario = AScenario;
  c.IdClient = TypeLoginChiffre::Create(AIdClient);
  c.SecretClient = TypeMotDePasseChiffre::Create(ASecret);
  if (AScenario == TypeScenarioOAuth::soaCodeGrant)
    c.PointTermAutorisation = base + u"authorize"_qs;
  else
    c.PointTermPeripherique = base + u"devicecode"_qs;
  c.PointTermJeton = base + u"token"_qs;
  c.Etendue = AEtendue;
  c.Pkce = AScenario == TypeScenarioOAuth::soaCodeGrant;
  InitialiserValeursChiffrees(c);
  return c;
}

bool MemeClient(const TypeConfigOAuthSmtp& AConfig, const TypeConfigOAuthSmtp& APredefinie) {
  const QString id = APredefinie.IdClient.EnClair();
  return !id.isEmpty() && AConfig.IdClient.EnClair() == id;
}

void ViderClient(TypeConfigOAuthSmtp& AConfig) {
  AConfig.IdClient = TypeLoginChiffre::Create(QString());
  AConfig.SecretClient = TypeMotDePasseChiffre::Create(QString());
  InitialiserValeursChiffrees(AConfig);
}

}  // namespace

TypeConfigOAuthSmtp ConfigOAuthVide() {
  TypeConfigOAuthSmtp c = ConfigSmtpParDefaut().ConfigOAuth;
  InitialiserValeursChiffrees(c);
  return c;
}

TypeApplicationsOAuthPredefinies LireApplicationsOAuthPredefinies(const QByteArray& AJson) {
  TypeApplicationsOAuthPredefinies a;
  const std::unique_ptr<TJSONObject> objet = TJSONUtilitaire::Parse(QString::fromUtf8(AJson));
  if (!objet || !objet->is_object()) return a;
  const QString hote = Chaine(*objet, "hoteIdentite");
  const QString etendue = Chaine(*objet, "ressourceMessagerie") + u"SMTP.Send offline_access"_qs;
  const QString editeur = Chaine(*objet, "idClientEditeur");
  const QString ministere = Chaine(*objet, "idClientMinistere");
  a.SelPasserelle = Chaine(*objet, "selPasserelle");
  a.UrlPasserelle = Chaine(*objet, "urlPasserelle");
  if (hote.isEmpty() || editeur.isEmpty() || ministere.isEmpty()) return a;
  a.HoteSmtp = Chaine(*objet, "hoteSmtp");
  if (const auto domaines = objet->find("domainesMinistere"); domaines != objet->end() && domaines->is_array())
    for (const TJSONValue& d : *domaines)
      if (d.is_string()) a.DomainesMinistere << QString::fromStdString(d.get_ref<const std::string&>());
  a.EditeurCodeGrant = Configuration(TypeScenarioOAuth::soaCodeGrant, hote, u"common"_qs, etendue, editeur, {});
  a.EditeurDeviceGrant = Configuration(TypeScenarioOAuth::soaDeviceGrant, hote, u"common"_qs, etendue, editeur, {});
  a.MinistereCodeGrant = Configuration(TypeScenarioOAuth::soaCodeGrant, hote, u"organizations"_qs, etendue, ministere,
                                       Chaine(*objet, "secretMinistere"));
  return a;
}

TypeApplicationsOAuthPredefinies ApplicationsOAuthPredefinies(const QString& AChemin) {
  const QString chemin =
      AChemin.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf16(kFichierApplicationsOAuth)
                        : AChemin;
  QByteArray octets;
  if (!plateforme::LireFichierRegulier(chemin, kTailleMaxApplications, false, octets)) return {};
  return LireApplicationsOAuthPredefinies(octets);
}

TModeleConfigOAuthSmtp::TModeleConfigOAuthSmtp(const TypeParametresSmtp& AParametres,
                                               const TypeApplicationsOAuthPredefinies& AApplications, bool AShiftCtrl)
    : FParametres(AParametres) {
  FParametres.ConfigSmtp.ConfigOAuth = Dupliquer(AParametres.ConfigSmtp.ConfigOAuth);
  InitialiserValeursChiffrees(FParametres.ConfigSmtp);
  TypeConfigOAuthSmtp& config = Config();
  FLoginHint = FParametres.ConfigSmtp.Identifiant.EnClair();
  const bool service = !AApplications.HoteSmtp.isEmpty() && FParametres.ConfigSmtp.NomServeur.trimmed().compare(
                                                                AApplications.HoteSmtp, Qt::CaseInsensitive) == 0;
  if (service) {
    bool ministere = false;
    for (const QString& domaine : AApplications.DomainesMinistere)
      ministere = ministere || FLoginHint.endsWith(u'@' + domaine, Qt::CaseInsensitive);
    if (ministere == AShiftCtrl) {
      FDisponible = {true, true};
      FPredefinie = {Dupliquer(AApplications.EditeurCodeGrant), Dupliquer(AApplications.EditeurDeviceGrant)};
      FLibellePredefini = SApplicationPredefinieOrvane.Charger();
      if (MemeClient(config, AApplications.MinistereCodeGrant)) ViderClient(config);
    } else {
      FDisponible = {true, false};
      FPredefinie[0] = Dupliquer(AApplications.MinistereCodeGrant);
      FLibellePredefini = SApplicationPredefinieMinistere.Charger();
      if (MemeClient(config, AApplications.EditeurCodeGrant)) ViderClient(config);
    }
  } else if (MemeClient(config, AApplications.EditeurCodeGrant) ||
             MemeClient(config, AApplications.MinistereCodeGrant)) {
    ViderClient(config);
  }
  FPredefinie[0].Pkce = true;
  if (EstVide(config)) {
    const TypeConfigOAuthSmtp jetons = Dupliquer(config);
    config = FDisponible[0] ? Dupliquer(FPredefinie[0]) : ConfigOAuthVide();
    config.Scenario = TypeScenarioOAuth::soaCodeGrant;
    config.Pkce = true;
    config.AvecJetons = jetons.AvecJetons;
    config.JetonAcces = jetons.JetonAcces;
    config.JetonActualisation = jetons.JetonActualisation;
    config.ExpirationJetonAcces = jetons.ExpirationJetonAcces;
  }
  FScenario = config.Scenario;
  FPredefinieUtilisee = FDisponible[Indice(FScenario)] && MemeClient(config, FPredefinie[Indice(FScenario)]);
}

void TModeleConfigOAuthSmtp::ChargerPointsTerminaison(const TypeConfigOAuthSmtp& AConfig,
                                                      TypeEditeursConfigOAuth& AEditeurs) const {
  AEditeurs.PointTermAutorisation = AConfig.PointTermAutorisation;
  AEditeurs.PointTermPeripherique = AConfig.PointTermPeripherique;
  AEditeurs.PointTermJeton = AConfig.PointTermJeton;
  AEditeurs.Etendue = AConfig.Etendue;
  AEditeurs.Pkce = AConfig.Pkce;
}

TypeEditeursConfigOAuth TModeleConfigOAuthSmtp::Editeurs() const {
  TypeEditeursConfigOAuth e;
  if (!FPredefinieUtilisee) {
    e.IdClient = Config().IdClient.EnClair();
    e.Secret = Config().SecretClient.EnClair();
  }
  ChargerPointsTerminaison(Config(), e);
  return e;
}

void TModeleConfigOAuthSmtp::Enregistrer(const TypeEditeursConfigOAuth& AEditeurs) {
  TypeConfigOAuthSmtp& c = Config();
  c.Scenario = FScenario;
  if (FPredefinieUtilisee) {
    c.IdClient = FPredefinie[Indice(FScenario)].IdClient;
    c.SecretClient = FPredefinie[Indice(FScenario)].SecretClient;
  } else {
    c.IdClient = TypeLoginChiffre::Create(AEditeurs.IdClient);
    c.SecretClient = TypeMotDePasseChiffre::Create(AEditeurs.Secret);
  }
  c.PointTermAutorisation = AEditeurs.PointTermAutorisation;
  c.PointTermPeripherique = AEditeurs.PointTermPeripherique;
  c.PointTermJeton = AEditeurs.PointTermJeton;
  c.Etendue = AEditeurs.Etendue;
  c.Pkce = AEditeurs.Pkce;
  InitialiserValeursChiffrees(c);
}

void TModeleConfigOAuthSmtp::ChoisirScenario(TypeScenarioOAuth AScenario, TypeEditeursConfigOAuth& AEditeurs) {
  FScenario = AScenario;
  if (!FPredefinieUtilisee) return;
  if (FDisponible[Indice(AScenario)])
    ChargerPointsTerminaison(FPredefinie[Indice(AScenario)], AEditeurs);
  else
    FPredefinieUtilisee = false;
}

void TModeleConfigOAuthSmtp::VersAppPredefinie(TypeEditeursConfigOAuth& AEditeurs) {
  if (!FDisponible[Indice(FScenario)]) return;
  FPredefinieUtilisee = true;
  ChargerPointsTerminaison(FPredefinie[Indice(FScenario)], AEditeurs);
}

TypeVisibiliteConfigOAuth TModeleConfigOAuthSmtp::Visibilite(bool AScenarioAffiche,
                                                             TypeInstantCompteur maintenant) const {
  TypeVisibiliteConfigOAuth v;
  const bool codeGrant = FScenario == TypeScenarioOAuth::soaCodeGrant;
  v.Scenario = AScenarioAffiche;
  v.AppPerso = !FPredefinieUtilisee;
  v.BoutonVersAppPredefinie = !FPredefinieUtilisee && FDisponible[Indice(FScenario)];
  v.AppPredefinie = FPredefinieUtilisee;
  v.PointTermAutorisation = codeGrant;
  v.PointTermPeripherique = !codeGrant;
  v.Pkce = codeGrant;
  v.BoutonTest = !FLoginHint.isEmpty() && !ParametresIncomplets(FParametres.ComptesExpediteur);
  v.ActualiserPossible = Config().AvecJetons;
  v.TestPossible = Config().AvecJetons && !JetonsOAuthAMettreAJour(Config(), maintenant);
  return v;
}

QString TModeleConfigOAuthSmtp::TexteJetons() const {
  if (!Config().AvecJetons) return SPasDeJetonOAuth.Charger();
  const TDateTime expiration = InstantSystemeEnDateTime(CompteurEnInstantSysteme(Config().ExpirationJetonAcces), false);
  return SJetonsOAuthPresents.Charger() + u' ' + SExpirationJetonAcces.Charger() + u' ' +
         FormatDateTime(u"c", expiration, ReglagesRegionauxCourants());
}

}  // namespace orvane
