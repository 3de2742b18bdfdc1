/*
 * Builds the skin manager around a borrowed multicast manager and hands out its skin interface by
 * GUID.
 */
#include "ui/forms/gestion_skin.h"

namespace orvane {

TGestionSkin::TGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire)
    : TObjetInterfacable(true), FGestionnaire(gestionnaire) {}

bool TGestionSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionSkin>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
