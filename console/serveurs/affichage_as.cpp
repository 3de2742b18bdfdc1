/*
 * Builds the pages of an administrable entity and puts the user's page changes behind the
 * unlocking of that entity.
 */
#include "console/serveurs/affichage_as.h"

#include "console/serveurs/entite_administrable.h"

namespace orvane {

TInstanciateurFrameAS::TInstanciateurFrameAS(TEntiteAdministrable* entite)
    : TObjetInterfacable(true), FEntite(entite) {}

bool TInstanciateurFrameAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFrameAS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TAffichageAS::TAffichageAS(TCollectionAffichage* collection, const QString& identifiant, TEntiteAdministrable* entite)
    : TObjetAffichage(collection, identifiant), FEntite(entite) {
  OnDemandeChangement = [this](TObjetAffichage*, bool parUtilisateur, bool& accepter) {
    // A change made by the program is accepted without asking. For a user's change, a null entity
    // means refusal, since the && stops before Deverrouiller.
    accepter = !parUtilisateur || (FEntite && FEntite->Deverrouiller());
  };
}

TOngletAS::TOngletAS(TCollectionAffichage* collection, const QString& identifiant, TEntiteAdministrable* entite)
    : TAffichageAS(collection, identifiant, entite) {
  CreerSousCollection();
}

}  // namespace orvane
