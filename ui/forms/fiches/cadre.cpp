/*
 * Runs the frames on three linked mechanisms: the end of building, the post-resize notice and
 * scrolling. TerminerCreation clears FEnConstruction and calls FinConstruction, where TOvSkinFrame
 * chains Loaded, the skin data, Initialiser and OnCreate. A resize recomputes the scroll bars and
 * restarts the notice, unless it is left over from building. Scrolling moves the child widgets
 * themselves, and FDefilement holds the offset already applied to them.
 */
#include "ui/forms/fiches/cadre.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace orvane {

TOvCustomFrame::TOvCustomFrame(QWidget* proprietaire)
    : QFrame(proprietaire), FColor(CouleurFondPanneau()), FAvisPostResize([this] { DoPostResize(); }) {
  AppliquerStyleStandard(this, kStyleElementsComplet);
  AppliquerPoliceParDefaut(this);
  // The initialiser list only filled the field; this call applies the colour to the widget.
  SetColor(CouleurFondPanneau());
}

TOvCustomFrame::~TOvCustomFrame() = default;

void TOvCustomFrame::SetShowCaption(const QString& texte) {
  FShowCaption = texte;
  update();
}

void TOvCustomFrame::SetShowCaptionFormat(TypePCaptionFormat format) {
  FShowCaptionFormat = format;
  update();
}

void TOvCustomFrame::SetShowCaptionHAlign(int32_t alignement) {
  FShowCaptionHAlign = alignement;
  update();
}

void TOvCustomFrame::SetShowCaptionVAlign(int32_t alignement) {
  FShowCaptionVAlign = alignement;
  update();
}

void TOvCustomFrame::SetColor(TColor couleur) {
  FColor = couleur;
  AppliquerCouleurFond(this, couleur);
  update();
}

void TOvCustomFrame::TerminerCreation() {
  if (!FEnConstruction) return;
  // Cleared before the hooks run, so a polish or a second call arriving meanwhile returns at once
  // and building ends a single time.
  FEnConstruction = false;
  // Qt holds back the resize of a hidden widget until it is shown. If a constructor asked for 300
  // x 200, that size is kept here and the later delivery of 300 x 200 counts as building; a
  // delivery of 320 x 200 would start a notice.
  if (testAttribute(Qt::WA_PendingResizeEvent)) FTailleConstruction = size();
  FinConstruction();
}

void TOvCustomFrame::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

void TOvCustomFrame::PeindreCaption(TCanvas canvas) {
  if (FShowCaption.isEmpty()) {
    FRectangleCaption = QRect();
    return;
  }
  DessinerShowCaption(canvas, FColor, rect(), FShowCaption, FShowCaptionHAlign, FShowCaptionVAlign, FShowCaptionFormat,
                      FRectangleCaption);
}

bool TOvCustomFrame::event(QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::Polish:
      // A frame built without a creation function ends its building here.
      TerminerCreation();
      break;
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      // Queued because a child announced by ChildAdded may not be fully constructed yet, so its
      // type and geometry cannot be relied on. The flag test keeps the creation of a bar inside
      // MettreAJourBarres from queuing another pass.
      if (FAutoScroll && !FMiseAJourBarres)
        QMetaObject::invokeMethod(
            this, [this] { MettreAJourBarres(); }, Qt::QueuedConnection);
      break;
    default: break;
  }
  return QFrame::event(evenement);
}

void TOvCustomFrame::paintEvent(QPaintEvent* evenement) {
  QFrame::paintEvent(evenement);
  QPainter peintre(this);
  peintre.setFont(font());
  PeindreCaption(peintre);
}

void TOvCustomFrame::resizeEvent(QResizeEvent* evenement) {
  QFrame::resizeEvent(evenement);
  MettreAJourBarres();
  const bool deConstruction = FTailleConstruction && *FTailleConstruction == evenement->size();
  // Only the first delivery can be the one left from building, so the size is dropped whichever
  // way the comparison went.
  FTailleConstruction.reset();
  if (!FEnConstruction && !deConstruction) FAvisPostResize.Redemarrer();
}

void TOvCustomFrame::showEvent(QShowEvent* evenement) {
  QFrame::showEvent(evenement);
  FAvisPostResize.ExecuterSiEnAttente();
}

void TOvCustomFrame::SetAutoScroll(bool autoScroll) {
  FAutoScroll = autoScroll;
  MettreAJourBarres();
}

void TOvCustomFrame::SetRangeHorizontal(int32_t range) {
  // Must precede MettreAJourBarres, which would otherwise overwrite the range with the children's
  // edges. The other direction then keeps its last computed range as well.
  FAutoScroll = false;
  FRangeH = std::max(range, 0);
  MettreAJourBarres();
}

void TOvCustomFrame::SetRangeVertical(int32_t range) {
  FAutoScroll = false;
  FRangeV = std::max(range, 0);
  MettreAJourBarres();
}

// isHidden looks at the bar's own state, so the answer also holds while the frame itself is not on
// screen.
bool TOvCustomFrame::BarreHorizontaleVisible() const { return FBarreH && !FBarreH->isHidden(); }
bool TOvCustomFrame::BarreVerticaleVisible() const { return FBarreV && !FBarreV->isHidden(); }

QScrollBar* TOvCustomFrame::Barre(Qt::Orientation orientation) {
  // A reference to the member, so the bar created below is stored in the right field. Bars are
  // made on first need and belong to the frame as child widgets.
  QScrollBar*& barre = orientation == Qt::Horizontal ? FBarreH : FBarreV;
  if (barre) return barre;
  barre = new QScrollBar(orientation, this);
  barre->hide();
  // valueChanged also fires when setRange clamps the value, so a shrinking range scrolls the
  // content back without further code.
  QObject::connect(barre, &QAbstractSlider::valueChanged, this,
                   [this, orientation](int valeur) { DefilerContenu(orientation, valeur); });
  return barre;
}

void TOvCustomFrame::MettreAJourBarres() {
  // The flag stops re-entry while the bars are being changed or the children moved.
  if (FMiseAJourBarres || EstEnConception(this)) return;
  FMiseAJourBarres = true;
  if (FAutoScroll) {
    // The far edges of the children the alignment does not place, as if
    // nothing were scrolled.
    int32_t droite = 0;
    int32_t bas = 0;
    for (QObject* objet : children()) {
      auto* enfant = qobject_cast<QWidget*>(objet);
      if (!enfant || enfant->isWindow() || enfant->isHidden() || enfant == FBarreH || enfant == FBarreV) continue;
      if (Align(enfant) != alNone) continue;
      // Undoes the current scrolling: a child 200 wide, now at x = -50 with an offset of 50, gives
      // a left edge of 0 and a right edge of 200. Without it the range would shrink as the user
      // scrolls.
      const QRect r = enfant->geometry().translated(FDefilement);
      droite = std::max(droite, r.left() + r.width());
      bas = std::max(bas, r.top() + r.height());
    }
    FRangeH = droite;
    FRangeV = bas;
  }
  // Each bar is decided on the full size, before the other's thickness is taken off. With a height
  // of 200, a vertical range of 190 and a horizontal bar 17 thick, clientH is 183 and still no
  // vertical bar appears.
  const bool avecH = width() < FRangeH;
  const bool avecV = height() < FRangeV;
  const int32_t epaisseurH = MetriqueSysteme(SM_CYHSCROLL, CurrentPPI(this));
  const int32_t epaisseurV = MetriqueSysteme(SM_CXVSCROLL, CurrentPPI(this));
  const int32_t clientL = width() - (avecV ? epaisseurV : 0);
  const int32_t clientH = height() - (avecH ? epaisseurH : 0);
  // A bar that exists is updated even when no longer needed: its range becomes 0 to 0, its value
  // falls to 0 and DefilerContenu brings the content back to its origin before the bar is hidden.
  if (avecH || FBarreH) {
    QScrollBar* barre = Barre(Qt::Horizontal);
    barre->setPageStep(std::max(1, clientL));
    // The largest value brings the far edge to the edge of the client area. With a width of 300, a
    // range of 400 and a vertical bar 17 thick, clientL is 283 and the maximum 117.
    barre->setRange(0, avecH ? std::max(0, FRangeH - clientL) : 0);
    barre->setGeometry(0, height() - epaisseurH, clientL, epaisseurH);
    barre->setVisible(avecH);
    // Children added since the last pass are stacked above the bar and could cover it.
    barre->raise();
  }
  if (avecV || FBarreV) {
    QScrollBar* barre = Barre(Qt::Vertical);
    barre->setPageStep(std::max(1, clientH));
    barre->setRange(0, avecV ? std::max(0, FRangeV - clientH) : 0);
    barre->setGeometry(width() - epaisseurV, 0, epaisseurV, clientH);
    barre->setVisible(avecV);
    barre->raise();
  }
  FMiseAJourBarres = false;
}

void TOvCustomFrame::DefilerContenu(Qt::Orientation orientation, int32_t valeur) {
  QPoint nouveau = FDefilement;
  (orientation == Qt::Horizontal ? nouveau.rx() : nouveau.ry()) = valeur;
  // Only the difference from the offset already applied is moved: going from 10 to 30 shifts the
  // children 20 to the left.
  const QPoint delta = nouveau - FDefilement;
  FDefilement = nouveau;
  if (delta.isNull()) return;
  // A recalculation in the middle of the loop would combine the new offset with children not yet
  // moved, and so measure wrong edges.
  FMiseAJourBarres = true;
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || w == FBarreH || w == FBarreV) continue;
    w->move(w->pos() - delta);
  }
  FMiseAJourBarres = false;
}

TOvSkinFrame::TOvSkinFrame(QWidget* proprietaire) : TOvFrame(proprietaire), TDelegationSkinnable(this) {
  setObjectName(QString());
  Skinnable().OnInitialiseSkinData = [this](TOvSkinData*) {
    if (OnPostInitSkinData) OnPostInitSkinData(this);
  };
}

TOvSkinFrame::~TOvSkinFrame() {
  MarquerDestruction();
  // Covers a frame deleted without Liberer, for example by its parent widget. The descendants'
  // parts are already gone by then, whereas Liberer fires the event on the whole object.
  DeclencherOnDestroy();
}

void TOvSkinFrame::DeclencherOnDestroy() {
  if (FDestroyDeclenche) return;
  // Set before the call, so the event fires once even if its handler leads back here.
  FDestroyDeclenche = true;
  if (OnDestroy) OnDestroy();
}

void TOvSkinFrame::Liberer() {
  DeclencherOnDestroy();
  // The frame must have been created with new, and nothing may touch it after this call.
  delete this;
}

int32_t TOvSkinFrame::QueryInterface(const TGUID& iid, void** objet) {
  return TDelegationSkinnable::QueryInterface(iid, objet);
}

void TOvSkinFrame::Loaded() {
  TOvFrame::Loaded();
  if (OnLoaded) OnLoaded();
}

void TOvSkinFrame::FinConstruction() {
  TOvFrame::FinConstruction();
  // Attached before Initialiser and OnCreate, so both find the skin data in place. The exchange
  // leaves null behind, as the pointer serves only this once. A frame built without data looks to
  // its ancestors only after OnCreate.
  if (FSkinDataCreation) SetOvSkinData(std::exchange(FSkinDataCreation, nullptr));
  Initialiser();
  if (OnCreate) OnCreate();
  // A frame given its parent while building takes its skin now.
  if (parentWidget()) Skinnable().InitSiNecessaire();
}

void TOvSkinFrame::DoShowingChanged() {
  if (OnShowingChanged) OnShowingChanged();
}

bool TOvSkinFrame::event(QEvent* evenement) {
  const bool resultat = TOvFrame::event(evenement);
  switch (evenement->type()) {
    case QEvent::ParentChange:
      // A parent change while building is left to FinConstruction, which does this step at its
      // end.
      if (!EnConstruction() && !Skinnable().EnDestruction) Skinnable().InitSiNecessaire();
      break;
    case QEvent::Show:
    case QEvent::Hide: DoShowingChanged(); break;
    default: break;
  }
  return resultat;
}

}  // namespace orvane
