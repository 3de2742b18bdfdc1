// The type descriptions of the identity's enumerations, for the option
// records that hold sets of products and of distribution countries.
#pragma once

#include "foundation/services_application/information_application.h"
#include "serialisation/typeinfo/infos_type.h"

OV_DECRIRE_ENUMERATION(orvane::TypeProduitOrvane, "TypeProduitOrvane", "POV_NONASSIGNE", "POV_TREMLINE", "POV_VELMO",
                       "POV_BRELCAM", "POV_SORVIK", "POV_BASEUTILISATEUR", "POV_CSTEST", "POV_PRODUIT7", "POV_OUTIL",
                       "POV_CONSOLEHEBSORVIK", "POV_CONSOLEHEBBRELCAM", "POV_BRELCAMPRIM", "POV_CONSOLEHEBBRELCAMPRIM",
                       "POV_CONNECTEURSAVBASECLIENT", "POV_ANONYMISATEUR", "POV_INSTALLATEUROV", "POV_CONSOLEHEBVELMO")
OV_DECRIRE_ENUMERATION(orvane::TypePaysDistribution, "TypePaysDistribution", "FRANCE", "ITALIE", "BELGIQUE", "SUISSE",
                       "PAYSBAS", "ALLEMAGNE", "ANGLETERRE", "MAROC", "CANADA", "USA")
