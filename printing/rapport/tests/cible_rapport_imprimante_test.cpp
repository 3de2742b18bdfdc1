#include "printing/cibles/cible_rapport_imprimante.h"

#include "printing/imprimantes/imprimantes_qt.h"
#include "testing/application_essai.h"
#include "testing/ecrans/rapport_essai.h"

#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using test::NombrePagesPDF;
using test::TImprimableEssai;
using test::TPartieEssai;
using test::TRapportEssai;

// Printers that write PDF files into a folder, installed as the current
// printers while they live; one printer is current at a time.
class TImprimantesPDF : public IFournisseurImprimantes {
 public:
  TImprimantesPDF() : FPrecedent(InstallerImprimantes(this)) { Choisir(u"premiere"_qs); }
  ~TImprimantesPDF() override { InstallerImprimantes(FPrecedent); }
  TImprimantesPDF(const TImprimantesPDF&) = delete;
  TImprimantesPDF& operator=(const TImprimantesPDF&) = delete;

  QPaintDevice* ImprimanteCourante() override { return FCourante; }
  void ChoisirImprimanteParDefaut() override {}

  // Makes that printer current, created at 254 pixels per inch on A4 portrait.
  QPrinter& Choisir(const QString& nom) {
    auto& imprimante = FImprimantes[nom];
    if (!imprimante) {
      imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
      imprimante->setOutputFormat(QPrinter::PdfFormat);
      imprimante->setResolution(254);
      imprimante->setPageSize(QPageSize(QPageSize::A4));
      imprimante->setFullPage(true);
      imprimante->setOutputFileName(Fichier(nom));
    }
    FCourante = imprimante.get();
    return *imprimante;
  }
  QString Fichier(const QString& nom) const { return FDossier.filePath(nom + u".pdf"_qs); }

 private:
  QTemporaryDir FDossier;
  std::map<QString, std::unique_ptr<QPrinter>> FImprimantes;
  QPrinter* FCourante = nullptr;
  IFournisseurImprimantes* FPrecedent;
};

// A report printed by the printer target, each page of one block.
class TRapportImprimante : public TRapportEssai {
 public:
  explicit TRapportImprimante(int nombrePages) {
    Imprimante = Creer<TCibleRapportImprimante>(this);
    ListeCibles().AjouterCible(Imprimante, impCibleImprimante);
    SetCibleRapport(Imprimante, impCibleImprimante);
    Creer<TImprimableEssai>(this, std::vector<TPartieEssai>(static_cast<size_t>(nombrePages), {{200, 4000}}));
  }
  TCibleRapportImprimante* Imprimante;
};

TEST(CibleImprimante, UnePlageNImprimeQueSesPages) {
  struct Cas {
    int premiere, derniere, attendues;
  };
  for (const Cas& c : std::vector<Cas>{{1, 4, 4}, {2, 3, 2}, {4, 4, 1}, {3, 9, 2}}) {
    SCOPED_TRACE(c.premiere * 10 + c.derniere);
    TImprimantesPDF imprimantes;
    TRapportImprimante rapport(4);
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    ASSERT_EQ(rapport.NumeroDernierePage(), 4);
    rapport.SetRangePage(c.premiere, c.derniere);
    EXPECT_TRUE(rapport.Imprimante->Lancer());
    EXPECT_EQ(NombrePagesPDF(imprimantes.Fichier(u"premiere"_qs)), c.attendues);
  }
}

TEST(CibleImprimante, AlerteAuDelaDeLaLimite) {
  struct Cas {
    bool declencher;
    int limite, pages;
    int32_t reponse;
    bool question, abandon;
  };
  const std::vector<Cas> cas = {
      {true, 3, 3, kResultatNon, false, false},   {true, 3, 4, kResultatNon, true, true},
      {true, 3, 4, kResultatOui, true, false},    {true, 0, 50, kResultatNon, false, false},
      {false, 3, 50, kResultatNon, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.limite * 100 + c.pages);
    test::TMessagesProgramme messages;
    messages->Reponses.push_back(c.reponse);
    TRapportImprimante rapport(1);
    rapport.Imprimante->Options().SetDeclencherAlerteCible(c.declencher);
    rapport.Imprimante->Options().SetLimiteAlerteCible(c.limite);
    EXPECT_EQ(rapport.Imprimante->AlerteNombrePages(c.pages), c.abandon);
    const QStringList attendus =
        c.question ? QStringList{u"1|Attention !|Vous avez lancé une impression de %1 pages. Confirmez-vous cette "
                                 u"impression ?"_qs.arg(c.pages)}
                   : QStringList{};
    EXPECT_EQ(messages->Messages, attendus);
  }
}

TEST(CibleImprimante, RefusDeLAlerteInterromptSansImprimer) {
  TImprimantesPDF imprimantes;
  test::TMessagesProgramme messages;
  messages->Reponses.push_back(kResultatNon);
  TRapportImprimante rapport(3);
  rapport.Imprimante->Options().SetDeclencherAlerteCible(true);
  rapport.Imprimante->Options().SetLimiteAlerteCible(2);
  try {
    rapport.Lancer();
    FAIL() << "aucune interruption";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"Interruption impression utilisateur"_qs);
  }
  EXPECT_FALSE(QFile::exists(imprimantes.Fichier(u"premiere"_qs)));
}

TEST(CibleImprimante, FormatPapierAbsentRemplace) {
  using F = TypeFormatPapierDisponible;
  struct Cas {
    std::vector<F> liste;
    int16_t demande, retenu;
  };
  const F a3{u"A3"_qs, 8}, a4{u"A4"_qs, 9}, lettre{u"Letter"_qs, 1};
  const std::vector<Cas> cas = {
      {{lettre, a3, a4}, 8, 8},   // listed
      {{lettre, a3, a4}, 11, 9},  // A4 when listed
      {{lettre, a3}, 11, 1},      // else the first
      {{lettre, a3}, 1, 1},       // the first listed stays
      {{}, 11, 11},               // no list: unchecked
  };
  TRapportImprimante rapport(1);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.demande);
    TOptionsCibleImprimante& options = rapport.Imprimante->GetOptionsImprimante();
    options.FormatPapierDisponible() = c.liste;
    options.SetFormatPapier(c.demande);
    rapport.Imprimante->VerifierFormatPapier();
    EXPECT_EQ(options.FormatPapier(), c.retenu);
  }
}

TEST(CibleImprimante, ParametresRestauresALaMemeImprimanteSeulement) {
  TImprimantesPDF imprimantes;
  TRapportImprimante rapport(1);
  TOptionsCibleImprimante& options = rapport.Imprimante->GetOptionsImprimante();
  options.SetNbCopies(3);
  options.SetCopiesTriees(true);
  options.SetNoirEtBlanc(true);
  options.SetFormatPapier(8);
  rapport.Options().SetOrientation(poLandscape);
  QPrinter& premiere = imprimantes.Choisir(u"premiere"_qs);
  TReglagesImprimante avant;
  TUtilitaireGestionImprimante::GetDevMode(&premiere, avant);

  rapport.Imprimante->AppliquerParametres();
  TReglagesImprimante pendant;
  TUtilitaireGestionImprimante::GetDevMode(&premiere, pendant);
  EXPECT_EQ(pendant.Copies, 3);
  EXPECT_TRUE(pendant.CopiesTriees);
  EXPECT_FALSE(pendant.Couleur);
  EXPECT_EQ(pendant.FormatPapier, 8);
  EXPECT_EQ(pendant.Orientation, poLandscape);
  EXPECT_EQ(rapport.Imprimante->ParametresSauvegardes(), avant);
  rapport.Imprimante->RestaurerParametres();
  TReglagesImprimante apres;
  TUtilitaireGestionImprimante::GetDevMode(&premiere, apres);
  EXPECT_EQ(apres, avant);
  EXPECT_TRUE(rapport.Imprimante->ParametresSauvegardes().Vide());

  // Another printer chosen meanwhile keeps its own settings.
  rapport.Imprimante->AppliquerParametres();
  QPrinter& seconde = imprimantes.Choisir(u"seconde"_qs);
  TReglagesImprimante autre;
  TUtilitaireGestionImprimante::GetDevMode(&seconde, autre);
  rapport.Imprimante->RestaurerParametres();
  TReglagesImprimante autreApres;
  TUtilitaireGestionImprimante::GetDevMode(&seconde, autreApres);
  EXPECT_EQ(autreApres, autre);
  EXPECT_TRUE(rapport.Imprimante->ParametresSauvegardes().Vide());
  TReglagesImprimante premiereApres;
  TUtilitaireGestionImprimante::GetDevMode(&premiere, premiereApres);
  EXPECT_EQ(premiereApres.Copies, 3);
}

TEST(CibleImprimante, QuartDeTourGardeLaPageSurLaFeuille) {
  TImprimantesPDF imprimantes;
  TRapportImprimante rapport(1);
  const QSize page = rapport.Imprimante->GetTaillePage();
  ASSERT_FALSE(page.isEmpty());
  // The corner (x, y) of the picture drawn turned lands at the expected pixel.
  struct Cas {
    int angle;
    QPoint source, arrivee;
  };
  const std::vector<Cas> cas = {
      {90, {0, 0}, {page.width(), 0}},   {90, {0, page.width()}, {0, 0}}, {-90, {0, 0}, {0, page.height()}},
      {-90, {page.height(), 0}, {0, 0}}, {0, {10, 20}, {10, 20}},
  };
  QImage image(page, QImage::Format_RGB32);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.angle);
    QPainter peintre(&image);
    rapport.Imprimante->PivoterCanevas(peintre, c.angle);
    EXPECT_EQ(peintre.worldTransform().map(c.source), c.arrivee);
  }
}

TEST(CibleImprimante, UnTravailParDocument) {
  TImprimantesPDF imprimantes;
  TRapportImprimante rapport(0);
  rapport.AjouterSourceImprimable(Creer<test::TSourceEssai>(1));
  rapport.AjouterSourceImprimable(Creer<test::TSourceEssai>(2));
  auto* imprimable = Creer<TImprimableEssai>(&rapport, std::vector<TPartieEssai>{});
  imprimable->PartiesParSource = [](int source) {
    return std::vector<TPartieEssai>(static_cast<size_t>(source), {{200, 4000}});
  };
  rapport.Imprimante->Options().SetUnDocumentParRessource(true);
  rapport.Options().SetNomDuJob(u"Bulletins"_qs);
  EXPECT_TRUE(rapport.Lancer());
  // Both jobs go to the one file: the second document's.
  EXPECT_EQ(NombrePagesPDF(imprimantes.Fichier(u"premiere"_qs)), 2);
  EXPECT_EQ(imprimantes.Choisir(u"premiere"_qs).docName(), u"Bulletins_Source 2"_qs);
}

TEST(CibleImprimante, FeuillePersonnaliseeTourneeEnPaysage) {
  struct Cas {
    TPrinterOrientation orientation;
    QSize feuille;
  };
  // 100 x 150 mm at 254 pixels per inch: 1000 x 1500 pixels.
  for (const Cas& c : std::vector<Cas>{{poPortrait, {1000, 1500}}, {poLandscape, {1500, 1000}}}) {
    SCOPED_TRACE(c.orientation);
    TImprimantesPDF imprimantes;
    QPrinter& imprimante = imprimantes.Choisir(u"premiere"_qs);
    imprimante.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    imprimante.setPageOrientation(c.orientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    TRapportImprimante rapport(1);
    rapport.Imprimante->GetOptionsImprimante().SetFormatPapier(kFormatPapierPersonnalise);
    QSize feuille;
    rapport.Imprimante->CalculerTaillesPage(feuille);
    EXPECT_EQ(feuille, c.feuille);
  }
}

TEST(CibleImprimante, TravailRefuseParLImprimanteInterrompu) {
  TImprimantesPDF imprimantes;
  QTemporaryDir dossier;
  // A folder in place of the output file: the job cannot start.
  imprimantes.Choisir(u"premiere"_qs).setOutputFileName(dossier.path());
  TRapportImprimante rapport(2);
  rapport.GenererPages();
  ASSERT_EQ(rapport.NumeroDernierePage(), 2);
  try {
    rapport.Imprimante->Lancer();
    FAIL() << "aucune interruption";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), u"L'imprimante n'imprime pas actuellement"_qs);
  }
  EXPECT_EQ(rapport.NumeroDernierePage(), 0);
}

TEST(CibleImprimante, SansImprimanteLesReglagesSontRefuses) {
  test::TMessagesProgramme messages;
  TReglagesImprimante reglages;
  EXPECT_THROW(TUtilitaireGestionImprimante::GetDevMode(nullptr, reglages), EAbortImpression);
  EXPECT_EQ(messages->Messages, QStringList{u"0|Impression impossible !|Erreur à la récupération du driver "
                                            u"d'imprimante:\r\nImpression impossible !"_qs});
  QPrinter* imprimante = nullptr;
  EXPECT_FALSE(TUtilitaireGestionImprimante::GetPrinterHandle(imprimante));
}

}  // namespace
}  // namespace orvane::impression
