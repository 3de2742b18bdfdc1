/*
 * Checks an HTML document class from source text to pixels: parsing, table repair, measuring,
 * painting, hit tests, word search and saving. A test gives the document a source; a prepare,
 * measure or draw call then parses it, and the resulting tree, boxes or picture are compared with
 * expected values. Boxes come from a layout, so tests that ask for points draw first. Two tests
 * build random sources from a fixed seed and compare the parser with a slower, simpler statement
 * of the same rule written here. Painting tests share one picture per fixture and refill it when
 * old pixels would disturb a count.
 */
#include "ui/html/document_html.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <set>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A small grid, a link with a title and an input, laid out on a picture.
class DocumentHtml : public ::testing::Test {
 protected:
  // Lays the document out once before each test, since the boxes used by the hit tests come from a
  // drawing.
  void SetUp() override {
    document_.SetHTMLString(
        u"<table><tr id=\"l1\" title=\"Ligne un\"><td id=\"c11\" title=\"Lundi\">Lu</td><td id=\"c12\">Ma</td></tr>"
        "<tr id=\"l2\"><td id=\"c21\">Me</td><td id=\"c22\"><a href=\"https://exemple.fr/j\" title=\"Jeudi\">Je"
        "</a></td></tr></table><p>Texte <span title=\"aide\">titré</span> <input type=\"checkbox\"> fin</p>"_qs);
    // A QImage built from a size starts with undefined pixels, so it is filled before anything is
    // drawn on it.
    image_.fill(Qt::white);
    QPainter peintre(&image_);
    // The zone starts at (10, 20) and not at the origin, so a box left in document-relative
    // coordinates can fail the position checks.
    utilise_ = document_.Draw(peintre, QRect(10, 20, 300, 200), {});
  }

  // The centre of the first node of that kind whose text or id matches.
  const THtmlContent* Noeud(const std::function<bool(const THtmlContent*)>& critere) const {
    // Gives back the node itself, the first match in the flat list. A parent stands before its
    // children there, so a criterion that both satisfy yields the parent.
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (critere(n)) return n;
    return nullptr;
  }
  const THtmlContent* Cellule(const QString& id) const {
    // Testing the kind along with the id keeps out a row or a link that might carry the same id.
    return Noeud([&](const THtmlContent* n) { return THtmlDocument::TestBlockType(n, {hbTd}) && n->Id == id; });
  }

  THtmlDocument document_;
  QImage image_{320, 240, QImage::Format_ARGB32};
  QRect utilise_;
};

TEST_F(DocumentHtml, CellulesLignesEtIdentifiants) {
  EXPECT_EQ(utilise_.topLeft(), QPoint(10, 20));
  EXPECT_GT(utilise_.height(), 0);
  for (const QString& id : {u"c11"_qs, u"c12"_qs, u"c21"_qs, u"c22"_qs}) {
    const THtmlContent* cellule = Cellule(id);
    ASSERT_NE(cellule, nullptr) << id.toStdString();
    const THtmlBlock* trouve = nullptr;
    // One point answers differently according to the set of kinds asked for: the centre of a cell
    // gives the cell for hbTd and, further down, its row for hbTr.
    ASSERT_TRUE(document_.HitTestBlock(cellule->ZoneRect().center(), {hbTd}, trouve));
    EXPECT_EQ(trouve->Id, id);
    EXPECT_GE(cellule->ZoneRect().left(), 10) << "in the canvas's coordinates";
    const THtmlBlock* ligne = nullptr;
    ASSERT_TRUE(document_.HitTestBlock(cellule->ZoneRect().center(), {hbTr}, ligne));
    // The ids c11 and c12 are in row l1, c21 and c22 in row l2, so the prefix c1 is enough to tell
    // the expected row.
    EXPECT_EQ(ligne->Id, id.startsWith(u"c1") ? u"l1"_qs : u"l2"_qs);
    EXPECT_TRUE(THtmlDocument::TestBlockType(ligne, {hbTr}));
  }
  EXPECT_EQ(Cellule(u"c11"_qs)->Title(), u"Lundi"_qs);
  // The first cell must lie left of its neighbour in the row and above the cell of the next row.
  EXPECT_LT(Cellule(u"c11"_qs)->ZoneRect().left(), Cellule(u"c12"_qs)->ZoneRect().left());
  EXPECT_LT(Cellule(u"c11"_qs)->ZoneRect().top(), Cellule(u"c21"_qs)->ZoneRect().top());
  const THtmlBlock* aucun = nullptr;
  // The point (5, 5) is above and left of the zone's corner (10, 20), so neither a cell nor any
  // other node may answer.
  EXPECT_FALSE(document_.HitTestBlock(QPoint(5, 5), {hbTd}, aucun));
  const THtmlContent* rien = nullptr;
  EXPECT_FALSE(document_.HitTest(QPoint(5, 5), rien));
}

TEST_F(DocumentHtml, LienTitreEtSaisie) {
  // The link's text carries the link's URL too, so a text with a URL that is not empty is enough
  // to find it; the anchor itself is of another kind.
  const THtmlContent* texteLien =
      Noeud([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiText}) && !n->URL.isEmpty(); });
  ASSERT_NE(texteLien, nullptr);
  const THtmlContent* sous = nullptr;
  ASSERT_TRUE(document_.HitTest(texteLien->ZoneRect().center(), sous));
  EXPECT_EQ(sous, texteLien) << "the text, not its link";
  EXPECT_EQ(sous->URL, u"https://exemple.fr/j"_qs);
  // The climb starts from the text that was hit and stops at the anchor around it, which holds the
  // title.
  const THtmlInLine* lien = THtmlDocument::GetAHrefParent(sous);
  ASSERT_NE(lien, nullptr);
  EXPECT_EQ(lien->InLineType(), hiA);
  EXPECT_EQ(lien->URL, u"https://exemple.fr/j"_qs);
  EXPECT_EQ(lien->Title(), u"Jeudi"_qs);
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document_.GetContentsAt(texteLien->ZoneRect().center(), blocs, inlines);
  EXPECT_EQ(inlines.size(), 2u) << "the link, then its text";
  ASSERT_FALSE(blocs.empty());
  // Blocks are listed from the outside in: the table comes before its row and its cell.
  EXPECT_EQ(blocs.front()->BlockType(), hbTable);

  // The titled span is found first because it precedes its text in the flat list; the hit test
  // then answers with the text inside it.
  const THtmlContent* titre = Noeud([](const THtmlContent* n) { return n->Title() == u"aide"; });
  ASSERT_NE(titre, nullptr);
  ASSERT_TRUE(document_.HitTest(titre->ZoneRect().center(), sous));
  EXPECT_EQ(sous->Parent(), titre) << "the titled span's text";
  EXPECT_EQ(THtmlDocument::GetAHrefParent(sous), nullptr) << "a block comes first";

  // The search gives read-only nodes, and the box of the input may have to be set by hand just
  // below, hence the cast.
  auto* saisie = const_cast<THtmlContent*>(
      Noeud([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiInput}); }));
  ASSERT_NE(saisie, nullptr);
  // The input's box over the end of the titled text.
  if (saisie->Rects.empty()) saisie->Rects = {QRect(titre->ZoneRect().right() - 4, titre->ZoneRect().top(), 12, 12)};
  ASSERT_TRUE(document_.HitTest(saisie->ZoneRect().center(), sous));
  EXPECT_TRUE(THtmlDocument::TestInLineType(sous, {hiInput, hiImg}));
}

TEST_F(DocumentHtml, UneAnalyseParSourceOuPolice) {
  // The counter is static and other tests parse as well, so only its growth from here on means
  // something.
  const int64_t avant = THtmlDocument::NombreAnalyses();
  QPainter peintre(&image_);
  document_.Draw(peintre, QRect(0, 0, 300, 200), doDoNotEraseBkg);
  document_.Mesurer(QRect(0, 0, 120, 200), doCalcSize);
  // Colours and the enabled state matter only when painting, so changing them must keep the tree
  // that is already built.
  document_.ColorFont = clRed;
  document_.VCLEnabled = false;
  document_.Draw(peintre, QRect(0, 0, 300, 200), {});
  // Giving the document its own current source back must be recognised as no change.
  document_.SetHTMLString(document_.HTMLString());
  document_.Draw(peintre, QRect(0, 0, 300, 200), {});
  EXPECT_EQ(THtmlDocument::NombreAnalyses(), avant) << "neither width, colours nor the same source parse again";
  QFont police(u"Arial"_qs);
  police.setPointSize(12);
  // A new font costs one parse and the new source after it a second one, which makes avant + 2.
  // Measuring is enough to set off the last one, without painting.
  document_.SetDefaultFont(police);
  document_.Draw(peintre, QRect(0, 0, 300, 200), {});
  document_.SetHTMLString(u"<b>autre</b>"_qs);
  document_.Mesurer(QRect(0, 0, 300, 200), doCalcSize);
  EXPECT_EQ(THtmlDocument::NombreAnalyses(), avant + 2);
}

TEST(DocumentHtmlSource, CouleursDecimalesEtRienDExterieur) {
  // Nothing is laid out in this first half: preparing the document alone builds the tree and
  // decodes titles and colours.
  THtmlDocument source;
  source.SetHTMLString(
      u"<table><tr title=\"a &amp; b\"><th id=\"x\" style=\"color: 255; background-color:16711680\">x</th></tr></table>"
      "a < b <!-- <input> --> <span"_qs);
  ASSERT_TRUE(source.PrepareDocument());
  const auto& noeuds = source.FlatChildNodes();
  // The five nodes are the table, its row, the header cell, the cell's text and the loose text
  // after the table. The less-than sign before a blank stays text, while the comment and the
  // unfinished span tag leave no node.
  ASSERT_EQ(noeuds.size(), 5u);
  EXPECT_EQ(noeuds[1]->Title(), u"a & b"_qs);
  EXPECT_EQ(noeuds[2]->Id, u"x"_qs);
  // 16711680 is 0xFF0000, that is full red with no green or blue.
  EXPECT_EQ(noeuds[2]->ColorBack(), clRed) << "a decimal colour is read as 0xRRGGBB";
  EXPECT_EQ(static_cast<const THtmlInLine*>(noeuds[4])->ClearText(), u"a < b "_qs) << "no input in a comment";

  // The decimal colour reaches the pixels; a local picture is never read.
  THtmlDocument document;
  // With automatic colours on, a plain blue would be replaced by the skin's blue and the exact
  // pixel looked for below would not be there.
  document.SetCouleursAuto(false);
  // Character 9608 is the full block, which gives solid areas of the text's own colour where thin
  // letters could leave only blended edge pixels.
  document.SetHTMLString(
      u"<span style=\"color: 255;\">&#9608;&#9608;&#9608;</span><img src=\"file:///usr/share/pixmaps/debian-logo.png\">"
      "<link rel=\"stylesheet\" href=\"file:///etc/passwd\">"_qs);
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(20);
  document.SetDefaultFont(police);
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the picture is read.
    QPainter peintre(&image);
    document.Draw(peintre, QRect(0, 0, 200, 60), {});
  }
  bool bleu = false;
  // The value 255 is 0x0000FF, hence pure blue. Both loops stop at the first such pixel.
  for (int y = 0; y < image.height() && !bleu; ++y)
    for (int x = 0; x < image.width() && !bleu; ++x) bleu = image.pixelColor(x, y) == QColor(0, 0, 255);
  EXPECT_TRUE(bleu);
}

TEST(DocumentHtmlTaille, TailleForceePourChaqueTexte) {
  QFont police(u"DejaVu Sans"_qs);
  police.setPointSize(9);
  THtmlDocument reference;
  reference.SetDefaultFont(police);
  reference.SetHTMLString(u"<p>Texte</p>"_qs);
  // The zone has no height of its own, so what comes back is the height of the content: one line
  // of 9-point text, the yardstick for all the cases below.
  const int32_t hauteur = reference.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height();
  // A font tag is not of the subset: it vanishes with its style.
  const std::pair<QString, bool> cas[] = {{u"<p><span style=\"font-size: 30px\">Texte</span></p>"_qs, true},
                                          {u"<p><span style=\"font-size: 24pt\">Texte</span></p>"_qs, true},
                                          {u"<p><span style=\"font-size: 28px\"><b>Texte</b></span></p>"_qs, true},
                                          {u"<p><font style=\"font-size: 28px\"><b>Texte</b></font></p>"_qs, false}};
  for (const auto& [source, agrandi] : cas) {
    THtmlDocument document;
    document.SetDefaultFont(police);
    document.SetHTMLString(source);
    // The dropped tag takes its size with it but leaves the bold inside, so the result must match
    // a plain bold paragraph in the whole rectangle, not just in height.
    if (!agrandi) {
      THtmlDocument reste;
      reste.SetDefaultFont(police);
      reste.SetHTMLString(u"<p><b>Texte</b></p>"_qs);
      EXPECT_EQ(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize), reste.Mesurer(QRect(0, 0, 300, 0), doCalcSize));
      continue;
    }
    EXPECT_GT(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height(), hauteur) << source.toStdString();
    // The counter is read after the first ordinary measure, so that the only parse counted is the
    // one caused by forcing the size.
    const int64_t analyses = THtmlDocument::NombreAnalyses();
    EXPECT_EQ(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize | doForceFontSize).height(), hauteur)
        << source.toStdString();
    // A second forced measure at another width must not add a parse: the forced size has not
    // changed between the two calls.
    document.Mesurer(QRect(0, 0, 200, 0), doCalcSize | doForceFontSize);
    EXPECT_EQ(THtmlDocument::NombreAnalyses(), analyses + 1) << "one parse per change of the forced size";
    // The flag holds for one call only; without it the sizes of the styles must count again.
    EXPECT_GT(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height(), hauteur) << "own sizes back unforced";
  }
}

TEST(DocumentHtmlCouleurs, DesactiveToutEnGris) {
  THtmlDocument document;
  // Three runs of full blocks: one with its own colour, one link and one plain text, so each way a
  // text gets its colour is painted.
  document.SetHTMLString(
      u"<span style=\"color: #ff0000\">&#9608;&#9608;</span><a href=\"https://exemple.fr\">"
      "&#9608;&#9608;</a>&#9608;&#9608;"_qs);
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(20);
  document.SetDefaultFont(police);
  document.ColorFont = clBlack;
  // Paints the same document on a fresh white picture in the given state and returns the set of
  // distinct colours seen.
  auto couleurs = [&document](bool actif) {
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    document.VCLEnabled = actif;
    {
      // The painter must be gone before the pixels are collected below.
      QPainter peintre(&image);
      document.Draw(peintre, QRect(0, 0, 300, 40), {});
    }
    std::set<QRgb> vues;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) vues.insert(image.pixel(x, y));
    return vues;
  };
  // Automatic colours are on by default, so the red of the source shows as the skin's red for
  // unselected text. The expected value is taken from the skin, not from the source.
  const QRgb rouge = CouleurQt(CouleurRouge(false)).rgb();
  const QRgb noir = qRgb(0, 0, 0);
  const QRgb gris = CouleurQt(CouleurTexte(false)).rgb();
  // Only membership is tested, because blended edges can add other shades to the set.
  const std::set<QRgb> actif = couleurs(true);
  EXPECT_TRUE(actif.contains(rouge));
  EXPECT_TRUE(actif.contains(noir));
  const std::set<QRgb> inactif = couleurs(false);
  EXPECT_FALSE(inactif.contains(rouge)) << "a text with its own colour greys too";
  EXPECT_FALSE(inactif.contains(noir));
  EXPECT_TRUE(inactif.contains(gris));
}

// The parsed tree in one line: each node's tag and debug line, its children
// in brackets.
QString Arbre(const THtmlContent& noeud) {
  // The node itself is not written, only its children, so a document yields the list of its roots.
  // A paragraph holding a text and a bold text reads p(txt Un ,b(txt deux)); the debug line adds
  // the text, the id or the link address.
  QStringList parties;
  for (const auto& enfant : noeud.ChildNodes()) {
    QString partie = enfant->TypeToString() + enfant->DebugLine(false);
    if (!enfant->ChildNodes().empty()) partie += u'(' + Arbre(*enfant) + u')';
    parties << partie;
  }
  return parties.join(u',');
}

TEST(DocumentHtmlAnalyse, SourceVersArbre) {
  struct Cas {
    const char16_t* source;
    const char16_t* arbre;
  };
  // Some results are easy to misread. Tabs and line ends vanish where a run of spaces becomes one,
  // so a, tab, b, line end, c gives abc. A closing tag with a blank before its name closes
  // nothing. A div opened inside a bold goes beside it, while the text after the div returns to
  // the bold. Content stray in a row moves before that row's table; content stray directly in a
  // table moves before the table around it, and is dropped if there is none.
  const Cas cas[] = {
      {u"<p>Un <b>deux</b></p>", u"p(txt Un ,b(txt deux))"},
      {u"a < b et x<3", u"txt a < b et x<3"},
      {u"fin<", u"txt fin"},
      {u"<p>a<p>b</p></p>", u"p(txt a,p(txt b))"},
      {u"<html><body><inconnu>a</inconnu>b</body></html>", u"txt a,txt b"},
      {u"a<br/>b<br />c<br>d", u"txt a,br,txt b,br,txt c,br,txt d"},
      {u"<b>a</b   >c", u"b(txt a),txt c"},
      {u"<b>a</ b>c", u"b(txt a,txt c)"},
      {u"a\tb\r\nc   d", u"txt abc d"},
      {u"<p> \r\n\t</p>", u"p"},
      {u"<pre>a\tb\n  c</pre>", u"pre(txt a\tb  c)"},
      {u"<textarea>a\n\tb\rc</textarea>", u"textarea(txt ab\rc)"},
      {u"<select><option>un</option><option>deux</option></select>", u"select(option un,option deux)"},
      {u"<b>a<div>b</div>c</b>", u"b(txt a,txt c),div(txt b)"},
      {u"&lt;b&gt; &amp;amp; &#233;&eacute;", u"txt <b> &amp; éé"},
      {u"<b", u""},
      // A blank between two inlines stays one space; between blocks, at a
      // block's start or before a break it goes.
      {u"<i>a</i> <span>b</span>", u"i(txt a),txt  ,span(txt b)"},
      {u"<p><b>a</b> \t <IMG src=\"x\"></p>", u"p(b(txt a),txt  ,img)"},
      {u"<p>a</p> <p>b</p> <b>c</b>", u"p(txt a),p(txt b),b(txt c)"},
      {u"<p> <b>a</b></p>", u"p(b(txt a))"},
      {u"<b>a</b> <br><i>b</i> <div>c</div>", u"b(txt a),br,i(txt b),div(txt c)"},
      {u"<ul><li>a</li> <li>b</li></ul>", u"ul(li(txt a),li(txt b))"},
      // Well-formed tables stay; stray content moves before its table or goes.
      {u"<table><caption>c</caption><tr><th>1</th><td>2</td></tr></table>",
       u"table(caption(txt c),tr(th(txt 1),td(txt 2)))"},
      {u"<table>t<tr>r<td>c</td></tr></table>", u"txt r,table(tr(td(txt c)))"},
      {u"<table><tr><td><table>x<tr><td>y</td></tr></table></td></tr></table>",
       u"txt x,table(tr(td(table(tr(td(txt y))))))"},
      {u"<table><tr><td>a</td><p>b</p></tr></table>", u"p(txt b),table(tr(td(txt a)))"},
      // Declarations go, comments at their "-->".
      {u"<!DOCTYPE html>a<!-- x > y -->b", u"txt ab"},
      {u"a<!-- sans fin", u"txt a<!-- sans fin"},
      // What the forgiving reading keeps.
      {u"<p>a</p></div><p>b</p>", u"p(txt a),p(txt b)"},
      {u"AT&T, 5 & 6, &inconnue; &amp", u"txt AT&T, 5 & 6, &inconnue; &amp"},
      {u"<b\tid=\"g\">a</b>", u"b ID: g (txt a)"},
      {u"<a href=\"x>y\">l</a>", u"a => @x>y(txt => @x>y l)"},
  };
  for (const Cas& c : cas) {
    const QString source = QString::fromUtf16(c.source);
    SCOPED_TRACE(source.toStdString());
    THtmlDocument document;
    document.SetHTMLString(source);
    const QString attendu = QString::fromUtf16(c.arbre);
    // The result tells whether any node was built: a source made of a lone unfinished tag gives an
    // empty tree and false.
    EXPECT_EQ(document.PrepareDocument(), !attendu.isEmpty());
    EXPECT_EQ(document.DocumentReady(), !attendu.isEmpty());
    EXPECT_EQ(Arbre(document), attendu);
    // Every node once in the flat list, parent before child.
    std::set<const THtmlContent*> vus;
    for (const THtmlContent* n : document.FlatChildNodes()) {
      // A refused insertion would mean that the node is listed twice.
      EXPECT_TRUE(vus.insert(n).second);
      EXPECT_EQ(n->Document(), &document);
      // The document is the parent of the roots but is not in its own flat list, so it is left
      // out. For any other node the parent must already have been seen, which proves the order.
      if (n->Parent() != &document) {
        EXPECT_EQ(vus.count(n->Parent()), 1u) << n->TypeToString().toStdString();
      }
    }
    EXPECT_EQ(document.State(), TypeBlockState::closed);
  }
}

// The nesting rule on its own: a block opens in the last opened block, an
// inline in the last opened node, a closing tag closes the last opened node
// of its name with every node opened inside it, a text joins the last
// opened node.
QString ArbreModele(const QStringList& jetons) {
  // Nodes refer to each other by index in one vector, since pointers would break when it grows. A
  // parent of -1 means a root.
  struct Noeud {
    QString nom;
    bool bloc;
    int parent;
    bool ouvert = true;
    std::vector<int> enfants;
  };
  std::vector<Noeud> noeuds;
  std::vector<int> racines;
  // Looks back from the newest node for one that is still open and meets the criterion, and gives
  // -1 if there is none. The counter starts at the size and is decremented in the test, so the
  // first index read is the last node.
  const auto dernierOuvert = [&](const std::function<bool(const Noeud&)>& critere) {
    for (auto i = static_cast<int>(noeuds.size()); i-- > 0;)
      if (noeuds[i].ouvert && critere(noeuds[i])) return i;
    return -1;
  };
  const auto ajouter = [&](Noeud n) {
    // The size before the push is the index the new node will have, and that index is what its
    // parent's list or the list of roots records.
    const auto rang = static_cast<int>(noeuds.size());
    (n.parent < 0 ? racines : noeuds[static_cast<size_t>(n.parent)].enfants).push_back(rang);
    noeuds.push_back(std::move(n));
  };
  for (const QString& jeton : jetons) {
    if (jeton.startsWith(u'x')) {
      // A text takes any open node as its parent, block or inline, and is created closed so that
      // nothing can ever be placed inside it.
      ajouter({u"txt "_qs + jeton, false, dernierOuvert([](const Noeud&) { return true; }), false, {}});
    } else if (jeton.startsWith(u"</")) {
      // Two characters go at the front and one at the end: a closing div tag has six characters,
      // so three are kept from position 2.
      const QString nom = jeton.mid(2, jeton.size() - 3);
      // When no node of that name is open the stack starts with -1, the loop below does not run,
      // and the tag has no effect.
      std::vector<int> pile{dernierOuvert([&](const Noeud& n) { return n.nom == nom; })};
      while (!pile.empty() && pile.back() >= 0) {
        Noeud& n = noeuds[static_cast<size_t>(pile.back())];
        pile.pop_back();
        n.ouvert = false;
        // Everything opened inside the closed node closes with it, at any depth. This is why a
        // later text cannot land in a child whose own closing tag never came.
        pile.insert(pile.end(), n.enfants.begin(), n.enfants.end());
      }
    } else {
      const QString nom = jeton.mid(1, jeton.size() - 2);
      const bool bloc = nom == u"div" || nom == u"p" || nom == u"blockquote";
      // A block skips the open inlines and looks for an open block, whereas an inline accepts the
      // newest open node of either sort. In bold, a, div, b, the div becomes a root beside the
      // bold and takes the b; once the div closes, the next text falls back to the bold, still
      // open.
      ajouter({nom, bloc, dernierOuvert([&](const Noeud& n) { return !bloc || n.bloc; }), true, {}});
    }
  }
  // The recursion needs a name to call, hence std::function and not a plain auto lambda. The
  // format is that of Arbre, so the two strings can be compared directly.
  std::function<QString(const std::vector<int>&)> ecrire = [&](const std::vector<int>& rangs) {
    QStringList parties;
    for (const int r : rangs) {
      const Noeud& n = noeuds[static_cast<size_t>(r)];
      parties << (n.enfants.empty() ? n.nom : n.nom + u'(' + ecrire(n.enfants) + u')');
    }
    return parties.join(u',');
  };
  return ecrire(racines);
}

TEST(DocumentHtmlAnalyse, ImbricationsSelonLaRegle) {
  const QStringList balises{u"div"_qs, u"p"_qs, u"blockquote"_qs, u"span"_qs, u"b"_qs, u"i"_qs};
  // The fixed seed gives the same 300 sources on every run, so a failure can be reproduced.
  std::mt19937 alea(7);
  for (int essai = 0; essai < 300; ++essai) {
    QStringList jetons;
    const int longueur = 1 + static_cast<int>(alea() % 120);
    for (int k = 0; k < longueur; ++k) {
      const QString& nom = balises[static_cast<qsizetype>(alea() % balises.size())];
      // Openings and closings have two chances in five each and texts one. Names are drawn
      // independently, so many closings match no open node or close several at once.
      switch (alea() % 5) {
        case 0:
        case 1: jetons << u'<' + nom + u'>'; break;
        case 2:
        case 3: jetons << u"</"_qs + nom + u'>'; break;
        default:
          // Texts next to each other are one.
          if (!jetons.isEmpty() && jetons.back().startsWith(u'x'))
            jetons.back() += u'x';
          else
            jetons << u"x"_qs;
          break;
      }
    }
    SCOPED_TRACE(jetons.join(QString()).toStdString());
    THtmlDocument document;
    document.SetHTMLString(jetons.join(QString()));
    document.PrepareDocument();
    // Stops at the first difference; the trace above then shows the one source that caused it.
    ASSERT_EQ(Arbre(document), ArbreModele(jetons));
  }
}

// Nesting past the depth limit: every tag still makes its node and every
// text stays, but no node is deeper than the limit; such a document is laid
// out and painted (the walk does not recurse past the stack) and reported
// once. A tree at the limit is kept as it is. Table content out of place by
// the thousand is repaired in a time that grows with the source, not with
// its square.
TEST(DocumentHtmlAnalyse, ImbricationAuDelaDeLaLimite) {
  // One source is debut, the opening tag repeated fois times, the text fond, the closing tag as
  // many times, then fin and a last text. The other fields say what tree that must give.
  struct Cas {
    const char16_t* ouvrante;
    const char16_t* fermante;
    int32_t fois;
    // Nodes left in the tree by one repetition: a table, row, cell and text count four, while a
    // table whose stray paragraph is freed counts only one.
    int32_t noeudsParNiveau;
    // The repaired tree's depth; the tags around the repeated ones, with their nodes.
    int32_t profondeur = kProfondeurMaximaleArbre;
    const char16_t* debut = u"";
    const char16_t* fin = u"";
    // Added to the node count for what debut and fin leave in the tree; it does not include the
    // two texts fond and après.
    int32_t noeudsAutour = 0;
  };
  // Without an explicit depth a case expects the limit itself. The div case repeated exactly that
  // many times sits on the boundary: same depth, but nothing to flatten and nothing to report. The
  // br in the case of the freed paragraphs keeps the two final texts from joining into one.
  const Cas cas[] = {
      {u"<div>", u"</div>", 5000, 1},
      {u"<span>", u"</span>", 5000, 1},
      {u"<div><b>a", u"</b></div>", 1000, 3},
      {u"<ul><li>", u"</li></ul>", 1000, 2},
      {u"<table border=\"1\"><tr><td>a", u"</td></tr></table>", 300, 4},
      {u"<div>", u"</div>", kProfondeurMaximaleArbre, 1},
      // Paragraphs directly in a table, before the enclosing table; one in
      // each table without another, freed; inlines directly in a row,
      // before their table; nested tables.
      {u"<p>a</p>", u"", 20000, 2, 4, u"<table border=\"1\"><tr><td><table border=\"1\">",
       u"</table></td></tr></table>", 4},
      {u"<table border=\"1\"><p>a</p></table>", u"", 10000, 1, 1, u"", u"<br>", 1},
      {u"<b>a</b>", u"", 20000, 2, 2, u"<table border=\"1\"><tr>", u"</tr></table>", 2},
      {u"<table border=\"1\"><tr><td>a", u"</td></tr></table>", 10000, 4},
  };
  // Static because a message handler is a plain function pointer, so the lambda can capture
  // nothing.
  static QStringList messages;
  const QtMessageHandler avant =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) { messages << message; });
  for (const Cas& c : cas) {
    SCOPED_TRACE(QString::fromUtf16(c.ouvrante).toStdString() + std::to_string(c.fois));
    // The list is shared by all the cases, and the count checked below is for one document.
    messages.clear();
    QString source = QString::fromUtf16(c.debut);
    for (int32_t i = 0; i < c.fois; ++i) source += QString::fromUtf16(c.ouvrante);
    // Placed between the openings and the closings, so it is the deepest text in the source and
    // would be the first lost if content past the limit were dropped.
    source += u"fond"_qs;
    for (int32_t i = 0; i < c.fois; ++i) source += QString::fromUtf16(c.fermante);
    source += QString::fromUtf16(c.fin) + u"après"_qs;
    THtmlDocument document;
    document.SetHTMLString(source);
    ASSERT_TRUE(document.PrepareDocument());
    // Several times the linear repair's time under the sanitizers, a fraction
    // of one that costs the whole list per stray node at these sizes.
    EXPECT_LT(document.PrepareTime(), std::chrono::seconds(5));
    // The text inside joins that of the innermost level, if any; the text after is one more node.
    const size_t textes = QString::fromUtf16(c.ouvrante).endsWith(u'a') ? 1 : 2;
    EXPECT_EQ(document.FlatChildNodes().size(),
              static_cast<size_t>(c.fois) * c.noeudsParNiveau + textes + c.noeudsAutour);
    int32_t profondeurMax = 0;
    for (const THtmlContent* n : document.FlatChildNodes()) {
      int32_t profondeur = 0;
      // Counts the steps up to the document, so a root has depth 1.
      for (const THtmlContent* p = n; p != &document; p = p->Parent()) ++profondeur;
      profondeurMax = std::max(profondeurMax, profondeur);
    }
    EXPECT_EQ(profondeurMax, c.profondeur);
    // Flattening is expected only where the tags nest deeper than the limit. The test on the
    // expected depth leaves out the cases with thousands of repetitions side by side, whose
    // product is large although their tree is shallow.
    const bool aplati = c.profondeur == kProfondeurMaximaleArbre && c.fois * c.noeudsParNiveau > c.profondeur;
    EXPECT_EQ(messages.size(), aplati ? 1 : 0);
    EXPECT_EQ(document.ChildNodes().back()->TypeToString(), u"txt"_qs) << "the text after is outside";
    EXPECT_TRUE(THtmlDocument::GetNodeText(&document).contains(u"fond"_qs));
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    EXPECT_GT(document.Mesurer(QRect(0, 0, 0, 0), {}).height(), 0) << "unwrapped, as deep as it goes";
    document.Draw(TCanvas(peintre), image.rect(), doViewerMode);
  }
  qInstallMessageHandler(avant);
}

// The table repair as the rule reads, one ejection at a time.
void ReparerUneALaFois(THtmlDocument& document) {
  // A plain reference for the parser's repair: it walks the flat list and ejects each stray node
  // when it meets it.
  size_t i = 0;
  while (i < document.FlatChildNodes().size()) {
    THtmlContent* noeud = document.FlatChildNodes()[i];
    const THtmlContent* parent = noeud->Parent();
    // A table may hold only rows and captions, a row only cells and header cells; anything else
    // directly inside them is out of place.
    const bool egare =
        (THtmlDocument::TestBlockType(parent, {hbTable}) && !THtmlDocument::TestBlockType(noeud, {hbTr, hbCaption})) ||
        (THtmlDocument::TestBlockType(parent, {hbTr}) && !THtmlDocument::TestBlockType(noeud, {hbTd, hbTh}));
    // A moved node goes earlier in the list and shifts those in between by one, so the next unread
    // node is at i + 1. A freed node leaves its place to the next one, so i stays. The parent is
    // read only after a true result, because on false the node no longer exists.
    if (!egare || (document.EjectTableNode(noeud) && noeud->Parent())) ++i;
  }
}

// The flat list: each node and its parent's id.
QString Plat(const THtmlDocument& document) {
  // Shows the order of the flat list, which Arbre cannot. After an ejection that order can differ
  // from a walk of the tree, because a moved node's children keep their old place in the list. A
  // dash stands for the document as parent.
  QStringList parties;
  for (const THtmlContent* n : document.FlatChildNodes())
    parties << n->TypeToString() + n->DebugLine(false) + u'<' + (n->Parent() == &document ? u"-"_qs : n->Parent()->Id);
  return parties.join(u',');
}

// Random well-formed trees of tables, rows, cells and other nodes: the parse
// repairs them into the tree and flat list that ejecting their stray nodes
// one at a time gives.
TEST(DocumentHtmlAnalyse, ReparationDesTablesSelonLaRegle) {
  const std::pair<TypeHtmlBlock, const char16_t*> blocs[] = {
      {hbTable, u"table"}, {hbTr, u"tr"}, {hbTd, u"td"}, {hbTh, u"th"}, {hbCaption, u"caption"}, {hbP, u"p"}};
  // A fixed seed makes the 400 trees the same on every run.
  std::mt19937 alea(11);
  for (int essai = 0; essai < 400; ++essai) {
    THtmlDocument reference;
    QString source;
    int32_t numero = 0;
    // Builds the reference tree by direct calls and writes the matching source at the same time,
    // so both start from the same structure before any repair.
    std::function<void(THtmlContent&, int32_t)> remplir = [&](THtmlContent& parent, int32_t profondeur) {
      // From none to three children per node, and none from depth 7 on; with the cap of 60 numbers
      // below, this keeps each tree small.
      const uint32_t enfants = profondeur >= 7 ? 0 : alea() % 4;
      // Two texts side by side would be read back as a single one, so the reference must not
      // contain such a pair.
      bool apresTexte = false;
      for (uint32_t k = 0; k < enfants && numero < 60; ++k) {
        const QString id = u"n"_qs + QString::number(++numero);
        // 0 is a text, 1 a bold and 2 to 7 one of the six blocks. Under an inline only 0 and 1 can
        // come out, since the parser does not leave a block inside an inline.
        const uint32_t tirage = alea() % (parent.EstBloc() ? 2 + std::size(blocs) : 2);
        if (tirage == 0 && !apresTexte) {
          // The text is its own number, which makes every text unique in the tree and in the flat
          // list.
          static_cast<THtmlInLine*>(parent.AddInlineChild(hiText))->SetTexte(id);
          source += id;
          apresTexte = true;
          continue;
        }
        apresTexte = false;
        THtmlContent* enfant = nullptr;
        QString nom = u"b"_qs;
        // A 0 drawn right after a text also ends here and becomes a bold.
        if (tirage <= 1) {
          enfant = parent.AddInlineChild(hiB);
        } else {
          enfant = static_cast<THtmlBlock&>(parent).AddBlockChild(blocs[tirage - 2].first);
          nom = QString::fromUtf16(blocs[tirage - 2].second);
        }
        enfant->Id = id;
        // The id goes into the source too, since Plat names each parent by it.
        source += u'<' + nom + u" id=\""_qs + id + u"\">"_qs;
        remplir(*enfant, profondeur + 1);
        source += u"</"_qs + nom + u'>';
      }
    };
    remplir(reference, 0);
    ReparerUneALaFois(reference);
    SCOPED_TRACE(source.toStdString());
    THtmlDocument document;
    document.SetHTMLString(source);
    document.PrepareDocument();
    ASSERT_EQ(Arbre(document).toStdString(), Arbre(reference).toStdString());
    // The tree can be right while the flat list is in another order, so both are compared.
    ASSERT_EQ(Plat(document).toStdString(), Plat(reference).toStdString());
  }
}

TEST(DocumentHtmlAnalyse, EtatsOuvertsEtSource) {
  THtmlDocument document;
  EXPECT_FALSE(document.PrepareDocument()) << "an empty source";
  document.SetHTMLString(u"<!-- c --><div><p>a</p><span>b"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  EXPECT_EQ(document.HTMLString(), u"<div><p>a</p><span>b"_qs) << "declarations leave the source";
  const auto& noeuds = document.FlatChildNodes();
  ASSERT_EQ(noeuds.size(), 5u);
  // In list order: the div, the paragraph, its text, the span, its text. Only the div and the span
  // lack a closing tag and stay opened; a text counts as closed.
  const TypeBlockState attendus[] = {TypeBlockState::opened, TypeBlockState::closed, TypeBlockState::closed,
                                     TypeBlockState::opened, TypeBlockState::closed};
  for (size_t i = 0; i < noeuds.size(); ++i) EXPECT_EQ(noeuds[i]->State(), attendus[i]) << i;
  EXPECT_EQ(noeuds[3]->Parent(), noeuds[0]) << "the span goes into the opened div";

  document.SetHTMLString(u"<p>x</p>"_qs);
  EXPECT_TRUE(document.FlatChildNodes().empty()) << "a new source empties the tree";
  EXPECT_TRUE(document.ChildNodes().empty());
  EXPECT_FALSE(document.DocumentReady());
}

TEST(DocumentHtmlAnalyse, AjoutDUneSeconde) {
  QFont police(u"DejaVu Sans"_qs);
  police.setPointSize(11);
  THtmlDocument document;
  document.SetDefaultFont(police);
  EXPECT_TRUE(document.AppendDocument(u"<p>a</p>"_qs)) << "on an empty document, a first parse";
  EXPECT_EQ(Arbre(document), u"p(txt a)"_qs);
  EXPECT_EQ(document.DefaultFont(), police) << "without a reset";

  // Set before the second part is added, because the new link must take the document's style of
  // links.
  document.UrlType = utRollOver;
  EXPECT_TRUE(document.AppendDocument(u"<p style=\"text-align: right\"><a href=\"u\">b</a></p>"_qs));
  EXPECT_EQ(Arbre(document), u"p(txt a),p(a => @u(txt => @u b))"_qs);
  EXPECT_EQ(document.HTMLString(), u"<p>a</p><p style=\"text-align: right\"><a href=\"u\">b</a></p>"_qs);
  // The first paragraph and its text are at 0 and 1; the added paragraph, its link and the link's
  // text follow at 2, 3 and 4.
  const auto& noeuds = document.FlatChildNodes();
  ASSERT_EQ(noeuds.size(), 5u);
  // The added nodes must name this document as theirs, exactly like those of the first parse.
  for (const THtmlContent* n : noeuds) EXPECT_EQ(n->Document(), &document);
  EXPECT_EQ(noeuds[2]->Parent(), &document);
  EXPECT_TRUE(noeuds[3]->IsAligned()) << "the link keeps its paragraph's alignment";
  EXPECT_EQ(static_cast<const THtmlInLine*>(noeuds[3])->UrlType(), utRollOver);
  EXPECT_EQ(static_cast<const THtmlBlock*>(noeuds[2])->DrawFunc(), TypeProcedureMiseEnPage::LayoutDivP);

  // The unknown tag is dropped and blanks alone make no text, so no node is left to add; the tree
  // must come out unchanged.
  EXPECT_FALSE(document.AppendDocument(u"  <inconnu> </inconnu>"_qs)) << "builds nothing";
  EXPECT_EQ(document.FlatChildNodes().size(), 5u);
  EXPECT_EQ(Arbre(document), u"p(txt a),p(a => @u(txt => @u b))"_qs);
}

TEST(DocumentHtmlAnalyse, EjectionEtSauvegarde) {
  THtmlDocument document;
  document.SetHTMLString(u"<table><tr><td>a</td></tr></table>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  // The list is table, row, cell, text, so index 2 is the cell.
  EXPECT_TRUE(document.EjectTableNode(document.FlatChildNodes()[2])) << "a cell goes before its table";
  EXPECT_EQ(Arbre(document), u"td(txt a),table(tr)"_qs);
  EXPECT_EQ(document.FlatChildNodes()[0]->TypeToString(), u"td"_qs);
  // Only the cell itself moved in the flat list, which is now cell, table, row, text, so index 2
  // is the row. It stands directly in a table with no other table around it and is therefore
  // freed.
  EXPECT_FALSE(document.EjectTableNode(document.FlatChildNodes()[2])) << "no table above the table: freed";
  EXPECT_EQ(Arbre(document), u"td(txt a),table"_qs);
  EXPECT_EQ(document.FlatChildNodes().size(), 3u);

  // The folder and the saved file are removed when this object goes out of scope.
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString chemin = dossier.filePath(u"source.html"_qs);
  document.SetHTMLString(u"é\ra\r\nb\nc"_qs);
  ASSERT_TRUE(document.SaveToFile(chemin));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  // A lone CR, a CRLF and a lone LF all become CRLF, and the last line gets one as well. The
  // accented letter is written as its two UTF-8 bytes, with no byte order mark before it.
  EXPECT_EQ(fichier.readAll(), QByteArray("\xC3\xA9\r\na\r\nb\r\nc\r\n"));
}

TEST(DocumentHtmlZoom, PlageEtArrondi) {
  struct Cas {
    double donne, lu;
  };
  // The order counts, since all the values go to one document: a refused value leaves the previous
  // one in place. So 0.2 and 9 keep 1.5, and -1 keeps 0.3, while the bounds tried, 0.25 and 8, are
  // accepted. Close to 2 the value snaps, 1.95 and 2.1 both giving 2, but 1.85 is kept as it is.
  const Cas cas[] = {{1.5, 1.5}, {0.2, 1.5}, {9, 1.5},     {8, 8},     {0.25, 0.25},
                     {1.95, 2},  {2.1, 2},   {1.85, 1.85}, {0.3, 0.3}, {-1, 0.3}};
  THtmlDocument document;
  EXPECT_EQ(document.ZoomFactor(), 1.0);
  for (const Cas& c : cas) {
    document.SetZoomFactor(c.donne);
    EXPECT_DOUBLE_EQ(document.ZoomFactor(), c.lu) << c.donne;
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// 96 dots per inch divided by 0.0254 metre per inch is about 3779.5, rounded up.
constexpr int32_t kDotsPar96DPI = 3780;

// A document in the pinned face, painted by the walk on a 96-DPI picture.
class DocumentHtmlPeint : public ::testing::Test {
 protected:
  // The resolution is set before anything is drawn because it turns point sizes into pixels: at 96
  // DPI, 10 points are a little over 13 pixels.
  DocumentHtmlPeint() {
    image_.setDotsPerMeterX(kDotsPar96DPI);
    image_.setDotsPerMeterY(kDotsPar96DPI);
    image_.fill(Qt::white);
  }

  // Only sets the source, font and margin; the tree and the boxes come with the next call that
  // prepares, measures or draws.
  void Charger(const QString& html) {
    QFont police(u"DejaVu Sans"_qs);
    police.setPointSize(10);
    document_.SetHTMLString(html);
    document_.SetDefaultFont(police);
    document_.SetDocMargin(0);
  }

  QRect Dessiner(const QRect& zone, TypeDrawOptions options) {
    QPainter peintre(&image_);
    erreurs_ = 0;
    return document_.Draw(TCanvas(peintre), zone, options, erreurs_);
  }

  // Returns nodes that can be changed, although the method is const: several tests set a box, a
  // value or a check mark on what it finds.
  THtmlContent* Premier(const std::function<bool(const THtmlContent*)>& critere) const {
    for (THtmlContent* n : document_.FlatChildNodes())
      if (critere(n)) return n;
    return nullptr;
  }
  THtmlContent* Texte(const QString& texte) const {
    return Premier([&](const THtmlContent* n) {
      // The kind is tested as well because a parent whose only child is this text would give the
      // same gathered string.
      return THtmlDocument::TestInLineType(n, {hiText}) && THtmlDocument::GetNodeText(n) == texte;
    });
  }

  int32_t Compter(const QRect& zone, QRgb couleur) const {
    int32_t n = 0;
    // The bottom and right of a QRect are its last row and column, hence the inclusive bounds.
    // Only exact matches count, so blended edge pixels are left out, and the zone must lie inside
    // the picture.
    for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
      for (int32_t x = zone.left(); x <= zone.right(); ++x) n += image_.pixel(x, y) == couleur ? 1 : 0;
    return n;
  }

  QImage image_{500, 400, QImage::Format_ARGB32};
  THtmlDocument document_;
  TypeDrawErrors erreurs_ = 0;
};

TEST_F(DocumentHtmlPeint, PointsSelonLesPriorites) {
  Charger(
      u"<p><a href=\"u\" title=\"t\">lien <input type=\"text\"></a></p>"
      "<table><tr><td id=\"c\" style=\"width: 200px\">cellule</td></tr></table>"
      "<p><span title=\"aide\">titré</span></p>"_qs);
  // Has a source but is never prepared: a hit test must answer false and not start a parse by
  // itself.
  THtmlDocument vierge;
  const THtmlContent* rien = nullptr;
  vierge.SetHTMLString(u"<p>x</p>"_qs);
  EXPECT_FALSE(vierge.HitTest(QPoint(0, 0), rien)) << "unprepared";
  Dessiner(QRect(10, 10, 400, 300), {});
  // The blank at the end belongs to the text: it is kept because an inline, the input, follows it.
  THtmlContent* lien = Texte(u"lien "_qs);
  THtmlContent* saisie = Premier([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiInput}); });
  THtmlContent* cellule = Texte(u"cellule"_qs);
  THtmlContent* titre = Texte(u"titré"_qs);
  ASSERT_TRUE(lien && saisie && cellule && titre);
  const QRect boiteLien = lien->ZoneRect();
  // The input moved over the end of the link's text, so that one point lies
  // in both boxes.
  saisie->Rects = {QRect(boiteLien.right() - 3, boiteLien.top(), 20, boiteLien.height())};
  const QRect boiteSaisie = saisie->ZoneRect();
  const THtmlContent* td = cellule->Parent();
  const QRect boiteTd = td->Rects.front();
  const QRect boiteCellule = cellule->ZoneRect();
  struct Cas {
    const char* nom;
    QPoint point;
    const THtmlContent* attendu;
  };
  // A box includes its left and top edges but not the column at left plus width. With a left of 20
  // and a width of 30 it covers 20 to 49, so a point at 50 falls on the cell behind the text.
  const Cas cas[] = {
      {"a link's text", boiteLien.topLeft() + QPoint(2, 2), lien},
      {"an input in the link before its text", QPoint(boiteLien.right() - 1, boiteLien.center().y()), saisie},
      {"the input alone", boiteSaisie.center(), saisie},
      {"a cell's text", boiteCellule.center(), cellule},
      {"left and top edges in", boiteCellule.topLeft(), cellule},
      {"the right edge out: the cell", QPoint(boiteCellule.left() + boiteCellule.width(), boiteCellule.center().y()),
       td},
      {"a titled text", titre->ZoneRect().center(), titre},
      {"outside", QPoint(5, 5), nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const THtmlContent* sous = nullptr;
    EXPECT_EQ(document_.HitTest(c.point, sous), c.attendu != nullptr);
    EXPECT_EQ(sous, c.attendu);
  }
  // Beside a text outside any block: the document itself.
  THtmlDocument seul;
  // This source has no block, so a point in the zone but away from the word has only the document
  // to answer for it. The zone is 300 wide from 0, which makes x = 299 the last column inside.
  seul.SetHTMLString(u"<b>mot</b>"_qs);
  {
    QPainter peintre(&image_);
    seul.Draw(peintre, QRect(0, 0, 300, 100), {});
  }
  const THtmlContent* sous = nullptr;
  ASSERT_TRUE(seul.HitTest(QPoint(250, 2), sous));
  EXPECT_EQ(sous, &seul);
  EXPECT_FALSE(seul.HitTest(QPoint(300, 2), sous)) << "the right edge out";
  EXPECT_EQ(THtmlDocument::GetAHrefParent(lien), lien->Parent());
  EXPECT_EQ(THtmlDocument::GetAHrefParent(lien)->Title(), u"t"_qs);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(titre), nullptr) << "a block comes first";

  const THtmlBlock* bloc = nullptr;
  // Near the right edge of the cell, away from its text. The cell and its row both cover the point
  // and both kinds are asked for, and the cell must win.
  ASSERT_TRUE(document_.HitTestBlock(QPoint(boiteTd.right() - 1, boiteTd.center().y()), {hbTd, hbTr}, bloc));
  EXPECT_EQ(bloc->Id, u"c"_qs);
  EXPECT_FALSE(document_.HitTestBlock(boiteCellule.center(), {hbUl}, bloc));
  const THtmlInLine* enLigne = nullptr;
  ASSERT_TRUE(document_.HitTestInline(titre->ZoneRect().center(), {hiSpan}, enLigne));
  EXPECT_EQ(enLigne, titre->Parent()) << "a span by the zone of its texts";

  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document_.GetContentsAt(boiteLien.topLeft() + QPoint(2, 2), blocs, inlines);
  // The point is at the start of the link's text, clear of the input that was moved over its end,
  // so the input must not be listed.
  ASSERT_EQ(inlines.size(), 2u);
  EXPECT_EQ(inlines[0], lien->Parent()) << "document order: the link, then its text";
  EXPECT_EQ(inlines[1], lien);
  ASSERT_EQ(blocs.size(), 1u);
  EXPECT_EQ(blocs[0]->BlockType(), hbP);
}

TEST_F(DocumentHtmlPeint, MotsRecherchesSansPerdreLesSaisies) {
  Charger(u"<p>Élève et élève</p><p><b>ELEVE</b> <input type=\"text\" value=\"a\"> <input type=\"checkbox\"></p>"_qs);
  ASSERT_TRUE(document_.PrepareDocument());
  const QString texte = THtmlDocument::GetNodeText(&document_);
  // Kept to prove at the end that clearing a search leaves exactly as many nodes as before the
  // first one.
  const size_t noeuds = document_.FlatChildNodes().size();
  auto* saisie = static_cast<THtmlInLine*>(
      Premier([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiInput}); }));
  // The check box is the last thing in the source, hence the last node in the flat list.
  auto* coche = static_cast<THtmlInLine*>(document_.FlatChildNodes().back());
  // These values live in the nodes and not in the source, so a search that parsed the document
  // again would lose them.
  saisie->SetValue(u"tapé"_qs);
  coche->SetChecked(true);
  struct Cas {
    QStringList mots;
    TypeSearchSensitives sensibilites;
    QStringList trouves;
  };
  // Without flags both case and accents are ignored. Results are grouped by word in the order
  // given, then by position: et comes first in its case although a match for the second word
  // stands before it in the text. In the cutting case the highlight of ève loses its v to the
  // second word, and the node found first keeps only è.
  const Cas cas[] = {
      {{u"eleve"_qs}, 0, {u"Élève"_qs, u"élève"_qs, u"ELEVE"_qs}},
      {{u"ÉLÈVE"_qs}, ssDiacriticsSensitive, {u"Élève"_qs, u"élève"_qs}},
      {{u"élève"_qs}, ssCaseSensitive | ssDiacriticsSensitive, {u"élève"_qs}},
      {{u"Eleve"_qs}, ssCaseSensitive, {u"Élève"_qs}},
      {{u"et"_qs, u"lè"_qs}, 0, {u"et"_qs, u"lè"_qs, u"lè"_qs, u"LE"_qs}},
      // The second word cuts the first one's highlights.
      {{u"ève"_qs, u"v"_qs}, 0, {u"è"_qs, u"è"_qs, u"E"_qs, u"v"_qs, u"v"_qs, u"V"_qs}},
      {{u"absent"_qs}, 0, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.mots.join(u' ').toStdString());
    // All the cases run on one document, so each search has to undo the cuts and highlights of the
    // one before; otherwise the expected lists would not come out.
    const std::vector<const THtmlContent*> trouves = document_.SearchWords(c.mots, c.sensibilites);
    QStringList textes;
    for (const THtmlContent* n : trouves) {
      textes << THtmlDocument::GetNodeText(n);
      // Each match is a text node of its own inside a span that carries the selection colour as
      // its background.
      const THtmlContent* span = n->Parent();
      ASSERT_TRUE(THtmlDocument::TestInLineType(span, {hiSpan}));
      EXPECT_EQ(span->ColorBack(), CouleurSelection());
      EXPECT_EQ(span->ColorFrame(), clNone);
    }
    EXPECT_EQ(textes, c.trouves) << "first match first";
    EXPECT_EQ(document_.WordsSelected(), !c.trouves.isEmpty());
    EXPECT_EQ(THtmlDocument::GetNodeText(&document_), texte) << "the texts only cut";
    // Every highlight is laid out with the rest.
    Dessiner(QRect(0, 0, 400, 300), {});
    for (const THtmlContent* n : trouves) EXPECT_FALSE(n->Rects.empty());
  }
  // An empty list of words searches nothing and only removes the highlights that are there.
  document_.SearchWords({});
  EXPECT_FALSE(document_.WordsSelected());
  EXPECT_EQ(document_.FlatChildNodes().size(), noeuds) << "the previous highlights removed";
  // The pieces of the first paragraph are one text again: it can be found whole and is its
  // parent's only child.
  EXPECT_EQ(Texte(u"Élève et élève"_qs)->Parent()->ChildNodes().size(), 1u);
  EXPECT_EQ(saisie->Value(), u"tapé"_qs) << "what the user entered stays";
  EXPECT_TRUE(coche->Checked());
}

TEST(DocumentHtmlTexte, TexteDUnNoeud) {
  THtmlDocument document;
  document.SetHTMLString(u"<div>a<span>b</span><select><option>c</option></select></div><p>d<i>e</i></p>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  const auto& noeuds = document.FlatChildNodes();
  EXPECT_EQ(THtmlDocument::GetNodeText(noeuds[0]), u"ab"_qs) << "an option keeps its text in itself";
  // Texts are joined in document order with no separator, even between two blocks.
  EXPECT_EQ(THtmlDocument::GetNodeText(&document), u"abde"_qs);
  EXPECT_EQ(THtmlDocument::GetNodeText(nullptr), QString());
}

TEST(DocumentHtmlCouleurs, PaletteEtCorrespondance) {
  struct Cas {
    bool automatiques, selectionne;
    TColor donnee, affichee;
  };
  // A value with no entry of its own in the mapping, used to see what happens to an ordinary
  // colour.
  const TColor autre = 0x123456;
  // With automatic colours off, the colour comes back unchanged even when selected. With them on,
  // the named colours go to the skin's equivalents; black, no colour and window text become the
  // normal text colour. Under a selection black and the ordinary colour turn into the selection's
  // text colour, but red keeps a red of its own.
  const Cas cas[] = {
      {false, false, clRed, clRed},
      {false, true, autre, autre},
      {false, false, clNone, clNone},
      {true, false, clRed, CouleurRouge(false)},
      {true, false, clLime, CouleurVerte(false)},
      {true, false, clBlue, CouleurBleue(false)},
      {true, true, clRed, CouleurRouge(true)},
      {true, true, autre, CouleurTexteSelection()},
      {true, true, clBlack, CouleurTexteSelection()},
      {true, false, clBlack, CouleurTexte(true)},
      {true, false, clNone, CouleurTexte(true)},
      {true, false, clWindowText, CouleurTexte(true)},
      {true, false, 0xD25214, CouleurLien()},
      {true, false, clGrayText, CouleurFondNeutre()},
      {true, false, autre, autre},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.automatiques << c.selectionne << " " << c.donnee);
    THtmlDocument document;
    document.SetCouleursAuto(c.automatiques);
    document.SelectionnerTout(c.selectionne);
    EXPECT_EQ(document.CouleurAffichee(c.donnee), c.affichee);
  }
  THtmlDocument fixe;
  fixe.SetCouleursAuto(false);
  EXPECT_EQ(fixe.CouleurFondPalette(), clWhite);
  EXPECT_EQ(fixe.CouleurCadre(), clGray);
  EXPECT_EQ(fixe.CouleurContourPuce(), clGray);
  EXPECT_EQ(fixe.CouleurFondPuce(), clSilver);
  EXPECT_EQ(fixe.CouleurTexteDesactive(), clGrayText);
  EXPECT_EQ(fixe.CouleurPremierPlanPalette(), clBlack);
  // No call to SetCouleursAuto here: following the skin is the default.
  THtmlDocument skin;
  EXPECT_EQ(skin.CouleurFondPalette(), CouleurFond());
  EXPECT_EQ(skin.CouleurCadre(), CouleurFondNeutre());
  EXPECT_EQ(skin.CouleurTexteDesactive(), CouleurTexte(false));
  EXPECT_EQ(skin.CouleurPremierPlanPalette(), CouleurPremierPlan());
}

TEST_F(DocumentHtmlPeint, FondMesureEtPeinture) {
  // An empty document: the background only, no height.
  Charger(u"<inconnu></inconnu>"_qs);
  document_.ColorBack = clRed;
  const QRect vide = Dessiner(QRect(10, 10, 50, 30), {});
  // The position and width are those asked for, but the height is zero because there is no
  // content, while the background still fills the whole zone of 50 by 30.
  EXPECT_EQ(vide, QRect(10, 10, 50, 0));
  EXPECT_EQ(Compter(QRect(10, 10, 50, 30), qRgb(255, 0, 0)), 50 * 30);

  // The handler called after the background, which is not filled.
  image_.fill(Qt::white);
  Charger(u"<p>un texte</p>"_qs);
  int32_t appels = 0;
  document_.OnBackgroundReady = [&](THtmlDocument* d, TCanvas, const QRect& r) {
    ++appels;
    EXPECT_EQ(d, &document_);
    EXPECT_EQ(r, QRect(0, 0, 200, 100));
  };
  // Set again after loading so that the two checks below mean something: the colour must be
  // cleared by the parse, and no red may reach the picture.
  document_.ColorBack = clRed;
  Dessiner(QRect(0, 0, 200, 100), doDoNotEraseBkg);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(document_.ColorBack, clNone) << "a parse with a handler";
  EXPECT_EQ(Compter(QRect(0, 0, 200, 100), qRgb(255, 0, 0)), 0);
  // The handler refers to local variables and expects one precise rectangle, so it must be gone
  // before the drawings below.
  document_.OnBackgroundReady = nullptr;

  // Measuring then painting the same rectangle gives the same result.
  for (const QString& source :
       {u"<p>un texte assez long pour aller à la ligne plus d'une fois</p>"_qs, u"<ul><li>a</li><li>b</li></ul>fin"_qs,
        u"<table><tr><td>a</td><td>bb</td></tr></table>"_qs, u"<p style=\"text-align: center\">au centre</p>"_qs}) {
    SCOPED_TRACE(source.toStdString());
    Charger(source);
    // Measures without painting, which is why the document does not yet count as loaded; the
    // drawing that follows turns it to loaded and must return the same rectangle.
    const QRect mesure = Dessiner(QRect(5, 7, 150, 300), doCalcSize);
    EXPECT_FALSE(document_.DocumentLoaded());
    EXPECT_EQ(Dessiner(QRect(5, 7, 150, 300), {}), mesure);
    EXPECT_TRUE(document_.DocumentLoaded());
    EXPECT_GT(document_.LastDrawingTime().count(), 0);
    EXPECT_EQ(document_.Rects.size(), 2u);
    EXPECT_EQ(document_.Rects[0].topLeft(), QPoint(5, 7));
  }
}

TEST_F(DocumentHtmlPeint, NoeudRedessineSeul) {
  Charger(u"<p>avant <b>gras</b> après</p>"_qs);
  THtmlContent* gras = nullptr;
  {
    // Never painted: nothing.
    Dessiner(QRect(0, 0, 300, 100), doCalcSize);
    gras = Texte(u"gras"_qs);
    ASSERT_TRUE(gras);
    image_.fill(Qt::white);
    QPainter peintre(&image_);
    document_.ReDrawNode(TCanvas(peintre), gras);
  }
  EXPECT_EQ(Compter(image_.rect(), qRgb(255, 255, 255)), image_.width() * image_.height());
  // The redraw is compared with the first painting, so both need the same known background behind
  // the word.
  document_.ColorBack = clWhite;
  Dessiner(QRect(0, 0, 300, 100), {});
  const QRect boite = gras->ZoneRect();
  // A copy of the painted picture, taken before the fill below wipes it.
  const QImage peinte = image_.copy();
  // Green appears nowhere in the painting, so every pixel that is still green afterwards was not
  // touched by the redraw.
  image_.fill(qRgb(0, 255, 0));
  {
    QPainter peintre(&image_);
    document_.ReDrawNode(TCanvas(peintre), gras);
  }
  EXPECT_EQ(gras->ZoneRect(), boite) << "at its place";
  EXPECT_EQ(image_.copy(boite), peinte.copy(boite)) << "as the walk painted it";
  // The green left must be the whole picture minus the area of the box: a larger count means a
  // part of the box was not repainted, a smaller one that something was painted outside it.
  EXPECT_EQ(Compter(image_.rect(), qRgb(0, 255, 0)), image_.width() * image_.height() - boite.width() * boite.height())
      << "nothing else";
}

TEST_F(DocumentHtmlPeint, CoinsArrondisAuRayonDonne) {
  document_.SetCouleursAuto(false);
  Charger(u"<div style=\"border: 2px solid #000000; border-radius: 12px; width: 100px; height: 60px\">x</div>"_qs);
  Dessiner(QRect(0, 0, 300, 200), {});
  const THtmlContent* bloc = document_.FlatChildNodes().front();
  ASSERT_FALSE(bloc->Rects.empty());
  const QRect r = bloc->Rects.back();
  // Dark means a grey level under half, which accepts the blended pixels of a black border on
  // white.
  const auto sombre = [&](QPoint p) { return qGray(image_.pixel(p)) < 128; };
  EXPECT_TRUE(sombre(QPoint(r.center().x(), r.top() + 1))) << "the top edge";
  // One pixel in from the corner is about 15 pixels from the centre of a 12-pixel arc, hence
  // outside the border. With square corners this pixel would be black.
  EXPECT_FALSE(sombre(r.topLeft() + QPoint(1, 1))) << "the corner rounded";
}

TEST_F(DocumentHtmlPeint, ContoursDeDebogage) {
  Charger(u"<table><tr><td>a</td></tr></table><p>b <b>c</b></p>"_qs);
  const QRgb bleuMarine = qRgb(0, 0, 128);
  const QRgb cyan = qRgb(0, 255, 255);
  const QRgb vertClair = qRgb(0, 255, 0);
  // Clears the picture first, so that only the outlines are counted and not the text painted by an
  // earlier drawing.
  const auto contours = [&](bool blocs, bool inlines) {
    image_.fill(Qt::white);
    QPainter peintre(&image_);
    document_.ShowDebugBorders(TCanvas(peintre), blocs, inlines);
  };
  // Measuring alone must leave nothing to outline: the outlines appear only once the document has
  // been painted.
  Dessiner(QRect(0, 0, 300, 200), doCalcSize);
  contours(true, true);
  EXPECT_EQ(Compter(image_.rect(), qRgb(255, 255, 255)), image_.width() * image_.height()) << "not painted yet";
  Dessiner(QRect(0, 0, 300, 200), {});
  contours(true, false);
  EXPECT_GT(Compter(image_.rect(), bleuMarine), 10) << "the cell";
  EXPECT_GT(Compter(image_.rect(), cyan), 10) << "the paragraph";
  EXPECT_GT(Compter(image_.rect(), vertClair), 0) << "the boxes measured first, dotted";
  // With only the inlines asked for, the colour of the cell's outline must be gone and the green
  // one remain around the texts.
  contours(false, true);
  EXPECT_EQ(Compter(image_.rect(), bleuMarine), 0);
  EXPECT_GT(Compter(image_.rect(), vertClair), 10) << "the texts";
  contours(false, false);
  EXPECT_EQ(Compter(image_.rect(), qRgb(255, 255, 255)), image_.width() * image_.height());
}

}  // namespace
}  // namespace orvane
