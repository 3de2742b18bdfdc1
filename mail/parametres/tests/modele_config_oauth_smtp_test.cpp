// The OAuth settings form's decisions, without widgets: the predefined
// applications by host, login domain and Shift+Ctrl, what the editors load,
// save and show.
#include "mail/parametres/modele_config_oauth_smtp.h"

#include "testing/parametres_smtp_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <vector>

namespace orvane {
namespace {

// A JSON text of deployment settings is parsed into predefined OAuth applications. These go, with
// SMTP parameters and a Shift+Ctrl flag, into a form model that settles at construction which
// application is offered and which is in use. The editors' values come out through Editeurs, are
// changed by the test or by calls that take them by reference, and are written to the
// configuration by Enregistrer, so a change must be saved before Config is checked. Visibilite
// tells what the form shows and enables at a given instant. No model is shared between tests.
const QByteArray kApplications =
    R"({"hoteSmtp":"smtp.messagerie.exemple","domainesMinistere":["ac-exemple.fr","education.exemple"],
  "hoteIdentite":"https://login.exemple","ressourceMessagerie":"https://messagerie.exemple/",
  "idClientEditeur":"id-editeur","idClientMinistere":"id-ministere","secretMinistere":"secret-ministere",
  "selPasserelle":"SEL"})";

// Starts from complete OAuth settings and replaces host, login and client identifier. With an
// identifier, the endpoints of the complete settings stay, and the cases below find them again in
// the editors.
TypeParametresSmtp Parametres(const QString& hote, const QString& login, const QString& idClient) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), test::ConfigSmtpOAuthComplete()};
  p.ConfigSmtp.NomServeur = hote;
  p.ConfigSmtp.Identifiant = TypeLoginChiffre::Create(login);
  TypeConfigOAuthSmtp& c = p.ConfigSmtp.ConfigOAuth;
  // The test is on null, not on empty: an empty but non-null string would take the other branch
  // and keep the endpoints with a blank client.
  if (idClient.isNull()) {
    c = ConfigSmtpParDefaut().ConfigOAuth;
  } else {
    c.Scenario = TypeScenarioOAuth::soaCodeGrant;
    c.IdClient = TypeLoginChiffre::Create(idClient);
  }
  return p;
}

TEST(ApplicationsOAuthPredefinies, LuesDesReglagesDeDeploiement) {
  const TypeApplicationsOAuthPredefinies a = LireApplicationsOAuthPredefinies(kApplications);
  EXPECT_EQ(a.HoteSmtp, u"smtp.messagerie.exemple"_qs);
  EXPECT_EQ(a.DomainesMinistere, (QStringList{u"ac-exemple.fr"_qs, u"education.exemple"_qs}));
  EXPECT_EQ(a.SelPasserelle, u"SEL"_qs);
  // Endpoints are derived from hoteIdentite: the publisher's applications go through the path
  // "common", the ministry's through "organizations", followed by the same OAuth suffixes.
  EXPECT_EQ(a.EditeurCodeGrant.PointTermAutorisation, u"https://login.exemple/common/oauth2/v2.0/authorize"_qs);
  EXPECT_EQ(a.EditeurCodeGrant.PointTermJeton, u"https://login.exemple/common/oauth2/v2.0/token"_qs);
  EXPECT_TRUE(a.EditeurCodeGrant.Pkce);
  EXPECT_EQ(a.EditeurDeviceGrant.PointTermPeripherique, u"https://login.exemple/common/oauth2/v2.0/devicecode"_qs);
  EXPECT_FALSE(a.EditeurDeviceGrant.Pkce);
  EXPECT_EQ(a.MinistereCodeGrant.PointTermJeton, u"https://login.exemple/organizations/oauth2/v2.0/token"_qs);
  EXPECT_EQ(a.MinistereCodeGrant.SecretClient.EnClair(), u"secret-ministere"_qs);
  // The scope is ressourceMessagerie directly followed by "SMTP.Send", so the setting must end
  // with its slash; "offline_access" is then added after a space.
  EXPECT_EQ(a.EditeurCodeGrant.Etendue, u"https://messagerie.exemple/SMTP.Send offline_access"_qs);
  EXPECT_TRUE(a.EditeurCodeGrant.SecretClient.EnClair().isEmpty());
  // The host is present but the rest is missing, and even the host comes back empty: incomplete
  // settings give no predefined application rather than a partial one.
  EXPECT_TRUE(LireApplicationsOAuthPredefinies(R"({"hoteSmtp":"h"})").HoteSmtp.isEmpty());

  test::TRacinesTemporaires racines;
  const QString fichier = racines.SousDossier(u"d"_qs) + u"/ApplicationsOAuth.json"_qs;
  QFile f(fichier);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kApplications);
  f.close();
  // The plain file is read first, which shows that the empty result through the link below comes
  // from the link and not from the content.
  EXPECT_EQ(ApplicationsOAuthPredefinies(fichier).HoteSmtp, u"smtp.messagerie.exemple"_qs);
  ASSERT_TRUE(QFile::link(fichier, fichier + u".lien"_qs));
  EXPECT_TRUE(ApplicationsOAuthPredefinies(fichier + u".lien"_qs).HoteSmtp.isEmpty());
}

// The choice at opening, by host (any case), login domain and Shift+Ctrl.
TEST(ModeleConfigOAuthSmtp, ChoixDesApplicationsPredefinies) {
  const TypeApplicationsOAuthPredefinies apps = LireApplicationsOAuthPredefinies(kApplications);
  const QString editeur = SApplicationPredefinieOrvane.Charger();
  const QString ministere = SApplicationPredefinieMinistere.Charger();
  struct Cas {
    const char* nom;
    QString hote, login, idClient;  // a null identifier: an empty configuration
    bool shiftCtrl;
    QString libelle;  // empty: none predefined
    bool deviceGrantPredefini;
    bool utilisee;
    QString idEditeur;  // the own application's identifier shown
    QString autorisation;
  };
  // Two questions are kept apart: which application is offered (the label) and whether it is in
  // use. An empty configuration on the known host takes the offered one at once. A stored "mon-id"
  // keeps the user's own application in use while the predefined one is merely offered. A stored
  // "id-editeur" or "id-ministere" that does not match the offer is blanked in the editors, but
  // its endpoints stay.
  const std::vector<Cas> cas = {
      {"nouveau compte, hôte en majuscules", u" SMTP.Messagerie.Exemple "_qs, u"vs@lycee.fr"_qs, QString(), false,
       editeur, true, true, QString(), u"https://login.exemple/common/oauth2/v2.0/authorize"_qs},
      {"compte du ministère", u"smtp.messagerie.exemple"_qs, u"vs@AC-Exemple.fr"_qs, QString(), false, ministere, false,
       true, QString(), u"https://login.exemple/organizations/oauth2/v2.0/authorize"_qs},
      {"ministère avec Maj+Ctrl", u"smtp.messagerie.exemple"_qs, u"vs@ac-exemple.fr"_qs, QString(), true, editeur, true,
       true, QString(), u"https://login.exemple/common/oauth2/v2.0/authorize"_qs},
      {"ordinaire avec Maj+Ctrl, identifiant de l'éditeur effacé", u"smtp.messagerie.exemple"_qs, u"vs@lycee.fr"_qs,
       u"id-editeur"_qs, true, ministere, false, false, QString(), u"https://auth/a"_qs},
      {"application personnelle", u"smtp.messagerie.exemple"_qs, u"vs@lycee.fr"_qs, u"mon-id"_qs, false, editeur, true,
       false, u"mon-id"_qs, u"https://auth/a"_qs},
      {"autre hôte, identifiant prédéfini effacé", u"smtp.lycee.fr"_qs, u"vs@lycee.fr"_qs, u"id-ministere"_qs, false,
       QString(), false, false, QString(), u"https://auth/a"_qs},
      {"autre hôte, configuration vide", u"smtp.lycee.fr"_qs, u"vs@lycee.fr"_qs, QString(), false, QString(), false,
       false, QString(), QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The first case has blanks around the host and capitals in it, yet must match
    // "smtp.messagerie.exemple"; the domain "AC-Exemple.fr" must likewise match "ac-exemple.fr".
    const TModeleConfigOAuthSmtp modele(Parametres(c.hote, c.login, c.idClient), apps, c.shiftCtrl);
    EXPECT_EQ(modele.LibellePredefini(), c.libelle);
    EXPECT_EQ(modele.PredefinieDisponible(TypeScenarioOAuth::soaCodeGrant), !c.libelle.isEmpty());
    // Only the publisher has a predefined device grant, so this is false for the ministry even
    // where its code grant is available.
    EXPECT_EQ(modele.PredefinieDisponible(TypeScenarioOAuth::soaDeviceGrant), c.deviceGrantPredefini);
    EXPECT_EQ(modele.PredefinieUtilisee(), c.utilisee);
    EXPECT_EQ(modele.Scenario(), TypeScenarioOAuth::soaCodeGrant);
    const TypeEditeursConfigOAuth e = modele.Editeurs();
    EXPECT_EQ(e.IdClient, c.idEditeur);
    EXPECT_EQ(e.PointTermAutorisation, c.autorisation);
    // The hint is the login as typed, capitals included, although the domain comparison ignores
    // case.
    EXPECT_EQ(modele.LoginHint(), c.login);
    if (c.idClient.isNull()) {
      EXPECT_TRUE(e.Pkce);
    }
  }
}

// Moving between scenarios and applications: the predefined device grant
// loads its endpoint; none for the ministry gives the own application; the
// predefined client is saved while in use, the typed one otherwise.
TEST(ModeleConfigOAuthSmtp, ScenariosEtApplications) {
  const TypeApplicationsOAuthPredefinies apps = LireApplicationsOAuthPredefinies(kApplications);
  TModeleConfigOAuthSmtp editeur(Parametres(u"smtp.messagerie.exemple"_qs, u"vs@lycee.fr"_qs, QString()), apps, false);
  TypeEditeursConfigOAuth e = editeur.Editeurs();
  // The call changes e in place: the device endpoint was not part of the code grant's values, and
  // the save below relies on it having been filled in.
  editeur.ChoisirScenario(TypeScenarioOAuth::soaDeviceGrant, e);
  EXPECT_TRUE(editeur.PredefinieUtilisee());
  EXPECT_EQ(e.PointTermPeripherique, u"https://login.exemple/common/oauth2/v2.0/devicecode"_qs);
  TypeVisibiliteConfigOAuth v = editeur.Visibilite(true, 0);
  EXPECT_TRUE(v.PointTermPeripherique && v.AppPredefinie && !v.PointTermAutorisation && !v.Pkce && !v.AppPerso);
  editeur.Enregistrer(e);
  EXPECT_EQ(editeur.Config().Scenario, TypeScenarioOAuth::soaDeviceGrant);
  EXPECT_EQ(editeur.Config().IdClient.EnClair(), u"id-editeur"_qs);
  // This switch takes no editors, so e still holds the earlier values until the test types its own
  // identifier and secret into it.
  editeur.VersAppPerso();
  e.IdClient = u"mon-id"_qs;
  e.Secret = u"mon-secret"_qs;
  editeur.Enregistrer(e);
  EXPECT_EQ(editeur.Config().IdClient.EnClair(), u"mon-id"_qs);
  EXPECT_EQ(editeur.Config().SecretClient.EnClair(), u"mon-secret"_qs);
  v = editeur.Visibilite(false, 0);
  EXPECT_TRUE(v.AppPerso && v.BoutonVersAppPredefinie && !v.AppPredefinie && !v.Scenario);
  // Before this call e holds "mon-id" and "mon-secret". After the save the client must be
  // "id-editeur" with an empty secret; otherwise the user's secret would be stored beside the
  // publisher's client.
  editeur.VersAppPredefinie(e);
  editeur.Enregistrer(e);
  EXPECT_EQ(editeur.Config().IdClient.EnClair(), u"id-editeur"_qs);
  EXPECT_TRUE(editeur.Config().SecretClient.EnClair().isEmpty());

  TModeleConfigOAuthSmtp ministere(Parametres(u"smtp.messagerie.exemple"_qs, u"vs@ac-exemple.fr"_qs, QString()), apps,
                                   false);
  e = ministere.Editeurs();
  // The model opens on the ministry's predefined code grant. As the ministry has no device grant,
  // the change of scenario falls back to the own application, and no button leads back to a
  // predefined one.
  ministere.ChoisirScenario(TypeScenarioOAuth::soaDeviceGrant, e);
  EXPECT_FALSE(ministere.PredefinieUtilisee());
  v = ministere.Visibilite(true, 0);
  EXPECT_TRUE(v.AppPerso && !v.BoutonVersAppPredefinie);
}

// The token information and what it enables.
TEST(ModeleConfigOAuthSmtp, InformationSurLesJetons) {
  TypeParametresSmtp p = Parametres(u"smtp.lycee.fr"_qs, u"vs@lycee.fr"_qs, u"mon-id"_qs);
  // A sender account is needed for the test button: the last check removes the account and the
  // button goes with it.
  AjouterInfoExpediteur(p.ComptesExpediteur, test::CompteExpediteurComplet());
  // The instant is taken once and passed to each Visibilite call, so the results do not depend on
  // how long the test runs.
  const TypeInstantCompteur maintenant = CompteurCourant();
  p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = maintenant + 60'000;
  TModeleConfigOAuthSmtp modele(p, {}, false);
  // Only the beginning is compared, since the expiry that follows changes with each run.
  EXPECT_TRUE(modele.TexteJetons().startsWith(
      u"Il y a un jeton d'accès et un jeton d'actualisation OAuth. Expiration du jeton d'accès : "_qs));
  TypeVisibiliteConfigOAuth v = modele.Visibilite(false, maintenant);
  EXPECT_TRUE(v.ActualiserPossible && v.TestPossible && v.BoutonTest);
  // The token expires at maintenant + 60'000; asked at maintenant + 120'000, it has expired and a
  // test send is no longer possible.
  EXPECT_FALSE(modele.Visibilite(false, maintenant + 120'000).TestPossible);
  // Config gives access to the model's own settings, so the change is seen at once. The expiry
  // still lies in the future: the flag alone removes the tokens.
  modele.Config().AvecJetons = false;
  EXPECT_EQ(modele.TexteJetons(), u"Il n'y a pas de jeton OAuth pour l'instant"_qs);
  v = modele.Visibilite(false, maintenant);
  EXPECT_FALSE(v.ActualiserPossible || v.TestPossible);
  modele.Parametres().ComptesExpediteur = ComptesExpediteurParDefaut();
  EXPECT_FALSE(modele.Visibilite(false, maintenant).BoutonTest);
}

}  // namespace
}  // namespace orvane
