// Finalisable singletons. A singleton is a class used only through static
// operations, whose state lives in module variables and is created on first
// use; its getter then registers the class for finalisation in a phase:
//
//   class TSingletonCache : public TClasseFinalisable {
//    public:
//     static TCache& Instance();   // creates, then Recenser<TSingletonCache>(cfFinalisationPrecoce)
//     static void Finaliser();     // frees the cache and resets the state
//   };
//
// The application finalises the early phase when it is destroyed, a worker
// thread finalises its own list before it ends, and the end of the process
// finalises the late phase.
#pragma once

#include "foundation/base/objet.h"

#include <cstddef>
#include <vector>

namespace orvane {

enum TypeGenreClasseFinalisable { cfFinalisationPrecoce = 0, cfFinalisationTardive = 1, cfFinalisationThread = 2 };

// A class reference to a finalisable class: its Finaliser operation.
using TypeClasseFinalisable = void (*)();
using TypeClassesFinalisables = std::vector<TypeClasseFinalisable>;

class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  // Appends the class at the end of the phase's list: the process-wide early
  // or late list, or the calling thread's own list. No duplicate check.
  static void Recenser(TypeGenreClasseFinalisable phase, TypeClasseFinalisable classe);
  template <class C>
  static void Recenser(TypeGenreClasseFinalisable phase) {
    Recenser(phase, &C::Finaliser);
  }

  // Finalises, last registered first:
  //   early phase  -> the early list, then the calling thread's list;
  //   late phase   -> the early list, the calling thread's list, then the late list;
  //   thread phase -> the calling thread's list.
  // A finaliser's exception is dropped; a list that a finaliser keeps refilling
  // is abandoned after its 101st refill.
  static void FinaliserTout(TypeGenreClasseFinalisable phase);

  // The number of classes in the phase's list (the calling thread's for the thread phase).
  static size_t NombreRecensees(TypeGenreClasseFinalisable phase);
};

}  // namespace orvane
