/*
 * Converts lengths to pixels and back with two resolutions held in the object, the device's and
 * the screen's, both fixed by the constructor; only a manual converter can change the device's
 * later. Going to pixels multiplies by the resolution of one axis and rounds through Arrondi,
 * while going back to lengths divides and keeps the fraction. Two process-wide pointers, the
 * current converter and the installed printer provider, are shared through accessor functions. The
 * provider has to be installed before a printer-kind converter is made, since its printer is asked
 * for only then.
 */
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <cmath>
#include <exception>
#include <limits>

namespace orvane {

namespace {

// 1 / 2.54, as an inch is 2.54 cm; the point constant below is 1 / 72.
constexpr double kPoucesParCentimetre = 0.3937007874015748;
constexpr double kPoucesParPoint = 0.013888888888888888;

// Nearest integer, halves to even (the default rounding mode); a value out
// of range (a converter without resolution) gives the nearest bound, NaN 0.
int32_t Arrondi(double valeur) {
  const double arrondi = std::nearbyint(valeur);
  if (std::isnan(arrondi)) return 0;
  // The bounds are tested before the cast, because casting a double outside the int32_t range is
  // undefined. NaN is handled earlier since it compares false with both bounds.
  if (arrondi <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (arrondi >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(arrondi);
}

IFournisseurImprimantes*& Installe() {
  static IFournisseurImprimantes* installe = nullptr;
  return installe;
}

TConvertisseurUnitesImp*& Courant() {
  static TConvertisseurUnitesImp* courant = nullptr;
  return courant;
}

}  // namespace

// The screen's resolution is read in the initialiser list because the ghcEcran case below falls
// back on it.
TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur genre, QPaintDevice* peripherique)
    : FGenreHandle(genre), FHandle(peripherique), FPixelsPerInchScreen(PixelsPerInchScreen()) {
  switch (genre) {
    case ghcImprimante: {
      // A printer found here serves only for its resolution: FHandle keeps the argument, so
      // Handle() stays null when the current printer was used.
      const QPaintDevice* imprimante = peripherique ? peripherique : GetPrinterHandle();
      FPixelsPerInchPrinter = imprimante ? GetResolution(*imprimante) : kResolutionParDefautImp;
      break;
    }
    case ghcEcran: FPixelsPerInchPrinter = peripherique ? GetResolution(*peripherique) : FPixelsPerInchScreen; break;
    // With 0 x 0, conversions to device pixels give 0 for finite lengths, and those from device
    // pixels divide by zero in floating point, giving an infinity or NaN instead of a trap.
    case ghcSpecifique: FPixelsPerInchPrinter = peripherique ? GetResolution(*peripherique) : QSize(0, 0); break;
    case ghcManuel: FPixelsPerInchPrinter = kResolutionParDefautImp; break;
  }
}

void TConvertisseurUnitesImp::SetPixelsPerInchPrinter(const QSize& resolution) {
  // On the other kinds the call is silently ignored, so their resolution stays the one found at
  // construction.
  if (FGenreHandle == ghcManuel) FPixelsPerInchPrinter = resolution;
}

QSize TConvertisseurUnitesImp::GetResolution(const QPaintDevice& peripherique) {
  return {peripherique.logicalDpiX(), peripherique.logicalDpiY()};
}

QSize TConvertisseurUnitesImp::PixelsPerInchScreen() {
  const QScreen* ecran = QGuiApplication::primaryScreen();
  if (!ecran) return {96, 96};
  return {Arrondi(ecran->logicalDotsPerInchX()), Arrondi(ecran->logicalDotsPerInchY())};
}

QPaintDevice* TConvertisseurUnitesImp::GetPrinterHandle() {
  IFournisseurImprimantes* fournisseur = Imprimantes();
  if (!fournisseur) return nullptr;
  try {
    // A null answer is returned as it is; only an exception leads to the second attempt with the
    // default printer.
    return fournisseur->ImprimanteCourante();
  } catch (const std::exception&) {
  }
  try {
    fournisseur->ChoisirImprimanteParDefaut();
    return fournisseur->ImprimanteCourante();
  } catch (const std::exception&) {
    return nullptr;
  }
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(double pouces) const {
  return Arrondi(pouces * FPixelsPerInchPrinter.width());
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsY(double pouces) const {
  return Arrondi(pouces * FPixelsPerInchPrinter.height());
}

int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(double centimetres) const {
  // For example 2.5 cm at 600 ppi: 2.5 * 600 * 0.3937 = 590.55, rounded to 591.
  return Arrondi(centimetres * FPixelsPerInchPrinter.width() * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(double centimetres) const {
  return Arrondi(centimetres * FPixelsPerInchPrinter.height() * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsX(double dixiemes) const {
  // Dividing by 100 turns tenths of a millimetre into centimetres: 2100 is 21 cm, which at 600 ppi
  // gives 4960.63, rounded to 4961.
  return Arrondi(dixiemes / 100 * FPixelsPerInchPrinter.width() * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsY(double dixiemes) const {
  return Arrondi(dixiemes / 100 * FPixelsPerInchPrinter.height() * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::PicasEnPixelsY(double points) const {
  // 12 points are 1/6 inch, so 100 pixels at 600 ppi.
  return Arrondi(points * kPoucesParPoint * FPixelsPerInchPrinter.height());
}

double TConvertisseurUnitesImp::PixelsEnMillimetresX(int32_t pixels) const {
  // An inch holds 254 tenths of a millimetre. The result isn't rounded, so a round trip shows the
  // pixel's own error: 4961 pixels at 600 ppi give about 2100.16, not 2100.
  return pixels * 254.0 / FPixelsPerInchPrinter.width();
}

double TConvertisseurUnitesImp::PixelsEnMillimetresY(int32_t pixels) const {
  return pixels * 254.0 / FPixelsPerInchPrinter.height();
}

int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(double millimetres) const {
  // The factor 0.1 brings millimetres to centimetres: 25.4 mm on a 96 ppi screen is 96 pixels.
  return Arrondi(millimetres * 0.1 * FPixelsPerInchScreen.width() * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(double millimetres) const {
  return Arrondi(millimetres * 0.1 * FPixelsPerInchScreen.height() * kPoucesParCentimetre);
}

double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int32_t pixels) const {
  return pixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.width();
}

double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int32_t pixels) const {
  return pixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.height();
}

int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int32_t pixels) const {
  // The cast to double comes first so that the product can't overflow an int. 4961 device pixels
  // at 600 ppi on a 96 ppi screen give 793.76, rounded to 794.
  return Arrondi(static_cast<double>(pixels) * FPixelsPerInchScreen.width() / FPixelsPerInchPrinter.width());
}

int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int32_t pixels) const {
  return Arrondi(static_cast<double>(pixels) * FPixelsPerInchScreen.height() / FPixelsPerInchPrinter.height());
}

TConvertisseurUnitesImp* ConvertisseurCourant() { return Courant(); }

// The previous pointer is returned so that a caller can put it back when done. The converter must
// outlive its time as the current one, since only the pointer is kept.
TConvertisseurUnitesImp* SetConvertisseurCourant(TConvertisseurUnitesImp* convertisseur) {
  TConvertisseurUnitesImp* ancien = Courant();
  Courant() = convertisseur;
  return ancien;
}

IFournisseurImprimantes* Imprimantes() { return Installe(); }

IFournisseurImprimantes* InstallerImprimantes(IFournisseurImprimantes* fournisseur) {
  IFournisseurImprimantes* ancien = Installe();
  Installe() = fournisseur;
  return ancien;
}

}  // namespace orvane
