/*
 * Exercises a persistent table of services and the supervision of the processes started from it,
 * with an auxiliary program playing the server. Tests create entries through one writable handle,
 * ask for a start or a stop, then poll the status read from the table, because the outcome is
 * reached by another process in its own time. Refusals are told apart by errno. Ending a test
 * deletes its entries and ends its processes before the table closes and the temporary roots
 * disappear.
 */
#include "platform/dossiers/table_services.h"

#include "platform/systeme/lancement_processus.h"
#include "platform/dossiers/superviseur_services.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace orvane::plateforme {
namespace {

class TableServices : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OuvrirTableServices(true, table_)) << errno; }
  void TearDown() override {
    // Every server started here ends before the roots go: deleted first, so
    // that no failure action restarts it, then ended.
    std::vector<TypeEntreeService> services;
    ListerServices(table_, services);
    for (const TypeEntreeService& s : services) {
      // A running service is only marked by this call, so its process can still be looked up
      // below. A stopped one goes at once and leaves no process to end.
      SupprimerService(table_, s.nom);
      int32_t pid = 0;
      uint64_t debut = 0;
      int h = -1;
      // The start instant goes with the pid because the system reuses pids: a newer process under
      // the same number must not be ended in the server's place.
      if (LireProcessusService(table_, s.nom, pid, debut) && OuvrirProcessus(pid, debut, h)) {
        TerminerProcessus(h);
        close(h);
      }
    }
    // The count is not tied to a table, so a process still supervised here would be counted by the
    // next test as well.
    EXPECT_TRUE(test::AttendreQue([] { return ServicesSurveilles() == 0; }));
    FermerTableServices(table_);
  }

  // Gives a manual-start configuration whose first argument is the program itself. Tests that
  // change the arguments afterwards leave ligneCommande as built here, and their expected results
  // follow the arguments.
  TypeConfigurationService Configuration(const QString& nom, QStringList arguments) {
    TypeConfigurationService c;
    c.nom = nom;
    c.titre = u"Orvane - "_qs + nom;
    c.arguments = QStringList{test::ProgrammeAuxiliaire()} + arguments;
    c.ligneCommande = c.arguments.join(u' ');
    c.modeDemarrage = kDemarrageManuel;
    return c;
  }

  TypeStatusService Status(const QString& nom) {
    TypeStatusService s;
    // The result of the read below is dropped, so the state is given a defined value first.
    s.etat = 0;
    LireStatusService(table_, nom, s);
    return s;
  }

  // Polls, so it suits states that last until the test acts; one that passes quickly could fall
  // between two reads.
  bool AttendreEtat(const QString& nom, uint32_t etat) {
    return test::AttendreQue([&] { return Status(nom).etat == etat; });
  }

  // Destroyed after TearDown has run, so the table's file outlives the last use of the handle.
  test::TRacinesTemporaires racines_;
  TypeTableServices* table_ = nullptr;
};

TEST_F(TableServices, ConfigurationEnregistree) {
  // An argument with a space and an accent shows that the list is stored as separate items: cut
  // again from the joined command line, it would come back as two.
  TypeConfigurationService c = Configuration(u"OvEssai"_qs, {u"-Serveur"_qs, u"clé A"_qs, u"-svc"_qs});
  c.description = u"Serveur d'essai"_qs;
  c.dependances = {u"Tcpip"_qs};
  c.compte = u"LocalSystem"_qs;
  // The delays differ so that a swapped or lost step would show in the comparison.
  c.actionsEchec = {{kActionRedemarrer, 60'000}, {kActionRedemarrer, 900'000}};
  c.delaiRemiseAZeroEchecs = 1800;
  ASSERT_TRUE(CreerService(table_, c));
  errno = 0;
  // Only the case differs from the existing name, which is enough for a duplicate.
  EXPECT_FALSE(CreerService(table_, Configuration(u"OVESSAI"_qs, {})));
  EXPECT_EQ(errno, EEXIST);

  TypeConfigurationService lue;
  ASSERT_TRUE(LireConfigurationService(table_, u"ovessai"_qs, lue));
  // Looked up in lower case, the service still gives back the spelling it was created with.
  EXPECT_EQ(lue.nom, u"OvEssai"_qs);
  EXPECT_EQ(lue.titre, c.titre);
  EXPECT_EQ(lue.description, c.description);
  EXPECT_EQ(lue.arguments, c.arguments);
  EXPECT_EQ(lue.dependances, c.dependances);
  EXPECT_EQ(lue.compte, c.compte);
  EXPECT_EQ(lue.modeDemarrage, kDemarrageManuel);
  EXPECT_EQ(lue.actionsEchec, c.actionsEchec);
  EXPECT_EQ(lue.delaiRemiseAZeroEchecs, 1800u);
  // A service that has not run yet already has a status, and it is stopped.
  EXPECT_EQ(Status(u"OvEssai"_qs).etat, kServiceArrete);

  ASSERT_TRUE(CreerService(table_, Configuration(u"Autre"_qs, {})));
  std::vector<TypeEntreeService> liste;
  ASSERT_TRUE(ListerServices(table_, liste));
  ASSERT_EQ(liste.size(), 2u);
  // Created second but listed first: the list is ordered by name, not by creation.
  EXPECT_EQ(liste[0].nom, u"Autre"_qs);
  EXPECT_EQ(liste[1].nom, u"OvEssai"_qs);

  // A stopped service goes at once.
  ASSERT_TRUE(SupprimerService(table_, u"OvEssai"_qs));
  errno = 0;
  EXPECT_FALSE(LireConfigurationService(table_, u"OvEssai"_qs, lue));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(TableServices, EntreesRefusees) {
  struct Cas {
    const char* nom;
    QString service;
    QStringList arguments;
  };
  // The rows named ok have a valid name, so their arguments alone cause the refusal.
  const std::vector<Cas> cas = {
      {"nom vide", QString(), {}},
      {"barre oblique", u"a/b"_qs, {}},
      {"barre inverse", u"a\\b"_qs, {}},
      {"contrôle dans le nom", u"a\nb"_qs, {}},
      {"nom trop long", QString(257, u'x'), {}},
      {"guillemet dans un argument", u"ok"_qs, {u"-Serveur"_qs, u"\"A\""_qs}},
      {"contrôle dans un argument", u"ok"_qs, {u"a\rb"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    errno = 0;
    EXPECT_FALSE(CreerService(table_, Configuration(c.service, c.arguments)));
    EXPECT_EQ(errno, EINVAL);
  }
  std::vector<TypeEntreeService> liste;
  ASSERT_TRUE(ListerServices(table_, liste));
  // A refused creation leaves no partial entry behind.
  EXPECT_TRUE(liste.empty());
}

TEST_F(TableServices, SeulLeProprietaireEcrit) {
  TypeTableServices* lecture = nullptr;
  ASSERT_TRUE(OuvrirTableServices(false, lecture));
  errno = 0;
  EXPECT_FALSE(CreerService(lecture, Configuration(u"OvEssai"_qs, {})));
  EXPECT_EQ(errno, EACCES);
  FermerTableServices(lecture);
  if (geteuid() != 0) GTEST_SKIP() << "giving the table to another user needs root";
  // Root itself writes only a table it owns.
  ASSERT_EQ(chown(QFile::encodeName(FichierTableServices()).constData(), 65534, 65534), 0);
  TypeTableServices* ecriture = nullptr;
  errno = 0;
  EXPECT_FALSE(OuvrirTableServices(true, ecriture));
  EXPECT_EQ(errno, EACCES);
  // Ownership goes back to root because TearDown still deletes and lists through the fixture's
  // handle.
  ASSERT_EQ(chown(QFile::encodeName(FichierTableServices()).constData(), 0, 0), 0);
}

TEST_F(TableServices, ProcessusDisparuVuArrete) {
  ASSERT_TRUE(CreerService(table_, Configuration(u"OvEssai"_qs, {})));
  TypeStatusService s;
  s.etat = kServiceDemarre;
  // The stored state says running, so the stopped state expected below cannot simply be what was
  // written.
  ASSERT_TRUE(EcrireStatusService(table_, u"OvEssai"_qs, s));
  uint64_t debut = 0;
  ASSERT_TRUE(DebutProcessus(getpid(), debut));
  // This process under another start instant: a process that has gone.
  ASSERT_TRUE(NoterProcessusService(table_, u"OvEssai"_qs, getpid(), debut + 1));
  const TypeStatusService lu = Status(u"OvEssai"_qs);
  // The test wrote none of these values: reading the status compares the noted process with the
  // live ones and reports its end. The pid alone would not do, since it belongs to this running
  // test.
  EXPECT_EQ(lu.etat, kServiceArrete);
  EXPECT_EQ(lu.codeSortieWin32, kSortieProcessusInterrompu);
  EXPECT_EQ(lu.pid, 0);
}

TEST_F(TableServices, DemarrageEtArret) {
  ASSERT_TRUE(CreerService(table_, Configuration(u"OvEssai"_qs, {u"-service"_qs, u"1000"_qs})));
  TypeStatusService s;
  errno = 0;
  EXPECT_FALSE(ArreterService(table_, u"OvEssai"_qs, s));
  // There is no process to receive the stop, which ESRCH reports.
  EXPECT_EQ(errno, ESRCH);

  ASSERT_TRUE(DemarrerService(table_, u"OvEssai"_qs)) << errno;
  // The start may return before the server has declared itself running, so the state has to be
  // awaited.
  ASSERT_TRUE(AttendreEtat(u"OvEssai"_qs, kServiceDemarre));
  EXPECT_EQ(Status(u"OvEssai"_qs).controlesAcceptes, kControleArret);
  EXPECT_NE(Status(u"OvEssai"_qs).pid, 0);
  errno = 0;
  EXPECT_FALSE(DemarrerService(table_, u"OvEssai"_qs));
  EXPECT_EQ(errno, EALREADY);

  ASSERT_TRUE(ArreterService(table_, u"OvEssai"_qs, s)) << errno;
  // Stopping is a request: the status handed back still says running, and the end comes later.
  EXPECT_EQ(s.etat, kServiceDemarre);
  ASSERT_TRUE(AttendreEtat(u"OvEssai"_qs, kServiceArrete));
  // The reason's code travels in the table, beyond what an exit status holds.
  s = Status(u"OvEssai"_qs);
  // A process exit status keeps 8 bits, so 1000 would arrive as 1000 - 3 * 256 = 232.
  EXPECT_EQ(s.codeSortieWin32, kSortieErreurSpecifique);
  EXPECT_EQ(s.codeSortieSpecifique, 1000u);
  // The server can report itself stopped while its process is still ending. Waiting for the
  // supervision to finish makes the pid of 0 below certain to be due.
  EXPECT_TRUE(test::AttendreQue([] { return ServicesSurveilles() == 0; }));
  EXPECT_EQ(Status(u"OvEssai"_qs).pid, 0);
}

TEST_F(TableServices, CodesDeSortieDuServeur) {
  // None of these codes fits in the 8 bits of an exit status: 1460, for one, would shrink to 180.
  // Each gets its own service, so no status is left over from the code before.
  for (const uint32_t code : {1000u, 1001u, 1002u, 1460u}) {
    SCOPED_TRACE(code);
    const QString nom = u"OvCode"_qs + QString::number(code);
    ASSERT_TRUE(CreerService(table_, Configuration(nom, {u"-code-brut"_qs, QString::number(code)})));
    ASSERT_TRUE(DemarrerService(table_, nom)) << errno;
    // Waits for the code and not for the stopped state, which a new service already has before it
    // runs.
    ASSERT_TRUE(test::AttendreQue([&] { return Status(nom).codeSortieSpecifique == code; }));
    EXPECT_EQ(Status(nom).etat, kServiceArrete);
    EXPECT_EQ(Status(nom).codeSortieWin32, kSortieErreurSpecifique);
  }
  EXPECT_TRUE(test::AttendreQue([] { return ServicesSurveilles() == 0; }));
}

TEST_F(TableServices, ActionsApresEchec) {
  // Lies outside the table, so the starts can be counted from what the server itself wrote, one
  // line for each.
  const QString compteur = racines_.Racine() + u"/demarrages.txt"_qs;
  TypeConfigurationService c = Configuration(u"OvFragile"_qs, {u"-plante"_qs, compteur});
  c.delaiRemiseAZeroEchecs = 3600;
  // The steps are used in order: the first failure restarts the service after a delay of 200, the
  // second does nothing.
  c.actionsEchec = {{kActionRedemarrer, 200}, {kActionAucune, 0}};
  ASSERT_TRUE(CreerService(table_, c));
  ASSERT_TRUE(DemarrerService(table_, u"OvFragile"_qs));
  auto demarrages = [&] {
    QFile f(compteur);
    // Before the first start the file does not exist, which counts as no start.
    return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
  };
  // The first unexpected end restarts it; the second does not.
  ASSERT_TRUE(test::AttendreQue([&] { return demarrages() == 2 && ServicesSurveilles() == 0; }));
  // Twice the restart delay, so that a wrong third start would have time to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(demarrages(), 2);
  const TypeStatusService s = Status(u"OvFragile"_qs);
  EXPECT_EQ(s.etat, kServiceArrete);
  EXPECT_EQ(s.codeSortieWin32, kSortieProcessusInterrompu);
}

TEST_F(TableServices, SuppressionDUnServiceQuiTourne) {
  ASSERT_TRUE(CreerService(table_, Configuration(u"OvEssai"_qs, {u"-service"_qs, u"0"_qs})));
  ASSERT_TRUE(DemarrerService(table_, u"OvEssai"_qs));
  ASSERT_TRUE(AttendreEtat(u"OvEssai"_qs, kServiceDemarre));
  // Succeeds on a running service, but the entry stays until the process has stopped; meanwhile a
  // second deletion gives ECANCELED.
  ASSERT_TRUE(SupprimerService(table_, u"OvEssai"_qs));
  bool marque = false;
  ASSERT_TRUE(ServiceMarquePourSuppression(table_, u"OvEssai"_qs, marque));
  EXPECT_TRUE(marque);
  errno = 0;
  EXPECT_FALSE(SupprimerService(table_, u"OvEssai"_qs));
  EXPECT_EQ(errno, ECANCELED);
  TypeStatusService s;
  ASSERT_TRUE(ArreterService(table_, u"OvEssai"_qs, s));
  // Gone once stopped.
  ASSERT_TRUE(test::AttendreQue([&] {
    TypeStatusService lu;
    // A failed read is not enough: errno must say that the entry no longer exists, so another
    // failure does not pass for a deletion.
    return !LireStatusService(table_, u"OvEssai"_qs, lu) && errno == ENOENT;
  }));
}

TEST_F(TableServices, DemarragesRefuses) {
  // These three are accepted at creation and refused at start, for a disabled mode, an account
  // that cannot be used and a missing program in turn.
  TypeConfigurationService desactive = Configuration(u"OvDesactive"_qs, {u"-service"_qs, u"0"_qs});
  desactive.modeDemarrage = kDemarrageDesactive;
  TypeConfigurationService compte = Configuration(u"OvCompte"_qs, {u"-service"_qs, u"0"_qs});
  compte.compte = u"AUTORITE NT\\SERVICE RÉSEAU"_qs;
  TypeConfigurationService absent = Configuration(u"OvAbsent"_qs, {});
  absent.arguments = {u"/inexistant/serveur"_qs};
  ASSERT_TRUE(CreerService(table_, desactive));
  ASSERT_TRUE(CreerService(table_, compte));
  ASSERT_TRUE(CreerService(table_, absent));
  struct Cas {
    QString nom;
    int erreur;
  };
  // The last name was not created at all. It gives the same ENOENT as a missing program, so errno
  // alone does not tell the two apart.
  for (const Cas& c : {Cas{u"OvDesactive"_qs, EPERM}, Cas{u"OvCompte"_qs, EPERM}, Cas{u"OvAbsent"_qs, ENOENT},
                       Cas{u"OvInconnu"_qs, ENOENT}}) {
    SCOPED_TRACE(c.nom.toStdString());
    errno = 0;
    EXPECT_FALSE(DemarrerService(table_, c.nom));
    EXPECT_EQ(errno, c.erreur);
  }
  // A program that cannot be started leaves its service stopped.
  EXPECT_EQ(Status(u"OvAbsent"_qs).etat, kServiceArrete);
}

// The supervisor's trust table: copies of the server in folders that the
// test builds below the installed one (its own, 0755), each with the owner
// and rights of its row. Rows that give an entry to another account need
// root.
TEST_F(TableServices, SeulsLesProgrammesDeConfianceDemarrent) {
  // Placed beside the installed program, so the folders above are the same as for the real server
  // and a row differs only in what it builds below.
  QTemporaryDir dossier(QFileInfo(test::ProgrammeAuxiliaire()).absolutePath() + u"/confiance-XXXXXX"_qs);
  ASSERT_TRUE(dossier.isValid());
  // QTemporaryDir makes its folder with mode 0700, so the mode that the table assumes is set by
  // hand.
  ASSERT_EQ(chmod(QFile::encodeName(dossier.path()).constData(), 0755), 0);
  const bool racine = geteuid() == 0;
  const uid_t moi = geteuid();
  const auto nom = [&](const QString& relatif) { return QFile::encodeName(dossier.filePath(relatif)); };
  // A folder of that mode and owner, created with its parents (0755, the test's).
  const auto creerDossier = [&](const QString& relatif, mode_t mode, uid_t proprietaire) {
    EXPECT_TRUE(QDir().mkpath(dossier.filePath(relatif)));
    // The mode is set after creation because the process umask would strip bits such as those of
    // 0777.
    EXPECT_EQ(chmod(nom(relatif).constData(), mode), 0);
    if (racine) {
      // A group of -1 leaves the group as it is. Without root the owner asked for is ignored,
      // which is why rows that depend on it carry the racine flag.
      EXPECT_EQ(chown(nom(relatif).constData(), proprietaire, static_cast<gid_t>(-1)), 0);
    }
  };
  // A copy of the server of that mode and owner, in a folder that exists.
  const auto copier = [&](const QString& relatif, mode_t mode, uid_t proprietaire) {
    EXPECT_TRUE(QFile::copy(test::ProgrammeAuxiliaire(), dossier.filePath(relatif)));
    // QFile::copy carries the source's permissions over, so the row's mode has to be set
    // explicitly.
    EXPECT_EQ(chmod(nom(relatif).constData(), mode), 0);
    if (racine) {
      EXPECT_EQ(chown(nom(relatif).constData(), proprietaire, static_cast<gid_t>(-1)), 0);
    }
    return dossier.filePath(relatif);
  };
  const auto lier = [&](const QString& cible, const QString& relatif, uid_t proprietaire) {
    EXPECT_TRUE(QFile::link(cible, dossier.filePath(relatif)));
    if (racine) {
      // lchown changes the link itself; chown would follow it and give the target, shared by other
      // rows, to another account.
      EXPECT_EQ(lchown(nom(relatif).constData(), proprietaire, static_cast<gid_t>(-1)), 0);
    }
    return dossier.filePath(relatif);
  };
  const uid_t autre = test::kCompteJetable;

  creerDossier(u"sain"_qs, 0755, moi);
  const QString sain = copier(u"sain/serveur"_qs, 0755, moi);
  creerDossier(u"groupe"_qs, 0755, moi);
  // The folder keeps 0755, so the group's write bit on the file is the only thing to refuse.
  const QString groupe = copier(u"groupe/serveur"_qs, 0775, moi);
  creerDossier(u"ouvert"_qs, 0777, moi);
  const QString ouvert = copier(u"ouvert/serveur"_qs, 0755, moi);
  // The target is the accepted copy, so the cause can only be the folder holding the link: whoever
  // may write there could point the link elsewhere.
  const QString lienOuvert = lier(sain, u"ouvert/lien"_qs, moi);
  creerDossier(u"liens"_qs, 0755, moi);
  const QString lienSain = lier(sain, u"liens/sain"_qs, moi);
  // The target is resolved from the folder of the link: from liens, one step up and then down to
  // sain/serveur.
  const QString lienRelatif = lier(u"../sain/serveur"_qs, u"liens/relatif"_qs, moi);
  const QString lienGroupe = lier(groupe, u"liens/groupe"_qs, moi);
  // With the sticky bit, users who may write in the folder still cannot rename or remove entries
  // of others, unlike in the plain 0777 folder above.
  creerDossier(u"collant"_qs, 01777, 0);
  const QString collant = copier(u"collant/serveur"_qs, 0755, moi);
  creerDossier(u"collant/dessous"_qs, 0755, moi);
  const QString sousCollant = copier(u"collant/dessous/serveur"_qs, 0755, moi);
  // Entries of another account: only root makes them.
  const QString autreCollant = racine ? copier(u"collant/autre"_qs, 0755, autre) : QString();
  // Left empty without root; the rows that use such values are skipped then.
  const QString lienAutreCollant = racine ? lier(sain, u"collant/lien"_qs, autre) : QString();
  creerDossier(u"dossier-autre"_qs, 0755, autre);
  const QString dansDossierAutre = copier(u"dossier-autre/serveur"_qs, 0755, moi);
  // Sits in the accepted folder with mode 0755, so its owner is the only difference from the
  // accepted copy.
  const QString programmeAutre = racine ? copier(u"sain/autre"_qs, 0755, autre) : QString();
  creerDossier(u"collant-autre"_qs, 01777, autre);
  const QString dansCollantAutre = copier(u"collant-autre/serveur"_qs, 0755, moi);

  struct Cas {
    const char* nom;
    QString programme;
    int erreur;  // 0: started
    // The row needs entries owned by root or by another account and is skipped when the test
    // cannot make them.
    bool racine = false;
  };
  const std::vector<Cas> cas = {
      {"programme du seul proprietaire", sain, 0},
      {"programme modifiable par son groupe", groupe, EACCES},
      {"dossier modifiable par tous", ouvert, EACCES},
      {"lien dans un dossier modifiable par tous", lienOuvert, EACCES},
      {"lien sur vers un programme sur", lienSain, 0},
      {"lien relatif qui remonte", lienRelatif, 0},
      {"lien vers un programme modifiable par son groupe", lienGroupe, EACCES},
      {"chemin relatif", u"serveur"_qs, EACCES},
      {"programme absent", dossier.filePath(u"sain/absent"_qs), ENOENT},
      {"dossier au lieu d'un programme", dossier.filePath(u"sain"_qs), EACCES},
      // The sticky folder stands for the temporary folder: root's, written by all.
      {"dossier collant de root", collant, 0, true},
      {"dossier sous un dossier collant de root", sousCollant, 0, true},
      {"programme d'un autre compte sous un dossier collant", autreCollant, EACCES, true},
      {"lien d'un autre compte sous un dossier collant", lienAutreCollant, EACCES, true},
      {"programme d'un autre compte", programmeAutre, EACCES, true},
      {"dossier d'un autre compte", dansDossierAutre, EACCES, true},
      {"dossier collant d'un autre compte", dansCollantAutre, EACCES, true},
  };
  int numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    if (c.racine && !racine) continue;
    // A new service for each row, so the stopped state checked below belongs to that row alone.
    const QString service = u"OvProgramme"_qs + QString::number(++numero);
    TypeConfigurationService configuration = Configuration(service, {u"-dormir"_qs, u"0"_qs, u"0"_qs});
    // Replaces only the program; the arguments after it tell the accepted copies what to do once
    // started.
    configuration.arguments.front() = c.programme;
    // Creation succeeds even for a relative path, a folder or a missing file: the program is
    // judged when it is started.
    ASSERT_TRUE(CreerService(table_, configuration));
    errno = 0;
    EXPECT_EQ(DemarrerService(table_, service), c.erreur == 0);
    if (c.erreur != 0) {
      EXPECT_EQ(errno, c.erreur);
      EXPECT_EQ(Status(service).etat, kServiceArrete);
    }
  }
  // The accepted copies run from the temporary folder, which is removed at the end of this test,
  // before TearDown. They have to finish first.
  EXPECT_TRUE(test::AttendreQue([] { return ServicesSurveilles() == 0; }));
}

TEST_F(TableServices, EnvironnementPropreAuServeur) {
  // Nothing of the supervisor's environment reaches the server: neither the
  // caller's variables nor the tests' ones; the test's machine-wide root,
  // which this process set for itself, goes along.
  test::TVariableEnvironnement intrus("OV_INTRUS", "valeur");
  test::TVariableEnvironnement ouvreur(kVariableOuvreur, "/tmp/ouvreur");
  test::TVariableEnvironnement bibliotheques("LD_PRELOAD", "/tmp/piege.so");
  const QString sortie = racines_.Racine() + u"/environnement.txt"_qs;
  ASSERT_TRUE(CreerService(table_, Configuration(u"OvEnvironnement"_qs, {u"-environnement"_qs, sortie})));
  ASSERT_TRUE(DemarrerService(table_, u"OvEnvironnement"_qs)) << errno;
  // The file can exist while it is still being written, so the end of the process is awaited as
  // well.
  ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie) && ServicesSurveilles() == 0; }));
  QFile f(sortie);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> entrees = f.readAll().split('\n');
  // The newline after the last entry leaves an empty piece when the text is split.
  entrees.removeAll(QByteArray());
  // The order of environment entries carries no meaning, so they are sorted to match the list
  // below.
  std::sort(entrees.begin(), entrees.end());
  // The whole list is compared, so one additional variable fails the test as surely as a missing
  // one.
  EXPECT_EQ(entrees, (QList<QByteArray>{"OV_DONNEES_MACHINE=" + QFile::encodeName(DossierDonneesMachine()),
                                        "OV_SERVICE_NOM=OvEnvironnement",
                                        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"}));
}

}  // namespace
}  // namespace orvane::plateforme
