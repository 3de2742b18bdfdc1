// The e-mail profiles of a server as the Configuration menu reaches them:
// the server's profiles service (IServiceProfilsMessagerie, whose proxy a
// connection's service list holds) and the form that manages the profiles,
// which the e-mail module registers in the interface registry.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "foundation/base/interface.h"

class QObject;

namespace orvane {

class IFicheGestionProfilsMessagerie : public virtual IInterface {
 public:
  OV_INTERFACE(IFicheGestionProfilsMessagerie, IInterface, "{6360BE1A-FAA1-400D-8EF4-4E28026FC9CD}")
  // Shows the form, owned by that window, over the server's profiles
  // service and the objects the menu passes on; may raise.
  virtual void GererProfilsMessagerie(QObject* proprietaire, IInterface* serviceProfils, IInterface* objets) = 0;
};

}  // namespace orvane
