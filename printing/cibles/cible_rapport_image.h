// The page-image target: the report is laid out on pages of a document
// size chosen in the options (A5, A4, A3 or a user size) instead of a
// printer's, at the printer's resolution when the machine has one, else at
// 600 pixels per inch. The PDF targets derive from it.
//
//   auto* cible = Creer<TCibleRapportImage>(&rapport);
//   static_cast<TOptionsCibleImage&>(cible->Options()).RenduImage().SetFormatDocument(impA5);
//
// Main thread only.
#pragma once

#include "printing/cibles/cible_rapport.h"

#include <QSize>

namespace orvane::impression {

// The resolution of a target without printer.
inline constexpr QSize kResolutionSansImprimante{600, 600};

class TCibleRapportImage : public TCibleRapport {
 public:
  // Notes whether the report has a printer.
  explicit TCibleRapportImage(IContexteRapport* rapport);

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImage>(); }
  // The document size; the report's free size too.
  void CalculerTaillesPage(QSize& taille) override;
  void RestaurerParametres() override {}
  // The document's screen pixels (the longer side across in landscape, a
  // user size as it is) at the target's resolution.
  QSize GetTaillePage() override;
  // A converter of the printer, or of 600 pixels per inch without one.
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseurUnites() override;
  // A page of GetTaillePage pixels.
  std::unique_ptr<TPageRapport> CreerPage() override;
  void LireParametres(bool& formatPapierModifie) override;
  // The report's sheet becomes the document size.
  void AppliquerParametres() override;
  // The report's sheet becomes the document size in that orientation.
  void SetOrientation(TPrinterOrientation orientation) override;
  // Nothing is output: false.
  bool Lancer() override { return false; }

  bool AvecImprimante() const { return FAvecImprimante; }
  // The printer's pixels per inch, else kResolutionSansImprimante.
  QSize GetResolution() const;
  const TRenduImage& RenduImage() const;
  // The document in tenths of a millimetre, the longer side across in
  // landscape for the standard formats.
  QSize TailleDocumentMMOrientee(TPrinterOrientation orientation) const;

 protected:
  bool FAvecImprimante;
};

}  // namespace orvane::impression
