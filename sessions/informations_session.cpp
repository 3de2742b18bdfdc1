/*
 * Lets each of the four session information classes answer a query for its own interface first and
 * pass other identifiers to TObjetInterfacable; the || stops at the first success, so objet is not
 * offered to the base once the class has answered.
 */
#include "sessions/informations_session.h"

namespace orvane {

bool TInformationsSessionApplicative::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInformationsSessionApplicative>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TInformationsSessionClientExecutable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInformationsSessionClientExecutable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TInformationsSessionClientHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInformationsSessionClientHttp>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TInformationsSessionApi::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInformationsSessionApi>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
