// The types of the variables that the HTTP client and the JSON messages of
// web services exchange: a variable object carries one of these numbers in
// its member "_T". Only 0 to 27 are valid; the byte holds any number so
// that an unknown type read from a message can be told.
#pragma once

#include <cstdint>

namespace orvane {

enum class TypeHttpVariable : uint8_t {
  TypeHttpCategorie = 0,
  TypeHttpCardinal = 1,
  TypeHttpBoolean = 2,
  TypeHttpString = 3,
  TypeHttpColor = 4,
  TypeHttpAlignment_Inutilise = 5,
  TypeHttpFontStyles_Inutilise = 6,
  TypeHttpDateTime = 7,
  TypeHttpDomaine = 8,
  TypeHttpTraduction = 9,
  TypeHttpNote = 10,
  TypeHttpEnsembleCardinal = 11,
  TypeHttpLongNote_Inutilise = 12,
  TypeHttpDouble = 13,
  TypeHttpArrondi = 14,
  TypeHttpEnsemble = 15,
  TypeHttpIP = 16,
  TypeHttpUrl = 17,
  TypeHttpSetOf_MrFiche = 18,
  TypeHttpDoubleNote_Inutilise = 19,
  TypeHttpInteger = 20,
  TypeHttpHtml = 21,
  TypeHttpJSON_Inutilise = 22,
  TypeHttpChaineBrute = 23,
  TypeHttpElement = 24,
  TypeHttpFichierBase64 = 25,
  TypeHttpEnsembleNombre = 26,
  TypeHttpHtmlSafe = 27,
};

// The highest valid type.
inline constexpr TypeHttpVariable kDernierTypeHttpVariable = TypeHttpVariable::TypeHttpHtmlSafe;

}  // namespace orvane
