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
void FixerUrlTestIntegree(const QString& AUrl);

// Inserts the text as given at its sorted place, unless already present; no
// trimming.
void InsererDansTabExceptions(const QString& AException, QStringList& ATabExceptions);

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
  void SetUserAgent(const QString& AValeur);
  void SetUtiliserVersionsTLSDuSysteme(bool AValeur);
  void SetSansSupportTls1_3(bool AValeur);
  void SetAnciennesVersionsTLS(bool AValeur);
  void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur);
  void SetProxyHttpSysteme(const QString& AValeur);
  void SetProxyHttpsSysteme(const QString& AValeur);
  void SetTabExceptionsProxiesSysteme(const QStringList& AValeur);
  void SetProxyHttpOrvane(const QString& AValeur);
  void SetProxyHttpsOrvane(const QString& AValeur);
  void SetTabExceptionsProxiesOrvane(const QStringList& AValeur);
  void SetUrlConfigProxies(const QString& AValeur);
  void SetTabProxiesConnus(const QStringList& AValeur);
  void SetTabExceptionsProxiesConnues(const QStringList& AValeur);
  void SetTabUrlConfigProxiesConnues(const QStringList& AValeur);
  void SetTabUrlTest(const QStringList& AValeur);

  // Known entries and test addresses.
  void AjouterProxyConnu(const QString& AProxy);
  // Not empty, and neither of the system's proxies.
  bool ProxyConnuModifiable(const QString& AProxy) const;
  // When modifiable: also clears the own proxies equal to it and its credentials.
  void SupprimerProxyConnu(const QString& AProxy);
  void AjouterExceptionProxiesConnue(const QString& AException);
  // Not one of the system's exceptions.
  bool ExceptionProxiesConnueModifiable(const QString& AException) const;
  // When modifiable: also removes it from the own exceptions.
  void SupprimerExceptionProxiesConnue(const QString& AException);
  void AjouterUrlConfigProxiesConnue(const QString& AUrl);
  // Also clears the current address when it is that one.
  void SupprimerUrlConfigProxiesConnue(const QString& AUrl);
  void AjouterUrlTest(const QString& AUrl);
  // One of the user's test addresses (the built-in one is not).
  bool UrlTestModifiable(const QString& AUrl) const;
  void SupprimerUrlTest(const QString& AUrl);
  // The built-in test address, then the user's.
  QStringList GetTabUrlTestPlusBuiltIn() const;

  // Credentials. The retained scheme is the preferred one when it is Digest
  // or Basic, else the first of Digest and Basic offered, else none; true
  // when stored credentials for the proxy are to be tried (not those the
  // caller already holds); a stored scheme other than the retained one
  // takes it.
  bool TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemas, uint32_t APremierSchema, uint32_t& ASchemaRetenu,
                           TypeInfoAuthHttp& AInfoAuth);
  void SetInfoAuthProxy(const QString& AProxy, const TypeInfoAuthHttp& AInfoAuth);
  QStringList GetTabProxiesAvecInfoAuth() const { return FTabProxiesAvecInfoAuth; }
  void SupprimerInfoAuthDeProxy(const QString& AProxy);

  // A deep copy of the same revision, without credentials.
  TypeConfigClientsHttp Dupliquer() const;
  // The proxy configuration of a kind: the system's, the own one, or none
  // for the automatic kinds.
  TypeInfoProxyHttp ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const;
  TypeInfoProxyHttp ConstruireInfoProxy() const { return ConstruireInfoProxyDeGenre(FGenreConfigProxy); }
  TypeInfoCreationSessionClientsHttp ConstruireInfoCreation(bool AAnciennesVersionsTLS) const;
  // The system's default proxy configuration into the system fields.
  void AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy);
  void AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition);
  void IncRevision() { ++FRevision; }
  // True: AProxy serves the host (empty: direct). False: the auto-proxy
  // discovery must answer, with AUrlAutoProxy (empty: automatic detection).
  bool TryGetProxyEffectif(const QString& ANomServeur, bool AHttps, QString& AProxy, QString& AUrlAutoProxy) const;
  // The proxy the system configuration gives for the host.
  QString GetProxyEffectifConfigSysteme(const QString& ANomServeur, bool AHttps) const;

  // Reads the element "Version1" of the settings file's root through the
  // setters (nothing without it). A value that does not read (a Boolean or
  // a kind not in its form) counts as absent; a credentials entry that does
  // not read is skipped and traced (without its content).
  void LireXml(const TNoeudDom& ANoeudRacine);
  // Replaces the element "Version1" of the root with the stored fields.
  void EcrireXml(const TNoeudDom& ANoeudRacine) const;

 private:
  void SetBooleen(bool& AChamp, bool AValeur);
  void SetTexte(QString& AChamp, const QString& AValeur, QStringList* AConnus);
  void SetListe(QStringList& AChamp, const QStringList& AValeur, QStringList* AConnus);
  // Sorted insertion of the trimmed text, skipped when empty or present.
  void Inserer(QStringList& AListe, const QString& AValeur);
  void Retirer(QStringList& AListe, const QString& AValeur);
};

}  // namespace orvane
