// The error texts that the descriptions of invocable services, their
// parameter serialisers and the two sides of a call share.
#pragma once

#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SSerialisateursIncompatibles, "Les types sérialisateurs de paramètres sont incompatibles.");
OV_TEXTE_RESSOURCE(SAccesRefuseOptionsSecurite,
                   "Accès refusé, les options de sécurité de communication n'ont pas les valeurs attendues.");
OV_TEXTE_RESSOURCE(SMethodeServiceInconnue, "Appel refusé : le service %s n'a pas de méthode de numéro %d.");
OV_TEXTE_RESSOURCE(SCouplageParametresInvalide,
                   "Appel refusé : un couplage de paramètres désigne un conteneur inexistant.");
OV_TEXTE_RESSOURCE(SMemoireInsuffisanteTableau, "Mémoire insuffisante");

}  // namespace orvane
