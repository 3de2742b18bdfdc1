// The error texts that the formatters share: the stream errors, raised as
// EReadError and EWriteError by short reads and writes and as ERangeError by
// values outside their type's range.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SFluxErreurLecture, "Erreur de lecture du flux");
OV_TEXTE_RESSOURCE(SFluxErreurEcriture, "Erreur d'écriture dans le flux");
// A length that a 32-bit (%d = 2) or unsigned 32-bit (%d = 4) field cannot carry.
OV_TEXTE_RESSOURCE(SElementsTropGrands, "Les éléments de plus de %d Go ne sont pas gérés.");

}  // namespace orvane
