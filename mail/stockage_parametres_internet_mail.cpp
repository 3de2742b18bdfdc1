/*
 * Supplies the console with its creation functions for Internet settings storage and e-mail
 * sending. InstallerCreationsEMail stores two lambdas in the structure it receives, and nothing is
 * built until one of them is called. The first makes a settings store with its editor attached;
 * the second makes a sending manager from a converter factory, a protection factory and an
 * asynchronous SMTP method. The lambdas capture nothing: the services they need come as arguments
 * of each call.
 */
#include "mail/stockage_parametres_internet_mail.h"

namespace orvane {

namespace {

// What the console makes its store and editor with.
constexpr int32_t kGenreStockageConsole = 0;
constexpr int32_t kModeEditeurConsole = 1;

}  // namespace

TAncienEditeurParametresEmails::TAncienEditeurParametresEmails(ISessionsClientsHttp* http,
                                                               IInformationApplication* identite, IAttente* attente,
                                                               int32_t mode)
    : TObjetInterfacable(true), FHttp(http), FIdentite(identite), FAttente(attente), FMode(mode) {}

TAncienEditeurParametresEmails::~TAncienEditeurParametresEmails() = default;

TStockageParametresInternet::TStockageParametresInternet(int32_t genre, TypeNiveauDossierSpecial niveau,
                                                         IDossierSpecial* dossiers, ISessionsClientsHttp* http,
                                                         IAttente* attente,
                                                         IListePersistanceParametresApplicatif* persistances)
    : TObjetInterfacable(true),
      FGenre(genre),
      FNiveau(niveau),
      FDossiers(dossiers),
      FHttp(http),
      FAttente(attente),
      FPersistances(persistances) {}

TStockageParametresInternet::~TStockageParametresInternet() = default;

// Answers for the store's own interface first and leaves any other identifier to the base class.
bool TStockageParametresInternet::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStockageParametresInternet>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Each call makes a new converter from the parameters given, so no converter is shared between
// callers.
IPtr<IConvertisseurEMail> TInstanciateurConvertisseurStandard::Instancier(const TypeParametresSmtp& AParametres) {
  return IPtr<IConvertisseurEMail>(Creer<TConvertisseurEMail>(AParametres));
}

bool TInstanciateurConvertisseurStandard::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurConvertisseurEMail>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationsEMail(TypeCreationsServicesConsole& creations) {
  creations.StockageParametresInternet =
      [](ISessionsClientsHttp* http, IInformationApplication* identite, IAttente* attente, IDossierSpecial* dossiers,
         IListePersistanceParametresApplicatif* persistances) -> IPtr<IStockageParametresInternet> {
    // The application's identity goes to the editor alone, the folders and persistences to the
    // store alone. The local IPtr holds the editor until it has been attached.
    const IPtr<TAncienEditeurParametresEmails> editeur =
        Creer<TAncienEditeurParametresEmails>(http, identite, attente, kModeEditeurConsole);
    const IPtr<TStockageParametresInternet> stockage = Creer<TStockageParametresInternet>(
        kGenreStockageConsole, NDS_AppliVersionnee, dossiers, http, attente, persistances);
    stockage->AttacherEditeur(editeur.get());
    return stockage;
  };
  creations.GestionnaireEnvoiEMail = [](IAttente* attente) -> IPtr<IGestionnaireMethodeEnvoiEMail> {
    const IPtr<TGestionnaireMethodeEnvoiEMail> gestionnaire = Creer<TGestionnaireMethodeEnvoiEMail>(
        Creer<TInstanciateurConvertisseurStandard>(),
        Creer<TInstanciateurProtectionEnvoiCasParCas>(DomainesProtectionEnvoiProduit()));
    // The SMTP method is added before the manager is returned, so the caller receives one that
    // already has a way to send.
    gestionnaire->AjouterConstructeur(Creer<TConstructeurMethodeSmtpAsync>(attente));
    return gestionnaire;
  };
}

}  // namespace orvane
