// The modes of a parameter of an invocable service: which way its value
// travels and how it lies in the call frame. A parameter description holds
// its declared modes and its effective ones; both travel as one byte, bit i
// standing for the value i of TypeModeParametre.
//
//   TypeModesParametre m{TypeModeParametre::mpSortant, TypeModeParametre::mpParReference};
//   uint8_t octet = OctetDeModes(m);   // 0x06
#pragma once

#include "serialisation/typeinfo/ensemble_enumere.h"
#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>
#include <cstring>

namespace orvane {

enum class TypeModeParametre : uint8_t {
  mpEntrant,       // the value travels from caller to callee
  mpSortant,       // the value travels back from callee to caller
  mpParReference,  // the frame slot holds the address of the value, not the value
  mpRegles32En64,  // declared modes only: by-value passing decided by the 1-to-4-byte rule
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeModeParametre, "TypeModeParametre", "mpEntrant", "mpSortant", "mpParReference",
                       "mpRegles32En64")

namespace orvane {

using TypeModesParametre = Ensemble<TypeModeParametre>;

}  // namespace orvane

OV_DECRIRE_ENSEMBLE("TypeModesParametre", orvane::TypeModesParametre)

namespace orvane {

static_assert(sizeof(TypeModesParametre) == 1);

// The byte form of a set of modes.
inline uint8_t OctetDeModes(TypeModesParametre modes) {
  uint8_t octet;
  std::memcpy(&octet, &modes, 1);
  return octet;
}

// The modes of a byte; bits beyond the four modes are dropped.
inline TypeModesParametre ModesDeOctet(uint8_t octet) {
  octet &= 0x0F;
  TypeModesParametre modes;
  std::memcpy(&modes, &octet, 1);
  return modes;
}

}  // namespace orvane
