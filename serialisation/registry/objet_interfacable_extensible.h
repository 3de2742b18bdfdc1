// An interfaced object to which further objects are attached as extensions,
// each answering one more interface of the object. An attached extension is
// aggregated in the object and owned by it: it shares the object's count, its
// queries are answered by the object (so it answers the object's interfaces
// and those of its sibling extensions), and it is freed with the object,
// whichever reference was the last one.
//
//   IPtr<IInterfaceExtensible> o = Creer<TObjetInterfacableExtensible>(true);
//   o->AjouterExtension(IInstanciateur::IID, Creer<TMonInstanciateur>(true));
//   IPtr<IInstanciateur> i = Interroger<IInstanciateur>(o);
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <memory>
#include <unordered_map>

namespace orvane {

class IInterfaceExtensible : public virtual IInterface {
 public:
  OV_INTERFACE(IInterfaceExtensible, IInterface, "{E9500582-8844-43F5-AF12-3923B0E5892D}")
  // Attaches the extension under iid. False, and nothing attached, when the
  // extension does not answer iid, when an extension is already attached under
  // iid, when the extension already has a container, or when it is not an
  // interfaced object of the system (TObjetInterfacable).
  virtual bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) = 0;
};

// Call AjouterExtension through a counted reference (or on an owned object):
// the object is referenced for the length of the call. Extensions are created
// self-freeing, so that a refused one goes with its last reference; once
// attached, the object owns it (its self-freeing is switched off) and its
// destruction frees each extension once. No other path frees an attached
// extension, so the last release made through an extension never frees it
// before the object.
class TObjetInterfacableExtensible : public TObjetInterfacable, public IInterfaceExtensible {
 public:
  explicit TObjetInterfacableExtensible(bool libererAuDernierRelachement);
  ~TObjetInterfacableExtensible() override;

  bool AjouterExtension(const TGUID& iid, IAvecConteneur* extension) override;

 protected:
  // Its own interfaces first, then the interface of the extension attached under iid.
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  struct Extension {
    void* interface;                // the extension's interface of the GUID, not counted
    TObjetInterfacable* extension;  // counts on this object once attached
  };
  std::unique_ptr<std::unordered_map<TGUID, Extension>> extensions_;
};

}  // namespace orvane
