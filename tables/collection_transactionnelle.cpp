/*
 * Grows the block behind the transactional lists, switching from realloc to huge-page blocks at 2
 * MiB, and keeps the number set sorted by locating each value with a binary search before Insert
 * or Delete, which do the journaling.
 */
#include "tables/collection_transactionnelle.h"

#include "tables/recherche_dichotomique.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace orvane {

void* ReallouerItems(void* items, size_t gardes, size_t& octets) {
  constexpr size_t kPageEnorme = size_t{1} << 21;
  if (octets < kPageEnorme) {
    void* p = std::realloc(items, octets);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // aligned_alloc takes a multiple of the alignment, so 3 MiB asked becomes 4 MiB; a failure
  // leaves items untouched, as it is freed last.
  const size_t arrondi = (octets + kPageEnorme - 1) & ~(kPageEnorme - 1);
  void* p = std::aligned_alloc(kPageEnorme, arrondi);
  if (!p) throw std::bad_alloc();
  octets = arrondi;
  ::madvise(p, arrondi, MADV_HUGEPAGE);  // advice only: without it, plain pages
  if (gardes > 0) std::memcpy(p, items, gardes);
  std::free(items);
  return p;
}

template class TCollection_Transactionnelle<Cardinal>;

bool TEnsemble_Transactionnel::Chercher(Cardinal val, int32_t& pos) const {
  return RechercheDichotomique(
      FItems, FCount, [val](Cardinal item) { return ComparerCardinaux(item, val); }, pos);
}

bool TEnsemble_Transactionnel::Add(Cardinal val) {
  int32_t pos;
  if (Chercher(val, pos)) return false;
  Insert(pos, val);
  return true;
}

bool TEnsemble_Transactionnel::Remove(Cardinal val) {
  int32_t pos;
  if (!Chercher(val, pos)) return false;
  Delete(pos);
  return true;
}

}  // namespace orvane
