/*
 * Keeps the pairs in numbered slots and sorts only arrays of slot numbers: FIndexCle by key then
 * value and, with the reverse index, FIndexValeur by value then key. SetValeur finds the key by
 * binary search and hands over to Ajouter, Remplacer or Retirer, which keep the indexes and FCount
 * in step. Only the first FCount entries of an index are meaningful; the rest is spare room.
 * Searches read the pairs through the indexes, so where a value decides an entry's place, the pair
 * keeps its old value until that entry has been found.
 */
#include "foundation/containers/association_cardinal.h"

#include <algorithm>

namespace orvane {

namespace {
constexpr int32_t kCroissance = 20;

// Compares instead of subtracting: for 4294967295 and 1, an unsigned difference read as int would
// be -2, while this gives 1.
int Comparer(uint32_t a, uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

TAssociationCardinalCardinal_BASE::TAssociationCardinalCardinal_BASE(uint32_t valeurAbsente, bool indexInverse)
    : TAssociationCardinalCardinal_BASE(valeurAbsente, indexInverse, true, false) {}

TAssociationCardinalCardinal_BASE::TAssociationCardinalCardinal_BASE(uint32_t valeurAbsente, bool indexInverse,
                                                                     bool clesUniques, bool libererValeurs)
    : TObjetInterfacable(false),
      FClesUniques(clesUniques),
      FLibererValeurs(libererValeurs),
      FIndexInverse(indexInverse),
      FValeurAbsente(valeurAbsente) {}

TAssociationCardinalCardinal_BASE::~TAssociationCardinalCardinal_BASE() = default;

// Emptying waits for no destructor: a virtual call made from the base destructor would reach this
// class's own LibererValeur, which does nothing.
void TAssociationCardinalCardinal_BASE::BeforeDestruction() {
  TObjetInterfacable::BeforeDestruction();
  Vider();
}

void TAssociationCardinalCardinal_BASE::LibererValeur(uint32_t) {}

// When the key is absent, position is its insertion point, from 0 to FCount. With repeated keys
// the search continues to the left after a match: for 5 in 3, 5, 5, 9 it hits place 1, then tries
// place 0, and ends with position 1.
bool TAssociationCardinalCardinal_BASE::ChercherCle(uint32_t cle, int32_t& position) const {
  int32_t bas = 0, haut = FCount - 1;
  bool trouve = false;
  while (bas <= haut) {
    const int32_t milieu = (bas + haut) / 2;
    const int c = Comparer(cle, FPaires[FIndexCle[milieu]].cle);
    if (c > 0) {
      bas = milieu + 1;
    } else if (c < 0) {
      haut = milieu - 1;
    } else {
      trouve = true;
      if (FClesUniques) {
        bas = milieu;
        break;
      }
      haut = milieu - 1;  // go on to the first of the equal keys
    }
  }
  position = bas;
  return trouve;
}

// Binary search of an index ordered by two criteria: the position of the equal
// entry, or the insertion point.
template <class Comparaison>
int32_t TAssociationCardinalCardinal_BASE::ChercherDansIndex(const std::vector<int32_t>& index,
                                                             const Comparaison& comparer) const {
  int32_t bas = 0, haut = FCount - 1;
  while (bas <= haut) {
    const int32_t milieu = (bas + haut) / 2;
    const int c = comparer(FPaires[index[milieu]]);
    if (c > 0)
      bas = milieu + 1;
    else if (c < 0)
      haut = milieu - 1;
    else
      return milieu;
  }
  return bas;
}

int32_t TAssociationCardinalCardinal_BASE::PositionCleValeur(uint32_t cle, uint32_t valeur) const {
  return ChercherDansIndex(FIndexCle, [&](const Paire& p) {
    const int c = Comparer(cle, p.cle);
    return c != 0 ? c : Comparer(valeur, p.valeur);
  });
}

int32_t TAssociationCardinalCardinal_BASE::PositionValeurCle(uint32_t valeur, uint32_t cle) const {
  return ChercherDansIndex(FIndexValeur, [&](const Paire& p) {
    const int c = Comparer(valeur, p.valeur);
    return c != 0 ? c : Comparer(cle, p.cle);
  });
}

// position must lie in 0..count. The array grows before the shift, which writes one entry past
// count: inserting slot 7 at position 1 of 4, 0, 2 gives 4, 7, 0, 2.
void TAssociationCardinalCardinal_BASE::InsererDansIndex(std::vector<int32_t>& index, int32_t count, int32_t position,
                                                         int32_t slot) {
  if (count == static_cast<int32_t>(index.size())) index.resize(index.size() + kCroissance);
  std::move_backward(index.begin() + position, index.begin() + count, index.begin() + count + 1);
  index[position] = slot;
}

// The array keeps its length and a stale last entry, so the caller must lower FCount afterwards.
void TAssociationCardinalCardinal_BASE::RetirerDeIndex(std::vector<int32_t>& index, int32_t count, int32_t position) {
  std::move(index.begin() + position + 1, index.begin() + count, index.begin() + position);
}

// Valid only while the slot is in the value index and its pair still holds the indexed value.
int32_t TAssociationCardinalCardinal_BASE::PositionDansIndexValeur(int32_t slot) const {
  const Paire& p = FPaires[slot];
  return PositionValeurCle(p.valeur, p.cle);
}

void TAssociationCardinalCardinal_BASE::Ajouter(uint32_t cle, uint32_t valeur) {
  int32_t slot;
  // FSlotsUtilises counts the slots handed out since the last emptying, so equality with FCount
  // means that none is free. After three additions and one removal it is 3 against 2, and the
  // freed slot is taken instead.
  if (FSlotsUtilises == FCount) {
    if (FSlotsUtilises == static_cast<int32_t>(FPaires.size())) FPaires.resize(FPaires.size() + kCroissance);
    slot = FSlotsUtilises++;
  } else {
    slot = FSlotsLibres.back();
    FSlotsLibres.pop_back();
  }
  FPaires[slot] = {cle, valeur};
  const int32_t positionValeur = FIndexInverse ? PositionValeurCle(valeur, cle) : 0;
  const int32_t positionCle = PositionCleValeur(cle, valeur);
  InsererDansIndex(FIndexCle, FCount, positionCle, slot);
  if (FIndexInverse) InsererDansIndex(FIndexValeur, FCount, positionValeur, slot);
  ++FCount;
}

void TAssociationCardinalCardinal_BASE::Remplacer(int32_t positionCle, uint32_t valeur) {
  const int32_t slot = FIndexCle[positionCle];
  // With unique keys the value never affects the order of the key index, so without a value index
  // it can be overwritten in place.
  if (!FIndexInverse && FClesUniques) {
    FPaires[slot].valeur = valeur;
    return;
  }
  // This search needs the old value, so the pair is rewritten only at the end. The later searches
  // do not meet the slot, which is then in neither index.
  if (FIndexInverse) RetirerDeIndex(FIndexValeur, FCount, PositionDansIndexValeur(slot));
  RetirerDeIndex(FIndexCle, FCount, positionCle);
  --FCount;
  const uint32_t cle = FPaires[slot].cle;
  const int32_t nouvellePositionCle = PositionCleValeur(cle, valeur);
  const int32_t nouvellePositionValeur = FIndexInverse ? PositionValeurCle(valeur, cle) : 0;
  InsererDansIndex(FIndexCle, FCount, nouvellePositionCle, slot);
  if (FIndexInverse) InsererDansIndex(FIndexValeur, FCount, nouvellePositionValeur, slot);
  ++FCount;
  FPaires[slot].valeur = valeur;
}

void TAssociationCardinalCardinal_BASE::Retirer(int32_t positionCle) {
  const int32_t slot = FIndexCle[positionCle];
  const Paire paire = FPaires[slot];
  // Found before anything changes, because the search relies on the full FCount and on the pair's
  // value.
  const int32_t positionValeur = FIndexInverse ? PositionDansIndexValeur(slot) : 0;
  RetirerDeIndex(FIndexCle, FCount, positionCle);
  if (FIndexInverse) RetirerDeIndex(FIndexValeur, FCount, positionValeur);
  --FCount;
  // Marks the slot as free for Vider, which scans slots directly when there is no value index.
  FPaires[slot].valeur = FValeurAbsente;
  FSlotsLibres.push_back(slot);
  if (!FLibererValeurs || paire.valeur == FValeurAbsente) return;
  if (FIndexInverse) {
    // Another key may still hold the value: it is then not released.
    const int32_t p = PositionValeurCle(paire.valeur, 0);
    // No key is below 0, so p is the first remaining entry with this value, or the place where it
    // would go, which may be FCount.
    if (p < FCount && FPaires[FIndexValeur[p]].valeur == paire.valeur) return;
  }
  LibererValeur(paire.valeur);
}

// Storing the value already present changes nothing. When keys repeat, the pair concerned is the
// key's first in the index, the one with its smallest value.
void TAssociationCardinalCardinal_BASE::SetValeur(uint32_t cle, uint32_t valeur) {
  int32_t position;
  const bool present = ChercherCle(cle, position);
  if (valeur == FValeurAbsente) {
    if (present) Retirer(position);
  } else if (!present) {
    Ajouter(cle, valeur);
  } else if (FPaires[FIndexCle[position]].valeur != valeur) {
    Remplacer(position, valeur);
  }
}

uint32_t TAssociationCardinalCardinal_BASE::GetValeur(uint32_t cle) const {
  int32_t position;
  return ChercherCle(cle, position) ? FPaires[FIndexCle[position]].valeur : FValeurAbsente;
}

bool TAssociationCardinalCardinal_BASE::Existe(uint32_t cle) const {
  int32_t position;
  return ChercherCle(cle, position);
}

bool TAssociationCardinalCardinal_BASE::PremiereClef(uint32_t& cle) {
  if (FCount == 0) {
    FPositionIterationCle = -1;
    return false;
  }
  FPositionIterationCle = 0;
  cle = FPaires[FIndexCle[0]].cle;
  return true;
}

// When keys repeat, cle must still hold the key from the previous call, since it is used to skip
// that key's other pairs. The pairs must not change between calls, as the position is a place in
// the index. After the end, it returns false until PremiereClef restarts.
bool TAssociationCardinalCardinal_BASE::ClefSuivante(uint32_t& cle) {
  if (FPositionIterationCle < 0) return false;
  int32_t p = FPositionIterationCle + 1;
  if (!FClesUniques) {
    while (p < FCount && FPaires[FIndexCle[p]].cle == cle) ++p;
  }
  if (p >= FCount) {
    FPositionIterationCle = -1;
    return false;
  }
  FPositionIterationCle = p;
  cle = FPaires[FIndexCle[p]].cle;
  return true;
}

void TAssociationCardinalCardinal_BASE::Vider() {
  if (FLibererValeurs) {
    if (FIndexInverse) {
      for (int32_t i = 0; i < FCount; ++i) {
        const uint32_t v = FPaires[FIndexValeur[i]].valeur;
        // Equal values are neighbours in this index, so comparing with the previous entry releases
        // a value shared by several keys once.
        if (i == 0 || v != FPaires[FIndexValeur[i - 1]].valeur) LibererValeur(v);
      }
    } else {
      for (int32_t s = 0; s < FSlotsUtilises; ++s)
        if (FPaires[s].valeur != FValeurAbsente) LibererValeur(FPaires[s].valeur);
    }
  }
  // Only the counters and the free list are reset; the pair and index arrays keep their length for
  // reuse.
  FCount = 0;
  FSlotsUtilises = 0;
  FSlotsLibres.clear();
  FPositionIterationCle = -1;
  FPositionIterationValeur = -1;
}

}  // namespace orvane
