#include "http/sessions_clients_http.h"

namespace orvane {

TSessionsClientsHttpAppGraphique::TSessionsClientsHttpAppGraphique(IInformationApplication* identite,
                                                                   IDossierSpecial* dossiers, bool posteInterne)
    : TObjetInterfacable(true), FIdentite(identite), FDossiers(dossiers), FPosteInterne(posteInterne) {}

TSessionsClientsHttpAppGraphique::~TSessionsClientsHttpAppGraphique() = default;

bool TSessionsClientsHttpAppGraphique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISessionsClientsHttp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationSessionsClientsHttp(TypeCreationsServicesConsole& creations) {
  creations.SessionsClientsHttp = [](IInformationApplication* identite, IDossierSpecial* dossiers,
                                     bool posteInterne) -> IPtr<ISessionsClientsHttp> {
    return Creer<TSessionsClientsHttpAppGraphique>(identite, dossiers, posteInterne);
  };
}

}  // namespace orvane
