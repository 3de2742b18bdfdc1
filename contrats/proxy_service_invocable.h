// What the program sees of a proxy of an invocable service: its service GUID,
// the object that runs the calls delivered to it, who may see it, whether its
// calls are one-way, its invoker, and the running of a peer's call. Declared
// here rather than beside the proxy class (communication/) because the
// contract of the built-in services hands arrays of proxies over the link.
#pragma once

#include "contrats/invocateur_service.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "serialisation/typeinfo/infos_interface.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace orvane {

class IProxyServiceInvocable : public virtual IInterface {
 public:
  OV_INTERFACE(IProxyServiceInvocable, IInterface, "{A7820043-0961-4A4A-B83D-7481953218BB}")
  virtual TGUID GetGuidService() = 0;
  // The object to which calls delivered to the proxy go; nil for a remote service.
  virtual IPtr<IInterface> GetObjetService() = 0;
  virtual void SetObjetService(IInterface* objet) = 0;
  // Which kinds of client receive the proxy when proxies are listed.
  virtual int32_t GetTypesDeClients() = 0;
  virtual bool GetAsynchronePossible() = 0;
  virtual IPtr<IInvocateurService> GetInvocateur() = 0;
  virtual void SetInvocateur(IInvocateurService* invocateur) = 0;
  // Runs a call of the peer on the service object; answers the result bytes.
  virtual QByteArray Executer(int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& parametres,
                              int32_t autorisations) = 0;
};

using TypeTableauProxies = std::vector<IPtr<IProxyServiceInvocable>>;

}  // namespace orvane

OV_DECRIRE_INTERFACE_SANS_METHODES(orvane::IProxyServiceInvocable, "IProxyServiceInvocable", "ProxyServiceInvocable")
OV_DECRIRE_TABLEAU_DYNAMIQUE("TypeTableauProxies", orvane::TypeTableauProxies)
