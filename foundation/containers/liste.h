// TypeListe<T>: the system's ordered list of values. A plain value holding a
// shared, copy-on-write array (stockage_partage.h): copying a list is O(1)
// and a change made through one copy never shows in another. The list
// remembers whether it is known to be sorted by its comparer
// (comparateurs.h), which lets IndexOf use a binary search.
//
// Positions are 32-bit and may be negative, counted from the end: -1 is the
// last element. A position outside its range raises ERangeError; the list is
// unchanged when an error is raised.
//
//   TypeListe<Cardinal> l{3, 1, 2};
//   l.SortInPlace();            // 1, 2, 3, known sorted
//   l.GetValue(-1);             // 3
//   for (Cardinal v : l) ...    // over the elements as they were at begin()
//
// Not thread-safe: one thread at a time uses a list.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/containers/comparateurs.h"
#include "foundation/containers/stockage_partage.h"
#include "foundation/containers/textes_conteneurs.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

using Cardinal = uint32_t;
using Integer = int32_t;

template <class T>
class TypeListe {
 public:
  using TIterateurFwd = orvane::TIterateurFwd<T>;
  // A three-way comparison for SortInPlace: below 0, 0, above 0.
  using TFonctionComparaison = std::function<int(const T&, const T&)>;

  TypeListe() = default;
  TypeListe(std::initializer_list<T> valeurs) { Assign(valeurs); }
  explicit TypeListe(std::span<const T> valeurs) { Assign(valeurs); }
  explicit TypeListe(const std::vector<T>& tableau) { Assign(tableau); }
  explicit TypeListe(std::vector<T>&& tableau) { Assign(std::move(tableau)); }
  TypeListe(const TypeListe&) = default;
  TypeListe& operator=(const TypeListe&) = default;
  // A list moved from is left empty.
  TypeListe(TypeListe&& autre) noexcept
      : FCount(std::exchange(autre.FCount, 0)),
        FUnsorted(std::exchange(autre.FUnsorted, false)),
        FItems(std::exchange(autre.FItems, {})) {}
  TypeListe& operator=(TypeListe&& autre) noexcept {
    if (this != &autre) {
      FCount = std::exchange(autre.FCount, 0);
      FUnsorted = std::exchange(autre.FUnsorted, false);
      FItems = std::exchange(autre.FItems, {});
    }
    return *this;
  }

  static TypeListe Create(std::initializer_list<T> valeurs) { return TypeListe(valeurs); }
  static TypeListe Create(std::span<const T> valeurs) { return TypeListe(valeurs); }
  static TypeListe Create(const std::vector<T>& tableau) { return TypeListe(tableau); }

  int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  // True when the elements are not known to be in ascending order.
  bool Unsorted() const { return FUnsorted; }
  // The storage length.
  int32_t Capacite() const { return FItems.Longueur(); }

  // Clear, then Append of the values (the sorted flag follows the appends).
  void Assign(std::initializer_list<T> valeurs) { Assign(std::span<const T>(valeurs.begin(), valeurs.size())); }
  void Assign(std::span<const T> valeurs) {
    Clear();
    Append(valeurs);
  }
  // The storage becomes a private copy of the array; the list is marked
  // unsorted without looking at the elements.
  void Assign(const std::vector<T>& tableau) { Assign(std::vector<T>(tableau)); }
  void Assign(std::vector<T>&& tableau) {
    const auto n = static_cast<int32_t>(tableau.size());
    FItems.Adopter(std::move(tableau));
    FCount = n;
    FUnsorted = true;
  }

  // Count 0, known sorted; the storage is kept.
  void Clear() {
    FCount = 0;
    MarquerTriee();
  }
  // Trims the storage to the count.
  void Shrink() { FItems.Redimensionner(FCount, FCount); }

  T GetValue(int32_t position) const {
    const int32_t p = PositionLecture(position);
    return FItems[p];
  }
  T operator[](int32_t position) const { return GetValue(position); }

  // Stores the value; the list stays known sorted only when the value is
  // between its neighbours.
  void SetValue(int32_t position, const T& valeur) {
    const int32_t p = PositionLecture(position);
    T copie = valeur;
    const TComparaison<T> cmp = Comparaison();
    FItems.Ecrire()[p] = std::move(copie);
    MarquerSelonVoisins(p, cmp);
  }

  // Adds at the end; the list becomes unsorted when the value is below the
  // previous last element.
  //
  // While the list is known unsorted and its array private with room left,
  // an append is one store: the storage is then open to direct writes, and
  // every change of the sorted flag to false closes it (MarquerTriee).
  void Append(const T& valeur) {
    // The count is kept in a local: a store of an integer element could
    // alias it, and reading it back would chain every append to the last.
    const int32_t n = FCount;
    T* d = FItems.DonneesPrivees();
    if (n < FItems.Ecrivibles()) [[likely]]
      d[n] = valeur;
    else
      AjouterAvecVerifications(n, valeur);
    // The count is stored last, after any call: the compiler then keeps it
    // in a register from one append to the next.
    FCount = n + 1;
  }
  // Reserves room for all (growth rule applied to the total), then appends
  // each in order.
  void Append(std::initializer_list<T> valeurs) { Append(std::span<const T>(valeurs.begin(), valeurs.size())); }
  void Append(std::span<const T> valeurs) {
    VerifierInitialisee();
    if (valeurs.empty()) return;
    FItems.Reserver(static_cast<int32_t>(FCount + static_cast<int64_t>(valeurs.size())), FCount);
    T* d = FItems.Ecrire();
    for (const T& v : valeurs) {
      const int32_t n = FCount;
      d[n] = v;
      FCount = n + 1;
      MarquerApresAjout(d, n + 1);
    }
  }
  // Appends each element of the other list (which may be this one). The
  // elements are read as ItemsByRef gives them, so a list appended to itself
  // is trimmed to its count before it grows.
  void Append(const TypeListe& autre) {
    VerifierInitialisee();
    if (&autre == this) Shrink();
    const std::shared_ptr<const std::vector<T>> items = autre.FItems.Partager();
    const int32_t n = autre.FCount;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t compte = FCount;
      T* d = FItems.EcrireAvecUnDePlus(compte);
      d[compte] = (*items)[static_cast<size_t>(i)];
      FCount = compte + 1;
      MarquerApresAjout(d, compte + 1);
    }
  }

  // Inserts at position (0 .. Count, negative from the end), shifting the
  // tail up; the sorted flag as for SetValue.
  void Insert(int32_t position, const T& valeur) {
    VerifierInitialisee();
    const int32_t p = position < 0 ? position + FCount : position;
    if (p < 0 || p > FCount) throw ERangeError(SErreurVerificationEtendue);
    T copie = valeur;
    const TComparaison<T> cmp = Comparaison();
    FItems.AssurerUnDePlus(FCount);
    FItems.OuvrirBreche(FCount, p, 1);
    FItems.Ecrire()[p] = std::move(copie);
    ++FCount;
    MarquerSelonVoisins(p, cmp);
  }

  // Takes the element out of position1 and puts it at position2, the
  // elements between shifting by one; the list is then marked unsorted.
  // Nothing happens when the two positions are equal as given.
  void MovePos(int32_t position1, int32_t position2) {
    VerifierInitialisee();
    if (position1 == position2) return;
    const int32_t de = PositionSimple(position1);
    const int32_t vers = PositionSimple(position2);
    T* d = FItems.Ecrire();
    if (de < vers)
      std::rotate(d + de, d + de + 1, d + vers + 1);
    else if (vers < de)
      std::rotate(d + vers, d + de, d + de + 1);
    FUnsorted = true;
  }

  // Element i becomes the element that stood at positions[i]. The positions
  // are each position of the list once (negative ones count from the end
  // once); otherwise ERangeError and the list is unchanged. The list is then
  // marked unsorted.
  void Reordonner(std::span<const int32_t> positions) {
    VerifierInitialisee();
    if (std::cmp_not_equal(positions.size(), FCount)) throw ERangeError(SErreurVerificationEtendue);
    std::vector<bool> prises(positions.size(), false);
    std::vector<T> ordre;
    ordre.reserve(positions.size());
    for (const int32_t position : positions) {
      const auto p = static_cast<size_t>(PositionSimple(position));
      if (prises[p]) throw ERangeError(SErreurVerificationEtendue);
      prises[p] = true;
      ordre.push_back(FItems[static_cast<int32_t>(p)]);
    }
    T* d = FItems.Ecrire();
    std::move(ordre.begin(), ordre.end(), d);
    FUnsorted = FCount > 1;
  }

  // Removes and returns the element, the tail shifting down.
  T Delete(int32_t position) {
    VerifierInitialisee();
    const int32_t p = PositionSimple(position);
    T valeur = FItems[p];
    FItems.Retirer(FCount, p, 1);
    --FCount;
    return valeur;
  }

  // Deletes the first (or, from the end, the last) element equal to the
  // value and returns its position; when absent, the negative result of
  // the search.
  int32_t RemoveOnce(const T& valeur, bool fromEnd = false) {
    const int32_t p = fromEnd ? LastIndexOf(valeur) : IndexOf(valeur);
    if (p >= 0) Delete(p);
    return p;
  }
  // RemoveOnce of each value in order (one occurrence each).
  void RemoveEvery(std::initializer_list<T> valeurs, bool fromEnd = false) {
    RemoveEvery(std::span<const T>(valeurs.begin(), valeurs.size()), fromEnd);
  }
  void RemoveEvery(std::span<const T> valeurs, bool fromEnd = false) {
    for (const T& v : valeurs) RemoveOnce(v, fromEnd);
  }

  // The first position of an equal element; when absent, -1 - Count.
  // Linear below 8 elements or when unsorted, else a binary search that
  // walks back to the first of the equal run.
  int32_t IndexOf(const T& valeur) const {
    VerifierInitialisee();
    const TComparaison<T> cmp = Comparaison();
    if (FUnsorted || FCount < 8) {
      for (int32_t i = 0; i < FCount; ++i)
        if (cmp(valeur, FItems[i]) == 0) return i;
      return -1 - FCount;
    }
    int32_t bas = 0;
    int32_t haut = FCount - 1;
    while (bas <= haut) {
      int32_t milieu = bas + (haut - bas) / 2;
      const int c = cmp(FItems[milieu], valeur);
      if (c < 0) {
        bas = milieu + 1;
      } else if (c > 0) {
        haut = milieu - 1;
      } else {
        while (milieu > 0 && cmp(FItems[milieu - 1], valeur) == 0) --milieu;
        return milieu;
      }
    }
    return -1 - FCount;
  }
  // The last position of an equal element, searching from the end; when
  // absent, -1 - Count.
  int32_t LastIndexOf(const T& valeur) const {
    const TComparaison<T> cmp = Comparaison();
    for (int32_t i = FCount - 1; i >= 0; --i)
      if (cmp(valeur, FItems[i]) == 0) return i;
    return -1 - FCount;
  }
  bool Contains(const T& valeur) const { return IndexOf(valeur) >= 0; }

  // Sorts by the list's comparer (nothing when already known sorted), or by
  // the comparison given, after which the list is not known to be sorted
  // by its own comparer. The storage is trimmed to the count. Not stable.
  void SortInPlace(const TFonctionComparaison& comparaison = {}) {
    if (FCount <= 1 || (!comparaison && !FUnsorted)) return;
    FItems.Redimensionner(FCount, FCount);
    T* d = FItems.Ecrire();
    if (comparaison) {
      detail::TriRapide(d, 0, FCount - 1, comparaison);
      FUnsorted = true;
    } else {
      detail::TriRapide(d, 0, FCount - 1, Comparaison());
      MarquerTriee();
    }
  }

  // A private copy of the elements.
  std::vector<T> Items() const {
    const T* d = FItems.Donnees();
    return d ? std::vector<T>(d, d + FCount) : std::vector<T>();
  }
  // Trims the storage to the count and returns it, shared, not copied. The
  // list's next change does not show in it.
  std::shared_ptr<const std::vector<T>> ItemsByRef() {
    Shrink();
    return FItems.Partager();
  }

  // Iteration over the elements as they are now; the count is fixed here.
  TIterateurFwd GetEnumerator() const { return TIterateurFwd(FItems.Partager(), FCount); }
  TIterateurFwd begin() const { return GetEnumerator(); }
  std::default_sentinel_t end() const { return std::default_sentinel; }

  // Same count and each pair at the same position compares equal.
  friend bool operator==(const TypeListe& a, const TypeListe& b) {
    return a.FCount == b.FCount && detail::ElementsEgaux(a.FItems, b.FItems, a.FCount, Comparaison());
  }

  // Replaces the comparer of the lists of T; allowed once per element type
  // (ENotSupportedException afterwards).
  static void ReassignComparator(std::shared_ptr<const IComparer<T>> comparateur) {
    Etat::Instance().ReassignComparator(std::move(comparateur));
  }
  // The comparer of the lists of T.
  static std::shared_ptr<const IComparer<T>> Comparateur() { return Etat::Instance().Comparateur(); }

 private:
  friend struct TAccesEssaisConteneurs;
  using Etat = TEtatComparateur<TypeListe<T>, T>;

  static TComparaison<T> Comparaison() { return Etat::Instance().Comparaison(); }

  // A value never initialised: count without storage.
  void VerifierInitialisee() const {
    if (FCount != 0 && FItems.EstVide()) throw EListError(SInitialisationManquante);
  }

  // A position of an existing element; negative positions count from the end,
  // twice if need be.
  int32_t PositionLecture(int32_t position) const {
    int64_t p = position;
    if (p < 0) p += FCount;
    if (p < 0) p += FCount;
    if (p < 0 || p >= FCount) throw ERangeError(SErreurVerificationEtendue);
    return static_cast<int32_t>(p);
  }
  // A position of an existing element; negative positions count from the end once.
  int32_t PositionSimple(int32_t position) const {
    const int32_t p = position < 0 ? position + FCount : position;
    if (p < 0 || p >= FCount) throw ERangeError(SErreurVerificationEtendue);
    return p;
  }

  // The way of an append at n (the count) when the storage is not open to
  // direct writes: the checks, the growth, the value, the sorted flag; then
  // the storage opens while the list is unsorted. The value is copied first:
  // it may be an element of the array that the growth moves.
  [[gnu::noinline]] void AjouterAvecVerifications(int32_t n, const T& v) {
    T valeur = v;
    VerifierInitialisee();
    T* d = FItems.EcrireAvecUnDePlus(n);
    d[n] = std::move(valeur);
    MarquerApresAjout(d, n + 1);
    if (FUnsorted) FItems.OuvrirEcritureDirecte();
  }

  // The list is known sorted: direct writes, which skip the sorted flag's
  // checks, stop.
  void MarquerTriee() {
    FUnsorted = false;
    FItems.FermerEcritureDirecte();
  }

  // After a value was stored at the end of the count elements d: the list
  // becomes unsorted when it is below the previous last element. The
  // comparison is only made while the list is known sorted.
  void MarquerApresAjout(const T* d, int32_t count) {
    if (!FUnsorted && count >= 2 && Comparaison()(d[count - 1], d[count - 2]) < 0) FUnsorted = true;
  }

  void MarquerSelonVoisins(int32_t p, const TComparaison<T>& cmp) {
    if (FUnsorted) return;
    const T& v = FItems[p];
    FUnsorted = (p > 0 && cmp(v, FItems[p - 1]) < 0) || (p + 1 < FCount && cmp(v, FItems[p + 1]) > 0);
  }

  int32_t FCount = 0;
  bool FUnsorted = false;
  TStockagePartage<T> FItems;
};

}  // namespace orvane
