/*
 * Turns the grid parameters sent by the server into label and value rows for display, choosing the
 * wording for the cycle and the step and formatting the rest.
 */
#include "timetable/info_structure_grille.h"

#include "foundation/base/format.h"
#include "foundation/values/durees.h"

namespace orvane {

std::vector<TypeLigneStructureGrille> LignesInfoStructureGrille(const TypeInfoParametresGrille& info) {
  // A weekly grid has the one-week cycle, whatever its count of cycle days.
  const QString cycle = info.GrillesVelmoEnCycle == TypeModeGrillesVelmo::TMG_CycleHebdomadaire
                            ? SCycleDUneSemaineStructure.Charger()
                            : Format(SCyclePersonnaliseStructure, {int64_t{info.NbJoursOuvresParCycle}});
  // One place per sequence means no cut: the last row then starts with "Aucun", while 4 places
  // give "en 4". The step's duration follows in both cases.
  const QString pas = info.PlacesParSequence == 1 ? SAucunPasStructure.Charger()
                                                  : Format(SPasStructure, {int64_t{info.PlacesParSequence}});
  // The third field marks a title, whose value stays empty; 1440 is the number of minutes in a
  // day, matching the "%d min" text.
  return {
      {STitreJoursStructure.Charger(), {}, true},
      {SPremierJourStructure.Charger(), info.PremierJourSemaine},
      {SJoursOuvresStructure.Charger(), info.JoursOuvres},
      {SDefinitionCycleStructure.Charger(), cycle},
      {STitreDecoupageStructure.Charger(), {}, true},
      {SNombreSequencesStructure.Charger(), Format(SSequencesStructure, {int64_t{info.SequencesParJour}})},
      {SDureeSequenceStructure.Charger(), Format(SMinutesStructure, {DureeEnNombreDUnites(info.DureeSequence, 1440)})},
      {SNombrePasStructure.Charger(), pas + u' ' + Format(SDureePasStructure, {info.StrDureePasHoraire})},
  };
}

}  // namespace orvane
