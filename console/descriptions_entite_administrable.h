// The type descriptions of what the subscribers of an administered-server
// model and of the set of servers receive (abonnes_entite_administrable.contrat,
// gestion_serveurs_administres.contrat): the model and the entity, passed
// by reference, and an enciphered login.
#pragma once

#include "communication/octets_canal.h"
#include "console/gestion_serveur_administre.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "serialisation/typeinfo/infos_type.h"

#include <cstddef>
#include <cstdint>

OV_DECRIRE_CLASSE(orvane::TGestionServeurAdministre, "TGestionServeurAdministre")
OV_DECRIRE_CLASSE(orvane::TEntiteAdministrable, "TEntiteAdministrable")

namespace orvane {

// The comparison mode travels as the 32 bits of its TCompareOptions.
static_assert(sizeof(TCompareOptions) == sizeof(uint32_t));

}  // namespace orvane

template <>
struct orvane::TDescriptionType<orvane::TypeLoginChiffre> {
  static constexpr ::orvane::TInfosChamp Champs[] = {
      {"FValeurChiffree", static_cast<int32_t>(offsetof(::orvane::TypeLoginChiffre, FValeurChiffree)),
       ::orvane::InfosTypeDe<QByteArray>()},
      {"FModeComparaison", static_cast<int32_t>(offsetof(::orvane::TypeLoginChiffre, FModeComparaison)),
       ::orvane::InfosTypeDe<uint32_t>()},
  };
  static constexpr ::orvane::TInfosType Infos =
      ::orvane::DecrireEnregistrement<::orvane::TypeLoginChiffre>("TypeLoginChiffre", Champs);
};
