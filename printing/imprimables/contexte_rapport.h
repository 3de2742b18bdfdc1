// What the report engine lends its printables and targets: the page
// geometry, the report's options, the pages generated so far with the
// generation's steps, the current printable, the progress, the printer in
// use and the postal-mail fields. Printables and targets hold this context
// and never the report itself, so that they build, and a test lays them out,
// over a context of its own.
//
//   class TListeEleves : public TImprimable {
//     QSize GetTailleBloc(bool, bool, TypeOptionsBlocImp& options) override {
//       options = impBlocTailleFixe;
//       return FRapport->DecoupageRegulierDeLaPage(2, 1, &FOptions->GouttieresBlocs());
//     }
//   };
//
// The report (TRapport) is the context of its printables and targets; it
// outlives them. Main thread only.
#pragma once

#include "printing/courrier/destinataire_impression_courrier.h"
#include "printing/imprimables/reservation_rects_numero_page.h"
#include "printing/mise_en_page/documents.h"
#include "printing/mise_en_page/options_rapport.h"
#include "printing/mise_en_page/page_rapport.h"

#include <QSize>
#include <QString>

#include <cstdint>

class QPaintDevice;

namespace orvane::impression {

class TImprimable;

class IContexteRapport {
 public:
  virtual ~IContexteRapport() = default;

  // The free area of the page, in device pixels of the output.
  virtual QSize TaillePage() const = 0;
  virtual void SetTaillePage(const QSize& taille) = 0;
  // The sheet in tenths of a millimetre.
  virtual void SetTaillePapier(const QSize& taille) = 0;
  // The options' orientation when generation began.
  virtual TPrinterOrientation SauvegardeOrientation() const = 0;
  virtual TOptionsRapport& Options() = 0;
  // The size of one of X by Y blocks dividing the size, gutters between them.
  static QSize DecoupageRegulier(int32_t nbBlocsX, int32_t nbBlocsY, TGouttieres* gouttieres, const QSize& taille);
  QSize DecoupageRegulierDeLaPage(int32_t nbBlocsX, int32_t nbBlocsY, TGouttieres* gouttieres) const {
    return DecoupageRegulier(nbBlocsX, nbBlocsY, gouttieres, TaillePage());
  }

  // The pages and the generation's steps that a target drives.
  virtual int32_t NumeroDernierePage() const = 0;
  // The page picture (from 1); null past the last page.
  virtual TPageRapport* GetPageApercu(int32_t num) const = 0;
  virtual void GenererPages() = 0;
  // Closes every page's canvas: the pictures are complete.
  virtual void ValiderGenerationPage() = 0;
  virtual void LibererPages() = 0;
  // The rectangles printables reserve for the page numbers.
  virtual TReservationRectsNumeroPage& ReservationRectsNumeroPage() = 0;

  // The printables: each registers at creation and leaves when destroyed.
  virtual void InscrireImprimable(TImprimable* imprimable) = 0;
  virtual void DesinscrireImprimable(TImprimable* imprimable) = 0;
  // The printable being laid out; null between printables.
  virtual TImprimable* ImprimableCourant() const = 0;

  // Progress; Progresser raises EExceptionImpressionInterruption when the
  // user asked to stop.
  virtual void InitProgression(uint32_t max) = 0;
  virtual void Progresser(uint32_t variation) = 0;
  virtual void TitreInfoProgression(const QString& texte) = 0;
  virtual void MasquerProgression() = 0;
  virtual void AfficherProgression() = 0;

  // The device used for resolutions.
  virtual QPaintDevice* PrinterHandle() = 0;
  virtual void SetPrinterHandle(QPaintDevice* handle) = 0;

  // Postal mail: the recipient's fields for the category, the margin in
  // centimetres the service imposes, whether the documents are archived.
  virtual TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier& destinataire,
                                                           int32_t categorie, bool avecPays) = 0;
  virtual double GetMargeMailevaEnCm() = 0;
  virtual bool EstImpressionArchivee() = 0;
};

}  // namespace orvane::impression
