/*
 * Runs tables of short texts through the CSS and tag readers and compares what comes back:
 * numbers, lengths, boxes, borders and attributes. Outputs passed by reference start here from
 * known values, so a case can tell a value that was written from one left alone. The position
 * functions share a source and an index that moves forward, with a NUL taken as the end of the
 * text. LireLectureCss gathers what the tag reader hands to its callback into one list, compared
 * whole.
 */
#include "ui/html/lecture_css.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace orvane {
namespace {

TEST(LectureCss, NombresEtLongueurs) {
  struct CasEntier {
    const char16_t* texte;
    // The base of a percentage: 50% of 300 gives 150, and 33% of 10 gives 3, the fraction dropped.
    int32_t reference;
    int32_t attendu;
  };
  // Reading stops at the first character that is not a digit, so 12abc gives 12 and 1.9 gives 1. A
  // blank after the sign leaves no number. Too long a number is held at 999999999 instead of
  // wrapping.
  const CasEntier entiers[] = {
      {u"12", 0, 12},
      {u"  -7px", 0, -7},
      {u"+3", 0, 3},
      {u"px", 0, 0},
      {u"", 0, 0},
      {u"50%", 300, 150},
      {u"-50%", 300, -150},
      {u"33%", 10, 3},
      {u"12abc", 0, 12},
      {u"1.9", 0, 1},
      {u"99999999999999", 0, 999999999},
      {u"- 5", 0, 0},
  };
  for (const CasEntier& c : entiers)
    EXPECT_EQ(LireEntier(c.texte, c.reference), c.attendu) << QString::fromUtf16(c.texte).toStdString();
  // The sign is dropped, not clamped to 0. With no reference passed, the percentage gives 0.
  EXPECT_EQ(LireEntierPositif(u"-12px"), 12);
  EXPECT_EQ(LireEntierPositif(u"80%"), 0);
  EXPECT_DOUBLE_EQ(LireReel(u"1,5"), 1.5);
  EXPECT_DOUBLE_EQ(LireReel(u" 2.25 "), 2.25);
  // A real number has to fill the text, blanks aside; a unit after it gives 0, where LireEntier
  // keeps the digits.
  EXPECT_DOUBLE_EQ(LireReel(u"1.5px"), 0);
  EXPECT_DOUBLE_EQ(LireReel(u"inf"), 0);

  struct CasLongueur {
    const char16_t* texte;
    bool sansUnite;
    double ratio;
    TypeParamUnit unite;
    int32_t pixels, pourCent;  // -1: left as it was
  };
  // The ratio applies to px and pt: 12pt is 12 × 96 / 72 = 16, then 24 at 1.5, and 7 × 1.25 = 8.75
  // is cut to 8. A bare number is written when sansUnite is set, and unscaled: 10 stays 10 at 1.5.
  // A blank before px hides the unit.
  const CasLongueur longueurs[] = {
      {u"12pt", false, 1.0, puPt, 16, -1},         {u"12pt", false, 1.5, puPt, 24, -1},
      {u"16px", false, 1.5, puPx, 24, -1},         {u"16PX", false, 1.25, puPx, 20, -1},
      {u"7px", false, 1.25, puPx, 8, -1},          {u"40%", false, 2.0, puPerCent, -1, 40},
      {u"100", false, 1.5, puNotDefined, -1, -1},  {u"10", true, 1.5, puNotDefined, 10, -1},
      {u"12 px", true, 1.0, puNotDefined, 12, -1}, {u"px", true, 1.0, puNotDefined, 0, -1},
      {u"-4px", false, 1.0, puPx, -4, -1},
  };
  for (const CasLongueur& c : longueurs) {
    int32_t pixels = -1;
    int32_t pourCent = -1;
    EXPECT_EQ(LireLongueur(c.texte, pixels, pourCent, c.sansUnite, c.ratio), c.unite)
        << QString::fromUtf16(c.texte).toStdString();
    EXPECT_EQ(pixels, c.pixels) << QString::fromUtf16(c.texte).toStdString() << " × " << c.ratio;
    EXPECT_EQ(pourCent, c.pourCent) << QString::fromUtf16(c.texte).toStdString();
  }
  EXPECT_EQ(UniteDeLongueur(u"1.5Pt"), puPt);
  EXPECT_EQ(UniteDeLongueur(u"5px;"), puNotDefined);
  EXPECT_EQ(UniteDeLongueur(u"\u0665px"), puPx) << "an Arabic-Indic digit counts";
}

TEST(LectureCss, BoitesEtBordures) {
  struct CasBoite {
    const char16_t* texte;
    bool lu;
    TBorderPixels pixels;  // top, right, bottom, left
    // In the order left, top, right, bottom, unlike pixels: the 10% read for the top is the second
    // member.
    TRect pourCent;
  };
  // A lone value fills the four sides; otherwise the sides not given become 0. Two blanks in a row
  // enclose an empty value that takes a place, so the 2px after them lands on the bottom.
  const CasBoite boites[] = {
      {u"4px", true, {4, 4, 4, 4}, {}},
      {u"3", true, {3, 3, 3, 3}, {}},
      {u"5px 10px", true, {5, 10, 0, 0}, {}},
      {u"1px 2px 3px", true, {1, 2, 3, 0}, {}},
      {u"1px 2px 3px 4px 5px", true, {1, 2, 3, 4}, {}},
      {u"10% 2px", true, {0, 2, 0, 0}, {0, 10, 0, 0}},
      {u"1px  2px", true, {1, 0, 2, 0}, {}},
      {u"", false, {0, 0, 0, 0}, {}},
  };
  for (const CasBoite& c : boites) {
    TBorderPixels pixels = {9, 9, 9, 9};
    TRect pourCent{9, 9, 9, 9};
    EXPECT_EQ(LireBoite(c.texte, pixels, pourCent, 1.0), c.lu) << QString::fromUtf16(c.texte).toStdString();
    EXPECT_EQ(pixels, c.pixels) << QString::fromUtf16(c.texte).toStdString();
    EXPECT_EQ(pourCent, c.pourCent) << QString::fromUtf16(c.texte).toStdString();
  }

  struct CasBordure {
    const char16_t* texte;
    bool lu;
    int32_t largeur;
    TPenStyle style;
    TColor couleur;
  };
  const TColor trait = CouleurTrait();
  // The parts are known by their content, not their order; a missing style becomes solid and a
  // missing colour the line colour. 3pt gives 3 × 96 / 72 = 4. Without a number nothing is
  // written, even where a style and a colour are named.
  const CasBordure bordures[] = {
      {u"2px solid red", true, 2, psSolid, clRed},
      {u"red dotted 3pt", true, 4, psDot, clRed},
      {u"2px", true, 2, psSolid, trait},
      {u"2 solid red", true, 7, psSolid, clRed},  // no unit: the width stays
      {u"solid red", false, 7, psDash, clBlue},
      {u"1px #00f hidden", true, 1, psClear, clBlue},
      {u"1PX", true, 1, psSolid, trait},
      {u"", false, 7, psDash, clBlue},
  };
  for (const CasBordure& c : bordures) {
    int32_t largeur = 7;
    TPenStyle style = psDash;
    TColor couleur = clBlue;
    EXPECT_EQ(LireBordure(c.texte, largeur, style, couleur, 1.0), c.lu) << QString::fromUtf16(c.texte).toStdString();
    EXPECT_EQ(std::tie(largeur, style, couleur), std::tie(c.largeur, c.style, c.couleur))
        << QString::fromUtf16(c.texte).toStdString();
  }
  TBorderPixels largeurs{};
  TBorderStyles styles{};
  TBorderColors couleurs{};
  LireBordureComplete(u"2 solid red", largeurs, styles, couleurs, 1.0);
  EXPECT_EQ(largeurs, (TBorderPixels{0, 0, 0, 0}));
  EXPECT_EQ(couleurs[bLeft], clRed);
  // Unlike LireBordure, which leaves its outputs alone on such a text, this clears the styles and
  // colours set by the call before.
  LireBordureComplete(u"solid red", largeurs, styles, couleurs, 1.0);
  EXPECT_EQ(styles, (TBorderStyles{psClear, psClear, psClear, psClear}));
  EXPECT_EQ(couleurs, (TBorderColors{clNone, clNone, clNone, clNone}));
  LireCouleursBordure(u"nimporte", couleurs, clGreen);
  EXPECT_EQ(couleurs, (TBorderColors{clGreen, clGreen, clGreen, clGreen}));
}

TEST(LectureCss, PositionsDansLaSource) {
  // The NUL is at index 5, and the two letters after it still count in size().
  const QString source = u"ab;cd\0ef"_qs;
  qsizetype p = 0;
  EXPECT_EQ(LireJusquA(source, p, u";"), u"ab"_qs);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(LireJusquA(source, p, u"x"), QString()) << "the NUL ends the source";
  EXPECT_EQ(p, 5);
  EXPECT_TRUE(FinDeSource(source, 5));
  EXPECT_TRUE(FinDeSource(source, 99));
  EXPECT_FALSE(AvancerPosition(source, p, 4));
  EXPECT_EQ(p, 5) << "no step past the end";
  p = 0;
  // One call moves one character: from 0 to 1, not by 3.
  EXPECT_TRUE(AvancerPosition(source, p, 3));
  EXPECT_EQ(p, 1);
  EXPECT_EQ(TexteEntre(source, 1, 4), u"b;c"_qs);
  EXPECT_EQ(TexteEntre(source, 4, 1), QString());
  // Bounds outside the source are brought back to it, and the NUL does not stop the cut.
  EXPECT_EQ(TexteEntre(source, -3, 99).size(), source.size());
}

// Each attribute applied: its property name, its code and its value.
using Appliques = std::vector<std::tuple<QString, int32_t, QString>>;

Appliques LireLectureCss(const QString& texte) {
  Appliques appliques;
  LireAttributsBalise(texte, 0, texte.size(), [&](const QString& nom, int32_t code, qsizetype debut, qsizetype fin) {
    appliques.emplace_back(nom, code, TexteEntre(texte, debut, fin));
  });
  return appliques;
}

TEST(LectureCss, AttributsDUneBalise) {
  struct Cas {
    const char* nom;
    QString texte;
    Appliques attendus;
  };
  // A form that is not read, such as an unquoted value, apostrophes or a blank before the equals
  // sign, also loses the attributes after it, whereas an unknown name is just skipped. A style
  // gives one entry per declaration, its name in lower case and its trailing blanks kept.
  const Cas cas[] = {
      {"valeurs entre guillemets",
       u" id=\"a\" TITLE=\" t \">"_qs,
       {{QString(), ahId, u"a"_qs}, {QString(), ahTitle, u"t "_qs}}},
      {"inconnu sauté", u" alt=\"x\" id=\"b\">"_qs, {{QString(), ahId, u"b"_qs}}},
      {"valeur non entre guillemets", u" border=1 id=\"c\">"_qs, Appliques()},
      {"apostrophes", u" id='d' title=\"e\">"_qs, Appliques()},
      {"espace avant =", u" id =\"f\">"_qs, Appliques()},
      {"attributs nus",
       u" checked disabled down hidden/>"_qs,
       {{QString(), ahChecked, QString()}, {QString(), ahDisabled, QString()}, {QString(), ahHidden, QString()}}},
      {"checked avec valeur", u" checked=\"false\">"_qs, {{QString(), ahChecked, u"false"_qs}}},
      {"style découpé",
       u" style=\" Color : red;margin:1px 2px ; FONT-weight:bold\">"_qs,
       {{u"color"_qs, ahStyle, u"red"_qs},
        {u"margin"_qs, ahStyle, u"1px 2px "_qs},
        {u"font-weight"_qs, ahStyle, u"bold"_qs}}},
      {"style sans deux-points", u" style=\"rouge\">"_qs, {{QString(), ahStyle, u"rouge"_qs}}},
      {"guillemet non fermé", u" id=\"g>"_qs, Appliques()},
      {"NUL dans la balise", u" id=\"h\"\0 title=\"i\">"_qs, {{QString(), ahId, u"h"_qs}}},
      {"NUL dans la valeur", u" id=\"h\0\" title=\"i\">"_qs, Appliques()},
      {"fin sur le nom", u" id"_qs, Appliques()},
      {"vide", QString(), Appliques()},
  };
  for (const Cas& c : cas) EXPECT_EQ(LireLectureCss(c.texte), c.attendus) << c.nom;
}

}  // namespace
}  // namespace orvane
