/*
 * Checks the text functions behind an HTML source editor: word suggestions, their insertion, the
 * Home and Backspace keys, colouring, indentation and the export as a C++ string. The functions
 * take plain strings and columns and return new values, so no widget is needed and a test is
 * mostly a table of inputs and results. Suggestions and colouring share one vocabulary. MotCourant
 * and AppliquerSuggestion work as a pair: the first finds the word at the caret, the second
 * replaces exactly that word.
 */
#include "diagnostics/ecrans/texte_source_html.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orvane {
namespace {

const TMotsHtml& Mots() { return TMotsHtml::Vocabulaire(); }

// The vocabulary in its order, every entry kept: the empty bullet makes the
// empty name of a closing tag known, and names are known whatever their case.
TEST(TexteSourceHtml, Vocabulaire) {
  const QStringList& mots = Mots().Mots();
  // The sizes of the groups in order, 197 entries in all. The indexes checked below are the
  // running sums: 23, then 23 + 28 = 51, 51 + 41 = 92 and 92 + 33 = 125. Adding a word to a group
  // shifts those that follow.
  EXPECT_EQ(mots.size(), 23 + 28 + 41 + 33 + 7 + 4 + 5 + 12 + 6 + 5 + 6 + 9 + 5 + 4 + 3 + 3 + 3);
  EXPECT_EQ(mots.first(), u"div"_qs);
  EXPECT_EQ(mots.indexOf(u"span"_qs), 23);
  EXPECT_EQ(mots.indexOf(u"font-family"_qs), 51);
  EXPECT_EQ(mots.indexOf(u"id"_qs), 92);
  EXPECT_EQ(mots.indexOf(u"data:image/png;base64,"_qs), 125);
  EXPECT_EQ(mots.last(), u"inherit"_qs);
  EXPECT_TRUE(Mots().Contient(u""));
  EXPECT_TRUE(Mots().Contient(u"TaBlE"));
  EXPECT_FALSE(Mots().Contient(u"foo"));
}

// The word under the caret and what the list does with it.
TEST(TexteSourceHtml, Suggestions) {
  using A = TypeActionSuggestions;
  // The vocabulary holds this word nine times and the suggestions do not merge duplicates.
  const QStringList neufInherit(9, u"inherit"_qs);
  // In vocabulary order, which the suggestions keep; they are not sorted.
  const QStringList prefixesImages = {u"data:image/png;base64,"_qs,  u"data:image/jpg;base64,"_qs,
                                      u"data:image/gif;base64,"_qs,  u"data:image/tiff;base64,"_qs,
                                      u"data:image/bmp;base64,"_qs,  u"data:image/x-wmf;base64,"_qs,
                                      u"data:image/x-emf;base64,"_qs};
  struct Cas {
    const char* nom;
    QString ligne;
    int32_t colonne;
    A action;
    QString mot;
    QStringList mots;
  };
  // The column counts the characters before the caret, but the word also takes those after it:
  // "<dXv" at 2 gives "dXv", which matches nothing. A quote starts a new word and "=" does not,
  // hence "style=inh". Matching respects case here, unlike Contient. Outside a tag the list is
  // left as it is (Garder); inside one, no match or no word hides it. A column beyond the end of
  // the line gives an empty word.
  const std::vector<Cas> cas = {
      {"nom de balise", u"<di"_qs, 3, A::Proposer, u"di"_qs, {u"div"_qs, u"disabled"_qs, u"disc"_qs}},
      {"avant la fin de la balise", u"<di>x"_qs, 3, A::Proposer, u"di"_qs, {u"div"_qs, u"disabled"_qs, u"disc"_qs}},
      {"caret au milieu du mot", u"<dXv"_qs, 2, A::Masquer, u"dXv"_qs, {}},
      {"attribut", u"<div sty"_qs, 8, A::Proposer, u"sty"_qs, {u"style"_qs}},
      {"valeur entre guillemets", u"<span style=\"inh"_qs, 16, A::Proposer, u"inh"_qs, neufInherit},
      {"valeur sans guillemet", u"<span style=inh"_qs, 15, A::Masquer, u"style=inh"_qs, {}},
      {"préfixe d'image", u"<img src=\"data"_qs, 14, A::Proposer, u"data"_qs, prefixesImages},
      {"avec la casse", u"<DI"_qs, 3, A::Masquer, u"DI"_qs, {}},
      {"hors balise", u"<b>te"_qs, 5, A::Garder, u"te"_qs, {}},
      {"sans balise", u"di"_qs, 2, A::Garder, u"di"_qs, {}},
      {"pas de mot", u"<div "_qs, 5, A::Masquer, QString(), {}},
      {"ligne vide", QString(), 0, A::Masquer, QString(), {}},
      {"ligne plus courte que la colonne", u"<d"_qs, 5, A::Masquer, QString(), {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeSuggestions s = CalculerSuggestions(c.ligne, c.colonne, Mots());
    EXPECT_EQ(s.Action, c.action);
    // The word is compared for the hidden and kept cases as well, since it is found before the
    // action is decided.
    EXPECT_EQ(s.Mot.Mot, c.mot);
    EXPECT_EQ(s.Mots, c.mots);
  }
}

// Choosing a name: the word under the caret replaced, an opening tag being
// typed completed with its closing tag, the caret after the name.
TEST(TexteSourceHtml, ApplicationSuggestion) {
  struct Cas {
    const char* nom;
    QString ligne;
    int32_t colonne;
    QString choix;
    QString attendue;
    int32_t colonneAttendue;
  };
  // The new caret is the start of the word plus the length of the choice: in "<span style="inh"
  // the word starts at 13 and "inherit" has 7 letters, so 20. The closing tag is added only for a
  // tag name with no ">" after it, and "br" gets one like the others. With the caret inside "di"
  // the whole word is replaced, not just the part before the caret.
  const std::vector<Cas> cas = {
      {"balise complétée", u"<di"_qs, 3, u"div"_qs, u"<div></div>"_qs, 4},
      {"balise au milieu d'une ligne", u"a <b"_qs, 4, u"br"_qs, u"a <br></br>"_qs, 5},
      {"balise déjà fermée", u"<di>x"_qs, 3, u"div"_qs, u"<div>x"_qs, 4},
      {"attribut après un espace", u"<div sty"_qs, 8, u"style"_qs, u"<div style"_qs, 10},
      {"valeur après un guillemet", u"<span style=\"inh"_qs, 16, u"inherit"_qs, u"<span style=\"inherit"_qs, 20},
      {"caret au milieu du mot", u"<p ti x>"_qs, 4, u"title"_qs, u"<p title x>"_qs, 8},
      {"sans délimiteur avant", u"di"_qs, 1, u"div"_qs, u"div"_qs, 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TypeMotCourant mot = MotCourant(c.ligne, c.colonne);
    const std::optional<TypeLigneEditee> r = AppliquerSuggestion(c.ligne, mot, c.choix);
    // Stops the test before the result is dereferenced; a missing result means there was no word
    // to replace.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Ligne, c.attendue);
    EXPECT_EQ(r->Colonne, c.colonneAttendue);
  }
  // After a space, or on an empty line, there is no word under the caret, so nothing is inserted.
  EXPECT_FALSE(AppliquerSuggestion(u"<div ", MotCourant(u"<div ", 5), u"p"_qs));
  EXPECT_FALSE(AppliquerSuggestion(u"", MotCourant(u"", 0), u"p"_qs));
}

TEST(TexteSourceHtml, DebutIntelligent) {
  struct Cas {
    const char* nom;
    QString ligne;
    int32_t colonne;
    std::optional<int32_t> attendue;
  };
  // The target is the first character that is not a space, reached from either side: columns 6 and
  // 2 both go to 4. No value means there is no special move: the caret is already there, it is at
  // column 0, or the line has no indent. A line of spaces counts as indent to its end, so 1 goes
  // to 3.
  const std::vector<Cas> cas = {
      {"dans le texte", u"    abc"_qs, 6, 4},
      {"dans le retrait", u"    abc"_qs, 2, 4},
      {"après le retrait: colonne 0", u"    abc"_qs, 4, std::nullopt},
      {"déjà en colonne 0", u"    abc"_qs, 0, std::nullopt},
      {"sans retrait", u"abc"_qs, 2, std::nullopt},
      {"ligne d'espaces", u"   "_qs, 1, 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(ColonneDebutIntelligent(c.ligne, c.colonne), c.attendue);
  }
}

TEST(TexteSourceHtml, RetourArriereIntelligent) {
  struct Cas {
    const char* nom;
    QString ligne;
    std::optional<QString> dessus;
    int32_t colonne;
    std::optional<QString> attendue;
    int32_t colonneAttendue;
  };
  // After text, a run of spaces shrinks to one: "a   b" at 4 becomes "a b" at 2. Within the
  // indent, the caret goes back to the indent of the line above when that is smaller, 8 to 4, and
  // otherwise to column 0. Spaces to the right of the caret stay: six spaces at column 4 under an
  // indent of 2 lose two, leaving four. With one space or none before the caret there is no
  // result.
  const std::vector<Cas> cas = {
      {"espaces après du texte", u"abc    "_qs, u"x"_qs, 7, u"abc "_qs, 4},
      {"espaces au milieu", u"a   b"_qs, std::nullopt, 4, u"a b"_qs, 2},
      {"retrait sous une ligne moins en retrait", u"        x"_qs, u"    y"_qs, 8, u"    x"_qs, 4},
      {"retrait sous une ligne plus en retrait", u"    x"_qs, u"        y"_qs, 4, u"x"_qs, 0},
      {"retrait sur la première ligne", u"      x"_qs, std::nullopt, 6, u"x"_qs, 0},
      {"retrait dans une ligne d'espaces", u"      "_qs, u"  y"_qs, 4, u"    "_qs, 2},
      {"un seul espace", u"ab c"_qs, std::nullopt, 3, std::nullopt, 0},
      {"pas d'espace", u"abc"_qs, std::nullopt, 3, std::nullopt, 0},
      {"colonne 0", u"  abc"_qs, std::nullopt, 0, std::nullopt, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The line above is passed as a pointer, null for the first line of the text, which then has
    // no indent to align with.
    const std::optional<TypeLigneEditee> r =
        RetourArriereIntelligent(c.ligne, c.dessus ? &*c.dessus : nullptr, c.colonne);
    ASSERT_EQ(r.has_value(), c.attendue.has_value());
    // A case without a result has nothing more to compare; its expected column is not read.
    if (!r) continue;
    EXPECT_EQ(r->Ligne, *c.attendue);
    EXPECT_EQ(r->Colonne, c.colonneAttendue);
  }
}

// The ranges of one line, in the order they apply.
TEST(TexteSourceHtml, Coloration) {
  using G = TypeGenreCouleur;
  struct Cas {
    const char* nom;
    QString ligne;
    std::vector<TypePlageCouleur> plages;
  };
  // A range is start, length, kind, and a later one paints over an earlier one. In the div with a
  // style, the whole tag covers 24 characters, the attribute takes 7 from the space at 4 to the
  // "=", the value 12 with its quotes, then the tag name is painted again over 0 to 4. An unknown
  // name comes last and is marked in the opening tag only. A tag without ">" gets no colour; "<zz
  // <b>" is one tag up to the first ">".
  const std::vector<Cas> cas = {
      {"texte seul", u"plain text"_qs, {}},
      {"balise ouverte seule", u"<div"_qs, {}},
      {"balises connues", u"  <b>x</b>"_qs, {{2, 3, G::Balise}, {6, 4, G::Balise}}},
      {"majuscules", u"<DIV>"_qs, {{0, 5, G::Balise}}},
      {"balise inconnue, pas sa fermeture",
       u"<foo>x</foo>"_qs,
       {{0, 5, G::Balise}, {6, 6, G::Balise}, {1, 3, G::BaliseInconnue}}},
      {"attribut et valeur",
       u"<div style=\"color: red\">"_qs,
       {{0, 24, G::Balise}, {4, 7, G::NomAttribut}, {11, 12, G::Valeur}, {0, 5, G::Balise}}},
      {"inconnue avec attribut",
       u"<foo bar=\"1\"/>"_qs,
       {{0, 14, G::Balise}, {4, 5, G::NomAttribut}, {9, 3, G::Valeur}, {0, 5, G::Balise}, {1, 3, G::BaliseInconnue}}},
      {"balise coupée par la suivante", u"<zz <b>"_qs, {{0, 7, G::Balise}, {1, 2, G::BaliseInconnue}}},
      {"balise non fermée en fin de ligne", u"<b>x<zz"_qs, {{0, 3, G::Balise}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The vectors are compared as a whole, so the order of the ranges is checked along with their
    // content.
    EXPECT_EQ(ColorerLigne(c.ligne, Mots()), c.plages);
  }
}

TEST(TexteSourceHtml, Reindentation) {
  struct Cas {
    const char* nom;
    QString source;
    QString attendu;
  };
  // A level is two spaces; an opening tag raises it for what follows, a closing one lowers it for
  // itself. "<br/>" changes nothing, but "<br>" opens a level that no tag closes, which leaves
  // "</div>" at 2. Surplus closings take the level below zero: after two of them "<c>" only brings
  // it to -1, so "x" stays at the margin. Runs of blanks become one space and blank lines vanish.
  // Text already indented comes out unchanged.
  const std::vector<Cas> cas = {
      {"une ligne", u"<div><p>x</p><br/></div>"_qs, u"<div>\n  <p>\n    x\n  </p>\n  <br/>\n</div>"_qs},
      {"br sans barre ouvre un niveau", u"<div><br>x</div>"_qs, u"<div>\n  <br>\n    x\n  </div>"_qs},
      {"tabulations, espaces et retours", u"\t<p   class=\"a\"  >\r\n  hello    world \r\n\r\n</p>"_qs,
       u"<p class=\"a\" >\n  hello world\n</p>"_qs},
      {"fermetures en trop", u"</a></b><c>x"_qs, u"</a>\n</b>\n<c>\nx"_qs},
      {"déjà indenté", u"<div>\n  <p>\n    x\n  </p>\n</div>"_qs, u"<div>\n  <p>\n    x\n  </p>\n</div>"_qs},
      {"vide", QString(), QString()},
      {"blancs seuls", u" \t\r\n "_qs, QString()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(Reindenter(c.source), c.attendu);
  }
}

// The expression is valid C++ whatever the lines hold.
TEST(TexteSourceHtml, ExpressionChaine) {
  struct Cas {
    const char* nom;
    QStringList lignes;
    QString attendue;
  };
  // The first line starts with two spaces and the next ones with "+ ", which keeps the quotes
  // aligned, and the semicolon ends the last one. Backslashes are doubled as well as quotes
  // escaped: the one ending "C:\d\" would otherwise swallow the closing quote. Blank lines and
  // outer spaces are kept, and with no line only the semicolon remains.
  const std::vector<Cas> cas = {
      {"deux lignes", {u"<b>x</b>"_qs, u"<i>y</i>"_qs}, u"  \"<b>x</b>\"\n+ \"<i>y</i>\";"_qs},
      {"ligne vide", {u"a"_qs, QString(), u"b"_qs}, u"  \"a\"\n+ \"\"\n+ \"b\";"_qs},
      {"guillemets et barres obliques inverses",
       {u"<a href=\"x\">"_qs, u"C:\\d\\"_qs},
       u"  \"<a href=\\\"x\\\">\"\n+ \"C:\\\\d\\\\\";"_qs},
      {"apostrophes gardées", {u"l'a"_qs}, u"  \"l'a\";"_qs},
      {"espaces dans les guillemets", {u"  x  "_qs}, u"  \"  x  \";"_qs},
      {"aucune ligne", {}, u";"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EnExpressionChaineCpp(c.lignes), c.attendue);
  }
}

}  // namespace
}  // namespace orvane
