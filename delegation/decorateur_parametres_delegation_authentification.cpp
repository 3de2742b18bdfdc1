/*
 * Answers interface queries for decorations: each class offers its own interface first and passes
 * other identifiers to its base class, so the search ends in TObjetInterfacable.
 */
#include "delegation/decorateur_parametres_delegation_authentification.h"

namespace orvane {

bool TDecorateurParametresDelegationAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDecorationParametresDelegationAuthentification>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TDecorationParametresAvecEntityId::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDecorationParametresAvecEntityId>(this, iid, objet) ||
         TDecorateurParametresDelegationAuthentification::GetInterface(iid, objet);
}

}  // namespace orvane
