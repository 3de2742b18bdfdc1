/*
 * Checks the conversion of colours, font styles, margins, images and icon glyphs into CSS and HTML
 * text, and the reading of colours and glyph attributes back from it. Exact strings pin the output
 * down to its spaces, and many cases then make the round trip: colours are parsed again, data URIs
 * decoded into images and attributes applied to a blank descriptor. The glyph image test needs the
 * icon font loaded first. System colours go through the active theme before they are written.
 */
#include "ui/drawing/css_html.h"

#include "foundation/text/echappements.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/police_icones.h"

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <utility>

namespace orvane {
namespace {

TEST(CssHtml, CouleursEcrites) {
  struct Cas {
    const char* nom;
    TColor couleur;
    QString attendu;
  };
  // A value that has a CSS keyword is written as that keyword with a capital first letter, and any
  // other as # and six digits in red-green-blue order. An exact match is needed: 0xFE0000 stays
  // #FE0000.
  const Cas cas[] = {
      {"non définie", clNone, u"white"_qs},
      {"mot clé", clRed, u"Red"_qs},
      {"mot clé composé", CouleurRGB(0xF0F8FF), u"Aliceblue"_qs},
      {"noir", clBlack, u"Black"_qs},
      // Several keywords share a value: the first in alphabetical order.
      {"aqua plutôt que cyan", clAqua, u"Aqua"_qs},
      {"fuchsia plutôt que magenta", clFuchsia, u"Fuchsia"_qs},
      {"gray plutôt que grey", clGray, u"Gray"_qs},
      {"sans mot clé", CouleurRGB(0x123456), u"#123456"_qs},
      {"chiffres hexadécimaux en majuscules", CouleurRGB(0x0A0BCD), u"#0A0BCD"_qs},
      {"presque rouge", CouleurRGB(0xFE0000), u"#FE0000"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(CouleurVersCSS(c.couleur), c.attendu) << c.nom;
  // A system colour is written as the theme gives it, never as its number.
  for (const TColor systeme : {clWindow, clWindowText, clGrayText, clHighlight}) {
    TColor relue = clNone;
    ASSERT_TRUE(LireCouleurCSS(CouleurVersCSS(systeme), relue, clNone)) << CouleurVersCSS(systeme).toStdString();
    // The mask drops the alpha byte, which QColor::rgb() sets to 0xFF for an opaque colour.
    EXPECT_EQ(RGBDeCouleur(relue), CouleurQt(systeme).rgb() & 0xFFFFFFu);
  }
}

TEST(CssHtml, MotsClesDesCouleursCommeCeuxDeQt) {
  QSet<QString> noms;
  // Each table name must be unique and have the value Qt gives it.
  for (const TypeMotCleCouleur& mot : kMotsClesCouleurs) {
    const QString nom = QString::fromUtf16(mot.Nom);
    EXPECT_FALSE(noms.contains(nom)) << nom.toStdString();
    noms.insert(nom);
    EXPECT_EQ(QColor::fromString(nom).rgb() & 0xFFFFFFu, mot.Rgb) << nom.toStdString();
  }
  // The reverse check: each Qt colour name must be in the table, in Qt's lower case. The name
  // transparent is left out, as an RGB value cannot express it.
  for (const QString& nom : QColor::colorNames())
    if (nom != u"transparent") {
      EXPECT_TRUE(noms.contains(nom)) << nom.toStdString();
    }
  // Names are compared by UTF-16 code unit. With this order, the first entry found for a shared
  // value is also the first alphabetically, aqua before cyan.
  EXPECT_TRUE(std::is_sorted(kMotsClesCouleurs.begin(), kMotsClesCouleurs.end(),
                             [](const auto& a, const auto& b) { return QStringView(a.Nom) < QStringView(b.Nom); }));
}

TEST(CssHtml, CouleursLues) {
  constexpr TColor kDefaut = 0x010203;
  struct Cas {
    const char* texte;
    bool lu;
    uint32_t rgb;  // 0xRRGGBB when read
  };
  // Short forms double each digit, so #f80 is FF8800, and a fourth or eighth-digit alpha is
  // dropped. Decimal numbers must fit 32 bits and keep their low 24. In rgb(), runs of digits are
  // the components, missing ones are 0 and each keeps its low byte: 300 gives 0x2C, and -5.7%, 2
  // reads as 5, 7, 2. A hue wraps at 360, so 480 equals 120.
  const Cas cas[] = {
      {"#FF0000", true, 0xFF0000},
      {"#ff8000", true, 0xFF8000},
      {"red", true, 0xFF0000},
      {"RED", true, 0xFF0000},
      {"Aliceblue", true, 0xF0F8FF},
      {"#fff", true, 0xFFFFFF},
      {"#f80", true, 0xFF8800},
      {"#f808", true, 0xFF8800},
      {"#12345678", true, 0x123456},
      {"x00FF00", true, 0x00FF00},
      {"$0000FF", true, 0x0000FF},
      {"16711680", true, 0xFF0000},
      {"4294967295", true, 0xFFFFFF},
      {"rgb(255, 128, 0)", true, 0xFF8000},
      {"rgb(300, 1)", true, 0x2C0100},
      {"rgba(1, 2, 3, 0.5)", true, 0x010203},
      {"rgb(-5.7%, 2)", true, 0x050702},
      {"rgb()", true, 0x000000},
      {"hsl(120, 100%, 50%)", true, 0x00FF00},
      {"hsl(0, 0%, 100%)", true, 0xFFFFFF},
      {"hsl(240, 100%, 25%)", true, 0x000080},
      {"hsl(480, 100%, 50%)", true, 0x00FF00},
      {"rgb(99999999999999999999, 0, 0)", true, 0x000000 | (100'000'000u & 0xFF) << 16},
      // Failures: the default, whatever went wrong.
      {"(1,2,3)", false, 0},
      {"ab(1,2,3)", false, 0},
      {"foo(1,2,3)", false, 0},
      {"", false, 0},
      {"#", false, 0},
      {"#12345", false, 0},
      {"#GG0000", false, 0},
      {"#123456789", false, 0},
      {"notacolour", false, 0},
      {"4294967296", false, 0},
      {"-1", false, 0},
      {"$", false, 0},
      // A blank is part of the value, as a style declaration hands it.
      {"red ", false, 0},
      {" #FF0000", false, 0},
  };
  for (const Cas& c : cas) {
    // Starts from a colour that is neither the default nor a likely leftover, so a failed read
    // must really write kDefaut for the check below to pass.
    TColor couleur = clAqua;
    const bool lu = LireCouleurCSS(QString::fromUtf8(c.texte), couleur, kDefaut);
    EXPECT_EQ(lu, c.lu) << c.texte;
    EXPECT_EQ(couleur, c.lu ? CouleurRGB(c.rgb) : kDefaut) << c.texte;
  }
}

TEST(CssHtml, StylesEtCouleursDeControles) {
  struct Cas {
    TFontStyles styles;
    QString attendu;
  };
  // Zero resets decoration, weight and slant explicitly. Any other combination writes the weight,
  // even when it is normal, then only the styles that are set.
  const Cas cas[] = {
      {0, u"text-decoration:none; font-weight: normal; font-style: normal;"_qs},
      {fsBold, u"font-weight:bold;"_qs},
      {fsItalic, u"font-weight:normal; font-style:italic;"_qs},
      {static_cast<TFontStyles>(fsBold | fsUnderline), u"font-weight:bold; text-decoration:underline;"_qs},
      {fsStrikeOut, u"font-weight:normal; text-decoration:line-through;"_qs},
  };
  for (const Cas& c : cas) EXPECT_EQ(StylePoliceVersCSS(c.styles), c.attendu) << int(c.styles);

  // The record's client colour is the text, its font colour the background.
  EXPECT_EQ(CtrlColorsVersCSS(CtrlColorsVides()), QString());
  // In the output, the first argument becomes the background, the second the text and the third a
  // one-pixel border. A clNone argument writes nothing.
  EXPECT_EQ(CtrlColorsVersCSS(TCtrlColors::CreateMulti(clWhite, clRed, clNone)),
            u"color: Red;background-color: White;"_qs);
  EXPECT_EQ(CtrlColorsVersCSS(TCtrlColors::CreateMulti(clNone, clNone, clBlue)), u"border: 1px Blue solid;"_qs);
  EXPECT_EQ(CtrlColorsVersCSS(TCtrlColors::CreateMulti(CouleurRGB(0x123456), clNone, clBlack)),
            u"background-color: #123456;border: 1px Black solid;"_qs);

  // With no colours the text comes back without a span, so the extra attributes are dropped as
  // well. The text is not escaped: a<b stays as it is.
  EXPECT_EQ(TexteEnSpanCouleurs(u"a<b"_qs, CtrlColorsVides(), u"id=\"x\""_qs), u"a<b"_qs);
  EXPECT_EQ(TexteEnSpanCouleurs(u"t"_qs, TCtrlColors::CreateMulti(clNone, clRed, clNone), u"id=\"x\""_qs),
            u"<span id=\"x\" style=\"color: Red;\">t</span>"_qs);

  EXPECT_EQ(MargesVersCSS(QMargins(), false), QString());
  EXPECT_EQ(MargesVersCSS(QMargins(), true), QString());
  // QMargins takes left, top, right, bottom, while CSS lists top, right, bottom, left, so (1, 2,
  // 3, 4) becomes 2 3 4 1.
  EXPECT_EQ(MargesVersCSS(QMargins(1, 2, 3, 4), false), u"margin: 2px 3px 4px 1px;"_qs);
  // One non-zero side is enough to write all four, negative values included. The flag wraps the
  // declaration in a style attribute, but all-zero margins still give an empty string.
  EXPECT_EQ(MargesVersCSS(QMargins(0, 0, 0, -1), true), u"style=\"margin: 0px 0px -1px 0px;\""_qs);

  const std::pair<TypeHAlignment, const char16_t*> alignements[] = {
      {haLeft, u"left"}, {haRight, u"right"}, {haCenter, u"center"}, {haJustify, u"justify"}, {haInherit, u"inherit"}};
  for (const auto& [alignement, nom] : alignements)
    EXPECT_EQ(NomAlignementCSS(alignement), QString::fromUtf16(nom)) << int(alignement);
}

// The bytes of the element's data URI with its prefix.
std::pair<QString, QByteArray> SourceDeLImage(const QString& element) {
  // The payload pattern admits CR and LF because long base64 is split into lines. An element that
  // does not match gives an empty pair.
  const QRegularExpressionMatch m =
      QRegularExpression(u"src=\"(data:image/[a-z-]+;base64,)([A-Za-z0-9+/=\r\n]+)\""_qs).match(element);
  if (!m.hasMatch()) return {};
  return {m.captured(1), Base64EnOctets(m.captured(2))};
}

TEST(CssHtml, ImagesEnHTML) {
  // The two spaces after img are part of the expected text: the separator is written even when
  // there are no attributes.
  EXPECT_EQ(DonneesVersHTMLImg(u"AAAA"_qs, tihGif, QMargins(), QString(), QString()),
            u"<img  src=\"data:image/gif;base64,AAAA\"/>"_qs);
  // Both the identifier and the title are escaped, so a quote or an angle bracket cannot end the
  // attribute or the tag.
  EXPECT_EQ(DonneesVersHTMLImg(u"AA"_qs, tihEmf, QMargins(0, 1, 0, 0), u"a\"b"_qs, u"<i>"_qs),
            u"<img id=\"&lt;i&gt;\" title=\"a&quot;b\" style=\"margin: 1px 0px 0px 0px;\" "
            u"src=\"data:image/x-emf;base64,AA\"/>"_qs);

  QImage pixels(3, 2, QImage::Format_ARGB32);
  pixels.fill(Qt::red);
  const TGraphic image(pixels);
  const TGraphic vide;
  struct Cas {
    const char* nom;
    const TGraphic* image;
    TypeImageHTML genre;
    QString prefixe;
    // Null marks the rows where no element is expected, for a missing or an empty image.
    const char* format;
  };
  const Cas cas[] = {
      {"absente", nullptr, tihPng, QString(), nullptr},
      {"vide", &vide, tihPng, QString(), nullptr},
      {"png", &image, tihPng, u"data:image/png;base64,"_qs, "PNG"},
      {"jpeg", &image, tihJpg, u"data:image/jpg;base64,"_qs, "JPEG"},
      {"bmp", &image, tihBmp, u"data:image/bmp;base64,"_qs, "BMP"},
      // Qt writes no GIF nor metafile: PNG, said by its prefix.
      {"gif", &image, tihGif, u"data:image/png;base64,"_qs, "PNG"},
      {"métafichier", &image, tihEmf, u"data:image/png;base64,"_qs, "PNG"},
  };
  for (const Cas& c : cas) {
    const QString element = GraphicVersHTMLImg(c.image, c.genre, QMargins(), u"t"_qs, QString());
    if (!c.format) {
      EXPECT_TRUE(element.isEmpty()) << c.nom;
      continue;
    }
    EXPECT_TRUE(element.startsWith(u"<img title=\"t\"  src=\""_qs)) << c.nom << element.left(60).toStdString();
    const auto [prefixe, octets] = SourceDeLImage(element);
    EXPECT_EQ(prefixe, c.prefixe) << c.nom;
    const QImage relue = QImage::fromData(octets, c.format);
    EXPECT_EQ(relue.size(), QSize(3, 2)) << c.nom;
    EXPECT_GE(relue.pixelColor(1, 1).red(), 245) << c.nom << " (JPEG loses a little)";
  }

  // Base64 in lines of 76 characters, CR LF between them.
  QImage bruit(40, 40, QImage::Format_RGB32);
  // Varied pixel values keep the PNG from compressing down to so little that its base64 would fit
  // in one or two lines.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x) bruit.setPixel(x, y, static_cast<QRgb>(x * 7919 + y * 104729));
  const TGraphic grande(bruit);
  const QString element = GraphicVersHTMLImg(&grande);
  // Skips the seven characters of "base64," to reach the payload, which ends at the element's last
  // quote.
  const qsizetype debut = element.indexOf(u"base64,"_qs) + 7;
  const QStringList lignes = element.mid(debut, element.lastIndexOf(u'"') - debut).split(u"\r\n"_qs);
  ASSERT_GT(lignes.size(), 2);
  // The last line is left out because it holds the remainder and may be shorter.
  for (qsizetype i = 0; i + 1 < lignes.size(); ++i) EXPECT_EQ(lignes[i].size(), 76) << i;
  EXPECT_EQ(QImage::fromData(SourceDeLImage(element).second, "PNG"), bruit.convertToFormat(QImage::Format_RGB32));
}

// The name="value" attributes of an element, applied to a blank descriptor.
TypeInfoChar RelireAttributs(const QString& attributs) {
  TypeInfoChar info;
  // A value can be matched up to the next quote because quotes inside it are written as &quot;.
  // The captured text is passed on still escaped, so LireAttributInfoChar has to decode it for the
  // titles to compare equal.
  QRegularExpressionMatchIterator it = QRegularExpression(u"([a-z]+)=\"([^\"]*)\""_qs).globalMatch(attributs);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    EXPECT_TRUE(LireAttributInfoChar(info, m.captured(1), m.captured(2))) << m.captured(0).toStdString();
  }
  return info;
}

TEST(CssHtml, AttributsDesGlyphes) {
  // The attribute holds the glyph's character itself, not its numeric code.
  const QString cadenas(QChar(static_cast<char16_t>(C_icon_lock)));
  TypeInfoChar avecTexte =
      TypeInfoChar::CreateFullSupText(C_icon_lock, u"3\" <x>"_qs, kAlignementBas, fcNone, efsNormal);
  avecTexte.FontColor = clRed;
  avecTexte.BkgColor = CouleurRGB(0x123456);
  TypeInfoChar avecMarque = TypeInfoChar::CreateFull(C_icon_lock, fsLock, kAlignementCentre, fcNone, efsNormal);
  struct Cas {
    const char* nom;
    TypeInfoChar info;
    QString titre;
    int32_t taille;
    QString style;
    QString attendu;
  };
  // The style attribute is written even when empty, and a size of 0 gives no font-size. The
  // caller's own style goes last, after the size and the colours.
  const Cas cas[] = {
      {"simple", TypeInfoChar::CreateBasic(C_icon_lock, clNone, efsNormal, rNormal), QString(), 0, QString(),
       u"orvacode=\""_qs + cadenas + u"\" style=\"\""_qs},
      {"couleur, taille, titre", TypeInfoChar::CreateBasic(C_icon_lock, clRed, efsNormal, rNormal), u"a\"b"_qs, 10,
       u"margin: 1px;"_qs,
       u"title=\"a&quot;b\" orvacode=\""_qs + cadenas + u"\" style=\"font-size: 10pt;color: Red; margin: 1px;\""_qs},
      {"texte superposé échappé", avecTexte, QString(), 0, QString(),
       u"orvasuptxt=\"3&quot; &lt;x&gt;\" orvacode=\""_qs + cadenas +
           u"\" style=\"color: Red; vertical-align: bottom;background-color: #123456;\""_qs},
      {"marque superposée", avecMarque, QString(), 0, QString(),
       u"orvasup=\"fsLock\" orvacode=\""_qs + cadenas + u"\" style=\"vertical-align: center;\""_qs},
  };
  for (const Cas& c : cas) {
    const QString attributs = InfoCharVersAttributsHTML(c.info, c.titre, c.taille, c.style);
    EXPECT_EQ(attributs, c.attendu) << c.nom;
    EXPECT_EQ(InfoCharVersHTML(c.info, c.titre, c.taille, c.style, u"id=\"g\""_qs),
              u"<orvafont "_qs + attributs + u" id=\"g\"/>"_qs)
        << c.nom;
    // Read back, the written fields come back as they were.
    const TypeInfoChar relu = RelireAttributs(attributs);
    // Only descriptor fields are compared. The size and the caller's extra style are written too,
    // but are not checked after reading.
    EXPECT_EQ(relu.FCodeChar, c.info.FCodeChar) << c.nom;
    EXPECT_EQ(relu.FSuperposition, c.info.FSuperposition) << c.nom;
    EXPECT_EQ(relu.FSuperpositionText, c.info.FSuperpositionText) << c.nom;
    EXPECT_EQ(relu.FSupVAlign, c.info.FSupVAlign) << c.nom;
    EXPECT_EQ(relu.FontColor, c.info.FontColor) << c.nom;
    EXPECT_EQ(relu.BkgColor, c.info.BkgColor) << c.nom;
    EXPECT_EQ(relu.HintCommentaire, c.titre) << c.nom;
  }
  EXPECT_EQ(GlyphVersHTML(C_icon_lock, clBlue, QString(), 8, QString()),
            u"<orvafont orvacode=\""_qs + cadenas + u"\" style=\"font-size: 8pt;color: Blue; \" />"_qs);

  // Values that give nothing leave the descriptor as it was.
  TypeInfoChar info = avecMarque;
  // Attribute names and superposition names are case-sensitive, and the latter need their full
  // prefix: fslock and Lock are both refused. So are an unknown colour, an unsupported alignment
  // and an unknown attribute. An empty style, on the other hand, is accepted, as the simple case
  // above shows.
  const std::pair<const char16_t*, const char16_t*> refuses[] = {{u"orvacode", u""},
                                                                 {u"orvasup", u"fslock"},
                                                                 {u"orvasup", u"Lock"},
                                                                 {u"orvasupclr", u"red"},
                                                                 {u"style", u"color: nimporte"},
                                                                 {u"style", u"vertical-align: middle"},
                                                                 {u"href", u"x"},
                                                                 {u"ORVACODE", u"a"}};
  for (const auto& [nom, valeur] : refuses) {
    EXPECT_FALSE(LireAttributInfoChar(info, nom, valeur)) << QString::fromUtf16(nom).toStdString();
    // The same descriptor goes through the whole loop, so a partial change made by any refused
    // value would show here.
    EXPECT_TRUE(info == avecMarque);
  }
  EXPECT_TRUE(LireAttributInfoChar(info, u"orvasupclr", u"fcBaseColor"));
  EXPECT_EQ(info.SuperposClr, fcBaseColor);
  // Round trip over every superposition value: each one's name must lead back to the same number,
  // which also means that no two share a name.
  for (int32_t s = 0; s < kNombreSuperpositions; ++s) {
    TypeOrvaFontSuperposition lue = fsNone;
    EXPECT_TRUE(SuperpositionDeNom(NomSuperposition(static_cast<TypeOrvaFontSuperposition>(s)), lue));
    EXPECT_EQ(lue, s);
  }
  EXPECT_EQ(NomSuperposition(fsPartage), u"fsPartage"_qs);
  EXPECT_EQ(NomCouleurSuperposition(fcGrayed), u"fcGrayed"_qs);
}

TEST(CssHtml, GlyphesEnImages) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  // An uninitialised descriptor gives no image at all and, in the HTML form, an empty string.
  EXPECT_EQ(RendreInfoCharEnPNG(QSize(16, 16), TypeInfoChar(), true, clNone), nullptr);
  EXPECT_EQ(HTMLInfoChar(16, TypeInfoChar(), clNone), QString());

  const TypeInfoChar cadenas = TypeInfoChar::CreateBasic(C_icon_lock, clNone, efsNormal, rNormal);
  const auto png = RendreInfoCharEnPNG(QSize(20, 20), cadenas, true, clRed);
  ASSERT_NE(png, nullptr);
  // The requested size is an upper bound; the image may be narrower than 20 pixels.
  EXPECT_LE(png->Largeur(), 20);
  EXPECT_EQ(qAlpha(png->Image().pixel(0, 0)), 0) << "white made transparent";
  int32_t rouges = 0;
  for (int32_t y = 0; y < png->Hauteur(); ++y)
    for (int32_t x = 0; x < png->Largeur(); ++x) rouges += png->Image().pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
  EXPECT_GT(rouges, 10) << "the glyph takes the colour when it has none";
  const auto opaque = RendreInfoCharEnPNG(QSize(20, 20), cadenas, false, clRed);
  // With the transparency flag off, the corner keeps the white background.
  EXPECT_EQ(opaque->Image().pixelColor(0, 0), QColor(Qt::white));

  const QString html = HTMLInfoChar(20, cadenas, clRed);
  EXPECT_TRUE(html.startsWith(u"<img  src=\"data:image/png;base64,"_qs)) << html.left(60).toStdString();
  // The single size of 20 must give the same image dimensions as the 20 x 20 box used above.
  EXPECT_EQ(QImage::fromData(SourceDeLImage(html).second, "PNG").size(), png->Image().size());
}

}  // namespace
}  // namespace orvane
