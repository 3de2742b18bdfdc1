// Untyped comparison: code that reaches values only by their address and
// their type information (the field comparisons of article tables, per-type
// registries) compares two values of one type through IComparateurNonType.
// TBaseComparer is the library of comparison functions behind the default
// comparers, one per kind of value; each returns exactly -1, 0 or 1.
//
//   IPtr<IComparateurNonType> c = Creer<TComparateurNonTypeFoncComparaison>(&TBaseComparer::ComparerCardinal);
//   uint32_t a = 4294967295u, b = 1;
//   c->Comparer(&a, &b);   // 1
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

// Compares two values of one type given by their addresses: below 0, 0 or above 0.
class IComparateurNonType : public virtual IInterface {
 public:
  OV_INTERFACE(IComparateurNonType, IInterface, "{1EB112D2-0307-4DA0-83A4-08D86B787C8E}")
  virtual int32_t Comparer(const void* a, const void* b) = 0;
};

// A plain comparison function over two addresses.
using TypeFoncComparaisonNonType = int32_t (*)(const void* a, const void* b);

// The untyped comparer over a comparison function. Self-freeing.
class TComparateurNonTypeFoncComparaison : public TObjetInterfacable, public IComparateurNonType {
 public:
  explicit TComparateurNonTypeFoncComparaison(TypeFoncComparaisonNonType fonction)
      : TObjetInterfacable(true), FFonction(fonction) {}

  int32_t Comparer(const void* a, const void* b) override { return FFonction(a, b); }
  TypeFoncComparaisonNonType Fonction() const { return FFonction; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeFoncComparaisonNonType FFonction;
};

// The comparer of sets of any byte size: the byte-sequence rule over FSize
// bytes. Self-freeing.
class TComparateurEnsemble : public TObjetInterfacable, public IComparateurNonType {
 public:
  explicit TComparateurEnsemble(int32_t taille) : TObjetInterfacable(true), FSize(taille) {}

  int32_t Comparer(const void* a, const void* b) override;
  int32_t Taille() const { return FSize; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FSize;
};

// The byte-sequence rule: the first differing byte, unsigned, decides; -1,
// 0 or 1.
int32_t ComparerOctetsNonType(const void* a, const void* b, int32_t taille);

// The comparison functions of the default comparers (a and b are addresses
// of values of the kind named).
class TBaseComparer {
 public:
  // One-byte values, unsigned (a Boolean is one byte: False before True).
  static int32_t ComparerAnsiChar(const void* a, const void* b);
  static int32_t ComparerBoolean(const void* a, const void* b);
  static int32_t ComparerByte(const void* a, const void* b);
  // Two bytes, unsigned.
  static int32_t ComparerWord(const void* a, const void* b);
  // A UTF-16 code unit (QChar), unsigned.
  static int32_t ComparerChar(const void* a, const void* b);
  // Four bytes, signed.
  static int32_t ComparerInteger(const void* a, const void* b);
  // Four bytes, unsigned.
  static int32_t ComparerCardinal(const void* a, const void* b);
  static int32_t ComparerInt64(const void* a, const void* b);
  // Date-times: a NaN on either side counts as equal.
  static int32_t ComparerDate(const void* a, const void* b);
  // Doubles by the total order (CompareDoubles): NaNs placed, -0 equal to +0.
  static int32_t ComparerDouble(const void* a, const void* b);
  // QString by the user's locale, case ignored (accents count).
  static int32_t ComparerTexte(const void* a, const void* b);
  // Object references by address.
  static int32_t ComparerTObject(const void* a, const void* b);
  // TGUID by its 16 bytes in memory order.
  static int32_t ComparerTGUID(const void* a, const void* b);
  // Dynamic arrays of bytes (std::vector<uint8_t>): both empty equal, the
  // shorter first, then the byte-sequence rule.
  static int32_t ComparerBlob(const void* a, const void* b);
  // Sets of 2, 4, 5, 6, 7, 8 and 9 bytes by the byte-sequence rule.
  static int32_t ComparerEnsembleDeuxOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleQuatreOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleCinqOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleSixOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleSeptOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleHuitOctets(const void* a, const void* b);
  static int32_t ComparerEnsembleNeufOctets(const void* a, const void* b);

 protected:
  // Only the declaration classes derive from it.
  TBaseComparer() = default;
};

}  // namespace orvane
