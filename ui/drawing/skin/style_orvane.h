// The look of the skinned toolkit: Qt's Fusion style behind a proxy that
// answers the system metrics of the active theme, and the palette that the
// theme's description sets. The skin manager activates a theme at start-up
// (application/skin/description_theme.h); the toolkit then installs this style
// and palette on the application. No style sheets: they would override the
// controls' own painting.
//
//   AppliquerThemeQt(ThemeActif());   // what the activation does
//
// Main thread only.
#pragma once

#include "application/skin/description_theme.h"

#include <QPalette>
#include <QProxyStyle>

namespace orvane {

class TStyleOrvane : public QProxyStyle {
 public:
  TStyleOrvane();
  // Scroll-bar extent and indicator sizes from the theme's metrics, at the
  // widget's resolution (in device-independent pixels).
  int pixelMetric(PixelMetric metrique, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  // The theme's palette.
  QPalette standardPalette() const override;
  // A password field's masking character: its property kProprieteCaractereMasque.
  int styleHint(StyleHint indice, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* retour = nullptr) const override;
};

// The property of a line edit that holds its masking character (a QChar).
inline constexpr char kProprieteCaractereMasque[] = "CaractereMasque";

// The palette of a theme: each role from the matching system colour.
QPalette PaletteTheme(const TDescriptionTheme& theme);
// Installs TStyleOrvane (once) and the theme's palette on the application;
// nothing without a QApplication.
void AppliquerThemeQt(const TDescriptionTheme& theme);

}  // namespace orvane
