/*
 * Moves single values between raw memory and a formatter, in the direction given by the mode. The
 * fixed-size types share one template, which each public procedure calls with its C++ type and its
 * pair of formatter operations; strings are handled apart because they cannot be copied byte by
 * byte. The formatter is used without a check, so it must not be nil.
 */
#include "serialisation/typeinfo/serialiseurs_base.h"

#include "serialisation/metadata/formateur.h"

#include <QString>

#include <cstring>

namespace orvane {

namespace {

// Writes or reads one value of T through the formatter's pair of operations.
template <class T, class Ecrire, class Lire>
void Serialiser(TypeModeSerialisation mode, void* contenu, IFormatter* formateur, Ecrire ecrire, Lire lire) {
  // Any mode other than the two named ones does nothing.
  if (mode == mSerialise) {
    T valeur;
    // The bytes go through a local T, so contenu need not be aligned for T, but it must point to
    // at least sizeof(T) bytes. Copying this way is valid only for trivially copyable types.
    std::memcpy(&valeur, contenu, sizeof(T));
    (formateur->*ecrire)(valeur);
  } else if (mode == mDeserialise) {
    // The read finishes before contenu is touched, so if the formatter throws, the old value stays
    // whole.
    const T valeur = (formateur->*lire)();
    std::memcpy(contenu, &valeur, sizeof(T));
  }
}

}  // namespace

void TBaseSerialiseur::SerialiserBool(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<bool>(mode, contenu, formateur, &IFormatter::EcrireBooleen, &IFormatter::LireBooleen);
}

void TBaseSerialiseur::SerialiserChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<QChar>(mode, contenu, formateur, &IFormatter::EcrireCaractere, &IFormatter::LireCaractere);
}

void TBaseSerialiseur::SerialiserInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<int32_t>(mode, contenu, formateur, &IFormatter::EcrireEntier, &IFormatter::LireEntier);
}

void TBaseSerialiseur::SerialiserWord(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<uint16_t>(mode, contenu, formateur, &IFormatter::EcrireWord, &IFormatter::LireWord);
}

void TBaseSerialiseur::SerialiserCardinal(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<uint32_t>(mode, contenu, formateur, &IFormatter::EcrireEntierNonSigne, &IFormatter::LireEntierNonSigne);
}

void TBaseSerialiseur::SerialiserDouble(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<double>(mode, contenu, formateur, &IFormatter::EcrireDouble, &IFormatter::LireDouble);
}

// In memory the value is an ordinary double; only the formatter operations differ from
// SerialiserDouble. Swapping the two procedures would change what is written, not what is copied.
void TBaseSerialiseur::SerialiserTDateTime(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  Serialiser<double>(mode, contenu, formateur, &IFormatter::EcrireDateHeure, &IFormatter::LireDateHeure);
}

void TBaseSerialiseur::SerialiserString(TypeModeSerialisation mode, void* contenu, IFormatter* formateur) {
  // contenu must be the address of a live QString, even when reading, since the result is assigned
  // to it and not constructed in place.
  auto* texte = static_cast<QString*>(contenu);
  if (mode == mSerialise) {
    formateur->EcrireChaine(*texte);
  } else if (mode == mDeserialise) {
    QString lu = formateur->LireChaine();
    *texte = std::move(lu);
  }
}

}  // namespace orvane
