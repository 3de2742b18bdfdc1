/*
 * Runs the graphical and non-graphical update clients against a test service, comparing the
 * operations it received in order, the prompts shown and whether the scheduled notice is still
 * wanted. A case starts with Connecter, which brings up a fresh service, links a low-level client
 * to it and then empties both recordings, so that what is compared comes from the client under
 * test alone. The high-level client is created afterwards over the shared basNiveau, and the
 * table-driven graphical tests end in Verifier. Prompts go to a message stack that the fixture
 * registers in a global dictionary and that answers from a script.
 */
#include "update/client_svc_maj.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "update/client_bas_niveau_svc_maj.h"
#include "update/client_svc_maj_graphique.h"
#include "update/erreurs_maj.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include <unistd.h>

namespace orvane {
namespace {

using O = TypeOptionSvcMaj;

// Asked when VersionDisponible answers that the version is already downloaded; a yes goes straight
// to the installation.
const QString Q1 = u"Une version plus récente est disponible. Voulez-vous l'installer ?"_qs;
// Asked when VersionDisponible answers no; a yes first sends TelechargerVersion.
const QString Q2 = u"Voulez-vous télécharger et installer une version plus récente ?"_qs;
// Asked after Q1 or Q2 when the service counts other copies of the program; a no stops before
// DroitDEcrireDans.
const QString Q3 =
    u"Console est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus pour mise à jour ?"_qs;
// A message, not a question, shown only when somebody asked: an automatic run that finds nothing
// newer stays silent.
const QString kDejaAJour = u"Vous disposez déjà de la dernière version."_qs;
// Put in front of the question when the version is not optional, and in front of the prompts about
// a compatible version.
const QString kPasConnexion = u"Cette version ne vous permet pas de vous connecter."_qs;

// The prompts (questions "1||text", messages "3||text", answered from the
// script, then yes); an action may run while a question is shown.
class TPromptsEssai : public test::TMessagesEnregistres {
 public:
  // The action runs after the answer is taken and before it is returned, so the client gets its
  // answer in a state that the action has already changed.
  int32_t MessageSimple(bool afficher, const QString& texte, const QString& titre, TypeMessageSimple type,
                        TypeBoutonsMessage boutons, QObject* contenu, bool ajusterLargeur, bool attendre,
                        uint8_t modalite, uint8_t options) override {
    const int32_t reponse = TMessagesEnregistres::MessageSimple(afficher, texte, titre, type, boutons, contenu,
                                                                ajusterLargeur, attendre, modalite, options);
    // The action is moved out before it is called, so it runs for one question only, even if it
    // caused another one itself.
    if (type == tmsConfirmation && PendantQuestion) std::exchange(PendantQuestion, {})();
    return reponse;
  }
  std::function<void()> PendantQuestion;
};

// Entries are compared as whole strings, so these prefixes must match what the recording writes
// for each type of prompt.
QString Question(const QString& texte) { return u"1||"_qs + texte; }
QString Message(const QString& texte) { return u"3||"_qs + texte; }

// What the stand-in is told and what the case expects.
struct CasClientSvcMaj {
  // Used only in the trace of a failure.
  const char* nom;
  TypeVersion version;  // the latest version, or the version offered
  // True stands for a version already downloaded: Q1 and no TelechargerVersion. False gives Q2,
  // then the download.
  bool disponible = true;
  // Above zero, Q3 is asked once the first question has been accepted.
  int32_t autresClients = 0;
  // Written into the client's parameters by Connecter. False silences an automatic run, unless the
  // version is not optional.
  bool majDemarrage = true;
  // Taken in the order of the questions, true for yes.
  QList<bool> reponses;
  // Passed to ProposerVersion only; the search tests do not read it.
  bool facultative = true;
  // True when the program started the step by itself, false when somebody asked for it.
  bool automatique = false;
  QStringList appels;  // the operations the stand-in receives, in order
  // The prompts expected, in order, built with Question and Message.
  QStringList vus;
  bool notification = true;  // the scheduled notice is wanted afterwards
};

// The high-level clients over a low-level one connected to the stand-in;
// the console runs 2024.3.
class ClientSvcMajHautNiveau : public ::testing::Test {
 protected:
  // The errors are declared before any connection, since the failure tests expect the service's
  // own error text on the client's side.
  void SetUp() override {
    DeclarerErreursSvcMaj();
    // The dictionary is a singleton that outlives the fixture, so TearDown has to remove this
    // entry.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(prompts.get())));
  }
  void TearDown() override {
    // The client is let go before the service it is connected to.
    basNiveau = nullptr;
    service.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }

  // Called once per case, or once per row of a table, where it replaces the service and the client
  // of the row before. The scenario carries what a case has no field for: errors, a journal, an
  // installed path, an earlier failed installation.
  void Connecter(const CasClientSvcMaj& c, bool modeMaj = false, test::TScenarioServiceMajEssai scenario = {}) {
    // The case's three answers overwrite those of the scenario, so setting them in the scenario
    // has no effect.
    scenario.DerniereVersion = c.version;
    scenario.VersionDisponible = c.disponible;
    scenario.NombreAutresClients = c.autresClients;
    // The scenario is moved into the service; later changes go through service->Scenario().
    service = std::make_unique<test::TServiceMajEssai>(std::move(scenario), attente.get());
    service->Demarrer();
    TypeEnvironnementClientSvcMaj e;
    // The test service runs under the account of the tests, so that account is given as the
    // service's.
    e.ComptesService = {static_cast<uint32_t>(geteuid())};
    e.Lancement = TLancementADistance(QStringList{u"/opt/orvane/AdminServeur"_qs});
    // A fixed process identity, so that results do not depend on the path or number of the test's
    // own process.
    e.Processus = TypeProcessusSvcMaj{4242, u"/opt/orvane/AdminServeur"_qs, u"/opt/orvane/AdminServeur"_qs, u"/"_qs};
    e.ModeMaj = modeMaj;
    // Ending the program does nothing here, so a stop is seen through EstArretePourMaj and the
    // returned value.
    e.Terminer = [] {};
    e.SimulerMajDisponible = [] { return false; };
    basNiveau = Creer<TClientBasNiveauSvcMajNonGraphique>(identite.get(), attente.get(), nullptr, nullptr,
                                                          ParamClientSvcMajConsole(), true, e);
    ASSERT_TRUE(basNiveau->EstPretAServir());
    // Read, changed and written back, so that the other parameters keep their values.
    TypeParamClientSvcMaj p = basNiveau->GetParam();
    p.MajDemarrage = c.majDemarrage;
    basNiveau->SetParam(p);
    // A row may leave answers unused, such as the yes of "automatique sans mise a jour au
    // demarrage"; left in place, it would answer the next row's question.
    prompts->Reponses.clear();
    for (const bool oui : c.reponses) prompts->Reponses.push_back(oui ? kResultatOui : kResultatNon);
    prompts->Messages.clear();
    // Emptied last, so that nothing sent while connecting or setting the parameters counts as a
    // call of the client under test.
    service->Appels().clear();
  }
  // The operations' names the stand-in received.
  QStringList Operations() const {
    // A call is recorded as its name, a space and its arguments: "GetJournal HIST,ERR 2" gives
    // "GetJournal".
    QStringList noms;
    for (const QString& appel : service->Appels()) noms << appel.section(u' ', 0, 0);
    return noms;
  }
  // The lists are compared whole, so an extra, missing or misplaced call or prompt fails the case.
  void Verifier(const CasClientSvcMaj& c) {
    EXPECT_EQ(Operations(), c.appels);
    EXPECT_EQ(prompts->Messages, c.vus);
    EXPECT_EQ(basNiveau->GetNotificationMajProgrammee(), c.notification);
  }

  // Members are destroyed in reverse order: the client and the service go before the attente and
  // the identity, which they receive as plain pointers.
  test::TRacinesTemporaires racines;
  IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  // The versions of the tables are read against this one: 2024.5 is newer, 2024.2 older, and
  // 2024.3.0.130 belongs to the other series.
  IPtr<IInformationApplication> identite{
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 3})};
  IPtr<TPromptsEssai> prompts{Creer<TPromptsEssai>()};
  std::unique_ptr<test::TServiceMajEssai> service;
  IPtr<TClientBasNiveauSvcMaj> basNiveau;
};

// A case of the stand-in's answers alone.
CasClientSvcMaj Reponses(TypeVersion version, bool disponible = true, int32_t autresClients = 0,
                         bool majDemarrage = true, QList<bool> reponses = {}) {
  // The expected calls and prompts stay empty, so a case made here is for Connecter and not for
  // Verifier.
  return {"",  std::move(version), disponible, autresClients, majDemarrage, std::move(reponses), true, false, {}, {},
          true};
}

// What follows an accepted question in the graphical client. The count of other copies comes first
// because Q3 depends on it, and the right to write is checked before the installation is asked
// for.
const QStringList kInstallation = {u"NombreAutresClientsDeMemeExecutable"_qs, u"DroitDEcrireDans"_qs,
                                   u"InstallerVersion"_qs};

// The search gets the version from the service, then stops, asks or stays silent. For "a
// telecharger, oui", 2024.5 is above 2024.3, VersionDisponible says no, Q2 is answered yes, and
// TelechargerVersion comes before the three installation steps.
TEST_F(ClientSvcMajHautNiveau, GraphiqueRechercheLaDerniereVersion) {
  const QString chercher = u"ChercherDerniereVersionEx"_qs;
  const QString dispo = u"VersionDisponible"_qs;
  const QString telecharger = u"TelechargerVersion"_qs;
  // The rows leave the last field at true: a search keeps the scheduled notice wanted, even when
  // the user refuses. Without MajDemarrage, an automatic search stops after its first call.
  const std::vector<CasClientSvcMaj> cas = {
      {"telechargee, oui",
       {2024, 5},
       true,
       0,
       true,
       {true},
       true,
       false,
       QStringList{chercher, dispo} + kInstallation,
       {Question(Q1)}},
      {"a telecharger, oui",
       {2024, 5},
       false,
       0,
       true,
       {true},
       true,
       false,
       QStringList{chercher, dispo, telecharger} + kInstallation,
       {Question(Q2)}},
      {"refusee: la notice reste voulue",
       {2024, 5},
       false,
       0,
       true,
       {false},
       true,
       false,
       {chercher, dispo},
       {Question(Q2)}},
      {"autres copies refusees",
       {2024, 5},
       true,
       1,
       true,
       {true, false},
       true,
       false,
       {chercher, dispo, u"NombreAutresClientsDeMemeExecutable"_qs},
       {Question(Q1), Question(Q3)}},
      {"autres copies acceptees",
       {2024, 5},
       true,
       2,
       true,
       {true, true},
       true,
       false,
       QStringList{chercher, dispo} + kInstallation,
       {Question(Q1), Question(Q3)}},
      {"deja a jour", {2024, 3}, true, 0, true, {}, true, false, {chercher}, {Message(kDejaAJour)}},
      {"automatique sans mise a jour au demarrage", {2024, 5}, true, 0, false, {true}, true, true, {chercher}, {}},
      {"automatique deja a jour", {2024, 3}, true, 0, true, {}, true, true, {chercher}, {}},
      {"automatique",
       {2024, 5},
       true,
       0,
       true,
       {true},
       true,
       true,
       QStringList{chercher, dispo} + kInstallation,
       {Question(Q1)}},
  };
  for (const CasClientSvcMaj& c : cas) {
    SCOPED_TRACE(c.nom);
    Connecter(c);
    // Local to the row, so it is gone before the next Connecter replaces what it works on.
    const IPtr<TClientSvcMajGraphique> client = Creer<TClientSvcMajGraphique>(basNiveau.get());
    // False means that the program goes on: the installation was requested but the service has not
    // stopped the program.
    EXPECT_FALSE(client->RechercherDerniereVersion(c.automatique));
    Verifier(c);
    // The version found becomes the best one even when it equals the running version and nothing
    // is offered.
    EXPECT_EQ(client->GetMeilleureVersion(), c.version);
    // The service is forced to ask its server only when the administrator asked.
    EXPECT_TRUE(service->Appels().value(0).endsWith(c.automatique ? u"force=0"_qs : u"force=1"_qs))
        << service->Appels().value(0).toStdString();
  }
}

// Here the caller gives the version and no search is sent. An older version or one of the other
// series is turned down before the service is asked anything.
TEST_F(ClientSvcMajHautNiveau, GraphiqueProposeUneVersion) {
  const QString dispo = u"VersionDisponible"_qs;
  const QString telecharger = u"TelechargerVersion"_qs;
  // In these rows the notice stays wanted only where the installation was requested; a refusal, a
  // silent run or an unsuitable version withdraws it. An automatic offer of an optional version
  // never downloads: with MajDemarrage but no downloaded file it stops after VersionDisponible.
  // The version 2024.3.0.130 is numerically above 2024.3, yet is answered as already up to date
  // because its fourth number puts it in the second series.
  const std::vector<CasClientSvcMaj> cas = {
      {"demandee, a telecharger",
       {2024, 5},
       false,
       0,
       true,
       {true},
       true,
       false,
       QStringList{dispo, telecharger} + kInstallation,
       {Question(Q2)}},
      {"ne permet pas de se connecter",
       {2024, 5},
       true,
       0,
       false,
       {true},
       false,
       true,
       QStringList{dispo} + kInstallation,
       {Question(kPasConnexion + u"\r\n"_qs + Q1)}},
      {"automatique silencieuse", {2024, 5}, true, 0, false, {true}, true, true, {dispo}, {}, false},
      {"automatique, pas encore telechargee", {2024, 5}, false, 0, true, {true}, true, true, {dispo}, {}, false},
      {"automatique, telechargee",
       {2024, 5},
       true,
       0,
       true,
       {true},
       true,
       true,
       QStringList{dispo} + kInstallation,
       {Question(Q1)}},
      {"refusee: rien de plus", {2024, 5}, true, 0, true, {false}, true, false, {dispo}, {Question(Q1)}, false},
      {"plus ancienne", {2024, 2}, true, 0, true, {true}, true, false, {}, {Message(kDejaAJour)}, false},
      {"seconde serie pour la premiere",
       {2024, 3, 0, 130},
       true,
       0,
       true,
       {true},
       true,
       false,
       {},
       {Message(kDejaAJour)},
       false},
      {"seconde serie, automatique", {2024, 4, 0, 128}, true, 0, true, {true}, true, true, {}, {}, false},
  };
  for (const CasClientSvcMaj& c : cas) {
    SCOPED_TRACE(c.nom);
    Connecter(c);
    const IPtr<TClientSvcMajGraphique> client = Creer<TClientSvcMajGraphique>(basNiveau.get());
    EXPECT_FALSE(client->ProposerVersion(c.version, c.facultative, c.automatique));
    Verifier(c);
    // The best version takes the offered one even when it is older, as with 2024.2.
    EXPECT_EQ(client->GetMeilleureVersion(), c.version);
  }
}

// Failures: EAbort ends silently (no service), others show their message
// unless silent; VerifierMaj offers the best version when the parameters
// do not follow the latest one.
TEST_F(ClientSvcMajHautNiveau, GraphiqueEchecsEtVerification) {
  const CasClientSvcMaj c = Reponses({2024, 5});
  test::TScenarioServiceMajEssai scenario;
  // The named operations answer with an error instead of a result.
  scenario.Erreurs = {u"VersionDisponible"_qs};
  Connecter(c, false, scenario);
  const IPtr<TClientSvcMajGraphique> client = Creer<TClientSvcMajGraphique>(basNiveau.get());
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 5}, true, false));
  EXPECT_EQ(prompts->Messages, QStringList{Message(u"La version 2024.5 n'est pas disponible."_qs)});
  prompts->Messages.clear();
  // The search itself succeeds here; the failure comes from the VersionDisponible that follows it,
  // hence the same message.
  EXPECT_FALSE(client->RechercherDerniereVersion(false));
  EXPECT_EQ(prompts->Messages, QStringList{Message(u"La version 2024.5 n'est pas disponible."_qs)});
  // Silent: automatic without MajDemarrage.
  TypeParamClientSvcMaj p = client->GetParam();
  // Both conditions count: the earlier calls with automatique false did show the error.
  p.MajDemarrage = false;
  client->SetParam(p);
  prompts->Messages.clear();
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 5}, true, true));
  EXPECT_TRUE(prompts->Messages.isEmpty());

  // Without osmDerniereVersion and with an empty best version: nothing to offer.
  p.OptionsMaj = {O::osmMajAutomatique};
  client->SetParam(p);
  // MajDemarrage is still false at this point, yet the message is shown below: VerifierMaj counts
  // as a step that somebody asked for.
  client->SetMeilleureVersion(TypeVersion());
  // Emptied after the parameters are set, so that only calls of VerifierMaj would be counted.
  service->Appels().clear();
  EXPECT_FALSE(client->VerifierMaj());
  EXPECT_EQ(prompts->Messages, QStringList{Message(kDejaAJour)});
  EXPECT_TRUE(service->Appels().isEmpty());

  // The service gone: every step ends silently.
  service->Arreter();
  // The client notices the lost link while the attente runs; the calls below would prove nothing
  // if it still believed itself ready.
  ASSERT_TRUE(test::AttendreCondition(attente.get(), [&] { return !basNiveau->EstPretAServir(); }));
  prompts->Messages.clear();
  EXPECT_FALSE(client->RechercherDerniereVersion(false));
  // Even a version that is not optional shows nothing once the service is gone.
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 5}, false, false));
  EXPECT_TRUE(prompts->Messages.isEmpty());
}

// The service stops the program while the first question is shown: the
// question answered yes still downloads, the next question is answered no
// without being shown, nothing is installed and the procedure answers true.
TEST_F(ClientSvcMajHautNiveau, GraphiqueArretPendantUneQuestion) {
  // Not downloaded, with one other copy running: without the stop, Q2 and then Q3 would be shown.
  // The second yes is never used.
  const CasClientSvcMaj c = Reponses({2024, 5}, false, 1, true, {true, true});
  Connecter(c);
  const IPtr<TClientSvcMajGraphique> client = Creer<TClientSvcMajGraphique>(basNiveau.get());
  // The stop arrives while Q2 is on screen, so the client has it before it reads the answer.
  prompts->PendantQuestion = [&] { EXPECT_TRUE(service->DemanderArret()); };
  EXPECT_TRUE(client->RechercherDerniereVersion(false));
  EXPECT_EQ(prompts->Messages, QStringList{Question(Q2)});
  EXPECT_FALSE(Operations().contains(u"InstallerVersion"_qs));
  EXPECT_TRUE(basNiveau->EstArretePourMaj());
  prompts->Messages.clear();
  // Asked for by somebody, an older version normally shows kDejaAJour; after the stop even that
  // message is held back. The result is false although the low-level client was just seen stopped.
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 2}, true, false));
  EXPECT_TRUE(prompts->Messages.isEmpty());
}

// This client never prompts, so its flags decide alone. When somebody asked, it downloads if
// needed and installs. An automatic run first checks that no recent installation failed, and the
// update mode lifts both this check and the need for MajDemarrage.
TEST_F(ClientSvcMajHautNiveau, NonGraphique) {
  const QString chercher = u"ChercherDerniereVersionEx"_qs;
  const QString dispo = u"VersionDisponible"_qs;
  const QString echoue = u"InstallerVersionAEchoue"_qs;
  const QString telecharger = u"TelechargerVersion"_qs;
  // Unlike the graphical client, this one does not count the other copies, having no question to
  // ask about them.
  const QStringList installer = {u"DroitDEcrireDans"_qs, u"InstallerVersion"_qs};
  struct CasNonGraphique {
    const char* nom;
    bool recherche;  // RechercherDerniereVersion, else ProposerVersion
    bool modeMaj;
    bool automatique;
    bool facultative;
    bool majDemarrage;
    bool disponible;
    // What the service answers to InstallerVersionAEchoue; true ends an automatic run there.
    bool aEchoue;
    QStringList appels;
  };
  // The failure check comes before VersionDisponible in a search and after it in an offer. An
  // automatic offer downloads only a version that is not optional: "pas telechargee" stops after
  // VersionDisponible, while "necessaire" goes on to download and install.
  const std::vector<CasNonGraphique> cas = {
      {"recherche demandee", true, false, false, true, false, false, false,
       QStringList{chercher, dispo, telecharger} + installer},
      {"recherche automatique sans demarrage", true, false, true, true, false, true, false, {chercher}},
      {"recherche automatique", true, false, true, true, true, true, false,
       QStringList{chercher, echoue, dispo} + installer},
      {"recherche automatique, echec recent", true, false, true, true, true, true, true, {chercher, echoue}},
      {"recherche en mode maj", true, true, true, true, false, true, false, QStringList{chercher, dispo} + installer},
      {"proposee en mode maj", false, true, true, true, false, false, false,
       QStringList{dispo, telecharger} + installer},
      {"proposee automatique, pas telechargee", false, false, true, true, true, false, false, {dispo}},
      {"proposee automatique, necessaire", false, false, true, false, true, false, false,
       QStringList{dispo, echoue, telecharger} + installer},
      {"proposee automatique, echec recent", false, false, true, false, true, true, true, {dispo, echoue}},
  };
  for (const CasNonGraphique& n : cas) {
    SCOPED_TRACE(n.nom);
    const CasClientSvcMaj c = Reponses({2024, 5}, n.disponible, 0, n.majDemarrage);
    test::TScenarioServiceMajEssai scenario;
    scenario.InstallationAEchoue = n.aEchoue;
    Connecter(c, n.modeMaj, scenario);
    const IPtr<TClientSvcMajNonGraphiqueSecondaire> client =
        Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau.get());
    const bool arrete = n.recherche ? client->RechercherDerniereVersion(n.automatique)
                                    : client->ProposerVersion(TypeVersion{2024, 5}, n.facultative, n.automatique);
    EXPECT_FALSE(arrete);
    EXPECT_EQ(Operations(), n.appels);
    EXPECT_TRUE(prompts->Messages.isEmpty());
    // The notice stays wanted in each row, even when the offer stops early, where the graphical
    // client withdraws it.
    EXPECT_TRUE(basNiveau->GetNotificationMajProgrammee());
  }
}

// Failures reach the caller only when somebody asked; an older or
// other-series version is never offered.
TEST_F(ClientSvcMajHautNiveau, NonGraphiqueEchecs) {
  const CasClientSvcMaj c = Reponses({2024, 5});
  test::TScenarioServiceMajEssai scenario;
  // One failing operation for each entry point: the search fails on its first call, the offer on
  // VersionDisponible.
  scenario.Erreurs = {u"VersionDisponible"_qs, u"ChercherDerniereVersionEx"_qs};
  Connecter(c, false, scenario);
  const IPtr<TClientSvcMajNonGraphiqueSecondaire> client = Creer<TClientSvcMajNonGraphiqueSecondaire>(basNiveau.get());
  EXPECT_THROW(client->RechercherDerniereVersion(false), EResultat);
  EXPECT_THROW(client->ProposerVersion(TypeVersion{2024, 5}, true, false), EResultat);
  // The same failures, now with automatique true: they end in a plain false.
  EXPECT_FALSE(client->RechercherDerniereVersion(true));
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 5}, true, true));
  service->Appels().clear();
  // The fourth number puts this version in the other series, so it is refused without a call
  // although it is not optional.
  EXPECT_FALSE(client->ProposerVersion(TypeVersion{2024, 3, 0, 200}, false, false));
  // The non-graphical client does nothing for a compatible version.
  EXPECT_FALSE(client->InstallerVersionCompatible(TypeVersion{2025, 1}));
  EXPECT_TRUE(service->Appels().isEmpty());
  EXPECT_FALSE(basNiveau->GetNotificationMajProgrammee());
}

// The journal source: the service's text in a document; no extraction.
TEST_F(ClientSvcMajHautNiveau, Journal) {
  const CasClientSvcMaj c = Reponses({2024, 5});
  test::TScenarioServiceMajEssai scenario;
  scenario.Journal = u"<ROOT><EVENTS><EVENT><MESSAGE>Démarrage</MESSAGE></EVENT></EVENTS></ROOT>"_qs;
  Connecter(c, false, scenario);
  const IPtr<IClientSvcMaj> client(Creer<TClientSvcMajNonGraphique>(basNiveau.get()));
  // The list is joined with commas in the call that the service records, followed by the number.
  const TDocumentDom journal = client->JournalEvenements({u"HIST"_qs, u"ERR"_qs}, 2);
  // From ROOT to EVENTS to EVENT, whose text is that of its MESSAGE.
  EXPECT_EQ(journal.documentElement().firstChild().firstChild().text(), u"Démarrage"_qs);
  EXPECT_EQ(service->Appels(), QStringList{u"GetJournal HIST,ERR 2"_qs});
  try {
    client->ExtractionJournal({});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Extraction sur ce journal non implémentée"_qs);
  }
}

// A compatible version is started only after its checks: a path that fails
// them is shown and the program goes on; declining the installation of the
// compatible version installs nothing.
TEST_F(ClientSvcMajHautNiveau, GraphiqueVersionCompatible) {
  test::TScenarioServiceMajEssai scenario;
  // A path that is not empty makes the service report the compatible version as installed, so the
  // client tries to start it instead of offering its installation.
  scenario.CheminInstalle = u"/opt/absent/AdminServeur"_qs;
  Connecter(Reponses({2024, 5}), false, scenario);
  // Counts the requests to end the program, which the client would make to give way to the version
  // it starts.
  int32_t terminaisons = 0;
  const IPtr<TClientSvcMajGraphiqueSecondaire> client = Creer<TClientSvcMajGraphiqueSecondaire>(
      basNiveau.get(), TLancementVersionCompatible(u"/opt/orvane"_qs, CertificatMiseAJourEditeur()),
      [&] { ++terminaisons; });
  // Two messages: the announcement of the start, then the reason why the path is turned down.
  EXPECT_FALSE(client->InstallerVersionCompatible(TypeVersion{2025, 1}));
  EXPECT_EQ(prompts->Messages,
            (QStringList{Message(kPasConnexion + u"\r\n"_qs +
                                 u"La version compatible étant déjà installée, elle va être lancée."_qs),
                         Message(u"Le programme /opt/absent/AdminServeur n'est pas lancé : son chemin passe par un "
                                 u"lien ou n'est pas canonique."_qs)}));
  EXPECT_EQ(terminaisons, 0);

  // With an empty path the version counts as not installed, and the client asks whether to install
  // it.
  service->Scenario().CheminInstalle.clear();
  prompts->Messages.clear();
  // Without this scripted no, the question would be answered yes.
  prompts->Reponses = {kResultatNon};
  service->Appels().clear();
  EXPECT_FALSE(client->InstallerVersionCompatible(TypeVersion{2025, 1}));
  EXPECT_EQ(prompts->Messages,
            QStringList{Question(kPasConnexion + u"\r\n\r\nVoulez-vous installer la version compatible  ?"_qs)});
  // The refusal comes right after the first check, so no installation step is sent.
  EXPECT_EQ(Operations(), QStringList{u"LaVersionEstInstallee"_qs});
  EXPECT_EQ(terminaisons, 0);
}

}  // namespace
}  // namespace orvane
