/*
 * Turns line and column numbers into pixel rectangles within a block. Reset comes first, as it
 * supplies the rectangle the others measure from; the cell height then scales both the rectangles
 * and each advance of the reference line.
 */
#include "printing/imprimables/bloc_impression.h"

#include "foundation/base/assertion.h"

namespace orvane::impression {

void TBlocImpression::Reset(TCanvas* canvas, const TRect& rect) {
  FTaille = QSize(rect.Width(), rect.Height());
  FCanvas = canvas;
  FRect = rect;
  InitPositions();
  FHauteurCellule = rect.Height();
  FColonnes = nullptr;
}

void TBlocImpression::InitPositions() {
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
}

void TBlocImpression::SetHauteurCellule(int32_t valeur) {
  // The rest is worked out once: height 400, reserve 40 and reference line at 120 give 240, which
  // later moves leave unchanged.
  FHauteurCellule = valeur == -1 ? FTaille.height() - FReserve - FPosLigneRef : valeur;
}

int32_t TBlocImpression::NbLignesLibres() const {
  if (FHauteurCellule == 0) return 0;
  return (FTaille.height() - FReserve - FPosLigneRef) / FHauteurCellule;
}

void TBlocImpression::AvancerLigneRef(int32_t deltaLignes, bool numeroSuit) {
  FPosLigneRef += deltaLignes * FHauteurCellule;
  if (numeroSuit) FNumLigneRef += deltaLignes;
}

TRect TBlocImpression::GetCellulesParNombre(int32_t numLigne, int32_t numCol, int32_t nbLignes, int32_t nbCols) const {
  TRect r;
  r.Top = FRect.Top + FPosLigneRef + (numLigne - FNumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + nbLignes * FHauteurCellule;
  if (!FColonnes) {
    OV_ASSERTION(numCol == 0 && nbCols == -1, u"Colonnes absentes du bloc d'impression"_qs);
    r.Left = FRect.Left;
    r.Right = FRect.Right;
    return r;
  }
  r.Left = FRect.Left + FColonnes->GetOffsetColonne(numCol);
  const int32_t suivante = numCol + nbCols;
  if (nbCols >= 0 && suivante < FColonnes->NbColonnes())
    r.Right = FRect.Left + FColonnes->GetOffsetColonne(suivante);
  else
    r.Right = FRect.Right;
  return r;
}

}  // namespace orvane::impression
