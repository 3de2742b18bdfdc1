// The test server's SMTP settings and mail profiles services, called as the
// console calls them, in this process and as the program: each operation
// reaches the double with its arguments (recorded in the file of calls,
// secrets never in clear), the test's outcome comes back through the
// console's callback, and a refusal comes back as the server's exception;
// a real test mail goes through Debian's aiosmtpd in another process.
#include "testing/serveur_essai/service_configuration_smtp_essai.h"

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/magasin_certificats.h"
#include "testing/certificats_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace orvane::test {
namespace {

// The console's callback of a test: what the server told it.
class TCallbackEMailEssai : public TObjetInterfacable, public ICallbackEMail {
 public:
  TCallbackEMailEssai() : TObjetInterfacable(true) {}
  // A null result counts as "no error" with an empty text, so a test that expects success should
  // check the trace or the call count too, not erreur alone.
  void SurFinEnvoi(IResultat* resultat, const QString& traceParam) override {
    // Counted rather than flagged, so that a test can tell one call from two: the scripted tests
    // require exactly 1.
    ++appels;
    erreur = resultat && resultat->EstErreur();
    texte = resultat ? resultat->GetTexte() : QString();
    trace = traceParam;
  }
  int appels = 0;
  bool erreur = false;
  QString texte;
  QString trace;

 protected:
  // The callback interface is looked up first; any other identifier falls through to the base
  // class, which keeps answering for its own interfaces.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallbackEMail>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Raw string, so the backslashes are JSON's own escapes: "C:\\BEE" here reads as C:\BEE, the same
// value as the C++ literal compared below. Keys left out matter as well: the profile names only
// its server, and no notification activation or previous single-file location is given, so the
// test sees the defaults of those.
constexpr char kScenario[] = R"({"services": ["configuration_smtp"], "fichier_appels": "appels.jsonl",
  "configuration_smtp": {
    "config": {"serveur": "smtp.lycee.fr", "port": 465, "authentification": true, "genre": "OAuth",
               "identifiant": "vs", "scenario": "DeviceGrant", "id_client": "client", "point_jeton": "https://t",
               "point_peripherique": "https://d", "etendue": "smtp", "avec_jetons": true,
               "jeton_acces": "jeton-secret", "expiration": 5000, "tls_implicite": true, "confirmes": true},
    "envoi_possible": true,
    "infos": {"api_possible": true, "nom_expediteur": "Lycée", "domaines_autorises": "lycee.fr"},
    "adresses_incorrectes": "AAECAw==",
    "archives_bee": "C:\\BEE", "bee_vide": false,
    "profils": [{"identifiant": "1", "nom": "Principal", "config": {"serveur": "smtp.a.fr"}}],
    "test": {"erreur": "Connexion refusée", "trace": "220 prêt"},
    "refus": {"SetEmplacementMonofichierPrecedent": "Emplacement refusé"}}})";

// The parameter is the way the server is launched, so each TEST_P body below must hold for a
// server in this process and for one run as a program.
class ConfigurationSmtpEssaiTest : public ServiceEssai, public testing::WithParamInterface<TypeLancementServeurEssai> {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }
  // The console goes first because it is connected to the server's socket. Both hold the fixture's
  // waiting object as a raw pointer, so they must be gone before the base class is destroyed. If
  // Demarrer stopped early, resetting an empty pointer does nothing.
  void TearDown() override {
    console.reset();
    serveur.reset();
  }
  // Starts the server on the scenario, then connects a console to it. It returns void because
  // gtest's fatal ASSERT macros can only be used in such functions.
  void Demarrer(const QByteArray& scenario) {
    serveur = std::make_unique<TServeurEssaiPourTest>(GetParam(), attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(scenario, erreur)) << erreur.toStdString();
    console = std::make_unique<TConsoleEssai>(attente.get());
    // Only possible once the server has started, since the console connects to the socket that the
    // server reports.
    ASSERT_TRUE(console->Ouvrir(serveur->Socket()));
    // Enciphered values travel under the connection's secret, as after a
    // login (the program hands it through its own secret service).
    console->client.RecupererProxies();
    ASSERT_TRUE(serveur->ArmerSecret(console->client));
  }

  // Declared before the console so that implicit destruction, which runs in reverse order, also
  // drops the console first, as TearDown does.
  std::unique_ptr<TServeurEssaiPourTest> serveur;
  std::unique_ptr<TConsoleEssai> console;
};

// The order of the calls is itself under test: each service call adds one entry to the file read
// at the end. Adding, removing or moving a call here means changing the list of names, the total
// of 31 and the indexes used after it.
TEST_P(ConfigurationSmtpEssaiTest, EachOperationReachesTheServerWithItsArguments) {
  Demarrer(kScenario);
  const IPtr<IServiceConfigurationSMTPServeur> smtp = console->Service<IServiceConfigurationSMTPServeur>();
  const IPtr<IServiceProfilsMessagerie> profils = console->Service<IServiceProfilsMessagerie>();
  ASSERT_TRUE(smtp);
  ASSERT_TRUE(profils);

  // The scripted settings, enciphered values included.
  TypeConfigSmtp config = smtp->GetConfiguration();
  EXPECT_EQ(Adresse(config), u"smtp.lycee.fr:465"_qs);
  EXPECT_EQ(config.GenreAuthentification, TypeGenreAuthentificationSmtp::gasOAuth);
  EXPECT_EQ(config.ConfigOAuth.Scenario, TypeScenarioOAuth::soaDeviceGrant);
  // Reading the token in clear works only if both ends share the secret armed in Demarrer, so this
  // checks the encipherment as well as the scripted value.
  EXPECT_EQ(config.ConfigOAuth.JetonAcces.EnClair(), u"jeton-secret"_qs);
  EXPECT_TRUE(config.TLSImplicite);
  EXPECT_FALSE(ParametresIncomplets(config));
  // Only the server name and the password change. The rest, scripted token included, goes back as
  // it was received, which is why the recorded call later shows the token as set.
  config.NomServeur = u"smtp2.lycee.fr"_qs;
  config.MotDePasse = TypeMotDePasseChiffre::Create(u"mdp"_qs);
  smtp->SetConfiguration(config);
  EXPECT_TRUE(Equals(smtp->GetConfiguration(), config));

  EXPECT_TRUE(smtp->GetEnvoiServeurPossible());
  smtp->SetEnvoiServeurPossible(false);
  EXPECT_FALSE(smtp->GetEnvoiServeurPossible());
  // The scenario gives no value for this one, so it starts at false; the setter then has to turn
  // it to true for the next check to pass.
  EXPECT_FALSE(smtp->GetActivationEnvoiNotifications());
  smtp->SetActivationEnvoiNotifications(true);
  EXPECT_TRUE(smtp->GetActivationEnvoiNotifications());
  smtp->SetEnvoiServeurParApi(true);
  smtp->SetNomExpediteurEnvoiMailServeur(u"Vie scolaire"_qs);
  smtp->SetAdresseExpediteurApiEnvoiMailServeur(u"api@lycee.fr"_qs);
  smtp->SetAdresseExpediteurSmtpEnvoiMailServeur(u"smtp@lycee.fr"_qs);
  smtp->SetListeDomainesAutorises(u"lycee.fr;ac-x.fr"_qs);
  smtp->SetDesactivationProtectionDomainesNonAutorises(true);
  // Scripted and set values meet in one structure: "api_possible" still comes from the scenario,
  // while the name "Lycée" and the domain "lycee.fr" have been replaced by the calls above. The
  // sixth field is set by neither, so it is expected empty.
  const TypeInfosEnvoiMailServeur infos = smtp->GetInfosEnvoiMailServeur();
  EXPECT_TRUE(Equals(infos, TypeInfosEnvoiMailServeur{true, true, u"Vie scolaire"_qs, u"api@lycee.fr"_qs,
                                                      u"smtp@lycee.fr"_qs, QString(), u"lycee.fr;ac-x.fr"_qs, true}));

  // The outcome of the test comes back through the callback, before the answer.
  const IPtr<TCallbackEMailEssai> rappel(Creer<TCallbackEMailEssai>());
  smtp->Tester(u"vs@lycee.fr"_qs, rappel.get());
  // No waiting is needed with a scripted outcome: the callback has already run when Tester
  // returns.
  EXPECT_EQ(rappel->appels, 1);
  EXPECT_TRUE(rappel->erreur);
  EXPECT_EQ(rappel->texte, u"Connexion refusée"_qs);
  EXPECT_EQ(rappel->trace, u"220 prêt"_qs);
  // A test without a callback is accepted too. It is still recorded, with "rappel" false, which
  // the entry at index 17 confirms.
  smtp->Tester(u"vs@lycee.fr"_qs, nullptr);

  // The scenario carries these bytes as Base64, JSON having no binary type; they must come back as
  // the four raw bytes 00 01 02 03.
  EXPECT_EQ(smtp->GetAdressesIncorrectes(), QByteArray::fromHex("00010203"));
  EXPECT_EQ(smtp->GetEmplacementArchivesBEE(), u"C:\\BEE"_qs);
  smtp->SetEmplacementArchivesBEE(u"D:\\BEE"_qs);
  EXPECT_EQ(smtp->GetEmplacementArchivesBEE(), u"D:\\BEE"_qs);
  EXPECT_TRUE(smtp->GetEmplacementMonofichierPrecedent().isEmpty());
  EXPECT_FALSE(smtp->LaBEEEstVide());
  // The scripted state is "not empty", so the change from false to true can only come from this
  // initialisation.
  smtp->InitialiserBEE(u"D:\\BEE\\base"_qs);
  EXPECT_TRUE(smtp->LaBEEEstVide());

  TArrayProfilMessagerie liste = profils->RecupererListe();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Nom, u"Principal"_qs);
  // The scripted profile gives no port, so 587 is the default that the double fills in.
  EXPECT_EQ(liste[0].ConfigSmtp.PortTcpServeur, 587);
  // Reuses the edited settings, password and token included, so the comparison at the end of this
  // block also covers secrets stored in a profile.
  TypeProfilMessagerie nouveau{u"2"_qs, u"Secours"_qs, config};
  profils->AjouterProfil(nouveau);
  nouveau.Nom = u"Secours bis"_qs;
  // The first argument selects the profile to replace. With "2" renamed and "1" then removed, one
  // profile is left and its name tells that the change reached the right one.
  profils->ModifierProfil(u"2"_qs, nouveau);
  profils->SupprimerProfil(u"1"_qs);
  liste = profils->RecupererListe();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Nom, u"Secours bis"_qs);
  EXPECT_TRUE(Equals(liste[0].ConfigSmtp, config));

  // The double's own state can be read only when it lives in this process. For the separate
  // program this block is skipped, and the file of calls serves as evidence for both launches.
  if (serveur->EnProcessus()) {
    const TServiceConfigurationSmtpEssai* etat =
        ConfigurationSmtpEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
    ASSERT_NE(etat, nullptr);
    EXPECT_EQ(etat->config.MotDePasse.EnClair(), u"mdp"_qs);
    EXPECT_EQ(etat->infos.ListeDomainesAutorises, u"lycee.fr;ac-x.fr"_qs);
  }

  // The name must be the one given as "fichier_appels" in the scenario; the server object turns it
  // into the full path.
  const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
  QStringList methodes;
  for (const QJsonObject& a : appels) methodes << a[u"methode"_qs].toString();
  // Both services write to the same file, so the profile calls follow the settings calls in the
  // order they were made.
  EXPECT_EQ(methodes, (QStringList{u"GetConfiguration"_qs,
                                   u"SetConfiguration"_qs,
                                   u"GetConfiguration"_qs,
                                   u"GetEnvoiServeurPossible"_qs,
                                   u"SetEnvoiServeurPossible"_qs,
                                   u"GetEnvoiServeurPossible"_qs,
                                   u"GetActivationEnvoiNotifications"_qs,
                                   u"SetActivationEnvoiNotifications"_qs,
                                   u"GetActivationEnvoiNotifications"_qs,
                                   u"SetEnvoiServeurParApi"_qs,
                                   u"SetNomExpediteurEnvoiMailServeur"_qs,
                                   u"SetAdresseExpediteurApiEnvoiMailServeur"_qs,
                                   u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs,
                                   u"SetListeDomainesAutorises"_qs,
                                   u"SetDesactivationProtectionDomainesNonAutorises"_qs,
                                   u"GetInfosEnvoiMailServeur"_qs,
                                   u"Tester"_qs,
                                   u"Tester"_qs,
                                   u"GetAdressesIncorrectes"_qs,
                                   u"GetEmplacementArchivesBEE"_qs,
                                   u"SetEmplacementArchivesBEE"_qs,
                                   u"GetEmplacementArchivesBEE"_qs,
                                   u"GetEmplacementMonofichierPrecedent"_qs,
                                   u"LaBEEEstVide"_qs,
                                   u"InitialiserBEE"_qs,
                                   u"LaBEEEstVide"_qs,
                                   u"RecupererListe"_qs,
                                   u"AjouterProfil"_qs,
                                   u"ModifierProfil"_qs,
                                   u"SupprimerProfil"_qs,
                                   u"RecupererListe"_qs}));
  // Fatal, unlike the comparison of names above: the checks below index up to 29 and would read
  // past the end of a shorter list.
  ASSERT_EQ(appels.size(), 31u);
  // The settings sent: the secrets only as whether they are set.
  const QJsonObject envoye = appels[1][u"config"_qs].toObject();
  EXPECT_EQ(envoye[u"serveur"_qs], u"smtp2.lycee.fr"_qs);
  EXPECT_EQ(envoye[u"mot_de_passe"_qs], true);
  EXPECT_EQ(envoye[u"jeton_acces"_qs], true);
  // Neither the scenario nor the test gives a client secret, so this is the false case beside the
  // two true ones.
  EXPECT_EQ(envoye[u"secret_client"_qs], false);
  // Searches the whole serialised entry, so the token would be noticed under any key, not just its
  // own.
  EXPECT_FALSE(QJsonDocument(appels[1]).toJson().contains("jeton-secret"));
  // Whole objects are compared here, so an extra or missing key in the entry fails the test as a
  // wrong value does.
  EXPECT_EQ(appels[13],
            (QJsonObject{{u"methode"_qs, u"SetListeDomainesAutorises"_qs}, {u"valeur"_qs, u"lycee.fr;ac-x.fr"_qs}}));
  EXPECT_EQ(appels[16],
            (QJsonObject{{u"methode"_qs, u"Tester"_qs}, {u"expediteur"_qs, u"vs@lycee.fr"_qs}, {u"rappel"_qs, true}}));
  EXPECT_EQ(appels[17][u"rappel"_qs], false);
  EXPECT_EQ(appels[28][u"identifiant"_qs], u"2"_qs);
  EXPECT_EQ(appels[28][u"profil"_qs].toObject()[u"nom"_qs], u"Secours bis"_qs);
  EXPECT_EQ(appels[29][u"identifiant"_qs], u"1"_qs);
  // Nothing waits on the console any more.
  EXPECT_TRUE(console->client.AttendreQue([&] { return console->image->GetGestionnaireReponses()->EstVide(); }));
}

TEST_P(ConfigurationSmtpEssaiTest, RefusalsComeBackAsTheServersExceptions) {
  // Only the first refusal is scripted, by method name. The other two come from the double's own
  // checks on profiles, and the scenario lists none, so "9" is unknown and "1" is free.
  Demarrer(R"({"services": ["configuration_smtp"],
               "configuration_smtp": {"refus": {"SetConfiguration": "Configuration refusée"},
                                      "test": {"trace": "250 OK"}}})");
  const IPtr<IServiceConfigurationSMTPServeur> smtp = console->Service<IServiceConfigurationSMTPServeur>();
  const IPtr<IServiceProfilsMessagerie> profils = console->Service<IServiceProfilsMessagerie>();
  struct Cas {
    const char* nom;
    std::function<void()> appel;
    QString message;
  };
  const std::vector<Cas> cas = {
      {"refus scripté", [&] { smtp->SetConfiguration(ConfigSmtpParDefaut()); }, u"Configuration refusée"_qs},
      {"profil inconnu", [&] { profils->SupprimerProfil(u"9"_qs); }, u"Le profil « 9 » n'existe pas."_qs},
      {"profil en double",
       [&] {
         const TypeProfilMessagerie p{u"1"_qs, u"P"_qs, ConfigSmtpParDefaut()};
         profils->AjouterProfil(p);
         // The first call has to succeed and the second to be refused. Were the first to throw,
         // its message would not be the expected "existe déjà".
         profils->AjouterProfil(p);
       },
       u"Le profil « 1 » existe déjà."_qs},
  };
  // Each call must throw: reaching the line after it records a failure but lets the remaining
  // cases run. The message is compared in full, with the case's name shown on a mismatch.
  for (const Cas& c : cas) {
    try {
      c.appel();
      ADD_FAILURE() << c.nom << ": no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.nom;
    }
  }
  // The settings stayed as they were; a successful test is told as such.
  EXPECT_TRUE(Equals(smtp->GetConfiguration(), ConfigSmtpParDefaut()));
  const IPtr<TCallbackEMailEssai> rappel(Creer<TCallbackEMailEssai>());
  smtp->Tester(u"vs@lycee.fr"_qs, rappel.get());
  EXPECT_EQ(rappel->appels, 1);
  // The scripted test has a trace but no "erreur" key, and that absence is what makes the outcome
  // a success.
  EXPECT_FALSE(rappel->erreur);
  EXPECT_EQ(rappel->trace, u"250 OK"_qs);
}

// The server's own sending: whether it may send, and its journal for the
// current journal only, whatever the categories.
TEST_P(ConfigurationSmtpEssaiTest, MailSendingServiceAnswersItsJournal) {
  Demarrer(R"({"services": ["configuration_smtp"],
               "configuration_smtp": {"envoi_possible": true, "journal_envoi": "<ROOT><EVENTS/></ROOT>"}})");
  const IPtr<IServiceEnvoiMailServeur> envoi = console->Service<IServiceEnvoiMailServeur>();
  ASSERT_TRUE(envoi);
  EXPECT_TRUE(envoi->PermetEnvoi());
  const std::vector<QString> categories{u"HIST"_qs, u"SECURITE"_qs};
  // Two categories are passed and the scripted text still comes back whole. The second argument
  // decides: 0 gives the scripted journal, 1 gives an empty string.
  EXPECT_EQ(envoi->GetJournal(categories, 0), u"<ROOT><EVENTS/></ROOT>"_qs);
  EXPECT_EQ(envoi->GetJournal({}, 1), QString());
}

TEST_P(ConfigurationSmtpEssaiTest, PublishedOnlyWhenTheScenarioNamesIt) {
  // Demarrer has already fetched the list of proxies, so a missing entry means not published
  // rather than not yet asked for. In the other tests the single name "configuration_smtp"
  // publishes all three services.
  Demarrer("{}");
  EXPECT_FALSE(console->image->GetListeProxies()->ProxyRecense(IServiceConfigurationSMTPServeur::IID));
  EXPECT_FALSE(console->image->GetListeProxies()->ProxyRecense(IServiceProfilsMessagerie::IID));
  EXPECT_FALSE(console->image->GetListeProxies()->ProxyRecense(IServiceEnvoiMailServeur::IID));
}

// With "envoi_reel" the server sends the test mail itself, from the address
// to that address with its settings and account, once the call has
// answered: over STARTTLS and implicit TLS the mail arrives; refused at
// the end of DATA, the server's reply is the error's text. The console's
// callback gets the outcome with the conversation's trace, and the file of
// calls the outcome too. The server trusts aiosmtpd's authority through
// its user's "ROOT" store.
TEST_P(ConfigurationSmtpEssaiTest, TheRealTestMailGoesThroughAiosmtpd) {
  // A missing interpreter fails the test at once instead of skipping it.
  ASSERT_TRUE(QFile::exists(u"/usr/bin/python3"_qs));
  // The certificate, the key and each case's folder lie under these roots, so this object has to
  // outlive the loop.
  TRacinesTemporaires racines;
  const TPkiEssai pki;
  // Only the root's certificate goes into the store, without its key, since trusting an authority
  // needs no more. It is added before any server of this test starts.
  OuvrirMagasinCertificats(u"ROOT"_qs, false)->Ajouter(pki.racine.SansCle().get(), QString());
  const QString dossier = racines.SousDossier(u"aiosmtpd"_qs);
  const QString certificat = dossier + u"/serveur.pem"_qs;
  const QString cle = dossier + u"/cle.pem"_qs;
  // The order matters in a chain file: the server's own certificate first, then the intermediate
  // that signed it. The root is left out because the client finds it in its store.
  EcrirePem(certificat, [&pki](BIO* b) {
    PEM_write_bio_X509(b, pki.serveur.X());
    PEM_write_bio_X509(b, pki.intermediaire.X());
  });
  // Written with no cipher and no passphrase, so aiosmtpd's process can load the key without being
  // asked for anything.
  EcrirePem(cle,
            [&pki](BIO* b) { PEM_write_bio_PrivateKey(b, pki.serveur.Cle(), nullptr, nullptr, 0, nullptr, nullptr); });

  // The same text is given to aiosmtpd as its reply and then searched for in the error and the
  // trace, so the two cannot drift apart.
  const QString refus = u"554 5.7.1 Message refuse pour essai"_qs;
  struct Cas {
    const char* nom;
    QStringList options;
    bool implicite;
    bool erreur;
  };
  const std::vector<Cas> cas = {
      {"STARTTLS", {u"--mode"_qs, u"starttls"_qs}, false, false},
      {"TLS implicite", {u"--mode"_qs, u"implicite"_qs}, true, false},
      {"refus à la fin de DATA", {u"--mode"_qs, u"starttls"_qs, u"--refus-donnees"_qs, refus}, false, true},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case has a numbered folder of its own (1, 2, 3), so messages stored by one are not
    // counted in the next.
    TServeurAiosmtpdEssai smtp(dossier + u'/' + QString::number(++numero), certificat, cle, c.options);
    ASSERT_NE(smtp.Port(), 0) << smtp.Erreurs().toStdString();
    // Built inside the loop because the port is known only once aiosmtpd is running. The second
    // placeholder receives the bare word true or false, which makes it a JSON boolean and not a
    // string.
    Demarrer(QStringLiteral(R"({"services": ["configuration_smtp"], "fichier_appels": "appels.jsonl",
      "configuration_smtp": {"envoi_reel": true, "infos": {"nom_expediteur": "Vie scolaire"},
        "config": {"serveur": "localhost", "port": %1, "authentification": true, "identifiant": "jean",
                   "mot_de_passe": "s3cret", "tls_implicite": %2, "delai": 10000, "confirmes": true}}})")
                 .arg(smtp.Port())
                 .arg(c.implicite ? u"true"_qs : u"false"_qs)
                 .toUtf8());
    const IPtr<IServiceConfigurationSMTPServeur> service = console->Service<IServiceConfigurationSMTPServeur>();
    const IPtr<TCallbackEMailEssai> rappel(Creer<TCallbackEMailEssai>());
    service->Tester(u"vs@lycee.fr"_qs, rappel.get());
    // The opposite of the scripted test, where the count is already 1 here: with a real sending,
    // Tester returns before there is an outcome.
    EXPECT_EQ(rappel->appels, 0);
    ASSERT_TRUE(AttendreQue([&] { return rappel->appels > 0; }, 30'000));
    EXPECT_EQ(rappel->erreur, c.erreur) << rappel->texte.toStdString();
    // Checks both ways: the refusal must appear in the failing case and must be absent from the
    // successful ones.
    EXPECT_EQ(rappel->texte.contains(refus), c.erreur) << rappel->texte.toStdString();
    EXPECT_TRUE(rappel->trace.contains(u">> MAIL FROM:<vs@lycee.fr>"_qs)) << rappel->trace.toStdString();
    // AUTH PLAIN carries the account and password in Base64, which a search for the clear password
    // would not recognise; the asterisks show that this part is masked in the trace.
    EXPECT_TRUE(rappel->trace.contains(u">> AUTH PLAIN ****"_qs)) << rappel->trace.toStdString();
    EXPECT_EQ(rappel->trace.contains(refus), c.erreur) << rappel->trace.toStdString();
    EXPECT_FALSE(rappel->trace.contains(u"s3cret"_qs));

    const QList<QJsonObject> messages = smtp.Messages();
    // A refusal at the end of DATA comes after the content was transmitted, yet no message may be
    // kept. Fatal because the block below reads the first element.
    ASSERT_EQ(messages.size(), c.erreur ? 0 : 1);
    if (!c.erreur) {
      EXPECT_EQ(messages[0][u"mail_from"_qs].toString(), u"vs@lycee.fr"_qs);
      EXPECT_EQ(messages[0][u"rcpt_tos"_qs].toArray(), QJsonArray{u"vs@lycee.fr"_qs});
      EXPECT_TRUE(messages[0][u"tls"_qs].toBool());
      EXPECT_TRUE(messages[0][u"authentifie"_qs].toBool());
      const QJsonObject lu = messages[0][u"lu"_qs].toObject();
      // Only the start is compared, up to the opening bracket; what follows it is left free.
      EXPECT_TRUE(lu[u"sujet"_qs].toString().startsWith(u"Test d'envoi d'e-mail ("_qs));
      EXPECT_TRUE(lu[u"corps"_qs].toString().contains(u"<p>Ceci est un test.</p>"_qs));
      EXPECT_EQ(lu[u"defauts"_qs].toInt(), 0);
    }

    const std::vector<QJsonObject> appels = LireFichierAppelsEssai(serveur->Chemin(u"appels.jsonl"_qs));
    ASSERT_FALSE(appels.empty());
    // The last entry must equal this object exactly. A success has just these three keys; a
    // failure adds "erreur", holding the same text as the console's callback received, so file and
    // console must agree.
    QJsonObject issue{{u"methode"_qs, u"Tester"_qs},
                      {u"expediteur"_qs, u"vs@lycee.fr"_qs},
                      {u"issue"_qs, c.erreur ? u"erreur"_qs : u"succes"_qs}};
    if (c.erreur) issue[u"erreur"_qs] = rappel->texte;
    EXPECT_EQ(appels.back(), issue);
    // Same order as in TearDown, and needed on each turn: Demarrer would otherwise replace the
    // server while the previous console was still connected to it. It also ends the server before
    // this turn's aiosmtpd goes.
    console.reset();
    serveur.reset();
  }
}

// Runs each test above once per launch kind. The function supplies the last part of the test's
// name, which gtest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lancements, ConfigurationSmtpEssaiTest, testing::ValuesIn(kLancementsServeurEssai),
                         [](const testing::TestParamInfo<TypeLancementServeurEssai>& i) {
                           return NomLancementServeurEssai(i.param);
                         });

}  // namespace
}  // namespace orvane::test
