#include "ui/forms/fiches/fermeture_fiches.h"

#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/fiche.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/gestion_hints.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace orvane {

namespace {

// A toolkit form: it closes without asking; a modal one is given the
// cancel result, another one hidden.
void FermerFiche(TOvCustomForm* fiche) {
  if (!fiche || fiche == FichePrincipale()) return;
  fiche->SetFermetureSansQuestion(true);
  EnvoyerAnnulationMode(fiche);
  if (fiche->EstModale()) {
    fiche->reject();
    return;
  }
  if (!fiche->isVisible()) fiche->setVisible(true);
  fiche->hide();
}

// Another window of the program (a menu, a box, a file dialog).
void FermerFenetre(QWidget* fenetre) {
  if (auto* menu = qobject_cast<QMenu*>(fenetre)) {
    menu->close();
    return;
  }
  auto* dialogue = qobject_cast<QDialog*>(fenetre);
  if (dialogue && dialogue->isModal()) {
    dialogue->reject();
    return;
  }
  if (dialogue) {
    dialogue->hide();
    return;
  }
  fenetre->close();
}

}  // namespace

bool FermerToutesLesFiches(QWidget* epargne) {
  QWidget* principale = FichePrincipale();
  QWidget* fenetreEpargnee = epargne ? epargne->window() : nullptr;
  // The toolkit's forms first, in show order; then the program's other
  // windows. Only the program's own windows: another program's never.
  std::vector<QPointer<TOvCustomForm>> fiches;
  for (TOvCustomForm* f : FichesToolkit()) {
    if (f == epargne || f == fenetreEpargnee || f == principale || f->EstIncorporee() || !f->isVisible()) continue;
    fiches.emplace_back(f);
  }
  std::vector<QPointer<QWidget>> autres;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == principale || w == fenetreEpargnee || !w->isVisible() || dynamic_cast<TOvCustomForm*>(w)) continue;
    // Tool tips go with the hint, below.
    if (w->windowType() == Qt::ToolTip) continue;
    autres.emplace_back(w);
  }
  // Open menus end, the hint goes, whoever held the mouse or the keyboard
  // lets it go, and the spared control and the main form end their modes.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    if (!popup->close()) break;
  }
  THintManager::CacherHint();
  if (QWidget* souris = QWidget::mouseGrabber()) souris->releaseMouse();
  if (QWidget* clavier = QWidget::keyboardGrabber()) clavier->releaseKeyboard();
  if (epargne && epargne != principale) EnvoyerAnnulationMode(epargne);
  if (principale) EnvoyerAnnulationMode(principale);
  for (const QPointer<TOvCustomForm>& f : fiches)
    if (f) FermerFiche(f);
  for (const QPointer<QWidget>& w : autres)
    if (w && w->isVisible()) FermerFenetre(w);
  return !fiches.empty() || !autres.empty();
}

bool SortirSiEnSaisieEtFermerFiches(QWidget* epargne) {
  const bool fermees = FermerToutesLesFiches(epargne);
  const bool saisie = TSingletonGestionSaisies::SortirSiEnSaisie(false);
  return fermees || saisie;
}

TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches(
    QWidget* epargne, const QString& identifiant, TypeFermeture fermeture)
    : TTraitementDiffere(identifiant),
      FEpargne(epargne),
      FAvecEpargne(epargne != nullptr),
      FFermeture(std::move(fermeture)) {
  Fermer();
}

bool TTraitementDiffereApresSortieSaisieEtFermetureFiches::Fermer() {
  return FAvecEpargne && FFermeture && FFermeture(FEpargne);
}

TypeEtatTraitementDiffere TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(
    bool applicationTerminee) {
  if (applicationTerminee) return etdAbandon;
  return Fermer() ? etdEnAttente : etdPret;
}

}  // namespace orvane
