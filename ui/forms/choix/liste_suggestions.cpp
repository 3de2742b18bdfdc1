/*
 * Funnels Return, Enter and a left double click into one queued call of ValiderSuggestion. The
 * watcher FSurveillant follows the list's visibility: showEvent arms it and hideEvent disarms it,
 * whoever showed or hid the list. Its callback is Masquer, which leads back through hideEvent.
 */
#include "ui/forms/choix/liste_suggestions.h"

#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/choix/surveillant_mode_annule.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orvane {

TSuggestListBox::TSuggestListBox(QWidget* proprietaire)
    : QListWidget(proprietaire), FSurveillant(new TSurveillantModeAnnule(this, [this] { Masquer(); })) {
  // A tool-tip window: no window manager, nor the offscreen platform, activates it.
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // No style element: the list keeps the platform's look.
  SetStyleElements(this, kStyleElementsAucun);
  hide();
}

TSuggestListBox::~TSuggestListBox() = default;

void TSuggestListBox::Afficher() { show(); }

void TSuggestListBox::Masquer() {
  if (isVisible()) hide();
}

void TSuggestListBox::PosterValidation() {
  // Queued so that a subclass may hide or even delete the list while no handler of it is still
  // running. Passing this as context makes Qt discard the call if the list dies first.
  QMetaObject::invokeMethod(
      this, [this] { ValiderSuggestion(); }, Qt::QueuedConnection);
}

void TSuggestListBox::keyPressEvent(QKeyEvent* evenement) {
  QListWidget::keyPressEvent(evenement);
  if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
    // Accepted after the base class has run, so that the key does not travel on to the parent
    // widget.
    evenement->accept();
    PosterValidation();
  }
}

void TSuggestListBox::mouseDoubleClickEvent(QMouseEvent* evenement) {
  QListWidget::mouseDoubleClickEvent(evenement);
  if (evenement->button() == Qt::LeftButton) PosterValidation();
}

void TSuggestListBox::showEvent(QShowEvent* evenement) {
  QListWidget::showEvent(evenement);
  FSurveillant->Armer(true);
}

void TSuggestListBox::hideEvent(QHideEvent* evenement) {
  QListWidget::hideEvent(evenement);
  FSurveillant->Armer(false);
}

}  // namespace orvane
