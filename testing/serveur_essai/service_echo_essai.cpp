/*
 * Publishes two echo contracts: each service builds one generic proxy from the type description of
 * its interface, registers it, and answers interface queries for that contract before handing them
 * to its base class. Echo gives the text back as received; the session variant also fills in the
 * session and the languages in force while the call runs.
 */
#include "testing/serveur_essai/service_echo_essai.h"

#include "application/langues/langues_preferees.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/serveur_essai/serveur_essai.h"

namespace orvane::test {

void TServiceEchoEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEchoEssai>()));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceEchoEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEchoEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

QString TServiceEchoSessionEssai::Echo(const QString& texte, TGUID& session, TLanguesEchoEssai& languesParam) {
  const IPtr<IGestionSessionsUtilisateurs> gestion = Serveur() ? Serveur()->GestionSessions() : nullptr;
  session = gestion ? gestion->GetEtatSessionCourante().IdSession : TGUID();
  const TypeLangues langues = LanguesDuThread();
  // Replaces whatever the caller had left in the list, so the answer holds the thread's languages
  // alone, in their order.
  languesParam.assign(langues.begin(), langues.end());
  return texte;
}

void TServiceEchoSessionEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEchoSessionEssai>()));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceEchoSessionEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEchoSessionEssai>(this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

}  // namespace orvane::test
