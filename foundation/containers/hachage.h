// Hashing of keys for the system's hash map and hash set.
//
// TComparateurEgalite<K> tells whether two keys are equal and gives a hash
// consistent with that equality: integers and enumerations by value, pointers
// (class references TClass, object references) by address, QString by its
// UTF-16 code units, records by their raw bytes once they opt in through
// kEgaliteParContenuBrut. Any other key type, or a different equality, is a
// full specialisation:
//
//   template <> struct orvane::TComparateurEgalite<TypeCle> {
//     static bool Egal(const TypeCle& a, const TypeCle& b);
//     static uint32_t Hash(const TypeCle& cle);
//   };
//
// The open-addressing table shared by THashMap and THashSet lives here too.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace orvane {

// Set to true for a record type to compare and hash it by its raw bytes. The
// record must have no padding and no floating-point field (two equal values
// would otherwise differ in their bytes); such records specialise
// TComparateurEgalite instead.
template <class K>
inline constexpr bool kEgaliteParContenuBrut = false;

// The default equality and hash of K; see the specialisations below.
template <class K>
struct TComparateurEgalite;

namespace detail_hachage {

// Spreads the bits of an integer over the 32 bits of a hash.
constexpr uint32_t Melanger(uint64_t v) {
  v ^= v >> 33;
  v *= 0xFF51AFD7ED558CCDull;
  v ^= v >> 33;
  v *= 0xC4CEB9FE1A85EC53ull;
  v ^= v >> 33;
  return static_cast<uint32_t>(v);
}

[[noreturn]] void LeverInitialisationManquante();
[[noreturn]] void LeverArgumentHorsLimites();
[[noreturn]] void LeverMemoireInsuffisante();

}  // namespace detail_hachage

template <class K>
requires(std::is_integral_v<K> || std::is_enum_v<K>) struct TComparateurEgalite<K> {
  static bool Egal(K a, K b) { return a == b; }
  static uint32_t Hash(K cle) { return detail_hachage::Melanger(static_cast<uint64_t>(cle)); }
};

template <class T>
struct TComparateurEgalite<T*> {
  static bool Egal(const T* a, const T* b) { return a == b; }
  static uint32_t Hash(const T* cle) { return detail_hachage::Melanger(reinterpret_cast<uintptr_t>(cle)); }
};

template <>
struct TComparateurEgalite<QString> {
  static bool Egal(const QString& a, const QString& b) { return a == b; }
  static uint32_t Hash(const QString& cle) {
    const size_t h = qHash(cle, 0);
    return static_cast<uint32_t>(h ^ (static_cast<uint64_t>(h) >> 32));
  }
};

template <class K>
requires(std::is_class_v<K>&& kEgaliteParContenuBrut<K>) struct TComparateurEgalite<K> {
  static_assert(std::is_trivially_copyable_v<K> && std::has_unique_object_representations_v<K>,
                "raw-content equality needs a record without padding or floating-point fields");
  static bool Egal(const K& a, const K& b) { return std::memcmp(&a, &b, sizeof(K)) == 0; }
  static uint32_t Hash(const K& cle) {
    const size_t h = qHashBits(&cle, sizeof(K), 0);
    return static_cast<uint32_t>(h ^ (static_cast<uint64_t>(h) >> 32));
  }
};

// Reaches the inside of a table; defined by the tests only.
template <class T>
struct AccesInterneHachage;

namespace detail_hachage {

inline constexpr int32_t kSeauVide = -1;          // HashCode of an empty bucket
inline constexpr int32_t kAucunSeau = INT32_MIN;  // search answer in an empty table

// Forward iterator over the occupied buckets of a bucket array. It holds its
// own reference to the array, so it walks the table as it was when the
// iterator was made, whatever happens to the container afterwards.
template <class TItem, class TValeur>
class TIterateurSeaux {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = TValeur;
  using difference_type = std::ptrdiff_t;
  using pointer = const TValeur*;
  using reference = const TValeur&;

  TIterateurSeaux() = default;
  TIterateurSeaux(QList<TItem> seaux, qsizetype index) : seaux_(std::move(seaux)), index_(index) { Sauter(); }

  reference operator*() const { return Projeter(seaux_.at(index_)); }
  pointer operator->() const { return &Projeter(seaux_.at(index_)); }
  TIterateurSeaux& operator++() {
    ++index_;
    Sauter();
    return *this;
  }
  TIterateurSeaux operator++(int) {
    TIterateurSeaux copie = *this;
    ++*this;
    return copie;
  }
  // Two iterators past their own end are equal, so an end taken from a later
  // state of the container still ends a walk begun on an earlier one.
  friend bool operator==(const TIterateurSeaux& a, const TIterateurSeaux& b) {
    const bool finA = a.index_ >= a.seaux_.size();
    const bool finB = b.index_ >= b.seaux_.size();
    return finA || finB ? finA == finB : a.index_ == b.index_;
  }

 private:
  void Sauter() {
    while (index_ < seaux_.size() && seaux_.at(index_).HashCode == kSeauVide) ++index_;
  }
  static const TValeur& Projeter(const TItem& item) {
    if constexpr (std::is_base_of_v<TValeur, TItem>) {
      return item;
    } else {
      return item.Key;
    }
  }

  QList<TItem> seaux_;
  qsizetype index_ = 0;
};

// Open addressing with linear probing in a table whose length (the capacity)
// is 0 or a power of two. The bucket array is shared between copies and
// copied before a write when shared (QList's implicit sharing). TItem has
// HashCode (-1 when empty, by default construction) and Key.
// Not thread-safe: a table is used by one thread at a time.
template <class TItem, class Egalite>
class TTableHachage {
 public:
  using K = std::remove_cvref_t<decltype(std::declval<TItem&>().Key)>;

  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return static_cast<int32_t>(FItems.size()); }
  // The count at which the next addition doubles the table (75 % of capacity).
  int32_t GrowThreshold() const { return FGrowThreshold; }

 protected:
  TTableHachage() = default;
  TTableHachage(const TTableHachage&) = default;
  TTableHachage& operator=(const TTableHachage&) = default;
  // A moved-from table is empty, never half-initialised.
  TTableHachage(TTableHachage&& autre) noexcept
      : FItems(std::move(autre.FItems)),
        FCount(std::exchange(autre.FCount, 0)),
        FGrowThreshold(std::exchange(autre.FGrowThreshold, 0)) {}
  TTableHachage& operator=(TTableHachage&& autre) noexcept {
    if (this != &autre) {
      FItems = std::move(autre.FItems);
      autre.FItems = QList<TItem>();
      FCount = std::exchange(autre.FCount, 0);
      FGrowThreshold = std::exchange(autre.FGrowThreshold, 0);
    }
    return *this;
  }
  ~TTableHachage() = default;

  // The stored hash of a key: non-negative, never -1.
  static int32_t HashDe(const K& cle) { return static_cast<int32_t>((Egalite::Hash(cle) + 1u) & 0x7FFFFFFFu); }

  void VerifierInitialisation() const {
    if (FItems.isEmpty() && FCount != 0) LeverInitialisationManquante();
  }

  // The bucket holding the key; when absent, the complement of the empty
  // bucket where it would go (negative), or kAucunSeau when the table is empty.
  int32_t Chercher(const K& cle, int32_t hash) const {
    if (FItems.isEmpty()) return kAucunSeau;
    const int32_t masque = Capacity() - 1;
    for (int32_t i = hash & masque;; i = (i + 1) & masque) {
      const TItem& item = FItems.at(i);
      if (item.HashCode == kSeauVide) return ~i;
      if (item.HashCode == hash && Egalite::Egal(item.Key, cle)) return i;
    }
  }

  void Doubler() { FixerCapacite(FItems.isEmpty() ? 4 : int64_t{Capacity()} * 2); }

  // Rebuilds the table with the given number of buckets (0 or a power of
  // two), re-entering every item by its stored hash.
  void FixerCapacite(int64_t capacite) {
    if (capacite == Capacity()) return;
    if (capacite < 0 || capacite > INT32_MAX) LeverMemoireInsuffisante();
    QList<TItem> seaux(static_cast<qsizetype>(capacite));
    const int32_t masque = static_cast<int32_t>(capacite) - 1;
    for (const TItem& item : std::as_const(FItems)) {
      if (item.HashCode == kSeauVide) continue;
      int32_t i = item.HashCode & masque;
      while (seaux.at(i).HashCode != kSeauVide) i = (i + 1) & masque;
      seaux[i] = item;
    }
    FItems = std::move(seaux);
    FGrowThreshold = static_cast<int32_t>(capacite / 2 + capacite / 4);
  }

  // Capacity for a number of keys: 0 for 0, else the smallest power of two
  // that is at least 4 and at least the number.
  void FixerCapacitePourNombre(int64_t nombre) {
    if (nombre < FCount) LeverArgumentHorsLimites();
    if (nombre == 0) {
      FixerCapacite(0);
      return;
    }
    int64_t capacite = 4;
    while (capacite < nombre) capacite <<= 1;
    FixerCapacite(capacite);
  }

  // Stores the item into the empty bucket that Chercher answered (negative).
  void Ranger(int32_t reponse, int32_t hash, TItem item) {
    item.HashCode = hash;
    FItems[~reponse] = std::move(item);
    ++FCount;
  }

  void Vider() {
    FItems = QList<TItem>();
    FCount = 0;
    FGrowThreshold = 0;
  }

  template <class TValeur>
  TIterateurSeaux<TItem, TValeur> Debut() const {
    return TIterateurSeaux<TItem, TValeur>(FItems, 0);
  }
  template <class TValeur>
  TIterateurSeaux<TItem, TValeur> Fin() const {
    return TIterateurSeaux<TItem, TValeur>(FItems, FItems.size());
  }

  QList<TItem> FItems;
  int32_t FCount = 0;
  int32_t FGrowThreshold = 0;

  template <class T>
  friend struct ::orvane::AccesInterneHachage;
};

}  // namespace detail_hachage
}  // namespace orvane
