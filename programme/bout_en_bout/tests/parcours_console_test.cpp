// The console as the README's first command makes it (the installed
// program, its own pages and services, Qt's offscreen platform), with every
// root in a temporary folder, logged in silently to the test server that the
// machine's list declares, and driven through its windows by the driver
// preloaded into it (testing/ecrans/pilote_console/pilote_console.cpp): the
// server's e-mail page and its dialogs against peers in other processes. A
// test process running as root starts the console and the test server as
// the unprivileged "nobody". A scenario whose peers or run-time cannot run
// fails; none is skipped.
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers/dossier_systeme.h"
#include "sessions/authentification_client.h"
#include "testing/certificats_essai.h"
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/origine_oauth_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <utility>

namespace orvane {
namespace {

const QString kConsole = QString::fromUtf8(OV_PROGRAMME_CONSOLE);
// What the program loads from beside itself.
const QStringList kVoisins = {u"AdminServeur.distrib"_qs, u"AdminServeur.lng"_qs, u"AdminServeur_fr.module"_qs};
// The wait box's class.
const QString kClasseAttente = u"TOvMerePatience"_qs;
// The window of an OAuth device request (its QR code).
const QString kClasseFicheQr = u"TFicheLancementAuthNavigateur"_qs;
// The bound of one run of the console, from its start to its end.
constexpr int kDelaiParcoursMs = 90'000;

// What a run of the console left: the driver's lines, its error output and exit code.
struct TParcours {
  QList<QJsonObject> Journal;
  QString Erreurs;
  // The test server's calls file.
  QString Appels;
  int Code = -1;
  bool Fini = false;

  // The driver's lines of that event.
  QList<QJsonObject> Evenements(const QString& evenement) const {
    QList<QJsonObject> lignes;
    for (const QJsonObject& l : Journal)
      if (l.value(u"evenement"_qs).toString() == evenement) lignes << l;
    return lignes;
  }
  // The first line of that event about a window of that class (the end of
  // its name) after the line numbered depuis; -1 when none.
  qsizetype Ligne(const QString& evenement, const QString& classe, qsizetype depuis = -1) const {
    for (qsizetype i = depuis + 1; i < Journal.size(); ++i)
      if (Journal[i].value(u"evenement"_qs).toString() == evenement &&
          Journal[i].value(u"classe"_qs).toString().endsWith(classe))
        return i;
    return -1;
  }
  // The line of the step of that number, once played; -1 when not.
  qsizetype LigneEtape(qsizetype etape) const {
    for (qsizetype i = 0; i < Journal.size(); ++i)
      if (Journal[i].value(u"evenement"_qs).toString() == u"etape"_qs &&
          Journal[i].value(u"etape"_qs).toInteger() == etape)
        return i;
    return -1;
  }
  qint64 Instant(qsizetype ligne) const { return ligne < 0 ? -1 : Journal[ligne].value(u"t"_qs).toInteger(); }
  // Whether the driver played every step.
  bool Reussi() const {
    const QList<QJsonObject> fin = Evenements(u"fin"_qs);
    return !fin.isEmpty() && fin.first().value(u"reussi"_qs).toBool();
  }
  // The lines of the journal around that one, for a failure's message.
  QString Autour(const QJsonObject& ligne, qsizetype avant, qsizetype apres) const {
    const qsizetype centre = Journal.indexOf(ligne);
    QString t;
    for (qsizetype i = std::max<qsizetype>(0, centre - avant); i < std::min(Journal.size(), centre + apres + 1); ++i)
      t += (i == centre ? u"> "_qs : u"  "_qs) +
           QString::fromUtf8(QJsonDocument(Journal[i]).toJson(QJsonDocument::Compact)) + u'\n';
    return t;
  }
  // The whole journal, for a failure's message.
  QString Texte() const {
    QString t;
    for (const QJsonObject& l : Journal)
      t += QString::fromUtf8(QJsonDocument(l).toJson(QJsonDocument::Compact)) + u'\n';
    return t + u"--- erreurs\n"_qs + Erreurs + u"--- appels du serveur\n"_qs + Appels;
  }
};

// The machine of one scenario: the roots, the silent login's key, the test
// server declared with the console's account and the SMTP state given, the
// console installed with the driver beside it.
class ParcoursConsole : public testing::Test {
 protected:
  void SetUp() override {
    // The silent login's key: random bytes, the test account's alone.
    QByteArray cle(kTailleCleLoginSilencieux, '\0');
    GenererOctetsAleatoires(cle.data(), static_cast<size_t>(cle.size()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(CheminCleLoginSilencieux()).path()));
    QSaveFile fichierCle(CheminCleLoginSilencieux());
    ASSERT_TRUE(fichierCle.open(QIODevice::WriteOnly) && fichierCle.write(cle) == cle.size() && fichierCle.commit());
    ASSERT_TRUE(QFile::setPermissions(CheminCleLoginSilencieux(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    dossier = racines.SousDossier(u"parcours"_qs);
    // Both programs run as the throwaway account under a test running as
    // root: the roots are opened to it, the system folder is its own, as a
    // machine root moved for an account is, and the key in it stays root's.
    if (geteuid() == 0) {
      test::OuvrirATous(racines.Racine());
      const QByteArray systeme = QFile::encodeName(plateforme::DossierSystemeMachine());
      ASSERT_EQ(chown(systeme.constData(), test::kCompteJetable, test::kCompteJetable), 0);
      ASSERT_EQ(chmod(systeme.constData(), 0755), 0);
    }
    ASSERT_FALSE(console.Chemin().isEmpty());
    pilote = console.Dossier() + u"/libov_pilote_console.so"_qs;
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(OV_PILOTE_CONSOLE), pilote));
    ASSERT_TRUE(QFile::setPermissions(pilote, QFile::permissions(console.Chemin())));
  }

  void TearDown() override {
    if (serveur) EXPECT_TRUE(serveur->Arreter());
  }

  // The test server of the console's silent login, with that state of its
  // e-mail sending (the scenario's "configuration_smtp") and the members of
  // "autres" (its services and their states).
  void DemarrerServeur(const QJsonObject& configurationSmtp, const QJsonObject& autres = {}) {
    QFile fichier(QString::fromUtf8(OV_SCENARIOS_CONSOLE) + u"/console_login_silencieux.json"_qs);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QJsonObject scenario = QJsonDocument::fromJson(fichier.readAll()).object();
    QJsonObject authentification = scenario.value(u"authentification"_qs).toObject();
    authentification.insert(u"super_administrateur_a_creer"_qs, true);
    scenario.insert(u"authentification"_qs, authentification);
    scenario.insert(u"services"_qs, QJsonArray{u"authentification"_qs, u"configuration_smtp"_qs});
    scenario.insert(u"configuration_smtp"_qs, configurationSmtp);
    for (auto it = autres.begin(); it != autres.end(); ++it) scenario.insert(it.key(), it.value());
    serveur = std::make_unique<test::TServeurEssaiPourTest>(test::TypeLancementServeurEssai::Programme, attente.get(),
                                                            QString::fromUtf8(OV_SERVEUR_ESSAI));
    if (geteuid() == 0) serveur->SousCompteJetable();
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(QJsonDocument(scenario).toJson(), erreur,
                                  {u"--declarer"_qs, u"--donnees-machine"_qs, racines.SousDossier(u"machine"_qs),
                                   u"--execution-machine"_qs, racines.SousDossier(u"execution-machine"_qs)}))
        << erreur.toStdString();
  }

  // Runs the console with the driver playing those steps, until the driver
  // ends it (bounded): what it left.
  TParcours Parcourir(const QJsonArray& etapes, const QList<std::pair<QString, QString>>& variables = {},
                      int delaiMs = kDelaiParcoursMs, const QJsonArray& uniques = {}) {
    const QString scenario = dossier + u"/scenario.json"_qs;
    const QString journal = dossier + u"/journal.jsonl"_qs;
    QFile::remove(journal);
    QFile f(scenario);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(QJsonDocument(QJsonObject{{u"etapes"_qs, etapes}, {u"uniques"_qs, uniques}}).toJson());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"LD_PRELOAD"_qs, pilote);
    env.insert(u"OV_PILOTE_SCENARIO"_qs, scenario);
    env.insert(u"OV_PILOTE_JOURNAL"_qs, journal);
    for (const auto& [nom, valeur] : variables) env.insert(nom, valeur);
    p.setProcessEnvironment(env);
    test::LancerCommeCompteOrdinaire(p, console.Chemin(), {});
    p.start();
    TParcours r;
    r.Fini = p.waitForFinished(delaiMs);
    if (!r.Fini) {
      p.terminate();
      if (!p.waitForFinished(10'000)) p.kill();
      p.waitForFinished(5'000);
    }
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Erreurs = QString::fromUtf8(p.readAllStandardError());
    QFile lu(journal);
    if (lu.open(QIODevice::ReadOnly))
      for (const QByteArray& ligne : lu.readAll().split('\n'))
        if (!ligne.isEmpty()) r.Journal << QJsonDocument::fromJson(ligne).object();
    QFile appels(serveur ? serveur->Chemin(u"appels_login_silencieux.jsonl"_qs) : QString());
    if (appels.open(QIODevice::ReadOnly)) r.Appels = QString::fromUtf8(appels.readAll());
    return r;
  }

  test::TRacinesTemporaires racines;
  // The programs' freed blocks filled, as the test programs' own are
  // (testing/options_asan_essai.cpp): a read of freed bytes made inside Qt,
  // which ASan does not check, then decodes to no text.
  const test::TVariableEnvironnement remplissage{
      "ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":max_free_fill_size=65536:free_fill_byte=253"};
  const IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  const test::TProgrammeInstalle console{kConsole, kVoisins};
  QString pilote;
  QString dossier;
  std::unique_ptr<test::TServeurEssaiPourTest> serveur;
};

// A folder of the test's given to the throwaway account, when the test runs as root.
void DonnerAuCompteJetable(const QString& dossier) {
  if (geteuid() != 0) return;
  const auto donner = [](const QString& chemin) {
    ASSERT_EQ(lchown(QFile::encodeName(chemin).constData(), test::kCompteJetable, test::kCompteJetable), 0);
  };
  donner(dossier);
  QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) donner(it.next());
}

QJsonObject Etape(const QString& action, const QString& texte, QJsonObject autres = {}) {
  autres.insert(u"action"_qs, action);
  if (!texte.isEmpty()) autres.insert(u"texte"_qs, texte);
  return autres;
}

// The first steps of every scenario: after the silent login, the first
// super-administrator that the console asks for, then the server's e-mail
// page reached through the page tabs.
QJsonArray VersPageEmails() {
  const QString creation = u"Création d'un superadministrateur"_qs;
  QJsonArray etapes;
  for (const auto& [libelle, valeur] : {std::pair{u"Nom :"_qs, u"Durand"_qs},
                                        {u"Prénom :"_qs, u"Anne"_qs},
                                        {u"Identifiant de connexion"_qs, u"adurand"_qs},
                                        {u"Saisie du mot de passe"_qs, u"Velmo-essai-2"_qs},
                                        {u"Confirmation du mot de passe"_qs, u"Velmo-essai-2"_qs}})
    etapes.append(
        Etape(u"saisir"_qs, valeur, {{u"fenetre"_qs, creation}, {u"apres"_qs, libelle}, {u"delai_ms"_qs, 60'000}}));
  etapes.append(Etape(u"cliquer"_qs, u"Valider"_qs, {{u"fenetre"_qs, creation}}));
  etapes.append(Etape(u"onglets"_qs, u"Tester l'envoi d'e-mails"_qs, {{u"delai_ms"_qs, 60'000}}));
  return etapes;
}

// The server's test mail, from the address typed to itself: the test's
// steps as the page asks them, the wait of the server's answer, the result.
void TesterEnvoi(QJsonArray& etapes, const QString& adresse) {
  const QString tester = u"Tester l'envoi d'e-mails"_qs;
  etapes.append(Etape(u"cliquer"_qs, tester));
  etapes.append(Etape(u"saisir"_qs, adresse, {{u"fenetre"_qs, tester}}));
  etapes.append(Etape(u"touche"_qs, QString(), {{u"fenetre"_qs, tester}, {u"touche"_qs, u"Entree"_qs}}));
  etapes.append(Etape(u"apparue"_qs, tester, {{u"classe"_qs, kClasseAttente}}));
  etapes.append(Etape(u"absent"_qs, QString(), {{u"classe"_qs, kClasseAttente}, {u"delai_ms"_qs, 20'000}}));
}

// A silent SMTP peer and a loopback HTTPS OAuth origin whose authority only
// the console's user (its data root) trusts.
struct TPairsOAuth {
  TPairsOAuth(const QString& dossier, const QString& donnees)
      : muet(dossier + u"/muet"_qs, QString(), QString(), {u"--muet"_qs}), origine(dossier + u"/oauth"_qs) {
    origine.FaireConfianceUtilisateur(donnees);
    DonnerAuCompteJetable(donnees);
  }
  // The SMTP settings of a server whose peer is the silent one and whose
  // OAuth device request goes to the origin, with those members ("genre"
  // OAuth, or a password).
  QJsonObject Config(const QJsonObject& autres) const {
    QJsonObject config{{u"serveur"_qs, u"127.0.0.1"_qs},
                       {u"port"_qs, muet.Port()},
                       {u"authentification"_qs, true},
                       {u"identifiant"_qs, u"vs@lycee.fr"_qs},
                       {u"scenario"_qs, u"DeviceGrant"_qs},
                       {u"id_client"_qs, u"client-essai"_qs},
                       {u"point_peripherique"_qs, origine.Url(u"/essai/oauth2/devicecode"_qs)},
                       {u"point_jeton"_qs, origine.Url(u"/essai/oauth2/token"_qs)},
                       {u"etendue"_qs, u"https://outlook.office.com/SMTP.Send offline_access"_qs},
                       {u"delai"_qs, 10'000},
                       {u"confirmes"_qs, true}};
    for (auto it = autres.begin(); it != autres.end(); ++it) config.insert(it.key(), it.value());
    return config;
  }

  const test::TServeurAiosmtpdEssai muet;
  test::TOrigineOAuthEssai origine;
};

// The server's SMTP port and encryption changed in its SMTP settings form.
void ChangerServeurSmtp(QJsonArray& etapes, uint16_t port, bool implicite) {
  const QString smtp = u"Paramètres du serveur SMTP"_qs;
  etapes.append(Etape(u"cliquer"_qs, QString(), {{u"nom"_qs, u"BTParametresSMTP"_qs}}));
  etapes.append(Etape(u"saisir"_qs, QString::number(port),
                      {{u"fenetre"_qs, smtp}, {u"apres"_qs, u"Spécifiez le numéro de port"_qs}}));
  etapes.append(Etape(u"cliquer"_qs,
                      implicite ? u"Communication chiffrée dès la connexion"_qs
                                : u"Communication chiffrée sur demande du serveur (commande STARTTLS)"_qs,
                      {{u"fenetre"_qs, smtp}}));
  etapes.append(Etape(u"cliquer"_qs, u"Valider"_qs, {{u"fenetre"_qs, smtp}}));
  etapes.append(Etape(u"absent"_qs, QString(), {{u"classe"_qs, u"TFicheConfigurationSmtp"_qs}}));
}

// The server's page as the console shows it, then its test mail sent for
// real by the server through aiosmtpd in other processes, as the page's
// user asks for it: over STARTTLS and over implicit TLS (the settings form
// switching the server to the second), the mail arrives and Python's email
// package reads it back; refused with 554 at the end of DATA, the server's
// text is shown and the exchange's trace offered, then opened.
TEST_F(ParcoursConsole, LeCourrierDEssaiDuServeurArriveOuSonRefusEstMontre) {
  const test::TPkiEssai pki;
  test::TOrigineOAuthEssai::FaireConfianceUtilisateur(pki.racine, racines.SousDossier(u"donnees"_qs));
  const QString certificat = dossier + u"/smtp.pem"_qs;
  const QString cle = dossier + u"/smtp.cle"_qs;
  test::EcrirePem(certificat, [&pki](BIO* b) {
    PEM_write_bio_X509(b, pki.serveur.X());
    PEM_write_bio_X509(b, pki.intermediaire.X());
  });
  test::EcrirePem(
      cle, [&pki](BIO* b) { PEM_write_bio_PrivateKey(b, pki.serveur.Cle(), nullptr, nullptr, 0, nullptr, nullptr); });
  DonnerAuCompteJetable(racines.SousDossier(u"donnees"_qs));
  const QString refus = u"554 5.7.1 Message refuse pour essai"_qs;
  const test::TServeurAiosmtpdEssai starttls(dossier + u"/starttls"_qs, certificat, cle,
                                             {u"--mode"_qs, u"starttls"_qs});
  const test::TServeurAiosmtpdEssai implicite(dossier + u"/implicite"_qs, certificat, cle,
                                              {u"--mode"_qs, u"implicite"_qs});
  const test::TServeurAiosmtpdEssai refuse(dossier + u"/refus"_qs, certificat, cle,
                                           {u"--mode"_qs, u"starttls"_qs, u"--refus-donnees"_qs, refus});
  for (const test::TServeurAiosmtpdEssai* smtp : {&starttls, &implicite, &refuse}) ASSERT_NE(smtp->Port(), 0);
  DemarrerServeur(QJsonObject{{u"envoi_reel"_qs, true},
                              {u"config"_qs, QJsonObject{{u"serveur"_qs, u"localhost"_qs},
                                                         {u"port"_qs, starttls.Port()},
                                                         {u"authentification"_qs, true},
                                                         {u"identifiant"_qs, u"jean"_qs},
                                                         {u"mot_de_passe"_qs, u"s3cret"_qs},
                                                         {u"delai"_qs, 10'000},
                                                         {u"confirmes"_qs, true}}},
                              {u"envoi_possible"_qs, true},
                              {u"infos"_qs, QJsonObject{{u"nom_expediteur"_qs, u"Lycée Velmo"_qs},
                                                        {u"adresse_smtp"_qs, u"vie-scolaire@lycee.fr"_qs},
                                                        {u"domaines_autorises"_qs, u"lycee.fr"_qs}}}});
  const QString ouvertures = dossier + u"/ouvertures.txt"_qs;
  QJsonArray etapes = VersPageEmails();
  etapes.append(Etape(u"lire"_qs, QString()));
  TesterEnvoi(etapes, u"vs@lycee.fr"_qs);
  ChangerServeurSmtp(etapes, implicite.Port(), true);
  TesterEnvoi(etapes, u"vs@lycee.fr"_qs);
  ChangerServeurSmtp(etapes, refuse.Port(), false);
  TesterEnvoi(etapes, u"vs@lycee.fr"_qs);
  const TParcours r =
      Parcourir(etapes, {{u"OV_XDG_OPEN"_qs, test::ProgrammeAuxiliaire()}, {u"OV_TEST_SORTIE"_qs, ouvertures}});
  // The first mail, whatever came of the steps after it.
  EXPECT_EQ(starttls.Messages().size(), 1) << qPrintable(r.Texte());
  ASSERT_TRUE(r.Reussi()) << qPrintable(r.Texte());
  EXPECT_EQ(r.Code, 0) << qPrintable(r.Texte());

  // The page, as the console showed it.
  const QList<QJsonObject> lectures = r.Evenements(u"lecture"_qs);
  ASSERT_EQ(lectures.size(), 1);
  QStringList vus;
  for (const QJsonValue& f : lectures.first().value(u"fenetres"_qs).toArray())
    for (const QJsonValue& c : f.toObject().value(u"controles"_qs).toArray())
      vus << c.toObject().value(u"texte"_qs).toString() +
                 (c.toObject().value(u"actif"_qs).toBool() ? u""_qs : u" (inactif)"_qs);
  for (const QString& attendu : {u"Paramètres d'envoi des e-mails"_qs, u"Lycée Velmo"_qs, u"vie-scolaire@lycee.fr"_qs,
                                 u"lycee.fr"_qs, u"Tester l'envoi d'e-mails"_qs})
    EXPECT_TRUE(vus.contains(attendu)) << qPrintable(attendu) << "\n" << qPrintable(vus.join(u'\n'));

  // The two mails that went through, as aiosmtpd kept them and Python read them.
  for (const test::TServeurAiosmtpdEssai* smtp : {&starttls, &implicite}) {
    const QList<QJsonObject> messages = smtp->Messages();
    ASSERT_EQ(messages.size(), 1) << qPrintable(r.Texte());
    EXPECT_EQ(messages[0][u"mail_from"_qs].toString(), u"vs@lycee.fr"_qs);
    EXPECT_EQ(messages[0][u"rcpt_tos"_qs].toArray(), QJsonArray{u"vs@lycee.fr"_qs});
    EXPECT_TRUE(messages[0][u"tls"_qs].toBool());
    EXPECT_TRUE(messages[0][u"authentifie"_qs].toBool());
    const QJsonObject lu = messages[0][u"lu"_qs].toObject();
    EXPECT_TRUE(lu[u"sujet"_qs].toString().startsWith(u"Test d'envoi d'e-mail ("_qs))
        << qPrintable(lu[u"sujet"_qs].toString());
    EXPECT_TRUE(lu[u"corps"_qs].toString().contains(u"Ceci est un test."_qs));
    EXPECT_EQ(lu[u"defauts"_qs].toInt(), 0);
  }
  EXPECT_TRUE(refuse.Messages().isEmpty());

  // What the console told: two successes, then the refusal with the
  // server's text and the trace offered, which went to the desktop's opener.
  EXPECT_EQ(r.Erreurs.count(u"La connexion avec le serveur SMTP a pu être établie"_qs), 2) << qPrintable(r.Erreurs);
  EXPECT_TRUE(r.Erreurs.contains(refus)) << qPrintable(r.Erreurs);
  EXPECT_EQ(r.Erreurs.count(u"Voulez-vous consulter la trace de l'échange avec le serveur SMTP ?"_qs), 1)
      << qPrintable(r.Erreurs);
  QFile ouvert(ouvertures);
  ASSERT_TRUE(ouvert.open(QIODevice::ReadOnly)) << qPrintable(r.Erreurs);
  const QString trace = QString::fromUtf8(ouvert.readAll()).section(u'\n', -2, -2);
  EXPECT_TRUE(trace.endsWith(u"/TestConfigurationEmailServeur.log"_qs)) << qPrintable(trace);
  QFile fichierTrace(trace);
  ASSERT_TRUE(fichierTrace.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(fichierTrace.readAll()).contains(refus));
}

// "Interroger le serveur SMTP" against a peer that accepts and never
// answers: the wait box is painted and leaves at once on Escape, the
// settings form staying up. Then the OAuth device request against a
// loopback HTTPS origin whose authority only the console's user trusts:
// the request goes, and the window of its QR code is shown.
TEST_F(ParcoursConsole, LeServeurSmtpSInterrogeEtLesJetonsOAuthSeDemandent) {
  TPairsOAuth pairs(dossier, racines.SousDossier(u"donnees"_qs));
  ASSERT_NE(pairs.muet.Port(), 0);
  ASSERT_NE(pairs.origine.Port(), 0) << pairs.origine.Erreurs().toStdString();
  DemarrerServeur(QJsonObject{
      {u"config"_qs, pairs.Config({{u"genre"_qs, u"OAuth"_qs}})},
      {u"envoi_possible"_qs, true},
      {u"infos"_qs, QJsonObject{{u"nom_expediteur"_qs, u"Lycée Velmo"_qs}, {u"adresse_smtp"_qs, u"vs@lycee.fr"_qs}}}});
  QJsonArray etapes = VersPageEmails();
  const QString smtp = u"Paramètres du serveur SMTP"_qs;
  etapes.append(Etape(u"cliquer"_qs, QString(), {{u"nom"_qs, u"BTParametresSMTP"_qs}}));
  etapes.append(Etape(u"cliquer"_qs, u"Interroger le serveur SMTP"_qs, {{u"fenetre"_qs, smtp}}));
  etapes.append(Etape(u"attendre"_qs, QString(), {{u"classe"_qs, kClasseAttente}}));
  const qsizetype echap = etapes.size();
  etapes.append(Etape(u"touche"_qs, QString(), {{u"classe"_qs, kClasseAttente}, {u"touche"_qs, u"Echap"_qs}}));
  etapes.append(Etape(u"absent"_qs, QString(), {{u"classe"_qs, kClasseAttente}, {u"delai_ms"_qs, 30'000}}));
  etapes.append(Etape(u"attendre"_qs, u"Interroger le serveur SMTP"_qs, {{u"fenetre"_qs, smtp}}));
  // The OAuth settings, behind the button beside the tokens' state.
  etapes.append(Etape(u"cliquer"_qs, QString(),
                      {{u"fenetre"_qs, smtp},
                       {u"classe"_qs, u"TOvFlatBoutonImage"_qs},
                       {u"apres"_qs, u"Il n'y a pas de jeton OAuth pour l'instant"_qs}}));
  etapes.append(Etape(u"cliquer"_qs, u"Demander des jetons OAuth"_qs));
  etapes.append(Etape(u"attendre"_qs, QString(), {{u"classe"_qs, kClasseFicheQr}, {u"delai_ms"_qs, 30'000}}));
  etapes.append(Etape(u"lire"_qs, QString(), {{u"fenetre"_qs, u"Demande d'autorisation"_qs}}));
  etapes.append(Etape(u"cliquer"_qs, u"Annuler ma demande"_qs));
  etapes.append(Etape(u"absent"_qs, QString(), {{u"classe"_qs, kClasseFicheQr}}));
  const TParcours r = Parcourir(etapes);
  ASSERT_TRUE(r.Reussi()) << qPrintable(r.Texte());
  EXPECT_EQ(r.Code, 0) << qPrintable(r.Texte());

  // The query's wait: painted, and gone at once on Escape, long before the server's 10 s time-out.
  const qsizetype montree = r.Ligne(u"fenetre"_qs, kClasseAttente);
  ASSERT_GE(montree, 0) << qPrintable(r.Texte());
  const qsizetype peinte = r.Ligne(u"peinte"_qs, kClasseAttente, montree);
  const qsizetype cachee = r.Ligne(u"cachee"_qs, kClasseAttente, montree);
  ASSERT_GE(cachee, 0) << qPrintable(r.Texte());
  EXPECT_TRUE(peinte >= 0 && peinte < cachee) << "fenêtre d'attente jamais peinte\n" << qPrintable(r.Texte());
  EXPECT_LT(r.Instant(cachee) - r.Instant(r.LigneEtape(echap)), 2'000) << qPrintable(r.Texte());

  // The device request reached the origin, and its answer the QR window.
  const QList<QJsonObject> requetes = pairs.origine.Lignes();
  ASSERT_FALSE(requetes.isEmpty()) << qPrintable(r.Texte());
  EXPECT_EQ(requetes[0][u"chemin"_qs].toString(), u"/essai/oauth2/devicecode"_qs);
  EXPECT_EQ(requetes[0][u"champs"_qs].toObject()[u"client_id"_qs].toString(), u"client-essai"_qs);
  const qsizetype qr = r.Ligne(u"fenetre"_qs, kClasseFicheQr);
  ASSERT_GE(qr, 0);
  EXPECT_GE(r.Ligne(u"peinte"_qs, kClasseFicheQr, qr), 0) << qPrintable(r.Texte());
  const QString lu = QString::fromUtf8(QJsonDocument(r.Evenements(u"lecture"_qs).value(0)).toJson());
  EXPECT_TRUE(lu.contains(u"https://127.0.0.1/verification"_qs)) << qPrintable(lu);
}

// The sweep's exclusions: what changes the machine or leaves it, by caption
// (a link by its start), each with why.
struct TExclusion {
  QString Libelle;
  QString Raison;
};
const QList<TExclusion> kExclusions = {
    {u"Arrêter l'application"_qs, u"arrête le programme du serveur"_qs},
    {u"Mettre en service"_qs, u"met la base du serveur en service"_qs},
    {u"Arrêter la mise en service"_qs, u"arrête le service de la base du serveur"_qs},
    {u"Fermer la base"_qs, u"décharge la base du serveur"_qs},
    {u"Ouvrir la base exemple"_qs, u"remplace la base du serveur"_qs},
    {u"Installer le service système du serveur"_qs, u"installe un service système par pkexec"_qs},
    {u"Démarrer le service système du serveur"_qs, u"démarre un service système par pkexec"_qs},
    {u"Arrêter le service système du serveur"_qs, u"arrête un service système par pkexec"_qs},
    {u"Supprimer"_qs, u"retire le serveur et son service système du poste"_qs},
    {u"Administration des paramètres système"_qs, u"administre le système par pkexec"_qs},
    {u"Ajouter un serveur"_qs, u"installe le service système d'un nouveau serveur"_qs},
    {u"Copier ces paramètres vers ceux par défaut du système"_qs, u"écrit les réglages du système par pkexec"_qs},
    {u"Tester la configuration"_qs, u"joint des adresses d'Internet"_qs},
    {u"Envoyer"_qs, u"envoie un courrier à l'assistance, sur Internet"_qs},
    {u"Forum de discussion"_qs, u"demande l'accès au forum au site de l'assistance, sur Internet"_qs},
    {u"Etre contacté par téléphone"_qs, u"envoie une demande de rappel au site de l'assistance, sur Internet"_qs},
    {u"Quitter"_qs, u"ferme la console, que ferme sa case de fermeture à la fin"_qs},
    {u"Verrouiller l'accès à l'application."_qs, u"déconnecte la console, que la suite du balayage veut connectée"_qs},
    {u"http://"_qs, u"une adresse d'Internet"_qs},
    {u"https://"_qs, u"une adresse d'Internet"_qs},
    {u"mailto:"_qs, u"le client de messagerie du poste"_qs},
};
// The buttons that close a window opened by a try, left to Escape.
const QStringList kFermants = {u"OK"_qs,  u"Valider"_qs,     u"Annuler"_qs,     u"Fermer"_qs,  u"Oui"_qs,
                               u"Non"_qs, u"Interrompre"_qs, u"Enregistrer"_qs, u"Terminer"_qs};
// The lists whose context menus are tried.
const QStringList kContextuels = {u"TOrvaneListe"_qs, u"TOvCustomSkinListe"_qs};
// The windows only looked at and left: Qt's file dialog, whose own
// controls (folders created, renamed, deleted) act on this machine's files.
const QStringList kNonExplorees = {u"QFileDialog"_qs};

// One row of the sweep: the page reached through the tabs by a text it
// shows, the steps that open the window to explore (none: the page), the
// window explored, the steps that leave what they opened.
struct TLigneBalayage {
  QJsonObject Page;
  QJsonArray Avant;
  QJsonObject Cible;
  QJsonArray Apres;
};

QJsonObject Explorer(QJsonObject cible) {
  QJsonArray exclus;
  for (const TExclusion& e : kExclusions) exclus.append(e.Libelle);
  cible.insert(u"action"_qs, u"explorer"_qs);
  cible.insert(u"exclus"_qs, exclus);
  cible.insert(u"fermants"_qs, QJsonArray::fromStringList(kFermants));
  cible.insert(u"contextuels"_qs, QJsonArray::fromStringList(kContextuels));
  cible.insert(u"non_explorees"_qs, QJsonArray::fromStringList(kNonExplorees));
  cible.insert(u"delai_ms"_qs, 240'000);
  return cible;
}

// Every page tab, its windows one level down, the windows deeper that the
// pages' users reach, the File and Configuration menus.
QList<TLigneBalayage> TableBalayage(const QString& adresse) {
  const QJsonObject page{{u"classe"_qs, u"TZonePageAS"_qs}};
  const QString smtp = u"Paramètres du serveur SMTP"_qs;
  const QString tester = u"Tester l'envoi d'e-mails"_qs;
  // Each page by a text it shows (by its frame's class when it shows none of its own).
  const auto onglet = [](const QString& texte) { return QJsonObject{{u"texte"_qs, texte}}; };
  const QJsonObject emails = onglet(u"Paramètres d'envoi des e-mails"_qs);
  return {
      {{{u"classe"_qs, u"TFrameUtilisateursConnectesAS"_qs}}, {}, page, {}},
      {onglet(u"Sauvegarde automatique"_qs), {}, page, {}},
      {onglet(u"Connexion directe au serveur"_qs), {}, page, {}},
      {onglet(u"Gestion des délégations"_qs), {}, page, {}},
      {onglet(u"Interdire toutes les adresses"_qs), {}, page, {}},
      {emails, {}, page, {}},
      // The OAuth settings, behind the SMTP settings' button beside the tokens' state.
      {emails,
       {Etape(u"cliquer"_qs, QString(), {{u"nom"_qs, u"BTParametresSMTP"_qs}}),
        Etape(u"cliquer"_qs, u"Une autorisation doit être obtenue au préalable en utilisant le protocole OAuth"_qs,
              {{u"fenetre"_qs, smtp}}),
        Etape(u"cliquer"_qs, QString(),
              {{u"fenetre"_qs, smtp},
               {u"classe"_qs, u"TOvFlatBoutonImage"_qs},
               {u"apres"_qs, u"Il n'y a pas de jeton OAuth pour l'instant"_qs}}),
        Etape(u"attendre"_qs, u"Demander des jetons OAuth"_qs)},
       {{u"texte"_qs, u"Demander des jetons OAuth"_qs}, {u"fenetre_entiere"_qs, true}},
       {Etape(u"sortir"_qs, u"Demander des jetons OAuth"_qs),
        Etape(u"sortir"_qs, QString(), {{u"classe"_qs, u"TFicheConfigurationSmtp"_qs}})}},
      // The server's test mail, its wait left as it goes on.
      {emails,
       {Etape(u"cliquer"_qs, tester), Etape(u"saisir"_qs, adresse, {{u"fenetre"_qs, tester}}),
        Etape(u"touche"_qs, QString(), {{u"fenetre"_qs, tester}, {u"touche"_qs, u"Entree"_qs}})},
       {},
       {Etape(u"sortir"_qs, QString(), {{u"classe"_qs, kClasseAttente}, {u"delai_ms"_qs, 20'000}})}},
      {onglet(u"Activer la mise à jour automatique"_qs), {}, page, {}},
      {onglet(u"Rafraîchir"_qs), {}, page, {}},
      {onglet(u"Autoriser l'administration à distance"_qs), {}, page, {}},
      // Beside the pages: the banner's buttons, the menus.
      {{}, {}, {{u"nom"_qs, u"PanelBoutons"_qs}}, {}},
      {{}, {}, {{u"classe"_qs, u"QMenuBar"_qs}, {u"menus"_qs, QJsonArray{u"Fichier"_qs, u"Configuration"_qs}}}, {}},
  };
}

// The scale of a sweep, and the name of its test.
class BalayageConsole : public ParcoursConsole, public testing::WithParamInterface<const char*> {};

// Every window of the console, swept as its user would at 100 % and at
// 150 % (a test each), against a test server that answers every page:
// each page tab, each button, box, list, link and context menu of the
// page, each window they open one level down (and its own controls), the
// menus, the console closed at the end by its close box. A crash, a
// sanitizer's report, a window that does not answer, a window squeezed or
// a text cut, Escape that leaves a modal window with a cancel button open,
// a window that takes no input for 10 s, or a step that cannot run fails
// the sweep, which names the window and the step.
TEST_P(BalayageConsole, ChaqueFenetreSeParcourt) {
  const QString echelle = QString::fromLatin1(GetParam());
  TPairsOAuth pairs(dossier, racines.SousDossier(u"donnees"_qs));
  ASSERT_NE(pairs.muet.Port(), 0);
  ASSERT_NE(pairs.origine.Port(), 0) << pairs.origine.Erreurs().toStdString();
  QFile fichierListes(QString::fromUtf8(OV_SCENARIOS_CONSOLE) + u"/console_listes.json"_qs);
  ASSERT_TRUE(fichierListes.open(QIODevice::ReadOnly));
  // The lists' data and services, under the silent login.
  QJsonObject autres = QJsonDocument::fromJson(fichierListes.readAll()).object();
  for (const QString& membre : {u"authentification"_qs, u"declaration"_qs, u"fichier_appels"_qs}) autres.remove(membre);
  // The base loaded, not in service: its settings can be changed.
  autres.insert(u"publication"_qs, QJsonObject{{u"actif"_qs, false}});
  QJsonArray services = autres.value(u"services"_qs).toArray();
  for (const QString& service : {u"configuration_smtp"_qs, u"maj"_qs, u"gestion_delegations"_qs,
                                 u"integration_delegation"_qs, u"parametres_tache_auto"_qs, u"options_dynamiques"_qs})
    services.append(service);
  autres.insert(u"services"_qs, services);
  // A server whose test mail waits for a peer that never answers, its OAuth
  // settings (for the user who chooses OAuth) at a loopback origin.
  const QJsonObject smtp{{u"envoi_reel"_qs, true},
                         // The call of the test mail answered late, as by a busy server.
                         {u"test"_qs, QJsonObject{{u"retard_ms"_qs, 5'000}}},
                         {u"config"_qs, pairs.Config({{u"mot_de_passe"_qs, u"s3cret"_qs}})},
                         {u"envoi_possible"_qs, true},
                         {u"infos"_qs, QJsonObject{{u"nom_expediteur"_qs, u"Lycée Velmo"_qs},
                                                   {u"adresse_smtp"_qs, u"vs@lycee.fr"_qs},
                                                   {u"domaines_autorises"_qs, u"lycee.fr"_qs}}}};
  QJsonArray etapes = VersPageEmails();
  // Back to the first page: the table's order from there.
  etapes.removeLast();
  for (const TLigneBalayage& ligne : TableBalayage(u"vs@lycee.fr"_qs)) {
    if (!ligne.Page.isEmpty()) {
      QJsonObject onglets = ligne.Page;
      onglets.insert(u"delai_ms"_qs, 30'000);
      etapes.append(Etape(u"onglets"_qs, QString(), onglets));
    }
    for (const QJsonValue& e : ligne.Avant) etapes.append(e);
    if (!ligne.Cible.isEmpty()) etapes.append(Explorer(ligne.Cible));
    for (const QJsonValue& e : ligne.Apres) etapes.append(e);
  }
  etapes.append(Etape(u"fermer"_qs, QString(), {{u"classe"_qs, u"TFormePrincipaleAdminServeur"_qs}}));
  // A 1920 × 1080 screen, the size that both scales are chosen for: at
  // 150 % its 720 logical pixels hold the tallest dialog (the new base's
  // grid, 583).
  const QString ecran = dossier + u"/ecran.json"_qs;
  QFile fichierEcran(ecran);
  ASSERT_TRUE(fichierEcran.open(QIODevice::WriteOnly));
  fichierEcran.write(R"({"screens": [{"name": "Ecran", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                     R"( "logicalDpiX": 96, "logicalDpiY": 96}]})");
  fichierEcran.close();
  DemarrerServeur(smtp, autres);
  QElapsedTimer duree;
  duree.start();
  const TParcours r = Parcourir(etapes,
                                {{u"QT_SCALE_FACTOR"_qs, echelle},
                                 {u"QT_QPA_PLATFORM"_qs, u"offscreen:configfile="_qs + ecran},
                                 {u"OV_XDG_OPEN"_qs, test::ProgrammeAuxiliaire()},
                                 {u"OV_TEST_SORTIE"_qs, dossier + u"/ouvertures.txt"_qs}},
                                400'000, QJsonArray{kClasseAttente});
  std::cout << "balayage à " << echelle.toStdString() << " : " << duree.elapsed() << " ms\n";
  ASSERT_TRUE(r.Fini) << qPrintable(r.Texte());
  // Each fact, named by its window, the step and the try.
  for (const QJsonObject& c : r.Evenements(u"constat"_qs) + r.Evenements(u"bloque"_qs))
    ADD_FAILURE() << qPrintable(QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))) << '\n'
                  << qPrintable(r.Autour(c, 30, 30));
  for (const QString& rapport :
       {u"AddressSanitizer"_qs, u"UndefinedBehaviorSanitizer"_qs, u"LeakSanitizer"_qs, u"runtime error"_qs})
    EXPECT_FALSE(r.Erreurs.contains(rapport)) << qPrintable(r.Erreurs.right(20'000));
  EXPECT_TRUE(r.Reussi()) << qPrintable(r.Texte());
  EXPECT_EQ(r.Code, 0) << qPrintable(r.Erreurs.right(20'000));
  // The close box ended it.
  const QList<QJsonObject> fins = r.Evenements(u"fin"_qs);
  EXPECT_TRUE(!fins.isEmpty() && fins.first().value(u"etape"_qs).toInteger() == etapes.size());
  // Nothing left out was tried; a button is named by the caption it draws
  // (the support window's, whose neighbours reach the Internet).
  bool courrierAssistance = false;
  for (const QJsonObject& e : r.Evenements(u"essai"_qs)) {
    const QString libelle = e.value(u"libelle"_qs).toString().section(u'\n', 0, 0);
    for (const TExclusion& x : kExclusions) EXPECT_NE(libelle, x.Libelle) << qPrintable(x.Raison);
    courrierAssistance = courrierAssistance || libelle == u"Contacter l'assistance par Email"_qs;
  }
  EXPECT_TRUE(courrierAssistance);
  // Every explored row tried something.
  for (const QJsonObject& e : r.Evenements(u"etape"_qs))
    if (e.value(u"action"_qs).toString() == u"explorer"_qs)
      EXPECT_GT(e.value(u"essais"_qs).toInt(), 0) << "étape " << e.value(u"etape"_qs).toInt();
}

INSTANTIATE_TEST_SUITE_P(Echelles, BalayageConsole, testing::Values("1", "1.5"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "1" ? std::string("A100") : std::string("A150");
                         });

}  // namespace
}  // namespace orvane
