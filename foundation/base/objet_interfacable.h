// TObjetInterfacable: the reference-counted base object of the system.
//
// Life contract:
// - Created through Creer<T>(...), which marks the object constructed once
//   its constructor has returned. References taken and dropped inside the
//   constructor never free it.
// - Created with libererAuDernierRelachement = true, the object frees itself
//   when a release brings its count to zero: it is an ordinary counted object.
//   Created with false, its creator owns it and frees it (Free or Liberer);
//   interface references then only count.
// - Liberer() frees an unreferenced object at once, or turns a referenced one
//   into a self-freeing one, freed by its last release.
// - Aggregated in a container (SetConteneur), the object's count moves to the
//   container: every _AddRef and _Release counts on the container, and the
//   object's own count reads 0.
// - Freeing an object that is still referenced raises and keeps its memory,
//   so the references that remain never point into freed memory.
// - Reference counts are not atomic: an object belongs to the thread that
//   creates it. Debug and sanitizer builds stop the program when another
//   thread touches it (TVerificateurThread). DetacherDuThread hands it over
//   to the next thread that uses it; AutoriserTousThreads is for an object
//   whose counts and state are guarded for several threads.
//
//   IPtr<IResultat> r = Creer<TErreur>(u"Échec"_qs);   // self-freeing
//   auto* o = Creer<TObjetInterfacable>(false);         // owned
//   o->Free();
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/verificateur_thread.h"

#include <cstdint>
#include <utility>

namespace orvane {

// An object that may be aggregated in a container object.
class IAvecConteneur : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecConteneur, IInterface, "{9F05F894-1D75-4419-9290-49726A62FAA8}")
  // The container, nil when none.
  virtual IPtr<IInterface> GetConteneur() = 0;
  // Aggregates the object in the container; false, and nothing changed, when it already has one.
  virtual bool SetConteneur(IInterface* conteneur, bool deleguerRequetes) = 0;
};

class TObjetInterfacable : public TObject, public IAvecConteneur {
 public:
  explicit TObjetInterfacable(bool libererAuDernierRelachement);
  ~TObjetInterfacable() override;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;
  IPtr<IInterface> GetConteneur() override;
  bool SetConteneur(IInterface* conteneur, bool deleguerRequetes) override;

  // The owner's release request (see the life contract).
  void Liberer();
  // Frees the object now. Raises "Erreur interne : double destruction d'un
  // objet de classe %s." when it is already being destroyed, and "Erreur
  // interne : tentative de destruction d'un objet de classe %s référencé comme
  // interface." (memory kept) when it is still referenced.
  void Free() override;

  // Switches freeing on the last release. A container that owns the objects
  // aggregated in it switches it off, so that they go with the container and
  // never before it.
  void SetLibererAuDernierRelachement(bool liberer) { libererAuDernierRelachement_ = liberer; }

  // Hands the object over to another thread: the next thread that uses it
  // becomes its thread.
  void DetacherDuThread() { verificateur_.Detacher(); }
  // No thread check for this object: it guards its counts and state itself.
  void AutoriserTousThreads() { verificateur_.AutoriserTousThreads(); }

  // The object's own count (0 while aggregated).
  int32_t RefCount() const { return refCount_; }
  bool EstConstruit() const { return construit_; }
  bool EstEnDestruction() const { return enDestruction_; }

  // Called by Creer once the constructor has returned.
  virtual void AfterConstruction();

 protected:
  // Answers the interfaces of the object: the base answers IInterface and
  // IAvecConteneur. Overrides answer their own (RepondreInterfaces) and call
  // the inherited one. On success the interface is counted for the caller.
  virtual bool GetInterface(const TGUID& iid, void** objet);
  // Called when destruction begins; overrides call the inherited one.
  virtual void BeforeDestruction();

 private:
  int32_t refCount_ = 0;
  IInterface* conteneur_ = nullptr;  // not counted
  bool deleguerRequetes_ = false;
  bool libererAuDernierRelachement_;
  bool construit_ = false;
  bool enDestruction_ = false;
  TVerificateurThread verificateur_;
};

// Creates an interfaced object and marks it constructed. Every interfaced
// object is made this way, on the heap.
template <class T, class... Args>
T* Creer(Args&&... arguments) {
  T* objet = new T(std::forward<Args>(arguments)...);
  objet->AfterConstruction();
  return objet;
}

}  // namespace orvane
