// The example bases: "ExConfig.ini" found in a generated tree, its sections
// read as a table, missing files dropped.
#include "pages/bases/bases_exemples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orvane {
namespace {

// Checks how example bases are located, read and filtered, using real files in a temporary folder
// that each test gets anew. The tests follow the path of the data: the ini is searched for in a
// tree, its text becomes a table of resolved paths, and the full read keeps the entries whose file
// exists. The parsing step takes only text and a folder name, so its cases need nothing on disk.
class BasesExemples : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(racine.isValid()); }
  QString Chemin(const QString& relatif) const { return racine.filePath(relatif); }
  void Fichier(const QString& relatif, const QByteArray& octets = "x") {
    // QFile::open does not create missing folders, so the parents must exist first.
    QDir().mkpath(QFileInfo(Chemin(relatif)).absolutePath());
    QFile f(Chemin(relatif));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  QTemporaryDir racine;
};

TEST_F(BasesExemples, FichierTrouveEnProfondeurSansSuivreLesLiens) {
  EXPECT_EQ(TrouverFichierExConfig(Chemin(u"."_qs)), QString());
  // Two levels down, beside a link that loops back to the top.
  Fichier(u"a/b/ExConfig.ini"_qs);
  ASSERT_TRUE(QFile::link(racine.path(), Chemin(u"a/boucle"_qs)));
  EXPECT_EQ(QFileInfo(TrouverFichierExConfig(racine.path())).canonicalFilePath(),
            QFileInfo(Chemin(u"a/b/ExConfig.ini"_qs)).canonicalFilePath());
  // The depth is capped.
  EXPECT_EQ(TrouverFichierExConfig(racine.path(), 1), QString());
  // The limit counts levels below the start: a is level 1 and a/b is level 2, so 1 misses the file
  // and 2 reaches it.
  EXPECT_FALSE(TrouverFichierExConfig(racine.path(), 2).isEmpty());
  // One in the folder itself comes first.
  Fichier(u"ExConfig.ini"_qs);
  EXPECT_EQ(TrouverFichierExConfig(racine.path()), QDir(racine.path()).filePath(u"ExConfig.ini"_qs));
}

TEST_F(BasesExemples, SectionsLuesCommeUneTable) {
  // Nothing is created under this folder, yet its paths are expected in the results: parsing
  // resolves paths without checking that they exist.
  const QString d = u"/opt/orvane"_qs;
  const struct {
    const char* nom;
    QByteArray texte;
    TypeBasesExemples attendus;
  } cas[] = {
      {"deux exemples, clés dans tout ordre",
       "[Base_1]\nChemin=Exemples\\Lycee.velmo\nArchive=0\n[Base_2]\nArchive=1\nChemin=Exemples\\College.zip\n",
       {{d + u"/Exemples/Lycee.velmo"_qs, {}, false}, {d + u"/Exemples/College.zip"_qs, {}, true}}},
      {"casse du préfixe", "[base_1]\nChemin=a.velmo\n[BASE_2]\nChemin=b.velmo\n", {}},
      {"autres sections ignorées",
       "[Config]\nChemin=a.velmo\n[Base_X]\nChemin=b.velmo\n",
       {{d + u"/b.velmo"_qs, {}, false}}},
      {"Archive non entière, absente ou autre que 0",
       "[Base_1]\nChemin=a.zip\nArchive=true\n[Base_2]\nChemin=b.zip\n[Base_3]\nChemin=c.zip\nArchive=-2\n",
       {{d + u"/a.zip"_qs, {}, false}, {d + u"/b.zip"_qs, {}, false}, {d + u"/c.zip"_qs, {}, true}}},
      {"chemin absolu et remontée",
       "[Base_1]\nChemin=/srv/ex/a.velmo\n[Base_2]\nChemin=..\\ex\\b.velmo\n",
       {{u"/srv/ex/a.velmo"_qs, {}, false}, {u"/opt/ex/b.velmo"_qs, {}, false}}},
      {"sans chemin", "[Base_1]\nArchive=1\n", {}},
  };
  // Archive is true for a non-zero integer, so -2 gives true, while "true" or a missing key gives
  // false. A relative path starts from d: ..\ex\b.velmo becomes /opt/ex/b.velmo.
  for (const auto& c : cas) EXPECT_EQ(AnalyserExConfig(c.texte, d), c.attendus) << c.nom;
}

TEST_F(BasesExemples, FichiersAbsentsEcartes) {
  EXPECT_TRUE(LireBasesExemples(racine.path()).empty());
  Fichier(u"Exemples/Lycee.velmo"_qs);
  // Creating a file inside it makes Dossier.zip a folder, so Base_3 names something that exists
  // but is not a file.
  Fichier(u"Exemples/Dossier.zip/rien"_qs);
  // The ini lies in "sous", so ..\Exemples leads back to the top only if paths are resolved from
  // the ini's own folder, not from the folder searched.
  Fichier(u"sous/ExConfig.ini"_qs,
          "[Base_1]\nChemin=..\\Exemples\\Lycee.velmo\n[Base_2]\nChemin=..\\Exemples\\Absente.velmo\n"
          "[Base_3]\nChemin=..\\Exemples\\Dossier.zip\nArchive=1\n");
  const TypeBasesExemples exemples = LireBasesExemples(racine.path());
  ASSERT_EQ(exemples.size(), 1u);
  EXPECT_EQ(exemples[0].NomFichier, QDir::cleanPath(Chemin(u"Exemples/Lycee.velmo"_qs)));
  EXPECT_FALSE(exemples[0].EstUneArchive);
}

}  // namespace
}  // namespace orvane
