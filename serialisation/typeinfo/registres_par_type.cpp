/*
 * Works out how a type's values are compared, serialised and shown as text, starting from the
 * address of its type information. The free lookup functions go through each registry's GetInfo,
 * and the CreerInfo functions build the answer. For comparers and serialisers, a table of exact
 * types is tried first, then the attributes on the type, then a choice by kind and size, so an
 * earlier step hides the later ones. String forms come from attributes alone. A nil result means
 * the type has no such operation, and callers have to expect it.
 */
#include "serialisation/typeinfo/registres_par_type.h"

#include "foundation/base/guid.h"
#include "serialisation/typeinfo/declarations_valeurs.h"

#include <QChar>
#include <QString>

#include <unordered_map>

namespace orvane {

namespace {

// Wraps a plain comparison function in a comparer object. Each call creates a new one, so sharing
// comes only from the table below, which hands out its stored pointers.
IPtr<IComparateurNonType> Comparateur(TypeFoncComparaisonNonType fonction) {
  return Creer<TComparateurNonTypeFoncComparaison>(fonction);
}

// The default comparers, made once, keyed by the exact type information.
const std::unordered_map<const TInfosType*, IPtr<IComparateurNonType>>& ComparateursParDefaut() {
  // Filled at the first call, not at program load, and kept for the rest of the run. The keys are
  // addresses, so a type matches only through the very description listed here. That is how a
  // date-time, stored as a double, gets ComparerDate while a plain double gets ComparerDouble.
  static const std::unordered_map<const TInfosType*, IPtr<IComparateurNonType>> defauts = {
      {InfosTypeDe<uint32_t>(), Comparateur(&TBaseComparer::ComparerCardinal)},
      {&InfosTypeDateHeure, Comparateur(&TBaseComparer::ComparerDate)},
      {InfosTypeDe<bool>(), Comparateur(&TBaseComparer::ComparerBoolean)},
      {InfosTypeDe<int32_t>(), Comparateur(&TBaseComparer::ComparerInteger)},
      {InfosTypeDe<double>(), Comparateur(&TBaseComparer::ComparerDouble)},
      {InfosTypeDe<uint16_t>(), Comparateur(&TBaseComparer::ComparerWord)},
      {InfosTypeDe<QChar>(), Comparateur(&TBaseComparer::ComparerChar)},
      {InfosTypeDe<int64_t>(), Comparateur(&TBaseComparer::ComparerInt64)},
      {InfosTypeDe<TGUID>(), Comparateur(&TBaseComparer::ComparerTGUID)},
  };
  return defauts;
}

// The same idea for serialisers, but the values are plain function pointers, so there is nothing
// to own. QString is listed here, whereas its comparer is left to the kind rule. TGUID and int64_t
// have a default comparer but no default serialiser.
const std::unordered_map<const TInfosType*, TSerialiseur_>& SerialiseursParDefaut() {
  static const std::unordered_map<const TInfosType*, TSerialiseur_> defauts = {
      {InfosTypeDe<uint32_t>(), &TBaseSerialiseur::SerialiserCardinal},
      {&InfosTypeDateHeure, &TBaseSerialiseur::SerialiserTDateTime},
      {InfosTypeDe<bool>(), &TBaseSerialiseur::SerialiserBool},
      {InfosTypeDe<int32_t>(), &TBaseSerialiseur::SerialiserInteger},
      {InfosTypeDe<double>(), &TBaseSerialiseur::SerialiserDouble},
      {InfosTypeDe<uint16_t>(), &TBaseSerialiseur::SerialiserWord},
      {InfosTypeDe<QChar>(), &TBaseSerialiseur::SerialiserChar},
      {InfosTypeDe<QString>(), &TBaseSerialiseur::SerialiserString},
  };
  return defauts;
}

// Picks a comparer for a set from its size in bytes. Sizes 1, 2 and 4 to 9 have a function of
// their own; any other size, such as 3 or 16, gets a general comparer that is told the size. A
// wrong size from the caller therefore selects a comparer for the wrong number of bytes.
IPtr<IComparateurNonType> ComparateurEnsemble(int32_t taille) {
  switch (taille) {
    case 1: return Comparateur(&TBaseComparer::ComparerByte);
    case 2: return Comparateur(&TBaseComparer::ComparerEnsembleDeuxOctets);
    case 4: return Comparateur(&TBaseComparer::ComparerEnsembleQuatreOctets);
    case 5: return Comparateur(&TBaseComparer::ComparerEnsembleCinqOctets);
    case 6: return Comparateur(&TBaseComparer::ComparerEnsembleSixOctets);
    case 7: return Comparateur(&TBaseComparer::ComparerEnsembleSeptOctets);
    case 8: return Comparateur(&TBaseComparer::ComparerEnsembleHuitOctets);
    case 9: return Comparateur(&TBaseComparer::ComparerEnsembleNeufOctets);
    default: return Creer<TComparateurEnsemble>(taille);
  }
}

}  // namespace

// The order of the steps decides the result: a type in the table keeps its default even if it
// carries DefaultComparer, and an attribute overrides the rule by kind.
IPtr<IComparateurNonType> TInfosGlobalesComparateurs::CreerInfo(const TInfosType* infos, int32_t taille) {
  if (!infos) return nullptr;
  const auto& defauts = ComparateursParDefaut();
  if (const auto it = defauts.find(infos); it != defauts.end()) return it->second;
  // Attributes of other classes fail the cast and are passed over. The first DefaultComparer found
  // ends the search, even if the comparer it returns is nil.
  for (const auto& attribut : LireAttributs(infos)) {
    if (const auto* c = dynamic_cast<const DefaultComparer*>(attribut.get())) return c->Comparateur();
  }
  switch (infos->genre) {
    case TypeGenre::Entier:
      // An integer type that is not in the table is compared as signed at 4 bytes: a bit pattern
      // meaning 4000000000 unsigned would order as -294967296, below 1. An unsigned 4-byte type
      // therefore needs a table entry or an attribute.
      if (taille == 4) return Comparateur(&TBaseComparer::ComparerInteger);
      if (taille == 2) return Comparateur(&TBaseComparer::ComparerWord);
      if (taille == 1) return Comparateur(&TBaseComparer::ComparerByte);
      return nullptr;
    case TypeGenre::Enumeration:
      if (taille == 1) return Comparateur(&TBaseComparer::ComparerByte);
      if (taille == 2) return Comparateur(&TBaseComparer::ComparerWord);
      return nullptr;
    case TypeGenre::Flottant:
      // Only 8-byte doubles: a narrower float would be read past its end.
      return infos->flottant == TypeFlottant::Double ? Comparateur(&TBaseComparer::ComparerDouble) : nullptr;
    case TypeGenre::Ensemble: return ComparateurEnsemble(taille);
    case TypeGenre::Classe: return Comparateur(&TBaseComparer::ComparerTObject);
    case TypeGenre::Chaine: return Comparateur(&TBaseComparer::ComparerTexte);
    default: return nullptr;
  }
}

// Follows the same order as the comparers but with fewer rules by kind. Enumerations, sets and
// object references get nil unless the type carries DefaultSerializer.
TSerialiseur_ TInfosGlobalesSerialiseurs::CreerInfo(const TInfosType* infos, int32_t taille) {
  if (!infos) return nullptr;
  const auto& defauts = SerialiseursParDefaut();
  if (const auto it = defauts.find(infos); it != defauts.end()) return it->second;
  for (const auto& attribut : LireAttributs(infos)) {
    if (const auto* s = dynamic_cast<const DefaultSerializer*>(attribut.get())) return s->Serialisateur();
  }
  switch (infos->genre) {
    // Other integer sizes get nil here, because SerialiserInteger copies exactly 4 bytes and would
    // run past a smaller value. uint16_t is served earlier, by the table.
    case TypeGenre::Entier: return taille == 4 ? &TBaseSerialiseur::SerialiserInteger : nullptr;
    case TypeGenre::Flottant:
      return infos->flottant == TypeFlottant::Double ? &TBaseSerialiseur::SerialiserDouble : nullptr;
    case TypeGenre::Chaine: return &TBaseSerialiseur::SerialiserString;
    default: return nullptr;
  }
}

// The size is left unnamed because no step uses it; the parameter keeps the signature the same as
// in the other two registries.
TClassStringReprDecl TInfosGlobalesStringRepr::CreerInfo(const TInfosType* infos, int32_t) {
  if (!infos) return nullptr;
  for (const auto& attribut : LireAttributs(infos)) {
    if (const auto* r = dynamic_cast<const DefaultStringRepr*>(attribut.get())) return r->StringRepr();
  }
  return nullptr;
}

IPtr<IComparateurNonType> GetComparateurType(const TInfosType* infos, int32_t taille) {
  return TInfosGlobalesComparateurs::GetInfo(infos, taille);
}

TSerialiseur_ GetSerialiseurType(const TInfosType* infos, int32_t taille) {
  return TInfosGlobalesSerialiseurs::GetInfo(infos, taille);
}

TClassStringReprDecl GetStringReprType(const TInfosType* infos, int32_t taille) {
  return TInfosGlobalesStringRepr::GetInfo(infos, taille);
}

}  // namespace orvane
