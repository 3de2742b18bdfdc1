/*
 * Keeps the proxies in a map keyed by service GUID and runs a peer's requests on them.
 * TryGetServiceDeGuid does the lookup for both ways of asking for an interface, and
 * GetServiceDeGuid only turns its false into the exception. InvoquerService goes from GetProxy to
 * the service object check, then to the annex data, and only then to Executer inside the
 * transaction. The map holds counted references, so a registered proxy stays alive at least until
 * its entry is replaced or removed.
 */
#include "communication/services/liste_proxies_services_invocables.h"

#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>

namespace orvane {

namespace {

[[noreturn]] void LeverNonRecense(const TGUID& guidService) {
  throw EProxyNonRecense_GraveNePasIgnorer(SProxyNonRecense, {guidService.ToString()});
}

}  // namespace

bool TListeProxiesServicesInvocables::ProxyRecense(const TGUID& guidService) const {
  return FProxies.contains(guidService);
}

IPtr<IProxyServiceInvocable> TListeProxiesServicesInvocables::GetProxy(const TGUID& guidService) const {
  const auto trouve = FProxies.find(guidService);
  if (trouve == FProxies.end()) LeverNonRecense(guidService);
  return trouve->second;
}

void TListeProxiesServicesInvocables::SetProxy(const TGUID& guidService, IProxyServiceInvocable* proxy) {
  if (proxy)
    FProxies[guidService] = proxy;
  else
    FProxies.erase(guidService);
}

void TListeProxiesServicesInvocables::AjouterProxy(IProxyServiceInvocable* proxy) {
  // Nil is ignored here, whereas SetProxy takes it as a removal: without a proxy there is no GUID
  // to say which entry is meant.
  if (proxy) SetProxy(proxy->GetGuidService(), proxy);
}

bool TListeProxiesServicesInvocables::TryGetServiceDeGuid(const TGUID& guidService, void** service) const {
  *service = nullptr;
  const auto trouve = FProxies.find(guidService);
  if (trouve == FProxies.end()) return false;
  IPtr<IInterface> objet = trouve->second->GetObjetService();
  if (!objet) objet = IPtr<IInterface>(trouve->second.get());
  return objet->QueryInterface(guidService, service) == S_OK;
}

void TListeProxiesServicesInvocables::GetServiceDeGuid(const TGUID& guidService, void** service) const {
  // A registered object that does not answer the interface raises the same exception as an absent
  // proxy, since both come back as false.
  if (!TryGetServiceDeGuid(guidService, service)) LeverNonRecense(guidService);
}

TypeTableauProxies TListeProxiesServicesInvocables::TableauProxies(int32_t typeDeClient) const {
  TypeTableauProxies resultat;
  // The test is a bit mask: typeDeClient 2 keeps a proxy of types 3 or -1 and skips one of types
  // 4, while 0 matches none.
  for (const auto& [guid, proxy] : FProxies)
    if ((proxy->GetTypesDeClients() & typeDeClient) != 0) resultat.push_back(proxy);
  return resultat;
}

QByteArray TListeProxiesServicesInvocables::InvoquerService(
    const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres, const QByteArray& donneesAnnexes,
    IGestionDonneesAnnexes* gestionDonneesAnnexes, IInterface* contexteSerialisation, int32_t autorisations) const {
  // This counted copy keeps the proxy alive through the call, even if the service removes its own
  // entry while it runs.
  const IPtr<IProxyServiceInvocable> proxy = GetProxy(guidService);
  // A proxy of the peer's own service: nothing here can run it.
  if (!proxy->GetObjetService()) LeverNonRecense(guidService);
  IPtr<ITransactionBackendServices> transaction;
  if (gestionDonneesAnnexes &&
      !DrapeauxAutorisations(autorisations).testFlag(TAutorisation::SansLectureDonneesAnnexes)) {
    // QBuffer takes a pointer to a mutable array, hence this local, which shares its bytes with
    // donneesAnnexes.
    QByteArray octets = donneesAnnexes;
    QBuffer flux(&octets);
    flux.open(QIODevice::ReadOnly);
    const IPtr<IFormatter> formateur = Creer<TBinaryFormatter>(QStringConverter::Utf8, &flux, false);
    transaction = gestionDonneesAnnexes->LireDonneesAnnexes(formateur.get(), autorisations);
  }
  // Begun outside the try, so a Debuter that raises is not followed by Terminer.
  if (transaction) transaction->Debuter(nullptr);
  QByteArray resultat;
  try {
    resultat = proxy->Executer(indiceMethode, contexteSerialisation, parametres, autorisations);
  } catch (...) {
    if (transaction) transaction->Terminer();
    throw;
  }
  if (transaction) transaction->Terminer();
  return resultat;
}

}  // namespace orvane
