// Serialisable exceptions: an exception raised while a server executes a
// service call reaches the console that made the call and is raised there
// again, with its class where the console knows it, and otherwise with its
// message and the name of its class. EExceptionSerialisable is the base of the
// exceptions that are written and read like serialisable objects (their
// message, then the fields of each subclass); any other exception crosses as
// an EExceptionRendueSerialisable.
//
//   // the side that caught it
//   EcrireExceptionSerialisable(formateur, e);
//   // the other side
//   LireExceptionSerialisable(formateur)->Relever();
//
// A subclass declares its registered wire name (the upper-cased class name)
// with OV_EXCEPTION_SERIALISABLE and must be declared in both programs
// (DeclarerMetaInfoClasse at start-up): a name that the reader does not know
// cannot be read. Exceptions are copied by the exception machinery, so they
// answer their interfaces without reference counting: an exception's life is
// that of the exception that holds it, never that of interface references.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "serialisation/metadata/descripteur_classe.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/instanciateur.h"
#include "serialisation/metadata/liste_meta_info.h"
#include "serialisation/metadata/meta_info.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QString>

#include <exception>
#include <memory>
#include <type_traits>

namespace orvane {

class IFormatter;
class EExceptionSerialisable;

// The text of EInvalidCast when an object read is not of the class expected.
OV_TEXTE_RESSOURCE(STranstypageIncorrect, "Transtypage de classe incorrect");

// The descriptor of a serialisable exception class: also its constructor
// with an empty message (nullptr for an abstract class).
struct TDescripteurClasseException : TDescripteurClasse {
  std::unique_ptr<EExceptionSerialisable> (*creer)();
};

// "EXCEPTION": the root of the exception family, parent of EExceptionSerialisable.
template <>
const TDescripteurClasse* DescripteurDe<Exception>();

// The factory of a serialisable exception class, beside its IInstanciateur.
class IInstanciateurExceptionSerialisable : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurExceptionSerialisable, IInterface, "{B3B06BFF-23CD-41CA-9D4E-789C2FDD77C8}")
  // A new exception of the class with an empty message.
  virtual std::unique_ptr<EExceptionSerialisable> InstancierException() = 0;
};

// What a reader gets from LireObjet for an exception: the object that holds
// the exception read, until it is taken out.
class IPorteurExceptionSerialisable : public virtual IInterface {
 public:
  OV_INTERFACE(IPorteurExceptionSerialisable, IInterface, "{534A9A40-A70C-4F20-B0C5-18D3FC6E5F7C}")
  // Hands the exception over; nullptr once it has been taken.
  virtual std::unique_ptr<EExceptionSerialisable> ExtraireException() = 0;
};

class EExceptionSerialisable : public Exception, public IFSTout, public IAvecMetaInfoClasse {
 public:
  EExceptionSerialisable() : Exception(QString()) {}
  using Exception::Exception;
  EExceptionSerialisable(const EExceptionSerialisable&) = default;
  EExceptionSerialisable& operator=(const EExceptionSerialisable&) = default;
  ~EExceptionSerialisable() override;

  // S_OK when the class answers the GUID, else E_NOINTERFACE. No counting:
  // _AddRef and _Release do nothing and answer 1.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }

  // Writes the message; a subclass calls the inherited one first, then writes its own fields.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Reads the fields back in the order Serialiser wrote them.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  static const TDescripteurClasseException& DescripteurClasse();
  // The descriptor of the exception's class (OV_EXCEPTION_SERIALISABLE overrides it).
  virtual const TDescripteurClasseException& DescripteurClasseObjet() const { return DescripteurClasse(); }
  // Attaches a TInstanciateurExceptionSerialisable under IInstanciateur and
  // another under IInstanciateurExceptionSerialisable.
  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo);
  // The class's meta-information, its factories attached the first time.
  static IPtr<IMetaInfoClasse> DeclarerMetaInfoClasse();
  // The meta-information of the exception's class, declared on first use.
  // Raises when the class did not declare its own (see EstDeclaree).
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override;
  // True when the exception's very class declared its descriptor: only then
  // can it travel without losing its class or its fields.
  bool EstDeclaree() const { return DescripteurClasseObjet().EstDeClasse(&typeid(*this)); }

  const char* ClassName() const noexcept override { return "EExceptionSerialisable"; }
  [[noreturn]] void Relever() const override { throw *this; }
  // A copy with the most derived declared type.
  virtual std::unique_ptr<EExceptionSerialisable> Cloner() const {
    return std::make_unique<EExceptionSerialisable>(*this);
  }

 protected:
  // Answers the interfaces of the exception: IInterface, IFSTout and
  // IAvecMetaInfoClasse here. Overrides answer their own and call the inherited one.
  virtual bool GetInterface(const TGUID& iid, void** objet);
};

namespace detail {
template <class C>
std::unique_ptr<EExceptionSerialisable> CreerExceptionSerialisable() {
  if constexpr (std::is_abstract_v<C>) {
    return nullptr;
  } else {
    static_assert(std::is_default_constructible_v<C>, "a serialisable exception is built with an empty message");
    return std::make_unique<C>();
  }
}
}  // namespace detail

}  // namespace orvane

// Declares a serialisable exception class: its registered wire name (the
// upper-cased class name), its parent, its factory, its class name, how it is
// raised again and copied. Placed first in the class body; leaves the access
// public. The class is default-constructible (an empty message): a reader
// builds it so, then reads its fields.
#define OV_EXCEPTION_SERIALISABLE(Classe, Parent, nomDeFil)                                                            \
 public:                                                                                                               \
  static const ::orvane::TDescripteurClasseException& DescripteurClasse() {                                            \
    static_assert(::orvane::detail::EstParent<Classe, Parent>(), "the parent is not a base of the class");             \
    static_assert(::std::is_base_of_v<::orvane::EExceptionSerialisable, Parent>, "the parent is not serialisable");    \
    static_assert(::orvane::detail::EstNomDeFil(nomDeFil), "a wire name is upper case");                               \
    static constexpr ::orvane::TDescripteurClasseException descripteur{                                                \
        {::orvane::ClasseDe<Classe>(), nomDeFil, &::orvane::DescripteurDe<Parent>, &Classe::DeclarerInstanciateurs},   \
        &::orvane::detail::CreerExceptionSerialisable<Classe>};                                                        \
    return descripteur;                                                                                                \
  }                                                                                                                    \
  const ::orvane::TDescripteurClasseException& DescripteurClasseObjet() const override { return DescripteurClasse(); } \
  static ::orvane::IPtr<::orvane::IMetaInfoClasse> DeclarerMetaInfoClasse() {                                          \
    return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());                                                      \
  }                                                                                                                    \
  const char* ClassName() const noexcept override { return #Classe; }                                                  \
  [[noreturn]] void Relever() const override { throw *this; }                                                          \
  ::std::unique_ptr<::orvane::EExceptionSerialisable> Cloner() const override {                                        \
    return ::std::make_unique<Classe>(*this);                                                                          \
  }

// Declares a serialisable exception that adds no field, with the constructors of its base.
#define OV_DECLARER_EXCEPTION_SERIALISABLE(Nom, Base, nomDeFil) \
  class Nom : public Base {                                     \
    OV_EXCEPTION_SERIALISABLE(Nom, Base, nomDeFil)              \
    using Base::Base;                                           \
  }

namespace orvane {

// An exception with a title (the caption of the message box that shows it).
class EExceptionSerialisableAvecTitre : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EExceptionSerialisableAvecTitre, EExceptionSerialisable, "EEXCEPTIONSERIALISABLEAVECTITRE")
  EExceptionSerialisableAvecTitre() = default;
  EExceptionSerialisableAvecTitre(const QString& message, const QString& titre);

  const QString& Titre() const { return titre_; }

  // The message, then the title.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString titre_;
};

// Stands in for an exception that is not serialisable: its message and the
// class name of the exception it replaces.
class EExceptionRendueSerialisable : public EExceptionSerialisable {
  OV_EXCEPTION_SERIALISABLE(EExceptionRendueSerialisable, EExceptionSerialisable, "EEXCEPTIONRENDUESERIALISABLE")
  EExceptionRendueSerialisable() = default;
  EExceptionRendueSerialisable(const QString& message, const QString& nomClasseExceptionOrigine);

  const QString& NomClasseExceptionOrigine() const { return nomClasseExceptionOrigine_; }

  // The message, then the class name of the replaced exception.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 private:
  QString nomClasseExceptionOrigine_;
};

// The factory of a serialisable exception class. InstancierException builds
// the exception with an empty message; Instancier, for the formatters' object
// reading, builds an owned object that holds such an exception, answers
// IFSTout for it (so that reading fills the exception) and hands it over
// through IPorteurExceptionSerialisable.
class TInstanciateurExceptionSerialisable : public TCustomInstanciateur, public IInstanciateurExceptionSerialisable {
 public:
  explicit TInstanciateurExceptionSerialisable(const TDescripteurClasseException* classe);

  TObject* Instancier() override;
  std::unique_ptr<EExceptionSerialisable> InstancierException() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const TDescripteurClasseException* classeException_;
};

// What crosses the link for an exception caught: a copy of a serialisable
// exception whose class declared itself, otherwise an
// EExceptionRendueSerialisable with its message and its class name.
std::unique_ptr<EExceptionSerialisable> RendreExceptionSerialisable(const std::exception& e);

// Writes the exception (made serialisable as above) as an object.
void EcrireExceptionSerialisable(IFormatter* formateur, const std::exception& e,
                                 TypeClasseFormatSerialisation format = TFSTout::Classe());

// Reads one object that must be an exception and returns it, ready to be
// raised again with its class. A name that the reader does not know fails as
// the formatter says; an object that is not an exception (nil included)
// raises EInvalidCast "Transtypage de classe incorrect".
std::unique_ptr<EExceptionSerialisable> LireExceptionSerialisable(
    IFormatter* formateur, TypeClasseFormatSerialisation format = TFSTout::Classe());

// Declares the meta-information of EExceptionSerialisable,
// EExceptionSerialisableAvecTitre and EExceptionRendueSerialisable, with
// their factories. Called at start-up, before any exception is read.
void DeclarerMetaInfosExceptionsSerialisables();

}  // namespace orvane
