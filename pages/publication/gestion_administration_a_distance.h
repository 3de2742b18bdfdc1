// The remote administration manager of a server
// (TGestionASAdministrationADistance): the settings, allowed blocks and
// activation message last read from the server's
// IServiceASAdministrationDistance, re-read at each refresh of the
// priority list. The remote administration page shows them.
//
//   Creer<TGestionASAdministrationADistance>(modele);   // registers itself on the model
//   modele->GetObjet<TGestionASAdministrationADistance>()->Parametres().PortTCP;
//
// It lives with its model, which owns it. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/administration_distance_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

class TGestionServeurAdministre;

class TGestionASAdministrationADistance : public TObjetInterfacable, public IActualisable {
 public:
  // Registers itself on the model under its class: refreshed in the
  // priority list, owned by the model.
  explicit TGestionASAdministrationADistance(TGestionServeurAdministre* entite);

  // When the server offers the service, reads its settings, blocks and
  // message; without the service nothing changes. Catches nothing: a failed
  // or refused reading leaves what was last read.
  void Actualiser() override;

  TGestionServeurAdministre* Entite() const { return FEntite; }
  const TypeParametresAdministrationDistance& Parametres() const { return FParametres; }
  const TypeListeIPAutorisees& ListeIPAutorisees() const { return FListeIPAutorisees; }
  const QString& Message() const { return FMessage; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionServeurAdministre* FEntite;
  TypeParametresAdministrationDistance FParametres;
  TypeListeIPAutorisees FListeIPAutorisees;
  QString FMessage;
};

// Fills the product-family models' place of the manager.
void InstallerGestionAdministrationADistance();

}  // namespace orvane
