/*
 * Chooses the window that a new dialog should belong to, by running through the toolkit's forms
 * and keeping the last one that passes a shared test: not excluded, visible and modal. The main
 * form, set through DefinirFichePrincipale, is both the starting answer and the switch between the
 * two ways of searching.
 */
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include "ui/forms/fiches/fiche.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace orvane {

namespace {
QPointer<QWidget>& Principale() {
  // A weak pointer: it turns null when the main form is destroyed.
  static QPointer<QWidget> fiche;
  return fiche;
}

bool Retenue(QWidget* fiche, QWidget* aExclure) {
  return fiche && fiche != aExclure && fiche->isVisible() && EstFicheModale(fiche);
}
}  // namespace

void DefinirFichePrincipale(QWidget* fiche) { Principale() = fiche; }

QWidget* FichePrincipale() { return Principale().data(); }

QWidget* FicheParentePourDialogue(QWidget* aExclure) {
  QWidget* principale = FichePrincipale();
  if (!principale) {
    QWidget* active = QApplication::activeWindow();
    if (!active) active = QApplication::activeModalWidget();
    return Retenue(active, aExclure) ? active : nullptr;
  }
  QWidget* resultat = principale;
  // No early exit: later matches overwrite earlier ones.
  for (TOvCustomForm* fiche : FichesToolkit())
    if (fiche != principale && fiche->isWindow() && Retenue(fiche, aExclure)) resultat = fiche;
  // A modal box that is not one of the toolkit's forms is in front of them.
  QWidget* modale = QApplication::activeModalWidget();
  if (modale && !dynamic_cast<TOvCustomForm*>(modale) && modale != principale && Retenue(modale, aExclure))
    resultat = modale;
  return resultat;
}

QWidget* ProprietairePourDialogue() { return FicheParentePourDialogue(nullptr); }

}  // namespace orvane
