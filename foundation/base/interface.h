// Interfaces and interface references.
//
// An interface is an abstract class that derives virtually from IInterface
// (so that an object has one IInterface identity whatever the number of its
// interfaces) and names its GUID and its parent interface:
//
//   class IResultat : public virtual IInterface {
//    public:
//     OV_INTERFACE(IResultat, IInterface, "{AC15BF1D-9D54-4066-8558-52E28EF62EC8}")
//     virtual QString GetTexte() = 0;
//   };
//
// IPtr<I> is the counted reference to an interface: it takes a reference
// (_AddRef) when it is given a pointer and drops it (_Release) when it lets
// it go. Interroger<I>(p) asks an object for another of its interfaces.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace orvane {

inline constexpr int32_t S_OK = 0;
inline constexpr int32_t E_NOINTERFACE = static_cast<int32_t>(0x80004002u);

// Declares the GUID and the parent of an interface, inside its class body.
#define OV_INTERFACE(Nom, Parent, guid)                                \
  static constexpr ::orvane::TGUID IID = ::orvane::TGUID::Parse(guid); \
  using InterfaceParente = Parent;

// The root of every interface: identity, and the reference count.
class IInterface {
 public:
  static constexpr TGUID IID = IID_IInterface;
  using InterfaceParente = void;

  // S_OK and a counted reference to the interface asked for, or E_NOINTERFACE and nullptr.
  virtual int32_t QueryInterface(const TGUID& iid, void** objet) = 0;
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;

 protected:
  // Objects are never deleted through an interface.
  ~IInterface() = default;
};

// The failure of a checked interface query (As).
OV_DECLARER_EXCEPTION(EIntfCastError, Exception);

// A counted reference to an interface. Not thread-safe: one thread at a time,
// like the objects it refers to.
template <class I>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  IPtr(I* p) : p_(p) {
    if (p_) p_->_AddRef();
  }
  IPtr(const IPtr& autre) : IPtr(autre.p_) {}
  IPtr(IPtr&& autre) noexcept : p_(std::exchange(autre.p_, nullptr)) {}
  template <class J, class = std::enable_if_t<std::is_convertible_v<J*, I*>>>
  IPtr(const IPtr<J>& autre) : IPtr(static_cast<I*>(autre.get())) {}
  ~IPtr() { reset(); }

  IPtr& operator=(const IPtr& autre) {
    IPtr(autre).swap(*this);
    return *this;
  }
  IPtr& operator=(IPtr&& autre) noexcept {
    IPtr(std::move(autre)).swap(*this);
    return *this;
  }
  IPtr& operator=(I* p) {
    IPtr(p).swap(*this);
    return *this;
  }
  IPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Takes over a reference already counted for the caller (as QueryInterface gives).
  static IPtr Attacher(I* p) {
    IPtr r;
    r.p_ = p;
    return r;
  }
  // Gives up the reference without releasing it.
  I* Detacher() { return std::exchange(p_, nullptr); }

  // Drops the reference; the pointer is cleared before the release, so that
  // a release that frees the object never sees this reference again.
  void reset() {
    if (I* p = std::exchange(p_, nullptr)) p->_Release();
  }
  void swap(IPtr& autre) noexcept { std::swap(p_, autre.p_); }

  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  friend bool operator==(const IPtr& a, const IPtr& b) { return a.p_ == b.p_; }
  friend bool operator==(const IPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// The object's interface I, or a null reference when it does not answer it.
template <class I>
IPtr<I> Interroger(IInterface* objet) {
  if (!objet) return nullptr;
  void* p = nullptr;
  if (objet->QueryInterface(I::IID, &p) != S_OK || !p) return nullptr;
  return IPtr<I>::Attacher(static_cast<I*>(p));
}
template <class I, class J>
IPtr<I> Interroger(const IPtr<J>& objet) {
  return Interroger<I>(static_cast<IInterface*>(objet.get()));
}

// True, and the interface in resultat, when the object answers I.
template <class I>
bool Supports(IInterface* objet, IPtr<I>& resultat) {
  resultat = Interroger<I>(objet);
  return static_cast<bool>(resultat);
}

// The object's interface I; raises EIntfCastError "Interface non supportée" when
// the object does not answer it. A null object gives a null reference.
void* AsInterface(IInterface* objet, const TGUID& iid);
template <class I>
IPtr<I> As(IInterface* objet) {
  if (!objet) return nullptr;
  return IPtr<I>::Attacher(static_cast<I*>(AsInterface(objet, I::IID)));
}
template <class I, class J>
IPtr<I> As(const IPtr<J>& objet) {
  return As<I>(static_cast<IInterface*>(objet.get()));
}

namespace detail {
// Walks I and its parent interfaces; answers the first whose GUID is iid.
template <class I, class Objet>
bool RepondreInterface(Objet* objet, const TGUID& iid, void** resultat) {
  if constexpr (std::is_void_v<I>) {
    return false;
  } else {
    if (I::IID == iid) {
      I* i = static_cast<I*>(objet);
      i->_AddRef();
      *resultat = i;
      return true;
    }
    return RepondreInterface<typename I::InterfaceParente>(objet, iid, resultat);
  }
}
}  // namespace detail

// For GetInterface overrides: answers the interfaces Is (and their parents)
// that the object implements. Counted for the caller on success.
template <class... Is, class Objet>
bool RepondreInterfaces(Objet* objet, const TGUID& iid, void** resultat) {
  return (detail::RepondreInterface<Is>(objet, iid, resultat) || ...);
}

}  // namespace orvane
