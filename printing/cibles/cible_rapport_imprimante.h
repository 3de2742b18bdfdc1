// The printer target: the report's pages sent to the current printer, one
// job for the report or one per document. The printer's settings are read
// into the options, the options written into the printer for the job and
// the printer's own settings put back afterwards, to that printer only.
// Pages whose orientation differs from the printer's are turned; above the
// options' page limit the user confirms first.
//
//   auto* cible = Creer<TCibleRapportImprimante>(&rapport);
//   rapport.ListeCibles().AjouterCible(cible, impCibleImprimante);
//   rapport.SetCibleRapport(cible, impCibleImprimante);
//   rapport.Lancer();
//
// Main thread only.
#pragma once

#include "printing/cibles/cible_rapport.h"
#include "printing/imprimantes/utilitaire_gestion_imprimante.h"

class QPainter;
class QPrinter;

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SAlerteNombrePages, "Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?");
OV_TEXTE_RESSOURCE(SAttention, "Attention !");
OV_TEXTE_RESSOURCE(SImprimanteNImprimePas, "L'imprimante n'imprime pas actuellement");
OV_TEXTE_RESSOURCE(SImpression, "Impression");
OV_TEXTE_RESSOURCE(SEnCours, "en cours...");
OV_TEXTE_RESSOURCE(SGenerationEnCours, "Génération en cours...");

class TCibleRapportImprimante : public TCibleRapport {
 public:
  // Computes the options' non-printable margins.
  explicit TCibleRapportImprimante(IContexteRapport* rapport);

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleImprimante>(); }
  // The report's page size is GetTaillePage; the sheet in printer pixels:
  // the printer's, or with a user paper the recorded size (across in
  // landscape). Untouched without printer.
  void CalculerTaillesPage(QSize& taille) override;
  // The settings saved by AppliquerParametres go back to the printer they
  // were taken from; nothing is written into another one.
  void RestaurerParametres() override;
  // The printable area in printer pixels; 0 x 0 without printer.
  QSize GetTaillePage() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseurUnites() override;
  std::unique_ptr<TPageRapport> CreerPage() override;
  // Copies, quality, collation and paper from the printer (the flag: the
  // paper differs from the options'), the papers it offers, the paper
  // checked against them, and the report's sheet in tenths of a millimetre.
  void LireParametres(bool& formatPapierModifie) override;
  // Saves the printer's settings, writes the options into them, then sets
  // the report's orientation.
  void AppliquerParametres() override;
  // Turns the printer to that orientation and sets the report's sheet
  // (A4 without printer); the margins are computed again.
  void SetOrientation(TPrinterOrientation orientation) override;
  // Prints the range of pages, the report's pages generated first when
  // there are none; false when nothing was printed.
  bool Lancer() override;
  bool GetNoirEtBlanc() override { return GetOptionsImprimante().NoirEtBlanc(); }
  bool GetLisibiliteNoirEtBlanc() override { return GetOptionsImprimante().LisibiliteNoirEtBlanc(); }
  // Whether a document of the list is printed; always.
  virtual bool DocumentAImprimer(const TDocument& document);

  TOptionsCibleImprimante& GetOptionsImprimante() const;
  // True (give up) when the user refuses a job above the options' limit.
  bool AlerteNombrePages(int32_t nombrePages);
  // A quarter turn (90 on a landscape printer, -90 on a portrait one)
  // keeping the page on the sheet; 0 undoes it.
  void PivoterCanevas(QPainter& peintre, int32_t angle);
  // Prints the document's pages numbered within the range as one job;
  // false when none is. A job cancelled in the spooler releases the
  // report's pages and raises EExceptionImpressionInterruption.
  bool ImprimerDocument(const TDocument& document, int32_t premierePage, int32_t dernierePage);
  // The printer's papers, in its order; the list untouched when it gives none.
  void ChargerFormatsPapier();
  // A paper the list lacks becomes A4 when listed, else the first listed.
  void VerifierFormatPapier();
  // Writes the collation into the printer's settings.
  void SetCopiesTriees(bool copiesTriees);

  const TReglagesImprimante& ParametresSauvegardes() const { return FParametresSauvegardes; }

 private:
  static QPrinter* Imprimante();

  TReglagesImprimante FParametresSauvegardes;
  TPrinterOrientation FOrientationSauvegardee = poPortrait;
};

}  // namespace orvane::impression
