/*
 * Plays the service's end of the pipe, with its parts working on one shared state. An incoming
 * call is written to the record, then either raises a scripted error or answers from the scenario
 * as it stands at that moment, so a test can change most answers between calls. In the other
 * direction, a subscriber picks up the connected client, and the client's proxies kept in the
 * state carry notices and questions to it. Demarrer builds the channel and Arreter takes it down;
 * the scenario and the record outlive both, so the service can be started again.
 */
#include "testing/service_maj_essai/service_maj_essai.h"

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "update/client_bas_niveau_svc_maj.h"
#include "update/erreurs_maj.h"
#include "update/parametres_client_svc_maj.h"

#include <QTimer>

namespace orvane::test {

// Shared by TServiceMajEssai and the registered service object. The subscriber refers to it
// weakly, because the state itself holds the subscriber in Abonne and a strong reference back
// would form a cycle.
struct TEtatServiceMajEssai {
  TScenarioServiceMajEssai Scenario;
  QStringList Appels;
  IPtr<IAttente> Attente;
  QString NomTube;
  IPtr<IConnecteurServiceCommunication> Connecteur;
  IPtr<IInterlocuteur> Interlocuteur;
  // Kept so that Arreter can unsubscribe the same object that Demarrer subscribed.
  IPtr<IAbonneInterlocuteur> Abonne;
  // The connected client's image and its services.
  IPtr<IInterlocuteur> Client;
  IPtr<IServiceClientSvcMaj> ServiceClient;
  IPtr<INotifClientSvcMaj> Notifications;

  // Fails with the update error when the scenario names the operation.
  void Appel(const QString& operation, const QString& arguments = QString()) {
    // Recorded before any error is raised, so a refused call still shows in the record.
    // TelechargerVersion from process 4242 for version 2024.5 gives "TelechargerVersion 4242
    // 2024.5"; a call without arguments gives its bare name.
    Appels << (arguments.isEmpty() ? operation : operation + u' ' + arguments);
    // Tested first: an operation named in both lists fails with the MIME type error.
    if (Scenario.ErreursTypeMime.contains(operation)) {
      IPtr<TSvcMajErreurTypeMimeNonValide> mime(Creer<TSvcMajErreurTypeMimeNonValide>());
      mime->FTypeMime = u"text/html"_qs;
      mime->FContenuReponse = Scenario.ContenuReponseProxy;
      throw EResultat(IPtr<IResultat>(static_cast<IResultat*>(mime.get())));
    }
    if (!Scenario.Erreurs.contains(operation)) return;
    IPtr<TSvcMajErreurVersionInexistante> erreur(Creer<TSvcMajErreurVersionInexistante>());
    // The version named in the error is the scenario's latest one, whatever version the call asked
    // for.
    erreur->FVersion = TexteVersionEssai(Scenario.DerniereVersion);
    throw EResultat(IPtr<IResultat>(static_cast<IResultat*>(erreur.get())));
  }
  // The same image announced twice is ignored, while a different one replaces the previous client.
  // Client changes only once InitialiserServices has returned, so if that raises, the former
  // client stays in place.
  void ConnaitreClient(IInterlocuteur* client) {
    if (!client || Client.get() == client) return;
    client->InitialiserServices(nullptr);
    TListeProxiesServicesInvocables* proxies = client->GetListeProxies();
    Client = client;
    ServiceClient = proxies->GetService<IServiceClientSvcMaj>();
    Notifications = proxies->GetService<INotifClientSvcMaj>();
  }
  // The three fields are cleared together: ClientConnu and the notices test Notifications, the
  // questions test ServiceClient, and SurDeconnexion compares Client.
  void OublierClient() {
    Client = nullptr;
    ServiceClient = nullptr;
    Notifications = nullptr;
  }
};

QString TexteVersionEssai(const TypeVersion& version) {
  // The dash keeps the version's place in a space-separated record line when there are no numbers
  // to write.
  return version.Numeros.empty() ? u"-"_qs : version.EnChaine(u"."_qs);
}

namespace {

QString Booleen(bool b) { return b ? u"1"_qs : u"0"_qs; }

// The names come out in this fixed order, whatever order the options were set in: automatic
// updates with latest version gives "[auto,derniere]", and no option gives "[]".
QString TexteOptions(TypeOptionsSvcMaj options) {
  QStringList noms;
  if (options.Contient(TypeOptionSvcMaj::osmMajAutomatique)) noms << u"auto"_qs;
  if (options.Contient(TypeOptionSvcMaj::osmMajHeureFixe)) noms << u"heure"_qs;
  if (options.Contient(TypeOptionSvcMaj::osmDerniereVersion)) noms << u"derniere"_qs;
  return u'[' + noms.join(u',') + u']';
}

QString Version(const TypeOctetsVersionSvcMaj& octets) { return TexteVersionEssai(VersionDepuisOctetsSvcMaj(octets)); }

// The service's operations, served on the pipe.
class TServiceSvcMajEssai : public TServiceInvocable, public IServiceSvcMaj, public IServiceSvcMajMajeure {
 public:
  TServiceSvcMajEssai(TListeProxiesServicesInvocables* liste, std::shared_ptr<TEtatServiceMajEssai> etat)
      : TServiceInvocable(liste), FEtat(std::move(etat)) {}

  // With process 4242, automatic and fixed-hour updates and an hour of 3, the record reads
  // "ChangerOptionsMaj 4242 [auto,heure] 3".
  void ChangerOptionsMaj(uint32_t idProcessus, TypeOptionsSvcMaj optionsMaj, int32_t heureMaj) override {
    FEtat->Appel(u"ChangerOptionsMaj"_qs,
                 QString::number(idProcessus) + u' ' + TexteOptions(optionsMaj) + u' ' + QString::number(heureMaj));
  }
  // The flag and the version received are left out of the record, and the answer is 0 unless an
  // error is scripted. The scenario's latest version is given by ChercherDerniereVersionEx.
  int32_t ChercherDerniereVersion(uint32_t idProcessus, bool, const TypeOctetsVersionSvcMaj&) override {
    FEtat->Appel(u"ChercherDerniereVersion"_qs, QString::number(idProcessus));
    return 0;
  }
  bool VersionDisponible(uint32_t idProcessus, const TypeOctetsVersionSvcMaj& version) override {
    FEtat->Appel(u"VersionDisponible"_qs, QString::number(idProcessus) + u' ' + Version(version));
    return FEtat->Scenario.VersionDisponible;
  }
  void TelechargerVersion(uint32_t idProcessus, const TypeOctetsVersionSvcMaj& version) override {
    FEtat->Appel(u"TelechargerVersion"_qs, QString::number(idProcessus) + u' ' + Version(version));
  }
  int32_t NombreAutresClientsDeMemeExecutable(uint32_t idProcessus) override {
    FEtat->Appel(u"NombreAutresClientsDeMemeExecutable"_qs, QString::number(idProcessus));
    return FEtat->Scenario.NombreAutresClients;
  }
  void InstallerVersion(uint32_t idProcessus, const TypeOctetsVersionSvcMaj& version) override {
    FEtat->Appel(u"InstallerVersion"_qs, QString::number(idProcessus) + u' ' + Version(version));
  }
  void ValiderParametresWinhttp() override { FEtat->Appel(u"ValiderParametresWinhttp"_qs); }
  bool ServiceTelechargementAccessible() override {
    FEtat->Appel(u"ServiceTelechargementAccessible"_qs);
    return FEtat->Scenario.TelechargementAccessible;
  }
  bool DroitDEcrireDans(const QString& cheminUnc) override {
    FEtat->Appel(u"DroitDEcrireDans"_qs, cheminUnc);
    return FEtat->Scenario.DroitEcriture;
  }
  QString GetJournal(const QString& categories, int32_t indiceJournal) override {
    FEtat->Appel(u"GetJournal"_qs, categories + u' ' + QString::number(indiceJournal));
    return FEtat->Scenario.Journal;
  }
  bool InstallerVersionAEchoue(uint32_t idProcessus, const TypeOctetsVersionSvcMaj& version,
                               int32_t intervalle) override {
    FEtat->Appel(u"InstallerVersionAEchoue"_qs,
                 QString::number(idProcessus) + u' ' + Version(version) + u' ' + QString::number(intervalle));
    return FEtat->Scenario.InstallationAEchoue;
  }
  void ChercherDerniereVersionEx(uint32_t idProcessus, bool forcerInterrogation,
                                 TypeOctetsVersionSvcMaj& version) override {
    FEtat->Appel(u"ChercherDerniereVersionEx"_qs,
                 QString::number(idProcessus) + u" force="_qs + Booleen(forcerInterrogation));
    // Reached only when Appel has not raised, so a scripted error leaves the caller's version
    // untouched. The value received in it is not recorded.
    version = OctetsVersionSvcMaj(FEtat->Scenario.DerniereVersion);
  }
  QString LaVersionEstInstallee(const TypeIdsProduitSvcMaj& iDsProduit, const QString& meilleurIDProduit,
                                const QString& idComposante, const QString& idPaysDistribution,
                                const TypeVersion& version) override {
    // The product identifiers are joined by commas to form a single field: "LaVersionEstInstallee
    // A,B A C FR 2024.5". An empty argument leaves two spaces in a row.
    FEtat->Appel(u"LaVersionEstInstallee"_qs, QStringList(iDsProduit.begin(), iDsProduit.end()).join(u',') + u' ' +
                                                  meilleurIDProduit + u' ' + idComposante + u' ' + idPaysDistribution +
                                                  u' ' + TexteVersionEssai(version));
    return FEtat->Scenario.CheminInstalle;
  }
  QString InstallerVersionMajeure(uint32_t idProcessus, const QString& meilleurIDProduit, const QString& nomCommercial,
                                  const TypeVersion& version) override {
    // The commercial name is put in quotes because it may contain spaces, which otherwise separate
    // the fields.
    FEtat->Appel(u"InstallerVersionMajeure"_qs, QString::number(idProcessus) + u' ' + meilleurIDProduit + u" \""_qs +
                                                    nomCommercial + u"\" "_qs + TexteVersionEssai(version));
    return FEtat->Scenario.CheminInstalle;
  }

 protected:
  void EnregistrerProxies() override {
    Enregistrer(InfosInterfaceDe<IServiceSvcMaj>());
    // Majeur is read when the proxies are registered, not at each call; changing it through
    // Scenario() afterwards neither adds nor withdraws the interface.
    if (FEtat->Scenario.Majeur) Enregistrer(InfosInterfaceDe<IServiceSvcMajMajeure>());
  }
  // Both interfaces are answered here whatever Majeur says; the scenario acts only on what
  // EnregistrerProxies registers.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceSvcMaj, IServiceSvcMajMajeure>(this, iid, objet) ||
           TServiceInvocable::GetInterface(iid, objet);
  }

 private:
  // Builds the proxy from the interface's type information, so a new operation needs no
  // hand-written description here.
  void Enregistrer(const TInfosInterface* infos) {
    const IPtr<IInfoServiceInvocable> d(Creer<TInfoServiceInvocableAuto>(infos));
    const IPtr<IProxyServiceInvocable> p(Creer<TProxyGeneriqueServiceInvocable>(d.get(), -1, false));
    EnregistrerProxy(p.get());
  }

  std::shared_ptr<TEtatServiceMajEssai> FEtat;
};

// The clients that come and go; their services are taken from the main loop,
// outside the connection's notice.
class TAbonneServiceMajEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  explicit TAbonneServiceMajEssai(std::weak_ptr<TEtatServiceMajEssai> etat)
      : TObjetInterfacable(true), FEtat(std::move(etat)) {}

  void SurConnexion(IInterlocuteur* interlocuteur) override {
    // Only images, which stand for remote clients, are of interest; other interlocutors are
    // ignored.
    if (!interlocuteur || !interlocuteur->GetEstImage()) return;
    // The counted reference captured by the timer keeps the client alive until the deferred work
    // has run.
    const IPtr<IInterlocuteur> client(interlocuteur);
    // Runs on a later turn of the event loop, once this notification has returned. A test must
    // therefore let the loop run before ClientConnu can become true.
    QTimer::singleShot(0, [etat = FEtat, client] {
      const std::shared_ptr<TEtatServiceMajEssai> e = etat.lock();
      if (!e || !client->GetConnecte()) return;
      try {
        e->ConnaitreClient(client.get());
        if (e->Scenario.PretAServirALaConnexion) e->Notifications->PretAServir();
      } catch (const std::exception& ex) {
        // An exception must not escape into Qt's event loop, so it becomes an "erreur ..." line in
        // the record, where a test can see it.
        e->Appels << u"erreur "_qs + MessageException(ex);
      }
    });
  }
  void SurDeconnexion(IInterlocuteur* interlocuteur) override {
    const std::shared_ptr<TEtatServiceMajEssai> e = FEtat.lock();
    // Only the current client is forgotten: a late disconnection of a client already replaced must
    // not clear its successor.
    if (e && e->Client.get() == interlocuteur) e->OublierClient();
  }
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString&) override {}
  // A refused or failed channel is the client's to report.
  void SurErreur(IInterlocuteur*, const QString&) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::weak_ptr<TEtatServiceMajEssai> FEtat;
};

}  // namespace

TServiceMajEssai::TServiceMajEssai(TScenarioServiceMajEssai scenario, IAttente* attente, const QString& nomTube)
    : FEtat(std::make_shared<TEtatServiceMajEssai>()) {
  FEtat->Scenario = std::move(scenario);
  FEtat->Attente = attente;
  FEtat->NomTube = nomTube.isEmpty() ? QString::fromUtf16(kNomTubeServiceMaj) : nomTube;
}

TServiceMajEssai::~TServiceMajEssai() { Arreter(); }

void TServiceMajEssai::Demarrer() {
  // A second start without Arreter in between does nothing.
  if (FEtat->Interlocuteur) return;
  const IPtr<TPointDAttacheServeurTubesNommes> point(Creer<TPointDAttacheServeurTubesNommes>(
      FEtat->NomTube, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube, kTypeMessageTube, 4,
      65536, 65536, 50, QString()));
  // Comes before any field of the state is set: if listening raises, Interlocuteur is still null
  // and Demarrer can be tried again.
  point->Ecouter();
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(64, FEtat->Attente.get(), nullptr));
  FEtat->Connecteur = CreerConnecteurServiceCommunication(point.get(), FEtat->Attente.get(), fabrique.get(),
                                                          kProtocoleServiceMiseAJour);
  FEtat->Interlocuteur =
      Creer<TInterlocuteurServiceCommunication>(kFonctionAucune, FEtat->Connecteur.get(), TDocumentDom(), false);
  FEtat->Abonne = static_cast<IAbonneInterlocuteur*>(Creer<TAbonneServiceMajEssai>(FEtat));
  // Subscribed before the connector is made active, so that the first client's connection is not
  // missed.
  FEtat->Interlocuteur->GetAbonnes()->Abonner(FEtat->Abonne.get(), false);
  FEtat->Interlocuteur->SetConnecteurActif(true);
  Creer<TServiceSvcMajEssai>(FEtat->Interlocuteur->GetListeProxies(), FEtat);
}

void TServiceMajEssai::Arreter() {
  // Done even when the service was never started; the rest is skipped then, which lets the
  // destructor call Arreter after an explicit stop.
  FEtat->OublierClient();
  if (!FEtat->Interlocuteur) return;
  // Unsubscribed before the channel closes, so the subscriber is no longer there to hear of the
  // disconnections this causes.
  FEtat->Interlocuteur->GetAbonnes()->Desabonner(FEtat->Abonne.get());
  FEtat->Interlocuteur->SetConnecte(false);
  // The null value is also what marks the service as stopped, for both Demarrer and Arreter.
  FEtat->Interlocuteur = nullptr;
  FEtat->Connecteur = nullptr;
  FEtat->Abonne = nullptr;
}

bool TServiceMajEssai::ClientConnu() const { return FEtat->Notifications != nullptr; }

void TServiceMajEssai::EnvoyerPretAServir() {
  // Without a known client the notice is silently dropped, as are the two below; the questions to
  // the client raise instead.
  if (FEtat->Notifications) FEtat->Notifications->PretAServir();
}

void TServiceMajEssai::EnvoyerNouvelleVersion(const TypeVersion& version) {
  if (FEtat->Notifications) FEtat->Notifications->NouvelleVersionDisponible(OctetsVersionSvcMaj(version));
}

void TServiceMajEssai::EnvoyerProgression(int32_t telecharge, int32_t tailleTotale) {
  if (FEtat->Notifications) FEtat->Notifications->ProgressionTelechargement(telecharge, tailleTotale);
}

TypeInfoMajSvcMaj TServiceMajEssai::DemanderInfoMaj() {
  if (!FEtat->ServiceClient) throw Exception(u"aucun client"_qs);
  return FEtat->ServiceClient->GetInfoMaj();
}

bool TServiceMajEssai::DemanderArretPossible(QString& raisonRefus) {
  if (!FEtat->ServiceClient) throw Exception(u"aucun client"_qs);
  return FEtat->ServiceClient->ArretPossiblePourMaj(raisonRefus);
}

bool TServiceMajEssai::DemanderArret() {
  if (!FEtat->ServiceClient) throw Exception(u"aucun client"_qs);
  // Stays false unless the client sets it during the call.
  bool relancer = false;
  FEtat->ServiceClient->ArretPourMaj(relancer);
  return relancer;
}

// A live reference: changed answers and error lists apply from the next call, and
// PretAServirALaConnexion from the next client.
TScenarioServiceMajEssai& TServiceMajEssai::Scenario() { return FEtat->Scenario; }

// Modifiable, so a test can clear the record between two steps.
QStringList& TServiceMajEssai::Appels() { return FEtat->Appels; }

}  // namespace orvane::test
