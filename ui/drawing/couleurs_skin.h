// The colours of the skinned look that depend on the theme (light or dark):
// each routine answers the colour of one role. The theme is the option
// "Thème sombre" of the library options; the routines take it as an
// argument where a caller may force it, and read it otherwise.
//
//   peintre.fillRect(r, CouleurFondPanneau());
//
// Main thread only.
#pragma once

#include "application/gestion_skin.h"

#include <QColor>

namespace orvane {

// The colour of a colour set's #RRGGBB value.
inline QColor Couleur(TypeCouleur rgb) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb)); }

// True in the dark theme (the library options' "Thème sombre").
bool EstModeSombre();
// The background of skinned panels: #F8F8F8 light, black dark.
QColor CouleurFondPanneau(bool sombre = EstModeSombre());
// The caption of tabs that are not current: #4B4B4B light, white dark.
QColor CouleurTexteOnglet(bool sombre = EstModeSombre());
// The tab bar's colours of a set: its light shade in the light theme, its
// dark one in the dark theme.
QColor CouleurOnglet(const TJeuxCouleurs& jeu, bool sombre = EstModeSombre());

}  // namespace orvane
