// TEspionPeintures: the paint tags of a grid (TOrvaneListe) and the painting
// spy. Each painter opens a tag while it paints (TOrvaneListe::TBaliseDessin);
// while the program-wide switch is on, the outermost painter of each cell is
// recorded, the count painted on the cell and the cell with the highest
// count kept, so that a list's builder finds the cell painted the most
// expensive way.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the tags and the spy's record; it paints
// through the grid's public operations and IAccesGrille.
//
//   TOrvaneListe::SetEspionStructurePeintures(true);
//   liste.ClampInViewPireCellule();              // shows the worst cell
//
// Main thread only.
#pragma once

#include "ui/lists/elements/types_liste.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

class TEspionPeintures {
 public:
  TEspionPeintures(TOrvaneListe& grille, IAccesGrille& acces);
  ~TEspionPeintures();
  TEspionPeintures(const TEspionPeintures&) = delete;
  TEspionPeintures& operator=(const TEspionPeintures&) = delete;

  // The open paint tags (each painter's name while it paints), innermost last.
  const QStringList& BalisesDessin() const;
  // Each tag opened is also given to the spy (none: nothing recorded).
  void SetEspionDessin(std::function<void(const QString&)> espion);

  // The spy's switch is program-wide.
  static bool EspionStructurePeintures();
  static void SetEspionStructurePeintures(bool actif);
  void OuvrirBaliseDessin(const QString& nom);
  void FermerBaliseDessin();
  const QStringList& EspionNoms() const;
  int32_t EspionMaximum() const;
  void SetEspionMaximum(int32_t valeur);
  TListCoord PireCellule() const;
  // The spy's record of one cell painted on the capture in the
  // cell-information mode (nothing outside the grid).
  void ReafficherCelluleEspion(const TListCoord& cellule);
  // Switches the spy on, paints every cell through the capture, then
  // shows the cell with the most painters, its line alone selected.
  void ClampInViewPireCellule();

 protected:
  // The open tags and the handler each one is given to.
  QStringList FBalisesDessin;
  std::function<void(const QString&)> FEspionDessin;
  // The spy's record: the depth of tags in the cell, the outermost
  // painters, the highest count and its cell.
  int32_t FProfondeurBalise = 0;
  QStringList FEspionNoms;
  int32_t FEspionMaximum = 0;
  TListCoord FPireCellule{-1, -1};

 private:
  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
};

}  // namespace orvane
