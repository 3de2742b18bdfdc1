/*
 * Starts a real auxiliary program and follows it through its whole life: launch, wait, exit code,
 * forced end and reaping. The tests that hold a process handle wait on it, read the code, reap the
 * process and then close the handle, in that order. Others check which arguments are refused
 * before launch, how a process is recognised by its id and start instant, and how documents and
 * links are handed to the desktop opener. In the output tests the auxiliary program writes its
 * arguments to a file named by an environment variable, and the test reads that file back.
 */
#include "platform/systeme/lancement_processus.h"

#include "platform/systeme/fichiers_systeme.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

std::string Auxiliaire() { return test::ProgrammeAuxiliaire().toStdString(); }

// Starts the auxiliary program with the arguments; its handle.
int Lancer(std::vector<std::string> arguments, std::vector<std::string> environnement = {}) {
  TypeLancement l;
  l.programme = Auxiliaire();
  // The program's own path goes first, as argv[0]; the caller's arguments follow it.
  arguments.insert(arguments.begin(), l.programme);
  l.arguments = arguments;
  l.environnement = environnement;
  int handle = -1;
  // A failed launch is recorded without stopping the test, so callers check that the handle is not
  // negative before using it.
  EXPECT_TRUE(LancerProgramme(l, &handle)) << errno;
  return handle;
}

TEST(LancementProcessus, CodeDeSortieDuProgramme) {
  // 255 is the largest code an exit status of eight bits can carry.
  for (const int code : {0, 7, 255}) {
    SCOPED_TRACE(code);
    const int h = Lancer({"-dormir", "0", std::to_string(code)});
    ASSERT_GE(h, 0);
    EXPECT_TRUE(test::AttendreFinSinonTerminer(h, 10'000)) << "the program has not ended within 10 s";
    bool termine = false;
    // 999 can't be an exit code, so a call that left lu unwritten would be noticed.
    uint32_t lu = 999;
    // Read twice: the process is not reaped by reading.
    ASSERT_TRUE(LireCodeSortieProcessus(h, termine, lu));
    ASSERT_TRUE(LireCodeSortieProcessus(h, termine, lu));
    EXPECT_TRUE(termine);
    EXPECT_EQ(lu, static_cast<uint32_t>(code));
    EXPECT_TRUE(RecolterProcessus(h));
    close(h);
  }
}

TEST(LancementProcessus, DelaiPuisFinForcee) {
  const int h = Lancer({"-dormir", "20000", "0"});
  ASSERT_GE(h, 0);
  // The wait gives 0 when the delay runs out with the program still asleep, and 1 further down
  // once it has ended.
  EXPECT_EQ(AttendreProcessus(h, 100), 0);
  bool termine = true;
  uint32_t code = 0;
  ASSERT_TRUE(LireCodeSortieProcessus(h, termine, code));
  EXPECT_FALSE(termine);
  ASSERT_TRUE(TerminerProcessus(h));
  EXPECT_EQ(AttendreProcessus(h, 10'000), 1);
  ASSERT_TRUE(LireCodeSortieProcessus(h, termine, code));
  EXPECT_TRUE(termine);
  // A process ended by a signal reads as 128 plus the signal's number; SIGKILL is 9, hence 137.
  EXPECT_EQ(code, 128u + 9u);
  RecolterProcessus(h);
  close(h);
}

class SortieAuxiliaire : public testing::Test {
 protected:
  QByteArray Lire() {
    QFile f(fichier_);
    // The marker tells a file that was never written from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
  }
  test::TRacinesTemporaires racines_;
  // Declared after racines_, whose path it uses: members are initialised in order of declaration.
  QString fichier_ = racines_.Racine() + u"/sortie.txt"_qs;
};

TEST_F(SortieAuxiliaire, ArgumentsTransmisTelsQuels) {
  // Nothing is read as shell syntax: blanks, variables, globs, separators
  // and single quotes reach the program unchanged.
  const std::vector<std::string> arguments = {"a b", "$HOME", "*", "x;y", "'z'", "", "été"};
  const int h = Lancer(arguments, {"OV_TEST_SORTIE=" + fichier_.toStdString()});
  ASSERT_GE(h, 0);
  ASSERT_EQ(AttendreProcessus(h, 10'000), 1);
  RecolterProcessus(h);
  close(h);
  // One argument per line, without the program's own path; the empty argument is the empty line
  // between 'z' and été.
  EXPECT_EQ(Lire(), QByteArray("a b\n$HOME\n*\nx;y\n'z'\n\nété\n"));
}

TEST_F(SortieAuxiliaire, OuvreurDuBureau) {
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement sortie("OV_TEST_SORTIE", fichier_.toUtf8());
  // The file is read straight after this call with no wait, so the opener must have finished
  // writing when it returns.
  ASSERT_TRUE(OuvrirAvecApplicationParDefaut("https://exemple.fr/a?b=c"));
  EXPECT_EQ(Lire(), QByteArray("https://exemple.fr/a?b=c\n"));
  errno = 0;
  EXPECT_FALSE(OuvrirAvecApplicationParDefaut("/tmp/a\nb"));
  EXPECT_EQ(errno, EINVAL);
}

TEST(LancementProcessus, RefusAvantToutLancement) {
  // Each case puts one refused character in an argument: a double quote, a newline, a tab or a
  // delete. The refusal is EINVAL and leaves the handle at -1.
  struct Cas {
    const char* nom;
    std::vector<std::string> arguments;
  };
  const std::vector<Cas> cas = {
      {"guillemet", {"-dormir", "0", "a\"b"}},
      {"saut de ligne", {"-dormir", "0\n", "0"}},
      {"tabulation", {"-dormir", "\t0", "0"}},
      {"effacement", {"-dormir", "0", "\x7f"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeLancement l;
    l.programme = Auxiliaire();
    l.arguments = c.arguments;
    l.arguments.insert(l.arguments.begin(), l.programme);
    int handle = -1;
    errno = 0;
    EXPECT_FALSE(LancerProgramme(l, &handle));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(handle, -1);
  }
  TypeLancement absent;
  absent.programme = "/inexistant/programme";
  absent.arguments = {absent.programme};
  errno = 0;
  // A missing program is reported by the launch call itself, not by a child that ends with an
  // error; no handle is asked for here.
  EXPECT_FALSE(LancerProgramme(absent, nullptr));
  EXPECT_EQ(errno, ENOENT);
}

TEST(LancementProcessus, IdentiteDuProcessus) {
  int pid = 0;
  TypeLancement l;
  l.programme = Auxiliaire();
  l.arguments = {l.programme, "-dormir", "20000", "0"};
  int h = -1;
  ASSERT_TRUE(LancerProgramme(l, &h, &pid));
  uint64_t debut = 0;
  // The id alone may be reused by the system, so the start instant is read to make a pair that
  // names this process.
  ASSERT_TRUE(DebutProcessus(pid, debut));
  EXPECT_TRUE(ProcessusEnVie(pid, debut));
  // Another start instant is another process, even under the same id.
  EXPECT_FALSE(ProcessusEnVie(pid, debut + 1));
  int autre = -1;
  errno = 0;
  EXPECT_FALSE(OuvrirProcessus(pid, debut + 1, autre));
  EXPECT_EQ(errno, ESRCH);
  ASSERT_TRUE(OuvrirProcessus(pid, debut, autre));
  // This second handle was opened from the id and start instant; ending the process through it
  // must also be seen by the wait on h.
  ASSERT_TRUE(TerminerProcessus(autre));
  close(autre);
  ASSERT_EQ(AttendreProcessus(h, 10'000), 1);
  // Ended but not yet reaped: it no longer lives.
  EXPECT_FALSE(ProcessusEnVie(pid, debut));
  RecolterProcessus(h);
  close(h);
  // A bare command name is accepted as well as a path, whereas a file that merely exists is not a
  // program.
  EXPECT_TRUE(EstProgramme("sh"));
  EXPECT_FALSE(EstProgramme("/etc/passwd"));
}

// The user's processes with the real path of their program and their
// start instant: this one and a child; the child gone, it is no longer there.
TEST(LancementProcessus, ProcessusDeLUtilisateurAvecLeurProgramme) {
  int pid = 0;
  TypeLancement l;
  l.programme = Auxiliaire();
  l.arguments = {l.programme, "-dormir", "20000", "0"};
  int h = -1;
  ASSERT_TRUE(LancerProgramme(l, &h, &pid));
  // Takes a new list at each call, so the search at the end sees the state after the child has
  // been reaped. trouve is left alone when the id is not found.
  const auto trouver = [](int cherche, TypeProcessusUtilisateur& trouve) {
    std::vector<TypeProcessusUtilisateur> liste;
    EXPECT_TRUE(ListerProcessusUtilisateur(liste));
    for (const TypeProcessusUtilisateur& p : liste)
      if (p.pid == cherche) return trouve = p, true;
    return false;
  };
  char reel[4096] = {};
  // The list gives resolved paths, so the auxiliary program's path has its links resolved before
  // the comparison.
  ASSERT_NE(realpath(l.programme.c_str(), reel), nullptr);
  TypeProcessusUtilisateur enfant;
  ASSERT_TRUE(trouver(pid, enfant));
  EXPECT_EQ(enfant.programme, std::string(reel));
  uint64_t debut = 0;
  ASSERT_TRUE(DebutProcessus(pid, debut));
  EXPECT_EQ(enfant.debut, debut);
  TypeProcessusUtilisateur moi;
  ASSERT_TRUE(trouver(getpid(), moi));
  char propre[4096] = {};
  // readlink adds no terminating zero; the zeroed buffer and the byte held back provide it.
  ASSERT_GT(readlink("/proc/self/exe", propre, sizeof propre - 1), 0);
  EXPECT_EQ(moi.programme, std::string(propre));
  ASSERT_TRUE(TerminerProcessus(h));
  ASSERT_EQ(AttendreProcessus(h, 10'000), 1);
  RecolterProcessus(h);
  close(h);
  EXPECT_FALSE(trouver(pid, enfant));
}

TEST_F(SortieAuxiliaire, DocumentsAuBureauJamaisExecutes) {
  // A document with the execute right, a script even, is no program.
  const QString script = racines_.Racine() + u"/rapport.txt"_qs;
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 0\n");
  }
  ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner));
  EXPECT_FALSE(EstProgramme(script.toStdString()));
  EXPECT_TRUE(EstProgramme(test::ProgrammeAuxiliaire().toStdString()));
  // A name that would read as an option reaches the opener as an absolute path.
  test::TOuvreurRemplace ouvreur(test::ProgrammeAuxiliaire());
  test::TVariableEnvironnement sortie("OV_TEST_SORTIE", fichier_.toUtf8());
  QString courant;
  ASSERT_TRUE(DossierCourant(courant));
  ASSERT_TRUE(OuvrirAvecApplicationParDefaut("--help"));
  // With /x as the current folder, the opener receives /x/--help.
  EXPECT_EQ(Lire(), QFile::encodeName(courant) + "/--help\n");
  ASSERT_TRUE(OuvrirAvecApplicationParDefaut("mailto:a@exemple.fr"));
  // An address with a scheme is passed on unchanged instead of being made a path. The line from
  // the previous opening is gone, so the output file is rewritten at each run.
  EXPECT_EQ(Lire(), QByteArray("mailto:a@exemple.fr\n"));
}

}  // namespace
}  // namespace orvane::plateforme
