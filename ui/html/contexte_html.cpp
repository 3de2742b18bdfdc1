/*
 * Scales the 96-DPI lengths of the nodes, picks the colours they are painted in and draws their
 * shapes on the host's canvas. Zoom and resolution ratio are shared state that TailleDPI reads at
 * each call, so a new zoom acts on the next measure without touching stored lengths. Palette
 * methods choose between skin colours and fixed ones by FCouleursAuto. Shapes go through the
 * canvas's plain calls or, when FGraphics is set outside printing, through its QPainter with
 * antialiasing. The virtual methods answer for a host without source or node list, and a document
 * overrides them.
 */
#include "ui/html/contexte_html.h"

#include "ui/drawing/skin/couleurs_skin.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Pure red, green and blue as TColor (0x00BBGGRR).
constexpr TColor kRougePur = 0x0000FF;
constexpr TColor kVertPur = 0x00FF00;
constexpr TColor kBleuPur = 0xFF0000;
// The link blue the inlines take (#1452D2).
constexpr TColor kBleuLien = 0xD25214;

// Clamps before the cast, because converting a double beyond the int32_t range is undefined;
// truncation goes toward zero, so 4.5 gives 4 and -4.5 gives -4.
int32_t TronquerContexteHtml(double valeur) {
  return static_cast<int32_t>(std::clamp(std::trunc(valeur), -2.0e9, 2.0e9));
}

}  // namespace

TContexteHtml::~TContexteHtml() = default;

void TContexteHtml::SetZoomFactor(double zoom) {
  constexpr double kZoomMinimal = 0.25;
  constexpr double kZoomMaximal = 8;
  // The margin lets 1.1 snap to 1: in binary, 1.1 - 1 comes out slightly above 0.1.
  constexpr double kEcartArrondi = 0.1 + 1e-9;
  // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
  if (!(zoom >= kZoomMinimal && zoom <= kZoomMaximal)) return;
  const double entier = std::round(zoom);
  FZoomFactor = std::abs(zoom - entier) <= kEcartArrondi ? entier : zoom;
}

int32_t TContexteHtml::TailleDPI(int32_t taille) const {
  if (FCnvsFontRatio == 1.0) return TronquerContexteHtml(FZoomFactor * taille);
  return TronquerContexteHtml(taille * FZoomFactor * FCnvsFontRatio);
}

// The result already includes zoom and ratio: normal spacing at zoom 2 and ratio 1 gives 12, and
// scaling it again would count the zoom twice.
int32_t TContexteHtml::LineSpacingPx() const {
  switch (FEspacement) {
    case lsTiny: return TailleDPI(3);
    case lsLarge: return TailleDPI(12);
    case lsMemo: return 0;
    case lsNormal: break;
  }
  return TailleDPI(6);
}

TColor TContexteHtml::CouleurFondPalette() const { return FCouleursAuto ? CouleurFond() : clWhite; }

TColor TContexteHtml::CouleurCadre() const { return FCouleursAuto ? CouleurFondNeutre() : clGray; }

TColor TContexteHtml::CouleurContourPuce() const { return FCouleursAuto && EstModeSombre() ? clSilver : clGray; }

TColor TContexteHtml::CouleurFondPuce() const { return FCouleursAuto && EstModeSombre() ? clGray : clSilver; }

TColor TContexteHtml::CouleurTexteDesactive() const { return FCouleursAuto ? CouleurTexte(false) : clGrayText; }

TColor TContexteHtml::CouleurPremierPlanPalette() const { return FCouleursAuto ? CouleurPremierPlan() : clBlack; }

TColor TContexteHtml::CouleurAffichee(TColor couleur) const {
  if (!FCouleursAuto) return couleur;
  const bool selectionne = HoteSelectionne();
  // Pure colours are tested before the selection, so red text keeps a red in a selected host while
  // black text takes the selection colour.
  switch (couleur) {
    case kRougePur: return CouleurRouge(selectionne);
    case kVertPur: return CouleurVerte(selectionne);
    case kBleuPur: return CouleurBleue(selectionne);
    default: break;
  }
  if (selectionne) return CouleurTexteSelection();
  switch (couleur) {
    case clBlack:
    case clNone:
    case clWindowText: return CouleurTexte(true);
    case kBleuLien: return CouleurLien();
    case clGrayText: return CouleurFondNeutre();
    default: return couleur;
  }
}

// A key registered twice keeps the last object.
void TContexteHtml::InscrireObjet(const QString& cle, void* objet) { FObjets[cle] = objet; }

void* TContexteHtml::ObjetInscrit(const QString& cle) const {
  const auto it = FObjets.find(cle);
  return it == FObjets.end() ? nullptr : it->second;
}

const QString& TContexteHtml::TexteSource() const {
  // Static because the method returns a reference that must outlive the call.
  static const QString kVide;
  return kVide;
}

void TContexteHtml::InscrireNoeud(THtmlContent*) {}

void TContexteHtml::OublierDescendants(const THtmlContent&) {}

const std::vector<THtmlContent*>* TContexteHtml::DescendantsInscrits(const THtmlContent&) const { return nullptr; }

void TContexteHtml::Ellipse(const QRect& rectangle, uint8_t alpha) {
  if (!FCanvasDessin) return;
  if (!FGraphics || PrintMode) {
    FCanvasDessin->Ellipse(rectangle);
    return;
  }
  QPainter& peintre = FCanvasDessin->Peintre();
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, true);
  // Inset by half a pixel so a one-pixel outline stays inside the rectangle: a width of 10 from 0
  // runs from 0.5 to 9.5.
  const QRectF boite = QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5);
  if (FCanvasDessin->BrushStyle() != bsClear) {
    QColor couleur = FCanvasDessin->BrushColor();
    // Zero keeps the brush colour's own opacity; it does not mean transparent. The outline,
    // painted afterwards, ignores alpha.
    if (alpha != 0) couleur.setAlpha(alpha);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(couleur);
    peintre.drawEllipse(boite);
  }
  if (FCanvasDessin->PenStyle() != psClear) {
    peintre.setPen(QPen(FCanvasDessin->PenColor(), std::max(FCanvasDessin->PenWidth(), 1)));
    peintre.setBrush(Qt::NoBrush);
    peintre.drawEllipse(boite);
  }
  peintre.restore();
}

void TContexteHtml::Line(const QPoint& de, const QPoint& a) {
  if (!FCanvasDessin) return;
  if (!FGraphics || PrintMode) {
    FCanvasDessin->MoveTo(de.x(), de.y());
    FCanvasDessin->LineTo(a.x(), a.y());
    return;
  }
  QPainter& peintre = FCanvasDessin->Peintre();
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, true);
  peintre.setPen(QPen(FCanvasDessin->PenColor(), std::max(FCanvasDessin->PenWidth(), 1)));
  peintre.drawLine(de, a);
  peintre.restore();
}

void TContexteHtml::Rectangle(const QRect& rectangle) {
  if (FCanvasDessin) FCanvasDessin->Rectangle(rectangle);
}

void TContexteHtml::RoundRectangle(const QRect& rectangle, int32_t rayon) {
  if (!FCanvasDessin) return;
  if (!FGraphics || PrintMode) {
    // The canvas takes corner diameters where Qt takes radii: a radius of 4 is passed as 8.
    FCanvasDessin->RoundRect(rectangle, 2 * rayon, 2 * rayon);
    return;
  }
  QPainter& peintre = FCanvasDessin->Peintre();
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, true);
  peintre.setPen(FCanvasDessin->PenStyle() == psClear
                     ? QPen(Qt::NoPen)
                     : QPen(FCanvasDessin->PenColor(), std::max(FCanvasDessin->PenWidth(), 1)));
  peintre.setBrush(FCanvasDessin->BrushStyle() == bsClear ? QBrush(Qt::NoBrush) : QBrush(FCanvasDessin->BrushColor()));
  peintre.drawRoundedRect(QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
  peintre.restore();
}

}  // namespace orvane
