// The system's printers through Qt Print Support (CUPS): the print-devices
// provider that the program installs at start, so that printer-kind unit
// converters measure the current printer, and the table between the Windows
// paper numbers that stored print settings hold and Qt's page sizes.
//
//   TImprimantesQt imprimantes;            // installed while it lives
//   QPageSize a4 = PageSizeDeFormatWindows(9);
//
// Main thread only.
#pragma once

#include "printing/mise_en_page/options_cible.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QPageSize>

#include <cstdint>
#include <memory>
#include <vector>

class QPrinter;

namespace orvane::impression {

// The page size of a Windows paper number; an invalid size for a number
// absent from the table.
QPageSize PageSizeDeFormatWindows(int16_t numeroParam);
// The Windows paper number of a page size; 0 for a size absent from the table.
int16_t FormatWindowsDePageSize(const QPageSize& tailleParam);
// The papers of those sizes by name, each with its number (0 when absent
// from the table).
std::vector<TypeFormatPapierDisponible> FormatsPapierDisponibles(const QList<QPageSize>& tailles);

class TImprimantesQt : public IFournisseurImprimantes {
 public:
  // Installed as the provider while it lives.
  TImprimantesQt();
  ~TImprimantesQt() override;
  TImprimantesQt(const TImprimantesQt&) = delete;
  TImprimantesQt& operator=(const TImprimantesQt&) = delete;

  // The chosen printer, else the print server's default one, at its own
  // resolution; null when the system has no printer.
  QPaintDevice* ImprimanteCourante() override;
  void ChoisirImprimanteParDefaut() override;
  // The printer's minimum margins (left, top) in its pixels.
  QPoint DecalagePhysique() override;
  // The papers the current printer offers; empty without printer.
  std::vector<TypeFormatPapierDisponible> FormatsPapier();

 private:
  std::unique_ptr<QPrinter> FImprimante;
  IFournisseurImprimantes* FPrecedent;
};

}  // namespace orvane::impression
