#include "platform/dossiers/tubes_nommes.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/utilisateur.h"
#include "platform/dossiers/verrous_instances.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvane::plateforme {
namespace {

class TubesNommesTest : public ::testing::Test {
 protected:
  QByteArray Chemin(const QString& nom) {
    QByteArray chemin;
    EXPECT_TRUE(CheminTube(nom, chemin)) << nom.toStdString();
    return chemin;
  }
  // The file name of the pipe in the pipe folder.
  std::string Fichier(const QString& nom) {
    const QByteArray chemin = Chemin(nom);
    const QByteArray dossier = QFile::encodeName(DossierTubes()) + '/';
    EXPECT_TRUE(chemin.startsWith(dossier)) << chemin.toStdString();
    return chemin.mid(dossier.size()).toStdString();
  }

  test::TRacinesTemporaires racines;
};

TEST_F(TubesNommesTest, PipeFolderLiesUnderTheMachineRuntimeRoot) {
  EXPECT_EQ(DossierTubes(), racines.Racine() + u"/execution-machine/Orvane/tubes"_qs);
}

struct CasNom {
  const char* nom;
  QString tube;
  std::string fichier;
};

class CheminTubeTest : public TubesNommesTest, public ::testing::WithParamInterface<CasNom> {};

TEST_P(CheminTubeTest, KeepsTheNameInOneSafeFileName) { EXPECT_EQ(Fichier(GetParam().tube), GetParam().fichier); }

INSTANTIATE_TEST_SUITE_P(Cas, CheminTubeTest,
                         ::testing::Values(CasNom{"Prefixe", u"\\\\.\\pipe\\Orvane\\Declaration"_qs,
                                                  "Orvane\\Declaration"},
                                           CasNom{"PrefixeMajuscules", u"\\\\.\\PIPE\\Orvane\\x"_qs, "Orvane\\x"},
                                           CasNom{"SansPrefixe", u"Orvane\\x"_qs, "Orvane\\x"},
                                           CasNom{"Remontee", u"\\\\.\\pipe\\..\\..\\etc"_qs, "%2E%2E\\%2E%2E\\etc"},
                                           CasNom{"PointSeul", u"\\\\.\\pipe\\."_qs, "%2E"},
                                           CasNom{"Separateur", u"\\\\.\\pipe\\a/../../b"_qs, "a%2F..%2F..%2Fb"},
                                           CasNom{"Echappements", u"\\\\.\\pipe\\100%#1"_qs, "100%25%231"},
                                           CasNom{"Accents", u"\\\\.\\pipe\\Année"_qs, "Année"}),
                         [](const ::testing::TestParamInfo<CasNom>& info) { return std::string(info.param.nom); });

TEST_F(TubesNommesTest, ALongNameBecomesAHashAndAnEmptyOneIsRefused) {
  const QString long1 = u"\\\\.\\pipe\\"_qs + QString(200, u'a');
  const QString long2 = u"\\\\.\\pipe\\"_qs + QString(199, u'a') + u'b';
  const std::string f1 = Fichier(long1);
  EXPECT_EQ(f1.size(), 33u);
  EXPECT_EQ(f1[0], '#');
  EXPECT_NE(f1, Fichier(long2));
  EXPECT_EQ(f1, Fichier(long1));
  EXPECT_LT(static_cast<size_t>(Chemin(long1).size()), sizeof(sockaddr_un::sun_path));
  QByteArray chemin;
  for (const QString& vide : {QString(), u"\\\\.\\pipe\\"_qs}) {
    EXPECT_FALSE(CheminTube(vide, chemin));
    EXPECT_EQ(errno, EINVAL);
  }
}

TEST_F(TubesNommesTest, TheFolderIsNeverWritableByOthers) {
  EXPECT_FALSE(VerifierDossierTubes());
  EXPECT_EQ(errno, ENOENT);
  ASSERT_TRUE(PreparerDossierTubes());
  ASSERT_TRUE(VerifierDossierTubes());
  struct stat s {};
  ASSERT_EQ(stat(QFile::encodeName(DossierTubes()).constData(), &s), 0);
  EXPECT_EQ(s.st_mode & S_IRWXO, 0u);
  EXPECT_NE(s.st_mode & S_ISVTX, 0u);

  // A level that others may write: refused, and never used.
  const QByteArray fabricant = QFile::encodeName(DossierExecutionMachine() + u"/Orvane"_qs);
  ASSERT_EQ(chmod(fabricant.constData(), 0777), 0);
  EXPECT_FALSE(PreparerDossierTubes());
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(VerifierDossierTubes());
  EXPECT_EQ(errno, EACCES);
  ASSERT_EQ(chmod(fabricant.constData(), 0755), 0);

  // A pipe folder that its group may write without the sticky bit: anybody
  // of the group could put a socket in place of another account's.
  const QByteArray dossierTubes = QFile::encodeName(DossierTubes());
  ASSERT_EQ(chmod(dossierTubes.constData(), 02770), 0);
  EXPECT_FALSE(VerifierDossierTubes());
  EXPECT_EQ(errno, EACCES);
  // Preparing, by its owner, puts the bit back.
  ASSERT_TRUE(PreparerDossierTubes());
  ASSERT_EQ(stat(dossierTubes.constData(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 03770u);
  ASSERT_TRUE(VerifierDossierTubes());

  // A link in place of a level.
  const QByteArray tubes = QFile::encodeName(DossierTubes());
  ASSERT_EQ(rename(tubes.constData(), (tubes + "-vrai").constData()), 0);
  ASSERT_EQ(symlink((tubes + "-vrai").constData(), tubes.constData()), 0);
  EXPECT_FALSE(VerifierDossierTubes());
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
}

// With a deep runtime root the pipe's path is longer than a socket address:
// its socket is still where the path says, reached through its folder.
class TubesNommesRacinesTest : public TubesNommesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TubesNommesRacinesTest, AListenerReplacesAStaleFileButNotALiveOne) {
  if (GetParam())
    FixerRacineExecutionMachine(
        racines.SousDossier(u"racine-d-execution-profonde/second-niveau-du-dossier/troisieme-niveau-du-dossier"_qs));
  ASSERT_TRUE(PreparerDossierTubes());
  const QByteArray chemin = Chemin(u"\\\\.\\pipe\\Orvane\\Declaration"_qs);
  if (GetParam()) {
    ASSERT_GE(static_cast<size_t>(chemin.size()), sizeof(sockaddr_un::sun_path));
  }
  for (const bool message : {false, true}) {
    SCOPED_TRACE(message);
    // A file left by a listener that has gone.
    int ancienne = EcouterTube(chemin, message, 0770, 4);
    ASSERT_GE(ancienne, 0) << errno;
    close(ancienne);
    EXPECT_LT(ConnecterTube(chemin, message), 0);
    EXPECT_EQ(errno, ECONNREFUSED);

    const int ecoute = EcouterTube(chemin, message, 0770, 4);
    ASSERT_GE(ecoute, 0) << errno;
    struct stat s {};
    ASSERT_EQ(stat(chemin.constData(), &s), 0);
    EXPECT_TRUE(S_ISSOCK(s.st_mode));
    EXPECT_EQ(s.st_mode & S_IRWXO, 0u);
    EXPECT_LT(EcouterTube(chemin, message, 0770, 4), 0);
    EXPECT_EQ(errno, EADDRINUSE);
    // The other kind of socket does not connect.
    EXPECT_LT(ConnecterTube(chemin, !message), 0);
    const int client = ConnecterTube(chemin, message);
    ASSERT_GE(client, 0) << errno;
    const int accepte = accept(ecoute, nullptr, nullptr);
    ASSERT_GE(accepte, 0);
    uint32_t utilisateur = 99;
    EXPECT_TRUE(UtilisateurPair(accepte, utilisateur));
    EXPECT_EQ(utilisateur, UtilisateurEffectif());
    for (const int d : {client, accepte, ecoute}) close(d);
    EXPECT_TRUE(SupprimerTube(chemin));
  }
  EXPECT_LT(ConnecterTube(chemin, false), 0);
  EXPECT_EQ(errno, ENOENT);
}

INSTANTIATE_TEST_SUITE_P(Racines, TubesNommesRacinesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Profonde" : "Courte"; });

// A file name that does not fit a socket address even through its folder.
TEST_F(TubesNommesTest, ASocketNameTooLongForAnyAddressIsRefused) {
  ASSERT_TRUE(PreparerDossierTubes());
  const QByteArray chemin = QFile::encodeName(DossierTubes()) + '/' + QByteArray(100, 'n');
  EXPECT_LT(EcouterTube(chemin, false, 0770, 4), 0);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_LT(ConnecterTube(chemin, false), 0);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_FALSE(QFile::exists(QFile::decodeName(chemin)));
}

// The lock of a pipe name: one holder at a time (each take opens the file
// anew, as another process would), free again once its handle is closed;
// a regular file beside the sockets, never taken through a link.
TEST_F(TubesNommesTest, APipesLockHasOneHolderAtATime) {
  const QString nom = u"\\\\.\\pipe\\Orvane\\Essai\\Proprietaire"_qs;
  const int premier = PrendreVerrouTube(nom);
  ASSERT_GE(premier, 0) << errno;
  EXPECT_LT(PrendreVerrouTube(nom), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  struct stat s {};
  ASSERT_EQ(lstat(Chemin(nom).constData(), &s), 0);
  EXPECT_TRUE(S_ISREG(s.st_mode));
  EXPECT_EQ(s.st_mode & S_IRWXO, 0u);
  ASSERT_TRUE(LibererVerrouNomme(premier));
  const int second = PrendreVerrouTube(nom);
  EXPECT_GE(second, 0) << errno;
  LibererVerrouNomme(second);

  const QString lien = u"\\\\.\\pipe\\Orvane\\Essai\\Lien"_qs;
  ASSERT_EQ(symlink(Chemin(nom).constData(), Chemin(lien).constData()), 0);
  EXPECT_LT(PrendreVerrouTube(lien), 0);
  EXPECT_EQ(errno, ELOOP);
}

// The peer's groups come from its credentials and its account: this
// process's group and every group of its account.
TEST_F(TubesNommesTest, ThePeersGroupsAreThoseOfItsAccount) {
  int paire[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paire), 0);
  std::vector<uint32_t> groupes;
  ASSERT_TRUE(GroupesPair(paire[0], groupes));
  ASSERT_FALSE(groupes.empty());
  EXPECT_EQ(groupes.front(), static_cast<uint32_t>(getegid()));
  EXPECT_EQ(std::count(groupes.begin(), groupes.end(), groupes.front()), 1);
  close(paire[0]);
  close(paire[1]);
  EXPECT_FALSE(GroupesPair(-1, groupes));
}

TEST_F(TubesNommesTest, TheDefaultAllowListHoldsRootTheServersAndTheUser) {
  const char* ancienne = getenv(kVariableCompteServeurs);
  const std::string sauvee = ancienne ? ancienne : "";
  setenv(kVariableCompteServeurs, "4321", 1);
  const std::vector<uint32_t> comptes = ComptesAutorisesParDefaut();
  EXPECT_NE(std::find(comptes.begin(), comptes.end(), 0u), comptes.end());
  EXPECT_NE(std::find(comptes.begin(), comptes.end(), 4321u), comptes.end());
  EXPECT_NE(std::find(comptes.begin(), comptes.end(), UtilisateurEffectif()), comptes.end());
  if (ancienne) {
    setenv(kVariableCompteServeurs, sauvee.c_str(), 1);
  } else {
    unsetenv(kVariableCompteServeurs);
  }
}

}  // namespace
}  // namespace orvane::plateforme
