// TCaptureGrille: the capture of a grid (TOrvaneListe): its cells painted on
// a canvas that records (TCanvasExportCSV) instead of painting, so that the
// export, the copy, the hints, the width measures and the cell descriptions
// read what the painters would have drawn. While a capture is installed the
// grid's drawing canvas is the capture's; the painters hand their texts and
// rectangles over through CapturerTexteCellule and AjouterRectExport.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the capture; it reads the grid's canvas, font
// and margins through its public operations.
//
//   TGardeExportCSV garde(liste, meCSV);         // removed even when a painter raises
//   liste.SetCelluleExport(rectangle);
//   liste.DrawCell(infos, col, row, rectangle, 0);
//   const QString texte = liste.GetTexteExport();
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/lists/elements/canvas_export_csv.h"
#include "ui/lists/elements/types_liste.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

class TOrvaneListe;

class TCaptureGrille {
 public:
  explicit TCaptureGrille(TOrvaneListe& grille);
  ~TCaptureGrille();
  TCaptureGrille(const TCaptureGrille&) = delete;
  TCaptureGrille& operator=(const TCaptureGrille&) = delete;

  // Installs a capture (none nests; a second replaces the first). Every
  // caller removes it with EndExportCSV in a protected block (TGardeExportCSV).
  void BeginExportCSV(TModeExport mode);
  void EndExportCSV();
  TCanvasExportCSV* CanvasExportCSV() const;
  // Before each cell: the capture reset, then the cell's rectangle.
  void SetCelluleExport(const QRect& rectangle);
  // A rectangle a painter would have drawn (a glyph), to the capture.
  void AjouterRectExport(const QRect& rectangle);
  // The captured width, 0 without a capture; the captured text, empty without.
  int32_t GetLargeurExport() const;
  QString GetTexteExport() const;
  // True while the drawing canvas has no device context (a capture is installed).
  bool CanvasSansHandle();
  bool EstModeHint() const;
  bool EstModeCalcSize() const;
  // The painters' hand-over: rectangleTexte := rectangle; answers
  // CanvasSansHandle. While capturing, the canvas takes the style and
  // colours (only when the capture measures: meCalcSize, meHint), the text
  // is captured at (left + decalage, top) and rectangleTexte becomes the
  // captured extent there when it has a width.
  bool CapturerTexteCellule(const QRect& rectangle, QRect& rectangleTexte, int32_t decalage, const QString& texte,
                            TFontStyles style, TColor couleurTexte, TColor couleurFond);
  bool CapturerTexteEn(int32_t x, int32_t y, const QString& texte, TFontStyles style, TColor couleurTexte,
                       TColor couleurFond);

 protected:
  // The capture, its canvas (the grid's drawing canvas while set) and the
  // resolution while the cells are captured (0: asked of the screen).
  std::unique_ptr<TCanvasExportCSV> FCanvasExportCSV;
  std::optional<TCanvas> FCanvasCapture;
  int32_t FResolutionCapture = 0;

 private:
  TOrvaneListe& FGrille;
};

// Removes the grid's capture when it goes, even when a painter raised.
class TGardeExportCSV {
 public:
  TGardeExportCSV(TCaptureGrille& liste, TModeExport mode) : FListe(liste) { liste.BeginExportCSV(mode); }
  ~TGardeExportCSV() { FListe.EndExportCSV(); }
  TGardeExportCSV(const TGardeExportCSV&) = delete;
  TGardeExportCSV& operator=(const TGardeExportCSV&) = delete;

 private:
  TCaptureGrille& FListe;
};

}  // namespace orvane
