/*
 * Builds the message that the HTTP client's exceptions carry. TexteErreurWinhttp writes a fixed
 * heading, then the complement and the code in parentheses, then the code's explanation on a
 * second line. That explanation is the caller's own text when one is given, otherwise TexteCode
 * searches its sources in turn.
 */
#include "foundation/network/exception_winhttp.h"

#include "foundation/base/format.h"
#include "foundation/base/erreurs_systeme.h"

namespace orvane {

namespace {

// The text of a code: the HTTP client's own, else the system's, else the
// fallbacks of the known codes.
QString TexteCode(uint32_t code) {
  // These codes are answered before the system is asked, so a system text for the same number is
  // not used.
  switch (code) {
    case ERROR_WINHTTP_INVALID_URL: return SUrlNonValide.Charger();
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return SSchemaUrlNonReconnu.Charger();
    case ERROR_WINHTTP_TIMEOUT: return SDelaiHttpExpire.Charger();
    case ERROR_WINHTTP_INTERNAL_ERROR: return SErreurInterneHttp.Charger();
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: return SNomServeurNonResolu.Charger();
    case ERROR_WINHTTP_OPERATION_CANCELLED: return SOperationHttpAnnulee.Charger();
    case ERROR_WINHTTP_INCORRECT_HANDLE_STATE: return SEtatHandleHttpIncorrect.Charger();
    case ERROR_WINHTTP_CANNOT_CONNECT: return SConnexionServeurImpossible.Charger();
    case ERROR_WINHTTP_CONNECTION_ERROR: return SConnexionServeurInterrompue.Charger();
    case ERROR_WINHTTP_RESEND_REQUEST: return SRequeteARenvoyer.Charger();
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: return SCertificatServeurDateInvalide.Charger();
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID: return SCertificatServeurNomInvalide.Charger();
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED: return SCertificatClientNecessaire.Charger();
    case ERROR_WINHTTP_SECURE_INVALID_CA: return SCertificatServeurAutoriteInvalide.Charger();
    case ERROR_WINHTTP_HEADER_NOT_FOUND: return SEnteteHttpIntrouvable.Charger();
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return SReponseServeurInvalide.Charger();
    case ERROR_WINHTTP_REDIRECT_FAILED: return SRedirectionEchouee.Charger();
    case ERROR_WINHTTP_SECURE_FAILURE: return SErreurSecuriteHttp.Charger();
    case ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW: return SReponseTropLongue.Charger();
    default: break;
  }
  // The cast keeps the 32 bits: SEC_E_BUFFER_TOO_SMALL (0x80090321) goes through as a negative
  // number.
  const QString systeme = TexteSysteme(static_cast<int32_t>(code));
  if (!systeme.isEmpty()) return systeme;
  // Reached only when the system has no text, so a system text wins over these four. The default
  // covers unknown codes.
  switch (code) {
    case 12153: return SEnteteHttpInvalide.Charger();
    case 12178: return SAucunProxyLocalise.Charger();
    case 12185: return SCertificatClientSansCle.Charger();
    case 12186: return SCertificatClientSansPrivileges.Charger();
    default: return SErreurNonPrecisee.Charger();
  }
}

}  // namespace

QString TexteErreurWinhttp(uint32_t code, const QString& complement, const QString& texteCode) {
  QString texte = SEchecRequeteHttp.Charger();
  // Code 0 means that there is no code to report: texteCode is then ignored, and without a
  // complement the heading stands alone.
  if (code != 0) {
    texte += u" ("_qs;
    if (!complement.isEmpty()) texte += complement + u" - "_qs;
    // Closes the parenthesis opened above. Code 12153 is written 0x00002F79.
    texte += Format(u"0x%.8x)", {code});
    texte += u"\r\n"_qs + (texteCode.isEmpty() ? TexteCode(code) : texteCode);
  } else if (!complement.isEmpty()) {
    texte += u" ("_qs + complement + u')';
  }
  return texte;
}

}  // namespace orvane
