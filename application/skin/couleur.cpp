/*
 * Converts colours to text and back through one table, searched from the top in both directions. A
 * value without a name is written as "$" and hexadecimal digits, a form that the reading side
 * turns back into the same value.
 */
#include "application/skin/couleur.h"

#include <iterator>

namespace orvane {

namespace {

struct TNomCouleur {
  TColor Couleur;
  const char16_t* Nom;
};

// The named colours in the order of their lookup.
constexpr TNomCouleur kNomsCouleurs[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

}  // namespace

// The cast to unsigned keeps a minus sign out of the digits: system number 25 has no name and its
// value is negative as a TColor, yet it gives "$FF000019". The theme reader recognises that
// unnamed number by the missing "cl" prefix.
QString ColorToString(TColor couleur) {
  for (const TNomCouleur& nom : kNomsCouleurs)
    if (nom.Couleur == couleur) return QString::fromUtf16(nom.Nom);
  return u'$' + QString::number(static_cast<uint32_t>(couleur), 16).toUpper().rightJustified(8, u'0');
}

// Names are tried first, whatever their case, then "$" hexadecimal, then decimal.
std::optional<TColor> StringToColor(const QString& texte) {
  for (const TNomCouleur& nom : kNomsCouleurs)
    if (texte.compare(QString::fromUtf16(nom.Nom), Qt::CaseInsensitive) == 0) return nom.Couleur;
  bool ok = false;
  if (texte.startsWith(u'$')) {
    // Read as unsigned so that the high byte 0xFF fits: "$FF000005" gives clWindow. More than 32
    // bits makes the conversion fail and gives no colour.
    const uint32_t valeur = QStringView(texte).mid(1).toUInt(&ok, 16);
    if (ok && texte.size() > 1) return static_cast<TColor>(valeur);
    return std::nullopt;
  }
  // Decimal text is signed, as TColor is: "-16777211" is clWindow, while its unsigned form
  // 4278190085 overflows and gives no colour.
  const int32_t valeur = texte.toInt(&ok, 10);
  if (ok) return valeur;
  return std::nullopt;
}

}  // namespace orvane
