/*
 * Provides the current printer through Qt and translates between Windows paper numbers and Qt page
 * sizes. The provider installs itself on construction and puts the previous one back on
 * destruction, so nested providers must end in reverse order. The printer is opened on first
 * request and then kept until a new default choice replaces it. Paper lists come from that
 * printer, with each size passed through the translation table.
 */
#include "printing/imprimantes/imprimantes_qt.h"

#include "platform/systeme/imprimantes.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <utility>

namespace orvane::impression {

namespace {

// The Windows paper numbers (DMPAPER_...) that have a Qt page size.
constexpr std::pair<int16_t, QPageSize::PageSizeId> kFormatsWindows[] = {
    {1, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {11, QPageSize::A5},
    {12, QPageSize::JisB4},
    {13, QPageSize::JisB5},
    {14, QPageSize::Folio},
    {15, QPageSize::Quarto},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {29, QPageSize::EnvelopeC3},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
    {66, QPageSize::A2},
    {70, QPageSize::A6},
};

}  // namespace

// Returns the first match in the table. 9 gives A4; 10 is absent and gives an invalid size.
QPageSize PageSizeDeFormatWindows(int16_t numeroParam) {
  for (const auto& [numero, taille] : kFormatsWindows)
    if (numero == numeroParam) return QPageSize(taille);
  return {};
}

// The reverse search also stops at the first match, so a size listed twice would always give its
// earlier number.
int16_t FormatWindowsDePageSize(const QPageSize& tailleParam) {
  if (!tailleParam.isValid()) return 0;
  const QPageSize::PageSizeId id = tailleParam.id();
  for (const auto& [numero, taille] : kFormatsWindows)
    if (taille == id) return numero;
  return 0;
}

std::vector<TypeFormatPapierDisponible> FormatsPapierDisponibles(const QList<QPageSize>& tailles) {
  std::vector<TypeFormatPapierDisponible> formats;
  formats.reserve(static_cast<size_t>(tailles.size()));
  // A size without a Windows number is kept, in its place, with 0; looking 0 up again gives an
  // invalid size.
  for (const QPageSize& taille : tailles) formats.push_back({taille.name(), FormatWindowsDePageSize(taille)});
  return formats;
}

// The printer member is declared first, so it is already built, and null, when this object is
// handed out as provider.
TImprimantesQt::TImprimantesQt() : FPrecedent(InstallerImprimantes(this)) {}

// Runs before the members are destroyed, so the previous provider is back in place before the
// printer is freed.
TImprimantesQt::~TImprimantesQt() { InstallerImprimantes(FPrecedent); }

// The pointer stays owned here and is valid only until the next default choice. While no printer
// is found, each call searches again.
QPaintDevice* TImprimantesQt::ImprimanteCourante() {
  if (!FImprimante) ChoisirImprimanteParDefaut();
  return FImprimante.get();
}

void TImprimantesQt::ChoisirImprimanteParDefaut() {
  // Dropped before the search, so that a missing or unknown default leaves no printer rather than
  // the old one.
  FImprimante.reset();
  const QString nom = LireImprimantesSysteme().ParDefaut;
  if (nom.isEmpty()) return;
  const QPrinterInfo parDefaut = QPrinterInfo::printerInfo(nom);
  if (parDefaut.isNull()) return;
  FImprimante = std::make_unique<QPrinter>(parDefaut, QPrinter::HighResolution);
}

// Uses only a printer already opened and does not look for one; without it the offset is (0, 0).
QPoint TImprimantesQt::DecalagePhysique() {
  QPrinter* imprimante = FImprimante.get();
  if (!imprimante) return {};
  // Margins in points, at the printer's resolution.
  const QMarginsF marges = imprimante->pageLayout().minimumMargins();
  // A point is 1/72 inch: at 600 dots per inch, a margin of 18 points gives 150 pixels.
  const double echelle = imprimante->resolution() / 72.0;
  return {static_cast<int>(std::lround(marges.left() * echelle)),
          static_cast<int>(std::lround(marges.top() * echelle))};
}

std::vector<TypeFormatPapierDisponible> TImprimantesQt::FormatsPapier() {
  // This call may open the default printer; the dereference below relies on its result not being
  // null.
  if (!ImprimanteCourante()) return {};
  return FormatsPapierDisponibles(QPrinterInfo(*FImprimante).supportedPageSizes());
}

}  // namespace orvane::impression
