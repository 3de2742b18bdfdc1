/*
 * Turns a table's child nodes into a grid of cells, sizes its columns and rows, then places and
 * paints the cells through the document's layout walk. The constructor reads the tree once into
 * Cells, where an entry either starts a cell (Block) or is covered by a spanning one (Couvrante).
 * CalcLayout then measures natural sizes, shrinks or widens the columns to the room, and measures
 * the cells again for the row heights. Draw only reads the lefts, tops and sizes that CalcLayout
 * left behind, so it must come after a CalcLayout that answered true. All sizes pass through one
 * clamp, and spacing is counted once after each column and row.
 */
#include "ui/html/gestionnaire_table_html.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/mise_en_page_html.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace orvane {

namespace {

// Sizes beyond any page are cut, so that sums over a table stay in range.
constexpr int32_t kTailleMaximale = int32_t{1} << 24;
// The grid entries that spans may cover in a table.
constexpr int64_t kCouvertesMaximales = int64_t{1} << 18;
// The options that change a measure.
constexpr TypeDrawOptions kOptionsMesure = doForceFontSize | doCompactMode | doPrintMode;

// Negative values become 0 as well, so a subtraction that goes below zero gives an empty size, not
// a negative one.
int32_t Borner(int64_t valeur) { return static_cast<int32_t>(std::clamp<int64_t>(valeur, 0, kTailleMaximale)); }

bool EstLigne(const THtmlContent* n) { return n->EstBloc() && static_cast<const THtmlBlock*>(n)->BlockType() == hbTr; }

// Sizes shared out so that they add up to the total, in the ratio of the
// given ones; the last takes what truncation leaves.
void Repartir(std::vector<int32_t>& tailles, size_t debut, size_t fin, int64_t total) {
  // The sum is taken before any size changes, since the loop below overwrites the sizes it
  // divides. Sizes 10, 20, 30 for a total of 100 become 16, 33 and 51: the last is the total less
  // the others, not its own ratio. Sizes that are all zero have no ratio and stay as they are.
  int64_t somme = 0;
  for (size_t c = debut; c < fin; ++c) somme += tailles[c];
  if (somme <= 0 || fin <= debut) return;
  int64_t reste = total;
  for (size_t c = debut; c + 1 < fin; ++c) {
    tailles[c] = Borner(tailles[c] * total / somme);
    reste -= tailles[c];
  }
  tailles[fin - 1] = Borner(reste);
}

// The sizes from debut to fin made to hold a spanning cell's: shared
// equally when none is set, else grown in their ratio when smaller.
void Couvrir(std::vector<int32_t>& tailles, size_t debut, size_t fin, int64_t voulue) {
  const int64_t somme = std::accumulate(tailles.begin() + static_cast<ptrdiff_t>(debut),
                                        tailles.begin() + static_cast<ptrdiff_t>(fin), int64_t{0});
  // Callers pass a range of at least two entries, so n is not zero. With nothing set, 10 over
  // three columns gives 3, 3, 3; a second call then finds a sum of 9 and brings them to 3, 3, 4.
  const auto n = static_cast<int64_t>(fin - debut);
  if (somme <= 0)
    for (size_t k = debut; k < fin; ++k) tailles[k] = Borner(std::max<int64_t>(1, voulue / n));
  else if (voulue > somme)
    Repartir(tailles, debut, fin, voulue);
}

}  // namespace

// The widest row is counted in child nodes, before any span is applied; it is the limit against
// which column spans are cut.
TTableManager::TTableManager(THtmlBlock* table) : Table(table) {
  size_t colonnes = 0;
  for (const auto& enfant : table->ChildNodes())
    if (EstLigne(enfant.get()) && !enfant->ChildNodes().empty())
      colonnes = std::max(colonnes, enfant->ChildNodes().size());
  // The entries covered by spans stay within a budget beyond the cells':
  // spans that would pass it are cut.
  int64_t couvertes = 0;
  // Answers the largest span still allowed when each further step covers par entries. The + 1 is
  // the cell's own column or row, which covers nothing, so the answer never falls below 1 even
  // with the budget spent, and the clamps that use it keep a valid upper bound.
  const auto budget = [&](int64_t par) {
    return static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(kCouvertesMaximales - couvertes, 0) / par + 1, INT32_MAX));
  };
  // Column spans: cut at the widest row, the covered entries behind.
  for (const auto& enfant : table->ChildNodes()) {
    // Rows without children get no grid row. FLignes and Cells are filled together, so one index
    // serves both; CalcLayout has to skip the same rows when it walks the tree again.
    if (!EstLigne(enfant.get()) || enfant->ChildNodes().empty()) continue;
    FLignes.push_back(static_cast<THtmlBlock*>(enfant.get()));
    auto& rang = Cells.emplace_back();
    for (const auto& c : enfant->ChildNodes()) {
      if (!c->EstBloc()) continue;
      auto* cellule = static_cast<THtmlBlock*>(c.get());
      // With a widest row of 4 and 3 entries already in this one, a span of 3 is cut to 1. A row
      // that spans have already filled still leaves room for 1, so that every cell gets its entry.
      const auto reste = static_cast<int32_t>(std::max<size_t>(colonnes, rang.size() + 1) - rang.size());
      const int32_t n = std::clamp(cellule->ColSpan(), 1, std::min(reste, budget(1)));
      couvertes += n - 1;
      rang.push_back({.Block = cellule, .Colonnes = n, .Lignes = std::max(cellule->RowSpan(), 1)});
      for (int32_t k = 1; k < n; ++k) rang.push_back({.Couvrante = cellule, .Colonnes = 0, .Lignes = 0});
    }
  }
  MaxRows = static_cast<int32_t>(Cells.size());
  // Row spans, from the last row up: entries covered below the cell.
  for (size_t r = Cells.size(); r-- > 0;)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      // This reference stays valid through the insertions below, because they go into later rows
      // and never into the cell's own.
      TypeCellSizes& entree = Cells[r][c];
      if (!entree.Block) continue;
      entree.Lignes =
          std::clamp(entree.Lignes, 1, std::min(MaxRows - static_cast<int32_t>(r), budget(entree.Colonnes)));
      couvertes += int64_t{entree.Lignes - 1} * entree.Colonnes;
      for (int32_t k = 1; k < entree.Lignes; ++k) {
        auto& dessous = Cells[r + static_cast<size_t>(k)];
        // Covered entries push the cells of the lower row to the right: under a row A, B where A
        // spans two rows, a row holding only C becomes covered, C. A lower row too short to reach
        // the column gets them at its end.
        const auto position = dessous.begin() + static_cast<ptrdiff_t>(std::min(c, dessous.size()));
        dessous.insert(position, static_cast<size_t>(entree.Colonnes),
                       TypeCellSizes{.Couvrante = entree.Block, .Colonnes = 0, .Lignes = 0});
      }
    }
  // Columns where no cell starts are dropped.
  size_t largeur = 0;
  for (const auto& rang : Cells) largeur = std::max(largeur, rang.size());
  // A column survives when at least one row starts a cell in it. If every row covers the second
  // column, it would have no content to size it, so it goes, and a cell spanning both becomes a
  // single-column one.
  std::vector<bool> gardee(largeur, false);
  for (const auto& rang : Cells)
    for (size_t c = 0; c < rang.size(); ++c) gardee[c] = gardee[c] || rang[c].Block != nullptr;
  for (auto& rang : Cells) {
    // Kept entries move left within the same row. The write position never passes the read
    // position, so no entry is overwritten before it is read.
    size_t garde = 0;
    for (size_t c = 0; c < rang.size(); ++c)
      if (gardee[c]) rang[garde++] = rang[c];
    rang.resize(garde);
  }
  // The spans that remain: the covered entries behind and below each cell.
  for (size_t r = 0; r < Cells.size(); ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& entree = Cells[r][c];
      if (!entree.Block) continue;
      // Dropped columns make the spans stored earlier too large, so they are counted again from
      // the covered entries that follow the cell without a gap. Later code indexes columns and
      // rows by these counts, which therefore stay inside the grid.
      int32_t n = 1;
      while (c + static_cast<size_t>(n) < Cells[r].size() &&
             Cells[r][c + static_cast<size_t>(n)].Couvrante == entree.Block)
        ++n;
      entree.Colonnes = n;
      int32_t m = 1;
      while (r + static_cast<size_t>(m) < Cells.size() && c < Cells[r + static_cast<size_t>(m)].size() &&
             Cells[r + static_cast<size_t>(m)][c].Couvrante == entree.Block)
        ++m;
      entree.Lignes = m;
    }
  for (auto& rang : Cells)
    for (TypeCellSizes& entree : rang)
      if (entree.Block) entree.Stable = ContenuStable(*entree.Block);
  size_t maxCols = 0;
  for (const auto& rang : Cells) maxCols = std::max(maxCols, rang.size());
  MaxCols = static_cast<int32_t>(maxCols);
  // Per column: explicit pixel widths win over percentages.
  ColFixedWidth.assign(maxCols, 0);
  ColPerCentWidth.assign(maxCols, 0);
  CellWPaddings.assign(maxCols, 0);
  for (const auto& rang : Cells)
    for (size_t c = 0; c < rang.size(); ++c) {
      const THtmlBlock* cellule = rang[c].Block;
      if (!cellule) continue;
      CellWPaddings[c] = std::max(CellWPaddings[c], cellule->CellPadding());
      // A spanning cell's width says nothing about any one of its columns, so only single-column
      // cells set them; its padding still counts, for the column where it starts.
      if (rang[c].Colonnes != 1) continue;
      if (cellule->Width() > 0)
        ColFixedWidth[c] = std::max(ColFixedWidth[c], cellule->Width());
      else
        ColPerCentWidth[c] = std::max(ColPerCentWidth[c], cellule->FWidthPerCent);
    }
  for (size_t c = 0; c < maxCols; ++c)
    if (ColFixedWidth[c] > 0) ColPerCentWidth[c] = 0;
  // Percentages above 100 in all are brought back to 100, the first taking
  // what truncation leaves.
  if (const int64_t somme = std::accumulate(ColPerCentWidth.begin(), ColPerCentWidth.end(), int64_t{0}); somme > 100) {
    // Columns of 80 and 70 per cent add up to 150 and become 53 and 46; the missing 1 goes to the
    // first, which ends at 54.
    for (int32_t& p : ColPerCentWidth) p = static_cast<int32_t>(p * int64_t{100} / somme);
    const int32_t ramenee = std::accumulate(ColPerCentWidth.begin(), ColPerCentWidth.end(), 0);
    const auto premier = std::find_if(ColPerCentWidth.begin(), ColPerCentWidth.end(), [](int32_t p) { return p > 0; });
    if (premier != ColPerCentWidth.end()) *premier += 100 - ramenee;
  }
  int64_t reservee = 0;
  for (size_t c = 0; c < maxCols; ++c) {
    if (ColFixedWidth[c] > 0) {
      ++SizePxColCnt;
      reservee += ColFixedWidth[c];
    } else if (ColPerCentWidth[c] > 0) {
      ++SizePerCentColCnt;
    } else {
      ++NoSizeDefinedColCnt;
    }
    // Padding is counted on both sides for every column, whether its width is in pixels, in per
    // cent or not given.
    reservee += 2 * int64_t{CellWPaddings[c]};
  }
  ReservedWidth = Borner(reservee);
}

// Whether the content of the cell wraps alike at every width from its
// natural width up: greedy line breaking does, unless a percentage or an
// alignment reads the width, or an explicit width floors the cell's.
bool TTableManager::ContenuStable(const THtmlBlock& cellule) {
  if (cellule.Width() > 0) return false;
  // The cell itself is the first node tested, so its own percentages and alignment count too. The
  // explicit stack walks its descendants without recursion.
  std::vector<const THtmlContent*> pile{&cellule};
  while (!pile.empty()) {
    const THtmlContent* n = pile.back();
    pile.pop_back();
    if (n->FWidthPerCent != 0 || n->FMarginPerCent != TRect{} || n->FPaddingPerCent != TRect{}) return false;
    if (n->EstBloc() && n->IsAligned()) return false;
    for (const auto& enfant : n->ChildNodes()) pile.push_back(enfant.get());
  }
  return true;
}

TMiseEnPageHtml& TTableManager::MiseEnPage() const { return *Table->Contexte()->MiseEnPage(); }

// At least one pixel, even for a table without border, so neighbouring columns and rows never
// touch. The same value is used between cells and after the last one.
int32_t TTableManager::Espacement() const { return std::clamp(Table->BorderWidth(), 1, kTailleMaximale); }

// Only the width matters here: moving the rectangle or changing its height does not count as a
// change. Without a successful CalcLayout the answer is true.
bool TTableManager::AreaChanged(const TRect& rectangle) const {
  return !FMesuree || rectangle.Width() != FLastContextArea.Width();
}

bool TTableManager::MesureValide() const {
  // A layout computed at turn 7 holds at turns 7 and 8 but not at 9, provided that zoom, font
  // ratio and the options that change a measure are the same. Other options may differ.
  const TMiseEnPageHtml& d = MiseEnPage();
  return FMesuree && FTourCalcul + 1 >= d.FNumeroTour && FZoomCalcul == d.FHote.ZoomFactor() &&
         FRatioCalcul == d.FHote.CnvsFontRatio() && FOptionsCalcul == (d.FHote.DrawOptions() & kOptionsMesure);
}

QSize TTableManager::MeasureCell(int32_t largeur, size_t ligne, size_t colonne) {
  const TypeCellSizes& entree = Cells[ligne][colonne];
  THtmlBlock* cellule = entree.Block;
  // Answers a default QSize, whose sides are -1 and not 0, for a covered entry or a column without
  // width. Code that reads these sizes must skip entries without Block or take a maximum with 0.
  if (largeur <= 0 || !cellule) return {};
  TMiseEnPageHtml& d = MiseEnPage();
  // Measures are kept for one turn only; the first request of a new turn throws them all away.
  if (FTourMesures != d.FNumeroTour) {
    FMesures.clear();
    FTourMesures = d.FNumeroTour;
  }
  std::vector<TMesure>& mesures = FMesures[cellule];
  // For stable content one measure serves a range of widths: a cell measured at 300 that came out
  // 120 wide gives the same size at 150, while 100 is below its natural width and is measured
  // again.
  for (const TMesure& m : mesures)
    if (m.Largeur == largeur || (entree.Stable && m.Taille.width() <= largeur && largeur <= m.Largeur)) return m.Taille;
  // The corner comes from FLastContextArea, which is why CalcLayout sets it before it measures
  // anything.
  const QSize taille = d.MesurerCellule(cellule, FLastContextArea.Left, FLastContextArea.Top, largeur);
  mesures.push_back({largeur, taille});
  return taille;
}

// Each left includes the spacing after the previous column, so only the last spacing is taken off
// and those between spanned columns stay in. With lefts 0, 52, 104 and a spacing of 2, a cell over
// both columns is 102 wide. CalculerGauches must have run on the current widths.
int32_t TTableManager::LargeurCellule(size_t colonne, int32_t colonnes) const {
  const size_t fin = std::min(colonne + static_cast<size_t>(std::max(colonnes, 1)), CacheLefts.size() - 1);
  return std::max(CacheLefts[fin] - CacheLefts[colonne] - Espacement(), 0);
}

// Adds the spacings between the spanned rows but not the one after the last, as LargeurCellule
// does for columns.
int32_t TTableManager::HauteurCellule(size_t ligne, int32_t lignes) const {
  int64_t hauteur = 0;
  const size_t fin = std::min(ligne + static_cast<size_t>(std::max(lignes, 1)), CacheRowHeights.size());
  for (size_t r = ligne; r < fin; ++r) hauteur += CacheRowHeights[r] + (r > ligne ? Espacement() : 0);
  return Borner(hauteur);
}

// Gives each column the width of its widest single-column cell, then lets spanning cells widen
// them. The flag chooses which size of the entries is read and rewritten. Answers the sum of the
// columns without spacings.
int64_t TTableManager::ComputeColWidths(bool final) {
  const int32_t espacement = Espacement();
  auto Taille = [final](TypeCellSizes& entree) -> QSize& { return final ? entree.FinalSize : entree.OrigSize; };
  CacheColWidths.assign(static_cast<size_t>(MaxCols), 0);
  size_t couvrantes = 0;
  for (auto& rang : Cells)
    for (size_t c = 0; c < rang.size(); ++c) {
      if (!rang[c].Block) continue;
      if (rang[c].Colonnes == 1)
        CacheColWidths[c] = std::max(CacheColWidths[c], Taille(rang[c]).width());
      else
        ++couvrantes;
    }
  // The cells of one column take its width.
  auto Aligner = [&](size_t debut, size_t fin) {
    for (auto& rang : Cells)
      for (size_t c = debut; c < fin && c < rang.size(); ++c)
        if (rang[c].Block && rang[c].Colonnes == 1) Taille(rang[c]).setWidth(CacheColWidths[c]);
  };
  Aligner(0, CacheColWidths.size());
  // A cell spanning columns narrower than itself widens them in their
  // ratio, and the pass starts again from the first column; one that they
  // hold takes their width. A cell once held stays held, hence the bound.
  auto Passe = [&] {
    for (auto& rang : Cells)
      for (size_t c = 0; c < rang.size(); ++c) {
        const int32_t n = rang[c].Colonnes;
        if (!rang[c].Block || n <= 1) continue;
        const size_t fin = std::min(c + static_cast<size_t>(n), CacheColWidths.size());
        const int64_t total = std::accumulate(CacheColWidths.begin() + static_cast<ptrdiff_t>(c),
                                              CacheColWidths.begin() + static_cast<ptrdiff_t>(fin), int64_t{0});
        QSize& taille = Taille(rang[c]);
        // The spacings inside the span already hold part of the cell. A cell 100 wide over columns
        // of 30 and 10 with a spacing of 2 needs 98 from them: they become 73 and 25. On the next
        // pass 98 is no longer above the total, so the cell is left at 100.
        const int64_t voulue = int64_t{taille.width()} - int64_t{n - 1} * espacement;
        if (total > 0 && (Layout == tlCollapsed || total >= taille.width())) {
          taille.setWidth(Borner(total + int64_t{n - 1} * espacement));
          for (size_t k = c + 1; k < fin; ++k) Taille(rang[k]).setWidth(0);
        } else if (voulue > total) {
          Couvrir(CacheColWidths, c, fin, voulue);
          Aligner(c, fin);
          // The caller starts over because the wider columns may also lie under spanning cells
          // that this pass has already gone by.
          return true;
        }
      }
    return false;
  };
  // Twice the number of spanning cells, since one cell can widen its columns twice: when they are
  // all empty, the equal share truncates and the next pass adds what is left.
  for (size_t tour = 0; tour <= 2 * couvrantes && Passe(); ++tour) {
  }
  return CalculerGauches();
}

// Has to run again whenever CacheColWidths changes. There is one left more than there are columns:
// the last is the right edge, spacing included. The sum answered leaves the spacings out.
int64_t TTableManager::CalculerGauches() {
  const int32_t espacement = Espacement();
  CacheLefts.assign(CacheColWidths.size() + 1, 0);
  for (size_t c = 0; c < CacheColWidths.size(); ++c)
    CacheLefts[c + 1] = Borner(int64_t{CacheLefts[c]} + CacheColWidths[c] + espacement);
  return std::accumulate(CacheColWidths.begin(), CacheColWidths.end(), int64_t{0});
}

// Called only when the natural width exceeds the room, so naturelle is above zero and at least one
// column is wider than the average.
void TTableManager::Collapse(int64_t naturelle) {
  const int64_t place = TableSize.width();
  const bool egales =
      std::adjacent_find(CacheColWidths.begin(), CacheColWidths.end(), std::not_equal_to<>()) == CacheColWidths.end();
  // Three columns of 100 in a room of 200 become 66 each; truncation may leave a few pixels unused
  // but never overflows.
  if (egales) {
    // Columns all alike shrink alike.
    for (int32_t& l : CacheColWidths) l = Borner(l * place / naturelle);
    return;
  }
  // Only the columns wider than the average shrink, into what the others
  // leave.
  const int64_t moyenne = place / std::max(MaxCols, 1);
  // Columns of 50, 100 and 250 in a room of 300 have an average of 100: the first two keep 150
  // together, and the third is cut to the remaining 150.
  int64_t gardee = 0;
  for (const int32_t l : CacheColWidths)
    if (l <= moyenne) gardee += l;
  for (int32_t& l : CacheColWidths)
    if (l > moyenne) l = Borner(l * std::max<int64_t>(place - gardee, 0) / std::max<int64_t>(naturelle - gardee, 1));
}

void TTableManager::Expand() {
  const int64_t place = TableSize.width();
  const size_t colonnes = CacheColWidths.size();
  std::vector<size_t> elargies;
  const bool avecPourCents =
      std::any_of(ColPerCentWidth.begin(), ColPerCentWidth.end(), [](int32_t p) { return p > 0; });
  if (!avecPourCents) {
    // Columns with a pixel width keep it as long as another column can grow. When all have one,
    // they all share the extra room.
    for (size_t c = 0; c < colonnes; ++c)
      if (ColFixedWidth[c] == 0) elargies.push_back(c);
    if (elargies.empty())
      for (size_t c = 0; c < colonnes; ++c) elargies.push_back(c);
  } else {
    // A percentage column narrower than its share of the room takes it;
    // the others keep their natural width.
    int64_t gardee = 0;
    for (size_t c = 0; c < colonnes; ++c)
      if (ColPerCentWidth[c] == 0) gardee += CacheColWidths[c];
    // Percentages apply to what columns without one leave. In a room of 400 with 100 kept, columns
    // of 50 and 25 per cent, both 30 wide, become 150 and 75; the 75 still free is shared below,
    // giving 188 and 112.
    const int64_t salle = place - gardee;
    for (size_t c = 0; c < colonnes; ++c)
      if (ColPerCentWidth[c] > 0 && CacheColWidths[c] <= salle * ColPerCentWidth[c] / 100) elargies.push_back(c);
    // Percentage columns already wider than their share keep their width too, so it also comes off
    // the room before the others get their part.
    int64_t gardeeAussi = gardee;
    for (size_t c = 0; c < colonnes; ++c)
      if (ColPerCentWidth[c] > 0 && std::find(elargies.begin(), elargies.end(), c) == elargies.end())
        gardeeAussi += CacheColWidths[c];
    for (const size_t c : elargies)
      CacheColWidths[c] = Borner(std::max<int64_t>(0, place - gardeeAussi) * ColPerCentWidth[c] / 100);
  }
  // Happens when every percentage column already exceeds its share: the table then stays narrower
  // than the room. Leaving here also avoids a division by zero below.
  if (elargies.empty()) return;
  const int64_t reste = place - std::accumulate(CacheColWidths.begin(), CacheColWidths.end(), int64_t{0});
  const auto n = static_cast<int64_t>(elargies.size());
  // The pixels left by the division go one each to the first columns: 10 over three gives 4, 3, 3.
  for (int64_t i = 0; i < n; ++i)
    CacheColWidths[elargies[static_cast<size_t>(i)]] =
        Borner(CacheColWidths[elargies[static_cast<size_t>(i)]] + reste / n + (i < reste % n ? 1 : 0));
}

void TTableManager::ComputeRowHeights() {
  const int32_t espacement = Espacement();
  CacheRowHeights.assign(Cells.size(), 0);
  for (size_t r = 0; r < Cells.size(); ++r) {
    if (FLignes[r]->FHeight > 0) CacheRowHeights[r] = Borner(FLignes[r]->RealSize(FLignes[r]->FHeight));
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& entree = Cells[r][c];
      if (!entree.Block) continue;
      // From here on OrigSize is the content's size at the final column width, no longer the
      // natural one; Draw takes its height to align the content in the cell.
      entree.OrigSize = MeasureCell(LargeurCellule(c, entree.Colonnes), r, c);
      const int32_t explicite = entree.Block->FHeight > 0 ? entree.Block->RealSize(entree.Block->FHeight) : 0;
      // A cell without width measures -1 high; the maximum with 0 or the explicit height removes
      // it.
      entree.FinalSize.setHeight(std::max(entree.OrigSize.height(), explicite));
      if (entree.Lignes == 1) CacheRowHeights[r] = std::max(CacheRowHeights[r], entree.FinalSize.height());
    }
  }
  // A cell spanning rows higher than them heightens them in their ratio.
  for (size_t r = 0; r < Cells.size(); ++r)
    for (const TypeCellSizes& entree : Cells[r]) {
      const int32_t n = entree.Lignes;
      if (!entree.Block || n <= 1) continue;
      const size_t fin = r + static_cast<size_t>(n);
      // Runs after every single-row cell has set its row. A cell 100 high over rows of 20 and 30
      // with a spacing of 2 needs 98 from them: they become 39 and 59. Cells further on start from
      // the rows already heightened.
      Couvrir(CacheRowHeights, r, fin, int64_t{entree.FinalSize.height()} - int64_t{n - 1} * espacement);
    }
}

// Answers false, and leaves Draw nothing to do, for an empty grid, no room or content without
// width. The order is fixed: widths, lefts, row heights, then tops, each step reading the one
// before.
bool TTableManager::CalcLayout(const TRect& rectangle, const QPoint& plume) {
  TMiseEnPageHtml& d = MiseEnPage();
  FLastContextArea = rectangle;
  FLastContextArea.Top = plume.y();
  // Cleared first and set again only at the end, so an early return cannot leave an older layout
  // looking current.
  FMesuree = false;
  if (Cells.empty() || MaxCols <= 0) return false;
  const int32_t espacement = Espacement();
  const int64_t reste = int64_t{rectangle.Width()} - int64_t{espacement} * MaxCols;
  TableSize =
      QSize(Borner(std::min<int64_t>(reste, rectangle.Width())), Borner(int64_t{rectangle.Height()} - espacement));
  if (TableSize.width() <= 0) return false;
  // Natural sizes: each cell measured with the whole width.
  Layout = tlFixed;
  for (size_t r = 0; r < Cells.size(); ++r)
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& entree = Cells[r][c];
      entree.OrigSize = MeasureCell(TableSize.width(), r, c);
      entree.FinalSize = entree.OrigSize;
    }
  const int64_t naturelle = ComputeColWidths(false);
  if (naturelle <= 0) return false;
  WidthOrigine = Borner(naturelle + int64_t{espacement} * MaxCols);
  // A table narrower than its room is widened only if it or one of its columns asks for a width;
  // otherwise it keeps its natural one. Shrinking needs no such request.
  const bool largeurDonnee = Table->Width() > 0 || Table->FWidthPerCent > 0 || SizePerCentColCnt > 0;
  if (naturelle > TableSize.width()) {
    Layout = tlCollapsed;
    Collapse(naturelle);
  } else if (naturelle < TableSize.width() && largeurDonnee) {
    Layout = tlExpanded;
    Expand();
  }
  const int64_t finale = CalculerGauches();
  WidthFinal = Borner(finale + int64_t{espacement} * MaxCols);
  for (auto& rang : Cells)
    for (size_t c = 0; c < rang.size(); ++c) rang[c].FinalSize.setWidth(LargeurCellule(c, rang[c].Colonnes));
  // Row heights, each cell measured again at its final width; the tops.
  ComputeRowHeights();
  // One top per grid row, then the height of the whole (each row followed
  // by a spacing).
  CacheTops.assign(Cells.size() + 1, 0);
  int64_t haut = 0;
  size_t r = 0;
  for (const auto& enfant : Table->ChildNodes()) {
    if (!EstLigne(enfant.get())) continue;
    // A row without children has no entry in Cells, but its explicit height still pushes the next
    // rows down. Rows of 20 and 30 around an empty one of 10, with a spacing of 2, have tops 0 and
    // 34, and the whole is 66 high.
    if (enfant->ChildNodes().empty()) {
      if (enfant->FHeight > 0) haut += int64_t{enfant->RealSize(enfant->FHeight)} + espacement;
      continue;
    }
    if (r >= Cells.size()) break;
    CacheTops[r] = Borner(haut);
    haut += int64_t{CacheRowHeights[r]} + espacement;
    ++r;
  }
  CacheTops.back() = Borner(haut);
  // Replaces each cell's own height with that of the rows it spans, so that backgrounds and
  // borders fill the grid box.
  for (size_t l = 0; l < Cells.size(); ++l)
    for (auto& entree : Cells[l])
      if (entree.Block) entree.FinalSize.setHeight(HauteurCellule(l, entree.Lignes));
  FMesuree = true;
  FTourCalcul = d.FNumeroTour;
  FZoomCalcul = d.FHote.ZoomFactor();
  FRatioCalcul = d.FHote.CnvsFontRatio();
  FOptionsCalcul = d.FHote.DrawOptions() & kOptionsMesure;
  return true;
}

// Works in both measuring and painting walks; colours and borders are drawn only in the latter.
// Answers false when a caption, row or cell did not fit, with the pen left under the last row
// placed, or where the caption's layout left it.
bool TTableManager::Draw(const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  TMiseEnPageHtml& d = MiseEnPage();
  if (!FMesuree || WidthFinal < 1) return false;
  const int32_t espacement = Espacement();
  const int32_t gauche = rectangle.Left;
  bool resultat = true;
  // The caption, over the table's width.
  CaptionCalcRect = TRect();
  for (const auto& enfant : Table->ChildNodes()) {
    if (!enfant->EstBloc() || static_cast<THtmlBlock*>(enfant.get())->BlockType() != hbCaption) continue;
    const TRect zone{gauche, plume.y(), gauche + std::min(WidthFinal, rectangle.Width()), rectangle.Bottom};
    const int32_t haut = plume.y();
    plume.setX(gauche);
    // A caption that does not fit stops the table before any row is placed.
    if (!d.LayoutNode(enfant.get(), zone, plume, maxX, false)) return false;
    CaptionCalcRect = TRect{zone.Left, haut, zone.Right, plume.y()};
    break;
  }
  const int32_t debut = plume.y();
  int32_t bas = debut;
  for (size_t r = 0; r < Cells.size(); ++r) {
    THtmlBlock* ligne = FLignes[r];
    d.ApplyFont(ligne);
    const int32_t haut = debut + CacheTops[r];
    const int32_t hauteur = CacheRowHeights[r];
    if (d.CheckOverflow(haut, haut + hauteur, rectangle)) {
      resultat = false;
      break;
    }
    for (size_t c = 0; c < Cells[r].size(); ++c) {
      TypeCellSizes& entree = Cells[r][c];
      THtmlBlock* cellule = entree.Block;
      if (!cellule || cellule->FHidden) continue;
      const QRect boite(gauche + CacheLefts[c], haut, entree.FinalSize.width(), entree.FinalSize.height());
      // The background must be painted before PlacerCellule, or it would cover the content.
      if (!d.ModeMesure() && cellule->ColorBack() != clNone) {
        d.FCanvas->SetBrushColor(CouleurQt(cellule->ColorBack()));
        d.FCanvas->FillRect(boite);
        d.FCanvas->SetBrushStyle(bsClear);
      }
      // Cells are centred vertically unless their alignment says otherwise.
      const int32_t libre = std::max(0, boite.height() - entree.OrigSize.height());
      const int32_t decalage = cellule->FVAlign == vaAlignTop      ? 0
                               : cellule->FVAlign == vaAlignBottom ? libre
                                                                   : libre / 2;
      bool place = true;
      d.PlacerCellule(cellule, boite.left(), haut, boite.width(), decalage, maxX, place);
      // The remaining cells of the row are still placed; the loop over rows stops after this one.
      if (!place) resultat = false;
      const int32_t largeurRef = boite.width();
      const QRect contenu(
          QPoint(boite.left() + cellule->GetPaddingLeft(largeurRef), haut + cellule->GetPaddingTop()),
          QPoint(boite.right() - cellule->GetPaddingRight(largeurRef), boite.bottom() - cellule->GetPaddingBottom()));
      // The box comes first and the content area second. Paddings larger than the box would turn
      // the content area inside out, so an empty rectangle at the box's corner takes its place.
      cellule->Rects = {boite, contenu.isValid() ? contenu : QRect(boite.topLeft(), QSize())};
      if (d.ModeMesure()) cellule->CalcRects = cellule->Rects;
      if (!d.ModeMesure() && Table->HasBorder()) {
        // The table's border frames every cell.
        const int32_t demi = std::max(1, espacement / 2);
        // DrawBorders is given its frame through this field, which is emptied again at once so
        // that the cell's frame does not outlast the call.
        Table->FDrawBorderRect = TRect::DepuisQRect(boite.adjusted(-demi, -demi, demi, demi));
        Table->DrawBorders();
        Table->FDrawBorderRect = TRect{};
      }
      cellule->FinishDraw(plume, maxX);
    }
    ligne->Rects = {QRect(gauche, haut, WidthFinal - espacement, hauteur)};
    if (d.ModeMesure()) ligne->CalcRects = ligne->Rects;
    bas = haut + hauteur;
    d.ResetLineState();
    if (!resultat) break;
  }
  // A finished table ends where CacheTops says, less the last spacing, which also counts empty
  // rows with a height after the last grid row. An interrupted one ends under the last row placed.
  if (resultat) bas = debut + CacheTops.back() - espacement;
  if (!d.ModeMesure() && Table->HasBorder()) {
    // The table's frame, over its final width down to its last row.
    const int32_t demi = std::max(1, espacement / 2);
    TRect cadre{gauche, debut, gauche + WidthFinal, bas + espacement};
    cadre.Inflate(demi, demi);
    cadre.Bottom -= espacement;
    Table->FDrawBorderRect = cadre;
    Table->DrawBorders();
    Table->FDrawBorderRect = TRect{};
  }
  plume = QPoint(gauche, bas);
  maxX = std::max(maxX, gauche + WidthFinal);
  return resultat;
}

void TTableManager::AddBottomSpace(QPoint& plume) const {
  // Summed in 64 bits and capped at half the 32-bit range, so the pen's position cannot overflow
  // here and leaves headroom for later additions.
  const int64_t y =
      int64_t{plume.y()} + Table->Contexte()->LineSpacingPx() + 2 * int64_t{Espacement()} + Table->MarginBottom();
  plume.setY(static_cast<int32_t>(std::min<int64_t>(y, INT32_MAX / 2)));
}

}  // namespace orvane
