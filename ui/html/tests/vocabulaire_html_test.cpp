/*
 * Checks the HTML and CSS vocabulary lookups in both directions: word to position or enumerator,
 * and enumerator back to word. The first test drives table searches and two dedicated lookup
 * functions through one array of cases, then tries the wrappers that write their result to an
 * output argument. The second covers font-size keywords, border styles, valueless attributes and
 * the enum sets. A recurring rule is that an unknown word is reported as such and leaves the
 * caller's variable as it was.
 */
#include "ui/html/vocabulaire_html.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A name, the table it is looked up in, and the position expected (-1: not
// found).
struct CasMotCle {
  const char* nom;
  // Plain function pointer, so table searches and dedicated functions such as CodeProprieteCSS can
  // share one array; the signatures must match exactly.
  int32_t (*chercher)(QStringView);
  const char16_t* mot;
  int32_t position;
};

// Taking the table as a template argument gives every table its own captureless function, which
// fits the pointer in CasMotCle. The table therefore needs static storage.
template <const auto& Table>
int32_t Dans(QStringView mot) {
  return PositionMotCle(Table, mot);
}

TEST(VocabulaireHtml, RecherchesParNom) {
  // Literal positions such as 21 for margin-left pin the table order: inserting an entry ahead of
  // one shifts it and fails the case. Matching is case-sensitive, which the ordered-list words
  // depend on, since "i" and "I" name different numberings. Scoped enumerators need the cast
  // because they do not convert to int32_t implicitly.
  const CasMotCle cas[] = {
      {"premier bloc", Dans<kBalisesBlock>, u"div", hbDiv},
      {"cellule", Dans<kBalisesBlock>, u"td", hbTd},
      {"titre 6", Dans<kBalisesBlock>, u"h6", hbH6},
      {"dernier bloc", Dans<kBalisesBlock>, u"caption", hbCaption},
      {"corps inconnu", Dans<kBalisesBlock>, u"body", -1},
      {"casse", Dans<kBalisesBlock>, u"TD", -1},
      {"en ligne en bloc", Dans<kBalisesBlock>, u"span", -1},
      {"texte", Dans<kBalisesInLine>, u"txt", hiText},
      {"lien", Dans<kBalisesInLine>, u"a", hiA},
      {"zone de texte", Dans<kBalisesInLine>, u"textarea", hiTextArea},
      {"glyphe", Dans<kBalisesInLine>, u"orvafont", hiOrvaFont},
      {"paragraphe en ligne", Dans<kBalisesInLine>, u"p", -1},
      {"vide", Dans<kBalisesInLine>, u"", -1},
      {"première propriété", CodeProprieteCSS, u"font-family", pcFontFamily},
      {"marge gauche", CodeProprieteCSS, u"margin-left", 21},
      {"bordure basse", CodeProprieteCSS, u"border-bottom", 29},
      {"dernière propriété", CodeProprieteCSS, u"white-space", 40},
      {"propriété inconnue", CodeProprieteCSS, u"float", -1},
      {"propriété en majuscules", CodeProprieteCSS, u"Color", -1},
      {"premier attribut", CodeAttributHtml, u"id", ahId},
      {"image", CodeAttributHtml, u"src", 17},
      {"superposition", CodeAttributHtml, u"orvasupclr", 30},
      {"dernier attribut", CodeAttributHtml, u"tag", 32},
      {"attribut inconnu", CodeAttributHtml, u"alt", -1},
      {"unité vide", Dans<kMotsClesUnites>, u"", -1},
      {"pourcentage", Dans<kMotsClesUnites>, u"%", puPerCent},
      {"puces sans none", Dans<kMotsClesUl>, u"none", -1},
      {"flèche", Dans<kMotsClesUl>, u"arrow", static_cast<int32_t>(TypeUlAttribute::Arrow)},
      {"romain minuscule", Dans<kMotsClesOl>, u"i", static_cast<int32_t>(TypeOlAttribute::RomanLower)},
      {"romain majuscule", Dans<kMotsClesOl>, u"I", static_cast<int32_t>(TypeOlAttribute::RomanUpper)},
      {"interrupteur", Dans<kMotsClesInput>, u"toggleswitch", iaToggleSwitch},
      {"lien survolé", Dans<kMotsClesClasseLien>, u"over", utRollOver},
      {"centré", Dans<kMotsClesTextAlign>, u"center", haCenter},
      {"bas", Dans<kMotsClesVerticalAlign>, u"bottom", vaAlignBottom},
      {"sans retour", Dans<kMotsClesWhiteSpace>, u"nowrap", whsNoWrap},
      {"points de suspension", Dans<kMotsClesTextOverflow>, u"ellipsis", toaEllipsis},
      {"graisse de taille", Dans<kMotsClesFontWeight>, u"size", fwSize},
      {"barré", Dans<kMotsClesTextDecoration>, u"line-through", tdLineThrough},
  };
  for (const CasMotCle& c : cas) EXPECT_EQ(c.chercher(c.mot), c.position) << c.nom;

  // Starts on a value other than the expected one, so the success check proves a write. The failed
  // search for "span" must then still leave hbFieldSet.
  TypeHtmlBlock bloc = hbP;
  EXPECT_TRUE(BlockDeNom(u"fieldset", bloc));
  EXPECT_EQ(bloc, hbFieldSet);
  EXPECT_FALSE(BlockDeNom(u"span", bloc));
  EXPECT_EQ(bloc, hbFieldSet);
  TypeHtmlInLine enLigne = hiB;
  EXPECT_TRUE(InLineDeNom(u"img", enLigne));
  EXPECT_EQ(enLigne, hiImg);
  EXPECT_EQ(NomInLine(hiText), u"txt"_qs);
  EXPECT_EQ(NomBlock(hbBlockquote), u"blockquote"_qs);
}

TEST(VocabulaireHtml, TaillesStylesEtEnsembles) {
  struct Cas {
    const char16_t* mot;
    int32_t pasInitial;
    // Separates a recognised word that changes nothing from an unknown one: "inherit" and "huge"
    // both leave 3, but only the first returns true.
    bool connu;
    int32_t pas;
  };
  // Absolute sizes overwrite the step, so "xx-large" turns 0 into 4. Relative ones move it by one:
  // "smaller" takes 3 to 2, "larger" takes -2 to -1.
  const Cas cas[] = {
      {u"xx-small", 3, true, -2}, {u"medium", 3, true, 1},   {u"xx-large", 0, true, 4},
      {u"smaller", 3, true, 2},   {u"larger", -2, true, -1}, {u"inherit", 3, true, 3},
      {u"%", 3, true, 3},         {u"huge", 3, false, 3},    {u"Large", 3, false, 3},
  };
  for (const Cas& c : cas) {
    int32_t pas = c.pasInitial;
    EXPECT_EQ(AppliquerMotCleTaillePolice(c.mot, pas), c.connu) << QString::fromUtf16(c.mot).toStdString();
    EXPECT_EQ(pas, c.pas) << QString::fromUtf16(c.mot).toStdString();
  }

  const std::pair<const char16_t*, TPenStyle> styles[] = {
      {u"dotted", psDot}, {u"dashed", psDash}, {u"groove", psSolid}, {u"hidden", psClear}, {u"none", psClear}};
  for (const auto& [nom, attendu] : styles) {
    // psInsideFrame is none of the expected styles, so a call that returned true without writing
    // would fail the next check.
    TPenStyle style = psInsideFrame;
    EXPECT_TRUE(StyleBordureDeNom(nom, style));
    EXPECT_EQ(style, attendu);
  }
  TPenStyle style = psDot;
  EXPECT_FALSE(StyleBordureDeNom(u"wavy", style));
  EXPECT_EQ(style, psDot);

  for (const TypeAttributHtml a : {ahChecked, ahDisabled, ahReadOnly, ahHidden, ahOverrideFtSize})
    EXPECT_TRUE(EstAttributSansValeur(a)) << int(a);
  for (const TypeAttributHtml a : {ahDown, ahValue, ahId}) EXPECT_FALSE(EstAttributSansValeur(a)) << int(a);

  // Evaluated at compile time: a wrong membership breaks the build rather than a test run, and the
  // set's constructors and Contains must stay constexpr.
  constexpr TypeHtmlsBlock kCellules = {hbTd, hbTh};
  static_assert(kCellules.Contains(hbTh) && !kCellules.Contains(hbTr));
  constexpr TypeHtmlsInLine kSaisies = {hiInput, hiSelect, hiTextArea, hiOrvaFont};
  static_assert(kSaisies.Contains(hiOrvaFont) && !kSaisies.Contains(hiText) && !TypeHtmlsInLine().Contains(hiSpan));
}

}  // namespace
}  // namespace orvane
