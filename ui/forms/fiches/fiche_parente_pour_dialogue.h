// The form that is to own a new dialog. With a main form: the top-most
// visible modal form shown after it (the toolkit's forms in show order, then
// a modal box of another kind in front), the form to leave out skipped;
// the main form when there is none, visible or not. Without a main form:
// the active window when it is visible and modal, else none. The program
// names its main form once it has one.
//
//   TOvSkinForm fiche(FicheParentePourDialogue(), 1);
//   FicheParentePourDialogue(this);   // a form looking for its own owner
//
// Main thread only.
#pragma once

class QWidget;

namespace orvane {

QWidget* FicheParentePourDialogue(QWidget* aExclure = nullptr);
// The owner of forms made by services (the information sheets): the
// result of FicheParentePourDialogue, null standing for the application.
QWidget* ProprietairePourDialogue();
// The main form (may be null: none).
void DefinirFichePrincipale(QWidget* fiche);
QWidget* FichePrincipale();

}  // namespace orvane
