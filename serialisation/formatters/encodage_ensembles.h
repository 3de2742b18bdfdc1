// The text form of sets of small numbers, as option values show them and
// the option editors read them back: "[" then the members separated by ","
// with no blank, a run of two or more consecutive members written a..b,
// then "]". {1, 2, 3, 7} is "[1..3,7]", the empty set "[]", the full set
// "[0..255]".
//
//   TypeSetOfByte jours;
//   jours.Inclure(1); jours.Inclure(2);
//   QString texte;
//   TEncodageSetOf::EncoderSetOfEnCHaine(texte, jours);          // "[1..2]"
//   TEncodageSetOf::DecoderChaineEnSetOf(u" [1..3, 7] "_qs, jours);  // true
//
// A smaller set type is handled by copying its bytes into the first bytes of
// a TypeSetOfByte (the others zero) and back.
#pragma once

#include "foundation/base/objet.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

// A set of the values 0 to 255 in 32 bytes: value v is bit v mod 8 of byte
// v div 8.
struct TypeSetOfByte {
  std::array<uint8_t, 32> octets{};

  bool Contient(uint8_t v) const { return (octets[v / 8] >> (v % 8)) & 1; }
  void Inclure(uint8_t v) { octets[v / 8] = static_cast<uint8_t>(octets[v / 8] | (1u << (v % 8))); }
  void Exclure(uint8_t v) { octets[v / 8] = static_cast<uint8_t>(octets[v / 8] & ~(1u << (v % 8))); }
  void Vider() { octets.fill(0); }
  friend bool operator==(const TypeSetOfByte&, const TypeSetOfByte&) = default;
};

class TEncodageSetOf : public TClasseNonInstanciable {
 public:
  // Reads the text form. setOf is cleared first. The text, trimmed of blanks
  // and control characters, must be bracketed; items are decimal numbers or
  // ranges a..b (b below a adds nothing); blanks after a comma or after ".."
  // are ignored, blanks before them are not. False at the first bad item (an
  // empty one, three numbers, a number outside 0 to 255, a non-number), the
  // members of the items before it being kept.
  static bool DecoderChaineEnSetOf(const QString& chaine, TypeSetOfByte& setOf);
  // Writes the text form; always true.
  static bool EncoderSetOfEnCHaine(QString& chaine, const TypeSetOfByte& setOf);
};

}  // namespace orvane
