// The call frame: the byte area in which the arguments of one call of an
// invocable service lie. Its layout is the argument area of the x86-64
// Windows calling convention, whatever the machine: no machine call uses it,
// but the offsets, sizes and masks that it gives travel between peers inside
// service descriptions (info_methode.h), so both ends must compute the same.
//
//   offset 0    the 64-bit result slot: a result "returned in register"
//   offset 8    reserved (the saved frame pointer)
//   offset 16   reserved (the return address)
//   offset 24   the interface pointer, then one or more 8-byte slots per parameter
//
// Values lie in a frame, and in the containers, records and arrays of this
// layer, in their frame form, which has the sizes that the layout counts on:
// an ordinal, a floating-point number or a raw value: its bytes; an object:
// its TObject* (8 bytes); an interface: the IInterface* of an object that
// answers it (8 bytes, counted); a string: the address of a QString that the
// value owns, nil for the empty string (8 bytes); a dynamic array: the address
// of its first element (serialisateurs_tableaux.h); an open array: a
// TypeTableauOuvert. The proxies and dispatchers translate between C++
// arguments and frame forms with the helpers below. Every access goes through
// memcpy: slots and record fields need not be aligned.
//
//   TTrameAppel trame(methode->TaillePile());            // zeroed
//   EcrireValeurTrame<int32_t>(trame.Donnees() + 32, 7);
//   QString s = LireChaineTrame(trame.Donnees() + 40);
#pragma once

#include "foundation/base/interface.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace orvane {

// The offset of the result slot.
inline constexpr int32_t OffsetResultatTrame = 0;
// The offset of the interface pointer: the frame's base lies this far before it.
inline constexpr int32_t OffsetInterfaceTrame = 24;

// The value of type T at the address (any alignment).
template <class T>
T LireValeurTrame(const void* adresse) {
  static_assert(std::is_trivially_copyable_v<T>);
  T valeur;
  std::memcpy(&valeur, adresse, sizeof valeur);
  return valeur;
}

// Stores the value at the address (any alignment).
template <class T>
void EcrireValeurTrame(void* adresse, const T& valeur) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(adresse, &valeur, sizeof valeur);
}

// A string in frame form: an empty QString for nil.
QString LireChaineTrame(const void* adresse);
// String assignment: the value is assigned into the QString already there
// (which may be a caller's own); a nil handle stays nil for an empty value
// and otherwise receives a new QString, which the value then owns.
void AffecterChaineTrame(void* adresse, const QString& valeur);
// Frees the QString and stores nil: only for handles that the value owns
// (containers, dynamic arrays, and whatever the caller allocated).
void LibererChaineTrame(void* adresse);

// An interface in frame form (not counted for the caller).
inline IInterface* LireInterfaceTrame(const void* adresse) { return LireValeurTrame<IInterface*>(adresse); }
// Counted interface assignment: the new value is referenced, the old one released.
void AffecterInterfaceTrame(void* adresse, IInterface* valeur);

// A zero-filled frame of a method's TaillePile plus the 24 bytes before the
// interface pointer, 16-byte aligned. Owns its bytes, not the values in it.
class TTrameAppel {
 public:
  explicit TTrameAppel(int32_t taillePile);
  TTrameAppel(const TTrameAppel&) = delete;
  TTrameAppel& operator=(const TTrameAppel&) = delete;

  uint8_t* Donnees() { return reinterpret_cast<uint8_t*>(octets_); }
  // TaillePile + 24.
  int64_t Taille() const { return taille_; }

 private:
  // Most frames fit in the object itself: a call allocates none.
  static constexpr size_t kMotsEnPlace = 32;

  int64_t taille_;
  std::unique_ptr<uint64_t[]> tas_;
  uint64_t* octets_;
  alignas(16) uint64_t enPlace_[kMotsEnPlace];
};

}  // namespace orvane
