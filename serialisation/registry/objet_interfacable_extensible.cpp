#include "serialisation/registry/objet_interfacable_extensible.h"

namespace orvane {

TObjetInterfacableExtensible::TObjetInterfacableExtensible(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement) {}

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  if (!extensions_) return;
  // Every count of an extension is on this object, now at zero: each one is
  // unreferenced and freed here, once.
  auto extensions = std::move(extensions_);
  for (auto& [guid, e] : *extensions) e.extension->Free();
}

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& iid, IAvecConteneur* extension) {
  if (!extensions_) extensions_ = std::make_unique<std::unordered_map<TGUID, Extension>>();
  auto* objet = dynamic_cast<TObjetInterfacable*>(extension);
  if (!objet) return false;
  // Both stay referenced for the length of the call.
  const IPtr<IInterface> soiMeme(static_cast<IInterfaceExtensible*>(this));
  const IPtr<IAvecConteneur> garde(extension);

  void* interface = nullptr;
  if (extension->QueryInterface(iid, &interface) != S_OK || !interface) return false;
  // The query's reference counts on the extension, or on its container once it
  // has one: _Release drops it from the same count.
  if (extensions_->count(iid) || !extension->SetConteneur(static_cast<IInterfaceExtensible*>(this), true)) {
    extension->_Release();
    return false;
  }
  objet->SetLibererAuDernierRelachement(false);
  extensions_->emplace(iid, Extension{interface, objet});
  extension->_Release();
  return true;
}

bool TObjetInterfacableExtensible::GetInterface(const TGUID& iid, void** objet) {
  if (RepondreInterfaces<IInterfaceExtensible>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet))
    return true;
  if (!extensions_) return false;
  const auto it = extensions_->find(iid);
  if (it == extensions_->end()) return false;
  it->second.extension->_AddRef();
  *objet = it->second.interface;
  return true;
}

}  // namespace orvane
