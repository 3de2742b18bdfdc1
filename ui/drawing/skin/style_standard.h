// The standard look of skinned forms and controls: which parts of a control
// the style paints (its style elements, a flag set stored on the widget and
// read by own painting and the style), its own background, and the design
// sizes given at construction. Every control constructor of the toolkit
// calls one of these.
//
//   AppliquerStyleStandard(this, kStyleElementsSaisie);
//   AppliquerStyleBouton(bouton);                 // 69 x 22, position kept
//   AppliquerApparenceFiche(fiche);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"

#include <cstdint>

class QWidget;

namespace orvane {

// The parts of a control that the style paints (a set: the values are bits).
enum TStyleElement : uint8_t { seFont = 1, seClient = 2, seBorder = 4 };
using TStyleElements = uint8_t;

// The five sets of the toolkit's controls.
// Flow, grid and skinned panels, scroll box, toolbar, scroll bar, panel
// edit, rich edit; forms without themes.
inline constexpr TStyleElements kStyleElementsAucun = 0;
// Check box and radio button.
inline constexpr TStyleElements kStyleElementsCoche = seClient;
// Skinned edit, list box; forms with themes.
inline constexpr TStyleElements kStyleElementsSaisie = seBorder;
// Buttons, frames, group boxes, list views, the list control, spin and mask
// edits, track bar.
inline constexpr TStyleElements kStyleElementsBouton = seClient | seBorder;
// Combo box, progress bar.
inline constexpr TStyleElements kStyleElementsComplet = seFont | seClient | seBorder;

// The widget's style elements (all three until set).
TStyleElements StyleElements(const QWidget* controle);
void SetStyleElements(QWidget* controle, TStyleElements elements);

// The look flags that forms describe beside the style elements: double
// buffering and 3-D edges, each with its parent-following twin. Stored on
// the widget, false until set; Qt's backing store buffers every paint and
// no style draws 3-D edges, so they only keep what the form said.
inline constexpr char kDoubleBuffered[] = "DoubleBuffered";
inline constexpr char kParentDoubleBuffered[] = "ParentDoubleBuffered";
inline constexpr char kCtl3D[] = "Ctl3D";
inline constexpr char kParentCtl3D[] = "ParentCtl3D";
bool DrapeauApparence(const QWidget* controle, const char* nom);
void SetDrapeauApparence(QWidget* controle, const char* nom, bool valeur);

// What a control republishes of its look: its double buffering, the
// parent's, and its style elements (TApparence3D adds the 3-D edges). The
// control is not owned.
class TApparencePubliee {
 public:
  explicit TApparencePubliee(QWidget* controle) : FControle(controle) {}
  bool DoubleBuffered() const { return DrapeauApparence(FControle, kDoubleBuffered); }
  void SetDoubleBuffered(bool valeur) { SetDrapeauApparence(FControle, kDoubleBuffered, valeur); }
  bool ParentDoubleBuffered() const { return DrapeauApparence(FControle, kParentDoubleBuffered); }
  void SetParentDoubleBuffered(bool valeur) { SetDrapeauApparence(FControle, kParentDoubleBuffered, valeur); }
  TStyleElements StyleElements() const;
  void SetStyleElements(TStyleElements elements);

 protected:
  QWidget* FControle;
};

class TApparence3D : public TApparencePubliee {
 public:
  using TApparencePubliee::TApparencePubliee;
  bool Ctl3D() const { return DrapeauApparence(FControle, kCtl3D); }
  void SetCtl3D(bool valeur) { SetDrapeauApparence(FControle, kCtl3D, valeur); }
  bool ParentCtl3D() const { return DrapeauApparence(FControle, kParentCtl3D); }
  void SetParentCtl3D(bool valeur) { SetDrapeauApparence(FControle, kParentCtl3D, valeur); }
};

// Own background, no double buffering, the set; nothing for null.
void AppliquerStyleStandard(QWidget* controle, TStyleElements elements);
// The widget fills its own background in the colour.
void AppliquerCouleurFond(QWidget* controle, TColor couleur);
// The standard look and the size 60 x 20, position kept.
void AppliquerStyleStandardEtTaille(QWidget* controle, TStyleElements elements);
// The standard look with seClient and seBorder and the size 69 x 22.
void AppliquerStyleBouton(QWidget* controle);
// The look of a form: the panels' background; no style elements when the
// system cannot theme windows' frames (the restrictions record), else
// seBorder; declared designed at 96 DPI; the default font at 11 pixels.
// Answers whether the window had to be recreated (its set changed to empty).
bool AppliquerApparenceFiche(QWidget* fiche);

}  // namespace orvane
