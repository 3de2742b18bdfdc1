// The information service of an administered server as the test server
// publishes it (scenario "services": ["infos_serveur"]): the connected users
// of the scenario's "utilisateurs_connectes" (or the
// "utilisateurs_connectes_generes" first rows of UtilisateursConnectesGeneresEssai)
// and its "serveur_mode_exclusif", connection times counted back from the
// service's creation; a disconnected session's rows are removed.
// It serves GetInfosClientsConnectes, DeconnecterClientConnecte,
// DemanderInfosClients, NombreClientsConnectes (the rows' clients and
// relays) and GetModeExclusifServeur on the double TServiceInfosServeurEssai,
// which a test in process reads through InfosServeurEssai; with the
// scenario's "fichier_appels" each of those calls is also one JSON line of
// that file:
//
//   {"methode":"GetInfosClientsConnectes","filtres":["FAS_ClientExecutable"],"lignes":12}
//   {"methode":"DeconnecterClientConnecte","session":"{…}","mode":"MDA_DeconnexionParAdministrateur"}
//   {"methode":"DemanderInfosClients","clients":[{"session":"{…}","poste":"POSTE-12"}]}
//   {"methode":"NombreClientsConnectes","clients":2,"relais":1}
//   {"methode":"GetModeExclusifServeur","exclusif":false}
//
// The other methods raise. Frees itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "contrats/infos_serveur_contrat.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

namespace orvane::test {

class TServiceInfosServeurServeurEssai : public TServiceInvocable, public IServiceInfosServeur {
 public:
  TServiceInfosServeurServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void GetInfosClientsConnectes(TypeFiltresAffSession filtresParam, bool& serveurModeExclusif,
                                TAffUtilisateurConnecteDynArray& tableau) override;
  void DeconnecterClientConnecte(const TGUID& idSessionUtilisateur, TypeModeDeconnexionApplicatif mode) override;
  void DemanderInfosClients(const TypeSessionsClients& clientsSuspects) override;
  void NombreClientsConnectes(int32_t& nbClients, int32_t& nbRelais) override;
  void GetModeExclusifServeur(bool& serveurModeExclusif) override;
  void SetNotifInfosClients(INotifInfosClients* notifInfosClients) override;

  // The rows it answers and what it was asked.
  TServiceInfosServeurEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceInfosServeurEssai> FEtat;
  TFichierAppelsEssai FAppels;
};

// The double behind the service published in the list; nullptr without one.
TServiceInfosServeurEssai* InfosServeurEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
