// The grid of a new base filled with the defaults of the distribution
// country and the product (InitSelonPays): Monday first, one-hour sequences,
// the country's number of sequences a day and of places a sequence
// (TypeParametresSelonPays), six working days in a one-week cycle (five,
// Wednesday off, for the primary product).
//
//   TypeParametresGrilleNouvelleBase p{};
//   InitSelonPays(p, FRANCE, POV_VELMO);   // 10 sequences cut in 2 places
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/services_application/information_application.h"

namespace orvane {

// Replaces the whole record.
void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays, TypeProduitOrvane produit);

}  // namespace orvane
