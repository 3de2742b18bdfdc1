/*
 * Builds the lock object over the server manager and the settings, and answers requests for its
 * interface. Both are held through IPtr members for the object's whole life.
 */
#include "console/verrouillage_administration_authentification.h"

#include "application/persistance_parametres_applicatif.h"
#include "console/gestion_serveurs_administres.h"

namespace orvane {

TVerrouillageAdministrationAuthentification::TVerrouillageAdministrationAuthentification(
    IGestionServeursAdministres* gestion, IPersistanceParametresApplicatif* persistance)
    : TObjetInterfacable(true), FGestion(gestion), FPersistance(persistance) {}

// Defined here because the header only declares the two held interfaces, whose full types are
// included above.
TVerrouillageAdministrationAuthentification::~TVerrouillageAdministrationAuthentification() = default;

bool TVerrouillageAdministrationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  // The base class is asked only when the identifier is not that of the lock's own interface.
  return RepondreInterfaces<IVerrouillageAdministrationAuthentification>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
