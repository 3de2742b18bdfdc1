/*
 * Draws the report's recorded pages on the current QPrinter and keeps the printer, the options and
 * the report's page sizes in step. LireParametres copies printer settings into the options;
 * AppliquerParametres goes the other way after saving them, and RestaurerParametres puts the saved
 * ones back. Lancer generates the pages if needed, works out the range, asks for confirmation,
 * then gives one or several documents to ImprimerDocument. The printer is looked up anew in each
 * method, so each one handles its absence or its replacement.
 */
#include "printing/cibles/cible_rapport_imprimante.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "printing/imprimantes/imprimantes_qt.h"
#include "printing/mise_en_page/exceptions_impression.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace orvane::impression {

namespace {

TPrinterOrientation OrientationDe(const QPrinter& imprimante) {
  return imprimante.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

// Pixels at that resolution into tenths of a millimetre, rounded down.
int32_t PixelsEnDixiemesMm(int32_t pixels, int32_t resolution) {
  // An inch is 254 tenths of a millimetre: 4960 pixels at 600 per inch give 2099.73, so 2099. The
  // product is made in 64 bits to avoid an overflow, and a resolution of 0 counts as 1.
  return static_cast<int32_t>(static_cast<int64_t>(pixels) * 254 / std::max(resolution, 1));
}

// An aborted job and a printer in error are treated alike; ImprimerDocument asks after each page
// and again once the painter has ended.
bool JobInterrompu(const QPrinter& imprimante) {
  return imprimante.printerState() == QPrinter::Aborted || imprimante.printerState() == QPrinter::Error;
}

}  // namespace

TCibleRapportImprimante::TCibleRapportImprimante(IContexteRapport* rapport) : TCibleRapport(rapport) {}

// The pointer is not kept between calls, as the user may choose another printer in the meantime.
// Callers must expect null.
QPrinter* TCibleRapportImprimante::Imprimante() {
  QPrinter* imprimante = nullptr;
  TUtilitaireGestionImprimante::GetPrinterHandle(imprimante);
  return imprimante;
}

TOptionsCibleImprimante& TCibleRapportImprimante::GetOptionsImprimante() const {
  // Options of another kind raise std::bad_cast.
  return dynamic_cast<TOptionsCibleImprimante&>(Options());
}

void TCibleRapportImprimante::CalculerTaillesPage(QSize& taille) {
  // The report receives the printable area even when there is no printer, in which case it is 0 x
  // 0; only the sheet in taille is then left alone.
  FRapport->SetTaillePage(GetTaillePage());
  QPrinter* imprimante = Imprimante();
  if (!imprimante) return;
  if (GetOptionsImprimante().FormatPapier() != kFormatPapierPersonnalise) {
    taille = imprimante->paperRect(QPrinter::DevicePixel).size().toSize();
    return;
  }
  TReglagesImprimante reglages;
  TUtilitaireGestionImprimante::GetDevMode(imprimante, reglages);
  QSize dixiemes(reglages.LargeurPapier, reglages.LongueurPapier);
  // The recorded user size does not follow the orientation, so it is turned here. At 600 pixels
  // per inch, 1000 x 2000 tenths of a millimetre give 2362 x 4724 pixels, and 4724 x 2362 in
  // landscape.
  if (OrientationDe(*imprimante) == poLandscape) dixiemes.transpose();
  const int32_t resolution = imprimante->resolution();
  taille = QSize(static_cast<int32_t>(static_cast<int64_t>(dixiemes.width()) * resolution / 254),
                 static_cast<int32_t>(static_cast<int64_t>(dixiemes.height()) * resolution / 254));
}

void TCibleRapportImprimante::RestaurerParametres() {
  // Empty settings mean that nothing was applied or that it was already put back, so a repeated
  // call does nothing.
  if (FParametresSauvegardes.Vide()) return;
  QPrinter* imprimante = Imprimante();
  TReglagesImprimante courants;
  if (imprimante && TUtilitaireGestionImprimante::GetDevMode(imprimante, courants) &&
      courants.Imprimante != FParametresSauvegardes.Imprimante) {
    // Another printer was chosen meanwhile: its settings are its own.
    FParametresSauvegardes = {};
    return;
  }
  if (imprimante) {
    TUtilitaireGestionImprimante::EcrireDevMode(*imprimante, FParametresSauvegardes);
    // The orientation is put back separately, after the settings, because SetOrientation changes
    // it directly on the printer's page layout.
    imprimante->setPageOrientation(FOrientationSauvegardee == poLandscape ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
  }
  // Forgotten even when no printer was found, so old settings cannot be written later.
  FParametresSauvegardes = {};
}

QSize TCibleRapportImprimante::GetTaillePage() {
  QPrinter* imprimante = Imprimante();
  if (!imprimante) return {};
  return imprimante->pageRect(QPrinter::DevicePixel).size().toSize();
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseurUnites() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, FRapport->PrinterHandle());
}

std::unique_ptr<TPageRapport> TCibleRapportImprimante::CreerPage() {
  const QSize pixels = GetTaillePage();
  QPrinter* imprimante = Imprimante();
  // The fallback only keeps the conversion defined: without printer the pixel size is already 0 x
  // 0.
  const int32_t resolution = imprimante ? imprimante->resolution() : 600;
  // The size is rounded down to tenths before the factor 10 turns it into hundredths: 4960 pixels
  // at 600 per inch give 20990.
  return std::make_unique<TPageRapport>(
      pixels,
      QSize(PixelsEnDixiemesMm(pixels.width(), resolution), PixelsEnDixiemesMm(pixels.height(), resolution)) * 10);
}

void TCibleRapportImprimante::LireParametres(bool& formatPapierModifie) {
  formatPapierModifie = false;
  TOptionsCibleImprimante& options = GetOptionsImprimante();
  QPrinter* imprimante = Imprimante();
  TReglagesImprimante reglages;
  if (imprimante && TUtilitaireGestionImprimante::GetDevMode(imprimante, reglages)) {
    options.SetNbCopies(reglages.Copies);
    // The option holds 16 bits, so a negative quality becomes 0 and one above 32767 becomes 32767
    // instead of wrapping.
    options.SetQualite(static_cast<int16_t>(std::clamp(reglages.Qualite, 0, 32767)));
    options.SetCopiesTriees(reglages.CopiesTriees);
    // Compared before the option is overwritten on the next line, otherwise the two would always
    // be equal.
    formatPapierModifie = reglages.FormatPapier != options.FormatPapier();
    options.SetFormatPapier(reglages.FormatPapier);
  }
  // The list must be loaded before the check that reads it. The check may replace the paper just
  // read, without changing formatPapierModifie.
  ChargerFormatsPapier();
  VerifierFormatPapier();
  if (!imprimante) return;
  const QSizeF mm = imprimante->paperRect(QPrinter::Millimeter).size();
  // Millimetres become tenths, rounded to the nearest: 215.9 gives 2159.
  FRapport->SetTaillePapier(QSize(qRound(mm.width() * 10), qRound(mm.height() * 10)));
}

void TCibleRapportImprimante::AppliquerParametres() {
  const TOptionsCibleImprimante& options = GetOptionsImprimante();
  QPrinter* imprimante = Imprimante();
  TReglagesImprimante reglages;
  if (imprimante && TUtilitaireGestionImprimante::GetDevMode(imprimante, reglages)) {
    // Saved before any option is written, since these are the values RestaurerParametres gives
    // back, along with the printer name it compares.
    FParametresSauvegardes = reglages;
    FOrientationSauvegardee = reglages.Orientation;
    // A copy count of 0 or less, a quality of 0 and a paper of 0 leave the printer's own value;
    // collation and colour are always taken from the options.
    if (options.NbCopies() > 0) reglages.Copies = options.NbCopies();
    if (options.Qualite() != 0) reglages.Qualite = options.Qualite();
    reglages.CopiesTriees = options.CopiesTriees();
    reglages.Couleur = !options.NoirEtBlanc();
    if (options.FormatPapier() != 0) reglages.FormatPapier = options.FormatPapier();
    TUtilitaireGestionImprimante::EcrireDevMode(*imprimante, reglages);
  }
  // Comes last, so that the sheet and the margins are measured with the new paper already in
  // place. It also runs without a printer, to give the report a default sheet.
  SetOrientation(FRapport->Options().Orientation());
}

void TCibleRapportImprimante::SetOrientation(TPrinterOrientation orientation) {
  QPrinter* imprimante = Imprimante();
  if (!imprimante) {
    FRapport->SetTaillePapier(QSize(2100, 2970));
  } else {
    // The layout is touched only when the orientation really changes, and the report is then given
    // the printer again.
    if (OrientationDe(*imprimante) != orientation) {
      imprimante->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      FRapport->SetPrinterHandle(imprimante);
    }
    QSize feuille;
    // Measured after the turn, as the sheet depends on the printer's orientation. The call also
    // updates the report's drawable page size.
    CalculerTaillesPage(feuille);
    const int32_t resolution = imprimante->resolution();
    FRapport->SetTaillePapier(
        QSize(PixelsEnDixiemesMm(feuille.width(), resolution), PixelsEnDixiemesMm(feuille.height(), resolution)));
  }
  // The margins depend on the paper and its orientation, so they are computed again whichever
  // branch was taken.
  GetOptionsImprimante().CalculerMargesNonImprimable();
}

bool TCibleRapportImprimante::DocumentAImprimer(const TDocument& /*document*/) { return true; }

bool TCibleRapportImprimante::AlerteNombrePages(int32_t nombrePages) {
  // A limit of 0 or less turns the question off, and the limit itself is still accepted: with 50,
  // a job of 50 pages passes and one of 51 asks.
  const TOptionsCible& options = Options();
  if (!options.DeclencherAlerteCible() || options.LimiteAlerteCible() <= 0 ||
      nombrePages <= options.LimiteAlerteCible())
    return false;
  // Only an explicit no gives up; any other result lets the job go on.
  return DemanderConfirmation(Format(SAlerteNombrePages, {nombrePages}), SAttention.Charger()) == kResultatNon;
}

void TCibleRapportImprimante::PivoterCanevas(QPainter& peintre, int32_t angle) {
  // Only the sign of the angle counts. A turn about the origin would push the page off the sheet,
  // so each one adds a shift. On a landscape sheet of 7000 x 5000, the corner (0, 0) goes to
  // (7000, 0) and (5000, 7000) to (0, 5000). On a portrait sheet of 5000 x 7000, (0, 0) goes to
  // (0, 7000) and (7000, 5000) to (5000, 0). Each transform replaces the previous one, so 0
  // restores the plain axes.
  const QSize page = GetTaillePage();
  if (angle > 0)
    peintre.setWorldTransform(QTransform(0, 1, -1, 0, page.width(), 0));
  else if (angle < 0)
    peintre.setWorldTransform(QTransform(0, -1, 1, 0, 0, page.height()));
  else
    peintre.setWorldTransform(QTransform());
}

bool TCibleRapportImprimante::ImprimerDocument(const TDocument& document, int32_t premierePage, int32_t dernierePage) {
  const TypeEnsemblePages& pages = document.Pages();
  // The pages in range are gathered first: an empty selection starts no job, and the loop can tell
  // which page is the last.
  std::vector<TPage> aImprimer;
  for (int32_t i = 0; i < pages.Count(); ++i) {
    const TPage& page = pages.Page(i);
    if (page.FNumeroPage >= premierePage && page.FNumeroPage <= dernierePage) aImprimer.push_back(page);
  }
  if (aImprimer.empty()) return false;
  QPrinter* imprimante = Imprimante();
  if (!imprimante) throw EExceptionImpressionAnnoncee(SAucuneImprimanteDisponible);
  imprimante->setCopyCount(imprimante->copyCount());
  // Shared ending of every interrupted job. It always throws, so nothing after a call to it runs.
  const auto interrompre = [this] {
    FRapport->LibererPages();
    throw EExceptionImpressionInterruption(SImprimanteNImprimePas);
  };
  QPainter peintre;
  if (!peintre.begin(imprimante)) interrompre();
  const TPrinterOrientation orientation = OrientationDe(*imprimante);
  bool interrompu = false;
  try {
    for (size_t i = 0; i < aImprimer.size() && !interrompu; ++i) {
      const TPage& page = aImprimer[i];
      const bool pivotee = page.FOrientation != orientation;
      // A portrait page on a landscape printer turns by 90, a landscape page on a portrait one by
      // -90.
      if (pivotee) PivoterCanevas(peintre, orientation == poLandscape ? 90 : -90);
      FRapport->TitreInfoProgression(SImpression.Charger() + u' ' + SEnCours.Charger());
      if (const TPageRapport* image = FRapport->GetPageApercu(page.FNumeroPage))
        RejouerPage(peintre, image->Image(), QPoint(0, 0));
      // The turn is undone at once, so the next page starts from plain axes.
      if (pivotee) PivoterCanevas(peintre, 0);
      // A new sheet is asked for only between pages, since one after the last would come out
      // blank: three pages call newPage twice.
      if (i + 1 < aImprimer.size() && !imprimante->newPage()) interrompu = true;
      if (JobInterrompu(*imprimante)) interrompu = true;
      FRapport->Progresser(1);
    }
  } catch (...) {
    // Aborted before the painter ends, because ending it first would complete the job and send the
    // pages already drawn. The exception then continues unchanged.
    if (imprimante->printerState() == QPrinter::Active) imprimante->abort();
    peintre.end();
    throw;
  }
  if (interrompu) {
    if (imprimante->printerState() == QPrinter::Active) imprimante->abort();
    peintre.end();
    interrompre();
  }
  // The job may still fail while it is being closed, so success is reported only after the painter
  // has ended and the state has been read again.
  if (!peintre.end() || JobInterrompu(*imprimante)) interrompre();
  return true;
}

bool TCibleRapportImprimante::Lancer() {
  QPrinter* imprimante = Imprimante();
  // A job left active by an earlier run is dropped before a new one begins on the same printer.
  if (imprimante && imprimante->printerState() == QPrinter::Active) imprimante->abort();
  // Pages already generated, for a preview for instance, are printed as they are.
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(SGenerationEnCours.Charger());
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();
  const bool parDocument = Options().UnDocumentParRessource();
  // One job per document takes the range from 1 to the total of all documents; a single job takes
  // the first and last numbers of the recorded pages.
  const int32_t premiere = parDocument ? 1 : FDocuments.NumeroPremierePage();
  const int32_t derniere = parDocument ? FDocuments.NombrePagesTotal() : FDocuments.NumeroDernierePage();
  // Nothing recorded, or a reversed range, ends here before the user is asked anything.
  if (premiere <= 0 || derniere <= 0 || derniere < premiere) return false;
  // A refusal raises an exception, so the caller can tell it from the false of an empty job. The
  // count includes both ends: pages 3 to 12 make 10.
  if (AlerteNombrePages(derniere - premiere + 1))
    throw EExceptionImpressionInterruption(SInterruptionImpressionUtilisateur);
  // One step per page, matching the Progresser(1) that ImprimerDocument makes for each.
  FRapport->InitProgression(static_cast<uint32_t>(derniere - premiere + 1));
  const QString nomDuJob = FRapport->Options().NomDuJob();
  if (imprimante) imprimante->setDocName(nomDuJob);
  if (!parDocument) return ImprimerDocument(FDocuments.DocumentUnique(), premiere, derniere);
  bool imprime = false;
  for (const auto& document : FDocuments.Items()) {
    // The name is set again for each document before its job starts: a job named "Lot" gives
    // "Lot_" followed by the document's name, and a blank one the document's name alone.
    if (imprimante)
      imprimante->setDocName(nomDuJob.trimmed().isEmpty() ? document->NomEnAscii()
                                                          : nomDuJob + u'_' + document->NomEnAscii());
    // One printed document is enough for true; those without a page in range do not reset it.
    if (DocumentAImprimer(*document) && ImprimerDocument(*document, premiere, derniere)) imprime = true;
  }
  return imprime;
}

void TCibleRapportImprimante::ChargerFormatsPapier() {
  QPrinter* imprimante = Imprimante();
  if (!imprimante) return;
  const QPrinterInfo info(*imprimante);
  if (info.isNull()) return;
  std::vector<TypeFormatPapierDisponible> formats = FormatsPapierDisponibles(info.supportedPageSizes());
  // An empty answer keeps the previous list, so VerifierFormatPapier still has papers to compare
  // with.
  if (!formats.empty()) GetOptionsImprimante().FormatPapierDisponible() = std::move(formats);
}

void TCibleRapportImprimante::VerifierFormatPapier() {
  TOptionsCibleImprimante& options = GetOptionsImprimante();
  const auto& formats = options.FormatPapierDisponible();
  // Without a list there is nothing to check against, and the chosen paper stays.
  if (formats.empty()) return;
  const auto numero = [&](int16_t numero) {
    return std::any_of(formats.begin(), formats.end(), [&](const auto& f) { return f.Numero == numero; });
  };
  if (numero(options.FormatPapier())) return;
  const int16_t a4 = FormatWindowsDePageSize(QPageSize(QPageSize::A4));
  // With papers 1 and 5 offered and 8 chosen, the option becomes A4's number if that is one of the
  // two, else 1, the first listed.
  options.SetFormatPapier(numero(a4) ? a4 : formats.front().Numero);
}

void TCibleRapportImprimante::SetCopiesTriees(bool copiesTriees) {
  // Acts on the printer alone and leaves the option as it is; the next AppliquerParametres writes
  // the option's own value.
  if (QPrinter* imprimante = Imprimante()) imprimante->setCollateCopies(copiesTriees);
}

}  // namespace orvane::impression
