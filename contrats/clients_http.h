// The HTTP clients of the program as the application frame sees them: the
// pool of HTTP sessions that the console registers (the single entry to
// HTTP), the holder of the HTTP client settings, and the values they
// carry: which proxy
// configuration applies, a proposed change of it, and the results of a
// configuration's test (one per test address). Their operations come with
// the HTTP client; the frame only finds them in the interface registry by
// these GUIDs.
#pragma once

#include "contrats/abonne_changement_config_clients_http_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/network/requete_http.h"
#include "foundation/systeme/attente.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QObject;

namespace orvane {

// Which proxy configuration applies (one byte; stored by the value's name).
enum TypeGenreConfigProxyClientsHttp : uint8_t {
  gcpConfigSysteme = 0,  // the system's default proxy configuration
  gcpConfigOrvane = 1,   // the program's own proxies
  gcpUrlConfig = 2,      // an auto-configuration script at a given address
  gcpWpad = 3,           // automatic discovery of the auto-configuration script
};
inline constexpr uint8_t kNombreGenresConfigProxyClientsHttp = 4;

// A proposed change of the proxy configuration.
struct TypePropositionModifConfigClientsHttp {
  TypeGenreConfigProxyClientsHttp GenreConfigProxy = gcpConfigSysteme;
  QString ProxyHttpOrvane;
  QString ProxyHttpsOrvane;
  QStringList TabExceptionsProxiesOrvane;
  QString UrlConfigProxies;

  // A deep copy (texts and list of its own).
  TypePropositionModifConfigClientsHttp Dupliquer() const {
    TypePropositionModifConfigClientsHttp c = *this;
    c.ProxyHttpOrvane.detach();
    c.ProxyHttpsOrvane.detach();
    c.TabExceptionsProxiesOrvane.detach();
    for (QString& e : c.TabExceptionsProxiesOrvane) e.detach();
    c.UrlConfigProxies.detach();
    return c;
  }
  bool operator==(const TypePropositionModifConfigClientsHttp&) const = default;
};
using TypeTabPropositionsModifConfigClientsHttp = QList<TypePropositionModifConfigClientsHttp>;

OV_TEXTE_RESSOURCE(SEtatTestConfigEchec, "Échec");
OV_TEXTE_RESSOURCE(SEtatTestConfigAuthentificationNecessaire, "Authentification nécessaire");
OV_TEXTE_RESSOURCE(SEtatTestConfigAvertissement, "Avertissement");
OV_TEXTE_RESSOURCE(SEtatTestConfigSucces, "Succès");

// How a test address answered through a configuration (one byte).
enum TypeEtatTestConfigClientsHttp : uint8_t {
  etcErreurComm = 0,           // no answer: connection, proxy or proxy authentication failed
  etcAuthProxyNecessaire = 1,  // the proxy asked for credentials that are not stored
  etcErreurServeur = 2,        // the server answered another status than 200
  etcSucces = 3,               // the server answered 200
};
inline constexpr uint8_t kNombreEtatsTestConfigClientsHttp = 4;
// The display texts of the states, by state.
using TypeTabStrEtatsTestsConfigClientsHttp = std::array<QString, kNombreEtatsTestConfigClientsHttp>;

// The test of one address through one configuration.
struct TypeResultatTestConfigClientsHttp {
  QString UrlTest;
  TypeEtatTestConfigClientsHttp Etat = etcErreurComm;
  // "Code HTTP <status> (<status text>)", or the failure's message.
  QString InfoCompl;
  // The proxy used; empty: direct.
  QString Proxy;
  // The auto-proxy evaluation's traces, when one chose the proxy.
  QString TracesAutoProxy;

  // A deep copy (texts of its own).
  TypeResultatTestConfigClientsHttp Dupliquer() const;
  bool operator==(const TypeResultatTestConfigClientsHttp&) const = default;
};
using TypeTabResultatsTestsConfigClientsHttp = QList<TypeResultatTestConfigClientsHttp>;

// The four state texts in the current language, in the states' order.
TypeTabStrEtatsTestsConfigClientsHttp GetTabStrEtatsTestsConfigClientsHttp();
TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultats(const TypeTabResultatsTestsConfigClientsHttp& tab);
// The first result of the address (compared without case).
bool TryGetResultatDeUrl(const TypeTabResultatsTestsConfigClientsHttp& tab, const QString& url,
                         TypeResultatTestConfigClientsHttp& resultat);
// Some result is a failure or a credentials request.
bool ResultatsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& tab);
// For each protocol asked, some address of that scheme ("http://",
// "https://", without case) reached its server (a warning or a success); a
// protocol not asked counts as reached.
bool AccesHttpEtHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& tab, bool avecHttp, bool avecHttps);

// The holder of the HTTP client settings: the pool's copy of the shared
// configuration, read and edited through the watcher (each edit applied to
// the pool's sessions and told to the subscribers when it changed
// something), the tests of a configuration and the search for a better one
// with their credential loops.
class IConfigClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(IConfigClientsHttp, IInterface, "{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}")
  virtual bool GetUtiliserVersionsTLSDuSysteme() = 0;
  virtual bool GetSansSupportTls1_3() = 0;
  virtual bool GetAnciennesVersionsTLS() = 0;
  virtual void SetAnciennesVersionsTLS(bool anciennesVersionsTLS) = 0;
  virtual TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() = 0;
  virtual void SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp genre) = 0;
  virtual QString GetProxyHttpSysteme() = 0;
  virtual QString GetProxyHttpsSysteme() = 0;
  virtual QStringList GetTabExceptionsProxiesSysteme() = 0;
  virtual QString GetProxyHttpOrvane() = 0;
  virtual void SetProxyHttpOrvane(const QString& proxy) = 0;
  virtual QString GetProxyHttpsOrvane() = 0;
  virtual void SetProxyHttpsOrvane(const QString& proxy) = 0;
  virtual QStringList GetTabExceptionsProxiesOrvane() = 0;
  virtual void SetTabExceptionsProxiesOrvane(const QStringList& tabExceptions) = 0;
  virtual QString GetUrlConfigProxies() = 0;
  virtual void SetUrlConfigProxies(const QString& url) = 0;
  virtual QStringList GetTabProxiesConnus() = 0;
  virtual QStringList GetTabExceptionsProxiesConnues() = 0;
  virtual QStringList GetTabUrlConfigProxiesConnues() = 0;
  virtual QStringList GetTabUrlTestPlusBuiltIn() = 0;
  virtual void AjouterProxyConnu(const QString& proxy) = 0;
  // Nothing when both texts are the same (with case).
  virtual void RenommerProxyConnu(const QString& avant, const QString& apres) = 0;
  virtual bool ProxyConnuModifiable(const QString& proxy) = 0;
  // Nothing for an empty array.
  virtual void SupprimerTabProxiesConnus(const QStringList& tabProxies) = 0;
  virtual void AjouterExceptionProxiesConnue(const QString& exception) = 0;
  virtual void RenommerExceptionProxiesConnue(const QString& avant, const QString& apres) = 0;
  virtual bool ExceptionProxiesConnueModifiable(const QString& exception) = 0;
  virtual void SupprimerTabExceptionsProxiesConnues(const QStringList& tabExceptions) = 0;
  virtual void AjouterUrlConfigProxiesConnue(const QString& url) = 0;
  virtual void RenommerUrlConfigProxiesConnue(const QString& avant, const QString& apres) = 0;
  virtual void SupprimerTabUrlConfigProxiesConnues(const QStringList& tabUrl) = 0;
  virtual void AjouterUrlTest(const QString& url) = 0;
  virtual void RenommerUrlTest(const QString& avant, const QString& apres) = 0;
  virtual bool UrlTestModifiable(const QString& url) = 0;
  virtual void SupprimerTabUrlTest(const QStringList& tabUrl) = 0;
  virtual QStringList GetTabProxiesAvecInfoAuth() = 0;
  virtual void SupprimerInfoAuthDeProxies(const QStringList& tabProxies) = 0;
  virtual void CopierConfigOrvaneVersConfigSysteme() = 0;
  virtual void NotifierChangementConfigSystemeWin32() = 0;
  // The tests and the search wait through attente and ask the user for
  // the credentials the proxies asked for, again as long as some are given.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterProxy(const QString& proxy, IAttente* attente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const QString& url, IAttente* attente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente* attente) = 0;
  virtual TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(IAttente* attente) = 0;
  virtual void AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& proposition) = 0;
  // Only while no request is under way: the copy refreshed from the
  // shared configuration (after a look at the system's with
  // verifierConfigSysteme), applied when it changed.
  virtual void VerifierChangementConfig(bool verifierConfigSysteme) = 0;
  virtual void Abonner(IAbonneChangementConfigClientsHttp* abonne) = 0;
  virtual void Desabonner(IAbonneChangementConfigClientsHttp* abonne) = 0;
};

// The program's pool of HTTP sessions: ready sessions whose proxy and TLS
// settings follow the shared configuration. A session belongs to the pool,
// which lives as long as its users.
class ISessionsClientsHttp : public virtual IConfigClientsHttp {
 public:
  OV_INTERFACE(ISessionsClientsHttp, IConfigClientsHttp, "{F830481E-3747-4FB2-AA63-615146DAA1E2}")
  // Old TLS versions refused.
  virtual TSessionClientsHttp* GetSessionTlsRecentes() = 0;
  // TLS 1.0 and 1.1 allowed.
  virtual TSessionClientsHttp* GetSessionTlsAnciennes() = 0;
  // Old TLS versions as the configuration says.
  virtual TSessionClientsHttp* GetSession() = 0;
  // A pool of its own sessions on the same configuration, for another thread.
  virtual IPtr<ISessionsClientsHttp> CreerSessionsSecondaires() = 0;
};

// The pool of the graphical programs, which also shows the HTTP
// configuration (the Configuration menu's entry, the Internet check).
class ISessionsClientsHttpAppGraphique : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionsClientsHttpAppGraphique, IInterface, "{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}")
  // Shows the configuration of the pool's settings modally, owned by that
  // window, its tests and searches waiting through attente; rechercher:
  // the search for a better configuration starts once it shows.
  virtual void ConfigurerClientsHttp(QObject* proprietaire, IAttente* attente, bool rechercher) = 0;
};

}  // namespace orvane
