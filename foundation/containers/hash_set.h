// THashSet<K>: the system's hashed set of keys, a plain value like the list
// and the ordered set. Copies share the bucket array until one of them
// writes (copy on write), so copying is O(1). Keys are compared and hashed
// by TComparateurEgalite<K> (hachage.h) unless another comparer is given.
//
//   THashSet<uint32_t> articles{12, 40, 7};
//   if (articles.Add(99)) ...;
//   for (uint32_t a : articles) ...;   // bucket order, over a snapshot
//
// Not thread-safe: one thread at a time; two threads may hold copies only
// when neither writes.
#pragma once

#include "foundation/containers/hachage.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace orvane {

namespace detail_hachage {

template <class K>
struct TItemEnsemble {
  int32_t HashCode = kSeauVide;
  K Key{};
};

}  // namespace detail_hachage

template <class K, class Egalite = TComparateurEgalite<K>>
class THashSet : public detail_hachage::TTableHachage<detail_hachage::TItemEnsemble<K>, Egalite> {
  using Base = detail_hachage::TTableHachage<detail_hachage::TItemEnsemble<K>, Egalite>;

 public:
  using TItem = detail_hachage::TItemEnsemble<K>;
  // Walks the keys as they were when begin() was called; each key once.
  using TEnumerator = detail_hachage::TIterateurSeaux<TItem, K>;

  // An empty set: capacity 0, threshold 0.
  THashSet() = default;
  // The set of the given keys (a duplicate is stored once).
  THashSet(std::initializer_list<K> elements) { Create(std::span<const K>(elements.begin(), elements.size())); }
  explicit THashSet(std::span<const K> elements) { Create(elements); }

  // Empties the set and sizes it for n + (n + 1) div 2 + 1 keys (n: the
  // number of elements less one) before entering them, so that building
  // never doubles the table.
  void Create(std::span<const K> elements) {
    Clear();
    const int64_t n = static_cast<int64_t>(elements.size()) - 1;
    this->FixerCapacitePourNombre(n + (n + 1) / 2 + 1);
    for (const K& cle : elements) {
      const int32_t hash = Base::HashDe(cle);
      const int32_t reponse = this->Chercher(cle, hash);
      if (reponse < 0) this->Ranger(reponse, hash, TItem{detail_hachage::kSeauVide, cle});
    }
  }

  // Empties the set and releases its table (capacity 0, threshold 0).
  void Clear() { this->Vider(); }

  bool Contains(const K& cle) const {
    this->VerifierInitialisation();
    return this->Chercher(cle, Base::HashDe(cle)) >= 0;
  }

  // True when the key was added, False when it was already there. The table
  // doubles first when the count has reached the threshold, even when the
  // key turns out to be present.
  bool Add(const K& cle) {
    this->VerifierInitialisation();
    TItem item{detail_hachage::kSeauVide, cle};
    if (this->FCount >= this->FGrowThreshold) this->Doubler();
    const int32_t hash = Base::HashDe(item.Key);
    const int32_t reponse = this->Chercher(item.Key, hash);
    if (reponse >= 0) return false;
    this->Ranger(reponse, hash, std::move(item));
    return true;
  }

  // Sizes the table for the given number of keys: 0 releases it, otherwise
  // the smallest power of two at least 4 and at least the number. Below the
  // current count: EArgumentOutOfRangeException.
  void SetCapacity(int32_t nombreDeClefs) { this->FixerCapacitePourNombre(nombreDeClefs); }

  TEnumerator begin() const { return this->template Debut<K>(); }
  TEnumerator end() const { return this->template Fin<K>(); }
};

}  // namespace orvane
