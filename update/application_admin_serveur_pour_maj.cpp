/*
 * Asks the administered servers for their version and hands the best one to the update client.
 * Initialiser registers the services, then Demarrer opens one connection per listed server and
 * arms a deadline timer. A connection's subscriber turns network events into a single version
 * report, which travels through the deferred job queue to SignalementVersion. That method drops
 * the connection, keeps the highest acceptable version, and decides once no connection is left.
 * Arreter must come before Finaliser, because queued jobs hold raw pointers to the application and
 * its connections.
 */
#include "update/application_admin_serveur_pour_maj.h"

#include "application/identite/document_information.h"
#include "application/identite/information_application_programme.h"
#include "application/boucle/traitement_differe.h"
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "contrats/interface_client_svc_maj.h"
#include "contrats/clients_http.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/registre.h"
#include "foundation/values/ligne_de_commande.h"
#include "http/sessions_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/utilisateur.h"
#include "update/client_svc_maj.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace orvane {

// The subscriber holds the connection weakly: the connection forgets it as it goes.
struct TGestionConnexionServeurAdministre::TLien {
  // Null once the connection has reported or disconnected. Both sides share the link through a
  // shared_ptr, so a subscriber that outlives its connection finds null here instead of a dangling
  // pointer.
  TGestionConnexionServeurAdministre* Connexion = nullptr;
};

namespace {

// The invoker factory's client type of the connections.
constexpr int32_t kTypeClientModeMaj = 128;
// How often the deadline is looked at (milliseconds).
constexpr int kPeriodeVerificationDelai = 250;
// The version numbers that a compatible server shares with the console.
constexpr int32_t kNumerosCompatibles = 2;

// Translates interlocutor events into NotifierConnexion or NotifierErreur, testing the link before
// each use. The other events are ignored.
class TAbonneInterlocuteurClient : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneInterlocuteurClient(std::shared_ptr<TGestionConnexionServeurAdministre::TLien> lien)
      : TObjetInterfacable(true), FLien(std::move(lien)) {}

  // A server's interlocutor that gives its identity reports it; a server's
  // main interlocutor that does not reports no identity (an empty version).
  void SurConnexion(IInterlocuteur* interlocuteur) override {
    // The link is cut by the first report, so later connection events stop here.
    if (!FLien->Connexion || !interlocuteur) return;
    const int32_t fonctions = interlocuteur->GetFonctions();
    // The identity flag is tested first, so an interlocutor with both flags goes through its
    // attached document. One with neither flag reports nothing, and the connection goes on
    // waiting.
    if ((fonctions & kFonctionIdentiteServeur) != 0) {
      const IPtr<IInformationApplication> identite = LireIdentitePair(interlocuteur->GetDocumentAttache());
      FLien->Connexion->NotifierConnexion(identite.get());
    } else if ((fonctions & kFonctionServeurPrincipal) != 0) {
      FLien->Connexion->NotifierConnexion(nullptr);
    }
  }
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  void SurErreur(IInterlocuteur*, const QString&) override {
    // An error counts as an answer with an empty version, so a failing server does not hold the
    // others up until the deadline.
    if (FLien->Connexion) FLien->Connexion->NotifierErreur();
  }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::shared_ptr<TGestionConnexionServeurAdministre::TLien> FLien;
};

// Carries one report through the deferred queue. Both pointers are unowned: Arreter empties the
// queue before Finaliser destroys the connections. FConnexion serves as a key to find the entry to
// remove.
class TTraitementDiffereSignalementVersion : public TTraitementDiffere {
 public:
  TTraitementDiffereSignalementVersion(TApplicationAdminServeurPourMaJ* application, const TypeVersion& version,
                                       TGestionConnexionServeurAdministre* connexion)
      : FApplication(application), FVersion(version), FConnexion(connexion) {}
  bool Executer() override {
    FApplication->SignalementVersion(FVersion, FConnexion);
    return true;
  }

 private:
  TApplicationAdminServeurPourMaJ* FApplication;
  TypeVersion FVersion;
  TGestionConnexionServeurAdministre* FConnexion;
};

QString TexteVersion(const TypeVersion& version) { return version.EnChaine(u"."_qs, 0); }

// A second-series console takes any version; a first-series one only first-series versions.
bool SerieAcceptee(const TypeVersion& actuelle, const TypeVersion& version) {
  return EstVersionSecondeSerie(actuelle) || !EstVersionSecondeSerie(version);
}

// Reads the user's registry setting for the maximum wait. A missing, non-numeric, zero or negative
// value falls back to kDelaiMaxModeMaj: "60000" gives 60000, while "abc" or "-5" gives the
// default.
int64_t DelaiMaxRegle() {
  TRegistre registre;
  bool ok = false;
  const int64_t valeur =
      registre.LireUserClef(QString::fromUtf16(kCleRegistreModeMaj), QString::fromUtf16(kValeurDelaiMaxModeMaj))
          .toLongLong(&ok);
  return ok && valeur > 0 ? valeur : kDelaiMaxModeMaj;
}

}  // namespace

// An ordinary user's trace goes under the given data folder, a superuser's under the machine's
// system folder. The latter has to be prepared first; the result is an empty path if that fails.
QString FichierTraceModeMaj(const QString& dossierDonnees) {
  if (!plateforme::EstSuperUtilisateur()) return QDir(dossierDonnees).filePath(QString::fromUtf16(kCheminTraceMaj));
  if (!plateforme::PreparerDossierSysteme(true)) return QString();
  return QDir(plateforme::DossierSystemeMachine()).filePath(QString::fromUtf16(kCheminTraceMaj));
}

// ---- TGestionConnexionServeurAdministre

TGestionConnexionServeurAdministre::TGestionConnexionServeurAdministre(
    const TypeServeurAdministreADistance& serveur, TypeGenreApplicationOrvane applicationCompatible,
    TApplicationAdminServeurPourMaJ* application, IGestionTraitementDiffere* traitements,
    IInformationApplication* identite, IAttente* attente, TypeResolutionModeMaj resolution)
    : FServeurAdministreADistance(serveur),
      FApplicationAdminServeurPourMaJ(application),
      FGestionTraitementDiffere(traitements),
      FInformationApplication(identite),
      FAttente(attente),
      FResolution(resolution ? std::move(resolution) : TypeResolutionModeMaj(ResoudreAdresseServeur)),
      FLien(std::make_shared<TLien>(TLien{this})) {
  // Builds the identity that a server's answer is compared with: the console's own name, product,
  // version, platform and country, but with the server's kind of application. The identity passed
  // in must not be null.
  FInfoAppServeurCompatible =
      Creer<TInformationApplication>(identite->Nom(), identite->Produit(), applicationCompatible, identite->Version(),
                                     identite->Plateforme(), identite->Pays(), SEN_Aucune);
}

// Destroying a connection is enough to close it, which is what erasing it from the application's
// list relies on.
TGestionConnexionServeurAdministre::~TGestionConnexionServeurAdministre() { Deconnecter(); }

// Uses the first resolved address and does not try the others. Any standard exception gives false;
// the caller then discards the object, and its destructor undoes whatever was already set up.
bool TGestionConnexionServeurAdministre::Demarrer() {
  try {
    const TypeTableauAdressesWinsock adresses = FResolution(FServeurAdministreADistance.AdresseServeur,
                                                            QString::number(FServeurAdministreADistance.PortServeur));
    const IPtr<IPointDAttacheCanauxCommunication> point(Creer<TPointDAttacheClientSocket>(adresses.front()));
    const IPtr<IInterface> politique(
        static_cast<IGestionAttenteMaxInterlocuteur*>(Creer<TTimeoutInterlocuteur>(kDelaiInterlocuteurModeMaj)));
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(Creer<TFabriqueInvocateursInterlocuteurs>(
        kTypeClientModeMaj, FAttente.get(), Interroger<IGestionAttenteMaxInterlocuteur>(politique.get()).get()));
    FConnecteur =
        CreerConnecteurServiceCommunication(point.get(), FAttente.get(), fabrique.get(), kProtocoleServeursDonnees);
    FInterlocuteurLocal =
        Creer<TInterlocuteurServiceCommunication>(kFonctionConnexionServeurAdministre, FConnecteur.get(),
                                                  ConstruireDocumentInformation(FInformationApplication.get()), false);
    FAbonneInterlocuteur = static_cast<IAbonneInterlocuteur*>(Creer<TAbonneInterlocuteurClient>(FLien));
    // Subscribing comes before the interlocutor is marked connected and the connector starts, so
    // that no early event is missed. The member keeps the subscriber at hand for unsubscribing
    // later.
    FInterlocuteurLocal->GetAbonnes()->Abonner(FAbonneInterlocuteur.get(), false);
    FInterlocuteurLocal->SetConnecte(true);
    FConnecteur->Demarrer();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Reports the server's version if it is the expected application and shares the first two version
// numbers. With a console at 5.2.1, a server at 5.2.7 reports 5.2.7, while one at 5.3.0 reports an
// empty version. The incompatible server still counts as having answered.
void TGestionConnexionServeurAdministre::NotifierConnexion(IInformationApplication* infoApp) {
  const bool compatible =
      infoApp && MemeApplicationEtVersion(infoApp, FInfoAppServeurCompatible.get(), kNumerosCompatibles);
  SignalerVersion(compatible ? infoApp->Version() : TypeVersion());
}

void TGestionConnexionServeurAdministre::NotifierErreur() { SignalerVersion(TypeVersion()); }

// Lets a connection report once: an identity followed by an error queues a single job, since the
// first call cuts the link and the second returns at once.
void TGestionConnexionServeurAdministre::SignalerVersion(const TypeVersion& version) {
  if (!FLien->Connexion) return;
  FLien->Connexion = nullptr;
  const IPtr<ITraitementDiffere> job(
      Creer<TTraitementDiffereSignalementVersion>(FApplicationAdminServeurPourMaJ, version, this));
  // The report is queued rather than made directly because SignalementVersion destroys this
  // connection, which is still executing this method on behalf of its subscriber.
  FGestionTraitementDiffere->AjouterTraitement(job.get(), false);
  if (FInterlocuteurLocal && FAbonneInterlocuteur)
    FInterlocuteurLocal->GetAbonnes()->Desabonner(FAbonneInterlocuteur.get());
}

// Can be called repeatedly: once the interlocutor is released, later calls return early. The link
// is cut first so that events raised while closing no longer reach this object.
void TGestionConnexionServeurAdministre::Deconnecter() {
  FLien->Connexion = nullptr;
  if (!FInterlocuteurLocal) return;
  if (FAbonneInterlocuteur) FInterlocuteurLocal->GetAbonnes()->Desabonner(FAbonneInterlocuteur.get());
  try {
    FInterlocuteurLocal->SetConnecteurActif(false);
  } catch (const std::exception&) {
    // The connection is gone with its thread.
  }
  // Reached even when deactivating the connector threw, so the local side is released in both
  // cases.
  FInterlocuteurLocal->SetConnecte(false);
  FInterlocuteurLocal = nullptr;
  FConnecteur = nullptr;
}

// ---- TApplicationAdminServeurPourMaJ

TApplicationAdminServeurPourMaJ::TApplicationAdminServeurPourMaJ(IInformationApplication* identite,
                                                                 TypeGenreApplicationOrvane applicationCompatible,
                                                                 TypeEnvironnementModeMaj environnement,
                                                                 TDictionnaireExtensions* dictionnaire)
    : TApplicationOrvaneVcl(identite, nullptr, false, dictionnaire),
      FApplicationCompatible(applicationCompatible),
      FVersionActuelle(identite ? identite->Version() : TypeVersion()),
      FEnvironnement(std::move(environnement)) {
  // The timer is configured here but starts in Demarrer, once there are connections to wait for.
  FMinuterieDelai.setInterval(kPeriodeVerificationDelai);
  QObject::connect(&FMinuterieDelai, &QTimer::timeout, [this] { VerifierDelai(); });
}

TApplicationAdminServeurPourMaJ::~TApplicationAdminServeurPourMaJ() = default;

// Does nothing without a trace, that is before Initialiser creates it and after Finaliser releases
// it.
void TApplicationAdminServeurPourMaJ::Tracer(const QString& texte) {
  if (FTrace) FTrace->Tracer(texte, 1);
}

// The order follows the dependencies: the update client needs the shared parameters and the HTTP
// sessions, and the server list needs the program parameters and the job queue.
void TApplicationAdminServeurPourMaJ::Initialiser() {
  TApplicationOrvaneVcl::Initialiser();
  const IPtr<IInformationApplication> identite = InformationApplication();
  const IPtr<IAttente> attente = GetExtension<IAttente>();
  const IPtr<IDossierSpecial> dossiers = DossierSpecial();
  const IPtr<IListePersistanceParametresApplicatif> persistances =
      GetExtension<IListePersistanceParametresApplicatif>();

  FParametresPartages =
      Creer<TPersistanceParametresApplicatif>(dossiers.get(), NDS_AppliVersionnee, QString(), nullptr);
  FParametresProgramme = Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr);
  persistances->Ajouter(FParametresPartages.get());
  persistances->Ajouter(FParametresProgramme.get());

  const QString dossier = dossiers->DossierCourant();
  FTrace =
      std::make_unique<TTraceSimple>(QString::fromUtf16(kNomTraceMaj), FichierTraceModeMaj(dossier), true, 1, false);
  // A value set in the environment takes precedence over the command line: when it is false, the
  // trace is not activated here even if the "traces" switch is present.
  if (FEnvironnement.Traces ? *FEnvironnement.Traces : TLigneDeCommande::ParametrePresent(u"traces"))
    FTrace->Activer(1);
  FTrace->FormatterEtTracer(SLancementMiseAJourMaj.Charger(), {identite->TexteVersion(4, 0), dossier}, 1);

  // Registered before the update client is built, because its constructor arguments fetch the
  // sessions back through GetExtension.
  AjouterExtension(ISessionsClientsHttp::IID,
                   IPtr<ISessionsClientsHttp>(Creer<TSessionsClientsHttp>(identite.get(), dossiers.get(), false)));
  TypeParamClientSvcMaj defaut;
  defaut.OptionsMaj = {TypeOptionSvcMaj::osmMajAutomatique};
  defaut.HeureMaj = 0;
  defaut.MajDemarrage = true;
  const IPtr<TClientBasNiveauSvcMaj> basNiveau = Creer<TClientBasNiveauSvcMajNonGraphique>(
      identite.get(), attente.get(), FParametresPartages.get(), GetExtension<ISessionsClientsHttp>().get(), defaut,
      false, FEnvironnement.Client);
  // One object answers for both interfaces: Demarrer starts it through IClientSvcMaj, and
  // SignalementVersion proposes the version through IClientSvcMajSecondaire.
  AjouterExtensions({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID},
                    IPtr<IClientSvcMajSecondaire>(Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau.get())));
  AjouterExtension(IGestionTraitementDiffere::IID, IPtr<IGestionTraitementDiffere>(Creer<TGestionTraitementDiffere>()));
  AjouterExtension(
      IListeServeursAdministresADistance::IID,
      IPtr<IListeServeursAdministresADistance>(Creer<TListeServeursAdministresADistance>(
          FParametresProgramme.get(), GetExtension<IGestionTraitementDiffere>().get(), std::vector<uint16_t>{})));
  // Tells Finaliser that the extensions are registered and have to be removed.
  FEnregistre = true;
}

// The deadline is fixed before the first connection is attempted, so time spent resolving and
// connecting counts against it.
void TApplicationAdminServeurPourMaJ::Demarrer() {
  TApplicationOrvaneVcl::Demarrer();
  GetExtension<IClientSvcMaj>()->Demarrer();
  FDelaiMax = FEnvironnement.DelaiMax ? *FEnvironnement.DelaiMax : DelaiMaxRegle();
  FEcheance = FEnvironnement.Source() + FDelaiMax;
  const IPtr<IInformationApplication> identite = InformationApplication();
  const IPtr<IAttente> attente = GetExtension<IAttente>();
  const IPtr<IGestionTraitementDiffere> traitements = GetExtension<IGestionTraitementDiffere>();
  for (const TypeServeurAdministreADistance& serveur :
       GetExtension<IListeServeursAdministresADistance>()->ServeursADistance()) {
    FTrace->FormatterEtTracer(SDemarrageConnexionMaj.Charger(),
                              {serveur.AdresseServeur, QString::number(serveur.PortServeur)}, 1);
    Tracer(SLancementMiseAJourServeurMaj.Charger());
    auto connexion =
        std::make_unique<TGestionConnexionServeurAdministre>(serveur, FApplicationCompatible, this, traitements.get(),
                                                             identite.get(), attente.get(), FEnvironnement.Resolution);
    // A server whose connection cannot start is dropped here and is not waited for.
    if (connexion->Demarrer()) FListeConnexionServeurAdministre.push_back(std::move(connexion));
  }
  // With no server listed, or none that could be started, no report will ever arrive to end the
  // application, so it ends now.
  if (FListeConnexionServeurAdministre.empty()) {
    Terminer();
    return;
  }
  FMinuterieDelai.start();
}

// Runs at each timer tick. If the clock read 1000 at the start and the delay is 30000, a tick at
// 30999 returns and one at 31000 ends the wait. The connections still listed are those whose
// report has not been handled, and each is traced. This path ends without proposing a version.
void TApplicationAdminServeurPourMaJ::VerifierDelai() {
  if (FEnvironnement.Source() < FEcheance) return;
  FMinuterieDelai.stop();
  for (const auto& connexion : FListeConnexionServeurAdministre)
    FTrace->FormatterEtTracer(SServeurMuetMaj.Charger(),
                              {connexion->Serveur().AdresseServeur, QString::number(connexion->Serveur().PortServeur)},
                              1);
  Terminer();
}

// Records one answer; the last one triggers the decision. With a console at 5.2.1 and two servers
// reporting 5.2.3 then 5.2.2, the best stays 5.2.3 and is proposed when the second report empties
// the list.
void TApplicationAdminServeurPourMaJ::SignalementVersion(const TypeVersion& version,
                                                         TGestionConnexionServeurAdministre* connexion) {
  Tracer(Format(SReceptionVersionMaj, {TexteVersion(version)}));
  // Erasing destroys the connection and so disconnects it; the pointer must not be used after this
  // line.
  std::erase_if(FListeConnexionServeurAdministre, [connexion](const auto& c) { return c.get() == connexion; });
  // For a first-series console, a second-series version is passed over even when it is the
  // highest, leaving the best first-series one in place.
  if (FMeilleureVersion < version && SerieAcceptee(FVersionActuelle, version)) FMeilleureVersion = version;
  if (!FListeConnexionServeurAdministre.empty()) return;
  FMinuterieDelai.stop();
  // An equal or older best version also ends the application, as there is nothing to update to.
  if (!(FMeilleureVersion > FVersionActuelle)) {
    Terminer();
    return;
  }
  Tracer(Format(SMeilleureVersionMaj, {TexteVersion(FMeilleureVersion)}));
  try {
    // A refused proposal ends the application. An accepted one leaves it running, with the timer
    // already stopped.
    if (!GetExtension<IClientSvcMajSecondaire>()->ProposerVersion(FMeilleureVersion, true, true)) Terminer();
  } catch (const std::exception& e) {
    Terminer();
    Tracer(Format(SExceptionMaj, {MessageException(e)}));
  }
}

// Empties the queue before the base class stops, so that no pending report runs against
// connections about to be destroyed. The queue is looked up tentatively because it may not be
// registered.
void TApplicationAdminServeurPourMaJ::Arreter() {
  FMinuterieDelai.stop();
  IPtr<IGestionTraitementDiffere> traitements;
  if (TryGetExtension(traitements)) traitements->Vider();
  TApplicationOrvaneVcl::Arreter();
}

void TApplicationAdminServeurPourMaJ::Finaliser() {
  // The connections go first, while the job queue they point to is still registered.
  FListeConnexionServeurAdministre.clear();
  // The flag is cleared as it is read, so a second call does not remove the extensions again.
  if (std::exchange(FEnregistre, false)) {
    SupprimerExtension(IClientSvcMaj::IID);
    SupprimerExtension(IClientSvcMajSecondaire::IID);
    SupprimerExtension(ISessionsClientsHttp::IID);
    SupprimerExtension(IListeServeursAdministresADistance::IID);
    SupprimerExtension(IGestionTraitementDiffere::IID);
  }
  FTrace.reset();
  FParametresPartages = nullptr;
  FParametresProgramme = nullptr;
  TApplicationOrvaneVcl::Finaliser();
}

}  // namespace orvane
