/*
 * Finds the resolution in use and scales 96-DPI sizes to it. A positive override wins over the
 * screens; otherwise the answer comes from a widget's screen, the main window's, or the primary
 * one. The scaling routines share one truncating proportion, and TypeTailleSelonDPI uses it too,
 * with the resolution remembered beside a size as the base.
 */
#include "ui/drawing/skin/mise_a_echelle.h"

#include "ui/drawing/skin/polices_skin.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace orvane {

namespace {

int32_t gDPISurcharge = 0;
// A QPointer turns null when the window is destroyed, so DPICourant then falls back to the primary
// screen.
QPointer<QWidget> gFenetrePrincipale;

int32_t DPIEcran(const QScreen* ecran) {
  return ecran ? static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch())) : kDPIConception;
}

// The unsigned product avoids signed overflow, and the cast drops the fraction: 7 at 144 DPI over
// 96 is 10.5 and gives 10. The base must not be zero; the callers pass 96 or test for 0 first.
int32_t Proportion(int32_t taille, int32_t dpi, int32_t base) {
  // The product wraps as a 32-bit integer would.
  const auto produit = static_cast<int32_t>(static_cast<uint32_t>(taille) * static_cast<uint32_t>(dpi));
  return static_cast<int32_t>(static_cast<double>(produit) / static_cast<double>(base));
}

}  // namespace

void FixerDPISurcharge(int32_t dpi) { gDPISurcharge = dpi > 0 ? dpi : 0; }

int32_t DPISurcharge() { return gDPISurcharge; }

void FixerFenetrePrincipale(QWidget* fenetre) { gFenetrePrincipale = fenetre; }

QWidget* FenetrePrincipale() { return gFenetrePrincipale.data(); }

// This and CurrentPPI call each other, but the recursion ends: the main window is passed on only
// when it is not null.
int32_t DPICourant() {
  if (gDPISurcharge) return gDPISurcharge;
  if (gFenetrePrincipale) return CurrentPPI(gFenetrePrincipale.data());
  return DPIEcran(QGuiApplication::primaryScreen());
}

int32_t CurrentPPI(const QWidget* controle) {
  if (gDPISurcharge) return gDPISurcharge;
  if (!controle) return DPICourant();
  return DPIEcran(controle->screen());
}

// Both output values are left untouched when the answer is false. With dpi at 96 and a move to a
// 144-DPI screen, ancien becomes 96 and dpi 144, so a second identical event answers false.
bool ResolutionChangee(const QWidget* controle, const QEvent* evenement, int32_t& dpi, int32_t& ancien) {
  if (evenement == nullptr || evenement->type() != QEvent::ScreenChangeInternal) return false;
  const int32_t nouveau = CurrentPPI(controle);
  if (nouveau == dpi) return false;
  ancien = dpi;
  dpi = nouveau;
  return true;
}

bool EstHautDPI() { return DPICourant() > kDPIConception; }

int32_t MettreAEchelleDPI(int32_t taille, int32_t dpi) { return Proportion(taille, dpi, kDPIConception); }

int32_t MettreAEchelle(int32_t taille) { return MettreAEchelleDPI(taille, DPICourant()); }

int32_t MettreAEchelleSelonPolice(int32_t taille) {
  if (!EstHautDPI()) return taille;
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  // Measured on a device of the current resolution.
  QImage surface(1, 1, QImage::Format_ARGB32);
  const int32_t dpi = DPICourant();
  // Qt takes dots per metre, and an inch is 0.0254 m: 144 DPI becomes 5669. The font is sized in
  // points, so its measured height follows this setting.
  surface.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  surface.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  const QFontMetrics mesure(police.Police, &surface);
  const double facteur = mesure.size(0, u"0"_qs).height() / 14.0;
  return static_cast<int32_t>(taille * facteur);
}

int32_t HauteurSaisieStandard() { return MettreAEchelle(20); }

bool EstEnConception(const QWidget* controle) { return controle && controle->property("EnConception").toBool(); }

void TypeTailleSelonDPI::Initialiser(const QWidget* controle) {
  *this = TypeTailleSelonDPI();
  Controle = controle;
  ResolutionLargeur = ResolutionHauteur = CurrentPPI(controle);
}

// A resolution of 0 marks a size given in design mode; Largeur then returns it unscaled, even once
// design mode is over.
void TypeTailleSelonDPI::SetLargeur(int32_t valeur) {
  FLargeur = valeur;
  ResolutionLargeur = EstEnConception(Controle) ? 0 : CurrentPPI(Controle);
}

void TypeTailleSelonDPI::SetHauteur(int32_t valeur) {
  FHauteur = valeur;
  ResolutionHauteur = EstEnConception(Controle) ? 0 : CurrentPPI(Controle);
}

// The stored size is never overwritten by the scaled one, so rounding does not build up: 100 given
// at 96 DPI reads 150 at 144 and 100 again back at 96.
int32_t TypeTailleSelonDPI::Largeur() const {
  if (EstEnConception(Controle) || ResolutionLargeur == 0) return FLargeur;
  return Proportion(FLargeur, CurrentPPI(Controle), ResolutionLargeur);
}

int32_t TypeTailleSelonDPI::Hauteur() const {
  if (EstEnConception(Controle) || ResolutionHauteur == 0) return FHauteur;
  return Proportion(FHauteur, CurrentPPI(Controle), ResolutionHauteur);
}

}  // namespace orvane
