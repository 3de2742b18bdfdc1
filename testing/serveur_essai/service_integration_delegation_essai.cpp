/*
 * Answers metadata checks for two federation protocols from a script, with the result sent as a
 * notification rather than returned. The SAML and WS-Fed classes differ in the interface they
 * register and pass their checks to the shared Verifier, which branches on FWsFed. A server must
 * be attached first, since Attacher obtains the notification proxy that Verifier sends through.
 * Calls are noted whether or not an answer can be sent.
 */
#include "testing/serveur_essai/service_integration_delegation_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "delegation/descriptions_param_auth_ws_fed.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QJsonObject>

#include <vector>

namespace orvane::test {

TServiceIntegrationEssai::TServiceIntegrationEssai(TListeProxiesServicesInvocables* proxies,
                                                   const TScenarioEssai& scenario, bool wsFed)
    : TServiceAttacheServeurEssai(proxies),
      FScenario(scenario.integrationDelegation),
      FAppels(scenario),
      FWsFed(wsFed) {}

void TServiceIntegrationEssai::Attacher(TServeurEssai* serveur) {
  TServiceAttacheServeurEssai::Attacher(serveur);
  // A null server leaves FNotifications as it was; Verifier tests Serveur() separately before
  // using it.
  if (!serveur) return;
  // The interface published here must match the one Verifier queries on FNotifications, so both
  // choices follow the same FWsFed flag.
  FNotifications = serveur->PublierNotifications(FWsFed ? InfosInterfaceDe<INotifASIntegrationWsFed>()
                                                        : InfosInterfaceDe<INotifASIntegrationSaml>());
}

void TServiceIntegrationEssai::EnregistrerProxyDe(const TInfosInterface* infos) {
  const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(infos));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

void TServiceIntegrationEssai::Verifier(const TGUID& idAppel, const QString& nom, const QString& url) {
  FAppels.Noter({{u"methode"_qs, u"VerifierUrlMetadata"_qs},
                 {u"protocole"_qs, FWsFed ? u"wsfed"_qs : u"saml"_qs},
                 {u"id_appel"_qs, idAppel.ToString()},
                 {u"nom"_qs, nom},
                 {u"url"_qs, url}});
  TServeurEssai* serveur = Serveur();
  // Without a server, a current caller or a notification proxy there is nobody to answer, so the
  // check ends silently after being noted.
  if (!serveur || !serveur->Interlocuteur() || !FNotifications) return;
  const TMetadonneesScenarioEssai* trouvees = nullptr;
  // The comparison is exact and the loop does not stop at a match: if two entries share an
  // address, the later one is used. The pointer refers into FScenario, so that list must not
  // change while it is in use.
  for (const TMetadonneesScenarioEssai& m : FScenario.metadonnees)
    if (m.url == url) trouvees = &m;
  const auto statutEchec = static_cast<TypeStatutContactServeur>(FScenario.statutEchec);
  const QString message = u"Les métadonnées de « %1 » sont introuvables."_qs.arg(url);
  // The caller's identity is read here, while its call is being served, and becomes the sole
  // target of the send.
  const TGUID image = serveur->Interlocuteur()->GetIdInterlocuteurAppelant();
  // The lambda captures this method's locals by reference, so it must have run before Verifier
  // returns; deferring it would require copies.
  serveur->EnvoyerA(image, [&] {
    if (FWsFed) {
      const IPtr<INotifASIntegrationWsFed> n = Interroger<INotifASIntegrationWsFed>(FNotifications.get());
      // The failure carries the caller's idAppel, as the success does, which lets the console
      // match the answer to its request.
      if (!trouvees) return n->SurErreurVerificationMetadata(idAppel, message, statutEchec);
      TypeParamAuthWsFed p;
      p.URLMetadataServeur = url;
      p.UrlLogin = trouvees->urlLogin;
      for (const auto& [uri, description] : trouvees->claims) p.Claims.append(TypeClaim{uri, description});
      n->SurReussiteVerificationMetadata(idAppel, p, TypeStatutContactServeur::scs_Contacte);
    } else {
      const IPtr<INotifASIntegrationSaml> n = Interroger<INotifASIntegrationSaml>(FNotifications.get());
      if (!trouvees) return n->SurErreurVerificationMetadata(idAppel, message, statutEchec);
      // This protocol's notification takes the login address and claims as separate arguments,
      // where the WS-Fed one takes a single parameter record.
      std::vector<TypeClaim> claims;
      for (const auto& [uri, description] : trouvees->claims) claims.push_back(TypeClaim{uri, description});
      n->SurReussiteVerificationMetadata(idAppel, trouvees->urlLogin, claims, TypeStatutContactServeur::scs_Contacte);
    }
  });
}

void TServiceIntegrationSamlEssai::EnregistrerProxies() {
  EnregistrerProxyDe(InfosInterfaceDe<IServiceASIntegrationSaml>());
}

bool TServiceIntegrationSamlEssai::GetInterface(const TGUID& iid, void** objet) {
  // The protocol's own interface is tried first; the base is asked only when that one does not
  // match.
  return RepondreInterfaces<IServiceASIntegrationSaml>(this, iid, objet) ||
         TServiceIntegrationEssai::GetInterface(iid, objet);
}

QString TServiceIntegrationWsFedEssai::GetFederationMetadata(const TGUID& identifiant, const QString& nom) {
  FAppels.Noter(
      {{u"methode"_qs, u"GetFederationMetadata"_qs}, {u"identifiant"_qs, identifiant.ToString()}, {u"nom"_qs, nom}});
  // The same scripted text is returned for every identifier and name; the arguments only reach the
  // noted line.
  return FScenario.metadataFederation;
}

void TServiceIntegrationWsFedEssai::EnregistrerProxies() {
  EnregistrerProxyDe(InfosInterfaceDe<IServiceASIntegrationWsFed>());
}

bool TServiceIntegrationWsFedEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASIntegrationWsFed>(this, iid, objet) ||
         TServiceIntegrationEssai::GetInterface(iid, objet);
}

}  // namespace orvane::test
