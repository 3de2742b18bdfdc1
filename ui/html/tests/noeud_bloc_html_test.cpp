/*
 * Checks block nodes on three levels: the defaults that AddBlockChild gives each kind, the values
 * read from parsed source, and the arithmetic of line offsets, legend frames and content boxes.
 * The parsing tests follow one path: hand a string to SetHTMLString, require PrepareDocument to
 * succeed, then pick nodes out of the document's flat list by kind or by position. No full layout
 * is run; where a test needs measured words, rectangles or a pen position, it sets them by hand.
 * Inherited values are read after ResolveInheritedStyle.
 */
#include "ui/html/noeud_bloc_html.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/document_html.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

// The block's protected fields, read and written through member pointers.
struct ChampsNoeudBlocHtml : THtmlBlock {
  using THtmlBlock::FDeltaFtSize;
  using THtmlBlock::FEndingBlock;
  using THtmlBlock::FLineHeight;
  using THtmlBlock::FLineHFactor;
  using THtmlBlock::FLineHPerCent;
  using THtmlBlock::FPaddingPixels;
  using THtmlBlock::FWordsCount;
};
// A using-declaration only changes access, so &ChampsNoeudBlocHtml::FWordsCount still has the type
// of a pointer into the class that declares the field. Classe is deduced as that class, and the
// pointer applies to an ordinary THtmlBlock without casting the object to ChampsNoeudBlocHtml.
template <typename Type, typename Classe>
Type& Champ(THtmlBlock& bloc, Type Classe::*champ) {
  return bloc.*champ;
}

// The first parsed block of that kind.
THtmlBlock* Premier(const THtmlDocument& document, TypeHtmlBlock type) {
  // The cast is valid because TestBlockType has just confirmed a block kind. The flat list holds
  // nested nodes too, so a cell is found without walking through its table and row.
  for (THtmlContent* n : document.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {type})) return static_cast<THtmlBlock*>(n);
  return nullptr;
}

// Pins what a block holds before any attribute is read. Heading steps shrink as the level grows, 8
// for hbH1, 2 for hbH4 and 0 for hbH6, while all three stay bold. The kinds with procedure Aucune
// are still created as ordinary nodes.
TEST(NoeudBlocHtml, DefautsEtProcedureParGenre) {
  using P = TypeProcedureMiseEnPage;
  struct Cas {
    TypeHtmlBlock type;
    P procedure;
    bool aligne;
    TFontStyles styles;
    int32_t pas;
    bool bordure;
  };
  const Cas cas[] = {
      {hbDiv, P::LayoutDivP, false, 0, 0, false},
      {hbP, P::LayoutDivP, false, 0, 0, false},
      {hbTable, P::LayoutTable, false, 0, 0, false},
      {hbTr, P::Aucune, false, 0, 0, false},
      {hbTd, P::Aucune, false, 0, 0, false},
      {hbTh, P::Aucune, true, 0, 0, false},
      {hbCaption, P::LayoutCaption, true, 0, 0, false},
      {hbH1, P::LayoutHeading, false, fsBold, 8, false},
      {hbH4, P::LayoutHeading, false, fsBold, 2, false},
      {hbH6, P::LayoutHeading, false, fsBold, 0, false},
      {hbUl, P::LayoutList, false, 0, 0, false},
      {hbOl, P::LayoutList, false, 0, 0, false},
      {hbLi, P::LayoutListItem, false, 0, 0, false},
      {hbBlockquote, P::LayoutBlockquote, false, 0, 0, false},
      {hbFieldSet, P::LayoutFieldSet, false, 0, 0, true},
      {hbLegend, P::Aucune, false, 0, 0, false},
      {hbScript, P::Aucune, false, 0, 0, false},
  };
  THtmlDocument document;
  for (const Cas& c : cas) {
    SCOPED_TRACE(NomBlock(c.type).toStdString());
    // The blocks become siblings under the document, even a row or a cell without a table, which
    // is why Parent is the document in each case.
    THtmlBlock* b = document.AddBlockChild(c.type);
    EXPECT_EQ(b->DrawFunc(), c.procedure);
    EXPECT_EQ(b->IsAligned(), c.aligne);
    EXPECT_EQ(b->FontStyles(), c.styles);
    EXPECT_EQ(Champ(*b, &ChampsNoeudBlocHtml::FDeltaFtSize), c.pas);
    EXPECT_EQ(b->HasBorder(), c.bordure);
    EXPECT_EQ(b->TableLayout(), tlFixed);
    EXPECT_EQ(b->Parent(), &document);
  }
  THtmlBlock* cadre = Premier(document, hbFieldSet);
  EXPECT_EQ(Champ(*cadre, &ChampsNoeudBlocHtml::FPaddingPixels), (TBorderPixels{7, 0, 7, 7}));
  // One flat entry per table row proves that AddBlockChild registers the node and creates nothing
  // beside it. The count has to be taken before the inline text is added further down.
  EXPECT_EQ(document.FlatChildNodes().size(), std::size(cas));
  EXPECT_EQ(document.TypeToString(), u"html"_qs);

  // Starts from a value other than the expected one, so that hbTd afterwards can only come from
  // the successful lookup. Names are compared with their case: "TD" is refused and "td" is found.
  TypeHtmlBlock bloc = hbP;
  EXPECT_FALSE(THtmlBlock::TryGetBlockType(u"TD", bloc)) << "exact";
  EXPECT_TRUE(THtmlBlock::TryGetBlockType(u"td", bloc));
  EXPECT_EQ(bloc, hbTd);
  TypeHtmlInLine enLigne = hiB;
  EXPECT_TRUE(THtmlBlock::TryGetInlineType(u"txt", enLigne));
  EXPECT_EQ(enLigne, hiText);

  // The new text is the last entry of the flat list, so back() reaches it. Adding a child to a
  // text throws instead of returning null, and the message is part of what is checked.
  document.AddInlineChild(hiText);
  try {
    document.FlatChildNodes().back()->AddInlineChild(hiSpan);
    FAIL() << "a text takes no child";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Ajout noeud interdit !"_qs);
  }
}

TEST(NoeudBlocHtml, AttributsEtStyles) {
  struct Cas {
    const char16_t* source;
    TypeHtmlBlock type;
    std::function<void(THtmlBlock&)> verifier;
  };
  // List numbers in letters carry on after 26: 27 is AA, so 28 is AB. The type's case selects
  // upper or lower case output, and an unknown type such as "x" falls back to decimal digits.
  const Cas cas[] = {
      {u"<ol type=\"A\"><li>x</li></ol>", hbOl, [](THtmlBlock& b) { EXPECT_EQ(b.NumeroDeListe(28), u"AB"_qs); }},
      {u"<ol type=\"a\"></ol>", hbOl, [](THtmlBlock& b) { EXPECT_EQ(b.NumeroDeListe(3), u"c"_qs); }},
      {u"<ol type=\"i\"></ol>", hbOl, [](THtmlBlock& b) { EXPECT_EQ(b.NumeroDeListe(14), u"xiv"_qs); }},
      {u"<ol type=\"I\"></ol>", hbOl, [](THtmlBlock& b) { EXPECT_EQ(b.NumeroDeListe(9), u"IX"_qs); }},
      {u"<ol type=\"x\"></ol>", hbOl, [](THtmlBlock& b) { EXPECT_EQ(b.NumeroDeListe(12), u"12"_qs); }},
      {u"<ul type=\"Square\"></ul>", hbUl,
       [](THtmlBlock& b) { EXPECT_EQ(b.UlAttribute(), TypeUlAttribute::ulNone) << "matched as written"; }},
      {u"<ul type=\"square\"></ul>", hbUl, [](THtmlBlock& b) { EXPECT_EQ(b.UlAttribute(), TypeUlAttribute::Square); }},
      {u"<ul style=\"list-style-type: dash\"></ul>", hbUl,
       [](THtmlBlock& b) { EXPECT_EQ(b.UlAttribute(), TypeUlAttribute::Dash); }},
      {u"<table><tr><td colspan=\"1\" rowspan=\"0\"></td></tr></table>", hbTd,
       [](THtmlBlock& b) {
         // A span of 1 is held as 0, the same value as for rowspan 0, so code reading ColSpan or
         // RowSpan must take 0 as "no spanning" and not as a width to multiply by.
         EXPECT_EQ(b.ColSpan(), 0);
         EXPECT_EQ(b.RowSpan(), 0);
       }},
      {u"<table><tr><td colspan=\"3\" rowspan=\"2\"></td></tr></table>", hbTd,
       [](THtmlBlock& b) {
         EXPECT_EQ(b.ColSpan(), 3);
         EXPECT_EQ(b.RowSpan(), 2);
       }},
      {u"<table><tr><td colspan=\"400000\" rowspan=\"400000\"></td></tr></table>", hbTd,
       [](THtmlBlock& b) {
         // Oversized spans are capped, not rejected: 400000 becomes 1000 columns and 65534 rows,
         // which bounds the grid a single cell can demand.
         EXPECT_EQ(b.ColSpan(), 1000);
         EXPECT_EQ(b.RowSpan(), 65534);
       }},
      {u"<table><caption style=\"color: red; margin: 4px\">c</caption></table>", hbCaption,
       [](THtmlBlock& b) {
         // The div case below uses the same style text and does take the red and the margin of 4,
         // so the black and the 0 here come from the kind of block and not from a parsing failure.
         EXPECT_EQ(b.ColorFont(), TColor{clBlack}) << "a caption ignores its style";
         EXPECT_EQ(b.MarginTop(), 0);
       }},
      {u"<div style=\"color: red; margin: 4px\">c</div>", hbDiv,
       [](THtmlBlock& b) {
         EXPECT_EQ(b.ColorFont(), TColor{clRed});
         EXPECT_EQ(b.MarginTop(), 4);
       }},
      {u"<p style=\"line-height: 1.5\">", hbP,
       [](THtmlBlock& b) {
         EXPECT_DOUBLE_EQ(Champ(b, &ChampsNoeudBlocHtml::FLineHFactor), 1.5);
         EXPECT_EQ(Champ(b, &ChampsNoeudBlocHtml::FLineHeight), 0);
         // The factor covers both arguments: (10 + 2) * 1.5 = 18. A percentage, checked further
         // down, covers the first one alone: 150% of 10 = 15. A pixel height replaces them both,
         // giving 20.
         EXPECT_EQ(b.GetLineHeight(10, 2), 18);
       }},
      {u"<p style=\"line-height: 20px\">", hbP,
       [](THtmlBlock& b) {
         EXPECT_EQ(Champ(b, &ChampsNoeudBlocHtml::FLineHeight), 20);
         EXPECT_EQ(b.GetLineHeight(10, 2), 20);
       }},
      {u"<p style=\"line-height: 150%\">", hbP,
       [](THtmlBlock& b) {
         EXPECT_EQ(Champ(b, &ChampsNoeudBlocHtml::FLineHPerCent), 150);
         EXPECT_EQ(b.GetLineHeight(10, 2), 15);
       }},
      {u"<p style=\"transform: rotate(45deg)\">", hbP, [](THtmlBlock& b) { EXPECT_EQ(b.TextAngle(), 45); }},
      {u"<p style=\"transform: rotate(1170deg)\">", hbP,
       [](THtmlBlock& b) { EXPECT_EQ(b.TextAngle(), 90) << "the whole angle, modulo 360"; }},
      {u"<p style=\"transform: rotate(-90deg)\">", hbP, [](THtmlBlock& b) { EXPECT_EQ(b.TextAngle(), -90); }},
  };
  // Angles in the cases above are reduced after the whole number is read: 1170 is three turns of
  // 360 plus 90. A negative angle keeps its sign, so -90 is not turned into 270.
  for (const Cas& c : cas) {
    const QString source = QString::fromUtf16(c.source);
    SCOPED_TRACE(source.toStdString());
    THtmlDocument document;
    document.SetCouleursAuto(false);  // the nodes' own colours
    document.ColorFont = clBlack;
    document.SetHTMLString(source);
    // Several sources leave their p open, and preparation must still succeed. A failed ASSERT
    // leaves the whole test, so the remaining cases are then not run; it also keeps the null check
    // ahead of the dereference below.
    ASSERT_TRUE(document.PrepareDocument());
    THtmlBlock* b = Premier(document, c.type);
    ASSERT_NE(b, nullptr);
    c.verifier(*b);
  }
}

TEST(NoeudBlocHtml, FondsDesCellules) {
  THtmlDocument document;
  document.SetHTMLString(
      u"<table cellpadding=\"4\" style=\"background-color: #0000ff\">"
      "<tr><th>neutre?</th><td style=\"background-color: #00ff00\">propre</td><td>table</td></tr>"
      "<tr style=\"background-color: #ff0000\"><th>ligne</th><td>ligne</td></tr></table>"
      "<table><tr><th>neutre</th><td>rien</td></tr></table>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  std::vector<THtmlBlock*> cellules;
  for (THtmlContent* n : document.FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(n, {hbTd, hbTh})) continue;
    // Row and table colours reach a cell through this call, so it comes before ColorBack is read.
    // Only cells are resolved here, not the rows and tables they take their colours from.
    n->ResolveInheritedStyle();
    cellules.push_back(static_cast<THtmlBlock*>(n));
  }
  // A header's neutral shade gives way to a row's or table's colour; a
  // cell's own colour wins, a row's wins over the table's.
  const TColor bleu = 0xFF0000, vert = 0x00FF00, rouge = 0x0000FF;
  // TColor literals hold blue in the high byte, so CSS #0000ff is 0xFF0000 here. In document
  // order: the first header takes the table's blue, the next cell keeps its own green, the third
  // takes blue, and both cells of the second row take its red. The second table has no colour,
  // which leaves its header the neutral shade and its plain cell clNone.
  const TColor attendus[] = {bleu, vert, bleu, rouge, rouge, CouleurFondNeutre(), clNone};
  ASSERT_EQ(cellules.size(), std::size(attendus));
  for (size_t i = 0; i < cellules.size(); ++i) EXPECT_EQ(cellules[i]->ColorBack(), attendus[i]) << i;
  EXPECT_EQ(cellules[5]->ColorFont(), CouleurTexte(true)) << "a header without colour";
  // Index 2 is the cell without any style, so its padding can only come from the table's
  // cellpadding.
  EXPECT_EQ(cellules[2]->CellPadding(), 4) << "the table's";
  EXPECT_EQ(cellules[2]->GetPaddingTop(), 4);
  EXPECT_EQ(cellules[2]->GetPaddingLeft(100), 4);
}

// Checks the table in which a block stores the offset or word spacing of its lines: it is filled
// while measuring and read back line by line while painting.
TEST(NoeudBlocHtml, TableDesLignes) {
  THtmlDocument document;
  document.SetHTMLString(u"<p style=\"text-align: justify\">a</p><p style=\"text-align: center\">b</p>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlBlock* justifie = Premier(document, hbP);
  // Each paragraph is followed by its text in the flat list, p, a, p, b, so index 2 is the second
  // paragraph.
  auto* centre = static_cast<THtmlBlock*>(document.FlatChildNodes()[2]);
  // RecordLine stores lines only in this measuring mode. The zone is 100 wide, and the x of the
  // point passed is where the line's text ends, so the space left is 100 minus x.
  document.SetDrawOptions(doCalcSize);
  const TRect zone{0, 0, 100, 500};
  THtmlInLine br(hiBr);
  justifie->BeginLineTable();
  // Four words, 27 pixels left: 9 after each, none over.
  Champ(*justifie, &ChampsNoeudBlocHtml::FWordsCount) = 4;
  justifie->RecordLine(nullptr, zone, QPoint(73, 0));
  // Five words, 23 left: 5 each and 3 over.
  Champ(*justifie, &ChampsNoeudBlocHtml::FWordsCount) = 5;
  justifie->RecordLine(nullptr, zone, QPoint(77, 0));
  // The next three lines are not stretched even though 50 pixels remain: one ends with a br, one
  // has a single word and so no gap, and one closes the block. Without the br, three words would
  // share 50 over two gaps.
  Champ(*justifie, &ChampsNoeudBlocHtml::FWordsCount) = 3;
  justifie->RecordLine(&br, zone, QPoint(50, 0));
  Champ(*justifie, &ChampsNoeudBlocHtml::FWordsCount) = 1;
  justifie->RecordLine(nullptr, zone, QPoint(50, 0));
  Champ(*justifie, &ChampsNoeudBlocHtml::FWordsCount) = 3;
  Champ(*justifie, &ChampsNoeudBlocHtml::FEndingBlock) = true;
  justifie->RecordLine(nullptr, zone, QPoint(50, 0));
  const std::vector<THtmlBlock::TypeLineInfo> attendues = {
      {0, 9, 0, 0}, {0, 5, 3, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  ASSERT_NE(justifie->LinesInfo(), nullptr);
  EXPECT_EQ(*justifie->LinesInfo(), attendues);

  centre->BeginLineTable();
  // Centring halves the space left and drops the fraction: (100 - 41) / 2 gives 29. The full line
  // that follows gets 0.
  centre->RecordLine(nullptr, zone, QPoint(41, 0));
  centre->RecordLine(nullptr, zone, QPoint(100, 0));
  document.SetDrawOptions({});
  centre->BeginLineTable();
  EXPECT_EQ(centre->LinesInfo()->size(), 2u) << "painting keeps the table";
  // Outside measuring this adds nothing. Had it been stored, the third NextLineOffset would return
  // an offset of 50 instead of an empty entry. Each call to NextLineOffset moves on by one line,
  // so the order of the three reads below matters.
  centre->RecordLine(nullptr, zone, QPoint(0, 0));
  EXPECT_EQ(centre->NextLineOffset().LineOffsetX, 29);
  EXPECT_EQ(centre->NextLineOffset().LineOffsetX, 0);
  EXPECT_EQ(centre->NextLineOffset(), THtmlBlock::TypeLineInfo{}) << "beyond the table";
  // Clearing has no effect in painting mode either, and both entries survive.
  centre->ClearLineTable();
  EXPECT_EQ(centre->LinesInfo()->size(), 2u);
}

TEST(NoeudBlocHtml, CadreAutourDeLaLegende) {
  THtmlDocument document;
  document.SetHTMLString(u"<fieldset style=\"border-color: #ff0000\"><legend>L</legend>x</fieldset>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlBlock* cadre = Premier(document, hbFieldSet);
  THtmlBlock* legende = Premier(document, hbLegend);
  // The rectangles replace a layout pass. The frame spans x 5 to 55 and the legend x 15 to 35, so
  // the samples at x 8 and 45 lie on either side of the legend and x 25 lies under it.
  cadre->Rects = {QRect(0, 0, 60, 40), QRect(5, 5, 50, 30)};
  legende->Rects = {QRect(15, 0, 20, 10)};
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the canvas before the pixels are read, and the document's pointer to it
    // is cleared first so that it does not outlive the canvas.
    TCanvas canvas(&image);
    document.SetCanvasDessin(&canvas);
    cadre->DrawBorders();
    document.SetCanvasDessin(nullptr);
  }
  const QColor rouge(Qt::red);
  EXPECT_EQ(image.pixelColor(8, 4), rouge) << "the top left of the legend";
  EXPECT_EQ(image.pixelColor(45, 4), rouge) << "the top right of the legend";
  EXPECT_NE(image.pixelColor(25, 4), rouge) << "open above the legend";
  EXPECT_EQ(image.pixelColor(5, 20), rouge);
  EXPECT_EQ(image.pixelColor(30, 35), rouge);
}

TEST(NoeudBlocHtml, BoiteDuContenu) {
  THtmlDocument document;
  document.SetHTMLString(
      u"<div style=\"margin: 4px 6px 0px 8px; padding: 1px 2px 3px 5px; border: 2px solid; width: 100px\"></div>"
      "<div style=\"padding: 1px 2px 3px 5px; border: 2px solid; height: 50px; overflow: hidden\"></div>"
      "<table border=\"4\"><tr><td style=\"border: 6px solid\"></td></tr></table><div style=\"border: 6px solid\">"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  const auto& noeuds = document.FlatChildNodes();
  const TRect rectangle{0, 0, 300, 400};
  // Left is margin 8 + border 2 + padding 5 = 15, and top is the pen's 10 + 4 + 2 + 1 = 17. The
  // width of 100 pulls the right edge in from 300 to 113. With no height given, the bottom stays
  // at the rectangle's 400.
  EXPECT_EQ(noeuds[0]->GetContentRect(rectangle, QPoint(0, 10)), (TRect{15, 17, 113, 400}));
  noeuds[1]->ResolveInheritedStyle();
  EXPECT_TRUE(noeuds[1]->ClipsContent());
  // Without a width the right edge is 300 less padding 2 and border 2, so 296. The bottom no
  // longer follows the rectangle, because this block clips.
  EXPECT_EQ(noeuds[1]->GetContentRect(rectangle, QPoint(0, 10)), (TRect{7, 13, 296, 58})) << "clipped at its height";
  // The flat order is div, div, table, tr, td, div, so index 4 is the cell. Its own 6px border is
  // overridden by half of the table's 4, while the div at index 5 keeps its 6.
  EXPECT_EQ(noeuds[4]->BorderWidth(), 2) << "half of its table's";
  EXPECT_EQ(noeuds[5]->BorderWidth(), 6);
}

}  // namespace
}  // namespace orvane
