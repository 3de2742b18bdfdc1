/*
 * Writes the pictures of a report's pages into one PDF, either from a finished document
 * (GenererDocument) or while the report is still being generated (GenererRapportAuFil).
 * InitialiserExport must come first: without an exporter both return false. They share
 * CommencerExport, which opens the PDF, and EcrirePage, which adds one page. During generation
 * FPagesAuFil switches PageFinie on and tells the final loop where to resume.
 */
#include "printing/cibles/cible_rapport_generation_pdf.h"

#include "printing/mise_en_page/exceptions_impression.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::impression {

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

std::unique_ptr<TPageRapport> TCibleRapportGenerationPDF::CreerPage() { return TCibleRapportImage::CreerPage(); }

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(SGenerationPDFNeGerePasLancer); }

// The answer decides how both writing methods end after a std::exception: false rethrows it, true
// in an override makes them return false.
bool TCibleRapportGenerationPDF::GererErreurPDF(const std::exception&) { return false; }

TOptionsCiblePDF& TCibleRapportGenerationPDF::GetOptionsPDF() const {
  // Casting a null pointer gives null, so options not created yet and options of another kind both
  // end in EInvalidCast.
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
int32_t Points(int32_t dimension, int32_t ecran) {
  // On a screen of 96 pixels per inch, 794 pixels make 595.5 and so 595 points; a resolution of 0
  // counts as 1 to avoid dividing by zero.
  return static_cast<int32_t>(std::floor(static_cast<double>(dimension) * 72 / std::max(ecran, 1)));
}

}  // namespace

void TCibleRapportGenerationPDF::CommencerExport(QByteArray* flux, bool hexa) {
  // The suffix goes on first because PreparerFichier expects the final name.
  FExport->SetFilename(FExport->Filename() + u".pdf"_qs);
  PreparerFichier();
  if (flux) FExport->SetFlux(flux);
  FExport->SetEncodageHexadecimal(hexa);
  FExport->CommencerDocument();
}

void TCibleRapportGenerationPDF::EcrirePage(const TPage& page, const TPageRapport& image) {
  const QSize pixels = RenduImage().TailleDocumentPixel();
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const QSize portrait(Points(pixels.width(), ecran.width()), Points(pixels.height(), ecran.height()));
  // A standard size is turned for a landscape page, 595 x 842 points becoming 842 x 595; a user
  // size keeps its sides.
  const bool paysage = page.FOrientation == poLandscape && RenduImage().FormatDocument() != impPersonnalise;
  FExport->DessinerPage(image.Image(), paysage ? portrait.transposed() : portrait, GetResolution().height());
  FRapport->Progresser(1);
}

bool TCibleRapportGenerationPDF::GenererDocument(const TDocument* document, QByteArray* flux, bool hexa) {
  if (!document || document->Pages().IsEmpty() || !FExport) return false;
  bool commence = false;
  try {
    CommencerExport(flux, hexa);
    // Set only while the PDF is open: a failed opening leaves nothing to close, and a failing
    // TerminerDocument is not called twice.
    commence = true;
    for (const TPage& page : document->Pages().Items()) {
      FRapport->Options().SetOrientation(page.FOrientation);
      if (const TPageRapport* image = FRapport->GetPageApercu(page.FNumeroPage)) EcrirePage(page, *image);
    }
    commence = false;
    FExport->TerminerDocument();
  } catch (const std::exception& e) {
    if (commence) {
      // A second exception while closing is dropped, so the first one is what GererErreurPDF
      // receives.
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

bool TCibleRapportGenerationPDF::GenererRapportAuFil(QByteArray* flux, bool hexa) {
  if (!FExport) return false;
  const TDocument& document = FDocuments.DocumentUnique();
  try {
    CommencerExport(flux, hexa);
    FPagesAuFil = 0;
    FAuFilInterrompu = false;
    FRapport->GenererPages();
    FRapport->ValiderGenerationPage();
    // Back to -1, PageFinie writes no more. If page 3 held a reserved number, ecrites is 2 and the
    // loop below resumes at page 3.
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

void TCibleRapportGenerationPDF::PageFinie(int32_t numeroPage) {
  // Pages are written strictly in sequence, so a page out of turn is left to the final loop.
  if (FPagesAuFil < 0 || FAuFilInterrompu || numeroPage != FPagesAuFil + 1) return;
  if (!FRapport->ReservationRectsNumeroPage().GetRectPageNumero(numeroPage).IsEmpty()) {
    FAuFilInterrompu = true;
    return;
  }
  TPageRapport* image = FRapport->GetPageApercu(numeroPage);
  const TypeEnsemblePages& pages = FDocuments.DocumentUnique().Pages();
  int32_t position = 0;
  // The portrait value only completes the search key; the orientation drawn is that of the
  // recorded page.
  if (image && pages.Dichotomy(TPage::Create(numeroPage, poPortrait), position)) {
    image->FermerCanvas();
    EcrirePage(pages.Page(position), *image);
  }
  if (image) image->LibererImage();
  // The count advances even for a page that was not recorded, otherwise the next ones would never
  // be in turn.
  FPagesAuFil = numeroPage;
}

}  // namespace orvane::impression
