/*
 * Exercises the update client against a test service living in temporary roots, on a clock that
 * moves when a test moves it. The fixture builds both ends: DemarrerService starts the service,
 * CreerClient builds the client with its environment and a recording subscriber, and Appels hands
 * over what the service received since it was last asked. A client created while the service runs
 * is ready at once; one created before it needs the clock advanced by kDelaiReconnexionServiceMaj
 * and idle passes, which AttendreQue provides. From there the tests follow forwarded operations
 * and their failures, reconnection, stored parameters, the stop sequence and the arming of the
 * scheduled notice.
 */
#include "update/client_bas_niveau_svc_maj.h"

#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/metadata/resultat.h"
#include "testing/abonne_client_svc_maj_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "update/erreurs_maj.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include <functional>
#include <memory>

#include <unistd.h>

namespace orvane {
namespace {

// The application identity given to the client. Its product, version 2024.3 and version text
// reappear in the identity block and in the major operations that the first test compares.
class TIdentiteConsole : public test::TInformationApplicationTemoin {
 public:
  TIdentiteConsole() : TInformationApplicationTemoin(u"Console"_qs, TypeVersion{2024, 3}) {
    SetGenre(GAI_AdminServeurDonnees);
  }
  TypeProduitOrvane Produit() override { return POV_VELMO; }
  // For 2025.1 and a nombre of 4 this gives "Velmo 2025.1/4", the commercial name expected in the
  // InstallerVersionMajeure call. The number in the text shows which nombre the client passed.
  QString TexteVersionDe(const TypeVersion& v, int32_t nombre, uint32_t) override {
    return u"Velmo "_qs + v.EnChaine(u"."_qs) + u'/' + QString::number(nombre);
  }
};

using O = TypeOptionSvcMaj;

// True once the condition holds, the main loop running meanwhile (its
// events and its idle services, which deliver the pipe's events); false
// after delaiMs.
bool AttendreQue(const std::function<bool()>& condition, int delaiMs = 10'000) {
  // The deadline follows the real steady clock, not the fixture's maintenant, which stands still
  // while this loop waits.
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(delaiMs);
  // The condition is tested before anything is pumped: if it already holds, the function returns
  // without delivering a single event. It is also tested again after each sleep and before the
  // deadline, so a change during the last sleep still counts.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= fin) return false;
    QCoreApplication::processEvents();
    TServicesApplication::Invoquer(dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A client on a clock of the test's own, the stand-in on the pipe of the test's roots.
class ClientSvcMajTest : public ::testing::Test {
 protected:
  void SetUp() override { DeclarerErreursSvcMaj(); }
  // The client goes first, while the service, the wait object and the subscriber still exist.
  // TheStopSequence also calls this by hand, after which the test framework calls it once more, so
  // it has to remain harmless when both pointers are already empty.
  void TearDown() override {
    client = nullptr;
    service.reset();
  }
  // The lambdas read maintenant and simulerMajDisponible at each call, so a test may change them
  // while the client lives. comptePermis and modeMaj are copied here instead: they must be set
  // before CreerClient, and a later change has no effect on that client.
  TypeEnvironnementClientSvcMaj Environnement() {
    TypeEnvironnementClientSvcMaj e;
    e.ComptesService = {comptePermis};
    e.Source = [this] { return maintenant; };
    // The notifier's counter follows the test clock, but its system time is the real one.
    e.HorlogeNotificateur = {[this] { return maintenant; }, &InstantSystemeCourant};
    e.Lancement = TLancementADistance(QStringList{u"/opt/orvane/AdminServeur"_qs});
    // The 4242 is the process number found again in the recorded calls, and the folder of the
    // executable is the one InstallerVersion asks about.
    e.Processus = TypeProcessusSvcMaj{4242, u"/opt/orvane/AdminServeur"_qs, u"/opt/orvane/AdminServeur"_qs, u"/"_qs};
    e.ModeMaj = modeMaj;
    e.Terminer = [this] { ++terminaisons; };
    e.SimulerMajDisponible = [this] { return simulerMajDisponible; };
    return e;
  }
  void DemarrerService(test::TScenarioServiceMajEssai scenario = {}) {
    // The new service is constructed before the assignment destroys a previous one, so a test
    // needing a second service releases the first beforehand, as TheStopSequence does through
    // TearDown.
    service = std::make_unique<test::TServiceMajEssai>(std::move(scenario), attente.get());
    service->Demarrer();
  }
  // Call it after DemarrerService for a client that is ready at once. defaut matters while nothing
  // is stored: parameters saved in the fixture's file by an earlier client take precedence over
  // it.
  void CreerClient(const TypeParamClientSvcMaj& defaut = ParamClientSvcMajConsole()) {
    client = Creer<TClientBasNiveauSvcMajNonGraphique>(identite.get(), attente.get(), parametres.get(), nullptr, defaut,
                                                       true, Environnement());
    abonne = Creer<test::TAbonneClientSvcMajEssai>();
    client->Abonner(abonne.get());
  }
  // Returns a copy and empties the record, so each comparison covers just the calls made since the
  // previous one. It needs a service to have been started.
  QStringList Appels() {
    QStringList a = service->Appels();
    service->Appels().clear();
    return a;
  }

  // Declared first because parametres takes its path from it during construction, and members are
  // initialised in order of declaration.
  test::TRacinesTemporaires racines;
  IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<IPersistanceParametresApplicatif> parametres{Creer<TPersistanceParametresApplicatif>(
      racines.SousDossier(u"donnees"_qs) + u"/config.xcfg"_qs, nullptr, u"2024.3"_qs)};
  IPtr<TIdentiteConsole> identite{Creer<TIdentiteConsole>()};
  // The test process's own account, which lets the client accept the test service by default.
  uint32_t comptePermis = static_cast<uint32_t>(geteuid());
  TypeInstantCompteur maintenant = 1'000'000;
  bool modeMaj = false;
  bool simulerMajDisponible = false;
  int terminaisons = 0;
  std::unique_ptr<test::TServiceMajEssai> service;
  IPtr<TClientBasNiveauSvcMaj> client;
  IPtr<test::TAbonneClientSvcMajEssai> abonne;
};

TEST_F(ClientSvcMajTest, ReadyOnceTheServiceSaysSoAndTheServiceReadsTheIdentityBlock) {
  DemarrerService();
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  EXPECT_TRUE(client->ServiceMajeurOffert());
  EXPECT_EQ(client->ChercherDerniereVersionEx(true), (TypeVersion{2024, 5}));
  EXPECT_EQ(client->GetJournal(u"maj"_qs, 3), u"<Journal/>"_qs);
  // Creating the client and becoming ready leave no entry in the record: it starts with the first
  // forwarded operation. The argument true arrives as force=1.
  EXPECT_EQ(Appels(), (QStringList{u"ChercherDerniereVersionEx 4242 force=1"_qs, u"GetJournal maj 3"_qs}));

  // Here the exchange is reversed: the service asks and the client's block answers. The options
  // and the hour 0 are those of ParamClientSvcMajConsole, since nothing has been stored yet.
  const TypeInfoMajSvcMaj info = service->DemanderInfoMaj();
  EXPECT_EQ(info.IdProcessus, 4242u);
  EXPECT_EQ(info.NomProduit, u"VELMO_win64"_qs);
  EXPECT_EQ(info.NomComposant, u"adminserveur"_qs);
  EXPECT_EQ(info.PaysDistrib, u"FR"_qs);
  EXPECT_EQ(info.NomExecutable, u"/opt/orvane/AdminServeur"_qs);
  EXPECT_EQ(VersionDepuisOctetsSvcMaj(info.Version), (TypeVersion{2024, 3}));
  EXPECT_EQ(info.OptionsMaj, (TypeOptionsSvcMaj{O::osmMajAutomatique}));
  EXPECT_EQ(info.HeureMaj, 0);

  // The major operations carry the product identifiers and the commercial name.
  service->Scenario().CheminInstalle = u"/opt/orvane/2025/AdminServeur"_qs;
  // The scenario was changed after the start and still takes effect. The question about an
  // installed version carries the four product identifiers joined by commas, while the
  // installation carries VELMO_win64 alone.
  EXPECT_EQ(client->LaVersionEstInstallee(TypeVersion{2025, 1}), u"/opt/orvane/2025/AdminServeur"_qs);
  EXPECT_EQ(client->InstallerVersionMajeure(TypeVersion{2025, 1}), u"/opt/orvane/2025/AdminServeur"_qs);
  EXPECT_EQ(Appels(), (QStringList{u"LaVersionEstInstallee VELMO,VELMO_win64,VELMO_osx32,VELMO_osx64 VELMO_win64 "
                                   "adminserveur FR 2025.1"_qs,
                                   u"InstallerVersionMajeure 4242 VELMO_win64 \"Velmo 2025.1/4\" 2025.1"_qs}));
}

// Every forwarded operation, with no service on the machine.
const std::vector<std::pair<const char*, std::function<void(TClientBasNiveauSvcMaj*)>>>& OperationsTransmises() {
  // Two tests walk this table, so an operation added here is checked both without a service and
  // with one lacking major updates. The names are more than trace labels: the second test
  // recognises the major operations by them.
  static const std::vector<std::pair<const char*, std::function<void(TClientBasNiveauSvcMaj*)>>> operations = {
      {"ChercherDerniereVersionEx", [](auto* c) { c->ChercherDerniereVersionEx(false); }},
      {"VersionDisponible", [](auto* c) { c->VersionDisponible(TypeVersion{1}); }},
      {"TelechargerVersion", [](auto* c) { c->TelechargerVersion(TypeVersion{1}); }},
      {"NombreAutresClientsDeMemeExecutable", [](auto* c) { c->NombreAutresClientsDeMemeExecutable(); }},
      {"InstallerVersion", [](auto* c) { c->InstallerVersion(TypeVersion{1}); }},
      {"ServiceTelechargementAccessible", [](auto* c) { c->ServiceTelechargementAccessible(); }},
      {"DroitDEcrireDans", [](auto* c) { c->DroitDEcrireDans(u"/x"_qs); }},
      {"GetJournal", [](auto* c) { c->GetJournal(QString(), 0); }},
      {"InstallerVersionAEchoue", [](auto* c) { c->InstallerVersionAEchoue(TypeVersion{1}, 5); }},
      {"LaVersionEstInstallee", [](auto* c) { c->LaVersionEstInstallee(TypeVersion{1}); }},
      {"InstallerVersionMajeure", [](auto* c) { c->InstallerVersionMajeure(TypeVersion{1}); }},
  };
  return operations;
}

// Turns the outcome of a call into a text to compare. An EAbort gives its bare message, while
// another standard exception gets the prefix "autre : ", so the right text under the wrong
// exception type does not pass.
QString TexteAbandon(const std::function<void()>& appel) {
  try {
    appel();
  } catch (const EAbort& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return u"autre : "_qs + MessageException(e);
  }
  return u"aucune exception"_qs;
}

TEST_F(ClientSvcMajTest, WithoutAServiceEveryForwardedOperationAborts) {
  CreerClient();
  EXPECT_FALSE(client->EstPretAServir());
  for (const auto& [nom, operation] : OperationsTransmises()) {
    SCOPED_TRACE(nom);
    // A plain reference to the structured binding, because C++17 lambdas cannot capture the
    // binding itself.
    const auto& appel = operation;
    EXPECT_EQ(TexteAbandon([&] { appel(client.get()); }), SConnexionServiceMajNonEtablie.Charger());
  }
  // The client's own state stays at hand.
  EXPECT_EQ(client->GetParam(), ParamClientSvcMajConsole());
  // Starting from "x" shows that the call really empties the reason and does not merely leave it
  // alone. With no service the client answers by itself that it may be stopped.
  QString raison = u"x"_qs;
  EXPECT_TRUE(client->ArretPossiblePourDemandeMaj(raison));
  EXPECT_TRUE(raison.isEmpty());
}

TEST_F(ClientSvcMajTest, AServiceWithoutMajorUpdatesServesTheRest) {
  test::TScenarioServiceMajEssai scenario;
  scenario.Majeur = false;
  DemarrerService(scenario);
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  EXPECT_FALSE(client->ServiceMajeurOffert());
  for (const auto& [nom, operation] : OperationsTransmises()) {
    SCOPED_TRACE(nom);
    // QByteArray compares the characters; comparing the two const char* directly would compare
    // addresses. InstallerVersionAEchoue is not among the major operations and must work with this
    // service.
    const bool majeure = QByteArray(nom) == "LaVersionEstInstallee" || QByteArray(nom) == "InstallerVersionMajeure";
    const auto& appel = operation;
    EXPECT_EQ(TexteAbandon([&] { appel(client.get()); }),
              majeure ? SServiceMajObsolete.Charger() : u"aucune exception"_qs);
  }
}

// The reconnection runs only from the idle passes, and not before 30 s.
TEST_F(ClientSvcMajTest, TheClientComesBackToARestartedServiceAtIdleEvery30Seconds) {
  CreerClient();
  ASSERT_FALSE(client->EstPretAServir());
  DemarrerService();
  const TypeInstantCompteur debut = maintenant;
  // One unit short of the delay. AttendreQue does run the idle passes, so it is the clock alone
  // that holds the connection back here.
  maintenant = debut + kDelaiReconnexionServiceMaj - 1;
  EXPECT_FALSE(AttendreQue([&] { return client->EstPretAServir(); }, 300));
  // Due, but the main loop's events alone do not connect: its idle pass does.
  maintenant = debut + kDelaiReconnexionServiceMaj;
  // This loop copies AttendreQue without its idle call. Using AttendreQue instead would connect
  // the client and defeat the check that follows.
  for (int i = 0; i < 30; ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(service->ClientConnu());
  ASSERT_TRUE(AttendreQue([&] { return client->EstPretAServir(); }));
  EXPECT_EQ(client->ChercherDerniereVersionEx(false), (TypeVersion{2024, 5}));

  // The service goes: no longer ready; back at the next attempt.
  service->Arreter();
  // The client learns of the loss through pipe events, so the loop has to run before readiness can
  // fall.
  ASSERT_TRUE(AttendreQue([&] { return !client->EstPretAServir(); }));
  service->Demarrer();
  // The clock is frozen between steps, so another full delay must be added by hand for the next
  // attempt to become due.
  maintenant += kDelaiReconnexionServiceMaj;
  ASSERT_TRUE(AttendreQue([&] { return client->EstPretAServir(); }));
  EXPECT_EQ(client->ChercherDerniereVersionEx(false), (TypeVersion{2024, 5}));
}

// Whoever answers on the pipe must run as root or as the account named.
TEST_F(ClientSvcMajTest, AServiceOfAnotherAccountIsNoService) {
  // Picks an account different from the test process's own: 65534 when running as root, root
  // otherwise. It has to come before CreerClient, which copies the value into the environment.
  comptePermis = geteuid() == 0 ? 65534 : 0;
  DemarrerService();
  CreerClient();
  EXPECT_FALSE(client->EstPretAServir());
  EXPECT_FALSE(service->ClientConnu());
  EXPECT_EQ(TexteAbandon([&] { client->ChercherDerniereVersionEx(false); }), SConnexionServiceMajNonEtablie.Charger());
}

TEST_F(ClientSvcMajTest, SetParamTellsTheServiceOnlyWhatItSeesChanging) {
  struct Cas {
    const char* nom;
    TypeParamClientSvcMaj avant, apres;
    QStringList appels;
  };
  // The service sees the options and the hour as they count with automatic updates. Dropping
  // osmMajAutomatique from {auto, fixed hour} at 90 sends "[] 0", although the fixed-hour option
  // and the 90 stay in the client's parameters. Without automatic updates, going from 90 to 30
  // looks like "[] 0" both times, so nothing is sent. The start flag is not part of the message,
  // and changing it alone sends nothing either.
  const std::vector<Cas> cas = {
      {"heure fixe ajoutee",
       {{O::osmMajAutomatique}, 0, true},
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 90, true},
       {u"ChangerOptionsMaj 4242 [auto,heure] 90"_qs}},
      {"seul le demarrage change", {{O::osmMajAutomatique}, 0, true}, {{O::osmMajAutomatique}, 0, false}, {}},
      {"automatique coupe",
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 90, true},
       {{O::osmMajHeureFixe}, 90, true},
       {u"ChangerOptionsMaj 4242 [] 0"_qs}},
      {"sans automatique, l'heure ne compte pas",
       {{O::osmMajHeureFixe}, 90, true},
       {{O::osmMajHeureFixe}, 30, false},
       {}},
      {"memes parametres",
       {{O::osmMajAutomatique, O::osmDerniereVersion}, 10, true},
       {{O::osmMajAutomatique, O::osmDerniereVersion}, 10, true},
       {}},
  };
  DemarrerService();
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    client->SetParam(c.avant);
    // Discards whatever the starting parameters caused, so that the comparison below sees the
    // change from avant to apres alone.
    Appels();
    client->SetParam(c.apres);
    EXPECT_EQ(client->GetParam(), c.apres);
    EXPECT_EQ(Appels(), c.appels);
  }
  // Stored, and read back by the next client.
  client = nullptr;
  // The default passed here is an empty value, different from the last case's {auto, latest
  // version} with hour 10. Equality therefore proves that the parameters came from storage.
  CreerClient(TypeParamClientSvcMaj{});
  EXPECT_EQ(client->GetParam(), cas.back().apres);
}

TEST_F(ClientSvcMajTest, TheHttpConfigurationIsValidatedOnlyWhileReady) {
  CreerClient();
  client->SurChangementConfigHttp();
  DemarrerService();
  maintenant += kDelaiReconnexionServiceMaj;
  ASSERT_TRUE(AttendreQue([&] { return client->EstPretAServir(); }));
  // The change signalled before the connection raised no error and was not kept for later: nothing
  // is sent once the client becomes ready.
  EXPECT_EQ(Appels(), QStringList());
  client->SurChangementConfigHttp();
  EXPECT_EQ(Appels(), QStringList{u"ValiderParametresWinhttp"_qs});
}

TEST_F(ClientSvcMajTest, InstallingAsksWhetherTheServiceCanWriteInTheProgramsFolder) {
  DemarrerService();
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  client->InstallerVersion(TypeVersion{2024, 5});
  // The write question goes out first, for the folder of the executable: /opt/orvane/AdminServeur
  // gives /opt/orvane/.
  EXPECT_EQ(Appels(), (QStringList{u"DroitDEcrireDans /opt/orvane/"_qs, u"InstallerVersion 4242 2024.5"_qs}));
  service->Scenario().DroitEcriture = false;
  EXPECT_EQ(TexteAbandon([&] {
              client->InstallerVersion(TypeVersion{2024, 5});
            }),
            u"autre : Le service de mise à jour ne parvient pas à écrire dans le dossier /opt/orvane/."_qs);
  // After a refusal the record stops at the question: InstallerVersion is not sent. The "autre : "
  // prefix above shows that this error is not an EAbort, unlike a missing connection.
  EXPECT_EQ(Appels(), QStringList{u"DroitDEcrireDans /opt/orvane/"_qs});
}

// The service's update errors reach the caller with their own text.
TEST_F(ClientSvcMajTest, AnUpdateErrorOfTheServiceIsRaisedAgain) {
  test::TScenarioServiceMajEssai scenario;
  // Names the operation that the test service must answer with an error.
  scenario.Erreurs = {u"TelechargerVersion"_qs};
  DemarrerService(scenario);
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  try {
    client->TelechargerVersion(TypeVersion{2024, 5});
    ADD_FAILURE();
  } catch (const EResultat& e) {
    // The cast checks the concrete error class held by the exception, so the type as well as the
    // failure must survive the trip from service to client.
    EXPECT_NE(dynamic_cast<TSvcMajErreurVersionInexistante*>(e.Resultat().get()), nullptr);
  }
}

TEST_F(ClientSvcMajTest, TheStopSequence) {
  // Both modes end the same way, with one call to Terminer, one "arret" line for the subscriber
  // and a client no longer ready. Only the answer to DemanderArret differs: true in the normal
  // mode, false in update mode.
  for (const bool maj : {false, true}) {
    SCOPED_TRACE(maj);
    modeMaj = maj;
    // The loop stays within one fixture object, so the counter has to be cleared by hand between
    // the two passes.
    terminaisons = 0;
    DemarrerService();
    CreerClient();
    ASSERT_TRUE(client->EstPretAServir());
    QString raison = u"x"_qs;
    EXPECT_TRUE(service->DemanderArretPossible(raison));
    EXPECT_TRUE(raison.isEmpty());
    EXPECT_EQ(service->DemanderArret(), !maj);
    EXPECT_TRUE(client->EstArretePourMaj());
    EXPECT_FALSE(client->EstPretAServir());
    EXPECT_EQ(terminaisons, 1);
    EXPECT_EQ(abonne->Lignes, QStringList{u"arret"_qs});
    TearDown();
  }
}

// The announcements keep the best version; the notice is armed only when every condition holds.
TEST_F(ClientSvcMajTest, AnnouncedVersionsAndTheScheduledNotice) {
  DemarrerService();
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  client->SetMeilleureVersion(TypeVersion{2024, 4});
  // True means that the client came to know of a more recent version within a second; an expected
  // false costs that whole second. If the flag were already set, AttendreQue would return before
  // delivering the announcement, which is why SetMeilleureVersion is used between successes to
  // clear it.
  const auto annoncer = [&](const TypeVersion& v) {
    service->EnvoyerNouvelleVersion(v);
    return AttendreQue([&] { return client->VersionPlusRecenteConnue(); }, 1000);
  };
  // Greater, without the latest-version option: nothing.
  EXPECT_FALSE(annoncer(TypeVersion{2024, 6}));
  EXPECT_EQ(client->GetMeilleureVersion(), (TypeVersion{2024, 4}));
  // Equal: confirmed.
  EXPECT_TRUE(annoncer(TypeVersion{2024, 4}));
  client->SetMeilleureVersion(TypeVersion{2024, 5});
  EXPECT_FALSE(client->VersionPlusRecenteConnue());
  // Greater with the option: taken.
  client->SetParam({{O::osmMajAutomatique, O::osmDerniereVersion}, 0, true});
  // The best version is 2024.5 at this point, so 2024.6 replaces it now that osmDerniereVersion is
  // on. Without that option the same announcement was ignored above.
  EXPECT_TRUE(annoncer(TypeVersion{2024, 6}));
  EXPECT_EQ(client->GetMeilleureVersion(), (TypeVersion{2024, 6}));
  // A smaller one changes nothing.
  client->SetMeilleureVersion(TypeVersion{2024, 7});
  EXPECT_FALSE(annoncer(TypeVersion{2024, 6}));

  // Armed when wanted, confirmed, automatic at a fixed hour.
  EXPECT_TRUE(client->VersionDisponible(TypeVersion{2024, 7}));
  // HeureMaj gives -1 while the notice is not armed, and the hour of the parameters once it is.
  EXPECT_EQ(client->Notificateur()->HeureMaj(), -1);
  client->SetNotificationMajProgrammee(true);
  // Wanted and confirmed, but the options still lack osmMajHeureFixe. Adding it with the hour 120
  // arms the notice without a further call to the setter.
  EXPECT_EQ(client->Notificateur()->HeureMaj(), -1);
  client->SetParam({{O::osmMajAutomatique, O::osmMajHeureFixe}, 120, true});
  EXPECT_EQ(client->Notificateur()->HeureMaj(), 120);
  client->SetNotificationMajProgrammee(false);
  EXPECT_EQ(client->Notificateur()->HeureMaj(), -1);
}

// The notice is armed only when wanted, when the update is confirmed (or
// simulated), and when the update is automatic at a fixed hour.
TEST_F(ClientSvcMajTest, TheScheduledNoticeIsArmedOnlyWhenEveryConditionHolds) {
  struct Cas {
    const char* nom;
    bool voulue, confirmee, simulee;
    TypeOptionsSvcMaj options;
    bool armee;
  };
  const std::vector<Cas> cas = {
      {"tout", true, true, false, {O::osmMajAutomatique, O::osmMajHeureFixe}, true},
      {"non voulue", false, true, false, {O::osmMajAutomatique, O::osmMajHeureFixe}, false},
      {"non confirmee", true, false, false, {O::osmMajAutomatique, O::osmMajHeureFixe}, false},
      {"simulee", true, false, true, {O::osmMajAutomatique, O::osmMajHeureFixe}, true},
      {"sans heure fixe", true, true, false, {O::osmMajAutomatique}, false},
      {"heure fixe sans automatique", true, true, false, {O::osmMajHeureFixe}, false},
  };
  DemarrerService();
  CreerClient();
  ASSERT_TRUE(client->EstPretAServir());
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    client->SetNotificationMajProgrammee(false);
    client->SetParam({{}, 0, false});
    // Passing through an empty version makes 2024.8 a real change in each case. Otherwise the
    // confirmation obtained in one case could carry over to the next.
    client->SetMeilleureVersion(TypeVersion{});
    simulerMajDisponible = c.simulee;
    // Both switches are set before VersionDisponible is called below, as its answer decides
    // whether 2024.8 is confirmed.
    service->Scenario().VersionDisponible = c.confirmee;
    client->SetMeilleureVersion(TypeVersion{2024, 8});
    client->VersionDisponible(TypeVersion{2024, 8});
    client->SetParam({c.options, 75, true});
    client->SetNotificationMajProgrammee(c.voulue);
    // The hour is 75 in each case, so -1 can come only from a missing condition. In "simulee" the
    // service answers that the version is not available, yet the simulation stands in for the
    // confirmation and 75 is expected.
    EXPECT_EQ(client->Notificateur()->HeureMaj(), c.armee ? 75 : -1);
  }
}

}  // namespace
}  // namespace orvane
