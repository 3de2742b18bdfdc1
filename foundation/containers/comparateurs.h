// The three-way comparers that order the elements of the system's lists and
// sets, and the comparer state that each instance of those generics keeps per
// element type.
//
// Every element type has a natural comparison (TComparerObjetsParRefs<T>):
// numbers numerically, references by address, strings by UTF-16 code units,
// records by their contents. An instance of a generic may replace it once
// with ReassignComparator; the string instances do so when they are first
// used, so lists and sets of strings follow the user's locale:
//
//   TypeListe<QString> noms{u"b"_qs, u"É"_qs, u"a"_qs};
//   noms.SortInPlace();  // a, b, É
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <compare>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>

namespace orvane {

// A three-way comparer: below 0, 0 or above 0 as a is below, equal to or
// above b. Implementations must be usable from several threads at once.
template <class T>
class IComparer {
 public:
  virtual ~IComparer() = default;
  virtual int Compare(const T& a, const T& b) const = 0;
};

namespace detail {

template <class T>
inline constexpr bool kToujoursFaux = false;

template <class O>
int SigneOrdre(O ordre) {
  return ordre < 0 ? -1 : (ordre > 0 ? 1 : 0);
}

}  // namespace detail

// The natural comparison of T, used by default by the lists and sets of T.
// References (pointers, class references) compare by address, never by
// what their class defines; numbers numerically (Cardinal unsigned);
// QString by UTF-16 code units; QByteArray by its bytes; other types by
// their own ordering, or by their raw contents when they have none. Types
// that need another default specialise this class.
template <class T>
class TComparerObjetsParRefs {
 public:
  TComparerObjetsParRefs() = delete;

  // The comparer of T (one shared instance).
  static std::shared_ptr<const IComparer<T>> Default() {
    static const std::shared_ptr<const IComparer<T>> instance = std::make_shared<Naturel>();
    return instance;
  }

  // The natural comparison itself, -1, 0 or 1.
  static int Comparer(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>) {
      const auto x = reinterpret_cast<std::uintptr_t>(a);
      const auto y = reinterpret_cast<std::uintptr_t>(b);
      return x < y ? -1 : (y < x ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      return a < b ? -1 : (b < a ? 1 : 0);
    } else if constexpr (std::is_same_v<T, QString>) {
      const std::u16string_view x(reinterpret_cast<const char16_t*>(a.constData()), static_cast<size_t>(a.size()));
      const std::u16string_view y(reinterpret_cast<const char16_t*>(b.constData()), static_cast<size_t>(b.size()));
      return detail::SigneOrdre(x.compare(y));
    } else if constexpr (std::is_same_v<T, QByteArray>) {
      const std::string_view x(a.constData(), static_cast<size_t>(a.size()));
      const std::string_view y(b.constData(), static_cast<size_t>(b.size()));
      return detail::SigneOrdre(x.compare(y));
    } else if constexpr (std::three_way_comparable<T>) {
      return detail::SigneOrdre(a <=> b);
    } else if constexpr (std::totally_ordered<T>) {
      return a < b ? -1 : (b < a ? 1 : 0);
    } else if constexpr (std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>) {
      return detail::SigneOrdre(std::memcmp(&a, &b, sizeof(T)));
    } else {
      static_assert(detail::kToujoursFaux<T>, "no natural comparison for this element type");
      return 0;
    }
  }

 private:
  class Naturel final : public IComparer<T> {
   public:
    int Compare(const T& a, const T& b) const override { return Comparer(a, b); }
  };
};

// The comparer that the module of an element type installs, through
// ReassignComparator, when an instance of a list or set of that type is
// first used; none by default. Specialise it beside the element type, before
// any list or set of it is used.
template <class T>
struct TComparateurInitial {
  static std::shared_ptr<const IComparer<T>> Creer() { return nullptr; }
};

// Strings are ordered by the user's locale (the default QLocale), case- and
// accent-sensitively.
template <>
struct TComparateurInitial<QString> {
  static std::shared_ptr<const IComparer<QString>> Creer();
};

// The locale-aware, case-sensitive string comparison of the lists and sets
// of strings: the default QLocale at the time of the call, -1, 0 or 1.
// Each thread keeps its own collator.
int ComparerChainesLocale(const QString& a, const QString& b);

// One comparison snapshot taken at the start of an operation: the
// reassigned comparer when there is one, else the inlined natural comparison.
template <class T>
class TComparaison {
 public:
  explicit TComparaison(const IComparer<T>* reaffecte) : reaffecte_(reaffecte) {}
  int operator()(const T& a, const T& b) const {
    return reaffecte_ ? reaffecte_->Compare(a, b) : TComparerObjetsParRefs<T>::Comparer(a, b);
  }
  // Whether this is the natural comparison (no comparer reassigned).
  bool Naturelle() const { return reaffecte_ == nullptr; }

 private:
  const IComparer<T>* reaffecte_;
};

// The comparer state of one instance of a generic (Generique) for one element
// type: the comparer, and whether it was reassigned. It is made when first
// used, with TComparerObjetsParRefs<T>::Default() and then the element
// type's TComparateurInitial; afterwards the comparer may be reassigned once.
// Reading is thread-safe; reassign before other threads use the type.
template <class Generique, class T>
class TEtatComparateur {
 public:
  static TEtatComparateur& Instance() {
    static TEtatComparateur etat;
    return etat;
  }

  TComparaison<T> Comparaison() const { return TComparaison<T>(reaffecte_.load(std::memory_order_acquire)); }

  // The comparer in force.
  std::shared_ptr<const IComparer<T>> Comparateur() const {
    std::lock_guard verrou(mutex_);
    return garde_ ? garde_ : TComparerObjetsParRefs<T>::Default();
  }

  bool EstReaffecte() const {
    std::lock_guard verrou(mutex_);
    return garde_ != nullptr;
  }

  // Replaces the comparer; raises ENotSupportedException the second time and
  // EArgumentException for no comparer.
  void ReassignComparator(std::shared_ptr<const IComparer<T>> comparateur) {
    if (!comparateur) throw EArgumentException(SArgumentNonValide);
    std::lock_guard verrou(mutex_);
    if (garde_) throw ENotSupportedException(SReaffectationDoubleNonAutorisee);
    garde_ = std::move(comparateur);
    reaffecte_.store(garde_.get(), std::memory_order_release);
  }

 private:
  TEtatComparateur() {
    if (auto initial = TComparateurInitial<T>::Creer()) ReassignComparator(std::move(initial));
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const IComparer<T>> garde_;
  std::atomic<const IComparer<T>*> reaffecte_{nullptr};
};

}  // namespace orvane
