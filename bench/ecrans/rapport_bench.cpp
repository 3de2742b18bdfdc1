// The report engine. Layout: 1000 pages of 40 lines of 6 cells (a frame
// and a short text each) through a printable that draws one page per
// block, beside the same drawing recorded straight into 1000 QPictures
// (the anchor): what the engine adds is its block placement, page opening
// and finishing and the documents' bookkeeping. PDF: a 200-page text report
// (50 lines a page) written as an unprotected PDF through the engine and
// the PDF-generation target, beside QTextDocument::print of the same lines
// to a QPdfWriter (the anchor); and the protection pass alone (AES-256
// through qpdf's library) beside the qpdf program encrypting the same file.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "printing/bloc_impression.h"
#include "printing/cible_rapport.h"
#include "printing/cible_rapport_generation_pdf.h"
#include "printing/imprimable.h"
#include "printing/protection_pdf.h"
#include "printing/rapport.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane::bench {
namespace {

using namespace orvane::impression;

constexpr QSize kFeuille{2100, 2970};

// One page per block, drawn by the function given with its number.
class TPagesBench : public TImprimable {
 public:
  TPagesBench(TRapport* ARapport, int APages, std::function<void(TBlocImpression&, int)> ADessin)
      : TImprimable(ARapport), FPages(APages), FDessin(std::move(ADessin)) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }
  bool DessinerBloc(TBlocImpression& ABloc, bool) override {
    FDessin(ABloc, FPage);
    return true;
  }
  void Commencer() override {
    TImprimable::Commencer();
    FPage = 0;
  }
  void Avancer() override { ++FPage; }
  bool EstTermine() override { return FPage >= FPages; }

 private:
  int FPages;
  std::function<void(TBlocImpression&, int)> FDessin;
  int FPage = 0;
};

// Options that leave the whole page to the printable.
void PageEntiere(TOptionsRapport& AOptions) {
  AOptions.SetOrientation(poPortrait);
  AOptions.MargesPage() = TMarges(0, 0, 0, 0);
  AOptions.SetAvecDate(false);
  AOptions.SetAvecPage(false);
  AOptions.SetAvecNomEtab(false);
  AOptions.SetAvecCopyright(false);
  AOptions.SetAvecPied(false);
  AOptions.MargePiedPage() = TMargeVerticale(0);
}

// Layout.

constexpr int kPagesGrille = 1000;
constexpr int kLignesGrille = 40;
constexpr int kCellules = 6;

void DessinerGrille(QPainter& APeintre, const QRect& AZone, int APage) {
  const int largeur = AZone.width() / kCellules;
  const int hauteur = AZone.height() / kLignesGrille;
  for (int ligne = 0; ligne < kLignesGrille; ++ligne) {
    for (int cellule = 0; cellule < kCellules; ++cellule) {
      const QRect r(AZone.left() + cellule * largeur, AZone.top() + ligne * hauteur, largeur, hauteur);
      APeintre.drawRect(r);
      APeintre.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                        QString::number(APage) + u'.' + QString::number(ligne) + u'.' + QString::number(cellule));
    }
  }
}

QFont PoliceGrille() {
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(30);
  return police;
}

class TCibleBench : public TCibleRapport {
 public:
  using TCibleRapport::TCibleRapport;
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
  void CalculerTaillesPage(QSize& ATaille) override {
    ATaille = kFeuille;
    FRapport->SetTaillePage(kFeuille);
  }
  QSize GetTaillePage() override { return kFeuille; }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseurUnites() override {
    auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
    convertisseur->SetPixelsPerInchPrinter(QSize(254, 254));
    return convertisseur;
  }
  std::unique_ptr<TPageRapport> CreerPage() override {
    auto page = std::make_unique<TPageRapport>(kFeuille, kFeuille * 10);
    page->Canvas()->SetFont(PoliceGrille());
    return page;
  }
  bool Lancer() override { return true; }
};

void MilleEtapesDeGrille(benchmark::State& etat) {
  ApplicationGraphique();
  TRapport rapport;
  auto* cible = Creer<TCibleBench>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
  rapport.SetCibleRapport(cible, impCiblePDF);
  PageEntiere(rapport.Options());
  Creer<TPagesBench>(&rapport, kPagesGrille, [](TBlocImpression& ABloc, int APage) {
    DessinerGrille(ABloc.Canvas().Peintre(), ABloc.Rect().VersQRect(), APage);
  });
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        chrono.Mesurer([&] {
          rapport.GenererPages();
          rapport.ValiderGenerationPage();
        });
        benchmark::DoNotOptimize(rapport.NumeroDernierePage());
        rapport.LibererPages();
      },
      [&](TChrono& chrono) {
        std::vector<std::unique_ptr<QPicture>> pages;
        chrono.Mesurer([&] {
          pages.reserve(kPagesGrille);
          for (int page = 0; page < kPagesGrille; ++page) {
            auto image = std::make_unique<QPicture>();
            image->setBoundingRect(QRect(QPoint(0, 0), kFeuille));
            QPainter peintre(image.get());
            peintre.setFont(PoliceGrille());
            DessinerGrille(peintre, QRect(QPoint(0, 0), kFeuille), page);
            peintre.end();
            pages.push_back(std::move(image));
          }
        });
        benchmark::DoNotOptimize(pages.size());
      });
}
BENCHMARK(MilleEtapesDeGrille)->Unit(benchmark::kMillisecond);

// PDF.

constexpr int kPagesTexte = 200;
constexpr int kLignesTexte = 50;

QString Ligne(int APage, int ALigne) {
  return u"Page %1, ligne %2 : emploi du temps de la classe de seconde"_qs.arg(APage).arg(ALigne);
}

QByteArray PdfDuRapport() {
  TRapport rapport;
  auto* cible = Creer<TCibleRapportGenerationPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
  rapport.SetCibleRapport(cible, impCiblePDF);
  PageEntiere(rapport.Options());
  cible->GetOptionsPDF().SetPDFModifiable(true);
  Creer<TPagesBench>(&rapport, kPagesTexte, [](TBlocImpression& ABloc, int APage) {
    TCanvas& canvas = ABloc.Canvas();
    QFont police(u"DejaVu Sans"_qs);
    police.setPixelSize(ABloc.Rect().Height() / kLignesTexte * 2 / 3);
    canvas.SetFont(police);
    ABloc.SetHauteurCellule(ABloc.Rect().Height() / kLignesTexte);
    for (int ligne = 0; ligne < kLignesTexte; ++ligne) {
      const TRect r = ABloc.GetLignes(ligne, 1);
      canvas.TextOut(r.Left, r.Top, Ligne(APage, ligne));
    }
  });
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  cible->InitialiserExport(false);
  QByteArray pdf;
  cible->GenererDocument(&cible->Documents().DocumentUnique(), &pdf, false);
  return pdf;
}

void RapportTexteEnPDF(benchmark::State& etat) {
  ApplicationGraphique();
  QString texte;
  for (int page = 0; page < kPagesTexte; ++page)
    for (int ligne = 0; ligne < kLignesTexte; ++ligne) texte += Ligne(page, ligne) + u'\n';
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(PdfDuRapport().size()); },
      [&] {
        QByteArray pdf;
        QBuffer tampon(&pdf);
        tampon.open(QIODevice::WriteOnly);
        QPdfWriter ecrivain(&tampon);
        ecrivain.setPageSize(QPageSize(QPageSize::A4));
        ecrivain.setResolution(600);
        QTextDocument document;
        document.setPlainText(texte);
        document.print(&ecrivain);
        benchmark::DoNotOptimize(pdf.size());
      });
}
BENCHMARK(RapportTexteEnPDF)->Unit(benchmark::kMillisecond);

void ChiffrementDuPDF(benchmark::State& etat) {
  ApplicationGraphique();
  const QByteArray pdf = PdfDuRapport();
  QTemporaryDir dossier;
  const QString entree = dossier.filePath(u"entree.pdf"_qs);
  const QString sortie = dossier.filePath(u"sortie.pdf"_qs);
  QFile fichier(entree);
  fichier.open(QIODevice::WriteOnly);
  fichier.write(pdf);
  fichier.close();
  const std::string brut = pdf.toStdString();
  MesurerPaire(
      etat,
      [&] {
        benchmark::DoNotOptimize(ProtegerPDF(brut, {"Orvane", true, "", "P2Q3R4S5T6", true}).size());
      },
      [&] {
        QProcess::execute(u"qpdf"_qs, {u"--encrypt"_qs, QString(), u"P2Q3R4S5T6"_qs, u"256"_qs, u"--modify=none"_qs,
                                       u"--"_qs, entree, sortie});
      });
}
BENCHMARK(ChiffrementDuPDF)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
