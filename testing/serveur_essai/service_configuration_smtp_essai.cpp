/*
 * Publishes three mail interfaces over one shared double, FEtat, which holds the settings and
 * hands each noted call to the journal. A real test mail takes a longer path: the double calls
 * EnvoyerTest, which starts a send and returns, and the send's completion later writes the outcome
 * and calls the console back under the session that asked for it. Sends under way belong to the
 * service and end with it.
 */
#include "testing/serveur_essai/service_configuration_smtp_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/serialisateur_callback.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/service_authentification_essai.h"

namespace orvane::test {

namespace {

// Tester's place among the methods of the description (after the three root methods), and its callback's.
constexpr int32_t kMethodeTester = 3 + 13;
// Parameters count from zero: in Tester(adresseExpediteur, callback) the callback is number 1.
constexpr int32_t kParametreCallback = 1;

}  // namespace

TServiceConfigurationSmtpServeurEssai::TServiceConfigurationSmtpServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                             const TScenarioEssai& scenario)
    : TServiceAttacheServeurEssai(proxies),
      FEtat(Creer<TServiceConfigurationSmtpEssai>()),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  // Assigns only the base part of the double, so its hooks, set just below, aren't touched by the
  // scenario's data.
  static_cast<TDonneesConfigurationSmtpEssai&>(*FEtat) = scenario.configurationSmtp;
  // The lambda shares ownership of the journal, so the double can still note calls if another
  // holder keeps it after this service.
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
  FIdentite = IdentiteServeurEssai(scenario.identite);
  FRetardTest = scenario.retardTestSmtpMillisecondes;
  FEtat->envoiReelTest = [this](const QString& adresse, ICallbackEMail* callback) { EnvoyerTest(adresse, callback); };
}

// The hook captures this, while the double is reference-counted and may outlive the service, so it
// is cleared here. The members then go in reverse order of declaration: FEnvois before FIdentite,
// whose raw pointer the sends were given.
TServiceConfigurationSmtpServeurEssai::~TServiceConfigurationSmtpServeurEssai() { FEtat->envoiReelTest = nullptr; }

void TServiceConfigurationSmtpServeurEssai::EnvoyerTest(const QString& adresseExpediteur, ICallbackEMail* callback) {
  // The sends whose end has been told are done with.
  std::erase_if(FEnvois, [](const std::unique_ptr<TEnvoiTestSmtpEssai>& e) { return e->Fini(); });
  // This holds the answer of the call being served, so it must run here and not in the completion.
  // A delay of 0 leaves the answer alone; 400 holds it 400 ms, independently of the send's own
  // end.
  if (FRetardTest > 0 && Serveur()) Serveur()->RetarderReponseEnCours(FRetardTest);
  const IPtr<ICallbackEMail> rappel(callback);
  // The caller's session, under which its console is called back, as during
  // its call: a call to a logged-in console carries the login's token.
  const IPtr<IGestionSessionsUtilisateurs> gestion = Serveur() ? Serveur()->GestionSessions() : nullptr;
  // Read now because the completion may run after this call, when another session is current.
  // Without a session manager it stays null.
  const TGUID session = gestion ? gestion->GetEtatSessionCourante().IdSession : TGUID();
  // The completion runs on behalf of a send that this list owns, so it doesn't remove its own
  // entry; finished entries wait for the next test's clean-up.
  FEnvois.push_back(std::make_unique<TEnvoiTestSmtpEssai>(
      FEtat->config, FEtat->infos.NomExpediteurServeur, adresseExpediteur, FIdentite.get(),
      [this, adresseExpediteur, rappel, gestion, session](IResultat* resultat, const QString& trace) {
        QJsonObject issue{{u"methode"_qs, u"Tester"_qs},
                          {u"expediteur"_qs, adresseExpediteur},
                          {u"issue"_qs, resultat->EstErreur() ? u"erreur"_qs : u"succes"_qs}};
        if (resultat->EstErreur()) issue[u"erreur"_qs] = resultat->GetTexte();
        // Written before the callback, so the outcome is in the journal even when there is no
        // callback or the console has gone.
        FEtat->NoterIssue(issue);
        if (!rappel) return;
        // The current session is saved, switched for the callback, then restored, so that whatever
        // was running keeps its own session. With a null session no switch takes place.
        const TypeEtatSessionCourante avant = gestion ? gestion->GetEtatSessionCourante() : TypeEtatSessionCourante{};
        if (gestion && !session.IsNull()) gestion->BasculerSurSession(session, false);
        try {
          rappel->SurFinEnvoi(resultat, trace);
        } catch (const Exception&) {
          // The console went: nobody to tell.
        }
        if (gestion) gestion->RestaurerEtatSessionCourante(avant);
      }));
}

void TServiceConfigurationSmtpServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> smtp(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceConfigurationSMTPServeur>()));
  const IPtr<IInfoServiceInvocable> rappel(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<ICallbackEMail>()));
  // Tester's callback parameter gets its own serialiser, built on the description of
  // ICallbackEMail. It is set before the description goes to its proxy. Adding or moving a method
  // ahead of Tester in the interface shifts kMethodeTester.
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
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

// Returns nullptr both when no SMTP service is published and when the published one is of another
// class. The pointer is borrowed: the local reference ends on return, so it is good only while the
// service or another holder keeps the double alive.
TServiceConfigurationSmtpEssai* ConfigurationSmtpEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceConfigurationSMTPServeur> service;
  if (!proxies.TryGetService(service)) return nullptr;
  auto* publie = dynamic_cast<TServiceConfigurationSmtpServeurEssai*>(service.get());
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
