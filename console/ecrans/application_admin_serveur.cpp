/*
 * Runs the console application from service creation to teardown. Initialiser builds the services
 * and registers them as extensions, which the other methods look up later; Demarrer checks the
 * running instances, starts the server manager and shows the main window. Arreter takes down the
 * window and empties the managers, then Finaliser withdraws the extensions and drops the settings
 * files. The base class steps come first when starting and last when stopping. Inside Initialiser
 * the order matters, because each service is given the ones built above it and the stored remote
 * mode steers several later choices.
 */
#include "console/ecrans/application_admin_serveur.h"

#include "application/identite/document_information.h"
#include "application/skin/gestion_cache_images.h"
#include "application/skin/gestion_skin.h"
#include "application/parametres/options_orvane.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/boucle/modificateurs_clavier.h"
#include "application/messages/monsieur_fiche.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "application/services/services_diagnostics.h"
#include "communication/interlocuteurs/curseur_ecran.h"
#include "console/services/admin_serveur_journal_evenement.h"
#include "console/journal_evenements/assistance_journal.h"
#include "console/creations_services_console.h"
#include "console/services/declarations_classes_console.h"
#include "console/ecrans/dialogues_authentification_ecran.h"
#include "console/ecrans/fiche_saisie_libelles_serveur.h"
#include "console/ecrans/utilitaires_affichage_admin_serveur.h"
#include "console/ecrans/forme_principale_admin_serveur.h"
#include "console/ecrans/verrouillage_admin_as_iu.h"
#include "console/enregistrements_console.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/gestion_signalement_serveurs_administrables.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/options_dynamiques/options_dynamiques.h"
#include "foundation/crypto/poste_interne.h"
#include "foundation/systeme/instances_application.h"
#include "platform/systeme/signaux_fin_session.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/dialogues/a_propos.h"
#include "ui/forms/attentes/attente_application_vcl.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/orthographe/fiche_correcteur.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "ui/forms/dialogues/gestion_message_simple_skin.h"
#include "ui/forms/choix/gui_choix_local.h"
#include "ui/forms/dialogues/monsieur_fiche_console.h"
#include "ui/lists/panneau/fiche_choix_colonne.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QtDebug>

#include <cstdio>
#include <utility>

namespace orvane {

namespace {

// Set (lancer.sh --verifier): the console ends as at the end of the session
// once its main window is up, after saying so on its standard output.
constexpr char kVariableArretApresFenetre[] = "OV_ARRET_APRES_FENETRE";

// The hourglass of the waits for a server: each wait pushes the wait cursor
// and its end pops it, never one more than were pushed.
int32_t& CurseursAttentePoses() {
  // Returned by reference, so the cursor hook and RetirerCrochetsEcran work on the same count.
  static int32_t poses = 0;
  return poses;
}

// Qt stacks override cursors, so nested waits each need their own pop. With two pushes and three
// returns to the default, the count goes 2, 1, 0 and the third return does nothing; without the
// test it could pop a cursor that other code had set. Other cursor values are ignored.
void CurseurAttenteServeur(int32_t curseur) {
  int32_t& poses = CurseursAttentePoses();
  if (curseur == kCurseurSablier) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++poses;
  } else if (curseur == kCurseurDefaut && poses > 0) {
    QGuiApplication::restoreOverrideCursor();
    --poses;
  }
}

// The modifiers held, read from the display at the moment of the call.
uint32_t ModificateursClavierEcran() {
  const Qt::KeyboardModifiers tenues = QGuiApplication::queryKeyboardModifiers();
  // The bits add up: Shift with Ctrl gives kModificateurMaj | kModificateurCtrl. Keys other than
  // these three are not reported.
  uint32_t modificateurs = 0;
  if (tenues.testFlag(Qt::ShiftModifier)) modificateurs |= kModificateurMaj;
  if (tenues.testFlag(Qt::ControlModifier)) modificateurs |= kModificateurCtrl;
  if (tenues.testFlag(Qt::AltModifier)) modificateurs |= kModificateurAlt;
  return modificateurs;
}

// The hooks go first so that no wait can push a cursor through them afterwards. The loop then pops
// what unfinished waits left behind, and since poses is a reference, the shared count ends at 0.
void RetirerCrochetsEcran() {
  DefinirCrochetCurseurEcran({});
  DefinirCrochetModificateursClavier({});
  for (int32_t& poses = CurseursAttentePoses(); poses > 0; --poses) QGuiApplication::restoreOverrideCursor();
}

// The value of the support-mail sending strategy that the console fixes.
constexpr int32_t kStrategieEnvoiAssistance = 1;

// Runs the step; what it raises is traced and goes no further.
template <class F>
void SansException(const char* etape, F&& f) {
  // Keeps one failing step from stopping the steps after it. The second handler is needed for what
  // does not derive from std::exception.
  try {
    f();
  } catch (const std::exception& e) {
    qWarning().noquote() << "console: finalisation," << etape << ":" << MessageException(e);
  } catch (...) {
    qWarning().noquote() << "console: finalisation," << etape << ": exception inconnue";
  }
}

}  // namespace

// No service is created here; the forbidden ports are only kept until Initialiser passes them to
// the remote server list.
TApplicationAdminServeur::TApplicationAdminServeur(IInformationApplication* identite,
                                                   std::vector<uint16_t> portsInterdits,
                                                   TDictionnaireExtensions* dictionnaire)
    : TApplicationCommuneGraphique(identite, nullptr, false, dictionnaire),
      FPortsInterdits(std::move(portsInterdits)) {}

TApplicationAdminServeur::~TApplicationAdminServeur() = default;

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  // The reference is bound and tested in one go: without a declared maker, no options editor is
  // registered.
  if (const TCreationEditeurOptionsDynamiques& editeur = CreationEditeurOptionsDynamiques())
    AjouterExtension(IEditeurOptionsDynamiques::IID, editeur());
  AjouterExtension(IDialoguesAuthentification::IID,
                   IPtr<IDialoguesAuthentification>(Creer<TDialoguesAuthentification>()));
  AjouterExtension(ISaisieLibellesServeur::IID, IPtr<ISaisieLibellesServeur>(Creer<TSaisieLibellesServeur>()));
  // A table of optional makers. Each one is tested before its call, and a missing maker leaves its
  // extension unregistered, which is why later code looks such extensions up with TryGetExtension.
  const TypeCreationsServicesConsole& creations = CreationsServicesConsole();
  const IPtr<IInformationApplication> identite = InformationApplication();
  const IPtr<IDossierSpecial> dossiers = DossierSpecial();
  const IPtr<IAttente> attente = GetExtension<IAttente>();

  if (creations.StrategieEnvoiAssistance) creations.StrategieEnvoiAssistance(kStrategieEnvoiAssistance);
  FHintManager = std::make_unique<THintManager>();

  const IPtr<IListePersistanceParametresApplicatif> persistances =
      GetExtension<IListePersistanceParametresApplicatif>();
  // Both settings files must exist before the services below: the remote list reads its section
  // from the console's file as soon as it is created, and the update client receives the shared
  // one.
  FParametresConsole = Creer<TPersistanceParametresApplicatif>(dossiers.get(), nullptr);
  persistances->Ajouter(FParametresConsole.get());
  FParametresPartages =
      Creer<TPersistanceParametresApplicatif>(dossiers.get(), NDS_AppliVersionnee, QString(), nullptr);
  persistances->Ajouter(FParametresPartages.get());

  // Created before the remote list, which needs it to defer the removal and the addition that a
  // changed address or port calls for.
  const IPtr<IGestionTraitementDiffere> traitements = Creer<TGestionTraitementDiffere>();
  AjouterExtension(IGestionTraitementDiffere::IID, traitements);
  const IPtr<IGestionCacheImages> images = Creer<TGestionCacheImages>();
  AjouterExtension(IGestionCacheImages::IID, images);
  AjouterExtension(IFabriqueProgression::IID, FabriqueProgression(false));
  // The waits of calls to servers: the windows blocked from the call on.
  AjouterExtension(IFabriqueProgressionAsync::IID, FabriqueProgression(true)->GetFabriqueAsync());
  // Both hooks are free functions that hold no pointer to this object. They stay installed until
  // Finaliser calls RetirerCrochetsEcran.
  DefinirCrochetCurseurEcran(CurseurAttenteServeur);
  DefinirCrochetModificateursClavier(ModificateursClavierEcran);

  // Stays null without a maker, and is then passed as null to the makers and to
  // PersonnaliserAffichage below.
  IPtr<ISessionsClientsHttp> http;
  if (creations.SessionsClientsHttp) {
    http = creations.SessionsClientsHttp(identite.get(), dossiers.get(), EstPosteInterne(kEntreePosteInterneConsole));
    AjouterExtension(ISessionsClientsHttp::IID, http);
  }
  if (creations.StockageParametresInternet) {
    AjouterExtension(IStockageParametresInternet::IID,
                     creations.StockageParametresInternet(http.get(), identite.get(), attente.get(), dossiers.get(),
                                                          persistances.get()));
  }

  // The list reads its stored section while being constructed, so GetModeDistant already gives the
  // saved mode on the following lines.
  const IPtr<IListeServeursAdministresADistance> liste =
      Creer<TListeServeursAdministresADistance>(FParametresConsole.get(), traitements.get(), FPortsInterdits);
  AjouterExtension(IListeServeursAdministresADistance::IID, liste);

  FInfosADistance = LireInfosAdministrationADistance();
  // Either kind of remote administration sets this: a single remote server, or the list mode. It
  // is computed once, so a later SetModeDistant does not change it during this run.
  FADistance = FInfosADistance.Active_MonoServeur || liste->GetModeDistant();

  const IPtr<IMonsieurFiche> fiches = Creer<TMonsieurFiche>();
  AjouterExtension(IMonsieurFiche::IID, fiches);

  // Built only for remote administration; a purely local console has no update client. One object
  // answers for both interfaces.
  if (FADistance && creations.ClientSvcMaj) {
    AjouterExtensions({IClientSvcMaj::IID, IClientSvcMajSecondaire::IID},
                      creations.ClientSvcMaj(identite.get(), attente.get(), FParametresPartages.get(), http.get()));
  }

  // Both structures go back to their defaults before Init and PersonnaliserAffichage fill them by
  // reference. This has to be done before the skin colours and the manager's parameters are taken
  // from them below.
  ViderPersonnalisations();
  FPersonnalisationAffichage.Init();
  FDocumentInformation = ConstruireDocumentInformation(identite.get());
  PersonnaliserAffichage(http.get(), attente.get(), liste->GetModeDistant(), FDocumentInformation,
                         FPersonnalisationAffichage, FPersonnalisationInstanciationServeursAdministres);

  GestionSkin()->SetJeuCouleursDeCle(0, FPersonnalisationAffichage.JeuxCouleursAffichage);

  // Gathers what the server manager needs from the customisation, the remote settings and the
  // services above, so it can only be filled once all of those exist.
  TypeParametresGestionServeursAdministres parametres;
  parametres.Instanciateur = FPersonnalisationInstanciationServeursAdministres.Instanciateur;
  parametres.NombreMaximumServeurs = FPersonnalisationInstanciationServeursAdministres.NombreMaximumServeurs;
  parametres.TitreMenuAjoutServeur = FPersonnalisationAffichage.TitreMenuAjoutServeur;
  parametres.MessageConfirmationAjoutServeur = FPersonnalisationAffichage.MessageConfirmationAjoutServeur;
  parametres.MessageConfirmationSuppressionServeurSansSWin =
      FPersonnalisationAffichage.MessageConfirmationSuppressionServeurSansSWin;
  parametres.MessageConfirmationSuppressionServeurAvecSWin =
      FPersonnalisationAffichage.MessageConfirmationSuppressionServeurAvecSWin;
  parametres.InfosADistance = FInfosADistance;
  parametres.Liste = liste;
  parametres.Traitements = traitements;
  parametres.Identite = identite;
  parametres.Attente = attente;
  parametres.Dossiers = dossiers;
  parametres.DocumentInformation = FDocumentInformation;
  // Local servers announce their start on the pipes of this base name.
  parametres.NomBaseTubesAnnonce = NomBaseTubesSignalement(identite.get());
  // Only created here; Demarrer starts it later by calling its Initialiser with the server
  // instancer.
  const IPtr<IGestionServeursAdministres> gestion = Creer<TGestionServeursAdministres>(parametres);
  AjouterExtension(IGestionServeursAdministres::IID, gestion);

  // The suffix follows the stored mode, so a local and a remote console present themselves under
  // different suffixes. It is chosen once, at this point.
  AjouterExtension(
      IGestionInstancesApplication::IID,
      IPtr<IGestionInstancesApplication>(Creer<TGestionInstancesApplication>(
          identite.get(), false, 4,
          QString::fromUtf16(liste->GetModeDistant() ? kSuffixeInstanceDistante : kSuffixeInstanceLocale))));
  // Needs both the manager and the console's settings file, hence its place after them.
  AjouterExtension(IVerrouillageAdministrationAuthentification::IID,
                   IPtr<IVerrouillageAdministrationAuthentification>(
                       Creer<TVerrouillageAdminASIU>(gestion.get(), FParametresConsole.get())));
  if (creations.GestionRapportErreur) AjouterExtension(IGestionRapportErreur::IID, creations.GestionRapportErreur());
  if (creations.AssistanceAPropos) AjouterExtension(IAssistanceAPropos::IID, creations.AssistanceAPropos());
  if (creations.CourrierAssistanceUtile)
    AjouterExtension(ICourrierAssistanceUtile::IID, creations.CourrierAssistanceUtile());
  if (const TypeCreationsDiagnostics& diagnostics = CreationsDiagnostics(); diagnostics.MenuOrvane)
    AjouterExtension(IMenuOrvane::IID, diagnostics.MenuOrvane());
  // The file choosers of servers: the local dialogs here, the remote ones by their maker.
  AjouterExtension(IFabriqueGUIChoix::IID, IPtr<IFabriqueGUIChoix>(Creer<TFabriqueGUIChoix>(
                                               creations.ChoixFichierADistance, creations.ChoixRepertoireADistance)));

  DeclarerClassesConsole();
}

// Each removal runs under SansException, so a service that raises while being released is traced
// and the rest is still withdrawn. The base class call at the end is not covered by it.
void TApplicationAdminServeur::Finaliser() {
  SansException("gestion des hints", [this] { FHintManager.reset(); });
  RetirerCrochetsEcran();
  const std::vector<TGUID>& enregistrements = EnregistrementsConsole();
  // Walked from the end, so the identifiers listed last are withdrawn first. The guid iterator is
  // captured by value, and the lambda runs before it moves on.
  for (auto guid = enregistrements.rbegin(); guid != enregistrements.rend(); ++guid)
    SansException(qPrintable(guid->ToString()), [this, guid] { SupprimerExtension(*guid); });
  SansException("saisie des libellés", [this] { SupprimerExtension(ISaisieLibellesServeur::IID); });
  SansException("courrier d'assistance", [this] { SupprimerExtension(ICourrierAssistanceUtile::IID); });
  SansException("dialogues d'authentification", [this] { SupprimerExtension(IDialoguesAuthentification::IID); });
  SansException("éditeur des options dynamiques", [this] { SupprimerExtension(IEditeurOptionsDynamiques::IID); });
  // The application's own references go after the extensions, since several of those were built on
  // these two files.
  FParametresConsole = nullptr;
  FParametresPartages = nullptr;
  FDocumentInformation = TDocumentDom();
  TApplicationCommuneGraphique::Finaliser();
}

void TApplicationAdminServeur::Demarrer() {
  // The end of the session (SIGTERM, SIGINT) is caught from before this
  // instance listens for the others; below it becomes the loop's terminate request.
  const int finSession = plateforme::EvenementFinSession();
  TApplicationCommuneGraphique::Demarrer();
  QString refus;
  // On refusal nothing below has run: there is no main window, no session notifier, and the
  // manager is not started. Arreter copes with that, as resetting an empty unique_ptr does
  // nothing.
  if (!GestionInstancesApplication()->ControlerInstances(1, refus, true)) {
    Terminer();
    return;
  }
  const IPtr<IInformationApplication> identite = InformationApplication();
  // Windows without a title of their own carry the application's (never the
  // display name, which the desktop appends to every window's title).
  QCoreApplication::setApplicationName(identite->Titre());
  const IPtr<ISessionsClientsHttp> http = SessionsClientsHttp();
  const IPtr<IAttente> attente = GetExtension<IAttente>();
  // Kept in a local until the end of the method, because its banner instancer is used again when
  // the window is customised.
  const TypePersonnalisationInstanciateurServeurs instanciateurs =
      PersonnaliserInstanciateursServeurs(http.get(), attente.get(), ModeListeDistant());
  // The manager is started before the main window is built, as the window receives it in its
  // parameters.
  GestionServeursAdministres()->Initialiser(instanciateurs.EntiteInstanciateurServeurs.get());
  const TypeCreationsServicesConsole& creations = CreationsServicesConsole();
  IPtr<IStockageParametresInternet> stockage;
  // The storage is looked up only when there is a maker for the sending manager. Arreter takes
  // that manager away again.
  if (creations.GestionnaireEnvoiEMail && TryGetExtension(stockage))
    stockage->SetGestionnaireMethodeEnvoi(creations.GestionnaireEnvoiEMail(attente.get()).get());
  // A negative descriptor means that there is nothing to watch, so no notifier is created.
  if (finSession >= 0) {
    FFinSession = std::make_unique<QSocketNotifier>(finSession, QSocketNotifier::Read);
    // The notifier brings the signal into the Qt event loop, where calling Terminer is allowed,
    // unlike in a signal handler. It is also the context of the connection and of the timer: when
    // Arreter destroys it, a pending forced exit is cancelled.
    QObject::connect(FFinSession.get(), &QSocketNotifier::activated, FFinSession.get(), [this] {
      // Consumed first: a descriptor left readable would make the notifier fire again at each turn
      // of the loop.
      plateforme::ConsommerEvenementFinSession();
      Terminer();
      // The end of the session is not refused: should the loop still run a
      // moment later (the quit dropped by another loop, or turned down while
      // a window of the start was still shown), every loop is left outright.
      QTimer::singleShot(500, FFinSession.get(), [] { QCoreApplication::exit(0); });
    });
  }
  TypeParametresFormePrincipale parametres;
  parametres.Application = this;
  parametres.MessageActivation = GestionInstancesApplication()->GetMessage();
  parametres.Gestion = GestionServeursAdministres();
  parametres.Traitements = GetExtension<IGestionTraitementDiffere>();
  TryGetExtension(parametres.Verrouillage);
  // The list is given only in list mode. With a single remote server and the list mode off,
  // FADistance is true but the window gets no list.
  if (ModeListeDistant()) TryGetExtension(parametres.ListeADistance);
  parametres.Identite = identite;
  parametres.ForcerVisibiliteBarre = OptionsAdminServeur().ForcerVisibiliteBarre;
  FFormePrincipale = std::make_unique<TFormePrincipaleAdminServeur>(parametres);
  // Called between construction and show, so the window first appears already customised. The
  // temporaries returned by Interroger last only until the end of this statement, so a callee that
  // keeps one of these pointers needs a reference of its own.
  FFormePrincipale->Personnaliser(
      FPersonnalisationAffichage, FADistance,
      Interroger<IInstanciateurFrameAdminServeur>(
          FPersonnalisationInstanciationServeursAdministres.InstanciateurFrameBandeau.get())
          .get(),
      Interroger<IInstanciateurFrameAdminServeur>(instanciateurs.InstanciateurFrameBandeau.get()).get());
  FFormePrincipale->show();
  // Being set is enough, even to an empty value.
  if (qEnvironmentVariableIsSet(kVariableArretApresFenetre)) {
    // Asked again until the main loop ends: a request that a loop other than
    // the main one takes before the main loop runs is lost.
    auto* arret = new QTimer(FFormePrincipale.get());
    // The timer is a child of the main window and is deleted with it, which ends the repeated
    // requests.
    arret->setInterval(100);
    // The lambda is mutable so that annonce keeps its value from one tick to the next: the line is
    // printed once, while Terminer is asked for every 100 ms.
    QObject::connect(arret, &QTimer::timeout, arret, [this, annonce = false]() mutable {
      if (!annonce) {
        std::fputs("Fenêtre principale affichée.\n", stdout);
        // Output to a pipe is normally buffered; the flush lets a waiting script see the line at
        // once.
        std::fflush(stdout);
        annonce = true;
      }
      Terminer();
    });
    arret->start();
  }
}

// Undoes Demarrer. The notifier goes first so that no end-of-session request arrives during the
// teardown, and the window goes before the manager that it uses. Extensions are looked up with
// TryGetExtension, so one that was not registered only skips its step.
void TApplicationAdminServeur::Arreter() {
  FFinSession.reset();
  FFormePrincipale.reset();
  IPtr<IStockageParametresInternet> stockage;
  if (TryGetExtension(stockage)) stockage->SetGestionnaireMethodeEnvoi(nullptr);
  IPtr<IGestionServeursAdministres> gestion;
  if (TryGetExtension(gestion)) gestion->Vider();
  // The instancers held here are let go only after the manager has been emptied of the servers.
  ViderPersonnalisations();
  IPtr<IGestionTraitementDiffere> traitements;
  // Emptied after the servers, so jobs that the steps above may have queued are covered too.
  if (TryGetExtension(traitements)) traitements->Vider();
  TApplicationCommuneGraphique::Arreter();
}

// Only traces: nothing is displayed or raised from here.
void TApplicationAdminServeur::ErreurFinalisation(const QString& classe, const QString& message) {
  qWarning().noquote() << "console: finalisation," << classe << ":" << message;
}

// Assigning fresh values also releases the interface references that the old ones held. Used
// before the customisation is filled and again when stopping.
void TApplicationAdminServeur::ViderPersonnalisations() {
  FPersonnalisationAffichage = TypePersonnalisationAffichage();
  FPersonnalisationInstanciationServeursAdministres = TypePersonnalisationInstanciationServeursAdministres();
}

// The arguments are ignored and a default set is returned; Demarrer passes its members on as they
// are.
TypePersonnalisationInstanciateurServeurs TApplicationAdminServeur::PersonnaliserInstanciateursServeurs(
    ISessionsClientsHttp* /*http*/, IAttente* /*attente*/, bool /*modeDistant*/) {
  return TypePersonnalisationInstanciateurServeurs();
}

IPtr<IVerrouillageAdministrationAuthentification> TApplicationAdminServeur::VerrouillageAdministration() const {
  return GetExtension<IVerrouillageAdministrationAuthentification>();
}

// Registered only when its maker is declared, so Demarrer and Arreter use TryGetExtension rather
// than this accessor.
IPtr<IStockageParametresInternet> TApplicationAdminServeur::StockageParametresInternet() const {
  return GetExtension<IStockageParametresInternet>();
}

IPtr<IGestionServeursAdministres> TApplicationAdminServeur::GestionServeursAdministres() const {
  return GetExtension<IGestionServeursAdministres>();
}

IPtr<IGestionSkin> TApplicationAdminServeur::GestionSkin() const { return GetExtension<IGestionSkin>(); }

IPtr<IMonsieurFiche> TApplicationAdminServeur::MonsieurFiche() const { return GetExtension<IMonsieurFiche>(); }

IPtr<IGestionInstancesApplication> TApplicationAdminServeur::GestionInstancesApplication() const {
  return GetExtension<IGestionInstancesApplication>();
}

// The answer can be null, since the sessions are registered only when a maker exists; callers have
// to expect that.
IPtr<ISessionsClientsHttp> TApplicationAdminServeur::SessionsClientsHttp() const {
  IPtr<ISessionsClientsHttp> http;
  TryGetExtension(http);
  return http;
}

// Asks the list each time, so a changed switch shows at once, unlike FADistance. Without a
// registered list the answer is false.
bool TApplicationAdminServeur::ModeListeDistant() const {
  IPtr<IListeServeursAdministresADistance> liste;
  return TryGetExtension(liste) && liste->GetModeDistant();
}

void TApplicationAdminServeur::AfficherAPropos() {
  IPtr<IInformationApplication> identite;
  TryGetExtension(identite);
  AfficherAProposTremline(identite.get());
}

IPtr<IAttente> TApplicationAdminServeur::CreerAttente() { return Creer<TAttenteApplicationVcl>(); }

// The orvane:: prefix is required: without it the name would find this method itself and recurse
// without end.
bool TApplicationAdminServeur::ChargerPoliceOrvaFont() { return orvane::ChargerPoliceOrvaFont(); }

IPtr<IGestionMessageSimple> TApplicationAdminServeur::CreerGestionMessageSimple() {
  return Creer<TGestionMessageSimpleSkin>(1);
}

IPtr<IGestionSkin> TApplicationAdminServeur::CreerGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire) {
  return Creer<TGestionSkin>(gestionnaire);
}

// The instancer is stored outside this object, so it lives on until
// LibererInstanciateurFicheChoixColonne sets it to null.
void TApplicationAdminServeur::CreerInstanciateurFicheChoixColonne() {
  InstanciateurFicheChoixColonne = Creer<TInstanciateurFicheCPColonne>();
}

void TApplicationAdminServeur::LibererInstanciateurFicheChoixColonne() { InstanciateurFicheChoixColonne = nullptr; }

// The flag is raised last, once the instancer is in place; DesinstallerCorrecteurOrthographique
// lowers it first. Between the two methods, correction is thus not marked active without an
// instancer.
void TApplicationAdminServeur::InstallerCorrecteurOrthographique() {
  SonderCorrecteurOrthographique();
  InstanciateurCorrecteur = Creer<TInstanciateurRichEditDialog>();
  CorrectionOrthographiqueActive = true;
}

void TApplicationAdminServeur::AfficherEspionStructure(TypeParametresF11& parametres) {
  // Without a declared structure spy the call does nothing and leaves parametres unchanged.
  if (const TypeCreationsDiagnostics& diagnostics = CreationsDiagnostics(); diagnostics.EspionStructure)
    diagnostics.EspionStructure(parametres);
}

void TApplicationAdminServeur::DesinstallerCorrecteurOrthographique() {
  CorrectionOrthographiqueActive = false;
  InstanciateurCorrecteur = nullptr;
  // The current language is cleared as well, so a later installation does not start from the
  // previous one.
  LangueCorrecteurCourante.clear();
}

IPtr<IAdminJournalEvenement> TApplicationAdminServeur::CreerJournalOperations(IDossierSpecial* dossiers) {
  return Creer<TAdminServeurJournalEvenement>(dossiers);
}

}  // namespace orvane
