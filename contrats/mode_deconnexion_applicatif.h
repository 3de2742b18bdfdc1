// Why a server disconnects a client (TypeModeDeconnexionApplicatif): the
// mode that a disconnection exception carries and that the console gives
// when it disconnects a connected client. One byte on the wire, its
// ordinal; contracts name it as an external enumeration.
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>

namespace orvane {

// Value 3 is not used; its place is kept so that the ordinals stay those of the peers.
enum TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_Silencieux = 1,
  MDA_DeconnexionParAdministrateur = 2,
  MDA_Reserve3 = 3,
  MDA_ArretFonctionServeur = 4,
  MDA_AdresseIpInterditeACeTypeDeClient = 5,
  MDA_AdresseIpBlacklistee = 6,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 7,
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeModeDeconnexionApplicatif, "TypeModeDeconnexionApplicatif", "MDA_Aucun",
                       "MDA_Silencieux", "MDA_DeconnexionParAdministrateur", "MDA_Reserve3",
                       "MDA_ArretFonctionServeur", "MDA_AdresseIpInterditeACeTypeDeClient", "MDA_AdresseIpBlacklistee",
                       "MDA_DeconnexionParAdministrateurAvantRedemarrage")
