/*
 * Keeps a set of positive numbers as a bitmap with two structures derived from it: summary levels
 * telling which words are non-zero, and a Fenwick tree of element counts per block. Poser and
 * Effacer change one bit and carry the change into both, while Reconstruire rebuilds both from the
 * words after growth or a bulk undo. Searches for elements descend the summaries; counting and the
 * search for an absent number use the tree. Add and Remove journal only while a transaction is
 * open.
 */
#include "tables/numeros_libres.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace orvane {

namespace {

constexpr uint64_t Bit(size_t i) { return uint64_t{1} << (i % 64); }

// The position of the k-th (from 0) set bit of x, which has more than k.
int32_t PositionDuBit(uint64_t x, int32_t k) {
  int32_t base = 0;
  // Whole bytes are skipped first: x = 0x500 with k = 1 skips one byte, drops the lowest bit of 5
  // and returns 8 + 2 = 10. With too few set bits this loop would not end.
  for (int32_t c = std::popcount(x & 0xff); k >= c; c = std::popcount(x & 0xff)) {
    k -= c;
    x >>= 8;
    base += 8;
  }
  for (; k > 0; --k) x &= x - 1;
  return base + std::countr_zero(x);
}

}  // namespace

bool TNumerosLibres::Add(Cardinal val) {
  if (val == 0) return false;
  const size_t b = static_cast<size_t>(val) - 1;
  if (b >= NbBits()) Agrandir(b);
  if (FMots[b / 64] & Bit(b)) return false;
  Poser(b);
  if (!FDebutsTransactions.empty()) FJournal.push_back(static_cast<int64_t>(val));
  return true;
}

bool TNumerosLibres::Remove(Cardinal val) {
  if (!Contains(val)) return false;
  Effacer(static_cast<size_t>(val) - 1);
  if (!FDebutsTransactions.empty()) FJournal.push_back(-static_cast<int64_t>(val));
  return true;
}

Cardinal TNumerosLibres::Min() const {
  if (FCount == 0) return 0;
  size_t i = 0;
  // Each level gives the index of a word in the level below. Set summary bits stand over non-zero
  // words, so the zero count stays under 64.
  for (size_t k = FResumes.size(); k-- > 0;) i = i * 64 + static_cast<size_t>(std::countr_zero(FResumes[k][i]));
  return static_cast<Cardinal>(i * 64 + static_cast<size_t>(std::countr_zero(FMots[i])) + 1);
}

Cardinal TNumerosLibres::Max() const {
  if (FCount == 0) return 0;
  size_t i = 0;
  for (size_t k = FResumes.size(); k-- > 0;) i = i * 64 + static_cast<size_t>(63 - std::countl_zero(FResumes[k][i]));
  return static_cast<Cardinal>(i * 64 + static_cast<size_t>(63 - std::countl_zero(FMots[i])) + 1);
}

Cardinal TNumerosLibres::Suivant(Cardinal val) const {
  const size_t b = val;  // the bit of val + 1
  if (b >= NbBits()) return 0;
  size_t i = b / 64;
  if (const uint64_t m = FMots[i] & (~uint64_t{0} << (b % 64)))
    return static_cast<Cardinal>(i * 64 + static_cast<size_t>(std::countr_zero(m)) + 1);
  // Up the summaries to the first non-zero word after i, then down to it.
  ++i;
  size_t k = 0;
  for (;; ++k) {
    if (k == FResumes.size() || i / 64 >= FResumes[k].size()) return 0;
    if (const uint64_t m = FResumes[k][i / 64] & (~uint64_t{0} << (i % 64))) {
      i = i / 64 * 64 + static_cast<size_t>(std::countr_zero(m));
      break;
    }
    // This summary word has nothing left, so the level above starts at the next one.
    i = i / 64 + 1;
  }
  while (k-- > 0) i = i * 64 + static_cast<size_t>(std::countr_zero(FResumes[k][i]));
  return static_cast<Cardinal>(i * 64 + static_cast<size_t>(std::countr_zero(FMots[i])) + 1);
}

int32_t TNumerosLibres::CompterDessous(Cardinal val) const {
  if (val <= 1 || FMots.empty()) return 0;
  const size_t b = static_cast<size_t>(val) - 1;  // the bits below b count
  if (b >= NbBits()) return FCount;
  const size_t bloc = b / kBitsParBloc;
  int32_t n = 0;
  // For bloc = 6 this adds node 6 (blocks 4 and 5) and node 4 (blocks 0 to 3).
  for (size_t j = bloc; j > 0; j &= j - 1) n += FCompteurs[j];
  const size_t mot = b / 64;
  for (size_t w = bloc * kMotsParBloc; w < mot; ++w) n += std::popcount(FMots[w]);
  return n + std::popcount(FMots[mot] & (Bit(b) - 1));
}

Cardinal TNumerosLibres::NiemeAbsent(int32_t n) const {
  assert(n >= 1);
  if (FCompteurs.empty()) return static_cast<Cardinal>(n);
  // Down the counts to the block holding the n-th clear bit.
  const size_t blocs = FCompteurs.size() - 1;
  size_t bloc = 0;
  int64_t reste = n;
  for (size_t pas = blocs; pas > 0; pas >>= 1) {
    if (bloc + pas > blocs) continue;
    const int64_t clairs = static_cast<int64_t>(pas * kBitsParBloc) - FCompteurs[bloc + pas];
    if (clairs < reste) {
      bloc += pas;
      reste -= clairs;
    }
  }
  // The bitmap has fewer than n clear bits, and every number past it is absent: with 512 bits
  // holding only 7, n = 512 leaves reste = 1 and gives 513.
  if (bloc == blocs) return static_cast<Cardinal>(static_cast<int64_t>(NbBits()) + reste);
  for (size_t w = bloc * kMotsParBloc;; ++w) {
    const uint64_t clairs = ~FMots[w];
    const int32_t c = std::popcount(clairs);
    if (reste <= c)
      return static_cast<Cardinal>(w * 64 +
                                   static_cast<size_t>(PositionDuBit(clairs, static_cast<int32_t>(reste - 1))) + 1);
    reste -= c;
  }
}

void TNumerosLibres::Clear() {
  if (!FDebutsTransactions.empty()) {
    while (FCount > 0) Remove(Max());
    return;
  }
  FMots = {};
  FResumes = {};
  FCompteurs = {};
  FCount = 0;
}

void TNumerosLibres::Commit() {
  assert(!FDebutsTransactions.empty() && "commit without an open transaction");
  FDebutsTransactions.pop_back();
  // After an inner commit the records stay, because a rollback of the enclosing transaction must
  // still undo them.
  if (FDebutsTransactions.empty()) FJournal.clear();
}

void TNumerosLibres::Rollback() {
  assert(!FDebutsTransactions.empty() && "rollback without an open transaction");
  const size_t debut = FDebutsTransactions.back();
  if (FJournal.size() - debut >= FMots.size() / kMotsParBloc) {
    // Many records: each value's records alternate additions and removals,
    // so undoing them flips its bit once per record, in any order; the
    // summaries and counts are then rebuilt in one pass.
    for (size_t i = debut; i < FJournal.size(); ++i) {
      const size_t b = static_cast<size_t>(FJournal[i] > 0 ? FJournal[i] : -FJournal[i]) - 1;
      FMots[b / 64] ^= Bit(b);
    }
    Reconstruire();
  } else {
    // Order matters here, as Poser and Effacer assign the bit: undoing +7, -7 oldest first would
    // end with 7 present, though it was absent before.
    for (size_t i = FJournal.size(); i > debut; --i) {
      const int64_t e = FJournal[i - 1];
      if (e > 0)
        Effacer(static_cast<size_t>(e) - 1);
      else
        Poser(static_cast<size_t>(-e) - 1);
    }
  }
  FJournal.resize(debut);
  FDebutsTransactions.pop_back();
}

void TNumerosLibres::Poser(size_t b) {
  size_t i = b / 64;
  const bool etaitVide = FMots[i] == 0;
  FMots[i] |= Bit(b);
  AjouterAuBloc(i / kMotsParBloc, 1);
  ++FCount;
  // A word that already held a bit is already marked in all the levels above.
  if (!etaitVide) return;
  for (std::vector<uint64_t>& niveau : FResumes) {
    uint64_t& m = niveau[i / 64];
    const bool vide = m == 0;
    m |= Bit(i);
    if (!vide) return;
    i /= 64;
  }
}

void TNumerosLibres::Effacer(size_t b) {
  size_t i = b / 64;
  FMots[i] &= ~Bit(b);
  AjouterAuBloc(i / kMotsParBloc, -1);
  --FCount;
  // The summary bit may go only when the whole word is zero, or searches would miss its other
  // elements.
  if (FMots[i] != 0) return;
  for (std::vector<uint64_t>& niveau : FResumes) {
    uint64_t& m = niveau[i / 64];
    m &= ~Bit(i);
    if (m != 0) return;
    i /= 64;
  }
}

void TNumerosLibres::AjouterAuBloc(size_t bloc, int32_t delta) {
  // Adding the lowest set bit leads to the next node covering the block: with 8 blocks, bloc 2
  // updates nodes 3, 4 and 8.
  for (size_t j = bloc + 1; j < FCompteurs.size(); j += j & (~j + 1)) FCompteurs[j] += delta;
}

void TNumerosLibres::Agrandir(size_t b) {
  // Doubling from one block keeps the block count a power of two, which the halving steps of
  // NiemeAbsent rely on.
  size_t mots = std::max(FMots.size() * 2, kMotsParBloc);
  while (mots * 64 <= b) mots *= 2;
  FMots.resize(mots, 0);
  Reconstruire();
}

void TNumerosLibres::Reconstruire() {
  FResumes.clear();
  const std::vector<uint64_t>* dessous = &FMots;
  do {
    std::vector<uint64_t> niveau((dessous->size() + 63) / 64, 0);
    for (size_t i = 0; i < dessous->size(); ++i)
      if ((*dessous)[i] != 0) niveau[i / 64] |= Bit(i);
    FResumes.push_back(std::move(niveau));
    // Taken again after each push_back, which may move the levels already stored.
    dessous = &FResumes.back();
  } while (dessous->size() > 1);
  const size_t blocs = FMots.size() / kMotsParBloc;
  FCompteurs.assign(blocs + 1, 0);
  FCount = 0;
  for (size_t bloc = 0; bloc < blocs; ++bloc) {
    for (size_t w = bloc * kMotsParBloc; w < (bloc + 1) * kMotsParBloc; ++w)
      FCompteurs[bloc + 1] += std::popcount(FMots[w]);
    FCount += FCompteurs[bloc + 1];
  }
  // Ascending order makes each node complete before it is passed on: with 4 blocks, 1 goes into 2,
  // then 2 and 3 into 4.
  for (size_t j = 1; j <= blocs; ++j) {
    const size_t parent = j + (j & (~j + 1));
    if (parent <= blocs) FCompteurs[parent] += FCompteurs[j];
  }
}

}  // namespace orvane
