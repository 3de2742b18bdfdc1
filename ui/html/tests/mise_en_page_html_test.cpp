/*
 * Lays out HTML on in-memory pictures and checks the boxes left in the nodes' Rects, with pixels
 * read where a shape, a colour or a frame has to be seen. The usual path is Charger to parse,
 * Dessiner to run Draw over a rectangle, then Morceaux, Lignes, Premier, EnLigne or Grille to read
 * the result. Draw replaces the boxes, so they are copied before a second pass is compared with
 * the first. Expected text widths come from font metrics on the same surface, so they follow the
 * face in use. The last test drives the layout walk without a document and compares both routes.
 */
#include "ui/html/document_html.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Dots per metre, the unit QImage takes: 96 / 0.0254 = 3779.5, rounded up.
constexpr int32_t kDotsPar96DPIMiseEnPageHtml = 3780;

// Documents in a pinned face, laid out by the walk on a 96-DPI picture.
class MiseEnPageHtml : public ::testing::Test {
 protected:
  // The resolution decides how many pixels a point size makes, 10 points being about 13 pixels at
  // 96 DPI, so it is set before any text is measured.
  MiseEnPageHtml() {
    image_.setDotsPerMeterX(kDotsPar96DPIMiseEnPageHtml);
    image_.setDotsPerMeterY(kDotsPar96DPIMiseEnPageHtml);
    image_.fill(Qt::white);
    police_.setPointSize(10);
  }

  // Without a margin the content starts at the corner of the rectangle drawn, and the tests can
  // compare boxes with that rectangle's coordinates directly.
  void Charger(const QString& html) {
    document_.SetHTMLString(html);
    document_.SetDefaultFont(police_);
    document_.SetDocMargin(0);
  }

  // The painter lives for this call alone, so image_ can be filled or read afterwards. erreurs_ is
  // reset first and then describes the last call; the rectangle returned is the area the document
  // used.
  QRect Dessiner(const QRect& zone, TypeDrawOptions options) {
    QPainter peintre(&image_);
    erreurs_ = 0;
    return document_.Draw(TCanvas(peintre), zone, options, erreurs_);
  }

  // The pieces laid out (viewer mode), in document order, with their boxes.
  std::vector<std::pair<QString, QRect>> Morceaux() const {
    std::vector<std::pair<QString, QRect>> morceaux;
    for (const THtmlContent* n : document_.FlatChildNodes()) {
      if (!THtmlDocument::TestInLineType(n, {hiText})) continue;
      // The cast holds because the type test above lets text nodes through and skips the rest.
      const auto* texte = static_cast<const THtmlInLine*>(n);
      // A piece and its box share one index. Stopping at the shorter of the two lists means that a
      // text the walk did not reach, which has no box, gives nothing.
      for (qsizetype i = 0; i < texte->TextArray().size() && i < static_cast<qsizetype>(n->Rects.size()); ++i)
        morceaux.emplace_back(texte->TextArray()[i], n->Rects[static_cast<size_t>(i)]);
    }
    return morceaux;
  }

  // The text of each line (pieces of one top joined, blanks at the ends cut).
  std::vector<QString> Lignes() const {
    // The map sorts by top, so lines come out from top to bottom, while the pieces of one line
    // keep their document order. Two pieces of one line with different tops would count as two
    // lines.
    std::map<int32_t, QString> parHaut;
    for (const auto& [texte, boite] : Morceaux()) parHaut[boite.top()] += texte;
    std::vector<QString> lignes;
    for (auto& [haut, texte] : parHaut) lignes.push_back(texte.trimmed());
    return lignes;
  }

  // Gives nullptr when the document has no such block, so a caller that uses the result at once
  // relies on its own source holding one.
  const THtmlContent* Premier(TypeHtmlBlock type) const {
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (THtmlDocument::TestBlockType(n, {type})) return n;
    return nullptr;
  }

  // Every inline of that kind, in document order.
  std::vector<const THtmlContent*> EnLigne(TypeHtmlInLine type) const {
    std::vector<const THtmlContent*> noeuds;
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {type})) noeuds.push_back(n);
    return noeuds;
  }

  // Passing image_ makes the metrics use the picture's resolution rather than the screen's, as the
  // layout does.
  int32_t Largeur(const QString& texte) const { return QFontMetrics(police_, &image_).horizontalAdvance(texte); }
  int32_t Hauteur() const { return QFontMetrics(police_, &image_).height(); }

  QImage image_{700, 900, QImage::Format_ARGB32};
  QFont police_{u"DejaVu Sans"_qs};
  THtmlDocument document_;
  TypeDrawErrors erreurs_ = 0;
};

TEST_F(MiseEnPageHtml, CoupuresDeLignes) {
  struct Cas {
    const char* nom;
    QString html;
    std::function<int32_t()> largeur;
    std::vector<QString> lignes;
  };
  // The narrow widths are the text that has to fit plus a pixel or two: "un,deux" gets the width
  // of "un," plus 1, so the comma stays and the rest goes down. The overlong word gets a line that
  // holds two fifths of it, and it must still come out whole.
  const Cas cas[] = {
      {"after the comma that still fits",
       u"un,deux"_qs,
       [&] { return Largeur(u"un,"_qs) + 1; },
       {u"un,"_qs, u"deux"_qs}},
      {"between words, the blank kept with the first",
       u"aaa bbb ccc"_qs,
       [&] { return Largeur(u"aaa bbb "_qs) + 2; },
       {u"aaa bbb"_qs, u"ccc"_qs}},
      {"a word wider than the line alone on its line",
       u"a motmotmotmotmot b"_qs,
       [&] { return Largeur(u"motmot"_qs); },
       {u"a"_qs, u"motmotmotmotmot"_qs, u"b"_qs}},
      {"a hyphen separates", u"aa-bb"_qs, [&] { return Largeur(u"aa-"_qs) + 1; }, {u"aa-"_qs, u"bb"_qs}},
      {"a character above 255 never separates",
       u"aa\u2014bb"_qs,
       [&] { return Largeur(u"aa\u2014"_qs) + 1; },
       {u"aa\u2014bb"_qs}},
      {"the guillemet separates",
       u"aa\u00BBbb"_qs,
       [&] { return Largeur(u"aa\u00BB"_qs) + 1; },
       {u"aa\u00BB"_qs, u"bb"_qs}},
      {"a br ends its line", u"un<br>deux trois"_qs, [&] { return 400; }, {u"un"_qs, u"deux trois"_qs}},
      {"everything on one wide line", u"un deux, trois"_qs, [&] { return 400; }, {u"un deux, trois"_qs}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    Dessiner(QRect(0, 0, c.largeur(), 500), doViewerMode | doCompactMode);
    // Zero even for the word wider than its line: a text that sticks out to the right does not
    // count as unfinished, whereas a picture or a glyph too wide for the rectangle does.
    EXPECT_EQ(erreurs_, 0u);
    EXPECT_EQ(Lignes(), c.lignes);
  }
}

TEST_F(MiseEnPageHtml, BlancsDeDebutDeLigne) {
  // The blank after a br starts the line: not drawn, except in a pre.
  for (const bool pre : {false, true}) {
    SCOPED_TRACE(pre ? "pre" : "text");
    Charger(pre ? u"<pre>ab<br>   cd</pre>"_qs : u"<div>ab<br>&nbsp;cd</div>"_qs);
    // The rectangle starts at 5, so a text placed at 5 has lost its leading blank and one further
    // right has kept it.
    Dessiner(QRect(5, 0, 300, 300), doViewerMode | doCompactMode);
    const auto morceaux = Morceaux();
    ASSERT_FALSE(morceaux.empty());
    // The piece may still carry its blanks, hence the search by content here and the trimmed
    // comparison at the end.
    const auto cd =
        std::find_if(morceaux.begin(), morceaux.end(), [](const auto& m) { return m.first.contains(u"cd"); });
    ASSERT_NE(cd, morceaux.end());
    if (pre) {
      EXPECT_GT(cd->second.left(), 5);
    } else {
      EXPECT_EQ(cd->second.left(), 5);
    }
    EXPECT_EQ(cd->first.trimmed(), u"cd"_qs);
  }
}

TEST_F(MiseEnPageHtml, JustificationSaufDerniereLigneEtBr) {
  Charger(u"<div style=\"text-align: justify\">aa bbbb c dddd eeeee ff gg hhhh ii jjjjj kk<br>ll mm</div>"_qs);
  // Room for the first four words with their blanks and 3 pixels more, so the text before the br
  // has to wrap several times.
  const int32_t largeur = Largeur(u"aa bbbb c dddd "_qs) + 3;
  const QRect zone(0, 0, largeur, 600);
  Dessiner(zone, doViewerMode | doCompactMode);
  const auto morceaux = Morceaux();
  std::map<int32_t, std::pair<int32_t, int32_t>> lignes;  // top -> (left, right of the last word)
  std::map<int32_t, std::vector<QRect>> boites;
  for (const auto& [texte, boite] : morceaux) {
    boites[boite.top()].push_back(boite);
    // The first piece of a line creates its entry. Later ones can lower the left edge, and they
    // overwrite the right one, so the last piece in document order gives the line's end.
    auto& [gauche, droite] = lignes.try_emplace(boite.top(), boite.left(), 0).first->second;
    gauche = std::min(gauche, boite.left());
    // The left edge plus the bare word's advance, because a trailing blank is part of the piece
    // but not of the visible edge.
    droite = boite.left() + Largeur(texte.trimmed());
  }
  ASSERT_GE(lignes.size(), 4u);
  size_t rang = 0;
  for (const auto& [haut, bornes] : lignes) {
    SCOPED_TRACE(rang);
    // The words after the br fit on one line, so the line that ends at the br is the last but one:
    // of five lines, rank 3. Neither it nor rank 4 may be stretched.
    const bool derniereAvantBr = rang + 2 == lignes.size();
    const bool derniere = rang + 1 == lignes.size();
    // A line of a single piece has no gap to stretch, so neither branch below checks it.
    const auto& b = boites[haut];
    if (derniere || derniereAvantBr) {
      // Natural spacing: each word follows the last one's advance.
      EXPECT_LT(bornes.second, zone.right() - Largeur(u" "_qs)) << "not stretched";
    } else if (b.size() > 1) {
      // right() is the last pixel inside a QRect, hence the + 1 to reach the edge. The last word
      // stops one blank short of it, and rounding may cost a pixel.
      EXPECT_NEAR(bornes.second, zone.right() + 1 - Largeur(u" "_qs), 1) << "stretched to the right edge";
    }
    ++rang;
  }
}

TEST_F(MiseEnPageHtml, AlignementsReprisAuDessin) {
  struct Cas {
    const char* style;
    // Turns the width the word leaves free into its expected shift: a word of 30 pixels in 200
    // leaves 170, so it moves by 170 to the right or by 85 when centred.
    std::function<int32_t(int32_t libre)> decalage;
  };
  const Cas cas[] = {
      {"text-align: right", [](int32_t libre) { return libre; }},
      {"text-align: center", [](int32_t libre) { return libre / 2; }},
      {"text-align: left", [](int32_t) { return 0; }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.style);
    Charger(u"<div style=\""_qs + QString::fromUtf8(c.style) + u"\">mot</div>"_qs);
    // Painted without a measure first, then at other widths: the lines are
    // measured again whenever the width changes.
    for (const int32_t largeur : {200, 300, 200}) {
      Dessiner(QRect(10, 0, largeur, 100), doViewerMode | doCompactMode);
      const auto morceaux = Morceaux();
      ASSERT_EQ(morceaux.size(), 1u);
      const int32_t libre = largeur - Largeur(u"mot"_qs);
      EXPECT_EQ(morceaux.front().second.left(), 10 + c.decalage(libre)) << largeur;
    }
  }
}

TEST_F(MiseEnPageHtml, ParagraphesSepares) {
  struct Cas {
    const char* nom;
    TypeDrawOptions options;
    int32_t lignesVides;
  };
  const Cas cas[] = {{"one blank line", {}, 1}, {"compact: none", doCompactMode, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(u"<p>un</p><p>deux</p><p>trois</p>"_qs);
    Dessiner(QRect(0, 0, 300, 500), c.options | doViewerMode);
    const auto morceaux = Morceaux();
    ASSERT_EQ(morceaux.size(), 3u);
    // One line costs the text height plus the line spacing, and a blank line costs as much. Tops
    // of neighbours are thus two steps apart by default and one step in compact mode.
    const int32_t avance = Hauteur() + document_.LineSpacingPx();
    for (size_t i = 1; i < morceaux.size(); ++i)
      EXPECT_EQ(morceaux[i].second.top() - morceaux[i - 1].second.top(), avance * (1 + c.lignesVides)) << i;
  }
}

TEST_F(MiseEnPageHtml, PlaceDesNumerosRomains) {
  QString html = u"<ol type=\"I\">"_qs;
  for (int i = 0; i < 12; ++i) html += u"<li>x</li>"_qs;
  Charger(html + u"</ol>"_qs);
  Dessiner(QRect(0, 0, 400, 800), doCompactMode);
  const THtmlContent* liste = Premier(hbOl);
  ASSERT_NE(liste, nullptr);
  const int32_t h = Hauteur();
  // A third of the text height, made odd. PucesSelonLaProfondeur reckons the bullets with the same
  // measure.
  const int32_t ecart = RendreImpair(h / 3, true);
  // The room for the numbers comes from the text of the last one, XII for twelve items, and the
  // factors 1.5 and 2 widen it.
  const int32_t place = static_cast<int32_t>(1.5 * 2 * Largeur(u"XII"_qs));
  std::vector<int32_t> gauches;
  for (const THtmlContent* n : document_.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {hbLi})) gauches.push_back(n->Rects.at(0).left());
  ASSERT_EQ(gauches.size(), 12u);
  // The items share one left edge whatever the width of their own number: one text height of
  // indent, the room for the number, and a gap on both sides of it.
  for (const int32_t g : gauches) EXPECT_EQ(g, h + place + 2 * ecart);
}

TEST_F(MiseEnPageHtml, PucesSelonLaProfondeur) {
  // Six nested lists: disc, square, circle, dash, arrow, then a disc again.
  QString html;
  // The lists are opened without being closed, so each new one lies inside the item of the one
  // before. The second loop then closes the six of them.
  for (int i = 0; i < 6; ++i) html += u"<ul><li>x"_qs;
  for (int i = 0; i < 6; ++i) html += u"</li></ul>"_qs;
  Charger(html);
  image_.fill(Qt::white);
  Dessiner(QRect(0, 0, 600, 800), doCompactMode);
  // Serves twice below: as the gap between bullet and text, and as the side of the bullet.
  const int32_t ecart = RendreImpair(Hauteur() / 3, true);
  std::vector<const THtmlContent*> items;
  for (const THtmlContent* n : document_.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {hbLi})) items.push_back(n);
  ASSERT_EQ(items.size(), 6u);
  // Antialiased edges give greys, which this threshold at mid grey settles one way or the other.
  auto sombre = [&](int x, int y) { return qGray(image_.pixel(x, y)) < 128; };
  struct Attendu {
    bool centre;
    bool coin;
  };
  // centre: filled; corner: the square alone reaches its corners.
  const std::map<size_t, Attendu> formes = {
      {0, {true, false}}, {1, {true, true}}, {2, {false, false}}, {5, {true, false}}};
  for (const auto& [rang, attendu] : formes) {
    SCOPED_TRACE(rang);
    const QRect texte = items[rang]->Rects.at(0);
    const int32_t droite = texte.left() - ecart;
    // The square ends one gap before the text and is centred on its first line. With a text at 60,
    // a height of 16 and a gap of 5, it covers columns 50 to 54 and starts (16 - 5) / 2 = 5 rows
    // below the text's top.
    const QRect puce(droite - ecart, texte.top() + (Hauteur() - ecart) / 2, ecart, ecart);
    EXPECT_EQ(sombre(puce.center().x(), puce.center().y()), attendu.centre);
    EXPECT_EQ(sombre(puce.left(), puce.top()), attendu.coin);
  }
}

TEST_F(MiseEnPageHtml, MesureEgaleDessin) {
  Charger(
      u"<h2>Titre</h2><p>Un paragraphe <b>gras</b> et <i>italique</i> assez long pour tenir sur plusieurs lignes.</p>"
      "<div style=\"text-align: center\">centré sur deux lignes au moins, voilà</div>"
      "<div style=\"text-align: justify; background-color: #EEEEEE\">justifié sur plusieurs lignes avec des mots</div>"
      "<ul><li>un</li><li>deux<ol><li>a</li><li>b</li></ol></li></ul>"
      "<blockquote>cité</blockquote><hr><table><tr><td>c1</td><td>c2 plus long</td></tr>"
      "<tr><td colspan=\"2\" style=\"text-align: right\">à droite</td></tr></table>"
      "<fieldset><legend>Légende</legend>contenu <span style=\"border: 1px solid red\">encadré</span></fieldset>"_qs);
  // A corner away from 0, 0 shows up a box that forgets the origin, and a width of 230 makes the
  // longer texts wrap.
  const QRect zone(4, 6, 230, 2000);
  const QRect mesure = Dessiner(zone, doCalcSize);
  // Copied now, since the painting pass puts its own boxes in the same nodes.
  std::vector<std::vector<QRect>> mesures;
  for (const THtmlContent* n : document_.FlatChildNodes()) mesures.push_back(n->Rects);
  const QRect peint = Dessiner(zone, {});
  EXPECT_EQ(erreurs_, 0u);
  EXPECT_EQ(mesure, peint);
  // The words of aligned blocks move right only when painted; their lines stay.
  size_t i = 0;
  // The document is not loaded again between the two passes, so the flat list is the same and i
  // names the same node in both.
  for (const THtmlContent* n : document_.FlatChildNodes()) {
    SCOPED_TRACE(n->TypeToString().toStdString() + " " + std::to_string(i));
    const THtmlBlock* bloc = n->ParentBlock();
    // Inline nodes of an aligned block are the one exception: the measuring pass may leave them
    // further left. The blocks themselves, aligned or not, must keep identical boxes.
    if (!n->EstBloc() && bloc && bloc->IsAligned()) {
      ASSERT_EQ(n->Rects.size(), mesures[i].size());
      for (size_t r = 0; r < n->Rects.size(); ++r) {
        EXPECT_EQ(n->Rects[r].top(), mesures[i][r].top());
        EXPECT_EQ(n->Rects[r].height(), mesures[i][r].height());
        EXPECT_GE(n->Rects[r].left(), mesures[i][r].left());
      }
    } else {
      EXPECT_EQ(n->Rects, mesures[i]);
    }
    ++i;
  }
  // Two empty layouts would agree as well, so this makes sure that many lines were really laid
  // out.
  EXPECT_GT(mesure.height(), 10 * Hauteur());
  EXPECT_EQ(mesure.topLeft(), zone.topLeft());
}

TEST_F(MiseEnPageHtml, BoitesDesTextes) {
  struct Cas {
    const char* nom;
    QString html;
    std::function<void(const QRect& boite)> verifier;
  };
  // With no document margin the left edges are exact numbers: the padded div puts its text at 5 +
  // 7 = 12, and the quote at three text heights.
  const Cas cas[] = {
      {"a quarter turn swaps width and height", u"<div style=\"transform: rotate(90deg)\">mot</div>"_qs,
       [&](const QRect& b) {
         EXPECT_NEAR(b.width(), Hauteur(), 1);
         EXPECT_NEAR(b.height(), Largeur(u"mot"_qs), 1);
       }},
      {"a quote starts three lines in", u"<blockquote>mot</blockquote>"_qs,
       [&](const QRect& b) { EXPECT_EQ(b.left(), 3 * Hauteur()); }},
      {"a heading writes larger", u"<h1>mot</h1>"_qs, [&](const QRect& b) { EXPECT_GT(b.height(), Hauteur()); }},
      {"a padded div moves its text", u"<div style=\"padding-left: 7px; margin-left: 5px\">mot</div>"_qs,
       [&](const QRect& b) { EXPECT_EQ(b.left(), 12); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    Dessiner(QRect(0, 0, 400, 400), doCompactMode | doViewerMode);
    const auto morceaux = Morceaux();
    ASSERT_EQ(morceaux.size(), 1u);
    c.verifier(morceaux.front().second);
  }
}

TEST_F(MiseEnPageHtml, RegleEtLegendeEntreLesLignes) {
  struct Cas {
    const char* nom;
    QString html;
    // The block whose first box must hold the text that follows the rule or the legend.
    TypeHtmlBlock bloc;
  };
  // The rule, and the legend of a field set, lie between the line before
  // and the one after; the rule spans the width.
  const Cas cas[] = {
      {"rule", u"<div>avant<hr>après</div>"_qs, hbDiv},
      {"legend", u"<fieldset><legend>avant</legend>après</fieldset>"_qs, hbFieldSet},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    Dessiner(QRect(0, 0, 300, 400), doCompactMode | doViewerMode);
    const auto morceaux = Morceaux();
    ASSERT_EQ(morceaux.size(), 2u);
    EXPECT_GE(morceaux[1].second.top(), morceaux[0].second.bottom());
    EXPECT_TRUE(Premier(c.bloc)->Rects.at(0).contains(morceaux[1].second.center()));
    for (const THtmlContent* n : document_.FlatChildNodes()) {
      // The legend case holds no rule, so the checks below do not run for it.
      if (!THtmlDocument::TestInLineType(n, {hiHr})) continue;
      const QRect regle = n->Rects.at(0);
      EXPECT_EQ(regle.width(), 300);
      // Compared with the top of the first text, not its bottom, which leaves the rule's box free
      // to begin within that line's height.
      EXPECT_GE(regle.top(), morceaux[0].second.top());
      EXPECT_LE(regle.bottom(), morceaux[1].second.top());
    }
  }
}

// The boxes of a table's cells, one vector per row, in document order.
std::vector<std::vector<QRect>> Grille(const THtmlDocument& document) {
  std::vector<std::vector<QRect>> lignes;
  const THtmlContent* ligne = nullptr;
  for (const THtmlContent* n : document.FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(n, {hbTd, hbTh})) continue;
    // A row starts when the parent changes, so a tr without cells gives no vector at all. A table
    // nested in a cell would cut its row in two, because the cells after it have another parent
    // than the last one seen; sources read through here must not nest tables.
    if (n->Parent() != ligne) lignes.emplace_back();
    ligne = n->Parent();
    // A cell that was not laid out still takes its place, as an empty QRect, so the indexes keep
    // matching the source.
    lignes.back().push_back(n->Rects.empty() ? QRect() : n->Rects.front());
  }
  return lignes;
}

TEST_F(MiseEnPageHtml, LargeursEtHauteursDesTables) {
  using G = std::vector<std::vector<QRect>>;
  struct Cas {
    const char* nom;
    QString html;
    std::function<void(const G& g)> verifier;
  };
  const QString longue = u"une cellule bien plus longue que la première"_qs;
  // Reads the outcome of the last Draw, so it is called from the verifiers, after painting. The
  // cases expect tlFixed when columns keep their natural widths, tlExpanded when they are widened
  // and tlCollapsed when they are shrunk.
  auto Disposition = [&] { return static_cast<const THtmlBlock*>(Premier(hbTable))->TableLayout(); };
  const Cas cas[] = {
      {"free columns take their natural widths", u"<table><tr><td>a</td><td>%1</td></tr></table>"_qs.arg(longue),
       [&](const G& g) {
         EXPECT_GE(g[0][1].width(), Largeur(longue));
         EXPECT_LT(g[0][0].width(), Largeur(u"aaaa"_qs));
         EXPECT_LT(g[0][1].right(), 500) << "no explicit width: no widening";
         EXPECT_GT(g[0][1].left(), g[0][0].right()) << "spacing between cells";
         EXPECT_EQ(Disposition(), tlFixed);
       }},
      {"an explicit width is shared equally by the free columns",
       u"<table style=\"width: 400px\"><tr><td>a</td><td>bbbbbbbbbb</td></tr></table>"_qs,
       [&](const G& g) {
         // From the left edge of the first cell to the right edge of the last, with a few pixels
         // of slack for what lies around the cells.
         EXPECT_NEAR(g[0][1].right() - g[0][0].left(), 400, 4);
         // Both columns receive the same extra width, so the difference between them stays the one
         // their texts made.
         EXPECT_NEAR(g[0][1].width() - g[0][0].width(), Largeur(u"bbbbbbbbbb"_qs) - Largeur(u"a"_qs), 2);
         EXPECT_EQ(Disposition(), tlExpanded);
       }},
      {"percentages above 100 are brought back to 100",
       u"<table style=\"width: 400px\"><tr><td style=\"width: 70%\">a</td><td style=\"width: 50%\">b</td></tr>"
       "</table>"_qs,
       [&](const G& g) {
         // 70 and 50 add up to 120, so the first column should get 70 / 120 = 58% of the width,
         // within the tolerance around 0.59.
         const double part = static_cast<double>(g[0][0].width()) / (g[0][0].width() + g[0][1].width());
         EXPECT_NEAR(part, 0.59, 0.02);
       }},
      {"a pixel width wins and the percentage column takes the rest",
       u"<table style=\"width: 400px\"><tr><td style=\"width: 100px\">a</td><td style=\"width: 50%\">b</td></tr>"
       "</table>"_qs,
       [&](const G& g) {
         // The 100 pixels are kept and the other column takes about 300 of the 400, though its 50%
         // would be 200. The bound of 250 tells the two outcomes apart.
         EXPECT_NEAR(g[0][0].width(), 100, 4);
         EXPECT_GT(g[0][1].width(), 250);
       }},
      {"a narrow table shrinks only the columns wider than the average",
       u"<table style=\"width: 160px\"><tr><td>ab</td><td>%1</td></tr></table>"_qs.arg(longue),
       [&](const G& g) {
         EXPECT_GE(g[0][0].width(), Largeur(u"ab"_qs));
         // An upper bound as well, because the short column must not gain from the shrinking: the
         // room for two more letters is left for its paddings.
         EXPECT_LT(g[0][0].width(), Largeur(u"abcd"_qs));
         EXPECT_LE(g[0][1].right(), 160);
         EXPECT_GT(g[0][1].height(), Hauteur()) << "the long cell wraps";
         EXPECT_EQ(g[0][0].height(), g[0][1].height()) << "a row is as high as its highest cell";
         EXPECT_EQ(Disposition(), tlCollapsed);
       }},
      {"columns all alike shrink alike",
       u"<table style=\"width: 160px\"><tr><td>%1</td><td>%1</td><td>%1</td></tr></table>"_qs.arg(longue),
       [&](const G& g) {
         EXPECT_EQ(g[0][0].width(), g[0][1].width());
         EXPECT_EQ(g[0][1].width(), g[0][2].width());
         EXPECT_LE(g[0][2].right(), 160);
         // The shrinking must not go too far either. Allowing 4 pixels a column for spacing, the
         // three columns have to cover more than 160 - 12 = 148 pixels.
         EXPECT_GT(3 * g[0][0].width(), 160 - 3 * 4) << "the room is used";
         EXPECT_GT(g[0][0].height(), Hauteur());
         EXPECT_EQ(Disposition(), tlCollapsed);
       }},
      {"overlapping spans each cover their content and their columns",
       u"<table><tr><td colspan=\"2\">%1</td><td>c</td></tr><tr><td>a</td><td colspan=\"2\">%1 encore</td></tr>"
       "<tr><td>a</td><td>b</td><td>c</td></tr><tr><td colspan=\"3\">%1 et plus encore</td></tr></table>"_qs.arg(
           longue),
       [&](const G& g) {
         ASSERT_EQ(g.size(), 4u);
         // The third row has one plain cell per column. Its edges mark the columns, and the spans
         // of the other rows are compared with them.
         ASSERT_EQ(g[2].size(), 3u);
         EXPECT_GE(g[0][0].width(), Largeur(longue));
         EXPECT_GE(g[1][1].width(), Largeur(longue + u" encore"_qs));
         EXPECT_GE(g[3][0].width(), Largeur(longue + u" et plus encore"_qs));
         EXPECT_EQ(g[0][0].left(), g[2][0].left());
         EXPECT_EQ(g[0][0].right(), g[2][1].right());
         EXPECT_EQ(g[0][1].left(), g[2][2].left());
         EXPECT_EQ(g[1][1].left(), g[2][1].left());
         EXPECT_EQ(g[1][1].right(), g[2][2].right());
         EXPECT_EQ(g[3][0].right(), g[2][2].right());
         for (const auto& ligne : g) EXPECT_EQ(ligne.front().height(), ligne.back().height());
       }},
      {"a span over empty columns covers its content",
       u"<table><tr><td colspan=\"3\">%1</td></tr><tr><td></td><td></td><td></td></tr></table>"_qs.arg(longue),
       [&](const G& g) {
         ASSERT_EQ(g.size(), 2u);
         ASSERT_EQ(g[1].size(), 3u);
         // The cells below hold no text, so this width can come from nothing but the spanning
         // cell.
         EXPECT_GE(g[0][0].width(), Largeur(longue));
         EXPECT_EQ(g[0][0].left(), g[1][0].left());
         EXPECT_EQ(g[0][0].right(), g[1][2].right());
       }},
      {"a span beyond the columns covers the row; shorter rows end early",
       u"<table><tr><td>a</td><td>b</td><td>ccccc</td></tr><tr><td colspan=\"5\">x</td></tr>"
       "<tr><td>d</td><td>e</td></tr></table>"_qs,
       [&](const G& g) {
         ASSERT_EQ(g.size(), 3u);
         EXPECT_EQ(g[1][0].left(), g[0][0].left());
         // Five columns are asked for and three exist, so the cell ends with the third and no
         // column is added.
         EXPECT_EQ(g[1][0].right(), g[0][2].right());
         EXPECT_EQ(g[2].size(), 2u);
         // The short row leaves the third column empty instead of widening its last cell.
         EXPECT_EQ(g[2][1].right(), g[0][1].right());
         EXPECT_GE(g[0][2].width(), Largeur(u"ccccc"_qs)) << "the third column from the first row alone";
       }},
      {"a row span covers the rows below, whose cells move right",
       u"<table><tr><td rowspan=\"2\">a<br>b<br>c<br>d</td><td>x</td></tr><tr><td>y</td></tr></table>"_qs,
       [&](const G& g) {
         ASSERT_EQ(g.size(), 2u);
         ASSERT_EQ(g[1].size(), 1u);
         // y is the first cell of its row in the source, but the spanning cell occupies the first
         // column, so it has to line up under x.
         EXPECT_EQ(g[1][0].left(), g[0][1].left());
         EXPECT_EQ(g[0][0].top(), g[0][1].top());
         EXPECT_EQ(g[0][0].bottom(), g[1][0].bottom());
         EXPECT_GE(g[0][0].height(), 4 * Hauteur()) << "the rows share the spanning cell's height";
       }},
      {"a row span beyond the rows is cut to them",
       u"<table><tr><td rowspan=\"9\">a</td><td>x</td></tr><tr><td>y</td></tr></table>"_qs,
       [&](const G& g) {
         ASSERT_EQ(g.size(), 2u);
         // Nine rows are asked for and two exist, so the cell ends with the second.
         EXPECT_EQ(g[0][0].bottom(), g[1][0].bottom());
         EXPECT_EQ(g[1][0].left(), g[0][1].left());
       }},
      {"a row without cells but with a height adds room",
       u"<table><tr><td>a</td></tr><tr style=\"height: 40px\"></tr><tr><td>b</td></tr></table>"_qs,
       [&](const G& g) {
         // Three rows in the source but two here, since the one without cells gives no vector.
         // g[1] is therefore the row of b.
         ASSERT_EQ(g.size(), 2u);
         EXPECT_GE(g[1][0].top() - g[0][0].bottom(), 40);
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    // Measured and then painted over the same rectangle: both the area returned and the boxes of
    // the cells have to agree.
    const QRect mesure = Dessiner(QRect(0, 0, 600, 800), doCalcSize);
    const G mesuree = Grille(document_);
    EXPECT_EQ(Dessiner(QRect(0, 0, 600, 800), {}), mesure);
    EXPECT_EQ(erreurs_, 0u);
    const G grille = Grille(document_);
    EXPECT_EQ(grille, mesuree) << "measured and painted alike";
    ASSERT_FALSE(grille.empty());
    c.verifier(grille);
  }
}

TEST_F(MiseEnPageHtml, LegendeEtContenuDesCellules) {
  // The caption wraps within the table's width; a cell's content box lies
  // inside its box by its paddings, and holds its text.
  Charger(
      u"<table><caption>une légende bien plus longue que les deux cellules</caption>"
      "<tr><td style=\"padding: 6px\">aa</td><td>bb</td></tr></table>"_qs);
  Dessiner(QRect(0, 0, 600, 800), doViewerMode);
  EXPECT_EQ(erreurs_, 0u);
  const auto grille = Grille(document_);
  ASSERT_EQ(grille.size(), 1u);
  // The table's extent is taken from its two cells together.
  const QRect tableau = grille[0][0].united(grille[0][1]);
  const auto morceaux = Morceaux();
  std::set<int32_t> lignesLegende;
  for (const auto& [texte, boite] : morceaux) {
    // What is neither of the two cell texts belongs to the caption.
    if (texte.trimmed() == u"aa"_qs || texte.trimmed() == u"bb"_qs) continue;
    EXPECT_LE(boite.right(), tableau.right() + 2) << texte.toStdString();
    EXPECT_LT(boite.bottom(), tableau.top());
    lignesLegende.insert(boite.top());
  }
  // Distinct tops count the caption's lines, so more than one shows that it wrapped.
  EXPECT_GT(lignesLegende.size(), 1u);
  const THtmlContent* cellule = Premier(hbTd);
  // Once laid out, a cell carries its outer box first and its content box second.
  ASSERT_EQ(cellule->Rects.size(), 2u);
  const QRect boite = cellule->Rects[0];
  const QRect contenu = cellule->Rects[1];
  EXPECT_EQ(contenu.left() - boite.left(), boite.right() - contenu.right());
  // At least 6 rather than exactly 6, since more than the padding may lie between the two boxes.
  EXPECT_GE(contenu.left() - boite.left(), 6);
  EXPECT_GE(contenu.top() - boite.top(), 6);
  const auto aa = std::find_if(morceaux.begin(), morceaux.end(), [](const auto& m) { return m.first == u"aa"_qs; });
  ASSERT_NE(aa, morceaux.end());
  EXPECT_TRUE(contenu.contains(aa->second.topLeft()));
}

TEST_F(MiseEnPageHtml, TablesImbriquees) {
  // Tables nested five deep: each inner table within its cell, measured and
  // painted alike.
  QString html = u"fond"_qs;
  // Built from the inside out: turn 0 wraps "fond" and turn 4 makes the outermost table. The
  // number replaces %1 first and the inner markup goes in last, so that markup is not searched for
  // markers in the same turn.
  for (int i = 0; i < 5; ++i)
    html = u"<table border=\"1\"><tr><td>n%1</td><td>%2</td></tr></table>"_qs.arg(i).arg(html);
  Charger(html);
  const QRect mesure = Dessiner(QRect(0, 0, 600, 800), doCalcSize);
  std::vector<QRect> mesurees;
  for (const THtmlContent* n : document_.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {hbTd})) mesurees.push_back(n->Rects.at(0));
  EXPECT_EQ(Dessiner(QRect(0, 0, 600, 800), {}), mesure);
  std::vector<QRect> cellules;
  for (const THtmlContent* n : document_.FlatChildNodes())
    if (THtmlDocument::TestBlockType(n, {hbTd})) cellules.push_back(n->Rects.at(0));
  EXPECT_EQ(cellules, mesurees);
  ASSERT_EQ(cellules.size(), 10u);
  // Five tables of two cells give ten. Cells 0 and 1 are the outermost, and an odd one holds the
  // next table, so cell 1 must contain cell 3, and so on until cell 7 contains cell 9.
  for (size_t i = 3; i < cellules.size(); i += 2) EXPECT_TRUE(cellules[i - 2].contains(cellules[i])) << i;
}

TEST_F(MiseEnPageHtml, TablesAuxMesuresDemesurees) {
  // Sizes and counts far beyond any page leave the cells within the
  // rectangle given.
  const QString sources[] = {
      u"<table style=\"width: 400px\"><tr><td style=\"width: 2000000000px\">a</td>"
      "<td style=\"width: 2000000000%\">b</td><td style=\"width: 2000000000%\">c</td></tr></table>"_qs,
      u"<table border=\"2000000000\"><tr><td>a</td><td>b</td></tr></table>"_qs,
      u"<table><tr style=\"height: 2000000000px\"></tr><tr style=\"height: 2000000000px\"><td colspan=\"2000000000\""
      " rowspan=\"2000000000\">a</td></tr></table>"_qs,
  };
  // 2000000000 fits in a signed 32-bit integer but twice that does not, the limit being
  // 2147483647. Sums of widths, spans or borders have to be bounded before they are added.
  for (const QString& source : sources) {
    SCOPED_TRACE(source.toStdString());
    Charger(source);
    Dessiner(QRect(0, 0, 600, 800), doCalcSize);
    for (const auto& ligne : Grille(document_))
      for (const QRect& cellule : ligne) EXPECT_LE(cellule.right(), 600);
  }
}

TEST_F(MiseEnPageHtml, CellulesDeTailleFixe) {
  // A cell with both an explicit width and height: aligned content keeps
  // the box whatever it holds; otherwise the row holds the content and
  // the content sits in the middle, or where its vertical alignment says.
  QString longue;
  // In a cell 100 pixels wide these thirty words wrap to more than four lines, too many for the
  // 60-pixel height asked for.
  for (int i = 0; i < 30; ++i) longue += u"mot "_qs;
  const int32_t h = Hauteur();
  enum Haut { kMilieu, kHaut, kBas };
  struct Cas {
    const char* style;
    bool texteLong;
    bool hauteurFixe;  // the box is 60 high, else it holds all the lines
    Haut haut;
  };
  // With the long text and no text-align the row grows to fit the content. No free room is left,
  // so even a bottom alignment then starts at the top of the box.
  const Cas cas[] = {
      {"", false, true, kMilieu},
      {"text-align: right", false, true, kHaut},
      {"text-align: center", true, true, kHaut},
      {"text-align: justify", true, true, kHaut},
      {"vertical-align: bottom", false, true, kBas},
      {"vertical-align: center", false, true, kMilieu},
      {"vertical-align: top", false, true, kHaut},
      {"", true, false, kHaut},
      {"vertical-align: bottom", true, false, kHaut},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(u"%1 %2"_qs.arg(QString::fromUtf8(c.style)).arg(c.texteLong).toStdString());
    Charger(u"<table><tr><td style=\"width: 100px; height: 60px; %1\">%2</td></tr></table>"_qs.arg(
        QString::fromUtf8(c.style), c.texteLong ? longue : u"court"_qs));
    Dessiner(QRect(0, 0, 400, 800), doViewerMode);
    EXPECT_EQ(erreurs_, 0u);
    const QRect boite = Grille(document_).at(0).at(0);
    EXPECT_GE(boite.width(), 100);
    EXPECT_LE(boite.width(), 110);
    if (c.hauteurFixe) {
      EXPECT_NEAR(boite.height(), 60, 4);
    } else {
      EXPECT_GT(boite.height(), 4 * h);
    }
    const auto morceaux = Morceaux();
    ASSERT_FALSE(morceaux.empty());
    const int32_t decalage = morceaux.front().second.top() - boite.top();
    // For a box 60 high and a line of 16 the shift is 0 at the top, 22 in the middle and 44 at the
    // bottom, far enough apart for a slack of 8 to tell them from one another.
    const int32_t attendu = c.haut == kHaut ? 0 : c.haut == kMilieu ? (boite.height() - h) / 2 : boite.height() - h;
    // Within the line's leading and the cell's paddings.
    EXPECT_NEAR(decalage, attendu, 8);
    for (const auto& [texte, b] : morceaux) EXPECT_LE(b.right(), boite.right() + 1) << texte.toStdString();
  }
  // Hidden overflow holds the box even where its content is longer.
  Charger(u"<table><tr><td style=\"width: 100px; height: 60px; overflow: hidden\">%1</td></tr></table>"_qs.arg(longue));
  // The same long text without text-align made the box grow above, so the height kept here is the
  // effect of the hidden overflow.
  Dessiner(QRect(0, 0, 400, 800), doCalcSize);
  EXPECT_NEAR(Grille(document_).at(0).at(0).height(), 60, 4);
}

TEST_F(MiseEnPageHtml, AlignementVerticalEtBorduresDesCellules) {
  const QString haute = u"<td>un<br>deux<br>trois</td>"_qs;
  struct Cas {
    const char* style;
    int32_t decalageEnLignes;
  };
  // The short cell's text sits in the middle of a three-line row unless
  // told otherwise.
  const Cas cas[] = {{"", 1}, {"vertical-align: top", 0}, {"vertical-align: center", 1}, {"vertical-align: bottom", 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.style);
    Charger(u"<table><tr><td style=\"%1\">seul</td>%2</tr></table>"_qs.arg(QString::fromUtf8(c.style), haute));
    Dessiner(QRect(0, 0, 400, 400), doViewerMode);
    const auto morceaux = Morceaux();
    ASSERT_FALSE(morceaux.empty());
    // One piece for "seul", then three for the high cell, in document order. The indexes below
    // count on it.
    ASSERT_EQ(morceaux.size(), 4u);
    const QRect seul = morceaux.front().second;
    // The distance between two lines of the high cell gives the real step, line spacing included,
    // in which the expected shift is counted.
    const int32_t pas = morceaux[2].second.top() - morceaux[1].second.top();
    EXPECT_NEAR(seul.top() - morceaux[1].second.top(), c.decalageEnLignes * pas, 2);
  }
  // Border 1 frames every cell; border 0 frames none.
  for (const int bordure : {0, 1}) {
    SCOPED_TRACE(bordure);
    Charger(u"<table border=\"%1\"><tr><td>aaaa</td><td>bbbb</td></tr></table>"_qs.arg(bordure));
    image_.fill(Qt::white);
    Dessiner(QRect(0, 0, 400, 400), {});
    const QRect b = Grille(document_).at(0).at(1);
    int traces = 0;
    // Walks down the column of pixels just left of the second cell, where its frame would be
    // drawn.
    for (int y = b.top(); y <= b.bottom(); ++y)
      if (image_.pixel(b.left() - 1, y) != qRgb(255, 255, 255)) ++traces;
    if (bordure == 0) {
      EXPECT_EQ(traces, 0);
    } else {
      // Half the height is enough to tell a frame from a few stray pixels, without asking how its
      // corners are drawn.
      EXPECT_GT(traces, b.height() / 2);
    }
  }
}

TEST_F(MiseEnPageHtml, Images) {
  QImage rouge(40, 20, QImage::Format_ARGB32);
  rouge.fill(Qt::red);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  rouge.save(&tampon, "PNG");
  // The picture travels inside the source as a data URI, so no file is needed. The last character
  // closes the attribute's quotes.
  const QString src = u"src=\"data:image/png;base64,"_qs + QString::fromLatin1(octets.toBase64()) + u'"';
  struct Cas {
    const char* nom;
    QString html;
    QSize taille;  // empty: no box
    // False where the walk is expected to stop before the end, which leaves erreurs_ other than 0.
    bool finie;
  };
  // A side given alone sets the other by the picture's own 40 by 20: a width of 100 gives 100 × 20
  // / 40 = 50, a height of 10 gives 20.
  const Cas cas[] = {
      {"its own size", u"<p>a<img %1>b</p>"_qs.arg(src), {40, 20}, true},
      {"a width alone keeps the proportions", u"<img style=\"width: 100px\" %1>"_qs.arg(src), {100, 50}, true},
      {"a height alone too", u"<img style=\"height: 10px\" %1>"_qs.arg(src), {20, 10}, true},
      {"both sides given", u"<img style=\"width: 30px; height: 70px\" %1>"_qs.arg(src), {30, 70}, true},
      {"without picture nothing", u"<p>a<img src=\"x.png\">b</p>"_qs, {}, true},
      {"wider than the rectangle: not shown, the walk stops",
       u"<img style=\"width: 500px\" %1><p>après</p>"_qs.arg(src),
       {},
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    // Painted white again for this case, or the red of the picture before could pass for the new
    // one.
    image_.fill(Qt::white);
    Dessiner(QRect(0, 0, 300, 400), {});
    EXPECT_EQ(erreurs_ == 0, c.finie);
    const THtmlContent* img = nullptr;
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {hiImg})) img = n;
    ASSERT_NE(img, nullptr);
    if (c.taille.isEmpty()) {
      // No box at all, rather than an empty one. The case without a picture and the one too wide
      // both end here, and finie is what separates them.
      EXPECT_TRUE(img->Rects.empty());
      continue;
    }
    ASSERT_EQ(img->Rects.size(), 1u);
    const QRect boite = img->Rects.front();
    EXPECT_EQ(boite.size(), c.taille);
    EXPECT_EQ(image_.pixel(boite.center()), qRgb(255, 0, 0)) << "the picture is painted in its box";
  }
  // The text after a picture follows it on the line.
  Charger(u"<p>a<img %1>b</p>"_qs.arg(src));
  Dessiner(QRect(0, 0, 300, 400), doViewerMode);
  const auto morceaux = Morceaux();
  ASSERT_EQ(morceaux.size(), 2u);
  // The 40 is the picture's own width, which must fit between the two letters.
  EXPECT_GE(morceaux[1].second.left(), morceaux[0].second.right() + 40);
  EXPECT_EQ(morceaux[1].second.top(), morceaux[0].second.top());
}

TEST_F(MiseEnPageHtml, ImagesDuCacheSelonLaResolution) {
  // A cached picture loaded for a screen above 96 DPI already has the
  // screen's size: it is only zoomed; any other picture is scaled to the
  // screen's resolution.
  QImage bleue(40, 20, QImage::Format_ARGB32);
  bleue.fill(Qt::blue);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  bleue.save(&tampon, "PNG");
  const QString donnees = u"<img src=\"data:image/png;base64,"_qs + QString::fromLatin1(octets.toBase64()) + u"\">"_qs;
  const QString cachee = u"<img resourceid=\"CocheVerte\">"_qs;
  struct Cas {
    const char* nom;
    int32_t dpi;
    double zoom;
    // A reference, not a copy: its address tells later which of the two sources the case uses.
    const QString& html;
    QSize taille;
  };
  // The cached picture is 16 wide at 96 DPI, 16 × 1.5 = 24 at 144, and 24 × 2 = 48 once zoomed.
  // The other starts at 40 by 20 and gets 60 by 30 from the resolution, or 80 by 40 from the zoom.
  const Cas cas[] = {
      {"cached, 96 DPI", 96, 1, cachee, {16, 16}},
      {"cached, loaded at 144 DPI", 144, 1, cachee, {24, 24}},
      {"cached, loaded at 144 DPI, zoomed", 144, 2, cachee, {48, 48}},
      {"not cached, 144 DPI", 144, 1, donnees, {60, 30}},
      {"not cached, 96 DPI, zoomed", 96, 2, donnees, {80, 40}},
  };
  // Undoes the two global settings at the end of a turn, also when an ASSERT leaves the test
  // early, so that neither the cache nor the forced resolution reaches another test.
  struct Retrait {
    ~Retrait() {
      TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
      FixerDPISurcharge(0);
    }
  };
  // Every cache outlives the document, whose pictures point into it.
  std::vector<IPtr<IGestionCacheImages>> caches;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Forced before the cache is created, so that whatever the cache loads is loaded at this
    // resolution.
    FixerDPISurcharge(c.dpi);
    const IPtr<IGestionCacheImages> cache = caches.emplace_back(Creer<TGestionCacheImages>());
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
    const Retrait retrait;
    // The same source again keeps its tree: parse each case afresh.
    document_.SetHTMLString(QString());
    Charger(c.html);
    document_.SetZoomFactor(c.zoom);
    Dessiner(QRect(0, 0, 300, 300), {});
    const THtmlContent* img = nullptr;
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (THtmlDocument::TestInLineType(n, {hiImg})) img = n;
    ASSERT_NE(img, nullptr);
    if (&c.html == &cachee) {
      const auto* png = dynamic_cast<const TOvPngImage*>(static_cast<const THtmlInLine*>(img)->Image());
      ASSERT_NE(png, nullptr);
      EXPECT_EQ(png, cache->Image(u"CocheVerte"_qs)) << "the cache's own picture";
      // At 144 DPI the picture is already 24 pixels wide. Scaling it to the screen once more would
      // give 36 instead of the size expected below.
      EXPECT_EQ(png->Upscaled(), c.dpi > 96);
    }
    ASSERT_EQ(img->Rects.size(), 1u);
    EXPECT_EQ(img->Rects.front().size(), c.taille);
  }
}

TEST_F(MiseEnPageHtml, SaisiesEtListesDeChoix) {
  // The pen of inputs is one pixel wide at 96 DPI, the component space 3.
  constexpr int32_t kCrayon = 1;
  constexpr int32_t kEspace = 3;
  const int32_t m = Largeur(u"M"_qs);
  const int32_t h = Hauteur();
  using V = std::vector<const THtmlContent*>;
  struct Cas {
    const char* nom;
    QString html;
    int32_t largeur;
    // The kind of inline that EnLigne gathers and hands to verifier, in document order.
    TypeHtmlInLine type;
    std::function<void(const V&)> verifier;
  };
  // Widths are counted in M and framed by the pen. With an M of 11 pixels, the empty input is 5 ×
  // 11 + 2 = 57 wide, and a size of 12 gives 12 × 11 + 2 × 3 + 2 × 1 = 140, the component space
  // being counted on both sides.
  const Cas cas[] = {
      {"a hidden input takes no room", u"a<input type=\"hidden\" value=\"xyz\">b"_qs, 400, hiInput,
       [&](const V& v) {
         EXPECT_TRUE(v.at(0)->Rects.empty());
         const auto morceaux = Morceaux();
         ASSERT_EQ(morceaux.size(), 2u);
         // right() is the last pixel of the box, so + 1 means that the two texts touch.
         EXPECT_EQ(morceaux[1].second.left(), morceaux[0].second.right() + 1);
       }},
      {"an empty text input is the least input width", u"<input>"_qs, 400, hiInput,
       [&](const V& v) {
         ASSERT_EQ(v.at(0)->Rects.size(), 2u);
         EXPECT_EQ(v[0]->Rects[0].width(), 5 * m + 2 * kCrayon);
         // The second box is the room for the text: in from the frame by the component space at
         // the sides, and by the pen and one pixel above and below. adjusted() adds to the four
         // edges, hence the minus signs for the right and the bottom.
         EXPECT_EQ(v[0]->Rects[1], v[0]->Rects[0].adjusted(kEspace, 1 + kCrayon, -kEspace, -1 - kCrayon));
       }},
      {"never wider than the rectangle", u"<input>"_qs, 3 * m, hiInput,
       [&](const V& v) { EXPECT_LE(v.at(0)->Rects.at(0).right(), 3 * m - 1); }},
      {"a size attribute counts M widths", u"<input size=\"12\" value=\"x\">"_qs, 400, hiInput,
       [&](const V& v) { EXPECT_EQ(v.at(0)->Rects.at(0).width(), 12 * m + 2 * kEspace + 2 * kCrayon); }},
      {"a button wider than the rectangle is cut at its edge",
       u"<input type=\"button\" value=\"une légende bien plus longue que la ligne\">"_qs, 120, hiInput,
       [&](const V& v) {
         const QRect b = v.at(0)->Rects.at(0);
         // 119 is the last pixel of a rectangle 120 wide. With a left edge at 0 or before, the
         // button takes up the whole line.
         EXPECT_EQ(b.right(), 119);
         EXPECT_LE(b.left(), 0);
       }},
      {"check marks at their scaled sizes",
       u"<input type=\"checkbox\"><input type=\"radio\"><input type=\"toggleswitch\">"_qs, 400, hiInput,
       [&](const V& v) {
         ASSERT_EQ(v.size(), 3u);
         EXPECT_EQ(v[0]->Rects.at(0).size(), QSize(11, 11));
         EXPECT_EQ(v[1]->Rects.at(0).size(), QSize(13, 13));
         EXPECT_EQ(v[2]->Rects.at(0).size(), QSize(2 * h, h));
         // Two component spaces, 6 free pixels, lie between neighbouring controls.
         EXPECT_EQ(v[1]->Rects[0].left(), v[0]->Rects[0].right() + 1 + 2 * kEspace);
         // The two marks differ in height, 11 against 13, and are lined up by their middles rather
         // than by their tops.
         EXPECT_EQ(v[0]->Rects[0].center().y(), v[1]->Rects[0].center().y());
       }},
      {"a check box after a full line starts the next one without the component space",
       u"<div>mmmm<input type=\"checkbox\" style=\"margin-left: 4px\"></div>"_qs, Largeur(u"mmmm"_qs) + 8, hiInput,
       [&](const V& v) {
         const QRect b = v.at(0)->Rects.at(0);
         // The letters leave 8 pixels, too few for a mark of 11, so it goes down to the next line.
         // There its left edge is the 4 pixels of margin alone.
         EXPECT_EQ(b.left(), 4);
         EXPECT_GT(b.top(), Morceaux().at(0).second.bottom() - 2);
       }},
      {"a choice list as wide as its longest option and its button",
       u"<select><option>un</option><option>troisième</option></select>"_qs, 400, hiSelect,
       [&](const V& v) {
         ASSERT_EQ(v.at(0)->Rects.size(), 2u);
         const QRect texte = v[0]->Rects[0];
         const QRect bouton = v[0]->Rects[1];
         // The longest option sets the width whatever its rank in the list, and one text height is
         // added to it.
         EXPECT_EQ(texte.width(), Largeur(u"troisième"_qs) + h);
         EXPECT_EQ(bouton.size(), QSize(h + 2 * kCrayon, h + 2 * kCrayon));
         EXPECT_EQ(bouton.left(), texte.right() + 1);
         EXPECT_EQ(texte.top(), bouton.top());
       }},
      {"a choice list at most the line",
       u"<select><option>une option bien plus longue que la ligne</option></select>"_qs, 150, hiSelect,
       [&](const V& v) { EXPECT_LE(v.at(0)->Rects.at(1).right(), 149); }},
      {"a text area at its rows and columns, the text inside", u"<textarea rows=\"2\" cols=\"10\">ab</textarea>"_qs,
       400, hiTextArea,
       [&](const V& v) {
         const QRect boite = v.at(0)->Rects.at(0);
         EXPECT_EQ(boite.width(), 10 * m);
         const auto morceaux = Morceaux();
         ASSERT_EQ(morceaux.size(), 1u);
         EXPECT_TRUE(boite.contains(morceaux[0].second.topLeft() - QPoint(0, 0)));
         EXPECT_GT(morceaux[0].second.left(), boite.left());
       }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Charger(c.html);
    // Viewer mode is kept in both passes, so that doCalcSize is the one difference between them.
    Dessiner(QRect(0, 0, c.largeur, 400), doCalcSize | doViewerMode);
    std::vector<std::vector<QRect>> mesures;
    for (const THtmlContent* n : EnLigne(c.type)) mesures.push_back(n->Rects);
    Dessiner(QRect(0, 0, c.largeur, 400), doViewerMode);
    const V noeuds = EnLigne(c.type);
    ASSERT_FALSE(noeuds.empty());
    for (size_t i = 0; i < noeuds.size(); ++i) EXPECT_EQ(noeuds[i]->Rects, mesures[i]) << "measured and painted alike";
    // Called after the painting pass, because some verifiers also read Morceaux(), which describes
    // the last Draw.
    c.verifier(noeuds);
  }
}

TEST_F(MiseEnPageHtml, FondsEtGlyphes) {
  // A disabled text area is painted on its own grey, an enabled one on the
  // document's background.
  for (const bool inactive : {false, true}) {
    SCOPED_TRACE(inactive);
    Charger(inactive ? u"<textarea disabled></textarea>"_qs : u"<textarea></textarea>"_qs);
    image_.fill(Qt::white);
    Dessiner(QRect(0, 0, 400, 400), {});
    const QRect boite = EnLigne(hiTextArea).at(0)->Rects.at(0);
    // Neither area holds text, so the pixel at the centre is plain background.
    EXPECT_EQ(image_.pixel(boite.center()), inactive ? qRgb(0xF5, 0xF5, 0xF5) : qRgb(255, 255, 255));
  }
  // A glyph is one text line high, followed by the text.
  Charger(u"<orvafont orvacode=\"A\"></orvafont>suite"_qs);
  Dessiner(QRect(0, 0, 400, 400), doViewerMode);
  const QRect glyphe = EnLigne(hiOrvaFont).at(0)->Rects.at(0);
  EXPECT_GT(glyphe.width(), 0);
  EXPECT_LE(glyphe.height(), Hauteur());
  ASSERT_EQ(Morceaux().size(), 1u);
  EXPECT_GE(Morceaux()[0].second.left(), glyphe.right() + 1);
  // Too wide for the rectangle: not placed, the walk stops.
  Dessiner(QRect(0, 0, 4, 400), doViewerMode);
  EXPECT_EQ(erreurs_, deNotFinished);
  // The first drawing gave the glyph a box; the failed one has to remove it rather than leave the
  // old one behind.
  EXPECT_TRUE(EnLigne(hiOrvaFont).at(0)->Rects.empty());
}

TEST_F(MiseEnPageHtml, RectangleTropEtroit) {
  Charger(u"<p>texte</p>"_qs);
  // A width of 0 has room for nothing. The walk reports itself unfinished, gives the paragraph no
  // box, and still returns an area that starts at the corner given.
  const QRect utilise = Dessiner(QRect(3, 4, 0, 100), doCalcSize);
  EXPECT_EQ(erreurs_, deNotFinished);
  EXPECT_TRUE(Premier(hbP)->Rects.empty());
  EXPECT_EQ(utilise.topLeft(), QPoint(3, 4));
}

TEST_F(MiseEnPageHtml, DebordementSansPages) {
  Charger(u"<p>un</p><p>deux</p><p>trois</p>"_qs);
  // Without compact mode a blank line separates the paragraphs, so two text heights cannot hold
  // the three of them.
  Dessiner(QRect(0, 0, 300, Hauteur() * 2), doViewerMode);
  EXPECT_EQ(erreurs_, deNotFinished);
  EXPECT_LT(Morceaux().size(), 3u);
  const auto& noeuds = document_.FlatChildNodes();
  // Besides the error flag, the nodes themselves must tell that something was cut off.
  EXPECT_TRUE(std::any_of(noeuds.begin(), noeuds.end(), [](const THtmlContent* n) { return !n->FullyVisible(); }));
}

TEST_F(MiseEnPageHtml, Pages) {
  QString html;
  for (int i = 0; i < 60; ++i) html += u"<p>Paragraphe numéro %1 de la page</p>"_qs.arg(i);
  Charger(html);
  const QRect page(0, 10, 400, 200);
  // Measuring with doMultiPages runs past the 200 pixels of the page, down the whole text, and
  // collects the places where a page may end. It comes first because the heights of the pages are
  // worked out from its result.
  const QRect mesure = Dessiner(page, doCalcSize | doMultiPages);
  const std::vector<int32_t> coupes = document_.SuggestedCuts();
  ASSERT_GT(coupes.size(), 10u);
  EXPECT_TRUE(std::is_sorted(coupes.begin(), coupes.end()));
  EXPECT_GE(coupes.front(), page.top());
  // Measuring suggests cuts but chooses no heights; that is left to the caller.
  EXPECT_TRUE(document_.PagesHeights().empty());

  // Without heights, painting pages cannot start.
  EXPECT_THROW(Dessiner(page, doMultiPages), EMultiPageException);

  // Pages of the page's height cut at the last suggested top that fits.
  std::vector<int32_t> hauteurs;
  int32_t haut = page.top();
  while (haut < mesure.bottom()) {
    // The full height is the fallback when no cut falls within the page. The cuts are sorted, so
    // the last one accepted is the furthest that fits: from 10 with a limit of 210, cuts at 186
    // and 230 give 186, a page of 176. Asking for c > haut makes sure the outer loop moves on.
    int32_t coupe = haut + page.height();
    for (const int32_t c : coupes)
      if (c > haut && c <= haut + page.height()) coupe = c;
    hauteurs.push_back(coupe - haut);
    haut = coupe;
  }
  document_.SetPagesHeights(hauteurs);
  int pages = 0;
  // Each call paints the next page, and deNotFinished stays set as long as pages remain. The limit
  // of 100 ends the loop should the flag not clear.
  do {
    Dessiner(page, doMultiPages | doViewerMode);
    ++pages;
    // Boxes above the page's top are passed over; a piece that starts on the page must also end on
    // it, so no line is cut in two.
    for (const auto& [texte, boite] : Morceaux())
      if (boite.top() >= page.top()) {
        EXPECT_LE(boite.bottom(), page.bottom()) << pages;
      }
  } while ((erreurs_ & deNotFinished) && pages < 100);
  EXPECT_EQ(static_cast<size_t>(pages), hauteurs.size());
  // The index counts from 0 and stays on the last page once the text is finished.
  EXPECT_EQ(document_.PageIndex(), pages - 1);

  // Heights for the first page alone: the second page has none.
  document_.SetPagesHeights({hauteurs.front()});
  Dessiner(page, doCalcSize);
  document_.SetPagesHeights({hauteurs.front()});
  // Paints the one page that has a height. Text remains, so the flag is set, and the call after it
  // looks for a second height, finds none and throws.
  Dessiner(page, doMultiPages);
  EXPECT_EQ(erreurs_, deNotFinished);
  EXPECT_THROW(Dessiner(page, doMultiPages), EMultiPageException);
}

TEST_F(MiseEnPageHtml, MargeEtInterlignes) {
  document_.SetZoomFactor(2);
  document_.SetCnvsFontRatio(1);
  // A margin of -1 asks for the default, 6 pixels at zoom 2 and so 3 before the zoom. A margin
  // given is zoomed in the same way: 4 becomes 8.
  document_.SetDocMargin(-1);
  EXPECT_EQ(document_.DocMargin(), 6);
  document_.SetDocMargin(4);
  EXPECT_EQ(document_.DocMargin(), 8);
  // At zoom 2 the normal spacing is 12, twice the 6 that RatioDeResolution finds at ratio 1. Tiny
  // is half of it, large is double, and memo adds nothing.
  const std::pair<TypeLineSpacing, int32_t> cas[] = {{lsTiny, 6}, {lsNormal, 12}, {lsLarge, 24}, {lsMemo, 0}};
  for (const auto& [espacement, pixels] : cas) {
    document_.SetLineSpacing(espacement);
    EXPECT_EQ(document_.LineSpacingPx(), pixels) << espacement;
  }
}

TEST_F(MiseEnPageHtml, RatioDeResolution) {
  // Print mode reads the canvas's resolution, the screen mode the current one.
  struct Cas {
    const char* nom;
    int32_t dpiEcran;
    int32_t dpiImage;
    TypeDrawOptions options;
    double ratio;
  };
  // The second case puts a 192-DPI picture under a 96-DPI screen to show that the picture's
  // resolution is ignored unless doPrintMode is given.
  const Cas cas[] = {
      {"screen at 144 DPI", 144, 96, {}, 1.5},
      {"screen at 96 DPI", 96, 192, {}, 1.0},
      {"printing on a 192-DPI page", 96, 192, doPrintMode, 2.0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    FixerDPISurcharge(c.dpiEcran);
    QImage page(200, 200, QImage::Format_ARGB32);
    // Dots per metre again: 192 / 0.0254 gives 7559 once rounded.
    page.setDotsPerMeterX(static_cast<int>(std::lround(c.dpiImage / 0.0254)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(c.dpiImage / 0.0254)));
    Charger(u"<p>texte</p>"_qs);
    QPainter peintre(&page);
    TypeDrawErrors erreurs = 0;
    document_.Draw(TCanvas(peintre), QRect(0, 0, 200, 200), c.options | doCalcSize, erreurs);
    EXPECT_DOUBLE_EQ(document_.CnvsFontRatio(), c.ratio);
    // The spacing follows the ratio: 6 at 1.0, 9 at 1.5 and 12 at 2.0.
    EXPECT_EQ(document_.LineSpacingPx(), static_cast<int32_t>(6 * c.ratio));
  }
  // Lifts the forced resolution, which belongs to the whole program and would reach the tests that
  // follow.
  FixerDPISurcharge(0);
}

// One document laid out in turn on surfaces of other resolutions and in
// other styles: each word takes the width of its font on the surface of
// that walk, whatever the walks before measured.
TEST_F(MiseEnPageHtml, LargeursSelonLaPoliceEtLaSurface) {
  struct Cas {
    const char* nom;
    int32_t dpi;
    QString html;
    bool gras;
    bool italique;
  };
  // The order matters: the same word goes from one resolution to the other and back, and from
  // plain to bold to italic, so a width kept from the walk before would show in the next case.
  const Cas cas[] = {
      {"plain at 96 DPI", 96, u"<p>mot</p>"_qs, false, false},
      {"plain at 192 DPI", 192, u"<p>mot</p>"_qs, false, false},
      {"bold at 192 DPI", 192, u"<p><b>mot</b></p>"_qs, true, false},
      {"bold at 96 DPI", 96, u"<p><b>mot</b></p>"_qs, true, false},
      {"italic at 96 DPI", 96, u"<p><i>mot</i></p>"_qs, false, true},
      {"plain at 96 DPI again", 96, u"<p>mot</p>"_qs, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QImage page(400, 400, QImage::Format_ARGB32);
    page.setDotsPerMeterX(static_cast<int>(std::lround(c.dpi / 0.0254)));
    page.setDotsPerMeterY(static_cast<int>(std::lround(c.dpi / 0.0254)));
    Charger(c.html);
    {
      // The painter ends with this block, before page serves as the surface of the metrics below.
      QPainter peintre(&page);
      TypeDrawErrors erreurs = 0;
      document_.Draw(TCanvas(peintre), QRect(0, 0, 400, 400), doViewerMode, erreurs);
    }
    QFont police = police_;
    police.setBold(c.gras);
    police.setItalic(c.italique);
    const auto morceaux = Morceaux();
    ASSERT_EQ(morceaux.size(), 1u);
    EXPECT_EQ(morceaux.front().second.width(), QFontMetrics(police, &page).horizontalAdvance(u"mot"_qs));
  }
}

TEST_F(MiseEnPageHtml, TraceDesTextesDeLaPoliceIcones) {
  // The trace is static and outlives the test, so it is emptied before and after, and switched on
  // for this one drawing.
  TDebuggerListeImage::Reset();
  TDebuggerListeImage::SetTraceActive(true);
  Charger(u"<span style=\"font-family: Orva-Font\">ab</span> texte"_qs);
  Dessiner(QRect(0, 0, 300, 100), {});
  TDebuggerListeImage::SetTraceActive(false);
  // The text set in the icon face is recorded as if it named a picture, while the ordinary text
  // beside it is not.
  EXPECT_TRUE(TDebuggerListeImage::ImagesRessources().contains(u"ab"_qs));
  EXPECT_FALSE(TDebuggerListeImage::ImagesRessources().contains(u"texte"_qs));
  TDebuggerListeImage::Reset();
}

// The walk over a bare context, with no document and no widget: a
// paragraph with an inline run, then a table, built by hand under a root
// block. The run stays on one line, left to right; the table starts below
// the paragraph with its cells side by side inside its box; and the same
// source parsed and laid out by a document takes the same boxes.
TEST(MiseEnPageContexte, BlocLigneEtTableSansDocument) {
  const QFont police(u"DejaVu Sans"_qs, 10);
  QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(kDotsPar96DPIMiseEnPageHtml);
  image.setDotsPerMeterY(kDotsPar96DPIMiseEnPageHtml);
  // Declared before the root and the walk, which are both given this context, so that it is
  // destroyed after them.
  TContexteHtml hote;
  THtmlBlock racine;
  racine.SetContexte(&hote);
  // No document supplies a default font here, so the root is given the family and the size by
  // hand.
  racine.SetFontName(police.family());
  racine.SetFontSize(police.pointSize());
  // Filled in the order of creation, which has to be document order: the end of the test compares
  // it index by index with FlatChildNodes().
  std::vector<THtmlContent*> noeuds;
  const auto bloc = [&](THtmlContent* parent, TypeHtmlBlock type) {
    // The cast holds because the parents passed to this helper, the root, the table and the row,
    // are blocks.
    THtmlBlock* b = static_cast<THtmlBlock*>(parent)->AddBlockChild(type);
    noeuds.push_back(b);
    return b;
  };
  const auto enLigne = [&](THtmlContent* parent, TypeHtmlInLine type, const QString& texte = {}) {
    THtmlInLine* n = parent->AddInlineChild(type);
    // An element such as hiB gets no text of its own; its words go in a text node below it.
    if (!texte.isEmpty()) n->SetClearText(texte);
    noeuds.push_back(n);
    return n;
  };
  THtmlBlock* paragraphe = bloc(&racine, hbP);
  // The blanks around the bold word belong to the texts beside it, as in the source parsed at the
  // end. Otherwise the boxes could not match.
  const THtmlInLine* un = enLigne(paragraphe, hiText, u"Un deux "_qs);
  THtmlInLine* gras = enLigne(paragraphe, hiB);
  const THtmlInLine* trois = enLigne(gras, hiText, u"trois"_qs);
  const THtmlInLine* quatre = enLigne(paragraphe, hiText, u" quatre"_qs);
  THtmlBlock* table = bloc(&racine, hbTable);
  THtmlBlock* ligne = bloc(table, hbTr);
  THtmlBlock* a = bloc(ligne, hbTd);
  enLigne(a, hiText, u"A"_qs);
  THtmlBlock* b = bloc(ligne, hbTd);
  enLigne(b, hiText, u"B"_qs);

  TMiseEnPageHtml marche(hote, racine);
  // Building the walk is enough to register it with the context.
  EXPECT_EQ(hote.MiseEnPage(), &marche);
  const QRect zone(0, 0, 400, 300);
  TypeDrawErrors erreurs = 0;
  QRect utilise;
  {
    QPainter peintre(&image);
    // The turn lends the canvas to the context while it lives, so it must span the call to
    // Marcher. Declared after the painter, it also ends first, and the context is not left with a
    // canvas whose painter is gone.
    const TMiseEnPageHtml::TTour tour(marche, TCanvas(peintre), doCalcSize);
    utilise = marche.Marcher(zone, 0, erreurs);
  }
  EXPECT_EQ(erreurs, 0u);
  EXPECT_FALSE(hote.CanvasDessin()) << "the walk gives the canvas back";

  // The inline run: one line, each piece after the one before.
  std::vector<QRect> morceaux;
  // A text may be cut into several pieces, so three texts give at least three boxes, joined here
  // in reading order.
  for (const THtmlInLine* n : {un, trois, quatre}) morceaux.insert(morceaux.end(), n->Rects.begin(), n->Rects.end());
  ASSERT_GE(morceaux.size(), 3u);
  for (size_t i = 1; i < morceaux.size(); ++i) {
    EXPECT_EQ(morceaux[i].top(), morceaux[0].top()) << i;
    EXPECT_GE(morceaux[i].left(), morceaux[i - 1].left() + morceaux[i - 1].width()) << i;
  }
  // The block: the paragraph's box holds its line, across the whole width.
  ASSERT_FALSE(paragraphe->Rects.empty());
  EXPECT_EQ(paragraphe->Rects[0].left(), 0);
  // The box takes the whole 400 pixels, not just the width of the words.
  EXPECT_EQ(paragraphe->Rects[0].width(), zone.width());
  EXPECT_TRUE(paragraphe->Rects[0].contains(morceaux.front().topLeft()));
  // The table: below the paragraph, its two cells side by side in its box.
  ASSERT_FALSE(table->Rects.empty());
  ASSERT_FALSE(a->Rects.empty());
  ASSERT_FALSE(b->Rects.empty());
  EXPECT_GE(table->Rects[0].top(), paragraphe->Rects[0].bottom());
  EXPECT_EQ(a->Rects[0].top(), b->Rects[0].top());
  EXPECT_GT(b->Rects[0].left(), a->Rects[0].right());
  EXPECT_TRUE(table->Rects[0].contains(a->Rects[0].topLeft()));
  EXPECT_TRUE(table->Rects[0].contains(b->Rects[0].topLeft()));
  EXPECT_GE(utilise.bottom(), b->Rects[0].bottom());

  // The same tree through a document.
  THtmlDocument document;
  document.SetHTMLString(u"<p>Un deux <b>trois</b> quatre</p><table><tr><td>A</td><td>B</td></tr></table>"_qs);
  document.SetDefaultFont(police);
  // The bare walk knows no document margin, so the document must have none either for the boxes to
  // agree.
  document.SetDocMargin(0);
  QRect parDocument;
  {
    QPainter peintre(&image);
    TypeDrawErrors e = 0;
    parDocument = document.Draw(TCanvas(peintre), zone, doCalcSize, e);
  }
  EXPECT_EQ(parDocument, utilise);
  // Checked with ASSERT, because the loop below indexes both lists with the same i.
  ASSERT_EQ(document.FlatChildNodes().size(), noeuds.size());
  for (size_t i = 0; i < noeuds.size(); ++i) {
    // Comparing the types as well tells a tree built differently from a box laid out differently.
    EXPECT_EQ(document.FlatChildNodes()[i]->TypeToString(), noeuds[i]->TypeToString()) << i;
    EXPECT_EQ(document.FlatChildNodes()[i]->Rects, noeuds[i]->Rects)
        << i << " " << noeuds[i]->TypeToString().toStdString();
  }
}

}  // namespace
}  // namespace orvane
