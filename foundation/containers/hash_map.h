// THashMap<K,V>: the system's hashed map from keys to values, a plain value
// like the list and the ordered set. Copies share the bucket array until one
// of them writes (copy on write), so copying is O(1). Keys are compared and
// hashed by TComparateurEgalite<K> (hachage.h) unless another comparer is
// given. There is no removal: open addressing would need its own rule.
//
//   THashMap<TClass, TObject*> parClasse;
//   parClasse.AddOrSetValue(ClasseDe<TVue>(), vue);
//   TObject* o = parClasse.ValueOrNil(ClasseDe<TVue>());
//   for (const auto& [classe, objet] : parClasse) ...;  // over a snapshot
//
// Not thread-safe: one thread at a time; two threads may hold copies only
// when neither writes.
#pragma once

#include "foundation/containers/hachage.h"

#include <cstdint>
#include <utility>

namespace orvane {

template <class K, class V>
struct TPaire {
  K Key{};
  V Value{};
};

namespace detail_hachage {

// A bucket: the pair it holds and its hash (-1 when empty).
template <class K, class V>
struct TItemMap : TPaire<K, V> {
  int32_t HashCode = kSeauVide;
};

}  // namespace detail_hachage

template <class K, class V, class Egalite = TComparateurEgalite<K>>
class THashMap : public detail_hachage::TTableHachage<detail_hachage::TItemMap<K, V>, Egalite> {
  using Base = detail_hachage::TTableHachage<detail_hachage::TItemMap<K, V>, Egalite>;

 public:
  using TItem = detail_hachage::TItemMap<K, V>;
  // Walks the pairs as they were when begin() was called; each pair once.
  using TPairEnumerator = detail_hachage::TIterateurSeaux<TItem, TPaire<K, V>>;

  // An empty map: capacity 0, threshold 0.
  THashMap() = default;

  bool ContainsKey(const K& cle) const {
    this->VerifierInitialisation();
    return this->Chercher(cle, Base::HashDe(cle)) >= 0;
  }

  // True and the value when the key is stored; else False and V{}.
  bool TryGetValue(const K& cle, V& valeur) const {
    this->VerifierInitialisation();
    const int32_t i = this->Chercher(cle, Base::HashDe(cle));
    if (i < 0) {
      valeur = V{};
      return false;
    }
    valeur = this->FItems.at(i).Value;
    return true;
  }

  // The stored value, or V{} (nullptr for object references) when absent.
  V ValueOrNil(const K& cle) const {
    this->VerifierInitialisation();
    const int32_t i = this->Chercher(cle, Base::HashDe(cle));
    return i < 0 ? V{} : this->FItems.at(i).Value;
  }

  // Replaces the value of a stored key; otherwise adds the pair, doubling the
  // table first when the count has reached the threshold.
  void AddOrSetValue(const K& cle, const V& valeur) {
    this->VerifierInitialisation();
    TItem item;
    item.Key = cle;
    item.Value = valeur;
    const int32_t hash = Base::HashDe(item.Key);
    int32_t reponse = this->Chercher(item.Key, hash);
    if (reponse >= 0) {
      this->FItems[reponse].Value = std::move(item.Value);
      return;
    }
    if (this->FCount >= this->FGrowThreshold) {
      this->Doubler();
      reponse = this->Chercher(item.Key, hash);
    }
    this->Ranger(reponse, hash, std::move(item));
  }

  // Empties the map and releases its table (capacity 0, threshold 0).
  void Clear() { this->Vider(); }

  // Sizes the table for the given number of keys, as THashSet::SetCapacity.
  void SetCapacity(int32_t nombreDeClefs) { this->FixerCapacitePourNombre(nombreDeClefs); }

  TPairEnumerator begin() const { return this->template Debut<TPaire<K, V>>(); }
  TPairEnumerator end() const { return this->template Fin<TPaire<K, V>>(); }
};

}  // namespace orvane
