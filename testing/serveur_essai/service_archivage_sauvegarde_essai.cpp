/*
 * Publishes a scripted backup and archiving service whose calls are answered by a test double. The
 * constructor loads the double from the scenario, the registered proxy makes the interface
 * callable from the client, and a callback on the double writes the calls to the scenario's call
 * file. A test in process gets back to the same double through the proxy list.
 */
#include "testing/serveur_essai/service_archivage_sauvegarde_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

namespace orvane::test {

TServiceArchivageSauvegardeServeurEssai::TServiceArchivageSauvegardeServeurEssai(
    TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FEtat(Creer<TServiceArchivageSauvegardeEssai>()),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  const TArchivageSauvegardeScenarioEssai& a = scenario.archivageSauvegarde;
  FEtat->archivage = a.archivage;
  FEtat->sauvegarde = a.sauvegarde;
  FEtat->archivageDefaut = a.archivageDefaut;
  FEtat->sauvegardeDefaut = a.sauvegardeDefaut;
  FEtat->contexteSAV = a.contexteSAV;
  FEtat->repertoireArchivageOK = a.repertoireArchivageOK;
  FEtat->repertoireSauvegardeOK = a.repertoireSauvegardeOK;
  for (const auto& [methode, texte] : a.refus) FEtat->refus[methode] = texte;
  // The callback holds its own share of the call file, so noting still works if the double
  // outlives this service.
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
}

void TServiceArchivageSauvegardeServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASArchivageEtSauvegarde>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

// The published interface is tried first; other identifiers fall through to the base class.
bool TServiceArchivageSauvegardeServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASArchivageEtSauvegarde>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

TServiceArchivageSauvegardeEssai* ArchivageSauvegardeEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceASArchivageEtSauvegarde> service;
  if (!proxies.TryGetService(service)) return nullptr;
  // The list may hold another implementation of the interface, for which the cast gives nullptr.
  // The returned pointer owns nothing and is good while the service lives.
  auto* publie = dynamic_cast<TServiceArchivageSauvegardeServeurEssai*>(service.get());
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
