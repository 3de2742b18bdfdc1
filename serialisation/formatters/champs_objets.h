// How the classes generated from a contract write and read each of their
// fields through a formatter (the Serialiser and Deserialiser that the
// generator writes call EcrireChampObjet and LireChampObjet, field by field):
// a string, a 32-bit integer, a Boolean and a GUID by the formatter's own
// method, a version by SerialiserVersion, any other described type
// (enumeration, set) by its type information with the option OptionParNom.
// A family whose fields need another form declares its own overloads in a
// header that its contract includes.
//
//   EcrireChampObjet(formateur, format, FVersion);   // formateur->EcrireChaine(FVersion)
#pragma once

#include "foundation/base/guid.h"
#include "foundation/values/versions.h"
#include "serialisation/formatters/custom_formateur.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/metadata/methodes_parametrees_formateur.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>

namespace orvane {

inline void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const QString& v) { f->EcrireChaine(v); }
inline void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, int32_t v) { f->EcrireInteger(v); }
inline void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, bool v) { f->EcrireBooleen(v); }
inline void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TGUID& v) { f->EcrireGUID(v); }
inline void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const TypeVersion& v) {
  SerialiserVersion(v, f);
}
template <class T>
void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, const T& v) {
  f->GetMethodesParametrees()->Write(&v, OptionParNom, InfosTypeDe<T>());
}

inline void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, QString& v) { v = f->LireChaine(); }
inline void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, int32_t& v) { v = f->LireInteger(); }
inline void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, bool& v) { v = f->LireBooleen(); }
inline void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TGUID& v) { v = f->LireGUID(); }
inline void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, TypeVersion& v) { v = DeserialiserVersion(f); }
template <class T>
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation, T& v) {
  f->GetMethodesParametrees()->Read(&v, OptionParNom, InfosTypeDe<T>());
}

}  // namespace orvane
