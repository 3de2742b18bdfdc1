// Static arrays (a fixed count of elements indexed by an enumeration or an
// integer range, such as the per-genre counters of a row) as the field
// walk of record types sees them: the element type, the index type of the
// first dimension and the number of dimensions.
//
// The type descriptions have no kind of their own for static arrays yet: a
// static array is described as a record without fields (so that code that
// does not know static arrays skips it as an opaque value) and its array
// information is found by InfosTableauStatique.
//
//   enum class TGenre : uint8_t { gA, gB };
//   OV_DECRIRE_ENUMERATION(TGenre, "TGenre", "gA", "gB")
//   struct TCumuls { std::array<uint32_t, 2> parGenre; };
//   OV_DECRIRE_TABLEAU_STATIQUE(TCumuls, "TCumuls", uint32_t, orvane::InfosTypeDe<TGenre>(), 1)
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>
#include <string_view>

namespace orvane {

struct TInfosTableauStatique {
  // The element type.
  const TInfosType* element = nullptr;
  // The index type of the first dimension; nil when it is not described.
  const TInfosType* index = nullptr;
  int32_t dimensions = 1;
};

// The array information of a static-array description; nil for any other type.
const TInfosTableauStatique* InfosTableauStatique(const TInfosType* infos);

// Enters the array information of a description; answers true.
bool EnregistrerTableauStatique(const TInfosType* infos, const TInfosTableauStatique& tableau);

// The description of a static-array type A (a record without fields, see above).
template <class A>
constexpr TInfosType DecrireTableauStatique(std::string_view nom) {
  return TInfosType{.genre = TypeGenre::Enregistrement, .nom = nom, .taille = sizeof(A)};
}

// The number of values of an ordinal index type.
constexpr int64_t NombreIndices(const TInfosType* index) { return index->plusHaute - index->plusBasse + 1; }

}  // namespace orvane

// A static-array type: its elements of type Element follow one another from
// the start of the value; infosIndex describes the index of the first
// dimension (nil when it has none).
#define OV_DECRIRE_TABLEAU_STATIQUE(Type, nom, Element, infosIndex, dimensions)                             \
  template <>                                                                                               \
  struct orvane::TDescriptionType<Type> {                                                                   \
    static constexpr ::orvane::TInfosType Infos = ::orvane::DecrireTableauStatique<Type>(nom);              \
    static inline const bool Enregistre = ::orvane::EnregistrerTableauStatique(                             \
        &Infos, ::orvane::TInfosTableauStatique{::orvane::InfosTypeDe<Element>(), infosIndex, dimensions}); \
  };
