// The fonts of the skinned look: every skinned window and control sets its
// font through these initialisers, never with a font of its own. A TPolice
// is a font with the colour of its text (and a character set, kept for the
// records that store one). "Arial" is the family of every font; where it is
// missing, Qt's font substitution gives Liberation Sans (metric-compatible).
// The drawn tab strips and the main screen's strip buttons name "Tahoma",
// whose sizes their layouts assume: the metric-compatible faces of Debian's
// fonts-wine, installed for the program when the system has no such face.
//
//   TPolice police;
//   AppliquerPoliceGras(&police, clWindowText);   // bold, 8 pt, the theme's text colour
//   AppliquerPolice(label, police);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"

#include <QFont>

#include <array>
#include <cstdint>

class QWidget;

namespace orvane {

// Font styles (a set: the values are bits).
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

inline constexpr uint8_t DEFAULT_CHARSET = 1;

struct TPolice {
  QFont Police;
  TColor Couleur = clWindowText;
  uint8_t Charset = DEFAULT_CHARSET;
  // The resolution at which a pixel size of the font is counted: print
  // fonts take their device's (TDessinImp::AdapterResolutionFont).
  int32_t PixelsPerInch = 96;
  // The baseline's angle, tenths of a degree counter-clockwise (rotated
  // print texts).
  int32_t Orientation = 0;
};

// The font sizes in points, by position (0 to 3).
inline constexpr std::array<int32_t, 4> TaillesPolice = {8, 9, 10, 11};
// The position of the list fonts' size in TaillesPolice: 0.
uint8_t IndiceTaillePoliceListe();
// The size at the position; a position past 3 gives the size at 3.
int32_t TaillePoliceSelonIndice(int32_t position);

// The face of the drawn tab strips and of the main screen's strip buttons.
inline constexpr char16_t kFamilleTahoma[] = u"Tahoma";
// Where Debian's fonts-wine keeps its metric-compatible Tahoma (regular, bold).
inline constexpr char16_t kDossierPolicesTahoma[] = u"/usr/share/wine/fonts";

// Installs the faces the toolkit names: "Arial" and "Small Fonts" are
// Liberation Sans; "Tahoma" is the system's, else the faces of
// kDossierPolicesTahoma (registered once a QGuiApplication exists), else
// DejaVu Sans Condensed, the closest in width. Cheap after the first
// call; the font initialisers call it.
void InstallerPolicesSkin();
// The Tahoma face at that size in points (InstallerPolicesSkin first).
QFont PoliceTahoma(int32_t taille, bool gras = false);
// Sets name "Arial", size in points, style, colour and character set 1, in
// that order; a null font is ignored.
void InitialiserPolice(TPolice* police, TFontStyles style, int32_t taille, TColor couleur);
// No style, 8 points, the enabled CouleurTexte.
void AppliquerPoliceParDefaut(TPolice* police);
// Bold, 8 points, the colour; clWindowText becomes the enabled CouleurTexte.
void AppliquerPoliceGras(TPolice* police, TColor couleur);
// No style, 9 points, clWindowText (message boxes).
void AppliquerPoliceMessage(TPolice* police);
// No style, the list size, the enabled CouleurTexte.
void AppliquerPoliceListe(TPolice* police);

// Gives the font to the widget, and its colour to the widget's text roles.
void AppliquerPolice(QWidget* controle, const TPolice& police);
// The default font (AppliquerPoliceParDefaut) to the widget.
void AppliquerPoliceParDefaut(QWidget* controle);

}  // namespace orvane
