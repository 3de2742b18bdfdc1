/*
 * Maps the roles of the interface to colours, choosing between a light and a dark value from the
 * theme option. The role routines return TColor values, some of them system colours such as
 * clMenu, which get a concrete RGB only when CouleurQt asks the active theme. The static
 * initialiser also registers AppliquerThemeQt as the routine that theme activation uses. The last
 * routines pick a cell colour from state bits and name a colour for diagnostics.
 */
#include "ui/drawing/skin/couleurs_skin.h"

#include "application/skin/description_theme.h"
#include "application/parametres/options_orvane.h"
#include "ui/drawing/skin/style_orvane.h"

namespace orvane {

namespace {

constexpr TColor C(uint32_t rrggbb) { return CouleurRGB(rrggbb); }

// The drawing toolkit installs the look of the theme that the skin manager
// activates.
const bool kActivationInstallee = (FixerActivationTheme(&AppliquerThemeQt), true);

}  // namespace

// The two markers are tested first because they name no RGB value: they must not reach the system
// colour lookup or the RGB conversion. The other colours come out fully opaque.
QColor CouleurQt(TColor couleur) {
  if (couleur == clNone) return QColor(Qt::transparent);
  if (couleur == clDefault) return QColor();
  const uint32_t rgb = EstCouleurSysteme(couleur) ? ThemeActif().CouleurSysteme(couleur) : RGBDeCouleur(couleur);
  return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb));
}

bool EstModeSombre() {
  (void)kActivationInstallee;
  return OptionsLibrairies().GestionThemesVCL.ModeSombre;
}

// In the light theme the enabled text is the system colour clWindowText, so its RGB depends on the
// active theme's description; the other three answers are fixed values.
TColor CouleurTexte(bool actif) {
  if (EstModeSombre()) return actif ? C(0xFFFFFF) : C(0x808080);
  return actif ? clWindowText : C(0x6B6E77);
}

TColor CouleurFondSaisie(bool lectureSeule) {
  if (EstModeSombre()) return lectureSeule ? C(0x6B6E77) : C(0x000000);
  return lectureSeule ? C(0xEDEDED) : C(0xFFFFFF);
}

// The one field background here that does not depend on the theme option.
TColor CouleurFondSaisieInactive() { return C(0xEFEFEF); }

TColor CouleurGlyphe(bool actif) {
  if (EstModeSombre()) return actif ? C(0xFFFFFF) : C(0x6B6E77);
  return actif ? C(0x4B4B4B) : C(0xC5C5C5);
}

TColor CouleurLien() { return EstModeSombre() ? C(0x5889EF) : C(0x1452D2); }

// The condition groups as (pale or dark) before the choice, here and in the four routines below:
// in the dark theme the argument makes no difference.
TColor CouleurGrise(bool pale) { return pale || EstModeSombre() ? C(0xD9DBDC) : C(0x6B6E77); }

TColor CouleurOrange(bool pale) { return pale || EstModeSombre() ? C(0xFF7F50) : C(0xFFA500); }

TColor CouleurRouge(bool pale) { return pale || EstModeSombre() ? C(0xF58B91) : C(0xDC001E); }

TColor CouleurVerte(bool pale) { return pale || EstModeSombre() ? C(0xC0DCC0) : C(0x008000); }

TColor CouleurBleue(bool pale) { return pale || EstModeSombre() ? C(0x87CEFA) : C(0x0000FF); }

TColor CouleurSelection() { return clHighlight; }

TColor CouleurTexteSelection() { return clHighlightText; }

TColor CouleurBordureSaisie() { return EstModeSombre() ? C(0xF6F6F6) : C(0x6B6E77); }

TColor CouleurFondMenu() { return clMenu; }

TColor CouleurTrait() { return EstModeSombre() ? C(0xFFFFFF) : C(0xC5C5C5); }

TColor CouleurPremierPlan() { return EstModeSombre() ? C(0xFFFFFF) : C(0x000000); }

TColor CouleurFond() { return EstModeSombre() ? C(0x000000) : C(0xFFFFFF); }

TColor CouleurFondContenu() { return EstModeSombre() ? C(0x6B6E77) : C(0xFFFFFF); }

TColor CouleurFondNeutre() { return EstModeSombre() ? C(0x4B4B4B) : C(0xE2E2E2); }

TColor CouleurFondPanneau() { return EstModeSombre() ? C(0x000000) : C(0xF8F8F8); }

QColor CouleurTexteOnglet(bool sombre) { return CouleurQt(sombre ? C(0xFFFFFF) : C(0x4B4B4B)); }

// The caller's flag decides, not the current option, so a tab bar can be painted for a given
// theme; the default argument supplies the current one.
QColor CouleurOnglet(const TJeuxCouleurs& jeu, bool sombre) {
  return CouleurQt(sombre ? jeu.CouleurFoncee : jeu.CouleurClaire);
}

const std::array<TColor, 9>& NuancesDeGris() { return CouleursNeutres; }

const TCouleursEtat& CouleursCellules() { return EstModeSombre() ? CouleursCellulesSombres : CouleursCellulesClaires; }

// The bits are tested by priority, so several may be set at once. State 0x14 gives base 0 and rank
// 0, the first colour; state 0x0A gives base 4 and rank 1, index 5, because 0x08 wins over 0x02;
// state 0 gives index 7. The index stays within the eight entries.
TColor CouleurSelonEtat(uint32_t etat, const TCouleursEtat& couleurs) {
  const size_t base = (etat & 0x10) ? 0 : 4;
  size_t rang = 3;
  if (etat & 0x04)
    rang = 0;
  else if (etat & 0x08)
    rang = 1;
  else if (etat & 0x02)
    rang = 2;
  return couleurs[base + rang];
}

QString DescriptionCouleur(TColor couleur) {
  static const char16_t* const kNuancesJeu[] = {u"Claire", u"Moyen", u"Fonce", u"Sombre"};
  QString etiquette;
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis()) {
    const TColor nuances[] = {jeu.CouleurClaire, jeu.CouleurMoyen, jeu.CouleurFoncee, jeu.CouleurSombre};
    // The test on the label ends the loop at the first match, so when two shades of a set are
    // equal the lighter one, listed first, gives its name.
    for (size_t i = 0; i < 4 && etiquette.isEmpty(); ++i)
      if (nuances[i] == couleur)
        etiquette = QStringLiteral("[JC%1] %2").arg(jeu.Nom, QString::fromUtf16(kNuancesJeu[i]));
    if (!etiquette.isEmpty()) break;
  }
  // The greys are tried only when no predefined set holds the colour, so a shade shared by both is
  // reported under the set.
  if (etiquette.isEmpty()) {
    // Greys 3, 6, 7 and 8 are not described.
    static const std::pair<size_t, const char16_t*> kGrisDecrits[] = {
        {0, u"Light"}, {1, u"Legere"}, {2, u"Legere2"}, {4, u"Moyen1"}, {5, u"Moyen2"}};
    for (const auto& [indice, nuance] : kGrisDecrits)
      if (CouleursNeutres[indice] == couleur) {
        etiquette = QStringLiteral("[JCNeutre] %1").arg(QString::fromUtf16(nuance));
        break;
      }
  }
  // The space is added even when the label is empty, so an unmatched colour ends with a trailing
  // space.
  return ColorToString(couleur) + u' ' + etiquette;
}

}  // namespace orvane
