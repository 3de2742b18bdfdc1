// Whether a person can see the program's windows. The program entry decides
// it once, before the Qt application object exists: with no platform asked
// and neither DISPLAY nor WAYLAND_DISPLAY set it chooses Qt's offscreen
// platform itself, and the display is then absent. A mode about to show a
// window that someone must answer calls ExigerAffichage, which refuses in
// French instead of waiting for ever behind an invisible window.
//
//   DefinirAffichageAbsent(ChoisirPlateformeGraphique());   // before QApplication
//   ...
//   ExigerAffichage();                                      // before a window that asks
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SAucunAffichage,
                   "Aucun écran n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY) : ce mode a besoin d'une fenêtre "
                   "à laquelle répondre.");

// Sets QT_QPA_PLATFORM to "offscreen" when it is empty and neither DISPLAY
// nor WAYLAND_DISPLAY is set; true when no person sees the windows (that
// case, or a platform asked that shows nothing: "offscreen", "minimal").
bool ChoisirPlateformeGraphique();
// What the program entry found; false until told (tests drive windows offscreen).
void DefinirAffichageAbsent(bool absent);
bool AffichageAbsent();
// Raises SAucunAffichage when the display is absent.
void ExigerAffichage();

}  // namespace orvane
