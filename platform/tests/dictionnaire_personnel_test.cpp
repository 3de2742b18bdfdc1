/*
 * Checks the personal dictionary format, from bytes to header, words and encoding and back, and
 * the path where such files are kept. Reading takes the encoding from the byte order mark; without
 * one the text is UTF-8, or Latin-1 when the bytes are not valid UTF-8. Writing follows the
 * encoding held in the structure, so a file that is read and saved keeps its own.
 */
#include "platform/dossiers/dictionnaire_personnel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace orvane::plateforme {
namespace {

TEST(DictionnairePersonnel, LectureSelonMarqueFinsDeLigneEtEntete) {
  using E = TEncodageDictionnaire;
  struct Cas {
    const char* nom;
    QByteArray octets;
    // The first line that is not blank, kept whole, if it has #LID in it. After a word, such a
    // line is read as a word.
    QString entete;
    QStringList mots;
    E encodage;
  };
  // The UTF-16 arrays are given a length because their bytes include zeros, where the constructor
  // would otherwise stop. For "UTF-16 BE" it is the mark plus three units, 2 + 3 × 2 = 8.
  const std::vector<Cas> cas = {
      {"empty", QByteArray(), QString(), {}, E::Utf8},
      {"UTF-8 line ends",
       QByteArray("un\r\ndeux\rtrois\nquatre"),
       QString(),
       {"un", "deux", "trois", "quatre"},
       E::Utf8},
      {"UTF-8 mark", QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n"), QString(), {u"été"_qs}, E::Utf8Marque},
      {"UTF-16 LE",
       QByteArray("\xFF\xFE#\0L\0I\0D\0\r\0\n\0\xE9\0t\0\xE9\0\r\0\n\0", 20),
       u"#LID"_qs,
       {u"été"_qs},
       E::Utf16LE},
      {"UTF-16 BE", QByteArray("\xFE\xFF\0a\0\n\0b", 8), QString(), {"a", "b"}, E::Utf16BE},
      {"Latin-1", QByteArray("\xE9t\xE9\r\n"), QString(), {u"été"_qs}, E::Latin1},
      {"header anywhere on the first line",
       QByteArray("x #LID 1036 y\r\nmot\r\n"),
       u"x #LID 1036 y"_qs,
       {"mot"},
       E::Utf8},
      {"header only first", QByteArray("mot\r\n#LID 1036\r\n"), QString(), {"mot", "#LID 1036"}, E::Utf8},
      {"header after blank lines", QByteArray("\r\n \r\n#LID 1036\r\nmot"), u"#LID 1036"_qs, {"mot"}, E::Utf8},
      {"blank lines are no words", QByteArray("\r\n\r\nun\r\n  \r\ndeux\r\n\r\n"), QString(), {"un", "deux"}, E::Utf8},
  };
  for (const Cas& c : cas) {
    const TFichierDictionnaire f = LireFichierDictionnaire(c.octets);
    EXPECT_EQ(f.Entete, c.entete) << c.nom;
    EXPECT_EQ(f.Mots, c.mots) << c.nom;
    EXPECT_EQ(f.Encodage, c.encodage) << c.nom;
  }
}

TEST(DictionnairePersonnel, EcritureDansLEncodageLu) {
  TFichierDictionnaire f;
  f.Mots = {u"un"_qs, u"été"_qs};
  // Encodage is still at its default here, which writes UTF-8 without a mark.
  EXPECT_EQ(EcrireFichierDictionnaire(f), QByteArray("un\r\n\xC3\xA9t\xC3\xA9\r\n")) << "no header line without header";
  f.Entete = u"#LID 1036"_qs;
  f.Encodage = TEncodageDictionnaire::Utf8Marque;
  EXPECT_EQ(EcrireFichierDictionnaire(f), QByteArray("\xEF\xBB\xBF#LID 1036\r\nun\r\n\xC3\xA9t\xC3\xA9\r\n"));
  // The é is what tells the two encodings without a mark apart: written as the single byte E9 it
  // is not valid UTF-8. With ASCII words only, the Latin-1 file would read back as Utf8.
  for (const TEncodageDictionnaire e : {TEncodageDictionnaire::Utf16LE, TEncodageDictionnaire::Utf16BE,
                                        TEncodageDictionnaire::Latin1, TEncodageDictionnaire::Utf8}) {
    f.Encodage = e;
    const TFichierDictionnaire relu = LireFichierDictionnaire(EcrireFichierDictionnaire(f));
    EXPECT_EQ(relu.Encodage, e);
    EXPECT_EQ(relu.Entete, f.Entete);
    EXPECT_EQ(relu.Mots, f.Mots);
    // Read and written again, nothing grows.
    EXPECT_EQ(EcrireFichierDictionnaire(relu), EcrireFichierDictionnaire(f));
  }
  // A word outside Latin-1 moves a Latin-1 file to UTF-8 rather than lose it.
  f.Encodage = TEncodageDictionnaire::Latin1;
  // œ is U+0153, above the U+00FF limit of Latin-1. The file then gets a mark, so it reads back as
  // Utf8Marque and not Utf8.
  f.Mots.append(u"œuvre"_qs);
  const TFichierDictionnaire relu = LireFichierDictionnaire(EcrireFichierDictionnaire(f));
  EXPECT_EQ(relu.Encodage, TEncodageDictionnaire::Utf8Marque);
  EXPECT_EQ(relu.Mots.last(), u"œuvre"_qs);
}

TEST(DictionnairePersonnel, RacineSousLesDonneesDeLUtilisateur) {
  // The environment belongs to the whole process, so the old value is put back at the end. A
  // variable that was unset or empty ends up unset, as qgetenv gives an empty array for both.
  const QByteArray ancien = qgetenv("XDG_DATA_HOME");
  setenv("XDG_DATA_HOME", "/tmp/donnees_essai", 1);
  EXPECT_EQ(RacineDictionnairesPersonnels(), u"/tmp/donnees_essai/Orvane/Spelling/"_qs);
  EXPECT_EQ(CheminDictionnairePersonnel(u"fr-FR"_qs), u"/tmp/donnees_essai/Orvane/Spelling/fr-FR/default.dic"_qs);
  if (ancien.isEmpty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", ancien.constData(), 1);
}

}  // namespace
}  // namespace orvane::plateforme
