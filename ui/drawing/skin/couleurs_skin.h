// The colours of the skinned look: every skinned window and control takes
// its colours from these routines, never from literal colours of its own.
// Each routine answers the colour of one role in the current theme (light
// or dark: the option "Thème sombre" of the library options, read at each
// call, so that they can be called at any time, before or after the skin
// manager exists). Colours are TColor values (application/skin/couleur.h),
// turned into QColor by CouleurQt when painting; system colours come from
// the active theme's description, never from the desktop.
//
//   peintre.fillRect(r, CouleurQt(CouleurFondPanneau()));
//   DescriptionCouleur(CouleurRGB(0x6B6E77));   // "$00776E6B [JCNEUTRE] Fonce"
//
// Main thread only; no allocation, lookup or lock per call (but
// DescriptionCouleur, a diagnostic).
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

// The colour to paint with: an RGB colour as it is, a system colour from
// the active theme, clNone transparent, clDefault invalid (the widget's own).
QColor CouleurQt(TColor couleur);

// The nine neutral greys, lightest first.
inline constexpr std::array<TColor, 9> CouleursNeutres = {
    CouleurRGB(0xF8F8F8), CouleurRGB(0xF6F6F6), CouleurRGB(0xEDEDED), CouleurRGB(0xE2E2E2), CouleurRGB(0xD9DBDC),
    CouleurRGB(0xC5C5C5), CouleurRGB(0x949494), CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B)};

// The skin's neutral palette: the nine greys, lightest first.
const std::array<TColor, 9>& NuancesDeGris();

// True in the dark theme.
bool EstModeSombre();

TColor CouleurTexte(bool actif);
TColor CouleurFondSaisie(bool lectureSeule);
TColor CouleurFondSaisieInactive();
TColor CouleurGlyphe(bool actif);
TColor CouleurLien();
// The five palette colours: the pale variant is also the dark theme's.
TColor CouleurGrise(bool pale);
TColor CouleurOrange(bool pale);
TColor CouleurRouge(bool pale);
TColor CouleurVerte(bool pale);
TColor CouleurBleue(bool pale);
TColor CouleurSelection();
TColor CouleurTexteSelection();
TColor CouleurBordureSaisie();
TColor CouleurFondMenu();
TColor CouleurTrait();
TColor CouleurPremierPlan();
TColor CouleurFond();
TColor CouleurFondContenu();
TColor CouleurFondNeutre();
TColor CouleurFondPanneau();

// The caption of tabs that are not current: #4B4B4B light, white dark.
QColor CouleurTexteOnglet(bool sombre = EstModeSombre());
// The tab bar's colour of a set: its light shade in the light theme, its
// dark one in the dark theme.
QColor CouleurOnglet(const TJeuxCouleurs& jeu, bool sombre = EstModeSombre());

// Eight state colours, as the list control keeps them.
using TCouleursEtat = std::array<TColor, 8>;
// The cell backgrounds by draw state of both themes (the list control
// copies them), and the current theme's.
inline constexpr TCouleursEtat CouleursCellulesClaires = {
    CouleurRGB(0xE2E2E2), CouleurRGB(0xEDEDED), CouleurRGB(0xE2E2E2), CouleurRGB(0xEDEDED),
    CouleurRGB(0xF8F8F8), CouleurRGB(0xFFFFFF), CouleurRGB(0xE2E2E2), CouleurRGB(0xFFFFFF)};
inline constexpr TCouleursEtat CouleursCellulesSombres = {
    CouleurRGB(0x4B4B4B), CouleurRGB(0x6B6E77), CouleurRGB(0x4B4B4B), CouleurRGB(0x6B6E77),
    CouleurRGB(0x9C9C9C), CouleurRGB(0x000000), CouleurRGB(0x4B4B4B), CouleurRGB(0x000000)};
const TCouleursEtat& CouleursCellules();
// Bit 0x10 picks the first four, else the last four; within them 0x04 the
// first, else 0x08 the second, else 0x02 the third, else the fourth.
TColor CouleurSelonEtat(uint32_t etat, const TCouleursEtat& couleurs);

// "%s %s": ColorToString of the colour, then "[JC<set>] <shade>" of the
// first predefined set holding it, else of the described neutral greys
// ("Neutre"); empty when nothing matches.
QString DescriptionCouleur(TColor couleur);

}  // namespace orvane
