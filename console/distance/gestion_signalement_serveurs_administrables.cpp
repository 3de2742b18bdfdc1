/*
 * Spreads the news that a server has started among consoles, over two named pipes. The manager
 * holds at most one role: the owner takes a lock, receives announcements on one pipe and relays
 * them on the other, while a client listens to that second pipe. An owner attempt that fails
 * queues a client attempt, and a client that loses its link queues an owner attempt. These
 * attempts run as deferred jobs guarded by a shared flag, so that none touches a destroyed
 * manager. In both roles an announcement ends in FSynchroniser.
 */
#include "console/distance/gestion_signalement_serveurs_administrables.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/boucle/traitement_differe.h"
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/values/instants.h"
#include "foundation/values/versions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "platform/dossiers/tubes_nommes.h"
#include "platform/systeme/utilisateur.h"

#include <utility>

namespace orvane {

namespace {

constexpr int32_t kFonctionsProprietaire = kFonctionConnexionServeurAdministre;
constexpr int32_t kFonctionsClient = kFonctionAnnonceServeursLocaux;
constexpr uint32_t kModeConnecteur = 14;
constexpr int32_t kTypeClientProprietaire = 1024;
constexpr int32_t kTypeClientDiffusion = 512;
constexpr uint32_t kInstancesIllimitees = 255;
constexpr uint32_t kTailleTampon = 65536;
constexpr uint32_t kTimeoutTube = 50;

// The announcement service on the owner's announcement pipe: each call
// hands the announcement to the main loop and returns at once.
class TServiceSignalerServeurAdministrable : public TServiceInvocable, public IServiceSignalerServeurAdministrable {
 public:
  TServiceSignalerServeurAdministrable(TListeProxiesServicesInvocables* liste, std::function<void()> recevoir)
      : TServiceInvocable(liste), FRecevoir(std::move(recevoir)) {}

  void SignalerDemarrageServeur() override {
    if (FRecevoir) FRecevoir();
  }

 protected:
  void EnregistrerProxies() override {
    const IPtr<IInfoServiceInvocable> description(
        Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceSignalerServeurAdministrable>()));
    const IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    EnregistrerProxy(proxy.get());
  }
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceSignalerServeurAdministrable>(this, iid, objet) ||
           TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  std::function<void()> FRecevoir;
};

// The owner's end point on a pipe, already listening (raises when it cannot).
IPtr<TPointDAttacheServeurTubesNommes> PointProprietaire(const QString& nom) {
  const IPtr<TPointDAttacheServeurTubesNommes> point(Creer<TPointDAttacheServeurTubesNommes>(
      nom, kModeOuvertureTubesSignalement, 0, kInstancesIllimitees, kTailleTampon, kTailleTampon, kTimeoutTube,
      QString::fromUtf16(kSddlTubesSignalement)));
  point->Ecouter();
  return point;
}

// A method of the manager queued on the deferred jobs, waiting until its
// moment; given up once the application terminates or the manager went.
class TTentativeRole : public TTraitementDiffere {
 public:
  // The flag is held through a shared pointer, so it can still be read after the manager that
  // lowered it is gone.
  TTentativeRole(std::function<void()> methode, std::shared_ptr<bool> vivant, TypeInstantCompteur echeance)
      : FMethode(std::move(methode)), FVivant(std::move(vivant)), FEcheance(echeance) {}

  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override {
    // This test must come before the one on the moment: the queued method captures the manager by
    // raw pointer, and running it after the destructor would use freed memory.
    if (applicationTerminee || !*FVivant) return etdAbandon;
    return CompteurCourant() < FEcheance ? etdEnAttente : etdPret;
  }
  bool Executer() override {
    FMethode();
    return true;
  }

 private:
  std::function<void()> FMethode;
  std::shared_ptr<bool> FVivant;
  TypeInstantCompteur FEcheance;
};

// Closes a link and empties the caller's field. The field is emptied first, so an event raised by
// the closing finds the role already left and does not start closing it again; the local reference
// keeps the link alive until both calls are done.
void Arreter(IPtr<IInterlocuteur>& interlocuteur) {
  if (!interlocuteur) return;
  const IPtr<IInterlocuteur> garde = std::exchange(interlocuteur, nullptr);
  try {
    garde->SetConnecteurActif(false);
    garde->SetConnecte(false);
  } catch (const Exception&) {
    // Closing goes on whatever the link says.
  }
}

}  // namespace

// Builds the common start of the pipe and lock names from the application's name, kind, country
// and version. Consoles that differ in one of these get different names and do not hear each
// other.
QString NomBaseTubesSignalement(IInformationApplication* identite) {
  const TypeVersion version(identite->Version(), 4);
  QString base = u"\\\\.\\pipe\\Orvane\\"_qs + identite->Nom() + u'\\' + identite->DossierGenre() + u'\\' +
                 CodePays(identite->Pays()) + u'\\';
  // Four numbers are written whatever the version holds: if Numeros had only 3 and 2, the name
  // would end in 3.2.0.0.
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) base += u'.';
    base += QString::number(i < version.Numeros.size() ? version.Numeros[i] : 0);
  }
  return base;
}

// The client link's events.
class TGestionSignalementServeursAdministrables::TAbonneInterlocuteurRoleClient
    : public TObjetInterfacable,
      public IAbonneInterlocuteur,
      public INotifieurSignalementServeurAdministrable {
 public:
  explicit TAbonneInterlocuteurRoleClient(TGestionSignalementServeursAdministrables* gestion)
      : TObjetInterfacable(true), FGestion(gestion) {}
  // Cuts the raw pointer back to the manager. Each event that uses the pointer tests it first,
  // because the link may still hold this subscriber when the manager has left the role.
  void Oublier() { FGestion = nullptr; }

  void SurConnexion(IInterlocuteur* interlocuteur) override {
    if (FGestion) FGestion->SurConnexionClient(interlocuteur);
  }
  // Every console connected to the owner shows through the link besides
  // the owner: the role is left once nothing is reached through the link
  // any more, not when another client goes.
  void SurDeconnexion(IInterlocuteur* interlocuteur) override {
    if (!FGestion) return;
    // The departing peer's proxies are withdrawn from the client link's invokers before the role
    // is judged, since leaving the role empties FClient and the invokers could no longer be
    // reached from here.
    if (interlocuteur)
      if (TGestionnaireInvocateursMultiplesCS* siens = interlocuteur->GetGestionnaireInvocateursMultiplesCS())
        if (FGestion->FClient)
          if (TGestionnaireInvocateursMultiplesCS* multiples =
                  FGestion->FClient->GetGestionnaireInvocateursMultiplesCS())
            multiples->DesabonnerProxies(*siens);
    if (!FGestion->EstClientConnecte()) FGestion->QuitterRoleClient();
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  // Without an interlocutor the link failed; an error of the client link
  // while nothing is reached through it says that it could not connect.
  void SurErreur(IInterlocuteur* interlocuteur, const QString&) override {
    // Three outcomes: no interlocutor leaves the role at once; an error of the client link itself
    // with no peer connected goes through the delayed retry; an error from a peer, or while a peer
    // is still connected, changes nothing.
    if (!FGestion) return;
    if (!interlocuteur)
      FGestion->QuitterRoleClient();
    else if (interlocuteur == FGestion->FClient.get() && !FGestion->EstClientConnecte())
      FGestion->ReprendreApresEchecClient();
  }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}
  // The relayed announcement.
  void SignalerDemarrageServeur() override {
    if (FGestion) FGestion->SignalerDemarrageServeur();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur, INotifieurSignalementServeurAdministrable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TGestionSignalementServeursAdministrables* FGestion;
};

TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    TSynchronisation synchroniser, IGestionTraitementDiffere* traitements, const QString& nomBase, IAttente* attente,
    TDocumentDom document)
    : TObjetInterfacable(true),
      FSynchroniser(std::move(synchroniser)),
      FTraitements(traitements),
      FNomDeclaration(NomTubeDeclaration(nomBase)),
      FNomDiffusion(NomTubeDiffusion(nomBase)),
      FNomVerrou(NomVerrouProprietaireSignalement(nomBase)),
      FAttente(attente),
      FDocument(std::move(document)) {
  // The first attempt is only queued, so construction neither opens a pipe nor waits for one.
  Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleProprietaire, false);
}

// The flag falls before the links close, so a job or an announcement that comes up meanwhile gives
// up. The roles are closed directly and not through QuitterRoleClient, which would queue a new
// attempt.
TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() {
  *FVivant = false;
  FermerRoleClient();
  FermerRoleProprietaire();
}

bool TGestionSignalementServeursAdministrables::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifieurSignalementServeurAdministrable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionSignalementServeursAdministrables::Programmer(void (TGestionSignalementServeursAdministrables::*methode)(),
                                                           bool bouclePrincipale) {
  Programmer([this, methode] { (this->*methode)(); }, bouclePrincipale, 0);
}

void TGestionSignalementServeursAdministrables::Programmer(std::function<void()> action, bool bouclePrincipale,
                                                           int64_t delai) {
  // Without a job queue no role is ever tried and announcements received by the service go
  // nowhere.
  if (!FTraitements) return;
  // The moment is the present counter plus the delay; with a delay of 0 the job is ready the first
  // time it is examined.
  FTraitements->AjouterTraitement(Creer<TTentativeRole>(std::move(action), FVivant, CompteurCourant() + delai),
                                  bouclePrincipale);
}

// Holding the client role is not the same as being connected: FClient is set as soon as an attempt
// starts, whereas this asks for at least one peer reached through it.
bool TGestionSignalementServeursAdministrables::EstClientConnecte() const {
  return FClient && !FClient->GetInterlocuteursConnectes().empty();
}

// Entry for an announcement relayed by the owner. It only synchronises and passes nothing on, so a
// relayed announcement cannot circle between consoles.
void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() {
  if (FSynchroniser) FSynchroniser();
}

void TGestionSignalementServeursAdministrables::EssayerRoleProprietaire() {
  // Several attempts can be waiting in the queue; once one has obtained a role, the later ones end
  // here.
  if (ApplicationTerminee() || EstProprietaire() || EstClient()) return;
  // One holder at a time: another console owns the pipes, or is taking them.
  FVerrou.Reinitialiser(plateforme::PrendreVerrouTube(FNomVerrou));
  if (!FVerrou) {
    Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleClient, false);
    return;
  }
  try {
    // Both pipes listen before anything else: no owner that nobody reaches.
    const IPtr<TPointDAttacheServeurTubesNommes> declaration = PointProprietaire(FNomDeclaration);
    const IPtr<TPointDAttacheServeurTubesNommes> diffusion = PointProprietaire(FNomDiffusion);
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
        Creer<TFabriqueInvocateursInterlocuteurs>(kTypeClientProprietaire, FAttente.get(), nullptr));
    // The announcement pipe and its service.
    const IPtr<IConnecteurServiceCommunication> connecteurDeclaration =
        CreerConnecteurServiceCommunication(declaration.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FDeclaration = Creer<TInterlocuteurServiceCommunication>(kFonctionsProprietaire, connecteurDeclaration.get(),
                                                             FDocument, false);
    // The service gets its own copy of the flag, because a call may reach it when the manager no
    // longer exists; reading FVivant through the captured pointer would then be invalid.
    const std::shared_ptr<bool> vivant = FVivant;
    Creer<TServiceSignalerServeurAdministrable>(FDeclaration->GetListeProxies(), [this, vivant] {
      if (*vivant) RecevoirSignalement();
    });
    // Activated only once the service is attached to the link, so the first caller already finds
    // it.
    FDeclaration->SetConnecteurActif(true);
    // The broadcast pipe, open to the console's group besides, and its relay.
    uint32_t groupe = 0;
    // When the group cannot be found, the pipe keeps the access it was created with and the role
    // is still taken.
    if (plateforme::GroupeConsole(groupe)) diffusion->SetGroupesAutorises({groupe});
    const IPtr<IConnecteurServiceCommunication> connecteurDiffusion =
        CreerConnecteurServiceCommunication(diffusion.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FDiffusion =
        Creer<TInterlocuteurServiceCommunication>(kFonctionsProprietaire, connecteurDiffusion.get(), FDocument, false);
    const IPtr<IProxyServiceInvocable> relais(Creer<TProxyGeneriqueServiceInvocable>(
        IPtr<IInfoServiceInvocable>(
            Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<INotifieurSignalementServeurAdministrable>()))
            .get(),
        -1, true));
    // A call on FRelais goes through the broadcast link's invokers to this proxy, which sends it
    // as a notification to clients of type kTypeClientDiffusion. EssayerRoleClient gives the same
    // type to its factory, so the two places must change together.
    relais->SetInvocateur(CreerInvocateurNotification(FDiffusion.get(), kTypeClientDiffusion).get());
    FDiffusion->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(relais.get(), apiInvocateurDelencheProxy);
    FRelais = InvocateurDe<INotifieurSignalementServeurAdministrable>(
        FDiffusion->GetGestionnaireInvocateursMultiplesCS()
            ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
            .get());
    // The relay is complete before clients are let in.
    FDiffusion->SetConnecteurActif(true);
  } catch (const std::exception&) {
    // A failure at whatever step undoes the whole role, lock included, so that another console can
    // become the owner while this one tries to join as a client.
    FermerRoleProprietaire();
    Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleClient, false);
  }
}

void TGestionSignalementServeursAdministrables::EssayerRoleClient() {
  if (ApplicationTerminee() || EstProprietaire() || EstClient()) return;
  // Numbers the attempt, so that a delayed retry can tell whether the link it was queued for is
  // still the current one.
  ++FTentativeClient;
  try {
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
        Creer<TFabriqueInvocateursInterlocuteurs>(kTypeClientDiffusion, FAttente.get(), nullptr));
    const IPtr<IPointDAttacheCanauxCommunication> point(
        Creer<TPointDAttacheClientTubeNomme>(FNomDiffusion, kAccesLectureEcritureTube, 0));
    const IPtr<IConnecteurServiceCommunication> connecteur =
        CreerConnecteurServiceCommunication(point.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FClient = Creer<TInterlocuteurServiceCommunication>(kFonctionsClient, connecteur.get(), FDocument, false);
    FAbonneClient = Creer<TAbonneInterlocuteurRoleClient>(this);
    // Both subscriptions are made before the activation below, or the events that it raises would
    // be missed. Link events and relayed announcements arrive through two different interfaces of
    // the same object.
    FClient->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(FAbonneClient.get()), false);
    FClient->GetGestionnaireInvocateursMultiplesCS()
        ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
        ->Abonner(static_cast<INotifieurSignalementServeurAdministrable*>(FAbonneClient.get()), true);
    // The activation waits on the main loop, whose jobs may leave the role meanwhile.
    const IPtr<IInterlocuteur> client = FClient;
    client->SetConnecteurActif(true);
  } catch (const std::exception&) {
    // No further attempt until the link's events ask for one.
  }
}

void TGestionSignalementServeursAdministrables::SurConnexionClient(IInterlocuteur* image) {
  if (!image || !FClient) return;
  // The peer's services are tied to the client link's invokers, the ones FAbonneClient is
  // subscribed to; this is the path by which a relayed announcement reaches it.
  image->InitialiserServices(FClient->GetGestionnaireInvocateursMultiplesCS());
}

// Runs inside the remote call, so it only queues the work on the main loop: the announcing server
// is not kept waiting for the synchronisation.
void TGestionSignalementServeursAdministrables::RecevoirSignalement() {
  Programmer(&TGestionSignalementServeursAdministrables::TraiterSignalement, true);
}

void TGestionSignalementServeursAdministrables::TraiterSignalement() {
  if (FSynchroniser) FSynchroniser();
  // The owner role may have been left between the queueing and this run, hence the test. The owner
  // synchronises itself above because it is not a client of its own broadcast.
  if (FDiffusion && FRelais) FRelais->SignalerDemarrageServeur();
}

void TGestionSignalementServeursAdministrables::QuitterRoleClient() {
  // Several events can report the same loss. The first empties FClient, so the following ones stop
  // here and only one owner attempt is queued.
  if (!FClient) return;
  FermerRoleClient();
  Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleProprietaire, false);
}

void TGestionSignalementServeursAdministrables::ReprendreApresEchecClient() {
  // Reported from inside the link's own activation: the role is left from the deferred jobs.
  const uint64_t tentative = FTentativeClient;
  Programmer(
      [this, tentative] {
        if (tentative == FTentativeClient && !EstClientConnecte()) QuitterRoleClient();
      },
      false, kDelaiNouvelleTentative);
}

// Undoes the owner role, even one only half built, since Arreter accepts an empty field. The relay
// goes first so nothing more is sent through a closing link, and the lock goes last so the next
// owner does not start while these pipes are still open.
void TGestionSignalementServeursAdministrables::FermerRoleProprietaire() {
  FRelais = nullptr;
  Arreter(FDeclaration);
  Arreter(FDiffusion);
  FVerrou.Reinitialiser();
}

void TGestionSignalementServeursAdministrables::FermerRoleClient() {
  if (!FClient) return;
  // Arreter empties FClient, so this second reference is needed to withdraw the subscriptions
  // afterwards.
  const IPtr<IInterlocuteur> client = FClient;
  const IPtr<TAbonneInterlocuteurRoleClient> abonne = std::exchange(FAbonneClient, nullptr);
  Arreter(FClient);
  if (!abonne) return;
  // From here on, an event that the link still delivers no longer reaches the manager.
  abonne->Oublier();
  // Withdraws the two subscriptions made in EssayerRoleClient. The casts must name the same
  // interfaces as there: with several bases, each interface of the object has its own address, and
  // another pointer would not match the one subscribed.
  if (TGestionnaireInvocateursMultiplesCS* multiples = client->GetGestionnaireInvocateursMultiplesCS())
    multiples->GetInvocateur<INotifieurSignalementServeurAdministrable>()->Desabonner(
        static_cast<INotifieurSignalementServeurAdministrable*>(abonne.get()));
  client->GetAbonnes()->Desabonner(static_cast<IAbonneInterlocuteur*>(abonne.get()));
}

}  // namespace orvane
