// TypeConfigClientsHttp: the whole configuration of the program's HTTP
// clients (TLS choices, which proxy configuration applies, the system's and
// the program's own proxies, the auto-configuration address, the proxies,
// exceptions, addresses and test addresses met so far, the proxy
// credentials) and the answers every request asks of it: which proxy serves
// a host, with which credentials, how a session is created.
//
//   TypeConfigClientsHttp c;
//   c.SetGenreConfigProxy(gcpConfigOrvane);
//   c.SetProxyHttpOrvane(u" proxy:3128 "_qs);          // stored trimmed, known too
//   QString proxy, pac;
//   c.TryGetProxyEffectif(u"intranet"_qs, false, proxy, pac);
//
// A value record. Every list is sorted by the linguistic comparison that
// ignores case (the program's collation), holds no duplicate and no empty
// entry; each elementary change adds one to the revision, and two copies of
// one revision are taken as equal. Copies (Dupliquer) never carry
// credentials. No lock: one thread at a time.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/network/requete_http.h"
#include "platform/systeme/dom_xml.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

// The built-in test address, first of the test addresses.
inline constexpr char16_t kUrlTestIntegree[] = u"https://www.orvane.fr/";
// The built-in test address in use: kUrlTestIntegree unless replaced.
QString UrlTestIntegree();
// Replaces the built-in test address for the whole process (empty:
// kUrlTestIntegree again), so that tests reach only their own peers.
void FixerUrlTestIntegree(const QString& url);

// Inserts the text as given at its sorted place, unless already present; no
// trimming.
void InsererDansTabExceptions(const QString& exception, QStringList& tabExceptions);

class TypeConfigClientsHttp {
 public:
  int32_t FRevision = 0;
  QString FUserAgent;
  bool FUtiliserVersionsTLSDuSysteme = false;
  bool FSansSupportTls1_3 = false;
  bool FAnciennesVersionsTLS = false;
  TypeGenreConfigProxyClientsHttp FGenreConfigProxy = gcpConfigSysteme;
  QString FProxyHttpSysteme;
  QString FProxyHttpsSysteme;
  QStringList FTabExceptionsProxiesSysteme;
  QString FProxyHttpOrvane;
  QString FProxyHttpsOrvane;
  QStringList FTabExceptionsProxiesOrvane;
  QString FUrlConfigProxies;
  QStringList FTabProxiesConnus;
  QStringList FTabExceptionsProxiesConnues;
  QStringList FTabUrlConfigProxiesConnues;
  QStringList FTabUrlTest;
  QStringList FTabProxiesAvecInfoAuth;
  TypeTabInfoAuthHttp FTabInfoAuth;

  // Setters: a text is trimmed and stored only when it differs (with
  // case); a list is replaced unless it holds the same entries. The current
  // proxies, exceptions and address also feed their known lists.
  void SetUserAgent(const QString& valeur);
  void SetUtiliserVersionsTLSDuSysteme(bool valeur);
  void SetSansSupportTls1_3(bool valeur);
  void SetAnciennesVersionsTLS(bool valeur);
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur);
  void SetProxyHttpSysteme(const QString& valeur);
  void SetProxyHttpsSysteme(const QString& valeur);
  void SetTabExceptionsProxiesSysteme(const QStringList& valeur);
  void SetProxyHttpOrvane(const QString& valeur);
  void SetProxyHttpsOrvane(const QString& valeur);
  void SetTabExceptionsProxiesOrvane(const QStringList& valeur);
  void SetUrlConfigProxies(const QString& valeur);
  void SetTabProxiesConnus(const QStringList& valeur);
  void SetTabExceptionsProxiesConnues(const QStringList& valeur);
  void SetTabUrlConfigProxiesConnues(const QStringList& valeur);
  void SetTabUrlTest(const QStringList& valeur);

  // Known entries and test addresses.
  void AjouterProxyConnu(const QString& proxy);
  // Not empty, and neither of the system's proxies.
  bool ProxyConnuModifiable(const QString& proxy) const;
  // When modifiable: also clears the own proxies equal to it and its credentials.
  void SupprimerProxyConnu(const QString& proxy);
  void AjouterExceptionProxiesConnue(const QString& exception);
  // Not one of the system's exceptions.
  bool ExceptionProxiesConnueModifiable(const QString& exception) const;
  // When modifiable: also removes it from the own exceptions.
  void SupprimerExceptionProxiesConnue(const QString& exception);
  void AjouterUrlConfigProxiesConnue(const QString& url);
  // Also clears the current address when it is that one.
  void SupprimerUrlConfigProxiesConnue(const QString& url);
  void AjouterUrlTest(const QString& url);
  // One of the user's test addresses (the built-in one is not).
  bool UrlTestModifiable(const QString& url) const;
  void SupprimerUrlTest(const QString& url);
  // The built-in test address, then the user's.
  QStringList GetTabUrlTestPlusBuiltIn() const;

  // Credentials. The retained scheme is the preferred one when it is Digest
  // or Basic, else the first of Digest and Basic offered, else none; true
  // when stored credentials for the proxy are to be tried (not those the
  // caller already holds); a stored scheme other than the retained one
  // takes it.
  bool TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema, uint32_t& schemaRetenu,
                           TypeInfoAuthHttp& infoAuth);
  void SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth);
  QStringList GetTabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxy(const QString& proxy);

  // A deep copy of the same revision, without credentials.
  TypeConfigClientsHttp Dupliquer() const;
  // The proxy configuration of a kind: the system's, the own one, or none
  // for the automatic kinds.
  TypeInfoProxyHttp ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp genre) const;
  TypeInfoProxyHttp ConstruireInfoProxy() const { return ConstruireInfoProxyDeGenre(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp ConstruireInfoCreation(bool anciennesVersionsTLS) const;
  // The system's default proxy configuration into the system fields.
  void AffecterInfoProxySysteme(const TypeInfoProxyHttp& infoProxy);
  void AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& proposition);
  void IncRevision() { ++FRevision; }
  // True: proxy serves the host (empty: direct). False: the auto-proxy
  // discovery must answer, with urlAutoProxy (empty: automatic detection).
  bool TryGetProxyEffectif(const QString& nomServeur, bool https, QString& proxy, QString& urlAutoProxy) const;
  // The proxy the system configuration gives for the host.
  QString GetProxyEffectifConfigSysteme(const QString& nomServeur, bool https) const;

  // Reads the element "Version1" of the settings file's root through the
  // setters (nothing without it). A value that does not read (a Boolean or
  // a kind not in its form) counts as absent; a credentials entry that does
  // not read is skipped and traced (without its content).
  void LireXml(const TNoeudDom& noeudRacine);
  // Replaces the element "Version1" of the root with the stored fields.
  void EcrireXml(const TNoeudDom& noeudRacine) const;

 private:
  void SetBooleen(bool& champ, bool valeur);
  void SetTexte(QString& champ, const QString& valeurParam, QStringList* connus);
  void SetListe(QStringList& champ, const QStringList& valeurParam, QStringList* connus);
  // Sorted insertion of the trimmed text, skipped when empty or present.
  void Inserer(QStringList& liste, const QString& valeurParam);
  void Retirer(QStringList& liste, const QString& valeur);
};

}  // namespace orvane
