// The product's factory of server models, given to the manager of servers
// by the console's product level: each model it makes is a
// TGestionServeurAdministreServeurVelmo under the console lock found in the
// application's registry.
//
// Main thread only.
#pragma once

#include "console/serveurs/entite_administrable.h"
#include "platform/systeme/dom_xml.h"

#include <QString>

namespace orvane {

class IAttente;
class IClientSvcMajSecondaire;
class IGestionCacheImages;
class IGestionTraitementDiffere;
class IMonsieurFiche;
class ISessionsClientsHttp;
class TDictionnaireExtensions;

class TInstanciateurGestionServeurAdministreServeurVelmo : public TObjetInterfacable,
                                                           public IInstanciateurGestionServeurAdministre {
 public:
  // The secondary update client only in remote mode (none otherwise). The
  // registry is the application's (none: the application-wide one).
  TInstanciateurGestionServeurAdministreServeurVelmo(
      ISessionsClientsHttp* http, IAttente* attente, const TDocumentDom& documentInformation, IMonsieurFiche* fiches,
      IGestionCacheImages* images, IGestionTraitementDiffere* traitements, IInformationApplication* identite,
      IClientSvcMajSecondaire* clientMaj, TDictionnaireExtensions* registre = nullptr);
  ~TInstanciateurGestionServeurAdministreServeurVelmo() override;

  IClientSvcMajSecondaire* ClientMaj() const;
  // A new product model over the end points of the factory, named by the
  // GUID, under the registry's console lock (none when none is registered)
  // and with the values this factory holds.
  IPtr<TGestionServeurAdministreSignale> Instancier(IInstanciateurPointDAttache* fabriquePointDAttache,
                                                    const QString& guid) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IAttente> FAttente;
  TDocumentDom FDocumentInformation;
  IPtr<IMonsieurFiche> FFiches;
  IPtr<IGestionCacheImages> FImages;
  IPtr<IGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FIdentite;
  IPtr<IClientSvcMajSecondaire> FClientMaj;
  TDictionnaireExtensions* FRegistre;
};

}  // namespace orvane
