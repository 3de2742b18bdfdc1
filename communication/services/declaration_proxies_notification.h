// Declares notification proxies into a client-server multicast manager, so
// that the calls made on the shared multicast invoker of a notification
// interface are sent through the proxies to their remote services. A
// subclass creates its proxies in DefinirProxies and hands each to
// DeclarerProxy; the object lives only while it declares them:
//
//   class TMesNotifications : public TDeclProxyNotification {
//     using TDeclProxyNotification::TDeclProxyNotification;
//     void DefinirProxies() override { DeclarerProxy(monProxy); }
//   };
//   TDeclProxyNotification::Declarer<TMesNotifications>(gestionnaireCS, invocateur);
//
// Main thread only.
#pragma once

#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "contrats/invocateur_service.h"
#include "contrats/proxy_service_invocable.h"

#include <utility>

namespace orvane {

class TDeclProxyNotification {
 public:
  // Neither is owned; the manager must outlive the declaration.
  TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS* gestInvocateursCS, IInvocateurService* invocateurService);
  TDeclProxyNotification(const TDeclProxyNotification&) = delete;
  TDeclProxyNotification& operator=(const TDeclProxyNotification&) = delete;
  virtual ~TDeclProxyNotification() = default;

  // Builds a T with the arguments, has it define its proxies, and drops it.
  template <class T, class... Arguments>
  static void Declarer(Arguments&&... arguments) {
    T declaration(std::forward<Arguments>(arguments)...);
    static_cast<TDeclProxyNotification&>(declaration).DefinirProxies();
  }

 protected:
  virtual void DefinirProxies() = 0;
  // Gives the proxy the invoker and links it in the manager
  // (apiInvocateurDelencheProxy).
  void DeclarerProxy(IProxyServiceInvocable* proxy);

  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;
  IPtr<IInvocateurService> FInvocateurService;
};

}  // namespace orvane
