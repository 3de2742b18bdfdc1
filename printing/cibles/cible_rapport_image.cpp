/*
 * Lays the report out on a document size taken from the options, scaled from screen pixels to the
 * resolution of the printer or to the fixed one. GetTaillePage gives the pixels and
 * TailleDocumentMMOrientee the physical size; CreerPage joins the two, so both must follow the
 * same orientation. The other methods pass the document size on to the report as its sheet.
 */
#include "printing/cibles/cible_rapport_image.h"

#include <algorithm>
#include <cmath>

namespace orvane::impression {

// The flag is fixed here, so a printer that appears later is not taken into account.
TCibleRapportImage::TCibleRapportImage(IContexteRapport* rapport)
    : TCibleRapport(rapport), FAvecImprimante(rapport && rapport->PrinterHandle() != nullptr) {}

const TRenduImage& TCibleRapportImage::RenduImage() const {
  // Options of another kind raise std::bad_cast, a reference having no null result.
  return dynamic_cast<const TOptionsCibleImage&>(Options()).RenduImage();
}

QSize TCibleRapportImage::GetResolution() const {
  // The handle is asked for again since the printer noted at construction may be gone; the fixed
  // resolution then applies.
  if (FAvecImprimante)
    if (QPaintDevice* imprimante = FRapport->PrinterHandle())
      return TConvertisseurUnitesImp::GetResolution(*imprimante);
  return kResolutionSansImprimante;
}

void TCibleRapportImage::CalculerTaillesPage(QSize& taille) {
  // The incoming size is replaced: with no printer margins here, sheet and drawable page are the
  // same.
  taille = GetTaillePage();
  FRapport->SetTaillePage(taille);
}

QSize TCibleRapportImage::GetTaillePage() {
  const TRenduImage& rendu = RenduImage();
  QSize taille = rendu.TailleDocumentPixel();
  // Turned before scaling, so that each side is multiplied by the resolution of the axis it ends
  // up on.
  if (rendu.FormatDocument() != impPersonnalise && FRapport->Options().Orientation() == poLandscape) taille.transpose();
  const QSize resolution = GetResolution();
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const auto echelle = [](int32_t dimension, int32_t resolution, int32_t ecran) {
    // A side of 794 pixels on a 96 per inch screen gives 794 x 600 / 96 = 4962.5, so 4963 at 600
    // per inch. The 64-bit product cannot overflow.
    return static_cast<int32_t>(
        std::llround(static_cast<double>(static_cast<int64_t>(dimension) * resolution) / std::max(ecran, 1)));
  };
  return {echelle(taille.width(), resolution.width(), ecran.width()),
          echelle(taille.height(), resolution.height(), ecran.height())};
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImage::CreerConvertisseurUnites() {
  if (FAvecImprimante) return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, FRapport->PrinterHandle());
  auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
  convertisseur->SetPixelsPerInchPrinter(kResolutionSansImprimante);
  return convertisseur;
}

QSize TCibleRapportImage::TailleDocumentMMOrientee(TPrinterOrientation orientation) const {
  const TRenduImage& rendu = RenduImage();
  const QSize mm = rendu.TailleDocumentMM();
  if (rendu.FormatDocument() == impPersonnalise) return mm;
  // Sorting the sides first makes the result independent of how the format stores them: 2100 x
  // 2970 is portrait, 2970 x 2100 landscape.
  const QSize portrait(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height()));
  return orientation == poLandscape ? portrait.transposed() : portrait;
}

std::unique_ptr<TPageRapport> TCibleRapportImage::CreerPage() {
  // Tenths of a millimetre times 10 give the hundredths the page is measured in.
  return std::make_unique<TPageRapport>(GetTaillePage(),
                                        TailleDocumentMMOrientee(FRapport->Options().Orientation()) * 10);
}

void TCibleRapportImage::LireParametres(bool& formatPapierModifie) {
  formatPapierModifie = false;
  // There is no device to read, so the options are the source and only the report's sheet is
  // updated.
  AppliquerParametres();
}

void TCibleRapportImage::AppliquerParametres() { FRapport->SetTaillePapier(RenduImage().TailleDocumentMM()); }

void TCibleRapportImage::SetOrientation(TPrinterOrientation orientation) {
  QSize mm = RenduImage().TailleDocumentMM();
  if (orientation == poLandscape) mm.transpose();
  FRapport->SetTaillePapier(mm);
}

}  // namespace orvane::impression
