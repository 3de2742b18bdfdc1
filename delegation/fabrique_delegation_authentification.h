// The delegation factory: process-wide tables, one slot per protocol, of the
// instantiators of parameter sets, of the authentication clients (one per
// kind of client) and of the spaces accessors, and the creation of a
// parameter set by protocol. Nothing in the console fills the tables, so
// that the console's creations answer nil.
//
//   IPtr<IParametresDelegationAuthentification> p = TFabriqueDelegationAuthentification::InstancierParametres(
//       TypeDelegationAuthentification::daCAS, id, u"ENT"_qs, source);   // nil: no instantiator
//
// The tables are released when the early phase is finalised. Main thread only.
#pragma once

#include "delegation/client_authentification.h"
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/classe_finalisable.h"

#include <QString>

namespace orvane {

class TFabriqueDelegationAuthentification : public TClasseFinalisable {
 public:
  // A parameter set made by the instantiator of delegation's slot with
  // that identity; nil when the slot is empty or delegation is no protocol value.
  static IPtr<IParametresDelegationAuthentification> InstancierParametres(TypeDelegationAuthentification delegation,
                                                                          const TGUID& idParametres, const QString& nom,
                                                                          const TGUID& idSourceIdentifiant);

  // The slots; a value outside the enumeration raises ERangeError.
  static IPtr<IInstanciateurParametresDelegationAuthentification>& InstanciateurParametres(
      TypeDelegationAuthentification delegation);
  static IPtr<IInstanciateurClientAuthentification>& InstanciateurClient(TypeDelegationAuthentification delegation,
                                                                         TypeDelegationClient client);
  static IPtr<IAccesseurEspacesModesDeLogin>& AccesseurEspaces(TypeDelegationAuthentification delegation);

  // Releases every slot.
  static void Finaliser();
};

}  // namespace orvane
