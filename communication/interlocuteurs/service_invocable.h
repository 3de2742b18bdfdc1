// Local services that the peer may call, and the two that every
// interlocutor which is not an image publishes as it connects.
//
// A TServiceInvocable implements a service interface and registers, at the
// end of its construction, the proxy through which the peer reaches it in an
// interlocutor's list of proxies; it lives as long as that proxy refers to
// it (emptying the list at disconnection frees it). The proxy-management
// service hands the peer every proxy published here for its kind of client;
// RecupererProxiesDistants is its other side, which obtains the peer's
// proxies and installs them. The verification service lets the peer ask the
// local subscribers to check the application's constraints.
//
//   Creer<TServiceGestionProxies>(liste, gestionnaireCS, interlocuteur, nullptr);
//   ...
//   IPtr<IGestionDonneesAnnexes> gestion;
//   RecupererProxiesDistants(liste, invocateur, gestionnaireCS, nullptr, gestion);
//
// Main thread only.
#pragma once

#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "contrats/gestion_donnees_annexes.h"
#include "contrats/services_interlocuteur_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "serialisation/metadata/format_serialisation.h"

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SProxiesRecusRefuses,
                   "Réponse refusée : la liste des services reçue ne contient pas que des proxies de services.");
OV_TEXTE_RESSOURCE(STropDeProxiesRecus, "Réponse refusée : la liste des services reçue en compte %d (au plus %d).");

// The client types of the proxy-management service: only clients that ask
// with bit 31 receive it.
inline constexpr int32_t TypesClientsGestionProxies = static_cast<int32_t>(0x80000000u);

// The base of the local services. Frees itself at its last release.
class TServiceInvocable : public TObjetInterfacable {
 public:
  // The list is not owned: it belongs to the interlocutor.
  explicit TServiceInvocable(TListeProxiesServicesInvocables* listeProxies);

  // Runs EnregistrerProxies once the object is constructed.
  void AfterConstruction() override;

 protected:
  // Registers the proxies of the service (EnregistrerProxy).
  virtual void EnregistrerProxies() = 0;
  // Makes this object the proxy's service object and adds the proxy to the list.
  void EnregistrerProxy(IProxyServiceInvocable* proxy);

  TListeProxiesServicesInvocables* ListeProxies() const { return FListeProxies; }

 private:
  TListeProxiesServicesInvocables* FListeProxies;
};

class TServiceGestionProxies : public TServiceInvocable, public IServiceGestionProxies {
 public:
  // The multicast manager may be nil (then no notification proxies are
  // listed); the provider gives the annex-data manager when asked. A null
  // format means TFSTout.
  TServiceGestionProxies(TListeProxiesServicesInvocables* listeProxies,
                         TGestionnaireInvocateursMultiplesCS* gestionnaireCS, IAvecGestionDonneesAnnexes* fournisseur,
                         TypeClasseFormatSerialisation format);

  // The list's proxies for that kind of client, the provider's annex-data
  // manager, the manager's notification proxies for that kind of client.
  void RecupererProxies(uint32_t typeDeClient, TypeTableauProxies& tableauProxies,
                        IPtr<IGestionDonneesAnnexes>& gestion, TypeTableauProxies& tableauProxiesNotif) override;

 protected:
  // Its proxy: client types 0x80000000, not one-way, the service's format.
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionnaireInvocateursMultiplesCS* FGestionnaireCS;
  IPtr<IAvecGestionDonneesAnnexes> FFournisseur;
  TypeClasseFormatSerialisation FFormat;
};

class TServiceVerificationContraintesApplicatives : public TServiceInvocable,
                                                    public IServiceVerificationContraintesApplicatives {
 public:
  TServiceVerificationContraintesApplicatives(TListeProxiesServicesInvocables* listeProxies,
                                              IInterlocuteur* interlocuteur);

  // The interlocutor's subscribers check the constraints for the calling interlocutor.
  void VerifierContraintesApplicatives() override;

 protected:
  // Its proxy: every client type, not one-way, TFSTout.
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInterlocuteur> FInterlocuteur;
};

// The most proxies that one list received from a peer may hold.
inline constexpr int32_t NombreMaxProxiesRecus = 4096;

// Obtains the peer's proxies through its proxy-management service, called
// with the invoker's client type: each proxy received gets the invoker and
// joins the list, in the order received; with a multicast manager, each
// notification proxy joins it (apiProxyDelencheInvocateur), otherwise they
// are ignored; gestion receives the peer's annex-data manager. Then, when the
// list holds a verification service, it is called once. What the peer sends
// is checked before anything is installed: more than NombreMaxProxiesRecus
// proxies in a list, or an entry that is not a generic proxy, refuses the
// whole answer. A failure of the call raises; nothing is installed then.
void RecupererProxiesDistants(TListeProxiesServicesInvocables* listeProxies, IInvocateurService* invocateur,
                              TGestionnaireInvocateursMultiplesCS* gestionnaireCS, TypeClasseFormatSerialisation format,
                              IPtr<IGestionDonneesAnnexes>& gestion);

}  // namespace orvane
