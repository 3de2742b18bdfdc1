#include "testing/serveur_essai/service_configuration_smtp_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/serialisateur_callback.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

namespace orvane::test {

namespace {

// Tester's place among the methods of the description (after the three root methods), and its callback's.
constexpr int32_t kMethodeTester = 3 + 13;
constexpr int32_t kParametreCallback = 1;

}  // namespace

TServiceConfigurationSmtpServeurEssai::TServiceConfigurationSmtpServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                             const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FEtat(Creer<TServiceConfigurationSmtpEssai>()),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  static_cast<TDonneesConfigurationSmtpEssai&>(*FEtat) = scenario.configurationSmtp;
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
}

void TServiceConfigurationSmtpServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> smtp(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceConfigurationSMTPServeur>()));
  const IPtr<IInfoServiceInvocable> rappel(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<ICallbackEMail>()));
  smtp->GetMethode(kMethodeTester)
      ->GetParametre(kParametreCallback)
      ->SetSerialisateur(Creer<TSerialisateurParametreCallback>(rappel.get()));
  const IPtr<IInfoServiceInvocable> profils(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceProfilsMessagerie>()));
  const IPtr<IInfoServiceInvocable> envoi(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceEnvoiMailServeur>()));
  for (IInfoServiceInvocable* description : {smtp.get(), profils.get(), envoi.get()})
    EnregistrerProxy(
        IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description, -1, false)).get());
}

bool TServiceConfigurationSmtpServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceConfigurationSMTPServeur, IServiceProfilsMessagerie, IServiceEnvoiMailServeur>(
             this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

TServiceConfigurationSmtpEssai* ConfigurationSmtpEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceConfigurationSMTPServeur> service;
  if (!proxies.TryGetService(service)) return nullptr;
  auto* publie = dynamic_cast<TServiceConfigurationSmtpServeurEssai*>(service.get());
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
