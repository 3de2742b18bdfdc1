// The widget-free half of the file search: the matching rule and the
// extension entries as tables, a scan of a generated tree, the result
// table's orders, the folder history and the stored bounds.
#include "pages/bases/recherche_fichiers.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace orvane {
namespace {

// The order matters: each extension's position is the index of its entry in the selection list, 0
// to 6, and the combined entry comes after them at 7.
const QStringList kExtensionsProduit = {u".velmo"_qs,    u".archs"_qs, u".sauvs"_qs, u".arch.zip"_qs,
                                        u".sauv.zip"_qs, u".sauv"_qs,  u".bak"_qs};
const QString kCombinee = u"*.velmo;*.archs;*.sauvs;*.arch.zip;*.sauv.zip;*.sauv;*.bak"_qs;

// Each pattern acts as a name ending compared without regard to case. Thus *.zip accepts
// x.arch.zip, but *.sauv refuses base.sauv.zip, whose ending is .zip. A star standing for the
// extension is no wildcard here: *.* and * match nothing, like an empty text. A name made of the
// extension alone still matches.
TEST(RechercheFichiers, RegleDeCorrespondance) {
  const struct {
    const char16_t* texte;
    const char16_t* nom;
    bool correspond;
  } cas[] = {
      {u"*.sauv;*.bak", u"base.SAUV", true},
      {u"*.sauv;*.bak", u"base.sauv.zip", false},
      {u"*.sauv;*.bak", u"base.bak", true},
      {u"*.zip", u"x.arch.zip", true},
      {u"*.zip", u"x.sauv.zip", true},
      {u"*.arch.zip", u"x.ARCH.ZIP", true},
      {u"*.arch.zip", u"x.sauv.zip", false},
      {u"*.arch.zip", u"x.zip", false},
      {u"*.sauv.zip", u"x.Sauv.Zip", true},
      {u"*.velmo", u"Lycee.velmo.old", false},
      {u"*.velmo", u"sans_extension", false},
      {u"*.*", u"a.velmo", false},
      {u"*", u"a.velmo", false},
      {u"", u"a.velmo", false},
      {u"*.velmo", u".velmo", true},
  };
  for (const auto& c : cas)
    EXPECT_EQ(NomCorrespondAuxExtensions(QString::fromUtf16(c.nom), QString::fromUtf16(c.texte)), c.correspond)
        << QString::fromUtf16(c.texte).toStdString() << " / " << QString::fromUtf16(c.nom).toStdString();
  for (const QString& e : kExtensionsProduit) EXPECT_TRUE(NomCorrespondAuxExtensions(u"Base"_qs + e, kCombinee));
}

TEST(RechercheFichiers, EntreesDesExtensions) {
  // A combined entry is added only from two extensions on, and leaves out those another one
  // covers: with .zip present, .arch.zip keeps its own entry but the combined text is *.zip;*.bak.
  // An unknown remembered text falls back to entry 0, and no extension at all gives -1.
  const struct {
    const char* nom;
    QStringList extensions;
    QString memorise;
    QStringList entrees;
    int32_t selection;
  } cas[] = {
      {"produit, rien de mémorisé",
       kExtensionsProduit,
       QString(),
       {u"*.velmo"_qs, u"*.archs"_qs, u"*.sauvs"_qs, u"*.arch.zip"_qs, u"*.sauv.zip"_qs, u"*.sauv"_qs, u"*.bak"_qs,
        kCombinee},
       0},
      {"entrée combinée mémorisée", kExtensionsProduit, kCombinee, {}, 7},
      {"une entrée mémorisée", kExtensionsProduit, u"*.bak"_qs, {}, 6},
      {"texte inconnu", kExtensionsProduit, u"*.doc"_qs, {}, 0},
      {"une seule extension", {u".velmo"_qs}, QString(), {u"*.velmo"_qs}, 0},
      {"le .zip couvre les archives",
       {u".zip"_qs, u".arch.zip"_qs, u".bak"_qs},
       QString(),
       {u"*.zip"_qs, u"*.arch.zip"_qs, u"*.bak"_qs, u"*.zip;*.bak"_qs},
       0},
      {"aucune", {}, QString(), {}, -1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeEntreesExtensions e = ConstruireEntreesExtensions(c.extensions, c.memorise);
    // An empty expected list means "not compared" for the cases that only check the selection,
    // except when there are no extensions, where the result must really be empty.
    if (!c.entrees.isEmpty() || c.extensions.isEmpty()) {
      EXPECT_EQ(e.Entrees, c.entrees);
    }
    EXPECT_EQ(e.Selection, c.selection);
  }
}

class ParcoursArbre : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(racine.isValid()); }
  void Fichier(const QString& relatif, qsizetype taille = 1) {
    const QString chemin = racine.filePath(relatif);
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(taille, 'x'));
  }
  QTemporaryDir racine;
};

// Dot folders, recycle bins in any case and links are not entered; names
// match whatever their case; each entry pumps once.
TEST_F(ParcoursArbre, LignesEtStatut) {
  Fichier(u"A.velmo"_qs, 10);
  Fichier(u"sous/b.SAUV.ZIP"_qs, 20);
  Fichier(u"sous/profond/C.Bak"_qs, 30);
  Fichier(u"sous/ignore.txt"_qs);
  Fichier(u".cache/d.velmo"_qs);
  Fichier(u"$RECYCLE.BIN/e.velmo"_qs);
  Fichier(u"$Recycle.Bin/f.velmo"_qs);
  // This link leads back to the root from inside it, so a scan that followed links would go round
  // in a loop.
  ASSERT_TRUE(QFile::link(racine.path(), racine.filePath(u"sous/boucle"_qs)));
  // The link's name matches the extensions, so its absence from the results can only come from its
  // being a link.
  ASSERT_TRUE(QFile::link(racine.filePath(u"A.velmo"_qs), racine.filePath(u"lien.velmo"_qs)));

  TParcoursFichiers parcours;
  std::vector<TypeLigne> lignes;
  int32_t pompes = 0;
  parcours.Correspond = [](const QString& nom) { return NomCorrespondAuxExtensions(nom, kCombinee); };
  parcours.SurFichier = [&](const TypeLigne& l) { lignes.push_back(l); };
  parcours.Pomper = [&] { ++pompes; };
  parcours.Parcourir(racine.path());

  QStringList trouves;
  for (const TypeLigne& l : lignes) trouves << QDir(racine.path()).relativeFilePath(l.Chemin());
  // Sorted so that the comparison does not depend on the order in which the scan meets the
  // entries.
  trouves.sort();
  EXPECT_EQ(trouves, (QStringList{u"A.velmo"_qs, u"sous/b.SAUV.ZIP"_qs, u"sous/profond/C.Bak"_qs}));
  EXPECT_EQ(parcours.NombreFichiers(), 3);
  // The root, sous and profond.
  EXPECT_EQ(parcours.NombreDossiers(), 3);
  EXPECT_FALSE(parcours.Arrete());
  // Root: A, sous, .cache, two bins, lien; sous: b, profond, ignore, boucle; profond: C.
  EXPECT_EQ(pompes, 11);
  for (const TypeLigne& l : lignes) {
    EXPECT_TRUE(l.Dossier.endsWith(u'/'));
    EXPECT_EQ(l.Taille, QFileInfo(l.Chemin()).size());
    // Compared to the second, which leaves out any fraction lost in the conversion of the stored
    // date.
    EXPECT_EQ(DateTimeEnQDateTime(l.DateModif).toSecsSinceEpoch(),
              QFileInfo(l.Chemin()).lastModified().toSecsSinceEpoch());
  }
  EXPECT_EQ(TexteStatutRecherche(3, 3, false), u"3 fichier(s) trouvé(s) sur 3 dossiers parcourus."_qs);
  EXPECT_EQ(TexteStatutRecherche(0, 12, true),
            u"0 fichier(s) trouvé(s) sur 12 dossiers parcourus (recherche stoppée...)"_qs);
}

// A stop asked from the pump ends the scan at the next entry, at every level.
TEST_F(ParcoursArbre, ArretALEntreeSuivante) {
  // Matching files lie both two levels down and at the root, so the stop has to hold whether the
  // scan is inside a/b or still at the top when it comes.
  for (int i = 0; i < 5; ++i) Fichier(u"a/b/f%1.velmo"_qs.arg(i));
  for (int i = 0; i < 5; ++i) Fichier(u"g%1.velmo"_qs.arg(i));
  TParcoursFichiers parcours;
  int32_t pompes = 0;
  parcours.Correspond = [](const QString& nom) { return nom.endsWith(u".velmo"_qs); };
  parcours.Pomper = [&] {
    if (++pompes == 2) parcours.Arreter();
  };
  parcours.Parcourir(racine.path());
  EXPECT_TRUE(parcours.Arrete());
  EXPECT_EQ(pompes, 2);
  // An upper bound, since the entry order is not fixed: if the first two entries are the folders a
  // and b, no file has been counted yet.
  EXPECT_LE(parcours.NombreFichiers(), 2);
}

TEST_F(ParcoursArbre, DossierIllisibleCompteEtSystemeVirtuelEvite) {
  TParcoursFichiers parcours;
  parcours.Correspond = [](const QString&) { return true; };
  // A folder that cannot be read still counts as one folder visited, with no file and no error
  // raised.
  parcours.Parcourir(racine.filePath(u"absent"_qs));
  EXPECT_EQ(parcours.NombreDossiers(), 1);
  EXPECT_EQ(parcours.NombreFichiers(), 0);
  // The filter accepts every name, so a count of zero files shows that the content of /proc was
  // not listed.
  parcours.Parcourir(u"/proc"_qs);
  EXPECT_EQ(parcours.NombreDossiers(), 1);
  EXPECT_EQ(parcours.NombreFichiers(), 0);
  // The test is on whole path components: /dev/shm lies under /dev, whereas /devices and /process
  // merely begin with the same letters.
  for (const char16_t* c : {u"/proc", u"/sys/", u"/dev/shm", u"/proc/1/"})
    EXPECT_TRUE(EstDossierSystemeVirtuel(QString::fromUtf16(c)));
  for (const char16_t* c : {u"/", u"/home", u"/devices", u"/process"})
    EXPECT_FALSE(EstDossierSystemeVirtuel(QString::fromUtf16(c)));
}

// Equal names, folders, sizes and dates all stay, sorted by each column.
TEST(TXiLigne, QuatreOrdresNonUniques) {
  auto* table = Creer<TXiLigne>();
  // Each column has a tie: the name b.velmo, the folders /y/ and /Y/ when case is ignored, the
  // size 10 and the date 1.0. A unique index would drop one of the rows.
  const TypeLigne lignes[] = {
      {u"b.velmo"_qs, u"/z/"_qs, 30, 2.0},
      {u"A.velmo"_qs, u"/y/"_qs, 10, 3.0},
      {u"b.velmo"_qs, u"/x/"_qs, 10, 1.0},
      {u"c.bak"_qs, u"/Y/"_qs, 20, 1.0},
  };
  for (const TypeLigne& l : lignes) table->AjouterArticle(l);
  const auto colonne = [&](int32_t c) {
    QStringList r;
    // The folder is put before the name because two rows are both called b.velmo.
    for (const TypeLigne& l : table->Lignes(c)) r << l.Dossier + l.Nom;
    return r;
  };
  EXPECT_EQ(colonne(0).size(), 4);
  EXPECT_EQ(colonne(0).first(), u"/y/A.velmo"_qs);
  EXPECT_EQ(colonne(0).last(), u"/Y/c.bak"_qs);
  // Folders are ordered without regard to case: by character code /Y/ would come before /x/ and be
  // first.
  EXPECT_EQ(colonne(1).first(), u"/x/b.velmo"_qs);
  EXPECT_EQ(colonne(1).last(), u"/z/b.velmo"_qs);
  EXPECT_EQ(colonne(2).last(), u"/z/b.velmo"_qs);
  EXPECT_EQ(colonne(2).size(), 4);
  EXPECT_EQ(colonne(3).last(), u"/y/A.velmo"_qs);
  EXPECT_EQ(colonne(3).size(), 4);
  // Past the four columns, numbered 0 to 3, the table answers an empty list.
  EXPECT_TRUE(table->Lignes(4).empty());
  table->Free();
}

TEST(RechercheFichiers, BornesMemorisees) {
  const QRect bureau(0, 0, 1920, 1040);
  // A top of 0 means nothing was remembered, while a negative top is a real position brought back
  // to 0. Size is cut to the desktop, then the window is shifted inside: a left of 1800 with a
  // width of 600 would end at 2400, so it becomes 1920 - 600 = 1320, and the top becomes 1040 -
  // 400 = 640.
  const struct {
    const char* nom;
    QRect memorisees;
    bool placees;
    QRect bornes;
  } cas[] = {
      {"sans haut mémorisé : centrée", QRect(100, 0, 600, 400), false, {}},
      {"dans le bureau", QRect(100, 50, 600, 400), true, QRect(100, 50, 600, 400)},
      {"plus grande que le bureau", QRect(-50, 20, 3000, 2000), true, QRect(0, 0, 1920, 1040)},
      {"débordant à droite et en bas", QRect(1800, 900, 600, 400), true, QRect(1320, 640, 600, 400)},
      {"au-dessus du bureau", QRect(10, -300, 600, 400), true, QRect(10, 0, 600, 400)},
  };
  for (const auto& c : cas) {
    QRect bornes;
    EXPECT_EQ(BornesDialogueMemorisees(c.memorisees, bureau, bornes), c.placees) << c.nom;
    if (c.placees) {
      EXPECT_EQ(bornes, c.bornes) << c.nom;
    }
  }
}

class StockageParametres : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dossier.isValid()); }
  // Each call builds a new store on the same config.xcfg, so a second one sees only what the first
  // wrote to disk.
  IPtr<IPersistanceParametresApplicatif> Store() {
    return IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(dossier.filePath(u"config.xcfg"_qs), nullptr, u"1.0"_qs));
  }
  QTemporaryDir dossier;
};

TEST_F(StockageParametres, HistoriqueDeVingtDossiers) {
  TStockageParametresRechercherBases p(nullptr);
  // The steps build on each other and must stay in this order. A new folder goes to the front
  // whatever the flag; a known one moves there only when sansSelectionner is false. The result
  // tells whether the list changed, so /b added again while already first gives false.
  const struct {
    const char16_t* dossier;
    bool sansSelectionner;
    bool change;
    const char16_t* histo;
  } etapes[] = {
      {u"/a", true, true, u"/a"},     {u"/b", false, true, u"/b;/a"}, {u"/b", false, false, u"/b;/a"},
      {u"/a", true, false, u"/b;/a"}, {u"/a", false, true, u"/a;/b"}, {u"/c", true, true, u"/c;/a;/b"},
  };
  for (const auto& e : etapes) {
    EXPECT_EQ(p.AjouterRepertoire(QString::fromUtf16(e.dossier), e.sansSelectionner), e.change)
        << QString::fromUtf16(e.dossier).toStdString();
    EXPECT_EQ(p.HistoRepertoires().join(u';'), QString::fromUtf16(e.histo));
  }
  // Three folders are already listed, so these twenty make 23 and push out /c, /a and /b, leaving
  // /d0 as the oldest.
  for (int i = 0; i < 20; ++i) p.AjouterRepertoire(u"/d%1"_qs.arg(i), false);
  EXPECT_EQ(p.HistoRepertoires().size(), 20);
  EXPECT_EQ(p.HistoRepertoires().first(), u"/d19"_qs);
  EXPECT_EQ(p.HistoRepertoires().last(), u"/d0"_qs);
  // Without a store nothing is saved, and nothing raises.
  EXPECT_NO_THROW(p.SauverSiNecessaire());
}

// Saved only when modified; read back with missing folders dropped and the
// dimensions above 0 only.
TEST_F(StockageParametres, SauvegardeEtRelecture) {
  const QString present = dossier.filePath(u"present"_qs);
  ASSERT_TRUE(QDir().mkpath(present));
  const QString absent = dossier.filePath(u"absent"_qs);
  {
    // The block ends the first store and its settings before the file is read again, so nothing is
    // carried over in memory.
    const IPtr<IPersistanceParametresApplicatif> store = Store();
    TStockageParametresRechercherBases p(store.get());
    EXPECT_FALSE(p.Modifie());
    // Nothing has been modified yet, so this call must not even create the file.
    p.SauverSiNecessaire();
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath(u"config.xcfg"_qs)));
    p.AjouterRepertoire(present, false);
    // This folder is never created on disk, which is why it is missing from the history when read
    // back.
    p.AjouterRepertoire(absent, false);
    p.SetExtensions(u"*.bak"_qs);
    p.MemoriserDimensions(QRect(0, 40, 700, 500));
    EXPECT_TRUE(p.Modifie());
    p.SauverSiNecessaire();
    EXPECT_FALSE(p.Modifie());
  }
  const IPtr<IPersistanceParametresApplicatif> store = Store();
  TNoeudDom noeud;
  bool partage = false;
  int32_t version = 0;
  ASSERT_TRUE(store->TrouverSection(u"RechercheFichiers"_qs, noeud, partage, version));
  EXPECT_EQ(version, 1);
  const TNoeudDom dimensions = SelectionnerNoeud(noeud, u"dimensions"_qs);
  ASSERT_TRUE(dimensions);
  // The left of 0 was not written, so the attribute reads as empty; on reading, the missing value
  // gives 0 again and the rectangle comes back whole.
  EXPECT_EQ(TXMLUtils::ValeurAttribut(dimensions, u"left"_qs), QString());
  EXPECT_EQ(TXMLUtils::ValeurAttribut(dimensions, u"top"_qs), u"40"_qs);
  TStockageParametresRechercherBases relu(store.get());
  EXPECT_EQ(relu.HistoRepertoires(), QStringList{present});
  EXPECT_EQ(relu.Extensions(), u"*.bak"_qs);
  EXPECT_EQ(relu.Dimensions(), QRect(0, 40, 700, 500));
  // Dropping the missing folder while reading does not count as a modification, and neither does
  // setting the extensions to the text they already hold.
  EXPECT_FALSE(relu.Modifie());
  relu.SetExtensions(u"*.bak"_qs);
  EXPECT_FALSE(relu.Modifie());
}

}  // namespace
}  // namespace orvane
