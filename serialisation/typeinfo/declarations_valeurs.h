// The foundation's value types as the type information sees them: the
// descriptions of TypeVersion, TypeDomaine and TGUID, the attributes through
// which versions and domains name their comparer, serialiser and string
// form, and the serialised form of versions through any formatter.
//
//   GetComparateurType(InfosTypeDe<TypeVersion>(), sizeof(TypeVersion));   // TComparerVersion's
//   SerialiserVersion(version, formateur);
#pragma once

#include "foundation/base/guid.h"
#include "foundation/values/domaine.h"
#include "foundation/values/versions.h"
#include "serialisation/typeinfo/attributs_type.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IFormatter;

// Versions compare number by number (TypeVersion::Comparer).
class TComparerVersion : public TComparerDecl {
 public:
  static int32_t ComparerVersion(const void* a, const void* b);
  IPtr<IComparateurNonType> GetComparateur() const override;
};

// Domains compare as their 64-bit words.
class TComparerDomaine : public TComparerDecl {
 public:
  static int32_t ComparerDomaines(const void* a, const void* b);
  IPtr<IComparateurNonType> GetComparateur() const override;
};

// Domains travel as their word, one unsigned 64-bit value.
class TSerializerDomaine : public TSerializerDecl {
 public:
  // mSerialise writes Valeur, mDeserialise reads it back; other modes do nothing.
  static void SerialiserDomaine(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  TSerialiseur_ GetSerialiseur() const override;
};

// The text of a domain: TypeDomaine::ToString ("[1..3,5]").
class TStringReprDomaine : public TStringReprDecl {
 public:
  QString ToStringRepr(const void* contenu) const override;
};

// The serialised form of a version: the count as a signed 32-bit integer,
// then each number as an unsigned 32-bit integer, without names.
void SerialiserVersion(const TypeVersion& version, IFormatter* formateur);
// Reads that form. A negative count raises ERangeError; the numbers are read
// one by one, so a count beyond the data fails at the first missing number.
TypeVersion DeserialiserVersion(IFormatter* formateur);

}  // namespace orvane

OV_DECRIRE_TABLEAU_DYNAMIQUE("TCardinalDynArray", std::vector<uint32_t>)
OV_DECRIRE_ENREGISTREMENT(orvane::TypeVersion, "TypeVersion", OV_CHAMP(orvane::TypeVersion, Numeros))
OV_ATTRIBUTS_TYPE(orvane::TypeVersion, orvane::AttributDefaultComparer<orvane::TComparerVersion>())

// A domain is one 64-bit word, its set of cycles.
template <>
struct orvane::TDescriptionType<orvane::TypeDomaine> {
  static constexpr ::orvane::TInfosChamp Champs[] = {OV_CHAMP(orvane::TypeDomaine, Valeur)};
  static constexpr ::orvane::TInfosType Infos =
      ::orvane::DecrireEnregistrement<orvane::TypeDomaine>("TypeDomaine", Champs);
};
OV_ATTRIBUTS_TYPE(orvane::TypeDomaine, orvane::AttributDefaultComparer<orvane::TComparerDomaine>(),
                  orvane::AttributDefaultSerializer<orvane::TSerializerDomaine>(),
                  orvane::AttributDefaultStringRepr<orvane::TStringReprDomaine>())

// A GUID is an opaque record of 16 bytes.
template <>
struct orvane::TDescriptionType<orvane::TGUID> {
  static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireEnregistrement<orvane::TGUID>("TGUID", {});
};
