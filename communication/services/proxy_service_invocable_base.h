// The base of every proxy of an invocable service (IProxyServiceInvocable,
// contrats/proxy_service_invocable.h). A proxy carries the service GUID, the
// client types that may see it, whether its calls are sent one-way, its
// invoker (remote service) and its service object: the local implementation
// of a local service, or the shared multicast invoker of a notification proxy
// linked in a client-server multicast manager. Proxies are serialisable: a
// peer sends its proxies over the link.
#pragma once

#include "contrats/proxy_service_invocable.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SProxySansInvocateur, "Le service %s n'a pas d'invocateur.");

// Frees itself at its last release. Written as the service GUID then
// AsynchronePossible; the client types stay on this side.
class TProxyServiceInvocable : public TObjetSerialisable, public IProxyServiceInvocable, public IFSPourTrace {
  OV_CLASSE_SERIALISABLE(TProxyServiceInvocable, TObjetSerialisable, "TPROXYSERVICEINVOCABLE")
  // The virtual constructor: client types -1.
  explicit TProxyServiceInvocable(bool liberationAuto = true);
  TProxyServiceInvocable(const TGUID& guidService, int32_t typesDeClients, bool asynchronePossible);

  TGUID GetGuidService() override { return FGuidService; }
  IPtr<IInterface> GetObjetService() override { return FObjetService; }
  void SetObjetService(IInterface* objet) override { FObjetService = objet; }
  int32_t GetTypesDeClients() override { return FTypesDeClients; }
  bool GetAsynchronePossible() override { return FAsynchronePossible; }
  IPtr<IInvocateurService> GetInvocateur() override { return FInvocateur; }
  void SetInvocateur(IInvocateurService* invocateur) override { FInvocateur = invocateur; }

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Elements "Classe", "Service" and "AsynchronePossible".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  // Whether the service can be called one-way.
  virtual bool AppelSensUniquePossible() = 0;

 protected:
  // Hands the call to the invoker, one-way when AsynchronePossible, and
  // empties the parameter bytes. Raises SProxySansInvocateur without one.
  void AppelerInvocateur(QByteArray& resultat, int32_t indiceMethode, QByteArray& parametres, int32_t autorisations);

  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGUID FGuidService{};
  IPtr<IInterface> FObjetService;
  int32_t FTypesDeClients = -1;
  bool FAsynchronePossible = false;
  IPtr<IInvocateurService> FInvocateur;
};

}  // namespace orvane
