// Sizes given for a 96-DPI screen, scaled to the resolution in use. Every
// fixed size of the toolkit (field heights, button sizes, margins) is a
// 96-DPI size passed through these routines, truncated toward zero.
//
// Qt's own scaling stays on: geometry and fonts are in device-independent
// pixels, which are 96-DPI pixels, and Qt multiplies them by the screen's
// devicePixelRatio. DPICourant answers the logical resolution of the main
// window's screen (of the primary screen without main window), CurrentPPI
// that of a widget's own screen; code that paints into its own device-pixel
// buffers scales them at 96 x devicePixelRatioF(). A resolution override
// (FixerDPISurcharge) replaces both, so that tests run the branches of
// other resolutions: it is the toolkit's one source of resolution.
//
//   const int32_t hauteur = MettreAEchelle(20);             // 25 at 120 DPI
//   const int32_t marge = MettreAEchelleDPI(4, CurrentPPI(this));
//
// Main thread only.
#pragma once

#include <cstdint>

class QEvent;
class QWidget;

namespace orvane {

inline constexpr int32_t kDPIConception = 96;

// The resolution that replaces every screen's (0: none, the screens answer).
void FixerDPISurcharge(int32_t dpi);
int32_t DPISurcharge();
// The main window, whose screen DPICourant reads (null: none).
void FixerFenetrePrincipale(QWidget* fenetre);
QWidget* FenetrePrincipale();

// The current resolution: the main window's, else the primary screen's
// logical DPI (96 without a screen).
int32_t DPICourant();
// The resolution of the widget's own screen (DPICourant for null).
int32_t CurrentPPI(const QWidget* controle);
// True when DPICourant is above 96.
bool EstHautDPI();

// size x dpi as a 32-bit product, divided by 96.0 and truncated toward zero
// (-5 at 120 DPI gives -6).
int32_t MettreAEchelleDPI(int32_t taille, int32_t dpi);
// MettreAEchelleDPI at DPICourant.
int32_t MettreAEchelle(int32_t taille);
// Only on a high-DPI resolution: the size times the height of "0" in the
// default font at DPICourant over 14, truncated; the size unchanged otherwise.
int32_t MettreAEchelleSelonPolice(int32_t taille);
// The standard height of a one-line input field: MettreAEchelle(20).
int32_t HauteurSaisieStandard();

// At an event telling a control that its screen changed: whether its
// resolution now differs from dpi, the one it was last sized at. When it
// does, ancien takes dpi and dpi the new resolution; the control then sizes
// itself again (its ChangeScale).
bool ResolutionChangee(const QWidget* controle, const QEvent* evenement, int32_t& dpi, int32_t& ancien);

// True while a widget is being designed (its property "EnConception"):
// sizes are then kept as given.
bool EstEnConception(const QWidget* controle);

// A size remembered with the resolution at which it was given, read back at
// the control's current resolution (a size of 100 given at 96 DPI reads 150
// on a 144-DPI screen). The control is not owned.
struct TypeTailleSelonDPI {
  int32_t ResolutionLargeur = 0;
  int32_t ResolutionHauteur = 0;
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  const QWidget* Controle = nullptr;

  // Clears the sizes and takes the control's resolution for both.
  void Initialiser(const QWidget* controle);
  void SetLargeur(int32_t valeur);
  void SetHauteur(int32_t valeur);
  int32_t Largeur() const;
  int32_t Hauteur() const;
};

}  // namespace orvane
