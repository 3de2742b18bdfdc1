/*
 * Turns the command line into the record of one remote server in two stages: a missing parameter
 * ends with the cleared record, while an unusable port raises.
 */
#include "console/distance/infos_administration_a_distance.h"

#include "foundation/base/exceptions.h"
#include "foundation/network/ports_tcp.h"
#include "foundation/values/ligne_de_commande.h"

namespace orvane {

TypeInfosAdministrationADistance LireInfosAdministrationADistance() {
  TypeInfosAdministrationADistance infos;
  QString adresse;
  QString port;
  if (!TLigneDeCommande::ParametrePresent(kCommutateurAdminDistance) ||
      !TLigneDeCommande::ValeurParam(kParametreAdresseServeur, adresse) ||
      !TLigneDeCommande::ValeurParam(kParametrePortServeur, port) || adresse.isEmpty())
    return infos;
  bool entier = false;
  const qlonglong numero = port.toLongLong(&entier, 10);
  // The range is tested on the 64-bit number, before the cast to 16 bits, which would turn 65537
  // into port 1.
  if (!entier || numero < 1 || numero > 65535) throw Exception(SPortInvalideTexte, {port});
  infos.Active_MonoServeur = true;
  infos.AdresseServeur = adresse;
  infos.PortServeur = static_cast<uint16_t>(numero);
  return infos;
}

}  // namespace orvane
