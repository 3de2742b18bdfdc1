// The static arrays that the product family's base-file contract names:
// the working days of a timetable grid (position 0 is the first day of the
// week) and the counts of a base by kind of data.
#pragma once

#include "serialisation/typeinfo/tableaux_statiques.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

struct TypeJoursOuvres {
  std::array<bool, 7> Jours{};
  friend bool operator==(const TypeJoursOuvres&, const TypeJoursOuvres&) = default;
};

// The kinds of data counted in a base, in the order of the counts.
enum TypeDonneeQuantitativeBaseKel : uint8_t {
  DQ_Matieres,
  DQ_Professeurs,
  DQ_Classes,
  DQ_Parties,
  DQ_Groupes,
  DQ_Eleves,
  DQ_ElevesArchives,
  DQ_Salles,
  DQ_Cours,
  DQ_CoursPlaces,
  DQ_CoursNonPlaces,
  DQ_CoursEnEchec,
  DQ_MEFs,
  DQ_AbsencesProfesseurs,
  DQ_AbsencesClasses,
  DQ_ConseilsDeClasse,
  DQ_Rencontres,
  DQ_Amenagements,
  DQ_Devoirs,
  DQ_QCM,
  DQ_Corriges,
  DQ_Notes,
  DQ_Evaluations,
  DQ_Validations,
  DQ_Appreciations,
  DQ_CahiersDeTextes,
  DQ_DocumentsJoints,
  DQ_Absences,
  DQ_Retards,
  DQ_Suivis,
  DQ_Punitions,
  DQ_Sanctions,
  DQ_Orientations,
  DQ_Stages,
  DQ_Alerte,
  DQ_AlerteExercice,
};
inline constexpr int32_t kNombreDonneesQuantitativesBaseKel = DQ_AlerteExercice + 1;

struct TypeTableauDonneesQuantitativesBaseKel {
  std::array<int32_t, kNombreDonneesQuantitativesBaseKel> Valeurs{};
  friend bool operator==(const TypeTableauDonneesQuantitativesBaseKel&,
                         const TypeTableauDonneesQuantitativesBaseKel&) = default;
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeDonneeQuantitativeBaseKel, "TypeDonneeQuantitativeBaseKel", "DQ_Matieres",
                       "DQ_Professeurs", "DQ_Classes", "DQ_Parties", "DQ_Groupes", "DQ_Eleves", "DQ_ElevesArchives",
                       "DQ_Salles", "DQ_Cours", "DQ_CoursPlaces", "DQ_CoursNonPlaces", "DQ_CoursEnEchec", "DQ_MEFs",
                       "DQ_AbsencesProfesseurs", "DQ_AbsencesClasses", "DQ_ConseilsDeClasse", "DQ_Rencontres",
                       "DQ_Amenagements", "DQ_Devoirs", "DQ_QCM", "DQ_Corriges", "DQ_Notes", "DQ_Evaluations",
                       "DQ_Validations", "DQ_Appreciations", "DQ_CahiersDeTextes", "DQ_DocumentsJoints", "DQ_Absences",
                       "DQ_Retards", "DQ_Suivis", "DQ_Punitions", "DQ_Sanctions", "DQ_Orientations", "DQ_Stages",
                       "DQ_Alerte", "DQ_AlerteExercice")
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeJoursOuvres, "TypeJoursOuvres", bool, nullptr, 1)
OV_DECRIRE_TABLEAU_STATIQUE(orvane::TypeTableauDonneesQuantitativesBaseKel, "TypeTableauDonneesQuantitativesBaseKel",
                            int32_t, orvane::InfosTypeDe<orvane::TypeDonneeQuantitativeBaseKel>(), 1)
