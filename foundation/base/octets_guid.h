// The 16-byte form of a TGUID (TGUID::ToBytes, TGUID::FromBytes) written and
// read where the caller has it, without making an array: a header being
// assembled, a body received.
//
//   char entete[28];
//   EcrireOctetsGuid(guid, entete);   // entete[0..15]: the bytes of guid.ToBytes()
//   const TGUID lu = LireOctetsGuid(corps.constData() + position);
#pragma once

#include "foundation/base/guid.h"

namespace orvane {

// Writes TGUID::TailleOctets bytes at sortie.
void EcrireOctetsGuid(const TGUID& guid, void* sortie);

// The GUID of the TGUID::TailleOctets bytes at entree (any alignment).
TGUID LireOctetsGuid(const void* entree);

}  // namespace orvane
