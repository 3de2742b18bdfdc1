// The product's factories of a local server: the maker of its model and
// the maker of its banner, given to the console by the product level's
// personalisation. Their first form keeps what it is made with and makes
// nothing yet.
//
// Main thread only.
#pragma once

#include "console/entite_administrable.h"
#include "platform/dom_xml.h"

#include <QString>

namespace orvane {

class IAttente;
class IClientSvcMajSecondaire;
class IGestionCacheImages;
class IGestionTraitementDiffere;
class IMonsieurFiche;
class ISessionsClientsHttp;

class TInstanciateurGestionServeurAdministreServeurVelmo : public TObjetInterfacable,
                                                            public IInstanciateurGestionServeurAdministre {
 public:
  // The secondary update client only in remote mode (none otherwise).
  TInstanciateurGestionServeurAdministreServeurVelmo(ISessionsClientsHttp* http, IAttente* attente,
                                                     const TDocumentDom& documentInformation, IMonsieurFiche* fiches,
                                                     IGestionCacheImages* images,
                                                     IGestionTraitementDiffere* traitements,
                                                     IInformationApplication* identite,
                                                     IClientSvcMajSecondaire* clientMaj);
  ~TInstanciateurGestionServeurAdministreServeurVelmo() override;

  IClientSvcMajSecondaire* ClientMaj() const;
  // The product's model comes with its own code; none until then.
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
};

class TInstanciateurFrameBandeauServeurVelmo : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
 public:
  TInstanciateurFrameBandeauServeurVelmo(ISessionsClientsHttp* http, IAttente* attente);
  ~TInstanciateurFrameBandeauServeurVelmo() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<ISessionsClientsHttp> FHttp;
  IPtr<IAttente> FAttente;
};

}  // namespace orvane
