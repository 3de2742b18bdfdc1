// TSurvolListe: what a grid (TOrvaneListe) shows while the mouse moves over
// it without a button held, its timers, its cells' hints and the press
// point. The hover tints the hovered row, column or cell, heats a drawn
// control or a grouped line's button, frames a cell under Ctrl and hints a
// title's sort; everything it shows is an overlay over the copy of the
// grid's bitmap, the cells are not painted again. The timers are numbered:
// 1 the mouse left the grid (150 ms), 3 the scrolling during a line drag
// (250 ms), 4 the end of the type-ahead search; each is made on first use,
// tests put theirs in place.
//
// A part of the grid: the grid is one (it derives from it), so these are
// called on the grid. It owns the hover state and the timers; it reads the
// rest through the grid's public operations and IAccesGrille.
//
//   liste.GererSurvol(Qt::NoModifier, Qt::NoButton, x, y);
//   if (liste.Survol() & TOrvaneListe::kSurvolTeinte) ...
//
// Main thread only.
#pragma once

#include "ui/drawing/bases/minuterie.h"
#include "ui/lists/elements/geometrie_liste.h"
#include "ui/lists/elements/types_liste.h"

#include <QRect>
#include <QString>
#include <Qt>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace orvane {

class IAccesGrille;
class TDrawControl;
class TOrvaneListe;

class TSurvolListe {
 public:
  TSurvolListe(TOrvaneListe& grille, IAccesGrille& acces);
  ~TSurvolListe();
  TSurvolListe(const TSurvolListe&) = delete;
  TSurvolListe& operator=(const TSurvolListe&) = delete;

  // What the hover shows (bits of Survol).
  static constexpr uint8_t kSurvolControle = 1;
  static constexpr uint8_t kSurvolColonne = 2;
  static constexpr uint8_t kSurvolTeinte = 4;
  static constexpr uint8_t kSurvolCadreCtrl = 8;
  static constexpr uint8_t kSurvolTitre = 16;
  static constexpr uint8_t kSurvolBoutonCumul = 32;
  // The mouse moved to (x, y) with those keys and buttons held.
  void GererSurvol(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons, int32_t x, int32_t y);
  // Nothing hovered any more; the hover's overlays go.
  void ReinitialiserSurvol();
  // The selection colour at alpha 30 over the rectangle, as an overlay.
  void TeinterSurvol(const QRect& rectangle);
  uint8_t Survol() const;
  TListCoord CelluleSurvolee() const;
  QRect RectSurvol() const;
  TDrawControl* DrawControlSurvol() const;
  // A mark was drawn over the window and is still shown.
  bool MarqueEcran() const;

  // The timers by number.
  static constexpr int32_t kTimerSortie = 1;
  static constexpr int32_t kTimerDefilement = 3;
  static constexpr int32_t kTimerRecherche = 4;
  void ArmerTimer(int32_t numero, int32_t millisecondes);
  void ArreterTimer(int32_t numero);
  bool TimerArme(int32_t numero) const;
  void SetMinuterie(int32_t numero, std::unique_ptr<IMinuterie> minuterie);
  // A tick of the timer: what its number does, then armed again while it must go on.
  void TicTimer(int32_t numero);
  // Timer 1 watches for the mouse leaving the grid while a mark shows.
  void DemarrerSurveillanceSortie();
  void EffacerMarques();

  // --- Hints of title and content cells (orvane_liste_hint_cellule.cpp)
  // The panel's events that the cell hints ask, with the panel as sender.
  using THintTitreEvent = std::function<QString(QObject* sender, int32_t col, int32_t row)>;
  struct TEvenementsHintCellule {
    QObject* Emetteur = nullptr;
    bool ShowHintTitre = false;
    THintTitreEvent OnHintTitre;
    TSurAccederHintEvent SurAccederHint;
    TSurForcerHintEvent SurForcerHint;
  };
  // The hint of a title or content cell, as HTML, empty when there is
  // nothing to say: over a column border that can be sized, the advice to
  // double-click; a title's hint only with ShowHintTitre; a content cell's
  // text only when it does not fit in the cell (measured through a capture
  // in the hint mode) or SurForcerHint asks; the creation line never.
  QString HintCelluleListe(const TListCoord& cellule, const TEvenementsHintCellule& evenements);

  // --- The mouse's press point and the double-click distances around it (orvane_liste_minuteries.cpp)
  void OublierPointEnfonce();
  bool PointEnfonceDefini() const;
  bool EcartXAtteint(int32_t x) const;
  bool EcartYAtteint(int32_t y) const;
  bool PointResteProche(int32_t x, int32_t y) const {
    return PointEnfonceDefini() && !EcartXAtteint(x) && !EcartYAtteint(y);
  }

 protected:
  // The row's part in the fixed columns (to the last fixed column's right, or the first shown column's).
  QRect RectColonnesFixes(const QRect& rectangle, const TypeInfosDessinGrille& infos) const;
  void SelectCustomRect(const TListCoord& cellule, QRect& rectangle);
  // The hovered cell, its rectangle and what shows there (kSurvol* bits).
  TListCoord FCelluleSurvolee{-1, -1};
  QRect FRectSurvol;
  uint8_t FSurvol = 0;
  // The hot drawn control, and whether a mark shows over the window.
  TDrawControl* FDrawControlSurvol = nullptr;
  bool FMarqueEcran = false;

 private:
  void EffacerSurvol();
  void SurvolTitre(int32_t x, int32_t y, const TListCoord& cellule, const TypeInfosDessinGrille& infos);
  void SurvolCellule(Qt::KeyboardModifiers touches, int32_t x, int32_t y, const TListCoord& cellule,
                     const QRect& rectangle, const TypeInfosDessinGrille& infos);
  bool SurvolBoutonCumul(const TListCoord& cellule, const QRect& rectangle, int32_t x);

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  std::array<std::unique_ptr<IMinuterie>, 5> FMinuteries;
};

}  // namespace orvane
