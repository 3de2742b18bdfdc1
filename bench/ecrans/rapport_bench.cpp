// The report engine. Layout: 1000 pages of 40 lines of 6 cells (a frame
// and a short text each) through a printable that draws one page per
// block, beside the same drawing recorded straight into 1000 QPictures
// (the anchor): what the engine adds is its block placement, page opening
// and finishing and the documents' bookkeeping. PDF: a text report of 50
// to 800 pages (50 lines a page) saved as a PDF file, unprotected or
// protected, as the user's save does (TRapport::Lancer on the PDF-file
// target, its folder confirmed beforehand: each page written as it is made
// into a temporary file, then moved into the folder), beside the same
// lines drawn with a QPainter into a QPdfWriter, a page at a time, then for
// a protected PDF encrypted by libqpdf's API (the anchor, in memory); and
// the protection pass alone (AES-256)
// beside libqpdf's own API encrypting the same bytes in memory with the
// same parameters.
// Postal mail: 2000 one-page letters prepared as a batch by the postal-mail
// target (each PDF kept in Base64), beside 2000 single-document PDF
// generations of the same letters and their Base64. Preview: a change of
// page in a 200-page A3 report at the default zoom and at the largest,
// beside replaying the same page's picture into an image of the same size.
#include "bench/ecrans/application_graphique.h"
#include "bench/ecrans/chiffrement_qpdf.h"
#include "bench/paire.h"
#include "printing/cibles/cible_rapport.h"
#include "printing/cibles/cible_rapport_generation_pdf.h"
#include "printing/cibles/cible_rapport_maileva.h"
#include "printing/cibles/cible_rapport_pdf.h"
#include "printing/ecrans/fiche_apercu_imp.h"
#include "printing/imprimables/bloc_impression.h"
#include "printing/imprimables/imprimable.h"
#include "printing/pdf/protection_pdf.h"
#include "printing/rapport/apercu_impression.h"
#include "printing/rapport/rapport.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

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
  TPagesBench(TRapport* rapport, int pages, std::function<void(TBlocImpression&, int)> dessin)
      : TImprimable(rapport), FPages(pages), FDessin(std::move(dessin)) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }
  bool DessinerBloc(TBlocImpression& bloc, bool) override {
    FDessin(bloc, FPage);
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
void PageEntiere(TOptionsRapport& options) {
  options.SetOrientation(poPortrait);
  options.MargesPage() = impression::TMarges(0, 0, 0, 0);
  options.SetAvecDate(false);
  options.SetAvecPage(false);
  options.SetAvecNomEtab(false);
  options.SetAvecCopyright(false);
  options.SetAvecPied(false);
  options.MargePiedPage() = TMargeVerticale(0);
}

// Layout.

constexpr int kPagesGrille = 1000;
constexpr int kLignesGrille = 40;
constexpr int kCellules = 6;

void DessinerGrille(QPainter& peintre, const QRect& zone, int page) {
  const int largeur = zone.width() / kCellules;
  const int hauteur = zone.height() / kLignesGrille;
  for (int ligne = 0; ligne < kLignesGrille; ++ligne) {
    for (int cellule = 0; cellule < kCellules; ++cellule) {
      const QRect r(zone.left() + cellule * largeur, zone.top() + ligne * hauteur, largeur, hauteur);
      peintre.drawRect(r);
      peintre.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(page) + u'.' + QString::number(ligne) + u'.' + QString::number(cellule));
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
  void CalculerTaillesPage(QSize& taille) override {
    taille = kFeuille;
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
  Creer<TPagesBench>(&rapport, kPagesGrille, [](TBlocImpression& bloc, int page) {
    DessinerGrille(bloc.Canvas().Peintre(), bloc.Rect().VersQRect(), page);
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
constexpr char kMotDePasseBench[] = "P2Q3R4S5T6";

QString Ligne(int page, int ligne) {
  return u"Page %1, ligne %2 : emploi du temps de la classe de seconde"_qs.arg(page).arg(ligne);
}

// Saves the text report of that many pages as the user's save does:
// "Rapport.pdf" in the folder, protected (AES-256, no user password) or
// not; its path.
QString EnregistrerRapportPDF(const QString& dossier, int pages, bool protege) {
  TRapport rapport;
  auto* cible = Creer<TCibleRapportPDF>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
  rapport.SetCibleRapport(cible, impCiblePDF);
  PageEntiere(rapport.Options());
  rapport.Options().SetNomDuJob(u"Rapport"_qs);
  TOptionsCiblePDF& options = cible->GetOptionsPDF();
  options.SetPDFModifiable(!protege);
  options.SetConfirmationRepertoire(false);
  options.SetRepertoire(dossier);
  Creer<TPagesBench>(&rapport, pages, [](TBlocImpression& bloc, int page) {
    TCanvas& canvas = bloc.Canvas();
    QFont police(u"DejaVu Sans"_qs);
    police.setPixelSize(bloc.Rect().Height() / kLignesTexte * 2 / 3);
    canvas.SetFont(police);
    bloc.SetHauteurCellule(bloc.Rect().Height() / kLignesTexte);
    for (int ligne = 0; ligne < kLignesTexte; ++ligne) {
      const TRect r = bloc.GetLignes(ligne, 1);
      canvas.TextOut(r.Left, r.Top, Ligne(page, ligne));
    }
  });
  rapport.Lancer();
  return QDir(dossier).filePath(u"Rapport.pdf"_qs);
}

// Arguments: the page count, and 1 for a protected PDF (the anchor then
// encrypts its bytes with libqpdf's API).
void RapportTexteEnPDF(benchmark::State& etat) {
  ApplicationGraphique();
  const int pages = static_cast<int>(etat.range(0));
  const bool protege = etat.range(1) != 0;
  const QTemporaryDir dossier;
  qint64 octets = 0;
  MesurerPaire(
      etat,
      [&] {
        octets = QFileInfo(EnregistrerRapportPDF(dossier.path(), pages, protege)).size();
        benchmark::DoNotOptimize(octets);
      },
      [&] {
        QByteArray pdf;
        QBuffer tampon(&pdf);
        tampon.open(QIODevice::WriteOnly);
        QPdfWriter ecrivain(&tampon);
        ecrivain.setPageSize(QPageSize(QPageSize::A4));
        ecrivain.setPageMargins(QMarginsF(0, 0, 0, 0));
        ecrivain.setResolution(600);
        QPainter peintre(&ecrivain);
        const int hauteurLigne = ecrivain.height() / kLignesTexte;
        QFont police(u"DejaVu Sans"_qs);
        police.setPixelSize(hauteurLigne * 2 / 3);
        peintre.setFont(police);
        const int ascent = peintre.fontMetrics().ascent();
        for (int page = 0; page < pages; ++page) {
          if (page > 0) ecrivain.newPage();
          for (int ligne = 0; ligne < kLignesTexte; ++ligne)
            peintre.drawText(0, ligne * hauteurLigne + ascent, Ligne(page, ligne));
        }
        peintre.end();
        if (protege)
          benchmark::DoNotOptimize(ChiffrerAvecQpdf(pdf.toStdString(), kMotDePasseBench).size());
        else
          benchmark::DoNotOptimize(pdf.size());
      });
  etat.counters["octets_pdf"] = static_cast<double>(octets);
}
BENCHMARK(RapportTexteEnPDF)
    ->ArgsProduct({{50, kPagesTexte, 800}, {0, 1}})
    ->ArgNames({"pages", "protege"})
    ->Unit(benchmark::kMillisecond);

void ChiffrementDuPDF(benchmark::State& etat) {
  ApplicationGraphique();
  const QTemporaryDir dossier;
  QFile fichier(EnregistrerRapportPDF(dossier.path(), kPagesTexte, false));
  fichier.open(QIODevice::ReadOnly);
  const std::string brut = fichier.readAll().toStdString();
  MesurerPaire(
      etat,
      [&] {
        benchmark::DoNotOptimize(ProtegerPDF(brut, {"Orvane", true, "", kMotDePasseBench, true}).size());
      },
      [&] { benchmark::DoNotOptimize(ChiffrerAvecQpdf(brut, kMotDePasseBench).size()); });
}
BENCHMARK(ChiffrementDuPDF)->Unit(benchmark::kMillisecond);

// Postal mail.

constexpr int kLettres = 2000;

// The concrete part of a postal-mail target: a service always available, a batch handed over at once.
class TCibleCourrierBench : public TCibleRapportMailEva {
 public:
  using TCibleRapportMailEva::TCibleRapportMailEva;
  void GetIdentifiantPli(uint32_t cle, const TypeDestinataireMaileva&, QString& identifiant) override {
    identifiant = QString::number(cle);
  }
  void SignalerRefus(const QString&, TypeRefusEnvoiVersMaileva) override {}
  void EnvoyerFichiersXML(const TypeFichiersXMLMaileva&) override {}
  bool Envoyer() override { return true; }
  int32_t GetNumeroLettre(uint32_t cle) override { return static_cast<int32_t>(cle); }
  void GetNomLettre(uint32_t, QString& nom) override { nom.clear(); }
  bool ServiceDisponible() override { return true; }
  void GetServiceMaileva(IPtr<IServiceMaileva>& service) override { service = nullptr; }
  void GetDestinatairesDejaEnvoyes(TypeTableauDestinataires& destinataires) override { destinataires.clear(); }
  void OperationCibleMaileva(IProgression*) override {}
};

// A report whose archives are on, so that the batch may be prepared.
class TRapportArchive : public TRapport {
 public:
  bool EstImpressionArchivee() override { return true; }
};

// One letter a source: a document of one page each.
class TSourceLettre : public TSourceImprimable {};

class TLettresBench : public TImprimable {
 public:
  explicit TLettresBench(TRapport* rapport) : TImprimable(rapport) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }
  bool DessinerBloc(TBlocImpression& bloc, bool) override {
    TCanvas& canvas = bloc.Canvas();
    for (int ligne = 0; ligne < 12; ++ligne) canvas.TextOut(100, 300 + ligne * 60, Ligne(FNumero, ligne));
    FFait = true;
    return true;
  }
  void Commencer() override {
    TImprimable::Commencer();
    FFait = false;
    ++FNumero;
  }
  void Avancer() override {}
  bool EstTermine() override { return FFait; }
  void GetNomDocument(int32_t, QString& nom) override { nom = u"Lettre "_qs + QString::number(FNumero); }

 private:
  bool FFait = false;
  int FNumero = 0;
};

void LettresPourMaileva(benchmark::State& etat) {
  ApplicationGraphique();
  TRapportArchive rapport;
  auto* cible = Creer<TCibleCourrierBench>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCibleMaileva);
  rapport.SetCibleRapport(cible, impCibleMaileva);
  PageEntiere(rapport.Options());
  for (int n = 0; n < kLettres; ++n) rapport.AjouterSourceImprimable(Creer<TSourceLettre>());
  Creer<TLettresBench>(&rapport);
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  TObjetPossede<TCibleRapportGenerationPDF> generation(Creer<TCibleRapportGenerationPDF>(&rapport));
  // Unprotected on both sides: the protection pass is measured apart.
  cible->GetOptionsPDF().SetPDFModifiable(true);
  generation->GetOptionsPDF().SetPDFModifiable(true);
  MesurerPaire(
      etat, [&] { benchmark::DoNotOptimize(cible->Lancer()); },
      [&] {
        generation->InitialiserExport(false);
        std::vector<QByteArray> lot;
        lot.reserve(kLettres);
        QByteArray flux;
        for (const auto& document : cible->Documents().Items()) {
          flux.clear();
          generation->Export()->SetFilename(QString());
          generation->GenererDocument(document.get(), &flux, true);
          lot.push_back(flux.toBase64());
        }
        generation->LibererExport();
        benchmark::DoNotOptimize(lot.size());
      });
  etat.counters["lettres"] = static_cast<double>(cible->NombreDestinataires());
}
BENCHMARK(LettresPourMaileva)->Unit(benchmark::kMillisecond)->Iterations(1);

// Preview.

constexpr int kPagesApercu = 200;
constexpr QSize kFeuilleA3{2970, 4200};

class TCibleA3 : public TCibleBench {
 public:
  using TCibleBench::TCibleBench;
  void CalculerTaillesPage(QSize& taille) override {
    taille = kFeuilleA3;
    FRapport->SetTaillePage(kFeuilleA3);
  }
  QSize GetTaillePage() override { return kFeuilleA3; }
  std::unique_ptr<TPageRapport> CreerPage() override {
    auto page = std::make_unique<TPageRapport>(kFeuilleA3, kFeuilleA3 * 10);
    page->Canvas()->SetFont(PoliceGrille());
    return page;
  }
};

void ChangementDePageApercu(benchmark::State& etat) {
  ApplicationGraphique();
  const auto zoom = static_cast<TypeZoom>(etat.range(0));
  TRapport rapport;
  auto* cible = Creer<TCibleA3>(&rapport);
  rapport.ListeCibles().AjouterCible(cible, impCiblePDF);
  rapport.SetCibleRapport(cible, impCiblePDF);
  PageEntiere(rapport.Options());
  Creer<TPagesBench>(&rapport, kPagesApercu, [](TBlocImpression& bloc, int page) {
    DessinerGrille(bloc.Canvas().Peintre(), bloc.Rect().VersQRect(), page);
  });
  rapport.LancerApercu();
  TFicheApercuImp fiche;
  fiche.SetRapport(&rapport);
  fiche.SetZoom(zoom);
  fiche.AfficherPage(1, true);
  const TGeometrieApercu geometrie = fiche.Geometrie();
  int page = 1;
  MesurerPaire(
      etat,
      [&] {
        page = page % kPagesApercu + 1;
        fiche.AfficherPage(page, true);
        benchmark::DoNotOptimize(fiche.Bitmap().constBits());
      },
      [&] {
        page = page % kPagesApercu + 1;
        const TPageRapport* source = rapport.GetPageApercu(page);
        QImage image(geometrie.Bitmap, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        peintre.translate(geometrie.Page.topLeft());
        peintre.scale(static_cast<double>(geometrie.Page.width()) / source->TaillePixels().width(),
                      static_cast<double>(geometrie.Page.height()) / source->TaillePixels().height());
        RejouerPage(peintre, source->Image(), QPoint(0, 0));
        peintre.end();
        benchmark::DoNotOptimize(image.constBits());
      });
}
BENCHMARK(ChangementDePageApercu)->Arg(100)->Arg(kZoomMax)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
