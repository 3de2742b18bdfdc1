// Each interlocutor's table of the invocable services reachable through it,
// by interface GUID: proxies of local services, whose service object runs the
// peer's requests (InvoquerService), and proxies of remote services, which the
// program finds by the GUID of their interface and calls.
//
//   IPtr<IServiceInfos> s;
//   if (liste.TryGetService(s)) s->...;
//   IPtr<IServiceInfos> t = liste.GetService<IServiceInfos>();   // or "Service non recensé {…}"
//
// A plain object: its owner frees it. Main thread only.
#pragma once

#include "communication/services/autorisations_message.h"
#include "communication/services/proxy_service_invocable_base.h"
#include "contrats/gestion_donnees_annexes.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>

#include <cstdint>
#include <map>

namespace orvane {

OV_TEXTE_RESSOURCE(SProxyNonRecense, "Service non recensé %s");
OV_DECLARER_EXCEPTION(EProxyNonRecense_GraveNePasIgnorer, Exception);

// The flag of a call whose annex data are not read.
inline constexpr int32_t AutorisationSansLectureDonneesAnnexes =
    MotAutorisations(TAutorisation::SansLectureDonneesAnnexes);

class TListeProxiesServicesInvocables : public TObject {
 public:
  TListeProxiesServicesInvocables() = default;
  ~TListeProxiesServicesInvocables() override = default;

  bool ProxyRecense(const TGUID& guidService) const;
  // Raises EProxyNonRecense_GraveNePasIgnorer when absent.
  IPtr<IProxyServiceInvocable> GetProxy(const TGUID& guidService) const;
  // Adds or replaces; nil removes the entry.
  void SetProxy(const TGUID& guidService, IProxyServiceInvocable* proxy);
  // Registers the proxy under its own service GUID, replacing a previous one.
  void AjouterProxy(IProxyServiceInvocable* proxy);

  // The interface of the GUID (counted for the caller) of the proxy's service
  // object, or of the proxy itself when it has none. False when no proxy is
  // registered or the object does not answer the interface (service is then
  // nil); never raises.
  bool TryGetServiceDeGuid(const TGUID& guidService, void** service) const;
  // The same, raising EProxyNonRecense_GraveNePasIgnorer instead of answering false.
  void GetServiceDeGuid(const TGUID& guidService, void** service) const;
  template <class I>
  bool TryGetService(IPtr<I>& service) const {
    void* p = nullptr;
    const bool trouve = TryGetServiceDeGuid(I::IID, &p);
    service = IPtr<I>::Attacher(static_cast<I*>(p));
    return trouve;
  }
  template <class I>
  IPtr<I> GetService() const {
    void* p = nullptr;
    GetServiceDeGuid(I::IID, &p);
    return IPtr<I>::Attacher(static_cast<I*>(p));
  }

  void Vider() { FProxies.clear(); }
  // The proxies whose client types share a bit with typeDeClient, in GUID order.
  TypeTableauProxies TableauProxies(int32_t typeDeClient) const;

  // Runs a request of the peer on a local service and answers the result
  // bytes. Unless autorisations has AutorisationSansLectureDonneesAnnexes, the
  // annex-data manager (when given) reads the annex bytes first; a failed read
  // fails the call. The transaction it gives is begun before the call and
  // ended after it, whether the call succeeded or raised. A service not
  // registered, or held only as a proxy of the peer's, raises
  // EProxyNonRecense_GraveNePasIgnorer, which goes back to the peer.
  QByteArray InvoquerService(const TGUID& guidService, int32_t indiceMethode, const QByteArray& parametres,
                             const QByteArray& donneesAnnexes, IGestionDonneesAnnexes* gestionDonneesAnnexes,
                             IInterface* contexteSerialisation, int32_t autorisations) const;

 private:
  std::map<TGUID, IPtr<IProxyServiceInvocable>> FProxies;
};

}  // namespace orvane
