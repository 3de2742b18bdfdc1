// The type descriptions of what the subscribers of an administered-server
// model and of the set of servers receive (abonnes_entite_administrable.contrat,
// gestion_serveurs_administres.contrat): the model and the entity, passed
// by reference, and an enciphered login.
#pragma once

#include "communication/canaux/octets_canal.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "contrats/descriptions_login_mot_de_passe.h"
#include "serialisation/typeinfo/infos_type.h"

OV_DECRIRE_CLASSE(orvane::TGestionServeurAdministre, "TGestionServeurAdministre")
OV_DECRIRE_CLASSE(orvane::TEntiteAdministrable, "TEntiteAdministrable")
