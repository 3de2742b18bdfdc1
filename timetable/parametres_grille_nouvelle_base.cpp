#include "timetable/parametres_grille_nouvelle_base.h"

namespace orvane {

TypeDefautsGrilleSelonPays DefautsGrilleSelonPays(TypePaysDistribution pays, TypeProduitOrvane produit) {
  TypeDefautsGrilleSelonPays d;
  switch (pays) {
    case FRANCE:
      if (produit == POV_BRELCAMPRIM) {
        d.SequencesParJourDef = 8;
        d.PlacesParSequenceDef = 12;
      }
      break;
    case ITALIE: d.PlacesParSequenceDef = 1; break;
    case ALLEMAGNE:
      d.PlacesParSequenceDef = 4;
      d.SequencesParJourDef = 8;
      break;
    default: break;
  }
  return d;
}

void InitSelonPays(TypeParametresGrilleNouvelleBase& parametres, TypePaysDistribution pays, TypeProduitOrvane produit) {
  parametres = TypeParametresGrilleNouvelleBase{};
  const TypeDefautsGrilleSelonPays d = DefautsGrilleSelonPays(pays, produit);
  parametres.SequencesParJour = d.SequencesParJourDef;
  parametres.PlacesParSequence = d.PlacesParSequenceDef;
  parametres.DureeSequence = 1.0 / 24;
  parametres.PremierJourSemaine = 2;
  const bool primaire = produit == POV_BRELCAMPRIM;
  const uint32_t jours = primaire ? 5 : 6;
  parametres.GrillesVelmoEnCycle = d.TravailEnCyclePossible ? TypeModeGrillesVelmo::TMG_CycleSansFeries
                                                            : TypeModeGrillesVelmo::TMG_CycleHebdomadaire;
  parametres.NbJoursOuvresParcycle = jours;
  parametres.SeuilFeriesAMasquer = 1;
  for (uint32_t i = 0; i < jours; ++i) parametres.JoursOuvres.Jours[i] = !(primaire && i == 2);
}

}  // namespace orvane
