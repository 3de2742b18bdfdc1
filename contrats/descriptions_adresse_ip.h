// The type descriptions of the address types of the IP filtering lists
// (foundation/network/adresse_ip.h, parametre_securite.h), so that contracts
// carry them: an address travels as Addr, its array of 32-bit words, then
// Prefixe, a 32-bit integer; an entry as its kind (one byte), then its two
// addresses.
#pragma once

#include "foundation/network/adresse_ip.h"
#include "foundation/network/parametre_securite.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"

OV_DECRIRE_ENUMERATION(orvane::TypeParametreSecuriteClientServeur, "TypeParametreSecuriteClientServeur",
                       "ParametreSecurite_Erreur", "ParametreSecurite_Aucune", "ParametreSecurite_AdresseControlee",
                       "ParametreSecurite_AdressePrivilegiee", "ParametreSecurite_AdresseInterdite",
                       "ParametreSecurite_AdresseServeur", "ParametreSecurite_AdresseServeurHttp",
                       "ParametreSecurite_AdresseRelais", "ParametreSecurite_AdresseServiceWeb",
                       "ParametreSecurite_AdresseClient", "ParametreSecurite_AdresseClientEchangeData")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeAdresseIP, "TypeAdresseIP", OV_CHAMP(orvane::TypeAdresseIP, Addr),
                          OV_CHAMP(orvane::TypeAdresseIP, Prefixe))
OV_DECRIRE_ENREGISTREMENT(orvane::TypeIPBlackListage, "TypeIPBlackListage",
                          OV_CHAMP(orvane::TypeIPBlackListage, Genre), OV_CHAMP(orvane::TypeIPBlackListage, IPDebut),
                          OV_CHAMP(orvane::TypeIPBlackListage, IPFin))
