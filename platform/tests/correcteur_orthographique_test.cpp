/*
 * Runs the spell checker over a small test dictionary, from the choice of a language to checking,
 * suggesting, ignoring and adding words. The fixture sets the dictionary folders before each test
 * and clears them afterwards, so checkers are made while that setting holds. Personal words go to
 * a file in a temporary folder; the last test makes new checkers on that file to see what lasts
 * beyond one object.
 */
#include "platform/dossiers/correcteur_orthographique.h"

#include "platform/dossiers/dictionnaire_personnel.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace orvane::plateforme {
namespace {

// The engine over the tests' own tiny dictionary (zz_ZZ), never the system's.
class CorrecteurOrthographique : public ::testing::Test {
 protected:
  // The folder list lives outside the fixture, so it has to be set before EstSupportee or Creer is
  // called, and emptied so that it does not carry over to later tests.
  void SetUp() override { FixerDossiersDictionnaires({QStringLiteral(OV_DICTIONNAIRES_ESSAI)}); }
  void TearDown() override { FixerDossiersDictionnaires({}); }
  QString Chemin(const QString& nom) const { return dossier_.filePath(nom); }
  // A file that cannot be opened gives an empty array, so the comparison with the expected bytes
  // fails.
  static QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dossier_;
};

TEST_F(CorrecteurOrthographique, LanguesSupportees) {
  EXPECT_TRUE(TCorrecteurOrthographique::EstSupportee(u"zz-ZZ"_qs));
  EXPECT_TRUE(TCorrecteurOrthographique::EstSupportee(u"ZZ-zz"_qs)) << "without case";
  // The last two hold a slash: a language must not work as a path to the dictionary.
  for (const QString& langue : {u"zz"_qs, u"qq-QQ"_qs, QString(), u"../zz_ZZ"_qs, u"zz/ZZ"_qs})
    EXPECT_FALSE(TCorrecteurOrthographique::EstSupportee(langue)) << langue.toStdString();
  EXPECT_EQ(TCorrecteurOrthographique::Creer(u"qq-QQ"_qs, QString()), nullptr);
}

TEST_F(CorrecteurOrthographique, FautesEtMotsRepetes) {
  auto correcteur = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, QString());
  ASSERT_NE(correcteur, nullptr);
  using A = TActionCorrective;
  struct Cas {
    QString texte;
    // Start, length and action, counted in UTF-16 units of the QString. In "le chta dort" the word
    // starts at 3 and runs for 4; the emoji takes two units, so after it and a space chta starts
    // at 3 as well.
    std::vector<TErreurOrthographe> attendu;
  };
  // A repeat is found across a line break but not across a comma, and the second copy is the one
  // reported. For an unknown word said twice, the second copy gets Supprimer instead of
  // Suggestions.
  const std::vector<Cas> cas = {
      {u"le chat dort"_qs, {}},
      {u"le chta dort"_qs, {{3, 4, A::Suggestions}}},
      {u"   le chta"_qs, {{6, 4, A::Suggestions}}},
      {u"le le chat"_qs, {{3, 2, A::Supprimer}}},
      {u"Le le chat"_qs, {{3, 2, A::Supprimer}}},
      {u"le chat\nchat dort"_qs, {{8, 4, A::Supprimer}}},
      {u"le chat, chat dort"_qs, {}},
      {u"chat 123 dort 4x4"_qs, {}},
      {u"zorglub zorglub"_qs, {{0, 7, A::Suggestions}, {8, 7, A::Supprimer}}},
      {u"la maison est grande, été"_qs, {}},
      {u"\U0001F600 chta"_qs, {{3, 4, A::Suggestions}}},
  };
  for (const Cas& c : cas) EXPECT_EQ(correcteur->VerificationComplete(c.texte), c.attendu) << c.texte.toStdString();
}

TEST_F(CorrecteurOrthographique, SuggestionsEtMotsIgnores) {
  auto correcteur = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, QString());
  ASSERT_NE(correcteur, nullptr);
  EXPECT_TRUE(correcteur->Suggerer(u"chta"_qs).contains(u"chat"_qs));
  EXPECT_TRUE(correcteur->Suggerer(u"chat"_qs).isEmpty()) << "a correct word";
  EXPECT_TRUE(correcteur->Suggerer(u" "_qs).isEmpty());
  correcteur->Ignorer(u"chta"_qs);
  EXPECT_TRUE(correcteur->VerificationComplete(u"le chta"_qs).empty());
  auto autre = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, QString());
  EXPECT_EQ(autre->VerificationComplete(u"le chta"_qs).size(), 1u) << "ignored by that checker only";
}

TEST_F(CorrecteurOrthographique, AjoutAuDictionnairePersonnel) {
  const QString chemin = Chemin(u"zz-ZZ/default.dic"_qs);
  auto correcteur = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, chemin);
  ASSERT_NE(correcteur, nullptr);
  // The word must be an error first, or the empty result after Ajouter would prove nothing.
  ASSERT_EQ(correcteur->VerificationComplete(u"Orvane"_qs).size(), 1u);
  EXPECT_TRUE(correcteur->Ajouter(u" Orvane "_qs));
  EXPECT_TRUE(correcteur->VerificationComplete(u"Orvane"_qs).empty());
  EXPECT_EQ(Lire(chemin), QByteArray("Orvane\r\n")) << "the folder and the file made";
  // A duplicate still returns true although nothing is written.
  EXPECT_TRUE(correcteur->Ajouter(u"orvane"_qs));
  EXPECT_EQ(Lire(chemin), QByteArray("Orvane\r\n")) << "once, without case";
  // A new checker reads the file; a header and the encoding stay.
  auto suivant = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, chemin);
  EXPECT_TRUE(suivant->VerificationComplete(u"Orvane"_qs).empty());
  TFichierDictionnaire entete;
  entete.Entete = u"#LID 1036"_qs;
  entete.Mots = {u"Tremline"_qs};
  entete.Encodage = TEncodageDictionnaire::Utf16LE;
  QFile f(chemin);
  // WriteOnly truncates the file, so Orvane is gone and the later Ajouter has to append it after
  // Tremline.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(EcrireFichierDictionnaire(entete));
  // Closing flushes the buffered bytes, which the next checker needs to find on disk.
  f.close();
  auto troisieme = TCorrecteurOrthographique::Creer(u"zz-ZZ"_qs, chemin);
  EXPECT_TRUE(troisieme->VerificationComplete(u"Tremline"_qs).empty());
  EXPECT_FALSE(troisieme->VerificationComplete(u"#LID"_qs).empty()) << "the header is no word";
  EXPECT_TRUE(troisieme->Ajouter(u"Orvane"_qs));
  const TFichierDictionnaire relu = LireFichierDictionnaire(Lire(chemin));
  EXPECT_EQ(relu.Entete, u"#LID 1036"_qs);
  EXPECT_EQ(relu.Mots, (QStringList{u"Tremline"_qs, u"Orvane"_qs}));
  EXPECT_EQ(relu.Encodage, TEncodageDictionnaire::Utf16LE);
}

}  // namespace
}  // namespace orvane::plateforme
