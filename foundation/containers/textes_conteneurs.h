// The error texts of the system's own containers (lists, sets and their
// comparers). They are resource texts, loaded when an error is raised.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurVerificationEtendue, "Erreur de vérification d'étendue");
OV_TEXTE_RESSOURCE(SInitialisationManquante, "Initialisation manquante");
OV_TEXTE_RESSOURCE(SReaffectationDoubleNonAutorisee, "Réaffectation double non autorisée");
OV_TEXTE_RESSOURCE(SArgumentNonValide, "Argument non valide");

}  // namespace orvane
