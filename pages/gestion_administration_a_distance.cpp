/*
 * Keeps the remote administration settings, the allowed IP list and the message last read from a
 * server, and registers itself on the server's model, which refreshes it.
 */
#include "pages/gestion_administration_a_distance.h"

#include "console/gestion_serveur_administre_tremline.h"

namespace orvane {

TGestionASAdministrationADistance::TGestionASAdministrationADistance(TGestionServeurAdministre* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  entite->EnregistrerObjet(this, true, true, true);
}

void TGestionASAdministrationADistance::Actualiser() {
  IPtr<IServiceASAdministrationDistance> service;
  // Without the service, the values last read stay.
  if (!FEntite->TryGetService(service)) return;
  service->GetParametresAdministration(FParametres, FListeIPAutorisees, FMessage);
}

bool TGestionASAdministrationADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerGestionAdministrationADistance() {
  InstallerCreationGestionnaire(gstAdministrationADistance, [](TGestionServeurAdministreServeurTremline* modele) {
    // The result is dropped: the constructor's registration leaves the object to the model.
    Creer<TGestionASAdministrationADistance>(modele);
  });
}

}  // namespace orvane
