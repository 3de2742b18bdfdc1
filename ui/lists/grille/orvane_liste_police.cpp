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

// The font steps run from 1, the list's own size, to this maximum. On leaving step 1 the row
// heights are kept as a base, and each later step scales that base rather than the current
// heights, so rounding does not build up. The font has to be applied before the character is
// measured and the rows are resized. A change of resolution scales rows and columns inside one
// bracket of deferred changes, after going back to step 1 when the user cannot size rows.
constexpr int32_t kTaillePoliceMax = 5;

int32_t TaillePoliceListe() { return TaillePoliceSelonIndice(IndiceTaillePoliceListe()); }

}  // namespace

// Rounds to the nearest, halves away from zero: 21 * 144 / 96 = 31.5 gives 32. The product is
// computed as a double, so it does not overflow 32 bits; d must not be zero.
int32_t MulDiv(int32_t valeur, int32_t m, int32_t d) {
  return static_cast<int32_t>(std::lround(static_cast<double>(valeur) * m / d));
}

TPoliceGrille::TPoliceGrille(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}

TPoliceGrille::~TPoliceGrille() = default;

// One point per step above the first: a list size of 9 at step 3 gives 11.
int32_t TOrvaneListe::TaillePoliceGrille() { return TaillePoliceListe() + FTaillePolice - 1; }

void TPoliceGrille::AppliquerPoliceGrille() {
  const int32_t taille = FGrille.TaillePoliceGrille();
  if (FGrille.font().pointSize() != taille) {
    QFont police = FGrille.font();
    police.setPointSize(taille);
    FGrille.setFont(police);
  }
  // Set even when the size is unchanged, since the canvas may still hold the bold font of
  // AppliquerPoliceTitreGrille.
  FGrille.CanvasDessin().SetFont(FGrille.PoliceCanvas());
}

void TPoliceGrille::AppliquerPoliceTitreGrille() {
  AppliquerPoliceGrille();
  QFont police = FGrille.PoliceCanvas();
  police.setBold(true);
  FGrille.CanvasDessin().SetFont(police);
}

void TPoliceGrille::MesurerCaractere() {
  AppliquerPoliceGrille();
  const QSize zero = TailleTexte(FGrille.PoliceCanvas(), u"0"_qs, FGrille.Resolution());
  FLargeurCaractere = zero.width();
  FHauteurTexte = zero.height();
}

// Compares a "0" at the list size with one at the current step. From 7 x 14 to 8 x 16,
// FFacteurTaille is 16 / 14 = 1.143 and FFacteurHauteur is that times 8 / 7, or 1.306. A measure
// of zero drops its ratio instead of dividing by it.
void TPoliceGrille::CalculerFacteurs() {
  QFont police = FGrille.PoliceCanvas();
  police.setPointSize(TaillePoliceListe());
  const QSize a = TailleTexte(police, u"0"_qs, FGrille.Resolution());
  police.setPointSize(FGrille.TaillePoliceGrille());
  const QSize b = TailleTexte(police, u"0"_qs, FGrille.Resolution());
  FFacteurTaille = a.height() > 0 ? static_cast<double>(b.height()) / a.height() : 1.0;
  FFacteurHauteur = a.width() > 0 ? FFacteurTaille * b.width() / a.width() : FFacteurTaille;
}

void TPoliceGrille::RemplacerHauteurs(std::vector<int32_t> hauteurs, int32_t defaut) {
  FAcces.GeometrieModifiable().DefaultRowHeight = defaut;
  // The table must hold one height per row: missing rows get the default and extra ones are cut.
  hauteurs.resize(static_cast<size_t>(FAcces.GeometrieModifiable().RowCount), defaut);
  FAcces.GeometrieModifiable().Hauteurs.Assigner(std::move(hauteurs), defaut);
}

void TPoliceGrille::AppliquerTaillePolice(int32_t ecart) {
  if (FGrille.Panneau() && FGrille.Panneau()->ExportMultiListes()) return;
  // The base is read again each time the grid leaves step 1, so heights changed there are taken
  // in. Without a table it holds one entry, the default height.
  if (FTaillePolice == 1) {
    // The heights of step 1, which every step scales.
    AppliquerPoliceGrille();
    FFacteurTaille = 1.0;
    FFacteurHauteur = 1.0;
    MesurerCaractere();
    FHauteurMinLigne = 2 * (FGrille.MargeCellule() + FHauteurTexte);
    if (FAcces.GeometrieModifiable().Hauteurs.Existe())
      FHauteursLignesBase = FAcces.GeometrieModifiable().Hauteurs.Table();
    else
      FHauteursLignesBase = {FAcces.GeometrieModifiable().DefaultRowHeight};
  }
  const int32_t etape = std::clamp(FTaillePolice + ecart, 1, kTaillePoliceMax);
  // At step 5 a further increase is clamped back to 5 and nothing is resized.
  if (etape == FTaillePolice) return;
  FTaillePolice = etape;
  {
    FApplicationTaille = true;
    // The destructor lowers the flag on every way out of the block, an exception included.
    struct TFin {
      bool& drapeau;
      ~TFin() { drapeau = false; }
    } fin{FApplicationTaille};
    AppliquerPoliceGrille();
    CalculerFacteurs();
    MesurerCaractere();
    if (FAcces.GeometrieModifiable().Hauteurs.Existe() && !FHauteursLignesBase.empty()) {
      std::vector<int32_t> hauteurs(FAcces.GeometrieModifiable().Hauteurs.Table());
      // Rows without a base height, such as those added since step 1, keep their current one.
      const size_t n = std::min(hauteurs.size(), FHauteursLignesBase.size());
      for (size_t row = 0; row < n; ++row) {
        const int32_t base = FHauteursLignesBase[row];
        // With a margin of 2 and a text of 14 the limit is 32. Using the factors 1.143 and 1.306,
        // a base of 20 becomes 23 and a base of 60 becomes 78.
        const double facteur = base < FHauteurMinLigne ? FFacteurTaille : FFacteurHauteur;
        hauteurs[row] = static_cast<int32_t>(std::lround(base * facteur));
      }
      RemplacerHauteurs(hauteurs, FAcces.GeometrieModifiable().DefaultRowHeight);
      FGrille.RowHeightsChanged();
      FGrille.update();
    } else if (!FHauteursLignesBase.empty()) {
      FGrille.SetDefaultRowHeight(static_cast<int32_t>(std::lround(FHauteursLignesBase.front() * FFacteurTaille)));
    }
  }
  if (FGrille.ListeDeroulanteOuverte()) FGrille.LinkerListBox()->Hide();
}

void TPoliceGrille::RetablirTaillePolice() {
  if (FTaillePolice == 1) return;
  FTaillePolice = 1;
  FFacteurTaille = 1.0;
  FFacteurHauteur = 1.0;
  AppliquerPoliceGrille();
  MesurerCaractere();
  // The saved heights are put back as they were, not divided by the factor, so a round trip
  // returns the exact values.
  if (FHauteursLignesBase.empty()) return;
  if (FAcces.GeometrieModifiable().Hauteurs.Existe()) {
    RemplacerHauteurs(FHauteursLignesBase, FAcces.GeometrieModifiable().DefaultRowHeight);
    FGrille.RowHeightsChanged();
    FGrille.update();
  } else {
    FGrille.SetDefaultRowHeight(FHauteursLignesBase.front());
  }
}

bool TOrvaneListe::Prive::SuivreResolution(const QEvent* evenement) {
  int32_t ancien = 0;
  if (!ResolutionChangee(&FGrille, evenement, FGrille.FDPIEchelle, ancien)) return false;
  // FDPIEchelle already holds the new resolution here and ancien the former one, in the order
  // ChangeScale expects.
  FGrille.ChangeScale(FGrille.FDPIEchelle, ancien);
  return true;
}

void TPoliceGrille::ChangeScale(int32_t m, int32_t dpi) {
  if (dpi <= 0 || m <= 0 || m == dpi) return;
  FGrille.DebuterChangementsDifferes();
  // Closes the bracket on every exit, so the size changes below are applied together.
  struct TFin {
    TOrvaneListe& liste;
    ~TFin() { liste.TerminerChangementsDifferes(); }
  } fin{FGrille};
  if (!(FAcces.GeometrieModifiable().Options & goRowSizing)) {
    // Back to step 1 first: the current heights and the base are then scaled by the same ratio.
    RetablirTaillePolice();
    std::vector<int32_t> hauteurs(FAcces.GeometrieModifiable().Hauteurs.Table());
    for (int32_t& h : hauteurs) h = MulDiv(h, m, dpi);
    RemplacerHauteurs(hauteurs, MulDiv(FAcces.GeometrieModifiable().DefaultRowHeight, m, dpi));
    for (int32_t& h : FHauteursLignesBase) h = MulDiv(h, m, dpi);
    FAcces.HauteursChangees();
  }
  if (FAcces.GeometrieModifiable().Options & goColSizing) {
    // A column whose width came from persistence keeps it; the others take their default for the
    // new resolution.
    for (TAbstractInfoColonne* colonne : FGrille.ColonnesVisibles().Items())
      if (!colonne->LargeurLuePersistance()) FGrille.SetLargeurColonne(colonne->Numero, colonne->LargeurDefaultAuDPI());
  } else {
    for (int32_t& l : FAcces.GeometrieModifiable().Largeurs)
      l = std::max(MulDiv(l, m, dpi), FGrille.DefaultMinColWidth());
    FAcces.GeometrieModifiable().DefaultColWidth =
        std::max(MulDiv(FAcces.GeometrieModifiable().DefaultColWidth, m, dpi), FGrille.DefaultMinColWidth());
    FAcces.LargeursChangees();
  }
  FEchelleAppliquee = true;
}

}  // namespace orvane
