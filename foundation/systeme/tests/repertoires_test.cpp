/*
 * Checks the creation, deletion and emptying of folders on real files below a temporary root.
 * Fichier and Chemin turn short relative names into full paths there, and the tests then look at
 * the disk as well as at the result returned. Special care goes to read-only entries, which must
 * not stop a deletion, and to symbolic links, whose targets must survive it.
 */
#include "foundation/systeme/repertoires.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvane {
namespace {

class Repertoires : public testing::Test {
 protected:
  QString Fichier(const QString& chemin, bool lectureSeule = false) {
    const QString complet = racines_.Racine() + u'/' + chemin;
    // Cuts the name after the last separator and creates what is left, so "arbre/sous/profond/f"
    // needs no preparation.
    QDir().mkpath(complet.left(complet.lastIndexOf(u'/')));
    QFile f(complet);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (lectureSeule) f.setPermissions(QFileDevice::ReadOwner);
    return complet;
  }
  QString Chemin(const QString& relatif) const { return racines_.Racine() + u'/' + relatif; }

  test::TRacinesTemporaires racines_;
};

TEST_F(Repertoires, CreationAvecParents) {
  EXPECT_TRUE(TDirectory::CreateDirectory(Chemin(u"a/b/c"_qs)));
  EXPECT_TRUE(TDirectory::Exists(Chemin(u"a/b/c"_qs)));
  // A folder that exists already counts as a success; an empty path, or a parent that is a file,
  // does not.
  EXPECT_TRUE(TDirectory::CreateDirectory(Chemin(u"a/b/c"_qs)));
  EXPECT_FALSE(TDirectory::CreateDirectory(QString()));
  Fichier(u"f"_qs);
  EXPECT_FALSE(TDirectory::CreateDirectory(Chemin(u"f/g"_qs)));
}

TEST_F(Repertoires, SuppressionRecursiveDesLecturesSeules) {
  Fichier(u"arbre/lecture_seule.txt"_qs, true);
  Fichier(u"arbre/sous/profond/f"_qs, true);
  // Without the write right on this folder its entries cannot be removed, so the deletion has to
  // give the right back first.
  QFile::setPermissions(Chemin(u"arbre/sous"_qs), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Without recursion, a folder that is not empty is refused and left in place.
  EXPECT_FALSE(TDirectory::Delete(Chemin(u"arbre"_qs), false));
  EXPECT_TRUE(TDirectory::Exists(Chemin(u"arbre"_qs)));
  EXPECT_TRUE(TDirectory::Delete(Chemin(u"arbre"_qs), true));
  EXPECT_FALSE(QFileInfo::exists(Chemin(u"arbre"_qs)));
}

TEST_F(Repertoires, LiensSupprimesSansSuivreLeurCible) {
  // Read-only, so that a deletion which changed rights through a link would show on the target.
  const QString cible = Fichier(u"cible/precieux.txt"_qs, true);
  Fichier(u"arbre/f"_qs);
  ASSERT_TRUE(QFile::link(Chemin(u"cible"_qs), Chemin(u"arbre/lien_dossier"_qs)));
  ASSERT_TRUE(QFile::link(cible, Chemin(u"arbre/lien_fichier"_qs)));
  ASSERT_TRUE(QFile::link(Chemin(u"cible"_qs), Chemin(u"lien_racine"_qs)));
  EXPECT_TRUE(TDirectory::Delete(Chemin(u"arbre"_qs), true));
  // A link given as the folder to empty is refused, with or without a final separator.
  EXPECT_FALSE(TDirectory::DeleteContent(Chemin(u"lien_racine"_qs), u"*.*"_qs));
  EXPECT_FALSE(TDirectory::DeleteContent(Chemin(u"lien_racine/"_qs), u"*.*"_qs));
  EXPECT_TRUE(QFile::exists(cible));
  EXPECT_TRUE(TDirectory::Delete(Chemin(u"lien_racine"_qs), true));
  // isSymLink looks at the link itself, where an existence test would follow it to the target.
  EXPECT_FALSE(QFileInfo(Chemin(u"lien_racine"_qs)).isSymLink());
  EXPECT_TRUE(QFile::exists(cible));
  // Nor its rights: a read-only target stays read-only.
  EXPECT_FALSE(QFile::permissions(cible).testFlag(QFileDevice::WriteOwner));
  EXPECT_FALSE(TDirectory::DeleteContent(Chemin(u"absent"_qs), u"*.*"_qs));
}

TEST_F(Repertoires, FiltreDuContenu) {
  Fichier(u"d/a.log"_qs);
  Fichier(u"d/b.txt"_qs);
  Fichier(u"d/sans_point"_qs);
  Fichier(u"d/journaux.log/x"_qs);
  // The filter applies to folders too: journaux.log goes with the file in it, although x does not
  // match.
  EXPECT_TRUE(TDirectory::DeleteContent(Chemin(u"d"_qs), u"*.log"_qs));
  EXPECT_EQ(QDir(Chemin(u"d"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({u"b.txt"_qs, u"sans_point"_qs}));
  EXPECT_TRUE(TDirectory::DeleteContent(Chemin(u"d"_qs), u"?.txt"_qs));
  // "*.*" takes names without a dot too.
  EXPECT_TRUE(TDirectory::DeleteContent(Chemin(u"d"_qs), u"*.*"_qs));
  EXPECT_TRUE(QDir(Chemin(u"d"_qs)).isEmpty());
  // Emptying an empty folder succeeds, whereas a missing one is a failure.
  EXPECT_TRUE(TDirectory::DeleteContent(Chemin(u"d"_qs), u"*.*"_qs));
}

}  // namespace
}  // namespace orvane
