/*
 * Turns deployment JSON into predefined OAuth configurations, then keeps the state behind an SMTP
 * account's OAuth form. The constructor picks at most two of those configurations and files them
 * in FDisponible and FPredefinie, both indexed by Indice: 0 for the code grant, 1 for the device
 * grant. FScenario and FPredefinieUtilisee then follow the user's choices, while the editors'
 * values stay with the caller and are passed in to be changed. After construction, Enregistrer is
 * the model's own step that writes them into the configuration, so until then the token
 * information describes the configuration as it was.
 */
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

// A missing key and a value that is not a string both give an empty text, so callers test only for
// emptiness.
QString Chaine(const TJSONObject& objet, const char* nom) {
  const auto it = objet.find(nom);
  return it != objet.end() && it->is_string() ? QString::fromStdString(it->get_ref<const std::string&>()) : QString();
}

TypeConfigOAuthSmtp Configuration(TypeScenarioOAuth scenario, const QString& hote, const QString& tenant,
                                  const QString& etendue, const QString& idClient, const QString& secret) {
  TypeConfigOAuthSmtp c = ConfigOAuthVide();
  // The slash is added here, so hote comes without one at its end: host H and tenant "common" give
  // "H/common/oauth2/v2.0/token" as token endpoint.
  const QString base = hote + u'/' + tenant + u"/oauth2/v2.0/"_qs;
  c.Scenario = scenario;
  c.IdClient = TypeLoginChiffre::Create(idClient);
  c.SecretClient = TypeMotDePasseChiffre::Create(secret);
  if (scenario == TypeScenarioOAuth::soaCodeGrant)
    c.PointTermAutorisation = base + u"authorize"_qs;
  else
    c.PointTermPeripherique = base + u"devicecode"_qs;
  c.PointTermJeton = base + u"token"_qs;
  c.Etendue = etendue;
  c.Pkce = scenario == TypeScenarioOAuth::soaCodeGrant;
  // Rule kept throughout: whoever replaces the identifier or the secret calls this before the
  // configuration is used.
  InitialiserValeursChiffrees(c);
  return c;
}

// An empty predefined identifier matches nothing; otherwise, with no deployment settings, an
// account whose own identifier is empty would pass for a predefined one.
bool MemeClient(const TypeConfigOAuthSmtp& config, const TypeConfigOAuthSmtp& predefinie) {
  const QString id = predefinie.IdClient.EnClair();
  return !id.isEmpty() && config.IdClient.EnClair() == id;
}

// Clears the client only: endpoints, scope and tokens stay as they were.
void ViderClient(TypeConfigOAuthSmtp& config) {
  config.IdClient = TypeLoginChiffre::Create(QString());
  config.SecretClient = TypeMotDePasseChiffre::Create(QString());
  InitialiserValeursChiffrees(config);
}

}  // namespace

TypeConfigOAuthSmtp ConfigOAuthVide() {
  TypeConfigOAuthSmtp c = ConfigSmtpParDefaut().ConfigOAuth;
  InitialiserValeursChiffrees(c);
  return c;
}

TypeApplicationsOAuthPredefinies LireApplicationsOAuthPredefinies(const QByteArray& json) {
  TypeApplicationsOAuthPredefinies a;
  const std::unique_ptr<TJSONObject> objet = TJSONUtilitaire::Parse(QString::fromUtf8(json));
  if (!objet || !objet->is_object()) return a;
  const QString hote = Chaine(*objet, "hoteIdentite");
  // Nothing is inserted between the two parts, so the resource must carry its own final "/".
  const QString etendue = Chaine(*objet, "ressourceMessagerie") + u"SMTP.Send offline_access"_qs;
  const QString editeur = Chaine(*objet, "idClientEditeur");
  const QString ministere = Chaine(*objet, "idClientMinistere");
  a.SelPasserelle = Chaine(*objet, "selPasserelle");
  a.UrlPasserelle = Chaine(*objet, "urlPasserelle");
  // The gateway's salt and URL are already set and are returned even here. HoteSmtp is still
  // empty, which the constructor takes as no predefined application.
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

TypeApplicationsOAuthPredefinies ApplicationsOAuthPredefinies(const QString& cheminParam) {
  const QString chemin = cheminParam.isEmpty() ? QCoreApplication::applicationDirPath() + u'/' +
                                                     QString::fromUtf16(kFichierApplicationsOAuth)
                                               : cheminParam;
  QByteArray octets;
  // A file that cannot be read, or is over the size limit, gives the same empty result as no file.
  if (!plateforme::LireFichierRegulier(chemin, kTailleMaxApplications, false, octets)) return {};
  return LireApplicationsOAuthPredefinies(octets);
}

TModeleConfigOAuthSmtp::TModeleConfigOAuthSmtp(const TypeParametresSmtp& parametres,
                                               const TypeApplicationsOAuthPredefinies& applications, bool shiftCtrl)
    : FParametres(parametres) {
  FParametres.ConfigSmtp.ConfigOAuth = Dupliquer(parametres.ConfigSmtp.ConfigOAuth);
  InitialiserValeursChiffrees(FParametres.ConfigSmtp);
  TypeConfigOAuthSmtp& config = Config();
  FLoginHint = FParametres.ConfigSmtp.Identifiant.EnClair();
  const bool service = !applications.HoteSmtp.isEmpty() && FParametres.ConfigSmtp.NomServeur.trimmed().compare(
                                                               applications.HoteSmtp, Qt::CaseInsensitive) == 0;
  if (service) {
    bool ministere = false;
    for (const QString& domaine : applications.DomainesMinistere)
      ministere = ministere || FLoginHint.endsWith(u'@' + domaine, Qt::CaseInsensitive);
    // True for an ordinary login without shiftCtrl and for a ministry login with it: both get the
    // publisher's application, in either scenario. The two other cases get the ministry's, which
    // exists for the code grant only.
    if (ministere == shiftCtrl) {
      FDisponible = {true, true};
      FPredefinie = {Dupliquer(applications.EditeurCodeGrant), Dupliquer(applications.EditeurDeviceGrant)};
      FLibellePredefini = SApplicationPredefinieOrvane.Charger();
      // A client left from the application not offered here would otherwise show up as the user's
      // own, identifier and secret included.
      if (MemeClient(config, applications.MinistereCodeGrant)) ViderClient(config);
    } else {
      FDisponible = {true, false};
      FPredefinie[0] = Dupliquer(applications.MinistereCodeGrant);
      FLibellePredefini = SApplicationPredefinieMinistere.Charger();
      if (MemeClient(config, applications.EditeurCodeGrant)) ViderClient(config);
    }
  } else if (MemeClient(config, applications.EditeurCodeGrant) || MemeClient(config, applications.MinistereCodeGrant)) {
    ViderClient(config);
  }
  FPredefinie[0].Pkce = true;
  if (EstVide(config)) {
    // config refers to the configuration about to be overwritten, so its tokens are set aside
    // first and put back below: filling in the defaults does not lose them.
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
  // Must come after the block above, which may have just put the predefined client into config.
  // Both conditions count: the scenario has a predefined application and the stored identifier is
  // that application's.
  FPredefinieUtilisee = FDisponible[Indice(FScenario)] && MemeClient(config, FPredefinie[Indice(FScenario)]);
}

void TModeleConfigOAuthSmtp::ChargerPointsTerminaison(const TypeConfigOAuthSmtp& config,
                                                      TypeEditeursConfigOAuth& editeurs) const {
  editeurs.PointTermAutorisation = config.PointTermAutorisation;
  editeurs.PointTermPeripherique = config.PointTermPeripherique;
  editeurs.PointTermJeton = config.PointTermJeton;
  editeurs.Etendue = config.Etendue;
  editeurs.Pkce = config.Pkce;
}

TypeEditeursConfigOAuth TModeleConfigOAuthSmtp::Editeurs() const {
  TypeEditeursConfigOAuth e;
  // With a predefined application the identifier and secret stay empty in the editors; Enregistrer
  // takes them from FPredefinie instead.
  if (!FPredefinieUtilisee) {
    e.IdClient = Config().IdClient.EnClair();
    e.Secret = Config().SecretClient.EnClair();
  }
  ChargerPointsTerminaison(Config(), e);
  return e;
}

// Only the client comes from FPredefinie when it is in use; endpoints, scope and PKCE are taken
// from the editors in both cases. The token fields are not assigned here.
void TModeleConfigOAuthSmtp::Enregistrer(const TypeEditeursConfigOAuth& editeurs) {
  TypeConfigOAuthSmtp& c = Config();
  c.Scenario = FScenario;
  if (FPredefinieUtilisee) {
    c.IdClient = FPredefinie[Indice(FScenario)].IdClient;
    c.SecretClient = FPredefinie[Indice(FScenario)].SecretClient;
  } else {
    c.IdClient = TypeLoginChiffre::Create(editeurs.IdClient);
    c.SecretClient = TypeMotDePasseChiffre::Create(editeurs.Secret);
  }
  c.PointTermAutorisation = editeurs.PointTermAutorisation;
  c.PointTermPeripherique = editeurs.PointTermPeripherique;
  c.PointTermJeton = editeurs.PointTermJeton;
  c.Etendue = editeurs.Etendue;
  c.Pkce = editeurs.Pkce;
  InitialiserValeursChiffrees(c);
}

// With the ministry's application, choosing the device grant finds FDisponible[1] false and
// switches to the user's own application, the editors keeping their endpoints. Going back to the
// code grant does not undo this; VersAppPredefinie does.
void TModeleConfigOAuthSmtp::ChoisirScenario(TypeScenarioOAuth scenario, TypeEditeursConfigOAuth& editeurs) {
  FScenario = scenario;
  if (!FPredefinieUtilisee) return;
  if (FDisponible[Indice(scenario)])
    ChargerPointsTerminaison(FPredefinie[Indice(scenario)], editeurs);
  else
    FPredefinieUtilisee = false;
}

void TModeleConfigOAuthSmtp::VersAppPredefinie(TypeEditeursConfigOAuth& editeurs) {
  // Without a predefined application for the current scenario nothing changes, so
  // FPredefinieUtilisee is true only where FPredefinie has a usable entry.
  if (!FDisponible[Indice(FScenario)]) return;
  FPredefinieUtilisee = true;
  ChargerPointsTerminaison(FPredefinie[Indice(FScenario)], editeurs);
}

// The endpoint and PKCE fields follow FScenario, the choice in progress, whereas the token flags
// read the configuration. Tokens due for renewal at maintenant can still be refreshed but not used
// for a test.
TypeVisibiliteConfigOAuth TModeleConfigOAuthSmtp::Visibilite(bool scenarioAffiche,
                                                             TypeInstantCompteur maintenant) const {
  TypeVisibiliteConfigOAuth v;
  const bool codeGrant = FScenario == TypeScenarioOAuth::soaCodeGrant;
  v.Scenario = scenarioAffiche;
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
  // The expiry is kept as a counter instant, so it is converted to system time before it can be
  // shown as a date.
  const TDateTime expiration = InstantSystemeEnDateTime(CompteurEnInstantSysteme(Config().ExpirationJetonAcces), false);
  return SJetonsOAuthPresents.Charger() + u' ' + SExpirationJetonAcces.Charger() + u' ' +
         FormatDateTime(u"c", expiration, ReglagesRegionauxCourants());
}

}  // namespace orvane
