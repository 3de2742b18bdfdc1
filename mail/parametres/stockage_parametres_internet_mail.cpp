/*
 * Implements the console's store of e-mail settings, which hands reading and writing to two
 * replaceable strategies and adds what they lack: a version number for the SMTP settings, checks
 * before sending and a wait for OAuth tokens. Reads and writes of the SMTP settings pass through
 * NoterConfigSmtp, so the version follows the storage as last seen. The editor is separate and
 * delegates to a dialog function shared by the whole program. InstallerCreationsEMail ties the two
 * together by handing the console a function that makes a store with its editor set.
 */
#include "mail/parametres/stockage_parametres_internet_mail.h"

#include "console/services/declarations_classes_console.h"
#include "mail/envoi/resultat_envoi_mail_serveur.h"
#include "mail/parametres/strategies_parametres_smtp_registre.h"
#include "mail/parametres/strategies_parametres_smtp_xcfg.h"

#include <utility>

namespace orvane {

namespace {

// What the console makes its store and editor with.
constexpr int32_t kModeEditeurConsole = 1;
// How often a wait for a token refresh looks at the request, at the latest.
constexpr int64_t kIntervalleAttenteJetons = 100;

// The function-local static is built on first use, so the dialog can be set or looked up without
// depending on the initialisation order of other files' statics.
TEditionParametresEMails& EditionParametresEMails() {
  static TEditionParametresEMails edition;
  return edition;
}

}  // namespace

void DefinirEditionParametresEMails(TEditionParametresEMails edition) {
  EditionParametresEMails() = std::move(edition);
}

TAncienEditeurParametresEmails::TAncienEditeurParametresEmails(ISessionsClientsHttp* http,
                                                               IInformationApplication* identite, IAttente* attente,
                                                               int32_t mode, bool anciennesVersionsTLS,
                                                               ISourceIdentiteConnectee* identiteConnectee,
                                                               IFournisseurServicesEMails* fournisseur)
    : TObjetInterfacable(true),
      FHttp(http),
      FIdentite(identite),
      FAttente(attente),
      FMode(mode),
      FAnciennesVersionsTLS(anciennesVersionsTLS),
      FIdentiteConnectee(identiteConnectee),
      FFournisseur(fournisseur) {}

TAncienEditeurParametresEmails::~TAncienEditeurParametresEmails() = default;

bool TAncienEditeurParametresEmails::Editer(TypeParametresSmtp& parametres,
                                            IGestionnaireMethodeEnvoiEMail* gestionnaire, uint8_t options,
                                            TCustomTraceur* traceur, IInterface*) {
  // Looked up at each call, so a dialog set or removed after the editor was made is taken into
  // account. An empty function gives false before anything is called. The edition context is not
  // passed on to the dialog.
  const TEditionParametresEMails& edition = EditionParametresEMails();
  return edition && edition(*this, parametres, gestionnaire, options, traceur);
}

bool TAncienEditeurParametresEmails::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEditeurParametresEMails>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TStockageParametresInternet::TStockageParametresInternet(
    int32_t genre, TypeNiveauDossierSpecial niveau, IDossierSpecial* dossiers, ISessionsClientsHttp* http,
    IAttente* attente, IListePersistanceParametresApplicatif* persistances, uint8_t options,
    IInfosPorteeStockageParametresMessagerie* portee, TSourceCompteur source)
    : TObjetInterfacable(true),
      FGenre(genre),
      FNiveau(niveau),
      FDossiers(dossiers),
      FHttp(http),
      FAttente(attente),
      FPersistances(persistances),
      FOptions(options),
      FPortee(portee),
      FSource(std::move(source)) {
  // Null asks each setter for the strategy of FGenre. The setters read FGenre, FPortee, FDossiers
  // and FPersistances, so they must run once those fields are initialised.
  SetStrategieComptesExpediteur(nullptr);
  SetStrategieConfigSmtp(nullptr);
  // Made from the same tick source that GetParametresEmail uses for its own token test, so a
  // source given by the caller serves both.
  FServiceActualisationJetons = Creer<TServiceOrvaneActualisationJetonsOAuthSmtp>(FSource);
}

TStockageParametresInternet::~TStockageParametresInternet() {
  // The service is told to stop before the wait, so that the wait is for a request that is ending.
  // The fields are released after this body, which keeps the service and the HTTP sessions alive
  // meanwhile. Without a wait service the request is stopped but not waited for.
  if (FServiceActualisationJetons->RequeteEnCours()) {
    FServiceActualisationJetons->Arreter();
    if (FAttente) {
      const IPtr<IConditionFinDAttente> fin(
          Creer<TConditionFinDAttenteMajJetonsOAuthSmtp>(FServiceActualisationJetons.get(), false));
      FAttente->Attendre(fin.get(), kIntervalleAttenteJetons);
    }
  }
}

void TStockageParametresInternet::SetStrategieComptesExpediteur(IStrategieComptesExpediteur* strategie) {
  // A null argument first drops the current strategy, then makes a new one for the storage kind.
  // With a kind other than 0 or 1 the field stays null, and a strategy must be set before the
  // accounts are read or written, as those methods use it untested.
  FStrategieComptesExpediteur = strategie;
  if (strategie) return;
  if (FGenre == kGenreStockageFichier)
    FStrategieComptesExpediteur =
        Creer<TStrategieComptesExpediteurXCFG>(FPortee.get(), FDossiers.get(), FPersistances.get());
  else if (FGenre == kGenreStockageRegistre)
    FStrategieComptesExpediteur = Creer<TStrategieComptesExpediteurRegistre>();
}

void TStockageParametresInternet::SetStrategieConfigSmtp(IStrategieConfigSmtp* strategie) {
  // Same rule as for the accounts: null restores the strategy of the storage kind, and an unknown
  // kind needs one set before GetConfigSmtp or SetConfigSmtp.
  FStrategieConfigSmtp = strategie;
  if (strategie) return;
  if (FGenre == kGenreStockageFichier)
    FStrategieConfigSmtp = Creer<TStrategieConfigSMTPXCFG>(FPortee.get(), FDossiers.get(), FPersistances.get());
  else if (FGenre == kGenreStockageRegistre)
    FStrategieConfigSmtp = Creer<TStrategieConfigSmtpRegistre>();
}

TypeComptesExpediteur TStockageParametresInternet::GetComptesExpediteur() {
  TypeComptesExpediteur comptes = FStrategieComptesExpediteur->Lire();
  // Changes the copy that is returned, not the storage. With options 6 (2 and 4 together), 6 & 4
  // is 4, so the flag is cleared; with 2 it is left as read.
  if (FOptions & kOptionStockageSansEnvoiServeur) comptes.EnvoyerSurLeServeur = false;
  return comptes;
}

void TStockageParametresInternet::SetComptesExpediteur(const TypeComptesExpediteur& comptes) {
  // Written first: when the strategy raises, the observer is not told of a change that was not
  // kept.
  FStrategieComptesExpediteur->Ecrire(comptes);
  if (FObservateurComptesExpediteur) FObservateurComptesExpediteur->ComptesExpediteurModifies();
}

TypeInfoExpediteurSmtp TStockageParametresInternet::GetInfoExpediteur() {
  return orvane::GetInfoExpediteur(FStrategieComptesExpediteur->Lire());
}

void TStockageParametresInternet::NoterConfigSmtp(const TypeConfigSmtp& config) {
  // Version 0 means that no settings were noted yet, so the first ones raise it to 1 even when
  // they equal the empty FDerniereConfigSmtp. For example, reading A gives 1, reading A again
  // keeps 1, writing B gives 2, and reading A back gives 3.
  if (FNumeroVersionConfigSmtp != 0 && Equals(config, FDerniereConfigSmtp)) return;
  ++FNumeroVersionConfigSmtp;
  FDerniereConfigSmtp = Dupliquer(config);
}

TypeConfigSmtp TStockageParametresInternet::GetConfigSmtp() {
  TypeConfigSmtp config = FStrategieConfigSmtp->Lire();
  // A read can raise the version too: this is how a change made to the storage by someone else is
  // noticed.
  NoterConfigSmtp(config);
  return config;
}

void TStockageParametresInternet::SetConfigSmtp(const TypeConfigSmtp& config) {
  // A write that raises leaves the version and the last noted settings untouched.
  FStrategieConfigSmtp->Ecrire(config);
  NoterConfigSmtp(config);
}

TypeParametresSmtp TStockageParametresInternet::GetParametresSmtp() {
  TypeParametresSmtp parametres;
  parametres.ComptesExpediteur = GetComptesExpediteur();
  parametres.ConfigSmtp = GetConfigSmtp();
  return parametres;
}

void TStockageParametresInternet::SetParametresSmtp(const TypeParametresSmtp& parametres) {
  // The accounts go first: if their writing raises, the SMTP settings are not touched. If the
  // second write raises, the accounts are already stored.
  FStrategieComptesExpediteur->Ecrire(parametres.ComptesExpediteur);
  SetConfigSmtp(parametres.ConfigSmtp);
}

TypeParametresEmail TStockageParametresInternet::GetParametresEmail() {
  const TypeParametresSmtp parametres = GetParametresSmtp();
  // Incomplete parameters are reported before outdated tokens, and both before the manager is
  // looked at, so a caller gets these errors even while the console is stopping.
  if (ParametresIncomplets(parametres)) throw EAbort(SParametresEnvoiEmailsIncomplets.Charger());
  if (JetonsOAuthAMettreAJour(parametres, FSource())) throw Exception(SJetonsOAuthAActualiser.Charger());
  // Without a manager (the console is stopping) there is no component.
  if (!FGestionnaireMethodeEnvoi) return {};
  return ParametresEmail(FGestionnaireMethodeEnvoi.get(), parametres);
}

uint8_t TStockageParametresInternet::MettreAJourJetonsOAuth(bool attendre) {
  for (;;) {
    // Each turn keeps the state for GetEtatMajJetonsOAuth. With attendre, a first check that
    // answers emjActualisationEnCours leads to a wait, then to a second check whose answer is
    // returned unless a refresh is still under way. The outcome of the wait itself is not used:
    // the new check decides. Without a wait service the state is returned at once, even if a
    // refresh is running.
    FEtatMajJetonsOAuth = FServiceActualisationJetons->VerifierJetons(this, FHttp.get());
    if (!attendre || FEtatMajJetonsOAuth != emjActualisationEnCours || !FAttente) return FEtatMajJetonsOAuth;
    const IPtr<IConditionFinDAttente> fin(
        Creer<TConditionFinDAttenteMajJetonsOAuthSmtp>(FServiceActualisationJetons.get(), true));
    FAttente->Attendre(fin.get(), kIntervalleAttenteJetons);
  }
}

bool TStockageParametresInternet::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStockageParametresInternet>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerCreationsEMail(TypeCreationsServicesConsole& creations) {
  creations.StockageParametresInternet =
      [](ISessionsClientsHttp* http, IInformationApplication* identite, IAttente* attente, IDossierSpecial* dossiers,
         IListePersistanceParametresApplicatif* persistances) -> IPtr<IStockageParametresInternet> {
    // The arguments left out keep their defaults: old TLS versions accepted, and no connected
    // identity or server mail services for the dialog.
    const IPtr<TAncienEditeurParametresEmails> editeur =
        Creer<TAncienEditeurParametresEmails>(http, identite, attente, kModeEditeurConsole);
    // The file kind gives the store the two XCFG strategies.
    const IPtr<TStockageParametresInternet> stockage =
        Creer<TStockageParametresInternet>(kGenreStockageFichier, NDS_AppliVersionnee, dossiers, http, attente,
                                           persistances, kOptionStockageSansEnvoiServeur);
    stockage->SetEditeurParametres(editeur.get());
    return stockage;
  };
  creations.GestionnaireEnvoiEMail = &CreerGestionnaireMethodeEnvoiEMail;
  DefinirDeclarationClasseConsole("TResultatEnvoiMailServeur",
                                  [] { TResultatEnvoiMailServeur::DeclarerMetaInfoClasse(); });
  DefinirDeclarationClasseConsole("TResultatEnvoiCourrier", [] { TResultatEnvoiCourrier::DeclarerMetaInfoClasse(); });
}

}  // namespace orvane
