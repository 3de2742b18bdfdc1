// The test server's services reached as the console reaches a data server
// (TConsoleEssai): through the image of the server, whose services it
// initialises, with the server's notifications delivered to a local
// subscriber.
#include "application/langues/langues_preferees.h"
#include "communication/services/exception_deconnexion_client.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/progression.h"
#include "foundation/values/instants.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/essai_proxies_contrat.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/contrats/objets_essai.h"
#include "testing/exceptions_essai.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/securisation_compte_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/services_essai_contrat.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace orvane::test {
namespace {

// Runs a server and its consoles in one process, linked by a loopback TCP port, and checks what
// crosses between them. Demarrer turns a JSON scenario into options and starts the server, then
// Console opens a client on the port obtained, so it must come second. Tests call service proxies
// on the console and compare results, callbacks, notifications and errors; work that arrives later
// is awaited with AttendreQue before it is compared. Server and consoles are given the same
// attente object from the base fixture. The last test needs no server: it exercises the scenario
// reader alone.
class ServicesServeurEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }
  void TearDown() override {
    // Consoles go first, so that each one closes while the server it is connected to still exists.
    consoles.clear();
    serveur.reset();
  }

  // The server on a free TCP port with the scenario's text.
  void Demarrer(const QByteArray& scenario = "{}") {
    TOptionsServeurEssai options;
    // Port 0 lets the system choose a port, which Console then reads back through Port(); no fixed
    // number can clash with another process.
    options.port = 0;
    QString erreur;
    // ASSERT_* returns from the enclosing function, which must therefore return void; a refused
    // scenario stops here and leaves the reader's reason in the failure message.
    ASSERT_TRUE(LireScenarioEssai(scenario, options.scenario, erreur)) << erreur.toStdString();
    serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    serveur->CreerInterlocuteur();
    // Zero means started; any other result fails with the text put in erreur.
    ASSERT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
  }
  TConsoleEssai& Console(IInterface* sourceContexte = nullptr) {
    // Each console is held by pointer, so a reference returned earlier stays valid when a second
    // console makes the vector grow.
    consoles.push_back(std::make_unique<TConsoleEssai>(attente.get()));
    // EXPECT rather than ASSERT, because this function returns a reference; the console is
    // returned even if opening failed, with the failure recorded.
    EXPECT_TRUE(consoles.back()->Ouvrir(u"127.0.0.1:%1"_qs.arg(serveur->Port()), sourceContexte));
    return *consoles.back();
  }

  // Declared before the server and the consoles, hence destroyed after them.
  TRacinesTemporaires racines;
  std::unique_ptr<TServeurEssai> serveur;
  std::vector<std::unique_ptr<TConsoleEssai>> consoles;
};

// One table of cases runs over a single connection, so each case also shows that the previous ones
// left the link usable.
TEST_F(ServicesServeurEssaiTest, EveryKindOfParameterMakesTheRoundTrip) {
  Demarrer();
  TConsoleEssai& console = Console();
  const IPtr<IEssaiProxies> p = console.Service<IEssaiProxies>();
  const IPtr<IEssaiProgression> progression = console.Service<IEssaiProgression>();
  ASSERT_TRUE(p);
  ASSERT_TRUE(progression);
  // The lambdas below capture this list by reference, and the callback object writes its steps
  // into it.
  QStringList etapes;
  struct Cas {
    const char* nom;
    std::function<void()> appel;
  };
  const std::vector<Cas> cas = {
      {"sans paramètre", [&] { p->Vide(); }},
      {"entrées et résultat", [&] { EXPECT_DOUBLE_EQ(p->Calculer(3, 1.5), 4.5); }},
      {"sorties",
       [&] {
         // Starts with a text that is not the expected one, so the check fails if the output
         // parameter is left untouched.
         QString texte = u"ancien"_qs;
         TPoint point;
         p->Lire(texte, point);
         EXPECT_EQ(texte, u"lu"_qs);
         EXPECT_EQ(point.Y, 4);
         EXPECT_EQ(point.Nom, u"P"_qs);
       }},
      {"var",
       [&] {
         // Both parameters travel in and back out: 41 returns as 42 and "a" as "a+", which shows
         // that the server received the initial values.
         int32_t valeur = 41;
         QString texte = u"a"_qs;
         p->Modifier(valeur, texte);
         EXPECT_EQ(valeur, 42);
         EXPECT_EQ(texte, u"a+"_qs);
       }},
      {"enregistrement",
       [&] {
         // Each field returns changed (1 to 11, 2 to 22, a quote added to the name), so an echo of
         // the input would not pass; the accent also tests the text's encoding.
         const TPoint r = p->Deplacer({1, 2, u"é"_qs});
         EXPECT_EQ(r.X, 11);
         EXPECT_EQ(r.Y, 22);
         EXPECT_EQ(r.Nom, u"é'"_qs);
       }},
      {"tableau dynamique",
       [&] {
         // Names of 2, 4 and 0 characters give {2, 4, 0}; the last point is default-built, so an
         // empty element keeps its place in the array.
         EXPECT_EQ(p->Longueurs(TPoints{{0, 0, u"ab"_qs}, {0, 0, u"abcd"_qs}, {}}), (TEntiers{2, 4, 0}));
       }},
      {"tableau ouvert",
       [&] {
         // 1 + 2 + 3 - 4 = 2, which needs the sign to survive; an empty array is valid and sums to
         // 0.
         const int32_t valeurs[] = {1, 2, 3, -4};
         EXPECT_EQ(p->Additionner(valeurs), 2);
         EXPECT_EQ(p->Additionner({}), 0);
       }},
      {"objet",
       [&] {
         // An object of version 21 comes back with version 42. A null argument is accepted too,
         // and the answer is then still an object, with version -1.
         IPtr<IEssaiAncetre> cible(TAncetre::De(21));
         EXPECT_EQ(p->Relayer(cible.get())->Version(), 42);
         EXPECT_EQ(p->Relayer(nullptr)->Version(), -1);
       }},
      {"chaîne", [&] { EXPECT_EQ(p->Echo(QString(70000, u'é')), QString(70000, u'é')); }},
      {"instant",
       [&] {
         // Travels as the same moment, whatever the ends' tick counters.
         const int64_t echeance = CompteurCourant() + 5000;
         // The server adds 1000 to the instant. The margin of 50 absorbs the small drift of
         // converting a moment between tick counters, so an exact comparison would be fragile.
         EXPECT_LE(std::llabs(p->Decaler(echeance) - (echeance + 1000)), 50);
       }},
      {"rappel",
       [&] {
         // The scenario sets no delay for callbacks, so both steps are already in the list when
         // Rappeler returns. A null callback is accepted and must not throw.
         IPtr<IEssaiRappel> rappel(Creer<TRappelEssai>(&etapes));
         p->Rappeler(rappel.get(), 2);
         EXPECT_EQ(etapes, (QStringList{u"1:étape"_qs, u"2:étape"_qs}));
         p->Rappeler(nullptr, 2);
       }},
      {"fabrique de progression",
       [&] {
         // The server's progress reaches the windows lent, under the fixed
         // key (no secret set), and is ended before the answer.
         const IPtr<TFabriqueProgressionEssai> fenetres(Creer<TFabriqueProgressionEssai>());
         progression->Progresser(CreerFabriqueProgression(fenetres.get()).get(), u"Import"_qs, 2);
         // The whole list is compared, so a missing, extra or reordered window call fails, from
         // Instancier to the final Liberer.
         EXPECT_EQ(fenetres->appels, (QStringList{u"Instancier 32 Import"_qs, u"SetValeurMax 2"_qs, u"Afficher"_qs,
                                                  u"SetTexteInfo étape 1"_qs, u"SetTexteInfo étape 2"_qs,
                                                  u"SetValeur 2"_qs, u"Masquer"_qs, u"Liberer"_qs}));
         // This ASSERT leaves only the lambda, not the test; it guards the index on the next line.
         ASSERT_EQ(fenetres->identifiants.size(), 1u);
         EXPECT_FALSE(fenetres->identifiants[0].IsNull());
         progression->Progresser(nullptr, u"Import"_qs, 2);
       }},
      {"non interruptible", [&] { p->Attendre(); }},
      {"clé fixe de la méthode", [&] { p->Proteger(); }},
  };
  // The trace names the failing case, and EXPECT_NO_THROW records an exception without stopping
  // the cases that follow.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_NO_THROW(c.appel());
  }
  // Every callback and lent factory was ended by the server: nothing waits
  // on the console.
  EXPECT_TRUE(AttendreQue([&] { return console.image->GetGestionnaireReponses()->EstVide(); }));
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
}

TEST_F(ServicesServeurEssaiTest, CallbacksCalledBackAfterTheAnswerThenEnded) {
  Demarrer(R"({"rappel_differe_ms": 5})");
  TConsoleEssai& console = Console();
  QStringList etapes;
  IPtr<IEssaiRappel> rappel(Creer<TRappelEssai>(&etapes));
  console.Service<IEssaiProxies>()->Rappeler(rappel.get(), 3);
  // Looked at before any wait: the answer has come back while the three callbacks are still to be
  // made.
  EXPECT_TRUE(etapes.isEmpty());
  // The callback is still registered with the console's manager, which is what keeps it reachable
  // after the call has returned.
  EXPECT_FALSE(console.image->GetGestionnaireReponses()->EstVide());
  // An empty manager marks the end of the callback's use, so the list of steps is complete and can
  // be compared afterwards.
  ASSERT_TRUE(AttendreQue([&] { return console.image->GetGestionnaireReponses()->EstVide(); }));
  EXPECT_EQ(etapes, (QStringList{u"1:étape"_qs, u"2:étape"_qs, u"3:étape"_qs}));
}

TEST_F(ServicesServeurEssaiTest, WhatTheCallerReceivesOfEachRaisingMethod) {
  Demarrer();
  TConsoleEssai& console = Console();
  const IPtr<IExceptionsEssai> service = console.Service<IExceptionsEssai>();
  try {
    service->LeverSerialisable(u"refusé"_qs, 7);
    // ADD_FAILURE does not throw, so this line is reached only if the call returned normally. An
    // exception of another type escapes the catch and fails the test.
    ADD_FAILURE() << "nothing raised";
  } catch (const EErreurEssai& e) {
    EXPECT_EQ(e.Message(), u"refusé"_qs);
    EXPECT_EQ(e.Code, 7);
  }
  // MDA_Aucun is included so that a mode of "none" is also seen to arrive as sent, not just the
  // two that carry a reason.
  for (const TypeModeDeconnexionApplicatif mode :
       {MDA_Aucun, MDA_DeconnexionParAdministrateur, MDA_AdresseIpBlacklistee}) {
    try {
      service->LeverDeconnexion(u"Au revoir"_qs, mode);
      ADD_FAILURE() << "nothing raised";
    } catch (const EExceptionDeconnexionClient& e) {
      EXPECT_EQ(e.Message(), u"Au revoir"_qs);
      EXPECT_EQ(e.FModeDeconnexion, mode);
    }
  }
  // A plain exception crosses made serialisable, with its class's name.
  AttendreErreur<EExceptionRendueSerialisable>([&] { service->LeverSimple(u"simple"_qs); }, u"simple"_qs);
  // The connection serves on.
  EXPECT_EQ(console.Service<IEssaiProxies>()->Echo(u"encore"_qs), u"encore"_qs);
}

TEST_F(ServicesServeurEssaiTest, TheSecretThenCallsUnderTheConnectionCipher) {
  Demarrer();
  TConsoleEssai& premiere = Console();
  TConsoleEssai& seconde = Console();
  const IPtr<IEssaiSecret> service = premiere.Service<IEssaiSecret>();
  // Opening the connection does not set a secret: until one is defined, this service's Echo fails
  // with the undefined key message, whereas Ouvrir below succeeds.
  AttendreErreur<Exception>([&] { service->Echo(u"trop tôt"_qs); }, SCleChiffrementNonDefinie.Charger());
  const QString secret = service->Ouvrir();
  EXPECT_EQ(secret.size(), 64);
  const QString autre = seconde.Service<IEssaiSecret>()->Ouvrir();
  // Two connections to the same server get different secrets, so one console's secret is of no use
  // to the other.
  EXPECT_NE(autre, secret);
  // Ouvrir only returns the secret; the console must install it on its own image before calls
  // under the connection cipher can work.
  DefinirSecretCanalObligatoire(premiere.image.get(), secret.toUtf8());
  // Remembers where the log stands, so the loop below reads only the entries added by the calls
  // that follow.
  const size_t avant = serveur->Journal().Entrees().size();
  EXPECT_EQ(service->Echo(u"chiffré"_qs), u"chiffré"_qs);
  // Setting the secret does not disturb services that use the fixed key; both kinds of call share
  // the connection.
  EXPECT_EQ(premiere.Service<IEssaiProxies>()->Echo(u"clé fixe"_qs), u"clé fixe"_qs);

  // The second console's channel has its own secret, which it has not set:
  // the server's answer under it could not be read.
  AttendreErreur<Exception>([&] { seconde.Service<IEssaiSecret>()->Echo(u"sans secret"_qs); },
                            SCleChiffrementNonDefinie.Charger());
  // The log saw the request under the connection cipher (no 0x100), then one
  // under the fixed key, and no secret.
  std::vector<uint32_t> drapeaux;
  for (size_t i = avant; i < serveur->Journal().Entrees().size(); ++i)
    if (serveur->Journal().Entrees()[i].genre == u"requete"_qs)
      drapeaux.push_back(serveur->Journal().Entrees()[i].autorisations);
  // Only the first two requests are examined, so further entries are tolerated, but fewer would
  // make the indexes below invalid.
  ASSERT_GE(drapeaux.size(), 2u);
  // The mask 0x104 keeps two bits and ignores the rest. The first request must have 0x4 without
  // 0x100; the second must have both, giving 0x104.
  EXPECT_EQ(drapeaux[0] & 0x104u, 0x4u);
  EXPECT_EQ(drapeaux[1] & 0x104u, 0x104u);
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
}

TEST_F(ServicesServeurEssaiTest, NotificationsInOrderToEveryConsoleReservedOnesToTheOneThatConnects) {
  Demarrer(R"({"notifications": [{"texte": "un"}, {"texte": "deux", "reservee": true}, {"texte": "trois"}]})");
  TConsoleEssai& premiere = Console();
  // The number is the notification's place in the scenario, and the reserved one is marked in the
  // text the subscriber records.
  const QStringList toutes = {u"1:un"_qs, u"2:deux (réservée)"_qs, u"3:trois"_qs};
  ASSERT_TRUE(AttendreQue([&] { return premiere.abonne->recues.size() >= 3; }));
  EXPECT_EQ(premiere.abonne->recues, toutes);

  TConsoleEssai& seconde = Console();
  // Both consoles are awaited: the second needs its own 3, and the first its earlier 3 plus the 2
  // unreserved ones sent again, hence 5.
  ASSERT_TRUE(AttendreQue([&] { return seconde.abonne->recues.size() >= 3 && premiere.abonne->recues.size() >= 5; }));
  EXPECT_EQ(seconde.abonne->recues, toutes);
  // The first console skips number 2, reserved for the console that has just connected; the others
  // keep their scenario numbers 1 and 3.
  EXPECT_EQ(premiere.abonne->recues, toutes + QStringList({u"1:un"_qs, u"3:trois"_qs}));
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
}

TEST_F(ServicesServeurEssaiTest, ABlockedConsoleIsRefusedWithTheReason) {
  Demarrer(R"({"blocage": {"minutes": 0, "raison": "Accès suspendu."}})");
  TConsoleEssai& console = Console();
  // Opening the console succeeds and the refusal comes on the call. The second pass shows that the
  // block still holds after a first refusal, with the same reason.
  for (int i = 0; i < 2; ++i)
    AttendreErreur<Exception>([&] { console.Service<IEssaiProxies>()->Echo(u"refusé"_qs); }, u"Accès suspendu."_qs);
}

// A console that remembers a login token: its calls carry the token and its
// languages, and the server serves them under the session the token names
// and those languages, then gives its state back. A token of no session, a
// forgotten token and a refused account are refused; calls that go before
// any login are served all along.
TEST_F(ServicesServeurEssaiTest, ACallIsServedUnderItsTokensSessionAndTheCallersLanguages) {
  // The "sessions" service must be requested here, since the session manager fetched below comes
  // from it.
  Demarrer(R"({"services": ["sessions"], "notifications": [{"texte": "signal"}]})");
  constexpr TGUID kJeton = TGUID::Parse("{6A0D5C1E-2B7F-4E13-9C48-0F5D2A6B7C81}");
  const IPtr<TGestionSessionsUtilisateurs> sessions = serveur->GestionSessions();
  ASSERT_TRUE(sessions);
  // The session is created directly on the server with kJeton, the same token the console
  // remembers below; that match is what ties the calls to this session.
  const IPtr<ISessionUtilisateur> session = sessions->CreerSessionClientExecutable(
      POV_VELMO, GAI_Client, TypeVersion{1}, u"poste"_qs, false, TGUID(), false, kJeton, TGUID(), nullptr, 0,
      TypeStatutConnexion::AutoriseModif, 0, 5, 0, TypeModeDeLogin::ML_ModeAdministratif, false);
  // The test keeps its own reference to this extension, so it can switch the account's
  // authorisation on and off while the session is alive.
  const IPtr<TSecurisationCompteEssai> compte(Creer<TSecurisationCompteEssai>());
  session->AjouterExtensionPermanente(IGestionSecurisationCompteServeur::IID,
                                      IPtr<IGestionSecurisationCompteServeur>(compte.get()));

  // Kept by the test as well as given to the console's context, so that changing the token here
  // affects the next call without reopening the connection.
  const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
  memoire->SetJeton(kJeton);
  TConsoleEssai& console =
      Console(IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get());
  const IPtr<IEchoSessionEssai> echo = console.Service<IEchoSessionEssai>();
  ASSERT_TRUE(echo);
  // The server's notifications carry the languages part of its annex data,
  // which the console reads with the managers it was sent.
  ASSERT_TRUE(AttendreQue([&] { return !console.abonne->recues.isEmpty(); }));
  EXPECT_EQ(console.abonne->recues, QStringList{u"1:signal"_qs});
  // Logged in: the link is enciphered with the session's secret.
  DefinirSecretCanalObligatoire(console.image.get(), console.Service<IEssaiSecret>()->Ouvrir().toUtf8());

  // What the call carries: the process's languages with their neutral
  // forms, then the thread's own; the serving thread's own languages become
  // that whole list while it serves.
  const TypeLangues languesProcessus = LanguesPrefereesProcessus();
  // Both language settings outlive the test, so they are saved here and put back at the end, or
  // later tests would run with these ones.
  const TypeLangues languesThread = LanguesDuThread();
  DefinirLanguesPrefereesProcessus({0x0407});
  DefinirLanguesPrefereesThread({0x0410});
  const TypeLangues envoyees = LanguesPrefereesThread();
  // If the list sent equalled the thread's own list, the check on servieEn could not tell which of
  // the two the server had used.
  ASSERT_NE(envoyees, LanguesDuThread());
  TGUID servieSous;
  TLanguesEchoEssai servieEn;
  // The two output parameters bring back the session and the languages in force on the server
  // while it served this call.
  EXPECT_EQ(echo->Echo(u"texte"_qs, servieSous, servieEn), u"texte"_qs);
  EXPECT_EQ(servieSous, kJeton);
  EXPECT_EQ(TypeLangues(servieEn.begin(), servieEn.end()), envoyees);
  // Console and server share this thread: both states are back.
  EXPECT_EQ(sessions->GetEtatSessionCourante().IdSession, TGUID());
  // Only the thread's own language is left, not the longer list that was in force during the call.
  EXPECT_EQ(LanguesDuThread(), TypeLangues{0x0410});
  EXPECT_EQ(memoire->GetJeton(), kJeton);

  const QString interdit = u"L'accès est interdit aux utilisateurs non authentifiés."_qs;
  struct Cas {
    const char* nom;
    // Run just before the call. Changes accumulate from one case to the next, which is why the
    // last case puts back the token the second one forgot: the account is then the only cause of
    // refusal.
    std::function<void()> preparer;
    QString attendu;
  };
  const Cas cas[] = {
      {"jeton d'aucune session", [&] { memoire->SetJeton(TGUID::Parse("{00000000-0000-4000-8000-0000000000AA}")); },
       u"Erreur. Session utilisateur invalide"_qs},
      {"jeton oublié : l'appel ne part pas", [&] { memoire->OublierJeton(); }, interdit},
      {"compte refusé",
       [&] {
         memoire->SetJeton(kJeton);
         compte->autorise = false;
       },
       interdit},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    EXPECT_EQ(MessageDe([&] { echo->Echo(u"texte"_qs, servieSous, servieEn); }), c.attendu);
    // A refused call must leave no session current on this thread, just as a served one does.
    EXPECT_EQ(sessions->GetEtatSessionCourante().IdSession, TGUID());
    // Uses the service that needs no login, on the same connection, to show that the refusal
    // concerned one call and did not break the link.
    EXPECT_EQ(console.Service<IEchoEssai>()->Echo(u"avant tout login"_qs), u"avant tout login"_qs);
  }
  // The token is still set from the last case, so authorising the account again is enough for
  // calls to be served, without a new session or connection.
  compte->autorise = true;
  EXPECT_EQ(echo->Echo(u"encore"_qs, servieSous, servieEn), u"encore"_qs);
  EXPECT_EQ(servieSous, kJeton);
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
  DefinirLanguesPrefereesProcessus(languesProcessus);
  DefinirLanguesPrefereesThread(languesThread);
}

TEST(ScenarioServicesEssai, NotificationsCallbacksAndBlockingAreReadStrictly) {
  TScenarioEssai s;
  QString erreur;
  // The second notification gives its members in the reverse order, and 1440 is the highest number
  // of minutes accepted.
  ASSERT_TRUE(LireScenarioEssai(R"({"notifications": [{"texte": "un"}, {"reservee": true, "texte": "deux"}],
                                   "rappel_differe_ms": 0, "blocage": {"raison": "r", "minutes": 1440}})",
                                s, erreur))
      << erreur.toStdString();
  ASSERT_EQ(s.notifications.size(), 2u);
  EXPECT_EQ(s.notifications[0].texte, u"un"_qs);
  EXPECT_FALSE(s.notifications[0].reservee);
  EXPECT_TRUE(s.notifications[1].reservee);
  // Zero is a real value, distinct from the -1 that stands for an absent member.
  EXPECT_EQ(s.rappelDiffereMillisecondes, 0);
  ASSERT_TRUE(s.blocage);
  EXPECT_EQ(s.blocage->minutes, 1440);
  EXPECT_EQ(s.blocage->raison, u"r"_qs);
  // The same structure is read again on purpose: an empty scenario must replace the earlier values
  // with defaults, not leave them in place.
  ASSERT_TRUE(LireScenarioEssai("{}", s, erreur));
  EXPECT_TRUE(s.notifications.empty());
  EXPECT_EQ(s.rappelDiffereMillisecondes, -1);
  EXPECT_FALSE(s.blocage);

  // Each entry has a single defect, so the message identifies the rule that refused it: wrong
  // type, missing, empty, duplicate or unknown member, or a value just outside its range, such as
  // 1441 minutes or a delay of -1.
  const std::pair<QByteArray, const char*> refus[] = {
      {R"({"notifications": {}})", "« notifications » doit être une liste d'objets."},
      {R"({"notifications": ["un"]})", "« notifications » doit être un objet."},
      {R"({"notifications": [{}]})", "« notifications » doit avoir « texte »."},
      {R"({"notifications": [{"texte": ""}]})", "« texte » doit être un texte non vide."},
      {R"({"notifications": [{"texte": "a", "reservee": 1}]})", "« reservee » doit être true ou false."},
      {R"({"notifications": [{"texte": "a", "texte": "b"}]})", "membre « texte » donné deux fois."},
      {R"({"notifications": [{"texte": "a", "cible": 1}]})", "membre inconnu « cible » dans « notifications »."},
      {R"({"rappel_differe_ms": -1})", "« rappel_differe_ms » doit être un entier de 0 à 600000."},
      {R"({"blocage": {"raison": "r"}})", "« blocage » doit avoir « minutes »."},
      {R"({"blocage": {"minutes": 1441, "raison": "r"}})", "« minutes » doit être un entier de 0 à 1440."},
      {R"({"blocage": {"minutes": 1, "raison": "r", "source": 1}})", "membre inconnu « source » dans « blocage »."},
      {R"({"blocage": [1]})", "« blocage » doit être un objet."},
  };
  for (const auto& [texte, raison] : refus) {
    SCOPED_TRACE(texte.toStdString());
    EXPECT_FALSE(LireScenarioEssai(texte, s, erreur));
    // The table holds only the specific reason; the prefix common to these refusals is added here,
    // and the whole text must match.
    EXPECT_EQ(erreur, u"Scénario incorrect : "_qs + QString::fromUtf8(raison));
  }
}

}  // namespace
}  // namespace orvane::test
