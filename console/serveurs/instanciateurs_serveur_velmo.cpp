/*
 * Keeps the services a server model needs and, at each call of Instancier, copies them into a
 * fresh parameter record from which a new TGestionServeurAdministreServeurVelmo is made. The
 * constructor only stores what it is given. The registry is read at the time of each creation, so
 * a console lock registered after the factory was built still reaches the models made later.
 */
#include "console/serveurs/instanciateurs_serveur_velmo.h"

#include "application/skin/gestion_cache_images.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/messages/monsieur_fiche.h"
#include "console/serveurs/gestion_serveur_administre_velmo.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"

namespace orvane {

TInstanciateurGestionServeurAdministreServeurVelmo::TInstanciateurGestionServeurAdministreServeurVelmo(
    ISessionsClientsHttp* http, IAttente* attente, const TDocumentDom& documentInformation, IMonsieurFiche* fiches,
    IGestionCacheImages* images, IGestionTraitementDiffere* traitements, IInformationApplication* identite,
    IClientSvcMajSecondaire* clientMaj, TDictionnaireExtensions* registre)
    : TObjetInterfacable(true),
      FHttp(http),
      FAttente(attente),
      FDocumentInformation(documentInformation),
      FFiches(fiches),
      FImages(images),
      FTraitements(traitements),
      FIdentite(identite),
      FClientMaj(clientMaj),
      FRegistre(registre) {}

TInstanciateurGestionServeurAdministreServeurVelmo::~TInstanciateurGestionServeurAdministreServeurVelmo() = default;

IClientSvcMajSecondaire* TInstanciateurGestionServeurAdministreServeurVelmo::ClientMaj() const {
  return FClientMaj.get();
}

IPtr<TGestionServeurAdministreSignale> TInstanciateurGestionServeurAdministreServeurVelmo::Instancier(
    IInstanciateurPointDAttache* fabriquePointDAttache, const QString& guid) {
  // FRegistre is a plain pointer, so a registry passed to the constructor has to outlive the
  // factory. With null, the application-wide registry is looked up again at each call instead of
  // being kept.
  TDictionnaireExtensions& registre =
      FRegistre ? *FRegistre : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  TGestionServeurAdministreServeurTremline::TypeParametresServeurTremline p;
  // The answer is not tested: a registry without a lock does not stop the creation.
  registre.TryGetExtension(p.Verrouillage);
  p.FabriquePointDAttache = fabriquePointDAttache;
  p.GUID = guid;
  p.Traitements = FTraitements;
  p.InformationApplicationConsole = FIdentite;
  p.ClientSvcMaj = FClientMaj;
  p.SessionsClientsHttp = FHttp;
  p.Attente = FAttente;
  p.DocumentInformation = FDocumentInformation;
  p.MonsieurFiche = FFiches;
  p.CacheImages = FImages;
  return Creer<TGestionServeurAdministreServeurVelmo>(p);
}

bool TInstanciateurGestionServeurAdministreServeurVelmo::GetInterface(const TGUID& iid, void** objet) {
  // The factory's own interface is tried first; the base class is asked only when that gives
  // false.
  return RepondreInterfaces<IInstanciateurGestionServeurAdministre>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
