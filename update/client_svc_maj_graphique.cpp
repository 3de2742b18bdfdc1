#include "update/client_svc_maj_graphique.h"

#include <QLoggingCategory>

namespace orvane {

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(IInformationApplication* identite, IAttente* attente,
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

namespace {
Q_LOGGING_CATEGORY(lcClientSvcMaj, "orvane.update.client")
}  // namespace

void TClientSvcMajGraphiqueSecondaire::DemanderMiseAJour(const TypeVersion& version, bool memesVersions,
                                                         bool interactive) {
  FDemandes.push_back({version, memesVersions, interactive});
  qCInfo(lcClientSvcMaj).noquote() << "mise à jour demandée vers" << version.EnChaine(u"."_qs, 0);
}

bool TClientSvcMajGraphiqueSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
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
