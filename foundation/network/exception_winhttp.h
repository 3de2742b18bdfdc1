// EExceptionWinhttp: the failure of the HTTP client and of what splits and
// builds its URLs. It carries the error code (a system or HTTP-client code)
// and a message naming the failing operation and giving the code's text.
//
//   throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_URL, u"WinHttpCrackUrl"_qs);
//   // "Échec de la requête http (WinHttpCrackUrl - 0x00002EE5)\r\nL'URL n'est pas valide"
//
// Stateless and thread-safe.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecRequeteHttp, "Échec de la requête http");
OV_TEXTE_RESSOURCE(SEnteteHttpInvalide, "Entête HTTP invalide.");
OV_TEXTE_RESSOURCE(SAucunProxyLocalise, "Auncun proxy n'a pu être localisé pour l'URL spécifiée.");
OV_TEXTE_RESSOURCE(SCertificatClientSansCle,
                   "Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.");
OV_TEXTE_RESSOURCE(SCertificatClientSansPrivileges,
                   "L'application n'a pas les privilèges requis pour accéder à la clé privée associée au "
                   "certificat client.");
OV_TEXTE_RESSOURCE(SErreurNonPrecisee, "Erreur non précisée.");
// The HTTP client's own texts for the URL errors.
OV_TEXTE_RESSOURCE(SUrlNonValide, "L'URL n'est pas valide");
OV_TEXTE_RESSOURCE(SSchemaUrlNonReconnu, "Le protocole de l'URL n'est pas reconnu");

// Codes of the HTTP client.
inline constexpr uint32_t ERROR_WINHTTP_INVALID_URL = 12005;
inline constexpr uint32_t ERROR_WINHTTP_UNRECOGNIZED_SCHEME = 12006;

// "Échec de la requête http", then, for a code other than 0, " (", the
// complement and " - " when one is given, "0x" and 8 upper-case digits, ")",
// CR LF and the code's text; for code 0, the complement within " (" and ")".
QString TexteErreurWinhttp(uint32_t code, const QString& complement = QString());

class EExceptionWinhttp : public Exception {
 public:
  explicit EExceptionWinhttp(uint32_t code, const QString& complement = QString())
      : Exception(TexteErreurWinhttp(code, complement)), FCode(code) {}

  uint32_t Code() const { return FCode; }
  const char* ClassName() const noexcept override { return "EExceptionWinhttp"; }
  [[noreturn]] void Relever() const override { throw *this; }

 private:
  uint32_t FCode;
};

}  // namespace orvane
