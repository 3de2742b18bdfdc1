// Untyped serialisation: code that reaches a value only by its address and
// its type information writes it through a formatter, or reads it back, with
// a serialising procedure (TSerialiseur_) chosen from its type. TBaseSerialiseur
// is the library of the procedures behind the default serialisers.
//
//   TSerialiseur_ s = &TBaseSerialiseur::SerialiserCardinal;
//   s(mSerialise, &numero, formateur);     // writes it
//   s(mDeserialise, &numero, formateur);   // reads it back
#pragma once

#include <cstdint>

namespace orvane {

class IFormatter;

enum TypeModeSerialisation : uint8_t { mSerialise, mDeserialise };

// With mSerialise writes the value at contenu through the formatter; with
// mDeserialise reads one value and stores it at contenu.
using TSerialiseur_ = void (*)(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);

class TBaseSerialiseur {
 public:
  // Boolean (one byte): EcrireBooleen / LireBooleen.
  static void SerialiserBool(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // QChar: EcrireCaractere / LireCaractere.
  static void SerialiserChar(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // Signed 32-bit: EcrireEntier / LireEntier.
  static void SerialiserInteger(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // Unsigned 16-bit: EcrireWord / LireWord.
  static void SerialiserWord(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // Unsigned 32-bit: EcrireEntierNonSigne / LireEntierNonSigne.
  static void SerialiserCardinal(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // Double: EcrireDouble / LireDouble.
  static void SerialiserDouble(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // Date-time (a double): EcrireDateHeure / LireDateHeure.
  static void SerialiserTDateTime(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);
  // QString: EcrireChaine / LireChaine (read into a temporary, then assigned).
  static void SerialiserString(TypeModeSerialisation mode, void* contenu, IFormatter* formateur);

 protected:
  // Only the declaration classes derive from it.
  TBaseSerialiseur() = default;
};

}  // namespace orvane
