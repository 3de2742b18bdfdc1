#include "printing/cibles/cible_rapport_pdf.h"

#include "platform/systeme/lancement_processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/rapport_essai.h"
#include "testing/journal_operations_essai.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::NombrePagesPDF;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;
using test::TSourceEssai;

// A report of two documents, "Source 1" of one page and "Source 2" of two,
// written into a folder without the dialog.
class TRapportFichiers : public TRapportEssai {
 public:
  explicit TRapportFichiers(const QString& ARepertoire, bool AParDocument) {
    CiblePDF = Creer<TCibleRapportPDF>(this);
    ListeCibles().AjouterCible(CiblePDF, impCiblePDF);
    SetCibleRapport(CiblePDF, impCiblePDF);
    CiblePDF->GetOptionsPDF().SetConfirmationRepertoire(false);
    CiblePDF->GetOptionsPDF().SetRepertoire(ARepertoire);
    CiblePDF->GetOptionsPDF().SetUnDocumentParRessource(AParDocument);
    Options().SetNomDuJob(u"Bulletin"_qs);
    AjouterSourceImprimable(Creer<TSourceEssai>(1));
    AjouterSourceImprimable(Creer<TSourceEssai>(2));
    auto* imprimable = Creer<TImprimableEssai>(this, std::vector<TPartieEssai>{});
    imprimable->PartiesParSource = [](int source) {
      return std::vector<TPartieEssai>(static_cast<size_t>(source), {{4000, 5000}});
    };
  }
  TCibleRapportPDF* CiblePDF;
};

TEST(CiblePDF, NomsDesFichiersParDocument) {
  struct Cas {
    QString document, job, attendu;
  };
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
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files, QDir::Name), attendus);
  }
}

TEST(CiblePDF, FichierImpossibleSignaleEtLesAutresEcrits) {
  struct Cas {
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
    d.AjouterExtension(IAdminJournalEvenement::IID, IPtr<IAdminJournalEvenement>(journal.get()));
    TRapportFichiers rapport(dossier.path(), true);
    const bool resultat = rapport.Lancer();
    d.SupprimerExtension(IAdminJournalEvenement::IID);
    EXPECT_EQ(resultat, c.resultat);
    QStringList attendus;
    for (const QString& bloque : c.bloques)
      attendus.append(u"3|Création de \""_qs + bloque +
                      u"\" impossible!|Vérifiez qu'il n'est pas déjà ouvert par un "
                      u"autre programme."_qs);
    EXPECT_EQ(messages->Messages, attendus);
    ASSERT_EQ(journal->Evenements.size(), static_cast<size_t>(c.bloques.size()));
    EXPECT_EQ(journal->Evenements[0].Categories, QStringList{u"TRACE"_qs});
    EXPECT_EQ(journal->Evenements[0].Statut, 2);
    EXPECT_TRUE(journal->Evenements[0].Message.startsWith(u"Erreur lors de la génération PDF : "_qs));
    if (c.resultat) {
      EXPECT_EQ(NombrePagesPDF(dossier.filePath(u"Bulletin_Source 2.pdf"_qs)), 2);
    }
  }
}

TEST(CiblePDF, RemplacementParDocumentConfirmeUneFois) {
  for (const int32_t reponse : {kResultatOui, kResultatNon}) {
    SCOPED_TRACE(reponse);
    QTemporaryDir dossier;
    for (const char* nom : {"Bulletin_Source 1.pdf", "Bulletin_Source 2.pdf"}) {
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
    script.write(u"#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n"_qs.arg(ouvert).toUtf8());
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
  plateforme::FixerOuvreur(std::string());
  QFile resultat(ouvert);
  ASSERT_TRUE(resultat.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(resultat.readAll()), dossier.filePath(u"sortie/Bulletin.pdf"_qs));
}

}  // namespace
}  // namespace orvane::impression
