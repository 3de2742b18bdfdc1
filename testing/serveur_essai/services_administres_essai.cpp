/*
 * Publishes administration services that answer calls through test doubles filled from the
 * scenario at construction. A call is first noted in the scenario's file of calls, then passed to
 * the double in FEtat, so the file also shows calls the double goes on to refuse. Two paths
 * differ: the administration service is noted by its double through a callback, and the journal
 * service can answer from a real operations journal instead. Services become reachable through a
 * generic proxy registered for their interface, and GetInterface resolves that interface before
 * falling back on the base class. The functions at the end go the other way, from the list of
 * proxies back to the double, for tests in the same process.
 */
#include "testing/serveur_essai/services_administres_essai.h"

#include "foundation/base/exceptions.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/objets_essai.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::test {

namespace {

// Derives the whole proxy from the type information of I, so a method added to that interface
// needs no hand-written description here. The local IPtr keeps the description alive while the
// proxy is being built from it.
template <class I>
IPtr<IProxyServiceInvocable> ProxyGenerique() {
  const IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<I>()));
  return IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
}

// Keeps order, duplicates and empty texts, so the noted array mirrors the span element by element;
// an empty span gives [].
QJsonArray Textes(std::span<const QString> textes) {
  QJsonArray a;
  for (const QString& t : textes) a.append(t);
  return a;
}

template <class I, class T>
T* ServicePublie(const TListeProxiesServicesInvocables& proxies) {
  IPtr<I> service;
  if (!proxies.TryGetService(service)) return nullptr;
  return dynamic_cast<T*>(service.get());
}

// The allowed blocks are not part of this structure; the double holds them in a separate list,
// filled through Blocs.
TypeParametresAdministrationDistance ParametresDistance(const TParametresDistanceScenarioEssai& p) {
  return {p.activer, p.adresseEcoute, p.port};
}

// One address per text, in the scenario's order and without removing duplicates.
TypeListeIPAutorisees Blocs(const QStringList& textes) {
  TypeListeIPAutorisees blocs;
  for (const QString& t : textes) blocs.push_back(TypeAdresseIP::FromString(t));
  return blocs;
}

// Goes the opposite way to Blocs, so the file of calls holds readable addresses.
QJsonArray TextesBlocs(const TypeListeIPAutorisees& blocs) {
  QJsonArray a;
  for (const TypeAdresseIP& b : blocs) a.append(b.EnChaine());
  return a;
}

}  // namespace

TFichierAppelsEssai::TFichierAppelsEssai(const TScenarioEssai& scenario) {
  // With no path FFichier stays null, and that null is what turns Noter into a no-op; callers need
  // no test of their own.
  if (scenario.fichierAppels.isEmpty()) return;
  auto fichier = std::make_unique<QFile>(scenario.fichierAppels);
  // Append keeps the lines already present, which lets several services of one scenario, each with
  // its own TFichierAppelsEssai, write to the same path. The permissions matter only when this
  // call creates the file.
  if (!fichier->open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw Exception(u"Impossible d'ouvrir le fichier des appels « %1 » : %2"_qs.arg(scenario.fichierAppels,
                                                                                    fichier->errorString()));
  // Handed over only once open has succeeded, so a non-null FFichier is an open file.
  FFichier = std::move(fichier);
}

void TFichierAppelsEssai::Noter(const QJsonObject& appel) {
  if (!FFichier) return;
  // Compact JSON has no line breaks of its own, and a line break inside a text is written as the
  // two characters \n, so one call is exactly one line. LireFichierAppelsEssai relies on this when
  // it splits the file.
  FFichier->write(QJsonDocument(appel).toJson(QJsonDocument::Compact) + '\n');
  // Without the flush a line could stay in the buffer while another process, already answered,
  // reads the file.
  FFichier->flush();
}

// The arguments are taken by value because the method name and the refusal mark are added to them.
// With refus holding "Lire", a call to "Lire" with {"n":1} is noted as
// {"methode":"Lire","n":1,"refus":true} and then raises; any other method is noted without "refus"
// and returns.
void NoterAppelEssai(TFichierAppelsEssai& appels, const QString& methode, QJsonObject arguments,
                     const QStringList& refus) {
  arguments.insert(u"methode"_qs, methode);
  const bool refuse = refus.contains(methode);
  if (refuse) arguments.insert(u"refus"_qs, true);
  // Noting comes before the throw, otherwise a refused call would leave no trace.
  appels.Noter(arguments);
  if (refuse) throw Exception(u"Serveur injoignable."_qs);
}

std::vector<QJsonObject> LireFichierAppelsEssai(const QString& chemin) {
  QFile f(chemin);
  std::vector<QJsonObject> appels;
  if (!f.open(QIODevice::ReadOnly)) return appels;
  // Each record ends with a line break, so the split yields an empty last piece: two records give
  // three pieces, and the empty one is skipped. A line that is not a JSON object still adds an
  // empty object, so the number of results follows the number of non-empty lines.
  for (const QByteArray& ligne : f.readAll().split('\n'))
    if (!ligne.isEmpty()) appels.push_back(QJsonDocument::fromJson(ligne).object());
  return appels;
}

TServiceOptionsDynamiquesServeurEssai::TServiceOptionsDynamiquesServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                             const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FEtat(Creer<TServiceOptionsDynamiquesEssai>()), FAppels(scenario) {
  // The fallback keeps the answer a well-formed XML document when the scenario gives no options.
  FEtat->flux = scenario.optionsDynamiques.isEmpty() ? u"<root/>"_qs : scenario.optionsDynamiques;
}

QString TServiceOptionsDynamiquesServeurEssai::GetFluxXML() {
  FAppels.Noter({{u"methode"_qs, u"GetFluxXML"_qs}});
  return FEtat->GetFluxXML();
}

// The three arguments are noted as received, before the double handles them, so the file shows
// what the caller sent rather than what the double made of it.
void TServiceOptionsDynamiquesServeurEssai::SetFluxXML(const QString& fluxXML,
                                                       std::span<const QString> optionsASauvegarder,
                                                       std::span<const QString> fichiersOptionsASupprimer) {
  FAppels.Noter({{u"methode"_qs, u"SetFluxXML"_qs},
                 {u"flux"_qs, fluxXML},
                 {u"a_sauvegarder"_qs, Textes(optionsASauvegarder)},
                 {u"a_supprimer"_qs, Textes(fichiersOptionsASupprimer)}});
  FEtat->SetFluxXML(fluxXML, optionsASauvegarder, fichiersOptionsASupprimer);
}

// The proxy is registered under the same interface that GetInterface answers below; changing one
// without the other would publish an interface the service does not resolve.
void TServiceOptionsDynamiquesServeurEssai::EnregistrerProxies() {
  EnregistrerProxy(ProxyGenerique<IServiceASOptionsDynamiquesServeur>().get());
}

// The base class is asked only when the identifier is not that of the service's own interface.
bool TServiceOptionsDynamiquesServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASOptionsDynamiquesServeur>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

TServiceJournalEvenementsServeurEssai::TServiceJournalEvenementsServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                             const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FEtat(Creer<TServiceJournalEvenementsEssai>()), FAppels(scenario) {
  // Copied even when an operations journal is configured below; they are then simply not
  // consulted.
  for (const TJournalScenarioEssai& j : scenario.journaux) FEtat->journaux.push_back({j.evenements, j.suivant});
  if (!scenario.journalOperations.isEmpty()) {
    TAdminServeurJournalEvenement::TypeParametres p;
    p.Dossier = scenario.journalOperations;
    p.NomDossier = QString();
    // Created only when the scenario names a folder. Whether this pointer is null decides, in both
    // reading methods, who answers.
    FJournalOperations = Creer<TAdminServeurJournalEvenement>(p);
  }
}

QString TServiceJournalEvenementsServeurEssai::GetJournal(std::span<const QString> categories, int32_t indiceJournal) {
  FAppels.Noter(
      {{u"methode"_qs, u"GetJournal"_qs}, {u"categories"_qs, Textes(categories)}, {u"indice"_qs, indiceJournal}});
  // The operations journal takes precedence. The double is then not called at all, so Etat() shows
  // nothing of the request and only the file of calls does. The span is copied into a QStringList
  // because that is the form this journal is given.
  if (FJournalOperations)
    return FJournalOperations->GetJournal(QStringList(categories.begin(), categories.end()), indiceJournal);
  return FEtat->GetJournal(categories, indiceJournal);
}

QString TServiceJournalEvenementsServeurEssai::GetExtractionJournal(std::span<const TypeChampDescripteur> descripteur) {
  // One object per descriptor field, in the order received, keeping tag, identifier and value
  // together.
  QJsonArray champs;
  for (const TypeChampDescripteur& c : descripteur)
    champs.append(QJsonObject{{u"tag"_qs, c.Tag}, {u"identifiant"_qs, c.Identifiant}, {u"valeur"_qs, c.Valeur}});
  FAppels.Noter({{u"methode"_qs, u"GetExtractionJournal"_qs}, {u"descripteur"_qs, champs}});
  // Same choice as in GetJournal, so one scenario never mixes the two sources.
  if (FJournalOperations)
    return FJournalOperations->GetExtractionJournal(
        TypeTableauChampsDescripteur(descripteur.begin(), descripteur.end()));
  return FEtat->GetExtractionJournal(descripteur);
}

void TServiceJournalEvenementsServeurEssai::EnregistrerProxies() {
  EnregistrerProxy(ProxyGenerique<IServiceFournisseurJournalEvenements>().get());
}

bool TServiceJournalEvenementsServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceFournisseurJournalEvenements>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

// Unlike its neighbours, this service does not note calls in its own methods, which only forward
// to the double; the double reports them through surAppel.
TServiceAdministrationApplicatifServeurEssai::TServiceAdministrationApplicatifServeurEssai(
    TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
    : TServiceAttacheServeurEssai(proxies),
      FEtat(Creer<TServiceAdministrationApplicatifEssai>()),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  FEtat->RapportErreurAuto = scenario.rapportErreurAuto;
  FEtat->RefusRapportErreur = scenario.refusRapportErreur;
  // The callback holds its own shared_ptr to the file instead of this, so the file stays open for
  // as long as the double may report a call, even if the double outlives the service.
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
}

void TServiceAdministrationApplicatifServeurEssai::Attacher(TServeurEssai* serveur) {
  // The base class goes first so that it knows the server before anything is published on it. With
  // a null server only this part runs.
  TServiceAttacheServeurEssai::Attacher(serveur);
  if (!serveur) return;
  // Must precede surLibelles, which captures a copy of this proxy.
  FNotifications = serveur->PublierNotifications(InfosInterfaceDe<INotifieurCSAdministrationApplicatifServeur>());
  // The double does not know the server; this callback is its only way to stop it. The pointer is
  // bare, so the server has to be alive whenever the double is asked to stop.
  FEtat->surStopper = [serveur] { serveur->StopperApplication(); };
  FEtat->surLibelles = [notifications = FNotifications](const QString& nom, const QString& descriptif) {
    // The notifier interface is asked of the proxy on each change of labels; if the proxy does not
    // answer it, the change is not notified and no error is raised.
    if (const IPtr<INotifieurCSAdministrationApplicatifServeur> n =
            Interroger<INotifieurCSAdministrationApplicatifServeur>(notifications.get()))
      n->SurChangementsLibelles(nom, descriptif);
  };
}

void TServiceAdministrationApplicatifServeurEssai::EnregistrerProxies() {
  EnregistrerProxy(ProxyGenerique<IServiceAdministrationApplicatifServeur>().get());
}

bool TServiceAdministrationApplicatifServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceAdministrationApplicatifServeur>(this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

TServiceSecuriteServeurTCPServeurEssai::TServiceSecuriteServeurTCPServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                               const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FEtat(Creer<TServiceSecuriteServeurTCPEssai>()), FAppels(scenario) {
  // Workstations keep the scenario's order. The address goes from text to TypeAdresseIP, while the
  // other fields are copied unchanged, the suspended flag and the counters being independent of
  // each other here.
  for (const TPosteScenarioEssai& p : scenario.securite.postes) {
    TypeIPPosteConnecte poste;
    poste.IP = TypeAdresseIP::FromString(p.ip);
    poste.IdentifiantMachine = p.machine;
    poste.EnBlackListe = p.suspendu;
    poste.NombreSuspension = p.suspensions;
    poste.PointBlackList = p.points;
    poste.TickcountDernierEvenement = p.tick;
    FEtat->postes.push_back(poste);
  }
  // Assigned by range, which converts element by element and does not require both containers to
  // be of the same type.
  FEtat->dates.assign(scenario.securite.datesSaturation.begin(), scenario.securite.datesSaturation.end());
  FEtat->entrees = scenario.securite.entrees;
  FEtat->refusListe = scenario.securite.refusListe;
}

// Methods without arguments worth noting go through the private Noter, which writes the name
// alone.
bool TServiceSecuriteServeurTCPServeurEssai::GetModePasDeBlackListage() {
  Noter(u"GetModePasDeBlackListage"_qs);
  return FEtat->GetModePasDeBlackListage();
}

bool TServiceSecuriteServeurTCPServeurEssai::GetModeBlackListageMachine() {
  Noter(u"GetModeBlackListageMachine"_qs);
  return FEtat->GetModeBlackListageMachine();
}

TypeTableauIPPosteConnecte TServiceSecuriteServeurTCPServeurEssai::GetListePostesConnectes() {
  Noter(u"GetListePostesConnectes"_qs);
  return FEtat->GetListePostesConnectes();
}

TypeTableauDatesSaturation TServiceSecuriteServeurTCPServeurEssai::GetDatesSaturation() {
  Noter(u"GetDatesSaturation"_qs);
  return FEtat->GetDatesSaturation();
}

int32_t TServiceSecuriteServeurTCPServeurEssai::GetNiveauSecurite() {
  Noter(u"GetNiveauSecurite"_qs);
  return FEtat->GetNiveauSecurite();
}

// The five parameters are outputs, filled by the double in a single call; the values returned are
// not noted.
void TServiceSecuriteServeurTCPServeurEssai::GetParametres(
    int32_t& niveauSecurite, bool& filtrageDesApplications, bool& gererParInterdiction,
    TypeParametreInterdictionApplication& interdictionApplication, TypeTableauIPBlackListage& listeIPBlackListage) {
  Noter(u"GetParametres"_qs);
  FEtat->GetParametres(niveauSecurite, filtrageDesApplications, gererParInterdiction, interdictionApplication,
                       listeIPBlackListage);
}

// Noted by name alone, so the value sent has to be checked on the double and not in the file.
void TServiceSecuriteServeurTCPServeurEssai::SetModePasDeBlackListage(bool valeur) {
  Noter(u"SetModePasDeBlackListage"_qs);
  FEtat->SetModePasDeBlackListage(valeur);
}

void TServiceSecuriteServeurTCPServeurEssai::SetModeBlackListageMachine(bool valeur) {
  Noter(u"SetModeBlackListageMachine"_qs);
  FEtat->SetModeBlackListageMachine(valeur);
}

void TServiceSecuriteServeurTCPServeurEssai::SetNiveauSecurite(int32_t niveauSecurite) {
  // Calls FAppels directly, since the private Noter has no room for the value.
  FAppels.Noter({{u"methode"_qs, u"SetNiveauSecurite"_qs}, {u"niveau"_qs, niveauSecurite}});
  FEtat->SetNiveauSecurite(niveauSecurite);
}

void TServiceSecuriteServeurTCPServeurEssai::SetOptionsSecurite(bool filtrageDesApplications,
                                                                bool gererParInterdiction) {
  FAppels.Noter({{u"methode"_qs, u"SetOptionsSecurite"_qs},
                 {u"filtrage"_qs, filtrageDesApplications},
                 {u"par_interdiction"_qs, gererParInterdiction}});
  FEtat->SetOptionsSecurite(filtrageDesApplications, gererParInterdiction);
}

void TServiceSecuriteServeurTCPServeurEssai::SetInterdictionApplication(
    const TypeParametreInterdictionApplication& interdictionApplication) {
  // Noted as the raw number held in FValeur; the cast picks an integer type that QJsonValue
  // accepts without ambiguity.
  FAppels.Noter({{u"methode"_qs, u"SetInterdictionApplication"_qs},
                 {u"interdiction"_qs, static_cast<qint64>(interdictionApplication.FValeur)}});
  FEtat->SetInterdictionApplication(interdictionApplication);
}

void TServiceSecuriteServeurTCPServeurEssai::SetListeIPBlackListage(
    const TypeTableauIPBlackListage& listeIPBlackListage) {
  QJsonArray entrees;
  // The kind is written as its integer value and both bounds as text. Entries are noted in the
  // order received, which a test can compare directly.
  for (const TypeIPBlackListage& e : listeIPBlackListage)
    entrees.append(QJsonObject{{u"genre"_qs, static_cast<int>(e.Genre)},
                               {u"debut"_qs, e.IPDebut.EnChaine()},
                               {u"fin"_qs, e.IPFin.EnChaine()}});
  // Comes before the double gets the list, so entries refused because of refusListe are still on
  // record.
  FAppels.Noter({{u"methode"_qs, u"SetListeIPBlackListage"_qs}, {u"entrees"_qs, entrees}});
  FEtat->SetListeIPBlackListage(listeIPBlackListage);
}

void TServiceSecuriteServeurTCPServeurEssai::EffacerBlackList() {
  Noter(u"EffacerBlackList"_qs);
  FEtat->EffacerBlackList();
}

void TServiceSecuriteServeurTCPServeurEssai::EnregistrerProxies() {
  EnregistrerProxy(ProxyGenerique<IServiceSecuriteServeurTCP>().get());
}

bool TServiceSecuriteServeurTCPServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceSecuriteServeurTCP>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

// Two complete sets are loaded: the settings and blocks in force, and the defaults that
// InitialiserParametres brings back. Each set needs both its parameters and its list, or a reset
// would restore only half of it.
TServiceAdministrationDistanceServeurEssai::TServiceAdministrationDistanceServeurEssai(
    TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FEtat(Creer<TServiceAdministrationDistanceEssai>()), FAppels(scenario) {
  const TAdministrationDistanceScenarioEssai& a = scenario.administrationDistance;
  FEtat->parametres = ParametresDistance(a.parametres);
  FEtat->liste = Blocs(a.parametres.blocs);
  FEtat->parametresDefaut = ParametresDistance(a.defauts);
  FEtat->listeDefaut = Blocs(a.defauts.blocs);
  FEtat->message = a.message;
  FEtat->refusParametres = a.refusParametres;
}

void TServiceAdministrationDistanceServeurEssai::InitialiserParametres() {
  FAppels.Noter({{u"methode"_qs, u"InitialiserParametres"_qs}});
  FEtat->InitialiserParametres();
}

void TServiceAdministrationDistanceServeurEssai::GetParametresAdministration(
    TypeParametresAdministrationDistance& administrationDistance, TypeListeIPAutorisees& listeIPAutorisees,
    QString& message) {
  // Only the name is noted, as the three parameters are outputs.
  FAppels.Noter({{u"methode"_qs, u"GetParametresAdministration"_qs}});
  FEtat->GetParametresAdministration(administrationDistance, listeIPAutorisees, message);
}

void TServiceAdministrationDistanceServeurEssai::SetParametresAdministration(bool activer, const QString& adresseEcoute,
                                                                             uint16_t portTCP) {
  // Noted first, so settings turned down through refusParametres still appear with the address and
  // port that were tried.
  FAppels.Noter({{u"methode"_qs, u"SetParametresAdministration"_qs},
                 {u"activer"_qs, activer},
                 {u"adresse_ecoute"_qs, adresseEcoute},
                 {u"port"_qs, portTCP}});
  FEtat->SetParametresAdministration(activer, adresseEcoute, portTCP);
}

void TServiceAdministrationDistanceServeurEssai::SetListeMasquesIpAutorisees(
    const TypeListeIPAutorisees& listeIPAutorisees) {
  // The blocks arrive by a separate call from the other settings, so a console changing both
  // leaves two lines in the file.
  FAppels.Noter({{u"methode"_qs, u"SetListeMasquesIpAutorisees"_qs}, {u"blocs"_qs, TextesBlocs(listeIPAutorisees)}});
  FEtat->SetListeMasquesIpAutorisees(listeIPAutorisees);
}

void TServiceAdministrationDistanceServeurEssai::EnregistrerProxies() {
  EnregistrerProxy(ProxyGenerique<IServiceASAdministrationDistance>().get());
}

bool TServiceAdministrationDistanceServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASAdministrationDistance>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

// Etat() is const yet gives a modifiable double, so a test can change what the service will answer
// next. The pointer belongs to the service and must not be kept beyond it.
TServiceOptionsDynamiquesEssai* EtatOptionsDynamiquesEssai(const TListeProxiesServicesInvocables& proxies) {
  const auto* service =
      ServicePublie<IServiceASOptionsDynamiquesServeur, TServiceOptionsDynamiquesServeurEssai>(proxies);
  return service ? &service->Etat() : nullptr;
}

TServiceJournalEvenementsEssai* EtatJournalEvenementsEssai(const TListeProxiesServicesInvocables& proxies) {
  const auto* service =
      ServicePublie<IServiceFournisseurJournalEvenements, TServiceJournalEvenementsServeurEssai>(proxies);
  return service ? &service->Etat() : nullptr;
}

// Gives the double even before Attacher has run, but its stop and label callbacks are set only by
// Attacher.
TServiceAdministrationApplicatifEssai* AdministrationEssai(const TListeProxiesServicesInvocables& proxies) {
  auto* service =
      ServicePublie<IServiceAdministrationApplicatifServeur, TServiceAdministrationApplicatifServeurEssai>(proxies);
  return service ? &service->Etat() : nullptr;
}

TServiceSecuriteServeurTCPEssai* EtatSecuriteEssai(const TListeProxiesServicesInvocables& proxies) {
  const auto* service = ServicePublie<IServiceSecuriteServeurTCP, TServiceSecuriteServeurTCPServeurEssai>(proxies);
  return service ? &service->Etat() : nullptr;
}

// As with the other lookups, nullptr tells the test that the scenario did not publish this
// service.
TServiceAdministrationDistanceEssai* EtatAdministrationDistanceEssai(const TListeProxiesServicesInvocables& proxies) {
  const auto* service =
      ServicePublie<IServiceASAdministrationDistance, TServiceAdministrationDistanceServeurEssai>(proxies);
  return service ? &service->Etat() : nullptr;
}

}  // namespace orvane::test
