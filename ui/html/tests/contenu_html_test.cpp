/*
 * Checks how HTML nodes turn tag attributes and CSS declarations into fields, take style from
 * their ancestors, scale sizes and paint borders. Attribute text travels through the document's
 * HTML string into ReadAttributes, while some tests call ApplyCSSProperty directly. Results are
 * read back through public accessors or, for protected fields, through Lire with a member pointer
 * named by Champs. The document holds the ratio, zoom and canvas that nodes depend on, so a test
 * sets them before the step that uses them. The larger tests loop over tables whose cases carry
 * their own expected values or checks.
 */
#include "ui/html/contenu_html.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/document_html.h"
#include "ui/html/lecture_css.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane {
namespace {

// The node's protected fields, read through member pointers.
struct Champs : THtmlContent {
  using THtmlContent::FAttrDecoded;
  using THtmlContent::FBorderColors;
  using THtmlContent::FBorderPixels;
  using THtmlContent::FBorderStyles;
  using THtmlContent::FColors;
  using THtmlContent::FCumulDeltaFtSize;
  using THtmlContent::FDeltaFtSize;
  using THtmlContent::FftName;
  using THtmlContent::FftSize;
  using THtmlContent::FFtUnit;
  using THtmlContent::FHAlign;
  using THtmlContent::FHeightPerCent;
  using THtmlContent::FMarginPerCent;
  using THtmlContent::FMarginPixels;
  using THtmlContent::FOutlinePixels;
  using THtmlContent::FOutlineStyles;
  using THtmlContent::FOverflowAttribute;
  using THtmlContent::FOverrideFtSize;
  using THtmlContent::FPaddingPixels;
  using THtmlContent::FPreStyle;
  using THtmlContent::FShadowClr;
  using THtmlContent::FShadowSize;
  using THtmlContent::FShadowText;
  using THtmlContent::FState;
  using THtmlContent::FTextDeco;
  using THtmlContent::FTitle;
  using THtmlContent::FVAlign;
  using THtmlContent::FWhiteSpace;
  using THtmlContent::FWidth;
  using THtmlContent::FWidthPerCent;
};
// Type is deduced from the member pointer. A using declaration changes access, not the owning
// class, so &Champs::FTitle is still a pointer to a member of THtmlContent and applies to any node
// without a cast. The result refers into the node and must not outlive it.
template <typename Type>
const Type& Lire(const THtmlContent& noeud, Type THtmlContent::*champ) {
  return noeud.*champ;
}

// A div: it applies its style declarations.
class TDivSonde : public THtmlBlock {
 public:
  TDivSonde() : THtmlBlock(hbDiv) {}
};

// GoogleTest builds a new fixture for each test, so a ratio, zoom or callback set on document_ in
// one test does not reach the next. Within a test, the changes made to racine_ add up.
class ContenuHtml : public ::testing::Test {
 protected:
  ContenuHtml() { racine_.SetDocument(&document_); }
  // The node after reading the attribute text of a tag (after its name).
  void LireBalise(THtmlContent& noeud, const QString& attributs) {
    // ReadAttributes receives positions, not text: they index the document's HTML string, which
    // must therefore be replaced first. The range covers the whole text, closing ">" included.
    document_.SetHTMLString(attributs);
    noeud.ReadAttributes(0, attributs.size());
  }
  // Declared before racine_, so it is built first and destroyed last; the root is given its
  // address in the constructor.
  THtmlDocument document_;
  TDivSonde racine_;
};

TEST_F(ContenuHtml, AttributsVersChamps) {
  // Its address is what counts: the "k1" case expects NodeData() to return this very pointer.
  int32_t cible = 0;
  document_.InscrireObjet(u"k1"_qs, &cible);
  QString classeDecodee;
  document_.OnDecodeClass = [&](const QString& classe, THtmlContent* noeud) {
    // The suffix records which node the callback received, so a single string comparison checks
    // both the class text and the node.
    classeDecodee = classe + (noeud == &racine_ ? u"@racine"_qs : QString());
  };
  document_.SetCnvsFontRatio(1.5);
  struct Cas {
    const char* nom;
    QString attributs;
    std::function<void(const THtmlContent&)> verifier;
  };
  const Cas cas[] = {
      {"identité", u" id=\"x\" title=\"a &amp; b\" class=\"over\" onclick=\"f()\" onmouseout=\"g\">"_qs,
       [&](const THtmlContent& n) {
         EXPECT_EQ(n.Id, u"x"_qs);
         EXPECT_EQ(Lire(n, &Champs::FTitle), u"a &amp; b"_qs) << "stored as written";
         EXPECT_EQ(n.Title(), u"a & b"_qs);
         EXPECT_EQ(n.NodeClass(), u"over"_qs);
         EXPECT_EQ(classeDecodee, u"over@racine"_qs);
         EXPECT_EQ(n.OnClick(), u"f()"_qs);
         EXPECT_EQ(n.OnMouseOut(), u"g"_qs);
       }},
      {"drapeaux nus", u" hidden overrideftsize>"_qs,
       [](const THtmlContent& n) {
         EXPECT_TRUE(n.Hidden());
         EXPECT_TRUE(Lire(n, &Champs::FOverrideFtSize));
       }},
      {"étiquettes", u" tag=\"$FF\">"_qs, [](const THtmlContent& n) { EXPECT_EQ(n.NodeTag(), 255); }},
      {"étiquette fausse ignorée seule", u" tag=\"douze\" id=\"y\">"_qs,
       [](const THtmlContent& n) {
         // A number that cannot be read leaves the tag at 0, and reading goes on: the id that
         // follows is still stored.
         EXPECT_EQ(n.NodeTag(), 0);
         EXPECT_EQ(n.Id, u"y"_qs);
       }},
      {"objet inscrit", u" tobject=\"k1\">"_qs, [&](const THtmlContent& n) { EXPECT_EQ(n.NodeData(), &cible); }},
      {"adresse jamais lue", u" tobject=\"00401000\" id=\"z\">"_qs,
       [](const THtmlContent& n) {
         // The value is looked up as a registered key and never converted to a pointer. An unknown
         // key gives null and does not stop the attributes after it.
         EXPECT_EQ(n.NodeData(), nullptr);
         EXPECT_EQ(n.Id, u"z"_qs);
       }},
      {"bordure à l'échelle", u" border=\"2\">"_qs,
       [](const THtmlContent& n) {
         // 2 × 1.5 = 3 on the four sides. The attribute carries a width alone, so the style
         // becomes solid and the colour CouleurTrait().
         EXPECT_EQ(Lire(n, &Champs::FBorderPixels), (TBorderPixels{3, 3, 3, 3}));
         EXPECT_EQ(Lire(n, &Champs::FBorderStyles)[bLeft], psSolid);
         EXPECT_EQ(Lire(n, &Champs::FBorderColors)[bTop], CouleurTrait());
       }},
      {"bordure nulle", u" border=\"0\">"_qs, [](const THtmlContent& n) { EXPECT_FALSE(n.HasBorder()); }},
      {"valeur non citée arrête", u" id=x title=\"t\">"_qs,
       [](const THtmlContent& n) {
         // Unlike a bad value inside quotes, a missing quote ends the reading: the title is lost
         // too, although it is well formed.
         EXPECT_TRUE(n.Id.isEmpty());
         EXPECT_TRUE(n.Title().isEmpty());
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TDivSonde noeud;
    noeud.SetDocument(&document_);
    // This case must run on racine_, because the class callback compares the node it gets with
    // &racine_. The other cases use the new node, so no field is left over from the case before.
    if (QString(c.nom) == u"identité") {
      LireBalise(racine_, c.attributs);
      c.verifier(racine_);
      continue;
    }
    LireBalise(noeud, c.attributs);
    c.verifier(noeud);
  }
}

// Each style is read into a new node at its own ratio. Where a property appears twice in one
// style, the case shows what the second declaration replaces and what it leaves.
TEST_F(ContenuHtml, StylesVersChamps) {
  struct Cas {
    const char* style;
    double ratio;
    std::function<void(const THtmlContent&)> verifier;
  };
  const Cas cas[] = {
      {"margin: 5px 10px", 1.0,
       [](const THtmlContent& n) {
         // The four numbers stand for top, right, bottom and left. The two given values land on
         // top and right; bottom and left stay 0.
         EXPECT_EQ(Lire(n, &Champs::FMarginPixels), (TBorderPixels{5, 10, 0, 0}));
       }},
      {"font-size: 12pt", 1.5,
       [](const THtmlContent& n) {
         // Points are kept as written whatever the ratio, with the unit beside them; the pixel
         // case below is scaled at once, 16 × 1.5 = 24.
         EXPECT_EQ(n.FontSize(), 12);
         EXPECT_EQ(Lire(n, &Champs::FFtUnit), puPt);
         EXPECT_TRUE(Lire(n, &Champs::FAttrDecoded));
       }},
      {"font-size: 16px", 1.5,
       [](const THtmlContent& n) {
         EXPECT_EQ(n.FontSize(), 24);
         EXPECT_EQ(Lire(n, &Champs::FFtUnit), puPx);
       }},
      {"font-size: 16px; font-size: 150%", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(n.FontSize(), 16);
         EXPECT_EQ(Lire(n, &Champs::FFtUnit), puNotDefined);
       }},
      {"font-size: x-large; font-size: smaller", 1.0,
       [](const THtmlContent& n) { EXPECT_EQ(Lire(n, &Champs::FDeltaFtSize), 2); }},
      {"font-weight: 600", 1.0, [](const THtmlContent& n) { EXPECT_TRUE(n.FontStyles() & fsBold); }},
      {"font-weight: bold; font-weight: 400", 1.0,
       [](const THtmlContent& n) { EXPECT_FALSE(n.FontStyles() & fsBold); }},
      {"font-weight: heavy", 1.0, [](const THtmlContent& n) { EXPECT_EQ(n.FontStyles(), 0); }},
      {"font-style: oblique; text-decoration: line-through", 1.0,
       [](const THtmlContent& n) {
         // Oblique counts as italic. A line-through is recorded twice: as a font style and as a
         // decoration flag.
         EXPECT_EQ(n.FontStyles(), fsItalic | fsStrikeOut);
         EXPECT_EQ(Lire(n, &Champs::FTextDeco), DrapeauDecoration(tdLineThrough));
       }},
      {"text-decoration: underline; text-decoration: none", 1.0,
       [](const THtmlContent& n) {
         // "none" removes the underline from the font styles, but the decoration flags accumulate,
         // so both declarations remain visible in FTextDeco.
         EXPECT_EQ(n.FontStyles(), 0);
         EXPECT_EQ(Lire(n, &Champs::FTextDeco), DrapeauDecoration(tdUnderline) | DrapeauDecoration(tdNone));
       }},
      {"width: 100", 1.0,
       [](const THtmlContent& n) {
         // A width without a unit is dropped, neither pixels nor percentage. The margin-left case
         // further down does accept a bare 10, and keeps it unscaled at ratio 1.5.
         EXPECT_EQ(Lire(n, &Champs::FWidth), 0);
         EXPECT_EQ(Lire(n, &Champs::FWidthPerCent), 0);
       }},
      {"width: 50%; height: -4px", 1.0, [](const THtmlContent& n) { EXPECT_EQ(Lire(n, &Champs::FWidthPerCent), 50); }},
      {"width: 100px", 1.5, [](const THtmlContent& n) { EXPECT_EQ(n.Width(), 150); }},
      {"margin-left: 10", 1.5, [](const THtmlContent& n) { EXPECT_EQ(Lire(n, &Champs::FMarginPixels)[bLeft], 10); }},
      {"margin-top: 25%", 1.0, [](const THtmlContent& n) { EXPECT_EQ(Lire(n, &Champs::FMarginPerCent).Top, 25); }},
      {"border: solid red", 1.0, [](const THtmlContent& n) { EXPECT_FALSE(n.HasBorder()); }},
      {"border: 2px", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FBorderPixels), (TBorderPixels{2, 2, 2, 2}));
         EXPECT_EQ(Lire(n, &Champs::FBorderColors)[bRight], CouleurTrait());
       }},
      {"border: 2 solid red", 1.0, [](const THtmlContent& n) { EXPECT_FALSE(n.HasBorder()); }},
      {"border-left: 2px dotted blue", 1.0,
       [](const THtmlContent& n) {
         // Only the named side changes: left is the fourth number, and the top keeps clNone as its
         // colour.
         EXPECT_EQ(Lire(n, &Champs::FBorderPixels), (TBorderPixels{0, 0, 0, 2}));
         EXPECT_EQ(Lire(n, &Champs::FBorderStyles)[bLeft], psDot);
         EXPECT_EQ(Lire(n, &Champs::FBorderColors)[bLeft], clBlue);
         EXPECT_EQ(Lire(n, &Champs::FBorderColors)[bTop], clNone);
       }},
      {"outline: 1px dashed red", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FOutlinePixels)[bTop], 1);
         EXPECT_EQ(Lire(n, &Champs::FOutlineStyles)[bTop], psDash);
       }},
      {"padding: 3px; padding-right: 1pt", 1.5,
       [](const THtmlContent& n) {
         // 3px × 1.5 = 4.5 is stored as 4. The later padding-right replaces the right side alone,
         // where 1pt gives 2 at this ratio.
         EXPECT_EQ(Lire(n, &Champs::FPaddingPixels), (TBorderPixels{4, 2, 4, 4}));
       }},
      {"color: red ;background-color: nimporte", 1.0,
       [&](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FColors)[fcsFont], document_.ColorFont) << "a blank before ';' is not a colour";
         EXPECT_EQ(n.ColorBack(), clNone);
       }},
      {"color: #00f; background-color: yellow", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FColors)[fcsFont], clBlue);
         EXPECT_EQ(n.ColorBack(), clYellow);
       }},
      {"text-shadow: 1px 2px blue", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FShadowText), TypeOnOffNot::SetOn);
         // The horizontal offset is held as the width and the vertical one as the height.
         EXPECT_EQ(Lire(n, &Champs::FShadowSize), QSize(1, 2));
         EXPECT_EQ(Lire(n, &Champs::FShadowClr), clBlue);
       }},
      {"text-shadow: none", 1.0,
       [](const THtmlContent& n) { EXPECT_EQ(Lire(n, &Champs::FShadowText), TypeOnOffNot::SetOff); }},
      {"font-family: 'Segoe UI', Arial; text-align: center; vertical-align: center", 1.0,
       [](const THtmlContent& n) {
         // Only the first family of the list is kept, without its quotes and in lower case.
         EXPECT_EQ(n.FontName(), u"segoe ui"_qs);
         EXPECT_EQ(Lire(n, &Champs::FHAlign), haCenter);
         EXPECT_EQ(Lire(n, &Champs::FVAlign), vaAlignCenter);
         EXPECT_TRUE(n.IsAligned());
       }},
      {"overflow: hidden; white-space: nowrap; text-align: middle", 1.0,
       [](const THtmlContent& n) {
         EXPECT_EQ(Lire(n, &Champs::FOverflowAttribute), oaHidden);
         EXPECT_EQ(Lire(n, &Champs::FWhiteSpace), whsNoWrap);
         // "middle" is no text-align value, so the node counts as not aligned; the two
         // declarations before it still apply.
         EXPECT_FALSE(n.IsAligned());
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.style);
    // Must come before LireBalise: pixel values are multiplied by the ratio while the style is
    // read.
    document_.SetCnvsFontRatio(c.ratio);
    TDivSonde noeud;
    noeud.SetDocument(&document_);
    LireBalise(noeud, u" style=\""_qs + QString::fromUtf8(c.style) + u"\">"_qs);
    c.verifier(noeud);
  }
  // The blocks' own properties are not the base's.
  TDivSonde noeud;
  // The qualified call runs the base version even where a block class overrides it. False means
  // that the base does not handle the code.
  for (const int32_t code : {int32_t{pcLineHeight}, int32_t{pcListStyleType}, int32_t{pcTransform}, 41, -1})
    EXPECT_FALSE(noeud.THtmlContent::ApplyCSSProperty(code, u"2"_qs)) << code;
  // True for a property the base handles, here even with an empty value: the result tells that the
  // code is known, not that a colour was set.
  EXPECT_TRUE(noeud.THtmlContent::ApplyCSSProperty(pcColor, QString()));
}

TEST_F(ContenuHtml, StyleHeriteSurDeuxNiveaux) {
  racine_.ApplyCSSProperty(pcFontSize, u"12pt"_qs);
  racine_.ApplyCSSProperty(pcColor, u"red"_qs);
  racine_.ApplyCSSProperty(pcFontFamily, u"tahoma"_qs);
  racine_.ApplyCSSProperty(pcWhiteSpace, u"nowrap"_qs);
  // A text in a normal-weight span inside a bold tag stays bold.
  THtmlInLine* gras = racine_.AddInlineChild(hiB);
  THtmlInLine* normal = gras->AddInlineChild(hiSpan);
  normal->ApplyCSSProperty(pcFontWeight, u"normal"_qs);
  THtmlInLine* texte = normal->AddInlineChild(hiText);
  // The text is resolved before its span, so the values have to be found by going up through the
  // parents: size, font, colour and white space come from racine_, bold from the b tag.
  texte->ResolveInheritedStyle();
  EXPECT_TRUE(texte->FontStyles() & fsBold);
  EXPECT_EQ(texte->FontSize(), 12);
  EXPECT_EQ(texte->FontName(), u"tahoma"_qs);
  EXPECT_EQ(Lire(*texte, &Champs::FColors)[fcsFont], clRed);
  EXPECT_EQ(Lire(*texte, &Champs::FWhiteSpace), whsNoWrap);
  normal->ResolveInheritedStyle();
  EXPECT_FALSE(normal->FontStyles() & fsBold) << "its own weight is set";

  // Each sub or sup lowers the step by one; pre marks preformatted text.
  THtmlInLine* indice = racine_.AddInlineChild(hiSub);
  THtmlInLine* exposant = indice->AddInlineChild(hiSup);
  THtmlInLine* pre = exposant->AddInlineChild(hiPre);
  THtmlInLine* petit = pre->AddInlineChild(hiText);
  petit->ResolveInheritedStyle();
  // One step down for sub and one for sup make -2; pre adds none.
  EXPECT_EQ(Lire(*petit, &Champs::FDeltaFtSize), -2);
  EXPECT_TRUE(Lire(*petit, &Champs::FCumulDeltaFtSize));
  EXPECT_TRUE(Lire(*petit, &Champs::FPreStyle));
  // The nearest ancestor with a font wins: pre comes before the "tahoma" set on racine_.
  EXPECT_EQ(petit->FontName(), u"Courier New"_qs) << "from pre";

  // A heading cell makes bold; a percentage height needs a sized ancestor,
  // and a table without a height cancels it.
  THtmlBlock table(hbTable);
  table.SetDocument(&document_);
  table.SetParent(&racine_);
  THtmlBlock cellule(hbTh);
  // Needed before AddInlineChild, which raises an exception on a node without a document.
  cellule.SetDocument(&document_);
  cellule.SetParent(&table);
  THtmlInLine* dansCellule = cellule.AddInlineChild(hiSpan);
  dansCellule->ApplyCSSProperty(pcHeight, u"50%"_qs);
  dansCellule->ResolveInheritedStyle();
  EXPECT_TRUE(dansCellule->FontStyles() & fsBold);
  EXPECT_EQ(Lire(*dansCellule, &Champs::FHeightPerCent), 0);
  racine_.ApplyCSSProperty(pcHeight, u"200px"_qs);
  THtmlInLine* demi = racine_.AddInlineChild(hiSpan);
  demi->ApplyCSSProperty(pcHeight, u"50%"_qs);
  demi->ResolveInheritedStyle();
  // 50% of the 200 pixels of racine_ is 100; the rectangle's height of 400 plays no part. Without
  // filling the width stays 0, with filling it takes the rectangle's 300.
  EXPECT_EQ(demi->GetSize(TRect{0, 0, 300, 400}, false), QSize(0, 100));
  EXPECT_EQ(demi->GetSize(TRect{0, 0, 300, 400}, true), QSize(300, 100));
}

TEST_F(ContenuHtml, DefautsEtEnfants) {
  struct Cas {
    TypeHtmlInLine type;
    TypeBlockState etat;
    TFontStyles styles;
    QString police;
  };
  const Cas cas[] = {
      {hiText, TypeBlockState::closed, 0, QString()},
      {hiSpan, TypeBlockState::opened, 0, QString()},
      {hiStrong, TypeBlockState::opened, fsBold, QString()},
      {hiCite, TypeBlockState::opened, fsItalic, QString()},
      {hiDel, TypeBlockState::opened, fsStrikeOut, QString()},
      {hiIns, TypeBlockState::opened, fsUnderline, QString()},
      {hiKbd, TypeBlockState::opened, 0, u"Courier New"_qs},
      {hiOrvaFont, TypeBlockState::closed, 0, QString()},
      {hiBr, TypeBlockState::closed, 0, QString()},
  };
  for (const Cas& c : cas) {
    THtmlInLine* n = racine_.AddInlineChild(c.type);
    EXPECT_EQ(Lire(*n, &Champs::FState), c.etat) << int(c.type);
    EXPECT_EQ(n->FontStyles(), c.styles) << int(c.type);
    EXPECT_EQ(n->FontName(), c.police) << int(c.type);
    EXPECT_EQ(n->Parent(), &racine_);
    EXPECT_EQ(n->Document(), &document_);
  }
  // Has to precede the additions below, since every case has added its node to the same root.
  EXPECT_EQ(racine_.ChildNodes().size(), std::size(cas));
  EXPECT_EQ(racine_.AddInlineChild(hiMark)->ColorBack(), clYellow);
  EXPECT_EQ(Lire(*racine_.AddInlineChild(hiInput), &Champs::FBorderPixels), (TBorderPixels{1, 1, 1, 1}));
  // The search passes over the sub tag, which is inline, and stops at the div.
  EXPECT_EQ(racine_.AddInlineChild(hiSub)->AddInlineChild(hiText)->GetParentBlock(), &racine_);

  // A child inherits the parent's alignment and link.
  racine_.ApplyCSSProperty(pcTextAlign, u"right"_qs);
  racine_.URL = u"https://exemple.fr"_qs;
  THtmlInLine* lien = racine_.AddInlineChild(hiA);
  EXPECT_TRUE(lien->IsAligned());
  EXPECT_EQ(lien->AddInlineChild(hiText)->URL, u"https://exemple.fr"_qs);

  try {
    racine_.AddInlineChild(hiText)->AddInlineChild(hiSpan);
    // FAIL() leaves the test at once, so a missing exception is reported here and the checks below
    // do not run.
    FAIL() << "a text takes no child";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ajout noeud interdit !"_qs);
  }
  TDivSonde orphelin;
  try {
    orphelin.AddInlineChild(hiSpan);
    FAIL() << "no document";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Impossible d'affecter un document !"_qs);
  }

  THtmlInLine* profond = racine_.AddInlineChild(hiSpan)->AddInlineChild(hiText);
  // One line per level from the root down to the node itself, indented by 3 more spaces each time;
  // the text ends with a line break and the node's own indent of 6.
  EXPECT_EQ(profond->GetDepth(), u"<div>\r\n   <span>\r\n      <txt>\r\n      "_qs);
  profond->Id = u"n1"_qs;
  // The link was set on racine_ and reached this text through the span. Nothing follows it because
  // the node has no text.
  EXPECT_EQ(profond->DebugLine(false), u" ID: n1  => @https://exemple.fr"_qs);
}

TEST_F(ContenuHtml, EchelleDeZoomEtDeResolution) {
  struct Cas {
    double zoom, ratio;
    int32_t margeGauche, bordure, dpi, pourCent;
  };
  // margin-left 10px (read at the ratio), border 3px, RealDPISize(10), 25% of 90.
  const Cas cas[] = {
      {1.0, 1.0, 10, 3, 10, 22},
      {1.5, 1.0, 15, 4, 15, 22},
      {1.0, 1.25, 12, 3, 12, 22},
      {2.0, 1.25, 24, 6, 25, 22},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.zoom << " × " << c.ratio);
    // Zoom and ratio act at different moments: the ratio when a pixel value is read, the zoom when
    // a size is asked for.
    document_.SetZoomFactor(c.zoom);
    document_.SetCnvsFontRatio(c.ratio);
    TDivSonde noeud;
    noeud.SetDocument(&document_);
    noeud.ApplyCSSProperty(pcMarginLeft, u"10px"_qs);
    noeud.ApplyCSSProperty(pcMarginRight, u"25%"_qs);
    noeud.ApplyCSSProperty(pcBorderTop, u"3 solid"_qs);
    noeud.ApplyCSSProperty(pcBorderWidth, u"0 3"_qs);
    // In the last case 10px × 1.25 = 12.5 is stored as 12, then doubled to 24. RealDPISize(10)
    // applies both factors together and gives 25, hence the two separate columns.
    EXPECT_EQ(noeud.MarginLeft(90), c.margeGauche);
    // 25% of 90 is 22.5, returned as 22. Neither zoom nor ratio changes it, as the 90 passed in is
    // taken as it stands.
    EXPECT_EQ(noeud.MarginRight(90), c.pourCent);
    // The widths were given without a unit, so the ratio leaves them at 3 and only the zoom
    // counts: 3 × 1.5 = 4.5 gives 4.
    EXPECT_EQ(noeud.BorderWidth(), c.bordure);
    EXPECT_EQ(noeud.RealDPISize(10), c.dpi);
    EXPECT_EQ(noeud.LostBottom(), c.bordure);
  }
  TDivSonde seul;
  EXPECT_EQ(seul.RealSize(7), 7) << "no document, no zoom";
}

TEST_F(ContenuHtml, BorduresPeintes) {
  QImage image(40, 30, QImage::Format_RGB32);
  // A white ground lets the checks below tell an unpainted side from a red one.
  image.fill(Qt::white);
  // A div's border box is its second rectangle.
  racine_.Rects = {QRect(0, 0, 40, 30), QRect(10, 5, 20, 20)};
  racine_.ApplyCSSProperty(pcBorderLeft, u"2px solid #ff0000"_qs);
  {
    TCanvas canvas(&image);
    document_.SetCanvasDessin(&canvas);
    racine_.DrawBorders();
    // The document outlives the canvas, which ends with this block, so its pointer is cleared
    // first. The pixels are read only after the canvas is gone.
    document_.SetCanvasDessin(nullptr);
  }
  EXPECT_EQ(image.pixelColor(10, 15), QColor(Qt::red)) << "the left side";
  // The box starts at x = 10 and is 20 wide, so 29 is its last column. The points lie at mid-side,
  // away from the corners that the left border touches.
  EXPECT_EQ(image.pixelColor(29, 15), QColor(Qt::white)) << "no right side";
  EXPECT_EQ(image.pixelColor(20, 5), QColor(Qt::white)) << "no top side";
}

}  // namespace
}  // namespace orvane
