#include "platform/fichiers_systeme.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <thread>

namespace orvane::plateforme {
namespace {

TEST(FichiersSysteme, CreationExclusiveEnUneFois) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/nouveau"_qs;
  ASSERT_TRUE(CreerFichierExclusif(chemin, 0600));
  TypeAttributsFichier a;
  ASSERT_TRUE(LireAttributs(chemin, true, a));
  EXPECT_EQ(a.type, TypeEntree::Fichier);
  EXPECT_EQ(a.mode, 0600u);
  errno = 0;
  EXPECT_FALSE(CreerFichierExclusif(chemin, 0600));
  EXPECT_EQ(errno, EEXIST);
  // A link in the way is not followed to create its target.
  const QString lien = dossier.path() + u"/lien"_qs;
  ASSERT_TRUE(QFile::link(dossier.path() + u"/cible"_qs, lien));
  EXPECT_FALSE(CreerFichierExclusif(lien, 0600));
  EXPECT_FALSE(QFile::exists(dossier.path() + u"/cible"_qs));
}

TEST(FichiersSysteme, DateDEcritureAuCentNanosecondes) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/f"_qs;
  ASSERT_TRUE(CreerFichierExclusif(chemin, 0600));
  const uint64_t fileTime = 133'500'000'001'234'567ull;
  ASSERT_TRUE(ModifierDateEcriture(chemin, fileTime));
  TypeAttributsFichier a;
  ASSERT_TRUE(LireAttributs(chemin, true, a));
  EXPECT_EQ(a.fileTimeEcriture, fileTime);
}

// Appenders of two threads: every line whole and present.
TEST(FichiersSysteme, AjoutsConcurrentsSansPerte) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/lignes.txt"_qs;
  constexpr int kLignes = 300;
  auto ecrire = [&](char lettre) {
    const QByteArray ligne = QByteArray(100, lettre) + "\r\n";
    for (int i = 0; i < kLignes; ++i) AjouterAuFichier(chemin, ligne);
  };
  std::thread a(ecrire, 'a'), b(ecrire, 'b');
  a.join();
  b.join();
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lignes = f.readAll().split('\n');
  int na = 0, nb = 0;
  for (const QByteArray& l : lignes) {
    if (l == QByteArray(100, 'a') + '\r') ++na;
    if (l == QByteArray(100, 'b') + '\r') ++nb;
  }
  EXPECT_EQ(na, kLignes);
  EXPECT_EQ(nb, kLignes);
}

TEST(FichiersSysteme, EcritureExclusiveRefuseUnSecondOuvreur) {
  QTemporaryDir dossier;
  const QString chemin = dossier.path() + u"/trace.log"_qs;
  int premier = -1, second = -1;
  ASSERT_TRUE(OuvrirFichierEcritureExclusive(chemin, true, premier));
  errno = 0;
  EXPECT_FALSE(OuvrirFichierEcritureExclusive(chemin, true, second));
  EXPECT_EQ(errno, EWOULDBLOCK);
  QFile f;
  ASSERT_TRUE(f.open(premier, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle));
  f.close();
  EXPECT_TRUE(OuvrirFichierEcritureExclusive(chemin, false, second));
  QFile g;
  g.open(second, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle);
}

TEST(FichiersSysteme, ListeSansPointsEtLiensCommeEntrees) {
  QTemporaryDir dossier;
  ASSERT_TRUE(CreerDossier(dossier.path() + u"/sous"_qs, 0700));
  ASSERT_TRUE(CreerFichierExclusif(dossier.path() + u"/f"_qs, 0600));
  ASSERT_TRUE(QFile::link(dossier.path() + u"/sous"_qs, dossier.path() + u"/lien"_qs));
  std::vector<TypeEntreeDossier> entrees;
  ASSERT_TRUE(ListerDossier(dossier.path(), entrees));
  ASSERT_EQ(entrees.size(), 3u);
  for (const TypeEntreeDossier& e : entrees) {
    if (e.nom == u"sous") {
      EXPECT_EQ(e.type, TypeEntree::Dossier);
    }
    if (e.nom == u"f") {
      EXPECT_EQ(e.type, TypeEntree::Fichier);
    }
    if (e.nom == u"lien") {
      EXPECT_EQ(e.type, TypeEntree::Lien);
    }
  }
}

}  // namespace
}  // namespace orvane::plateforme
