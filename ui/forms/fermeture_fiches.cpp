/*
 * Closes the visible top-level windows, sparing the main form and the window of one given control,
 * and can also leave the current input. The windows are listed before anything is closed. The
 * deferred treatment at the end runs a closing function supplied by its creator, and is ready only
 * once that function reports nothing more to close.
 */
#include "ui/forms/fermeture_fiches.h"

#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"
#include "ui/forms/gestion_hints.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace orvane {

namespace {

void FermerFiche(QWidget* fiche) {
  if (auto* menu = qobject_cast<QMenu*>(fiche)) {
    menu->close();
    return;
  }
  auto* dialogue = qobject_cast<QDialog*>(fiche);
  // Rejecting ends a modal dialog's exec() with a result. Other windows are hidden rather than
  // closed, so a closeEvent that refuses, like that of TFichePatience, does not keep them on
  // screen.
  if (dialogue && dialogue->isModal()) {
    dialogue->reject();
    return;
  }
  fiche->hide();
}

}  // namespace

bool FermerToutesLesFiches(QWidget* epargne) {
  QWidget* principale = FichePrincipale();
  QWidget* fenetreEpargnee = epargne ? epargne->window() : nullptr;
  // Closing one window may destroy another in the list; its QPointer then turns null and it is
  // skipped.
  std::vector<QPointer<QWidget>> aFermer;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == principale || w == fenetreEpargnee || !w->isVisible()) continue;
    // Tool tips go with the hint, below.
    if (w->windowType() == Qt::ToolTip) continue;
    aFermer.emplace_back(w);
  }
  // Open menus end, the hint goes, and whoever held the mouse or the
  // keyboard lets it go (the spared control and the main form included).
  while (QWidget* popup = QApplication::activePopupWidget()) {
    // A popup that refuses to close would stay the active one and make this loop endless.
    if (!popup->close()) break;
  }
  THintManager::CacherHint();
  if (QWidget* souris = QWidget::mouseGrabber()) souris->releaseMouse();
  if (QWidget* clavier = QWidget::keyboardGrabber()) clavier->releaseKeyboard();
  for (const QPointer<QWidget>& w : aFermer)
    if (w && w->isVisible()) FermerFiche(w);
  return !aFermer.empty();
}

bool SortirSiEnSaisieEtFermerFiches(QWidget* epargne) {
  // Both results are stored first: joining the calls directly with || would skip leaving the input
  // whenever a window was closed.
  const bool fermees = FermerToutesLesFiches(epargne);
  const bool saisie = TSingletonGestionSaisies::SortirSiEnSaisie(false);
  return fermees || saisie;
}

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    QWidget* epargne, const QString& identifiant, TypeFermeture fermeture)
    : TTraitementDiffere(identifiant), FEpargne(epargne), FFermeture(std::move(fermeture)) {
  // The first closing happens at construction, without waiting for the treatment to be examined.
  if (FFermeture) FFermeture(FEpargne);
}

TypeEtatTraitementDiffere TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(
    bool applicationTerminee) {
  if (applicationTerminee) return etdAbandon;
  // Each query closes again and keeps waiting while something was found; without a closing
  // function the treatment is ready at once.
  return FFermeture && FFermeture(FEpargne) ? etdEnAttente : etdPret;
}

}  // namespace orvane
