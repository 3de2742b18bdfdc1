// Password character classes: TCustomCodage draws random strings from
// classes of characters (digits, letters, lower-case, upper-case, others) and
// checks a candidate password against rules built on the same classes. The
// passwords of protected files are drawn with it and user passwords checked.
//
//   QString mdp = TCustomCodage::GetRandomString(12, true, {tcLet, tcNum}, {tcNum, tcMaj});
//   TypesPwdChar manquants; bool court, repetitions, chaines;
//   TCustomCodage::VerifierString(mdp, 8, false, {tcNum}, {u"azerty"_qs}, OccurencesSansLimite,
//                                 manquants, court, repetitions, chaines);
//
// Drawing leaves out characters that are easy to confuse (0 O 1 l I i o L);
// checking recognises them all. Characters are drawn from the system's
// cryptographic random source. Thread-safe.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace orvane {

// A drawing that the classes cannot satisfy (EArgumentException).
OV_TEXTE_RESSOURCE(SPasAssezDeCaracteres,
                   "Les classes de caractères possibles ne permettent pas de tirer %d caractères");

// The character classes, in class order.
enum TypePwdChar : uint8_t { tcNum, tcLet, tcMin, tcMaj, tcSpe };
inline constexpr int kNombreTypesPwdChar = 5;

// A set of classes (one byte).
class TypesPwdChar {
 public:
  constexpr TypesPwdChar() = default;
  constexpr TypesPwdChar(std::initializer_list<TypePwdChar> classes) {
    for (TypePwdChar c : classes) bits_ = static_cast<uint8_t>(bits_ | Bit(c));
  }

  constexpr bool Contient(TypePwdChar c) const { return (bits_ & Bit(c)) != 0; }
  constexpr void Inclure(TypePwdChar c) { bits_ = static_cast<uint8_t>(bits_ | Bit(c)); }
  constexpr void Exclure(TypePwdChar c) { bits_ = static_cast<uint8_t>(bits_ & ~Bit(c)); }
  constexpr bool EstVide() const { return bits_ == 0; }
  constexpr int Nombre() const { return std::popcount(bits_); }
  constexpr uint8_t Bits() const { return bits_; }
  friend constexpr TypesPwdChar operator|(TypesPwdChar a, TypesPwdChar b) {
    TypesPwdChar r;
    r.bits_ = static_cast<uint8_t>(a.bits_ | b.bits_);
    return r;
  }
  friend constexpr bool operator==(TypesPwdChar, TypesPwdChar) = default;

 private:
  static constexpr uint8_t Bit(TypePwdChar c) { return static_cast<uint8_t>(1u << c); }
  uint8_t bits_ = 0;
};

// A limit of occurrences per class, -1 meaning none.
using TypeOccurences = std::array<int32_t, kNombreTypesPwdChar>;
inline constexpr TypeOccurences OccurencesSansLimite = {-1, -1, -1, -1, -1};

class TCustomCodage : public TClasseNonInstanciable {
 public:
  // The characters a class is drawn from.
  static QStringView CaracteresTirage(TypePwdChar classe);
  // The characters by which a class is recognised (tcSpe: those of no other
  // table, so its table is empty).
  static QStringView CaracteresReconnus(TypePwdChar classe);

  // A random string of nombreCaracteres characters.
  // Without obligatory classes, each character comes from the pool of the
  // possible classes' tables (without repetition, a drawn character leaves
  // the pool); EArgumentException "Les classes de caractères possibles ne
  // permettent pas de tirer %d caractères" when the pool is too small.
  // With obligatory classes, each character comes from a class chosen among
  // the obligatory and possible ones, until the classes not yet drawn fill
  // exactly the positions left (one of each, in class order, ends the
  // string); a class whose limit of occurrences is reached, or, without
  // repetition, whose table is exhausted, is no longer chosen, and drawing
  // stops, possibly short, when no obligatory class can still be chosen.
  static QString GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypesPwdChar possibles,
                                 TypesPwdChar obligatoires, const TypeOccurences& occurencesMax);
  static QString GetRandomString(int32_t nombreCaracteres, bool sansRepetition, TypesPwdChar possibles,
                                 TypesPwdChar obligatoires);

  // True when no rule fails. errRepetitions: (with sansRepetition) a
  // character occurs twice; errTropCourt: shorter than nbCaracteresMin;
  // errTypesManquants: the obligatory classes absent, and the classes whose
  // count is below their minimum (-1: none); errChaines: the string equals a
  // forbidden one, both lower-cased in the current regional settings (whole
  // strings, not parts). A character counts for every class that recognises
  // it, and for tcSpe when none does.
  static bool VerifierString(QStringView chaine, int32_t nbCaracteresMin, bool sansRepetition,
                             TypesPwdChar obligatoires, const QStringList& chainesInterdites,
                             const TypeOccurences& occurencesMin, TypesPwdChar& errTypesManquants, bool& errTropCourt,
                             bool& errRepetitions, bool& errChaines);
};

}  // namespace orvane
