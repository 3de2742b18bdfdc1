/*
 * Checks the HTML text helpers against fixed inputs and exact expected strings, along with the
 * entity table that decoding relies on. The larger groups of cases are rows of a local table run
 * in a loop that attaches the row's name to a failure, so a new case is usually one more row. The
 * expected values also fix what malformed input gives and which spaces removed tags leave behind,
 * so changing a helper in those respects means changing rows here.
 */
#include "foundation/text/texte_html.h"

#include "foundation/text/entites_html_par_defaut.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TexteHtml, MarqueurEtLargeur) {
  struct Cas {
    const char* nom;
    QString texte;
    bool html;
    // extrait and largeur are what ExtraireTexteHTML must give with a default width of 250. A row
    // that expects 250 shows the fallback: no marker, no closed bracket, no leading digit, or a
    // width of zero.
    QString extrait;
    int32_t largeur;
  };
  const Cas cas[] = {
      {"marqué avec largeur", u"<orvanehtml!>[300]<b>x</b>"_qs, true, u"<b>x</b>"_qs, 300},
      {"marqué sans largeur", u"<orvanehtml!><b>x</b>"_qs, true, u"<b>x</b>"_qs, 250},
      {"largeur illisible", u"<orvanehtml!>[abc]x"_qs, true, u"x"_qs, 250},
      {"crochet non fermé", u"<orvanehtml!>[300 x"_qs, true, u"[300 x"_qs, 250},
      {"texte simple", u"[300]x"_qs, false, u"[300]x"_qs, 250},
      {"marqueur ailleurs", u"a<orvanehtml!>[1]"_qs, false, u"a<orvanehtml!>[1]"_qs, 250},
      {"marqueur en majuscules", u"<ORVANEHTML!>[40]x"_qs, true, u"x"_qs, 40},
      {"chiffres puis autre chose", u"<orvanehtml!>[12px]x"_qs, true, u"x"_qs, 12},
      {"largeur nulle", u"<orvanehtml!>[0]x"_qs, true, u"x"_qs, 250},
      {"largeur signée", u"<orvanehtml!>[-5]x"_qs, true, u"x"_qs, 250},
      {"marqueur seul", u"<orvanehtml!>"_qs, true, QString(), 250},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EstTexteHTML(c.texte), c.html);
    // Starts at a width no row expects, so a call that left the output unwritten would fail below.
    int32_t largeur = -1;
    EXPECT_EQ(ExtraireTexteHTML(c.texte, largeur, 250), c.extrait);
    EXPECT_EQ(largeur, c.largeur);
  }
  EXPECT_EQ(MarquerTexteHTML(u"<i>a</i>"_qs, 120), u"<orvanehtml!>[120]<i>a</i>"_qs);
  EXPECT_EQ(MarquerTexteHTML(QString(), 120), QString());
  int32_t largeur = 0;
  // The text itself starts with a bracket: after the marker comes "[7][x]", and only the first
  // bracketed part may be taken as the width.
  EXPECT_EQ(ExtraireTexteHTML(MarquerTexteHTML(u"[x]"_qs, 7), largeur, 0), u"[x]"_qs);
  EXPECT_EQ(largeur, 7);
}

TEST(TexteHtml, Echappements) {
  EXPECT_EQ(EchapperHTML(u"a & b < c > \"d\" 'e'"_qs), u"a &amp; b &lt; c &gt; &quot;d&quot; 'e'"_qs);
  // A reference already in the text is escaped like the rest, so escaping twice differs from
  // escaping once.
  EXPECT_EQ(EchapperHTML(u"&amp;"_qs), u"&amp;amp;"_qs);
  EXPECT_EQ(TexteVersHTML(u"a<b\r\nc\nd\r\n"_qs), u"a&lt;b<br />c\nd<br />"_qs);
  EXPECT_EQ(TexteVersHTML(QString()), QString());
  // The lone CR before d disappears without a break, while CR LF and a lone LF give one break
  // each.
  EXPECT_EQ(TexteMultiligneVersHTML(u"a\r\nb\nc\rd<"_qs), u"a<br />b<br />cd&lt;"_qs);
}

TEST(TexteHtml, EspacesEtCaracteres) {
  struct Cas {
    const char* nom;
    QString texte;
    bool garderEspaces;
    QString attendu;
  };
  const Cas cas[] = {
      {"espaces gardés", u"a--  b -"_qs, true, u"a  b "_qs},
      {"espaces compactés", u"a--  b   -c"_qs, false, u"a b c"_qs},
      {"espaces en tête", u"   a"_qs, false, u" a"_qs},
      {"rien à ôter", u"abc"_qs, false, u"abc"_qs},
  };
  for (const Cas& c : cas) {
    // A copy, because SupprimerCaracteres works in place and the rows are const.
    QString texte = c.texte;
    SupprimerCaracteres(texte, u"-", c.garderEspaces);
    EXPECT_EQ(texte, c.attendu) << c.nom;
  }
  EXPECT_EQ(CompacterEspaces(u"  a   b  c "_qs), u"a b c"_qs);
  EXPECT_EQ(CompacterEspaces(u"   "_qs), QString());
  EXPECT_EQ(CompacterEspaces(QString()), QString());
}

TEST(TexteHtml, TexteDeHTML) {
  struct Cas {
    const char* nom;
    QString html;
    QString texte;
  };
  // The characters counted after a line-ending tag include markup. In the "paragraphes" row the
  // first closing tag has a whole paragraph after it and gives a space; the last has nothing after
  // it and gives none.
  const Cas cas[] = {
      {"balises imbriquées", u"<p><b>Serveur <i>principal</i></b></p>"_qs, u"Serveur principal"_qs},
      {"entités", u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&#39;"_qs, u"a & b <c> \"d\" 'e'"_qs},
      {"espaces insécables", u"&nbsp;a&nbsp;b\u00A0c&#160;"_qs, u"a b c"_qs},
      {"numériques", u"&#233;t&#xE9;"_qs, u"été"_qs},
      {"nommées", u"caf&eacute; &euro; &#x20AC;"_qs, u"café € €"_qs},
      {"entité inconnue ou invalide", u"&zzz; &#xD800; &#0; & ;"_qs, u"&zzz; &#xD800; &#0; & ;"_qs},
      {"chevron seul", u"a < b"_qs, u"a < b"_qs},
      {"chevron avant une balise", u"a < b <i>c</i>"_qs, u"a c"_qs},
      {"balise non fermée", u"x <b"_qs, u"x <b"_qs},
      {"marqueur", u"<orvanehtml!>[5] <b>x</b> "_qs, u"[5] x"_qs},
      {"vide", QString(), QString()},
      // A line-ending tag is a space only when more than 6 characters follow it.
      {"fin de ligne suivie de 7", u"a<br/>bcdefgh"_qs, u"a bcdefgh"_qs},
      {"fin de ligne suivie de 6", u"a<br/>bcdefg"_qs, u"abcdefg"_qs},
      {"fin de ligne suivie de 1", u"a<br/>b"_qs, u"ab"_qs},
      {"paragraphes", u"<p>un</p><p>deux trois</p>"_qs, u"un  deux trois"_qs},
      {"préfixe sur 6 caractères", u"x<divider>1234567<br />1234567"_qs, u"x 1234567 1234567"_qs},
      {"br sans barre", u"a<br>bcdefgh"_qs, u"abcdefgh"_qs},
      {"casse des balises", u"a<P>bcdefgh"_qs, u"abcdefgh"_qs},
      {"gras sans espace", u"a<b>bcdefgh</b>ijklmno"_qs, u"abcdefghijklmno"_qs},
      {"fin de liste", u"<ul><li>un</li><li>deux</li></ul>suite123"_qs, u"un deux  suite123"_qs},
      {"esperluette seule", u"a & b &"_qs, u"a & b &"_qs},
      {"référence non terminée", u"&amp &amp;"_qs, u"&amp &"_qs},
      {"référence trop longue", u"&abcdefghijklmnop;"_qs, u"&abcdefghijklmnop;"_qs},
      {"référence décodée en référence", u"&amp;lt;"_qs, u"&lt;"_qs},
      {"balise décodée reste du texte", u"&lt;b&gt;x&lt;/b&gt;"_qs, u"<b>x</b>"_qs},
      {"hors plan de base", u"&#x1F600;"_qs, QString::fromUcs4(U"\U0001F600")},
  };
  for (const Cas& c : cas) EXPECT_EQ(HTMLVersTexte(c.html), c.texte) << c.nom;
}

TEST(TexteHtml, TableDesEntitesParFil) {
  const TEntitesHtml& table = TEntitesHtmlParDefaut::GetEntitesHtml();
  // Comparing addresses shows that a second call on the same thread returns the same table, not an
  // equal copy.
  EXPECT_EQ(&table, &TEntitesHtmlParDefaut::GetEntitesHtml());
  // HTML 4 names 252 entities and "apos" is not among them; CaractereEntite handles that name
  // before asking the table.
  EXPECT_EQ(table.Nombre(), 252);
  EXPECT_EQ(table.ChercherEntiteParNom(u"eacute")->GetCaractere(), 0xE9u);
}

}  // namespace
}  // namespace orvane
