/*
 * Catches the ToolTip events of all widgets in one application-wide filter, which shows the
 * cleaned text itself unless a cancel, held in static state, is still in force.
 */
#include "ui/forms/gestion_hints.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace orvane {

THintManager::THintManager() {
  if (qApp) qApp->installEventFilter(this);
}

THintManager::~THintManager() {
  if (qApp) qApp->removeEventFilter(this);
}

QString THintManager::TexteHint(const QString& hint) {
  if (!Qt::mightBeRichText(hint)) return hint;
  static const QRegularExpression image(u"<\\s*img\\b[^>]*>"_qs, QRegularExpression::CaseInsensitiveOption);
  QString sans = hint;
  sans.remove(image);
  return sans;
}

bool THintManager::FAnnule = false;
QPoint THintManager::FPositionAnnulation;

void THintManager::CacherHint() {
  QToolTip::hideText();
  FAnnule = true;
  FPositionAnnulation = QCursor::pos();
}

// The cancel ends only when someone asks: no mouse move is watched, so a mouse back on the same
// pixel by the next call counts as unmoved.
bool THintManager::HintAnnule() {
  if (FAnnule && QCursor::pos() != FPositionAnnulation) FAnnule = false;
  return FAnnule;
}

bool THintManager::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() != QEvent::ToolTip || !objet->isWidgetType()) return false;
  // A cancelled hint stays away while the mouse rests where it was.
  if (HintAnnule()) return true;
  auto* widget = static_cast<QWidget*>(objet);
  const QString hint = widget->toolTip();
  // Without a hint the event goes on to the widget, whereas true consumes it.
  if (hint.isEmpty()) return false;
  QToolTip::showText(static_cast<QHelpEvent*>(evenement)->globalPos(), TexteHint(hint), widget);
  return true;
}

}  // namespace orvane
