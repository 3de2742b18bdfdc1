#include "ui/drawing/css_html.h"

#include "ui/drawing/couleurs_skin.h"

#include <QStringList>

namespace orvane {

QString CouleurVersCSS(TColor couleur) {
  if (couleur == clNone) return u"white"_qs;
  const QColor qt = CouleurQt(couleur);
  return u'#' + QString::number(qt.rgb() & 0xFFFFFFu, 16).rightJustified(6, u'0').toUpper();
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

}  // namespace orvane
