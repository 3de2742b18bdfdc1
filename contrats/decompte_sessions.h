// The client sessions of a server counted by kind of client application
// (TypeDecompteSessions): what a session manager answers, and what a server
// that refuses to stop tells of its connected clients. Contracts name it as
// an external record.
#pragma once

#include "serialisation/typeinfo/infos_type.h"

#include <cstdint>

namespace orvane {

struct TypeDecompteSessions {
  int32_t NbClientsLourd = 0;
  int32_t NbServeursHttp = 0;
  int32_t NbServicesWeb = 0;
  int32_t NbClientsEchangeData = 0;
  int32_t NbRelais = 0;
  int32_t NbServeurs = 0;
  friend bool operator==(const TypeDecompteSessions&, const TypeDecompteSessions&) = default;
};

}  // namespace orvane

OV_DECRIRE_ENREGISTREMENT(orvane::TypeDecompteSessions, "TypeDecompteSessions",
                          OV_CHAMP(orvane::TypeDecompteSessions, NbClientsLourd),
                          OV_CHAMP(orvane::TypeDecompteSessions, NbServeursHttp),
                          OV_CHAMP(orvane::TypeDecompteSessions, NbServicesWeb),
                          OV_CHAMP(orvane::TypeDecompteSessions, NbClientsEchangeData),
                          OV_CHAMP(orvane::TypeDecompteSessions, NbRelais),
                          OV_CHAMP(orvane::TypeDecompteSessions, NbServeurs))
