/*
 * Keeps a list of proxies and ties each one to the shared invoker of its service's interface. Lier
 * makes the tie in either direction: the invoker becomes the proxy's service object, or the proxy
 * becomes a subscriber of the invoker. Delier undoes whichever it finds, and the other methods
 * apply these two to one proxy, to this manager's list or to another manager's.
 */
#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"

#include "serialisation/services_invocables/info_service.h"

namespace orvane {

TGestionnaireInvocateursMultiplesCS::TGestionnaireInvocateursMultiplesCS()
    : TGestionnaireInvocateursMultiples(geiAbandonner) {}

// The body runs before the list and the base class are destroyed, so the proxies can still be
// found and unlinked.
TGestionnaireInvocateursMultiplesCS::~TGestionnaireInvocateursMultiplesCS() { ViderListeProxies(); }

void TGestionnaireInvocateursMultiplesCS::AjouterProxy(IProxyServiceInvocable* proxy,
                                                       TypeAssocProxyInvocateurMultiple assoc) {
  FListeProxies.AjouterProxy(proxy);
  Lier(proxy, assoc);
}

QByteArray TGestionnaireInvocateursMultiplesCS::InvoquerService(
    const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres, const QByteArray& donneesAnnexes,
    IGestionDonneesAnnexes* gestionDonneesAnnexes, IInterface* contexteSerialisation, int32_t autorisations) const {
  return FListeProxies.InvoquerService(guidService, indiceMethode, parametres, donneesAnnexes, gestionDonneesAnnexes,
                                       contexteSerialisation, autorisations);
}

void TGestionnaireInvocateursMultiplesCS::ViderListeProxies() {
  // Unlinking must precede Vider, since the list is what tells which proxies to unlink.
  for (const IPtr<IProxyServiceInvocable>& proxy : FListeProxies.TableauProxies(-1)) Delier(proxy.get());
  FListeProxies.Vider();
}

void TGestionnaireInvocateursMultiplesCS::AbonnerProxies(TGestionnaireInvocateursMultiplesCS& autre,
                                                         TypeAssocProxyInvocateurMultiple assoc) {
  // The proxies stay in the other manager's list; only links to this manager's invokers are made.
  for (const IPtr<IProxyServiceInvocable>& proxy : autre.TableauProxies(-1)) Lier(proxy.get(), assoc);
}

void TGestionnaireInvocateursMultiplesCS::DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& autre) {
  for (const IPtr<IProxyServiceInvocable>& proxy : autre.TableauProxies(-1)) Delier(proxy.get());
}

IPtr<IInvocateurMultiple> TGestionnaireInvocateursMultiplesCS::InvocateurDeProxy(IProxyServiceInvocable* proxy) {
  const IPtr<IAvecInfoServiceInvocable> avecInfo = As<IAvecInfoServiceInvocable>(proxy);
  return GetInvocateurDeService(avecInfo->GetInfoServiceInvocable().get());
}

void TGestionnaireInvocateursMultiplesCS::Lier(IProxyServiceInvocable* proxy, TypeAssocProxyInvocateurMultiple assoc) {
  const IPtr<IInvocateurMultiple> invocateur = InvocateurDeProxy(proxy);
  // Without a shared invoker for its interface, a proxy just added stays in the list unlinked.
  if (!invocateur) return;
  if (assoc == apiProxyDelencheInvocateur)
    proxy->SetObjetService(invocateur->Invocateur().get());
  else
    invocateur->Abonner(proxy, false);
}

void TGestionnaireInvocateursMultiplesCS::Delier(IProxyServiceInvocable* proxy) {
  // The service object reveals the direction: apiProxyDelencheInvocateur sets one, so clearing it
  // is enough, while a proxy without one can only be tied by a subscription.
  if (proxy->GetObjetService()) {
    proxy->SetObjetService(nullptr);
    return;
  }
  if (const IPtr<IInvocateurMultiple> invocateur = InvocateurDeProxy(proxy)) invocateur->Desabonner(proxy);
}

}  // namespace orvane
