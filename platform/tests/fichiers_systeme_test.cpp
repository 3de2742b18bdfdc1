#include "platform/fichiers_systeme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <thread>
#include <vector>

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

TEST(FichiersSysteme, ViderDossierSansJamaisSuivreUnLien) {
  QTemporaryDir racine;
  const auto chemin = [&](const char* relatif) { return racine.path() + u'/' + QString::fromUtf8(relatif); };
  const auto fichier = [&](const char* relatif) {
    QFile f(chemin(relatif));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  };
  QDir(racine.path()).mkpath(u"vider/sous/profond"_qs);
  QDir(racine.path()).mkpath(u"cible"_qs);
  fichier("vider/a.txt");
  fichier("vider/sous/profond/f");
  fichier("cible/precieux");
  // The folder given is a link: refused, its target untouched.
  ASSERT_TRUE(QFile::link(chemin("cible"), chemin("lien")));
  errno = 0;
  EXPECT_FALSE(ViderDossier(chemin("lien"), [](const QString&) { return true; }));
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
  EXPECT_FALSE(ViderDossier(chemin("lien") + u'/', [](const QString&) { return true; }));
  EXPECT_TRUE(QFile::exists(chemin("cible/precieux")));

  // A sub-folder swapped for a link to the target once seen as a folder,
  // while the filter is asked about it: the link goes, the target stays.
  std::vector<QString> demandes;
  const bool ok = ViderDossier(chemin("vider") + u'/', [&](const QString& nom) {
    demandes.push_back(nom);
    if (nom == u"sous"_qs) {
      EXPECT_TRUE(QDir(racine.path()).rename(u"vider/sous"_qs, u"ailleurs"_qs));
      EXPECT_TRUE(QFile::link(chemin("cible"), chemin("vider/sous")));
    }
    return true;
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(demandes.size(), 2u) << "the top entries only";
  EXPECT_TRUE(QDir(chemin("vider")).isEmpty());
  EXPECT_TRUE(QFile::exists(chemin("cible/precieux")));
  EXPECT_TRUE(QFile::exists(chemin("ailleurs/profond/f")));

  // A read-only folder gives its entries up; the filter keeps what it refuses.
  fichier("vider/garde");
  QDir(racine.path()).mkpath(u"vider/lecture/seule"_qs);
  fichier("vider/lecture/seule/x");
  QFile::setPermissions(chemin("vider/lecture/seule"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile::setPermissions(chemin("vider/lecture"), QFileDevice::ExeOwner);
  EXPECT_TRUE(ViderDossier(chemin("vider"), [](const QString& nom) { return nom != u"garde"_qs; }));
  EXPECT_EQ(QDir(chemin("vider")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"garde"_qs});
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
