// A proxy whose service object is a local implementation of the service's
// interface: registered in a list of proxies, it makes TryGetService hand
// out that implementation, as the list hands out the proxy of a remote
// service. Calls of the peer (Executer) are refused.
//
//   TListeProxiesServicesInvocables proxies;
//   proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IMonService::IID, service));
#pragma once

#include "communication/services/proxy_service_invocable_base.h"
#include "foundation/base/exceptions.h"

#include <QByteArray>

#include <cstdint>

namespace orvane::test {

class TProxyServiceLocalEssai : public TProxyServiceInvocable {
 public:
  TProxyServiceLocalEssai(const TGUID& guidService, IInterface* service)
      : TProxyServiceInvocable(guidService, -1, false) {
    SetObjetService(service);
  }

  QByteArray Executer(int32_t, IInterface*, const QByteArray&, int32_t) override {
    throw Exception(u"appel refusé"_qs);
  }
  bool AppelSensUniquePossible() override { return false; }
};

}  // namespace orvane::test
