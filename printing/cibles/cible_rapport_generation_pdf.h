// The PDF-generation target: the report laid out on document-size pages
// (TCibleRapportImage) and written, document by document, as PDF through
// TPDFOrvane, protected as the PDF options say. The report engine uses it
// for the PDF stream of one document (mail attachments, archives); the
// PDF-file target derives from it.
//
//   auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
//   cible->InitialiserExport(false);
//   QByteArray pdf;
//   cible->GenererDocument(document, &pdf, false);
//   cible->LibererExport();
//
// Main thread only.
#pragma once

#include "printing/cibles/cible_rapport_image.h"
#include "printing/pdf/pdf_orvane.h"

#include <QByteArray>

#include <exception>
#include <memory>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SGenerationPDFNeGerePasLancer, "TCibleRapportGenerationPDF ne gère pas Lancer");

class TCibleRapportGenerationPDF : public TCibleRapportImage {
 public:
  using TCibleRapportImage::TCibleRapportImage;
  ~TCibleRapportGenerationPDF() override;

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCiblePDF>(); }
  // A page of GetTaillePage pixels, measured in hundredths of a millimetre
  // from the document size in the report's orientation.
  std::unique_ptr<TPageRapport> CreerPage() override;
  // Raises "TCibleRapportGenerationPDF ne gère pas Lancer".
  bool Lancer() override;

  // Called once the output's name is final, before the PDF is written. Nothing here.
  virtual void PreparerFichier() {}
  // Whether an exception while writing a document is handled; false here.
  virtual bool GererErreurPDF(const std::exception& exceptionParam);
  // A new exporter to a stream, its protection set from the options: not
  // modifiable unless both PDFModifiable and AutorisePDFImprimable; printing
  // allowed with both PDFImprimable and AutorisePDFImprimable; the user
  // password only with PDFProtegeParMdp. The file flag is the PDF-file
  // target's.
  virtual void InitialiserExport(bool versFichier);
  // The PDF options whose protection the exporter follows: the target's
  // own options as PDF options.
  virtual TOptionsCiblePDF& GetOptionsPDF() const;

  void LibererExport() { FExport.reset(); }
  // Writes the document's pages as one PDF into the stream (or to the
  // exporter's file without one); false, nothing written, for a null
  // document or one without pages.
  bool GenererDocument(const TDocument* document, QByteArray* flux, bool hexa);
  // Generates the report, this target being its current one, and writes
  // the whole report (DocumentUnique) as one PDF into the stream, each page
  // as soon as it is final, its picture then freed: the memory does not
  // grow with the page count. A page holding a reserved page number, and
  // those after it, wait for the end of the generation. The PDF is the one
  // GenererPages then GenererDocument give. False, nothing written, when no
  // page is recorded; an exception leaves nothing written.
  bool GenererRapportAuFil(QByteArray* flux, bool hexa);
  // While GenererRapportAuFil runs, writes the page when every page before
  // it is written and it holds no reserved number.
  void PageFinie(int32_t numeroPage) override;

  TPDFOrvane* Export() const { return FExport.get(); }
  bool PourMail() const { return FPourMail; }
  void SetPourMail(bool v) { FPourMail = v; }

 protected:
  std::unique_ptr<TPDFOrvane> FExport;
  bool FPourMail = false;

 private:
  // Names the output (PreparerFichier) and starts the exporter's document.
  void CommencerExport(QByteArray* flux, bool hexa);
  // Draws the page in the document's size at its orientation.
  void EcrirePage(const TPage& page, const TPageRapport& image);

  // While GenererRapportAuFil runs: the pages up to this one are written
  // or left out; -1 otherwise.
  int32_t FPagesAuFil = -1;
  // A page could not be written as it came: the rest waits for the end.
  bool FAuFilInterrompu = false;
};

}  // namespace orvane::impression
