// TPoliceGrille: the font-size steps of a grid (TOrvaneListe), which Ctrl
// and the wheel move, and the grid's own rescaling when its window moves to
// a screen of another resolution: the grid's font at its step, the size of
// "0" in it, the growth factors from the list size, and the row heights of
// step 1 that every step scales.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the step, the factors and the base heights;
// it changes the grid's sizes through IAccesGrille.
//
//   liste.AppliquerTaillePolice(+1);             // one step larger
//   liste.RetablirTaillePolice();
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

class TPoliceGrille {
 public:
  TPoliceGrille(TOrvaneListe& grille, IAccesGrille& acces);
  ~TPoliceGrille();
  TPoliceGrille(const TPoliceGrille&) = delete;
  TPoliceGrille& operator=(const TPoliceGrille&) = delete;

  // The step 1 .. 5 added to the skin's list size (1: that size).
  int32_t TaillePolice() const;
  // The drawing font in plain style (bold for the titles) at the grid's size.
  void AppliquerPoliceGrille();
  void AppliquerPoliceTitreGrille();
  // The width and height of "0" in the grid's font.
  void MesurerCaractere();
  int32_t LargeurCaractere() const;
  int32_t HauteurCaractere() const;
  // The growth of "0" from the list size to the grid's size: the height
  // ratio, and the height ratio times the width ratio.
  void CalculerFacteurs();
  double FacteurTaille() const;
  double FacteurHauteur() const;
  // Rows below this height grow by FacteurTaille, the others by FacteurHauteur.
  int32_t HauteurMinLigne() const;
  // Moves the step by ecart (kept within 1 .. 5) and scales the rows from
  // their heights at step 1; nothing during a multi-list export.
  void AppliquerTaillePolice(int32_t ecart);
  // Back to step 1 with the heights of step 1.
  void RetablirTaillePolice();
  const std::vector<int32_t>& HauteursLignesBase() const;
  // The control's rescaling from resolution dpi to m: rows (unless
  // goRowSizing) and columns (default widths with goColSizing, those read
  // from stored settings kept) inside the deferred-change bracket.
  void ChangeScale(int32_t m, int32_t dpi);

 protected:
  // The step, the factors, the base heights and the size of "0".
  int32_t FTaillePolice = 1;
  std::vector<int32_t> FHauteursLignesBase;
  double FFacteurTaille = 1.0;
  double FFacteurHauteur = 1.0;
  int32_t FHauteurMinLigne = 0;
  bool FApplicationTaille = false;
  bool FEchelleAppliquee = false;
  int32_t FLargeurCaractere = 0;
  int32_t FHauteurTexte = 0;
  // The resolution the grid was last scaled to.
  int32_t FDPIEchelle = 0;

 private:
  // The height table rebuilt from heights (rows beyond them at the default).
  void RemplacerHauteurs(std::vector<int32_t> hauteurs, int32_t defaut);

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
};

}  // namespace orvane
