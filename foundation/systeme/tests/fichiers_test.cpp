/*
 * Checks size formatting, the creation of temporary files, file queries by pattern and the test
 * for write access. The file tests work under a temporary root that their fixture holds, so they
 * touch real files without leaving the test's own folders. Name generators are passed in where
 * collisions matter, which makes the sequence of tried names predictable.
 */
#include "foundation/systeme/fichiers.h"

#include "foundation/values/date_time.h"
#include "platform/systeme/fichiers_systeme.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cmath>
#include <vector>

namespace orvane {
namespace {

TEST(Fichiers, TailleEnChaine) {
  // From 1 KiB up, three significant digits are shown: 1536 / 1024 gives 1,50Ko, while 15.5 MiB
  // gives 15,5Mo and 150 MiB gives 150Mo. Bytes are whole numbers except for zero, which has its
  // own form. To is the largest unit here, so 2048 of them are not converted further.
  const std::vector<std::pair<uint64_t, QString>> cas = {
      {0, u"0,00o."_qs},
      {500, u"500o."_qs},
      {1023, u"1023o."_qs},
      {1024, u"1,00Ko"_qs},
      {1536, u"1,50Ko"_qs},
      {15 * 1024 * 1024 + 512 * 1024, u"15,5Mo"_qs},
      {150ull * 1024 * 1024, u"150Mo"_qs},
      {3ull << 30, u"3,00Go"_qs},
      {1ull << 40, u"1,00To"_qs},
      {2048ull << 40, u"2048To"_qs},
  };
  for (const auto& [taille, attendu] : cas) EXPECT_EQ(TFile::TailleEnChaine(taille), attendu) << taille;
}

class FichiersTemporaires : public testing::Test {
 protected:
  test::TRacinesTemporaires racines_;
};

// Six candidates, then the failure; the generator gives names already taken.
TEST_F(FichiersTemporaires, SixEssaisPuisEchec) {
  const QString dossier = racines_.SousDossier(u"t"_qs);
  int appels = 0;
  const auto generateur = [&] { return u"{G%1}"_qs.arg(++appels); };
  // Takes x_{G1}.tmp to x_{G6}.tmp, exactly the names that the generator gives on its first six
  // calls.
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(plateforme::CreerFichierExclusif(dossier + u"/x_{G%1}.tmp"_qs.arg(i), 0600));
  try {
    TFile::GetNomFichierTemporaire(dossier, u"x"_qs, u".tmp"_qs, generateur);
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Création fichier temporaire impossible"_qs);
  }
  // The count proves that the function stops after six names; with a seventh it would have found a
  // free one.
  EXPECT_EQ(appels, 6);
  appels = 0;
  EXPECT_THROW(TFile::CreerFichierTemporaire(dossier, u"x"_qs, u".tmp"_qs, generateur), Exception);
  EXPECT_EQ(appels, 6);
  // A seventh name is free: the fifth try of a generator that starts at 2 finds {G7}.
  appels = 2;
  // The counter rises before use, so the names tried are G3, G4, G5 and G6, which are taken, then
  // G7.
  EXPECT_EQ(TFile::GetNomFichierTemporaire(dossier, u"x"_qs, u".tmp"_qs, generateur), dossier + u"/x_{G7}.tmp"_qs);
}

TEST_F(FichiersTemporaires, CreationExclusivePrivee) {
  // An empty folder stands for the temporary folder.
  const QString chemin = TFile::CreerFichierTemporaire(QString(), u"Export"_qs, u".csv"_qs);
  EXPECT_TRUE(chemin.startsWith(racines_.Racine() + u"/tmp/Export_{"_qs)) << chemin.toStdString();
  EXPECT_TRUE(chemin.endsWith(u"}.csv"_qs));
  // The generated part is 38 characters long, the length of a GUID with its hyphens and braces.
  EXPECT_EQ(chemin.size(), (racines_.Racine() + u"/tmp/Export_.csv"_qs).size() + 38);
  struct stat s {};
  ASSERT_EQ(stat(QFile::encodeName(chemin).constData(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
  EXPECT_EQ(s.st_size, 0);
  // A dangling link takes its name: the next candidate is used.
  const QString dossier = racines_.SousDossier(u"l"_qs);
  ASSERT_TRUE(QFile::link(dossier + u"/cible"_qs, dossier + u"/y_{A}"_qs));
  int n = 0;
  const QString cree =
      TFile::CreerFichierTemporaire(dossier, u"y"_qs, QString(), [&] { return n++ ? u"{B}"_qs : u"{A}"_qs; });
  EXPECT_EQ(cree, dossier + u"/y_{B}"_qs);
  // Creating through the link would have made its target; its absence shows that the link itself
  // counted as a taken name.
  EXPECT_FALSE(QFile::exists(dossier + u"/cible"_qs));
}

TEST_F(FichiersTemporaires, DateEtTailleDuPremierCorrespondant) {
  const QString dossier = racines_.SousDossier(u"d"_qs);
  for (const char* nom : {"b.log", "a.log", "c.txt"}) {
    QFile f(dossier + u'/' + QString::fromLatin1(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The size is the character code of the first letter, 97 for a.log and 98 for b.log, so a size
    // tells which file was matched. b.log is created first, so creation order would give the other
    // answer.
    f.write(QByteArray(static_cast<int>(nom[0]), 'x'));
  }
  // 2024-03-05 10:30:00 UTC, 11:30 in Paris.
  const uint64_t fileTime = 133'541'082'000'000'000ull;
  ASSERT_TRUE(plateforme::ModifierDateEcriture(dossier + u"/a.log"_qs, fileTime));
  EXPECT_EQ(TFile::GetSize(dossier + u"/*.log"_qs), 'a');
  EXPECT_EQ(TFile::GetSize(dossier + u"/c.txt"_qs), 'c');
  EXPECT_EQ(TFile::LastWriteFileTime(dossier + u"/*.log"_qs), fileTime);
  // Times are counted in days, so the tolerance is about a tenth of a millisecond.
  EXPECT_NEAR(TFile::LastWriteTime(dossier + u"/a.log"_qs), EncodeDate(2024, 3, 5) + EncodeTime(11, 30, 0, 0), 1e-9);
  // No match gives 0, not an exception, for the size as for the date.
  EXPECT_EQ(TFile::GetSize(dossier + u"/*.dat"_qs), 0);
  EXPECT_EQ(TFile::LastWriteTime(dossier + u"/absent"_qs), 0);
}

TEST_F(FichiersTemporaires, DroitReelDEcrire) {
  const QString dossier = racines_.SousDossier(u"w"_qs);
  EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(dossier));
  // Whatever the check does to try the folder, it must leave nothing behind.
  EXPECT_TRUE(QDir(dossier).isEmpty());
  EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(dossier + u"/absent"_qs));
}

}  // namespace
}  // namespace orvane
