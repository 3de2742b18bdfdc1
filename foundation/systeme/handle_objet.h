// TObjHandle: a counted owner of one system handle, for handles shared by
// several holders or kept in interface-typed slots. The handle is closed when
// it is replaced and when the last reference goes.
//
//   IPtr<IHandle> h = CreerObjHandle(evenement);   // closes evenement at the end
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "platform/systeme/handle_systeme.h"

namespace orvane {

// A system handle; kHandleInvalide (all bits set) stands for none.
using THandle = int;
inline constexpr THandle kHandleInvalide = plateforme::kHandleInvalide;

class IHandle : public virtual IInterface {
 public:
  OV_INTERFACE(IHandle, IInterface, "{AD9C2B7A-7D89-4872-9E95-5E5D01FB0FC9}")
  virtual THandle GetHandle() = 0;
  // Holds the new handle; the one held before is closed unless it is the same.
  virtual void SetHandle(THandle handle) = 0;
};

class TObjHandle : public TObjetInterfacable, public IHandle {
 public:
  // Frees itself at its last release, closing the handle.
  explicit TObjHandle(THandle handle);

  THandle GetHandle() override { return FHandle.Get(); }
  void SetHandle(THandle handle) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  plateforme::TypeHandleSysteme FHandle;
};

// A new TObjHandle that owns the handle.
IPtr<IHandle> CreerObjHandle(THandle handle);

}  // namespace orvane
