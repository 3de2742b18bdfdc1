/*
 * Joins a numeric edit and two stacked buttons into one control that raises its own events.
 * Changes, focus moves and key steps in the edit are relayed to the handlers of the spin edit,
 * while key presses and releases are observed through an event filter. A button click goes through
 * Cliquer, which steps the edit itself and then reports the click. Geometry is derived from the
 * height, so a new height or width leads back to Disposer.
 */
#include "ui/controls/spin_edit.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvane {

// The parent is looked up on each key; when it isn't a spin edit, the key is dropped here.
void TOvSpinNumericEdit::ToucheValidationRecue(int touche) {
  if (auto* spin = dynamic_cast<TOvSpinEdit*>(parentWidget())) spin->ToucheValidation(touche);
}

TOvSpinEdit::TOvSpinEdit(QWidget* parent)
    : QWidget(parent), FEdit(new TOvSpinNumericEdit(this)), FHaut(new TFlatHelper(this)), FBas(new TFlatHelper(this)) {
  AppliquerStyleStandardEtTaille(this, seClient | seBorder);
  setFocusPolicy(Qt::NoFocus);
  setFocusProxy(FEdit);
  TPolice police;
  AppliquerPoliceGras(&police, clWindowText);
  AppliquerPolice(this, police);
  // These relays test the outer handler when the event occurs, so it may be assigned or replaced
  // after construction.
  FEdit->OnChange = [this](QObject* edit) {
    if (OnChange) OnChange(edit);
  };
  FEdit->OnEnter = [this](QObject* edit) {
    if (OnEditEnter) OnEditEnter(edit);
  };
  FEdit->OnExit = [this](QObject* edit) {
    if (OnEditExit) OnEditExit(edit);
  };
  FEdit->OnValueUp = [this](QObject*) {
    if (OnUpButtonClick) OnUpButtonClick(this);
  };
  FEdit->OnValueDown = [this](QObject*) {
    if (OnDownButtonClick) OnDownButtonClick(this);
  };
  FEdit->installEventFilter(this);
  const QColor couleur = CouleurQt(CouleurGlyphe(true));
  for (auto [bouton, code] : {std::pair{FHaut, C_icon_chevron_up}, std::pair{FBas, C_icon_chevron_down}}) {
    bouton->SetAutoSize(false);
    bouton->SetGlyph(code, couleur);
    bouton->SetOrvaFontRatio(rGrand);
    bouton->SetTabStop(false);
    bouton->SetAutoRepeat(true);
    // A plain bool is captured by value, so each button keeps its own direction after the loop
    // ends.
    const bool haut = bouton == FHaut;
    QObject::connect(bouton, &QToolButton::clicked, this, [this, haut] { Cliquer(haut); });
    bouton->OnDblClick = [this, haut] { Cliquer(haut); };
  }
  setFixedHeight(HauteurSaisieControle(this));
  Disposer();
}

void TOvSpinEdit::ToucheValidation(int /*touche*/) {}

// Computes the target, applies it to the edit, then raises the button's event only if the edit
// landed exactly on that target. With value 10 and increment 1 the target is 11; if the edit stays
// at 10, no event follows.
void TOvSpinEdit::Cliquer(bool haut) {
  const double v = FEdit->GetValue() + (haut ? FEdit->Increment : -FEdit->Increment);
  // The keys' own events stay quiet while a button steps.
  TNotifyEvent monte = std::move(FEdit->OnValueUp);
  TNotifyEvent descend = std::move(FEdit->OnValueDown);
  FEdit->OnValueUp = nullptr;
  FEdit->OnValueDown = nullptr;
  FEdit->AppliquerPas(v);
  // Put back before the button's event, so its handler finds the edit with its key events in
  // place.
  FEdit->OnValueUp = std::move(monte);
  FEdit->OnValueDown = std::move(descend);
  if (FEdit->GetValue() != v) return;
  QObject* bouton = haut ? static_cast<QObject*>(FHaut) : static_cast<QObject*>(FBas);
  if (haut && OnUpButtonClick) OnUpButtonClick(bouton);
  if (!haut && OnDownButtonClick) OnDownButtonClick(bouton);
}

// The buttons are three quarters of the height wide and share the right edge. For a height of 25,
// integer division gives a width of 18 and two buttons 12 high, leaving the last pixel row
// uncovered.
void TOvSpinEdit::Disposer() {
  const int h = height();
  const int b = h * 3 / 4;
  FHaut->setGeometry(width() - b, 0, b, h / 2);
  FBas->setGeometry(width() - b, h / 2, b, h / 2);
  FEdit->setGeometry(0, 0, width() - b, h);
}

void TOvSpinEdit::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void TOvSpinEdit::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) {
    FEdit->setEnabled(isEnabled());
    FHaut->setEnabled(isEnabled());
    FBas->setEnabled(isEnabled());
  } else if (evenement->type() == QEvent::ScreenChangeInternal) {
    setFixedHeight(HauteurSaisieControle(this));
  }
}

void TOvSpinEdit::focusInEvent(QFocusEvent* evenement) {
  QWidget::focusInEvent(evenement);
  DonnerFocus(FEdit);
}

// Watches the edit's keys without consuming them: after the handlers run, the base filter's answer
// lets the edit process the key as usual. OnEditKeyPress is skipped for keys without text, such as
// the arrows, and receives the key code, not the character, so "a" and "A" look the same.
bool TOvSpinEdit::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FEdit) {
    switch (evenement->type()) {
      case QEvent::KeyPress: {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        if (OnEditKeyDown) OnEditKeyDown(FEdit, touche->key());
        if (OnEditKeyPress && !touche->text().isEmpty()) OnEditKeyPress(FEdit, touche->key());
        break;
      }
      case QEvent::KeyRelease:
        if (OnEditKeyUp) OnEditKeyUp(FEdit, static_cast<QKeyEvent*>(evenement)->key());
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

}  // namespace orvane
