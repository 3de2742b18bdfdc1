// The pool of HTTP sessions of the graphical programs, registered by the
// console under ISessionsClientsHttp: the product's server models, pages
// and banners reach web services through it. Its first form knows the
// application it speaks for, its data folders and whether the machine is
// one of the maker's internal workstations; the sessions themselves come
// with the HTTP client.
//
//   InstallerCreationSessionsClientsHttp(creations);   // the program entry, before the console runs
//
// Main thread only.
#pragma once

#include "console/creations_services_console.h"
#include "contrats/clients_http.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"
#include "foundation/services_application/service_dossiers.h"

namespace orvane {

class TSessionsClientsHttpAppGraphique : public TObjetInterfacable, public ISessionsClientsHttp {
 public:
  TSessionsClientsHttpAppGraphique(IInformationApplication* identite, IDossierSpecial* dossiers, bool posteInterne);
  ~TSessionsClientsHttpAppGraphique() override;

  IInformationApplication* Identite() const { return FIdentite.get(); }
  IDossierSpecial* Dossiers() const { return FDossiers.get(); }
  bool PosteInterne() const { return FPosteInterne; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IInformationApplication> FIdentite;
  IPtr<IDossierSpecial> FDossiers;
  bool FPosteInterne;
};

// Sets the console's maker of the pool.
void InstallerCreationSessionsClientsHttp(TypeCreationsServicesConsole& creations);

}  // namespace orvane
