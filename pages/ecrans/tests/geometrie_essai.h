// What the layout tests measure on a rendered page or dialog: the widgets
// that stick out of their parent, the labels cut, and a widget's left edge in the page.
#pragma once

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <cstdint>

namespace orvane::test {

// The visible widgets under the root (Qt's inner parts of lists and combos
// aside) whose rectangle leaves their parent's, as "class rectangle".
inline QStringList ControlesHorsDuParent(const QWidget* racine) {
  QStringList r;
  for (const QWidget* w : racine->findChildren<QWidget*>()) {
    const QWidget* parent = w->parentWidget();
    if (w->isWindow() || !w->isVisibleTo(racine) || w->geometry().isEmpty()) continue;
    if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QComboBox*>(parent)) continue;
    if (!parent->rect().contains(w->geometry()))
      r << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() +
               QString::asprintf(" %d,%d %dx%d in %dx%d", w->x(), w->y(), w->width(), w->height(), parent->width(),
                                 parent->height());
  }
  return r;
}

// The visible one-line labels under the root narrower than their text.
inline QStringList LibellesCoupes(const QWidget* racine) {
  QStringList r;
  for (const QLabel* l : racine->findChildren<QLabel*>())
    if (l->isVisibleTo(racine) && !l->wordWrap() && l->width() < l->sizeHint().width()) r << l->text();
  return r;
}

inline int32_t XDans(const QWidget* w, const QWidget* racine) { return w->mapTo(racine, QPoint(0, 0)).x(); }
inline int32_t YDans(const QWidget* w, const QWidget* racine) { return w->mapTo(racine, QPoint(0, 0)).y(); }

}  // namespace orvane::test
