// The HTTP clients of the program as the application frame sees them: the
// pool of HTTP sessions that the console registers, the holder of the
// HTTP client settings, and the values they carry: which proxy
// configuration applies and a proposed change of it. Their operations come
// with the HTTP client; the frame only finds them in the interface registry
// by these GUIDs.
#pragma once

#include "foundation/base/interface.h"

#include <QList>
#include <QString>
#include <QStringList>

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
