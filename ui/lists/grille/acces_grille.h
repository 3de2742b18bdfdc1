// IAccesGrille: what a grid lends its parts (the mouse, the keyboard, the
// type-ahead search, the export of lines, and the parts it derives from:
// painters, drawn controls, hover, edit, font steps, spy) beyond its public
// operations: its sizes and its selection to change, and the lookups of its
// own sources.
// The parts read everything else (counts, options, the panel relay) through
// the grid's public operations.
//
// The grid implements it for its parts only; a part keeps the reference it
// was given at construction, for the grid's lifetime. Main thread only.
#pragma once

#include "tables/interfaceur_liste.h"
#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/types_liste.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvane {

class TSourisListe;
enum class TypeEtatGrille : uint8_t;

class IAccesGrille {
 public:
  // --- Sizes and selection
  // The counts, sizes, top-left cell and options, to change in place.
  virtual TGeometrieListe& GeometrieModifiable() = 0;
  // The selected cells (goCellSelect), the first anchoring shift ranges.
  virtual std::vector<TListCoord>& CellulesModifiables() = 0;
  // The line shift-click ranges of lines start from.
  virtual void SetAncreSelection(int32_t ligne) = 0;

  // --- Lookups
  // Only the line widths, the fixed limits, the extent and the client size.
  virtual void RemplirInfosDessin(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur,
                                  bool placerColonnes) const = 0;
  // The group description of a data row above the deepest level.
  virtual bool LigneCumulDe(const TListCoord& cellule, TypeInfoCumul& cumul) const = 0;
  // The column's description of a data cell; false when it gives none.
  virtual bool InfosCelluleDonnees(const TListCoord& cellule, TypeInfosCell& infos) = 0;
  // The article of a data row whose cell its column may describe without
  // painting, 0 when only painting tells.
  virtual Cardinal ArticleSansPeinture(int32_t row, std::optional<Cardinal> numero, bool sansCumul) = 0;
  // The column's own description of the article's cell.
  virtual bool InfosCelluleArticle(int32_t col, Cardinal numero, const QRect& rectangle, TypeInfosCell& infos) = 0;
  // The cell's rectangle as the unbounded layout places it (scrolling ignored).
  virtual QRect RectCelluleNonBornee(int32_t col, int32_t row) const = 0;

  // --- For the mouse
  // The border a press at the point would size.
  virtual TypeEtatGrille BordSousPoint(const QPoint& point, int32_t& numero, int32_t& position) const = 0;
  // After row heights changed in place: marked inside the bracket, else applied.
  virtual void HauteursChangees() = 0;
  // The cell information table drawn over the cells under the point.
  virtual void AfficherInfosCellule(const QPoint& point) = 0;
  // What a left press armed (TOrvaneListe::kArme* values), and the cell a line drag starts from.
  virtual void SetDragArme(uint8_t arme) = 0;
  virtual void SetCelluleDrag(const TListCoord& cellule) = 0;
  // The bitmap as last painted.
  virtual const QImage& BitmapPeint() const = 0;

  // --- For the search
  // The column whose descriptions are collected (-1: none, or stale), and
  // whether they cover every row of the grid.
  virtual int32_t ColonneInfosCellules() const = 0;
  virtual bool InfosCellulesCompletes() const = 0;

  // --- For the painters
  // The drawing canvas is a capture's or a substitute's, not the bitmap's.
  virtual bool CanvasRemplace() const = 0;
  // A capture is installed (the drawn controls paint nothing meanwhile).
  virtual bool CaptureEnCours() const = 0;

  // --- For the font-size steps
  // After column widths changed in place: marked inside the bracket, else applied.
  virtual void LargeursChangees() = 0;

  // --- For the hover
  // A visible in-place editor sits in the grid.
  virtual bool ControleEnfant() const = 0;
  // A zone only the overlays changed, repainted from the bitmap.
  virtual void MettreAJourSurcouche(const QRect& zone) = 0;
  // Overlays are shown.
  virtual bool SurcouchesAffichees() const = 0;
  // The grid's mouse, whose press point the hover measures from.
  virtual TSourisListe& Souris() = 0;
  // A data row, and a scrolling column or a fixed one with AvecSelectionFixedCol.
  virtual bool EstCelluleDonnees(const TListCoord& cellule) const = 0;

  // --- For the export
  // A paint spy watches the painters' tags.
  virtual bool EspionDessinActif() const = 0;

 protected:
  IAccesGrille() = default;
  ~IAccesGrille() = default;
  IAccesGrille(const IAccesGrille&) = default;
  IAccesGrille& operator=(const IAccesGrille&) = default;
};

}  // namespace orvane
