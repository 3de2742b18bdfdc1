// Why a server disconnects a client (TypeModeDeconnexionApplicatif): the
// mode that a disconnection exception carries and that the console gives
// when it disconnects a connected client. One byte on the wire, its
// ordinal; contracts name it as an external enumeration. The request to
// take a base out of service (TypeContexteDesactivation) carries it with
// the check of connected clients; contracts name it as an external record.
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

// The reason of a deactivation and whether the server first checks that no
// client is connected.
struct TypeContexteDesactivation {
  TypeModeDeconnexionApplicatif Motif = MDA_Aucun;
  bool VerifierClients = false;

  static TypeContexteDesactivation Create(TypeModeDeconnexionApplicatif motif, bool verifierClients) {
    return TypeContexteDesactivation{motif, verifierClients};
  }
  friend bool operator==(const TypeContexteDesactivation&, const TypeContexteDesactivation&) = default;
};
static_assert(sizeof(TypeContexteDesactivation) == 2);

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeModeDeconnexionApplicatif, "TypeModeDeconnexionApplicatif", "MDA_Aucun",
                       "MDA_Silencieux", "MDA_DeconnexionParAdministrateur", "MDA_Reserve3", "MDA_ArretFonctionServeur",
                       "MDA_AdresseIpInterditeACeTypeDeClient", "MDA_AdresseIpBlacklistee",
                       "MDA_DeconnexionParAdministrateurAvantRedemarrage")
OV_DECRIRE_ENREGISTREMENT(orvane::TypeContexteDesactivation, "TypeContexteDesactivation",
                          OV_CHAMP(orvane::TypeContexteDesactivation, Motif),
                          OV_CHAMP(orvane::TypeContexteDesactivation, VerifierClients))
