/*
 * Shows or hides the two bars of a scroll area by comparing the box's size with its content's, and
 * passes scrolling through handlers the owner may set. MettreAJourBarres makes the comparison when
 * the box is resized or shown and, through the event filter, when the content is resized. Resizes
 * also restart FAvisPostResize, whose callback reaches OnPostResize through the virtual
 * DoPostResize.
 */
#include "ui/controls/boite_defilement.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvane {

TOvScrollBox::TOvScrollBox(QWidget* proprietaire)
    : QScrollArea(proprietaire), FColor(CouleurFondPanneau()), FAvisPostResize([this] { DoPostResize(); }) {
  AppliquerStyleStandard(this, kStyleElementsAucun);
  AppliquerPoliceParDefaut(this);
  setFrameShape(QFrame::NoFrame);
  SetColor(CouleurFondPanneau());
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RelierBarre(Qt::Horizontal);
  RelierBarre(Qt::Vertical);
  viewport()->installEventFilter(this);
}

void TOvScrollBox::SetColor(TColor couleur) {
  FColor = couleur;
  AppliquerCouleurFond(this, couleur);
  AppliquerCouleurFond(viewport(), couleur);
}

void TOvScrollBox::RelierBarre(Qt::Orientation orientation) {
  QScrollBar* barre = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  // The member's address is kept, not the handler, so one assigned after construction is found
  // when the action comes.
  TScrollEvent* evenement = orientation == Qt::Horizontal ? &OnHScroll : &OnVScroll;
  // The handler sees the action first and may change the position.
  QObject::connect(barre, &QAbstractSlider::actionTriggered, this, [this, barre, evenement](int action) {
    if (!*evenement) return;
    // Qt applies the slider position to the value once this signal returns, so the position the
    // handler leaves is the one that counts.
    int32_t position = barre->sliderPosition();
    (*evenement)(this, action, position);
    barre->setSliderPosition(position);
  });
}

void TOvScrollBox::MettreAJourBarres() {
  QWidget* contenu = widget();
  if (contenu != FContenuSurveille) {
    if (FContenuSurveille) FContenuSurveille->removeEventFilter(this);
    FContenuSurveille = contenu;
    if (contenu) contenu->installEventFilter(this);
  }
  const QSize range = contenu ? contenu->size() : QSize();
  // The box's own width counts, not the viewport's, so a bar taking room cannot change the answer.
  // In a box 300 wide, content of 300 hides the bar and 301 shows it; without content the size is
  // -1 by -1 and both stay hidden.
  setHorizontalScrollBarPolicy(width() < range.width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(height() < range.height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TOvScrollBox::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

bool TOvScrollBox::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FContenuSurveille && evenement->type() == QEvent::Resize) MettreAJourBarres();
  if (objet == viewport() && evenement->type() == QEvent::ChildAdded) MettreAJourBarres();
  return QScrollArea::eventFilter(objet, evenement);
}

void TOvScrollBox::resizeEvent(QResizeEvent* evenement) {
  QScrollArea::resizeEvent(evenement);
  MettreAJourBarres();
  FAvisPostResize.Redemarrer();
}

void TOvScrollBox::showEvent(QShowEvent* evenement) {
  QScrollArea::showEvent(evenement);
  MettreAJourBarres();
  FAvisPostResize.ExecuterSiEnAttente();
}

void TOvScrollBox::wheelEvent(QWheelEvent* evenement) {
  const int32_t delta = evenement->angleDelta().y();
  const QPoint point = evenement->position().toPoint();
  const Qt::KeyboardModifiers touches = evenement->modifiers();
  bool traite = OnMouseWheel && OnMouseWheel(this, touches, delta, point);
  if (!traite && delta < 0 && OnMouseWheelDown) traite = OnMouseWheelDown(this, touches, delta, point);
  if (!traite && delta > 0 && OnMouseWheelUp) traite = OnMouseWheelUp(this, touches, delta, point);
  if (!traite && delta != 0 && FDefilementMolette && verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
    QScrollBar* barre = verticalScrollBar();
    // The step is the same for any delta: from 240, one event downwards gives 360, and setValue
    // keeps the result within the bar's range.
    barre->setValue(barre->value() + (delta < 0 ? 120 : -120));
    traite = true;
  }
  if (traite)
    evenement->accept();
  else
    evenement->ignore();
}

}  // namespace orvane
