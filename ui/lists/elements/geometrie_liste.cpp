/*
 * Turns the grid's counts, size tables and top-left cell into pixel geometry and back.
 * RemplirInfosDessin lays out the fixed part and then the scrolling part from TopLeft, and its
 * result feeds hit testing, rectangles and scroll limits; it must be recomputed after a change of
 * size, options or TopLeft. Columns are walked one by one, while row sums go through the prefix
 * sums of Hauteurs, where hidden rows add neither height nor line. The free functions at the top
 * edit the size tables, checking bounds before they touch them.
 */
#include "ui/lists/elements/geometrie_liste.h"

#include <algorithm>
#include <limits>

namespace orvane {

// QRect stores inclusive corners, hence the minus 1: bounds 0, 0, 64, 18 give right 63 and bottom
// 17, so a width of 64. The bounds are narrowed without a check and must fit in 32 bits.
QRect RectBornes(int64_t gauche, int64_t haut, int64_t droite, int64_t bas) {
  if (droite <= gauche || bas <= haut) return {};
  return {QPoint(static_cast<int32_t>(gauche), static_cast<int32_t>(haut)),
          QPoint(static_cast<int32_t>(droite - 1), static_cast<int32_t>(bas - 1))};
}

void ModifierDimensions(std::vector<int32_t>& table, int32_t position, int32_t nombre, int32_t valeur) {
  if (nombre == 0) return;
  const auto ancien = static_cast<int64_t>(table.size());
  if (position < 0 || position > ancien) throw EInvalidListOperation(SIndexGrilleHorsLimites);
  // The sum is taken in 64 bits so that a large nombre cannot overflow before the limits are
  // tested, and the tests come before any change to the table.
  const int64_t nouveau = ancien + nombre;
  if (nouveau < 0) throw EInvalidListOperation(STropDeLignesSupprimees);
  if (nouveau > kNombreMaxDimensions) throw EInvalidListOperation(SGrilleTropGrande);
  if (nombre > 0) {
    table.insert(table.begin() + position, static_cast<size_t>(nombre), valeur);
  } else {
    // Entries from position on, those before it once the end is reached.
    const int64_t debut = std::min<int64_t>(position, nouveau);
    // nombre is negative here, so subtracting it moves forward. With 5 entries, position 4 and
    // nombre -2, nouveau is 3, debut becomes 3 and entries 3 and 4 go.
    table.erase(table.begin() + debut, table.begin() + debut - nombre);
  }
}

// Working from the end also serves for shrinking: from 5 entries to 3, the position 5 is pulled
// back to 3 and the last two are removed.
void AjusterDimensions(std::vector<int32_t>& table, int32_t nouveauNombre, int32_t valeur) {
  const auto ancien = static_cast<int32_t>(table.size());
  ModifierDimensions(table, ancien, nouveauNombre - ancien, valeur);
}

void DeplacerDimension(std::vector<int32_t>& table, int32_t depuis, int32_t vers) {
  const auto n = static_cast<int32_t>(table.size());
  if (depuis == vers || depuis < 0 || vers < 0 || depuis >= n || vers >= n) return;
  const auto debut = table.begin();
  // A rotation shifts the entries between by one place: moving 1 to 3 in {a, b, c, d} gives {a, c,
  // d, b}. The end is exclusive, hence the plus 1.
  if (depuis < vers)
    std::rotate(debut + depuis, debut + depuis + 1, debut + vers + 1);
  else
    std::rotate(debut + vers, debut + depuis, debut + depuis + 1);
}

int32_t TGeometrieListe::LargeurColonne(int32_t col) const {
  if (Largeurs.empty() || col < 0 || col >= static_cast<int32_t>(Largeurs.size())) return DefaultColWidth;
  return Largeurs[static_cast<size_t>(col)];
}

// A hidden row drops its line too, unlike PasColonne, which adds the line even to a column of
// width 0.
int32_t TGeometrieListe::PasLigne(int32_t row, const TypeInfosDessinGrille& infos) const {
  const int32_t hauteur = HauteurLigne(row);
  return hauteur > 0 ? hauteur + infos.LargeurTraitV : 0;
}

int64_t TGeometrieListe::HauteurLignes(int32_t debut, int32_t fin, const TypeInfosDessinGrille& infos) const {
  if (fin <= debut) return 0;
  const int64_t hauteurs = PositionRow(fin) - PositionRow(debut);
  // Counting shown rows on both sides of the range gives one line per shown row: rows 1 to 3 at 18
  // pixels with 1-pixel lines take 54 + 3 = 57.
  const int64_t traits = static_cast<int64_t>(Hauteurs.NombreVisibles(fin, DefaultRowHeight)) -
                         Hauteurs.NombreVisibles(debut, DefaultRowHeight);
  return hauteurs + traits * infos.LargeurTraitV;
}

void TGeometrieListe::RemplirTraits(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const {
  infos = {};
  // H is the horizontal axis, so this width comes from the vertical line options, and
  // LargeurTraitV from the horizontal ones.
  infos.LargeurTraitH = (Options & (goFixedVertLine | goVertLine)) ? ListLineWidth : 0;
  infos.LargeurTraitV = (Options & (goFixedHorzLine | goHorzLine)) ? ListLineWidth : 0;
  infos.LargeurClient = largeur;
  infos.HauteurClient = hauteur;
  // The extra line width lets a column count as whole when just its closing line falls outside the
  // client.
  infos.EtendueH = largeur + infos.LargeurTraitH;
}

// Leaves the last-visible and last-whole fields at 0, so the result suits CelluleSousPoint but not
// TaillePage or EstColonneVisible, which need RemplirInfosDessin.
void TGeometrieListe::RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const {
  RemplirTraits(infos, largeur, hauteur);
  for (int32_t col = 0; col < FixedCols; ++col) infos.LimiteFixeH += PasColonne(col, infos);
  infos.LimiteFixeV = static_cast<int32_t>(HauteurLignes(0, FixedRows, infos));
  infos.LimiteFixeVCopie = infos.LimiteFixeV;
}

void TGeometrieListe::RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                                         const TPlacerColonne& placer) const {
  RemplirTraits(infos, largeur, hauteur);
  int32_t x = 0;
  int32_t fixesVisibles = 0;
  for (int32_t col = 0; col < FixedCols; ++col) {
    if (placer) placer(col, x);
    if (x < largeur) ++fixesVisibles;
    x += PasColonne(col, infos);
  }
  infos.LimiteFixeH = x;
  // Starts as the count of fixed columns beginning inside the client; the scrolling loop replaces
  // it once a column shows.
  infos.DerniereColonneVisible = fixesVisibles;
  int32_t y = 0;
  for (int32_t row = 0; row < FixedRows; ++row) y += PasLigne(row, infos);
  infos.LimiteFixeV = y;
  infos.LimiteFixeVCopie = y;

  // Scrolling columns: one cut at the right edge counts only when more than a line of it shows.
  infos.DerniereColonneEntiere = TopLeft.X;
  infos.LimiteEntiereH = x;
  infos.LimiteGrilleH = x;
  for (int32_t col = TopLeft.X; col < ColCount; ++col) {
    if (placer) placer(col, x);
    const int32_t fin = x + PasColonne(col, infos);
    // With width 200, 1-pixel lines and columns of 64, column 2 ends at 195 and column 3 at 260,
    // past 201. Five pixels of column 3 show, so it becomes the last visible one, column 2 stays
    // the last whole one and LimiteGrilleH is 200.
    if (fin > infos.EtendueH) {
      if (largeur - x > infos.LargeurTraitV) infos.DerniereColonneVisible = col;
      infos.LimiteGrilleH = largeur;
      break;
    }
    x = fin;
    infos.DerniereColonneEntiere = col;
    infos.DerniereColonneVisible = col;
    infos.LimiteEntiereH = x;
    infos.LimiteGrilleH = x;
  }

  // Scrolling rows, hidden runs skipped through the prefix sums.
  infos.DerniereLigneEntiere = TopLeft.Y;
  infos.LimiteEntiereV = y;
  infos.LimiteGrilleV = y;
  const int64_t limite = static_cast<int64_t>(hauteur) + infos.LargeurTraitV;
  int64_t yLigne = y;
  for (int32_t row = LigneAfficheeDepuis(TopLeft.Y); row < RowCount; row = LigneAfficheeDepuis(row + 1)) {
    yLigne += PasLigne(row, infos);
    // A cut row sets the grid's limit without becoming DerniereLigneEntiere. With height 60 and
    // steps of 19, row 2 ends at 57 and row 3 at 76, past 61, so row 2 stays the last whole one.
    if (yLigne > limite) {
      infos.LimiteGrilleV = hauteur;
      break;
    }
    infos.DerniereLigneEntiere = row;
    infos.LimiteEntiereV = static_cast<int32_t>(yLigne);
    infos.LimiteGrilleV = static_cast<int32_t>(yLigne);
  }
}

TListCoord TGeometrieListe::CelluleSousPoint(int32_t x, int32_t y, const TypeInfosDessinGrille& infos) const {
  constexpr TListCoord kAucune{-1, -1};
  // A point exactly on the right or bottom client limit is still accepted.
  if (x < 0 || x > infos.LargeurClient || y < 0 || y > infos.HauteurClient) return kAucune;
  TListCoord cellule = kAucune;
  {
    const bool fixe = x < infos.LimiteFixeH;
    int32_t debut = fixe ? 0 : infos.LimiteFixeH;
    const int32_t fin = fixe ? FixedCols : ColCount;
    for (int32_t col = fixe ? 0 : TopLeft.X; col < fin; ++col) {
      debut += PasColonne(col, infos);
      // The strict test gives a line's pixels to the column on its left: with a width of 64 and a
      // 1-pixel line, x = 64 is still column 0.
      if (debut > x) {
        cellule.X = col;
        break;
      }
    }
  }
  if (y < infos.LimiteFixeV) {
    int64_t debut = 0;
    for (int32_t row = LigneAfficheeDepuis(0); row < FixedRows; row = LigneAfficheeDepuis(row + 1)) {
      debut += PasLigne(row, infos);
      if (debut > y) {
        cellule.Y = row;
        break;
      }
    }
  } else {
    // The first row whose bottom (lines included) passes y: hidden rows add
    // nothing, so it is a shown one; one descent of the prefix tree.
    const int64_t decalage = static_cast<int64_t>(y) - infos.LimiteFixeV;
    // Converts y to an offset from row 0's top by adding back everything above TopLeft.Y. With
    // steps of 19, TopLeft.Y at 3 and y = 20 under a fixed limit of 19, the offset is 57 + 1 = 58,
    // which falls in row 3.
    const int32_t row = LigneAPositionTraits(HauteurLignes(0, TopLeft.Y, infos) + decalage, infos.LargeurTraitV);
    if (row < RowCount) cellule.Y = row;
  }
  if (cellule.X < 0 || cellule.Y < 0) return kAucune;
  return cellule;
}

QRect TGeometrieListe::BoxRect(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visibleSeulement,
                               int32_t largeur, int32_t hauteur) const {
  if (gauche > droite || haut > bas) return {};
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, largeur, hauteur);
  // The plus 1 admits the row after the last whole one, since that row may be partly shown.
  if (visibleSeulement && (gauche > infos.DerniereColonneVisible + 1 || haut > infos.DerniereLigneEntiere + 1))
    return {};
  // A range starting in the scrolled-out part starts at the top-left cell.
  if (gauche >= FixedCols && gauche < TopLeft.X) {
    if (droite < TopLeft.X) return {};
    gauche = TopLeft.X;
  }
  if (haut >= FixedRows && haut < TopLeft.Y) {
    if (bas < TopLeft.Y) return {};
    haut = TopLeft.Y;
  }
  if (visibleSeulement) {
    droite = std::min({droite, infos.DerniereColonneVisible + 1, ColCount - 1});
    bas = std::min({bas, infos.DerniereLigneEntiere + 1, RowCount - 1});
    if (gauche > droite || haut > bas) return {};
  }
  // The left of a column, the top of a row; 0 when scrolled out, -1 beyond
  // the client when visibleSeulement.
  const auto xColonne = [&](int32_t col) -> int64_t {
    int64_t pos = 0;
    int32_t depuis = 0;
    if (col >= ColCount) return infos.EtendueH;
    if (col >= FixedCols) {
      if (col < TopLeft.X) return 0;
      pos = infos.LimiteFixeH;
      depuis = TopLeft.X;
    }
    for (int32_t c = depuis; c < col; ++c) {
      pos += PasColonne(c, infos);
      if (visibleSeulement && pos > infos.EtendueH) return -1;
    }
    return pos;
  };
  const int64_t etendueV = static_cast<int64_t>(infos.HauteurClient) + infos.LargeurTraitV;
  const auto yLigne = [&](int32_t row) -> int64_t {
    if (row >= RowCount) return etendueV;
    int64_t pos = 0;
    if (row < FixedRows) {
      pos = HauteurLignes(0, row, infos);
    } else {
      if (row < TopLeft.Y) return 0;
      pos = infos.LimiteFixeV + HauteurLignes(TopLeft.Y, row, infos);
    }
    // -1 marks a row past the client; callers must test for it before using the value as a
    // position.
    return visibleSeulement && pos > etendueV ? -1 : pos;
  };
  const int64_t x1 = xColonne(gauche);
  const int64_t y1 = yLigne(haut);
  if (x1 < 0 || y1 < 0) return {};
  // A last cell beyond the client ends the range at the grid's edge.
  const int64_t xDroite = xColonne(droite);
  // A left of 0 means column 0 or a scrolled-out column, so the first column's width is used. With
  // one fixed column and TopLeft.X at 4, the range 0 to 2 ends at column 0's right edge. Using
  // LargeurColonne rather than PasColonne leaves the last line out.
  int64_t x2 = xDroite < 0 ? infos.LimiteGrilleH : xDroite + LargeurColonne(xDroite == 0 ? gauche : droite);
  const int64_t yBas = yLigne(bas);
  int64_t y2 = yBas < 0 ? infos.LimiteGrilleV : yBas + HauteurLigne(yBas == 0 ? haut : bas);
  if (visibleSeulement) {
    x2 = std::min<int64_t>(x2, infos.LimiteGrilleH);
    y2 = std::min<int64_t>(y2, infos.LimiteGrilleV);
  }
  return RectBornes(x1, y1, x2, y2);
}

// Uses ListLineWidth whatever the line options say, and counts a line for hidden rows as well. Its
// positions can therefore differ from those of BoxRect. The height is at least 1, so a hidden row
// still yields a non-empty height.
QRect TGeometrieListe::RectCelluleNonBornee(int32_t col, int32_t row) const {
  int64_t x = 0;
  for (int32_t c = 0; c < col; ++c) x += LargeurColonne(c) + ListLineWidth;
  const int64_t y = PositionRow(row) + static_cast<int64_t>(row) * ListLineWidth;
  // Capping at half the 32-bit range leaves room for the rectangle to add its width and height
  // without overflowing.
  return {static_cast<int32_t>(std::min<int64_t>(x, std::numeric_limits<int32_t>::max() / 2)),
          static_cast<int32_t>(std::min<int64_t>(y, std::numeric_limits<int32_t>::max() / 2)), LargeurColonne(col),
          std::max(HauteurLigne(row), 1)};
}

TListCoord TGeometrieListe::CalcMaxTopLeft(const TListCoord& cellule, const TypeInfosDessinGrille& infos) const {
  TListCoord resultat = cellule;
  if (cellule.X >= FixedCols && cellule.X < ColCount) {
    const int64_t place = static_cast<int64_t>(infos.LargeurClient) - infos.LargeurTraitH - infos.LimiteFixeH;
    int64_t largeur = PasColonne(cellule.X, infos);
    // Walks back while the previous column still fits beside those already taken. With width 200,
    // fixed limit 65 and a 1-pixel line the room is 134; from column 4 in steps of 65, column 3
    // brings 130 and column 2 would bring 195, so the answer is 3. A cell larger than the room
    // keeps its own index.
    while (resultat.X > FixedCols && largeur + PasColonne(resultat.X - 1, infos) <= place) {
      --resultat.X;
      largeur += PasColonne(resultat.X, infos);
    }
  }
  if (cellule.Y >= FixedRows && cellule.Y < RowCount) {
    const int64_t place = static_cast<int64_t>(infos.HauteurClient) + infos.LargeurTraitV - infos.LimiteFixeV;
    int64_t hauteur = PasLigne(cellule.Y, infos);
    // Steps over hidden rows, so the result lands on a shown row or stays on the given one; the -1
    // returned when none is left ends the loop.
    for (int32_t precedente = LigneAfficheeAvant(cellule.Y);
         precedente >= FixedRows && hauteur + PasLigne(precedente, infos) <= place;
         precedente = LigneAfficheeAvant(precedente)) {
      resultat.Y = precedente;
      hauteur += PasLigne(precedente, infos);
    }
  }
  return resultat;
}

TListCoord TGeometrieListe::TaillePage(const TypeInfosDessinGrille& infos) const {
  return {std::max(infos.DerniereColonneEntiere - TopLeft.X, 1), infos.DerniereLigneEntiere - TopLeft.Y + 1};
}

void TGeometrieListe::BornerCoordonnee(TListCoord& cellule, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  // std::clamp requires ordered bounds. When the maximum lies below the minimum, as in a grid
  // without scrolling cells, the minimum wins: 1 and -1 give 1.
  cellule.X = std::clamp(cellule.X, minX, std::max(minX, maxX));
  cellule.Y = std::clamp(cellule.Y, minY, std::max(minY, maxY));
}

TListCoord TGeometrieListe::TopLeftAjuste(int32_t largeur, int32_t hauteur) const {
  if (ColCount <= 0 || RowCount <= 0) return TopLeft;
  TypeInfosDessinGrille infos;
  RemplirInfosDessin(infos, largeur, hauteur);
  // The fixed limits do not depend on TopLeft, so a single layout is enough. The corner can move
  // back towards the start but not forward.
  const TListCoord maximum = CalcMaxTopLeft({ColCount - 1, RowCount - 1}, infos);
  TListCoord coin = TopLeft;
  // A maximum inside the fixed part: everything fits, back to the first scrolling cell.
  if (maximum.X < coin.X) coin.X = std::max(maximum.X, FixedCols);
  if (maximum.Y < coin.Y) coin.Y = std::max(maximum.Y, FixedRows);
  return coin;
}

// Can go past the client width, since the column after the last whole one is counted in full: with
// a fixed limit of 65, steps of 65 and column 2 the last whole one, columns 1 to 3 give 260.
int32_t TGeometrieListe::LimiteDroiteVisible(const TypeInfosDessinGrille& infos) const {
  int32_t x = infos.LimiteFixeH;
  const int32_t derniere = std::min(infos.DerniereColonneEntiere + 1, ColCount - 1);
  for (int32_t col = TopLeft.X; col <= derniere; ++col) x += PasColonne(col, infos);
  return x;
}

int32_t TGeometrieListe::NombreColonnesVisibles(int32_t largeur) const {
  int64_t x = 0;
  for (int32_t c = 0; c < FixedCols; ++c) x += LargeurColonne(c) + ListLineWidth;
  int32_t nombre = 0;
  for (int32_t c = TopLeft.X; c < ColCount; ++c) {
    x += LargeurColonne(c) + ListLineWidth;
    // The first scrolling column counts even when cut, so a caller paging by this number still
    // advances. With width 200 and steps of 65, the ends are 130, 195 and 260, which gives 2.
    if (x > largeur && nombre > 0) break;
    ++nombre;
  }
  return nombre;
}

bool TGeometrieListe::EstColonneVisible(const TypeInfosDessinGrille& infos, int32_t col) const {
  // Fixed columns skip this test because they stay on screen whatever TopLeft.X is.
  if (col >= FixedCols && col < TopLeft.X) return false;
  return col <= infos.DerniereColonneVisible;
}

}  // namespace orvane
