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
#include "platform/dossiers/requetes_curl.h"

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
// The HTTP client's own texts of the codes it reports.
OV_TEXTE_RESSOURCE(SUrlNonValide, "L'URL n'est pas valide");
OV_TEXTE_RESSOURCE(SSchemaUrlNonReconnu, "Le protocole de l'URL n'est pas reconnu");
OV_TEXTE_RESSOURCE(SDelaiHttpExpire, "Le délai d'attente de l'opération a expiré");
OV_TEXTE_RESSOURCE(SErreurInterneHttp, "Une erreur interne s'est produite");
OV_TEXTE_RESSOURCE(SNomServeurNonResolu, "Le nom ou l'adresse du serveur n'a pas pu être résolu");
OV_TEXTE_RESSOURCE(SOperationHttpAnnulee, "L'opération a été annulée");
OV_TEXTE_RESSOURCE(SEtatHandleHttpIncorrect,
                   "L'opération demandée ne peut pas être effectuée dans l'état actuel du handle");
OV_TEXTE_RESSOURCE(SConnexionServeurImpossible, "Impossible d'établir une connexion avec le serveur");
OV_TEXTE_RESSOURCE(SConnexionServeurInterrompue, "La connexion avec le serveur a été interrompue anormalement");
OV_TEXTE_RESSOURCE(SRequeteARenvoyer, "La requête HTTP doit être renvoyée");
OV_TEXTE_RESSOURCE(SCertificatServeurDateInvalide, "Le certificat du serveur a expiré ou n'est pas encore valide");
OV_TEXTE_RESSOURCE(SCertificatServeurNomInvalide, "Le nom du serveur ne correspond pas à son certificat");
OV_TEXTE_RESSOURCE(SCertificatClientNecessaire, "Le serveur demande un certificat client");
OV_TEXTE_RESSOURCE(SCertificatServeurAutoriteInvalide,
                   "Le certificat du serveur a été émis par une autorité qui n'est pas approuvée");
OV_TEXTE_RESSOURCE(SEnteteHttpIntrouvable, "L'entête HTTP demandé est introuvable");
OV_TEXTE_RESSOURCE(SReponseServeurInvalide, "La réponse du serveur n'est pas valide");
OV_TEXTE_RESSOURCE(SRedirectionEchouee, "La redirection a échoué");
OV_TEXTE_RESSOURCE(SErreurSecuriteHttp, "Une erreur de sécurité s'est produite");
OV_TEXTE_RESSOURCE(SReponseTropLongue, "La réponse du serveur dépasse la taille permise");

// Codes of the HTTP client (platform/dossiers/requetes_curl.h).
using plateforme::ERROR_WINHTTP_CANNOT_CONNECT;
using plateforme::ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED;
using plateforme::ERROR_WINHTTP_CONNECTION_ERROR;
using plateforme::ERROR_WINHTTP_HEADER_NOT_FOUND;
using plateforme::ERROR_WINHTTP_INCORRECT_HANDLE_STATE;
using plateforme::ERROR_WINHTTP_INTERNAL_ERROR;
using plateforme::ERROR_WINHTTP_INVALID_HEADER;
using plateforme::ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
using plateforme::ERROR_WINHTTP_INVALID_URL;
using plateforme::ERROR_WINHTTP_NAME_NOT_RESOLVED;
using plateforme::ERROR_WINHTTP_OPERATION_CANCELLED;
using plateforme::ERROR_WINHTTP_REDIRECT_FAILED;
using plateforme::ERROR_WINHTTP_RESEND_REQUEST;
using plateforme::ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW;
using plateforme::ERROR_WINHTTP_SECURE_CERT_CN_INVALID;
using plateforme::ERROR_WINHTTP_SECURE_CERT_DATE_INVALID;
using plateforme::ERROR_WINHTTP_SECURE_FAILURE;
using plateforme::ERROR_WINHTTP_SECURE_INVALID_CA;
using plateforme::ERROR_WINHTTP_TIMEOUT;
using plateforme::ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
// The send's special failure, reported with the lengths.
inline constexpr uint32_t SEC_E_BUFFER_TOO_SMALL = 0x80090321;

// "Échec de la requête http", then, for a code other than 0, " (", the
// complement and " - " when one is given, "0x" and 8 upper-case digits, ")",
// CR LF and the code's text (texteCode when one is given); for code 0, the
// complement within " (" and ")".
QString TexteErreurWinhttp(uint32_t code, const QString& complement = QString(), const QString& texteCode = QString());

class EExceptionWinhttp : public Exception {
 public:
  explicit EExceptionWinhttp(uint32_t code, const QString& complement = QString())
      : Exception(TexteErreurWinhttp(code, complement)), FCode(code) {}
  // With a text more precise than the code's own.
  EExceptionWinhttp(uint32_t code, const QString& complement, const QString& texteCode)
      : Exception(TexteErreurWinhttp(code, complement, texteCode)), FCode(code) {}

  uint32_t Code() const { return FCode; }
  const char* ClassName() const noexcept override { return "EExceptionWinhttp"; }
  [[noreturn]] void Relever() const override { throw *this; }

 private:
  uint32_t FCode;
};

}  // namespace orvane
