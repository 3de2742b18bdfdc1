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

}  // namespace
}  // namespace orvane
