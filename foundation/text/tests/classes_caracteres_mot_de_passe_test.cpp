/*
 * Exercises the drawing of random strings from character classes and the check of a string against
 * such classes. Because a draw has no fixed result, the tests repeat it and assert properties:
 * length, alphabet, absence of duplicates and number of characters per class. The three helpers
 * below measure those properties, and failures print the drawn string where that helps. The check
 * itself is driven by a table of fixed strings, and a last test passes fresh draws to it so that
 * both sides must agree on the classes.
 */
#include "foundation/text/classes_caracteres_mot_de_passe.h"

#include <QSet>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// An empty string passes, so the tests check the size separately.
bool SeulementDans(const QString& s, QStringView table) {
  for (QChar c : s)
    if (!table.contains(c)) return false;
  return true;
}

// Counts positions, not distinct characters: "2a2" against the digits gives 2.
int Compter(const QString& s, QStringView table) {
  int n = 0;
  for (QChar c : s)
    if (table.contains(c)) ++n;
  return n;
}

// The set keeps one entry per distinct character, so the sizes match only without a repetition:
// "aba" leaves 2 entries for 3 characters. Case matters here, so "aA" has no duplicate.
bool SansDoublon(const QString& s) {
  QSet<QChar> vus;
  for (QChar c : s)
    if (!vus.contains(c)) vus.insert(c);
  return vus.size() == s.size();
}

// Repetitions per property, since a single random draw could satisfy it by luck.
constexpr int kTirages = 100;

TEST(ClassesCaracteresMotDePasse, SansClasseObligatoire) {
  for (int i = 0; i < kTirages; ++i) {
    const QString s = TCustomCodage::GetRandomString(8, false, {tcNum}, {});
    EXPECT_EQ(s.size(), 8);
    EXPECT_TRUE(SeulementDans(s, u"23456789")) << s.toStdString();
  }
  // Letters and lower-case letters overlap: without repetition each is drawn once.
  for (int i = 0; i < kTirages; ++i) {
    // Both classes together must still hold 40 distinct characters once their overlap is removed,
    // otherwise the draw would throw as in ReserveInsuffisante.
    const QString s = TCustomCodage::GetRandomString(40, true, {tcLet, tcMin}, {});
    EXPECT_EQ(s.size(), 40);
    EXPECT_TRUE(SansDoublon(s)) << s.toStdString();
  }
  // One long draw over the five classes: with 500 characters, a look-alike such as 0 and O present
  // in a table would very probably show up.
  const QString tout = TCustomCodage::GetRandomString(500, false, {tcNum, tcLet, tcMin, tcMaj, tcSpe}, {});
  for (QChar confus : u"01OoIilL") EXPECT_FALSE(tout.contains(confus)) << QString(confus).toStdString();
  // A length of zero is answered with an empty string even without a class, whereas a length of 1
  // without a class throws.
  EXPECT_EQ(TCustomCodage::GetRandomString(0, true, {}, {}), QString());
}

TEST(ClassesCaracteresMotDePasse, ReserveInsuffisante) {
  // The message repeats the requested length, here 9.
  const QString attendu = u"Les classes de caractères possibles ne permettent pas de tirer 9 caractères"_qs;
  try {
    // The digits 2 to 9 give 8 characters, so 9 without repetition cannot be met. The last line of
    // this test shows that 8, the exact size of the class, is still accepted.
    TCustomCodage::GetRandomString(9, true, {tcNum}, {});
    ADD_FAILURE() << "no exception";
  } catch (const EArgumentException& e) {
    EXPECT_EQ(e.Message(), attendu);
  }
  // Allowing repetitions does not help when there is nothing to draw from.
  EXPECT_THROW(TCustomCodage::GetRandomString(1, false, {}, {}), EArgumentException);
  EXPECT_EQ(TCustomCodage::GetRandomString(8, true, {tcNum}, {}).size(), 8);
}

TEST(ClassesCaracteresMotDePasse, ClassesObligatoires) {
  for (int i = 0; i < kTirages; ++i) {
    // The length equals the number of obligatory classes, so each one supplies a single character,
    // in the order of the list: the digit first, the capital second. No shuffling is expected
    // here.
    const QString s = TCustomCodage::GetRandomString(2, false, {}, {tcNum, tcMaj});
    // Stops the test on a wrong size, because s[0] and s[1] are read next.
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(QStringView(u"23456789").contains(s[0])) << s.toStdString();
    EXPECT_TRUE(QStringView(u"ABCDEFGHJKMNPQRSTUVWXYZ").contains(s[1])) << s.toStdString();
  }
  // The only obligatory class runs out after its 8 distinct digits.
  for (int i = 0; i < kTirages; ++i) {
    // Exhausting an obligatory class shortens the result instead of throwing: 10 characters are
    // asked for and 8 come back. This differs from the possible classes, where the same shortage
    // raises EArgumentException.
    const QString s = TCustomCodage::GetRandomString(10, true, {}, {tcNum});
    EXPECT_EQ(s.size(), 8);
    EXPECT_TRUE(SeulementDans(s, u"23456789"));
    EXPECT_TRUE(SansDoublon(s)) << s.toStdString();
  }
  for (int i = 0; i < kTirages; ++i) {
    // The length exceeds the number of obligatory classes, so only a minimum of one character from
    // each of the three can be asserted.
    const QString s = TCustomCodage::GetRandomString(12, false, {tcMin}, {tcNum, tcMaj, tcSpe});
    ASSERT_EQ(s.size(), 12);
    EXPECT_GE(Compter(s, TCustomCodage::CaracteresTirage(tcNum)), 1) << s.toStdString();
    EXPECT_GE(Compter(s, TCustomCodage::CaracteresTirage(tcMaj)), 1) << s.toStdString();
    EXPECT_GE(Compter(s, TCustomCodage::CaracteresTirage(tcSpe)), 1) << s.toStdString();
  }
}

TEST(ClassesCaracteresMotDePasse, LimitesDOccurrences) {
  TypeOccurences limites = OccurencesSansLimite;
  // An upper bound for the draw: two digits at most, although the class is obligatory and
  // therefore present in the pool.
  limites[tcNum] = 2;
  // Zero excludes the class altogether, even though the draw below lists it among the possible
  // ones.
  limites[tcSpe] = 0;
  for (int i = 0; i < kTirages; ++i) {
    const QString s = TCustomCodage::GetRandomString(10, true, {tcMin, tcSpe}, {tcNum, tcMaj}, limites);
    // The limits must not shorten the string: the other classes make up the 10 characters.
    EXPECT_EQ(s.size(), 10);
    EXPECT_LE(Compter(s, u"23456789"), 2) << s.toStdString();
    EXPECT_EQ(Compter(s, TCustomCodage::CaracteresTirage(tcSpe)), 0) << s.toStdString();
    EXPECT_TRUE(SansDoublon(s)) << s.toStdString();
  }
}

// One row of the check's table: the arguments first, then the four outputs expected from them.
struct CasVerification {
  const char* nom;
  QString chaine;
  int32_t minimum;
  bool sansRepetition;
  TypesPwdChar obligatoires;
  // The type that gives upper bounds to a draw gives lower bounds here: with a minimum of 2
  // digits, one digit is reported as missing while two or three are accepted.
  TypeOccurences occurencesMin;
  TypesPwdChar manquants;
  bool tropCourt, repetitions, chaines;
};

TEST(ClassesCaracteresMotDePasse, Verification) {
  TypeOccurences deuxChiffres = OccurencesSansLimite;
  deuxChiffres[tcNum] = 2;
  TypeOccurences uneMajuscule = OccurencesSansLimite;
  uneMajuscule[tcMaj] = 1;
  // Forbidden strings are matched whole and without regard to case: "azerty12" is rejected because
  // of "AZERTY12", but "xazerty12" passes.
  const QStringList interdites = {u"AZERTY12"_qs, u"Motdepasse"_qs};
  // Two rules are easy to miss in these rows: an accented letter such as é counts as a special
  // character, and a minimum makes a class required even when the obligatory set is empty.
  const CasVerification cas[] = {
      {"trop court", u"Abc1"_qs, 8, false, {tcNum, tcMaj}, OccurencesSansLimite, {}, true, false, false},
      {"sans chiffre", u"Abcdefgh"_qs, 8, false, {tcNum, tcMaj}, OccurencesSansLimite, {tcNum}, false, false, false},
      {"conforme", u"Abcdefg1"_qs, 8, false, {tcNum, tcMaj}, OccurencesSansLimite, {}, false, false, false},
      {"minuscules comptent comme lettres",
       u"abcdefg1"_qs,
       8,
       false,
       {tcLet, tcMin},
       OccurencesSansLimite,
       {},
       false,
       false,
       false},
      {"caractere special", u"Abcdef1é"_qs, 8, false, {tcSpe}, OccurencesSansLimite, {}, false, false, false},
      {"sans caractere special", u"Abcdef1e"_qs, 8, false, {tcSpe}, OccurencesSansLimite, {tcSpe}, false, false, false},
      {"un chiffre sur deux", u"Abcdefg1"_qs, 8, false, {tcMaj}, deuxChiffres, {tcNum}, false, false, false},
      {"deux chiffres", u"Abcdef12"_qs, 8, false, {tcMaj}, deuxChiffres, {}, false, false, false},
      {"trois chiffres", u"Abcde123"_qs, 8, false, {tcMaj}, deuxChiffres, {}, false, false, false},
      {"minimum sans obligatoire", u"abcdefgh"_qs, 8, false, {}, uneMajuscule, {tcMaj}, false, false, false},
      {"repetition", u"abcdefga"_qs, 8, true, {}, OccurencesSansLimite, {}, false, true, false},
      {"repetition permise", u"abcdefga"_qs, 8, false, {}, OccurencesSansLimite, {}, false, false, false},
      {"interdite a la casse pres", u"azerty12"_qs, 8, false, {}, OccurencesSansLimite, {}, false, false, true},
      {"contient une interdite", u"xazerty12"_qs, 8, false, {}, OccurencesSansLimite, {}, false, false, false},
  };
  for (const auto& c : cas) {
    // The outputs start with values that differ from what most rows expect, tcLet being expected
    // by none, so a result left unwritten is noticed.
    TypesPwdChar manquants{tcLet};
    bool tropCourt = true, repetitions = true, chaines = true;
    const bool ok = TCustomCodage::VerifierString(c.chaine, c.minimum, c.sansRepetition, c.obligatoires, interdites,
                                                  c.occurencesMin, manquants, tropCourt, repetitions, chaines);
    EXPECT_EQ(manquants, c.manquants) << c.nom;
    EXPECT_EQ(tropCourt, c.tropCourt) << c.nom;
    EXPECT_EQ(repetitions, c.repetitions) << c.nom;
    EXPECT_EQ(chaines, c.chaines) << c.nom;
    // The return value must be true exactly when no class is missing and the three flags are
    // false.
    EXPECT_EQ(ok, c.manquants.EstVide() && !c.tropCourt && !c.repetitions && !c.chaines) << c.nom;
  }
}

TEST(ClassesCaracteresMotDePasse, UnTirageSatisfaitSaVerification) {
  for (int i = 0; i < kTirages; ++i) {
    const QString s = TCustomCodage::GetRandomString(12, true, {tcLet}, {tcNum, tcMaj, tcMin});
    TypesPwdChar manquants;
    bool tropCourt, repetitions, chaines;
    // The minimum length equals the length asked of the draw, so a string shortened by an
    // exhausted class would be refused here.
    EXPECT_TRUE(TCustomCodage::VerifierString(s, 12, true, {tcNum, tcMaj, tcMin}, {}, OccurencesSansLimite, manquants,
                                              tropCourt, repetitions, chaines))
        << s.toStdString();
  }
}

}  // namespace
}  // namespace orvane
