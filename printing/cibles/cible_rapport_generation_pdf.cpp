#include "printing/cibles/cible_rapport_generation_pdf.h"

#include "printing/mise_en_page/exceptions_impression.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::impression {

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

std::unique_ptr<TPageRapport> TCibleRapportGenerationPDF::CreerPage() { return TCibleRapportImage::CreerPage(); }

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(SGenerationPDFNeGerePasLancer); }

bool TCibleRapportGenerationPDF::GererErreurPDF(const std::exception&) { return false; }

TOptionsCiblePDF& TCibleRapportGenerationPDF::GetOptionsPDF() const {
  auto* options = dynamic_cast<TOptionsCiblePDF*>(FOptions.get());
  if (!options) throw EInvalidCast(u"Transtypage de classe incorrect"_qs);
  return *options;
}

void TCibleRapportGenerationPDF::InitialiserExport(bool) {
  FExport = std::make_unique<TPDFOrvane>();
  FExport->SetVersFichier(false);
  const TOptionsCibleAvecProtectionPDF& options = GetOptionsPDF();
  FExport->SetImprimable(options.PDFImprimable() && options.AutorisePDFImprimable());
  FExport->SetModifiable(options.PDFModifiable() && options.AutorisePDFImprimable());
  if (!FExport->Modifiable())
    FExport->SetUserPassword(options.PDFProtegeParMdp() ? options.PDFMotDePasse() : QString());
}

namespace {

// A size in screen pixels in points, rounded down.
int32_t Points(int32_t ADimension, int32_t AEcran) {
  return static_cast<int32_t>(std::floor(static_cast<double>(ADimension) * 72 / std::max(AEcran, 1)));
}

}  // namespace

void TCibleRapportGenerationPDF::CommencerExport(QByteArray* AFlux, bool AHexa) {
  FExport->SetFilename(FExport->Filename() + u".pdf"_qs);
  PreparerFichier();
  if (AFlux) FExport->SetFlux(AFlux);
  FExport->SetEncodageHexadecimal(AHexa);
  FExport->CommencerDocument();
}

void TCibleRapportGenerationPDF::EcrirePage(const TPage& APage, const TPageRapport& AImage) {
  const QSize pixels = RenduImage().TailleDocumentPixel();
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const QSize portrait(Points(pixels.width(), ecran.width()), Points(pixels.height(), ecran.height()));
  const bool paysage = APage.FOrientation == poLandscape && RenduImage().FormatDocument() != impPersonnalise;
  FExport->DessinerPage(AImage.Image(), paysage ? portrait.transposed() : portrait, GetResolution().height());
  FRapport->Progresser(1);
}

bool TCibleRapportGenerationPDF::GenererDocument(const TDocument* ADocument, QByteArray* AFlux, bool AHexa) {
  if (!ADocument || ADocument->Pages().IsEmpty() || !FExport) return false;
  bool commence = false;
  try {
    CommencerExport(AFlux, AHexa);
    commence = true;
    for (const TPage& page : ADocument->Pages().Items()) {
      FRapport->Options().SetOrientation(page.FOrientation);
      if (const TPageRapport* image = FRapport->GetPageApercu(page.FNumeroPage)) EcrirePage(page, *image);
    }
    commence = false;
    FExport->TerminerDocument();
  } catch (const std::exception& e) {
    if (commence) {
      try {
        FExport->TerminerDocument();
      } catch (const std::exception&) {
      }
    }
    if (!GererErreurPDF(e)) throw;
    return false;
  }
  return true;
}

bool TCibleRapportGenerationPDF::GenererRapportAuFil(QByteArray* AFlux, bool AHexa) {
  if (!FExport) return false;
  const TDocument& document = FDocuments.DocumentUnique();
  try {
    CommencerExport(AFlux, AHexa);
    FPagesAuFil = 0;
    FAuFilInterrompu = false;
    FRapport->GenererPages();
    FRapport->ValiderGenerationPage();
    const int32_t ecrites = std::exchange(FPagesAuFil, -1);
    if (document.Pages().IsEmpty()) {
      FExport->AbandonnerDocument();
      return false;
    }
    for (const TPage& page : document.Pages().Items()) {
      if (page.FNumeroPage <= ecrites) continue;
      FRapport->Options().SetOrientation(page.FOrientation);
      if (const TPageRapport* image = FRapport->GetPageApercu(page.FNumeroPage)) EcrirePage(page, *image);
    }
    FExport->TerminerDocument();
  } catch (const std::exception& e) {
    FPagesAuFil = -1;
    FExport->AbandonnerDocument();
    if (!GererErreurPDF(e)) throw;
    return false;
  } catch (...) {
    FPagesAuFil = -1;
    FExport->AbandonnerDocument();
    throw;
  }
  return true;
}

void TCibleRapportGenerationPDF::PageFinie(int32_t ANumeroPage) {
  if (FPagesAuFil < 0 || FAuFilInterrompu || ANumeroPage != FPagesAuFil + 1) return;
  if (!FRapport->ReservationRectsNumeroPage().GetRectPageNumero(ANumeroPage).IsEmpty()) {
    FAuFilInterrompu = true;
    return;
  }
  TPageRapport* image = FRapport->GetPageApercu(ANumeroPage);
  const TypeEnsemblePages& pages = FDocuments.DocumentUnique().Pages();
  int32_t position = 0;
  if (image && pages.Dichotomy(TPage::Create(ANumeroPage, poPortrait), position)) {
    image->FermerCanvas();
    EcrirePage(pages.Page(position), *image);
  }
  if (image) image->LibererImage();
  FPagesAuFil = ANumeroPage;
}

}  // namespace orvane::impression
