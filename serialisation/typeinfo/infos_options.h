// Option tables: the options of an option record, found once by the contract
// generator from the fields that carry a description. An options wrapper binds
// each option, by its offset, to a dotted path of a property tree; the table
// also gives the record's set name and its constant of defaults.
//
//   options TypeOptionsEssai "Options Essai"          (in a contract file)
//     trace: enregistrement
//       actif: Boolean = True "activation des traces"
//     fin
//   fin
//
//   const TInfosOptions* infos = InfosOptionsDe<TypeOptionsEssai>();
//   infos->options[0].chemin == "trace.actif"
//   infos->options[0].offset == offsetof(TypeOptionsEssai, trace) + offsetof(TypeOptionsEssai::Ttrace, actif)
//   TypeOptionsEssai options = DefautsOptionsDe<TypeOptionsEssai>();   // options.trace.actif == true
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orvane {

// How an option's field is bound to its property, from the field's type.
enum class TypeGenreOption : uint8_t {
  Ignoree,      // a described field of another type (other integer widths, Single, records...): not bound
  Booleen,      // Boolean
  Cardinal,     // 32-bit unsigned
  Entier,       // 32-bit signed
  Int64,        // 64-bit signed
  Chaine,       // string
  Enumeration,  // a one-byte enumeration other than Boolean, with its names
  Ensemble,     // a set, as raw bytes of its size, with its element type's names
  DateHeure,    // a Double, whose 8 bytes are carried as a date-time
};

// One option: a field that carries a description, in the record's walk order
// (fields in declaration order, the fields of a record field after it).
struct TInfosOption {
  std::string_view chemin{};  // the dotted path of the field from the record ("trace.actif")
  std::string_view description{};
  TypeGenreOption genre = TypeGenreOption::Ignoree;
  int32_t offset = 0;                // from the start of the record, through the records that hold it
  int32_t taille = 0;                // bytes of the field
  const TInfosType* type = nullptr;  // the field's type: enumeration names, set element type

  // The type whose value names the option shows: the enumeration, or a set's
  // element type; nil when there is none (a set of Byte, other kinds).
  const TInfosType* TypeNomme() const {
    const TInfosType* t = type && type->genre == TypeGenre::Ensemble ? type->element : type;
    return t && t->genre == TypeGenre::Enumeration ? t : nullptr;
  }
};

// The options of an option record.
struct TInfosOptions {
  std::string_view nom{};            // the set name (the file name of its options); may be empty
  const TInfosType* type = nullptr;  // the record
  std::span<const TInfosOption> options{};
};

// One specialisation per option record, written by the contract generator:
// `static constexpr TInfosOptions Infos` and `static const T& Defauts()`.
template <class T>
struct TDescriptionOptions;

// The options of the option record T.
template <class T>
constexpr const TInfosOptions* InfosOptionsDe() {
  return &TDescriptionOptions<T>::Infos;
}

// The constant of defaults of T (a value-initialised T holds zeros instead).
template <class T>
const T& DefautsOptionsDe() {
  return TDescriptionOptions<T>::Defauts();
}

}  // namespace orvane
