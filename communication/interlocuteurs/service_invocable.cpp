/*
 * Publishes local services to a peer and installs the services that the peer publishes in return.
 * Each service wraps itself in a generic proxy as its construction ends and puts that proxy in the
 * interlocutor's list, from which RecupererProxies later selects by client type.
 * RecupererProxiesDistants is the calling side: it builds a temporary proxy bound to the invoker,
 * calls the peer's RecupererProxies through it, checks what came back and only then installs it.
 * The constraint check comes last because it looks for its service in the list just filled.
 */
#include "communication/interlocuteurs/service_invocable.h"

#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

namespace orvane {

namespace {

IPtr<IInfoServiceInvocable> Description(const TInfosInterface* infos) {
  return IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(infos));
}

// What a peer answers is installed only when every entry is a generic
// proxy, within the cap.
void VerifierProxiesRecus(const TypeTableauProxies& proxies) {
  // A list of exactly 4096 entries passes and one of 4097 raises. The count is tested first, so an
  // oversized list is refused without being walked.
  if (proxies.size() > static_cast<size_t>(NombreMaxProxiesRecus))
    throw EReadError(STropDeProxiesRecus, {static_cast<int32_t>(proxies.size()), NombreMaxProxiesRecus});
  // dynamic_cast also gives null for a null entry, so an empty slot is refused like a proxy of
  // another class and the installation loops can dereference each entry.
  for (const IPtr<IProxyServiceInvocable>& p : proxies)
    if (!dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get())) throw EReadError(SProxiesRecusRefuses);
}

}  // namespace

// --- TServiceInvocable --------------------------------------------------------------

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* listeProxies)
    : TObjetInterfacable(true), FListeProxies(listeProxies) {}

// Registration waits for this point because a virtual call made in the base constructor would not
// reach the subclass's EnregistrerProxies, and fields it reads, such as FFormat, would not be set
// yet.
void TServiceInvocable::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  EnregistrerProxies();
}

void TServiceInvocable::EnregistrerProxy(IProxyServiceInvocable* proxy) {
  // The service object is set before the proxy enters the list, so a proxy found there already has
  // its target.
  proxy->SetObjetService(static_cast<IInterface*>(static_cast<IAvecConteneur*>(this)));
  FListeProxies->AjouterProxy(proxy);
}

// --- TServiceGestionProxies ---------------------------------------------------------

TServiceGestionProxies::TServiceGestionProxies(TListeProxiesServicesInvocables* listeProxies,
                                               TGestionnaireInvocateursMultiplesCS* gestionnaireCS,
                                               IAvecGestionDonneesAnnexes* fournisseur,
                                               TypeClasseFormatSerialisation format)
    : TServiceInvocable(listeProxies),
      FGestionnaireCS(gestionnaireCS),
      FFournisseur(fournisseur),
      FFormat(format ? format : TFSTout::Classe()) {}

bool TServiceGestionProxies::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceGestionProxies>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

void TServiceGestionProxies::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description = Description(InfosInterfaceDe<IServiceGestionProxies>());
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(description.get(), TypesClientsGestionProxies, false, FFormat));
  EnregistrerProxy(proxy.get());
}

void TServiceGestionProxies::RecupererProxies(uint32_t typeDeClient, TypeTableauProxies& tableauProxies,
                                              IPtr<IGestionDonneesAnnexes>& gestion,
                                              TypeTableauProxies& tableauProxiesNotif) {
  // The conversion keeps the bits: 0x80000000 becomes -2147483648, the value of
  // TypesClientsGestionProxies.
  const auto type = static_cast<int32_t>(typeDeClient);
  tableauProxies = ListeProxies()->TableauProxies(type);
  // Without a provider the caller gets a null manager, and without a multicast manager an empty
  // list; what the output arguments held before is replaced in both cases.
  gestion = FFournisseur ? FFournisseur->GetGestionDonneesAnnexes() : nullptr;
  tableauProxiesNotif = FGestionnaireCS ? FGestionnaireCS->TableauProxies(type) : TypeTableauProxies();
}

// --- TServiceVerificationContraintesApplicatives ------------------------------------

TServiceVerificationContraintesApplicatives::TServiceVerificationContraintesApplicatives(
    TListeProxiesServicesInvocables* listeProxies, IInterlocuteur* interlocuteur)
    : TServiceInvocable(listeProxies), FInterlocuteur(interlocuteur) {}

bool TServiceVerificationContraintesApplicatives::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceVerificationContraintesApplicatives>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

void TServiceVerificationContraintesApplicatives::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description =
      Description(InfosInterfaceDe<IServiceVerificationContraintesApplicatives>());
  // -1 has all 32 bits set, whereas the proxy-management service keeps to bit 31 alone.
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  EnregistrerProxy(proxy.get());
}

void TServiceVerificationContraintesApplicatives::VerifierContraintesApplicatives() {
  FInterlocuteur->VerifierContraintesApplicatives();
}

// --- RecupererProxiesDistants --------------------------------------------------------

void RecupererProxiesDistants(TListeProxiesServicesInvocables* listeProxies, IInvocateurService* invocateur,
                              TGestionnaireInvocateursMultiplesCS* gestionnaireCS, TypeClasseFormatSerialisation format,
                              IPtr<IGestionDonneesAnnexes>& gestion) {
  const IPtr<IInfoServiceInvocable> description = Description(InfosInterfaceDe<IServiceGestionProxies>());
  // This proxy is only the calling end: it gets an invoker instead of a service object and is not
  // added to listeProxies.
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(description.get(), TypesClientsGestionProxies, false, format));
  proxy->SetInvocateur(invocateur);
  const IPtr<IServiceGestionProxies> service = As<IServiceGestionProxies>(proxy.get());

  TypeTableauProxies proxies;
  TypeTableauProxies proxiesNotif;
  service->RecupererProxies(static_cast<uint32_t>(invocateur->GetTypeDeClient()), proxies, gestion, proxiesNotif);
  // Both checks come before the first AjouterProxy, so one bad entry among the notification
  // proxies also keeps the ordinary ones out.
  VerifierProxiesRecus(proxies);
  if (gestionnaireCS) VerifierProxiesRecus(proxiesNotif);

  for (const IPtr<IProxyServiceInvocable>& p : proxies) {
    p->SetInvocateur(invocateur);
    listeProxies->AjouterProxy(p.get());
  }
  // These get no invoker here because calls flow the other way: a notification delivered to the
  // proxy triggers the local shared invoker.
  if (gestionnaireCS)
    for (const IPtr<IProxyServiceInvocable>& p : proxiesNotif)
      gestionnaireCS->AjouterProxy(p.get(), apiProxyDelencheInvocateur);

  IPtr<IServiceVerificationContraintesApplicatives> verification;
  // The service is optional: when the list holds none, the function ends without a check.
  if (listeProxies->TryGetService(verification)) verification->VerifierContraintesApplicatives();
}

}  // namespace orvane
