// The per-type registries: for a type, given by its type information, its
// comparer, its serialiser and its string form, as every field description
// of an article table needs them. Each registry answers from its cache, or
// builds the answer once: a default of the table below, else the type's
// attribute (DefaultComparer, DefaultSerializer, DefaultStringRepr), else a
// rule by kind of type. A type without one gets nil, cached too.
//
//   IPtr<IComparateurNonType> c = GetComparateurType(InfosTypeDe<uint32_t>(), 4);   // unsigned
//   TSerialiseur_ s = GetSerialiseurType(InfosTypeDe<QString>(), sizeof(QString));
//   TClassStringReprDecl r = GetStringReprType(InfosTypeDe<TypeDomaine>(), 8);
//
// The byte size is not part of the key: the first lookup of a type fixes the
// answer for every later one. No lock: lookups come from one thread at a time.
#pragma once

#include "serialisation/metadata/infos_globales.h"
#include "serialisation/typeinfo/attributs_type.h"
#include "serialisation/typeinfo/comparateur_non_type.h"
#include "serialisation/typeinfo/infos_type.h"
#include "serialisation/typeinfo/serialiseurs_base.h"

#include <cstdint>

namespace orvane {

// Defaults: Cardinal, TDateTime (InfosTypeDateHeure), Boolean, Integer,
// Double, Word, Char, Int64 and TGUID by their own function; string by the
// kind rule (the locale's comparison, case ignored).
// Otherwise by kind, with the value's byte size: integers of 4 bytes signed,
// of 2 and 1 bytes unsigned; enumerations of 1 and 2 bytes unsigned; doubles
// by their total order (narrower floats get none); sets by their bytes; object references by
// address; strings by the locale. Records and arrays get none unless their
// type carries DefaultComparer.
class TInfosGlobalesComparateurs
    : public TSingletonInfosGlobales<TInfosGlobalesComparateurs, IPtr<IComparateurNonType>> {
 public:
  static IPtr<IComparateurNonType> CreerInfo(const TInfosType* infos, int32_t taille);
};

// Defaults: Cardinal, TDateTime, Boolean, Integer, Double, Word, Char and
// string by their own procedure. Otherwise the type's DefaultSerializer, else
// integers of 4 bytes, doubles and strings by kind.
class TInfosGlobalesSerialiseurs : public TSingletonInfosGlobales<TInfosGlobalesSerialiseurs, TSerialiseur_> {
 public:
  static TSerialiseur_ CreerInfo(const TInfosType* infos, int32_t taille);
};

// Only the type's DefaultStringRepr.
class TInfosGlobalesStringRepr : public TSingletonInfosGlobales<TInfosGlobalesStringRepr, TClassStringReprDecl> {
 public:
  static TClassStringReprDecl CreerInfo(const TInfosType* infos, int32_t taille);
};

// The registries' lookups; nil for nil type information.
IPtr<IComparateurNonType> GetComparateurType(const TInfosType* infos, int32_t taille);
TSerialiseur_ GetSerialiseurType(const TInfosType* infos, int32_t taille);
TClassStringReprDecl GetStringReprType(const TInfosType* infos, int32_t taille);

}  // namespace orvane
