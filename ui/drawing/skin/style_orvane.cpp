/*
 * Translates a theme's description into what Qt asks of a style. AppliquerThemeQt puts the proxy
 * style and the palette on the application; from then on Qt calls the style's overrides, which
 * answer a few metrics and hints and leave the rest to Fusion. PaletteTheme builds the colours
 * both for that call and for standardPalette, which looks up the active theme each time.
 */
#include "ui/drawing/skin/style_orvane.h"

#include "ui/drawing/skin/metriques_systeme.h"

#include <QApplication>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>

namespace orvane {

namespace {

// The theme's value is read as a QRgb, with red in bits 16 to 23, unlike a TColor, whose red is
// the low byte.
QColor Systeme(const TDescriptionTheme& theme, TColor couleur) {
  return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | theme.CouleurSysteme(couleur)));
}

}  // namespace

TStyleOrvane::TStyleOrvane() : QProxyStyle(QStyleFactory::create(u"Fusion"_qs)) {}

int TStyleOrvane::pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const {
  const int32_t dpi = CurrentPPI(widget);
  switch (metrique) {
    case PM_ScrollBarExtent: return MetriqueSysteme(SM_CXVSCROLL, dpi);
    // The four indicator sizes share one metric, which keeps check boxes and radio buttons square.
    case PM_IndicatorHeight:
    case PM_IndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_ExclusiveIndicatorWidth: return MetriqueSysteme(SM_CYMENUCHECK, dpi);
    default: return QProxyStyle::pixelMetric(metrique, option, widget);
  }
}

QPalette TStyleOrvane::standardPalette() const { return PaletteTheme(ThemeActif()); }

int TStyleOrvane::styleHint(StyleHint indice, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* retour) const {
  if (indice == SH_LineEdit_PasswordCharacter && widget) {
    const QVariant caractere = widget->property(kProprieteCaractereMasque);
    // A property that is unset or holds a null character falls through to Fusion's own mask; '*'
    // gives 42, its code.
    if (caractere.isValid() && !caractere.value<QChar>().isNull()) return caractere.value<QChar>().unicode();
  }
  return QProxyStyle::styleHint(indice, option, widget, retour);
}

QPalette PaletteTheme(const TDescriptionTheme& theme) {
  QPalette palette;
  const struct {
    QPalette::ColorRole Role;
    TColor Couleur;
  } roles[] = {
      {QPalette::Window, clBtnFace},
      {QPalette::WindowText, clWindowText},
      {QPalette::Base, clWindow},
      {QPalette::AlternateBase, cl3DLight},
      {QPalette::ToolTipBase, clInfoBk},
      {QPalette::ToolTipText, clInfoText},
      {QPalette::PlaceholderText, clGrayText},
      {QPalette::Text, clWindowText},
      {QPalette::Button, clBtnFace},
      {QPalette::ButtonText, clBtnText},
      {QPalette::BrightText, clHighlightText},
      {QPalette::Light, clBtnHighlight},
      {QPalette::Midlight, cl3DLight},
      {QPalette::Mid, clBtnShadow},
      {QPalette::Dark, clBtnShadow},
      {QPalette::Shadow, cl3DDkShadow},
      {QPalette::Highlight, clHighlight},
      {QPalette::HighlightedText, clHighlightText},
      {QPalette::Link, clHotLight},
      {QPalette::LinkVisited, clHotLight},
  };
  for (const auto& r : roles) palette.setColor(r.Role, Systeme(theme, r.Couleur));
  // Must follow the loop: setColor without a group writes all the groups, and would overwrite the
  // grey of disabled text.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, Systeme(theme, clGrayText));
  return palette;
}

void AppliquerThemeQt(const TDescriptionTheme& theme) {
  // Widget styles need a QApplication; a plain QCoreApplication, or none, ends here.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // The application takes ownership of the style. Later calls keep the installed one and change
  // the palette alone.
  if (!dynamic_cast<TStyleOrvane*>(QApplication::style())) QApplication::setStyle(new TStyleOrvane);
  QApplication::setPalette(PaletteTheme(theme));
}

}  // namespace orvane
