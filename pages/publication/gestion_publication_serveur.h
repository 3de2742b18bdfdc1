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

#include "application/boucle/service_orvane_actualisation.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "contrats/publication_serveur_contrat.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TGestionServeurAdministre;

// The pages shown after putting the base into service: the publication
// page unless the server's refusal names another, the connected users on success.
inline constexpr char16_t kPageParametresConnexion[] = u"PARAMETRESCONNEXION";
inline constexpr char16_t kPageUtilisateursConnectes[] = u"UTILISATEURSCONNECTES";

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
class TGestionASPublicationServeurTremline : public TGestionASPublicationServeur, public IMiseEnServiceBaseAS {
 public:
  explicit TGestionASPublicationServeurTremline(TGestionServeurAdministre* entite);

  // Actif.
  bool EnService() override { return FActif; }
  // Asks the server with every check, again while a refusal's handling
  // relaxes the request (changes its context), until it succeeds or the
  // handling stops; any other error is shown without title. Then the page
  // chosen (the connected users on success) is shown when the model is
  // displayed, the manager is refreshed and the model's pages redraw. A
  // server without the service raises before anything is asked.
  void MettreEnService() override;
  // The same loop with the reason MDA_ArretFonctionServeur and the check of
  // connected clients; no page is shown, and an error raised by the
  // handling itself (the question, the refreshes) ends it silently.
  void ArreterMiseEnService() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
