// The form that is to own a new dialog: the top-most visible form of the
// program above the main form (the modal one in front), else the active
// form, else the main form when it is visible, else none. The program names
// its main form once it has one.
//
//   TOvSkinForm fiche(FicheParentePourDialogue());
//
// Main thread only.
#pragma once

class QWidget;

namespace orvane {

QWidget* FicheParentePourDialogue();
// The main form (may be null: none).
void DefinirFichePrincipale(QWidget* fiche);
QWidget* FichePrincipale();

}  // namespace orvane
