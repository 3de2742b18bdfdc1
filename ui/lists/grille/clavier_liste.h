// TClavierListe: the keyboard of a grid. A key moves the current cell and
// the selection (pages, ends, selectable rows, Ctrl scrolling by one row),
// folds or unfolds a grouped line, or deletes the selection; a typed
// character goes to the type-ahead search. The panel hears each key first.
//
// Owned by its grid (TOrvaneListe), which hands it its key presses and
// relays ToucheEnfoncee to it. Main thread only.
#pragma once

#include <QKeyEvent>

#include <cstdint>

namespace orvane {

class IAccesGrille;
class TOrvaneListe;

class TClavierListe {
 public:
  TClavierListe(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}
  TClavierListe(const TClavierListe&) = delete;
  TClavierListe& operator=(const TClavierListe&) = delete;

  // Key down with a virtual key (touches_virtuelles.h): the panel's relay
  // first, then moves, folds and deletion; touche becomes 0 once used.
  // Ctrl + Up and Ctrl + Down scroll by one selectable row.
  void ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs);
  // A key press: its virtual key, then its character (Enter, Backspace and
  // Escape included) to the search. Accepted unless the window's default
  // or cancel button should have it, or nothing of the list used it.
  void Presser(QKeyEvent* evenement);

 private:
  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
};

}  // namespace orvane
