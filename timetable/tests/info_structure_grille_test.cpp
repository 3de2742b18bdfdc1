/*
 * Checks the summary of a grid's structure, a list of label and value rows under two headings,
 * built by LignesInfoStructureGrille from one filled record. The cases vary the cycle's mode, the
 * step and the duration; the other rows must come out the same each time, in the same order.
 */
#include "timetable/info_structure_grille.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

using LStructureGrille = TypeLigneStructureGrille;

TEST(InfoStructureGrille, LignesDuResume) {
  // The weekly case carries 12 days to show that the number is left out of its text, while both
  // custom modes print it in the same words, with or without holidays. A step of 1 reads "Aucun"
  // instead of "en 1".
  const struct {
    const char* nom;
    TypeModeGrillesVelmo mode;
    uint32_t joursCycle;
    uint32_t places;
    double minutes;
    QString cycle;
    QString pas;
    QString duree;
  } cas[] = {
      {"hebdomadaire", TypeModeGrillesVelmo::TMG_CycleHebdomadaire, 12, 2, 55, u"Cycle d'une semaine"_qs,
       u"en 2 (Durée du pas horaire : 0h27)"_qs, u"55 min"_qs},
      {"avec fériés", TypeModeGrillesVelmo::TMG_CycleAvecferies, 12, 1, 60, u"Cycle personnalisé de 12 jours ouvrés"_qs,
       u"Aucun (Durée du pas horaire : 0h27)"_qs, u"60 min"_qs},
      {"sans fériés", TypeModeGrillesVelmo::TMG_CycleSansFeries, 10, 12, 59.6,
       u"Cycle personnalisé de 10 jours ouvrés"_qs, u"en 12 (Durée du pas horaire : 0h27)"_qs, u"60 min"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    TypeInfoParametresGrille info{};
    info.JoursOuvres = u"lundi, mardi, jeudi, vendredi"_qs;
    info.PremierJourSemaine = u"lundi"_qs;
    info.SequencesParJour = 10;
    info.PlacesParSequence = c.places;
    // The record holds a fraction of a day, the row whole minutes: 59.6 is shown as "60 min".
    info.DureeSequence = c.minutes / 1440;
    info.GrillesVelmoEnCycle = c.mode;
    info.NbJoursOuvresParCycle = c.joursCycle;
    // Printed as given, not worked out from the duration and the step: all three cases show 0h27.
    info.StrDureePasHoraire = u"0h27"_qs;
    EXPECT_EQ(LignesInfoStructureGrille(info), (std::vector<LStructureGrille>{
                                                   {u"Jours"_qs, {}, true},
                                                   {u"Premier jour :"_qs, u"lundi"_qs},
                                                   {u"Jours ouvrés :"_qs, u"lundi, mardi, jeudi, vendredi"_qs},
                                                   {u"Définition du cycle :"_qs, c.cycle},
                                                   {u"Découpage de la journée"_qs, {}, true},
                                                   {u"Nombre de séquences :"_qs, u"10 séquences"_qs},
                                                   {u"Durée de la séquence :"_qs, c.duree},
                                                   {u"Découpage d'une séquence :"_qs, c.pas},
                                               }));
  }
}

}  // namespace
}  // namespace orvane
