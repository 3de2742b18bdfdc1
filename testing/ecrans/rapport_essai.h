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
#include <vector>

#include <gtest/gtest.h>

namespace orvane::test {

using namespace orvane::impression;

class TCibleEssai : public TCibleRapport {
 public:
  using TCibleRapport::TCibleRapport;

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCible>(); }
  void CalculerTaillesPage(QSize& taille) override {
    taille = Feuille();
    FRapport->SetTaillePage(taille);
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
  void SetOrientation(TPrinterOrientation orientation) override { Orientation = orientation; }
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
inline QString Executer(const QString& programme, const QStringList& arguments) {
  QProcess processus;
  processus.start(programme, arguments);
  EXPECT_TRUE(processus.waitForFinished(30000)) << programme.toStdString();
  return QString::fromUtf8(processus.readAllStandardOutput()) + QString::fromUtf8(processus.readAllStandardError());
}

// The page count pdfinfo reads in the file; -1 when it reads none.
inline int NombrePagesPDF(const QString& chemin) {
  static const QRegularExpression pages(u"Pages: +(\\d+)"_qs);
  const auto m = pages.match(Executer(u"pdfinfo"_qs, {chemin}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The page sizes pdfinfo reads, in points.
inline std::vector<QSize> TaillesPages(const QString& chemin, const QString& motDePasse = QString()) {
  QStringList arguments{u"-f"_qs, u"1"_qs, u"-l"_qs, u"99"_qs};
  if (!motDePasse.isEmpty()) arguments << u"-upw"_qs << motDePasse;
  const QString sortie = Executer(u"pdfinfo"_qs, arguments << chemin);
  static const QRegularExpression taille(u"Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"_qs);
  std::vector<QSize> tailles;
  for (auto i = taille.globalMatch(sortie); i.hasNext();) {
    const auto m = i.next();
    tailles.emplace_back(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
  }
  return tailles;
}

// Both PDFs show the same document: the same page sizes and text, and
// each page the same pixels at 60 pixels per inch (the PNGs are left
// beside the files).
inline void ExpectMemeDocumentPDF(const QString& attendu, const QString& obtenu) {
  const int pages = NombrePagesPDF(attendu);
  ASSERT_GT(pages, 0) << attendu.toStdString();
  EXPECT_EQ(TaillesPages(obtenu), TaillesPages(attendu));
  EXPECT_EQ(Executer(u"pdftotext"_qs, {obtenu, u"-"_qs}), Executer(u"pdftotext"_qs, {attendu, u"-"_qs}));
  for (const QString& chemin : {attendu, obtenu})
    Executer(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, chemin, chemin + u"-p"_qs});
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString suffixe = u"-p-%1.png"_qs.arg(page, pages >= 10 ? 2 : 1, 10, QChar(u'0'));
    const QImage image(obtenu + suffixe);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image, QImage(attendu + suffixe));
  }
}

}  // namespace orvane::test
