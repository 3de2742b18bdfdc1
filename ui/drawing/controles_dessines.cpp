/*
 * Draws small controls such as buttons, check boxes, switches, combo boxes and button groups
 * straight onto canvases, and supplies a QWidget whose drawing can go through an image buffer. In
 * the widget, paintEvent is the centre: it refreshes the buffer when its validity flag is down,
 * copies it to the screen and adds the overlay last. The drawn controls share one cycle: Paint
 * fills the background, then SetMouseOver chooses the hover state and calls PaintContent. That
 * hover state also selects the canvas, so one painting method serves both the normal and the
 * second canvas. A mouse press is kept from MouseDown until Click or MouseUp releases it, and the
 * Click overrides depend on that order.
 */
#include "ui/drawing/controles_dessines.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

// --- TOvCustomDrawingZone

namespace {

// Limit for each side in logical units, applied before the device pixel ratio; at ratio 2 the
// image itself can therefore be twice as wide.
constexpr int32_t kCoteMaxTampon = 65535;

}  // namespace

TOvCustomDrawingZone::TOvCustomDrawingZone(QWidget* parent) : QWidget(parent) {
  // Qt no longer erases the widget before paintEvent, so each redraw has to cover the whole
  // surface itself; PeindreFond does that first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends move events only while a button is held, and OnMouseMove would miss
  // plain hovering.
  setMouseTracking(true);
  AppliquerPoliceParDefaut(this);
  resize(65, 17);
}

// An external canvas wins over everything. Unbuffered drawing uses the widget's canvas, which
// paintEvent sets and then resets to null. Buffered drawing opens a painter on the image at first
// use and keeps it open. The result is null when there is nothing to draw on, so callers must test
// it.
TCanvas* TOvCustomDrawingZone::GetDrawCanvas() {
  if (FCanvasExterne) return FCanvasExterne;
  if (!FBuffered) return FCanvasControle;
  if (!FCanvasTampon && !FBuffer.isNull()) FCanvasTampon.emplace(&FBuffer);
  return FCanvasTampon ? &*FCanvasTampon : nullptr;
}

void TOvCustomDrawingZone::PeindreFond() {
  TCanvas* canvas = GetDrawCanvas();
  if (!canvas) return;
  canvas->SetFont(font());
  canvas->SetBrushColor(palette().color(QPalette::Window));
  canvas->FillRect(QRect(0, 0, LargeurTampon(), HauteurTampon()));
}

// The background comes first because it leaves the window colour in the canvas brush, and
// AgrandirTampon reuses that brush for newly added strips. In unbuffered mode the size call asks
// the widget for the size it already has, which changes nothing.
void TOvCustomDrawingZone::RedessinerTampon() {
  FBufferValide = true;
  PeindreFond();
  SetTailleTampon(width(), height());
}

void TOvDrawingZone::RedessinerTampon() {
  TOvCustomDrawingZone::RedessinerTampon();
  // The canvas is fetched only after the base call, which may have resized the buffer and closed
  // the painter that was open on it.
  TCanvas* canvas = GetDrawCanvas();
  if (!canvas) return;
  canvas->SetBrushStyle(bsSolid);
  canvas->SetFont(font());
  canvas->SetBrushColor(palette().color(QPalette::Window));
  canvas->FillRect(QRect(0, 0, LargeurTampon(), HauteurTampon()));
  if (OnCustomDraw) OnCustomDraw(this, *canvas, DrawContexts());
}

void TOvCustomDrawingZone::SurEntreeSouris() {
  if (!FRollOver) return;
  // The flag is set before the redraw so that OnCustomDraw already sees dcRollOver in the contexts
  // it receives.
  FContextes |= dcRollOver;
  Repeindre();
}

void TOvCustomDrawingZone::SurSortieSouris() {
  if (!FRollOver) return;
  // The cast is needed because ~ works on a promoted integer, wider than the flag type.
  FContextes &= static_cast<TDrawContexts>(~dcRollOver);
  Repeindre();
}

int32_t TOvCustomDrawingZone::LargeurTampon() const { return FBuffered ? FLargeurTampon : width(); }

int32_t TOvCustomDrawingZone::HauteurTampon() const { return FBuffered ? FHauteurTampon : height(); }

// Sizes come in logical units and are rounded up to whole device pixels, so the last partial pixel
// is covered: 65 x 17 at ratio 1.5 gives 97.5 x 25.5, hence an image of 98 x 26. An empty size
// leaves a null image, for which GetDrawCanvas has no buffer canvas to give.
void TOvCustomDrawingZone::DimensionnerTampon(int32_t largeur, int32_t hauteur, bool garderContenu) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(largeur * ratio)), static_cast<int>(std::ceil(hauteur * ratio)));
  FLargeurTampon = largeur;
  FHauteurTampon = hauteur;
  // When neither pixel size nor ratio changes, the image stays as it is, even with garderContenu
  // false; that argument matters only when a new image is made.
  if (FBuffer.size() == pixels && FBuffer.devicePixelRatio() == ratio) return;
  // The buffer's painter ends before the buffer changes.
  FCanvasTampon.reset();
  QImage nouveau;
  if (!pixels.isEmpty()) {
    nouveau = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    nouveau.setDevicePixelRatio(ratio);
    nouveau.fill(palette().color(QPalette::Window));
    if (garderContenu && !FBuffer.isNull()) {
      QPainter p(&nouveau);
      // Source mode copies the old pixels with their alpha instead of blending them over the fill.
      // Both images carry their own ratio, so the old content keeps its logical size after a
      // change of screen scale.
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(QPoint(0, 0), FBuffer);
    }
  }
  FBuffer = std::move(nouveau);
}

// In unbuffered mode there is no image to size, so the widget itself is resized. Otherwise growth
// in either direction goes through AgrandirTampon, with a negative delta for a side that shrinks:
// from 100 x 50 to 120 x 40 the call gets 20 and -10.
void TOvCustomDrawingZone::SetTailleTampon(int32_t largeur, int32_t hauteur) {
  largeur = std::clamp(largeur, 0, kCoteMaxTampon);
  hauteur = std::clamp(hauteur, 0, kCoteMaxTampon);
  if (!FBuffered) {
    resize(largeur, hauteur);
    return;
  }
  if (FLargeurTampon < largeur || FHauteurTampon < hauteur)
    AgrandirTampon(largeur - FLargeurTampon, hauteur - FHauteurTampon);
  else
    DimensionnerTampon(largeur, hauteur, true);
}

// Enlarges the buffer and paints only the new strips. Growing 100 x 50 by 20 and 10 fills a strip
// 20 wide and 60 high at x = 100, then one 120 wide and 10 high at y = 50; the shared corner is
// simply filled twice.
void TOvCustomDrawingZone::AgrandirTampon(int32_t dx, int32_t dy) {
  if (dx <= 0 && dy <= 0) return;
  const int32_t largeur = FLargeurTampon;
  const int32_t hauteur = FHauteurTampon;
  TCanvas* dessin = GetDrawCanvas();
  // Brush colour and canvas state are read now because resizing destroys the buffer's canvas
  // together with its settings.
  const QColor couleur = dessin ? dessin->BrushColor() : palette().color(QPalette::Window);
  TypeEtatCanvas etat;
  if (dessin) dessin->SauverEtat(etat);
  DimensionnerTampon(std::clamp(largeur + dx, 0, kCoteMaxTampon), std::clamp(hauteur + dy, 0, kCoteMaxTampon), true);
  if (TCanvas* tampon = GetDrawCanvas(); tampon && !FBuffer.isNull()) {
    tampon->SetBrushColor(couleur);
    if (dx > 0) tampon->FillRect(QRect(largeur, 0, dx, FHauteurTampon));
    if (dy > 0) tampon->FillRect(QRect(0, hauteur, FLargeurTampon, dy));
    // The buffer's canvas is rebuilt in the same storage, so equal pointers mean the same drawing
    // target, possibly with a fresh painter that needs the saved state. With no canvas beforehand,
    // nothing was saved and nothing is restored.
    if (dessin == tampon) tampon->RestaurerEtat(etat);
  }
}

void TOvCustomDrawingZone::SetBuffered(bool buffered) {
  if (buffered == FBuffered) return;
  FBuffered = buffered;
  // An image kept from an earlier buffered period may be out of date, so it must be redrawn before
  // it is shown again.
  FBufferValide = false;
  update();
}

// The overlay is painted over the finished picture at the end of paintEvent and never enters the
// buffer, so changing it needs a repaint but no redraw of the content.
void TOvCustomDrawingZone::SetOverlay(std::function<void(TCanvas)> overlay) {
  FOverlay = std::move(overlay);
  update();
}

// Drops only the overlay; the buffer stays valid and the next paint shows it bare.
void TOvCustomDrawingZone::FlushBuffer() {
  FOverlay = nullptr;
  update();
}

// A hidden widget only notes that its content is stale, and paintEvent redraws it later. A visible
// buffered one is redrawn at once. In unbuffered mode there is normally no canvas outside
// paintEvent, so the actual drawing happens through update().
void TOvCustomDrawingZone::Repeindre() {
  if (!isVisible()) {
    FBufferValide = false;
    return;
  }
  RedessinerTampon();
  update();
}

// Renders the content once with dcDrag set, copies it, then renders again without the flag so the
// widget's own picture does not keep the drag look.
QImage TOvCustomDrawingZone::ImageGlisser() {
  FContextes |= dcDrag;
  RedessinerTampon();
  FCanvasTampon.reset();
  // The copy must be deep and taken here, since the next pass draws over the same buffer.
  const QImage image = FBuffer.copy();
  FContextes &= static_cast<TDrawContexts>(~dcDrag);
  RedessinerTampon();
  return image;
}

void TOvCustomDrawingZone::paintEvent(QPaintEvent* /*evenement*/) {
  TCanvas canvas(this);
  if (FBuffered) {
    // The old pixels need not survive this resize, because the redraw that follows covers the
    // whole surface.
    if (!FBufferValide || FBuffer.isNull()) {
      if (FBuffer.isNull() || FLargeurTampon != width() || FHauteurTampon != height())
        DimensionnerTampon(width(), height(), false);
      RedessinerTampon();
    }
    // The buffer's painter ends before the buffer is read.
    FCanvasTampon.reset();
    canvas.Draw(0, 0, FBuffer);
  } else {
    // The canvas is a local object, so the pointer is valid only during this call and must be
    // cleared before returning.
    FCanvasControle = &canvas;
    RedessinerTampon();
    FCanvasControle = nullptr;
  }
  if (FOverlay) FOverlay(canvas);
}

void TOvCustomDrawingZone::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // Unbuffered widgets are left to Qt's own repaint. A resize that matches the buffer, such as one
  // made after the buffer was sized, needs no work either.
  if (!FBuffered || (width() == FLargeurTampon && height() == FHauteurTampon)) return;
  // A widget lying wholly outside its parent's area is not visible to the user, so its redraw is
  // put off until a paint really comes.
  if (parentWidget() && !parentWidget()->rect().intersects(geometry())) {
    FBufferValide = false;
    return;
  }
  Repeindre();
}

void TOvCustomDrawingZone::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // Font, palette and enabled state are all drawn into the buffer. Only the flag is lowered here,
  // as QWidget::changeEvent already schedules the repaint for these changes.
  if (evenement->type() == QEvent::FontChange || evenement->type() == QEvent::PaletteChange ||
      evenement->type() == QEvent::EnabledChange)
    FBufferValide = false;
}

void TOvCustomDrawingZone::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // Content may have changed while the widget was hidden, so the first paint after showing starts
  // from a fresh drawing.
  FBufferValide = false;
}

void TOvCustomDrawingZone::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  FBufferValide = false;
}

void TOvCustomDrawingZone::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  SurEntreeSouris();
}

void TOvCustomDrawingZone::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  SurSortieSouris();
}

// Takes over tooltips so that OnHint can replace the text according to the pointer's position.
// Returning true even for an empty text stops Qt from offering the event to the parent, whose
// tooltip would otherwise appear.
bool TOvCustomDrawingZone::event(QEvent* evenement) {
  if (evenement->type() != QEvent::ToolTip) return QWidget::event(evenement);
  const auto* aide = static_cast<QHelpEvent*>(evenement);
  QString texte = toolTip();
  if (OnHint) OnHint(this, aide->pos().x(), aide->pos().y(), texte);
  if (texte.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(aide->globalPos(), texte, this, QRect(), 5000);
  return true;
}

void TOvCustomDrawingZone::mouseReleaseEvent(QMouseEvent* evenement) {
  // QWidget's handler ignores the event, so it still travels to the parent unless OnMouseUp
  // accepts it; the base call must therefore stay first.
  QWidget::mouseReleaseEvent(evenement);
  if (OnMouseUp) OnMouseUp(evenement);
}

void TOvCustomDrawingZone::mouseMoveEvent(QMouseEvent* evenement) {
  QWidget::mouseMoveEvent(evenement);
  if (OnMouseMove) OnMouseMove(evenement);
}

// --- TDrawControl

namespace {

// The mask strips alpha, which Qt keeps in the top byte of the value.
TColor CouleurDeQt(const QColor& couleur) { return CouleurRGB(couleur.rgb() & 0xFFFFFFu); }

// The default font of drawn controls, for measures without a canvas.
QFont PoliceParDefaut() {
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  return police.Police;
}

// Pixel sizes come out negative and point sizes positive, so 12 pixels (-12) cannot be confused
// with 12 points (12). Qt reports a pixel size of -1 for fonts set in points.
int32_t TaillePolice(const QFont& police) { return police.pixelSize() > 0 ? -police.pixelSize() : police.pointSize(); }

}  // namespace

// Canvases and host are held as plain pointers and must outlive their use by the control. The size
// of "0" is measured on the first canvas available; with neither, FCharSize keeps its initial
// value until SetMouseOver supplies one.
TDrawControl::TDrawControl(QWidget* hote, TCanvas* normal, TCanvas* second, bool zoneSecondCanvas, int32_t curseur)
    : FCanvas(normal),
      FSecondCanvas(second),
      FEtats(zoneSecondCanvas ? kEtatSecondCanvas : 0),
      FHost(hote),
      FCursor(curseur) {
  if (TCanvas* canvas = normal ? normal : second) FCharSize = canvas->TextExtent(u"0"_qs);
}

// By this point the derived part is already destroyed, so a handler may use the pointer only as a
// plain TDrawControl.
TDrawControl::~TDrawControl() {
  if (OnDestroy) OnDestroy(this);
}

bool TDrawControl::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActionCmd>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TDrawControl::SetChaud(bool chaud) {
  if (chaud)
    FEtats |= kEtatChaud;
  else
    FEtats &= static_cast<uint8_t>(~kEtatChaud);
}

// Hovering, or a control created for the second canvas, sends drawing to FSecondCanvas. Setting
// the hot flag thus changes the drawing target as well as the look, and the result may be null.
TCanvas* TDrawControl::GetCanvas() const {
  return (FEtats & (kEtatChaud | kEtatSecondCanvas)) ? FSecondCanvas : FCanvas;
}

void TDrawControl::SetCanvases(TCanvas* normal, TCanvas* second) {
  FCanvas = normal;
  FSecondCanvas = second;
}

// Fractions are cut towards zero: 11 at a factor of 1.5 is 16.5 and gives 16. Without OnZoomFactor
// the size passes unchanged.
int32_t TDrawControl::ScaleSize(int32_t n) const {
  if (!OnZoomFactor) return n;
  return static_cast<int32_t>(std::trunc(OnZoomFactor(const_cast<TDrawControl*>(this)) * n));
}

bool TDrawControl::ContainsPoint(const QPoint& point) { return FVisible && GetBoundsRect().contains(point); }

int32_t TDrawControl::GetCursor() const { return FEnabled ? FCursor : crDefault; }

// A clear brush counts as no colour, which lets PaintBackground fall back to the panel colour.
TColor TDrawControl::GetBackgroundColor() const {
  const TCanvas* canvas = GetCanvas();
  if (!canvas || canvas->BrushStyle() == bsClear) return clNone;
  return CouleurDeQt(canvas->BrushColor());
}

void TDrawControl::PaintBackground() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->SetBrushColor(CouleurQt(FColors.Client != clNone ? FColors.Client : CouleurFondPanneau()));
  canvas->FillRect(GetBoundsRect());
}

// The character size is stored even for an invisible control, so later measurements are right. The
// hot flag has to change before GetCanvas is asked, because it decides which canvas is tested and
// painted. No background is filled here.
void TDrawControl::SetMouseOver(bool chaud, const QSize& tailleCaractere) {
  FCharSize = tailleCaractere;
  if (!FVisible) return;
  SetChaud(chaud);
  if (GetCanvas()) PaintContent();
}

// The background goes to the canvas selected by the current hot flag, and SetMouseOver(false) then
// clears that flag and draws the content. Callers coming from a hover, such as Release, clear the
// flag beforehand so both steps reach the same canvas.
void TDrawControl::Paint() {
  if (!FVisible || (OnCanPaint && !OnCanPaint(this))) return;
  PaintBackground();
  if (FVisible) SetMouseOver(false, FCharSize);
  if (OnAfterPaint) OnAfterPaint(this);
}

// Draws the control elsewhere for one call. FPosition is written directly because SetPosition
// would consult OnCanMove, pick up a new background colour and repaint.
void TDrawControl::PaintAt(const QPoint& point, bool chaud) {
  const QPoint position = FPosition;
  FPosition = point;
  if (chaud)
    SetMouseOver(true, FCharSize);
  else
    Paint();
  FPosition = position;
}

void TDrawControl::SetPosition(const QPoint& position) {
  if (OnCanMove && !OnCanMove(this)) return;
  FPosition = position;
  // Without an explicit colour, the control adopts the canvas's current brush colour as its
  // background each time it is placed.
  if (!FCustomBackground) FColors.Client = GetBackgroundColor();
  // Only a control on the normal canvas repaints after a move; hover and second-canvas drawing is
  // left to the caller.
  if ((FEtats & (kEtatChaud | kEtatSecondCanvas)) == 0) Paint();
}

// The size is written before SetPosition so that its repaint uses the new bounds. If OnCanMove
// refuses the move, the new size stays nevertheless.
void TDrawControl::SetBounds(const QRect& rectangle) {
  FWidth = rectangle.width();
  FHeight = rectangle.height();
  SetPosition(rectangle.topLeft());
}

void TDrawControl::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Paint();
}

void TDrawControl::SetEnabled(bool enabled) {
  FEnabled = enabled;
  Paint();
}

// Nothing is painted or erased here, so the caller must refresh the area. The hot flag is dropped
// so the control does not come back in its hover state.
void TDrawControl::SetVisible(bool visible) {
  SetChaud(false);
  FVisible = visible;
}

TColor TDrawControl::TextColor(bool enabled) const {
  return FColors.Police != clNone ? FColors.Police : CouleurTexte(enabled);
}

void TDrawControl::SetColors(const TCtrlColors& couleurs) {
  FColors = couleurs;
  // Passing clNone as Client makes the background follow the canvas again at the next SetPosition.
  FCustomBackground = couleurs.Client != clNone;
}

// A handler or the default sets the font first, and the control's own colours follow, so any
// colour set in FColors wins over what OnFontSetup chose. clNone leaves the canvas value alone.
void TDrawControl::ApplyFont() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  if (OnFontSetup) {
    OnFontSetup(this);
  } else {
    // The default font is made once: lists place hundreds of controls per paint.
    // Never freed: no font may outlive the application at the program's exit.
    static const QFont* const kPoliceParDefaut = new QFont(PoliceParDefaut());
    canvas->SetFont(*kPoliceParDefaut);
    canvas->SetFontColor(CouleurQt(CouleurTexte(true)));
  }
  if (FColors.Police != clNone) canvas->SetFontColor(CouleurQt(FColors.Police));
  if (FColors.Client != clNone) canvas->SetBrushColor(CouleurQt(FColors.Client));
  if (FColors.Bordure != clNone) canvas->SetPenColor(CouleurQt(FColors.Bordure));
}

// Measures with the font the control would draw with. The guards put the canvas back as it was, so
// measuring in the middle of a paint has no side effect. The size is reported through
// taillePolice, which may be null, and lets callers notice a font change.
QSize TDrawControl::MesurerTexte(const QString& texte, bool gras, int32_t* taillePolice) {
  TCanvas* canvas = GetCanvas();
  if (!canvas) {
    QFont police = PoliceParDefaut();
    if (taillePolice) *taillePolice = TaillePolice(police);
    police.setBold(gras);
    const QFontMetrics mesure(police);
    return QSize(mesure.horizontalAdvance(texte), mesure.height());
  }
  TGardeEtatCanvas etat(*canvas);
  TGardePoliceCanvas garde(*canvas);
  ApplyFont();
  QFont police = canvas->Font();
  if (taillePolice) *taillePolice = TaillePolice(police);
  police.setBold(gras);
  canvas->SetFont(police);
  return canvas->TextExtent(texte);
}

// A press on a disabled control also cancels any press still pending, for instance one begun
// before it was disabled.
void TDrawControl::MouseDown(int32_t x, int32_t y) {
  if (!FEnabled) {
    Release();
    return;
  }
  FPressed = true;
  FPressPoint = QPoint(x, y);
  Paint();
}

// Only marks the control as hot; painting the hover look is up to the caller through SetMouseOver.
void TDrawControl::MouseMove(int32_t /*x*/, int32_t /*y*/) { SetChaud(true); }

bool TDrawControl::MouseUp(int32_t /*x*/, int32_t /*y*/) {
  if (!FPressed) return false;
  Release();
  return true;
}

// The point (-1, -1) stands for no press. The hot flag is cleared before Paint so that the
// released look lands on the normal canvas.
void TDrawControl::Release() {
  FPressed = false;
  FPressPoint = QPoint(-1, -1);
  SetChaud(false);
  Paint();
}

// OnClick runs while the control still counts as pressed, and it must leave the control alive
// because MouseUp is called on it afterwards.
void TDrawControl::Click() {
  if (!FEnabled || !FPressed) return;
  if (OnClick) OnClick(this);
  MouseUp(FPressPoint.x(), FPressPoint.y());
}

QString TDrawControl::GetHintAt(int32_t /*x*/, int32_t /*y*/) { return FHint.isEmpty() ? FCaption : FHint; }

int32_t TDrawControl::GetCursorAt(int32_t /*x*/, int32_t /*y*/) { return GetCursor(); }

void TDrawControl::SetOnClick(TSurActionCmd evenement) {
  // The action is wrapped so it can be stored under the control's callback type; an empty one
  // clears the handler instead of storing a wrapper that would fail when called.
  OnClick = evenement ? TSurControleDessine([evenement](TDrawControl* c) { evenement(c); }) : nullptr;
}

void TDrawControl::SetOnDestroy(TSurActionCmd evenement) {
  OnDestroy = evenement ? TSurControleDessine([evenement](TDrawControl* c) { evenement(c); }) : nullptr;
}

// FHighlighted is set before the repaint because the visual state is worked out while painting.
void TDrawControl::BeginHighlight() {
  FHighlighted = true;
  SetMouseOver(true, FCharSize);
}

void TDrawControl::EndHighlight() {
  FHighlighted = false;
  SetMouseOver(false, FCharSize);
}

// --- TDrawPictoClass

void TDrawPictoClass::SetTaille(int32_t hauteur, int32_t largeur) {
  FHeight = hauteur;
  // A width of 0 means square: the height is used for both sides.
  FWidth = largeur != 0 ? largeur : hauteur;
  Paint();
}

void TDrawPictoClass::SetGlyph(TypeCodeChar code, int32_t hauteur, int32_t largeur) {
  FGlyph = TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal);
  SetTaille(hauteur, largeur);
}

void TDrawPictoClass::SetInfoChar(const TypeInfoChar& info, int32_t hauteur, int32_t largeur) {
  FGlyph = info;
  SetTaille(hauteur, largeur);
}

void TDrawPictoClass::SetInfoChars(const TypeInfoChar& info, const TypeInfoChar& infoSecond, int32_t hauteur,
                                   int32_t largeur) {
  FGlyph = info;
  FSecondGlyph = infoSecond;
  SetTaille(hauteur, largeur);
}

void TDrawPictoClass::LoadFromResourceName(const QString& nom) {
  // Both glyphs are cleared because TDrawButton prefers a glyph to a picture and would otherwise
  // go on showing the old one.
  FGlyph.Reset();
  FSecondGlyph.Reset();
  FPicture = std::make_unique<TOvPngImage>();
  if (!FPicture->LoadFromResourceNameNoDPI(nom)) TGestionPngImage::GenericPngLoadFromRessError(FPicture.get(), 16);
}

// --- TDrawImage

int32_t TDrawImage::GetWidth() {
  if (FPicture) return MettreAEchelleSelonPolice(ScaleSize(FPicture->Largeur()));
  if (!FGlyph.Initialized()) return 0;
  // The font size is kept at 1 or more, since Qt does not accept a font of size 0; a small height
  // under a strong reduction could truncate to that.
  const QFont police = PoliceOrvaFont(std::max(1, ScaleSize(FHeight)));
  return QFontMetrics(police).horizontalAdvance(FGlyph.CharsString());
}

int32_t TDrawImage::GetHeight() {
  if (FPicture) return MettreAEchelleSelonPolice(ScaleSize(FPicture->Hauteur()));
  return FGlyph.Initialized() ? ScaleSize(FHeight) : 0;
}

// The canvas is used untested because SetMouseOver checks it before calling; any other caller must
// do the same.
void TDrawImage::PaintContent() {
  TCanvas* canvas = GetCanvas();
  if (FPicture) {
    canvas->Draw(GetPosition().x(), GetPosition().y(), FPicture->Image());
  } else if (FGlyph.Initialized()) {
    if (Colors().Police != clNone) canvas->SetFontColor(CouleurQt(Colors().Police));
    DessinerInfoChar(*canvas, GetBoundsRect(), FGlyph, kAlignementCentre, kAlignementCentre,
                     CouleurDeQt(canvas->BrushColor()));
  }
}

// --- TDrawButton

int32_t TDrawButton::GetWidth() {
  // The picture holds six state images side by side, so the button is one sixth as wide: a strip
  // of 96 pixels gives 16 before scaling.
  if (FPicture) return ScaleSize(MettreAEchelleSelonPolice(FPicture->Largeur() / 6));
  return FWidth;
}

int32_t TDrawButton::GetHeight() {
  if (FPicture) return ScaleSize(MettreAEchelleSelonPolice(FPicture->Hauteur()));
  return FHeight;
}

void TDrawButton::SetCaption(const QString& caption) {
  // Giving a caption turns the frame on, but emptying the caption later does not turn it off.
  if (!caption.isEmpty()) FWithFrame = true;
  TDrawPictoClass::SetCaption(caption);
}

void TDrawButton::SetDown(bool down) {
  FDown = down;
  Paint();
}

// The margin stays at 2 or more even when scaling would make it smaller.
int32_t TDrawButton::MargeEffective() const { return std::max(2, MettreAEchelle(FPictureMargin)); }

// The order of tests is the priority: disabled beats everything, then a press or highlight, then
// the down state, then hovering. A button that is already down shows FBITI_Down when pressed, not
// FBITI_Click.
EnumFBITypeImage TDrawButton::EtatVisuel() const {
  if (!GetEnabled()) return FBITI_Disabled;
  if (Pressed() || Highlighted()) return FDown ? FBITI_Down : FBITI_Click;
  if (FDown) return Hot() ? FBITI_DownMouseOn : FBITI_Down;
  return Hot() ? FBITI_MouseOn : FBITI_Normal;
}

// Lays out caption and image as one centred block, image on the right, then draws background,
// image and text in that order. The rectangles and text options used are stored at the end for
// later use.
void TDrawButton::PaintContent() {
  TCanvas* pCanvas = GetCanvas();
  if (!pCanvas) return;
  TCanvas canvas = *pCanvas;
  const EnumFBITypeImage etat = EtatVisuel();
  const int32_t marge = MargeEffective();
  QRect r = GetBoundsRect();
  if (FWithFrame) r.adjust(0, 1, 0, -1);
  QRect p = r;
  QRect t = r;
  TypeOptionsDessinTexte options = odtUneLigne | odtSansEllipse;
  if (FPicture) TGestionPngImage::AddOrUpdateState(FStates, FPicture.get(), etat, 6);
  const TOvPngImage* image = FPicture ? FStates[etat].get() : nullptr;
  ApplyFont();
  const QString caption = GetCaption();
  if (!caption.isEmpty()) {
    const QSize e = canvas.TextExtent(caption);
    QSize image_taille;
    if (FThreeDots)
      image_taille = QSize(e.height(), e.height());
    else if (FGlyph.Initialized())
      image_taille = MesurerInfoChar(canvas, r, FGlyph).size();
    else if (image)
      image_taille = QSize(image->Largeur(), image->Hauteur());
    const bool avecImage = FThreeDots || FGlyph.Initialized() || image;
    const int32_t pw = avecImage ? image_taille.width() + 2 * marge : 0;
    // When text and image do not fit together, odtSansEllipse is dropped from the text options.
    if (r.width() < e.width() + pw) options = odtUneLigne;
    const int32_t cw =
        avecImage ? std::min(e.width(), r.width() - pw - marge) : std::min(e.width(), r.width() - 2 * marge);
    // With a width of 100, a margin of 4, text of 40 and an image of 16, pw is 24 and x0 is 18.
    // The text then starts at 22 and the image at 66, ending at 82, which leaves 18 free on both
    // sides.
    const int32_t x0 = r.left() + (r.width() - cw - pw) / 2;
    t = QRect(x0 + marge, r.top(), std::max(cw, 0), r.height());
    p = QRect(t.left() + t.width() + marge, r.top(), image_taille.width(), r.height());
  }
  if (FGlyph.Initialized() || FThreeDots) {
    canvas.DessinerCadre6Etats(r, etat, FWithFrame, clNone);
    DessinerFond6Etats(canvas, r, etat, FWithFrame, clNone, Colors().Police, clNone);
    p.adjust(1, 0, -1, 0);
    if (FThreeDots) {
      canvas.DessinerTroisPoints(p, 2 * marge, CouleurTexte(true));
    } else {
      TypeInfoChar glyphe = FGlyph;
      TColor fond = Colors().Client;
      // In the pressed and down states the second glyph, if there is one, takes over, and the
      // glyph gets the canvas's current brush colour as its background instead of the Client
      // colour.
      if (etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn) {
        if (FSecondGlyph.Initialized()) glyphe = FSecondGlyph;
        fond = CouleurDeQt(canvas.BrushColor());
      }
      if (glyphe.SuperposClr == fcNone) glyphe.SuperposClr = fcBaseColor;
      DessinerInfoChar(canvas, p, glyphe, kAlignementCentre, kAlignementCentre, fond);
    }
  } else {
    canvas.FillRect(r);
    if (image) canvas.Draw(p.left(), p.top(), image->Image());
  }
  FRectTexte = t;
  FRectImage = p;
  FOptionsTexte = options;
  if (!caption.isEmpty()) {
    canvas.SetBrushStyle(bsClear);
    DessinerTexteCentreVerticalement(canvas, t, caption, kAlignementGauche, options);
  }
}

void TDrawButton::Click() {
  // The press must be noted before the base Click, which releases it. The menu therefore opens
  // after OnClick has run, at the button's top right corner.
  const bool clic = GetEnabled() && Pressed();
  TDrawPictoClass::Click();
  if (clic && FMenu) {
    const QPoint coin = GetScreenTopLeft() + QPoint(GetWidth(), 0);
    ShowMenu(coin.x(), coin.y());
  }
}

void TDrawButton::ShowMenu(int32_t /*x*/, int32_t /*y*/) {}

// --- TTransparentZoneClick

void TTransparentZoneClick::SetZone(int32_t x, int32_t y, int32_t largeur, int32_t hauteur) {
  // Visibility and size are set first, because SetPosition repaints and Paint skips an invisible
  // control.
  TDrawControl::SetVisible(true);
  FWidth = largeur;
  FHeight = hauteur;
  SetPosition(QPoint(x, y));
}

// --- TDrawCBRB, TDrawCheckbox, TDrawRadioButton

int32_t TDrawCBRB::GetWidth() {
  // A fixed width wins. Otherwise the result is two box sides plus the text: with a box of 11 and
  // text of 50 it is 72. An empty caption leaves just the box.
  if (FWidth > 0) return FWidth;
  const int32_t b = GetHeight();
  const QString caption = GetCaption();
  if (caption.isEmpty()) return b;
  int32_t taille = 0;
  const QSize etendue = MesurerTexte(caption, false, &taille);
  if (taille != FTailleMesure || caption != FTexteMesure) {
    FCaptionExtent = etendue;
    FTailleMesure = taille;
    FTexteMesure = caption;
  }
  return 2 * b + FCaptionExtent.width();
}

void TDrawCBRB::PaintContent() {
  TCanvas* pCanvas = GetCanvas();
  if (!pCanvas) return;
  TCanvas canvas = *pCanvas;
  const int32_t b = GetHeight();
  const QPoint position = GetPosition();
  TypeEtatDessinCase etat;
  etat.Coche = FChecked;
  etat.Actif = GetEnabled();
  etat.Survole = Hot();
  PaintBox(QRect(position, QSize(b, b)), etat);
  const QString caption = GetCaption();
  // A hover pass redraws only the box; the caption stays as the normal pass drew it.
  if (Hot() || caption.isEmpty()) return;
  ApplyFont();
  canvas.SetFontColor(CouleurQt(TextColor(GetEnabled())));
  canvas.SetBrushStyle(bsClear);
  QRect texte = GetBoundsRect();
  // Moving the left edge keeps the right one in place, so the text area narrows by the box and a
  // gap of a third of the character height.
  texte.setLeft(texte.left() + b + FCharSize.height() / 3);
  DessinerTexteCentreVerticalement(canvas, texte, caption, kAlignementGauche, odtUneLigne);
}

void TDrawCBRB::SetChecked(bool coche) {
  FChecked = coche;
  Paint();
}

int32_t TDrawCheckbox::GetHeight() { return MettreAEchelleSelonPolice(ScaleSize(11)); }

void TDrawCheckbox::PaintBox(const QRect& rectangle, const TypeEtatDessinCase& etat) {
  TypeEtatDessinCase e = etat;
  e.Radio = false;
  DessinerCaseACocher(*GetCanvas(), rectangle, e);
}

void TDrawCheckbox::Click() {
  // The state changes before the base Click so that OnClick sees the new value. The press is
  // tested here because the base method applies its own test only to itself.
  if (GetEnabled() && Pressed()) SetChecked(!FChecked);
  TDrawCBRB::Click();
}

int32_t TDrawRadioButton::GetHeight() { return MettreAEchelleSelonPolice(ScaleSize(13)); }

void TDrawRadioButton::PaintBox(const QRect& rectangle, const TypeEtatDessinCase& etat) {
  TypeEtatDessinCase e = etat;
  e.Radio = true;
  DessinerBoutonRadio(*GetCanvas(), rectangle, e);
}

void TDrawRadioButton::Click() {
  // A click can only check a radio button, never uncheck it.
  if (GetEnabled() && Pressed()) SetChecked(true);
  TDrawCBRB::Click();
}

void TDrawRadioButton::SetChecked(bool coche) {
  FChecked = coche;
  // With a group handler set, this method does not paint, so the handler must repaint the buttons
  // it affects, including this one.
  if (OnGroupe)
    OnGroupe(this);
  else
    Paint();
}

void TDrawRadioButton::SetGroupe(int32_t groupe) {
  FGroupe = groupe;
  // Setting the same state again announces the button to OnGroupe under its new group number.
  SetChecked(FChecked);
}

// --- TDrawToggleSwitch

void TDrawToggleSwitch::SetCaptions(const QString& premier, const QString& second) {
  FLibelles = {premier, second};
  // Marks the stored widths as stale so that Mesurer computes them again for the new labels.
  FTailleMesure = -1;
  Paint();
}

void TDrawToggleSwitch::SetChecked(bool coche) {
  FChecked = coche;
  Paint();
}

void TDrawToggleSwitch::Mesurer() {
  int32_t taille = 0;
  // An empty text is measured only to learn the font size. The stored widths are reused while that
  // size is unchanged, so other changes that affect them must reset FTailleMesure.
  MesurerTexte(QString(), false, &taille);
  if (taille == FTailleMesure) return;
  FTailleMesure = taille;
  for (size_t i = 0; i < 2; ++i) {
    FLargeurs[i] = FLibelles[i].isEmpty() ? 0 : MesurerTexte(FLibelles[i], false).width();
    FLargeursGras[i] = FLibelles[i].isEmpty() ? 0 : MesurerTexte(FLibelles[i], true).width();
  }
}

int32_t TDrawToggleSwitch::GetHeight() { return MettreAEchelleSelonPolice(ScaleSize(14)); }

// With two labels the bold widths are counted, so the control keeps its width when bold moves from
// one to the other. For h = 14 and bold widths 30 and 40 this gives 28 + 37 + 47 = 112.
int32_t TDrawToggleSwitch::GetWidth() {
  if (FWidth > 0) return FWidth;
  const int32_t h = GetHeight();
  Mesurer();
  const bool deux = !FLibelles[0].isEmpty() && !FLibelles[1].isEmpty();
  int32_t largeur = 2 * h;
  for (size_t i = 0; i < 2; ++i)
    if (!FLibelles[i].isEmpty()) largeur += (deux ? FLargeursGras[i] : FLargeurs[i]) + h / 2;
  return largeur;
}

void TDrawToggleSwitch::PaintContent() {
  TCanvas* pCanvas = GetCanvas();
  if (!pCanvas) return;
  TCanvas canvas = *pCanvas;
  Mesurer();
  const int32_t h = GetHeight();
  const int32_t largeurControle = GetWidth();
  const QPoint position = GetPosition();
  const int32_t x = position.x();
  const int32_t y = position.y();
  const bool deux = !FLibelles[0].isEmpty() && !FLibelles[1].isEmpty();
  TypeEtatDessinCase etat;
  etat.Coche = FChecked;
  etat.Actif = GetEnabled();
  etat.Survole = Hot();
  int32_t gauche = x;
  if (!FLibelles[0].isEmpty()) {
    ApplyFont();
    canvas.SetBrushStyle(bsClear);
    int32_t disponible = largeurControle;
    TFontStyles style = 0;
    int32_t mesure = FLargeurs[0];
    if (deux) {
      // The first label is shifted by the difference between its bold and normal widths, then
      // given its full bold width, so the switch does not move when the label turns bold. With 28
      // normal, 30 bold and h = 14, the label starts at x + 2 and the switch at x + 36.
      gauche += FLargeursGras[0] - FLargeurs[0];
      disponible = x + largeurControle - gauche;
      if (!FChecked) style = fsBold;
      mesure = FLargeursGras[0];
    }
    const int32_t cw = std::min(disponible, mesure);
    // A hover pass skips the labels and their zones but still advances gauche, which keeps the
    // switch exactly over its normal place.
    if (!Hot()) {
      FZones[0] = QRect(gauche, y, std::max(cw, 0), h);
      DessinerTexteRect(canvas, FZones[0], FLibelles[0], kAlignementGauche, style, odtUneLigne | odtSansEllipse);
    }
    gauche += mesure + h / 3;
  } else if (!Hot()) {
    // A zone of zero width contains no point, so GetHintAt cannot match a missing label.
    FZones[0] = QRect(x, y, 0, h);
  }
  const QRect interrupteur(gauche, y, 2 * h, h);
  // A switch that would cross the right edge is left out whole, along with the second label, and
  // its stored rectangle becomes empty.
  if (interrupteur.left() + interrupteur.width() > x + largeurControle) {
    FRectInterrupteur = QRect();
    return;
  }
  FRectInterrupteur = interrupteur;
  DessinerInterrupteur(canvas, interrupteur, etat, ScaleSize(1));
  if (Hot()) return;
  const int32_t droiteInterrupteur = interrupteur.left() + interrupteur.width();
  if (!FLibelles[1].isEmpty()) {
    gauche = droiteInterrupteur + h / 3;
    ApplyFont();
    const TFontStyles style = FChecked ? fsBold : 0;
    canvas.SetFontColor(CouleurQt(TextColor(GetEnabled())));
    canvas.SetBrushStyle(bsClear);
    FZones[1] = QRect(gauche, y, std::max(x + largeurControle - gauche, 0), h);
    DessinerTexteRect(canvas, FZones[1], FLibelles[1], kAlignementGauche, style, odtUneLigne | odtSansEllipse);
  } else {
    FZones[1] = QRect(droiteInterrupteur, y, 0, h);
  }
}

// An explicit hint wins; otherwise the full label under the pointer is shown, which helps when it
// was drawn clipped. The zones date from the last normal paint.
QString TDrawToggleSwitch::GetHintAt(int32_t x, int32_t y) {
  if (!GetHint().isEmpty()) return GetHint();
  for (size_t i = 0; i < 2; ++i)
    if (FZones[i].contains(x, y)) return FLibelles[i];
  return QString();
}

void TDrawToggleSwitch::Click() {
  if (GetEnabled() && Pressed()) SetChecked(!FChecked);
  TDrawControl::Click();
}

// --- TDrawCombobox

TDrawCombobox::~TDrawCombobox() {
  // The token goes first, so callbacks triggered by Hide find it expired and do not touch a combo
  // box that is being destroyed.
  FJeton.reset();
  if (FDropped && FListe) FListe->Hide();
}

int32_t TDrawCombobox::GetWidth() { return FWidth != 0 ? FWidth : FCharSize.width() * 8; }

int32_t TDrawCombobox::GetHeight() { return 2 * MettreAEchelleSelonPolice(ScaleSize(2)) + FCharSize.height(); }

QString TDrawCombobox::GetItemText() const {
  return FItemIndex >= 0 && FItemIndex < FItems.size() ? FItems[FItemIndex] : QString();
}

void TDrawCombobox::PaintContent() {
  TCanvas* pCanvas = GetCanvas();
  if (!pCanvas) return;
  TCanvas canvas = *pCanvas;
  // The active look is kept while the list is open, even when the pointer has left the control.
  const bool actif = Hot() || FDropped;
  const QRect r = GetBoundsRect();
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(CouleurQt(CouleurFondSaisie(false)));
  canvas.SetPenColor(CouleurQt(actif ? clHighlight : CouleurBordureSaisie()));
  canvas.Rectangle(r);
  canvas.SetBrushStyle(bsClear);
  // The space left above and below the text is also used as the side margin: a height of 24 with
  // text of 16 gives 4 all round.
  const int32_t retrait = (r.height() - canvas.TextHeight(u"0"_qs)) / 2;
  const QRect interieur = r.adjusted(retrait, retrait, -retrait, -retrait);
  if (FItemIndex >= 0 && FItemIndex < FItems.size()) {
    canvas.SetFontColor(CouleurQt(CouleurTexte(true)));
    QFont police = canvas.Font();
    police.setBold(true);
    canvas.SetFont(police);
    // The false argument tells the handler it is drawing in the closed box; the list passes true.
    if (OnDrawItem)
      OnDrawItem(this, false, canvas, FItemIndex, interieur);
    else
      DessinerTexteRect(canvas, interieur, GetItemText(), kAlignementGauche, fsBold, odtUneLigne | odtSansEllipse);
  }
  QRect bouton = interieur;
  // Only the left edge moves, which leaves a square at the right end: for 100 x 24 with a margin
  // of 4, the inside spans 4 to 95 and the button starts at 80, so it is 16 wide and 16 high.
  bouton.setLeft(bouton.left() + r.width() - r.height());
  if (actif) {
    const int32_t moitie = bouton.height() / 2;
    canvas.SetBrushColor(CouleurQt(CouleurRGB(0xF8F8F8)));
    canvas.FillRect(QRect(bouton.left(), bouton.top(), bouton.width(), moitie));
    canvas.SetBrushColor(CouleurQt(CouleurRGB(0xE2E2E2)));
    // The lower half takes the remainder, so an odd height leaves no uncovered row.
    canvas.FillRect(QRect(bouton.left(), bouton.top() + moitie, bouton.width(), bouton.height() - moitie));
    canvas.SetBrushColor(CouleurQt(CouleurRGB(0x6B6E77)));
    canvas.FrameRect(bouton);
  } else {
    canvas.SetBrushColor(CouleurQt(CouleurFondSaisie(false)));
    canvas.FillRect(bouton);
  }
  const int32_t a = r.height() / 3;
  const int32_t crayon = canvas.PenWidth();
  DrawArrow(canvas, bouton.left() + (bouton.width() - a) / 2 - crayon,
            bouton.top() + (bouton.height() - a) / 2 + crayon, a, kFlecheBas, CouleurRGB(0x4B4B4B),
            CouleurRGB(0x4B4B4B));
}

void TDrawCombobox::MouseDown(int32_t x, int32_t y) {
  TDrawControl::MouseDown(x, y);
  // A press while the list is open closes it. The press is released at once so that the Click that
  // follows does not open the list again.
  if (FDropped) {
    if (FListe) FListe->Hide();
    FDropped = false;
    TDrawControl::Release();
  }
}

void TDrawCombobox::Click() {
  if (!GetEnabled()) return;
  // The point is saved first, because closing the list can call Release and reset it.
  const QPoint point = PressPoint();
  if (Pressed()) DropDown();
  MouseUp(point.x(), point.y());
}

void TDrawCombobox::DropDown() {
  if (!FListe) return;
  ApplyFont();
  FDropped = true;
  // The list can outlive the combo box, so its callbacks hold a weak token instead of a pointer to
  // the control. Locking it shows whether the combo box still exists but does not keep it alive,
  // so OnChange must not destroy it before Paint runs.
  const std::weak_ptr<TDrawCombobox*> jeton = FJeton;
  TAbstractAutoCloseListBox* liste = FListe;
  FListe->SetOnCloseAccept([jeton, liste] {
    const std::shared_ptr<TDrawCombobox*> vivant = jeton.lock();
    if (!vivant) return;
    TDrawCombobox* combo = *vivant;
    combo->FDropped = false;
    // The index is stored before OnChange, so a handler that queries the combo box already gets
    // the new selection.
    combo->FItemIndex = liste->GetItemIndex();
    if (combo->OnChange) combo->OnChange(combo, combo->FItemIndex);
    combo->Paint();
  });
  FListe->SetOnHide([jeton] {
    const std::shared_ptr<TDrawCombobox*> vivant = jeton.lock();
    if (!vivant) return;
    TDrawCombobox* combo = *vivant;
    combo->FDropped = false;
    combo->Release();
  });
  FListe->SetComboRect(GetBoundsRect());
  if (OnDrawItem) {
    FListe->SetOnDrawItem(
        [jeton](TAbstractAutoCloseListBox* emetteur, int32_t index, const QRect& rectangle, uint32_t) {
          const std::shared_ptr<TDrawCombobox*> vivant = jeton.lock();
          TCanvas* canvas = emetteur->GetCanvas();
          if (!vivant || !canvas || !(*vivant)->OnDrawItem) return;
          (*vivant)->OnDrawItem(*vivant, true, *canvas, index, rectangle);
        });
  } else {
    // An earlier opening may have left a drawing handler in the list, so it is cleared explicitly.
    FListe->SetOnDrawItem(nullptr);
  }
  QPoint position = GetPosition();
  if (OnDropDownPosition) OnDropDownPosition(this, position);
  FListe->DropDown(position, FItems, GetWidth(), GetHeight(), FItemIndex);
}

QString TDrawCombobox::GetHintAt(int32_t /*x*/, int32_t /*y*/) {
  return GetHint().isEmpty() ? GetItemText() : GetHint();
}

// --- TDrawGroupButtons

void TDrawGroupButtons::AddButton(const QString& caption, const QString& hint, TGroupButtonColor couleur,
                                  bool enabled) {
  // The new button has no useful rectangle until Disposer runs, and adding it does not repaint the
  // group.
  TGroupButton bouton;
  bouton.FCaption = caption;
  bouton.FHint = hint;
  bouton.FActiveClr = couleur;
  bouton.FEnabled = enabled;
  FButtons.push_back(bouton);
}

// Spreads the buttons evenly with a gap g before, between and after them, one text line high and
// centred. The other methods call it before using rectangles, because position, size or font may
// have changed since the last paint.
void TDrawGroupButtons::Disposer() {
  const auto n = static_cast<int32_t>(FButtons.size());
  if (n == 0) return;
  const int32_t g = MettreAEchelle(4);
  const QRect bornes = GetBoundsRect();
  const int32_t largeur = static_cast<int32_t>(std::trunc(static_cast<double>(bornes.width() - (n + 1) * g) / n));
  const TCanvas* canvas = GetCanvas();
  const int32_t th = canvas ? canvas->TextHeight(u"0"_qs) : FCharSize.height();
  const int32_t haut = bornes.top() + (bornes.height() - th) / 2;
  int32_t x = bornes.left() + g;
  for (TGroupButton& bouton : FButtons) {
    bouton.FRect = QRect(x, haut, largeur, th);
    x += largeur + g;
  }
  QRect& dernier = FButtons.back().FRect;
  // The last button absorbs the rounding. For a width of 200, three buttons and g = 4, each gets
  // 61 and they start at 4, 69 and 134; the last right edge then moves from 194 to 195, making it
  // 62 wide.
  dernier.setRight(bornes.left() + bornes.width() - g - 1);
}

void TDrawGroupButtons::PaintBackground() {
  TCanvas* canvas = GetCanvas();
  if (!canvas || FButtons.empty()) return;
  canvas->SetBrushColor(CouleurQt(Colors().Client != clNone ? Colors().Client : CouleurFondPanneau()));
  Disposer();
  // Only the button areas are filled; the gaps keep whatever lies behind the group.
  for (const TGroupButton& bouton : FButtons) canvas->FillRect(bouton.FRect);
}

void TDrawGroupButtons::PaintContent() {
  TCanvas* pCanvas = GetCanvas();
  if (!pCanvas || FButtons.empty()) return;
  TCanvas canvas = *pCanvas;
  ApplyFont();
  // A normal pass means the pointer is gone, so no button may keep its highlighted border.
  if (!Hot()) FHotButton = -1;
  PaintBackground();
  const int32_t m = MettreAEchelle(2);
  for (size_t i = 0; i < FButtons.size(); ++i) {
    const TGroupButton& bouton = FButtons[i];
    const bool actif = bouton.FEnabled && GetEnabled();
    QFont police = canvas.Font();
    // Bold is set on every turn because the canvas still holds the previous button's font.
    police.setBold(bouton.FChecked);
    canvas.SetFont(police);
    TColor fond;
    // A checked button keeps its own colour and a contrasting text even when disabled; only
    // unchecked ones turn grey.
    if (bouton.FChecked)
      fond = ButtonColor(static_cast<int32_t>(i));
    else
      fond = actif ? CouleurRGB(0xE2E2E2) : CouleurRGB(0xC5C5C5);
    canvas.SetBrushColor(CouleurQt(fond));
    canvas.SetFontColor(CouleurQt(actif || bouton.FChecked ? CouleurTexteContrastee(fond) : CouleurTexte(false)));
    canvas.SetPenColor(CouleurQt(actif && static_cast<int32_t>(i) == FHotButton ? clHighlight : CouleurRGB(0xC5C5C5)));
    canvas.Rectangle(bouton.FRect);
    canvas.SetBrushStyle(bsClear);
    DessinerTexteCentreVerticalement(canvas, bouton.FRect.adjusted(m, 0, -m, 0), bouton.FCaption, kAlignementCentre,
                                     odtUneLigne);
  }
}

TColor TDrawGroupButtons::ButtonColor(int32_t bouton) const {
  static constexpr std::array<uint32_t, 9> kCouleurs = {0xEF494F, 0xFAABBB, 0xE6A446, 0xF2D0A2, 0x208C47,
                                                        0xC3DDCC, 0x6699FF, 0xB7CEFD, 0xBDBDBD};
  if (bouton < 0 || bouton >= static_cast<int32_t>(FButtons.size())) return CouleurFondNeutre();
  const auto couleur = static_cast<size_t>(FButtons[static_cast<size_t>(bouton)].FActiveClr);
  // The enum value serves as an index into the table, so their orders must match; a value beyond
  // the nine entries gives the neutral colour.
  return couleur < kCouleurs.size() ? CouleurRGB(kCouleurs[couleur]) : CouleurFondNeutre();
}

bool TDrawGroupButtons::GetChecked(int32_t bouton) const {
  return bouton >= 0 && bouton < static_cast<int32_t>(FButtons.size()) &&
         FButtons[static_cast<size_t>(bouton)].FChecked;
}

void TDrawGroupButtons::SetChecked(int32_t bouton, bool coche) {
  if (bouton < 0 || bouton >= static_cast<int32_t>(FButtons.size())) return;
  // Mode 1 keeps one button checked once a choice is made, so a request to uncheck a button checks
  // it instead. Mode 0 also allows a single checked button but lets it be cleared, and in other
  // modes the buttons are independent.
  if (FMode == 1) coche = true;
  // This test precedes the clearing loop, so setting an unchanged state neither disturbs the
  // others nor repaints.
  if (FButtons[static_cast<size_t>(bouton)].FChecked == coche) return;
  if (FMode == 0 || FMode == 1)
    for (TGroupButton& b : FButtons) b.FChecked = false;
  FButtons[static_cast<size_t>(bouton)].FChecked = coche;
  Paint();
}

int32_t TDrawGroupButtons::ButtonAt(int32_t x, int32_t y) const {
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (FButtons[i].FRect.contains(x, y)) return static_cast<int32_t>(i);
  return -1;
}

// Acts on the press itself and skips the base MouseDown, so no pending press is recorded for a
// later Click. OnButtonClick is called even if the state did not change, as when the checked
// button is pressed in mode 1.
void TDrawGroupButtons::MouseDown(int32_t x, int32_t y) {
  if (!GetEnabled()) return;
  Disposer();
  const int32_t bouton = ButtonAt(x, y);
  if (bouton < 0 || !FButtons[static_cast<size_t>(bouton)].FEnabled) return;
  if (FMode == 1)
    SetChecked(bouton, true);
  else
    SetChecked(bouton, !GetChecked(bouton));
  if (OnButtonClick) OnButtonClick(this, bouton);
}

void TDrawGroupButtons::MouseMove(int32_t x, int32_t y) {
  SetChaud(true);
  Disposer();
  const int32_t bouton = ButtonAt(x, y);
  // Repainting happens only when the pointer changes button; a gap counts as -1, so moving into
  // one removes the highlight.
  if (bouton == FHotButton) return;
  FHotButton = bouton;
  SetMouseOver(true, FCharSize);
}

int32_t TDrawGroupButtons::GetCursorAt(int32_t x, int32_t y) {
  Disposer();
  const int32_t bouton = ButtonAt(x, y);
  // The control's cursor appears only over an enabled button; gaps and disabled buttons get the
  // default one.
  return GetEnabled() && bouton >= 0 && FButtons[static_cast<size_t>(bouton)].FEnabled ? Cursor() : crDefault;
}

QString TDrawGroupButtons::GetHintAt(int32_t x, int32_t y) {
  if (!GetEnabled()) return QString();
  Disposer();
  const int32_t bouton = ButtonAt(x, y);
  return bouton >= 0 && FButtons[static_cast<size_t>(bouton)].FEnabled ? FButtons[static_cast<size_t>(bouton)].FHint
                                                                       : QString();
}

}  // namespace orvane
