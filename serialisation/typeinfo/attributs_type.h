// Type attributes: a type names its own comparer, serialiser and string form
// by attributes attached to its declaration, read back from its type
// information in declaration order. The attributes name declaration classes:
// a comparer declaration (TComparerDecl) gives an untyped comparer, a
// serialiser declaration (TSerializerDecl) a serialising procedure, a
// string-form declaration (TStringReprDecl) the text of a value.
//
//   class TComparerVersion : public TComparerDecl { ... GetComparateur() ... };
//   OV_ATTRIBUTS_TYPE(TypeVersion, AttributDefaultComparer<TComparerVersion>())
//
//   for (const auto& a : LireAttributs(InfosTypeDe<TypeVersion>()))
//     if (auto* c = dynamic_cast<const DefaultComparer*>(a.get())) c->Comparateur();
//
// The attributes of a type are a trait of its description: OV_ATTRIBUTS_TYPE
// specialises TAttributsType<T> beside the type's description and enters it,
// when the program starts, in the table that LireAttributs reads. Not locked:
// the table is filled before main and only read afterwards.
#pragma once

#include "foundation/base/interface.h"
#include "serialisation/typeinfo/comparateur_non_type.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/serialiseurs_base.h"

#include <QString>

#include <memory>
#include <vector>

namespace orvane {

// --- Declaration classes. Each concrete declaration is a stateless class
// used through its one instance, its class reference (ClasseDecl<T>()).

class TComparerDecl : public TBaseComparer {
 public:
  virtual ~TComparerDecl() = default;
  // A comparer of the type's values.
  virtual IPtr<IComparateurNonType> GetComparateur() const = 0;
};
using TClassComparerDecl = const TComparerDecl*;

class TSerializerDecl : public TBaseSerialiseur {
 public:
  virtual ~TSerializerDecl() = default;
  virtual TSerialiseur_ GetSerialiseur() const = 0;
};
using TClassSerializerDecl = const TSerializerDecl*;

class TStringReprDecl {
 public:
  virtual ~TStringReprDecl() = default;
  // The text of the value at the address.
  virtual QString ToStringRepr(const void* contenu) const = 0;
  // Reads the text into the value; the base leaves the value alone and answers false.
  virtual bool FromStrinRepr(void* contenu, const QString& repr) const;
};
using TClassStringReprDecl = const TStringReprDecl*;

// The class reference of a declaration class: its one instance.
template <class Decl>
const Decl* ClasseDecl() {
  static const Decl instance;
  return &instance;
}

// --- Attributes, as the type information gives them when read.

class TCustomAttribute {
 public:
  virtual ~TCustomAttribute() = default;
};

// Asks the declaration for its comparer at construction and keeps it.
class DefaultComparer : public TCustomAttribute {
 public:
  explicit DefaultComparer(TClassComparerDecl declaration) : FComparateur_(declaration->GetComparateur()) {}
  const IPtr<IComparateurNonType>& Comparateur() const { return FComparateur_; }

 private:
  IPtr<IComparateurNonType> FComparateur_;
};

// Keeps the declaration's serialising procedure.
class DefaultSerializer : public TCustomAttribute {
 public:
  explicit DefaultSerializer(TClassSerializerDecl declaration) : FSerialiseur_(declaration->GetSerialiseur()) {}
  TSerialiseur_ Serialisateur() const { return FSerialiseur_; }

 private:
  TSerialiseur_ FSerialiseur_;
};

// Keeps the declaration class itself.
class DefaultStringRepr : public TCustomAttribute {
 public:
  explicit DefaultStringRepr(TClassStringReprDecl declaration) : FStringRepr_(declaration) {}
  TClassStringReprDecl StringRepr() const { return FStringRepr_; }

 private:
  TClassStringReprDecl FStringRepr_;
};

// --- Attaching attributes to a type.

// One attribute as declared: how to build it when the type's attributes are read.
using TDeclarationAttribut = std::unique_ptr<TCustomAttribute> (*)();

template <class Decl>
TDeclarationAttribut AttributDefaultComparer() {
  return [] { return std::unique_ptr<TCustomAttribute>(new DefaultComparer(ClasseDecl<Decl>())); };
}
template <class Decl>
TDeclarationAttribut AttributDefaultSerializer() {
  return [] { return std::unique_ptr<TCustomAttribute>(new DefaultSerializer(ClasseDecl<Decl>())); };
}
template <class Decl>
TDeclarationAttribut AttributDefaultStringRepr() {
  return [] { return std::unique_ptr<TCustomAttribute>(new DefaultStringRepr(ClasseDecl<Decl>())); };
}

// The attributes of T, in declaration order (none unless specialised).
template <class T>
struct TAttributsType {
  static std::vector<TDeclarationAttribut> Liste() { return {}; }
};

// Enters the attributes of the type described by infos; answers true. A
// second entry for the same description replaces the first.
bool EnregistrerAttributs(const TInfosType* infos, std::vector<TDeclarationAttribut> (*liste)());

// The attributes of the type, built now, in declaration order; none for a
// type without attributes or for nil.
std::vector<std::unique_ptr<TCustomAttribute>> LireAttributs(const TInfosType* infos);

}  // namespace orvane

// Attaches attributes (AttributDefaultComparer<...>() ...) to a described
// type, in the order given. Used at global scope, beside the type's description.
#define OV_ATTRIBUTS_TYPE(Type, ...)                                                                             \
  template <>                                                                                                    \
  struct orvane::TAttributsType<Type> {                                                                          \
    static std::vector<::orvane::TDeclarationAttribut> Liste() { return {__VA_ARGS__}; }                         \
    static inline const bool Enregistre = ::orvane::EnregistrerAttributs(::orvane::InfosTypeDe<Type>(), &Liste); \
  };
