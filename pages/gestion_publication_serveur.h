// The publication managers of a server: TGestionASPublicationServeur keeps
// the publication settings and the in-service state last read from the
// server's IServiceASPublicationServeur and re-reads them at each refresh
// of the priority list; the product family's manager
// (TGestionASPublicationServeurTremline) also puts the base into and out of
// service, which the model's service action reaches through
// IMiseEnServiceBaseAS.
//
//   Creer<TGestionASPublicationServeurTremline>(modele);   // registers itself twice
//   modele->GetObjet<TGestionASPublicationServeur>()->Parametres().PortTCP;
//
// Both live with their model, which owns them. Main thread only.
#pragma once

#include "application/service_orvane_actualisation.h"
#include "contrats/publication_serveur_contrat.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TGestionServeurAdministre;

class TGestionASPublicationServeur : public TObjetInterfacable, public IActualisable {
 public:
  // Registers itself on the model under its class: refreshed in the
  // priority list, owned by the model.
  explicit TGestionASPublicationServeur(TGestionServeurAdministre* entite);
  ~TGestionASPublicationServeur() override;

  // When the server offers the publication service, reads its state and
  // then its settings; without the service nothing changes.
  void Actualiser() override;

  TGestionServeurAdministre* Entite() const { return FEntite; }
  bool Actif() const { return FActif; }
  const TypeParametresPublication& Parametres() const { return FParametres; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  TGestionServeurAdministre* FEntite;
  bool FActif = false;
  TypeParametresPublication FParametres;
};

// The product family's manager: registered again under its own class,
// neither refreshed nor owned by that second registration.
class TGestionASPublicationServeurTremline : public TGestionASPublicationServeur {
 public:
  explicit TGestionASPublicationServeurTremline(TGestionServeurAdministre* entite);
};

}  // namespace orvane
