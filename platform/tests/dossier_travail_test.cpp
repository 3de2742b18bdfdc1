#include "platform/systeme/dossier_travail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orvane::plateforme {
namespace {

QStringList Noms(const std::vector<TypeEntreeConfinee>& entrees) {
  QStringList noms;
  for (const TypeEntreeConfinee& e : entrees) noms << e.nom;
  noms.sort();
  return noms;
}

// A working folder is new, private and its own; what is written in it is
// read back; it goes whole with its content.
TEST(DossierTravail, CreeEcritLuSupprime) {
  QTemporaryDir parent;
  TDossierTravail premier, second;
  ASSERT_TRUE(premier.Creer(parent.path() + u'/', u"essai-"_qs));
  ASSERT_TRUE(second.Creer(parent.path(), u"essai-"_qs));
  EXPECT_NE(premier.Chemin(), second.Chemin());
  const QFileInfo info(premier.Chemin());
  EXPECT_EQ(info.absolutePath(), QFileInfo(parent.path()).absoluteFilePath());
  EXPECT_TRUE(info.fileName().startsWith(u"essai-"_qs) && info.fileName().size() == 12)
      << info.fileName().toStdString();
  struct stat s {};
  ASSERT_EQ(lstat(QFile::encodeName(premier.Chemin()).constData(), &s), 0);
  EXPECT_TRUE(S_ISDIR(s.st_mode));
  EXPECT_EQ(s.st_mode & 07777, 0700u);
  EXPECT_EQ(s.st_uid, geteuid());

  QString sous, autre;
  ASSERT_TRUE(premier.CreerDossierUnique(u"base-"_qs, sous));
  ASSERT_TRUE(premier.CreerDossierUnique(u"base-"_qs, autre));
  EXPECT_NE(sous, autre);
  ASSERT_TRUE(premier.Contenu().Ecrire({sous, u"copie.zip"_qs}, "PK"));
  ASSERT_EQ(lstat(QFile::encodeName(premier.Chemin() + u'/' + sous + u"/copie.zip"_qs).constData(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0600u);
  QByteArray lu;
  ASSERT_TRUE(premier.Contenu().Lire({sous, u"copie.zip"_qs}, 10, lu));
  EXPECT_EQ(lu, "PK");
  errno = 0;
  EXPECT_FALSE(premier.Contenu().Lire({sous, u"copie.zip"_qs}, 1, lu));
  EXPECT_EQ(errno, EFBIG);
  std::vector<TypeEntreeConfinee> entrees;
  ASSERT_TRUE(premier.Contenu().Lister({}, entrees));
  QStringList attendus{sous, autre};
  attendus.sort();
  EXPECT_EQ(Noms(entrees), attendus);
  // Each listing starts from the beginning, and so does the deletion after them.
  ASSERT_TRUE(premier.Contenu().Lister({}, entrees));
  EXPECT_EQ(Noms(entrees), attendus);
  errno = 0;
  EXPECT_FALSE(TDossierTravail().Creer(parent.path(), u"a/b-"_qs));
  EXPECT_EQ(errno, EINVAL);

  const QString chemin = premier.Chemin();
  EXPECT_TRUE(premier.Supprimer());
  EXPECT_FALSE(QFileInfo::exists(chemin));
  EXPECT_TRUE(premier.Chemin().isEmpty());
  EXPECT_TRUE(QFileInfo(second.Chemin()).isDir());
}

// A link put anywhere in the folder, or the folder's own name given to a
// link or another folder, never leads outside: writes and reads through
// it are refused, and the deletion removes links as links and leaves
// whatever now holds the folder's name.
TEST(DossierTravail, UnLienSubstitueNeMeneNullePart) {
  QTemporaryDir parent;
  const QString cible = parent.path() + u"/cible"_qs;
  ASSERT_TRUE(QDir().mkpath(cible));
  {
    QFile f(cible + u"/precieux"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("avant");
  }
  TDossierTravail dossier;
  ASSERT_TRUE(dossier.Creer(parent.path(), u"t-"_qs));
  QString sous;
  ASSERT_TRUE(dossier.CreerDossierUnique(u"s-"_qs, sous));
  const QString chemin = dossier.Chemin();
  // The sub-folder swapped for a link to the target; a link to a file beside it.
  ASSERT_TRUE(QDir(chemin).rename(sous, u"ailleurs"_qs));
  ASSERT_TRUE(QFile::link(cible, chemin + u'/' + sous));
  ASSERT_TRUE(QFile::link(cible + u"/precieux"_qs, chemin + u"/fichier"_qs));
  errno = 0;
  EXPECT_FALSE(dossier.Contenu().Ecrire({sous, u"x"_qs}, "x"));
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
  errno = 0;
  EXPECT_FALSE(dossier.Contenu().Ecrire({u"fichier"_qs}, "x"));
  EXPECT_EQ(errno, ELOOP);
  QByteArray lu;
  errno = 0;
  EXPECT_FALSE(dossier.Contenu().Lire({u"fichier"_qs}, 100, lu));
  EXPECT_EQ(errno, ELOOP);
  std::vector<TypeEntreeConfinee> entrees;
  EXPECT_FALSE(dossier.Contenu().Lister({sous}, entrees));

  // The folder itself renamed away and its name given to a link: the
  // descriptor still reaches the folder, the link is left alone.
  const QString deplace = parent.path() + u"/deplace"_qs;
  ASSERT_TRUE(QDir().rename(chemin, deplace));
  ASSERT_TRUE(QFile::link(cible, chemin));
  ASSERT_TRUE(dossier.Contenu().Ecrire({u"nouveau"_qs}, "n"));
  EXPECT_TRUE(QFile::exists(deplace + u"/nouveau"_qs));
  EXPECT_FALSE(QFile::exists(cible + u"/nouveau"_qs));
  EXPECT_TRUE(dossier.Supprimer());
  EXPECT_TRUE(QFileInfo(chemin).isSymLink());
  EXPECT_TRUE(QDir(deplace).isEmpty());
  QFile f(cible + u"/precieux"_qs);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "avant");
  EXPECT_EQ(QDir(cible).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"precieux"_qs});
}

}  // namespace
}  // namespace orvane::plateforme
