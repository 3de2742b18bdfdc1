// Class descriptors: what the meta-information catalogue knows of a class.
// C++ has no class references that name their parent or build an instance,
// so each class that the catalogue serves declares one descriptor: its
// registered wire name (the upper-cased class name, "TRESULTAT"), its parent
// and how its factories are attached. The name is written out explicitly and
// never taken from the C++ type, and only declared classes can ever be found
// or built by name.
//
//   class TMetaInfo : public TObjetInterfacableExtensible, ... {
//     OV_CLASSE_DECRITE(TMetaInfo, TObjetInterfacableExtensible, "TMETAINFO")
//     ...
//   };
//
// Serialisable classes declare theirs with OV_CLASSE_SERIALISABLE
// (objet_serialisable.h), which also gives the factory.
#pragma once

#include "foundation/base/objet.h"

#include <string_view>
#include <type_traits>

namespace orvane {

class IMetaInfoClasse;

// The description of one class. Descriptors are constants that live for the
// whole process; a class reference of the catalogue is a pointer to one.
struct TDescripteurClasse {
  // The C++ class, to check an object's class against it.
  TClass classe;
  // The registered wire name, upper case.
  const char* nom;
  // The parent's descriptor; nullptr for the root class.
  const TDescripteurClasse* (*parent)();
  // Attaches the class's factories to its meta-information (whose GetClasse
  // is this descriptor); nullptr for classes that are never built by name.
  void (*declarerInstanciateurs)(IMetaInfoClasse* metaInfo);

  // True when the descriptor describes that very class.
  bool EstDeClasse(TClass autre) const { return classe == autre || (classe && autre && *classe == *autre); }
};

// The descriptor of C: C::DescripteurClasse(), or the declarations below for
// the classes of the layers beneath; nullptr for void (no parent).
template <class C>
const TDescripteurClasse* DescripteurDe() {
  if constexpr (std::is_void_v<C>) {
    return nullptr;
  } else {
    return &C::DescripteurClasse();
  }
}

class TObjetInterfacable;
class TObjetInterfacableExtensible;
// "TOBJECT", the root; "TOBJETINTERFACABLE"; "TOBJETINTERFACABLEEXTENSIBLE".
template <>
const TDescripteurClasse* DescripteurDe<TObject>();
template <>
const TDescripteurClasse* DescripteurDe<TObjetInterfacable>();
template <>
const TDescripteurClasse* DescripteurDe<TObjetInterfacableExtensible>();

namespace detail {

// A wire name: not empty, no lower-case letter, no blank.
consteval bool EstNomDeFil(std::string_view nom) {
  if (nom.empty()) return false;
  for (const char c : nom)
    if ((c >= 'a' && c <= 'z') || c == ' ') return false;
  return true;
}

template <class Classe, class Parent>
consteval bool EstParent() {
  if constexpr (std::is_void_v<Parent>) {
    return true;
  } else {
    return std::is_base_of_v<Parent, Classe> && !std::is_same_v<Parent, Classe>;
  }
}

}  // namespace detail

}  // namespace orvane

// The descriptor of a class that is described but never built by name.
// Placed in the class body; leaves the access public.
#define OV_CLASSE_DECRITE(Classe, Parent, nomDeFil)                                                        \
 public:                                                                                                   \
  static const ::orvane::TDescripteurClasse& DescripteurClasse() {                                         \
    static_assert(::orvane::detail::EstParent<Classe, Parent>(), "the parent is not a base of the class"); \
    static_assert(::orvane::detail::EstNomDeFil(nomDeFil), "a wire name is upper case");                   \
    static constexpr ::orvane::TDescripteurClasse descripteur{::orvane::ClasseDe<Classe>(), nomDeFil,      \
                                                              &::orvane::DescripteurDe<Parent>, nullptr};  \
    return descripteur;                                                                                    \
  }
