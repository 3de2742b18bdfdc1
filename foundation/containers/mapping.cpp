/*
 * Keeps a map whose pairs stay in their slots of Assocs while the order lives in arrays of slot
 * numbers, so insertions and removals shift integers, not strings. Operations on a key start with
 * ChercherClef, whose result on a miss is where SetValue inserts. NbAssocsIndexees counts live
 * index entries and NbAssocs the slots handed out; their difference is the number of holes in
 * Trous.
 */
#include "foundation/containers/mapping.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/textes_conteneurs.h"

#include <algorithm>
#include <string_view>

namespace orvane {
namespace {

// Storage slots and index entries are added this many at a time.
constexpr qsizetype kCroissanceMapping = 10;

// Ordinal comparison, code unit by code unit: -1, 0, 1.
int ComparerValeurs(const QString& a, const QString& b) {
  const std::u16string_view va(reinterpret_cast<const char16_t*>(a.utf16()), static_cast<size_t>(a.size()));
  const std::u16string_view vb(reinterpret_cast<const char16_t*>(b.utf16()), static_cast<size_t>(b.size()));
  const int c = va.compare(vb);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ComparerClefs(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Puts a slot number at a position of an index holding `count` entries.
void InsererDansIndex(QList<int32_t>& index, int32_t count, int32_t position, int32_t emplacement) {
  // The list size is the room available and count the part in use; growing first guarantees the
  // free entry that the shift writes to.
  if (count == index.size()) index.resize(index.size() + kCroissanceMapping);
  int32_t* d = index.data();
  std::move_backward(d + position, d + count, d + count + 1);
  d[position] = emplacement;
}

void RetirerDeIndex(QList<int32_t>& index, int32_t count, int32_t position) {
  // Entries 5, 2, 7 with position 1 become 5, 7, 7; the last is a leftover that callers exclude by
  // going on with count - 1.
  int32_t* d = index.data();
  std::move(d + position + 1, d + count, d + position);
}

}  // namespace

// Three entries start at -1 with limit 2, or at 3 with limit 0 in reverse. With no entries the
// start equals the limit both ways, so the first MoveNext answers False.
TIterateurMapping::TIterateurMapping(QList<int32_t> index, int32_t count, bool reverse, QList<TAssocMapping> assocs)
    : FIndex(std::move(index)),
      FLimIndex(reverse ? 0 : count - 1),
      FIndexCourant(reverse ? count : -1),
      FReverse(reverse),
      FAssocs(std::move(assocs)),
      FDepart(FIndexCourant) {}

bool TIterateurMapping::MoveNext() {
  if (FIndexCourant == FLimIndex) return false;
  FIndexCourant += Pas();
  return true;
}

const TAssocMapping& TIterateurMapping::AssocCourante() const {
  // MoveNext stops on the last element, which therefore stays readable after it has answered
  // False; the start position is refused.
  const bool dansLesBornes = FReverse ? FIndexCourant >= FLimIndex && FIndexCourant < FDepart
                                      : FIndexCourant > FDepart && FIndexCourant <= FLimIndex;
  if (!dansLesBornes) throw ERangeError(SErreurVerificationEtendue);
  return FAssocs.at(FIndex.at(FIndexCourant));
}

void _TEMPLATE_MAPPING::Init(bool avecLookupInverse) {
  AvecLookupInverse = avecLookupInverse;
  Clear();
}

void _TEMPLATE_MAPPING::Clear() {
  Trous = QList<int32_t>();
  NbAssocsIndexees = 0;
  NbAssocs = 0;
}

bool _TEMPLATE_MAPPING::ChercherClef(uint32_t cle, int32_t& position) const {
  int32_t bas = 0;
  int32_t haut = NbAssocsIndexees - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const int c = ComparerClefs(cle, Assocs.at(IndexParCle.at(milieu)).Cle);
    if (c == 0) {
      position = milieu;
      return true;
    }
    if (c < 0) {
      haut = milieu - 1;
    } else {
      bas = milieu + 1;
    }
  }
  // With keys 10, 20, 30 and cle 25, bas goes 0, 2 and haut drops to 1, giving position 2, between
  // 20 and 30.
  position = bas;
  return false;
}

int32_t _TEMPLATE_MAPPING::PositionParValeur(const QString& valeur, uint32_t cle, int32_t nombre) const {
  int32_t bas = 0;
  int32_t haut = nombre - 1;
  while (bas <= haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const TAssocMapping& assoc = Assocs.at(IndexParValeur.at(milieu));
    int c = ComparerValeurs(valeur, assoc.Valeur);
    // The key breaks ties between equal values, so a removal finds exactly its own slot.
    if (c == 0) c = ComparerClefs(cle, assoc.Cle);
    if (c == 0) return milieu;
    if (c < 0) {
      haut = milieu - 1;
    } else {
      bas = milieu + 1;
    }
  }
  return bas;
}

void _TEMPLATE_MAPPING::SetValue(uint32_t cle, const QString& valeur) {
  int32_t position;
  if (ChercherClef(cle, position)) {
    const int32_t emplacement = IndexParCle.at(position);
    if (AvecLookupInverse) {
      // The key index keeps its order (one value per key); the value index
      // takes the slot out and puts it back at (new value, key).
      const int32_t autres = NbAssocsIndexees - 1;
      // The slot leaves the index while Assocs still holds the old value, because the search reads
      // values through the slots.
      RetirerDeIndex(IndexParValeur, NbAssocsIndexees,
                     PositionParValeur(Assocs.at(emplacement).Valeur, cle, NbAssocsIndexees));
      InsererDansIndex(IndexParValeur, autres, PositionParValeur(valeur, cle, autres), emplacement);
    }
    Assocs[emplacement].Valeur = valeur;
    return;
  }

  int32_t emplacement;
  // Five slots handed out for four live pairs mean one hole; the most recently freed slot is taken
  // first.
  if (NbAssocs > NbAssocsIndexees) {
    emplacement = Trous.takeLast();
  } else {
    if (NbAssocs == Assocs.size()) Assocs.resize(Assocs.size() + kCroissanceMapping);
    emplacement = NbAssocs++;
  }
  Assocs[emplacement] = TAssocMapping{cle, valeur};
  const int32_t positionValeur = AvecLookupInverse ? PositionParValeur(valeur, cle, NbAssocsIndexees) : 0;
  InsererDansIndex(IndexParCle, NbAssocsIndexees, position, emplacement);
  if (AvecLookupInverse) InsererDansIndex(IndexParValeur, NbAssocsIndexees, positionValeur, emplacement);
  // Raised only after both indexes are filled: an earlier increase would let the value search read
  // an entry not yet placed.
  ++NbAssocsIndexees;
}

QString _TEMPLATE_MAPPING::GetValue(uint32_t cle) const {
  int32_t position;
  return ChercherClef(cle, position) ? Assocs.at(IndexParCle.at(position)).Valeur : QString();
}

bool _TEMPLATE_MAPPING::TryGetValue(uint32_t cle, QString& valeur) const {
  int32_t position;
  if (!ChercherClef(cle, position)) {
    // Clears what the caller passed in; the return value alone tells an absent key from a stored
    // empty string.
    valeur.clear();
    return false;
  }
  valeur = Assocs.at(IndexParCle.at(position)).Valeur;
  return true;
}

bool _TEMPLATE_MAPPING::HasKey(uint32_t cle) const {
  int32_t position;
  return ChercherClef(cle, position);
}

bool _TEMPLATE_MAPPING::DelKey(uint32_t cle) {
  int32_t position;
  if (!ChercherClef(cle, position)) return false;
  const int32_t emplacement = IndexParCle.at(position);
  // Must precede the reset of the slot, whose value and key locate the entry.
  if (AvecLookupInverse)
    RetirerDeIndex(IndexParValeur, NbAssocsIndexees,
                   PositionParValeur(Assocs.at(emplacement).Valeur, cle, NbAssocsIndexees));
  RetirerDeIndex(IndexParCle, NbAssocsIndexees, position);
  --NbAssocsIndexees;
  Assocs[emplacement] = TAssocMapping{};
  Trous.append(emplacement);
  return true;
}

const QList<int32_t>& _TEMPLATE_MAPPING::IndexChoisi(bool triParValeur) const {
  return triParValeur && AvecLookupInverse ? IndexParValeur : IndexParCle;
}

// The count goes along because the index may hold spare entries. The lists are implicitly shared,
// so making an iterator copies no elements, and a later write to the mapping detaches its own
// arrays.
TIterateurMappingClef _TEMPLATE_MAPPING::Keys(bool triParValeur, bool reverse) const {
  return TIterateurMappingClef(IndexChoisi(triParValeur), NbAssocsIndexees, reverse, Assocs);
}

TITerateurMappingValeur _TEMPLATE_MAPPING::Values(bool triParValeur, bool reverse) const {
  return TITerateurMappingValeur(IndexChoisi(triParValeur), NbAssocsIndexees, reverse, Assocs);
}

}  // namespace orvane
