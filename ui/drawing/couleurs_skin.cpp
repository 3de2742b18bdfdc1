/*
 * Every role is a two-way choice between a light and a dark colour; only EstModeSombre reads the
 * option, so an explicit argument never consults it.
 */
#include "ui/drawing/couleurs_skin.h"

#include "application/options_orvane.h"

namespace orvane {

bool EstModeSombre() { return OptionsLibrairies().GestionThemesVCL.ModeSombre; }

QColor CouleurFondPanneau(bool sombre) { return sombre ? QColor(Qt::black) : Couleur(0xF8F8F8); }

QColor CouleurTexteOnglet(bool sombre) { return sombre ? QColor(Qt::white) : Couleur(0x4B4B4B); }

QColor CouleurOnglet(const TJeuxCouleurs& jeu, bool sombre) {
  return Couleur(sombre ? jeu.CouleurFoncee : jeu.CouleurClaire);
}

}  // namespace orvane
