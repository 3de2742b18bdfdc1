/*
 * Checks the custom spelling dictionaries, kept as one default.dic in a folder per language tag
 * under a common root. The tests build that tree under temporary roots, then list it, change and
 * save the entries, and compare the files byte by byte. The default entry depends on the preferred
 * language, which the fixture sets for the current thread around each test.
 */
#include "ui/forms/orthographe/dictionnaires_personnalises.h"

#include "application/langues/langues_preferees.h"
#include "foundation/text/flux_texte.h"
#include "testing/racines_temporaires_essai.h"
#include "ui/forms/tests/fichiers_essai.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

// The dictionary root under temporary roots, French as the preferred language.
class DictionnairesPersonnalises : public ::testing::Test {
 protected:
  // 0x040C is 1036 in decimal, the number in the "#LID 1036" header used below. TearDown clears
  // the list, so that the setting doesn't reach other tests on this thread.
  void SetUp() override { DefinirLanguesPrefereesThread({0x040C}); }
  void TearDown() override { DefinirLanguesPrefereesThread({}); }
  test::TRacinesTemporaires racines_;
};

TEST_F(DictionnairesPersonnalises, NomsAffichesEtLanguePreferee) {
  EXPECT_EQ(LangueInterfacePreferee(), u"fr-FR"_qs);
  struct Cas {
    QString tag;
    QString attendu;
  };
  // A region isn't needed for a known language, as "fr" shows. Unknown tags, an empty one and ".."
  // give an empty name.
  const std::vector<Cas> cas = {{u"fr-FR"_qs, u"français"_qs}, {u"fr"_qs, u"français"_qs}, {u"de-DE"_qs, u"Deutsch"_qs},
                                {u"zz-ZZ"_qs, QString()},      {u"xx"_qs, QString()},      {QString(), QString()},
                                {u".."_qs, QString()}};
  for (const Cas& c : cas) EXPECT_EQ(NomAfficheLangue(c.tag), c.attendu) << c.tag.toStdString();
}

// Each test gets its own temporary roots, so the dictionary root doesn't exist yet. Listing and
// preparing must both cope with that, and neither may create it.
TEST_F(DictionnairesPersonnalises, SansRacine) {
  EXPECT_TRUE(ListerDictionnairesPersonnalises(3).empty());
  QString chemin;
  EXPECT_FALSE(PreparerDictionnaireLangue(u"fr-FR"_qs, chemin));
  EXPECT_FALSE(QFileInfo::exists(RepertoireDictionnairesSysteme()));
}

TEST_F(DictionnairesPersonnalises, ListeDefautEnTeteEtNomsUniques) {
  const QString racine = RepertoireDictionnairesSysteme();
  ASSERT_TRUE(racine.endsWith(u"/Spelling/"_qs));
  EcrireFichierEssai(racine + u"fr-FR/default.dic"_qs, "#LID 1036\r\nbonjour\r\n\r\nOrvane\r\n");
  for (const QString& dossier : {u"fr-BE"_qs, u"de-DE"_qs, u"zz-ZZ"_qs, u"pas une langue"_qs})
    QDir().mkpath(racine + dossier);

  // "zz-ZZ" and "pas une langue" are folders too, but they name no known language and are left
  // out.
  const TListeDictionnaires sansOption = ListerDictionnairesPersonnalises(0);
  std::vector<QString> tags;
  for (const auto& d : sansOption) tags.push_back(d->DictLangName);
  EXPECT_EQ(tags, (std::vector<QString>{u"de-DE"_qs, u"fr-BE"_qs, u"fr-FR"_qs}));
  EXPECT_TRUE(sansOption[2]->FileLines.isEmpty()) << "files not read";

  // The default moves from third place to first, and the other two keep their order.
  const TListeDictionnaires liste =
      ListerDictionnairesPersonnalises(kDictionnaireDefautEnTete | kDictionnaireLireFichiers);
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0]->DictLangName, u"fr-FR"_qs);
  EXPECT_TRUE(liste[0]->Default);
  // The tag is added only where names would clash: two entries are "français", while "Deutsch"
  // stands alone.
  EXPECT_EQ(liste[0]->UIName, u"français (fr-FR)"_qs);
  EXPECT_EQ(liste[0]->DicFileHeaderLangID, u"#LID 1036"_qs);
  EXPECT_EQ(liste[0]->FileLines, (QStringList{u"bonjour"_qs, u"Orvane"_qs}));
  EXPECT_EQ(liste[1]->UIName, u"Deutsch"_qs);
  EXPECT_EQ(liste[2]->UIName, u"français (fr-BE)"_qs);
  EXPECT_TRUE(liste[2]->FileLines.isEmpty()) << "a folder without default.dic";

  // Saving: the header first only when there is one, no blank line, nothing growing.
  liste[0]->FileLines.append(u"Tremline"_qs);
  liste[0]->SaveDic();
  EXPECT_EQ(LireFichierEssai(liste[0]->FilePath), QByteArray("#LID 1036\r\nbonjour\r\nOrvane\r\nTremline\r\n"));
  // This folder had no default.dic, so saving creates it: no header line, and UTF-8 without a byte
  // order mark, "é" being C3 A9.
  liste[2]->FileLines.append(u"érable"_qs);
  liste[2]->SaveDic();
  EXPECT_EQ(LireFichierEssai(liste[2]->FilePath), QByteArray("\xC3\xA9rable\r\n"));
  TFileDicObj relu;
  relu.FilePath = liste[2]->FilePath;
  relu.ReloadDic();
  relu.SaveDic();
  EXPECT_EQ(LireFichierEssai(liste[2]->FilePath), QByteArray("\xC3\xA9rable\r\n"));
}

TEST_F(DictionnairesPersonnalises, PreparationDUneLangue) {
  const QString racine = RepertoireDictionnairesSysteme();
  // The root must exist first; without it the preparation fails, as SansRacine shows.
  ASSERT_TRUE(QDir().mkpath(racine));
  QString chemin;
  // The folder takes the tag as it is written, capitals included.
  ASSERT_TRUE(PreparerDictionnaireLangue(u"FR-FR"_qs, chemin));
  EXPECT_EQ(chemin, racine + u"FR-FR/default.dic"_qs);
  EXPECT_EQ(LireFichierEssai(chemin), QByteArray()) << "an empty file";
  EcrireFichierEssai(chemin, "mot\r\n");
  ASSERT_TRUE(PreparerDictionnaireLangue(u"FR-FR"_qs, chemin));
  EXPECT_EQ(LireFichierEssai(chemin), QByteArray("mot\r\n")) << "an existing file is kept";
  EXPECT_FALSE(PreparerDictionnaireLangue(u"../ailleurs"_qs, chemin));
  // A file that cannot be written reaches the caller.
  TFileDicObj d;
  // The folders "absent/sous" don't exist, so the file can't be created and SaveDic throws.
  d.FilePath = racine + u"absent/sous/default.dic"_qs;
  d.FileLines = {u"mot"_qs};
  EXPECT_THROW(d.SaveDic(), EFCreateError);
}

}  // namespace
}  // namespace orvane
