// Serialisable objects: the base of every object that travels between the
// console and its servers or is stored serialised. An object writes and reads
// its own fields through a formatter, its inherited part first, then its own
// fields in a fixed order; a reader builds a new instance by the class's
// registered name, through the factories attached to its meta-information.
//
//   class TPoint : public TObjetSerialisable {
//     OV_CLASSE_SERIALISABLE(TPoint, TObjetSerialisable, "TPOINT")
//    public:
//     explicit TPoint(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}
//     void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
//       TObjetSerialisable::Serialiser(f, format);
//       f->EcrireInteger(x);
//     }
//     ...
//   };
//   TPoint::DeclarerMetaInfoClasse();   // at start-up, before anything is read
//
// A class that needs more than its constructor (bool liberationAuto) to be
// built declares its own static DeclarerInstanciateurs(IMetaInfoClasse*).
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/descripteur_classe.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/instanciateur.h"
#include "serialisation/metadata/liste_meta_info.h"
#include "serialisation/metadata/meta_info.h"

#include <type_traits>

namespace orvane {

class IFormatter;
class TObjetSerialisable;

// The full content of an object, written and read by the format TFSTout.
class IFSTout : public virtual IInterface {
 public:
  OV_INTERFACE(IFSTout, IInterface, "{F6766612-2D48-4121-A057-46E58AF0585A}")
  virtual void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  virtual void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
};

class IInstanciateurObjetSerialisable : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurObjetSerialisable, IInterface, "{A664AAF8-770B-407F-A93F-BDA33DEF5137}")
  // A new instance with the given free-on-last-release flag.
  virtual TObjetSerialisable* CreerObjetSerialisable(bool liberationAuto) = 0;
};

// The descriptor of a serialisable class: also its virtual constructor.
struct TDescripteurClasseSerialisable : TDescripteurClasse {
  // A new instance through the class's constructor (bool liberationAuto);
  // nullptr for an abstract class.
  TObjetSerialisable* (*creer)(bool liberationAuto);
};

class TObjetSerialisable : public TObjetInterfacable, public IFSTout, public IAvecMetaInfoClasse {
 public:
  // The constructor of every serialisable class has this signature: factories call it.
  explicit TObjetSerialisable(bool liberationAuto);

  static const TDescripteurClasseSerialisable& DescripteurClasse();
  // The descriptor of the object's class (OV_CLASSE_SERIALISABLE overrides it).
  virtual const TDescripteurClasseSerialisable& DescripteurClasseObjet() const { return DescripteurClasse(); }

  // Empty here; a subclass calls the inherited one first, then writes its own fields.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Reads the fields back in exactly the order Serialiser wrote them.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // Attaches the class's factories to its meta-information: a
  // TInstanciateurObjetSerialisable under IInstanciateur and another under
  // IInstanciateurObjetSerialisable.
  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo);
  // The class's meta-information, its factories attached the first time.
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse();

  // The meta-information of the object's class, declared on first use.
  // Raises when the object's class did not declare its own descriptor (it
  // would travel under its parent's name and lose its fields).
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The factory of a serialisable class.
class TInstanciateurObjetSerialisable : public TCustomInstanciateur, public IInstanciateurObjetSerialisable {
 public:
  explicit TInstanciateurObjetSerialisable(const TDescripteurClasseSerialisable* classe);

  // A new instance, not freed on its last release: the reader that asked owns it.
  TObject* Instancier() override;
  TObjetSerialisable* CreerObjetSerialisable(bool liberationAuto) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const TDescripteurClasseSerialisable* classeSerialisable_;
};

// Declares the meta-information of the interfaces of this file:
// "IInstanciateurObjetSerialisable" and "IFSTout".
void DeclarerMetaInfosObjetsSerialisables();

namespace detail {
template <class C>
TObjetSerialisable* CreerObjetSerialisable(bool liberationAuto) {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else {
    return Creer<C>(liberationAuto);
  }
}
}  // namespace detail

}  // namespace orvane

// Declares a serialisable class: its registered wire name (the upper-cased
// class name), its parent, its factory. Placed first in the class body;
// leaves the access public.
#define OV_CLASSE_SERIALISABLE(Classe, Parent, nomDeFil)                                                             \
 public:                                                                                                             \
  static const ::orvane::TDescripteurClasseSerialisable& DescripteurClasse() {                                       \
    static_assert(::orvane::detail::EstParent<Classe, Parent>(), "the parent is not a base of the class");           \
    static_assert(::std::is_base_of_v<::orvane::TObjetSerialisable, Parent>, "the parent is not serialisable");      \
    static_assert(::orvane::detail::EstNomDeFil(nomDeFil), "a wire name is upper case");                             \
    static constexpr ::orvane::TDescripteurClasseSerialisable descripteur{                                           \
        {::orvane::ClasseDe<Classe>(), nomDeFil, &::orvane::DescripteurDe<Parent>, &Classe::DeclarerInstanciateurs}, \
        &::orvane::detail::CreerObjetSerialisable<Classe>};                                                          \
    return descripteur;                                                                                              \
  }                                                                                                                  \
  const ::orvane::TDescripteurClasseSerialisable& DescripteurClasseObjet() const override {                          \
    return DescripteurClasse();                                                                                      \
  }                                                                                                                  \
  static ::orvane::IPtr<::orvane::IMetaInfoClasse> DeclarerMetaInfoClasse() {                                        \
    return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());                                                    \
  }
