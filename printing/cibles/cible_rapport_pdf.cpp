/*
 * Writes a report as PDF files, either one for the whole report or one per document. Lancer takes
 * one of two paths: a report whose pages do not exist yet, and which may be generated at launch,
 * is rendered to a temporary file before the folder is asked for and then moved into place;
 * otherwise EcrireFichiers renders straight to the destination. Both share the exporter, which
 * InitialiserExport must set up before use and LibererExport must release, even on an exception.
 * FFichierAnnonce lends error messages a file name while the exporter has none to give.
 */
#include "printing/cibles/cible_rapport_pdf.h"

#include "application/evenements/admin_journal_evenement.h"
#include "application/messages/message_simple.h"
#include "foundation/systeme/fichiers.h"
#include "foundation/text/normalisation.h"
#include "platform/systeme/lancement_processus.h"
#include "printing/cibles/cible_rapport_imprimante.h"
#include "ui/forms/choix/dialogue_fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace orvane::impression {

namespace {

// Goes through Qt's file name encoding so that std::filesystem and QFile address the same file.
std::filesystem::path CheminSysteme(const QString& chemin) { return QFile::encodeName(chemin).toStdString(); }

// The PDF of a report written before its destination is chosen: a private
// file (mode 0600) of the temporary folder, removed unless moved onto the
// destination.
class TFichierPDFTemporaire {
 public:
  TFichierPDFTemporaire() : FChemin(TFile::CreerFichierTemporaire(QString(), u"Rapport"_qs, u".pdf"_qs)) {}
  // An empty path means the file has been moved, leaving nothing to remove.
  ~TFichierPDFTemporaire() {
    if (!FChemin.isEmpty()) QFile::remove(FChemin);
  }
  // Not copyable: two owners of one path would each remove the file.
  TFichierPDFTemporaire(const TFichierPDFTemporaire&) = delete;
  TFichierPDFTemporaire& operator=(const TFichierPDFTemporaire&) = delete;

  const QString& Chemin() const { return FChemin; }

  // Puts the file at the destination in one step, replacing what is there,
  // with the rights the file there had, or those of a file made there (not
  // the private ones). False on a failure, the destination as it was.
  bool Deplacer(const QString& destinationParam) {
    QFile destination(destinationParam);
    bool creee = false;
    // A missing destination is first created empty, only to learn the rights a new file gets
    // there; a folder that cannot be written to also fails here, before anything is moved.
    if (!destination.exists()) {
      if (!destination.open(QIODevice::WriteOnly)) return false;
      destination.close();
      creee = true;
    }
    const QFileDevice::Permissions droits = destination.permissions();
    // The rights were read beforehand because the rename brings the temporary file's private mode
    // along with it.
    if (!Placer(destinationParam)) {
      // Removes only the empty file made above, never one that was there before.
      if (creee) destination.remove();
      return false;
    }
    QFile::setPermissions(destinationParam, droits);
    return true;
  }

 private:
  // Renamed on the same file system, else copied into a new private file
  // beside the destination which is then renamed.
  bool Placer(const QString& destination) {
    std::error_code erreur;
    std::filesystem::rename(CheminSysteme(FChemin), CheminSysteme(destination), erreur);
    if (!erreur) {
      FChemin.clear();
      return true;
    }
    // Only a move between file systems is worth retrying as a copy; other errors would not be
    // cured by it.
    if (erreur != std::errc::cross_device_link) return false;
    QString copie;
    try {
      // The copy is made in the destination's folder so that the final rename stays on one file
      // system and nobody sees a half-written file under the final name.
      copie = TFile::CreerFichierTemporaire(QFileInfo(destination).absolutePath(), u"Rapport"_qs, u".pdf"_qs);
    } catch (const Exception&) {
      return false;
    }
    std::filesystem::copy_file(CheminSysteme(FChemin), CheminSysteme(copie),
                               std::filesystem::copy_options::overwrite_existing, erreur);
    if (!erreur) std::filesystem::rename(CheminSysteme(copie), CheminSysteme(destination), erreur);
    if (erreur) {
      QFile::remove(copie);
      return false;
    }
    // The copy left the original in the temporary folder; it is removed here since the cleared
    // path stops the destructor from doing so.
    QFile::remove(FChemin);
    FChemin.clear();
    return true;
  }

  QString FChemin;
};

}  // namespace

// Avoids repeating the job name: base "/d/Bilan", job "Bilan" and document "Bilan_Dupont" give
// "/d/Bilan_Dupont", the first occurrence being cut whatever its case. A document "Dupont" does
// not contain the job, so it is joined with an underscore and gives the same path. A blank job
// name also takes the underscore.
QString TCibleRapportPDF::NomFichierDocument(const QString& base, const QString& document, const QString& nomDuJob) {
  const QString job = nomDuJob.trimmed().isEmpty() ? QString() : NomFichierAscii(nomDuJob);
  const qsizetype position = job.isEmpty() ? -1 : document.indexOf(job, 0, Qt::CaseInsensitive);
  if (position < 0) return base + u'_' + document;
  QString reste = document;
  return base + reste.remove(position, job.size()).trimmed();
}

void TCibleRapportPDF::InitialiserExport(bool versFichier) {
  TCibleRapportGenerationPDF::InitialiserExport(versFichier);
  FExport->SetVersFichier(versFichier);
}

// Removes an existing file only when exporting to a file; an export to memory has nothing to
// replace.
void TCibleRapportPDF::PreparerFichier() {
  if (FExport && FExport->VersFichier()) TOvDialogueFichiers::SupprimerFichierExistant(FExport->Filename());
}

// Returns false, without a message, for an exception that is not a PDF error, leaving it to the
// caller.
bool TCibleRapportPDF::GererErreurPDF(const std::exception& exceptionParam) {
  const auto* erreur = dynamic_cast<const EPDFException*>(&exceptionParam);
  if (!erreur) return false;
  // The exporter may be absent or have no file name, as when the PDF is made in memory; the
  // announced name then stands in.
  const QString fichier =
      QFileInfo(FExport && !FExport->Filename().isEmpty() ? FExport->Filename() : FFichierAnnonce).fileName();
  AfficherMessageAvecTitre(SVerifiezFichierOuvert.Charger(),
                           SCreationDe.Charger() + u" \""_qs + fichier + u"\" "_qs + SImpossible.Charger() + u'!');
  ErreurGenerationPDF(erreur->Message());
  return true;
}

bool TCibleRapportPDF::GenerePagesAuLancement() {
  return !GetOptionsPDF().UnDocumentParRessource() && !FRapport->EstImpressionArchivee();
}

// Renders into memory first and writes the file only after the exporter is released. The announced
// name replaces the temporary one in rendering errors and is cleared on each way out.
bool TCibleRapportPDF::GenererDansFichier(const QString& chemin, const QString& fichierAnnonce) {
  FFichierAnnonce = fichierAnnonce;
  InitialiserExport(false);
  QByteArray pdf;
  bool ecrit = false;
  try {
    ecrit = GenererRapportAuFil(&pdf, false);
  } catch (...) {
    LibererExport();
    FFichierAnnonce.clear();
    throw;
  }
  LibererExport();
  if (ecrit) {
    QFile fichier(chemin);
    // A short write counts as a failure, and flush brings out errors that buffering would
    // otherwise hide until the file is closed.
    ecrit = fichier.open(QIODevice::WriteOnly) && fichier.write(pdf) == pdf.size() && fichier.flush();
    if (!ecrit) GererErreurPDF(EPDFException(SErreurEcriturePDF, {chemin}));
  }
  FFichierAnnonce.clear();
  return ecrit;
}

bool TCibleRapportPDF::Lancer() {
  TOptionsCiblePDF& options = GetOptionsPDF();
  const bool parDocument = options.UnDocumentParRessource();
  const QString nomDuJob = FRapport->Options().NomDuJob();
  QString nom = nomDuJob.trimmed().isEmpty() ? SDocumentSansNom.Charger() : NomFichierAscii(nomDuJob);
  // Generated here, the report is written as its pages come, before the
  // dialog as a generation would be.
  std::optional<TFichierPDFTemporaire> auFil;
  // Page number 0 means that no page has been generated yet.
  if (FRapport->NumeroDernierePage() == 0 && GenerePagesAuLancement()) {
    auFil.emplace();
    if (!GenererDansFichier(auFil->Chemin(), nom + u".pdf"_qs)) {
      FRapport->LibererPages();
      return false;
    }
  }
  // Hidden so that the progress window does not stay up during the dialog.
  FRapport->MasquerProgression();
  QString repertoire = options.Repertoire();
  if (options.ConfirmationRepertoire() &&
      !TOvDialogueFichiers::EnregistrerLeFichierSous(repertoire, nom, !parDocument, u"pdf"_qs, u".pdf"_qs)) {
    FRapport->LibererPages();
    return false;
  }
  if (repertoire.isEmpty()) repertoire = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  FRapport->AfficherProgression();
  options.SetRepertoire(repertoire);
  const QString base = QDir(repertoire).filePath(nom);
  bool ecrit = false;
  if (auFil) {
    FRapport->InitProgression(static_cast<uint32_t>(std::max(FDocuments.NombrePagesTotal(), 0)));
    FRapport->TitreInfoProgression(SCreationFichiersPDF.Charger() + u" ..."_qs);
    // The exporter's own name for the file.
    const QString fichier = QDir(repertoire).filePath(NomFichierAscii(nom + u".pdf"_qs));
    ecrit = auFil->Deplacer(fichier);
    if (!ecrit) {
      // Gives the error message the final file's name, as this path renders nothing after the
      // temporary file.
      FFichierAnnonce = fichier;
      GererErreurPDF(EPDFException(SErreurEcriturePDF, {fichier}));
      FFichierAnnonce.clear();
    }
  } else {
    ecrit = EcrireFichiers(base, nomDuJob, parDocument);
  }
  // With one file per document there is no single file to open, only the folder.
  if (ecrit && !parDocument && options.OuvertureFichier())
    plateforme::OuvrirAvecApplicationParDefaut((base + u".pdf"_qs).toStdString());
  if (ecrit && options.OuvertureDossier()) TOvDialogueFichiers::OuvertureExplorateur(repertoire);
  return ecrit;
}

// Generates the pages if they are missing, settles the file names, then exports. Names travel
// without their extension, so the existence check adds ".pdf" itself.
bool TCibleRapportPDF::EcrireFichiers(const QString& base, const QString& nomDuJob, bool parDocument) {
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
    // Asked before the exporter is set up, so a refusal has only the pages to release.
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
      // One written document is enough for true: the result does not say that all of them were.
      if (GenererDocument(document, nullptr, false)) ecrit = true;
    }
  } catch (...) {
    LibererExport();
    throw;
  }
  LibererExport();
  return ecrit;
}

}  // namespace orvane::impression
