#include "printing/cibles/cible_rapport_pdf.h"

#include "application/evenements/admin_journal_evenement.h"
#include "application/messages/message_simple.h"
#include "foundation/text/normalisation.h"
#include "platform/systeme/lancement_processus.h"
#include "printing/cibles/cible_rapport_imprimante.h"
#include "ui/forms/choix/dialogue_fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <vector>

namespace orvane::impression {

QString TCibleRapportPDF::NomFichierDocument(const QString& ABase, const QString& ADocument, const QString& ANomDuJob) {
  const QString job = ANomDuJob.trimmed().isEmpty() ? QString() : NomFichierAscii(ANomDuJob);
  const qsizetype position = job.isEmpty() ? -1 : ADocument.indexOf(job, 0, Qt::CaseInsensitive);
  if (position < 0) return ABase + u'_' + ADocument;
  QString reste = ADocument;
  return ABase + reste.remove(position, job.size()).trimmed();
}

void TCibleRapportPDF::InitialiserExport(bool AVersFichier) {
  TCibleRapportGenerationPDF::InitialiserExport(AVersFichier);
  FExport->SetVersFichier(AVersFichier);
}

void TCibleRapportPDF::PreparerFichier() {
  if (FExport && FExport->VersFichier()) TOvDialogueFichiers::SupprimerFichierExistant(FExport->Filename());
}

bool TCibleRapportPDF::GererErreurPDF(const std::exception& AException) {
  const auto* erreur = dynamic_cast<const EPDFException*>(&AException);
  if (!erreur) return false;
  const QString fichier = FExport ? QFileInfo(FExport->Filename()).fileName() : QString();
  AfficherMessageAvecTitre(SVerifiezFichierOuvert.Charger(),
                           SCreationDe.Charger() + u" \""_qs + fichier + u"\" "_qs + SImpossible.Charger() + u'!');
  ErreurGenerationPDF(erreur->Message());
  return true;
}

bool TCibleRapportPDF::Lancer() {
  TOptionsCiblePDF& options = GetOptionsPDF();
  const bool parDocument = options.UnDocumentParRessource();
  FRapport->MasquerProgression();
  QString repertoire = options.Repertoire();
  const QString nomDuJob = FRapport->Options().NomDuJob();
  QString nom = nomDuJob.trimmed().isEmpty() ? SDocumentSansNom.Charger() : NomFichierAscii(nomDuJob);
  if (options.ConfirmationRepertoire() &&
      !TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, !parDocument, u"pdf"_qs, u".pdf"_qs)) {
    FRapport->LibererPages();
    return false;
  }
  if (repertoire.isEmpty()) repertoire = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  FRapport->AfficherProgression();
  options.SetRepertoire(repertoire);
  const QString base = QDir(repertoire).filePath(nom);
  if (FRapport->NumeroDernierePage() == 0) {
    FRapport->TitreInfoProgression(SGenerationEnCours.Charger());
    FRapport->GenererPages();
  }
  FRapport->ValiderGenerationPage();

  std::vector<std::pair<const TDocument*, QString>> fichiers;
  if (parDocument) {
    for (const auto& document : FDocuments.Items())
      fichiers.emplace_back(document.get(), NomFichierDocument(base, document->NomEnAscii(), nomDuJob));
    // The single-file dialog asked for its own file; here one question lists them all.
    QStringList existants;
    for (const auto& [document, fichier] : fichiers)
      if (QFileInfo(fichier + u".pdf"_qs).isFile()) existants.append(QFileInfo(fichier).fileName() + u".pdf"_qs);
    if (!existants.isEmpty() && DemanderConfirmation(SFichiersRemplaces.Charger() + u'\n' + existants.join(u'\n'),
                                                     SAttention.Charger()) == kResultatNon) {
      FRapport->LibererPages();
      return false;
    }
  } else {
    fichiers.emplace_back(&FDocuments.DocumentUnique(), base);
  }

  InitialiserExport(true);
  bool ecrit = false;
  try {
    FRapport->InitProgression(static_cast<uint32_t>(std::max(FDocuments.NombrePagesTotal(), 0)));
    FRapport->TitreInfoProgression(SCreationFichiersPDF.Charger() + u" ..."_qs);
    for (const auto& [document, fichier] : fichiers) {
      FExport->SetFilename(fichier);
      if (GenererDocument(document, nullptr, false)) ecrit = true;
    }
  } catch (...) {
    LibererExport();
    throw;
  }
  LibererExport();
  if (ecrit && !parDocument && options.OuvertureFichier())
    plateforme::OuvrirAvecApplicationParDefaut((base + u".pdf"_qs).toStdString());
  if (ecrit && options.OuvertureDossier()) TOvDialogueFichiers::OuvertureExplorateur(repertoire);
  return ecrit;
}

}  // namespace orvane::impression
