#include "foundation/text/texte_html.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TexteHtml, MarqueurEtLargeur) {
  struct Cas {
    const char* nom;
    QString texte;
    bool html;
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
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EstTexteHTML(c.texte), c.html);
    int32_t largeur = -1;
    EXPECT_EQ(ExtraireTexteHTML(c.texte, largeur, 250), c.extrait);
    EXPECT_EQ(largeur, c.largeur);
  }
  EXPECT_EQ(MarquerTexteHTML(u"<i>a</i>"_qs, 120), u"<orvanehtml!>[120]<i>a</i>"_qs);
  EXPECT_EQ(MarquerTexteHTML(QString(), 120), QString());
  int32_t largeur = 0;
  EXPECT_EQ(ExtraireTexteHTML(MarquerTexteHTML(u"[x]"_qs, 7), largeur, 0), u"[x]"_qs);
  EXPECT_EQ(largeur, 7);
}

TEST(TexteHtml, Echappements) {
  EXPECT_EQ(EchapperHTML(u"a & b < c > \"d\" 'e'"_qs), u"a &amp; b &lt; c &gt; &quot;d&quot; 'e'"_qs);
  EXPECT_EQ(EchapperHTML(u"&amp;"_qs), u"&amp;amp;"_qs);
  EXPECT_EQ(TexteVersHTML(u"a<b\r\nc\nd\r\n"_qs), u"a&lt;b<br />c\nd<br />"_qs);
  EXPECT_EQ(TexteVersHTML(QString()), QString());
}

TEST(TexteHtml, TexteDeHTML) {
  struct Cas {
    const char* nom;
    QString html;
    QString texte;
  };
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
  };
  for (const Cas& c : cas) EXPECT_EQ(HTMLVersTexte(c.html), c.texte) << c.nom;
}

}  // namespace
}  // namespace orvane
