// Writing and reading a value by its type, through a formatter's adapter:
// the type's description is found at compile time, so code that holds only
// an IFormatter writes and reads enumerations, sets and arrays as the
// formatter renders them (ordinals and bits in binary, names elsewhere).
//
//   EcrireTypee(f->GetMethodesParametrees(), TypeModeParametre::mpEntrant);
//   auto modes = LireTypee<TypeModesParametre>(f->GetMethodesParametrees());
#pragma once

#include "serialisation/metadata/methodes_parametrees_formateur.h"
#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>

namespace orvane {

template <class T>
void EcrireTypee(TMethodesParametreesFormateur* methodes, const T& valeur, uint8_t options = 0) {
  methodes->Write(&valeur, options, InfosTypeDe<T>());
}

// Reads into an existing value (left as the failure leaves it).
template <class T>
void LireTypee(TMethodesParametreesFormateur* methodes, T& valeur, uint8_t options = 0) {
  methodes->Read(&valeur, options, InfosTypeDe<T>());
}

template <class T>
T LireTypee(TMethodesParametreesFormateur* methodes, uint8_t options = 0) {
  T valeur{};
  LireTypee(methodes, valeur, options);
  return valeur;
}

}  // namespace orvane
