// The classes that the console declares to the serialisation catalogue when
// it initialises, so that what its servers send back (annex data, mail
// results, delegation settings, the client-disconnection exception, the
// transmitted AES parameters) is rebuilt with its own class. One ordered
// table says which classes and in which order; a row whose class the console
// does not hold has no declaring routine and is skipped.
//
//   DefinirDeclarationClasseConsole("TResultatEnvoiCourrier", &Declarer);   // the program entry
//   DeclarerClassesConsole();   // last step of the console's initialisation
//
// Main thread. Declaring again changes nothing: each class keeps its one
// entry in the catalogue.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SClasseConsoleInconnue, "Aucune déclaration de la console ne porte la classe %s.");

struct TypeDeclarationClasseConsole {
  // The class's name.
  const char* Classe;
  // Declares the class; null while the class is not built.
  void (*Declarer)();
};

// The rows in declaration order.
const std::vector<TypeDeclarationClasseConsole>& DeclarationsClassesConsole();
// Gives the row of that class its declaring routine (a class held by a
// folder above the console, set by the program entry before the console
// initialises); raises SClasseConsoleInconnue when no row names it.
void DefinirDeclarationClasseConsole(const char* classe, void (*declarer)());
// Runs the declaring routine of every row, in order.
void DeclarerClassesConsole();

}  // namespace orvane
