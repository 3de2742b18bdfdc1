/*
 * Spreads the news that a server has started among the consoles of one machine, over two named
 * pipes. One instance becomes owner: it takes announcements on the first pipe, synchronises itself
 * and relays them on the second, where the other instances listen as clients. Construction
 * schedules an attempt at the owner role, a failed attempt schedules the client role, and a lost
 * client link schedules the owner role again. Deferred tasks share a liveness flag with the
 * object, so those still queued at its destruction do nothing.
 */
#include "console/gestion_signalement_serveurs_administrables.h"

#include "application/gestion_traitement_differe.h"
#include "application/invocateur_multiple.h"
#include "communication/abonne_interlocuteur_contrat.h"
#include "communication/connecteur_service_communication.h"
#include "communication/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/interlocuteur_service_communication.h"
#include "communication/invocateurs_interlocuteur.h"
#include "communication/point_dattache_tubes_nommes.h"
#include "communication/proxy_generique_service_invocable.h"
#include "communication/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/values/versions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "platform/tubes_nommes.h"
#include "platform/utilisateur.h"

#include <utility>

namespace orvane {

namespace {

constexpr int32_t kFonctionsProprietaire = 1024;
constexpr int32_t kFonctionsClient = 2048;
constexpr uint32_t kModeConnecteur = 14;
constexpr int32_t kTypeClientProprietaire = 1024;
// Used at both ends of the broadcast pipe: the client's invoker factory is made with it, and the
// owner's relay addresses its notifications to it.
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
  // The proxy is generated from the interface's type information, so a method added to the
  // interface needs no dispatch code here.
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

// Both owner pipes come from here and so share the same mode, buffer sizes and security
// descriptor.
IPtr<TPointDAttacheServeurTubesNommes> PointProprietaire(const QString& nom) {
  return IPtr<TPointDAttacheServeurTubesNommes>(Creer<TPointDAttacheServeurTubesNommes>(
      nom, kModeOuvertureTubesSignalement, 0, kInstancesIllimitees, kTailleTampon, kTailleTampon, kTimeoutTube,
      QString::fromUtf16(kSddlTubesSignalement)));
}

// True when a live listener owns the pipe's name (the first instance of
// the owner's pipe would fail).
bool TubeDejaServi(const QString& nom) {
  // The connection is a mere probe and is closed at once. A name that gives no path counts as not
  // served, so the caller goes on to create the pipe.
  QByteArray chemin;
  if (!plateforme::CheminTube(nom, chemin)) return false;
  const int s = plateforme::ConnecterTube(chemin, false);
  if (s < 0) return false;
  plateforme::FermerSocketTube(s);
  return true;
}

// The member is emptied before the link is closed. A disconnection event raised during the closing
// then finds no client and neither closes it again nor schedules a new role; the local reference
// keeps the object alive meanwhile.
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

// Consoles meet on the same pipes when name, kind folder, country and version agree, since all
// four are part of the base. The identity must not be null.
QString NomBaseTubesSignalement(IInformationApplication* identite) {
  const TypeVersion version(identite->Version(), 4);
  QString base = u"\\\\.\\pipe\\Orvane\\"_qs + identite->Nom() + u'\\' + identite->DossierGenre() + u'\\' +
                 CodePays(identite->Pays()) + u'\\';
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
  // Cuts the plain pointer to the manager, after which late events are ignored.
  void Oublier() { FGestion = nullptr; }

  void SurConnexion(IInterlocuteur* interlocuteur) override {
    if (FGestion) FGestion->SurConnexionClient(interlocuteur);
  }
  // The image's proxies are withdrawn from the client's invokers first, because QuitterRoleClient
  // empties FClient and they could no longer be reached through it.
  void SurDeconnexion(IInterlocuteur* interlocuteur) override {
    if (!FGestion) return;
    if (interlocuteur)
      if (TGestionnaireInvocateursMultiplesCS* siens = interlocuteur->GetGestionnaireInvocateursMultiplesCS())
        if (FGestion->FClient)
          if (TGestionnaireInvocateursMultiplesCS* multiples = FGestion->FClient->GetGestionnaireInvocateursMultiplesCS())
            multiples->DesabonnerProxies(*siens);
    FGestion->QuitterRoleClient();
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  // An error that comes with an interlocuteur leaves the role in place; one without ends it.
  void SurErreur(IInterlocuteur* interlocuteur, const QString&) override {
    if (FGestion && !interlocuteur) FGestion->QuitterRoleClient();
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

// The role is sought by a deferred task, not inside the constructor. Without a task manager
// nothing is scheduled and the object stays without a role.
TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    TSynchronisation synchroniser, IGestionTraitementDiffere* traitements, const QString& nomBase, IAttente* attente,
    TDocumentDom document)
    : TObjetInterfacable(true),
      FSynchroniser(std::move(synchroniser)),
      FTraitements(traitements),
      FNomDeclaration(NomTubeDeclaration(nomBase)),
      FNomDiffusion(NomTubeDiffusion(nomBase)),
      FAttente(attente),
      FDocument(std::move(document)) {
  Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleProprietaire, false);
}

TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() {
  *FVivant = false;
  // The flag is lowered before the links are closed, so a task or announcement arriving from now
  // on no longer calls into this object.
  FermerRoleClient();
  FermerRoleProprietaire();
}

bool TGestionSignalementServeursAdministrables::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<INotifieurSignalementServeurAdministrable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Queues a method of this object, on the main loop if asked. The task holds its own share of the
// flag, which therefore outlives the object and can be tested before "this" is touched.
void TGestionSignalementServeursAdministrables::Programmer(
    void (TGestionSignalementServeursAdministrables::*methode)(), bool bouclePrincipale) {
  if (!FTraitements) return;
  const std::shared_ptr<bool> vivant = FVivant;
  FTraitements->AjouterMethode({TCibleGardee(), [this, vivant, methode] {
                                  if (*vivant) (this->*methode)();
                                }},
                               bouclePrincipale);
}

// Synchronises this console alone. A client comes here for a relayed announcement and must not
// relay it again; the owner's path is TraiterSignalement.
void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() {
  if (FSynchroniser) FSynchroniser();
}

// A task may run after the application has ended or a role has been taken, hence the first test.
void TGestionSignalementServeursAdministrables::EssayerRoleProprietaire() {
  if (ApplicationTerminee() || EstProprietaire() || EstClient()) return;
  try {
    // One served pipe is enough to give up: the exception leads to the catch block below, which
    // turns to the client role.
    if (TubeDejaServi(FNomDeclaration) || TubeDejaServi(FNomDiffusion))
      throw Exception(u"Tubes de signalement déjà servis"_qs);
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
        Creer<TFabriqueInvocateursInterlocuteurs>(kTypeClientProprietaire, FAttente.get(), nullptr));
    // The announcement pipe and its service.
    const IPtr<TPointDAttacheServeurTubesNommes> declaration = PointProprietaire(FNomDeclaration);
    const IPtr<IConnecteurServiceCommunication> connecteurDeclaration =
        CreerConnecteurServiceCommunication(declaration.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FDeclaration = Creer<TInterlocuteurServiceCommunication>(kFonctionsProprietaire, connecteurDeclaration.get(),
                                                             FDocument, false);
    const std::shared_ptr<bool> vivant = FVivant;
    Creer<TServiceSignalerServeurAdministrable>(FDeclaration->GetListeProxies(),
                                                [this, vivant] { if (*vivant) RecevoirSignalement(); });
    // Activated once the service is in place, so that the first caller finds it.
    FDeclaration->SetConnecteurActif(true);
    // The broadcast pipe, open to the console's group besides, and its relay.
    const IPtr<TPointDAttacheServeurTubesNommes> diffusion = PointProprietaire(FNomDiffusion);
    // If the group can't be found, the pipe keeps the descriptor it was made with and the owner
    // role still goes ahead.
    uint32_t groupe = 0;
    if (plateforme::GroupeConsole(groupe)) diffusion->SetGroupesAutorises({groupe});
    const IPtr<IConnecteurServiceCommunication> connecteurDiffusion =
        CreerConnecteurServiceCommunication(diffusion.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FDiffusion =
        Creer<TInterlocuteurServiceCommunication>(kFonctionsProprietaire, connecteurDiffusion.get(), FDocument, false);
    // A call on FRelais goes through the multiple invokers to this proxy, whose invoker turns it
    // into a notification to the broadcast clients.
    const IPtr<IProxyServiceInvocable> relais(Creer<TProxyGeneriqueServiceInvocable>(
        IPtr<IInfoServiceInvocable>(
            Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<INotifieurSignalementServeurAdministrable>()))
            .get(),
        -1, true));
    relais->SetInvocateur(CreerInvocateurNotification(FDiffusion.get(), kTypeClientDiffusion).get());
    FDiffusion->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(relais.get(), apiInvocateurDelencheProxy);
    FRelais = InvocateurDe<INotifieurSignalementServeurAdministrable>(
        FDiffusion->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifieurSignalementServeurAdministrable>()
            .get());
    FDiffusion->SetConnecteurActif(true);
  } catch (const std::exception&) {
    // The announcement pipe may already be active when the second one fails. Closing copes with a
    // half-built role, since Arreter skips an empty link.
    FermerRoleProprietaire();
    Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleClient, false);
  }
}

// Clients listen on the broadcast pipe alone; announcements reach them through the owner.
void TGestionSignalementServeursAdministrables::EssayerRoleClient() {
  if (ApplicationTerminee() || EstProprietaire() || EstClient()) return;
  try {
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
        Creer<TFabriqueInvocateursInterlocuteurs>(kTypeClientDiffusion, FAttente.get(), nullptr));
    const IPtr<IPointDAttacheCanauxCommunication> point(
        Creer<TPointDAttacheClientTubeNomme>(FNomDiffusion, kAccesLectureEcritureTube, 0));
    const IPtr<IConnecteurServiceCommunication> connecteur =
        CreerConnecteurServiceCommunication(point.get(), FAttente.get(), fabrique.get(), kModeConnecteur);
    FClient = Creer<TInterlocuteurServiceCommunication>(kFonctionsClient, connecteur.get(), FDocument, false);
    // One object takes two subscriptions, link events and relayed announcements, and the casts
    // choose which of its interfaces is passed. Both are made before the connector is activated,
    // so that an early connection isn't missed. FermerRoleClient undoes both.
    FAbonneClient = Creer<TAbonneInterlocuteurRoleClient>(this);
    FClient->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(FAbonneClient.get()), false);
    FClient->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<INotifieurSignalementServeurAdministrable>()->Abonner(
        static_cast<INotifieurSignalementServeurAdministrable*>(FAbonneClient.get()), true);
    FClient->SetConnecteurActif(true);
  } catch (const std::exception&) {
    // No further attempt until the link's events ask for one.
  }
}

// Ties the connected image's services to the client's invokers, through which announcements reach
// the subscriber. SurDeconnexion undoes this.
void TGestionSignalementServeursAdministrables::SurConnexionClient(IInterlocuteur* image) {
  if (!image || !FClient) return;
  image->InitialiserServices(FClient->GetGestionnaireInvocateursMultiplesCS());
}

// Called from the pipe service; the work is left to the main loop so the announcing server isn't
// kept waiting.
void TGestionSignalementServeursAdministrables::RecevoirSignalement() {
  Programmer(&TGestionSignalementServeursAdministrables::TraiterSignalement, true);
}

// With two clients connected, one announcement synchronises the owner here, then each client
// through its own subscriber.
void TGestionSignalementServeursAdministrables::TraiterSignalement() {
  if (FSynchroniser) FSynchroniser();
  // The owner role may have been closed since the task was queued, in which case nothing is
  // relayed.
  if (FDiffusion && FRelais) FRelais->SignalerDemarrageServeur();
}

// A single lost link can raise both an error and a disconnection; the second finds FClient empty
// and schedules nothing. The owner role is tried first because the former owner may be gone; if
// another console has already taken its place, that attempt falls back to the client role.
void TGestionSignalementServeursAdministrables::QuitterRoleClient() {
  if (!FClient) return;
  FermerRoleClient();
  Programmer(&TGestionSignalementServeursAdministrables::EssayerRoleProprietaire, false);
}

// The relay is dropped first, so no announcement is sent on a link being closed.
void TGestionSignalementServeursAdministrables::FermerRoleProprietaire() {
  FRelais = nullptr;
  Arreter(FDeclaration);
  Arreter(FDiffusion);
}

void TGestionSignalementServeursAdministrables::FermerRoleClient() {
  if (!FClient) return;
  // Arreter empties FClient, yet the subscriptions must still be removed from the link afterwards,
  // so a second reference is kept.
  const IPtr<IInterlocuteur> client = FClient;
  const IPtr<TAbonneInterlocuteurRoleClient> abonne = std::exchange(FAbonneClient, nullptr);
  Arreter(FClient);
  if (!abonne) return;
  // Forgetting comes before unsubscribing, so an event delivered in between has no manager to
  // call.
  abonne->Oublier();
  if (TGestionnaireInvocateursMultiplesCS* multiples = client->GetGestionnaireInvocateursMultiplesCS())
    multiples->GetInvocateur<INotifieurSignalementServeurAdministrable>()->Desabonner(
        static_cast<INotifieurSignalementServeurAdministrable*>(abonne.get()));
  client->GetAbonnes()->Desabonner(static_cast<IAbonneInterlocuteur*>(abonne.get()));
}

}  // namespace orvane
