/*
 * Compares two values known only by address, reading them as the type that the chosen function
 * implies. Plain numbers are copied out and ordered with the less-than operator; sets and GUIDs go
 * through one shared byte comparison; doubles and texts are handed to the foundation's own
 * comparisons. A comparer object carries either a function pointer or a byte count, and its
 * Comparer call leads to one of these functions. Nothing checks the type or the size, so both
 * addresses must hold complete values of the kind expected.
 */
#include "serialisation/typeinfo/comparateur_non_type.h"

#include "foundation/base/guid.h"
#include "foundation/text/comparaisons.h"
#include "foundation/values/methodes_mathematiques.h"

#include <QString>

#include <cstring>
#include <vector>

namespace orvane {

namespace {

// Copies the bytes instead of dereferencing a cast pointer, so the address needs no particular
// alignment for T.
template <class T>
T LireBrut(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

// Compares rather than subtracts, as a difference could wrap: for Cardinal, 4294967295 against 1
// gives 1, whereas the difference read as signed would be negative.
template <class T>
int32_t Trois(const void* a, const void* b) {
  const T x = LireBrut<T>(a);
  const T y = LireBrut<T>(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

}  // namespace

bool TComparateurNonTypeFoncComparaison::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IComparateurNonType>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TComparateurEnsemble::Comparer(const void* a, const void* b) { return ComparerOctetsNonType(a, b, FSize); }

bool TComparateurEnsemble::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IComparateurNonType>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t ComparerOctetsNonType(const void* a, const void* b, int32_t taille) {
  // A size of zero or less makes the values equal without touching either address; a negative one
  // would become huge once cast to size_t.
  if (taille <= 0) return 0;
  const int r = std::memcmp(a, b, static_cast<size_t>(taille));
  // memcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int32_t TBaseComparer::ComparerAnsiChar(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerBoolean(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerByte(const void* a, const void* b) { return Trois<uint8_t>(a, b); }
int32_t TBaseComparer::ComparerWord(const void* a, const void* b) { return Trois<uint16_t>(a, b); }
int32_t TBaseComparer::ComparerChar(const void* a, const void* b) { return Trois<char16_t>(a, b); }
int32_t TBaseComparer::ComparerInteger(const void* a, const void* b) { return Trois<int32_t>(a, b); }
int32_t TBaseComparer::ComparerCardinal(const void* a, const void* b) { return Trois<uint32_t>(a, b); }
int32_t TBaseComparer::ComparerInt64(const void* a, const void* b) { return Trois<int64_t>(a, b); }

int32_t TBaseComparer::ComparerDate(const void* a, const void* b) {
  const auto x = LireBrut<double>(a);
  const auto y = LireBrut<double>(b);
  // With a NaN both tests are false, which gives 0.
  return x < y ? -1 : (x > y ? 1 : 0);
}

int32_t TBaseComparer::ComparerDouble(const void* a, const void* b) {
  return CompareDoubles(LireBrut<double>(a), LireBrut<double>(b));
}

int32_t TBaseComparer::ComparerTexte(const void* a, const void* b) {
  int32_t r = 0;
  ComparerChainesSansCasse(*static_cast<const QString*>(a), *static_cast<const QString*>(b), r);
  return r;
}

// Reads the pointer stored at each address; the objects themselves are not visited, so nil
// references are accepted and come first on the usual platforms.
int32_t TBaseComparer::ComparerTObject(const void* a, const void* b) { return Trois<uintptr_t>(a, b); }

int32_t TBaseComparer::ComparerTGUID(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, sizeof(TGUID));
}

int32_t TBaseComparer::ComparerBlob(const void* a, const void* b) {
  const auto& x = *static_cast<const std::vector<uint8_t>*>(a);
  const auto& y = *static_cast<const std::vector<uint8_t>*>(b);
  // Length outranks content: {9} comes before {1, 2}.
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  // An empty vector's data() may be null, which memcmp must not receive even for zero bytes.
  if (x.empty()) return 0;
  const int r = std::memcmp(x.data(), y.data(), x.size());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The function type has no size parameter, so each size needs its own function. The order is that
// of bytes in memory, not of an integer: 01 02 comes before 02 01.
int32_t TBaseComparer::ComparerEnsembleDeuxOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 2);
}
int32_t TBaseComparer::ComparerEnsembleQuatreOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 4);
}
int32_t TBaseComparer::ComparerEnsembleCinqOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 5);
}
int32_t TBaseComparer::ComparerEnsembleSixOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 6);
}
int32_t TBaseComparer::ComparerEnsembleSeptOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 7);
}
int32_t TBaseComparer::ComparerEnsembleHuitOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 8);
}
int32_t TBaseComparer::ComparerEnsembleNeufOctets(const void* a, const void* b) {
  return ComparerOctetsNonType(a, b, 9);
}

}  // namespace orvane
