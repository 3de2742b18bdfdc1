// The font-size steps of TOrvaneListe (Ctrl and the wheel) and its own
// rescaling when its window moves to a screen of another resolution.
#include "ui/lists/orvane_liste.h"

#include "foundation/base/exceptions.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/ecriture_texte.h"
#include "ui/drawing/polices_skin.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Steps run from 1, the list's normal size, to this value.
constexpr int32_t kTaillePoliceMax = 5;

int32_t TaillePoliceListe() { return TaillePoliceSelonIndice(IndiceTaillePoliceListe()); }

}  // namespace

// The product is computed in double, so it cannot overflow 32 bits, and halves round away from
// zero: 17 * 144 / 96 = 25.5 gives 26. The divisor must not be zero.
int32_t MulDiv(int32_t valeur, int32_t m, int32_t d) {
  return static_cast<int32_t>(std::lround(static_cast<double>(valeur) * m / d));
}

// Step 1 is the list's own size and each further step adds one point, so step 3 gives two points
// more.
int32_t TOrvaneListe::TaillePoliceGrille() { return TaillePoliceListe() + FTaillePolice - 1; }

void TOrvaneListe::AppliquerPoliceGrille() {
  const int32_t taille = TaillePoliceGrille();
  // The widget's font is set only when its size differs, whereas the canvas gets its font on each
  // call.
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
  // Bold is set on a copy that goes to the canvas only; the widget's font stays as it is.
  police.setBold(true);
  CanvasDessin().SetFont(police);
}

void TOrvaneListe::MesurerCaractere() {
  AppliquerPoliceGrille();
  const QSize zero = TailleTexte(PoliceCanvas(), u"0"_qs, Resolution());
  FLargeurCaractere = zero.width();
  FHauteurTexte = zero.height();
}

void TOrvaneListe::CalculerFacteurs() {
  QFont police = PoliceCanvas();
  police.setPointSize(TaillePoliceListe());
  const QSize a = TailleTexte(police, u"0"_qs, Resolution());
  police.setPointSize(TaillePoliceGrille());
  const QSize b = TailleTexte(police, u"0"_qs, Resolution());
  FFacteurTaille = a.height() > 0 ? static_cast<double>(b.height()) / a.height() : 1.0;
  // The second factor multiplies the growth in height by the growth in width. A "0" going from 8 x
  // 16 to 10 x 20 gives 1.25 for the first and 1.5625 for the second. A measure of zero leaves its
  // ratio out.
  FFacteurHauteur = a.width() > 0 ? FFacteurTaille * b.width() / a.width() : FFacteurTaille;
}

void TOrvaneListe::RemplacerHauteurs(std::vector<int32_t> hauteurs, int32_t defaut) {
  FGeometrie.DefaultRowHeight = defaut;
  // The table is fitted to the row count: missing rows get the default height and surplus entries
  // are dropped.
  hauteurs.resize(static_cast<size_t>(FGeometrie.RowCount), defaut);
  FGeometrie.Hauteurs.Assigner(std::move(hauteurs), defaut);
}

void TOrvaneListe::AppliquerTaillePolice(int32_t ecart) {
  if (FPanneau && FPanneau->ExportMultiListes()) return;
  // The base is taken only at step 1. Later steps scale it anew instead of the current heights, so
  // rounding errors do not add up.
  if (FTaillePolice == 1) {
    // The heights of step 1, which every step scales.
    AppliquerPoliceGrille();
    FFacteurTaille = 1.0;
    FFacteurHauteur = 1.0;
    MesurerCaractere();
    // The height of two text lines with their margins. It decides below which factor a row gets.
    FHauteurMinLigne = 2 * (MargeCellule() + FHauteurTexte);
    if (FGeometrie.Hauteurs.Existe())
      FHauteursLignesBase = FGeometrie.Hauteurs.Table();
    else
      FHauteursLignesBase = {FGeometrie.DefaultRowHeight};
  }
  const int32_t etape = std::clamp(FTaillePolice + ecart, 1, kTaillePoliceMax);
  // At either end of the range the clamped step is unchanged: one more from step 5 stays at 5 and
  // does nothing.
  if (etape == FTaillePolice) return;
  FTaillePolice = etape;
  {
    FApplicationTaille = true;
    // Lowers the flag on leaving the block, even through an exception.
    struct TFin {
      bool& drapeau;
      ~TFin() { drapeau = false; }
    } fin{FApplicationTaille};
    AppliquerPoliceGrille();
    // Must follow the change of step, because it measures the font of the new one.
    CalculerFacteurs();
    MesurerCaractere();
    if (FGeometrie.Hauteurs.Existe() && !FHauteursLignesBase.empty()) {
      std::vector<int32_t> hauteurs(FGeometrie.Hauteurs.Table());
      // Rows beyond the saved base keep their current height.
      const size_t n = std::min(hauteurs.size(), FHauteursLignesBase.size());
      for (size_t row = 0; row < n; ++row) {
        const int32_t base = FHauteursLignesBase[row];
        // Rows lower than two text lines grow with the text height alone, taller ones with both
        // factors. With 1.25, 1.5625 and a limit of 40, a base of 30 becomes 38 and one of 60
        // becomes 94.
        const double facteur = base < FHauteurMinLigne ? FFacteurTaille : FFacteurHauteur;
        hauteurs[row] = static_cast<int32_t>(std::lround(base * facteur));
      }
      RemplacerHauteurs(hauteurs, FGeometrie.DefaultRowHeight);
      RowHeightsChanged();
      update();
    } else if (!FHauteursLignesBase.empty()) {
      SetDefaultRowHeight(static_cast<int32_t>(std::lround(FHauteursLignesBase.front() * FFacteurTaille)));
    }
  }
  if (ListeDeroulanteOuverte()) FLinkerListBox->Hide();
}

void TOrvaneListe::RetablirTaillePolice() {
  if (FTaillePolice == 1) return;
  FTaillePolice = 1;
  FFacteurTaille = 1.0;
  FFacteurHauteur = 1.0;
  AppliquerPoliceGrille();
  MesurerCaractere();
  if (FHauteursLignesBase.empty()) return;
  if (FGeometrie.Hauteurs.Existe()) {
    // The saved heights are put back as they are, without dividing by a factor, so the return to
    // step 1 is exact.
    RemplacerHauteurs(FHauteursLignesBase, FGeometrie.DefaultRowHeight);
    RowHeightsChanged();
    update();
  } else {
    SetDefaultRowHeight(FHauteursLignesBase.front());
  }
}

bool TOrvaneListe::SuivreResolution(const QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(this, evenement, FDPIEchelle, ancien)) return false;
  // ResolutionChangee supplies both values, and the ratio is the current resolution over the
  // former one.
  ChangeScale(FDPIEchelle, ancien);
  return true;
}

void TOrvaneListe::ChangeScale(int32_t m, int32_t d) {
  if (d <= 0 || m <= 0 || m == d) return;
  DebuterChangementsDifferes();
  // Ends the deferred changes on every way out, so the opening call is always matched.
  struct TFin {
    TOrvaneListe& liste;
    ~TFin() { liste.TerminerChangementsDifferes(); }
  } fin{*this};
  if (!(FGeometrie.Options & goRowSizing)) {
    // Back to step 1 first, so that the heights scaled next are the base ones and not those of an
    // enlarged font.
    RetablirTaillePolice();
    std::vector<int32_t> hauteurs(FGeometrie.Hauteurs.Table());
    for (int32_t& h : hauteurs) h = MulDiv(h, m, d);
    RemplacerHauteurs(hauteurs, MulDiv(FGeometrie.DefaultRowHeight, m, d));
    // The saved base follows the new resolution too, otherwise the next font step would bring back
    // the old heights.
    for (int32_t& h : FHauteursLignesBase) h = MulDiv(h, m, d);
    HauteursChangees();
  }
  if (FGeometrie.Options & goColSizing) {
    // Columns whose width was read from the saved settings keep it; the others take their default
    // width for the resolution.
    for (TAbstractInfoColonne* colonne : FColonnesVisibles.Items())
      if (!colonne->LargeurLuePersistance()) SetLargeurColonne(colonne->Numero, colonne->LargeurDefaultAuDPI());
  } else {
    // Widths never fall below the minimum: 30 scaled from 144 to 96 gives 20, but a minimum of 24
    // holds it at 24.
    for (int32_t& l : FGeometrie.Largeurs) l = std::max(MulDiv(l, m, d), FDefaultMinColWidth);
    FGeometrie.DefaultColWidth = std::max(MulDiv(FGeometrie.DefaultColWidth, m, d), FDefaultMinColWidth);
    LargeursChangees();
  }
  FEchelleAppliquee = true;
}

}  // namespace orvane
