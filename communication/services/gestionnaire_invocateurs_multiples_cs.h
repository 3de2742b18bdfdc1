// Joins notifications that cross the link with local subscribers: a manager
// of shared multicast invokers (geiAbandonner) that also holds a list of
// proxies and links each proxy with the shared invoker of its service's
// interface, in one direction or the other. Every interlocutor owns one.
//
//   gestionnaireLocal.AbonnerProxies(&gestionnaireImage, apiProxyDelencheInvocateur);
//   // a notification delivered to the image's manager (InvoquerService) now
//   // reaches every local subscriber of that interface at gestionnaireLocal.
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/services/proxy_service_invocable_base.h"
#include "contrats/gestion_donnees_annexes.h"

#include <QByteArray>

#include <cstdint>

namespace orvane {

enum TypeAssocProxyInvocateurMultiple : uint8_t {
  // Calls delivered to the proxy trigger the shared invoker: every local
  // subscriber receives them.
  apiProxyDelencheInvocateur = 0,
  // Calls made on the shared invoker trigger the proxy, which sends them to
  // its remote service.
  apiInvocateurDelencheProxy = 1,
};

class TGestionnaireInvocateursMultiplesCS : public TGestionnaireInvocateursMultiples {
 public:
  TGestionnaireInvocateursMultiplesCS();
  // Unlinks and drops every proxy of the list first.
  ~TGestionnaireInvocateursMultiplesCS() override;

  // Adds the proxy to the list, then links it.
  void AjouterProxy(IProxyServiceInvocable* proxy, TypeAssocProxyInvocateurMultiple assoc);
  // The proxies of the list for that client type (-1: all).
  TypeTableauProxies TableauProxies(int32_t typeDeClient) const { return FListeProxies.TableauProxies(typeDeClient); }
  QByteArray InvoquerService(const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                             const QByteArray& donneesAnnexes, IGestionDonneesAnnexes* gestionDonneesAnnexes,
                             IInterface* contexteSerialisation, int32_t autorisations) const;
  // Unlinks every proxy of the list, then empties it.
  void ViderListeProxies();
  // Links (unlinks) every proxy of the other manager's list with this
  // manager's invokers, in the order of its table.
  void AbonnerProxies(TGestionnaireInvocateursMultiplesCS& autre, TypeAssocProxyInvocateurMultiple assoc);
  void DesabonnerProxies(TGestionnaireInvocateursMultiplesCS& autre);

  TListeProxiesServicesInvocables& ListeProxies() { return FListeProxies; }

 private:
  // The shared invoker of the proxy's service interface, from its description.
  IPtr<IInvocateurMultiple> InvocateurDeProxy(IProxyServiceInvocable* proxy);
  void Lier(IProxyServiceInvocable* proxy, TypeAssocProxyInvocateurMultiple assoc);
  // Clears the delegate when there is one; otherwise unsubscribes the proxy.
  void Delier(IProxyServiceInvocable* proxy);

  TListeProxiesServicesInvocables FListeProxies;
};

}  // namespace orvane
