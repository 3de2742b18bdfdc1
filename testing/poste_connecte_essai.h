// A workstation as the security service sends it, for the tests of the
// table of connected workstations and of the security control panel:
//
//   const TypeIPPosteConnecte p = test::PosteConnecte(u"10.0.0.1", u"PC1", true, 2);   // suspended twice
//
// Thread-safe as any value.
#pragma once

#include "contrats/securite_serveur_tcp_contrat.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane::test {

inline TypeIPPosteConnecte PosteConnecte(const char16_t* ip, const char16_t* machine, bool suspendu = false,
                                         uint32_t suspensions = 0, uint32_t points = 0, int64_t tick = 0) {
  TypeIPPosteConnecte p;
  p.IP = TypeAdresseIP::FromString(QStringView(ip));
  p.IdentifiantMachine = QString::fromUtf16(machine);
  p.EnBlackListe = suspendu;
  p.NombreSuspension = suspensions;
  p.PointBlackList = points;
  p.TickcountDernierEvenement = tick;
  return p;
}

}  // namespace orvane::test
