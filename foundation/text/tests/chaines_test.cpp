/*
 * Checks the string helpers: searching from the end, splitting and joining, escaping, line breaks
 * and wrapping, digit grouping, byte search and address formatting. Most tests run a table of
 * cases through one function, and the case's nom is printed on failure to tell which row broke.
 * The tests share no state, but the one on digit grouping depends on the program's default locale
 * and the one on addresses on the program's file name.
 */
#include "foundation/text/chaines.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdint>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// Positions here count from 1, and 0 means not found. A limit of 0, or one beyond the text,
// searches the whole text.
TEST(Chaines, RecherchesDepuisLaFin) {
  struct Cas {
    const char* nom;
    QString s;
    QString t;
    qsizetype limite;
    qsizetype attendu;
  };
  // The slashes of a/b/c are at 2 and 4: limit 3 leaves only the first, while limit 4 still
  // includes the second. The loop below reads s[0], so s must not be empty in this table.
  const std::vector<Cas> caracteres = {
      {"dernier", u"/"_qs, u"a/b/c"_qs, 0, 4},
      {"limite", u"/"_qs, u"a/b/c"_qs, 3, 2},
      {"limite sur le caractere", u"/"_qs, u"a/b/c"_qs, 4, 4},
      {"limite hors du texte", u"/"_qs, u"a/b/c"_qs, 9, 4},
      {"absent", u"x"_qs, u"a/b/c"_qs, 0, 0},
      {"absent avant la limite", u"/"_qs, u"ab/c"_qs, 2, 0},
  };
  for (const Cas& c : caracteres) EXPECT_EQ(DernierePositionCaractere(c.s[0], c.t, c.limite), c.attendu) << c.nom;

  // In abxabyab, ab starts at 1, 4 and 7. The limit bounds where a match starts, not where it
  // ends: with limit 1 the match at 1 counts although it runs on to 2.
  const std::vector<Cas> chaines = {
      {"derniere", u"ab"_qs, u"abxabyab"_qs, 0, 7},
      {"limite", u"ab"_qs, u"abxabyab"_qs, 6, 4},
      {"limite au debut", u"ab"_qs, u"abxabyab"_qs, 1, 1},
      {"limite trop grande", u"ab"_qs, u"abxabyab"_qs, 50, 7},
      {"plus longue que le texte", u"abc"_qs, u"ab"_qs, 0, 0},
      {"vide", QString(), u"ab"_qs, 0, 0},
      {"absente", u"zz"_qs, u"abxab"_qs, 0, 0},
  };
  for (const Cas& c : chaines) EXPECT_EQ(DernierePositionChaine(c.s, c.t, c.limite), c.attendu) << c.nom;

  EXPECT_TRUE(ContientCaractere(u'é', u"élève"_qs));
  // The comparison is exact: e is found neither in the capital E nor in the accented letters.
  EXPECT_FALSE(ContientCaractere(u'e', u"ÉLÈVE"_qs));
}

TEST(Chaines, ExtraireEtAjouter) {
  struct Cas {
    const char* nom;
    QString texte;
    QString separateur;
    QString partie;
    QString reste;
  };
  // The separator is consumed and kept in neither half, so abc and abc followed by a separator
  // would both leave an empty rest.
  const std::vector<Cas> cas = {
      {"premier", u"a,b,c"_qs, u","_qs, u"a"_qs, u"b,c"_qs},
      {"separateur en tete", u",b"_qs, u","_qs, QString(), u"b"_qs},
      {"sans separateur", u"abc"_qs, u","_qs, u"abc"_qs, QString()},
      {"vide", QString(), u","_qs, QString(), QString()},
      {"separateur final", u"a,"_qs, u","_qs, u"a"_qs, QString()},
  };
  for (const Cas& c : cas) {
    // A leftover value, so that the cases expecting an empty part prove that it is overwritten.
    QString partie = u"ancien"_qs;
    QString reste = c.texte;
    ExtraireJusquAuSeparateur(partie, reste, c.separateur[0]);
    EXPECT_EQ(partie, c.partie) << c.nom;
    EXPECT_EQ(reste, c.reste) << c.nom;
  }

  QString reste = u"un::deux::trois"_qs;
  QString partie;
  ExtraireJusquAChaine(partie, reste, u"::");
  EXPECT_EQ(partie, u"un"_qs);
  EXPECT_EQ(reste, u"deux::trois"_qs);
  // A single colon is not the separator, so the whole text moves to partie.
  reste = u"un:deux"_qs;
  ExtraireJusquAChaine(partie, reste, u"::");
  EXPECT_EQ(partie, u"un:deux"_qs);
  EXPECT_TRUE(reste.isEmpty());

  // The separator goes between items only: the first addition to an empty text brings none.
  QString t;
  AjouterAvecSeparateur(t, u"a", u", ");
  AjouterAvecSeparateur(t, u"b", u", ");
  EXPECT_EQ(t, u"a, b"_qs);
  QString lignes;
  AjouterLigne(lignes, u"un");
  AjouterLigne(lignes, u"deux");
  EXPECT_EQ(lignes, u"un\r\ndeux"_qs);

  QString s = u"a-b_c-d"_qs;
  SupprimerCaracteres(s, u"-_");
  EXPECT_EQ(s, u"abcd"_qs);
}

TEST(Chaines, DecouperChaine) {
  struct Cas {
    const char* nom;
    QString texte;
    QString separateur;
    int maximum;
    bool nettoyer;
    QStringList attendu;
  };
  // The maximum counts the pieces and the last one keeps the rest unsplit: a,b,c with 2 gives a
  // and b,c. A negative maximum means no limit, 0 gives no piece at all, and an empty text still
  // gives one empty piece. Cleaning trims the ends of each piece, so b ; c keeps its inner blanks,
  // and it leaves no-break spaces in place.
  const std::vector<Cas> cas = {
      {"maximum 2", u"a,b,c"_qs, u","_qs, 2, false, {u"a"_qs, u"b,c"_qs}},
      {"sans limite", u"a,b,c"_qs, u","_qs, -1, false, {u"a"_qs, u"b"_qs, u"c"_qs}},
      {"maximum 1", u"a,b,c"_qs, u","_qs, 1, false, {u"a,b,c"_qs}},
      {"maximum 0", u"a,b,c"_qs, u","_qs, 0, false, {}},
      {"maximum au-dela", u"a,b"_qs, u","_qs, 5, false, {u"a"_qs, u"b"_qs}},
      {"separateur final", u"a,b,"_qs, u","_qs, -1, false, {u"a"_qs, u"b"_qs, QString()}},
      {"texte vide", QString(), u","_qs, -1, false, {QString()}},
      {"separateur vide", u"a,b"_qs, QString(), -1, false, {u"a,b"_qs}},
      {"separateur long", u"a<>b<>c"_qs, u"<>"_qs, -1, false, {u"a"_qs, u"b"_qs, u"c"_qs}},
      {"nettoyage", u" a \t;\r\nb ; "_qs, u";"_qs, -1, true, {u"a"_qs, u"b"_qs, QString()}},
      {"nettoyage du reste", u" a ; b ; c "_qs, u";"_qs, 2, true, {u"a"_qs, u"b ; c"_qs}},
      {"espace insecable garde", u"\u00A0a\u00A0"_qs, u";"_qs, -1, true, {u"\u00A0a\u00A0"_qs}},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecouperChaine(c.texte, c.separateur, c.maximum, c.nettoyer), c.attendu) << c.nom;
}

// The last argument asks for a case-sensitive comparison. When it is false, the prefix is returned
// as the first text writes it: ÉCOLE, not école.
TEST(Chaines, PrefixeCommun) {
  EXPECT_EQ(PrefixeCommun(u"Dossier/Fichier", u"Dossier/Fin", true), u"Dossier/Fi"_qs);
  EXPECT_EQ(PrefixeCommun(u"ÉCOLE", u"école", true), QString());
  EXPECT_EQ(PrefixeCommun(u"ÉCOLE", u"écoles", false), u"ÉCOLE"_qs);
  EXPECT_EQ(PrefixeCommun(u"abc", u"", false), QString());
}

TEST(Chaines, EchappementAllerRetour) {
  struct Cas {
    const char* nom;
    QStringList elements;
    QString texte;
  };
  // Each element is followed by a separator, the last one included. That is what tells two empty
  // elements (;;) from none (an empty text). Separators and escapes inside an element are preceded
  // by the escape: x# becomes x## and then its separator.
  const std::vector<Cas> cas = {
      {"separateur dans un element", {u"a;b"_qs, u"c"_qs}, u"a#;b;c;"_qs},
      {"echappement dans un element", {u"a#b"_qs}, u"a##b;"_qs},
      {"elements vides", {QString(), QString()}, u";;"_qs},
      {"aucun element", {}, QString()},
      {"fin par echappement", {u"x#"_qs, u";"_qs}, u"x##;#;;"_qs},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(JoindreAvecEchappement(c.elements, u';', u'#'), c.texte) << c.nom;
    EXPECT_EQ(DecouperAvecEchappement(c.texte, u';', u'#'), c.elements) << c.nom;
  }
  // The separator and escape of the Windows-configuration parameters.
  const QStringList chemins = {u"C:\\Données;2"_qs, u"D:\\"_qs};
  // The second path ends with the escape character itself; it must be doubled, or the separator
  // after it would read as part of the element.
  EXPECT_EQ(DecouperAvecEchappement(JoindreAvecEchappement(chemins, u';', u'\\'), u';', u'\\'), chemins);
}

TEST(Chaines, EchappementTronque) {
  // None of these texts ends with a separator that counts: it is absent in a;b and x, the escape
  // has nothing after it in a#, and the last separator of a;b#; is escaped.
  for (const QString& texte : {u"a;b"_qs, u"a#"_qs, u"a;b#;"_qs, u"x"_qs}) {
    try {
      DecouperAvecEchappement(texte, u';', u'#');
      // Reached only when nothing was thrown.
      ADD_FAILURE() << texte.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Chaîne de caractères tronquée"_qs) << texte.toStdString();
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }
}

TEST(Chaines, FinsDeLigne) {
  struct Cas {
    const char* nom;
    QString texte;
    QString lf;
    QString crlf;
  };
  // A CR followed by LF is one break, but LF followed by CR is two, each converted on its own.
  const std::vector<Cas> cas = {
      {"melange", u"a\rb\nc\r\nd"_qs, u"a\nb\nc\nd"_qs, u"a\r\nb\r\nc\r\nd"_qs},
      {"lf cr donne deux sauts", u"a\n\rb"_qs, u"a\n\nb"_qs, u"a\r\n\r\nb"_qs},
      {"cr final", u"a\r"_qs, u"a\n"_qs, u"a\r\n"_qs},
      {"sans saut", u"abc"_qs, u"abc"_qs, u"abc"_qs},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(AjusterFinsDeLigne(c.texte, TTextLineBreakStyle::tlbsLF), c.lf) << c.nom;
    EXPECT_EQ(AjusterFinsDeLigne(c.texte, TTextLineBreakStyle::tlbsCRLF), c.crlf) << c.nom;
  }
  // The default style is expected to be LF.
  EXPECT_EQ(AjusterFinsDeLigneParDefaut(u"a\r\nb"), u"a\nb"_qs);
}

TEST(Chaines, CouperLignes) {
  struct Cas {
    const char* nom;
    QString texte;
    QString separateur;
    int largeur;
    QString attendu;
  };
  // A line is cut after the last blank within the width, and that blank stays at its end; without
  // a blank the cut falls at the width itself. With width 10, abcde and fghijk each end at their
  // blank, then lmnopqrstu fills 10 characters and vw remains. Breaks already present start the
  // count afresh.
  const std::vector<Cas> cas = {
      // 25 characters, blanks at positions 6 and 13.
      {"coupe apres le blanc", u"abcde fghijk lmnopqrstuvw"_qs, u"|"_qs, 10, u"abcde |fghijk |lmnopqrstu|vw"_qs},
      {"pas plus long", u"court"_qs, u"|"_qs, 5, u"court"_qs},
      {"sans blanc", u"abcdefghij"_qs, u"|"_qs, 4, u"abcd|efgh|ij"_qs},
      {"blanc a la largeur", u"abc defg"_qs, u"|"_qs, 4, u"abc |defg"_qs},
      {"blanc en tete", u" abcdef"_qs, u"|"_qs, 3, u" |abc|def"_qs},
      {"sauts existants gardes", u"un deux\ntrois quatre"_qs, u"\n"_qs, 8, u"un deux\ntrois \nquatre"_qs},
      {"separateur seul", u"ab\n\ncd"_qs, u"\n"_qs, 3, u"ab\n\ncd"_qs},
      {"largeur 1", u"abc"_qs, u"\r\n"_qs, 1, u"a\r\nb\r\nc"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(CouperLignes(c.texte, c.separateur, c.largeur), c.attendu) << c.nom;

  EXPECT_EQ(CouperLignesStyle(u"aa bb", 3, TTextLineBreakStyle::tlbsCRLF), u"aa \r\nbb"_qs);
  EXPECT_EQ(CouperLignesParDefaut(u"aa bb", 3), u"aa \nbb"_qs);
  // The smallest width accepted is 1, as in the last case above.
  EXPECT_THROW(CouperLignes(u"abc", u"\n", 0), EArgumentOutOfRangeException);
  // Long texts are cut without deep recursion.
  const QString long_ = QString(u"mot "_qs).repeated(50000);
  const QString coupe = CouperLignes(long_, u"\n", 8);
  // 200,000 characters at 8 per line make 25,000 lines, hence 24,999 breaks and none after the
  // last line.
  EXPECT_EQ(coupe.count(u'\n'), 24999);
}

TEST(Chaines, SeparateurDesMilliers) {
  // The expected texts are built from the locale's own separator. The two assertions stop the test
  // at once if the default locale does not suit, since each row with a group would then mislead.
  const QString s = QLocale().groupSeparator();
  ASSERT_FALSE(s.isEmpty());
  ASSERT_NE(s, u","_qs);  // the French separator, not the machine's
  struct Cas {
    const char* nom;
    int64_t valeur;
    QString attendu;
  };
  // The minimum needs its own row: its absolute value, one more than the maximum, does not fit in
  // int64_t.
  const std::vector<Cas> cas = {
      {"zero", 0, u"0"_qs},
      {"trois chiffres", 999, u"999"_qs},
      {"quatre chiffres", 1000, u"1"_qs + s + u"000"_qs},
      {"negatif", -1234567, u"-1"_qs + s + u"234"_qs + s + u"567"_qs},
      {"maximum", std::numeric_limits<int64_t>::max(),
       u"9"_qs + s + u"223"_qs + s + u"372"_qs + s + u"036"_qs + s + u"854"_qs + s + u"775"_qs + s + u"807"_qs},
      {"minimum", std::numeric_limits<int64_t>::min(),
       u"-9"_qs + s + u"223"_qs + s + u"372"_qs + s + u"036"_qs + s + u"854"_qs + s + u"775"_qs + s + u"808"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(EntierAvecSeparateurMilliers(c.valeur), c.attendu) << c.nom;
}

// French typography puts a blank before the colon.
TEST(Chaines, DeuxPoints) { EXPECT_EQ(AjouterDeuxPoints(u"Nom"_qs), u"Nom :"_qs); }

// Unlike the text searches above, positions count from 0 and -1 means not found. The first
// occurrence wins: 1, 2 is found at 0 although it comes again at 3.
TEST(Chaines, PositionOctets) {
  const unsigned char tampon[] = {1, 2, 3, 1, 2, 4};
  const unsigned char sequence[] = {1, 2, 4};
  EXPECT_EQ(PositionOctets(sequence, 3, tampon, 6), 3);
  EXPECT_EQ(PositionOctets(sequence, 2, tampon, 6), 0);
  // With 5 bytes the buffer stops before the final 4, so a partial match at its end does not
  // count.
  EXPECT_EQ(PositionOctets(sequence, 3, tampon, 5), -1);
  EXPECT_EQ(PositionOctets(sequence, 3, tampon, 2), -1);  // buffer shorter than the sequence
  EXPECT_EQ(PositionOctets(sequence + 2, 1, tampon, 6), 5);
}

TEST(Chaines, Adresses) {
  // Addresses are written as 16 upper-case digits padded with zeros.
  EXPECT_EQ(AdresseEnHexa(reinterpret_cast<const void*>(0xABCDEF)), u"0000000000ABCDEF"_qs);
  // The flag decides what a null address gives: an empty text, or the 16 zeros.
  EXPECT_EQ(DecrireAdresseCode(nullptr, false), QString());
  EXPECT_EQ(DecrireAdresseCode(nullptr, true), u"0000000000000000"_qs);
  // Code of this test program: its file name, "+" and an offset.
  const QString code = DecrireAdresseCode(reinterpret_cast<const void*>(&AdresseEnHexa), false);
  // The offset changes from build to build, so only the program name before it and the presence of
  // something after the plus sign are checked. Renaming the test program breaks this line.
  EXPECT_TRUE(code.startsWith(u"tests_foundation_text+"_qs)) << code.toStdString();
  EXPECT_FALSE(code.endsWith(u'+'));
}

}  // namespace
}  // namespace orvane
