// The type descriptions of the identity's enumerations, for the contracts
// and option records that hold products, kinds of application and
// distribution countries, and for the texts that name them (discovery
// answers). Versions are described with the values
// (serialisation/typeinfo/declarations_valeurs.h).
#pragma once

#include "foundation/services_application/information_application.h"
#include "serialisation/typeinfo/infos_type.h"

OV_DECRIRE_ENUMERATION(orvane::TypeProduitOrvane, "TypeProduitOrvane", "POV_NONASSIGNE", "POV_TREMLINE", "POV_VELMO",
                       "POV_BRELCAM", "POV_SORVIK", "POV_BASEUTILISATEUR", "POV_CSTEST", "POV_PRODUIT7", "POV_OUTIL",
                       "POV_CONSOLEHEBSORVIK", "POV_CONSOLEHEBBRELCAM", "POV_BRELCAMPRIM", "POV_CONSOLEHEBBRELCAMPRIM",
                       "POV_CONNECTEURSAVBASECLIENT", "POV_ANONYMISATEUR", "POV_INSTALLATEUROV", "POV_CONSOLEHEBVELMO")
OV_DECRIRE_ENUMERATION(orvane::TypePaysDistribution, "TypePaysDistribution", "FRANCE", "ITALIE", "BELGIQUE", "SUISSE",
                       "PAYSBAS", "ALLEMAGNE", "ANGLETERRE", "MAROC", "CANADA", "USA")
OV_DECRIRE_ENUMERATION(orvane::TypeGenreApplicationOrvane, "TypeGenreApplicationOrvane", "GAI_Monoposte", "GAI_Client",
                       "GAI_ServeurDonnees", "GAI_Relais", "GAI_ServeurHttp", "GAI_Controleur", "GAI_ServiceWeb",
                       "GAI_AdminServeurDonnees", "GAI_AdminRelais", "GAI_AdminServeurHttp", "GAI_AdminControleur",
                       "GAI_AdminServiceWeb", "GAI_Dalvet", "GAI_Indefini", "GAI_Surveillant",
                       "GAI_AdminClientEchangeData", "GAI_ClientEchangeData")
