#include "update/client_svc_maj_graphique.h"

#include "application/messages/message_simple.h"
#include "communication/patience_interlocuteur.h"
#include "foundation/systeme/attente_application.h"

#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcClientSvcMaj, "orvane.update.client")

TypeTestEnSaisieSvcMaj& TestEnSaisie() {
  static TypeTestEnSaisieSvcMaj test;
  return test;
}

IPtr<IAttente> AttenteOuDefaut(IAttente* attente) {
  return attente ? IPtr<IAttente>(attente) : IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
}

}  // namespace

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(IInformationApplication* identite, IAttente* attente,
                                                                 IPersistanceParametresApplicatif* parametresPartages,
                                                                 ISessionsClientsHttp* http,
                                                                 const TypeParamClientSvcMaj& paramDefaut,
                                                                 TypeEnvironnementClientSvcMaj environnement)
    : TClientBasNiveauSvcMaj(identite, AttenteOuDefaut(attente).get(), parametresPartages, http, paramDefaut,
                             IPtr<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(
                                                  Creer<TPatienceInterlocuteur>(true, nullptr, environnement.Source)))
                                 .get(),
                             false, environnement),
      FParametresPartages(parametresPartages) {
  Demarrer();
}

void TClientBasNiveauSvcMajGraphique::SetTestEnSaisie(TypeTestEnSaisieSvcMaj test) { TestEnSaisie() = std::move(test); }

bool TClientBasNiveauSvcMajGraphique::ArretPossible(bool demandeDuService, QString& raisonRefus) {
  if (TestEnSaisie() && TestEnSaisie()()) {
    raisonRefus = SSaisieEnCoursSvcMaj.Charger();
    return false;
  }
  if (demandeDuService &&
      AfficherMessageAvecDelai(SDemandeArretSvcMaj.Charger(), QString(), kDelaiDemandeArretSvcMaj, tmsConfirmation,
                               kBoutonsValiderAnnuler, true, kModaliteImmediate, 0) == kResultatAnnuler) {
    raisonRefus = SInstallationAnnuleeSvcMaj.Charger();
    return false;
  }
  return TClientBasNiveauSvcMaj::ArretPossible(demandeDuService, raisonRefus);
}

TClientSvcMajGraphiqueSecondaire::TClientSvcMajGraphiqueSecondaire(TClientBasNiveauSvcMajGraphique* basNiveau)
    : TObjetInterfacable(true), FBasNiveau(basNiveau) {}

TClientSvcMajGraphiqueSecondaire::~TClientSvcMajGraphiqueSecondaire() = default;

void TClientSvcMajGraphiqueSecondaire::DemanderMiseAJour(const TypeVersion& version, bool memesVersions,
                                                         bool interactive) {
  FDemandes.push_back({version, memesVersions, interactive});
  qCInfo(lcClientSvcMaj).noquote() << "mise à jour demandée vers" << version.EnChaine(u"."_qs, 0);
}

bool TClientSvcMajGraphiqueSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientSvcMajSecondaire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationClientSvcMaj(TypeCreationsServicesConsole& creations, TypeTestEnSaisieSvcMaj testEnSaisie) {
  TClientBasNiveauSvcMajGraphique::SetTestEnSaisie(std::move(testEnSaisie));
  creations.ClientSvcMaj = [](IInformationApplication* identite, IAttente* attente,
                              IPersistanceParametresApplicatif* parametresPartages,
                              ISessionsClientsHttp* http) -> IPtr<IClientSvcMajSecondaire> {
    return Creer<TClientSvcMajGraphiqueSecondaire>(
        Creer<TClientBasNiveauSvcMajGraphique>(identite, attente, parametresPartages, http));
  };
}

}  // namespace orvane
