// The skinned panel: the container on which the console's drawn parts are
// built (title panel, calendars, drop-downs, list panels, border panels).
// It has no bevel nor border and, by default, no background of its own
// (ParentColor); it keeps a caption apart from any window text and paints
// it only with ShowCaption on; it owns a skin holder (ISkinnable) and an
// enabled-state propagator (ITransmetteurActivable, used with
// GestionActivation); it tells OnPreResize at each size change and
// OnPostResize once after a run of them; it accepts local files dragged
// onto it once a file-drag handler is set, veiling the drop area in green
// (accepted) or red (refused); it answers the control-tree spy (IInfoDebug,
// ICommandesDebug). None of its interfaces counts references: its parent
// owns it.
//
//   auto* zone = new TOvSkinPanel(fiche);
//   zone->SetOnFileDrop([](QObject*, TShiftState, QPoint, TDragCursor&) { ...; return true; });
//   QStringList fichiers = zone->FichiersDeposes();
//
// Main thread only.
#pragma once

#include "ui/drawing/aides_affichage.h"
#include "ui/drawing/bases/avis_post_resize.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/skinnable.h"

#include <QFont>
#include <QFrame>
#include <QStringList>

#include <cstdint>
#include <functional>

class QDropEvent;
class QMimeData;

namespace orvane {

// Keys and mouse buttons held (a set: the values are bits).
enum TShiftStateBit : uint16_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = uint16_t;
TShiftState ShiftStateDe(Qt::KeyboardModifiers touches, Qt::MouseButtons boutons);

// The drop effects a file drag may take.
enum TDragCursor : uint8_t { dcCopy, dcLink, dcMove };
Qt::DropAction ActionDepot(TDragCursor curseur);

// The existing local files named by dragged data (its URLs); nothing else
// of the data is read.
QStringList FichiersExistantsDe(const QMimeData* donnees);

class TOvCustomSkinPanel : public QFrame,
                           public TDelegationSkinnable,
                           public ITransmetteurActivable,
                           public IInfoDebug,
                           public ICommandesDebug {
 public:
  using TFileDragAction =
      std::function<bool(QObject* sender, TShiftState shiftState, QPoint mousePos, TDragCursor& cursor)>;
  using TFileDragOver = TFileDragAction;
  using TFileDragLeave = std::function<bool(QObject* sender)>;
  using TFileCustomDrag = std::function<void(QObject* sender, QPoint mousePos, QRect& dragRect)>;

  explicit TOvCustomSkinPanel(QWidget* proprietaire = nullptr);
  ~TOvCustomSkinPanel() override;

  // Kept apart from the window text; a value equal to the panel's
  // non-empty name is ignored.
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& caption);
  // pcfCustomized once the font is set by code.
  TypePCaptionFormat CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(TypePCaptionFormat format);
  // The caption is painted only with ShowCaption on (off at creation).
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool afficher);
  // 0 left, 1 right, 2 centred (both 2 by default).
  int32_t Alignment() const { return FAlignment; }
  void SetAlignment(int32_t alignement);
  int32_t VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(int32_t alignement);
  // Where the caption was last painted; empty while none is.
  QRect RectangleCaption() const { return FRectangleCaption; }

  // The background: with ParentColor (the default) the parent's, painted
  // by the parent; else the panel's own.
  TColor Color() const;
  void SetColor(TColor couleur);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool parentColor);

  // When on, a change of the enabled state reaches every descendant.
  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool gestion) { FGestionActivation = gestion; }
  TNotifyEvent SurActivation() const { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(const TNotifyEvent& evenement) { FTransmetteur.SetSurActivationB(evenement); }

  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  TNotifyEvent OnPostInitSkinData;
  // After the panel's own painting (the panel as sender).
  TNotifyEvent OnPaint;
  bool PostResizeEnAttente() const { return FAvisPostResize.EnAttente(); }

  // File drag handlers; setting one makes the panel accept drops.
  void SetOnFileDragEnter(TFileDragAction handler);
  void SetOnFileDrop(TFileDragAction handler);
  void SetOnFileDragOver(TFileDragOver handler);
  void SetOnFileDragLeave(TFileDragLeave handler);
  void SetOnFileCustomDrag(TFileCustomDrag handler);
  // The existing files of the last drag entered or dropped.
  const QStringList& FichiersDeposes() const { return FFichiers; }
  // The veiled rectangle (empty when none) and whether it shows acceptance.
  QRect RectangleVoile() const { return FRectVoile; }
  bool VoileAccepte() const { return FVoileAccepte; }

  // ITransmetteurActivable
  TNotifyEvent GetSurActivationB() override { return SurActivation(); }
  void SetSurActivationB(const TNotifyEvent& evenement) override { SetSurActivation(evenement); }
  void MAJActivationDesDescandants(bool activation) override { FTransmetteur.MAJActivationDesDescandants(activation); }

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Operations introduced, in their order.
  virtual bool DoFileDragEnter(TShiftState etat, QPoint point, TDragCursor& curseur);
  virtual bool DoFileDrop(TShiftState etat, QPoint point, TDragCursor& curseur);
  // The default-feedback flag (true on entry) is for descendants.
  virtual bool DoFileDragOver(TShiftState etat, QPoint point, TDragCursor& curseur, bool& retourDefaut);
  virtual bool DoFileDragLeave();
  virtual void DoPostInitSkinData(QObject* sender);
  std::unique_ptr<TypeDicoDebug> GetInfosDebug() override;
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  virtual void DoPreResize();
  virtual void DoPostResize();
  // Once, when the panel is first polished (its window created).
  virtual void ApresCreateWnd() {}

 protected:
  bool event(QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void dragEnterEvent(QDragEnterEvent* evenement) override;
  void dragMoveEvent(QDragMoveEvent* evenement) override;
  void dragLeaveEvent(QDragLeaveEvent* evenement) override;
  void dropEvent(QDropEvent* evenement) override;

 private:
  void MettreAJourDepot();
  void RetirerVoile();

  TOvTransmetteurActivation FTransmetteur;
  bool FGestionActivation = false;
  QString FCaption;
  TypePCaptionFormat FCaptionFormat = pcfDefault;
  bool FShowCaption = false;
  int32_t FAlignment = kAlignementCentre;
  int32_t FVerticalAlignment = kAlignementCentre;
  QRect FRectangleCaption;
  TColor FColor;
  bool FParentColor = true;
  bool FFenetreCreee = false;
  QFont FPoliceCanvas;
  TAvisPostResize FAvisPostResize;
  QRect FRectVoile;
  bool FVoileAccepte = false;
  bool FAcceptation = false;
  QStringList FFichiers;
  TFileDragAction FOnFileDragEnter;
  TFileDragAction FOnFileDrop;
  TFileDragOver FOnFileDragOver;
  TFileDragLeave FOnFileDragLeave;
  TFileCustomDrag FOnFileCustomDrag;
};

class TOvSkinPanel : public TOvCustomSkinPanel {
 public:
  using TOvCustomSkinPanel::TOvCustomSkinPanel;
};

}  // namespace orvane
