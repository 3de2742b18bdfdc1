// The report engine laying out 1000 pages of 40 lines of 6 cells (a frame
// and a short text each) through a printable that draws one page per
// block, beside the same drawing recorded straight into 1000 QPictures
// (the anchor): what the engine adds is its block placement, page
// opening and finishing and the documents' bookkeeping.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "printing/bloc_impression.h"
#include "printing/cible_rapport.h"
#include "printing/imprimable.h"
#include "printing/rapport.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPicture>

#include <memory>
#include <vector>

namespace orvane::bench {
namespace {

using namespace orvane::impression;

constexpr int kPages = 1000;
constexpr int kLignes = 40;
constexpr int kCellules = 6;
constexpr QSize kFeuille{2100, 2970};

void DessinerGrille(QPainter& APeintre, const QRect& AZone, int APage) {
  const int largeur = AZone.width() / kCellules;
  const int hauteur = AZone.height() / kLignes;
  for (int ligne = 0; ligne < kLignes; ++ligne) {
    for (int cellule = 0; cellule < kCellules; ++cellule) {
      const QRect r(AZone.left() + cellule * largeur, AZone.top() + ligne * hauteur, largeur, hauteur);
      APeintre.drawRect(r);
      APeintre.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                        QString::number(APage) + u'.' + QString::number(ligne) + u'.' + QString::number(cellule));
    }
  }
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
    QFont police(u"DejaVu Sans"_qs);
    police.setPixelSize(30);
    page->Canvas()->SetFont(police);
    return page;
  }
  bool Lancer() override { return true; }
};

// One page of the grid per block.
class TGrilleBench : public TImprimable {
 public:
  explicit TGrilleBench(TRapport* ARapport) : TImprimable(ARapport) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }
  bool DessinerBloc(TBlocImpression& ABloc, bool) override {
    DessinerGrille(ABloc.Canvas().Peintre(), ABloc.Rect().VersQRect(), FPage);
    return true;
  }
  void Commencer() override {
    TImprimable::Commencer();
    FPage = 0;
  }
  void Avancer() override { ++FPage; }
  bool EstTermine() override { return FPage >= kPages; }

 private:
  int FPage = 0;
};

void MilleEtapesDeGrille(benchmark::State& etat) {
  ApplicationGraphique();
  TRapport rapport;
  auto* cible = Creer<TCibleBench>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
  rapport.SetCibleRapport(cible, impCiblePDF);
  rapport.Options().MargesPage() = TMarges(0, 0, 0, 0);
  rapport.Options().SetAvecDate(false);
  rapport.Options().SetAvecPage(false);
  rapport.Options().SetAvecNomEtab(false);
  rapport.Options().SetAvecCopyright(false);
  rapport.Options().SetAvecPied(false);
  rapport.Options().MargePiedPage() = TMargeVerticale(0);
  Creer<TGrilleBench>(&rapport);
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
          pages.reserve(kPages);
          QFont police(u"DejaVu Sans"_qs);
          police.setPixelSize(30);
          for (int page = 0; page < kPages; ++page) {
            auto image = std::make_unique<QPicture>();
            image->setBoundingRect(QRect(QPoint(0, 0), kFeuille));
            QPainter peintre(image.get());
            peintre.setFont(police);
            DessinerGrille(peintre, QRect(QPoint(0, 0), kFeuille), page);
            peintre.end();
            pages.push_back(std::move(image));
          }
        });
        benchmark::DoNotOptimize(pages.size());
      });
}
BENCHMARK(MilleEtapesDeGrille)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
