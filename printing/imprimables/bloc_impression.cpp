#include "printing/imprimables/bloc_impression.h"

#include "foundation/base/assertion.h"

namespace orvane::impression {

void TBlocImpression::Reset(TCanvas* ACanvas, const TRect& ARect) {
  FTaille = QSize(ARect.Width(), ARect.Height());
  FCanvas = ACanvas;
  FRect = ARect;
  InitPositions();
  FHauteurCellule = ARect.Height();
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

void TBlocImpression::SetHauteurCellule(int32_t AValeur) {
  FHauteurCellule = AValeur == -1 ? FTaille.height() - FReserve - FPosLigneRef : AValeur;
}

int32_t TBlocImpression::NbLignesLibres() const {
  if (FHauteurCellule == 0) return 0;
  return (FTaille.height() - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::AvancerLigneRef(int32_t ADeltaLignes, bool ANumeroSuit) {
  FPosLigneRef += ADeltaLignes * FHauteurCellule;
  if (ANumeroSuit) FNumLigneRef += ADeltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int32_t ANumLigne, int32_t ANumCol, int32_t ANbLignes,
                                            int32_t ANbCols) const {
  TRect r;
  r.Top = FRect.Top + FPosLigneRef + (ANumLigne - FNumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + ANbLignes * FHauteurCellule;
  if (!FColonnes) {
    OV_ASSERTION(ANumCol == 0 && ANbCols == -1, u"Colonnes absentes du bloc d'impression"_qs);
    r.Left = FRect.Left;
    r.Right = FRect.Right;
    return r;
  }
  r.Left = FRect.Left + FColonnes->GetOffsetColonne(ANumCol);
  const int32_t suivante = ANumCol + ANbCols;
  if (ANbCols >= 0 && suivante < FColonnes->NbColonnes())
    r.Right = FRect.Left + FColonnes->GetOffsetColonne(suivante);
  else
    r.Right = FRect.Right;
  return r;
}

}  // namespace orvane::impression
