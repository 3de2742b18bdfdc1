// Closing every other window of the program before the display changes:
// the open menus, dialogs and forms, all but the main form and a control to
// spare; the in-place input in progress is ended too. A dialog shown modally
// is cancelled, a menu closed, any other form hidden. A deferred job that
// needs them gone derives from TTraitementDiffereApresSortieSaisieEtFermetureFiches:
// it asks for the closing when it is created and waits until nothing is left
// to close.
//
//   if (SortirSiEnSaisieEtFermerFiches(FichePrincipale())) ...   // something had to end
//
//   class TChangerServeur : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
//     using TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches;
//     bool Executer() override { ...; return true; }
//   };
//
// Main thread only.
#pragma once

#include "application/boucle/traitement_differe.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace orvane {

// Closes every visible top-level window but the main form and the window
// of the control to spare (may be null); true when something was open.
bool FermerToutesLesFiches(QWidget* epargne);
// FermerToutesLesFiches, then ends the input in progress (validating it);
// true when either had something to do.
bool SortirSiEnSaisieEtFermerFiches(QWidget* epargne);

// A deferred job that runs once the other forms are closed and the input in
// progress is left. Given a control to keep, its creation asks for both at
// once, and so does each readiness question: the job waits while that still
// had something to do. It gives up when the application is terminated, and
// is ready otherwise (at once without a control to keep). Descendants give
// Executer.
class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
 public:
  // What closes the forms and leaves the input (true when it had something to do).
  using TypeFermeture = std::function<bool(QWidget* epargne)>;

  // epargne: the control whose form is kept (as a rule the main form); null:
  // nothing is closed. A control destroyed since still closes the others.
  explicit TTraitementDiffereApresSortieSaisieEtFermetureFiches(
      QWidget* epargne, const QString& identifiant = QString(),
      TypeFermeture fermeture = SortirSiEnSaisieEtFermerFiches);
  // etdAbandon when terminated; etdEnAttente while closing or leaving had
  // work; etdPret otherwise.
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;

 private:
  bool Fermer();

  QPointer<QWidget> FEpargne;
  bool FAvecEpargne;
  TypeFermeture FFermeture;
};

}  // namespace orvane
