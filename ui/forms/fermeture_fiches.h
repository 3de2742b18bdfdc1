// Closing every other window of the program before the display changes:
// the open menus, dialogs and forms, all but the main form and a control to
// spare; the in-place input in progress is ended too. A dialog shown modally
// is cancelled, a menu closed, any other form hidden.
//
//   if (SortirSiEnSaisieEtFermerFiches(FichePrincipale())) ...   // something had to end
//
// Main thread only.
#pragma once

class QWidget;

namespace orvane {

// Closes every visible top-level window but the main form and the window
// of the control to spare (may be null); true when something was open.
bool FermerToutesLesFiches(QWidget* epargne);
// FermerToutesLesFiches, then ends the input in progress (validating it);
// true when either had something to do.
bool SortirSiEnSaisieEtFermerFiches(QWidget* epargne);

}  // namespace orvane
