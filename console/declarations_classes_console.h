// The classes that the console declares to the serialisation catalogue when
// it initialises, so that what its servers send back (annex data, mail
// results, delegation settings, the client-disconnection exception, the
// transmitted AES parameters) is rebuilt with its own class. One ordered
// table says which classes and in which order; a row whose class the console
// does not hold has no declaring routine and is skipped.
//
//   DeclarerClassesConsole();   // last step of the console's initialisation
//
// Main thread. Declaring again changes nothing: each class keeps its one
// entry in the catalogue.
#pragma once

#include <vector>

namespace orvane {

struct TypeDeclarationClasseConsole {
  // The class's name.
  const char* Classe;
  // Declares the class; null while the class is not built.
  void (*Declarer)();
};

// The rows in declaration order.
const std::vector<TypeDeclarationClasseConsole>& DeclarationsClassesConsole();
// Runs the declaring routine of every row, in order.
void DeclarerClassesConsole();

}  // namespace orvane
