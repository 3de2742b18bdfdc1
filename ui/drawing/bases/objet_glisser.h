// The in-process drag of the project's widgets. A source widget (which
// implements ISourceGlisser) starts it and hands over its drag object; while
// it runs, every mouse and key event of the application goes to the drag:
// the widget under the cursor is the target, asked through ICibleGlisser
// when it implements it (an enclosing widget that does stands for its
// children), a feedback picture follows the cursor in a frameless window
// that lets the mouse through, the release drops and Escape cancels. Files
// dragged from outside stay with QDrag, which cannot recompose its picture
// per target.
//
//   class TMaListe : public QWidget, public ISourceGlisser, public ICibleGlisser { ... };
//   CommencerGlisser(liste);           // from the move that passes the threshold
//
// The drag ends cleanly when its source or its target is destroyed meanwhile.
// Main thread only; one drag at a time.
#pragma once

#include "ui/drawing/bases/curseurs.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace orvane {

// The stage of a drag reported to a target.
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

class TDragControlObjectEx;

// A widget that takes drops.
class ICibleGlisser {
 public:
  virtual ~ICibleGlisser() = default;
  // The drag enters, moves over or leaves the widget, at that point of the
  // widget; accepter (false on entry) says whether a drop there is taken.
  virtual void DragOver(TDragControlObjectEx* objet, const QPoint& point, TDragState etat, bool& accepter) = 0;
  // The drop at that point, after a last DragOver that accepted it.
  virtual void DragDrop(TDragControlObjectEx* objet, const QPoint& point) = 0;
};

// A widget that drags.
class ISourceGlisser {
 public:
  virtual ~ISourceGlisser() = default;
  // The drag starts: its object (null: the drag ends at once, not dropped).
  virtual std::unique_ptr<TDragControlObjectEx> DebuterGlisser() = 0;
  // The drag ended: cible is the widget that took the drop (null when
  // cancelled or refused) and point the drop point in it. The object is
  // freed after this call.
  virtual void TerminerGlisser(TDragControlObjectEx* objet, QWidget* cible, const QPoint& point) = 0;
};

// What is dragged, with the state of the drag under way.
class TDragControlObjectEx {
 public:
  // The dragged control.
  explicit TDragControlObjectEx(QWidget* controle);
  virtual ~TDragControlObjectEx();
  TDragControlObjectEx(const TDragControlObjectEx&) = delete;
  TDragControlObjectEx& operator=(const TDragControlObjectEx&) = delete;

  // The dragged control (null once destroyed).
  QWidget* Control() const { return FControle; }
  // The widget under the cursor at the last step (null: none, or destroyed).
  QWidget* DragTarget() const { return FCible; }
  // The cursor's last position on the screen.
  QPoint DragPos() const { return FPosition; }
  // Set while the drag ends (dropped or not), for the target's last DragOver.
  bool Cancelling() const { return FAnnulation; }
  // Set when the drag ended by a release (not by Escape).
  bool Dropped() const { return FDepose; }

  // The cursor of a step over the point of the screen: crDrag when accepted,
  // else crNoDrop.
  virtual int32_t GetDragCursor(bool accepte, int32_t x, int32_t y);

  // The feedback picture (a null picture: none) and its hot spot: the
  // picture's point that sits on the cursor (negative: right of and below it).
  void SetDragImage(const QImage& image, const QPoint& pointChaud);
  const QImage& DragImage() const { return FImage; }
  const QPoint& PointChaud() const { return FPointChaud; }
  // The picture is shown while the drag runs (on by default).
  void ShowDragImage();
  void HideDragImage();
  bool DragImageShown() const { return FImageMontree; }
  // The feedback window while the drag shows one (null otherwise).
  QWidget* FenetreRetour() const;

 private:
  friend class TGlisserEnCours;
  void PlacerRetour();

  QPointer<QWidget> FControle;
  QPointer<QWidget> FCible;
  QPoint FPosition;
  bool FAnnulation = false;
  bool FDepose = false;
  QImage FImage;
  QPoint FPointChaud;
  bool FImageMontree = true;
  std::unique_ptr<QWidget> FFenetre;
};

// Starts a drag from the source (a widget implementing ISourceGlisser) at
// the cursor's position: false when a drag already runs, the source is not
// one, or it gave no object (it was then told the drag ended).
bool CommencerGlisser(QWidget* source);
// The same from a given position of the screen.
bool CommencerGlisser(QWidget* source, const QPoint& position);
// The object of the drag under way (null: none).
TDragControlObjectEx* GlisserEnCours();
// Ends the drag under way as Escape does.
void AnnulerGlisser();
// The target of a point of the screen: the widget under it, or the nearest
// enclosing widget that implements ICibleGlisser; the feedback window is
// never one.
QWidget* CibleGlisserSous(const QPoint& position);

}  // namespace orvane
