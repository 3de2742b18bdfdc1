// The labels of a list panel's horizontal bar. TInfosLibelle describes one of the bar's two labels: the extraction label,
// which by default shows how many lines the list holds, and the selection
// label, which shows how many lines or cells are selected, in the selection
// colour while anything is. MettreAJourLibelles writes both from the grid.
//
//   TInfosLibelle extraction;
//   extraction.CreateLib(&panneau, barre->LabelExtraction());
//   MettreAJourLibelles(grille, extraction, selection, couleurParent);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/lists/elements/types_liste.h"

#include <QString>

#include <cstdint>

namespace orvane {

class TOrvaneListe;
class TOvLabel;

// What the labels ask of their panel.
class IPanneauLibelles {
 public:
  virtual ~IPanneauLibelles() = default;
  // The horizontal bar lays its children out again (DisposerControles).
  virtual void DisposerBarreLibelles() = 0;
  // The horizontal bar updates its own visibility (MettreAJourVisibilite).
  virtual void MettreAJourVisibiliteBarreLibelles() = 0;
  // Both labels written again from the grid.
  virtual void MettreAJourLibelles() = 0;
};

// One label of the bar; the bar owns the label.
class TInfosLibelle {
 public:
  // Automatic caption, sized to its text, automatic colours.
  void CreateLib(IPanneauLibelles* liste, TOvLabel* label);
  TOvLabel* Label() const { return FLabel; }

  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignement);
  QString Caption() const;
  // Then the bar lays its children out.
  void SetCaption(const QString& texte);
  bool Visible() const;
  // Then the bar updates its visibility.
  void SetVisible(bool valeur);
  // The panel writes the caption itself.
  bool Automatique() const { return FAutomatique; }
  void SetAutomatique(bool valeur) { FAutomatique = valeur; }
  // The bar sizes the label to its text; a change lays the bar out.
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool valeur);
  QString Hint() const;
  // No longer following the caption once set.
  void SetHint(const QString& hint);
  // clNone: automatic. A change writes the labels again.
  TColor CustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor couleur);
  TColor FontColor() const { return FCustomFontColor; }
  void SetFontColor(TColor couleur);

  // The label's background and text colours.
  void AppliquerCouleurs(TColor fond, TColor texte);

 private:
  IPanneauLibelles* FSkinListe = nullptr;
  TOvLabel* FLabel = nullptr;
  bool FAutomatique = true;
  bool FAutosize = true;
  TColor FCustomColor = clNone;
  TColor FCustomFontColor = clNone;
};

// The count with the locale's thousands separator.
QString TexteNombreLignes(int64_t nombre);

// The selection label's automatic caption: the selected lines, or in cell
// mode the selected cells ("%dx%d", rows by columns, when they span at
// least two of each).
QString TexteSelection(const TOrvaneListe& grille);

// Writes the two labels from the grid: the extraction label (when visible)
// gets the line count and the parent's colour (or its custom one) with the
// font colour given or contrasting; the selection label (when visible) its
// count, on its custom colour, else on the selection colour with the skin's
// selected-text colour while anything is selected, else grey with black text.
void MettreAJourLibelles(TOrvaneListe& grille, TInfosLibelle& extraction, TInfosLibelle& selection,
                         TColor couleurParent);

}  // namespace orvane
