// The printing unit converter: centimetres, inches, points and tenths of a
// millimetre become the pixels of an output device (a printer at its own
// resolution, the screen, a page image), and device pixels become tenths of
// a millimetre or screen pixels. The resolution comes from the device, read
// once when the converter is made; the screen's is always read too.
//
//   TConvertisseurUnitesImp convertisseur(ghcSpecifique, &imprimante);   // a QPrinter, a QPdfWriter
//   const int32_t marge = convertisseur.CentimetresEnPixelsX(1.0);        // 236 at 600 ppi
//
// The printing engine sets the process's current converter
// (SetConvertisseurCourant), through which option sizes follow the device.
// Rounding is to the nearest integer, halves to even. Main thread only.
#pragma once

#include <QPoint>
#include <QSize>

#include <cstdint>

class QPaintDevice;

namespace orvane {

// How a converter obtained its device resolution.
enum TypeGenreHandleConvertisseur : uint8_t { ghcImprimante, ghcEcran, ghcSpecifique, ghcManuel };
enum TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
enum TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };

// The resolution taken when no device answers (ghcImprimante without a
// printer, ghcManuel).
inline constexpr QSize kResolutionParDefautImp{600, 600};

class TConvertisseurUnitesImp {
 public:
  // The device resolution by kind: ghcImprimante, the given device's, else
  // the current printer's (GetPrinterHandle), else 600 x 600; ghcEcran, the
  // given device's, else the screen's; ghcSpecifique, the given device's
  // (0 x 0 without one); ghcManuel, 600 x 600.
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur genre, QPaintDevice* peripherique = nullptr);
  TConvertisseurUnitesImp(const TConvertisseurUnitesImp&) = delete;
  TConvertisseurUnitesImp& operator=(const TConvertisseurUnitesImp&) = delete;

  TypeGenreHandleConvertisseur Genre() const { return FGenreHandle; }
  // The device given at creation (not owned); null when none was.
  QPaintDevice* Handle() const { return FHandle; }
  QSize PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  // Changes the device resolution of a manual converter only.
  void SetPixelsPerInchPrinter(const QSize& resolution);
  QSize PixelsPerInchScreenActuel() const { return FPixelsPerInchScreen; }

  // The device's horizontal and vertical pixels per inch.
  static QSize GetResolution(const QPaintDevice& peripherique);
  // The primary screen's logical pixels per inch (96 x 96 without a screen).
  static QSize PixelsPerInchScreen();
  // The current printer of the installed print-devices provider; on a
  // failure the default printer is chosen and asked again; null when that
  // fails too, or without a provider or a printer.
  static QPaintDevice* GetPrinterHandle();

  int32_t InchesEnPixelsX(double pouces) const;
  int32_t InchesEnPixelsY(double pouces) const;
  int32_t CentimetresEnPixelsX(double centimetres) const;
  int32_t CentimetresEnPixelsY(double centimetres) const;
  int32_t Convert10eMillimetresEnPixelsX(double dixiemes) const;
  int32_t Convert10eMillimetresEnPixelsY(double dixiemes) const;
  // Points (1/72 inch) at the vertical resolution.
  int32_t PicasEnPixelsY(double points) const;
  // Device pixels in tenths of a millimetre (A4 width: 2100).
  double PixelsEnMillimetresX(int32_t pixels) const;
  double PixelsEnMillimetresY(int32_t pixels) const;
  // Millimetres in screen pixels, and back (true millimetres).
  int32_t MillimetresEnPixelsEcranX(double millimetres) const;
  int32_t MillimetresEnPixelsEcranY(double millimetres) const;
  double PixelsEcranXEnMillimetres(int32_t pixels) const;
  double PixelsEcranYEnMillimetres(int32_t pixels) const;
  int32_t PixelsEnPixelsEcranX(int32_t pixels) const;
  int32_t PixelsEnPixelsEcranY(int32_t pixels) const;

 private:
  TypeGenreHandleConvertisseur FGenreHandle;
  QPaintDevice* FHandle;
  QSize FPixelsPerInchPrinter;
  QSize FPixelsPerInchScreen;
};

// The process's current converter: null until one is set; the setter keeps
// it (not owned) and gives back the one it replaces.
TConvertisseurUnitesImp* ConvertisseurCourant();
TConvertisseurUnitesImp* SetConvertisseurCourant(TConvertisseurUnitesImp* convertisseur);

// The print devices, as the printing folder provides them over the system's
// printers. Without a provider the printer-kind converter takes 600 x 600.
class IFournisseurImprimantes {
 public:
  virtual ~IFournisseurImprimantes() = default;
  // The current printer as a paint device (the provider's); null without
  // printer. Throws when the printer cannot be reached.
  virtual QPaintDevice* ImprimanteCourante() = 0;
  // Makes the system's default printer the current one. Throws on failure.
  virtual void ChoisirImprimanteParDefaut() = 0;
  // Where the current printer's printable area begins on the sheet, in its
  // pixels; (0, 0) without printer.
  virtual QPoint DecalagePhysique() { return {}; }
};

// The installed provider, or null.
IFournisseurImprimantes* Imprimantes();
// Installs the provider (not owned; null removes it) and gives back the one
// it replaces.
IFournisseurImprimantes* InstallerImprimantes(IFournisseurImprimantes* fournisseur);

}  // namespace orvane
