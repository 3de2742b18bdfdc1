/*
 * Passes the connected-users list's requests to the server's information service, looked up again
 * at each request, so that a lost or new connection is taken into account.
 */
#include "pages/publication/action_utilisateurs_connectes_as.h"

#include "console/serveurs/gestion_serveur_administre.h"

namespace orvane {

TActionUtilisateursConnectesAS::TActionUtilisateursConnectesAS(TGestionServeurAdministre* modele)
    : TObjetInterfacable(true), FModele(modele) {}

bool TActionUtilisateursConnectesAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActionAffichageUtilisateurConnecte>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IServiceInfosServeur> TActionUtilisateursConnectesAS::Service() const {
  // Stays null without a model or without the service; callers test it before use.
  IPtr<IServiceInfosServeur> service;
  if (FModele) FModele->TryGetService(service);
  return service;
}

void TActionUtilisateursConnectesAS::Deconnecter(const TGUID& idSession, TypeModeDeconnexionApplicatif mode) {
  const IPtr<IServiceInfosServeur> service = Service();
  if (!service) return;
  service->DeconnecterClientConnecte(idSession, mode);
  // Refreshed after the request, so that the list is read again once the disconnection has been
  // asked for.
  if (FObservateur) FObservateur->Actualiser();
}

void TActionUtilisateursConnectesAS::DemanderInfosClients(const TypeSessionsClients& clients) {
  if (const IPtr<IServiceInfosServeur> service = Service()) service->DemanderInfosClients(clients);
}

}  // namespace orvane
