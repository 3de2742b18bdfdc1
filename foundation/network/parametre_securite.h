// The kinds of an entry of the client-server security settings: which role
// an address or a range of addresses plays for the data server (controlled,
// privileged, forbidden, one of the server's own addresses, ...). The IP
// filtering lists store it with each range; the ordinals are part of the
// stored form and never change.
#pragma once

#include <cstdint>

namespace orvane {

enum TypeParametreSecuriteClientServeur : uint8_t {
  ParametreSecurite_Erreur = 0,
  ParametreSecurite_Aucune = 1,
  ParametreSecurite_AdresseControlee = 2,
  ParametreSecurite_AdressePrivilegiee = 3,
  ParametreSecurite_AdresseInterdite = 4,
  ParametreSecurite_AdresseServeur = 5,
  ParametreSecurite_AdresseServeurHttp = 6,
  ParametreSecurite_AdresseRelais = 7,
  ParametreSecurite_AdresseServiceWeb = 8,
  ParametreSecurite_AdresseClient = 9,
  ParametreSecurite_AdresseClientEchangeData = 10,
};

}  // namespace orvane
