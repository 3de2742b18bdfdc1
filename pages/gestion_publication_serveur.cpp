/*
 * Keeps a server's in-service state and publication settings as last read, for the model that it
 * registers on at construction and that refreshes it.
 */
#include "pages/gestion_publication_serveur.h"

#include "console/gestion_serveur_administre.h"

namespace orvane {

TGestionASPublicationServeur::TGestionASPublicationServeur(TGestionServeurAdministre* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  entite->EnregistrerObjet(this, true, true, true);
}

TGestionASPublicationServeur::~TGestionASPublicationServeur() = default;

void TGestionASPublicationServeur::Actualiser() {
  IPtr<IServiceASPublicationServeur> service;
  // Without the service, both values stay as last read.
  if (!FEntite->TryGetService(service)) return;
  FActif = service->GetInfosEtatServeur().Actif;
  FParametres = service->GetParametresPublication();
}

bool TGestionASPublicationServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TGestionASPublicationServeurTremline::TGestionASPublicationServeurTremline(TGestionServeurAdministre* entite)
    : TGestionASPublicationServeur(entite) {
  // The base constructor has already given this object to the model, so this second registration
  // must not own it again.
  entite->EnregistrerObjet(this, false, false, false);
}

}  // namespace orvane
