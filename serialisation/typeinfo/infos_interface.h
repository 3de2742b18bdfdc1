// Interface descriptions: the run-time type information of an interface type,
// from which service descriptions are built. It gives the interface's name,
// unit, GUID and parent and, when the interface carries method information,
// its own methods in slot order with each parameter's name, flags and type.
//
// The contract generator writes these descriptions for the interfaces that it
// declares; an interface written by hand that only travels as a parameter is
// described without methods:
//
//   OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IResultat, "IResultat", "Resultats")
//
//   const TInfosInterface* infos = InfosInterfaceDe<IServiceEssai>();
//   InfosTypeDe<IPtr<IServiceEssai>>()->infosInterface() == infos
//
// An interface reference IPtr<I> is described as a record without fields whose
// infosInterface gives the interface's description, so that code that knows
// only records skips it as an opaque value.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

// The declared flags of a parameter (a set of bits).
enum DrapeauxParametre : uint8_t {
  dpVar = 1,
  dpConst = 2,
  dpTableauOuvert = 4,  // the type is the element type of an open array
  dpAdresse = 8,
  dpReference = 16,
  dpOut = 32,
  dpResultat = 64,
};

// One parameter of a method, the implicit interface pointer excluded.
struct TInfosParametreMethode {
  std::string_view nom{};
  uint8_t drapeaux = 0;
  const TInfosType* type = nullptr;
};

// One method: its name, its result type (nil for a procedure), its
// parameters, and the security options that its calls carry besides its
// interface's.
struct TInfosMethode {
  std::string_view nom{};
  const TInfosType* resultat = nullptr;
  std::span<const TInfosParametreMethode> parametres{};
  int32_t autorisations = 0;
};

// The description of an interface type. Descriptions are constants that live
// for the whole process; they are compared by address.
struct TInfosInterface {
  std::string_view nom{};
  std::string_view unite{};
  TGUID guid{};
  // The parent's description; nil for the root interface.
  const TInfosInterface* (*parent)() = nullptr;
  // False for an interface whose methods are not described (the root
  // interface, interfaces written by hand).
  bool avecInfosMethodes = false;
  // The interface's own methods, in slot order.
  std::span<const TInfosMethode> methodes{};
  // An IPtr<I> of this interface at the address: its object as IInterface
  // (not counted), and the assignment of an object's I (nil when the object
  // does not answer I). Code that knows the interface only by its
  // description moves references with these.
  IInterface* (*lireReference)(const void* reference) = nullptr;
  void (*ecrireReference)(void* reference, IInterface* objet) = nullptr;
  // A notification interface: procedures whose calls may be replayed on
  // several subscribers in turn (one call frame, each subscriber through the
  // dispatcher), as multicast does.
  bool notification = false;
  // The security options that every call of the interface carries (the
  // Autorisations of its service descriptions).
  int32_t autorisations = 0;

  // "unit.name", as failures name the interface.
  QString NomQualifie() const;
  const TInfosInterface* Parent() const { return parent ? parent() : nullptr; }
};

// The reference operations of TInfosInterface for the interface I.
template <class I>
struct OperationsReferenceInterface {
  static IInterface* Lire(const void* reference) {
    I* i = static_cast<const IPtr<I>*>(reference)->get();
    return i ? static_cast<IInterface*>(i) : nullptr;
  }
  static void Ecrire(void* reference, IInterface* objet) { *static_cast<IPtr<I>*>(reference) = Interroger<I>(objet); }
};

// One specialisation per described interface, holding
// `static constexpr std::string_view Nom` and `static const TInfosInterface* Infos()`.
// The name is declared first so that interfaces may refer to each other
// before their methods are described.
template <class I>
struct TDescriptionInterface;

// The description of the interface I.
template <class I>
const TInfosInterface* InfosInterfaceDe() {
  return TDescriptionInterface<I>::Infos();
}

// The root interface: its three methods carry no method information.
template <>
struct TDescriptionInterface<IInterface> {
  static constexpr std::string_view Nom = "IInterface";
  static const TInfosInterface* Infos() {
    static constexpr TInfosInterface infos{.nom = Nom,
                                           .unite = "System",
                                           .guid = IInterface::IID,
                                           .lireReference = &OperationsReferenceInterface<IInterface>::Lire,
                                           .ecrireReference = &OperationsReferenceInterface<IInterface>::Ecrire};
    return &infos;
  }
};

// A reference to a described interface.
template <class I>
struct TDescriptionType<IPtr<I>> {
  static constexpr TInfosType Infos{.genre = TypeGenre::Enregistrement,
                                    .nom = TDescriptionInterface<I>::Nom,
                                    .taille = sizeof(IPtr<I>),
                                    .infosInterface = &TDescriptionInterface<I>::Infos};
};

// The interface description of a type, nil when it is not an interface reference.
inline const TInfosInterface* InfosInterfaceDeType(const TInfosType* type) {
  return type && type->infosInterface ? type->infosInterface() : nullptr;
}

}  // namespace orvane

// Declares the name of an interface's description; its Infos() is defined later.
#define OV_DECLARER_INFOS_INTERFACE(I, nomInterface)      \
  template <>                                             \
  struct orvane::TDescriptionInterface<I> {               \
    static constexpr std::string_view Nom = nomInterface; \
    static const ::orvane::TInfosInterface* Infos();      \
  };

// Describes an interface written by hand, without method information: enough
// for it to travel as a parameter; a service description of it is refused.
#define OV_DECRIRE_INTERFACE_SANS_METHODES(I, nomInterface, nomUnite)                      \
  template <>                                                                              \
  struct orvane::TDescriptionInterface<I> {                                                \
    static constexpr std::string_view Nom = nomInterface;                                  \
    static const ::orvane::TInfosInterface* Infos() {                                      \
      static constexpr ::orvane::TInfosInterface infos{                                    \
          .nom = Nom,                                                                      \
          .unite = nomUnite,                                                               \
          .guid = I::IID,                                                                  \
          .parent = &::orvane::TDescriptionInterface<typename I::InterfaceParente>::Infos, \
          .lireReference = &::orvane::OperationsReferenceInterface<I>::Lire,               \
          .ecrireReference = &::orvane::OperationsReferenceInterface<I>::Ecrire};          \
      return &infos;                                                                       \
    }                                                                                      \
  };
