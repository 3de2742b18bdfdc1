#include "tables/collection_transactionnelle.h"

#include "tables/recherche_dichotomique.h"

namespace orvane {

template class TCollection_Transactionnelle<Cardinal>;

bool TEnsemble_Transactionnel::Chercher(Cardinal val, int32_t& pos) const {
  return RechercheDichotomique(FItems, FCount, [val](Cardinal item) { return ComparerCardinaux(item, val); }, pos);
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
