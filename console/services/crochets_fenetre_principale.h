// What the model of a server asks of the console's main window: whether it
// is minimised, and the end of the application. The graphical level sets
// the hooks; without a window the first answers false and the second asks
// the main loop to end (DemanderFinApplication).
//
//   DefinirCrochetApplicationMinimisee([fenetre] { return fenetre->isMinimized(); });
//   if (!ApplicationMinimisee()) progression->Afficher();
//
// Main thread only.
#pragma once

#include <functional>

namespace orvane {

using TCrochetApplicationMinimisee = std::function<bool()>;
using TCrochetTerminerApplication = std::function<void()>;

// Replaces the hook; an empty one removes it.
void DefinirCrochetApplicationMinimisee(TCrochetApplicationMinimisee crochet);
// The hook's answer; false without a hook.
bool ApplicationMinimisee();

// Replaces the hook; an empty one restores the default.
void DefinirCrochetTerminerApplication(TCrochetTerminerApplication crochet);
// Asks the application to end, through the hook.
void TerminerApplication();

}  // namespace orvane
