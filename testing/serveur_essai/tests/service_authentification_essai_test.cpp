// The test server's service "authentification" reached as a console
// reaches it (TConsoleEssai), with the console's computations (LoguerEssai):
// logins with credentials and without, the token of a login checked on the
// calls that follow, the logout, the first super-administrator, the
// server's identity and functions, and a journal of calls that holds no
// secret; the silent login and the journal also against the program.
#include "application/identite/document_information.h"
#include "application/identite/information_application_programme.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreur_symetrique.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "sessions/authentification_client.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/exceptions_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/login_essai.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/service_authentification_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::test {
namespace {

const QString kMotDePasseAuthentification = u"Secret-1"_qs;

QByteArray Aleatoires(int taille) {
  QByteArray octets(taille, '\0');
  for (char& c : octets) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return octets;
}

// Three users: one who logs in, one without the right, one refused.
QByteArray Utilisateurs() {
  return "[" + UtilisateurJsonEssai(u"admin"_qs, kMotDePasseAuthentification, 1) + "," +
         UtilisateurJsonEssai(u"lecteur"_qs, kMotDePasseAuthentification, 2, u"autre sel"_qs,
                              R"(,"non_autorise":true)") +
         "," +
         UtilisateurJsonEssai(u"ferme"_qs, kMotDePasseAuthentification, 3, u""_qs, R"(,"refus":"Compte fermé.")") + "]";
}

class ServiceAuthentificationEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }
  void TearDown() override {
    consoles.clear();
    serveur.reset();
  }

  // The server on a free TCP port, with the service, the scenario's
  // "authentification" members given and its calls written in the folder.
  void Demarrer(const QByteArray& authentification, IPtr<IChiffreur> cle = {}, const QByteArray& autres = {}) {
    TOptionsServeurEssai options;
    options.port = 0;
    options.chiffreurLoginSilencieux = std::move(cle);
    QString erreur;
    const QByteArray scenario = R"({"services": ["authentification", "sessions"], "fichier_appels": ")" +
                                QFile::encodeName(FichierAppels()) + R"(", "authentification": )" + authentification +
                                autres + "}";
    ASSERT_TRUE(LireScenarioEssai(scenario, options.scenario, erreur)) << erreur.toStdString();
    serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    serveur->CreerInterlocuteur();
    ASSERT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
  }
  // A console whose calls carry the token memory's token.
  TConsoleEssai& Console() {
    consoles.push_back(std::make_unique<TConsoleEssai>(attente.get()));
    EXPECT_TRUE(consoles.back()->Ouvrir(
        u"127.0.0.1:%1"_qs.arg(serveur->Port()),
        IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get()));
    return *consoles.back();
  }
  TServiceAuthentificationEssai& Service() {
    return *AuthentificationEssai(*serveur->Interlocuteur()->GetListeProxies());
  }
  QString FichierAppels() const { return racines.Racine() + u"/appels.jsonl"_qs; }
  QByteArray Journal() const {
    QFile f(FichierAppels());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  TRacinesTemporaires racines;
  IPtr<TMemorisationJetonLogin> memoire{Creer<TMemorisationJetonLogin>()};
  std::unique_ptr<TServeurEssai> serveur;
  std::vector<std::unique_ptr<TConsoleEssai>> consoles;
};

// The outcome of a login with credentials: the user's number, or the
// exception's class and text.
QString IssueAuthentification(const std::function<TLoginEssai()>& login) {
  QString issue;
  const QString erreur = ClasseEtMessageDe([&] { issue = QString::number(login().identifiant); });
  return issue.isEmpty() ? erreur : issue;
}

TEST_F(ServiceAuthentificationEssaiTest, ALoginWithCredentialsSucceedsOnlyForTheRightPasswordAndAnAllowedUser) {
  Demarrer(R"({"utilisateurs_fictifs": 20, "utilisateurs": )" + Utilisateurs() + "}");
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  ASSERT_TRUE(service);
  struct Cas {
    const char* nom;
    QString login;
    QString motDePasse;
    QString issue;
  };
  const QString echec = u"ESAEchecAuthentification: Identifiant ou mot de passe incorrect"_qs;
  const Cas cas[] = {
      {"le bon mot de passe", u"admin"_qs, kMotDePasseAuthentification, u"1"_qs},
      {"le login, casse et accents ignorés", u"ÀDMIN"_qs, kMotDePasseAuthentification, u"1"_qs},
      {"un mauvais mot de passe", u"admin"_qs, u"secret-1"_qs, echec},
      {"un mot de passe vide", u"admin"_qs, QString(), echec},
      {"un login inconnu", u"personne"_qs, kMotDePasseAuthentification, echec},
      {"un utilisateur fictif", u"fictif3"_qs, kMotDePasseAuthentification, echec},
      {"un utilisateur sans le droit", u"lecteur"_qs, kMotDePasseAuthentification,
       u"ESANonAutorise: Vos droits sont insuffisants."_qs},
      {"un login refusé", u"ferme"_qs, kMotDePasseAuthentification, u"ESAEchecAuthentification: Compte fermé."_qs},
      {"un mauvais mot de passe d'un utilisateur refusé", u"ferme"_qs, u"x"_qs, echec},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(IssueAuthentification([&] { return LoguerEssai(*service, console.image.get(), c.login, c.motDePasse); }),
              c.issue);
  }
  EXPECT_EQ(Service().NombreSessions(), 1u);
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
}

// The login's opaque data serve one step each, in order.
TEST_F(ServiceAuthentificationEssaiTest, OpaqueDataServeOneStepOnly) {
  Demarrer(R"({"utilisateurs": )" + Utilisateurs() + "}");
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  TypeOctetsAuthentification donnees = service->InitialiserLogin();
  const TypeOctetsAuthentification premieres = donnees;
  service->IdentifierUtilisateur(donnees, {1, 2, 3});
  EXPECT_NE(donnees, premieres);
  TypeOctetsAuthentification rejouees = premieres;
  AttendreErreur<ESAEchecAuthentification>(
      [&] {
        service->IdentifierUtilisateur(rejouees, {1, 2, 3});
      },
      u"Identifiant ou mot de passe incorrect"_qs);
  TGUID jeton;
  QString refus;
  EXPECT_FALSE(service->SeLoguer(donnees, jeton, refus));
  EXPECT_EQ(jeton, TGUID());
  EXPECT_EQ(refus, u"Identifiant ou mot de passe incorrect"_qs);
  EXPECT_EQ(Service().NombreSessions(), 0u);
}

// What the scenario makes of the server as a whole, each on a server of its own.
TEST_F(ServiceAuthentificationEssaiTest, ASuspendedOrUnauthenticServerIsToldApart) {
  struct Cas {
    const char* nom;
    QByteArray membres;
    QString issue;
  };
  const Cas cas[] = {
      {"logins suspendus", R"("login_suspendu": true)",
       u"Exception: Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard."_qs},
      {"serveur non authentique", R"("non_authentique": true)",
       u"Exception: Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TearDown();
    Demarrer("{" + c.membres + R"(, "utilisateurs": )" + Utilisateurs() + "}");
    TConsoleEssai& console = Console();
    EXPECT_EQ(IssueAuthentification([&] {
                return LoguerEssai(*console.Service<IServiceASAuthentification>(), console.image.get(), u"admin"_qs,
                                   kMotDePasseAuthentification);
              }),
              c.issue);
    EXPECT_EQ(Service().NombreSessions(), 0u);
  }
}

// The token of a login names a session of the server's manager: the calls
// that carry it are served under it; the logout closes it and drops the
// channel's secret; a new login of the same console replaces its session.
TEST_F(ServiceAuthentificationEssaiTest, TheTokenIsCheckedOnLaterCallsUntilTheLogout) {
  Demarrer(R"({"utilisateurs": )" + Utilisateurs() + "}");
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  const IPtr<IEchoSessionEssai> echo = console.Service<IEchoSessionEssai>();
  ASSERT_TRUE(echo);
  const TLoginEssai login = LoguerEssai(*service, console.image.get(), u"admin"_qs, kMotDePasseAuthentification);
  ASSERT_FALSE(login.jeton.IsNull());
  memoire->SetJeton(login.jeton);
  TGUID servieSous;
  TLanguesEchoEssai langues;
  EXPECT_EQ(echo->Echo(u"après le login"_qs, servieSous, langues), u"après le login"_qs);
  EXPECT_EQ(servieSous, login.jeton);
  const IPtr<ISessionUtilisateur> session = serveur->GestionSessions()->GetSession(login.jeton);
  ASSERT_TRUE(session);

  memoire->SetJeton(TGUID::Parse("{00000000-0000-4000-8000-0000000000AA}"));
  EXPECT_EQ(MessageDe([&] { echo->Echo(u"x"_qs, servieSous, langues); }), u"Erreur. Session utilisateur invalide"_qs);

  // A second login of the console: a new token, the first one's session closed.
  const TLoginEssai second = LoguerEssai(*service, console.image.get(), u"admin"_qs, kMotDePasseAuthentification);
  EXPECT_NE(second.jeton, login.jeton);
  memoire->SetJeton(login.jeton);
  EXPECT_EQ(MessageDe([&] { echo->Echo(u"x"_qs, servieSous, langues); }), u"Erreur. Session utilisateur invalide"_qs);
  memoire->SetJeton(second.jeton);
  EXPECT_EQ(echo->Echo(u"y"_qs, servieSous, langues), u"y"_qs);
  EXPECT_EQ(servieSous, second.jeton);

  // The logout goes one way; the server closes the session.
  console.Service<IServiceASAuthentificationAsync>()->SeDeloguer();
  ASSERT_TRUE(AttendreQue([&] { return Service().NombreSessions() == 0; }));
  EXPECT_FALSE(serveur->GestionSessions()->GetSession(second.jeton));
  EffacerSecretCanalObligatoire(console.image.get());
  // Calls before any login go on.
  EXPECT_EQ(console.Service<IEchoEssai>()->Echo(u"toujours"_qs), u"toujours"_qs);
  EXPECT_EQ(service->BaseUtilisateursPrete(), TypeEtatBaseUtilisateurPrete::EBUP_Prete);
  EXPECT_TRUE(serveur->Erreurs().isEmpty()) << serveur->Erreurs().join(u"\n"_qs).toStdString();
}

// A key of its own that says whether it deciphered: a wrong key yields
// well-formed bytes about once in 256 tries (the answer carries no check of
// its own), and such a try tells nothing about the server.
class TAutreCleEssai : public TChiffreur {
 public:
  QByteArray Chiffrer(const void* donnees, uint32_t longueur) override { return cle->Chiffrer(donnees, longueur); }
  bool PeutDechiffrer() override { return true; }
  bool TenterDechiffrer(const void* donnees, uint32_t longueur, QByteArray& resultat) override {
    dechiffre = cle->TenterDechiffrer(donnees, longueur, resultat);
    return dechiffre;
  }
  IPtr<IChiffreur> cle = CreerChiffreurAES(Aleatoires(16));
  bool dechiffre = false;
};

// The silent login under a key of the test's own; the server answers it
// only with a key, and to a hosted caller when the scenario says so.
TEST_F(ServiceAuthentificationEssaiTest, TheSilentLoginAsScripted) {
  const QByteArray octets = Aleatoires(16);
  const IPtr<IChiffreur> cle = CreerChiffreurAES(octets);
  struct Cas {
    const char* nom;
    QByteArray silencieux;
    bool avecCle;
    bool heberge;
    IChiffreur* cleClient;
    QString issue;
  };
  const Cas cas[] = {
      {"connecté", R"({"identifiant": 7})", true, false, cle.get(), u"7"_qs},
      {"sans clé au serveur", R"({"identifiant": 7})", false, false, cle.get(), u"identification"_qs},
      {"hébergé seulement, appelant non hébergé", R"({"identifiant": 7, "heberge": true})", true, false, cle.get(),
       u"identification"_qs},
      {"hébergé seulement, appelant hébergé", R"({"identifiant": 7, "heberge": true})", true, true, cle.get(), u"7"_qs},
      {"refusé", R"({"identifiant": 7, "refus": "Pas maintenant."})", true, false, cle.get(),
       u"ESAEchecAuthentification: Pas maintenant."_qs},
      {"une autre clé", R"({"identifiant": 7})", true, false, nullptr,
       u"Exception: Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Without a client key of its own, a fresh wrong key per try; a try
    // whose wrong key deciphered is made again (at most three times).
    for (int essai = 0; essai < 3; ++essai) {
      IPtr<TAutreCleEssai> autreCle(Creer<TAutreCleEssai>());
      IChiffreur* cleClient = c.cleClient ? c.cleClient : static_cast<IChiffreur*>(autreCle.get());
      TearDown();
      Demarrer(R"({"silencieux": )" + c.silencieux + "}", c.avecCle ? cle : IPtr<IChiffreur>());
      TConsoleEssai& console = Console();
      TLoginEssai login;
      bool connecte = false;
      const QString erreur = ClasseEtMessageDe([&] {
        connecte = LoguerSilencieusementEssai(*console.Service<IServiceASAuthentification>(), *cleClient,
                                              console.image.get(), c.heberge, login);
      });
      if (!c.cleClient && autreCle->dechiffre) continue;
      const QString issue = connecte                             ? QString::number(login.identifiant)
                            : erreur == u"(aucune exception)"_qs ? u"identification"_qs
                                                                 : erreur;
      EXPECT_EQ(issue, c.issue);
      EXPECT_EQ(Service().NombreSessions(), connecte ? 1u : 0u);
      break;
    }
  }
  // Non-authentic: the answer reads under the right key but is no answer.
  TearDown();
  Demarrer(R"({"silencieux": {"identifiant": 7}, "non_authentique": true})", cle);
  TConsoleEssai& console = Console();
  TLoginEssai login;
  EXPECT_EQ(MessageDe([&] {
              LoguerSilencieusementEssai(*console.Service<IServiceASAuthentification>(), *cle, console.image.get(),
                                         false, login);
            }),
            u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur."_qs);
}

// A base without super-administrator: the login says so, the creation is
// refused as scripted then done, after which the new user logs in and the
// base has one.
TEST_F(ServiceAuthentificationEssaiTest, TheFirstSuperAdministratorIsCreatedOnce) {
  Demarrer(R"({"utilisateurs": )" + Utilisateurs() +
           R"(, "super_administrateur_a_creer": true, "refus_creation": ["Mot de passe trop simple."],
               "taille_min_mot_de_passe": 8, "options_mot_de_passe": 3, "base_utilisateurs": "en_attente",
               "special_hebergement": "orvane"})");
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  const IPtr<IServiceASGestionUtilisateurs> utilisateurs = console.Service<IServiceASGestionUtilisateurs>();
  ASSERT_TRUE(utilisateurs);
  EXPECT_EQ(service->BaseUtilisateursPrete(), TypeEtatBaseUtilisateurPrete::EBUP_EnAttente);
  EXPECT_EQ(service->GetModeDeverrouillageSpecialHebergement(), TypeModeDeverrouillageSpecialHebergement::MDSH_Orvane);
  const TLoginEssai login = LoguerEssai(*service, console.image.get(), u"admin"_qs, kMotDePasseAuthentification);
  EXPECT_TRUE(login.creationSuperAdministrateur);
  memoire->SetJeton(login.jeton);

  int32_t tailleMin = 0;
  TypeOptionsGenerationMotDePasse options;
  utilisateurs->RecupererOptionsGenerationMotDePasse(tailleMin, options);
  EXPECT_EQ(tailleMin, 8);
  EXPECT_EQ(options, (TypeOptionsGenerationMotDePasse{TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre,
                                                      TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre}));
  const auto creer = [&] {
    utilisateurs->CreerPremierSuperAdministrateur(u"Chef"_qs, u"Anne"_qs, TypeLoginChiffre::Create(u"chef"_qs),
                                                  TypeMotDePasseChiffre::Create(u"Chef-2024"_qs));
  };
  EXPECT_EQ(MessageDe(creer), u"Mot de passe trop simple."_qs);
  EXPECT_EQ(MessageDe(creer), u"(aucune exception)"_qs);
  AttendreErreur<ESANonAutorise>(creer, u"Vos droits sont insuffisants."_qs, "une seconde création");

  const TLoginEssai chef = LoguerEssai(*service, console.image.get(), u"Chef"_qs, u"Chef-2024"_qs);
  EXPECT_FALSE(chef.creationSuperAdministrateur);
  EXPECT_GT(chef.identifiant, 3u);
  EXPECT_EQ(
      IssueAuthentification([&] { return LoguerEssai(*service, console.image.get(), u"chef"_qs, u"chef-2024"_qs); }),
      u"ESAEchecAuthentification: Identifiant ou mot de passe incorrect"_qs);
}

// The last call of that method that the service received.
QJsonObject DernierAppel(const TServiceAuthentificationEssai& service, const QString& methode) {
  const std::vector<QJsonObject>& appels = service.Appels();
  for (auto it = appels.rbegin(); it != appels.rend(); ++it)
    if ((*it)[u"methode"_qs].toString() == methode) return *it;
  return {};
}

// A failed authentication is refused as ever, later: the first delay after
// a login's first failure, twice as long after each further one in a row,
// back to the first after its success; another login, and the unknown
// ones, count their own failures; another console is served while one waits.
TEST_F(ServiceAuthentificationEssaiTest, AFailedAuthenticationWaitsLongerAtEachFailureOfTheLoginInARow) {
  Demarrer(R"({"retard_echec_ms": 100, "utilisateurs": )" + Utilisateurs() + "}");
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  const IPtr<IEchoEssai> echoAutre = Console().Service<IEchoEssai>();
  ASSERT_TRUE(echoAutre);
  struct Essai {
    const char* nom;
    QString login;
    QString motDePasse;
    int64_t retard;
  };
  const Essai essais[] = {
      {"premier échec", u"admin"_qs, u"Faux-1"_qs, 100},
      {"deuxième échec de suite", u"admin"_qs, u"Faux-2"_qs, 200},
      {"un autre login", u"ferme"_qs, u"Faux-1"_qs, 100},
      {"un login inconnu", u"personne"_qs, u"Faux-1"_qs, 100},
      {"troisième échec de suite", u"admin"_qs, u"Faux-3"_qs, 400},
      {"réussite", u"admin"_qs, kMotDePasseAuthentification, 0},
      {"échec après la réussite", u"admin"_qs, u"Faux-4"_qs, 100},
  };
  for (const Essai& e : essais) {
    SCOPED_TRACE(e.nom);
    QElapsedTimer chrono;
    chrono.start();
    // Within the longest wait, the other console's echo comes back at once.
    int64_t echoServi = -1;
    QTimer pendant;
    pendant.setSingleShot(true);
    QObject::connect(&pendant, &QTimer::timeout, [&] {
      if (echoAutre->Echo(u"pendant"_qs) == u"pendant"_qs) echoServi = chrono.elapsed();
    });
    if (e.retard == 400) pendant.start(20);
    const QString issue =
        IssueAuthentification([&] { return LoguerEssai(*service, console.image.get(), e.login, e.motDePasse); });
    const int64_t duree = chrono.elapsed();
    EXPECT_EQ(issue, e.retard > 0 ? u"ESAEchecAuthentification: Identifiant ou mot de passe incorrect"_qs : u"1"_qs);
    EXPECT_GE(duree, e.retard);
    EXPECT_LT(duree, e.retard + 5000);
    const QJsonObject appel = DernierAppel(Service(), u"AuthentifierUtilisateur"_qs);
    EXPECT_EQ(appel[u"resultat"_qs].toString(), e.retard > 0 ? u"echec"_qs : u"authentifie"_qs);
    EXPECT_EQ(appel[u"retard_ms"_qs].toInteger(), e.retard);
    if (e.retard == 400) {
      EXPECT_GE(echoServi, 20);
      EXPECT_LT(echoServi, 300);
    }
  }
  // The delay grows no further than kDoublementsRetardEchecEssai doublings.
  TearDown();
  Demarrer(R"({"retard_echec_ms": 1, "utilisateurs": )" + Utilisateurs() + "}");
  TConsoleEssai& autre = Console();
  std::vector<int64_t> retards;
  for (int i = 0; i < 7; ++i) {
    MessageDe(
        [&] { LoguerEssai(*autre.Service<IServiceASAuthentification>(), autre.image.get(), u"admin"_qs, u"x"_qs); });
    retards.push_back(DernierAppel(Service(), u"AuthentifierUtilisateur"_qs)[u"retard_ms"_qs].toInteger());
  }
  EXPECT_EQ(retards, (std::vector<int64_t>{1, 2, 4, 8, 16, 16, 16}));
}

// The server's interlocutor as the console sees it: a main interlocutor
// serving data, with the console's application and version unless the
// scenario says otherwise.
TEST_F(ServiceAuthentificationEssaiTest, TheServersIdentityAndFunctions) {
  const TypeVersion versionConsole = TypeVersion(InfosVersionExecutable(), 3);
  struct Cas {
    QByteArray identite;
    int32_t comparaison;
    TypePaysDistribution pays;
    TypeGenreApplicationOrvane genre = GAI_ServeurDonnees;
  };
  const Cas cas[] = {
      {"{}", 0, FRANCE},
      {R"({"version": "ancienne"})", -1, FRANCE},
      {R"({"version": "recente"})", 1, FRANCE},
      {R"({"pays": "ITALIE"})", 0, ITALIE},
      {R"({"genre": "GAI_Relais"})", 0, FRANCE, GAI_Relais},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.identite.toStdString());
    TearDown();
    Demarrer("{}", {}, R"(, "identite": )" + c.identite);
    TConsoleEssai& console = Console();
    // A data server's main interlocutor that gives the server's identity.
    EXPECT_EQ(console.image->GetFonctions(), 0x302);
    const IPtr<IInformationApplication> pair = LireIdentitePair(console.image->GetDocumentAttache());
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Produit(), POV_VELMO);
    EXPECT_EQ(pair->Genre(), c.genre);
    EXPECT_EQ(pair->Pays(), c.pays);
    EXPECT_EQ(TypeVersion::Comparer(TypeVersion(pair->Version(), 3), versionConsole), c.comparaison);
  }
}

// The interlocutor of the user base: seen by the console beside the main
// one, its services fetched, then lost as scripted.
TEST_F(ServiceAuthentificationEssaiTest, TheUserBaseInterlocutorIsSeenThenLost) {
  Demarrer(R"({"interlocuteur_base_utilisateurs": true, "perte_base_utilisateurs_ms": 1500})");
  TConsoleEssai& console = Console();
  const auto deFonctions = [&](int32_t fonctions) {
    for (const IPtr<IInterlocuteur>& i : console.client.Interlocuteur()->GetInterlocuteursConnectes())
      if (i->GetFonctions() == fonctions) return i;
    return IPtr<IInterlocuteur>();
  };
  ASSERT_TRUE(AttendreQue([&] { return deFonctions(8) != nullptr; }));
  EXPECT_TRUE(deFonctions(0x302));
  const IPtr<IInterlocuteur> base = deFonctions(8);
  base->InitialiserServices(nullptr);
  EXPECT_TRUE(base->GetServicesPrets());
  ASSERT_TRUE(AttendreQue([&] { return deFonctions(8) == nullptr; }));
  EXPECT_TRUE(deFonctions(0x302));
  EXPECT_EQ(console.Service<IEchoEssai>()->Echo(u"encore là"_qs), u"encore là"_qs);
}

// Each call is one line of the journal, its method and outcome: no
// password, fingerprint or token of the logins it saw.
TEST_F(ServiceAuthentificationEssaiTest, TheJournalOfCallsHoldsNoSecret) {
  const IPtr<IChiffreur> cle = CreerChiffreurAES(Aleatoires(16));
  Demarrer(R"({"silencieux": {"identifiant": 1}, "utilisateurs": )" + Utilisateurs() + "}", cle);
  TConsoleEssai& console = Console();
  const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
  TLoginEssai silencieux;
  ASSERT_TRUE(LoguerSilencieusementEssai(*service, *cle, console.image.get(), false, silencieux));
  const TLoginEssai login = LoguerEssai(*service, console.image.get(), u"admin"_qs, kMotDePasseAuthentification);
  EXPECT_FALSE(MessageDe([&] { LoguerEssai(*service, console.image.get(), u"admin"_qs, u"Faux-2"_qs); }).isEmpty());
  service->BaseUtilisateursPrete();
  console.Service<IServiceASAuthentificationAsync>()->SeDeloguer();
  ASSERT_TRUE(AttendreQue([&] { return Service().NombreSessions() == 0; }));

  const QByteArray journal = Journal();
  QStringList lignes;
  for (const QByteArray& ligne : journal.split('\n')) {
    if (ligne.isEmpty()) continue;
    const QJsonObject appel = QJsonDocument::fromJson(ligne).object();
    lignes << appel[u"methode"_qs].toString() + u':' + appel[u"resultat"_qs].toString();
  }
  EXPECT_EQ(lignes,
            QStringList(
                {u"AuthentificationNecessaire:silencieux"_qs, u"SeLoguer:connecte"_qs, u"InitialiserLogin:ouvert"_qs,
                 u"IdentifierUtilisateur:identifie"_qs, u"AuthentifierUtilisateur:authentifie"_qs,
                 u"SeLoguer:connecte"_qs, u"InitialiserLogin:ouvert"_qs, u"IdentifierUtilisateur:identifie"_qs,
                 u"AuthentifierUtilisateur:echec"_qs, u"BaseUtilisateursPrete:prete"_qs, u"SeDeloguer:deconnecte"_qs}));
  EXPECT_EQ(Service().Appels().size(), static_cast<size_t>(lignes.size()));
  const QString empreinte = EmpreinteMotDePasse(u"sel"_qs, kMotDePasseAuthentification, TCompareOptions());
  for (const QString& secret : {kMotDePasseAuthentification, u"Faux-2"_qs, empreinte, empreinte.toLower(),
                                login.jeton.ToString(), silencieux.jeton.ToString()}) {
    SCOPED_TRACE(secret.toStdString());
    EXPECT_FALSE(journal.toLower().contains(secret.toLower().toUtf8()));
  }
}

// The program as a test starts it: the silent login under the machine's
// key file that it reads with --declarer, then the journal of the calls.
class ServiceAuthentificationProgrammeTest : public ServiceEssai,
                                             public testing::WithParamInterface<TypeLancementServeurEssai> {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }
  TRacinesTemporaires racines;
};

TEST_P(ServiceAuthentificationProgrammeTest, TheSilentLoginUnderTheMachinesKeyFile) {
  const QByteArray octets = Aleatoires(16);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(CheminCleLoginSilencieux()).path()));
  {
    QFile f(CheminCleLoginSilencieux());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    f.write(octets);
  }
  TServeurEssaiPourTest serveur(GetParam(), attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(serveur.Demarrer(
      R"({"services": ["authentification"], "fichier_appels": "appels.jsonl",
                                   "authentification": {"silencieux": {"identifiant": 4}}})",
      erreur,
      {u"--declarer"_qs, u"--tube"_qs, u"essai_authentification"_qs, u"--donnees-machine"_qs,
       racines.SousDossier(u"machine"_qs), u"--execution-machine"_qs, racines.SousDossier(u"execution-machine"_qs)}))
      << erreur.toStdString();
  {
    TConsoleEssai console(attente.get());
    const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
    ASSERT_TRUE(console.Ouvrir(
        serveur.Socket(),
        IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get()));
    const IPtr<IServiceASAuthentification> service = console.Service<IServiceASAuthentification>();
    ASSERT_TRUE(service);
    TLoginEssai login;
    ASSERT_TRUE(LoguerSilencieusementEssai(*service, *CreerChiffreurAES(octets), console.image.get(), false, login));
    EXPECT_EQ(login.identifiant, 4u);
    EXPECT_FALSE(login.jeton.IsNull());
  }
  EXPECT_TRUE(serveur.Arreter());
  QFile journal(serveur.Chemin(u"appels.jsonl"_qs));
  ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
  EXPECT_EQ(journal.readAll(),
            QByteArray(R"({"cas_heberge":false,"methode":"AuthentificationNecessaire","resultat":"silencieux"})"
                       "\n"
                       R"({"methode":"SeLoguer","resultat":"connecte","utilisateur":4})"
                       "\n"));
}

// Without "retard_echec_ms", the program answers a failed authentication
// kRetardEchecProgrammeEssai later, a test's process at once.
TEST_P(ServiceAuthentificationProgrammeTest, AFailedLoginWaitsByDefaultInTheProgramOnly) {
  TServeurEssaiPourTest serveur(GetParam(), attente.get(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QString erreur;
  ASSERT_TRUE(serveur.Demarrer(R"({"services": ["authentification"], "fichier_appels": "appels.jsonl",
                                   "authentification": {"utilisateurs": [)" +
                                   UtilisateurJsonEssai(u"admin"_qs, kMotDePasseAuthentification, 1) + "]}}",
                               erreur))
      << erreur.toStdString();
  const bool programme = GetParam() == TypeLancementServeurEssai::Programme;
  {
    TConsoleEssai console(attente.get());
    const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
    ASSERT_TRUE(console.Ouvrir(
        serveur.Socket(),
        IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get()));
    QElapsedTimer chrono;
    chrono.start();
    EXPECT_EQ(MessageDe([&] {
                LoguerEssai(*console.Service<IServiceASAuthentification>(), console.image.get(), u"admin"_qs,
                            u"Faux"_qs);
              }),
              u"Identifiant ou mot de passe incorrect"_qs);
    if (programme) {
      EXPECT_GE(chrono.elapsed(), kRetardEchecProgrammeEssai);
    }
  }
  EXPECT_TRUE(serveur.Arreter());
  QFile journal(serveur.Chemin(u"appels.jsonl"_qs));
  ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
  const QByteArray attendu = programme ? R"({"methode":"AuthentifierUtilisateur","resultat":"echec","retard_ms":500})"
                                       : R"({"methode":"AuthentifierUtilisateur","resultat":"echec"})";
  EXPECT_TRUE(journal.readAll().contains(attendu + '\n'));
}

INSTANTIATE_TEST_SUITE_P(Lancements, ServiceAuthentificationProgrammeTest, testing::ValuesIn(kLancementsServeurEssai),
                         [](const testing::TestParamInfo<TypeLancementServeurEssai>& info) {
                           return NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane::test
