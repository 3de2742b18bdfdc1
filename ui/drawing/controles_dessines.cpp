#include "ui/drawing/controles_dessines.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace orvane {

TOvDrawingZone::TOvDrawingZone(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TOvDrawingZone::SetBuffered(bool buffered) {
  FBuffered = buffered;
  Repeindre();
}

void TOvDrawingZone::SetOverlay(std::function<void(TCanvas)> overlay) {
  FOverlay = std::move(overlay);
  update();
}

void TOvDrawingZone::FlushBuffer() {
  FOverlay = nullptr;
  update();
}

void TOvDrawingZone::Repeindre() {
  FBufferValide = false;
  update();
}

void TOvDrawingZone::PeindreBuffer() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
  if (FBuffer.size() != pixels) {
    FBuffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    FBufferValide = false;
  }
  FBuffer.setDevicePixelRatio(ratio);
  if (FBufferValide) return;
  FBuffer.fill(palette().color(QPalette::Window));
  if (OnCustomDraw) OnCustomDraw(this, TCanvas(&FBuffer));
  FBufferValide = true;
}

void TOvDrawingZone::paintEvent(QPaintEvent* /*evenement*/) {
  if (FBuffered) PeindreBuffer();
  TCanvas canvas(this);
  if (FBuffered) {
    canvas.Draw(0, 0, FBuffer);
  } else {
    canvas.Peintre().fillRect(rect(), palette().color(QPalette::Window));
    if (OnCustomDraw) OnCustomDraw(this, canvas);
  }
  if (FOverlay) FOverlay(canvas);
}

void TOvDrawingZone::mouseReleaseEvent(QMouseEvent* evenement) {
  QWidget::mouseReleaseEvent(evenement);
  if (OnMouseUp) OnMouseUp(evenement);
}

void TOvDrawingZone::mouseMoveEvent(QMouseEvent* evenement) {
  QWidget::mouseMoveEvent(evenement);
  if (OnMouseMove) OnMouseMove(evenement);
}

TDrawControl::TDrawControl(QWidget* proprietaire) : FProprietaire(proprietaire) {}

void TDrawControl::SetMouseOver(bool survole) { FSurvole = survole; }

void TDrawControl::SetPressed(bool enfonce) { FEnfonce = enfonce; }

void TDrawControl::SetColors(const TCtrlColors& normales, const TCtrlColors& survolees) {
  FCouleurs = normales;
  FCouleursSurvol = survolees;
}

void TDrawControl::SetCanvases(TCanvas* normal, TCanvas* survole) {
  FCanvas = normal;
  FCanvasSurvole = survole;
}

bool TDrawControl::SourisEnfoncee(const QPoint& point) {
  if (!ContainsPoint(point) || FEnfonce) return false;
  FEnfonce = true;
  return true;
}

bool TDrawControl::SourisDeplacee(const QPoint& point) {
  const bool dessus = ContainsPoint(point);
  if (dessus == FSurvole) return false;
  FSurvole = dessus;
  return true;
}

bool TDrawControl::SourisRelachee(const QPoint& point) {
  if (!FEnfonce) return false;
  FEnfonce = false;
  if (ContainsPoint(point) && OnClick) OnClick(this);
  return true;
}

void TDrawControl::Paint(TCanvas canvas) const {
  QPainter& peintre = canvas.Peintre();
  if (!FVisible) return;
  const TCtrlColors& c = CouleursCourantes();
  if (c.Client != clNone) peintre.fillRect(FRect, CouleurQt(c.Client));
  if (c.Bordure != clNone) {
    peintre.save();
    peintre.setPen(CouleurQt(c.Bordure));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawRect(FRect.adjusted(0, 0, -1, -1));
    peintre.restore();
  }
}

void TDrawControl::Paint() const {
  if (TCanvas* canvas = GetCanvas()) Paint(*canvas);
}

void TDrawPictoClass::SetGlyph(uint32_t code, int32_t taille) {
  FGlyph = code;
  FTaille = taille;
}

void TDrawPictoClass::Paint(TCanvas canvas) const {
  QPainter& peintre = canvas.Peintre();
  TDrawControl::Paint(peintre);
  if (!Visible() || FGlyph == 0) return;
  const QPen ancien = peintre.pen();
  peintre.setPen(CouleurQt(CouleursCourantes().Police));
  const QRect zone = RectAligne(FTaille, FTaille, BoundsRect(), kAlignementCentre, kAlignementCentre);
  DessinerGlyphe(peintre, zone, QString::fromUcs4(reinterpret_cast<const char32_t*>(&FGlyph), 1), kAlignementCentre,
                 kAlignementCentre);
  peintre.setPen(ancien);
}

}  // namespace orvane
