/*
 * Keeps one process-wide pointer to the main form and works out afresh, from the live window
 * state, which widget should own a new dialog.
 */
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace orvane {

namespace {
// QPointer goes null by itself when the form is destroyed, so FichePrincipale never hands out a
// dangling pointer.
QPointer<QWidget>& Principale() {
  static QPointer<QWidget> fiche;
  return fiche;
}
}  // namespace

void DefinirFichePrincipale(QWidget* fiche) { Principale() = fiche; }

QWidget* FichePrincipale() { return Principale().data(); }

QWidget* FicheParentePourDialogue() {
  QWidget* principale = FichePrincipale();
  if (QWidget* modale = QApplication::activeModalWidget(); modale && modale->isVisible() && modale != principale)
    return modale;
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (principale && principale->isVisible()) return principale;
  return nullptr;
}

}  // namespace orvane
