#include "ui/drawing/css_html.h"

#include "ui/drawing/codes_orva_font.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/police_icones.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

namespace orvane {
namespace {

TEST(CssHtml, CouleursEtStyles) {
  EXPECT_EQ(CouleurVersCSS(clNone), u"white"_qs);
  // Red, green, blue in that order, lower case, two digits each.
  EXPECT_EQ(CouleurVersCSS(CouleurRGB(0x12AB05)), u"#12ab05"_qs);
  EXPECT_EQ(CouleurVersCSS(CouleurRGB(0x0A0B0C)), u"#0a0b0c"_qs);
  EXPECT_EQ(CouleurVersCSS(clBlack), u"#000000"_qs);
  EXPECT_EQ(CouleurVersCSS(clRed), u"#ff0000"_qs);
  // A system colour: the theme's value, never its number.
  EXPECT_TRUE(CouleurVersCSS(clWindow).startsWith(u'#'));
  EXPECT_EQ(CouleurVersCSS(clWindow).size(), 7);

  EXPECT_EQ(CtrlColorsVersCSS(clNone, clNone, clNone), QString());
  EXPECT_EQ(CtrlColorsVersCSS(clWhite, clRed, clNone), u"background-color: #ffffff;color: #ff0000;"_qs);
  EXPECT_EQ(CtrlColorsVersCSS(clNone, clNone, clBlue), u"border: 1px #0000ff solid;"_qs);

  struct Cas {
    TFontStyles styles;
    QString attendu;
  };
  const Cas cas[] = {
      {0, u"text-decoration:none; font-weight: normal; font-style: normal;"_qs},
      {fsBold, u"font-weight:bold;"_qs},
      {fsItalic, u"font-weight:normal; font-style:italic;"_qs},
      {static_cast<TFontStyles>(fsBold | fsUnderline), u"font-weight:bold; text-decoration:underline;"_qs},
      {fsStrikeOut, u"font-weight:normal; text-decoration:line-through;"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(StylePoliceVersCSS(c.styles), c.attendu) << int(c.styles);

  const std::pair<TypeHAlignment, const char16_t*> alignements[] = {
      {haLeft, u"left"}, {haRight, u"right"}, {haCenter, u"center"}, {haJustify, u"justify"}, {haInherit, u"inherit"}};
  for (const auto& [alignement, nom] : alignements)
    EXPECT_EQ(NomAlignementCSS(alignement), QString::fromUtf16(nom)) << int(alignement);
}

// The picture read back from the element's data URI.
QImage ImageDeLaSource(const QString& element) {
  const QRegularExpressionMatch m =
      QRegularExpression(u"src=\"data:image/png;base64,([A-Za-z0-9+/=]+)\""_qs).match(element);
  if (!m.hasMatch()) return QImage();
  return QImage::fromData(QByteArray::fromBase64(m.captured(1).toLatin1()), "PNG");
}

TEST(CssHtml, ImagesEnHTML) {
  QImage pixels(3, 2, QImage::Format_ARGB32);
  pixels.fill(Qt::red);
  const TGraphic image(pixels);
  const TGraphic vide;
  struct Cas {
    const char* nom;
    const TGraphic* image;
    QMargins marges;
    QString titre, id, debut;
  };
  const Cas cas[] = {
      {"absente", nullptr, {}, u"t"_qs, u"i"_qs, QString()},
      {"vide", &vide, {}, u"t"_qs, u"i"_qs, QString()},
      {"nue", &image, {}, QString(), QString(), u"<img src=\"data:image/png;base64,"_qs},
      {"complète", &image, QMargins(1, 2, 3, 4), u"a<b"_qs, u"x\""_qs,
       u"<img id=\"x&quot;\" title=\"a&lt;b\" style=\"margin: 2px 3px 4px 1px;\" src=\"data:image/png;base64,"_qs},
  };
  for (const Cas& c : cas) {
    const QString element = GraphicVersHTMLImg(c.image, c.marges, c.titre, c.id);
    if (c.debut.isEmpty()) {
      EXPECT_TRUE(element.isEmpty()) << c.nom;
      continue;
    }
    EXPECT_TRUE(element.startsWith(c.debut)) << c.nom << " " << element.left(120).toStdString();
    EXPECT_TRUE(element.endsWith(u"\"/>"_qs)) << c.nom;
    const QImage relue = ImageDeLaSource(element);
    EXPECT_EQ(relue.size(), QSize(3, 2)) << c.nom;
    EXPECT_EQ(relue.pixelColor(0, 0), QColor(Qt::red)) << c.nom;
  }
}

TEST(CssHtml, GlyphesEnHTML) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  EXPECT_EQ(RendreInfoCharEnPNG(QSize(16, 16), TypeInfoChar(), true, clNone), nullptr);
  EXPECT_EQ(HTMLInfoChar(16, TypeInfoChar(), clNone), QString());
  EXPECT_EQ(GlypheVersHTML(TypeInfoChar()), QString());

  const TypeInfoChar cadenas = TypeInfoChar::CreateBasic(C_icon_lock, clNone, efsNormal, rNormal);
  const auto png = RendreInfoCharEnPNG(QSize(20, 20), cadenas, true, clRed);
  ASSERT_NE(png, nullptr);
  EXPECT_LE(png->Largeur(), 20);
  EXPECT_EQ(qAlpha(png->Image().pixel(0, 0)), 0) << "white made transparent";
  int32_t rouges = 0;
  for (int32_t y = 0; y < png->Hauteur(); ++y)
    for (int32_t x = 0; x < png->Largeur(); ++x) rouges += png->Image().pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
  EXPECT_GT(rouges, 10) << "the glyph takes the colour when it has none";
  const auto opaque = RendreInfoCharEnPNG(QSize(20, 20), cadenas, false, clRed);
  EXPECT_EQ(opaque->Image().pixelColor(0, 0), QColor(Qt::white));

  const QString html = HTMLInfoChar(20, cadenas, clRed);
  EXPECT_TRUE(html.startsWith(u"<img src=\"data:image/png;base64,"_qs)) << html.left(60).toStdString();
  EXPECT_EQ(ImageDeLaSource(html).size(), png->Image().size());
  const QString glyphe = GlypheVersHTML(cadenas, 20, clRed);
  EXPECT_TRUE(glyphe.startsWith(u"<img src=\"data:"_qs));
  EXPECT_TRUE(glyphe.endsWith(u"width=\"%1\" height=\"%2\"/>"_qs.arg(png->Largeur()).arg(png->Hauteur())))
      << glyphe.right(40).toStdString();
}

}  // namespace
}  // namespace orvane
