// The PDF-file target: a report written as one PDF file, or one per
// document, into a folder the user confirms in a save dialog (the options'
// folder, else the user's documents folder, without the dialog). A file
// that cannot be written is reported and recorded in the operations
// journal; the other documents are still written.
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
  // Deletes an existing file of the exporter's name.
  void PreparerFichier() override;
  // A PDF writer's error is shown and recorded: true; any other, false.
  bool GererErreurPDF(const std::exception& AException) override;
  void InitialiserExport(bool AVersFichier) override;

  // The file of a document (without extension) beside the base name: the
  // document's name without the job's, else joined to it by "_".
  static QString NomFichierDocument(const QString& ABase, const QString& ADocument, const QString& ANomDuJob);
};

}  // namespace orvane::impression
