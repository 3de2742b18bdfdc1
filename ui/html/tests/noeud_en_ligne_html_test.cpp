/*
 * Checks inline nodes: which children they accept, how attributes and styles are read, how form
 * values and texts change, which images load, and what borders, colours and sizes result. Most
 * tests parse a short source, call PrepareDocument and fetch the first node of a kind, then change
 * or measure it directly. Expected values depend on state kept in the document, such as its font,
 * base colour and enabled flag, so that state is set before the nodes are questioned.
 */
#include "ui/html/noeud_en_ligne_html.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/document_html.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

// The first parsed inline of that kind.
THtmlInLine* PremierNoeudEnLigneHtml(const THtmlDocument& document, TypeHtmlInLine type) {
  // Follows document order, so with several nodes of a kind the outermost or earliest one is
  // returned. The result is null when the kind is absent.
  for (THtmlContent* n : document.FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {type})) return static_cast<THtmlInLine*>(n);
  return nullptr;
}

// Builds a data URI from a PNG encoded in memory, with a line break after every coupure
// characters, to show that the image reader copes with wrapped base64. coupure must be at least 1:
// with 0 the text would grow as fast as the index and the loop would not end.
QString DonneesPng(int largeur, int hauteur, int coupure) {
  QImage image(largeur, hauteur, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  QString base64 = QString::fromLatin1(octets.toBase64());
  // The step counts the two characters just inserted. With coupure 20 the breaks go in at 20, 42
  // and 64, leaving 20 characters of data between them. A coupure longer than the text inserts
  // none.
  for (qsizetype i = coupure; i < base64.size(); i += coupure + 2) base64.insert(i, u"\r\n"_qs);
  return u"data:image/png;base64,"_qs + base64;
}

TEST(NoeudEnLigneHtml, ProcedureEtEnfantsParGenre) {
  using P = TypeProcedureMiseEnPage;
  struct Cas {
    TypeHtmlInLine type;
    P procedure;
    TypeBlockState etat;
    bool prendUnTexte;
    bool prendUnSpan;
  };
  // In this table the closed kinds are exactly those that accept no child. The text area is the
  // one open kind that takes a text but refuses a span.
  const Cas cas[] = {
      {hiText, P::LayoutText, TypeBlockState::closed, false, false},
      {hiBr, P::LayoutBr, TypeBlockState::closed, false, false},
      {hiHr, P::LayoutHr, TypeBlockState::closed, false, false},
      {hiInput, P::LayoutInput, TypeBlockState::closed, false, false},
      {hiSelect, P::LayoutSelect, TypeBlockState::opened, true, true},
      {hiTextArea, P::LayoutTextArea, TypeBlockState::opened, true, false},
      {hiImg, P::LayoutImage, TypeBlockState::closed, false, false},
      {hiOrvaFont, P::LayoutGlyph, TypeBlockState::closed, false, false},
      {hiSpan, P::LayoutInlineContainer, TypeBlockState::opened, true, true},
      {hiA, P::LayoutInlineContainer, TypeBlockState::opened, true, true},
      {hiOption, P::LayoutInlineContainer, TypeBlockState::opened, true, true},
      {hiPre, P::LayoutInlineContainer, TypeBlockState::opened, true, true},
  };
  THtmlDocument document;
  for (const Cas& c : cas) {
    SCOPED_TRACE(NomInLine(c.type).toStdString());
    THtmlInLine* n = document.AddInlineChild(c.type);
    EXPECT_EQ(n->DrawFunc(), c.procedure);
    EXPECT_EQ(n->State(), c.etat);
    EXPECT_EQ(n->TypeToString(), NomInLine(c.type));
    EXPECT_EQ(n->CanAddChild(hiText), c.prendUnTexte);
    // Closed kinds stop here, since the calls below really add children and a text, for one,
    // throws when asked to.
    if (!c.prendUnTexte) continue;
    // A text area refuses the span by returning null and without an exception, and it stays open,
    // so the text added next is still accepted.
    EXPECT_EQ(n->AddInlineChild(hiSpan) != nullptr, c.prendUnSpan) << "a text area takes only text";
    EXPECT_NE(n->AddInlineChild(hiText), nullptr);
  }
  EXPECT_EQ(document.AddInlineChild(hiText)->InLineType(), hiText);
}

TEST(NoeudEnLigneHtml, AttributsLus) {
  struct Cas {
    const char16_t* source;
    TypeHtmlInLine type;
    std::function<void(const THtmlInLine&, const THtmlDocument&)> verifier;
  };
  // Some cases work in pairs. A b ignores the colour in its style and stays black, where a span
  // with the same style turns red. An input of unknown type counts as aligned only when its style
  // says so, where a checkbox counts as aligned with no style at all.
  const Cas cas[] = {
      {u"<a href=\"https://x.fr/?a=1&amp;b=&quot;2&quot;\">l</a>", hiA,
       [](const THtmlInLine& n, const THtmlDocument&) {
         // Only the ampersand entity is decoded in the address; a quote entity stays as it was
         // written.
         EXPECT_EQ(n.URL, u"https://x.fr/?a=1&b=&quot;2&quot;"_qs) << "quotes left";
         EXPECT_EQ(n.ColorFont(), TColor{0xD25214});
         EXPECT_TRUE(n.FontStyles() & fsUnderline);
       }},
      {u"<a href=\"#ancre\">l</a>", hiA,
       [](const THtmlInLine& n, const THtmlDocument& d) {
         // An address that starts with # gets the document's disabled text colour in place of the
         // usual link colour.
         EXPECT_EQ(n.ColorFont(), d.CouleurTexteDesactive());
         EXPECT_NE(n.ColorFont(), TColor{0xD25214});
       }},
      {u"<a class=\"over\" href=\"u\">l</a>", hiA,
       [](const THtmlInLine& n, const THtmlDocument&) {
         // The class alone changes the kind of link, and with it the underline goes.
         EXPECT_EQ(n.UrlType(), utRollOver);
         EXPECT_FALSE(n.FontStyles() & fsUnderline);
       }},
      {u"<input type=\"checkbox\" checked=\"false\" name=\"n\">", hiInput,
       [](const THtmlInLine& n, const THtmlDocument&) {
         EXPECT_EQ(n.InputType(), iaCheckbox);
         EXPECT_TRUE(n.IsAligned()) << "right-aligned";
         // Presence is what counts: checked="false" still ticks the box.
         EXPECT_TRUE(n.Checked()) << "the value of checked is not read";
         EXPECT_TRUE(n.InfosToString().endsWith(u", name=n, checked=1, disabled=0"_qs))
             << n.InfosToString().toStdString();
       }},
      {u"<input type=\"case\" style=\"text-align: center\">", hiInput,
       [](const THtmlInLine& n, const THtmlDocument&) {
         // An unrecognised type falls back to a text field and is not an error.
         EXPECT_EQ(n.InputType(), iaText);
         EXPECT_TRUE(n.IsAligned()) << "its own alignment";
       }},
      {u"<input type=\"case\">", hiInput,
       [](const THtmlInLine& n, const THtmlDocument&) { EXPECT_FALSE(n.IsAligned()) << "an unknown type: nothing"; }},
      {u"<b style=\"color: red\">x</b>", hiB,
       [](const THtmlInLine& n, const THtmlDocument&) { EXPECT_EQ(n.ColorFont(), TColor{clBlack}); }},
      {u"<span style=\"color: red\">x</span>", hiSpan,
       [](const THtmlInLine& n, const THtmlDocument&) { EXPECT_EQ(n.ColorFont(), TColor{clRed}); }},
      {u"<textarea rows=\"3\" cols=\"-7\" maxlength=\"12\" readonly disabled>t</textarea>", hiTextArea,
       [](const THtmlInLine& n, const THtmlDocument&) {
         EXPECT_EQ(n.Rows(), 3);
         // The sign of a count is dropped, so -7 columns read as 7. The attributes readonly and
         // disabled count without a value.
         EXPECT_EQ(n.Cols(), 7);
         EXPECT_EQ(n.MaxLength(), 12);
         EXPECT_TRUE(n.IsReadOnly());
         EXPECT_TRUE(n.Disabled());
       }},
      {u"<orvafont orvacode=\"\uE001z\" orvasup=\"fsLock\" orvasupclr=\"fcRed\" style=\"vertical-align: bottom\"/>",
       hiOrvaFont,
       [](const THtmlInLine& n, const THtmlDocument&) {
         // The argument changes the colour of the superposed sign: false keeps the fcRed that was
         // read, while true replaces it with fcBaseColor.
         const TypeInfoChar glyphe = n.GetInfoChar(false);
         EXPECT_EQ(glyphe.FCodeChar, 0xE001) << "the first character";
         EXPECT_EQ(glyphe.FSuperposition, fsLock);
         EXPECT_EQ(glyphe.SuperposClr, fcRed);
         EXPECT_EQ(glyphe.FSupVAlign, 1) << "bottom";
         EXPECT_EQ(n.GetInfoChar(true).SuperposClr, fcBaseColor);
       }},
      {u"<orvafont orvacode=\"A\" orvasuptxt=\"3\" orvasup=\"fsInconnu\"/>", hiOrvaFont,
       [](const THtmlInLine& n, const THtmlDocument&) {
         const TypeInfoChar glyphe = n.GetInfoChar(false);
         EXPECT_EQ(glyphe.FCodeChar, u'A');
         // An unknown sign name becomes fsNone without spoiling the rest: the code and the
         // superposed text are still read.
         EXPECT_EQ(glyphe.FSuperposition, fsNone);
         EXPECT_EQ(glyphe.FSuperpositionText, u"3"_qs);
       }},
  };
  for (const Cas& c : cas) {
    const QString source = QString::fromUtf16(c.source);
    SCOPED_TRACE(source.toStdString());
    // A new document per case keeps colours and nodes from leaking into the next. Black is set as
    // the base colour because the b case expects to find it unchanged.
    THtmlDocument document;
    document.SetCouleursAuto(false);  // the nodes' own colours
    document.ColorFont = clBlack;
    document.SetHTMLString(source);
    ASSERT_TRUE(document.PrepareDocument());
    const THtmlInLine* n = PremierNoeudEnLigneHtml(document, c.type);
    ASSERT_NE(n, nullptr);
    c.verifier(*n, document);
  }
}

TEST(NoeudEnLigneHtml, ValeursEtEtatsDesSaisies) {
  THtmlDocument document;
  document.SetHTMLString(
      u"<input maxlength=\"3\" value=\"abcdef\"><input type=\"radio\"><select><option>un</option></select>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlInLine* texte = PremierNoeudEnLigneHtml(document, hiInput);
  // maxlength cuts the value while it is read, and this cut does not mark the field as updated.
  // Assigning "abcdef" again ends at the same "abc", so it is no update either.
  EXPECT_EQ(texte->Value(), u"abc"_qs);
  EXPECT_FALSE(texte->Updated());
  texte->SetValue(u"abcdef"_qs);
  EXPECT_FALSE(texte->Updated()) << "the same value";
  texte->SetValue(u"xy"_qs);
  EXPECT_TRUE(texte->Updated());
  EXPECT_EQ(texte->Value(), u"xy"_qs) << "the cut follows the value";
  // The order shows in the result: removing the tab and the line end from "a\tb\r\nc  d" leaves
  // "abc  d", and the cut to 3 gives "abc". Cutting first would have left "ab".
  texte->SetClearText(u"a\tb\r\nc  d"_qs);
  EXPECT_EQ(texte->Value(), u"abc"_qs) << "tabs and line ends go, then the cut";

  // The cast below relies on the second flat entry being an input, so that is asserted first.
  ASSERT_TRUE(THtmlDocument::TestInLineType(document.FlatChildNodes()[1], {hiInput}));
  auto* radio = static_cast<THtmlInLine*>(document.FlatChildNodes()[1]);
  radio->SetChecked(false);
  EXPECT_FALSE(radio->Updated()) << "unchanged";
  radio->SetChecked(true);
  EXPECT_TRUE(radio->Checked());
  EXPECT_TRUE(radio->Updated());
  // The document's flag reaches the node at once, without preparing again. It is put back so that
  // the select below is tested in an enabled document.
  document.VCLEnabled = false;
  EXPECT_TRUE(radio->Disabled()) << "the document disabled";
  document.VCLEnabled = true;

  THtmlInLine* choix = PremierNoeudEnLigneHtml(document, hiSelect);
  choix->SetValue(u"v"_qs);
  choix->SetChecked(true);
  EXPECT_FALSE(choix->Updated()) << "only an input takes a value or a state";
  EXPECT_EQ(choix->Value(), QString());
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiOption)->ClearText(), u"un"_qs);
}

TEST(NoeudEnLigneHtml, TextesParGenre) {
  THtmlDocument document;
  document.SetHTMLString(u"<span>a <b>b</b> c</span><textarea>x\ry</textarea><i>i</i>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlInLine* span = PremierNoeudEnLigneHtml(document, hiSpan);
  // A span's text joins those of its descendants in order, here "a ", "b" and " c".
  EXPECT_EQ(span->ClearText(), u"a b c"_qs);
  // Writing is not the reverse of reading: only the first text is replaced, and "b" and " c"
  // remain behind it. The tab is kept as well.
  span->SetClearText(u"z\t z"_qs);
  EXPECT_EQ(span->ClearText(), u"z\t zb c"_qs) << "the first text as given";
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiI)->ClearText(), QString()) << "other kinds have none";

  THtmlInLine* zone = PremierNoeudEnLigneHtml(document, hiTextArea);
  // A lone carriage return is turned into a full line end.
  EXPECT_EQ(zone->ClearText(), u"x\r\ny"_qs);
  const size_t avant = document.FlatChildNodes().size();
  // A text area drops the tab but keeps the line end. Its old text is replaced by one new node, so
  // the flat count must not change; an old node left in the list would show here as one entry too
  // many.
  zone->SetClearText(u"l1\r\n\tl2"_qs);
  EXPECT_EQ(zone->ClearText(), u"l1\r\nl2"_qs);
  EXPECT_EQ(zone->State(), TypeBlockState::closed);
  EXPECT_EQ(document.FlatChildNodes().size(), avant) << "the old text left the document's list";
  // Empty text leaves the area with no child at all, not with an empty one, so the flat list
  // shrinks by one.
  zone->SetClearText(QString());
  EXPECT_TRUE(zone->ChildNodes().empty());
  EXPECT_EQ(document.FlatChildNodes().size(), avant - 1);

  THtmlInLine* texte = PremierNoeudEnLigneHtml(document, hiText);
  // Set directly on a text node, each run of blanks shrinks to one space, including those at the
  // ends. The same kind of text set through the span above kept its tab.
  texte->SetClearText(u" a\t\r\n  b "_qs);
  EXPECT_EQ(texte->ClearText(), u" a b "_qs);
}

TEST(NoeudEnLigneHtml, ImagesDeDonneesSeulement) {
  struct Cas {
    QString src;
    QSize taille;
  };
  // The first two rows load, one wrapped and one unbroken. The others must give no image: a path,
  // a file address, a kind of image that is not accepted, text that is not base64, and valid
  // base64 that holds no PNG.
  const Cas cas[] = {
      {DonneesPng(7, 5, 20), QSize(7, 5)},
      {DonneesPng(3, 2, 1000), QSize(3, 2)},
      {u"/usr/share/pixmaps/debian-logo.png"_qs, QSize()},
      {u"file:///usr/share/pixmaps/debian-logo.png"_qs, QSize()},
      {u"data:image/x-wmf;base64,AAAA"_qs, QSize()},
      {u"data:image/png;base64,%%%%"_qs, QSize()},
      {u"data:image/png;base64,"_qs + QString(64, u'A'), QSize()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.src.left(60).toStdString());
    THtmlDocument document;
    document.SetHTMLString(u"<img src=\"%1\">"_qs.arg(c.src));
    // A refused image does not make the document fail; only the node is left without a picture.
    ASSERT_TRUE(document.PrepareDocument());
    const TGraphic* image = PremierNoeudEnLigneHtml(document, hiImg)->Image();
    // A default QSize is -1 by -1, so "no image" cannot be confused with an image of some real
    // size.
    EXPECT_EQ(image ? image->Image().size() : QSize(), c.taille);
  }
  // A text beyond the limit is not decoded.
  EXPECT_TRUE(
      ImageDeDonneesHtml(u"data:image/png;base64,"_qs + QString(kLongueurMaximaleDonneesImage + 4, u'A')).Vide());
}

TEST(NoeudEnLigneHtml, BorduresUneParLigne) {
  THtmlDocument document;
  document.SetHTMLString(u"<span style=\"border: 2px solid; padding: 3px\">a<br>b c</span>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlInLine* span = PremierNoeudEnLigneHtml(document, hiSpan);
  EXPECT_TRUE(span->HasBorder());
  const auto& enfants = span->ChildNodes();
  ASSERT_EQ(enfants.size(), 3u);
  // Line one holds the text from x 10 to 30 and the br. Grown by 3 + 1 + 1 = 5 on each side, it
  // gives 5, -5, 35, 17, so the br's own pixel does not widen the box. Line two joins both pieces,
  // x 0 to 35 and y 12 to 26 for the taller one, and gives -5, 7, 40, 31.
  enfants[0]->Rects = {QRect(10, 0, 20, 12)};
  enfants[1]->Rects = {QRect(30, 0, 1, 12)};
  enfants[2]->Rects = {QRect(0, 12, 15, 12), QRect(20, 12, 15, 14)};
  std::vector<TRect> rectangles;
  ASSERT_TRUE(span->GetBorderRects(rectangles));
  // Paddings 3, half the border 1 and one pixel on each side.
  const std::vector<TRect> attendus = {TRect{5, -5, 35, 17}, TRect{-5, 7, 40, 31}};
  EXPECT_EQ(rectangles, attendus);
  EXPECT_FALSE(PremierNoeudEnLigneHtml(document, hiBr)->HasBorder());
  QPoint plume(40, 0);
  int32_t maxX = 0;
  // Closing the span moves the pen 2 to the right, and maxX is raised from 0 to the new position.
  EXPECT_TRUE(span->FinishDraw(plume, maxX));
  EXPECT_EQ(plume, QPoint(42, 0));
  EXPECT_EQ(maxX, 42);
}

TEST(NoeudEnLigneHtml, FondEtCouleurHerites) {
  THtmlDocument document;
  document.SetCouleursAuto(false);  // the nodes' own colours
  document.ColorFont = clBlack;
  document.SetHTMLString(
      u"<div style=\"background-color: red\"><span style=\"background-color: #00ff00; color: blue\"><b>x</b>"
      "<input><textarea>t</textarea></span><i>y</i><orvafont orvacode=\"A\"/></div>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  // Parents come before their children in the flat list, so each node is resolved after the one it
  // inherits from.
  for (THtmlContent* n : document.FlatChildNodes()) n->ResolveInheritedStyle();
  const TColor vert = 0x00FF00;
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiB)->ColorBack(), vert) << "the nearest inline's";
  // The i sits directly in the red div, yet its own background stays clNone: the search for a
  // colour ends at the enclosing block. Only the glyph goes on and takes the div's red.
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiI)->ColorBack(), clNone) << "not beyond the block";
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiOrvaFont)->ColorBack(), clRed) << "a glyph looks beyond it";
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiB)->ColorFont(), clBlue);
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiInput)->ColorFont(), clBlack) << "an input keeps its own colour";
  EXPECT_EQ(PremierNoeudEnLigneHtml(document, hiTextArea)->ColorFont(), clBlack);
}

TEST(NoeudEnLigneHtml, TaillesEtContenu) {
  THtmlDocument document;
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(14);
  document.SetDefaultFont(police);
  document.SetHTMLString(
      u"<textarea cols=\"4\" rows=\"2\"></textarea><textarea style=\"width: 100px\"></textarea>"
      "<span style=\"padding: 2px 3px 4px 5px; width: 50px; height: 20px\">s</span>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  // Sizes are expected as multiples of a measured M in the same font, so the test holds whichever
  // font the system really supplies for that name.
  const QSize m = QFontMetrics(police).size(0, u"M"_qs);
  const auto& noeuds = document.FlatChildNodes();
  const TRect rectangle{0, 0, 300, 400};
  // Four columns give four widths of M, and two rows give four heights. Where rows is missing, as
  // in the next text area, the height is two.
  EXPECT_EQ(noeuds[0]->GetSize(rectangle, true), QSize(4 * m.width(), 4 * m.height()));
  EXPECT_EQ(noeuds[0]->GetSize(TRect{0, 0, 10, 400}, true).width(), 10) << "at most the rectangle";
  // A width in the style takes the place of the columns.
  EXPECT_EQ(noeuds[1]->GetSize(rectangle, true), QSize(100, 2 * m.height()));
  EXPECT_EQ(noeuds[0]->GetLineHeight(17, 6), 17) << "a text area's lines";
  // Left is 10 + 5 = 15 and top 7 + 2 = 9. Right is 15 + 50 - 3 = 62 and bottom 9 + 20 - 4 = 25,
  // so the far paddings are taken out of the given width and height.
  EXPECT_EQ(noeuds[2]->GetContentRect(rectangle, QPoint(10, 7)), (TRect{15, 9, 62, 25}));
  // The same document is loaded again, so its nodes are fetched anew below. The font set at the
  // start still applies, and an area without attributes is 25 M wide.
  document.SetHTMLString(u"<textarea></textarea>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  EXPECT_EQ(document.FlatChildNodes()[0]->GetSize(rectangle, false), QSize(25 * m.width(), 2 * m.height()));
}

}  // namespace
}  // namespace orvane
