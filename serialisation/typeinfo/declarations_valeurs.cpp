/*
 * Connects versions and domains to the untyped comparison and to the formatters. The comparison
 * functions cast the addresses back to the value type and call its own Comparer, and
 * GetComparateur wraps them in a new comparer object at each call. Reading and writing must stay
 * symmetrical, since a formatter is given no names here.
 */
#include "serialisation/typeinfo/declarations_valeurs.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/metadata/formateur.h"

namespace orvane {

int32_t TComparerVersion::ComparerVersion(const void* a, const void* b) {
  return TypeVersion::Comparer(*static_cast<const TypeVersion*>(a), *static_cast<const TypeVersion*>(b));
}

IPtr<IComparateurNonType> TComparerVersion::GetComparateur() const {
  return Creer<TComparateurNonTypeFoncComparaison>(&ComparerVersion);
}

int32_t TComparerDomaine::ComparerDomaines(const void* a, const void* b) {
  return TypeDomaine::Comparer(*static_cast<const TypeDomaine*>(a), *static_cast<const TypeDomaine*>(b));
}

IPtr<IComparateurNonType> TComparerDomaine::GetComparateur() const {
  return Creer<TComparateurNonTypeFoncComparaison>(&ComparerDomaines);
}

void TSerializerDomaine::SerialiserDomaine(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  auto* domaine = static_cast<TypeDomaine*>(contenu);
  // One function serves both directions, so contenu is the source when writing and the destination
  // when reading.
  if (mode == mSerialise) {
    formateur->EcrireUInt64(domaine->Valeur);
  } else if (mode == mDeserialise) {
    domaine->Valeur = formateur->LireUInt64();
  }
}

TSerialiseur_ TSerializerDomaine::GetSerialiseur() const { return &SerialiserDomaine; }

QString TStringReprDomaine::ToStringRepr(const void* contenu) const {
  return static_cast<const TypeDomaine*>(contenu)->ToString();
}

void SerialiserVersion(const TypeVersion& version, IFormatter* formateur) {
  // The count goes first because the reader needs it to know where to stop: numbers 2, 5, 1 are
  // written as 3, 2, 5, 1.
  formateur->EcrireEntier(static_cast<int32_t>(version.Numeros.size()));
  for (const uint32_t n : version.Numeros) formateur->EcrireEntierNonSigne(n);
}

TypeVersion DeserialiserVersion(IFormatter* formateur) {
  const int32_t nombre = formateur->LireEntier();
  if (nombre < 0) throw ERangeError(SErreurVerificationEtendue);
  TypeVersion version;
  // The vector grows as numbers arrive; nothing is reserved from the count, which has not yet been
  // matched by data.
  for (int32_t i = 0; i < nombre; ++i) version.Numeros.push_back(formateur->LireEntierNonSigne());
  return version;
}

}  // namespace orvane
