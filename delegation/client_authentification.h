// The authentication client of a delegation: the class that the delegation
// model declares for the login exchange with an identity provider, and its
// instantiator, whose slots the delegation factory keeps per protocol and
// per kind of client. The console makes no client and registers no
// instantiator: these declarations give the factory's slots their type.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

// The kinds of client: the installed program, the web client.
enum class TypeDelegationClient : uint8_t { dcLourd, dcLeger };

class TClientAuthentification : public TObjetInterfacable {
 public:
  TClientAuthentification() : TObjetInterfacable(true) {}
};

class IInstanciateurClientAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurClientAuthentification, IInterface, "{C9510DF8-C67C-4343-A043-9D0BC20204F8}")
  // A new client.
  virtual TClientAuthentification* Instancier() = 0;
};

}  // namespace orvane
