// _TEMPLATE_MAPPING: a mapping from 32-bit unsigned keys to strings, a plain
// value like the lists (its arrays are shared between copies and copied
// before a write). Lookups are binary searches over an index of storage
// slots kept in key order, and optionally over a second index in value order
// (then key order), kept when the mapping is made with avecLookupInverse.
// Values are ordered code unit by code unit.
//
//   _TEMPLATE_MAPPING verrous(true);
//   verrous.SetValue(12, u"poste 3"_qs);
//   for (uint32_t cle : verrous.Keys(/*triParValeur=*/true)) ...;
//
// The iterators returned by Keys and Values are values too: they see the
// arrays as they were when they were made, and work in a range-for as well
// as through MoveNext and GetCurrent. Not thread-safe: one thread at a time.
#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

namespace orvane {

// A storage slot of the mapping.
struct TAssocMapping {
  uint32_t Cle = 0;
  QString Valeur;
};

namespace detail_mapping {

// The C++ iterator of a mapping iterator: walks index positions from a first
// one to a past-the-end one in steps of +1 or -1, delivering keys (kClefs)
// or values. It holds its own references to the arrays.
template <bool kClefs>
class TCurseurMapping {
 public:
  using iterator_concept = std::forward_iterator_tag;
  using iterator_category = std::conditional_t<kClefs, std::input_iterator_tag, std::forward_iterator_tag>;
  using value_type = std::conditional_t<kClefs, uint32_t, QString>;
  using reference = std::conditional_t<kClefs, uint32_t, const QString&>;
  using difference_type = std::ptrdiff_t;

  TCurseurMapping() = default;
  TCurseurMapping(QList<int32_t> index, QList<TAssocMapping> assocs, int32_t position, int32_t pas)
      : index_(std::move(index)), assocs_(std::move(assocs)), position_(position), pas_(pas) {}

  reference operator*() const {
    const TAssocMapping& assoc = assocs_.at(index_.at(position_));
    if constexpr (kClefs) {
      return assoc.Cle;
    } else {
      return assoc.Valeur;
    }
  }
  TCurseurMapping& operator++() {
    position_ += pas_;
    return *this;
  }
  TCurseurMapping operator++(int) {
    TCurseurMapping copie = *this;
    position_ += pas_;
    return copie;
  }
  friend bool operator==(const TCurseurMapping& a, const TCurseurMapping& b) { return a.position_ == b.position_; }

 private:
  QList<int32_t> index_;
  QList<TAssocMapping> assocs_;
  int32_t position_ = 0;
  int32_t pas_ = 1;
};

}  // namespace detail_mapping

// An iteration over one index of a mapping, forward or reverse. MoveNext
// steps once and answers True, or answers False at the end; the current
// element is then that of the slot at FIndex[FIndexCourant]. begin() starts
// from where MoveNext has got to; the end is fixed when the iterator is made.
class TIterateurMapping {
 public:
  bool MoveNext();

 protected:
  TIterateurMapping(QList<int32_t> index, int32_t count, bool reverse, QList<TAssocMapping> assocs);
  // The slot at the current position; ERangeError before the first MoveNext
  // or past the end.
  const TAssocMapping& AssocCourante() const;

  template <bool kClefs>
  detail_mapping::TCurseurMapping<kClefs> Curseur(int32_t position) const {
    return detail_mapping::TCurseurMapping<kClefs>(FIndex, FAssocs, position, Pas());
  }
  int32_t Pas() const { return FReverse ? -1 : 1; }

  QList<int32_t> FIndex;
  int32_t FLimIndex;
  int32_t FIndexCourant;
  bool FReverse;
  QList<TAssocMapping> FAssocs;
  int32_t FDepart;  // FIndexCourant at creation, to refuse reading before the first step
};

// Delivers the keys.
class TIterateurMappingClef : public TIterateurMapping {
 public:
  uint32_t GetCurrent() const { return AssocCourante().Cle; }
  TIterateurMappingClef& GetEnumerator() { return *this; }
  detail_mapping::TCurseurMapping<true> begin() const { return Curseur<true>(FIndexCourant + Pas()); }
  detail_mapping::TCurseurMapping<true> end() const { return Curseur<true>(FLimIndex + Pas()); }

 private:
  TIterateurMappingClef(QList<int32_t> index, int32_t count, bool reverse, QList<TAssocMapping> assocs)
      : TIterateurMapping(std::move(index), count, reverse, std::move(assocs)) {}
  friend class _TEMPLATE_MAPPING;
};

// Delivers the values.
class TITerateurMappingValeur : public TIterateurMapping {
 public:
  const QString& GetCurrent() const { return AssocCourante().Valeur; }
  TITerateurMappingValeur& GetEnumerator() { return *this; }
  detail_mapping::TCurseurMapping<false> begin() const { return Curseur<false>(FIndexCourant + Pas()); }
  detail_mapping::TCurseurMapping<false> end() const { return Curseur<false>(FLimIndex + Pas()); }

 private:
  TITerateurMappingValeur(QList<int32_t> index, int32_t count, bool reverse, QList<TAssocMapping> assocs)
      : TIterateurMapping(std::move(index), count, reverse, std::move(assocs)) {}
  friend class _TEMPLATE_MAPPING;
};

class _TEMPLATE_MAPPING {
 public:
  // An empty mapping; avecLookupInverse keeps the index in value order.
  explicit _TEMPLATE_MAPPING(bool avecLookupInverse = false) { Init(avecLookupInverse); }

  // Stores the flag and empties the mapping.
  void Init(bool avecLookupInverse);
  // Empties the mapping; the arrays keep their storage.
  void Clear();

  // Replaces the value of a present key, else adds the pair (a slot freed by
  // DelKey is reused first).
  void SetValue(uint32_t cle, const QString& valeur);
  // The value, or the empty string when the key is absent.
  QString GetValue(uint32_t cle) const;
  bool TryGetValue(uint32_t cle, QString& valeur) const;
  bool HasKey(uint32_t cle) const;
  // Removes the key; False when it was absent. Its slot becomes a hole.
  bool DelKey(uint32_t cle);

  int32_t Count() const { return NbAssocsIndexees; }
  // Storage slots in use: live pairs plus holes.
  int32_t EmplacementsUtilises() const { return NbAssocs; }

  // The keys (or the values) in key order, or in value order then key order
  // when triParValeur is set and the mapping keeps that index; descending
  // with reverse.
  TIterateurMappingClef Keys(bool triParValeur = false, bool reverse = false) const;
  TITerateurMappingValeur Values(bool triParValeur = false, bool reverse = false) const;

 private:
  // Binary search over IndexParCle: True and the position of the key, or
  // False and its insertion point.
  bool ChercherClef(uint32_t cle, int32_t& position) const;
  // Position of (value, key) among the first nombre entries of
  // IndexParValeur: that of the equal entry, or the insertion point.
  int32_t PositionParValeur(const QString& valeur, uint32_t cle, int32_t nombre) const;
  const QList<int32_t>& IndexChoisi(bool triParValeur) const;

  QList<TAssocMapping> Assocs;
  QList<int32_t> Trous;
  QList<int32_t> IndexParCle;
  QList<int32_t> IndexParValeur;
  int32_t NbAssocs = 0;
  int32_t NbAssocsIndexees = 0;
  bool AvecLookupInverse = false;
};

}  // namespace orvane
