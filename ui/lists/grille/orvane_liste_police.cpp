// The font-size steps of TOrvaneListe (Ctrl and the wheel) and its own
// rescaling when its window moves to a screen of another resolution.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "foundation/base/exceptions.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

constexpr int32_t kTaillePoliceMax = 5;

int32_t TaillePoliceListe() { return TaillePoliceSelonIndice(IndiceTaillePoliceListe()); }

}  // namespace

int32_t MulDiv(int32_t valeur, int32_t m, int32_t d) {
  return static_cast<int32_t>(std::lround(static_cast<double>(valeur) * m / d));
}

int32_t TOrvaneListe::TaillePoliceGrille() { return TaillePoliceListe() + d->FTaillePolice - 1; }

void TOrvaneListe::AppliquerPoliceGrille() {
  const int32_t taille = TaillePoliceGrille();
  if (font().pointSize() != taille) {
    QFont police = font();
    police.setPointSize(taille);
    setFont(police);
  }
  CanvasDessin().SetFont(PoliceCanvas());
}

void TOrvaneListe::AppliquerPoliceTitreGrille() {
  AppliquerPoliceGrille();
  QFont police = PoliceCanvas();
  police.setBold(true);
  CanvasDessin().SetFont(police);
}

void TOrvaneListe::MesurerCaractere() {
  AppliquerPoliceGrille();
  const QSize zero = TailleTexte(PoliceCanvas(), u"0"_qs, Resolution());
  d->FLargeurCaractere = zero.width();
  d->FHauteurTexte = zero.height();
}

void TOrvaneListe::CalculerFacteurs() {
  QFont police = PoliceCanvas();
  police.setPointSize(TaillePoliceListe());
  const QSize a = TailleTexte(police, u"0"_qs, Resolution());
  police.setPointSize(TaillePoliceGrille());
  const QSize b = TailleTexte(police, u"0"_qs, Resolution());
  d->FFacteurTaille = a.height() > 0 ? static_cast<double>(b.height()) / a.height() : 1.0;
  d->FFacteurHauteur = a.width() > 0 ? d->FFacteurTaille * b.width() / a.width() : d->FFacteurTaille;
}

void TOrvaneListe::RemplacerHauteurs(std::vector<int32_t> hauteurs, int32_t defaut) {
  d->FGeometrie.DefaultRowHeight = defaut;
  hauteurs.resize(static_cast<size_t>(d->FGeometrie.RowCount), defaut);
  d->FGeometrie.Hauteurs.Assigner(std::move(hauteurs), defaut);
}

void TOrvaneListe::AppliquerTaillePolice(int32_t ecart) {
  if (d->FPanneau && d->FPanneau->ExportMultiListes()) return;
  if (d->FTaillePolice == 1) {
    // The heights of step 1, which every step scales.
    AppliquerPoliceGrille();
    d->FFacteurTaille = 1.0;
    d->FFacteurHauteur = 1.0;
    MesurerCaractere();
    d->FHauteurMinLigne = 2 * (MargeCellule() + d->FHauteurTexte);
    if (d->FGeometrie.Hauteurs.Existe())
      d->FHauteursLignesBase = d->FGeometrie.Hauteurs.Table();
    else
      d->FHauteursLignesBase = {d->FGeometrie.DefaultRowHeight};
  }
  const int32_t etape = std::clamp(d->FTaillePolice + ecart, 1, kTaillePoliceMax);
  if (etape == d->FTaillePolice) return;
  d->FTaillePolice = etape;
  {
    d->FApplicationTaille = true;
    struct TFin {
      bool& drapeau;
      ~TFin() { drapeau = false; }
    } fin{d->FApplicationTaille};
    AppliquerPoliceGrille();
    CalculerFacteurs();
    MesurerCaractere();
    if (d->FGeometrie.Hauteurs.Existe() && !d->FHauteursLignesBase.empty()) {
      std::vector<int32_t> hauteurs(d->FGeometrie.Hauteurs.Table());
      const size_t n = std::min(hauteurs.size(), d->FHauteursLignesBase.size());
      for (size_t row = 0; row < n; ++row) {
        const int32_t base = d->FHauteursLignesBase[row];
        const double facteur = base < d->FHauteurMinLigne ? d->FFacteurTaille : d->FFacteurHauteur;
        hauteurs[row] = static_cast<int32_t>(std::lround(base * facteur));
      }
      RemplacerHauteurs(hauteurs, d->FGeometrie.DefaultRowHeight);
      RowHeightsChanged();
      update();
    } else if (!d->FHauteursLignesBase.empty()) {
      SetDefaultRowHeight(static_cast<int32_t>(std::lround(d->FHauteursLignesBase.front() * d->FFacteurTaille)));
    }
  }
  if (ListeDeroulanteOuverte()) d->FLinkerListBox->Hide();
}

void TOrvaneListe::RetablirTaillePolice() {
  if (d->FTaillePolice == 1) return;
  d->FTaillePolice = 1;
  d->FFacteurTaille = 1.0;
  d->FFacteurHauteur = 1.0;
  AppliquerPoliceGrille();
  MesurerCaractere();
  if (d->FHauteursLignesBase.empty()) return;
  if (d->FGeometrie.Hauteurs.Existe()) {
    RemplacerHauteurs(d->FHauteursLignesBase, d->FGeometrie.DefaultRowHeight);
    RowHeightsChanged();
    update();
  } else {
    SetDefaultRowHeight(d->FHauteursLignesBase.front());
  }
}

bool TOrvaneListe::SuivreResolution(const QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, d->FDPIEchelle, ancien)) return false;
  ChangeScale(d->FDPIEchelle, ancien);
  return true;
}

void TOrvaneListe::ChangeScale(int32_t m, int32_t dpi) {
  if (dpi <= 0 || m <= 0 || m == dpi) return;
  DebuterChangementsDifferes();
  struct TFin {
    TOrvaneListe& liste;
    ~TFin() { liste.TerminerChangementsDifferes(); }
  } fin{*this};
  if (!(d->FGeometrie.Options & goRowSizing)) {
    RetablirTaillePolice();
    std::vector<int32_t> hauteurs(d->FGeometrie.Hauteurs.Table());
    for (int32_t& h : hauteurs) h = MulDiv(h, m, dpi);
    RemplacerHauteurs(hauteurs, MulDiv(d->FGeometrie.DefaultRowHeight, m, dpi));
    for (int32_t& h : d->FHauteursLignesBase) h = MulDiv(h, m, dpi);
    HauteursChangees();
  }
  if (d->FGeometrie.Options & goColSizing) {
    for (TAbstractInfoColonne* colonne : d->FColonnesVisibles.Items())
      if (!colonne->LargeurLuePersistance()) SetLargeurColonne(colonne->Numero, colonne->LargeurDefaultAuDPI());
  } else {
    for (int32_t& l : d->FGeometrie.Largeurs) l = std::max(MulDiv(l, m, dpi), d->FDefaultMinColWidth);
    d->FGeometrie.DefaultColWidth = std::max(MulDiv(d->FGeometrie.DefaultColWidth, m, dpi), d->FDefaultMinColWidth);
    LargeursChangees();
  }
  d->FEchelleAppliquee = true;
}

}  // namespace orvane
