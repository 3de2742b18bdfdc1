#include "testing/serveur_essai/service_echo_essai.h"

#include "serialisation/services_invocables/description_depuis_infos_type.h"

namespace orvane::test {

void TServiceEchoEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEchoEssai>()));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceEchoEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEchoEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

}  // namespace orvane::test
