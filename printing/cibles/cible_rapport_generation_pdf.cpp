#include "printing/cibles/cible_rapport_generation_pdf.h"

#include "printing/mise_en_page/exceptions_impression.h"

#include <cmath>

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

bool TCibleRapportGenerationPDF::GenererDocument(const TDocument* ADocument, QByteArray* AFlux, bool AHexa) {
  if (!ADocument || ADocument->Pages().IsEmpty() || !FExport) return false;
  bool commence = false;
  try {
    FExport->SetFilename(FExport->Filename() + u".pdf"_qs);
    PreparerFichier();
    if (AFlux) FExport->SetFlux(AFlux);
    FExport->SetEncodageHexadecimal(AHexa);
    FExport->CommencerDocument();
    commence = true;
    const QSize resolution = GetResolution();
    const QSize pixels = RenduImage().TailleDocumentPixel();
    const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
    const auto points = [](int32_t ADimension, int32_t AEcran) {
      return static_cast<int32_t>(std::floor(static_cast<double>(ADimension) * 72 / std::max(AEcran, 1)));
    };
    const QSize portrait(points(pixels.width(), ecran.width()), points(pixels.height(), ecran.height()));
    for (const TPage& page : ADocument->Pages().Items()) {
      FRapport->Options().SetOrientation(page.FOrientation);
      const TPageRapport* image = FRapport->GetPageApercu(page.FNumeroPage);
      if (!image) continue;
      const bool paysage = page.FOrientation == poLandscape && RenduImage().FormatDocument() != impPersonnalise;
      FExport->DessinerPage(image->Image(), paysage ? portrait.transposed() : portrait, resolution.height());
      FRapport->Progresser(1);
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

}  // namespace orvane::impression
