// TypeEnsemble<T>: the system's ordered set of values, kept in ascending
// order of its comparer (comparateurs.h) and free of elements that compare
// equal. A plain value holding a shared, copy-on-write array
// (stockage_partage.h): copying a set is O(1) and a change made through one
// copy never shows in another.
//
// Values arriving in ascending order are appended without a search; a set
// built from many values at once is sorted and de-duplicated instead of
// filled one by one (SeuilAssign). Positions may be negative, counted from
// the end; a position outside its range raises ERangeError, and the set is
// unchanged when an error is raised.
//
// Building a set from many values in no particular order: gather them and
// give them at once (the constructor, Assign or Add of a span), which sorts
// and removes duplicates in O(n log n). Add of one value shifts the tail at
// every insertion (n² moves over n values: a million random values take
// seconds); it is for sets that grow a little at a time or in ascending
// order.
//
//   TypeEnsemble<Cardinal> s{9, 1, 5, 1};  // 1, 5, 9
//   s.Add(5);                              // false: already there
//   (s + TypeEnsemble<Cardinal>{2}).IsEqual({1, 2, 5, 9});
//
// Not thread-safe: one thread at a time uses a set.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/containers/liste.h"
#include "foundation/containers/stockage_partage.h"
#include "foundation/containers/textes_conteneurs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

// Whether values of T hold reference-counted data (strings, byte arrays,
// dynamic arrays, interface references): copying and moving them costs more,
// which raises the point where a set built at once is sorted rather than
// filled by insertion. Specialise it for such types (interface references,
// own array types) beside their declaration.
template <class T>
struct TContientDonneesComptees : std::false_type {};
template <>
struct TContientDonneesComptees<QString> : std::true_type {};
template <>
struct TContientDonneesComptees<QByteArray> : std::true_type {};
template <class U>
struct TContientDonneesComptees<QList<U>> : std::true_type {};
template <class U>
struct TContientDonneesComptees<std::vector<U>> : std::true_type {};
template <class U>
struct TContientDonneesComptees<std::shared_ptr<U>> : std::true_type {};
template <class U>
struct TContientDonneesComptees<IPtr<U>> : std::true_type {};

template <class T>
class TypeEnsemble {
 public:
  using TIterateurFwd = orvane::TIterateurFwd<T>;

  // Below this number of values Assign inserts them one by one, from it on
  // it sorts and de-duplicates them: 3000 for reference-counted data, else 60.
  static constexpr int32_t SeuilAssign = TContientDonneesComptees<T>::value ? 3000 : 60;

  TypeEnsemble() = default;
  TypeEnsemble(std::initializer_list<T> valeurs) { Assign(valeurs); }
  explicit TypeEnsemble(std::span<const T> valeurs) { Assign(valeurs); }
  TypeEnsemble(const TypeEnsemble&) = default;
  TypeEnsemble& operator=(const TypeEnsemble&) = default;
  // A set moved from is left empty.
  TypeEnsemble(TypeEnsemble&& autre) noexcept
      : FCount(std::exchange(autre.FCount, 0)), FItems(std::exchange(autre.FItems, {})) {}
  TypeEnsemble& operator=(TypeEnsemble&& autre) noexcept {
    if (this != &autre) {
      FCount = std::exchange(autre.FCount, 0);
      FItems = std::exchange(autre.FItems, {});
    }
    return *this;
  }

  static TypeEnsemble Create(std::initializer_list<T> valeurs) { return TypeEnsemble(valeurs); }
  static TypeEnsemble Create(std::span<const T> valeurs) { return TypeEnsemble(valeurs); }

  int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  // The storage length.
  int32_t Capacite() const { return FItems.Longueur(); }

  // The set of the values: by insertion below SeuilAssign values, else by
  // sorting and de-duplication.
  void Assign(std::initializer_list<T> valeurs) { Assign(std::span<const T>(valeurs.begin(), valeurs.size())); }
  void Assign(std::span<const T> valeurs) {
    if (static_cast<int64_t>(valeurs.size()) < SeuilAssign)
      AssignByInsertion(valeurs);
    else
      AssignBySortAndDedup(valeurs);
  }
  // Empties the set, gives it storage for exactly the number of values, then
  // adds each in order.
  void AssignByInsertion(std::span<const T> valeurs) {
    TStockagePartage<T> stockage;
    stockage.Redimensionner(static_cast<int32_t>(valeurs.size()), 0);
    FItems = std::move(stockage);
    FCount = 0;
    for (const T& v : valeurs) Add(v);
  }
  // Sorts a copy of the values and keeps the first of every run of equal
  // ones; the storage keeps the number of values given as its length.
  void AssignBySortAndDedup(std::span<const T> valeurs) {
    std::vector<T> copie(valeurs.begin(), valeurs.end());
    const auto n = static_cast<int32_t>(copie.size());
    const TComparaison<T> cmp = Comparaison();
    if (n > 1) detail::TriRapide(copie.data(), 0, n - 1, cmp);
    int32_t gardes = n > 0 ? 1 : 0;
    for (int32_t i = 1; i < n; ++i) {
      if (cmp(copie[static_cast<size_t>(i)], copie[static_cast<size_t>(gardes - 1)]) == 0) continue;
      if (gardes != i) copie[static_cast<size_t>(gardes)] = std::move(copie[static_cast<size_t>(i)]);
      ++gardes;
    }
    std::fill(copie.begin() + gardes, copie.end(), T{});
    FItems.Adopter(std::move(copie));
    FCount = gardes;
  }

  // The set of values given in ascending order without repeats (the lines
  // of a range, the numbers of an index walk): the array is adopted as it
  // is, one comparison per value and no copy. Values out of order or
  // repeated are sorted and de-duplicated instead: the same set as Assign.
  void AssignAscending(std::vector<T>&& valeurs) {
    if (valeurs.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw ERangeError(SErreurVerificationEtendue);
    const TComparaison<T> cmp = Comparaison();
    for (size_t i = 1; i < valeurs.size(); ++i) {
      if (cmp(valeurs[i - 1], valeurs[i]) >= 0) {
        AssignBySortAndDedup(valeurs);
        return;
      }
    }
    const auto n = static_cast<int32_t>(valeurs.size());
    FItems.Adopter(std::move(valeurs));
    FCount = n;
  }

  // Count 0; the storage is kept.
  void Clear() { FCount = 0; }

  // Inserts the value at its place and answers true, or answers false when
  // an equal element is present. A value above the last element is appended
  // without a search.
  bool Add(const T& valeur) {
    VerifierInitialise();
    const TComparaison<T> cmp = Comparaison();
    int32_t p = FCount;
    if (FCount > 0 && cmp(FItems[FCount - 1], valeur) >= 0) {
      if (Chercher(valeur, 0, p, cmp)) return false;
    }
    T copie = valeur;
    FItems.AssurerUnDePlus(FCount);
    if (p < FCount) FItems.OuvrirBreche(FCount, p, 1);
    FItems.Ecrire()[p] = std::move(copie);
    ++FCount;
    return true;
  }
  // The union with the set of the values.
  void Add(std::initializer_list<T> valeurs) { Add(std::span<const T>(valeurs.begin(), valeurs.size())); }
  void Add(std::span<const T> valeurs) { *this = *this + TypeEnsemble(valeurs); }
  // The union with the other set; answers how many elements were added.
  int32_t Add(const TypeEnsemble& autre) {
    VerifierInitialise();
    const int32_t avant = FCount;
    *this = *this + autre;
    return FCount - avant;
  }

  // Removes the equal element; true when there was one.
  bool Remove(const T& valeur) {
    int32_t p = 0;
    if (!FindPos(valeur, p)) return false;
    Delete(p);
    return true;
  }
  // The difference with the set of the values.
  void Remove(std::initializer_list<T> valeurs) { Remove(std::span<const T>(valeurs.begin(), valeurs.size())); }
  void Remove(std::span<const T> valeurs) { *this = *this - TypeEnsemble(valeurs); }
  // The difference with the other set; answers how many were removed.
  int32_t Remove(const TypeEnsemble& autre) {
    const int32_t avant = FCount;
    *this = *this - autre;
    return avant - FCount;
  }

  // Removes and returns the element at the position (negative from the end).
  T Delete(int32_t position) {
    const int32_t p = Position(position);
    T valeur = FItems[p];
    FItems.Retirer(FCount, p, 1);
    --FCount;
    return valeur;
  }

  bool Contains(const T& valeur) const {
    VerifierInitialise();
    if (FCount == 0) return false;
    int32_t p = 0;
    return Chercher(valeur, 0, p, Comparaison());
  }
  // Binary search: true and the position of the equal element, or false and
  // the position where the value would be inserted.
  bool FindPos(const T& valeur, int32_t& position) const { return Chercher(valeur, 0, position, Comparaison()); }

  T GetValue(int32_t position) const {
    VerifierInitialise();
    return FItems[Position(position)];
  }
  T operator[](int32_t position) const { return GetValue(position); }

  // True when the values, given in ascending order, are exactly the elements.
  bool IsEqual(std::initializer_list<T> valeurs) const {
    return IsEqual(std::span<const T>(valeurs.begin(), valeurs.size()));
  }
  bool IsEqual(std::span<const T> valeurs) const {
    if (static_cast<int64_t>(valeurs.size()) != FCount) return false;
    const TComparaison<T> cmp = Comparaison();
    for (int32_t i = 0; i < FCount; ++i)
      if (cmp(valeurs[static_cast<size_t>(i)], FItems[i]) != 0) return false;
    return true;
  }

  // A private copy of the elements.
  std::vector<T> Items() const {
    VerifierInitialise();
    const T* d = FItems.Donnees();
    return d ? std::vector<T>(d, d + FCount) : std::vector<T>();
  }
  // Trims the storage to the count and returns it, shared, not copied. The
  // set's next change does not show in it.
  std::shared_ptr<const std::vector<T>> ItemsByRef() {
    FItems.Redimensionner(FCount, FCount);
    return FItems.Partager();
  }

  // Iteration in ascending order over the elements as they are now.
  TIterateurFwd GetEnumerator() const { return TIterateurFwd(FItems.Partager(), FCount); }
  TIterateurFwd begin() const { return GetEnumerator(); }
  std::default_sentinel_t end() const { return std::default_sentinel; }

  // The union: both sets walked in step, an element of the first kept when
  // both hold equal ones. The storage is sized to the sum of the counts.
  friend TypeEnsemble operator+(const TypeEnsemble& a, const TypeEnsemble& b) {
    const TComparaison<T> cmp = Comparaison();
    const int64_t total = static_cast<int64_t>(a.FCount) + b.FCount;
    if (total > std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
    std::vector<T> r;
    r.reserve(static_cast<size_t>(total));
    int32_t i = 0;
    int32_t j = 0;
    while (i < a.FCount && j < b.FCount) {
      const int c = cmp(a.FItems[i], b.FItems[j]);
      if (c < 0) {
        r.push_back(a.FItems[i++]);
      } else if (c > 0) {
        r.push_back(b.FItems[j++]);
      } else {
        r.push_back(a.FItems[i++]);
        ++j;
      }
    }
    for (; i < a.FCount; ++i) r.push_back(a.FItems[i]);
    for (; j < b.FCount; ++j) r.push_back(b.FItems[j]);
    return Construire(std::move(r), static_cast<int32_t>(total));
  }
  // The elements of the first set absent from the second. Each search in the
  // second set starts where the previous one ended. The storage is sized to
  // the first set's count.
  friend TypeEnsemble operator-(const TypeEnsemble& a, const TypeEnsemble& b) {
    const TComparaison<T> cmp = Comparaison();
    std::vector<T> r;
    r.reserve(static_cast<size_t>(a.FCount));
    int32_t debut = 0;
    for (int32_t i = 0; i < a.FCount; ++i) {
      int32_t p = 0;
      const bool present = b.Chercher(a.FItems[i], debut, p, cmp);
      debut = p;
      if (!present) r.push_back(a.FItems[i]);
    }
    return Construire(std::move(r), a.FCount);
  }
  friend bool operator==(const TypeEnsemble& a, const TypeEnsemble& b) {
    return a.FCount == b.FCount && detail::ElementsEgaux(a.FItems, b.FItems, a.FCount, Comparaison());
  }

  // Replaces the comparer of the sets of T; allowed once per element type
  // (ENotSupportedException afterwards).
  static void ReassignComparator(std::shared_ptr<const IComparer<T>> comparateur) {
    Etat::Instance().ReassignComparator(std::move(comparateur));
  }
  // The comparer of the sets of T.
  static std::shared_ptr<const IComparer<T>> Comparateur() { return Etat::Instance().Comparateur(); }

 private:
  friend struct TAccesEssaisConteneurs;
  using Etat = TEtatComparateur<TypeEnsemble<T>, T>;

  static TComparaison<T> Comparaison() { return Etat::Instance().Comparaison(); }

  // A set of the first elements of r, whose storage gets the length given.
  static TypeEnsemble Construire(std::vector<T>&& r, int32_t longueur) {
    TypeEnsemble s;
    s.FCount = static_cast<int32_t>(r.size());
    r.resize(static_cast<size_t>(longueur));
    s.FItems.Adopter(std::move(r));
    return s;
  }

  void VerifierInitialise() const {
    if (FCount != 0 && FItems.EstVide()) throw EListError(SInitialisationManquante);
  }

  int32_t Position(int32_t position) const {
    const int32_t p = position < 0 ? position + FCount : position;
    if (p < 0 || p >= FCount) throw ERangeError(SErreurVerificationEtendue);
    return p;
  }

  // Binary search from position debut: true and the position of the equal
  // element, or false and the insertion point.
  bool Chercher(const T& valeur, int32_t debut, int32_t& position, const TComparaison<T>& cmp) const {
    int32_t bas = debut;
    int32_t haut = FCount - 1;
    while (bas <= haut) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int c = cmp(FItems[milieu], valeur);
      if (c < 0) {
        bas = milieu + 1;
      } else if (c > 0) {
        haut = milieu - 1;
      } else {
        position = milieu;
        return true;
      }
    }
    position = bas;
    return false;
  }

  int32_t FCount = 0;
  TStockagePartage<T> FItems;
};

}  // namespace orvane
