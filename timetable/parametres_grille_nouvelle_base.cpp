/*
 * Fills the grid record of a new base from the defaults of its country and product. The counts of
 * sequences and places and the cycle mode come from TypeParametresSelonPays, while the number of
 * working days depends on the product alone.
 */
#include "timetable/parametres_grille_nouvelle_base.h"

#include "timetable/parametres_selon_pays.h"

namespace orvane {

void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays, TypeProduitOrvane produit) {
  parametres = TypeParametresGrilleNouvelleBase{};
  TypeParametresSelonPays defauts;
  InitialiserParametresSelonPays(defauts, pays, produit);
  parametres.SequencesParJour = defauts.SequencesParJourDef;
  parametres.PlacesParSequence = defauts.PlacesParSequenceDef;
  // The duration is a fraction of a day; the 1.0 matters, since the integer division 1 / 24 would
  // give 0.
  parametres.DureeSequence = 1.0 / 24;
  parametres.PremierJourSemaine = 2;
  const bool primaire = produit == POV_BRELCAMPRIM;
  const uint32_t jours = primaire ? 5 : 6;
  parametres.GrillesVelmoEnCycle = defauts.TravailEnCyclePossible ? TypeModeGrillesVelmo::TMG_CycleSansFeries
                                                                  : TypeModeGrillesVelmo::TMG_CycleHebdomadaire;
  parametres.NbJoursOuvresParcycle = jours;
  parametres.SeuilFeriesAMasquer = 1;
  // Wednesday stays off for the primary product.
  for (uint32_t i = 0; i < jours; ++i) parametres.JoursOuvres.Jours[i] = !(primaire && i == 2);
}

}  // namespace orvane
