// The PDF-file target: a report written as one PDF file, or one per
// document, into a folder the user confirms in a save dialog (the options'
// folder, else the user's documents folder, without the dialog). A file
// that cannot be written is reported and recorded in the operations
// journal; the other documents are still written.
//
// One file of a report not yet generated, and not archived, is written as
// the generation makes its pages (GenererRapportAuFil) into a private file
// of the temporary folder before the dialog, then moved onto the file
// chosen: memory stays flat in the page count, a file already there is
// replaced whole or left as it was, and the file keeps the private mode
// (0600). A preview's pages, one file per document and archived reports
// (whose archives are made from the pages) are written from the pages kept.
//
//   auto* cible = Creer<TCibleRapportPDF>(&rapport);
//   cible->GetOptionsPDF().SetRepertoire(dossier);
//   rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
//   rapport.SetCibleRapport(cible, impCiblePDF);
//   rapport.Lancer();
//
// Main thread only.
#pragma once

#include "printing/cibles/cible_rapport_generation_pdf.h"

#include <QStringList>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SVerifiezFichierOuvert, "Vérifiez qu'il n'est pas déjà ouvert par un autre programme.");
OV_TEXTE_RESSOURCE(SCreationDe, "Création de");
OV_TEXTE_RESSOURCE(SImpossible, "impossible");
OV_TEXTE_RESSOURCE(SCreationFichiersPDF, "Création des fichiers PDF");
OV_TEXTE_RESSOURCE(SFichiersRemplaces, "Ces fichiers existent déjà et seront remplacés :");

class TCibleRapportPDF : public TCibleRapportGenerationPDF {
 public:
  using TCibleRapportGenerationPDF::TCibleRapportGenerationPDF;

  // Writes the files; true when at least one was written. A cancelled
  // dialog, or refused replacements, write nothing and release the pages.
  bool Lancer() override;
  // One file, not archived.
  bool GenerePagesAuLancement() override;
  // Deletes an existing file of the exporter's name.
  void PreparerFichier() override;
  // A PDF writer's error is shown and recorded: true; any other, false.
  bool GererErreurPDF(const std::exception& exceptionParam) override;
  void InitialiserExport(bool versFichier) override;

  // The file of a document (without extension) beside the base name: the
  // document's name without the job's, else joined to it by "_".
  static QString NomFichierDocument(const QString& base, const QString& document, const QString& nomDuJob);

 private:
  // Generates the report page by page as one PDF into the file; false,
  // after any error is shown, when nothing was written. fichierAnnonce is
  // the file an error names.
  bool GenererDansFichier(const QString& chemin, const QString& fichierAnnonce);
  // Writes the pages kept (generated first when there are none) into the
  // file of the base, or one per document after one question on those
  // that will be replaced; true when at least one was written.
  bool EcrireFichiers(const QString& base, const QString& nomDuJob, bool parDocument);

  // The file an error names when the exporter has none.
  QString FFichierAnnonce;
};

}  // namespace orvane::impression
