// The factory of one server's communication end point, which the manager of
// servers gives each model it makes: a local server is reached through its
// named pipe (a Unix socket of the machine's pipe folder), a remote one
// through TCP at the first address its name resolved to.
//
//   IPtr<IInstanciateurPointDAttache> f = Creer<TInstanciateurPointDAttacheTubeNomme>(nomTube);
//   IPtr<IPointDAttacheCanauxCommunication> p = f->CreerPointDAttache();   // a new end point each time
//
// A remote server whose name did not resolve gets an all-zero address,
// which here would be this machine: its factory resolves the name again at
// each creation and raises the resolution's error while it still fails, so
// that such a model never connects anywhere else. Main thread only.
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/network/adresses_winsock.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class IInstanciateurPointDAttache : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurPointDAttache, IInterface, "{68C680FA-C504-40AF-B5DD-3844A22E9DF0}")
  // A new end point.
  virtual IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() = 0;
  virtual bool EstLocal() = 0;
  // False for an end point that is not a TCP socket; true with the TCP
  // address that the last end point reached (family 0 while a name never
  // resolved).
  virtual bool AdresseTcp(TypeAdresseWinsock& adresse) = 0;
};

// A client of the pipe name, read and write access, no flags (a byte pipe).
class TInstanciateurPointDAttacheTubeNomme : public TObjetInterfacable, public IInstanciateurPointDAttache {
 public:
  explicit TInstanciateurPointDAttacheTubeNomme(const QString& nomTube);

  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() override;
  bool EstLocal() override { return true; }
  bool AdresseTcp(TypeAdresseWinsock&) override { return false; }
  const QString& NomTube() const { return FNomTube; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString FNomTube;
};

// Resolves a host and a service (port) into addresses, raising the
// resolution's error (ResoudreAdressesDns with the manager's hints).
using TResolutionAdresses = std::function<TypeTableauAdressesWinsock(const QString& hote, const QString& service)>;
// The manager's resolution: passive, IPv4, stream sockets, any protocol.
TypeTableauAdressesWinsock ResoudreAdresseServeur(const QString& hote, const QString& service);

// A TCP client of one address.
class TInstanciateurPointDAttacheSocket : public TObjetInterfacable, public IInstanciateurPointDAttache {
 public:
  // With an address of family 0 and a host, the host and service are
  // resolved again at each creation (resolution: ResoudreAdresseServeur
  // when none is given).
  explicit TInstanciateurPointDAttacheSocket(const TypeAdresseWinsock& adresse, const QString& hote = QString(),
                                             const QString& service = QString(),
                                             TResolutionAdresses resolution = TResolutionAdresses());

  // Raises the resolution's error while a name that never resolved still does not.
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() override;
  bool EstLocal() override { return false; }
  // The address given, or the last one that the name resolved to.
  bool AdresseTcp(TypeAdresseWinsock& adresse) override;
  const TypeAdresseWinsock& Adresse() const { return FAdresse; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeAdresseWinsock FAdresse;
  TypeAdresseWinsock FAdresseResolue;
  QString FHote;
  QString FService;
  TResolutionAdresses FResolution;
};

}  // namespace orvane
