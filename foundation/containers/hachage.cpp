/*
 * Throws the hash table's errors out of line, so the header's templates need only the [[noreturn]]
 * declarations, not the exception types.
 */
#include "foundation/containers/hachage.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/textes_conteneurs.h"

namespace orvane::detail_hachage {
namespace {

OV_TEXTE_RESSOURCE(SArgumentHorsLimites, "Argument hors limites");
OV_TEXTE_RESSOURCE(SMemoireInsuffisante, "Mémoire insuffisante");

}  // namespace

void LeverInitialisationManquante() { throw EListError(SInitialisationManquante); }

void LeverArgumentHorsLimites() { throw EArgumentOutOfRangeException(SArgumentHorsLimites); }

// Doubling 2^30 buckets asks for 2^31, above INT32_MAX, and ends here before the table changes.
void LeverMemoireInsuffisante() { throw EOutOfMemory(SMemoireInsuffisante); }

}  // namespace orvane::detail_hachage
