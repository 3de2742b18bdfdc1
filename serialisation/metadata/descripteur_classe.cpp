/*
 * Defines the hand-written descriptors of the three base classes, linked by their parent
 * functions: TOBJETINTERFACABLEEXTENSIBLE leads to TOBJETINTERFACABLE, then to TOBJECT. Each is a
 * function-local constant, so every call returns the same address.
 */
#include "serialisation/metadata/descripteur_classe.h"

#include "foundation/base/objet_interfacable.h"
#include "serialisation/registry/objet_interfacable_extensible.h"

namespace orvane {

template <>
const TDescripteurClasse* DescripteurDe<TObject>() {
  // The parent function is set even for the root; it is its result, nullptr, that ends a climb.
  static constexpr TDescripteurClasse descripteur{ClasseDe<TObject>(), "TOBJECT", &DescripteurDe<void>, nullptr};
  return &descripteur;
}

template <>
const TDescripteurClasse* DescripteurDe<TObjetInterfacable>() {
  static constexpr TDescripteurClasse descripteur{ClasseDe<TObjetInterfacable>(), "TOBJETINTERFACABLE",
                                                  &DescripteurDe<TObject>, nullptr};
  return &descripteur;
}

template <>
const TDescripteurClasse* DescripteurDe<TObjetInterfacableExtensible>() {
  static constexpr TDescripteurClasse descripteur{ClasseDe<TObjetInterfacableExtensible>(),
                                                  "TOBJETINTERFACABLEEXTENSIBLE", &DescripteurDe<TObjetInterfacable>,
                                                  nullptr};
  return &descripteur;
}

}  // namespace orvane
