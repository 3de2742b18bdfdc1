// The frames: the reusable containers that every page, banner and
// embedded editor of the console stands on. TOvCustomFrame paints an
// optional caption inside itself, fills its own background in the panels'
// colour, tells its owner once after a run of resizes (OnPostResize) and
// shows a scroll bar exactly when it is smaller than that bar's range.
// TOvFrame is the plain one; TOvSkinFrame adds a skin holder (ISkinnable,
// without reference counting) and the life-cycle events.
//
// A frame is built by code: its constructor, then the descendants'
// constructors (the frame's "description"), then TerminerCreation, the end
// of building, which the creation functions call (else the first show or
// polish does):
//
//   auto* page = TOvSkinFrame::Construire<TMaPage>(parent);                      // OnCreate has run
//   auto* banniere = TOvSkinFrame::CreateAvecSkinData<TBanniere>(parent, skin->GetSkinData(0));
//   page->Liberer();                                                        // OnDestroy first
//
// While building, no post-resize notice starts. Main thread only.
#pragma once

#include "application/skin/gestion_skin.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/bases/avis_post_resize.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/skinnable.h"

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

class QScrollBar;

namespace orvane {

class TOvCustomFrame : public QFrame {
 public:
  explicit TOvCustomFrame(QWidget* proprietaire = nullptr);
  ~TOvCustomFrame() override;

  // The caption painted inside the frame (empty: none). The writers
  // invalidate even when the value is unchanged.
  const QString& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(const QString& texte);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat format);
  // 0 left, 1 right, 2 centred (the default).
  int32_t ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(int32_t alignement);
  // 0 top, 1 bottom, 2 centred (the default).
  int32_t ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(int32_t alignement);
  // Where the caption was last painted; empty while there is none.
  QRect RectangleCaption() const { return FRectangleCaption; }

  // The frame's own background.
  TColor Color() const { return FColor; }
  void SetColor(TColor couleur);

  // Fired once after a run of size changes (the frame as sender).
  TNotifyEvent OnPostResize;
  bool PostResizeEnAttente() const { return FAvisPostResize.EnAttente(); }

  // Scroll bars: a bar shows exactly when the frame is smaller than its
  // range. With AutoScroll (the default) the ranges follow the far edges
  // of the children without alignment; setting a range ends AutoScroll.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool autoScroll);
  int32_t RangeHorizontal() const { return FRangeH; }
  int32_t RangeVertical() const { return FRangeV; }
  void SetRangeHorizontal(int32_t range);
  void SetRangeVertical(int32_t range);
  bool BarreHorizontaleVisible() const;
  bool BarreVerticaleVisible() const;
  QScrollBar* BarreHorizontale() const { return FBarreH; }
  QScrollBar* BarreVerticale() const { return FBarreV; }

  // True from the constructor to the end of building.
  bool EnConstruction() const { return FEnConstruction; }
  // The end of building: Loaded (once). The creation functions call it.
  void TerminerCreation();

 protected:
  // Fires OnPostResize.
  virtual void DoPostResize();
  // Paints the caption (DessinerShowCaption) and remembers its rectangle.
  virtual void PeindreCaption(TCanvas canvas);
  // Run once at the end of building.
  virtual void Loaded() {}
  // The end of building; TOvSkinFrame adds its steps after Loaded.
  virtual void FinConstruction() { Loaded(); }

  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  QScrollBar* Barre(Qt::Orientation orientation);
  void MettreAJourBarres();
  void DefilerContenu(Qt::Orientation orientation, int32_t valeur);

  QString FShowCaption;
  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  int32_t FShowCaptionHAlign = kAlignementCentre;
  int32_t FShowCaptionVAlign = kAlignementCentre;
  QRect FRectangleCaption;
  TColor FColor;
  TAvisPostResize FAvisPostResize;
  bool FEnConstruction = true;
  // The size of a resize made while building and not yet delivered (Qt
  // delivers a hidden widget's resize when it shows): it starts no notice.
  std::optional<QSize> FTailleConstruction;
  bool FAutoScroll = true;
  bool FMiseAJourBarres = false;
  int32_t FRangeH = 0;
  int32_t FRangeV = 0;
  QScrollBar* FBarreH = nullptr;
  QScrollBar* FBarreV = nullptr;
  QPoint FDefilement;  // how far the content is scrolled
};

class TOvFrame : public TOvCustomFrame {
 public:
  using TOvCustomFrame::TOvCustomFrame;
};

// A method without parameters: the life-cycle events of a skinned frame.
using TFrameEvent = std::function<void()>;

// The skinned frame: base of pages, banners and list frames. Without skin
// data of its own it takes that of its nearest skinned ancestor the first
// time it gets a parent outside building.
class TOvSkinFrame : public TOvFrame, public TDelegationSkinnable {
 public:
  explicit TOvSkinFrame(QWidget* proprietaire = nullptr);
  ~TOvSkinFrame() override;

  // After the whole constructor chain.
  TFrameEvent OnCreate;
  // Before anything of the frame is torn down (Liberer).
  TFrameEvent OnDestroy;
  // At the end of building.
  TFrameEvent OnLoaded;
  // When the frame is shown or hidden.
  TFrameEvent OnShowingChanged;
  // After skin data reached the holder (the holder's sender).
  TNotifyEvent OnPostInitSkinData;

  // Builds a frame of that class, then ends its building: Loaded,
  // Initialiser, OnCreate.
  template <typename T, typename... Arguments>
  static T* Construire(QWidget* proprietaire, Arguments&&... arguments) {
    return CreateAvecSkinData<T>(proprietaire, nullptr, std::forward<Arguments>(arguments)...);
  }
  // The same, the skin data attached before Initialiser (so an
  // OnPostInitSkinData wired by the constructors runs during creation).
  template <typename T, typename... Arguments>
  static T* CreateAvecSkinData(QWidget* proprietaire, TOvSkinData* skinData, Arguments&&... arguments) {
    auto* frame = new T(proprietaire, std::forward<Arguments>(arguments)...);
    frame->FSkinDataCreation = skinData;
    frame->TerminerCreation();
    return frame;
  }
  // Fires OnDestroy, then deletes the frame.
  void Liberer();

  int32_t QueryInterface(const TGUID& iid, void** objet) override;

 protected:
  // Called at the end of creation, after the skin data of CreateAvecSkinData.
  virtual void Initialiser() {}
  // Fires OnShowingChanged.
  virtual void DoShowingChanged();
  void Loaded() override;
  void FinConstruction() override;
  bool event(QEvent* evenement) override;

 private:
  void DeclencherOnDestroy();

  TOvSkinData* FSkinDataCreation = nullptr;
  bool FDestroyDeclenche = false;
};

}  // namespace orvane
