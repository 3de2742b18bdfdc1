// The skinned list box, and the drop-down list that closes by itself: a
// frameless tool window staying on top that opens under a reference cell
// (below it, or above when there is more room there), follows the pointer
// with a frame, and closes when it loses the focus (unless the click was in
// the reference cell), when the application is deactivated, on Escape, or
// on a choice (Enter or a click in the items; a press on its scroll bar
// never chooses). The linker gives it to the drawing toolkit as its
// abstract drop-down list.
//
//   TAutoCloseListBoxAbstractLinker choix(liste);
//   choix.SetOnCloseAccept([&] { Appliquer(choix.GetItemIndex()); });
//   choix.SetComboRect(cellule);
//   choix.DropDown(cellule.topLeft(), valeurs, cellule.width(), cellule.height(), courant);
//
// It is not a Qt pop-up: a pop-up grabs the pointer and would close on the
// click in the reference cell that keeps it open. Main thread only.
#pragma once

#include "ui/drawing/controles_dessines.h"

#include <QListWidget>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane {

class TOvListBox : public QListWidget {
 public:
  explicit TOvListBox(QWidget* parent = nullptr);
  int32_t ItemIndex() const { return currentRow(); }
  void SetItemIndex(int32_t index) { setCurrentRow(index); }
};

// DonnerFocusSiPossible on the list.
bool DonnerFocus(TOvListBox* liste);

// The width of a drop-down list: 5 heights of "0" without items; else the
// widest item's, plus the scroll bar's when there are more items than rows,
// plus the height of "0".
int32_t LargeurListe(int32_t nombreItems, int32_t largeurMax, int32_t dropDownCount, int32_t largeurAscenseur,
                     int32_t hauteurZero);

// Where a drop-down list opens. origine: the reference's top-left on the
// screen; marge: the item margin; hauteurZero: the height of "0".
struct TGeometrieListeDeroulante {
  QRect Bounds;
  int32_t HauteurItem = 0;
  bool VersLeHaut = false;
};
TGeometrieListeDeroulante GeometrieListeDeroulante(const QPoint& origine, int32_t largeur, int32_t refHeight,
                                                   int32_t nombreItems, int32_t dropDownCount, int32_t marge,
                                                   int32_t hauteurZero, const QRect& zoneTravail);

class TAutoCloseListBox : public TOvListBox {
 public:
  // Owned by the owner's window, shown as its own window.
  explicit TAutoCloseListBox(QWidget* proprietaire);
  ~TAutoCloseListBox() override;

  // Opens under the reference at pos (the owner's coordinates), as wide as
  // LargeurListe or refWidth, with the items and the current one.
  void DropDown(const QPoint& pos, const QStringList& items, int32_t refWidth, int32_t refHeight, int32_t itemIndex);
  // Empties the reference, gives the focus back to the owner, hides, OnHide.
  void Hide();
  // Hide, then OnCloseAccept.
  void Accepter();
  // The width for the items in the list's font at its resolution.
  int32_t LargeurListe();
  // The selection one item down or up.
  void DeplacerSelection(bool bas);

  QWidget* Proprietaire() const { return FProprietaire; }
  int32_t DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t nombre) { FDropDownCount = nombre; }
  QRect BoundsRect() const { return FBoundsRect; }
  void SetBoundsRect(const QRect& rectangle);
  QRect ComboRect() const { return FComboRect; }
  void SetComboRect(const QRect& rectangle) { FComboRect = rectangle; }
  int32_t HauteurItem() const { return FHauteurItem; }
  int32_t TopIndex() const;
  // The item under the pointer (-1: none), framed in the highlight colour.
  int32_t ItemSurvole() const { return FSurvole; }
  // The canvas of the item being drawn, else one for measuring.
  TCanvas* Canvas();

  std::function<void()> OnCloseAccept;
  std::function<void()> OnHide;
  std::function<void(int32_t index, const QRect& rect, uint32_t state)> OnDrawItem;

  static constexpr int32_t kDropDownCount = 8;

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void keyReleaseEvent(QKeyEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

 private:
  friend class TDelegueListeDeroulante;
  int32_t LargeurPour(const QStringList& textes) const;
  QPointer<QWidget> FProprietaire;
  QRect FBoundsRect;
  QRect FComboRect;
  bool FPressionNonClient = false;
  int32_t FDropDownCount = kDropDownCount;
  int32_t FHauteurItem = 16;
  int32_t FSurvole = -1;
  uint32_t FOuverture = 0;
  TCanvas* FCanvasDessin = nullptr;
  std::unique_ptr<QImage> FSurfaceMesure;
  std::unique_ptr<TCanvas> FCanvasMesure;
};

// The drawing toolkit's abstract drop-down list over a TAutoCloseListBox.
class TAutoCloseListBoxAbstractLinker : public TAbstractAutoCloseListBox {
 public:
  // CreateControl: the list owned by and parented to the control.
  explicit TAutoCloseListBoxAbstractLinker(QWidget* proprietaire);
  ~TAutoCloseListBoxAbstractLinker() override;
  TAutoCloseListBox* ListBox() const { return FListe.data(); }

  std::function<void()> GetOnCloseAccept() const override { return FListe->OnCloseAccept; }
  void SetOnCloseAccept(std::function<void()> evenement) override { FListe->OnCloseAccept = std::move(evenement); }
  std::function<void()> GetOnHide() const override { return FListe->OnHide; }
  void SetOnHide(std::function<void()> evenement) override { FListe->OnHide = std::move(evenement); }
  TDrawItemEvent GetOnDrawItem() const override { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent evenement) override;
  int32_t GetItemIndex() const override { return FListe->ItemIndex(); }
  void SetItemIndex(int32_t index) override { FListe->SetItemIndex(index); }
  QFont GetFont() const override { return FListe->font(); }
  TCanvas* GetCanvas() override { return FListe->Canvas(); }
  int32_t GetDropDownCount() const override { return FListe->DropDownCount(); }
  void SetDropDownCount(int32_t nombre) override { FListe->SetDropDownCount(nombre); }
  QRect GetBoundsRect() const override { return FListe->BoundsRect(); }
  void SetBoundsRect(const QRect& rectangle) override { FListe->SetBoundsRect(rectangle); }
  void SetComboRect(const QRect& rectangle) override { FListe->SetComboRect(rectangle); }
  void Hide() override { FListe->Hide(); }
  void DropDown(const QPoint& pos, const QStringList& items, int32_t refWidth, int32_t refHeight,
                int32_t itemIndex) override {
    FListe->DropDown(pos, items, refWidth, refHeight, itemIndex);
  }

 private:
  QPointer<TAutoCloseListBox> FListe;
  TDrawItemEvent FOnDrawItem;
};

}  // namespace orvane
