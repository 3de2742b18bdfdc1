// Where the sort arrow of a title cell stands. The title's text is one
// line, centred in height: when the cell leaves room under it, the arrow is
// centred at the cell's foot; otherwise it stands in a band at the cell's
// right, centred in height, which the title's text leaves free.
//
//   int32_t pied = 0;
//   const int32_t cote = grille.TailleFlecheTri(cellule, pied);
//   if (!FlecheTriSousTexte(cellule, hauteurTexte, cote, pied))
//     texte.setRight(texte.right() - LargeurBandeFlecheTri(cote, marge));
#pragma once

#include <QPoint>
#include <QRect>

#include <cstdint>

namespace orvane {

// The height of an arrow of that side (DrawArrow's half-square).
inline int32_t HauteurFlecheTri(int32_t cote) { return cote / 2 + 1; }

// True when an arrow of that side, resting on the foot line, stays below a
// line of text of that height centred in the cell.
inline bool FlecheTriSousTexte(const QRect& cellule, int32_t hauteurTexte, int32_t cote, int32_t pied) {
  const int32_t basTexte = cellule.top() + (cellule.height() + hauteurTexte) / 2;
  return basTexte <= pied - HauteurFlecheTri(cote);
}

// The band kept at the cell's right for an arrow of that side.
inline int32_t LargeurBandeFlecheTri(int32_t cote, int32_t marge) { return cote + 1 + 2 * marge; }

// The top-left of an arrow of side `taille` (at most `cote`, the side that
// chose the place) in the cell.
inline QPoint PlacementFlecheTri(const QRect& cellule, int32_t hauteurTexte, int32_t cote, int32_t taille, int32_t pied,
                                 int32_t marge) {
  if (FlecheTriSousTexte(cellule, hauteurTexte, cote, pied))
    return {cellule.left() + (cellule.width() - taille - 1) / 2, pied - HauteurFlecheTri(taille)};
  const int32_t gaucheBande = cellule.right() + 1 - LargeurBandeFlecheTri(cote, marge);
  return {gaucheBande + marge + (cote - taille) / 2, cellule.top() + (cellule.height() - HauteurFlecheTri(taille)) / 2};
}

}  // namespace orvane
