#include "update/client_svc_maj_graphique.h"

namespace orvane {

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(IInformationApplication* identite,
                                                                 IAttente* attente,
                                                                 IPersistanceParametresApplicatif* parametresPartages,
                                                                 ISessionsClientsHttp* http)
    : TObjetInterfacable(true),
      FIdentite(identite),
      FAttente(attente),
      FParametresPartages(parametresPartages),
      FHttp(http) {}

TClientBasNiveauSvcMajGraphique::~TClientBasNiveauSvcMajGraphique() = default;

TClientSvcMajGraphiqueSecondaire::TClientSvcMajGraphiqueSecondaire(TClientBasNiveauSvcMajGraphique* basNiveau)
    : TObjetInterfacable(true), FBasNiveau(basNiveau) {}

TClientSvcMajGraphiqueSecondaire::~TClientSvcMajGraphiqueSecondaire() = default;

bool TClientSvcMajGraphiqueSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations) {
  creations.ClientSvcMaj = [](IInformationApplication* identite, IAttente* attente,
                              IPersistanceParametresApplicatif* parametresPartages,
                              ISessionsClientsHttp* http) -> IPtr<IClientSvcMajSecondaire> {
    return Creer<TClientSvcMajGraphiqueSecondaire>(
        Creer<TClientBasNiveauSvcMajGraphique>(identite, attente, parametresPartages, http));
  };
}

}  // namespace orvane
