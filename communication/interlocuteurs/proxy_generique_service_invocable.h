// The one proxy class of every remote service, driven by the service's
// description. On the calling side it answers the described interface itself
// (through its hub, which implements the interface with the generated proxy
// of the contract): a call becomes a request whose in-values are written as
// the description dictates, handed to the invoker, and the out-values and
// result are read back into the caller's variables. On the serving side,
// bound to a local service object, it runs the peer's requests (Executer):
// it checks the request's security options, reads the in-values, calls the
// method and writes the out-values. The proxy travels with its description,
// so a peer can call the proxies that it receives at once.
//
//   IPtr<IProxyServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(
//       Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IMonService>()), -1, false));
//   p->SetInvocateur(invocateur);
//   IPtr<IMonService> s = Interroger<IMonService>(p);   // calls go to the invoker
//
// Main thread only; each call has its own streams, formatters and containers.
#pragma once

#include "communication/services/proxy_service_invocable_base.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/services_invocables/concentrateur_interface.h"
#include "serialisation/services_invocables/info_service.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

// The bits of the security options that the serving side does not compare:
// the call qualifiers that the invokers add on the way (callback, one-way,
// notification and the like).
inline constexpr int32_t MasqueOptionsSecuriteIgnorees = 0x00181090;

class TProxyGeneriqueServiceInvocable;

// The hub of a generic proxy: it answers the described interface (the
// generated proxy of its GUID) and hands every call of a method from 3 on to
// its proxy. Aggregated in the proxy: it counts on the proxy and answers
// interface queries as the proxy does; the proxy owns it.
class TConcentrateurServiceInvocable : public TConcentrateurDInterface {
 public:
  // The proxy is not counted: it owns the hub.
  explicit TConcentrateurServiceInvocable(TProxyGeneriqueServiceInvocable* proxy);

  // 0 to 2: the base's; from 3: the proxy's call, answering the method's frame size.
  int32_t InvoquerMethode(int32_t numero, uint8_t* trame) override;
  // The generated interface when iid is the described GUID, counted for the caller.
  bool InterfaceDecrite(const TGUID& iid, void** objet);

 private:
  TProxyGeneriqueServiceInvocable* FProxy;
};

class TProxyGeneriqueServiceInvocable : public TProxyServiceInvocable, public IAvecInfoServiceInvocable {
  OV_CLASSE_SERIALISABLE(TProxyGeneriqueServiceInvocable, TProxyServiceInvocable, "TPROXYGENERIQUESERVICEINVOCABLE")
  // The virtual constructor: a proxy to be filled by its reading.
  explicit TProxyGeneriqueServiceInvocable(bool liberationAuto = true);
  // The service GUID is the description's; a null format means TFSTout.
  TProxyGeneriqueServiceInvocable(IInfoServiceInvocable* description, int32_t typesDeClients, bool asynchronePossible,
                                  TypeClasseFormatSerialisation format = nullptr);
  ~TProxyGeneriqueServiceInvocable() override;

  // Keeps the description and has the hub implement its interface (refused
  // when the description does not match the generated interface of its GUID;
  // without a generated interface the proxy answers no interface of it).
  void SetInfoService(IInfoServiceInvocable* description);
  IPtr<IInfoServiceInvocable> GetInfoService() const { return FInfoService; }
  IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() override { return FInfoService; }
  // The format of the values: TFSTout unless another was given; a proxy read
  // from a stream keeps the format it was read with.
  TypeClasseFormatSerialisation GetFormat() const { return FFormat; }

  // The base's fields, then the description in the same format.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The base's fields, then a new description read and set; the format
  // becomes the reading's.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // The base's elements, then the description's trace form.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // True when no method of the description has an out-value, the result included.
  bool AppelSensUniquePossible() override;
  // The serving side of a request: the service object's interface of the
  // service GUID, the security options checked (bits outside
  // MasqueOptionsSecuriteIgnorees must equal the service's OR the method's)
  // before anything is read, then the call; the result bytes are the out-values.
  QByteArray Executer(int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& parametres,
                      int32_t autorisations) override;

  // The calling side of method numero on the caller's frame (the hub's call).
  void InvoquerMethode(int32_t numero, uint8_t* trame);

 protected:
  // After the base's interfaces, the service GUID yields the hub's generated interface.
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void CreerConcentrateur();

  IPtr<IInfoServiceInvocable> FInfoService;
  TConcentrateurServiceInvocable* FConcentrateur = nullptr;  // owned
  TypeClasseFormatSerialisation FFormat;
};

// Declares the meta-information of the generic proxy, then of the parameter
// serialisers that its descriptions may hold (those of the serialisation
// layer, then the callback and progress-factory serialisers). Called at
// start-up.
void DeclarerMetaInfosProxiesServicesInvocables();

}  // namespace orvane
