#include "ui/drawing/css_html.h"

#include "foundation/text/texte_html.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"

#include <QBuffer>

#include <QStringList>

namespace orvane {

QString CouleurVersCSS(TColor couleur) {
  if (couleur == clNone) return u"white"_qs;
  const QColor qt = CouleurQt(couleur);
  return u'#' + QString::number(qt.rgb() & 0xFFFFFFu, 16).rightJustified(6, u'0');
}

QString CtrlColorsVersCSS(TColor fond, TColor texte, TColor bordure) {
  QString resultat;
  if (fond != clNone) resultat += u"background-color: %1;"_qs.arg(CouleurVersCSS(fond));
  if (texte != clNone) resultat += u"color: %1;"_qs.arg(CouleurVersCSS(texte));
  if (bordure != clNone) resultat += u"border: 1px %1 solid;"_qs.arg(CouleurVersCSS(bordure));
  return resultat;
}

QString StylePoliceVersCSS(TFontStyles styles) {
  if (styles == 0) return u"text-decoration:none; font-weight: normal; font-style: normal;"_qs;
  QStringList declarations;
  declarations << ((styles & fsBold) ? u"font-weight:bold;"_qs : u"font-weight:normal;"_qs);
  if (styles & fsItalic) declarations << u"font-style:italic;"_qs;
  if (styles & fsUnderline) declarations << u"text-decoration:underline;"_qs;
  if (styles & fsStrikeOut) declarations << u"text-decoration:line-through;"_qs;
  return declarations.join(u' ');
}

static_assert(haLeft == kAlignementGauche && haRight == kAlignementDroite && haCenter == kAlignementCentre);

QString NomAlignementCSS(TypeHAlignment alignement) {
  static constexpr const char16_t* kNoms[] = {u"left", u"right", u"center", u"justify", u"inherit"};
  return QString::fromUtf16(kNoms[alignement <= haInherit ? alignement : haInherit]);
}

namespace {

QString SourcePNG(const QImage& image) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return u"data:image/png;base64,"_qs + QString::fromLatin1(octets.toBase64());
}

}  // namespace

QString GraphicVersHTMLImg(const TGraphic* image, const QMargins& marges, const QString& titre, const QString& id) {
  if (!image || image->Vide()) return QString();
  QImage pixels = image->Image();
  if (const auto* png = dynamic_cast<const TOvPngImage*>(image);
      png && png->Upscaled() && !png->NomRessource().isEmpty())
    if (const auto clone = png->CloneNoDPI(); clone && !clone->Vide()) pixels = clone->Image();
  QString element = u"<img "_qs;
  if (!id.isEmpty()) element += u"id=\""_qs + EchapperHTML(id) + u"\" "_qs;
  if (!titre.isEmpty()) element += u"title=\""_qs + EchapperHTML(titre) + u"\" "_qs;
  if (!marges.isNull())
    element += u"style=\"margin: %1px %2px %3px %4px;\" "_qs.arg(marges.top())
                   .arg(marges.right())
                   .arg(marges.bottom())
                   .arg(marges.left());
  return element + u"src=\""_qs + SourcePNG(pixels) + u"\"/>"_qs;
}

QString GlypheVersHTML(const TypeInfoChar& glyphe, int32_t taille, TColor couleur) {
  const std::unique_ptr<TOvPngImage> image = RendreInfoCharEnPNG(QSize(taille, taille), glyphe, true, couleur);
  if (!image || image->Vide()) return QString();
  return u"<%1 %2 %3/>"_qs.arg(u"img"_qs, u"src=\""_qs + SourcePNG(image->Image()) + u'"',
                               u"width=\"%1\" height=\"%2\""_qs.arg(image->Largeur()).arg(image->Hauteur()));
}

}  // namespace orvane
