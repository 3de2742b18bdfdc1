// The current printer (the installed printers provider's QPrinter) and its
// device settings: a record of what a job sets on the printer, read from it
// and written back to it. Checks that a printer is there before printing.
//
//   if (!TUtilitaireGestionImprimante::ImprimanteDisponible()) return;
//   QPrinter* imprimante = nullptr;
//   TReglagesImprimante reglages;
//   if (TUtilitaireGestionImprimante::GetPrinterHandle(imprimante) &&
//       TUtilitaireGestionImprimante::GetDevMode(imprimante, reglages)) ...
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "printing/mise_en_page/documents.h"

#include <QString>

#include <cstdint>

class QPrinter;

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SAucuneImprimanteDisponible, "Aucune imprimante n'est disponible");
OV_TEXTE_RESSOURCE(SAucuneImprimanteParDefaut, "Aucune imprimante par défaut");
OV_TEXTE_RESSOURCE(SErreurDriverImprimante, "Erreur à la récupération du driver d'imprimante");

// The Windows paper number of a size that has none.
inline constexpr int16_t kFormatPapierPersonnalise = 256;

// A printer's device settings. An empty printer name: nothing recorded.
struct TReglagesImprimante {
  QString Imprimante;
  int32_t Copies = 1;
  bool CopiesTriees = false;
  bool Couleur = true;
  // A Windows paper number, kFormatPapierPersonnalise for a size without
  // one; the sheet in tenths of a millimetre, portrait.
  int16_t FormatPapier = 0;
  int32_t LargeurPapier = 0;
  int32_t LongueurPapier = 0;
  // Dots per inch.
  int32_t Qualite = 0;
  TPrinterOrientation Orientation = poPortrait;

  bool Vide() const { return Imprimante.isEmpty(); }
  bool operator==(const TReglagesImprimante&) const = default;
};

class TUtilitaireGestionImprimante {
 public:
  // The current printer; false with a null one. A failure to reach it is
  // shown ("Erreur à la récupération du driver d'imprimante", titled
  // "Impression impossible !") and gives false.
  static bool GetPrinterHandle(QPrinter*& handle);
  // The printer's settings. A null printer is shown as above and raises
  // EAbortImpression "Impression impossible !".
  static bool GetDevMode(QPrinter* handle, TReglagesImprimante& reglages);
  // Writes every setting but the printer's name into the printer.
  static void EcrireDevMode(QPrinter& handle, const TReglagesImprimante& reglages);
  // Whether the print server names a default printer; false when it
  // cannot be reached.
  static bool ImprimanteParDefautExiste();
  // Shows the first lack, titled "Impression impossible !": no printer,
  // no default printer, no reachable printer; true when none.
  static bool ImprimanteDisponible();
};

}  // namespace orvane::impression
