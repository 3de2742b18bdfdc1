/*
 * Moves settings between the current QPrinter and a TReglagesImprimante record, and tells the user
 * why printing cannot start. GetPrinterHandle asks the installed provider for its device;
 * GetDevMode and EcrireDevMode then work on that printer, using the paper-number conversions.
 * ImprimanteDisponible goes from the system's printer list to its default and then to the handle,
 * stopping at the first lack.
 */
#include "printing/imprimantes/utilitaire_gestion_imprimante.h"

#include "application/messages/message_simple.h"
#include "platform/systeme/imprimantes.h"
#include "printing/imprimantes/imprimantes_qt.h"
#include "printing/mise_en_page/exceptions_impression.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QPrinter>

#include <cmath>
#include <exception>

namespace orvane::impression {

namespace {

void AfficherErreurDriver(const QString& detail) {
  AfficherInformation(SErreurDriverImprimante.Charger() + u":\r\n"_qs + detail, SImpressionImpossible.Charger());
}

// Rounds instead of truncating: a width computed as 209.99 mm gives 2100, where a cast alone would
// give 2099.
int32_t EnDixiemesMm(double millimetres) { return static_cast<int32_t>(std::lround(millimetres * 10)); }

}  // namespace

bool TUtilitaireGestionImprimante::GetPrinterHandle(QPrinter*& handle) {
  handle = nullptr;
  try {
    // No provider, no current printer or a device that is not a QPrinter all leave the handle
    // null, and the result is false without a message.
    if (IFournisseurImprimantes* imprimantes = Imprimantes())
      handle = dynamic_cast<QPrinter*>(imprimantes->ImprimanteCourante());
    return handle != nullptr;
  } catch (const std::exception& e) {
    AfficherErreurDriver(QString::fromUtf8(e.what()));
    handle = nullptr;
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetDevMode(QPrinter* handle, TReglagesImprimante& reglages) {
  if (!handle) {
    AfficherErreurDriver(SImpressionImpossible.Charger());
    // A null printer ends in this exception and not in false, so a caller that gets a result gets
    // true.
    throw EAbortImpression(SImpressionImpossible);
  }
  const QPageLayout mise = handle->pageLayout();
  const QSizeF mm = mise.pageSize().size(QPageSize::Millimeter);
  // A printer without a name, as when writing to a file, is recorded by its output file, so that
  // Vide() does not take the record for an empty one.
  reglages.Imprimante = handle->printerName().isEmpty() ? handle->outputFileName() : handle->printerName();
  reglages.Copies = handle->copyCount();
  reglages.CopiesTriees = handle->collateCopies();
  reglages.Couleur = handle->colorMode() == QPrinter::Color;
  reglages.FormatPapier = FormatWindowsDePageSize(mise.pageSize());
  if (reglages.FormatPapier == 0) reglages.FormatPapier = kFormatPapierPersonnalise;
  // The shorter side is stored as the width whatever way the size is defined, the orientation
  // being kept apart: a 431.8 x 279.4 mm sheet gives 2794 and 4318.
  reglages.LargeurPapier = EnDixiemesMm(std::min(mm.width(), mm.height()));
  reglages.LongueurPapier = EnDixiemesMm(std::max(mm.width(), mm.height()));
  reglages.Qualite = handle->resolution();
  reglages.Orientation = mise.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  return true;
}

void TUtilitaireGestionImprimante::EcrireDevMode(QPrinter& handle, const TReglagesImprimante& reglages) {
  handle.setCopyCount(reglages.Copies);
  handle.setCollateCopies(reglages.CopiesTriees);
  handle.setColorMode(reglages.Couleur ? QPrinter::Color : QPrinter::GrayScale);
  QPageSize taille = PageSizeDeFormatWindows(reglages.FormatPapier);
  // The recorded sheet serves only when the number gives no size: 1000 and 1500 make a 100 x 150
  // mm page. Without usable dimensions either, the printer keeps its own page size.
  if (!taille.isValid() && reglages.LargeurPapier > 0 && reglages.LongueurPapier > 0)
    taille = QPageSize(QSizeF(reglages.LargeurPapier / 10.0, reglages.LongueurPapier / 10.0), QPageSize::Millimeter);
  if (taille.isValid()) handle.setPageSize(taille);
  if (reglages.Qualite > 0) handle.setResolution(reglages.Qualite);
  handle.setPageOrientation(reglages.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() {
  const TImprimantesSysteme imprimantes = LireImprimantesSysteme();
  // A default name that is missing from the list counts as no default.
  return !imprimantes.Noms.isEmpty() && imprimantes.Noms.contains(imprimantes.ParDefaut);
}

bool TUtilitaireGestionImprimante::ImprimanteDisponible() {
  const QString titre = SImpressionImpossible.Charger();
  if (LireImprimantesSysteme().Noms.isEmpty()) {
    AfficherInformation(SAucuneImprimanteDisponible.Charger(), titre);
    return false;
  }
  if (!ImprimanteParDefautExiste()) {
    AfficherInformation(SAucuneImprimanteParDefaut.Charger(), titre);
    return false;
  }
  QPrinter* imprimante = nullptr;
  if (!GetPrinterHandle(imprimante)) {
    AfficherInformation(SErreurDriverImprimante.Charger(), titre);
    return false;
  }
  return true;
}

}  // namespace orvane::impression
