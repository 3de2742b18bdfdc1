// The theme descriptions: what a theme sets of the look, read from a small
// JSON text. The program carries two in its resources (THEME_OV, light;
// THEME_OVSOMBRE, dark); the library options may name a file of the same
// format instead. A description only chooses colours and metrics:
//
//   {"nom": "THEME_OV", "sombre": false,
//    "couleurs": {"clWindowText": "#000000", "clHighlight": "#0078D7", ...},
//    "metriques": {"SM_CXVSCROLL": 17, ...}}
//
// A description is outside input: it is read strictly (a value of the wrong
// kind, a colour that is not "#RRGGBB", a metric out of 0..256 are refused
// with EChargementTheme naming the description); unknown members are
// ignored, and what is missing keeps the light theme's value (the usual
// Windows defaults, so that nothing depends on the desktop).
//
//   const TDescriptionTheme theme = LireDescriptionTheme(octets, u"THEME_OV"_qs);
//   theme.CouleurSysteme(clHighlight);   // 0x0078D7 (#RRGGBB)
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/exceptions.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

OV_DECLARER_EXCEPTION(EChargementTheme, Exception);
OV_TEXTE_RESSOURCE(SThemeIllisible, "Impossible de charger le thème « %s » : %s");

// The system metrics that the look computes with, at 96 DPI.
enum TypeMetriqueSysteme : uint8_t {
  SM_CXVSCROLL,
  SM_CYHSCROLL,
  SM_CYMENUCHECK,
  SM_CXDOUBLECLK,
  SM_CYDOUBLECLK,
  SM_CXCURSOR,
  SM_CXBORDER,
  SM_CXICON,
  kNombreMetriquesSysteme
};

struct TDescriptionTheme {
  QString Nom;
  bool Sombre = false;
  // #RRGGBB of each system colour, by its number.
  std::array<uint32_t, kNombreCouleursSysteme> CouleursSysteme{};
  std::array<int32_t, kNombreMetriquesSysteme> Metriques{};

  // #RRGGBB of a system colour (its number's low byte; 0 past the table).
  uint32_t CouleurSysteme(TColor couleur) const;
  int32_t Metrique(TypeMetriqueSysteme metrique) const { return Metriques[metrique]; }
};

// The light theme's values: the usual Windows colours and metrics.
const TDescriptionTheme& DescriptionThemeParDefaut();
// Reads a description; raises EChargementTheme naming nom when the text is
// not one.
TDescriptionTheme LireDescriptionTheme(const QByteArray& texte, const QString& nom);
// Reads the description of a file or of a resource (":/THEME_OV"); raises
// EChargementTheme naming it when it cannot be read or is not one. A file
// is opened without following links, must be a regular file of at most
// 64 KiB.
TDescriptionTheme ChargerDescriptionTheme(const QString& chemin);

// The names of the two built-in descriptions, in the program's resources.
inline constexpr char16_t kRessourceThemeClair[] = u":/THEME_OV";
inline constexpr char16_t kRessourceThemeSombre[] = u":/THEME_OVSOMBRE";

// The description of the theme that the skin manager activated; the light
// or dark built-in one, by the options' dark flag, while none is.
const TDescriptionTheme& ThemeActif();
// Makes the description the active theme (the skin manager does) and calls
// the activation hook with it.
void ActiverTheme(const TDescriptionTheme& theme);
// Forgets the active theme (tests; the manager at destruction).
void OublierThemeActif();
// The hook that installs a theme's look (style and palette); set by the
// drawing toolkit, which owns the look.
using TActivationTheme = void (*)(const TDescriptionTheme&);
void FixerActivationTheme(TActivationTheme activation);

}  // namespace orvane
