// The type descriptions of the address types of the IP filtering lists
// (foundation/network/adresse_ip.h, parametre_securite.h), so that contracts
// carry them: an address travels as Addr, its array of 32-bit words, then
// Prefixe, a 32-bit integer; an entry as its kind (one byte), then its two
// addresses. An address read from a peer is refused unless coherent
// (TypeAdresseIP::EstCoherente): a prefix length beyond its family's bits
// fails the call with EReadError "Erreur de lecture du flux" and is never
// shown.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/network/adresse_ip.h"
#include "foundation/network/parametre_securite.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/typeinfo/declarations_valeurs.h"
#include "serialisation/typeinfo/infos_type.h"

namespace orvane {

// The check of an address read from a peer (TInfosType::verifierLu): one
// that is not coherent is emptied, then refused.
inline void VerifierAdresseIPLue(void* valeur) {
  auto& adresse = *static_cast<TypeAdresseIP*>(valeur);
  if (adresse.EstCoherente()) return;
  adresse = TypeAdresseIP();
  throw EReadError(SFluxErreurLecture);
}

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeParametreSecuriteClientServeur, "TypeParametreSecuriteClientServeur",
                       "ParametreSecurite_Erreur", "ParametreSecurite_Aucune", "ParametreSecurite_AdresseControlee",
                       "ParametreSecurite_AdressePrivilegiee", "ParametreSecurite_AdresseInterdite",
                       "ParametreSecurite_AdresseServeur", "ParametreSecurite_AdresseServeurHttp",
                       "ParametreSecurite_AdresseRelais", "ParametreSecurite_AdresseServiceWeb",
                       "ParametreSecurite_AdresseClient", "ParametreSecurite_AdresseClientEchangeData")
OV_DECRIRE_ENREGISTREMENT_VERIFIE(orvane::TypeAdresseIP, "TypeAdresseIP", &orvane::VerifierAdresseIPLue,
                                  OV_CHAMP(orvane::TypeAdresseIP, Addr), OV_CHAMP(orvane::TypeAdresseIP, Prefixe))
OV_DECRIRE_ENREGISTREMENT(orvane::TypeIPBlackListage, "TypeIPBlackListage", OV_CHAMP(orvane::TypeIPBlackListage, Genre),
                          OV_CHAMP(orvane::TypeIPBlackListage, IPDebut), OV_CHAMP(orvane::TypeIPBlackListage, IPFin))
