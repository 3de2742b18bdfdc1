/*
 * Links the application to the local update service over a named pipe and forwards its requests
 * for checking, downloading and installing versions. Calls and events from the service come back
 * through small served objects and a subscriber, which reach the client by a shared link that its
 * destructor clears. A connection passes through two states, link established and then ready to
 * serve, and both are lost on disconnection; requests made before readiness throw EAbort. An idle
 * task retries the connection, and a notifier is armed or cancelled as options and known versions
 * change.
 */
#include "update/client_bas_niveau_svc_maj.h"

#include "application/parametres/options_orvane.h"
#include "communication/services/fabrique_invocateurs_interlocuteurs.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/systeme/environnement.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

namespace orvane {

// The served objects hold the client weakly: the client forgets them as it goes.
struct TLienClientSvcMaj {
  // Set by the client's constructor and nulled by its destructor. The holders share this
  // structure, not the client, so they can still test the pointer after the client has gone.
  TClientBasNiveauSvcMaj* Client = nullptr;
};

namespace {

using TLienClient = TLienClientSvcMaj;

Q_LOGGING_CATEGORY(lcClientBasNiveauSvcMaj, "orvane.update.service")

// The client types of the services served to the update service, and of the invoker factory.
constexpr int32_t kTypesClientsServicesServis = 64;
constexpr int32_t kTypeClientServiceMaj = 32;

// What the service calls.
class TServiceClientSvcMaj : public TServiceInvocable, public IServiceClientSvcMaj {
 public:
  TServiceClientSvcMaj(TListeProxiesServicesInvocables* liste, std::shared_ptr<TLienClient> lien)
      : TServiceInvocable(liste), FLien(std::move(lien)) {}

  // These three calls need an answer, so they go through Client(), which throws when the client
  // has gone; the notices of the next class are simply dropped in that case.
  TypeInfoMajSvcMaj GetInfoMaj() override { return Client()->GetInfoMaj(); }
  bool ArretPossiblePourMaj(QString& raisonRefus) override { return Client()->ArretPossiblePourMaj(raisonRefus); }
  void ArretPourMaj(bool& relancer) override { Client()->ArretPourMaj(relancer); }

 protected:
  void EnregistrerProxies() override {
    // The description comes from the interface's type information, so no method is listed by hand
    // here.
    const IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceClientSvcMaj>()));
    const IPtr<IProxyServiceInvocable> p(
        Creer<TProxyGeneriqueServiceInvocable>(d.get(), kTypesClientsServicesServis, false));
    EnregistrerProxy(p.get());
  }
  // Answers for its own interface first and leaves the others to the base class; without this, a
  // query for IServiceClientSvcMaj would not be answered here.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceClientSvcMaj>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  TClientBasNiveauSvcMaj* Client() const {
    if (!FLien->Client) throw EAbort(SConnexionServiceMajNonEtablie);
    return FLien->Client;
  }
  std::shared_ptr<TLienClient> FLien;
};

// The service's notices. The pipe's envelope carries requests and answers
// only: the notices come as calls that are answered, not one-way.
class TNotifClientSvcMaj : public TServiceInvocable, public INotifClientSvcMaj {
 public:
  TNotifClientSvcMaj(TListeProxiesServicesInvocables* liste, std::shared_ptr<TLienClient> lien)
      : TServiceInvocable(liste), FLien(std::move(lien)) {}

  // A notice arriving after the client's destruction finds a null pointer and does nothing.
  void PretAServir() override {
    if (FLien->Client) FLien->Client->PretAServir();
  }
  void NouvelleVersionDisponible(const TypeOctetsVersionSvcMaj& version) override {
    if (FLien->Client) FLien->Client->NouvelleVersionDisponible(version);
  }
  void ProgressionTelechargement(int32_t telecharge, int32_t tailleTotale) override {
    if (FLien->Client) FLien->Client->ProgressionTelechargement(telecharge, tailleTotale);
  }

 protected:
  void EnregistrerProxies() override {
    const IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<INotifClientSvcMaj>()));
    const IPtr<IProxyServiceInvocable> p(
        Creer<TProxyGeneriqueServiceInvocable>(d.get(), kTypesClientsServicesServis, false));
    EnregistrerProxy(p.get());
  }
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<INotifClientSvcMaj>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  std::shared_ptr<TLienClient> FLien;
};

// The client's subscriber of its interlocutor.
class TAbonneSvcMaj : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  // Holds the link and not the client, so a subscription does not keep the client alive.
  explicit TAbonneSvcMaj(std::shared_ptr<TLienClient> lien) : TObjetInterfacable(true), FLien(std::move(lien)) {}

  void SurConnexion(IInterlocuteur* interlocuteur) override {
    if (FLien->Client) FLien->Client->SurConnexion(interlocuteur);
  }
  void SurDeconnexion(IInterlocuteur*) override {
    if (FLien->Client) FLien->Client->SurDeconnexion();
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString& message) override { qCDebug(lcClientBasNiveauSvcMaj).noquote() << message; }
  // The failing interlocutor is not passed on: the client has only one.
  void SurErreur(IInterlocuteur*, const QString& message) override {
    if (FLien->Client) FLien->Client->SurErreur(message);
  }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::shared_ptr<TLienClient> FLien;
};

// The end of the readiness wait: ready, past the deadline, the application
// stopping, or the link lost or failed meanwhile.
class TConditionAttenteSvcMajPretAServir : public TObjetInterfacable,
                                           public IConditionFinDAttente,
                                           public IAbonneInterlocuteur {
 public:
  // The deadline starts at construction, so the condition has to be created just before the wait
  // it ends. The client is held by a plain pointer, which is enough because the condition serves
  // only within AttendreConnexionServiceMaj.
  TConditionAttenteSvcMajPretAServir(TClientBasNiveauSvcMaj* client, TSourceCompteur source)
      : TObjetInterfacable(true),
        FClient(client),
        FSource(std::move(source)),
        FEcheance(FSource() + kDelaiAttenteServiceMaj) {}

  bool EstAtteinte(bool arretDemande, bool) override {
    // The result is latched: once reached, the condition stays so even if readiness is lost before
    // the next test.
    if (arretDemande || FClient->EstPretAServir() || FSource() > FEcheance) FAtteinte = true;
    return FAtteinte;
  }
  void SurConnexion(IInterlocuteur*) override {}
  // A lost link, like an error below, ends the wait at once instead of letting it run to the
  // deadline.
  void SurDeconnexion(IInterlocuteur*) override { FAtteinte = true; }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  void SurErreur(IInterlocuteur*, const QString&) override { FAtteinte = true; }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Both interfaces must be answered: the object is given to the wait as a condition and to the
    // interlocutor as a subscriber.
    return RepondreInterfaces<IConditionFinDAttente, IAbonneInterlocuteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TClientBasNiveauSvcMaj* FClient;
  TSourceCompteur FSource;
  TypeInstantCompteur FEcheance;
  bool FAtteinte = false;
};

}  // namespace

// Lists the accounts under which the service may run: 0 in every case, plus the one named by the
// environment variable. A value of "998" gives {0, 998}; an unset variable, "abc" or "0" gives
// {0}.
std::vector<uint32_t> ComptesServiceMajParDefaut() {
  std::vector<uint32_t> comptes = {0};
  QString valeur;
  bool ok = false;
  if (plateforme::LireVariableEnvironnement(QString::fromUtf16(kVariableCompteServiceMaj), valeur)) {
    const uint32_t compte = valeur.toUInt(&ok);
    // A failed conversion returns 0, and 0 is already in the list, so neither adds an entry.
    if (ok && compte != 0) comptes.push_back(compte);
  }
  return comptes;
}

// ---- TServiceReconnexionServeurSvcMaj

TServiceReconnexionServeurSvcMaj::TServiceReconnexionServeurSvcMaj(std::function<void()> connecter,
                                                                   TSourceCompteur source)
    : FConnecter(std::move(connecter)),
      FSource(std::move(source)),
      FProchaineTentative(FSource() + kDelaiReconnexionServiceMaj) {}

// Called repeatedly by the application's services, it connects only when the delay has elapsed.
// The constructor sets the first attempt one full delay ahead, since Demarrer makes an immediate
// one itself.
bool TServiceReconnexionServeurSvcMaj::Traiter() {
  const TypeInstantCompteur maintenant = FSource();
  if (maintenant < FProchaineTentative) return true;
  // Counted from now and not from the missed time, so a blocked loop does not cause a burst. With
  // a delay D and a start at 0, a first call at 3D connects once and the next attempt is due at
  // 4D. It is set before connecting, so it holds even if the attempt throws.
  FProchaineTentative = maintenant + kDelaiReconnexionServiceMaj;
  // Calling an empty std::function would throw, hence the test.
  if (FConnecter) FConnecter();
  return true;
}

// ---- TClientBasNiveauSvcMaj

TClientBasNiveauSvcMaj::TClientBasNiveauSvcMaj(IInformationApplication* identite, IAttente* attente,
                                               IPersistanceParametresApplicatif* persistance,
                                               ISessionsClientsHttp* http, const TypeParamClientSvcMaj& paramDefaut,
                                               IInterface* politiqueAttente, bool demarrer,
                                               TypeEnvironnementClientSvcMaj environnement)
    : TObjetInterfacable(true),
      FIdentite(identite),
      FAttente(attente),
      FPersistance(persistance),
      FHttp(http),
      FEnvironnement(std::move(environnement)) {
  // A value supplied by the environment replaces the program's own. The same launch context serves
  // both the parameters and the identity, so the two cannot disagree.
  const TLancementADistance lancement =
      FEnvironnement.Lancement ? *FEnvironnement.Lancement : TSingletonLancementADistance::GetLancementADistance();
  FParam = ParamClientSvcMajInitial(FPersistance.get(), paramDefaut, lancement);
  // Kept for ArretPourMaj, where update mode means that the program is not to be started again.
  FModeMaj = FEnvironnement.ModeMaj ? *FEnvironnement.ModeMaj : TLigneDeCommande::ParametrePresent(u"maj");
  FIdentiteSvcMaj = ConstruireIdentiteSvcMaj(
      FIdentite.get(), lancement, FEnvironnement.Processus ? *FEnvironnement.Processus : ProcessusCourantSvcMaj());

  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(Creer<TFabriqueInvocateursInterlocuteurs>(
      kTypeClientServiceMaj, FAttente.get(), Interroger<IGestionAttenteMaxInterlocuteur>(politiqueAttente).get()));
  const IPtr<IPointDAttacheCanauxCommunication> point = CreerPointDAttache();
  FConnecteur =
      CreerConnecteurServiceCommunication(point.get(), FAttente.get(), fabrique.get(), kProtocoleServiceMiseAJour);
  FInterlocuteur = Creer<TInterlocuteurServiceCommunication>(kFonctionAucune, FConnecteur.get(), TDocumentDom(), false);

  // Made before the subscriber and the two served objects, which all share this one link.
  FLien = std::make_shared<TLienClientSvcMaj>(TLienClientSvcMaj{this});
  FAbonneSvcMaj = static_cast<IAbonneInterlocuteur*>(Creer<TAbonneSvcMaj>(FLien));
  // The subscriber is kept in a field because the destructor must remove this same object.
  FInterlocuteur->GetAbonnes()->Abonner(FAbonneSvcMaj.get(), false);
  // The served objects join the interlocutor's list before any connection is started, so the
  // service can call them as soon as the link is up.
  Creer<TNotifClientSvcMaj>(FInterlocuteur->GetListeProxies(), FLien);
  Creer<TServiceClientSvcMaj>(FInterlocuteur->GetListeProxies(), FLien);

  FAbonnes = TInvocateurMultiple::Creer<IAbonneClientSvcMaj>(geiAbandonner);
  // The notifier reports through the subscribers' invoker, which therefore has to exist first.
  FNotificateur = std::make_unique<TNotificateurMajProgrammee>(InvocateurDe<IAbonneClientSvcMaj>(FAbonnes).get(),
                                                               FEnvironnement.HorlogeNotificateur);
  // Comes last because it waits for the service, and events received during that wait use the
  // fields set above.
  if (demarrer) Demarrer();
}

TClientBasNiveauSvcMaj::~TClientBasNiveauSvcMaj() {
  // The notifier goes first, while the subscribers it reports to still exist.
  FNotificateur.reset();
  if (FServiceReconnexion) {
    // The task's callback captures this client, so the task is disabled and made to forget it
    // before being removed from the application's services.
    FServiceReconnexion->SetActif(false);
    FServiceReconnexion->Oublier();
    TServicesApplication::Enlever(FServiceReconnexion.get());
  }
  // Cut before the connection is closed, so that events raised by the closing do not reach a
  // client being destroyed.
  FLien->Client = nullptr;
  FService = nullptr;
  FServiceMajeur = nullptr;
  if (FInterlocuteur) {
    // An exception leaving a destructor would end the program, so a failure to stop the connector
    // is swallowed and the cleanup goes on.
    try {
      FInterlocuteur->SetConnecteurActif(false);
    } catch (...) {
      // The service is gone with its thread.
    }
    FInterlocuteur->GetAbonnes()->Desabonner(FAbonneSvcMaj.get());
    FInterlocuteur->SetConnecte(false);
  }
}

bool TClientBasNiveauSvcMaj::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IClientBasNiveauSvcMaj>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Makes one attempt, for the initial wait as well as for the reconnection task. Success here only
// means that the attempt was started: SurConnexion reports the link, and PretAServir the
// readiness. Standard exceptions are logged and not passed on, which leaves the next try to the
// reconnection task.
void TClientBasNiveauSvcMaj::Connecter() {
  // Without this test the periodic task would replace the end point of a working connection.
  if (FLienEtabli) return;
  try {
    // A run that failed or lost its channel gives way to a new one on a new end point.
    if (FTentativeFaite) FConnecteur->SetPointDAttache(CreerPointDAttache().get());
    // Set before the calls that can throw, so that a failed first attempt also gets a new end
    // point next time.
    FTentativeFaite = true;
    // AbonnerConnecteur is reached through the concrete class, hence the cast. It is called at
    // each attempt, before the connector starts.
    if (auto* i = dynamic_cast<TInterlocuteurServiceCommunication*>(FInterlocuteur.get())) i->AbonnerConnecteur();
    FInterlocuteur->SetConnecte(true);
    FConnecteur->Demarrer();
  } catch (const std::exception& e) {
    qCInfo(lcClientBasNiveauSvcMaj).noquote() << "service de mise à jour injoignable :" << MessageException(e);
  }
}

IPtr<IPointDAttacheCanauxCommunication> TClientBasNiveauSvcMaj::CreerPointDAttache() const {
  const IPtr<TPointDAttacheClientTubeNomme> point(
      Creer<TPointDAttacheClientTubeNomme>(FEnvironnement.NomTube, kAccesLectureEcritureTube, kLectureMessageTube));
  // Done here so that the end points made for reconnections carry the same list of accepted
  // accounts as the first one.
  point->SetComptesAutorises(FEnvironnement.ComptesService);
  return IPtr<IPointDAttacheCanauxCommunication>(point.get());
}

void TClientBasNiveauSvcMaj::Demarrer() {
  // Created once, so a second call to Demarrer only waits again and does not add another task.
  if (!FServiceReconnexion) {
    FServiceReconnexion = Creer<TServiceReconnexionServeurSvcMaj>([this] { Connecter(); }, FEnvironnement.Source);
    TServicesApplication::Ajouter(FServiceReconnexion.get(), dsiIdle, psiIndifferent, true);
  }
  AttendreConnexionServiceMaj();
}

// Waits until the service is ready, the deadline passes, the application stops, or the link fails.
// It returns normally in all these cases, so the return does not prove readiness; a later request
// finds out through ServicePret.
void TClientBasNiveauSvcMaj::AttendreConnexionServiceMaj() {
  if (FPretAServir) return;
  const IPtr<TConditionAttenteSvcMajPretAServir> condition(
      Creer<TConditionAttenteSvcMajPretAServir>(this, FEnvironnement.Source));
  const IPtr<IAbonneInterlocuteur> abonne(static_cast<IAbonneInterlocuteur*>(condition.get()));
  // Subscribed before connecting, so that an error raised during the attempt already ends the
  // wait.
  FInterlocuteur->GetAbonnes()->Abonner(abonne.get(), false);
  try {
    Connecter();
    FAttente->Attendre(static_cast<IConditionFinDAttente*>(condition.get()), kDelaiAttenteServiceMaj);
  } catch (...) {
    // The condition points to this client, so it must leave the subscribers' list on the exception
    // path as well as on the normal one.
    FInterlocuteur->GetAbonnes()->Desabonner(abonne.get());
    throw;
  }
  FInterlocuteur->GetAbonnes()->Desabonner(abonne.get());
}

void TClientBasNiveauSvcMaj::SurConnexion(IInterlocuteur* interlocuteur) {
  // Only the image interlocutor gives access to the remote services; a connection event for
  // another one leaves the state unchanged.
  if (!interlocuteur || !interlocuteur->GetEstImage()) return;
  // The link alone is not readiness: requests stay refused until the service calls PretAServir.
  FLienEtabli = true;
  interlocuteur->InitialiserServices(nullptr);
  TListeProxiesServicesInvocables* proxies = interlocuteur->GetListeProxies();
  FService = proxies->GetService<IServiceSvcMaj>();
  IPtr<IServiceSvcMajMajeure> majeur;
  // This interface is optional: a service that does not offer it still gets a working link, and
  // ServiceMajeurPret reports the lack when a major-version call is made.
  proxies->TryGetService(majeur);
  FServiceMajeur = majeur;
}

void TClientBasNiveauSvcMaj::SurDeconnexion() {
  // Clearing this flag lets the reconnection task try again; dropping the proxies makes later
  // requests throw instead of calling through a lost link.
  FLienEtabli = false;
  FPretAServir = false;
  FService = nullptr;
  FServiceMajeur = nullptr;
}

void TClientBasNiveauSvcMaj::SurErreur(const QString& message) {
  // An error is only logged here; the connection state changes with SurDeconnexion.
  qCInfo(lcClientBasNiveauSvcMaj).noquote() << "service de mise à jour :" << message;
}

void TClientBasNiveauSvcMaj::PretAServir() { FPretAServir = true; }

void TClientBasNiveauSvcMaj::NouvelleVersionDisponible(const TypeOctetsVersionSvcMaj& version) {
  SurNouvelleVersionDisponible(VersionDepuisOctetsSvcMaj(version));
}

void TClientBasNiveauSvcMaj::ProgressionTelechargement(int32_t telecharge, int32_t tailleTotale) {
  SurProgressionTelechargement(telecharge, tailleTotale);
}

void TClientBasNiveauSvcMaj::SurNouvelleVersionDisponible(const TypeVersion& version) {
  const int32_t comparaison = TypeVersion::Comparer(version, FMeilleureVersion);
  if (comparaison == 0) {
    FVersionPlusRecenteConnue = true;
  } else if (comparaison > 0 && FParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion)) {
    FMeilleureVersion = version;
    FVersionPlusRecenteConnue = true;
  }
  RearmerNotificateur();
}

void TClientBasNiveauSvcMaj::SurProgressionTelechargement(int32_t, int32_t) {}

// Accepts each stop and leaves the reason empty. The Boolean, unused here, tells the service's
// stop request (true) from the question asked before requesting an update (false).
bool TClientBasNiveauSvcMaj::ArretPossible(bool, QString& raisonRefus) {
  raisonRefus.clear();
  return true;
}

// Arms the notifier only if notification is on, a newer version is known or simulated, and the
// options ask for both automatic and fixed-time updates. If one of these is missing, any scheduled
// update is cancelled, so the method can be called again after each change without piling up
// schedules.
void TClientBasNiveauSvcMaj::RearmerNotificateur() {
  const bool simuler = FEnvironnement.SimulerMajDisponible ? FEnvironnement.SimulerMajDisponible()
                                                           : OptionsCommunProduits().SimulerMajDisponible;
  const TypeOptionsSvcMaj& o = FParam.OptionsMaj;
  if (FNotificationMajProgrammee && (FVersionPlusRecenteConnue || simuler) &&
      o.Contient(TypeOptionSvcMaj::osmMajAutomatique) && o.Contient(TypeOptionSvcMaj::osmMajHeureFixe)) {
    // Without an identity, neutral product and kind values are passed, so the schedule is still
    // set.
    FNotificateur->SetProchaineMaj(FIdentite ? FIdentite->Produit() : POV_NONASSIGNE,
                                   FIdentite ? FIdentite->Genre() : GAI_Indefini, FMeilleureVersion,
                                   FIdentiteSvcMaj.Info.HeureMaj);
  } else {
    FNotificateur->AnnulerMaj();
  }
}

TypeInfoMajSvcMaj TClientBasNiveauSvcMaj::GetInfoMaj() {
  // Refreshed at each request, so the service receives the options set since the last connection.
  RafraichirOptionsInfoMaj(FIdentiteSvcMaj.Info, FParam);
  return FIdentiteSvcMaj.Info;
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourMaj(QString& raisonRefus) {
  const bool possible = ArretPossible(true, raisonRefus);
  // A refused stop also cancels the scheduled update, whose countdown would otherwise go on for an
  // installation that cannot take place.
  if (!possible) FNotificateur->AnnulerMaj();
  return possible;
}

void TClientBasNiveauSvcMaj::ArretPourMaj(bool& relancer) {
  // In update mode the answer is false, since that run has nothing more to do once installed; a
  // normal run asks to be started again.
  relancer = !FModeMaj;
  // From here on, requests to the service throw EAbort, even though the link may still be open.
  FPretAServir = false;
  FArretePourMaj = true;
  // The environment's own ending replaces Qt's when given. Otherwise the quit is posted to the
  // application's event loop instead of running inside the service's call.
  if (FEnvironnement.Terminer)
    FEnvironnement.Terminer();
  else if (QCoreApplication* application = QCoreApplication::instance())
    QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
  InvocateurDe<IAbonneClientSvcMaj>(FAbonnes)->SurArretPourMaj();
}

// Stores and saves the parameters first, whatever the state of the link. When the refresh returns
// false, neither the service nor the notifier is touched.
void TClientBasNiveauSvcMaj::SetParam(const TypeParamClientSvcMaj& param) {
  FParam = param;
  SauverParamClientSvcMaj(FPersistance.get(), FParam);
  if (!RafraichirOptionsInfoMaj(FIdentiteSvcMaj.Info, FParam)) return;
  // When the service is not ready nothing is lost: it reads the current options through
  // GetInfoMaj.
  if (FPretAServir && FService)
    FService->ChangerOptionsMaj(FIdentiteSvcMaj.Info.IdProcessus, FIdentiteSvcMaj.Info.OptionsMaj,
                                FIdentiteSvcMaj.Info.HeureMaj);
  RearmerNotificateur();
}

void TClientBasNiveauSvcMaj::SurChangementConfigHttp() {
  // Silently skipped when the service is not ready, unlike the requests below, which throw.
  if (FPretAServir && FService) FService->ValiderParametresWinhttp();
}

void TClientBasNiveauSvcMaj::SetMeilleureVersion(const TypeVersion& version) {
  // Setting the same version again must not erase what is known of its availability.
  if (version == FMeilleureVersion) return;
  FMeilleureVersion = version;
  // The flag described the former version; a notice or VersionDisponible has to establish it again
  // for the new one.
  FVersionPlusRecenteConnue = false;
}

void TClientBasNiveauSvcMaj::SetNotificationMajProgrammee(bool valeur) {
  FNotificationMajProgrammee = valeur;
  RearmerNotificateur();
}

// Guards every request to the service. The pointer returned remains owned by FService, which a
// disconnection clears, so it is for immediate use and not for keeping.
IServiceSvcMaj* TClientBasNiveauSvcMaj::ServicePret() {
  if (!FPretAServir || !FService) throw EAbort(SConnexionServiceMajNonEtablie);
  return FService.get();
}

IServiceSvcMajMajeure* TClientBasNiveauSvcMaj::ServiceMajeurPret() {
  // Called for its check alone, so that a missing connection is reported as such and not as an
  // obsolete service.
  ServicePret();
  if (!FServiceMajeur) throw EAbort(SServiceMajObsolete);
  return FServiceMajeur.get();
}

TypeVersion TClientBasNiveauSvcMaj::ChercherDerniereVersionEx(bool forcerInterrogation) {
  TypeOctetsVersionSvcMaj octets;
  // The process identifier tells the service which client is asking; the version comes back as
  // bytes, decoded on return.
  ServicePret()->ChercherDerniereVersionEx(FIdentiteSvcMaj.Info.IdProcessus, forcerInterrogation, octets);
  return VersionDepuisOctetsSvcMaj(octets);
}

bool TClientBasNiveauSvcMaj::VersionDisponible(const TypeVersion& version) {
  const bool disponible =
      ServicePret()->VersionDisponible(FIdentiteSvcMaj.Info.IdProcessus, OctetsVersionSvcMaj(version));
  // Only an answer about the best version may change the flag that arms the notifier; asking about
  // another version leaves it alone.
  if (version == FMeilleureVersion) FVersionPlusRecenteConnue = disponible;
  return disponible;
}

void TClientBasNiveauSvcMaj::TelechargerVersion(const TypeVersion& version) {
  ServicePret()->TelechargerVersion(FIdentiteSvcMaj.Info.IdProcessus, OctetsVersionSvcMaj(version));
}

int32_t TClientBasNiveauSvcMaj::NombreAutresClientsDeMemeExecutable() {
  return ServicePret()->NombreAutresClientsDeMemeExecutable(FIdentiteSvcMaj.Info.IdProcessus);
}

void TClientBasNiveauSvcMaj::InstallerVersion(const TypeVersion& version) {
  IServiceSvcMaj* service = ServicePret();
  const QString dossier = TPath::Dossier(FIdentiteSvcMaj.Info.NomExecutable);
  // The right to write is asked of the service, not tested in this process. The check comes first,
  // so a refusal gives a message naming the folder before any installation is requested.
  if (!service->DroitDEcrireDans(dossier)) throw Exception(Format(SServiceMajEcritureImpossible, {dossier}));
  service->InstallerVersion(FIdentiteSvcMaj.Info.IdProcessus, OctetsVersionSvcMaj(version));
}

bool TClientBasNiveauSvcMaj::ServiceTelechargementAccessible() {
  return ServicePret()->ServiceTelechargementAccessible();
}

bool TClientBasNiveauSvcMaj::DroitDEcrireDans(const QString& cheminUnc) {
  return ServicePret()->DroitDEcrireDans(cheminUnc);
}

QString TClientBasNiveauSvcMaj::GetJournal(const QString& categories, int32_t indiceJournal) {
  return ServicePret()->GetJournal(categories, indiceJournal);
}

bool TClientBasNiveauSvcMaj::InstallerVersionAEchoue(const TypeVersion& version, int32_t intervalle) {
  return ServicePret()->InstallerVersionAEchoue(FIdentiteSvcMaj.Info.IdProcessus, OctetsVersionSvcMaj(version),
                                                intervalle);
}

QString TClientBasNiveauSvcMaj::LaVersionEstInstallee(const TypeVersion& version) {
  // Identifies the product by its identifiers, component and country instead of by process, and
  // needs the service's optional interface.
  return ServiceMajeurPret()->LaVersionEstInstallee(FIdentiteSvcMaj.IdsProduit, FIdentiteSvcMaj.MeilleurIdProduit,
                                                    FIdentiteSvcMaj.Info.NomComposant, FIdentiteSvcMaj.Info.PaysDistrib,
                                                    version);
}

QString TClientBasNiveauSvcMaj::InstallerVersionMajeure(const TypeVersion& version) {
  IServiceSvcMajMajeure* service = ServiceMajeurPret();
  // The title shown for the version comes from the identity; without one, an empty text is sent.
  return service->InstallerVersionMajeure(FIdentiteSvcMaj.Info.IdProcessus, FIdentiteSvcMaj.MeilleurIdProduit,
                                          FIdentite ? FIdentite->TexteVersionDe(version, 4, OTV_Titre) : QString(),
                                          version);
}

bool TClientBasNiveauSvcMaj::ArretPossiblePourDemandeMaj(QString& raisonRefus) {
  return ArretPossible(false, raisonRefus);
}

bool TClientBasNiveauSvcMaj::MajProgrammee(TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genreApp,
                                           TypeVersion& version, int32_t& nbSecondesAvantMaj,
                                           TypeNatureDelaiAvantMaj& natureDelai) {
  return FNotificateur->MajProgrammee(produit, genreApp, version, nbSecondesAvantMaj, natureDelai);
}

void TClientBasNiveauSvcMaj::Abonner(IAbonneClientSvcMaj* abonne) { FAbonnes->Abonner(abonne, false); }

void TClientBasNiveauSvcMaj::Desabonner(IAbonneClientSvcMaj* abonne) { FAbonnes->Desabonner(abonne); }

// ---- TClientBasNiveauSvcMajNonGraphique

TClientBasNiveauSvcMajNonGraphique::TClientBasNiveauSvcMajNonGraphique(
    IInformationApplication* identite, IAttente* attente, IPersistanceParametresApplicatif* persistance,
    ISessionsClientsHttp* http, const TypeParamClientSvcMaj& paramDefaut, bool demarrer,
    TypeEnvironnementClientSvcMaj environnement)
    : TClientBasNiveauSvcMaj(identite, attente, persistance, http, paramDefaut,
                             IPtr<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(
                                                  Creer<TTimeoutInterlocuteur>(environnement.Source)))
                                 .get(),
                             false, environnement) {
  // The base constructor is given false so that the connection starts here, once the object is
  // complete. The environment is copied to the base, not moved, because its time source is also
  // read for the waiting policy in the same argument list, whose evaluation order is not fixed.
  if (demarrer) Demarrer();
}

}  // namespace orvane
