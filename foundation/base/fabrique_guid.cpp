/*
 * Builds a GUID from random bytes of the platform and stamps the version and variant bits on them;
 * the text form goes through the same path.
 */
#include "foundation/base/fabrique_guid.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "platform/systeme/aleatoire.h"

#include <cerrno>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecCreationGuid, "Erreur interne (CoCreateGuid, 0x%0:.8x) : %1:s");

TGUID TOvFactoryGUID::NouveauGUID() {
  uint8_t o[TGUID::TailleOctets];
  if (!plateforme::OctetsAleatoires(o, sizeof o)) {
    // Saved first, because TexteSysteme and the formatting may change errno.
    const int code = errno;
    throw Exception(SEchecCreationGuid, {code, TexteSysteme(code)});
  }
  // The low nibble stays random: 0xA7 becomes 0x47.
  o[7] = static_cast<uint8_t>((o[7] & 0x0F) | 0x40);  // version 4, in the high nibble of D3
  // The low six bits stay random: 0xFF becomes 0xBF.
  o[8] = static_cast<uint8_t>((o[8] & 0x3F) | 0x80);  // variant 10xx
  return TGUID::FromBytes(QByteArray(reinterpret_cast<const char*>(o), sizeof o));
}

QString TOvFactoryGUID::CreateGUID() { return NouveauGUID().ToString(); }

}  // namespace orvane
