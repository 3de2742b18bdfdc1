// The list of suggestions that an edit shows under its caret while the user
// types (tag and attribute names in a source editor): a frameless tool
// window owned by the edit's window that never takes the activation nor the
// focus from the edit, hides itself when a menu or a modal window opens,
// and hands the chosen entry to its subclass, once, after the key or the
// click that chose it has been handled.
//
//   class TSuggestionsBalises : public TSuggestListBox {
//     using TSuggestListBox::TSuggestListBox;
//     void ValiderSuggestion() override { Inserer(currentItem()->text()); Masquer(); }
//   };
//
// Main thread only.
#pragma once

#include <QListWidget>

namespace orvane {

class TSurveillantModeAnnule;

class TSuggestListBox : public QListWidget {
 public:
  // The owner is the edit; the list is a window of its own above it.
  explicit TSuggestListBox(QWidget* proprietaire);
  ~TSuggestListBox() override;

  // Shows the list without activating it.
  void Afficher();
  // Hides it when it shows.
  void Masquer();

  // The user chose the selected entry (Return or a double click).
  virtual void ValiderSuggestion() = 0;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;

 private:
  // The choice, queued after the event that made it; dropped with the list.
  void PosterValidation();
  TSurveillantModeAnnule* FSurveillant;
};

}  // namespace orvane
