// The defaults of a new base's timetable grid for a distribution country
// and a product (InitSelonPays): Monday first, one-hour sequences, the
// country's number of sequences a day and of places a sequence, six
// working days in a one-week cycle (five, Wednesday off, for the primary
// product).
//
//   TypeParametresGrilleNouvelleBase p{};
//   InitSelonPays(p, FRANCE, POV_VELMO);   // 10 sequences cut in 2 places
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/services_application/information_application.h"

#include <cstdint>

namespace orvane {

// Of the country's defaults, what the grid of a new base takes.
struct TypeDefautsGrilleSelonPays {
  uint32_t PlacesParSequenceDef = 2;
  uint32_t SequencesParJourDef = 10;
  bool TravailEnCyclePossible = false;
};
TypeDefautsGrilleSelonPays DefautsGrilleSelonPays(TypePaysDistribution pays, TypeProduitOrvane produit);

// Replaces the whole record.
void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays, TypeProduitOrvane produit);

}  // namespace orvane
