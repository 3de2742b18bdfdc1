// A report's test pieces: a target of a fixed sheet in pixels at 254
// pixels per inch (one pixel a tenth of a millimetre, one centimetre 100
// pixels), a report on it whose whole sheet is free, and what reads its PDF
// files back; the printables and page images are imprimable_essai.h's.
#pragma once

#include "printing/cibles/cible_rapport.h"
#include "printing/mise_en_page/exceptions_impression.h"
#include "printing/rapport/rapport.h"
#include "testing/ecrans/imprimable_essai.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <memory>

#include <gtest/gtest.h>

namespace orvane::test {

using namespace orvane::impression;

class TCibleEssai : public TCibleRapport {
 public:
  using TCibleRapport::TCibleRapport;

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
  void CalculerTaillesPage(QSize& ATaille) override {
    ATaille = Feuille();
    FRapport->SetTaillePage(ATaille);
  }
  QSize GetTaillePage() override { return Feuille(); }
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseurUnites() override {
    auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
    convertisseur->SetPixelsPerInchPrinter(QSize(kPppEssai, kPppEssai));
    return convertisseur;
  }
  std::unique_ptr<TPageRapport> CreerPage() override {
    ++PagesCreees;
    return std::make_unique<TPageRapport>(Feuille(), Feuille() * 10);
  }
  void AppliquerParametres() override { ++Applications; }
  void RestaurerParametres() override { ++Restaurations; }
  void SetOrientation(TPrinterOrientation AOrientation) override { Orientation = AOrientation; }
  bool Lancer() override {
    ++Lancements;
    PagesAuLancement = FRapport->NumeroDernierePage();
    return ResultatLancer;
  }

  QSize Feuille() const { return Orientation == poPortrait ? kFeuilleEssai : kFeuilleEssai.transposed(); }

  TPrinterOrientation Orientation = poPortrait;
  int PagesCreees = 0;
  int Applications = 0;
  int Restaurations = 0;
  int Lancements = 0;
  int PagesAuLancement = 0;
  bool ResultatLancer = true;
};

// A report on the test target, with options that leave the whole sheet
// free: no margin, no header, no footer.
class TRapportEssai : public TRapport {
 public:
  TRapportEssai() {
    Cible = Creer<TCibleEssai>(this);
    ListeCibles().AjouterCible(Cible, impCiblePDF);
    SetCibleRapport(Cible, impCiblePDF);
    TOptionsRapport& options = Options();
    options.SetOrientation(poPortrait);
    options.MargesPage() = impression::TMarges(0, 0, 0, 0);
    options.SetAvecDate(false);
    options.SetAvecPage(false);
    options.SetAvecNomEtab(false);
    options.SetAvecCopyright(false);
    options.SetAvecPied(false);
    options.MargePiedPage() = TMargeVerticale(0);
  }

  TCibleEssai* Cible;
};

// What the program writes on its outputs, run to its end (30 s at most).
inline QString Executer(const QString& AProgramme, const QStringList& AArguments) {
  QProcess processus;
  processus.start(AProgramme, AArguments);
  EXPECT_TRUE(processus.waitForFinished(30000)) << AProgramme.toStdString();
  return QString::fromUtf8(processus.readAllStandardOutput()) + QString::fromUtf8(processus.readAllStandardError());
}

// The page count pdfinfo reads in the file; -1 when it reads none.
inline int NombrePagesPDF(const QString& AChemin) {
  static const QRegularExpression pages(u"Pages: +(\\d+)"_qs);
  const auto m = pages.match(Executer(u"pdfinfo"_qs, {AChemin}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace orvane::test
