/*
 * Drives the PDF report target through real reports written to temporary folders, then reads back
 * the files, the messages shown and the events logged. One small report class serves all the tests
 * except the one on naming; options are changed after its construction and before Lancer, which
 * does the generating, asking and writing. Message collectors and dialog pilots are created before
 * Lancer, since they must be in place when it runs. The extension dictionary and the document
 * opener outlive a test, so a test that changes them puts them back before an assertion can make
 * it return.
 */
#include "printing/cibles/cible_rapport_pdf.h"

#include "platform/systeme/lancement_processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/ecrans/rapport_essai.h"
#include "testing/journal_operations_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::ExpectMemeDocumentPDF;
using test::NombrePagesPDF;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// A report of two documents, "Source 1" of one page and "Source 2" of two,
// written into a folder without the dialog.
class TRapportFichiers : public TRapportEssai {
 public:
  // Turning the folder confirmation off is what lets Lancer run without a dialog; tests that want
  // the dialog turn it on again afterwards. The job name "Bulletin" is the base of the expected
  // file names.
  explicit TRapportFichiers(const QString& repertoire, bool parDocument) {
    CiblePDF = Creer<TCibleRapportPDF>(this);
    ListeCibles().AjouterCible(CiblePDF, impCiblePDF);
    SetCibleRapport(CiblePDF, impCiblePDF);
    CiblePDF->GetOptionsPDF().SetConfirmationRepertoire(false);
    CiblePDF->GetOptionsPDF().SetRepertoire(repertoire);
    CiblePDF->GetOptionsPDF().SetUnDocumentParRessource(parDocument);
    Options().SetNomDuJob(u"Bulletin"_qs);
    AjouterSourceImprimable(Creer<TSourceEssai>(1));
    AjouterSourceImprimable(Creer<TSourceEssai>(2));
    // The printable has no parts of its own: they come from the function, by source number. Source
    // 1 gives one part of 4000 by 5000 and source 2 gives two, hence 1 + 2 = 3 pages in a single
    // file.
    auto* imprimable = Creer<TImprimableEssai>(this, std::vector<TPartieEssai>{});
    imprimable->PartiesParSource = [](int source) {
      return std::vector<TPartieEssai>(static_cast<size_t>(source), {{4000, 5000}});
    };
  }
  // Kept so that a test can still adjust the PDF options between construction and Lancer.
  TCibleRapportPDF* CiblePDF;
};

// Checks the naming alone, with no report and no file written.
TEST(CiblePDF, NomsDesFichiersParDocument) {
  struct Cas {
    QString document, job, attendu;
  };
  // When the job name starts or ends the document name, whatever its case, it is dropped and the
  // rest is joined directly: "3A EMPLOI" with job "Emploi" leaves "3A", so "Base3A". Otherwise, or
  // with no job name, the whole document name follows an underscore: "Base_Salle 12".
  const std::vector<Cas> cas = {
      {u"Emploi 3A"_qs, u"Emploi"_qs, u"/d/Base3A"_qs},
      {u"Salle 12"_qs, u"Emploi"_qs, u"/d/Base_Salle 12"_qs},
      {u"3A EMPLOI"_qs, u"Emploi"_qs, u"/d/Base3A"_qs},
      {u"Salle 12"_qs, QString(), u"/d/Base_Salle 12"_qs},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TCibleRapportPDF::NomFichierDocument(u"/d/Base"_qs, c.document, c.job), c.attendu)
        << c.document.toStdString();
}

TEST(CiblePDF, UnFichierOuUnParDocumentDansLeRepertoire) {
  struct Cas {
    bool parDocument;
    std::vector<std::pair<QString, int>> fichiers;
  };
  // The pairs must stay in name order, since they are compared with a folder listing sorted by
  // name.
  const std::vector<Cas> cas = {
      {false, {{u"Bulletin.pdf"_qs, 3}}},
      {true, {{u"Bulletin_Source 1.pdf"_qs, 1}, {u"Bulletin_Source 2.pdf"_qs, 2}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.parDocument);
    QTemporaryDir dossier;
    TRapportFichiers rapport(dossier.path(), c.parDocument);
    EXPECT_TRUE(rapport.Lancer());
    QStringList attendus;
    for (const auto& [nom, pages] : c.fichiers) {
      attendus.append(nom);
      EXPECT_EQ(NombrePagesPDF(dossier.filePath(nom)), pages) << nom.toStdString();
    }
    // The whole listing is compared, so a leftover or extra file fails the test as well as a
    // missing one.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files, QDir::Name), attendus);
  }
}

// A file that cannot be created does not stop the others: Lancer still returns true when one of
// the two is written, and false when both are blocked. Each blocked file gives one message and one
// logged event.
TEST(CiblePDF, FichierImpossibleSignaleEtLesAutresEcrits) {
  struct Cas {
    // Files to block, in the order in which their messages are expected.
    QStringList bloques;
    bool resultat;
  };
  for (const Cas& c : std::vector<Cas>{{{u"Bulletin_Source 1.pdf"_qs}, true},
                                       {{u"Bulletin_Source 1.pdf"_qs, u"Bulletin_Source 2.pdf"_qs}, false}}) {
    SCOPED_TRACE(c.bloques.size());
    QTemporaryDir dossier;
    // A folder of the file's name: the file cannot be created.
    for (const QString& bloque : c.bloques) QDir(dossier.path()).mkpath(bloque + u"/dedans"_qs);
    test::TMessagesProgramme messages;
    const IPtr<test::TJournalOperationsEssai> journal = Creer<test::TJournalOperationsEssai>();
    TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    // The journal is registered in a dictionary shared by the whole process, before Lancer so that
    // its errors are recorded.
    d.AjouterExtension(IAdminJournalEvenement::IID, IPtr<IAdminJournalEvenement>(journal.get()));
    TRapportFichiers rapport(dossier.path(), true);
    const bool resultat = rapport.Lancer();
    // Removed before the checks: the ASSERT below can leave the test early, and the entry would
    // then stay for the tests that follow.
    d.SupprimerExtension(IAdminJournalEvenement::IID);
    EXPECT_EQ(resultat, c.resultat);
    QStringList attendus;
    for (const QString& bloque : c.bloques)
      attendus.append(u"3|Création de \""_qs + bloque +
                      u"\" impossible!|Vérifiez qu'il n'est pas déjà ouvert par un "
                      u"autre programme."_qs);
    EXPECT_EQ(messages->Messages, attendus);
    // An ASSERT, because the next lines read the first event and must not run on an empty list.
    ASSERT_EQ(journal->Evenements.size(), static_cast<size_t>(c.bloques.size()));
    EXPECT_EQ(journal->Evenements[0].Categories, QStringList{u"TRACE"_qs});
    EXPECT_EQ(journal->Evenements[0].Statut, 2);
    EXPECT_TRUE(journal->Evenements[0].Message.startsWith(u"Erreur lors de la génération PDF : "_qs));
    // Only in the first case is the second file free to be written; it must then be complete, with
    // its two pages.
    if (c.resultat) {
      EXPECT_EQ(NombrePagesPDF(dossier.filePath(u"Bulletin_Source 2.pdf"_qs)), 2);
    }
  }
}

// Two files would be replaced, but a single question lists them both and a single answer is
// queued. A refusal makes Lancer return false and leaves the old file in place.
TEST(CiblePDF, RemplacementParDocumentConfirmeUneFois) {
  for (const int32_t reponse : {kResultatOui, kResultatNon}) {
    SCOPED_TRACE(reponse);
    QTemporaryDir dossier;
    for (const char* nom : {"Bulletin_Source 1.pdf", "Bulletin_Source 2.pdf"}) {
      // The file object ends with each turn of the loop, which closes it and puts its content on
      // disk before the report runs.
      QFile fichier(dossier.filePath(QString::fromLatin1(nom)));
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
      fichier.write("ancien");
    }
    test::TMessagesProgramme messages;
    messages->Reponses.push_back(reponse);
    TRapportFichiers rapport(dossier.path(), true);
    EXPECT_EQ(rapport.Lancer(), reponse == kResultatOui);
    EXPECT_EQ(messages->Messages, QStringList{u"1|Attention !|Ces fichiers existent déjà et seront remplacés :\n"
                                              u"Bulletin_Source 1.pdf\nBulletin_Source 2.pdf"_qs});
    // The old content, "ancien", is 6 bytes and a PDF is well over 100, so the size alone tells
    // whether the file was replaced.
    EXPECT_EQ(QFileInfo(dossier.filePath(u"Bulletin_Source 2.pdf"_qs)).size() > 100, reponse == kResultatOui);
  }
}

TEST(CiblePDF, FichierUniqueOuvertParLOuvreur) {
  QTemporaryDir dossier;
  const QString ouvert = dossier.filePath(u"ouvert.txt"_qs);
  const QString ouvreur = dossier.filePath(u"ouvreur.sh"_qs);
  {
    QFile script(ouvreur);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to a side file, then renames it, so the wait below
    // never sees a half-written result. The printf adds no newline, which keeps the final
    // comparison exact. Only %1 is filled in by arg; %s is left for the shell.
    script.write(u"#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n"_qs.arg(ouvert).toUtf8());
    // Closed before it is run: the text must be on disk, and Linux refuses to execute a file still
    // open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  plateforme::FixerOuvreur(ouvreur.toStdString());
  QDir(dossier.path()).mkdir(u"sortie"_qs);
  TRapportFichiers rapport(dossier.filePath(u"sortie"_qs), false);
  rapport.CiblePDF->GetOptionsPDF().SetOuvertureFichier(true);
  EXPECT_TRUE(rapport.Lancer());
  // The opener runs on its own: 10 s at most.
  for (int i = 0; i < 100 && !QFileInfo::exists(ouvert); ++i) QThread::msleep(100);
  // Reset before the ASSERT below can end the test, so that no later test launches a script
  // deleted with this folder.
  plateforme::FixerOuvreur(std::string());
  QFile resultat(ouvert);
  ASSERT_TRUE(resultat.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(resultat.readAll()), dossier.filePath(u"sortie/Bulletin.pdf"_qs));
}

// The one-file save of a report not generated yet: page by page into a
// private file of the temporary folder, the dialog after the generation,
// then the file moved onto the one chosen. The document is the one written
// from the pages kept (a preview's), whichever file system the temporary
// folder is on; a cancelled dialog or a destination that cannot be
// replaced leave the destination as it was and no temporary file behind.
TEST(CiblePDF, EnregistrementAuFilApresLaGeneration) {
  // What the user does in the dialog; DossierALaPlace: chooses the file,
  // a folder of its name appearing meanwhile.
  enum class Dialogue { Choisir, Annuler, DossierALaPlace };
  // autreSysteme: the destination on another file system than the
  // temporary folder; ancien: a file is at the destination before.
  struct Cas {
    const char* nom;
    bool autreSysteme, ancien;
    Dialogue dialogue;
  };
  // The file system matters at the final move: a plain rename cannot cross from one to another, so
  // those rows need the content carried over instead.
  const std::vector<Cas> cas = {
      {"choisi", false, false, Dialogue::Choisir},
      {"remplace l'ancien", false, true, Dialogue::Choisir},
      {"autre systeme de fichiers, remplace l'ancien", true, true, Dialogue::Choisir},
      {"annule", false, false, Dialogue::Annuler},
      {"annule, l'ancien garde", false, true, Dialogue::Annuler},
      {"un dossier a la place", false, false, Dialogue::DossierALaPlace},
      {"autre systeme de fichiers, un dossier a la place", true, false, Dialogue::DossierALaPlace},
  };
  // Three documents' worth of pages: most are written as they come.
  const auto preparer = [](TRapportFichiers& rapport) {
    // Applied alike to the reference report and to each case; a difference in options or
    // printables here would make the two PDFs differ.
    rapport.Options().SetAvecPage(true);
    rapport.Options().SetAvecPied(true);
    rapport.Options().Pied() = QStringList{u"Ligne du pied"_qs};
    Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>(8, {{2000, 3000}}));
  };
  // The reference folder is declared outside the loop because its PDF is compared again in later
  // cases.
  QTemporaryDir dossierEntier;
  TRapportFichiers entier(dossierEntier.path(), false);
  preparer(entier);
  // The pages are generated and validated before Lancer, so the reference is written from pages
  // already held, with page 1's picture still there afterwards.
  entier.GenererPages();
  entier.ValiderGenerationPage();
  ASSERT_TRUE(entier.Lancer());
  const int pages = entier.NumeroDernierePage();
  ASSERT_GE(pages, 6);
  EXPECT_FALSE(entier.GetPageApercu(1)->Image().EstVide());
  entier.LibererPages();
  const QString cheminEntier = dossierEntier.filePath(u"Bulletin.pdf"_qs);

  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TRacinesTemporaires racines;
    const QString temporaire = racines.SousDossier(u"tmp"_qs);
    // On Linux /dev/shm is held in memory, so it is normally a separate file system from the
    // temporary folder. The X's become a unique suffix.
    QTemporaryDir autreSysteme(u"/dev/shm/ov-essai-XXXXXX"_qs);
    ASSERT_TRUE(autreSysteme.isValid());
    const QDir destination(c.autreSysteme ? autreSysteme.path() : racines.SousDossier(u"destination"_qs));
    const QString chemin = destination.filePath(u"Bulletin.pdf"_qs);
    // The saved file's rights: the old file's, else those of a file made there.
    QFileDevice::Permissions droits;
    {
      // Without an old file, a probe is created just to learn the rights a new file gets there,
      // then removed so that the destination starts empty.
      QFile fichier(c.ancien ? chemin : destination.filePath(u"sonde"_qs));
      ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
      fichier.write("ancien");
      if (c.ancien) {
        // Under the common umask 022 a new file would also be readable by others; these rights
        // differ from that, so losing the old file's rights would show.
        ASSERT_TRUE(fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
      }
      droits = fichier.permissions();
      if (!c.ancien) fichier.remove();
    }
    test::TMessagesProgramme messages;
    const IPtr<test::TJournalOperationsEssai> journal = Creer<test::TJournalOperationsEssai>();
    TDictionnaireExtensions& d = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    d.AjouterExtension(IAdminJournalEvenement::IID, IPtr<IAdminJournalEvenement>(journal.get()));
    TRapportFichiers rapport(destination.path(), false);
    // Undoes the constructor's setting, so that Lancer opens the file dialog.
    rapport.CiblePDF->GetOptionsPDF().SetConfirmationRepertoire(true);
    preparer(rapport);
    int pagesAuDialogue = 0;
    // The temporary files at the dialog: size and permissions.
    std::vector<std::pair<qint64, QFileDevice::Permissions>> temporairesAuDialogue;
    // The function runs while Lancer is waiting on the dialog, so what it records is the state
    // before any choice is made.
    test::TPiloteDialogue pilote([&](QDialog* dialogue) {
      pagesAuDialogue = rapport.NumeroDernierePage();
      for (const QFileInfo& info : QDir(temporaire).entryInfoList(QDir::Files))
        temporairesAuDialogue.emplace_back(info.size(), info.permissions());
      if (c.dialogue == Dialogue::Annuler) {
        dialogue->reject();
        return;
      }
      test::ChoisirFichier(qobject_cast<QFileDialog*>(dialogue), chemin);
      // Made after the choice and before acceptance. The folder holds a subfolder, so a file
      // cannot be renamed over it.
      if (c.dialogue == Dialogue::DossierALaPlace) QDir(destination.path()).mkpath(u"Bulletin.pdf/dedans"_qs);
      // Past the dialog's own question on replacing a file.
      dialogue->done(QDialog::Accepted);
    });
    const bool resultat = rapport.Lancer();
    // Taken out of the shared dictionary before the ASSERTs that follow.
    d.SupprimerExtension(IAdminJournalEvenement::IID);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(resultat, c.dialogue == Dialogue::Choisir);

    // Generated and written before the dialog, into one private file.
    EXPECT_EQ(pagesAuDialogue, pages);
    ASSERT_EQ(temporairesAuDialogue.size(), 1u);
    // The size shows that page content has already reached the disk, not merely that a file was
    // opened.
    EXPECT_GT(temporairesAuDialogue[0].first, 1000);
    const QFileDevice::Permissions autres = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No right at all for group or others while the report waits in the temporary folder.
    EXPECT_EQ(temporairesAuDialogue[0].second & autres, QFileDevice::Permissions());
    EXPECT_TRUE(temporairesAuDialogue[0].second & QFileDevice::ReadOwner);
    // Checked for all three outcomes: saved, cancelled or failed, the temporary file is gone once
    // Lancer returns.
    EXPECT_TRUE(QDir(temporaire).entryList(QDir::Files).isEmpty());

    switch (c.dialogue) {
      case Dialogue::Choisir:
        EXPECT_EQ(QDir(destination.path()).entryList(QDir::Files), QStringList{u"Bulletin.pdf"_qs});
        EXPECT_TRUE(messages->Messages.isEmpty());
        // The pages were written as they came: their pictures are freed.
        EXPECT_TRUE(rapport.GetPageApercu(1)->Image().EstVide());
        ExpectMemeDocumentPDF(cheminEntier, chemin);
        EXPECT_EQ(QFile::permissions(chemin), droits);
        break;
      case Dialogue::Annuler: {
        QFile fichier(chemin);
        EXPECT_EQ(fichier.exists(), c.ancien);
        if (c.ancien) {
          ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
          EXPECT_EQ(fichier.readAll(), QByteArray("ancien"));
        }
        // Counts files as well as checking the old one, so a stray file beside it would be
        // noticed.
        EXPECT_EQ(QDir(destination.path()).entryList(QDir::Files).size(), c.ancien ? 1 : 0);
        EXPECT_TRUE(messages->Messages.isEmpty());
        break;
      }
      case Dialogue::DossierALaPlace:
        // The folder in the way must survive with its content; the listing below takes files only,
        // so it does not count that folder.
        EXPECT_TRUE(QFileInfo(chemin + u"/dedans"_qs).isDir());
        EXPECT_TRUE(QDir(destination.path()).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(messages->Messages, QStringList{u"3|Création de \"Bulletin.pdf\" impossible!|Vérifiez qu'il n'est "
                                                  u"pas déjà ouvert par un autre programme."_qs});
        ASSERT_EQ(journal->Evenements.size(), 1u);
        // The user's message gives the file name only, while the logged one carries the full path.
        EXPECT_EQ(journal->Evenements[0].Message,
                  u"Erreur lors de la génération PDF : Impossible d'écrire le fichier PDF "_qs + chemin);
        break;
    }
  }
}

// Nothing to draw: the generation raises the same "no data" exception as
// before, ahead of any dialog, and no file is left anywhere.
TEST(CiblePDF, SansDonneeNiDialogueNiFichier) {
  test::TRacinesTemporaires racines;
  const QString destination = racines.SousDossier(u"destination"_qs);
  TRapportFichiers rapport(destination, false);
  rapport.CiblePDF->GetOptionsPDF().SetConfirmationRepertoire(true);
  // Without a source the printable has no part to draw.
  rapport.ViderSourcesImprimable();
  // Rejects a dialog should one open, so that a regression fails the test instead of leaving it
  // waiting.
  test::TPiloteDialogue pilote([](QDialog* dialogue) { dialogue->reject(); });
  EXPECT_THROW(rapport.Lancer(), EExceptionImpressionAucuneDonnee);
  // Lets events still queued run before the pilot is asked whether it saw a dialog.
  QCoreApplication::processEvents();
  EXPECT_FALSE(pilote.Execute());
  EXPECT_TRUE(QDir(racines.SousDossier(u"tmp"_qs)).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(destination).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace orvane::impression
