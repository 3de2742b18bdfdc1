// The program itself, started under Qt's offscreen platform with every root
// in a temporary folder: each first argument gives its exit code and its
// message; a one-shot mode ends by itself (nothing waits for an answer), the
// console stays up with its window until it is asked to stop. A test process
// running as root starts it as the unprivileged "nobody", so that it honours
// the moved machine data root.
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers/dossier_systeme.h"
#include "sessions/authentification_client.h"
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace orvane {
namespace {

struct Resultat {
  bool fini = false;
  int code = -1;
  QString sortie;
  QString erreurs;
};

// Whether an instance listens for the messages of the others (its window is
// up): a socket in the temporary runtime folder.
int SocketsControle(const test::TRacinesTemporaires& racines) {
  int n = 0;
  QDirIterator it(racines.Racine() + u"/execution"_qs, QDir::System | QDir::Files | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (it.fileInfo().isFile()) continue;
    ++n;
  }
  return n;
}

// How a run ends: by itself, or its window kept up and then stopped.
enum class TypeFin { Seul, Signal };

void Demarrer(QProcess& p, const QString& programme, const QStringList& arguments,
              const test::TRacinesTemporaires& racines, bool sansVariableAffichage) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (sansVariableAffichage) {
    for (const QString& nom : {u"QT_QPA_PLATFORM"_qs, u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs}) env.remove(nom);
  } else {
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
  }
  p.setProcessEnvironment(env);
  if (geteuid() == 0) {
    // Opened to the throwaway account once, before the first start: what a
    // console makes there stays as it made it (a runtime folder opened to
    // others would make the instances refuse to send their messages).
    if (!(QFile::permissions(racines.Racine()) & QFileDevice::WriteOther)) test::OuvrirATous(racines.Racine());
    test::LancerSousCompteJetable(p, programme, arguments);
  } else {
    p.setProgram(programme);
    p.setArguments(arguments);
  }
  p.start();
}

// The console is up with its window: it listens for the other instances and keeps running.
bool FenetreAffichee(QProcess& p, const test::TRacinesTemporaires& racines, int sockets = 1) {
  return test::AttendreQue([&] { return SocketsControle(racines) >= sockets || p.state() == QProcess::NotRunning; },
                           120'000) &&
         !p.waitForFinished(1'000);
}

Resultat Finir(QProcess& p) {
  Resultat r;
  r.fini = p.waitForFinished(120'000);
  if (!r.fini) {
    p.kill();
    p.waitForFinished(5'000);
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.sortie = QString::fromUtf8(p.readAllStandardOutput());
  r.erreurs = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// Without a display: no platform asked and neither display variable, as from
// a plain console. With TypeFin::Signal, the window must stay up, then
// SIGTERM (the end of the session) stops it.
Resultat Lancer(const QString& programme, const QStringList& arguments, const test::TRacinesTemporaires& racines,
                bool sansVariableAffichage = false, TypeFin fin = TypeFin::Seul) {
  QProcess p;
  Demarrer(p, programme, arguments, racines, sansVariableAffichage);
  if (fin == TypeFin::Signal) {
    if (!FenetreAffichee(p, racines)) {
      Resultat r = Finir(p);
      r.erreurs.prepend(u"La fenêtre ne s'est pas maintenue.\n"_qs);
      r.code = -2;
      return r;
    }
    p.terminate();
  }
  return Finir(p);
}

const QString kConsole = QString::fromUtf8(OV_PROGRAMME_CONSOLE);
// What the program loads from beside itself.
const QStringList kVoisins = {u"AdminServeur.distrib"_qs, u"AdminServeur.lng"_qs, u"AdminServeur_fr.module"_qs};

TEST(Programme, ChaquePremierArgumentDonneSonModeEtSonCode) {
  struct Cas {
    QStringList arguments;
    int code;
    QString sortie;
    QString erreurs;
    // An application object ran: it leaves the maker's folder of the machine
    // data, or the machine folder of the system's stores.
    bool dossierMachine = false;
    // The console's window stays up until SIGTERM.
    TypeFin fin = TypeFin::Seul;
  };
  const std::vector<Cas> cas = {
      {{}, 0, QString(), QString(), true, TypeFin::Signal},
      {{u"config_admin_windows"_qs}, 0, QString(), QString(), true, TypeFin::Signal},
      // The configuration refuses a malformed or unsafe text before doing anything.
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3"_qs}, 1, QString(), u"Chaîne de caractères tronquée"_qs, true},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3;0;0;00;;0;/etc;0;;;;GASW_Aucune;;;;;;;;;"_qs},
       1,
       QString(),
       u"Paramètre incorrect"_qs,
       true},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3;0;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;"_qs}, 0, QString(), QString(), true},
      // Without the administrator's rights the import shows nothing and ends.
      {{u"IMPORT_CERTIFICAT"_qs}, 0, QString(), QString(), true},
      // The update mode wins over any first argument; with no remote server it ends at once.
      {{u"INSTALLATION_ADMINADISTANCE"_qs, u"-maj"_qs}, 0, QString(), QString(), true},
      // The remote mode stored for the next console; no sibling to close or to find.
      {{u"INSTALLATION_ADMINADISTANCE"_qs}, 0, QString(), QString(), true},
      {{u"FERMETUREAPPSOEURS"_qs}, 1, QString(), QString(), false},
      {{u"FERMETUREAPPSOEURS"_qs, u"-RechercherUniquement"_qs}, 1, QString(), QString(), false},
  };
  // Installed where the unprivileged account reaches it, wherever the build tree lies.
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.arguments.join(u' ')));
    test::TRacinesTemporaires racines;
    const Resultat r = Lancer(console.Chemin(), c.arguments, racines, false, c.fin);
    ASSERT_TRUE(r.fini);
    EXPECT_EQ(r.code, c.code) << qPrintable(r.erreurs);
    EXPECT_EQ(r.sortie.trimmed(), c.sortie);
    EXPECT_TRUE(r.erreurs.contains(c.erreurs)) << qPrintable(r.erreurs);
    const bool dossier = QFileInfo(racines.Racine() + u"/machine/Orvane"_qs).isDir() ||
                         QFileInfo(racines.Racine() + u"/machine/Orvane-systeme"_qs).isDir();
    EXPECT_EQ(dossier, c.dossierMachine);
  }
}

// With no display variable the program chooses the offscreen platform
// itself; a mode whose window waits for an answer says that no display is
// available and ends with 1 instead of waiting for ever.
TEST(Programme, SansAffichageLaPlateformeHorsEcranEstChoisie) {
  const QString aucunAffichage =
      u"Aucun écran n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY) : ce mode a besoin d'une fenêtre à laquelle "
      "répondre."_qs;
  struct Cas {
    QStringList arguments;
    int code;
    QString sortie;
    QString erreurs;
    TypeFin fin = TypeFin::Seul;
  };
  const std::vector<Cas> cas = {
      {{}, 0, QString(), QString(), TypeFin::Signal},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3;0;0;00;;0;;0;;;;GASW_Aucune;;;;;;;;;"_qs}, 0, QString(), QString()},
      {{u"CONFIG_ADMIN_WINDOWS"_qs, u"CAW3;0;0;01;Essai;0;;0;;;;GASW_Aucune;;;;;;;;;"_qs},
       1,
       QString(),
       aucunAffichage},
      {{u"CONFIG_ADMIN_WINDOWS"_qs}, 1, QString(), aucunAffichage},
      // The update mode needs no window: with no remote server it ends at once.
      {{u"-maj"_qs, u"-traces"_qs}, 0, QString(), QString()},
  };
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  for (const Cas& c : cas) {
    SCOPED_TRACE(qPrintable(c.arguments.join(u' ')));
    test::TRacinesTemporaires racines;
    const Resultat r = Lancer(console.Chemin(), c.arguments, racines, true, c.fin);
    ASSERT_TRUE(r.fini);
    EXPECT_EQ(r.code, c.code) << qPrintable(r.erreurs);
    EXPECT_EQ(r.sortie.trimmed(), c.sortie);
    EXPECT_FALSE(r.erreurs.contains(u"qt.qpa"_qs)) << qPrintable(r.erreurs);
    EXPECT_TRUE(r.erreurs.contains(c.erreurs)) << qPrintable(r.erreurs);
  }
}

// A second console of the same mode: it ends at once, with code 0 and
// nothing printed.
void VerifierSecondeConsoleRefusee(const QString& programme, const test::TRacinesTemporaires& racines) {
  const Resultat seconde = Lancer(programme, {}, racines);
  ASSERT_TRUE(seconde.fini);
  EXPECT_EQ(seconde.code, 0) << qPrintable(seconde.erreurs);
  EXPECT_TRUE(seconde.sortie.isEmpty()) << qPrintable(seconde.sortie);
}

// A second console of the same mode ends at once and leaves the first up,
// which the end of the session then stops cleanly.
TEST(Programme, UneSecondeConsoleDuMemeModeSeTermineAussitot) {
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  test::TRacinesTemporaires racines;
  QProcess premiere;
  Demarrer(premiere, console.Chemin(), {}, racines, false);
  ASSERT_TRUE(FenetreAffichee(premiere, racines)) << qPrintable(QString::fromUtf8(premiere.readAllStandardError()));

  VerifierSecondeConsoleRefusee(console.Chemin(), racines);
  EXPECT_FALSE(premiere.waitForFinished(1'000));

  premiere.terminate();
  const Resultat r = Finir(premiere);
  ASSERT_TRUE(r.fini);
  EXPECT_EQ(r.code, 0) << qPrintable(r.erreurs);
}

// The end of the session as soon as the console listens, while its start
// is still under way: each run ends, with code 0. (The quit asked then was
// at times turned down, and the console stayed up.)
TEST(Programme, LaFinDeSessionPendantLeDemarrageArreteLaConsole) {
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  for (int essai = 0; essai < 6; ++essai) {
    SCOPED_TRACE(essai);
    test::TRacinesTemporaires racines;
    QProcess p;
    Demarrer(p, console.Chemin(), {}, racines, false);
    ASSERT_TRUE(
        test::AttendreQue([&] { return SocketsControle(racines) >= 1 || p.state() == QProcess::NotRunning; }, 120'000));
    ASSERT_EQ(p.state(), QProcess::Running) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    p.terminate();
    const Resultat r = Finir(p);
    ASSERT_TRUE(r.fini);
    EXPECT_EQ(r.code, 0) << qPrintable(r.erreurs);
  }
}

// Broadcasts the stop request for the program's path, as the
// sibling-closing mode does; the console then ends by itself with code 0.
void ArreterParDiffusion(QProcess& p, const QString& programme) {
  const QString nom = QFileInfo(programme).canonicalFilePath().toLower() + u"#OIP_ArretDemande"_qs;
  QStringList arguments{u"-diffuser"_qs, nom};
  if (geteuid() == 0) arguments << QString::number(test::kCompteJetable);
  QProcess diffusion;
  diffusion.start(test::ProgrammeAuxiliaire(), arguments);
  ASSERT_TRUE(diffusion.waitForFinished(10'000));
  EXPECT_EQ(diffusion.exitCode(), 0);
  EXPECT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(30'000)) << qPrintable(nom);
  if (p.state() != QProcess::NotRunning) p.terminate();
  const Resultat r = Finir(p);
  EXPECT_EQ(r.code, 0) << qPrintable(r.erreurs);
}

// Another instance's stop request for the program's own path (what the
// sibling-closing mode broadcasts) ends the console cleanly, also right
// after a second console of the same mode was refused.
TEST(Programme, UneDemandeDArretDiffuseeTermineLaConsole) {
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  for (const bool apresSeconde : {false, true}) {
    SCOPED_TRACE(apresSeconde ? "après une seconde console refusée" : "seule");
    test::TRacinesTemporaires racines;
    QProcess p;
    Demarrer(p, console.Chemin(), {}, racines, false);
    ASSERT_TRUE(FenetreAffichee(p, racines)) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    if (apresSeconde) VerifierSecondeConsoleRefusee(console.Chemin(), racines);
    ArreterParDiffusion(p, console.Chemin());
  }
}

// Switches the remote list on in the console's own settings file, which
// lies in its versioned data folder of the distribution country (made by a
// console that ran before); false when that folder is not there.
bool ActiverListeDistante(const test::TRacinesTemporaires& racines) {
  QDirIterator it(racines.Racine() + u"/machine/Orvane"_qs, {u"FR"_qs}, QDir::Dirs, QDirIterator::Subdirectories);
  if (!it.hasNext()) return false;
  QFile f(it.next() + u"/AdminServeur.xcfg"_qs);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray texte =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"1.0\"><LISTESERVEURSADMINADISTANCE VERSION=\"1\">"
      "<ACTIVE>true</ACTIVE></LISTESERVEURSADMINADISTANCE></ROOT>";
  return f.write(texte) == texte.size();
}

// A console of the other mode (the remote list's) runs beside a local one;
// the stop request for the program's path ends both cleanly.
TEST(Programme, UneConsoleDeLAutreModeTourneACote) {
  const test::TProgrammeInstalle console(kConsole, kVoisins);
  ASSERT_FALSE(console.Chemin().isEmpty());
  test::TRacinesTemporaires racines;
  QProcess locale;
  Demarrer(locale, console.Chemin(), {}, racines, false);
  ASSERT_TRUE(FenetreAffichee(locale, racines)) << qPrintable(QString::fromUtf8(locale.readAllStandardError()));
  // The next start reads the remote mode from the console's settings.
  ASSERT_TRUE(ActiverListeDistante(racines));
  QProcess distante;
  Demarrer(distante, console.Chemin(), {}, racines, false);
  ASSERT_TRUE(FenetreAffichee(distante, racines, 2)) << qPrintable(QString::fromUtf8(distante.readAllStandardError()));
  EXPECT_EQ(locale.state(), QProcess::Running);

  // One broadcast ends both.
  ArreterParDiffusion(locale, console.Chemin());
  EXPECT_TRUE(distante.state() == QProcess::NotRunning || distante.waitForFinished(30'000));
  if (distante.state() != QProcess::NotRunning) distante.terminate();
  const Resultat r = Finir(distante);
  EXPECT_EQ(r.code, 0) << qPrintable(r.erreurs);
}

TEST(Programme, SansFichierDeDistributionLInstallationEstIncorrecte) {
  const test::TProgrammeInstalle copie(kConsole, {u"AdminServeur.lng"_qs, u"AdminServeur_fr.module"_qs});
  test::TRacinesTemporaires racines;
  const Resultat r = Lancer(copie.Chemin(), {}, racines);
  ASSERT_TRUE(r.fini);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.sortie.isEmpty()) << qPrintable(r.sortie);
  EXPECT_TRUE(r.erreurs.contains(u"Installation incorrecte."_qs)) << qPrintable(r.erreurs);
}

TEST(Programme, SansModuleDeLangueLInstallationEstIncorrecte) {
  struct Cas {
    const char* nom;
    QStringList voisins;
  };
  const std::vector<Cas> cas = {
      {"sans fichier .lng", {u"AdminServeur.distrib"_qs, u"AdminServeur_fr.module"_qs}},
      {"sans module", {u"AdminServeur.distrib"_qs, u"AdminServeur.lng"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const test::TProgrammeInstalle copie(kConsole, c.voisins);
    test::TRacinesTemporaires racines;
    const Resultat r = Lancer(copie.Chemin(), {}, racines);
    ASSERT_TRUE(r.fini);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(u"Installation incorrecte : impossible de charger le module de ressources."_qs))
        << qPrintable(r.erreurs);
  }
}

// The console against the test server declared in the machine's list of
// local servers with the scenario the test server's manual names: the server's calls
// file shows the silent login under the machine's key, within a bounded wait.
TEST(Programme, LaConsoleSeLogueSilencieusementAuServeurDEssaiDeclare) {
  test::TRacinesTemporaires racines;
  ASSERT_TRUE(QDir().mkpath(QFileInfo(CheminCleLoginSilencieux()).path()));
  {
    QFile cle(CheminCleLoginSilencieux());
    ASSERT_TRUE(cle.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QByteArray octets(kTailleCleLoginSilencieux, '\0');
    GenererOctetsAleatoires(octets.data(), static_cast<size_t>(octets.size()));
    cle.write(octets);
  }
  // Both programs run as the throwaway account under a test running as root:
  // the system folder is theirs, as a machine root moved for an account is,
  // and the key in it stays root's.
  if (geteuid() == 0) {
    test::OuvrirATous(racines.Racine());
    const QByteArray systeme = QFile::encodeName(plateforme::DossierSystemeMachine());
    ASSERT_EQ(chown(systeme.constData(), test::kCompteJetable, test::kCompteJetable), 0);
    ASSERT_EQ(chmod(systeme.constData(), 0755), 0);
  }
  QFile fichierScenario(QString::fromUtf8(OV_SCENARIOS_CONSOLE) + u"/console_login_silencieux.json"_qs);
  ASSERT_TRUE(fichierScenario.open(QIODevice::ReadOnly));
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::Programme, attente.get(),
                                      QString::fromUtf8(OV_SERVEUR_ESSAI));
  if (geteuid() == 0) serveur.SousCompteJetable();
  QString erreur;
  ASSERT_TRUE(serveur.Demarrer(fichierScenario.readAll(), erreur,
                               {u"--declarer"_qs, u"--donnees-machine"_qs, racines.SousDossier(u"machine"_qs),
                                u"--execution-machine"_qs, racines.SousDossier(u"execution-machine"_qs)}))
      << erreur.toStdString();
  EXPECT_TRUE(serveur.LignePret().contains(u" compte=admin appels="_qs)) << serveur.LignePret().toStdString();

  const test::TProgrammeInstalle console(kConsole, kVoisins);
  QProcess p;
  Demarrer(p, console.Chemin(), {}, racines, false);
  // The calls' outcomes as the server wrote them.
  const QString appels = serveur.Chemin(u"appels_login_silencieux.jsonl"_qs);
  const auto lus = [&] {
    QFile f(appels);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  const bool connecte = test::AttendreQue(
      [&] {
        return lus().contains(u"\"methode\":\"SeLoguer\",\"resultat\":\"connecte\""_qs) ||
               p.state() == QProcess::NotRunning;
      },
      60'000);
  p.terminate();
  const Resultat r = Finir(p);
  EXPECT_TRUE(connecte);
  EXPECT_EQ(r.code, 0) << qPrintable(r.erreurs);
  const QString journal = lus();
  const qsizetype necessaire =
      journal.indexOf(u"\"methode\":\"AuthentificationNecessaire\",\"resultat\":\"silencieux\""_qs);
  EXPECT_GE(necessaire, 0) << qPrintable(journal) << qPrintable(r.erreurs);
  EXPECT_GT(journal.indexOf(u"\"methode\":\"SeLoguer\",\"resultat\":\"connecte\",\"utilisateur\":1"_qs), necessaire)
      << qPrintable(journal);
  EXPECT_TRUE(serveur.Arreter());
}

}  // namespace
}  // namespace orvane
