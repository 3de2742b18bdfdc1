// The block a printable draws into: a rectangle of the current page that
// the report reserves (TRapport::GetBloc), divided into lines of cells of
// one height below a reference line, optionally into columns
// (TColonnesImprimable). The report owns one block and hands it out again
// and again; the printable draws lines and cells, then advances the
// reference line so that the report knows the last pixel used.
//
//   TBlocImpression* bloc = rapport.GetBloc(&gouttieres, QSize(800, 400), false);
//   bloc->SetHauteurCellule(40);
//   canvas.Rectangle(bloc->GetLignes(0, 1).VersQRect());
//   bloc->AvancerLigneRef(1, true);
//
// Sizes are device pixels of the output. Main thread only.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/rectangle.h"

#include <QSize>

#include <cstdint>

namespace orvane::impression {

// A column layout of a block: offsets are from the block's left side.
class TColonnesImprimable {
 public:
  virtual ~TColonnesImprimable() = default;

  virtual int32_t NbColonnes() const = 0;
  // The left offset of the column from the block's left side, in pixels.
  virtual int32_t GetOffsetColonne(int32_t numCol) const = 0;
  virtual int32_t GetLargeurColonne(int32_t numCol) const = 0;
  virtual void SetLargeurVisible(int32_t largeur) { FLargeurVisible = largeur; }
  int32_t LargeurVisible() const { return FLargeurVisible; }

 protected:
  int32_t FLargeurVisible = 0;
};

class TBlocImpression {
 public:
  // The block becomes that rectangle of the canvas (not owned), without
  // columns, its reference line at its top, one cell as high as the block.
  void Reset(TCanvas* canvas, const TRect& rect);
  // Reference line and reserve back to 0.
  void InitPositions();

  // -1 stands for the rest of the block below the reference line and above
  // the reserve.
  void SetHauteurCellule(int32_t valeur);
  // Whole lines left between the reference line and the reserve.
  int32_t NbLignesLibres() const;
  // Moves the reference line down by that many lines; its number follows
  // when asked.
  void AvancerLigneRef(int32_t deltaLignes, bool numeroSuit);
  // The cells of those lines and columns. Column 0 with a count of -1 is
  // the full width; any other column or count needs columns. A count of -1
  // goes to the block's right side; a count of 0 or more ends at the left of
  // the column after the span, or at the block's right when that column is
  // past the last.
  TRect GetCellulesParNombre(int32_t numLigne, int32_t numCol, int32_t nbLignes, int32_t nbCols) const;
  // Those lines over the full width.
  TRect GetLignes(int32_t numLigne, int32_t nbLignes) const { return GetCellulesParNombre(numLigne, 0, nbLignes, -1); }
  // The first pixel row below the reference line.
  int32_t PremierPixelYLibre() const { return FRect.Top + FPosLigneRef; }

  // The canvas of the page (or of the repetition buffer) the block lies on.
  TCanvas& Canvas() const { return *FCanvas; }
  const TRect& Rect() const { return FRect; }
  QSize Taille() const { return FTaille; }
  int32_t HauteurCellule() const { return FHauteurCellule; }
  // Not owned; cleared by Reset.
  const TColonnesImprimable* Colonnes() const { return FColonnes; }
  void SetColonnes(const TColonnesImprimable* colonnes) { FColonnes = colonnes; }
  int32_t NumLigneRef() const { return FNumLigneRef; }
  void SetNumLigneRef(int32_t valeur) { FNumLigneRef = valeur; }
  int32_t PosLigneRef() const { return FPosLigneRef; }
  void SetPosLigneRef(int32_t valeur) { FPosLigneRef = valeur; }
  // Height kept free at the bottom of the block.
  int32_t Reserve() const { return FReserve; }
  void SetReserve(int32_t valeur) { FReserve = valeur; }

 private:
  TCanvas* FCanvas = nullptr;
  TRect FRect;
  QSize FTaille;
  int32_t FReserve = 0;
  int32_t FHauteurCellule = 0;
  int32_t FNumLigneRef = 0;
  int32_t FPosLigneRef = 0;
  const TColonnesImprimable* FColonnes = nullptr;
};

}  // namespace orvane::impression
