/*
 * Shares one system handle among counted references.
 */
#include "foundation/systeme/handle_objet.h"

namespace orvane {

TObjHandle::TObjHandle(THandle handle) : TObjetInterfacable(true), FHandle(handle) {}

bool TObjHandle::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IHandle>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TObjHandle::SetHandle(THandle handle) {
  // Replacing closes the old handle, so setting the same one again must do nothing.
  if (handle != FHandle.Get()) FHandle.Reinitialiser(handle);
}

IPtr<IHandle> CreerObjHandle(THandle handle) { return Creer<TObjHandle>(handle); }

}  // namespace orvane
