// The storage of the system's lists and sets: a shared, copy-on-write array
// whose length is the container's capacity, and the forward iterator that
// reads it.
//
// Copying a container copies a reference to its array; every write first
// takes a private copy when the array is shared, and every change of length
// yields a private array, so a change made through one value is never seen
// through another. The array is not locked: values that share one array may
// live in several threads only while none of them writes.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

// Grants the containers' tests access to their fields, to build states that
// the operations cannot reach (a value that was never initialised).
struct TAccesEssaisConteneurs;

// The growth rule: the length after growing a storage of length n, or the
// length reserved when n elements are needed at once: 8 for 7 or fewer,
// else n + n div 2 (8, 12, 18, 27, 40 ...), at most the largest position.
constexpr int32_t CapaciteApresCroissance(int32_t n) {
  if (n <= 7) return 8;
  const int64_t c = static_cast<int64_t>(n) + n / 2;
  return c > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(c);
}

// Forward iterator over the first elements of a storage, fixed when it is
// made: it holds the storage (so later changes of the container, which then
// copy it, do not show) and the count to run to.
//
// Two protocols: MoveNext answers whether an element is left, without
// moving, and GetCurrent delivers it and advances (read it once per
// MoveNext); or the C++ one, *it, ++it, compared with std::default_sentinel,
// which range-for uses through the containers' begin() and end().
template <class T>
class TIterateurFwd {
 public:
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using reference = const T&;
  using pointer = const T*;
  using iterator_category = std::forward_iterator_tag;

  TIterateurFwd() = default;
  TIterateurFwd(std::shared_ptr<const std::vector<T>> items, int32_t limite)
      : FItems(std::move(items)), FLimIndex(limite) {}

  bool MoveNext() const { return FIndexCourant != FLimIndex; }
  // The element at the current position, then the position advances. Reading
  // past the count fixed at creation raises the range error.
  const T& GetCurrent() {
    if (FIndexCourant < 0 || FIndexCourant >= FLimIndex) throw ERangeError(SErreurVerificationEtendue);
    return (*FItems)[static_cast<size_t>(FIndexCourant++)];
  }

  const T& operator*() const { return (*FItems)[static_cast<size_t>(FIndexCourant)]; }
  const T* operator->() const { return &**this; }
  TIterateurFwd& operator++() {
    ++FIndexCourant;
    return *this;
  }
  TIterateurFwd operator++(int) {
    TIterateurFwd avant = *this;
    ++FIndexCourant;
    return avant;
  }
  friend bool operator==(const TIterateurFwd& a, const TIterateurFwd& b) {
    return a.FItems == b.FItems && a.FIndexCourant == b.FIndexCourant;
  }
  friend bool operator==(const TIterateurFwd& it, std::default_sentinel_t) { return it.FIndexCourant == it.FLimIndex; }

 private:
  std::shared_ptr<const std::vector<T>> FItems;
  int32_t FLimIndex = 0;
  int32_t FIndexCourant = 0;
};

// The shared array of a list or a set. Its length is the capacity; which
// leading elements are meaningful is the container's business, passed in as
// enUsage. An empty storage holds no array at all.
template <class T>
class TStockagePartage {
  static_assert(!std::is_same_v<T, bool>, "std::vector<bool> holds no array of bool");

 public:
  using Tableau = std::vector<T>;

  TStockagePartage() = default;
  // Takes the array as it is (its length becomes the capacity).
  explicit TStockagePartage(Tableau tableau) { Adopter(std::move(tableau)); }
  // A copy shares the array; from then on neither writes it in place
  // without checking first.
  TStockagePartage(const TStockagePartage& autre) : items_(autre.items_), donnees_(autre.donnees_), fin_(autre.fin_) {
    autre.OublierPrive();
  }
  TStockagePartage& operator=(const TStockagePartage& autre) {
    if (this != &autre) {
      items_ = autre.items_;
      donnees_ = autre.donnees_;
      fin_ = autre.fin_;
      OublierPrive();
      autre.OublierPrive();
    }
    return *this;
  }
  // A storage moved from is left empty.
  TStockagePartage(TStockagePartage&& autre) noexcept
      : items_(std::move(autre.items_)),
        donnees_(std::exchange(autre.donnees_, nullptr)),
        fin_(std::exchange(autre.fin_, nullptr)),
        ecrivibles_(autre.ecrivibles_.exchange(0, std::memory_order_relaxed)) {}
  TStockagePartage& operator=(TStockagePartage&& autre) noexcept {
    if (this != &autre) {
      items_ = std::move(autre.items_);
      donnees_ = std::exchange(autre.donnees_, nullptr);
      fin_ = std::exchange(autre.fin_, nullptr);
      ecrivibles_.store(autre.ecrivibles_.exchange(0, std::memory_order_relaxed), std::memory_order_relaxed);
    }
    return *this;
  }

  int32_t Longueur() const { return static_cast<int32_t>(fin_ - donnees_); }
  bool EstVide() const { return fin_ == donnees_; }
  // Whether another value (container, iterator, reader of ItemsByRef) holds
  // the same array.
  bool EstPartage() const { return items_.use_count() > 1; }

  const T& operator[](int32_t i) const { return donnees_[i]; }
  const T* Donnees() const { return donnees_; }

  // The elements for writing: the array is first made private when shared.
  T* Ecrire() {
    if (EstPartage()) Dupliquer();
    return donnees_;
  }
  // How many leading elements may be written in place without a check: 0
  // unless the owner opened the array with OuvrirEcritureDirecte, and 0
  // again as soon as the array changes or may be shared (the writer then
  // goes through Ecrire).
  int32_t Ecrivibles() const { return ecrivibles_.load(std::memory_order_relaxed); }
  // The elements, for a write within Ecrivibles().
  T* DonneesPrivees() { return donnees_; }
  // Opens the whole array to writes within Ecrivibles() while it stays
  // private and keeps its length; nothing when it is shared. The owner opens
  // it only while it needs no check of its own on such writes.
  void OuvrirEcritureDirecte() {
    if (!EstPartage()) ecrivibles_.store(Longueur(), std::memory_order_relaxed);
  }
  // Closes the array to writes without a check, before the owner's checks
  // start to matter again.
  void FermerEcritureDirecte() { OublierPrive(); }

  // Gives the storage the length given, keeping its first enUsage elements;
  // the result is a private array (no array for length 0), the places after
  // those kept holding T{}. Nothing happens when the length is already that
  // one.
  //
  // A private array grows in place: when its vector must move, it takes
  // room for two more growths, so that it moves every third growth (a
  // factor of about 3.4 between moves where a vector's doubling gives 2),
  // while the length (the capacity that the containers show) follows the
  // growth rule. Copying fewer elements than a vector makes up for the
  // zero-filled places that the length requires; the room beyond the length
  // is reserved, not written.
  void Redimensionner(int32_t longueur, int32_t enUsage) {
    const int32_t actuelle = Longueur();
    if (longueur == actuelle) return;
    if (longueur <= 0) {
      Liberer();
      return;
    }
    if (longueur > actuelle && items_ && !EstPartage()) {
      Tableau& t = *items_;
      const int32_t gardes = std::clamp(enUsage, 0, actuelle);
      std::fill(t.begin() + gardes, t.end(), T{});
      if (static_cast<size_t>(longueur) > t.capacity())
        t.reserve(static_cast<size_t>(CapaciteApresCroissance(CapaciteApresCroissance(longueur))));
      t.resize(static_cast<size_t>(longueur));
      Suivre();
      return;
    }
    const int32_t gardes = std::min(enUsage, longueur);
    auto nouveau = std::make_shared<Tableau>();
    nouveau->reserve(static_cast<size_t>(longueur));
    if (gardes > 0) {
      if (EstPartage())
        nouveau->insert(nouveau->end(), items_->begin(), items_->begin() + gardes);
      else
        nouveau->insert(nouveau->end(), std::make_move_iterator(items_->begin()),
                        std::make_move_iterator(items_->begin() + gardes));
    }
    nouveau->resize(static_cast<size_t>(longueur));
    items_ = std::move(nouveau);
    Suivre();
  }

  // Room for one more element than enUsage: grows by the growth rule
  // applied to the current length when the storage is full.
  void AssurerUnDePlus(int32_t enUsage) {
    if (enUsage >= Longueur()) Redimensionner(CapaciteApresCroissance(Longueur()), enUsage);
  }
  // AssurerUnDePlus, then the elements for writing (Ecrire).
  T* EcrireAvecUnDePlus(int32_t enUsage) {
    AssurerUnDePlus(enUsage);
    return Ecrire();
  }

  // Room for requis elements: when short, the growth rule applied to requis.
  void Reserver(int32_t requis, int32_t enUsage) {
    if (requis > Longueur()) Redimensionner(CapaciteApresCroissance(requis), enUsage);
  }

  // Opens a gap of nombre elements at position by shifting elements
  // position .. enUsage-1 up. Raises EArgumentException for a count of 0 or
  // less, a position outside 0 .. enUsage, or a gap larger than the free
  // storage; the storage is then unchanged.
  void OuvrirBreche(int32_t enUsage, int32_t position, int32_t nombre) {
    if (nombre <= 0 || position < 0 || position > enUsage || enUsage < 0 ||
        static_cast<int64_t>(enUsage) + nombre > Longueur())
      throw EArgumentException(SArgumentNonValide);
    T* d = Ecrire();
    std::move_backward(d + position, d + enUsage, d + enUsage + nombre);
  }

  // Removes nombre elements at position by shifting the tail down; the
  // places freed at the end are reset. Raises EArgumentException for a count
  // of 0 or less or a range outside 0 .. enUsage-1; the storage is then
  // unchanged.
  void Retirer(int32_t enUsage, int32_t position, int32_t nombre) {
    if (nombre <= 0 || position < 0 || enUsage > Longueur() || static_cast<int64_t>(position) + nombre > enUsage)
      throw EArgumentException(SArgumentNonValide);
    T* d = Ecrire();
    std::move(d + position + nombre, d + enUsage, d + position);
    std::fill(d + enUsage - nombre, d + enUsage, T{});
  }

  // The array itself, shared (never null: an empty storage gives an empty
  // array). Readers treat it as read-only; later writes copy it first.
  std::shared_ptr<const Tableau> Partager() const {
    OublierPrive();
    if (items_) return items_;
    static const std::shared_ptr<const Tableau> vide = std::make_shared<const Tableau>();
    return vide;
  }

  // Takes the array given as the storage.
  void Adopter(Tableau tableau) {
    if (tableau.empty())
      items_.reset();
    else
      items_ = std::make_shared<Tableau>(std::move(tableau));
    Suivre();
  }

  void Liberer() {
    items_.reset();
    Suivre();
  }

 private:
  // Takes a private copy of a shared array.
  [[gnu::noinline]] void Dupliquer() {
    items_ = std::make_shared<Tableau>(*items_);
    Suivre();
  }
  // Follows the array's elements and length after a change of the array,
  // which also closes it to writes without a check.
  void Suivre() {
    donnees_ = items_ ? items_->data() : nullptr;
    fin_ = items_ ? items_->data() + items_->size() : nullptr;
    OublierPrive();
  }
  // The array may be shared from now on. A relaxed atomic: values that
  // share an array may be copied by several threads at once.
  void OublierPrive() const { ecrivibles_.store(0, std::memory_order_relaxed); }

  std::shared_ptr<Tableau> items_;
  // The array's elements and their end, kept beside it so that reading and
  // appending reach them without going through the array's owner (and as
  // pointers, which a store of an integer element cannot alias).
  T* donnees_ = nullptr;
  T* fin_ = nullptr;
  mutable std::atomic<int32_t> ecrivibles_{0};
};

namespace detail {

// Whether the first count elements of two storages compare equal position by position.
template <class T, class Cmp>
bool ElementsEgaux(const TStockagePartage<T>& a, const TStockagePartage<T>& b, int32_t count, const Cmp& cmp) {
  for (int32_t i = 0; i < count; ++i)
    if (cmp(a[i], b[i]) != 0) return false;
  return true;
}

// Sorts a[0 .. n-1] in place with a three-way comparison: a quicksort with
// the middle element as pivot, insertion sort on short ranges. Not stable.
// The scans are bounded, so an inconsistent comparison gives some order but
// never reads outside the range.
template <class T, class Cmp>
void TriRapide(T* a, int32_t gauche, int32_t droite, const Cmp& cmp) {
  while (droite - gauche >= 16) {
    const T pivot = a[gauche + (droite - gauche) / 2];
    int32_t i = gauche;
    int32_t j = droite;
    while (i <= j) {
      while (i < droite && cmp(a[i], pivot) < 0) ++i;
      while (j > gauche && cmp(a[j], pivot) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    }
    // Recurse into the smaller side, loop on the larger: the depth stays
    // logarithmic.
    if (j - gauche < droite - i) {
      if (gauche < j) TriRapide(a, gauche, j, cmp);
      gauche = i;
    } else {
      if (i < droite) TriRapide(a, i, droite, cmp);
      droite = j;
    }
  }
  for (int32_t i = gauche + 1; i <= droite; ++i) {
    if (cmp(a[i], a[i - 1]) >= 0) continue;
    T valeur = std::move(a[i]);
    int32_t j = i;
    do {
      a[j] = std::move(a[j - 1]);
      --j;
    } while (j > gauche && cmp(valeur, a[j - 1]) < 0);
    a[j] = std::move(valeur);
  }
}

}  // namespace detail

}  // namespace orvane
