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
// Runs: a set of integral values under the natural order may be kept as
// runs of consecutive values instead (AssignRuns), so that a range of a
// million values goes in, is counted, searched, compared and changed one
// value at a time at the cost of its runs. Every operation answers as on
// the flat array; those that need the array (iteration, Items, union and
// difference, ItemsByRef) build it from the runs.
//
//   TypeEnsemble<Cardinal> lignes;
//   lignes.AssignRuns({{1, 100'000}, {100'002, 100'010}});   // two runs
//   lignes.Remove(500);                // three runs
//   lignes.GetValue(499);              // 501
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
#include <algorithm>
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
  // Whether sets of T may be kept as runs: integral values.
  static constexpr bool kPlages = std::is_integral_v<T> && !std::is_same_v<T, bool>;
  // A run of consecutive values, Debut..Fin included.
  struct TPlage {
    T Debut;
    T Fin;
    friend bool operator==(const TPlage&, const TPlage&) = default;
  };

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
      : FCount(std::exchange(autre.FCount, 0)),
        FItems(std::exchange(autre.FItems, {})),
        FPlages(std::exchange(autre.FPlages, {})) {}
  TypeEnsemble& operator=(TypeEnsemble&& autre) noexcept {
    if (this != &autre) {
      FCount = std::exchange(autre.FCount, 0);
      FItems = std::exchange(autre.FItems, {});
      FPlages = std::exchange(autre.FPlages, {});
    }
    return *this;
  }

  static TypeEnsemble Create(std::initializer_list<T> valeurs) { return TypeEnsemble(valeurs); }
  static TypeEnsemble Create(std::span<const T> valeurs) { return TypeEnsemble(valeurs); }

  int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  // The storage length (kept as runs: the count).
  int32_t Capacite() const { return FPlages ? FCount : FItems.Longueur(); }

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
    FPlages.reset();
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
    FPlages.reset();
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
    FPlages.reset();
  }

  // The set of the values of the runs, kept as runs (as an array when the
  // sets of T have a comparer of their own). Runs may come in any order,
  // overlap or touch: they are sorted and merged. More than the largest
  // int32_t values: ERangeError, the set unchanged.
  void AssignRuns(std::vector<TPlage> plages) requires kPlages {
    const auto avant = [](const TPlage& a, const TPlage& b) { return a.Debut < b.Debut; };
    if (!std::is_sorted(plages.begin(), plages.end(), avant)) std::sort(plages.begin(), plages.end(), avant);
    auto r = std::make_shared<TPlages>();
    r->Plages.reserve(plages.size());
    for (const TPlage& p : plages) {
      if (p.Fin < p.Debut) continue;
      if (!r->Plages.empty() && Suivante(r->Plages.back().Fin) >= p.Debut)
        r->Plages.back().Fin = std::max(r->Plages.back().Fin, p.Fin);
      else
        r->Plages.push_back(p);
    }
    const int64_t total = r->Recompter(0);
    if (total > std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
    if (!Comparaison().Naturelle()) {
      AssignBySortAndDedup(Valeurs(r->Plages, total));
      return;
    }
    FPlages = std::move(r);
    FCount = static_cast<int32_t>(total);
  }
  // The runs of consecutive values, ascending, neither overlapping nor
  // touching (from the array when the set is not kept as runs).
  std::vector<TPlage> Plages() const requires kPlages {
    if (FPlages) return FPlages->Plages;
    std::vector<TPlage> r;
    for (int32_t i = 0; i < FCount; ++i) {
      const T v = FItems[i];
      if (!r.empty() && r.back().Fin != std::numeric_limits<T>::max() && r.back().Fin + 1 == v)
        r.back().Fin = v;
      else
        r.push_back({v, v});
    }
    return r;
  }
  // Whether the set is kept as runs.
  bool EnPlages() const { return FPlages != nullptr; }

  // Count 0; the storage is kept.
  void Clear() {
    FCount = 0;
    FPlages.reset();
  }

  // Inserts the value at its place and answers true, or answers false when
  // an equal element is present. A value above the last element is appended
  // without a search.
  bool Add(const T& valeur) {
    VerifierInitialise();
    if constexpr (kPlages)
      if (FPlages) return AjouterAuxPlages(valeur);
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
    if constexpr (kPlages)
      if (FPlages) return RetirerDesPlages(valeur);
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
    if constexpr (kPlages)
      if (FPlages) {
        const T v = ValeurDesPlages(p);
        RetirerDesPlages(v);
        return v;
      }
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
  // True when every value of the array is in the set (an empty array: true).
  bool ContientTout(std::span<const T> valeurs) const {
    return std::all_of(valeurs.begin(), valeurs.end(), [this](const T& v) { return Contains(v); });
  }
  bool ContientTout(std::initializer_list<T> valeurs) const {
    return ContientTout(std::span<const T>(valeurs.begin(), valeurs.size()));
  }
  // Binary search: true and the position of the equal element, or false and
  // the position where the value would be inserted.
  bool FindPos(const T& valeur, int32_t& position) const { return Chercher(valeur, 0, position, Comparaison()); }

  T GetValue(int32_t position) const {
    VerifierInitialise();
    const int32_t p = Position(position);
    if constexpr (kPlages)
      if (FPlages) return ValeurDesPlages(p);
    return FItems[p];
  }
  T operator[](int32_t position) const { return GetValue(position); }

  // True when the values, given in ascending order, are exactly the elements.
  bool IsEqual(std::initializer_list<T> valeurs) const {
    return IsEqual(std::span<const T>(valeurs.begin(), valeurs.size()));
  }
  bool IsEqual(std::span<const T> valeurs) const {
    if (static_cast<int64_t>(valeurs.size()) != FCount) return false;
    const TComparaison<T> cmp = Comparaison();
    if constexpr (kPlages)
      if (FPlages) {
        size_t i = 0;
        for (const TPlage& p : FPlages->Plages)
          for (T v = p.Debut;; ++v) {
            if (cmp(valeurs[i++], v) != 0) return false;
            if (v == p.Fin) break;
          }
        return true;
      }
    for (int32_t i = 0; i < FCount; ++i)
      if (cmp(valeurs[static_cast<size_t>(i)], FItems[i]) != 0) return false;
    return true;
  }

  // A private copy of the elements.
  std::vector<T> Items() const {
    VerifierInitialise();
    if constexpr (kPlages)
      if (FPlages) return ValeursDesPlages();
    const T* d = FItems.Donnees();
    return d ? std::vector<T>(d, d + FCount) : std::vector<T>();
  }
  // Trims the storage to the count and returns it, shared, not copied. The
  // set's next change does not show in it.
  std::shared_ptr<const std::vector<T>> ItemsByRef() {
    Aplatir();
    FItems.Redimensionner(FCount, FCount);
    return FItems.Partager();
  }

  // Iteration in ascending order over the elements as they are now.
  TIterateurFwd GetEnumerator() const {
    if constexpr (kPlages)
      if (FPlages) return TIterateurFwd(std::make_shared<const std::vector<T>>(ValeursDesPlages()), FCount);
    return TIterateurFwd(FItems.Partager(), FCount);
  }
  TIterateurFwd begin() const { return GetEnumerator(); }
  std::default_sentinel_t end() const { return std::default_sentinel; }

  // The union: both sets walked in step, an element of the first kept when
  // both hold equal ones. The storage is sized to the sum of the counts.
  friend TypeEnsemble operator+(const TypeEnsemble& a, const TypeEnsemble& b) {
    const TComparaison<T> cmp = Comparaison();
    const int64_t total = static_cast<int64_t>(a.FCount) + b.FCount;
    if (total > std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
    TStockagePartage<T> tamponA;
    TStockagePartage<T> tamponB;
    const TStockagePartage<T>& ea = a.Vue(tamponA);
    const TStockagePartage<T>& eb = b.Vue(tamponB);
    std::vector<T> r;
    r.reserve(static_cast<size_t>(total));
    int32_t i = 0;
    int32_t j = 0;
    while (i < a.FCount && j < b.FCount) {
      const int c = cmp(ea[i], eb[j]);
      if (c < 0) {
        r.push_back(ea[i++]);
      } else if (c > 0) {
        r.push_back(eb[j++]);
      } else {
        r.push_back(ea[i++]);
        ++j;
      }
    }
    for (; i < a.FCount; ++i) r.push_back(ea[i]);
    for (; j < b.FCount; ++j) r.push_back(eb[j]);
    return Construire(std::move(r), static_cast<int32_t>(total));
  }
  // The elements of the first set absent from the second. Each search in the
  // second set starts where the previous one ended. The storage is sized to
  // the first set's count.
  friend TypeEnsemble operator-(const TypeEnsemble& a, const TypeEnsemble& b) {
    const TComparaison<T> cmp = Comparaison();
    TStockagePartage<T> tampon;
    const TStockagePartage<T>& ea = a.Vue(tampon);
    std::vector<T> r;
    r.reserve(static_cast<size_t>(a.FCount));
    int32_t debut = 0;
    for (int32_t i = 0; i < a.FCount; ++i) {
      int32_t p = 0;
      const bool present = b.Chercher(ea[i], debut, p, cmp);
      debut = p;
      if (!present) r.push_back(ea[i]);
    }
    return Construire(std::move(r), a.FCount);
  }
  friend bool operator==(const TypeEnsemble& a, const TypeEnsemble& b) {
    if (a.FCount != b.FCount) return false;
    if constexpr (kPlages)
      if (a.FPlages && b.FPlages) return a.FPlages->Plages == b.FPlages->Plages;
    TStockagePartage<T> tamponA;
    TStockagePartage<T> tamponB;
    return detail::ElementsEgaux(a.Vue(tamponA), b.Vue(tamponB), a.FCount, Comparaison());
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
    if (FCount != 0 && !FPlages && FItems.EstVide()) throw EListError(SInitialisationManquante);
  }

  // --- Runs
  struct TPlages {
    std::vector<TPlage> Plages;
    // Avant[i]: the number of values in the runs before run i.
    std::vector<int32_t> Avant;
    // Avant from run i on; answers the total.
    int64_t Recompter(size_t i) {
      Avant.resize(Plages.size());
      int64_t n = i == 0 ? 0 : static_cast<int64_t>(Avant[i - 1]) + Longueur(Plages[i - 1]);
      for (; i < Plages.size(); ++i) {
        Avant[i] = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
        n += Longueur(Plages[i]);
      }
      return n;
    }
    static int64_t Longueur(const TPlage& p) { return static_cast<int64_t>(p.Fin) - static_cast<int64_t>(p.Debut) + 1; }
  };
  // v + 1, or v at the largest value (runs never go past it).
  static T Suivante(T v) { return v == std::numeric_limits<T>::max() ? v : static_cast<T>(v + 1); }
  // The runs, unshared before a change.
  TPlages& PlagesModifiables() {
    if (FPlages.use_count() > 1) FPlages = std::make_shared<TPlages>(*FPlages);
    return *FPlages;
  }
  // The first run whose end is at or after the value.
  size_t PlageDe(const T& valeur) const {
    const std::vector<TPlage>& p = FPlages->Plages;
    return static_cast<size_t>(
        std::lower_bound(p.begin(), p.end(), valeur, [](const TPlage& a, const T& v) { return a.Fin < v; }) -
        p.begin());
  }
  T ValeurDesPlages(int32_t position) const {
    const std::vector<int32_t>& avant = FPlages->Avant;
    const size_t i = static_cast<size_t>(std::upper_bound(avant.begin(), avant.end(), position) - avant.begin()) - 1;
    return static_cast<T>(FPlages->Plages[i].Debut + static_cast<T>(position - avant[i]));
  }
  std::vector<T> ValeursDesPlages() const { return Valeurs(FPlages->Plages, FCount); }
  static std::vector<T> Valeurs(const std::vector<TPlage>& plages, int64_t nombre) {
    std::vector<T> r;
    r.reserve(static_cast<size_t>(nombre));
    for (const TPlage& p : plages)
      for (T v = p.Debut;; ++v) {
        r.push_back(v);
        if (v == p.Fin) break;
      }
    return r;
  }
  bool AjouterAuxPlages(const T& valeur) {
    const size_t i = PlageDe(valeur);
    if (i < FPlages->Plages.size() && FPlages->Plages[i].Debut <= valeur) return false;
    if (FCount == std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
    TPlages& r = PlagesModifiables();
    std::vector<TPlage>& p = r.Plages;
    const bool gauche = i > 0 && p[i - 1].Fin + 1 == valeur;
    const bool droite = i < p.size() && valeur + 1 == p[i].Debut;
    if (gauche && droite) {
      p[i - 1].Fin = p[i].Fin;
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      r.Avant.erase(r.Avant.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (gauche) {
      p[i - 1].Fin = valeur;
    } else if (droite) {
      p[i].Debut = valeur;
    } else {
      p.insert(p.begin() + static_cast<std::ptrdiff_t>(i), TPlage{valeur, valeur});
      r.Avant.insert(r.Avant.begin() + static_cast<std::ptrdiff_t>(i), 0);
    }
    r.Recompter(i > 0 ? i - 1 : 0);
    ++FCount;
    return true;
  }
  bool RetirerDesPlages(const T& valeur) {
    const size_t i = PlageDe(valeur);
    if (i >= FPlages->Plages.size() || FPlages->Plages[i].Debut > valeur) return false;
    TPlages& r = PlagesModifiables();
    std::vector<TPlage>& p = r.Plages;
    if (p[i].Debut == p[i].Fin) {
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      r.Avant.erase(r.Avant.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (p[i].Debut == valeur) {
      ++p[i].Debut;
    } else if (p[i].Fin == valeur) {
      --p[i].Fin;
    } else {
      const TPlage suite{static_cast<T>(valeur + 1), p[i].Fin};
      p[i].Fin = static_cast<T>(valeur - 1);
      p.insert(p.begin() + static_cast<std::ptrdiff_t>(i) + 1, suite);
      r.Avant.insert(r.Avant.begin() + static_cast<std::ptrdiff_t>(i) + 1, 0);
    }
    r.Recompter(i);
    --FCount;
    return true;
  }
  // The runs, or the values given: the set as an array.
  const TStockagePartage<T>& Vue(TStockagePartage<T>& tampon) const {
    if constexpr (kPlages)
      if (FPlages) {
        tampon.Adopter(ValeursDesPlages());
        return tampon;
      }
    return FItems;
  }
  // The runs given up for the array.
  void Aplatir() {
    if constexpr (kPlages)
      if (FPlages) {
        FItems.Adopter(ValeursDesPlages());
        FPlages.reset();
      }
  }

  int32_t Position(int32_t position) const {
    const int32_t p = position < 0 ? position + FCount : position;
    if (p < 0 || p >= FCount) throw ERangeError(SErreurVerificationEtendue);
    return p;
  }

  // Binary search from position debut: true and the position of the equal
  // element, or false and the insertion point.
  bool Chercher(const T& valeur, int32_t debut, int32_t& position, const TComparaison<T>& cmp) const {
    if constexpr (kPlages)
      if (FPlages) {
        const size_t i = PlageDe(valeur);
        const std::vector<TPlage>& p = FPlages->Plages;
        if (i >= p.size()) {
          position = FCount;
          return false;
        }
        const bool present = p[i].Debut <= valeur;
        position = FPlages->Avant[i] + (present ? static_cast<int32_t>(valeur - p[i].Debut) : 0);
        return present;
      }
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
  // Set: the values are these runs (FItems unused).
  std::shared_ptr<TPlages> FPlages;
};

}  // namespace orvane
