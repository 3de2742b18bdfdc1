// The HTTP clients of the program as the application frame sees them: the
// pool of HTTP sessions that the console registers, the holder of the
// HTTP client settings, and the values they carry: which proxy
// configuration applies, a proposed change of it, and the results of a
// configuration's test (one per test address). Their operations come with
// the HTTP client; the frame only finds them in the interface registry by
// these GUIDs.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"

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
TypeTabResultatsTestsConfigClientsHttp DupliquerTabResultats(const TypeTabResultatsTestsConfigClientsHttp& ATab);
// The first result of the address (compared without case).
bool TryGetResultatDeUrl(const TypeTabResultatsTestsConfigClientsHttp& ATab, const QString& AUrl,
                         TypeResultatTestConfigClientsHttp& AResultat);
// Some result is a failure or a credentials request.
bool ResultatsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab);
// For each protocol asked, some address of that scheme ("http://",
// "https://", without case) reached its server (a warning or a success); a
// protocol not asked counts as reached.
bool AccesHttpEtHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& ATab, bool AAvecHttp, bool AAvecHttps);

// The program's pool of HTTP sessions.
class ISessionsClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionsClientsHttp, IInterface, "{255F20E6-E094-4A8D-B478-A51CA8AD7C0E}")
};

// The holder of the HTTP client settings.
class IConfigClientsHttp : public virtual IInterface {
 public:
  OV_INTERFACE(IConfigClientsHttp, IInterface, "{E1993ADE-2865-413F-8E11-B32B56974792}")
};

// The pool of the graphical programs, which also shows the HTTP
// configuration (the Configuration menu's entry).
class ISessionsClientsHttpAppGraphique : public virtual IInterface {
 public:
  OV_INTERFACE(ISessionsClientsHttpAppGraphique, IInterface, "{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}")
  // Shows the configuration of those settings, owned by that window.
  virtual void ConfigurerClientsHttp(QObject* proprietaire, IConfigClientsHttp* configuration, int32_t options) = 0;
};

}  // namespace orvane
