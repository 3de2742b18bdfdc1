/*
 * Binds a notification proxy to its remote side, then subscribes it to the local shared invoker.
 */
#include "communication/services/declaration_proxies_notification.h"

namespace orvane {

TDeclProxyNotification::TDeclProxyNotification(TGestionnaireInvocateursMultiplesCS* gestInvocateursCS,
                                               IInvocateurService* invocateurService)
    : FGestInvocateursCS(gestInvocateursCS), FInvocateurService(invocateurService) {}

void TDeclProxyNotification::DeclarerProxy(IProxyServiceInvocable* proxy) {
  // The invoker is set before the link, so a notification triggering the proxy can already be
  // sent.
  proxy->SetInvocateur(FInvocateurService.get());
  FGestInvocateursCS->AjouterProxy(proxy, apiInvocateurDelencheProxy);
}

}  // namespace orvane
