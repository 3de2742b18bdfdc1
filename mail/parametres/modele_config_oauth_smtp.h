// What the OAuth settings form of an SMTP account decides, without widgets:
// the predefined applications offered for the SMTP host and the login's
// domain (read from the product's deployment settings, never from code),
// which application and scenario the editors show, what they load and save,
// what is visible, and the token information.
//
//   const TypeApplicationsOAuthPredefinies apps = ApplicationsOAuthPredefinies();
//   TModeleConfigOAuthSmtp modele(parametres, apps, shiftCtrl);
//   TypeEditeursConfigOAuth editeurs = modele.Editeurs();
//   modele.ChoisirScenario(TypeScenarioOAuth::soaDeviceGrant, editeurs);
//   modele.Enregistrer(editeurs);   // then modele.Config()
//
// Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/instants.h"

#include <QString>
#include <QStringList>

#include <array>

namespace orvane {

OV_TEXTE_RESSOURCE(SApplicationPredefinieOrvane, "- Application prédéfinie enregistrée par Orvane -");
OV_TEXTE_RESSOURCE(SApplicationPredefinieMinistere,
                   "- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -");
OV_TEXTE_RESSOURCE(SJetonsOAuthPresents, "Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
OV_TEXTE_RESSOURCE(SExpirationJetonAcces, "Expiration du jeton d'accès :");
OV_TEXTE_RESSOURCE(SPasDeJetonOAuth, "Il n'y a pas de jeton OAuth pour l'instant");
OV_TEXTE_RESSOURCE(SConfigOAuthIncomplete, "La configuration OAuth est incomplète.");

// The file of the product's deployment settings that holds the predefined
// applications and the gateway's salt, beside the program.
inline constexpr char16_t kFichierApplicationsOAuth[] = u"ApplicationsOAuth.json";

// OAuth settings with nothing set, their enciphered values initialised.
TypeConfigOAuthSmtp ConfigOAuthVide();

// The predefined applications of one mail service, as the deployment
// settings give them: the SMTP host they serve, the ministry's mail
// domains, and the three configurations (client, endpoints, scope, PKCE).
struct TypeApplicationsOAuthPredefinies {
  QString HoteSmtp;
  QStringList DomainesMinistere;
  TypeConfigOAuthSmtp EditeurCodeGrant = ConfigOAuthVide();
  TypeConfigOAuthSmtp EditeurDeviceGrant = ConfigOAuthVide();
  TypeConfigOAuthSmtp MinistereCodeGrant = ConfigOAuthVide();
  // The stored form of the gateway's salt (SelPasserelle).
  QString SelPasserelle;
  // The base URL of the OAuth gateway.
  QString UrlPasserelle;
};

// Reads the settings from JSON text:
//   {"hoteSmtp": "...", "domainesMinistere": ["a.fr", ...], "hoteIdentite": "https://...",
//    "ressourceMessagerie": "https://.../", "idClientEditeur": "...", "idClientMinistere": "...",
//    "secretMinistere": "...", "selPasserelle": "...", "urlPasserelle": "https://..."}
// Endpoints are the identity host followed by the paths of each
// configuration; the scope is the resource + "SMTP.Send offline_access".
// Anything missing leaves no predefined application (an empty host).
TypeApplicationsOAuthPredefinies LireApplicationsOAuthPredefinies(const QByteArray& json);
// The file beside the program (read without following a link, size
// checked); none when missing or unreadable.
TypeApplicationsOAuthPredefinies ApplicationsOAuthPredefinies(const QString& cheminParam = QString());

// The values of the form's editors.
struct TypeEditeursConfigOAuth {
  QString IdClient;
  QString Secret;
  QString PointTermAutorisation;
  QString PointTermPeripherique;
  QString PointTermJeton;
  QString Etendue;
  bool Pkce = false;
};

// What the form shows.
struct TypeVisibiliteConfigOAuth {
  bool Scenario = false;
  bool AppPerso = false;
  bool BoutonVersAppPredefinie = false;
  bool AppPredefinie = false;
  bool PointTermAutorisation = false;
  bool PointTermPeripherique = false;
  bool Pkce = false;
  bool BoutonTest = false;
  bool ActualiserPossible = false;
  bool TestPossible = false;
};

class TModeleConfigOAuthSmtp {
 public:
  // Chooses the predefined applications by the SMTP host (any case) and
  // the login's domain, swapped when shiftCtrl; clears a stored
  // predefined identifier that does not belong here with its secret; an
  // empty configuration becomes the predefined code grant.
  TModeleConfigOAuthSmtp(const TypeParametresSmtp& parametres, const TypeApplicationsOAuthPredefinies& applications,
                         bool shiftCtrl);

  // The editors as loaded at creation.
  TypeEditeursConfigOAuth Editeurs() const;
  // The editors into the configuration: the predefined client when in use.
  void Enregistrer(const TypeEditeursConfigOAuth& editeurs);
  // The scenario clicked: the predefined one's endpoints loaded when it
  // exists, else the own application's editors as they are.
  void ChoisirScenario(TypeScenarioOAuth scenario, TypeEditeursConfigOAuth& editeurs);
  void VersAppPredefinie(TypeEditeursConfigOAuth& editeurs);
  void VersAppPerso() { FPredefinieUtilisee = false; }

  TypeVisibiliteConfigOAuth Visibilite(bool scenarioAffiche, TypeInstantCompteur maintenant) const;
  // The token information, the expiry in local time.
  QString TexteJetons() const;

  const TypeParametresSmtp& Parametres() const { return FParametres; }
  TypeParametresSmtp& Parametres() { return FParametres; }
  const TypeConfigOAuthSmtp& Config() const { return FParametres.ConfigSmtp.ConfigOAuth; }
  TypeConfigOAuthSmtp& Config() { return FParametres.ConfigSmtp.ConfigOAuth; }
  TypeScenarioOAuth Scenario() const { return FScenario; }
  bool PredefinieUtilisee() const { return FPredefinieUtilisee; }
  bool PredefinieDisponible(TypeScenarioOAuth scenario) const { return FDisponible[Indice(scenario)]; }
  const QString& LibellePredefini() const { return FLibellePredefini; }
  const QString& LoginHint() const { return FLoginHint; }

 private:
  static size_t Indice(TypeScenarioOAuth scenario) { return scenario == TypeScenarioOAuth::soaCodeGrant ? 0 : 1; }
  void ChargerPointsTerminaison(const TypeConfigOAuthSmtp& config, TypeEditeursConfigOAuth& editeurs) const;

  TypeParametresSmtp FParametres;
  QString FLoginHint;
  TypeScenarioOAuth FScenario = TypeScenarioOAuth::soaCodeGrant;
  std::array<bool, 2> FDisponible{false, false};
  std::array<TypeConfigOAuthSmtp, 2> FPredefinie{ConfigOAuthVide(), ConfigOAuthVide()};
  bool FPredefinieUtilisee = false;
  QString FLibellePredefini;
};

}  // namespace orvane
