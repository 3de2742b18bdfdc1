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
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_aiosmtpd_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include <gtest/gtest.h>

#include <QDir>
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

#include <memory>
#include <utility>

namespace orvane {
namespace {

const QString kConsole = QString::fromUtf8(OV_PROGRAMME_CONSOLE);
// What the program loads from beside itself.
const QStringList kVoisins = {u"AdminServeur.distrib"_qs, u"AdminServeur.lng"_qs, u"AdminServeur_fr.module"_qs};
// The wait box's class.
const QString kClasseAttente = u"TOvMerePatience"_qs;
// The bound of one run of the console, from its start to its end.
constexpr int kDelaiParcoursMs = 90'000;

// What a run of the console left: the driver's lines, its error output and exit code.
struct TParcours {
  QList<QJsonObject> Journal;
  QString Erreurs;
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
  // The whole journal, for a failure's message.
  QString Texte() const {
    QString t;
    for (const QJsonObject& l : Journal)
      t += QString::fromUtf8(QJsonDocument(l).toJson(QJsonDocument::Compact)) + u'\n';
    return t + u"--- erreurs\n"_qs + Erreurs;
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
  // e-mail sending (the scenario's "configuration_smtp").
  void DemarrerServeur(const QJsonObject& configurationSmtp) {
    QFile fichier(QString::fromUtf8(OV_SCENARIOS_CONSOLE) + u"/console_login_silencieux.json"_qs);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    QJsonObject scenario = QJsonDocument::fromJson(fichier.readAll()).object();
    QJsonObject authentification = scenario.value(u"authentification"_qs).toObject();
    authentification.insert(u"super_administrateur_a_creer"_qs, true);
    scenario.insert(u"authentification"_qs, authentification);
    scenario.insert(u"services"_qs, QJsonArray{u"authentification"_qs, u"configuration_smtp"_qs});
    scenario.insert(u"configuration_smtp"_qs, configurationSmtp);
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
  TParcours Parcourir(const QJsonArray& etapes) {
    const QString scenario = dossier + u"/scenario.json"_qs;
    const QString journal = dossier + u"/journal.jsonl"_qs;
    QFile::remove(journal);
    QFile f(scenario);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      f.write(QJsonDocument(QJsonObject{{u"etapes"_qs, etapes}}).toJson());
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(u"LD_PRELOAD"_qs, pilote);
    env.insert(u"OV_PILOTE_SCENARIO"_qs, scenario);
    env.insert(u"OV_PILOTE_JOURNAL"_qs, journal);
    p.setProcessEnvironment(env);
    test::LancerCommeCompteOrdinaire(p, console.Chemin(), {});
    p.start();
    TParcours r;
    r.Fini = p.waitForFinished(kDelaiParcoursMs);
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
    return r;
  }

  test::TRacinesTemporaires racines;
  const IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  const test::TProgrammeInstalle console{kConsole, kVoisins};
  QString pilote;
  QString dossier;
  std::unique_ptr<test::TServeurEssaiPourTest> serveur;
};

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

// The page of a server whose mail goes through its own SMTP server, as the console shows it.
TEST_F(ParcoursConsole, LaPageDesEmailsDuServeurMontreSesParametres) {
  DemarrerServeur(QJsonObject{
      {u"config"_qs,
       QJsonObject{
           {u"serveur"_qs, u"smtp.lycee.fr"_qs}, {u"port"_qs, 587}, {u"delai"_qs, 10'000}, {u"confirmes"_qs, true}}},
      {u"envoi_possible"_qs, true},
      {u"infos"_qs, QJsonObject{{u"nom_expediteur"_qs, u"Lycée Velmo"_qs},
                                {u"adresse_smtp"_qs, u"vie-scolaire@lycee.fr"_qs},
                                {u"domaines_autorises"_qs, u"lycee.fr"_qs}}}});
  QJsonArray etapes = VersPageEmails();
  etapes.append(Etape(u"lire"_qs, QString()));
  const TParcours r = Parcourir(etapes);
  ASSERT_TRUE(r.Reussi()) << qPrintable(r.Texte());
  EXPECT_TRUE(r.Fini);
  EXPECT_EQ(r.Code, 0) << qPrintable(r.Texte());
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
}

// "Interroger le serveur SMTP" against a peer that accepts and never
// answers: the wait box is painted and leaves at once on Escape, the
// dialog staying usable.
TEST_F(ParcoursConsole, LInterrogationDUnServeurMuetSeQuitteParEchap) {
  const test::TServeurAiosmtpdEssai muet(racines.SousDossier(u"muet"_qs), QString(), QString(), {u"--muet"_qs});
  ASSERT_NE(muet.Port(), 0);
  DemarrerServeur(QJsonObject{
      {u"config"_qs, QJsonObject{{u"serveur"_qs, u"127.0.0.1"_qs},
                                 {u"port"_qs, muet.Port()},
                                 {u"delai"_qs, 10'000},
                                 {u"confirmes"_qs, true}}},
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
  const TParcours r = Parcourir(etapes);
  ASSERT_TRUE(r.Reussi()) << qPrintable(r.Texte());
  EXPECT_EQ(r.Code, 0) << qPrintable(r.Texte());
  const qsizetype montree = r.Ligne(u"fenetre"_qs, kClasseAttente);
  ASSERT_GE(montree, 0) << qPrintable(r.Texte());
  const qsizetype peinte = r.Ligne(u"peinte"_qs, kClasseAttente, montree);
  const qsizetype touche = r.LigneEtape(echap);
  const qsizetype cachee = r.Ligne(u"cachee"_qs, kClasseAttente, montree);
  ASSERT_GE(cachee, 0) << qPrintable(r.Texte());
  EXPECT_TRUE(peinte >= 0 && peinte < cachee) << "la fenêtre d'attente n'a pas été peinte\n" << qPrintable(r.Texte());
  // Left as soon as Escape reaches it, long before the server's 10 s time-out.
  EXPECT_LT(r.Instant(cachee) - r.Instant(touche), 2'000) << qPrintable(r.Texte());
}

}  // namespace
}  // namespace orvane
