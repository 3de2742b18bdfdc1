/*
 * Refuses malformed proxy and exception texts character by character before handing the
 * configuration to the system proxy store. The overload taking the folders loads the shared
 * configuration and passes it to the overload that checks and writes. The installer registers a
 * callback that runs this whole path when the copy is asked for. The form checks have no side
 * effects; a refusal leaves through an Exception.
 */
#include "http/copie_config_proxy_systeme.h"

#include "application/config_systeme/config_admin_windows.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/network/requete_http.h"
#include "foundation/services_application/service_dossiers.h"
#include "http/fichier_config_clients_http.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

namespace {

bool CaractereNom(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' ||
         c == u'_';
}

bool PortValide(QStringView texte) {
  // The cap of five digits keeps the number at 99999 or less, so toInt cannot overflow below.
  if (texte.isEmpty() || texte.size() > 5) return false;
  // Checked by hand because toInt would also take a sign or surrounding spaces.
  for (const QChar c : texte)
    if (c < u'0' || c > u'9') return false;
  const int port = texte.toInt();
  return port >= 1 && port <= 65535;
}

bool Ipv6EntreCrochets(QStringView hote) {
  // The shortest text accepted is "[::]", four characters.
  if (hote.size() < 4 || hote.front() != u'[' || hote.back() != u']') return false;
  for (const QChar c : hote.mid(1, hote.size() - 2))
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' || c == u'.'))
      return false;
  return true;
}

bool NomValide(QStringView nom, bool jokers) {
  if (nom.isEmpty()) return false;
  for (const QChar c : nom)
    if (!CaractereNom(c) && !(jokers && c == u'*')) return false;
  return true;
}

}  // namespace

bool ProxyBienForme(const QString& proxy) {
  // The last colon is the separator, since an IPv6 host has its own: "[::1]:8080" splits at index
  // 5 into "[::1]" and "8080".
  const qsizetype deuxPoints = proxy.lastIndexOf(u':');
  // Refuses both a missing colon (-1) and an empty host (0), as in ":8080".
  if (deuxPoints <= 0) return false;
  const QStringView hote = QStringView(proxy).left(deuxPoints);
  return PortValide(QStringView(proxy).mid(deuxPoints + 1)) && (NomValide(hote, false) || Ipv6EntreCrochets(hote));
}

bool ExceptionProxyBienFormee(const QString& exception) {
  if (exception == u"<local>") return true;
  const qsizetype deuxPoints = exception.lastIndexOf(u':');
  if (deuxPoints < 0) return NomValide(exception, true);
  return deuxPoints > 0 && NomValide(QStringView(exception).left(deuxPoints), true) &&
         PortValide(QStringView(exception).mid(deuxPoints + 1));
}

void CopierConfigOrvaneVersConfigSystemeVerifiee(const TypeConfigClientsHttp& config) {
  for (const QString& proxy : {config.FProxyHttpOrvane, config.FProxyHttpsOrvane})
    if (!proxy.isEmpty() && !ProxyBienForme(proxy)) throw Exception(Format(SProxyMalForme.Charger(), {proxy}));
  // Unlike an empty proxy, an empty exception is refused.
  for (const QString& exception : config.FTabExceptionsProxiesOrvane)
    if (!ExceptionProxyBienFormee(exception)) throw Exception(Format(SExceptionProxyMalFormee.Charger(), {exception}));
  TypeInfoProxyHttp::SetConfigProxyParDefaut(config.ConstruireInfoProxyDeGenre(gcpConfigOrvane));
}

void CopierConfigOrvaneVersConfigSystemeVerifiee(IDossierSpecial* dossiers) {
  TypeConfigClientsHttp config;
  // The opened file is a temporary that lives to the end of this statement, so the load must
  // finish within it.
  ChargerConfigClientsHttp(OuvrirFichierConfigClientsHttp(dossiers).get(), config);
  CopierConfigOrvaneVersConfigSystemeVerifiee(config);
}

void InstallerCopieConfigProxySysteme() {
  TConfigAdminWindows::InstallerCopieConfigHttp([] {
    // The folders are looked up at each copy, not at installation, so they may be registered
    // later.
    CopierConfigOrvaneVersConfigSystemeVerifiee(
        TSingletonDictionnaireExtensions::GetDictionnaireExtensions().GetExtension<IDossierSpecial>().get());
  });
}

}  // namespace orvane
