/*
 * Each constructor builds the multicast for its own subscriber interface, and GetInvocateur then
 * hands out that same object, so subscribers and callers of one notifier meet on it.
 */
#include "sessions/notifieurs_session.h"

namespace orvane {

TNotifieurChangementSession::TNotifieurChangementSession()
    : TObjetInterfacable(true), FInvocateur(TInvocateurMultiple::Creer<INotifSession>(geiAbandonner)) {}

bool TNotifieurChangementSession::GetInterface(const TGUID& iid, void** objet) {
  // The base class is asked only when the notifier's own interface does not match.
  return RepondreInterfaces<INotifieurChangementSession>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TNotifieurEventImpactantSession::TNotifieurEventImpactantSession()
    : TObjetInterfacable(true),
      FInvocateur(TInvocateurMultiple::Creer<INotifImpactSessionsUtilisateur>(geiAbandonner)) {}

bool TNotifieurEventImpactantSession::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifieurEventImpactantSession>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
