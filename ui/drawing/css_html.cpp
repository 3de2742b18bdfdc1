/*
 * Converts colours, font styles, margins, images and font glyphs to HTML and CSS text, and reads
 * colours and glyph attributes back. Both directions of the colour work share one keyword table,
 * and both directions of the overlay work share two name tables, so what is written can be read
 * again. The larger writers are built from the smaller ones: a glyph tag wraps its attribute
 * string, which in turn calls the colour writer. Readers report failure by returning false. The
 * tables are constant and the functions keep no state between calls.
 */
#include "ui/drawing/css_html.h"

#include "foundation/text/echappements.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"

#include <QBuffer>
#include <QImageWriter>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace orvane {

// The order matters for writing: CouleurVersCSS takes the first entry that has the value, so
// 0x00FFFF comes out as Aqua rather than Cyan, 0xFF00FF as Fuchsia and 0x808080 as Gray. Reading
// looks up the name instead, so both spellings of a duplicate are accepted.
const std::array<TypeMotCleCouleur, 147> kMotsClesCouleurs = {{
    {u"aliceblue", 0xF0F8FF},
    {u"antiquewhite", 0xFAEBD7},
    {u"aqua", 0x00FFFF},
    {u"aquamarine", 0x7FFFD4},
    {u"azure", 0xF0FFFF},
    {u"beige", 0xF5F5DC},
    {u"bisque", 0xFFE4C4},
    {u"black", 0x000000},
    {u"blanchedalmond", 0xFFEBCD},
    {u"blue", 0x0000FF},
    {u"blueviolet", 0x8A2BE2},
    {u"brown", 0xA52A2A},
    {u"burlywood", 0xDEB887},
    {u"cadetblue", 0x5F9EA0},
    {u"chartreuse", 0x7FFF00},
    {u"chocolate", 0xD2691E},
    {u"coral", 0xFF7F50},
    {u"cornflowerblue", 0x6495ED},
    {u"cornsilk", 0xFFF8DC},
    {u"crimson", 0xDC143C},
    {u"cyan", 0x00FFFF},
    {u"darkblue", 0x00008B},
    {u"darkcyan", 0x008B8B},
    {u"darkgoldenrod", 0xB8860B},
    {u"darkgray", 0xA9A9A9},
    {u"darkgreen", 0x006400},
    {u"darkgrey", 0xA9A9A9},
    {u"darkkhaki", 0xBDB76B},
    {u"darkmagenta", 0x8B008B},
    {u"darkolivegreen", 0x556B2F},
    {u"darkorange", 0xFF8C00},
    {u"darkorchid", 0x9932CC},
    {u"darkred", 0x8B0000},
    {u"darksalmon", 0xE9967A},
    {u"darkseagreen", 0x8FBC8F},
    {u"darkslateblue", 0x483D8B},
    {u"darkslategray", 0x2F4F4F},
    {u"darkslategrey", 0x2F4F4F},
    {u"darkturquoise", 0x00CED1},
    {u"darkviolet", 0x9400D3},
    {u"deeppink", 0xFF1493},
    {u"deepskyblue", 0x00BFFF},
    {u"dimgray", 0x696969},
    {u"dimgrey", 0x696969},
    {u"dodgerblue", 0x1E90FF},
    {u"firebrick", 0xB22222},
    {u"floralwhite", 0xFFFAF0},
    {u"forestgreen", 0x228B22},
    {u"fuchsia", 0xFF00FF},
    {u"gainsboro", 0xDCDCDC},
    {u"ghostwhite", 0xF8F8FF},
    {u"gold", 0xFFD700},
    {u"goldenrod", 0xDAA520},
    {u"gray", 0x808080},
    {u"green", 0x008000},
    {u"greenyellow", 0xADFF2F},
    {u"grey", 0x808080},
    {u"honeydew", 0xF0FFF0},
    {u"hotpink", 0xFF69B4},
    {u"indianred", 0xCD5C5C},
    {u"indigo", 0x4B0082},
    {u"ivory", 0xFFFFF0},
    {u"khaki", 0xF0E68C},
    {u"lavender", 0xE6E6FA},
    {u"lavenderblush", 0xFFF0F5},
    {u"lawngreen", 0x7CFC00},
    {u"lemonchiffon", 0xFFFACD},
    {u"lightblue", 0xADD8E6},
    {u"lightcoral", 0xF08080},
    {u"lightcyan", 0xE0FFFF},
    {u"lightgoldenrodyellow", 0xFAFAD2},
    {u"lightgray", 0xD3D3D3},
    {u"lightgreen", 0x90EE90},
    {u"lightgrey", 0xD3D3D3},
    {u"lightpink", 0xFFB6C1},
    {u"lightsalmon", 0xFFA07A},
    {u"lightseagreen", 0x20B2AA},
    {u"lightskyblue", 0x87CEFA},
    {u"lightslategray", 0x778899},
    {u"lightslategrey", 0x778899},
    {u"lightsteelblue", 0xB0C4DE},
    {u"lightyellow", 0xFFFFE0},
    {u"lime", 0x00FF00},
    {u"limegreen", 0x32CD32},
    {u"linen", 0xFAF0E6},
    {u"magenta", 0xFF00FF},
    {u"maroon", 0x800000},
    {u"mediumaquamarine", 0x66CDAA},
    {u"mediumblue", 0x0000CD},
    {u"mediumorchid", 0xBA55D3},
    {u"mediumpurple", 0x9370DB},
    {u"mediumseagreen", 0x3CB371},
    {u"mediumslateblue", 0x7B68EE},
    {u"mediumspringgreen", 0x00FA9A},
    {u"mediumturquoise", 0x48D1CC},
    {u"mediumvioletred", 0xC71585},
    {u"midnightblue", 0x191970},
    {u"mintcream", 0xF5FFFA},
    {u"mistyrose", 0xFFE4E1},
    {u"moccasin", 0xFFE4B5},
    {u"navajowhite", 0xFFDEAD},
    {u"navy", 0x000080},
    {u"oldlace", 0xFDF5E6},
    {u"olive", 0x808000},
    {u"olivedrab", 0x6B8E23},
    {u"orange", 0xFFA500},
    {u"orangered", 0xFF4500},
    {u"orchid", 0xDA70D6},
    {u"palegoldenrod", 0xEEE8AA},
    {u"palegreen", 0x98FB98},
    {u"paleturquoise", 0xAFEEEE},
    {u"palevioletred", 0xDB7093},
    {u"papayawhip", 0xFFEFD5},
    {u"peachpuff", 0xFFDAB9},
    {u"peru", 0xCD853F},
    {u"pink", 0xFFC0CB},
    {u"plum", 0xDDA0DD},
    {u"powderblue", 0xB0E0E6},
    {u"purple", 0x800080},
    {u"red", 0xFF0000},
    {u"rosybrown", 0xBC8F8F},
    {u"royalblue", 0x4169E1},
    {u"saddlebrown", 0x8B4513},
    {u"salmon", 0xFA8072},
    {u"sandybrown", 0xF4A460},
    {u"seagreen", 0x2E8B57},
    {u"seashell", 0xFFF5EE},
    {u"sienna", 0xA0522D},
    {u"silver", 0xC0C0C0},
    {u"skyblue", 0x87CEEB},
    {u"slateblue", 0x6A5ACD},
    {u"slategray", 0x708090},
    {u"slategrey", 0x708090},
    {u"snow", 0xFFFAFA},
    {u"springgreen", 0x00FF7F},
    {u"steelblue", 0x4682B4},
    {u"tan", 0xD2B48C},
    {u"teal", 0x008080},
    {u"thistle", 0xD8BFD8},
    {u"tomato", 0xFF6347},
    {u"turquoise", 0x40E0D0},
    {u"violet", 0xEE82EE},
    {u"wheat", 0xF5DEB3},
    {u"white", 0xFFFFFF},
    {u"whitesmoke", 0xF5F5F5},
    {u"yellow", 0xFFFF00},
    {u"yellowgreen", 0x9ACD32},
}};

// clNone is written as white, so a caller that wants no declaration for it must test before
// calling, as CtrlColorsVersCSS does. A value found in the table gives its name with a capital,
// 0x008000 giving Green; another value gives six digits, 0x123456 giving #123456.
QString CouleurVersCSS(TColor couleur) {
  if (couleur == clNone) return u"white"_qs;
  // QColor::rgb() sets the alpha byte to 0xFF; without the mask no value would equal the 24-bit
  // entries of the table.
  const uint32_t rgb = CouleurQt(couleur).rgb() & 0xFFFFFFu;
  for (const TypeMotCleCouleur& mot : kMotsClesCouleurs) {
    if (mot.Rgb != rgb) continue;
    const QString nom = QString::fromUtf16(mot.Nom);
    return nom.left(1).toUpper() + nom.mid(1);
  }
  // QString::number drops leading zeros, so 0x00000A gives only A; the padding makes it #00000A.
  return u'#' + QString::number(rgb, 16).toUpper().rightJustified(6, u'0');
}

namespace {

// The value of hexadecimal digits; false for none, another character or
// more than 8 digits.
bool LireHexa(QStringView chiffres, uint32_t& valeur) {
  // Eight hexadecimal digits fill the 32 bits of the result. On any failure valeur keeps what it
  // held.
  if (chiffres.isEmpty() || chiffres.size() > 8) return false;
  // toUInt alone would be too lenient, as it also takes a sign, surrounding spaces and, in base
  // 16, a 0x prefix. Testing for ASCII first keeps the argument of isxdigit within the range it
  // accepts.
  for (const QChar c : chiffres)
    if (c.unicode() >= 128 || !std::isxdigit(c.unicode())) return false;
  bool ok = false;
  const uint32_t v = chiffres.toUInt(&ok, 16);
  if (ok) valeur = v;
  return ok;
}

// "#" digits: the short forms (RGB, RGBA) doubled digit by digit, the alpha
// of RGBA and RRGGBBAA dropped.
bool LireCouleurHexa(QStringView chiffres, uint32_t& rgb) {
  // Only the length selects the form: F80 and F80C both become FF8800, and FF8800CC becomes
  // FF8800. A length of 0, 1, 2, 5, 7 or more than 8 is refused.
  QString longs;
  if (chiffres.size() == 3 || chiffres.size() == 4)
    for (const QChar c : chiffres.left(3)) longs += QString(2, c);
  else if (chiffres.size() == 6 || chiffres.size() == 8)
    longs = chiffres.left(6).toString();
  else
    return false;
  // The characters themselves are checked only here, after the doubling, so G00 is refused at this
  // point.
  return LireHexa(longs, rgb);
}

// A decimal number (at most 0xFFFFFFFF) or "$" and hexadecimal digits.
bool LireNombre(QStringView texte, uint32_t& valeur) {
  // This form may return a full 32-bit value; LireCouleurCSS removes the top byte.
  if (texte.startsWith(u'$')) return LireHexa(texte.mid(1), valeur);
  // Ten digits are enough for 4294967295, the largest value accepted. The limit also keeps v below
  // ten thousand million, so the 64-bit sum cannot overflow and the range test can wait until
  // after the loop.
  if (texte.isEmpty() || texte.size() > 10) return false;
  uint64_t v = 0;
  for (const QChar c : texte) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c.unicode() - u'0');
  }
  if (v > 0xFFFFFFFFu) return false;
  valeur = static_cast<uint32_t>(v);
  return true;
}

// The first three runs of decimal digits after the start; missing ones 0.
// A run is capped, so that any text gives bounded numbers.
std::array<uint32_t, 3> TroisNombres(QStringView texte) {
  // Everything that is not a digit only separates the runs, brackets, commas and per cent signs
  // alike: (10, 20%, 30) gives 10, 20, 30 and (7) gives 7, 0, 0.
  std::array<uint32_t, 3> nombres{0, 0, 0};
  size_t lu = 0;
  bool dansNombre = false;
  for (const QChar c : texte) {
    if (c >= u'0' && c <= u'9') {
      // A fourth run ends the scan, which is how the alpha of rgba and hsla is left out. The test
      // has to come before lu grows, or nombres[lu - 1] would fall outside the array.
      if (!dansNombre && lu == nombres.size()) break;
      if (!dansNombre) ++lu;
      dansNombre = true;
      // With the cap at 100,000,000 the next step reaches at most 1,000,000,009, which still fits
      // in 32 bits.
      nombres[lu - 1] = std::min<uint32_t>(nombres[lu - 1] * 10 + (c.unicode() - u'0'), 100'000'000u);
    } else {
      dansNombre = false;
    }
  }
  return nombres;
}

// Hue in degrees (taken modulo 360), saturation and lightness in per cent
// (at most 100), as 0xRRGGBB.
uint32_t RgbDeHsl(uint32_t teinte, uint32_t saturation, uint32_t luminosite) {
  // The three inputs are brought to the range 0 to 1; the hue stays below 1 because of the modulo,
  // so 360 degrees is the same as 0.
  const double h = (teinte % 360) / 360.0;
  const double s = std::min<uint32_t>(saturation, 100) / 100.0;
  const double l = std::min<uint32_t>(luminosite, 100) / 100.0;
  // q and p are the highest and lowest values a channel can take. A saturation of 0 makes both
  // equal to l, which gives a grey whatever the hue.
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  // t is the place of a channel on the hue circle, counted in turns. Over one turn the channel
  // climbs from p to q, stays at q until one half, falls back to p at two thirds and stays there.
  const auto composante = [&](double t) {
    // The callers shift the hue by a third of a turn at most, so a single turn added or removed is
    // enough to bring t back in range.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    double v = p;
    if (t < 1.0 / 6)
      v = p + (q - p) * 6 * t;
    else if (t < 0.5)
      v = q;
    else if (t < 2.0 / 3)
      v = p + (q - p) * (2.0 / 3 - t) * 6;
    // The clamp absorbs rounding errors of the floating-point steps, so that the result stays
    // within one byte and cannot disturb its neighbours in the shifts below.
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  // Red is a third of a turn ahead of the hue and blue a third behind. For 120, 100, 50: h is 1/3,
  // q is 1 and p is 0; green at 1/3 takes q, red at 2/3 and blue at 0 take p, hence 0x00FF00.
  return composante(h + 1.0 / 3) << 16 | composante(h) << 8 | composante(h - 1.0 / 3);
}

}  // namespace

// The text is not trimmed here, so the caller removes surrounding spaces. couleur is assigned in
// every case: after a false return it holds defaut. As defaut is passed by value, the same
// variable may serve as both arguments, which LireAttributInfoChar uses to keep the current
// colour.
bool LireCouleurCSS(QStringView texte, TColor& couleur, TColor defaut) {
  couleur = defaut;
  const QStringView valeur = texte;
  uint32_t rgb = 0;
  const qsizetype parenthese = valeur.indexOf(u'(');
  // Without a bracket the value is a hexadecimal form, a keyword or a number, tried in that order.
  if (parenthese < 0) {
    bool lu = false;
    // An x is accepted in place of the #. No keyword of the table starts with x, so testing the
    // prefix first hides none of them.
    if (valeur.startsWith(u'#') || valeur.startsWith(u'x') || valeur.startsWith(u'X')) {
      lu = LireCouleurHexa(valeur.mid(1), rgb);
    } else {
      const auto mot = std::find_if(
          kMotsClesCouleurs.begin(), kMotsClesCouleurs.end(),
          [&](const TypeMotCleCouleur& m) { return valeur.compare(QStringView(m.Nom), Qt::CaseInsensitive) == 0; });
      if (mot != kMotsClesCouleurs.end()) {
        rgb = mot->Rgb;
        lu = true;
      } else {
        // Bare digits are decimal: 255 is read as 0x0000FF, a blue. An empty value also ends up
        // here and is refused.
        lu = LireNombre(valeur, rgb);
      }
    }
    if (!lu) return false;
    // LireNombre can return 32 bits; only the low 24 are a colour.
    couleur = CouleurRGB(rgb & 0xFFFFFFu);
    return true;
  }
  // A function name takes at least three characters before its "(".
  if (parenthese < 3) return false;
  // The search ignores case and also finds the start of rgba. Reading resumes after the three
  // letters, and the a and the bracket that may follow are skipped because they are not digits.
  if (const qsizetype f = valeur.indexOf(u"rgb", 0, Qt::CaseInsensitive); f >= 0) {
    const auto n = TroisNombres(valeur.mid(f + 3));
    rgb = (n[0] & 0xFF) << 16 | (n[1] & 0xFF) << 8 | (n[2] & 0xFF);
  } else if (const qsizetype g = valeur.indexOf(u"hsl", 0, Qt::CaseInsensitive); g >= 0) {
    const auto n = TroisNombres(valeur.mid(g + 3));
    rgb = RgbDeHsl(n[0], n[1], n[2]);
  } else {
    return false;
  }
  couleur = CouleurRGB(rgb);
  return true;
}

QString StylePoliceVersCSS(TFontStyles styles) {
  // No style at all is written as an explicit reset of the three properties, so the text does not
  // take the weight or slant of its surroundings.
  if (styles == 0) return u"text-decoration:none; font-weight: normal; font-style: normal;"_qs;
  QStringList declarations;
  // From here the weight is stated in both cases, the other properties only when set: bold with
  // italic gives font-weight:bold; font-style:italic;
  declarations << ((styles & fsBold) ? u"font-weight:bold;"_qs : u"font-weight:normal;"_qs);
  if (styles & fsItalic) declarations << u"font-style:italic;"_qs;
  if (styles & fsUnderline) declarations << u"text-decoration:underline;"_qs;
  if (styles & fsStrikeOut) declarations << u"text-decoration:line-through;"_qs;
  return declarations.join(u' ');
}

QString CtrlColorsVersCSS(const TCtrlColors& couleurs) {
  // Each colour equal to clNone is left out, since CouleurVersCSS would otherwise turn it into
  // white. With all three at clNone the result is empty.
  QString resultat;
  if (couleurs.Client != clNone) resultat += u"color: "_qs + CouleurVersCSS(couleurs.Client) + u';';
  if (couleurs.Police != clNone) resultat += u"background-color: "_qs + CouleurVersCSS(couleurs.Police) + u';';
  if (couleurs.Bordure != clNone) resultat += u"border: 1px "_qs + CouleurVersCSS(couleurs.Bordure) + u" solid;"_qs;
  return resultat;
}

// These are the colours for which CtrlColorsVersCSS writes nothing and TexteEnSpanCouleurs adds no
// span.
TCtrlColors CtrlColorsVides() { return TCtrlColors::CreateMulti(clNone, clNone, clNone); }

QString TexteEnSpanCouleurs(const QString& texte, const TCtrlColors& couleurs, const QString& attributs) {
  if (couleurs.Police == clNone && couleurs.Client == clNone && couleurs.Bordure == clNone) return texte;
  // texte and attributs are inserted as they are, so both must already be valid HTML; attributs
  // may be empty.
  return u"<span "_qs + attributs + u" style=\""_qs + CtrlColorsVersCSS(couleurs) + u"\">"_qs + texte + u"</span>"_qs;
}

QString MargesVersCSS(const QMargins& marges, bool entourer) {
  // Margins that are all 0 give nothing at all, not even an empty style attribute.
  if (marges.isNull()) return QString();
  // CSS lists the sides clockwise from the top, while QMargins is built from the left: QMargins(1,
  // 2, 3, 4) gives margin: 2px 3px 4px 1px;
  const QString declaration =
      u"margin: %1px %2px %3px %4px;"_qs.arg(marges.top()).arg(marges.right()).arg(marges.bottom()).arg(marges.left());
  return entourer ? u"style=\""_qs + declaration + u'"' : declaration;
}

// Stops the build if the two sets of alignment constants no longer agree on these three values.
static_assert(haLeft == kAlignementGauche && haRight == kAlignementDroite && haCenter == kAlignementCentre);

QString NomAlignementCSS(TypeHAlignment alignement) {
  // Indexed by the value of the enumeration, so the names must stay in its order; a value beyond
  // haInherit is written as inherit instead of reading past the table.
  static constexpr const char16_t* kNoms[] = {u"left", u"right", u"center", u"justify", u"inherit"};
  return QString::fromUtf16(kNoms[alignement <= haInherit ? alignement : haInherit]);
}

QString DonneesVersHTMLImg(const QString& base64, TypeImageHTML genre, const QMargins& marges, const QString& titre,
                           const QString& id) {
  // Identifier and title are escaped because they stand between quotes; an empty one leaves out
  // its whole attribute. Each carries its own trailing space, so the pieces can simply be joined.
  const QString attributId = id.isEmpty() ? QString() : u"id=\""_qs + EchapperHTML(id) + u"\" "_qs;
  const QString attributTitre = titre.isEmpty() ? QString() : u"title=\""_qs + EchapperHTML(titre) + u"\" "_qs;
  // A kind outside the table falls back to the PNG prefix. The prefix is not checked against the
  // data, so genre must describe what base64 really holds.
  const auto prefixe = QString::fromUtf16(kPrefixesDonneesImage[genre < kPrefixesDonneesImage.size() ? genre : tihPng]);
  return u"<img "_qs + attributId + attributTitre + MargesVersCSS(marges, true) + u" src=\""_qs + prefixe + base64 +
         u"\"/>"_qs;
}

QString GraphicVersHTMLImg(const TGraphic* image, TypeImageHTML genre, const QMargins& marges, const QString& titre,
                           const QString& id) {
  // An absent, empty or zero-sized image gives an empty string, not an img tag without content.
  if (!image || image->Vide() || image->Largeur() <= 0 || image->Hauteur() <= 0) return QString();
  QImage pixels = image->Image();
  // A PNG marked as upscaled that has a resource name is written from the image of CloneNoDPI()
  // instead of its current pixels. If no usable clone comes back, the current pixels are kept.
  if (const auto* png = dynamic_cast<const TOvPngImage*>(image);
      png && png->Upscaled() && !png->NomRessource().isEmpty())
    if (const auto clone = png->CloneNoDPI(); clone && !clone->Vide()) pixels = clone->Image();
  // Indexed by genre and sized by the table of prefixes, so both tables must keep the same order.
  // A null entry is a kind that is not encoded here and is replaced by PNG below.
  static constexpr std::array<const char*, kPrefixesDonneesImage.size()> kFormats = {"PNG", "JPEG",  nullptr, "TIFF",
                                                                                     "BMP", nullptr, nullptr};
  const char* format = genre < kFormats.size() ? kFormats[genre] : nullptr;
  // Qt lists its formats in lower case, hence the toLower(). Which ones can be written depends on
  // the installed plugins, so the test is made at run time.
  if (!format || !QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower())) {
    format = "PNG";
    // The kind has to change along with the format, or the prefix in the tag would announce
    // something other than the bytes that follow.
    genre = tihPng;
  }
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  // An encoding failure is reported like an empty image, by an empty string.
  if (!pixels.save(&tampon, format)) return QString();
  return DonneesVersHTMLImg(OctetsEnBase64EnLignes(octets, 76), genre, marges, titre, id);
}

namespace {

// The position of a name is the value of its enumeration constant, for writing as well as reading.
// A new constant needs its name at the same place: with too few names the array still compiles,
// but ends in null pointers.
constexpr std::array<const char16_t*, kNombreSuperpositions> kNomsSuperpositions = {
    u"fsNone",       u"fsCheckNone",    u"fsCheckPartial", u"fsCheckAll",     u"fsDelete",          u"fsLock",
    u"fsUnlock",     u"fsAsterisk",     u"fsQuestion",     u"fsExclamation",  u"fsExclamationRond", u"fsInformation",
    u"fsMail",       u"fsPJ",           u"fsIndividu",     u"fsNet",          u"fsPastille",        u"fsNePasDeranger",
    u"fsCircle",     u"fsAjouter",      u"fsLien",         u"fsEtoile",       u"fsRepeat",          u"fsRefresh",
    u"fsResizeV",    u"fsResizeH",      u"fsArrowLeft",    u"fsArrowRight",   u"fsArrowUp",         u"fsArrowDown",
    u"fsConfig",     u"fsVS",           u"fsHeure",        u"fsParam",        u"fsAbsent",          u"fsEntreprise",
    u"fsReply",      u"fsEditer",       u"fsLoupe",        u"fsEleve",        u"fsSablier",         u"fsAlternance",
    u"fsPourCent",   u"fsListe",        u"fsCloche",       u"fsLaurier",      u"fsPremierSecours",  u"fsSensInterdit",
    u"fsFicheTVide", u"fsFicheTPleine", u"fsMegaphone",    u"fsJeuExterieur", u"fsBulleVide",       u"fsDeploye",
    u"fsReploye",    u"fsPartage"};
// Follows the same rule of position as the table above, with fcBaseColor as the last value.
constexpr std::array<const char16_t*, fcBaseColor + 1> kNomsCouleursSuperposition = {
    u"fcNone", u"fcRed", u"fcGreen", u"fcBlue", u"fcOrange", u"fcGrayed", u"fcBaseColor"};

template <typename Enumeration, size_t N>
bool ValeurDeNom(const std::array<const char16_t*, N>& noms, QStringView nom, Enumeration& valeur) {
  // The comparison is exact, case included. An unknown name leaves valeur unchanged, so the caller
  // keeps its previous overlay or colour.
  for (size_t i = 0; i < N; ++i) {
    if (nom != QStringView(noms[i])) continue;
    valeur = static_cast<Enumeration>(i);
    return true;
  }
  return false;
}

// The CSS declarations of a style attribute as name and value, trimmed.
std::vector<std::pair<QStringView, QStringView>> Declarations(QStringView style) {
  // The results are views into style and copy nothing: the string behind it must outlive them. For
  // color: red; x; top:1 the pairs are color with red and top with 1.
  std::vector<std::pair<QStringView, QStringView>> resultat;
  for (const QStringView declaration : style.split(u';')) {
    const qsizetype deuxPoints = declaration.indexOf(u':');
    // A piece without a colon, such as the empty one after a final semicolon, is skipped. Only the
    // first colon separates, so a value may contain others.
    if (deuxPoints < 0) continue;
    resultat.emplace_back(declaration.left(deuxPoints).trimmed(), declaration.mid(deuxPoints + 1).trimmed());
  }
  return resultat;
}

}  // namespace

QString NomSuperposition(TypeOrvaFontSuperposition superposition) {
  // An out-of-range value is written as fsNone, which keeps the index inside the table and gives a
  // name that SuperpositionDeNom accepts.
  return QString::fromUtf16(kNomsSuperpositions[superposition < kNombreSuperpositions ? superposition : fsNone]);
}

QString NomCouleurSuperposition(TypeOrvaFontColor couleur) {
  // The last valid value is fcBaseColor itself, hence <= here; anything above is written as
  // fcNone.
  return QString::fromUtf16(kNomsCouleursSuperposition[couleur <= fcBaseColor ? couleur : fcNone]);
}

bool SuperpositionDeNom(QStringView nom, TypeOrvaFontSuperposition& superposition) {
  return ValeurDeNom(kNomsSuperpositions, nom, superposition);
}

bool CouleurSuperpositionDeNom(QStringView nom, TypeOrvaFontColor& couleur) {
  return ValeurDeNom(kNomsCouleursSuperposition, nom, couleur);
}

QString InfoCharVersAttributsHTML(const TypeInfoChar& info, const QString& titre, int32_t taillePoints,
                                  const QString& styleSupplementaire) {
  QString style;
  // A size of 0 or less leaves the font size out. LireAttributInfoChar ignores this property, so
  // the size does not come back when the text is read.
  if (taillePoints > 0) style += u"font-size: %1pt;"_qs.arg(taillePoints);
  if (info.FontColor != clNone) style += u"color: "_qs + CouleurVersCSS(info.FontColor) + u"; "_qs;
  // Only bottom and centre are written; any other alignment adds no declaration. The words are
  // those LireAttributInfoChar looks for.
  if (info.FSupVAlign == kAlignementBas) style += u"vertical-align: bottom;"_qs;
  if (info.FSupVAlign == kAlignementCentre) style += u"vertical-align: center;"_qs;
  if (info.BkgColor != clNone) style += u"background-color: "_qs + CouleurVersCSS(info.BkgColor) + u';';
  // The overlay is given once: a text overlay takes precedence, and the named one is written only
  // when that text is empty and the value is not fsNone.
  QString attributs;
  if (!titre.isEmpty()) attributs += u"title=\""_qs + EchapperHTML(titre) + u"\" "_qs;
  if (!info.FSuperpositionText.isEmpty())
    attributs += u"orvasuptxt=\""_qs + EchapperHTML(info.FSuperpositionText) + u"\" "_qs;
  else if (info.FSuperposition != fsNone)
    attributs += u"orvasup=\""_qs + NomSuperposition(info.FSuperposition) + u"\" "_qs;
  // The style attribute is present even when nothing was put in it. styleSupplementaire comes
  // after the generated declarations, so in a browser it wins over them for the same property.
  return attributs + u"orvacode=\""_qs + EchapperHTML(QString(QChar(info.FCodeChar))) + u"\" style=\""_qs + style +
         EchapperHTML(styleSupplementaire) + u'"';
}

QString InfoCharVersHTML(const TypeInfoChar& info, const QString& titre, int32_t taillePoints,
                         const QString& styleSupplementaire, const QString& attributsSupplementaires) {
  // attributsSupplementaires goes in unescaped and must already be well-formed attributes; the
  // other texts are escaped by the function called here.
  return u"<orvafont "_qs + InfoCharVersAttributsHTML(info, titre, taillePoints, styleSupplementaire) + u' ' +
         attributsSupplementaires + u"/>"_qs;
}

QString GlyphVersHTML(TypeCodeChar code, TColor couleur, const QString& titre, int32_t taillePoints,
                      const QString& styleSupplementaire) {
  // Starts from a basic glyph that has just a code, a colour and the normal size and rotation
  // arguments, then follows the same path as any other glyph.
  return InfoCharVersHTML(TypeInfoChar::CreateBasic(code, couleur, efsNormal, rNormal), titre, taillePoints,
                          styleSupplementaire, QString());
}

// Handles one attribute per call and leaves the other fields of info alone, so a tag is read by
// calling it for each attribute in turn. False means an unknown attribute or a value that cannot
// be read.
bool LireAttributInfoChar(TypeInfoChar& info, QStringView nom, QStringView valeur) {
  // Entities are decoded before the style is split; otherwise the semicolon that ends an entity
  // would be taken for the end of a declaration.
  const QString texte = DesechapperXml(valeur, true);
  if (nom == u"orvacode") {
    // A glyph is a single UTF-16 unit: the first one is taken and the rest ignored. The test is
    // needed because at(0) on an empty string is out of bounds.
    if (texte.isEmpty()) return false;
    info.FCodeChar = texte.at(0).unicode();
    return true;
  }
  if (nom == u"orvasup") return SuperpositionDeNom(texte, info.FSuperposition);
  if (nom == u"orvasupclr") return CouleurSuperpositionDeNom(texte, info.SuperposClr);
  if (nom == u"orvasuptxt") {
    info.FSuperpositionText = texte;
    return true;
  }
  if (nom == u"title") {
    info.HintCommentaire = texte;
    return true;
  }
  if (nom != u"style") return false;
  // The style is applied entirely or not at all by working on a copy. With color: red;
  // vertical-align: middle the second value is refused, and info keeps its former colour too.
  TypeInfoChar lu = info;
  // The pairs are views into texte, which lives until the function returns.
  for (const auto& [propriete, valeurPropriete] : Declarations(texte)) {
    // Properties other than the three tested here are passed over without failing, so a style with
    // extra declarations can still be read.
    if (propriete == u"color") {
      if (!LireCouleurCSS(valeurPropriete, lu.FontColor, lu.FontColor)) return false;
    } else if (propriete == u"background-color") {
      if (!LireCouleurCSS(valeurPropriete, lu.BkgColor, lu.BkgColor)) return false;
    } else if (propriete == u"vertical-align") {
      if (valeurPropriete == u"bottom")
        lu.FSupVAlign = kAlignementBas;
      else if (valeurPropriete == u"center")
        lu.FSupVAlign = kAlignementCentre;
      else if (valeurPropriete == u"top")
        lu.FSupVAlign = kAlignementHaut;
      else
        return false;
    }
  }
  // Reached only when each recognised declaration was read; an empty style also arrives here and
  // changes nothing.
  info = lu;
  return true;
}

}  // namespace orvane
