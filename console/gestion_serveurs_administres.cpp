/*
 * Builds the set of administered servers from a copy of its parameters, so a later change to the
 * caller's structure doesn't reach it, and answers interface requests for it.
 */
#include "console/gestion_serveurs_administres.h"

#include "application/gestion_traitement_differe.h"
#include "console/liste_serveurs_administres_a_distance.h"
#include "foundation/services_application/service_dossiers.h"
#include "foundation/systeme/attente.h"

namespace orvane {

// Defined here because the header only forward-declares several types held through IPtr, while
// this file includes their headers.
TypeParametresGestionServeursAdministres::TypeParametresGestionServeursAdministres() = default;
TypeParametresGestionServeursAdministres::~TypeParametresGestionServeursAdministres() = default;
TypeParametresGestionServeursAdministres::TypeParametresGestionServeursAdministres(
    const TypeParametresGestionServeursAdministres&) = default;
TypeParametresGestionServeursAdministres& TypeParametresGestionServeursAdministres::operator=(
    const TypeParametresGestionServeursAdministres&) = default;

TGestionServeursAdministres::TGestionServeursAdministres(const TypeParametresGestionServeursAdministres& parametres)
    : TObjetInterfacable(true), FParametres(parametres) {}

TGestionServeursAdministres::~TGestionServeursAdministres() = default;

// Tries the set's own interface first; other identifiers go to the base class.
bool TGestionServeursAdministres::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionServeursAdministres>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
