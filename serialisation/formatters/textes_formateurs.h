// The error texts that the formatters share: the stream errors, raised as
// EReadError and EWriteError by short reads and writes and as ERangeError by
// values outside their type's range.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SFluxErreurLecture, "Erreur de lecture du flux");
OV_TEXTE_RESSOURCE(SFluxErreurEcriture, "Erreur d'écriture dans le flux");

}  // namespace orvane
