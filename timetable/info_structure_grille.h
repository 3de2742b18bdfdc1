// The summary of a served base's grid as the about-base dialog shows it
// (LignesInfoStructureGrille): two titled groups of rows, the days (first
// day, working days, cycle) and the cut of the day (sequences, their length,
// the step), from the TypeInfoParametresGrille that the server sends.
//
//   for (const TypeLigneStructureGrille& l : LignesInfoStructureGrille(info)) ...
//   // {"Nombre de séquences :", "10 séquences"}, {"Durée de la séquence :", "55 min"} …
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(STitreJoursStructure, "Jours");
OV_TEXTE_RESSOURCE(SPremierJourStructure, "Premier jour :");
OV_TEXTE_RESSOURCE(SJoursOuvresStructure, "Jours ouvrés :");
OV_TEXTE_RESSOURCE(SDefinitionCycleStructure, "Définition du cycle :");
OV_TEXTE_RESSOURCE(SCyclePersonnaliseStructure, "Cycle personnalisé de %d jours ouvrés");
OV_TEXTE_RESSOURCE(SCycleDUneSemaineStructure, "Cycle d'une semaine");
OV_TEXTE_RESSOURCE(STitreDecoupageStructure, "Découpage de la journée");
OV_TEXTE_RESSOURCE(SNombreSequencesStructure, "Nombre de séquences :");
OV_TEXTE_RESSOURCE(SSequencesStructure, "%d séquences");
OV_TEXTE_RESSOURCE(SDureeSequenceStructure, "Durée de la séquence :");
OV_TEXTE_RESSOURCE(SMinutesStructure, "%d min");
OV_TEXTE_RESSOURCE(SNombrePasStructure, "Découpage d'une séquence :");
OV_TEXTE_RESSOURCE(SAucunPasStructure, "Aucun");
OV_TEXTE_RESSOURCE(SPasStructure, "en %d");
OV_TEXTE_RESSOURCE(SDureePasStructure, "(Durée du pas horaire : %s)");

// A row: a title alone (Titre, no value), or a label and its value.
struct TypeLigneStructureGrille {
  QString Libelle;
  QString Valeur;
  bool Titre = false;
  friend bool operator==(const TypeLigneStructureGrille&, const TypeLigneStructureGrille&) = default;
};

// The rows in order: the days' title, first day, working days, cycle, the
// cut's title, sequences, sequence length, step.
std::vector<TypeLigneStructureGrille> LignesInfoStructureGrille(const TypeInfoParametresGrille& info);

}  // namespace orvane
