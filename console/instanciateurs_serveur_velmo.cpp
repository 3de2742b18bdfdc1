/*
 * Holds what a local server's two console factories are built with, and answers which factory
 * interface each one implements. The constructors copy their arguments into smart pointers and a
 * document member, and nothing here reads them back except the accessor of the update client.
 */
#include "console/instanciateurs_serveur_velmo.h"

#include "application/gestion_cache_images.h"
#include "application/gestion_traitement_differe.h"
#include "application/monsieur_fiche.h"
#include "console/gestion_serveur_administre.h"
#include "contrats/client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/attente.h"

namespace orvane {

TInstanciateurGestionServeurAdministreServeurVelmo::TInstanciateurGestionServeurAdministreServeurVelmo(
    ISessionsClientsHttp* http, IAttente* attente, const TDocumentDom& documentInformation, IMonsieurFiche* fiches,
    IGestionCacheImages* images, IGestionTraitementDiffere* traitements, IInformationApplication* identite,
    IClientSvcMajSecondaire* clientMaj)
    : TObjetInterfacable(true),
      FHttp(http),
      FAttente(attente),
      FDocumentInformation(documentInformation),
      FFiches(fiches),
      FImages(images),
      FTraitements(traitements),
      FIdentite(identite),
      FClientMaj(clientMaj) {}

// Defined here because the header only forward-declares the interfaces held: releasing the smart
// pointers needs the full types that the includes above bring.
TInstanciateurGestionServeurAdministreServeurVelmo::~TInstanciateurGestionServeurAdministreServeurVelmo() = default;

// Lends the pointer without giving it up: the factory still holds the client. Null when it was
// built without one.
IClientSvcMajSecondaire* TInstanciateurGestionServeurAdministreServeurVelmo::ClientMaj() const {
  return FClientMaj.get();
}

IPtr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreServeurVelmo::Instancier(
    IInstanciateurPointDAttache* /*fabriquePointDAttache*/, const QString& /*guid*/) {
  // Both arguments are ignored and the result is null for any guid, so a caller has to test it
  // before use.
  return nullptr;
}

// The factory interface is tried first; any other identifier goes to the base class, whose answer
// then stands.
bool TInstanciateurGestionServeurAdministreServeurVelmo::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurGestionServeurAdministre>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TInstanciateurFrameBandeauServeurVelmo::TInstanciateurFrameBandeauServeurVelmo(ISessionsClientsHttp* http,
                                                                               IAttente* attente)
    : TObjetInterfacable(true), FHttp(http), FAttente(attente) {}

TInstanciateurFrameBandeauServeurVelmo::~TInstanciateurFrameBandeauServeurVelmo() = default;

bool TInstanciateurFrameBandeauServeurVelmo::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFrameAdminServeur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
