// A counted box around one non-owning pointer: whoever must reach an object
// without keeping it alive holds the box, and the object empties the box
// when it goes. The subscribers of a communication service hold such boxes,
// so that events queued before their object went arrive harmlessly.
//
//   IPtr<TReferenceIndirecte<TMonObjet>> ref(Creer<TReferenceIndirecte<TMonObjet>>(this));
//   ...
//   if (TMonObjet* o = ref->Get()) o->Traiter();   // nil once the object is gone
//   ref->Set(nullptr);                              // in the object's destructor
//
// Frees itself at its last release. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

namespace orvane {

template <class T>
class TReferenceIndirecte : public TObjetInterfacable {
 public:
  explicit TReferenceIndirecte(T* objet) : TObjetInterfacable(true), FObjet(objet) {}

  T* Get() const { return FObjet; }
  void Set(T* objet) { FObjet = objet; }

 private:
  T* FObjet;
};

}  // namespace orvane
