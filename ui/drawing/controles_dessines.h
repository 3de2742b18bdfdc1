// The drawn controls of the toolkit: the drawing zone, a widget painted by
// its owner into an off-screen picture (kept at the screen's pixel ratio)
// with an overlay drawn over it; the abstract self-closing drop-down list
// that the combo boxes implement; and the windowless drawn controls (see
// below), painted by their host and fed by its mouse.
//
//   zone->OnCustomDraw = [](TOvDrawingZone*, TCanvas c) { ... };       // into the buffer
//   zone->SetOverlay([](TCanvas c) { c.Rectangle(survol); });         // over it
//   zone->FlushBuffer();                                              // the overlay goes
//
// Main thread only.
#pragma once

#include "ui/drawing/bases/action_cmd.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/fonds_etats.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"

#include "application/skin/couleur.h"
#include "foundation/base/objet_interfacable.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFont;

namespace orvane {

// The contexts a drawing zone paints in.
enum TDrawContext : uint8_t { dcSelected = 1, dcDrag = 2, dcPrint = 4, dcRollOver = 8 };
using TDrawContexts = uint8_t;

class TOvDrawingZone;
using TOvCustomDrawEvent = std::function<void(TOvDrawingZone* sender, TCanvas cnvs, TDrawContexts drawContexts)>;

// A control whose whole content is painted by code into a buffer (at the
// screen's pixel ratio), painted again only when invalidated (a change of
// visibility, font, colour or size) or on Repeindre, and copied to the
// screen at every paint. An external canvas, when set, takes the drawing
// instead. An overlay may be drawn over the buffer until FlushBuffer.
class TOvCustomDrawingZone : public QWidget {
 public:
  // 65 x 17, the skin's default font, buffered.
  explicit TOvCustomDrawingZone(QWidget* parent = nullptr);
  // The background: the control's font, its colour filled over the drawing canvas.
  virtual void PeindreFond();
  // Paints the content on the drawing canvas; the buffer is then valid.
  virtual void RedessinerTampon();
  // With roll-over, the dcRollOver context on entering and off on leaving.
  virtual void SurEntreeSouris();
  virtual void SurSortieSouris();

  // The external canvas when set, else the buffer's when buffered, else the
  // control's own (in its paint event). Null when none can be had.
  TCanvas* GetDrawCanvas();
  void SetCanvasExterne(TCanvas* canvas) { FCanvasExterne = canvas; }
  // Shows the buffer alone again: what was drawn over it goes.
  void FlushBuffer();
  void SetBuffered(bool buffered);
  bool Buffered() const { return FBuffered; }
  // The buffer's size when buffered, else the control's.
  int32_t LargeurTampon() const;
  int32_t HauteurTampon() const;
  // Each side kept within 0..65535; not buffered, the control takes the size.
  void SetTailleTampon(int32_t largeur, int32_t hauteur);
  // The buffer grows (or shrinks, never below 0) by dx and dy, its content
  // kept and only the new strips filled with the drawing canvas's brush.
  void AgrandirTampon(int32_t dx, int32_t dy);
  // When visible, the content painted again at once, then shown; else at the next paint.
  void Repeindre();
  // The content painted with dcDrag, for a drag image; the buffer then holds it without.
  QImage ImageGlisser();
  void SetRollOver(bool rollOver) { FRollOver = rollOver; }
  TDrawContexts DrawContexts() const { return FContextes; }
  void SetDrawContexts(TDrawContexts contextes) { FContextes = contextes; }
  bool BufferValide() const { return FBufferValide; }
  // Drawn over the buffer at each paint, until FlushBuffer.
  void SetOverlay(std::function<void(TCanvas canvas)> overlay);
  bool AOverlay() const { return static_cast<bool>(FOverlay); }
  const QImage& Buffer() const { return FBuffer; }
  // The hint at a point: starts as the control's tooltip, may be changed.
  std::function<void(TOvCustomDrawingZone* sender, int32_t x, int32_t y, QString& texte)> OnHint;
  std::function<void(QMouseEvent* evenement)> OnMouseUp;
  std::function<void(QMouseEvent* evenement)> OnMouseMove;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;

 private:
  // The buffer at that logical size (at the screen's ratio), its canvas made again.
  void DimensionnerTampon(int32_t largeur, int32_t hauteur, bool garderContenu);
  bool FBuffered = true;
  bool FBufferValide = false;
  bool FRollOver = false;
  TDrawContexts FContextes = 0;
  int32_t FLargeurTampon = 0;
  int32_t FHauteurTampon = 0;
  QImage FBuffer;
  std::optional<TCanvas> FCanvasTampon;
  TCanvas* FCanvasControle = nullptr;
  TCanvas* FCanvasExterne = nullptr;
  std::function<void(TCanvas)> FOverlay;
};

class TOvDrawingZone : public TOvCustomDrawingZone {
 public:
  using TOvCustomDrawingZone::TOvCustomDrawingZone;
  // Paints the zone on its drawing canvas, in its contexts.
  TOvCustomDrawEvent OnCustomDraw;
  // The inherited step, the background again, then OnCustomDraw.
  void RedessinerTampon() override;
};

// The drop-down list that closes itself: every accessor and operation is
// abstract, in this order.
class TAbstractAutoCloseListBox {
 public:
  using TDrawItemEvent =
      std::function<void(TAbstractAutoCloseListBox* sender, int32_t index, const QRect& rect, uint32_t state)>;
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
  virtual void DropDown(const QPoint& pos, const QStringList& items, int32_t refWidth, int32_t refHeight,
                        int32_t itemIndex) = 0;
};

// --- Windowless drawn controls
//
// A drawn control has no window: its host (a list, a rich edit's border)
// paints it on its own canvases and feeds it the mouse. The host owns its
// controls (a list of unique_ptr in creation order); interface references
// only count and never free one. The host's contract:
// - it gives every control its canvases (SetCanvases: its bitmap's, and
//   the second one on which the hot look goes straight to the screen), its
//   client origin on screen (SetHostOrigin) before each repaint, and may
//   install the hooks below;
// - it places a control (SetWidth, SetHeight, SetVisible(true),
//   SetPosition), which paints it into the bitmap;
// - on a mouse move it finds, in creation order, the first visible and
//   enabled control containing the point: a new one becomes hot
//   (SetMouseOver(true): PaintContent alone on the second canvas), the
//   previous one goes back to normal by the host copying its bitmap again;
//   then MouseMove, and the host's cursor becomes GetCursorAt;
// - any button down: MouseDownElsewhere of every control (unless the host
//   is sizing or moving); then, left button down on a control: MouseDown;
//   left button up: Click on the control under the point, then Release of
//   every control;
// - its hint is GetHintAt of the control under the mouse.
//
//   auto bouton = std::make_unique<TDrawButton>(hote, &canvasBitmap, &canvasEcran);
//   bouton->SetCaption(u"Valider"_qs);
//   bouton->OnClick = [](TDrawControl*) { ... };
//   bouton->SetBounds(QRect(10, 10, 80, 22));   // placed: painted into the bitmap
//   bouton->SetVisible(true);
//   bouton->SetPosition({10, 10});
//
// Main thread only.

class TDrawControl;
// A drawn control's click, destruction or hook, the control as sender.
using TSurControleDessine = std::function<void(TDrawControl* sender)>;

// What positions, sizes, shows or queries a drawn control without knowing
// its kind.
class TAbstractDrawControl : public TObjetInterfacable {
 public:
  // Owned by its host's list: no release ever frees it.
  TAbstractDrawControl() : TObjetInterfacable(false) {}
  virtual QPoint GetPosition() const = 0;
  virtual QString GetName() const = 0;
  virtual QString GetCaption() const = 0;
  // As stored, possibly empty.
  virtual QString GetHint() const = 0;
  virtual bool GetEnabled() const = 0;
  virtual bool GetVisible() const = 0;
  // The kinds size themselves (they may measure their captions).
  virtual int32_t GetWidth() = 0;
  virtual int32_t GetHeight() = 0;
  virtual QRect GetBoundsRect() = 0;
  virtual bool GetWithMargin() const = 0;
  virtual void SetWithMargin(bool avecMarge) = 0;
  virtual void SetPosition(const QPoint& position) = 0;
  virtual void SetCaption(const QString& caption) = 0;
  virtual void SetHint(const QString& hint) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetWidth(int32_t largeur) = 0;
  virtual void SetHeight(int32_t hauteur) = 0;
  // Width and height, then SetPosition to the top-left corner.
  virtual void SetBounds(const QRect& rectangle) = 0;
};

// The state, painting and mouse logic that every kind shares.
class TDrawControl : public TAbstractDrawControl, public IActionCmd {
 public:
  // The state flags: hot (the mouse is over it) and second canvas (always
  // painted on the second canvas).
  static constexpr uint8_t kEtatChaud = 2;
  static constexpr uint8_t kEtatSecondCanvas = 4;

  // Invisible and enabled; the character size measured on the normal canvas
  // (else the second one). Canvases and host are not owned.
  explicit TDrawControl(QWidget* hote, TCanvas* normal = nullptr, TCanvas* second = nullptr,
                        bool zoneSecondCanvas = false, int32_t curseur = kCurseurClic);
  // The destroy handler first.
  ~TDrawControl() override;

  // TAbstractDrawControl
  QPoint GetPosition() const override { return FPosition; }
  QString GetName() const override { return FName; }
  QString GetCaption() const override { return FCaption; }
  QString GetHint() const override { return FHint; }
  bool GetEnabled() const override { return FEnabled; }
  bool GetVisible() const override { return FVisible; }
  int32_t GetWidth() override { return FWidth; }
  int32_t GetHeight() override { return FHeight; }
  QRect GetBoundsRect() override { return QRect(FPosition, QSize(GetWidth(), GetHeight())); }
  bool GetWithMargin() const override { return FWithMargin; }
  void SetWithMargin(bool avecMarge) override { FWithMargin = avecMarge; }
  // Unless the can-move hook refuses: moves, takes the background under it
  // as client colour (unless one was given) and, when neither hot nor of
  // the second-canvas zone, paints.
  void SetPosition(const QPoint& position) override;
  // Paints, unless the text is the same.
  void SetCaption(const QString& caption) override;
  void SetHint(const QString& hint) override { FHint = hint; }
  void SetEnabled(bool enabled) override;
  // Clears the hot flag, without painting.
  void SetVisible(bool visible) override;
  void SetWidth(int32_t largeur) override { FWidth = largeur; }
  void SetHeight(int32_t hauteur) override { FHeight = hauteur; }
  void SetBounds(const QRect& rectangle) override;

  // IActionCmd
  void SetOnClick(TSurActionCmd evenement) override;
  void SetShowHint(bool /*montrer*/) override {}
  void SetOnDestroy(TSurActionCmd evenement) override;
  void BeginHighlight() override;
  void EndHighlight() override;
  QRect GetScreenRect() override { return QRect(GetScreenTopLeft(), QSize(GetWidth(), GetHeight())); }
  QPoint GetDropDownPoint() override { return GetScreenTopLeft() + QPoint(0, GetHeight()); }

  // The cursor when enabled, crDefault when disabled.
  virtual int32_t GetCursor() const;
  // The brush colour of GetCanvas, clNone under a clear brush (or without canvas).
  virtual TColor GetBackgroundColor() const;
  // Each kind draws itself here, on GetCanvas.
  virtual void PaintContent() = 0;
  // The bounds in the client colour, or the panel background without one.
  virtual void PaintBackground();
  // Unless invisible or refused by the can-paint hook: the background, then
  // the content on the normal canvas (the hot flag cleared), then the
  // after-paint hook.
  virtual void Paint();
  virtual void MouseDown(int32_t x, int32_t y);
  // Sets the hot flag; the host paints through SetMouseOver.
  virtual void MouseMove(int32_t x, int32_t y);
  // When pressed, Release; answers whether it was pressed.
  virtual bool MouseUp(int32_t x, int32_t y);
  // The hint, else the caption.
  virtual QString GetHintAt(int32_t x, int32_t y);
  virtual int32_t GetCursorAt(int32_t x, int32_t y);
  // When enabled and pressed: the click handler, then MouseUp at the press point.
  virtual void Click();
  // The host's mouse went down, told to every control before the one under
  // the point (if any) gets the press: the hook when installed, else nothing.
  virtual void MouseDownElsewhere() {
    if (OnMouseDownElsewhere) OnMouseDownElsewhere(this);
  }

  // N, or the zoom hook's factor times N, truncated.
  int32_t ScaleSize(int32_t n) const;
  bool ContainsPoint(const QPoint& point);
  // Whether the canvas is the normal one (the host tells its zones by it).
  bool UsesCanvas(const TCanvas* canvas) const { return canvas == FCanvas; }
  // Keeps the character size; when visible sets or clears the hot flag and
  // paints the content alone (no background).
  void SetMouseOver(bool chaud, const QSize& tailleCaractere);
  // Paints as if it stood at that point, then takes its position back.
  void PaintAt(const QPoint& point, bool chaud);
  // The font colour, or the skin's text colour for that state.
  TColor TextColor(bool enabled) const;
  void SetColors(const TCtrlColors& couleurs);
  const TCtrlColors& Colors() const { return FColors; }
  bool CustomBackground() const { return FCustomBackground; }
  // The second canvas while hot or of the second-canvas zone, else the normal one.
  TCanvas* GetCanvas() const;
  // Not pressed, not hot, painted.
  void Release();
  // The font-setup hook, else the skin's default font; then the font, brush
  // and pen colours given.
  void ApplyFont();
  QPoint GetScreenTopLeft() const { return FHostOrigin + FPosition; }
  void SetHostOrigin(const QPoint& origine) { FHostOrigin = origine; }
  // Either may be null.
  void SetCanvases(TCanvas* normal, TCanvas* second);
  void SetBoundsXYWH(int32_t x, int32_t y, int32_t largeur, int32_t hauteur) {
    SetBounds(QRect(x, y, largeur, hauteur));
  }

  void SetName(const QString& nom) { FName = nom; }
  QWidget* Host() const { return FHost; }
  bool Hot() const { return (FEtats & kEtatChaud) != 0; }
  bool SecondCanvasZone() const { return (FEtats & kEtatSecondCanvas) != 0; }
  bool Pressed() const { return FPressed; }
  QPoint PressPoint() const { return FPressPoint; }
  bool Highlighted() const { return FHighlighted; }
  QSize CharSize() const { return FCharSize; }
  int32_t Cursor() const { return FCursor; }

  // The click handler, and the hooks the host may install.
  TSurControleDessine OnClick;
  std::function<bool(TDrawControl* sender)> OnCanPaint;
  std::function<bool(TDrawControl* sender)> OnCanMove;
  TSurControleDessine OnAfterPaint;
  std::function<double(TDrawControl* sender)> OnZoomFactor;
  TSurControleDessine OnFontSetup;
  TSurControleDessine OnDestroy;
  TSurControleDessine OnMouseDownElsewhere;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  void SetChaud(bool chaud);
  // The text's extent in the font ApplyFont gives (the default font without
  // canvas), bold or not, and that font's size; the canvas is left as it was.
  QSize MesurerTexte(const QString& texte, bool gras, int32_t* taillePolice = nullptr);
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  QSize FCharSize;

 private:
  TCanvas* FCanvas;
  TCanvas* FSecondCanvas;
  uint8_t FEtats = 0;
  QPoint FPosition;
  QPoint FHostOrigin;
  bool FWithMargin = false;
  QString FCaption;
  QString FName;
  QString FHint;
  bool FEnabled = true;
  bool FVisible = false;
  QWidget* FHost;
  TCtrlColors FColors{clNone, clNone, clNone};
  bool FCustomBackground = false;
  int32_t FCursor;
  bool FPressed = false;
  QPoint FPressPoint{-1, -1};
  bool FHighlighted = false;
};

// A picture (a PNG resource) or an icon-font glyph, with a second glyph.
class TDrawPictoClass : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  // Height, and width (0: the height); then Paint.
  void SetTaille(int32_t hauteur, int32_t largeur);
  void SetGlyph(TypeCodeChar code, int32_t hauteur, int32_t largeur = 0);
  void SetInfoChar(const TypeInfoChar& info, int32_t hauteur, int32_t largeur = 0);
  void SetInfoChars(const TypeInfoChar& info, const TypeInfoChar& infoSecond, int32_t hauteur, int32_t largeur = 0);
  // The PNG resource at 96 DPI, the glyphs reset; a picture that cannot be
  // loaded is the 16-pixel placeholder strip.
  void LoadFromResourceName(const QString& nom);
  const TOvPngImage* Picture() const { return FPicture.get(); }
  const TypeInfoChar& Glyph() const { return FGlyph; }
  const TypeInfoChar& SecondGlyph() const { return FSecondGlyph; }

 protected:
  std::unique_ptr<TOvPngImage> FPicture;
  TypeInfoChar FGlyph;
  TypeInfoChar FSecondGlyph;
};

// The picture at its natural size, else the glyph centred.
class TDrawImage : public TDrawPictoClass {
 public:
  using TDrawPictoClass::TDrawPictoClass;
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  void PaintContent() override;
};

// A button: a face in one of six states, a picture (a strip of six states),
// a glyph or three dots, and a caption.
class TDrawButton : public TDrawPictoClass {
 public:
  using TDrawPictoClass::TDrawPictoClass;
  // From the picture strip (six states side by side), else as stored.
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  // A caption gives the button its frame for good.
  void SetCaption(const QString& caption) override;
  void PaintContent() override;
  // The click, then the attached menu at the button's top-right corner.
  void Click() override;
  // Pops the attached menu up at that screen point: nothing here.
  virtual void ShowMenu(int32_t x, int32_t y);
  // The face's state (EnumFBITypeImage).
  EnumFBITypeImage EtatVisuel() const;
  // Max(2, the picture margin scaled).
  int32_t MargeEffective() const;

  bool Down() const { return FDown; }
  void SetDown(bool down);
  bool WithFrame() const { return FWithFrame; }
  void SetWithFrame(bool cadre) { FWithFrame = cadre; }
  QObject* Menu() const { return FMenu; }
  void SetMenu(QObject* menu) { FMenu = menu; }
  int32_t PictureMargin() const { return FPictureMargin; }
  void SetPictureMargin(int32_t marge) { FPictureMargin = marge; }
  bool ThreeDots() const { return FThreeDots; }
  void SetThreeDots(bool troisPoints) { FThreeDots = troisPoints; }
  // The rectangles of the last paint: caption and picture (tests and hosts).
  QRect RectTexte() const { return FRectTexte; }
  QRect RectImage() const { return FRectImage; }
  // The text options of the last caption (odtSansEllipse when it fitted).
  TypeOptionsDessinTexte OptionsTexte() const { return FOptionsTexte; }

 private:
  bool FDown = false;
  bool FWithFrame = false;
  TGraphicsEtats FStates;
  QObject* FMenu = nullptr;
  int32_t FPictureMargin = 2;
  bool FThreeDots = false;
  QRect FRectTexte;
  QRect FRectImage;
  TypeOptionsDessinTexte FOptionsTexte = 0;
};

// An invisible zone that answers clicks.
class TTransparentZoneClick : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  void Paint() override {}
  void PaintContent() override {}
  // Visible, that size, then SetPosition.
  void SetZone(int32_t x, int32_t y, int32_t largeur, int32_t hauteur);
  void SetZoneRect(const QRect& rectangle) {
    SetZone(rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height());
  }
};

// A check box or radio button with its caption at its right.
class TDrawCBRB : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  // The stored width when above 0, else the box and, with a caption, one
  // more box and the caption.
  int32_t GetWidth() override;
  // The box's side.
  int32_t GetHeight() override = 0;
  // The box; then, unless hot, the caption.
  void PaintContent() override;
  virtual void PaintBox(const QRect& rectangle, const TypeEtatDessinCase& etat) = 0;
  // Stores and paints.
  virtual void SetChecked(bool coche);
  bool Checked() const { return FChecked; }

 protected:
  bool FChecked = false;

 private:
  QSize FCaptionExtent;
  int32_t FTailleMesure = 0;
  QString FTexteMesure;
};

class TDrawCheckbox : public TDrawCBRB {
 public:
  using TDrawCBRB::TDrawCBRB;
  int32_t GetHeight() override;
  void PaintBox(const QRect& rectangle, const TypeEtatDessinCase& etat) override;
  // A press then a release on it toggles it.
  void Click() override;
};

class TDrawRadioButton : public TDrawCBRB {
 public:
  using TDrawCBRB::TDrawCBRB;
  int32_t GetHeight() override;
  void PaintBox(const QRect& rectangle, const TypeEtatDessinCase& etat) override;
  // A press then a release on it checks it.
  void Click() override;
  // Stores; the group handler when installed (the host unchecks the others
  // of the group), else Paint.
  void SetChecked(bool coche) override;
  // Stores the group, then the group rule at once.
  void SetGroupe(int32_t groupe);
  int32_t Groupe() const { return FGroupe; }
  TSurControleDessine OnGroupe;

 private:
  int32_t FGroupe = 0;
};

// A toggle switch between two captions: the first, at its left, bold while
// off; the second, at its right, bold while on.
class TDrawToggleSwitch : public TDrawControl {
 public:
  using TDrawControl::TDrawControl;
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  void PaintContent() override;
  // The hint, else the caption under the point, else nothing.
  QString GetHintAt(int32_t x, int32_t y) override;
  void Click() override;
  void SetChecked(bool coche);
  bool Checked() const { return FChecked; }
  void SetCaptions(const QString& premier, const QString& second);
  const QString& PremierLibelle() const { return FLibelles[0]; }
  const QString& SecondLibelle() const { return FLibelles[1]; }
  // The captions' hit zones of the last normal paint.
  QRect ZoneGauche() const { return FZones[0]; }
  QRect ZoneDroite() const { return FZones[1]; }
  // The switch drawn at the last paint (empty when it did not fit).
  QRect RectInterrupteur() const { return FRectInterrupteur; }

 private:
  // The captions' widths, plain and bold, measured again when the font size changes.
  void Mesurer();
  bool FChecked = false;
  std::array<QString, 2> FLibelles;
  std::array<int32_t, 2> FLargeurs{};
  std::array<int32_t, 2> FLargeursGras{};
  int32_t FTailleMesure = -1;
  std::array<QRect, 2> FZones;
  QRect FRectInterrupteur;
};

// A drop-down choice among items; its list is the host's, shared.
class TDrawCombobox : public TDrawControl {
 public:
  using TSurChangement = std::function<void(TDrawCombobox* sender, int32_t index)>;
  using TPeintreElement = std::function<void(TDrawCombobox* sender, bool dansListe, TCanvas& canvas, int32_t index,
                                             const QRect& rectangle)>;
  using TPositionListe = std::function<void(TDrawCombobox* sender, QPoint& position)>;

  using TDrawControl::TDrawControl;
  // An open list goes with the combo box that opened it.
  ~TDrawCombobox() override;
  // The stored width, else eight characters.
  int32_t GetWidth() override;
  int32_t GetHeight() override;
  void PaintContent() override;
  // A press on an open combo box closes its list.
  void MouseDown(int32_t x, int32_t y) override;
  // After a press: the list drops down. The click handler is never called.
  void Click() override;
  // The hint, else the item shown.
  QString GetHintAt(int32_t x, int32_t y) override;
  // The selected item's text; empty outside the items.
  QString GetItemText() const;
  void DropDown();

  QStringList& Items() { return FItems; }
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t index) { FItemIndex = index; }
  bool Dropped() const { return FDropped; }
  TAbstractAutoCloseListBox* DropDownList() const { return FListe; }
  void SetDropDownList(TAbstractAutoCloseListBox* liste) { FListe = liste; }
  TSurChangement OnChange;
  TPeintreElement OnDrawItem;
  TPositionListe OnDropDownPosition;

 private:
  int32_t FItemIndex = 0;
  QStringList FItems;
  TAbstractAutoCloseListBox* FListe = nullptr;
  bool FDropped = false;
  // The list's handlers hold it weakly: a combo box freed meanwhile is not reached.
  std::shared_ptr<TDrawCombobox*> FJeton = std::make_shared<TDrawCombobox*>(this);
};

// A row of equal buttons that check by a selection mode; acts on button down.
class TDrawGroupButtons : public TDrawControl {
 public:
  enum TGroupButtonColor : uint8_t {
    clrRed,
    clrLightRed,
    clrOrange,
    clrLightOrange,
    clrGreen,
    clrLightGreen,
    clrBlue,
    clrLightBlue,
    clrGray
  };
  struct TGroupButton {
    QString FCaption;
    QString FHint;
    TGroupButtonColor FActiveClr = clrBlue;
    bool FEnabled = true;
    QRect FRect;
    bool FChecked = false;
  };
  using TSurBouton = std::function<void(TDrawGroupButtons* sender, int32_t bouton)>;

  using TDrawControl::TDrawControl;
  void AddButton(const QString& caption, const QString& hint, TGroupButtonColor couleur, bool enabled = true);
  // The buttons side by side in the width; none without buttons.
  void Disposer();
  void PaintBackground() override;
  void PaintContent() override;
  void MouseDown(int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  int32_t GetCursorAt(int32_t x, int32_t y) override;
  QString GetHintAt(int32_t x, int32_t y) override;
  // False for a number out of range.
  bool GetChecked(int32_t bouton) const;
  // Modes 0 and 1 uncheck the others first, mode 1 always checks.
  void SetChecked(int32_t bouton, bool coche);
  // The first button containing the point, -1 when none.
  int32_t ButtonAt(int32_t x, int32_t y) const;
  TColor ButtonColor(int32_t bouton) const;
  // 0: at most one checked, a click toggles; 1: exactly the clicked one; 2: each on its own.
  uint8_t SelectionMode() const { return FMode; }
  void SetSelectionMode(uint8_t mode) { FMode = mode; }
  std::vector<TGroupButton>& Buttons() { return FButtons; }
  int32_t HotButton() const { return FHotButton; }
  TSurBouton OnButtonClick;

 private:
  std::vector<TGroupButton> FButtons;
  int32_t FHotButton = -1;
  uint8_t FMode = 0;
};

}  // namespace orvane
