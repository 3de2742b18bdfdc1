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

void AfficherErreurDriver(const QString& ADetail) {
  AfficherInformation(SErreurDriverImprimante.Charger() + u":\r\n"_qs + ADetail, SImpressionImpossible.Charger());
}

int32_t EnDixiemesMm(double AMillimetres) { return static_cast<int32_t>(std::lround(AMillimetres * 10)); }

}  // namespace

bool TUtilitaireGestionImprimante::GetPrinterHandle(QPrinter*& AHandle) {
  AHandle = nullptr;
  try {
    if (IFournisseurImprimantes* imprimantes = Imprimantes())
      AHandle = dynamic_cast<QPrinter*>(imprimantes->ImprimanteCourante());
    return AHandle != nullptr;
  } catch (const std::exception& e) {
    AfficherErreurDriver(QString::fromUtf8(e.what()));
    AHandle = nullptr;
    return false;
  }
}

bool TUtilitaireGestionImprimante::GetDevMode(QPrinter* AHandle, TReglagesImprimante& AReglages) {
  if (!AHandle) {
    AfficherErreurDriver(SImpressionImpossible.Charger());
    throw EAbortImpression(SImpressionImpossible);
  }
  const QPageLayout mise = AHandle->pageLayout();
  const QSizeF mm = mise.pageSize().size(QPageSize::Millimeter);
  AReglages.Imprimante = AHandle->printerName().isEmpty() ? AHandle->outputFileName() : AHandle->printerName();
  AReglages.Copies = AHandle->copyCount();
  AReglages.CopiesTriees = AHandle->collateCopies();
  AReglages.Couleur = AHandle->colorMode() == QPrinter::Color;
  AReglages.FormatPapier = FormatWindowsDePageSize(mise.pageSize());
  if (AReglages.FormatPapier == 0) AReglages.FormatPapier = kFormatPapierPersonnalise;
  AReglages.LargeurPapier = EnDixiemesMm(std::min(mm.width(), mm.height()));
  AReglages.LongueurPapier = EnDixiemesMm(std::max(mm.width(), mm.height()));
  AReglages.Qualite = AHandle->resolution();
  AReglages.Orientation = mise.orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
  return true;
}

void TUtilitaireGestionImprimante::EcrireDevMode(QPrinter& AHandle, const TReglagesImprimante& AReglages) {
  AHandle.setCopyCount(AReglages.Copies);
  AHandle.setCollateCopies(AReglages.CopiesTriees);
  AHandle.setColorMode(AReglages.Couleur ? QPrinter::Color : QPrinter::GrayScale);
  QPageSize taille = PageSizeDeFormatWindows(AReglages.FormatPapier);
  if (!taille.isValid() && AReglages.LargeurPapier > 0 && AReglages.LongueurPapier > 0)
    taille = QPageSize(QSizeF(AReglages.LargeurPapier / 10.0, AReglages.LongueurPapier / 10.0), QPageSize::Millimeter);
  if (taille.isValid()) AHandle.setPageSize(taille);
  if (AReglages.Qualite > 0) AHandle.setResolution(AReglages.Qualite);
  AHandle.setPageOrientation(AReglages.Orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() {
  const TImprimantesSysteme imprimantes = LireImprimantesSysteme();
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
