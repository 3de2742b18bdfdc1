// The table walker: a table's box, measured through its TTableManager when
// its width changed, then placed row by row; each cell's content laid out
// (or measured alone, painting nothing) in the box the grid gives it.
#include "ui/html/mise_en_page_html.h"

#include "ui/html/gestionnaire_table_html.h"

#include <algorithm>
#include <memory>

namespace orvane {

// Places the table from the start of a line: its inner box comes from GetContentRect, the grid is
// measured if needed and drawn from that box's top-left corner, and the pen ends at the
// rectangle's left edge, below the table. The table manager is made on the first call and kept on
// the node, so a painting walk can reuse its measures.
bool TMiseEnPageHtml::LayoutTable(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  auto* table = static_cast<THtmlBlock*>(noeud);
  const TRect interieur = noeud->GetContentRect(rectangle, plume);
  plume = QPoint(interieur.Left, interieur.Top);
  if (!table->FTableManager) table->FTableManager = std::make_unique<TTableManager>(table);
  TTableManager& gestion = *table->FTableManager;
  // A table without cells is not laid out.
  if (gestion.MaxCols == 0) {
    EndBlock(noeud, rectangle, interieur, plume, maxX);
    return true;
  }
  // A measuring walk measures every time; a painting walk does so only when the area changed or
  // the kept measures no longer hold. A failed CalcLayout skips Draw.
  const bool mesurer = ModeMesure() || gestion.AreaChanged(interieur) || !gestion.MesureValide();
  bool resultat = !mesurer || gestion.CalcLayout(interieur, plume);
  if (resultat) resultat = gestion.Draw(interieur, plume, maxX);
  if (resultat) gestion.AddBottomSpace(plume);
  const int32_t largeur = gestion.WidthFinal;
  noeud->Rects = {QRect(interieur.Left, interieur.Top, largeur, std::max(plume.y() - interieur.Top, 0))};
  if (ModeMesure())
    noeud->CalcRects = {QRect(interieur.Left, interieur.Top, gestion.WidthOrigine, noeud->Rects[0].height())};
  SetPenX(plume, rectangle.Left, maxX);
  // The space right of the inner box counts too: with right edges at 300 and 290, a table 200 wide
  // from x = 10 reaches 220.
  ExtendMaxX(rectangle, interieur, interieur.Left + largeur, maxX);
  if (!resultat) MarkNotFullyVisible(noeud);
  return resultat;
}

QSize TMiseEnPageHtml::PlacerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur,
                                     int32_t decalage, int32_t& maxX, bool& place) {
  // The bottom lies at least kHauteurMesureMaximale below the cell's top, so the page's end does
  // not stop a cell's content.
  const TRect zone{gauche, haut, gauche + largeur, std::max(FDestRect.Bottom, haut + kHauteurMesureMaximale)};
  ResetLineState();
  FIgnoreSpace = true;
  ApplyFont(cellule);
  cellule->Rects = {QRect(gauche, haut, largeur, 0)};
  TRect contenu = cellule->GetContentRect(zone, QPoint(gauche, haut));
  contenu.Top += decalage;
  QPoint p(contenu.Left, contenu.Top);
  int32_t m = contenu.Left;
  if (cellule->IsAligned()) PreparerLignesBloc(cellule, contenu, p, m);
  if (!LayoutChildren(cellule, contenu, p, m)) place = false;
  if (!TerminerBloc(cellule, contenu, p, m)) place = false;
  ResetLineState();
  // The caller's maxX stops at the cell's right edge, but the size returned below uses the
  // uncapped m, so content that is too wide still reports its real width.
  maxX = std::max(maxX, std::min(m, zone.Right));
  const int32_t bordure = cellule->BorderWidth();
  // The shift is taken off again, so the height is the same whatever decalage was.
  return {m + cellule->GetPaddingRight(largeur) + bordure - gauche,
          p.y() - decalage + cellule->GetPaddingBottom() + bordure - haut};
}

QSize TMiseEnPageHtml::MesurerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur) {
  if (largeur <= 0 || !cellule) return {};
  // The explicit box with its paddings (per cent paddings count nothing).
  const bool avecLargeur = cellule->Width() > 0;
  const bool avecHauteur = cellule->FHeight > 0;
  const int64_t w0 = (avecLargeur ? int64_t{cellule->RealSize(cellule->Width())} : 0) + cellule->GetPaddingLeft(0) +
                     cellule->GetPaddingRight(0);
  const int64_t h0 = (avecHauteur ? int64_t{cellule->RealSize(cellule->FHeight)} : 0) + cellule->GetPaddingTop() +
                     cellule->GetPaddingBottom();
  const bool tient = avecLargeur && w0 <= largeur;
  // A box of fixed size: aligned content keeps it whatever it holds; content
  // set to the middle or bottom keeps its own height within it.
  const bool fixe = avecLargeur && avecHauteur && (cellule->ClipsContent() || tient);
  const bool alignee = fixe && cellule->IsAligned();
  const bool centree = fixe && (cellule->FVAlign == vaAlignCenter || cellule->FVAlign == vaAlignBottom);
  // Saved before the options change, since they are part of the state; the catch below lets
  // Restaurer run after a failed layout as well.
  const TEtatMiseEnPage avant = Sauver();
  FHote.SetDrawOptions(OptionsMesure());
  int32_t m = gauche;
  bool place = true;
  QSize taille;
  try {
    taille = PlacerCellule(cellule, gauche, haut, tient ? static_cast<int32_t>(w0) : largeur, 0, m, place);
  } catch (const std::exception&) {
    taille = {};
    place = false;
  }
  Restaurer(avant);
  // An explicit width is a floor here: with w0 = 100, content 80 wide gives 100 and content 120
  // wide gives 120.
  int64_t l = std::max<int64_t>(taille.width(), avecLargeur ? w0 : 0);
  int64_t h = taille.height();
  if (alignee) {
    l = w0;
    h = h0;
  } else if (centree && place) {
    l = w0;
    // With h0 = 100, content 40 high gives 40 and content 140 high gives 100.
    h = std::min(h0, h);
  } else if (cellule->ClipsContent()) {
    // As l is already at least w0, this makes it exactly w0; the height is only capped and may
    // stay below h0.
    if (avecLargeur) l = std::min(l, w0);
    if (avecHauteur) h = std::min(h, h0);
  }
  return {static_cast<int32_t>(std::clamp<int64_t>(l, 0, kTailleMaximale)),
          static_cast<int32_t>(std::clamp<int64_t>(h, 0, kTailleMaximale))};
}

}  // namespace orvane
