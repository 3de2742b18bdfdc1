#include "ui/html/document_html.h"

#include "ui/drawing/couleurs_skin.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A small grid, a link with a title and an input, laid out on a picture.
class DocumentHtml : public ::testing::Test {
 protected:
  void SetUp() override {
    document_.SetHTMLString(
        u"<table><tr id=\"l1\" title=\"Ligne un\"><td id=\"c11\" title=\"Lundi\">Lu</td><td id=\"c12\">Ma</td></tr>"
        "<tr id=\"l2\"><td id=\"c21\">Me</td><td id=\"c22\"><a href=\"https://exemple.fr/j\" title=\"Jeudi\">Je"
        "</a></td></tr></table><p>Texte <span title=\"aide\">titré</span> <input type=\"checkbox\"> fin</p>"_qs);
    image_.fill(Qt::white);
    QPainter peintre(&image_);
    utilise_ = document_.Draw(peintre, QRect(10, 20, 300, 200), 0);
  }

  // The centre of the first node of that kind whose text or id matches.
  const THtmlContent* Noeud(const std::function<bool(const THtmlContent*)>& critere) const {
    for (const THtmlContent* n : document_.FlatChildNodes())
      if (critere(n)) return n;
    return nullptr;
  }
  const THtmlContent* Cellule(const QString& id) const {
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
    ASSERT_TRUE(document_.HitTestBlock(cellule->ZoneRect().center(), {hbTd}, trouve));
    EXPECT_EQ(trouve->Id, id);
    EXPECT_GE(cellule->ZoneRect().left(), 10) << "in the canvas's coordinates";
    const THtmlBlock* ligne = nullptr;
    ASSERT_TRUE(document_.HitTestBlock(cellule->ZoneRect().center(), {hbTr}, ligne));
    EXPECT_EQ(ligne->Id, id.startsWith(u"c1") ? u"l1"_qs : u"l2"_qs);
    EXPECT_TRUE(THtmlDocument::TestBlockType(ligne, {hbTr}));
  }
  EXPECT_EQ(Cellule(u"c11"_qs)->Title(), u"Lundi"_qs);
  EXPECT_LT(Cellule(u"c11"_qs)->ZoneRect().left(), Cellule(u"c12"_qs)->ZoneRect().left());
  EXPECT_LT(Cellule(u"c11"_qs)->ZoneRect().top(), Cellule(u"c21"_qs)->ZoneRect().top());
  const THtmlBlock* aucun = nullptr;
  EXPECT_FALSE(document_.HitTestBlock(QPoint(5, 5), {hbTd}, aucun));
  const THtmlContent* rien = nullptr;
  EXPECT_FALSE(document_.HitTest(QPoint(5, 5), rien));
}

TEST_F(DocumentHtml, LienTitreEtSaisie) {
  const THtmlContent* texteLien =
      Noeud([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiText}) && !n->URL.isEmpty(); });
  ASSERT_NE(texteLien, nullptr);
  const THtmlContent* sous = nullptr;
  ASSERT_TRUE(document_.HitTest(texteLien->ZoneRect().center(), sous));
  EXPECT_EQ(sous->URL, u"https://exemple.fr/j"_qs);
  EXPECT_EQ(sous->Title(), u"Jeudi"_qs);
  const THtmlInLine* lien = THtmlDocument::GetAHrefParent(sous);
  ASSERT_NE(lien, nullptr);
  EXPECT_EQ(lien->InLineType(), hiA);
  EXPECT_EQ(lien->URL, u"https://exemple.fr/j"_qs);
  std::vector<const THtmlBlock*> blocs;
  std::vector<const THtmlInLine*> inlines;
  document_.GetContentsAt(texteLien->ZoneRect().center(), blocs, inlines);
  EXPECT_EQ(inlines.size(), 2u) << "the link, then its text";
  ASSERT_FALSE(blocs.empty());
  EXPECT_EQ(blocs.front()->BlockType(), hbTable);

  const THtmlContent* titre = Noeud([](const THtmlContent* n) { return n->Title() == u"aide"; });
  ASSERT_NE(titre, nullptr);
  ASSERT_TRUE(document_.HitTest(titre->ZoneRect().center(), sous));
  EXPECT_EQ(sous->Title(), u"aide"_qs);
  EXPECT_EQ(THtmlDocument::GetAHrefParent(sous), nullptr) << "a block comes first";

  const THtmlContent* saisie = Noeud([](const THtmlContent* n) { return THtmlDocument::TestInLineType(n, {hiInput}); });
  ASSERT_NE(saisie, nullptr);
  ASSERT_TRUE(document_.HitTest(saisie->ZoneRect().center(), sous));
  EXPECT_TRUE(THtmlDocument::TestInLineType(sous, {hiInput, hiImg}));
}

TEST_F(DocumentHtml, UneAnalyseParSourceOuPolice) {
  const int64_t avant = THtmlDocument::NombreAnalyses();
  QPainter peintre(&image_);
  document_.Draw(peintre, QRect(0, 0, 300, 200), doDoNotEraseBkg);
  document_.Mesurer(QRect(0, 0, 120, 200), doCalcSize);
  document_.ColorFont = clRed;
  document_.VCLEnabled = false;
  document_.Draw(peintre, QRect(0, 0, 300, 200), 0);
  document_.SetHTMLString(document_.HTMLString());
  document_.Draw(peintre, QRect(0, 0, 300, 200), 0);
  EXPECT_EQ(THtmlDocument::NombreAnalyses(), avant) << "neither width, colours nor the same source parse again";
  QFont police(u"Arial"_qs);
  police.setPointSize(12);
  document_.SetDefaultFont(police);
  document_.Draw(peintre, QRect(0, 0, 300, 200), 0);
  document_.SetHTMLString(u"<b>autre</b>"_qs);
  document_.Mesurer(QRect(0, 0, 300, 200), doCalcSize);
  EXPECT_EQ(THtmlDocument::NombreAnalyses(), avant + 2);
}

TEST(DocumentHtmlSource, CouleursDecimalesEtRienDExterieur) {
  std::vector<THtmlDocument::TypeAttributsBloc> lignes, cellules;
  EXPECT_EQ(THtmlDocument::PreparerSource(u"<td style=\"color: 255; background-color:16711680\">x</td>"_qs, &lignes,
                                          &cellules),
            u"<td style=\"color: #ff0000; background-color: #0000ff\">x</td>"_qs);
  ASSERT_EQ(cellules.size(), 1u);
  EXPECT_TRUE(lignes.empty());
  EXPECT_EQ(THtmlDocument::PreparerSource(u"<tr title='a &amp; b'><th id=x>"_qs, &lignes, &cellules),
            u"<tr title='a &amp; b'><th id=x>"_qs);
  EXPECT_EQ(lignes.back().Title, u"a & b"_qs);
  EXPECT_EQ(cellules.back().Id, u"x"_qs);
  EXPECT_EQ(THtmlDocument::PreparerSource(u"a < b <!-- <input> --> <span"_qs, nullptr, nullptr),
            u"a < b <!-- <input> --> <span"_qs);

  // The decimal colour reaches the pixels; a local picture is never read.
  THtmlDocument document;
  document.SetHTMLString(
      u"<span style=\"color: 255;\">&#9608;&#9608;&#9608;</span><img src=\"file:///usr/share/pixmaps/debian-logo.png\">"
      "<link rel=\"stylesheet\" href=\"file:///etc/passwd\">"_qs);
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(20);
  document.SetDefaultFont(police);
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter peintre(&image);
    document.Draw(peintre, QRect(0, 0, 200, 60), 0);
  }
  bool rouge = false;
  for (int y = 0; y < image.height() && !rouge; ++y)
    for (int x = 0; x < image.width() && !rouge; ++x) rouge = image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(rouge);
}

TEST(DocumentHtmlTaille, TailleForceePourChaqueTexte) {
  QFont police(u"DejaVu Sans"_qs);
  police.setPointSize(9);
  THtmlDocument reference;
  reference.SetDefaultFont(police);
  reference.SetHTMLString(u"<p>Texte</p>"_qs);
  const int32_t hauteur = reference.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height();
  for (const QString& source : {u"<p><span style=\"font-size: 30px\">Texte</span></p>"_qs,
                                u"<p><span style=\"font-size: 24pt\">Texte</span></p>"_qs,
                                u"<p><font style=\"font-size: 28px\"><b>Texte</b></font></p>"_qs}) {
    THtmlDocument document;
    document.SetDefaultFont(police);
    document.SetHTMLString(source);
    EXPECT_GT(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height(), hauteur) << source.toStdString();
    const int64_t analyses = THtmlDocument::NombreAnalyses();
    EXPECT_EQ(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize | doForceFontSize).height(), hauteur)
        << source.toStdString();
    document.Mesurer(QRect(0, 0, 200, 0), doCalcSize | doForceFontSize);
    EXPECT_EQ(THtmlDocument::NombreAnalyses(), analyses + 1) << "one parse per change of the forced size";
    EXPECT_GT(document.Mesurer(QRect(0, 0, 300, 0), doCalcSize).height(), hauteur) << "own sizes back unforced";
  }
}

TEST(DocumentHtmlCouleurs, DesactiveToutEnGris) {
  THtmlDocument document;
  document.SetHTMLString(
      u"<span style=\"color: #ff0000\">&#9608;&#9608;</span><a href=\"https://exemple.fr\">"
      "&#9608;&#9608;</a>&#9608;&#9608;"_qs);
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(20);
  document.SetDefaultFont(police);
  document.ColorFont = clBlack;
  auto couleurs = [&document](bool actif) {
    QImage image(300, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    document.VCLEnabled = actif;
    {
      QPainter peintre(&image);
      document.Draw(peintre, QRect(0, 0, 300, 40), 0);
    }
    std::set<QRgb> vues;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) vues.insert(image.pixel(x, y));
    return vues;
  };
  const QRgb rouge = qRgb(255, 0, 0);
  const QRgb noir = qRgb(0, 0, 0);
  const QRgb gris = CouleurQt(CouleurTexte(false)).rgb();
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
    EXPECT_EQ(document.PrepareDocument(), !attendu.isEmpty());
    EXPECT_EQ(document.DocumentReady(), !attendu.isEmpty());
    EXPECT_EQ(Arbre(document), attendu);
    // Every node once in the flat list, parent before child.
    std::set<const THtmlContent*> vus;
    for (const THtmlContent* n : document.NoeudsAnalyses()) {
      EXPECT_TRUE(vus.insert(n).second);
      EXPECT_EQ(n->Document(), &document);
      if (n->Parent() != &document) {
        EXPECT_EQ(vus.count(n->Parent()), 1u) << n->TypeToString().toStdString();
      }
    }
    EXPECT_EQ(document.State(), TypeBlockState::closed);
  }
}

TEST(DocumentHtmlAnalyse, EtatsOuvertsEtSource) {
  THtmlDocument document;
  EXPECT_FALSE(document.PrepareDocument()) << "an empty source";
  document.SetHTMLString(u"<!-- c --><div><p>a</p><span>b"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  EXPECT_EQ(document.HTMLString(), u"<div><p>a</p><span>b"_qs) << "declarations leave the source";
  const auto& noeuds = document.NoeudsAnalyses();
  ASSERT_EQ(noeuds.size(), 5u);
  const TypeBlockState attendus[] = {TypeBlockState::opened, TypeBlockState::closed, TypeBlockState::closed,
                                     TypeBlockState::opened, TypeBlockState::closed};
  for (size_t i = 0; i < noeuds.size(); ++i) EXPECT_EQ(noeuds[i]->State(), attendus[i]) << i;
  EXPECT_EQ(noeuds[3]->Parent(), noeuds[0]) << "the span goes into the opened div";

  document.SetHTMLString(u"<p>x</p>"_qs);
  EXPECT_TRUE(document.NoeudsAnalyses().empty()) << "a new source empties the tree";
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

  document.UrlType = utRollOver;
  EXPECT_TRUE(document.AppendDocument(u"<p style=\"text-align: right\"><a href=\"u\">b</a></p>"_qs));
  EXPECT_EQ(Arbre(document), u"p(txt a),p(a => @u(txt => @u b))"_qs);
  EXPECT_EQ(document.HTMLString(), u"<p>a</p><p style=\"text-align: right\"><a href=\"u\">b</a></p>"_qs);
  const auto& noeuds = document.NoeudsAnalyses();
  ASSERT_EQ(noeuds.size(), 5u);
  for (const THtmlContent* n : noeuds) EXPECT_EQ(n->Document(), &document);
  EXPECT_EQ(noeuds[2]->Parent(), &document);
  EXPECT_TRUE(noeuds[3]->IsAligned()) << "the link keeps its paragraph's alignment";
  EXPECT_EQ(static_cast<const THtmlInLine*>(noeuds[3])->UrlType(), utRollOver);
  EXPECT_EQ(static_cast<const THtmlBlock*>(noeuds[2])->DrawFunc(), TypeProcedureMiseEnPage::LayoutDivP);

  EXPECT_FALSE(document.AppendDocument(u"  <inconnu> </inconnu>"_qs)) << "builds nothing";
  EXPECT_EQ(document.NoeudsAnalyses().size(), 5u);
  EXPECT_EQ(Arbre(document), u"p(txt a),p(a => @u(txt => @u b))"_qs);
}

TEST(DocumentHtmlAnalyse, EjectionEtSauvegarde) {
  THtmlDocument document;
  document.SetHTMLString(u"<table><tr><td>a</td></tr></table>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  EXPECT_TRUE(document.EjectTableNode(document.NoeudsAnalyses()[2])) << "a cell goes before its table";
  EXPECT_EQ(Arbre(document), u"td(txt a),table(tr)"_qs);
  EXPECT_EQ(document.NoeudsAnalyses()[0]->TypeToString(), u"td"_qs);
  EXPECT_FALSE(document.EjectTableNode(document.NoeudsAnalyses()[2])) << "no table above the table: freed";
  EXPECT_EQ(Arbre(document), u"td(txt a),table"_qs);
  EXPECT_EQ(document.NoeudsAnalyses().size(), 3u);

  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString chemin = dossier.filePath(u"source.html"_qs);
  document.SetHTMLString(u"é\ra\r\nb\nc"_qs);
  ASSERT_TRUE(document.SaveToFile(chemin));
  QFile fichier(chemin);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(fichier.readAll(), QByteArray("\xC3\xA9\r\na\r\nb\r\nc\r\n"));
}

TEST(DocumentHtmlZoom, PlageEtArrondi) {
  struct Cas {
    double donne, lu;
  };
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
