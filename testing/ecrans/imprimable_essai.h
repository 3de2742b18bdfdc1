// A printable's test pieces: a converter of 254 pixels per inch (one pixel
// a tenth of a millimetre, one centimetre 100 pixels) as the current one,
// sources known by their number, and a printable that lays out a scripted
// list of blocks and notes where each one was drawn (it reads its report
// through the report's context only), and a page read back as an image.
#pragma once

#include "printing/imprimables/bloc_impression.h"
#include "printing/imprimables/imprimable.h"
#include "printing/imprimables/source_imprimable.h"
#include "printing/mise_en_page/page_rapport.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>
#include <vector>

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

// A source known by its number; its documents are named after it.
class TSourceEssai : public TSourceImprimable {
 public:
  explicit TSourceEssai(int numero, bool nouvellePage = true) : Numero(numero) {
    SetNouvellePageParSource(nouvellePage);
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
  TImprimableEssai(IContexteRapport* rapport, std::vector<TPartieEssai> parties)
      : TImprimable(rapport), Parties(std::move(parties)) {
    FOptions = std::make_unique<TOptionsImprimable>();
    FOptions->GouttieresBlocs() = TGouttieres(0, 0);
  }

  bool DessinerBloc(TBlocImpression& bloc, bool) override {
    const int source = NumeroSource();
    if (AvantDessin) AvantDessin(source);
    const TPartieEssai& partie = Parties[static_cast<size_t>(FPartie)];
    if (!partie.Dessine) return false;
    Dessins.push_back({FRapport->NumeroDernierePage(), bloc.Rect(), FPartie, source});
    QPainter& peintre = bloc.Canvas().Peintre();
    peintre.fillRect(QRect(bloc.Rect().Left, bloc.Rect().Top, 10, 10), Qt::black);
    if (partie.HauteurUtilisee > 0) bloc.SetPosLigneRef(partie.HauteurUtilisee);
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
  QSize GetTailleBloc(bool, bool modeRenvois, TypeOptionsBlocImp& options) override {
    if (modeRenvois || EstTermine()) {
      options = impBlocTailleFixe;
      return {2100, 100};
    }
    const TPartieEssai& partie = Parties[static_cast<size_t>(FPartie)];
    options = partie.Options;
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
  bool AccepteSource(TSourceImprimable* source) override { return !Refuse || !Refuse(NumeroSource(source)); }
  TPrinterOrientation GetOrientation() override { return OrientationPropre.value_or(TImprimable::GetOrientation()); }
  void GetNomDocument(int32_t, QString& nom) override {
    nom = FSource ? u"Source "_qs + QString::number(NumeroSource()) : QString();
  }

  int NumeroSource(TSourceImprimable* sourceParam) const {
    auto* source = dynamic_cast<TSourceEssai*>(sourceParam);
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

// The page's picture replayed into an image of the sheet.
inline QImage ImageDePage(const TPageRapport& page) {
  QImage image(page.TaillePixels(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  RejouerPage(peintre, page.Image(), QPoint(0, 0));
  return image;
}

// Whether anything dark is drawn in the rectangle of the image.
inline bool Encre(const QImage& image, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

}  // namespace orvane::test
