// The drawn controls of the toolkit: the drawing zone, a widget painted by
// its owner into an off-screen picture (kept at the screen's pixel ratio)
// with an overlay drawn over it; the windowless drawn controls (a
// rectangle with hot and pressed states and colours, painted by their
// owner's paintEvent and fed by its mouse events); and the abstract
// self-closing drop-down list that the combo boxes implement.
//
//   zone->OnCustomDraw = [](TOvDrawingZone*, TCanvas c) { ... };       // into the buffer
//   zone->SetOverlay([](TCanvas c) { c.Rectangle(survol); });         // over it
//   zone->FlushBuffer();                                              // the overlay goes
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include "application/couleur.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QFont;

namespace orvane {

class TOvDrawingZone : public QWidget {
 public:
  explicit TOvDrawingZone(QWidget* parent = nullptr);
  // Paints the zone (into the buffer when buffering is on).
  std::function<void(TOvDrawingZone* zone, TCanvas canvas)> OnCustomDraw;
  std::function<void(QMouseEvent* evenement)> OnMouseUp;
  std::function<void(QMouseEvent* evenement)> OnMouseMove;
  void SetBuffered(bool buffered);
  bool Buffered() const { return FBuffered; }
  // Drawn over the buffer at each paint, until FlushBuffer.
  void SetOverlay(std::function<void(TCanvas canvas)> overlay);
  bool AOverlay() const { return static_cast<bool>(FOverlay); }
  // Shows the buffer alone again: what was drawn over it goes.
  void FlushBuffer();
  // The buffer painted anew at the next paint.
  void Repeindre();
  const QImage& Buffer() const { return FBuffer; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  void PeindreBuffer();
  bool FBuffered = true;
  bool FBufferValide = false;
  QImage FBuffer;
  std::function<void(TCanvas)> FOverlay;
};

// The colours of a drawn control: font, client and border.
struct TCtrlColors {
  TColor Police = clWindowText;
  TColor Client = clWindow;
  TColor Bordure = clNone;
  static TCtrlColors CreateMulti(TColor police, TColor client, TColor bordure) { return {police, client, bordure}; }
  static TCtrlColors CreateOne(TColor couleur) { return {couleur, couleur, couleur}; }
};

// A windowless control: its owner paints it (Paint) and feeds it the mouse.
class TDrawControl {
 public:
  explicit TDrawControl(QWidget* proprietaire);
  virtual ~TDrawControl() = default;
  void SetBounds(const QRect& rectangle) { FRect = rectangle; }
  const QRect& BoundsRect() const { return FRect; }
  bool ContainsPoint(const QPoint& point) const { return FVisible && FRect.contains(point); }
  // Hot while the pointer is over it; the owner repaints on a change.
  void SetMouseOver(bool survole);
  bool MouseOver() const { return FSurvole; }
  void SetPressed(bool enfonce);
  bool Pressed() const { return FEnfonce; }
  void SetColors(const TCtrlColors& normales, const TCtrlColors& survolees);
  // The canvases (not owned, either may be null) the control paints on when
  // it is not given one: the normal one, and the second one while hot.
  void SetCanvases(TCanvas* normal, TCanvas* survole);
  TCanvas* GetCanvas() const { return FSurvole && FCanvasSurvole ? FCanvasSurvole : FCanvas; }
  void SetVisible(bool visible) { FVisible = visible; }
  bool Visible() const { return FVisible; }
  // The mouse released over it after a press.
  std::function<void(TDrawControl* controle)> OnClick;
  // Feeds a press, a move or a release (client coordinates of the owner);
  // answers whether the state changed.
  bool SourisEnfoncee(const QPoint& point);
  bool SourisDeplacee(const QPoint& point);
  bool SourisRelachee(const QPoint& point);
  // Paints with the colours of its state.
  virtual void Paint(TCanvas canvas) const;
  // Paints on the canvas of its state (GetCanvas); nothing without one.
  void Paint() const;
  const TCtrlColors& CouleursCourantes() const { return FSurvole ? FCouleursSurvol : FCouleurs; }

 protected:
  QWidget* Proprietaire() const { return FProprietaire; }

 private:
  QWidget* FProprietaire;
  QRect FRect;
  bool FSurvole = false;
  bool FEnfonce = false;
  bool FVisible = true;
  TCtrlColors FCouleurs;
  TCtrlColors FCouleursSurvol;
  TCanvas* FCanvas = nullptr;
  TCanvas* FCanvasSurvole = nullptr;
};

// A drawn picture button: one icon-font glyph at a size.
class TDrawPictoClass : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  void SetGlyph(uint32_t code, int32_t taille);
  uint32_t Glyph() const { return FGlyph; }
  using TDrawControl::Paint;
  void Paint(TCanvas canvas) const override;

 private:
  uint32_t FGlyph = 0;
  int32_t FTaille = 16;
};

// The drop-down list that closes itself: every accessor and operation is
// abstract, in this order.
class TAbstractAutoCloseListBox {
 public:
  using TDrawItemEvent = std::function<void(TAbstractAutoCloseListBox* Sender, int32_t Index, const QRect& Rect,
                                            uint32_t State)>;
  virtual ~TAbstractAutoCloseListBox() = default;
  virtual std::function<void()> GetOnCloseAccept() const = 0;
  virtual void SetOnCloseAccept(std::function<void()> evenement) = 0;
  virtual std::function<void()> GetOnHide() const = 0;
  virtual void SetOnHide(std::function<void()> evenement) = 0;
  virtual TDrawItemEvent GetOnDrawItem() const = 0;
  virtual void SetOnDrawItem(TDrawItemEvent evenement) = 0;
  virtual int32_t GetItemIndex() const = 0;
  virtual void SetItemIndex(int32_t index) = 0;
  virtual QFont GetFont() const = 0;
  virtual TCanvas* GetCanvas() = 0;
  virtual int32_t GetDropDownCount() const = 0;
  virtual void SetDropDownCount(int32_t nombre) = 0;
  virtual QRect GetBoundsRect() const = 0;
  virtual void SetBoundsRect(const QRect& rectangle) = 0;
  virtual void SetComboRect(const QRect& rectangle) = 0;
  virtual void Hide() = 0;
  virtual void DropDown(const QPoint& APos, const QStringList& AItems, int32_t ARefWidth, int32_t ARefHeight,
                        int32_t AItemIndex) = 0;
};

}  // namespace orvane
