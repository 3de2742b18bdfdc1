// The object queue through which threads hand objects to each other in O(1):
// each queued object carries its own link (TObjetEmpilable). Despite its name
// the queue is first-in first-out. It has no lock: a queue shared between
// threads is guarded by its owner's lock for every call, and TransfererDepuis
// lets the owner move a whole batch out under the lock and work on it after.
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>

namespace orvane {

class TPileObjetsEmpilables;

// An object that can be queued; subclasses carry the payload.
class TObjetEmpilable : public TObject {
 public:
  TObjetEmpilable* Suivant() const { return FSuivant; }

 private:
  friend class TPileObjetsEmpilables;
  TObjetEmpilable* FSuivant = nullptr;
};

class TPileObjetsEmpilables : public TObject {
 public:
  TPileObjetsEmpilables() = default;
  // Frees the objects still queued.
  ~TPileObjetsEmpilables() override;

  // Appends at the tail; nullptr is ignored. The object must not be queued elsewhere.
  void Empiler(TObjetEmpilable* objet);
  // Takes the head: false, and nothing taken, when the queue is empty or when
  // its head is pasLui (nullptr excludes nothing).
  bool TryDepiler(TObjetEmpilable*& objet, TObjetEmpilable* pasLui = nullptr);
  // Empties the queue, freeing the objects with detruireObjets; without it they
  // are only forgotten, keep their links, and are not queued again.
  void Vider(bool detruireObjets);
  bool EstVide() const { return FPremierObjetEmpilable == nullptr; }
  // Moves every object of pile to this queue's tail and leaves pile empty.
  void TransfererDepuis(TPileObjetsEmpilables& pile);

  TObjetEmpilable* Premier() const { return FPremierObjetEmpilable; }
  TObjetEmpilable* Dernier() const { return FDernierObjetEmpilable; }

 private:
  TObjetEmpilable* FPremierObjetEmpilable = nullptr;
  TObjetEmpilable* FDernierObjetEmpilable = nullptr;
};

// Identity conversions between objects and integers, for objects kept in
// integer-typed slots (tags, item data, message parameters) and small integers
// kept in object-typed slots. No check is made. The 32-bit forms keep only
// small integers: a real object does not survive them there and back.
inline intptr_t ObjetEnEntierNatif(const TObject* o) { return reinterpret_cast<intptr_t>(o); }
inline TObject* EntierNatifEnObjet(intptr_t v) { return reinterpret_cast<TObject*>(v); }
inline uintptr_t ObjetEnWParam(const TObject* o) { return reinterpret_cast<uintptr_t>(o); }
template <class T>
T* PointeurEnPointeurType(void* p) {
  return static_cast<T*>(p);
}
template <class T>
T* ObjetEnObjetType(TObject* o) {
  return static_cast<T*>(o);
}
inline TObject* PointeurEnObjet(void* p) { return static_cast<TObject*>(p); }
inline TObject* EntierEnObjet(int32_t v) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(v)); }
inline uint32_t ObjetEnCardinal(const TObject* o) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)); }
inline TObject* CardinalEnObjet(uint32_t v) { return reinterpret_cast<TObject*>(static_cast<uintptr_t>(v)); }
inline int32_t ObjetEnEntier(const TObject* o) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)));
}

}  // namespace orvane
