// The skinned scroll box: a frameless scroll area in the panels' colour
// whose bars show exactly when the box is smaller than the content along
// that axis; the wheel goes first to the box's own handlers, then moves a
// visible vertical bar by 120 pixels a notch; the scroll handlers may
// rewrite the position a bar's action gives; OnPostResize tells the owner
// once after a run of resizes (at once when it shows with one pending).
//
//   auto* boite = new TOvScrollBox(page);
//   boite->setWidget(contenu);                  // its size is the range
//   boite->OnPostResize = [](QObject*) { ... };
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/bases/avis_post_resize.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>

namespace orvane {

// A scroll handler: the sender, the bar's action code, and the position,
// which the handler may change.
using TScrollEvent = std::function<void(QObject* sender, int32_t code, int32_t& position)>;
// A wheel handler: true when it took the event.
using TMouseWheelEvent =
    std::function<bool(QObject* sender, Qt::KeyboardModifiers touches, int32_t delta, QPoint point)>;

class TOvScrollBox : public QScrollArea {
 public:
  explicit TOvScrollBox(QWidget* proprietaire = nullptr);

  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  TNotifyEvent OnPostResize;
  // The box's own wheel handling, asked first.
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelEvent OnMouseWheelDown;
  TMouseWheelEvent OnMouseWheelUp;

  // Whether the wheel moves the vertical bar (on at creation).
  bool DefilementMolette() const { return FDefilementMolette; }
  void SetDefilementMolette(bool actif) { FDefilementMolette = actif; }
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);
  bool PostResizeEnAttente() const { return FAvisPostResize.EnAttente(); }
  // Shows or hides each bar by the sizes of the box and of the content.
  void MettreAJourBarres();

 protected:
  // Fires OnPostResize.
  virtual void DoPostResize();
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;

 private:
  void RelierBarre(Qt::Orientation orientation);

  bool FDefilementMolette = true;
  TColor FColor;
  TAvisPostResize FAvisPostResize;
  QWidget* FContenuSurveille = nullptr;
};

}  // namespace orvane
