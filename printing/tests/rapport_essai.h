// A report's test pieces: a target of a fixed sheet in pixels at 254
// pixels per inch (one pixel a tenth of a millimetre, one centimetre 100
// pixels), and a printable that lays out a scripted list of blocks and
// notes where each one was drawn.
#pragma once

#include "printing/bloc_impression.h"
#include "printing/cible_rapport.h"
#include "printing/exceptions_impression.h"
#include "printing/imprimable.h"
#include "printing/rapport.h"
#include "printing/source_imprimable.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::test {

using namespace orvane::impression;

inline constexpr int32_t kPppEssai = 254;
inline constexpr QSize kFeuilleEssai{2100, 2970};

// A converter at kPppEssai as the current one, while it lives.
class TConvertisseurEssai {
 public:
  TConvertisseurEssai() : FConvertisseur(ghcManuel) {
    FConvertisseur.SetPixelsPerInchPrinter(QSize(kPppEssai, kPppEssai));
    FPrecedent = SetConvertisseurCourant(&FConvertisseur);
  }
  ~TConvertisseurEssai() { SetConvertisseurCourant(FPrecedent); }
  TConvertisseurEssai(const TConvertisseurEssai&) = delete;
  TConvertisseurEssai& operator=(const TConvertisseurEssai&) = delete;

 private:
  TConvertisseurUnitesImp FConvertisseur;
  TConvertisseurUnitesImp* FPrecedent;
};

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

// A source known by its number; its documents are named after it.
class TSourceEssai : public TSourceImprimable {
 public:
  explicit TSourceEssai(int ANumero, bool ANouvellePage = true) : Numero(ANumero) {
    SetNouvellePageParSource(ANouvellePage);
  }
  int Numero;
};

// One scripted part of a printable.
struct TPartieEssai {
  QSize Taille;
  TypeOptionsBlocImp Options = impBlocTailleFixe;
  bool Dessine = true;
  // Lines used from the block's top before an adaptive block is applied.
  int32_t HauteurUtilisee = 0;
  // Footnotes the part leaves waiting.
  int Renvois = 0;
};

// A block drawn: the page, the rectangle, the part and the source's number
// (0 without source).
struct TDessinEssai {
  int32_t Page;
  TRect Rect;
  int Partie;
  int Source;
};

class TImprimableEssai : public TImprimable {
 public:
  TImprimableEssai(TRapport* ARapport, std::vector<TPartieEssai> AParties)
      : TImprimable(ARapport), Parties(std::move(AParties)) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }

  bool DessinerBloc(TBlocImpression& ABloc, bool) override {
    const int source = NumeroSource();
    if (AvantDessin) AvantDessin(source);
    const TPartieEssai& partie = Parties[static_cast<size_t>(FPartie)];
    if (!partie.Dessine) return false;
    Dessins.push_back({FRapport->NumeroDernierePage(), ABloc.Rect(), FPartie, source});
    QPainter& peintre = ABloc.Canvas().Peintre();
    peintre.fillRect(QRect(ABloc.Rect().Left, ABloc.Rect().Top, 10, 10), Qt::black);
    if (partie.HauteurUtilisee > 0) ABloc.SetPosLigneRef(partie.HauteurUtilisee);
    RenvoisEnAttente += partie.Renvois;
    if (!RectNumero.IsEmpty() && FRapport->ReservationRectsNumeroPage().AjouterPage(FRapport->NumeroDernierePage()))
      FRapport->ReservationRectsNumeroPage().SetDernierRect(RectNumero);
    return true;
  }
  void DessinerRenvois(TBlocImpression&, bool) override {
    PagesRenvois.push_back(FRapport->NumeroDernierePage());
    RenvoisEnAttente = 0;
  }
  bool ResteRenvois() override { return RenvoisEnAttente > 0; }
  QSize GetTailleBloc(bool, bool AModeRenvois, TypeOptionsBlocImp& AOptions) override {
    if (AModeRenvois || EstTermine()) {
      AOptions = impBlocTailleFixe;
      return {2100, 100};
    }
    const TPartieEssai& partie = Parties[static_cast<size_t>(FPartie)];
    AOptions = partie.Options;
    return partie.Taille;
  }
  void Commencer() override {
    TImprimable::Commencer();
    if (PartiesParSource) Parties = PartiesParSource(NumeroSource());
    FPartie = 0;
    ++Commencements;
  }
  void Terminer() override { ++Terminaisons; }
  void Avancer() override { ++FPartie; }
  bool EstTermine() override { return FPartie >= static_cast<int>(Parties.size()); }
  bool AccepteSource(TSourceImprimable* ASource) override { return !Refuse || !Refuse(NumeroSource(ASource)); }
  TPrinterOrientation GetOrientation() override { return OrientationPropre.value_or(TImprimable::GetOrientation()); }
  void GetNomDocument(int32_t, QString& ANom) override {
    ANom = FSource ? u"Source "_qs + QString::number(NumeroSource()) : QString();
  }

  int NumeroSource(TSourceImprimable* ASource) const {
    auto* source = dynamic_cast<TSourceEssai*>(ASource);
    return source ? source->Numero : 0;
  }
  int NumeroSource() const { return NumeroSource(FSource); }

  std::vector<TPartieEssai> Parties;
  std::vector<TDessinEssai> Dessins;
  std::optional<TPrinterOrientation> OrientationPropre;
  std::function<bool(int)> Refuse;
  std::function<void(int)> AvantDessin;
  std::function<std::vector<TPartieEssai>(int)> PartiesParSource;
  int RenvoisEnAttente = 0;
  // Reserved for the page number on each page drawn, when not empty.
  TRect RectNumero;
  // The page of each footnote drawing.
  std::vector<int32_t> PagesRenvois;
  int Commencements = 0;
  int Terminaisons = 0;

 private:
  int FPartie = 0;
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

// The page sizes pdfinfo reads, in points.
inline std::vector<QSize> TaillesPages(const QString& AChemin, const QString& AMotDePasse = QString()) {
  QStringList arguments{u"-f"_qs, u"1"_qs, u"-l"_qs, u"99"_qs};
  if (!AMotDePasse.isEmpty()) arguments << u"-upw"_qs << AMotDePasse;
  const QString sortie = Executer(u"pdfinfo"_qs, arguments << AChemin);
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
inline void ExpectMemeDocumentPDF(const QString& AAttendu, const QString& AObtenu) {
  const int pages = NombrePagesPDF(AAttendu);
  ASSERT_GT(pages, 0) << AAttendu.toStdString();
  EXPECT_EQ(TaillesPages(AObtenu), TaillesPages(AAttendu));
  EXPECT_EQ(Executer(u"pdftotext"_qs, {AObtenu, u"-"_qs}), Executer(u"pdftotext"_qs, {AAttendu, u"-"_qs}));
  for (const QString& chemin : {AAttendu, AObtenu})
    Executer(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, chemin, chemin + u"-p"_qs});
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString suffixe = u"-p-%1.png"_qs.arg(page, pages >= 10 ? 2 : 1, 10, QChar(u'0'));
    const QImage image(AObtenu + suffixe);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image, QImage(AAttendu + suffixe));
  }
}

// The page's picture replayed into an image of the sheet.
inline QImage ImageDePage(const TPageRapport& APage) {
  QImage image(APage.TaillePixels(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  RejouerPage(peintre, APage.Image(), QPoint(0, 0));
  return image;
}

// Whether anything dark is drawn in the rectangle of the image.
inline bool Encre(const QImage& AImage, const QRect& ARect) {
  for (int y = ARect.top(); y <= ARect.bottom(); ++y)
    for (int x = ARect.left(); x <= ARect.right(); ++x)
      if (qGray(AImage.pixel(x, y)) < 128) return true;
  return false;
}

}  // namespace orvane::test
