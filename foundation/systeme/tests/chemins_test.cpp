/*
 * Runs literal paths through the path functions in the POSIX and Windows forms and compares the
 * exact text that comes back. The form is passed as an argument, so the Windows rows need no
 * Windows host. Most cases are rows of a table that one helper dispatches, so a new case is a new
 * row. The tests after it cover what a row can't hold: a thrown exception, results that depend on
 * the current folder, and the redirected temporary folder. A last table covers the recognition of
 * network shares.
 */
#include "foundation/systeme/chemins.h"

#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>

#include <vector>

namespace orvane {
namespace {

constexpr TypeFormeChemin P = TypeFormeChemin::Posix;
constexpr TypeFormeChemin W = TypeFormeChemin::Windows;

// One table of path cases in both forms: the local one and the Windows form
// of the paths that servers send.
struct CasChemin {
  // Printed when the row fails; the loop has one assertion for the whole table, so this label is
  // what identifies the case.
  const char* nom;
  TypeFormeChemin forme;
  enum { Make, Combine, Commun, Developper } operation;
  // Make and Commun read two entries, Developper reads one, and Combine takes the list whole. A
  // row with too few entries would index past the end of the list.
  QStringList entrees;
  QString attendu;
};

// Make gets false as its third argument, so a relative result is left relative. With true it would
// be resolved against the current folder, as a later test checks, and rows such as an empty folder
// plus b.txt could not expect plain b.txt.
QString Executer(const CasChemin& c) {
  switch (c.operation) {
    case CasChemin::Make: return TPath::Make(c.entrees[0], c.entrees[1], false, c.forme);
    case CasChemin::Combine: return TPath::Combine(c.entrees, c.forme);
    case CasChemin::Commun: return TPath::RepertoireCommun(c.entrees[0], c.entrees[1], c.forme);
    case CasChemin::Developper: return TPath::Developper(c.entrees[0], c.forme);
  }
  return QString();
}

TEST(Chemins, TableDesDeuxFormes) {
  // An absolute part discards what comes before it: x, D:\y, z gives D:\y\z. In the POSIX form a
  // drive and a backslash are ordinary characters, so /srv and C:\x give /srv/C:\x. The common
  // folder is cut at a whole segment, so abc and abd share /srv/data/ and not /srv/data/ab; the
  // Windows form ignores case and returns the spelling of the first path. When expanding, ".."
  // stops at the root, and a closing separator is kept.
  const std::vector<CasChemin> cas = {
      // Make
      {"W make lecteur", W, CasChemin::Make, {u"C:\\a"_qs, u"D:\\x.txt"_qs}, u"D:\\x.txt"_qs},
      {"W make unc", W, CasChemin::Make, {u"C:\\a"_qs, u"\\\\srv\\part\\x"_qs}, u"\\\\srv\\part\\x"_qs},
      {"W make separateur ajoute", W, CasChemin::Make, {u"C:\\a"_qs, u"b.txt"_qs}, u"C:\\a\\b.txt"_qs},
      {"W make separateur present", W, CasChemin::Make, {u"C:\\a\\"_qs, u"b.txt"_qs}, u"C:\\a\\b.txt"_qs},
      {"W make dossier vide", W, CasChemin::Make, {QString(), u"b.txt"_qs}, u"b.txt"_qs},
      {"P make absolu", P, CasChemin::Make, {u"/srv/a"_qs, u"/etc/x.conf"_qs}, u"/etc/x.conf"_qs},
      {"P make separateur ajoute", P, CasChemin::Make, {u"/srv/a"_qs, u"b.txt"_qs}, u"/srv/a/b.txt"_qs},
      {"P make separateur present", P, CasChemin::Make, {u"/srv/a/"_qs, u"b.txt"_qs}, u"/srv/a/b.txt"_qs},
      {"P make antislash ordinaire", P, CasChemin::Make, {u"/srv"_qs, u"C:\\x"_qs}, u"/srv/C:\\x"_qs},
      // Combine
      {"W combine vide saute", W, CasChemin::Combine, {u"C:\\a"_qs, QString(), u"b"_qs}, u"C:\\a\\b"_qs},
      {"W combine lecteur coupe", W, CasChemin::Combine, {u"x"_qs, u"D:\\y"_qs, u"z"_qs}, u"D:\\y\\z"_qs},
      {"W combine unc coupe", W, CasChemin::Combine, {u"x"_qs, u"\\\\s\\p"_qs, u"z"_qs}, u"\\\\s\\p\\z"_qs},
      {"P combine vide saute", P, CasChemin::Combine, {u"/a"_qs, QString(), u"b"_qs}, u"/a/b"_qs},
      {"P combine absolu coupe", P, CasChemin::Combine, {u"x"_qs, u"/y"_qs, u"z"_qs}, u"/y/z"_qs},
      {"P combine separateurs simples", P, CasChemin::Combine, {u"/a/"_qs, u"b/"_qs, u"c"_qs}, u"/a/b/c"_qs},
      // RepertoireCommun
      {"W commun sans casse", W, CasChemin::Commun, {u"C:\\Data\\Abc"_qs, u"c:\\data\\abd"_qs}, u"C:\\Data\\"_qs},
      {"W commun lecteurs differents", W, CasChemin::Commun, {u"C:\\a"_qs, u"D:\\a"_qs}, QString()},
      {"W commun identiques", W, CasChemin::Commun, {u"C:\\a\\b"_qs, u"C:\\a\\b\\"_qs}, u"C:\\a\\b\\"_qs},
      {"P commun avec casse", P, CasChemin::Commun, {u"/srv/Data/abc"_qs, u"/srv/data/abd"_qs}, u"/srv/"_qs},
      {"P commun", P, CasChemin::Commun, {u"/srv/data/abc"_qs, u"/srv/data/abd"_qs}, u"/srv/data/"_qs},
      {"P commun racine", P, CasChemin::Commun, {u"/a"_qs, u"/b"_qs}, u"/"_qs},
      {"P commun relatifs", P, CasChemin::Commun, {u"a"_qs, u"b"_qs}, QString()},
      // Normalisation
      {"W points", W, CasChemin::Developper, {u"C:\\a\\.\\b\\..\\c"_qs}, u"C:\\a\\c"_qs},
      {"W au dessus du lecteur", W, CasChemin::Developper, {u"C:\\..\\..\\x"_qs}, u"C:\\x"_qs},
      {"W barres obliques", W, CasChemin::Developper, {u"C:/a//b/"_qs}, u"C:\\a\\b\\"_qs},
      {"W unc", W, CasChemin::Developper, {u"\\\\srv\\part\\a\\..\\b"_qs}, u"\\\\srv\\part\\b"_qs},
      {"P points", P, CasChemin::Developper, {u"/a/./b/../c"_qs}, u"/a/c"_qs},
      {"P au dessus de la racine", P, CasChemin::Developper, {u"/../x//y/"_qs}, u"/x/y/"_qs},
  };
  // EXPECT rather than ASSERT, so that a failing row does not hide the results of the rows after
  // it.
  for (const CasChemin& c : cas) EXPECT_EQ(Executer(c), c.attendu) << c.nom;
}

TEST(Chemins, CaracteresInterditsDansLesDeuxFormes) {
  // The same four characters are refused in both forms, although POSIX file systems accept them in
  // names.
  for (TypeFormeChemin forme : {P, W}) {
    for (const QString& element : {u"a|b"_qs, u"a\"b"_qs, u"<a"_qs, u"a>"_qs}) {
      try {
        TPath::Combine({u"base"_qs, element}, forme);
        // Reached when Combine did not throw; without it, a missing exception would let the test
        // pass.
        ADD_FAILURE() << element.toStdString();
      } catch (const EArgumentException& e) {
        // The message starts with the refused element alone, not with "base" or the combined path.
        EXPECT_EQ(e.Message(), element + u" contient des caractères interdits."_qs);
      }
    }
  }
}

TEST(Chemins, RelatifLocalDepuisLeDossierCourant) {
  const QString courant = QDir::currentPath();
  // The text sous/../f.txt is placed under the current folder, then ".." cancels sous. The test
  // does not create these folders, so the result can't depend on their being there.
  EXPECT_EQ(TPath::Make(u"sous"_qs, u"../f.txt"_qs, true), courant + u"/f.txt"_qs);
  EXPECT_EQ(TPath::Developper(u"a/b/.."_qs), courant + u"/a"_qs);
}

TEST(Chemins, DecoupageEtExtension) {
  EXPECT_EQ(TPath::NomFichier(u"/a/b.txt"_qs), u"b.txt"_qs);
  EXPECT_EQ(TPath::Dossier(u"/a/b.txt"_qs), u"/a/"_qs);
  // In the Windows form the drive's colon also ends the folder part, even with no backslash after
  // it.
  EXPECT_EQ(TPath::NomFichier(u"C:b.txt"_qs, W), u"b.txt"_qs);
  EXPECT_EQ(TPath::SansExtension(u"C:\\Apps\\Admin.exe"_qs, W), u"C:\\Apps\\Admin"_qs);
  // The dot belongs to the folder a.d; the last segment has none, so nothing is cut.
  EXPECT_EQ(TPath::SansExtension(u"/a.d/b"_qs), u"/a.d/b"_qs);
}

TEST(Chemins, TemporaireEtVariables) {
  // Must exist before the calls below: while it lives, the temporary folder is the tmp folder
  // under its own root.
  test::TRacinesTemporaires racines;
  EXPECT_EQ(RepertoireTemporaire(), racines.Racine() + u"/tmp/"_qs);
  // The folder is reported with a closing separator, yet the substituted text has a single slash
  // before x.
  EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(u"%TMPDIR%/x"_qs), racines.Racine() + u"/tmp/x"_qs);
  EXPECT_TRUE(TPath::Exists(racines.Racine()));
  EXPECT_FALSE(TPath::Exists(racines.Racine() + u"/absent"_qs));
}

// A network share is told by its two leading backslashes, the extended
// prefix only in its UNC form; a text that no path may hold is none.
TEST(EstCheminUNC, Table) {
  struct Cas {
    QString chemin;
    bool unc;
  };
  const std::vector<Cas> cas = {
      {u"\\\\serveur\\partage\\base.dat"_qs, true},
      {u"\\\\serveur"_qs, true},
      {u"\\\\?\\UNC\\serveur\\partage"_qs, true},
      {u"\\\\?\\unc\\serveur\\partage"_qs, true},
      {u"\\\\?\\C:\\Donnees"_qs, false},
      {u"\\\\.\\pipe\\tube"_qs, true},
      {u"C:\\Donnees"_qs, false},
      {u"\\Donnees"_qs, false},
      {u"//serveur/partage"_qs, false},
      {QString(), false},
      {u"\\\\serveur\\par|tage"_qs, false},
      {u"\\\\serveur\\<partage>"_qs, false},
      {u"\\\\serveur\\\"partage\""_qs, false},
      {u"\\\\serveur\\par\ttage"_qs, false},
  };
  for (const Cas& c : cas) EXPECT_EQ(EstCheminUNC(c.chemin), c.unc) << qPrintable(c.chemin);
}

}  // namespace
}  // namespace orvane
