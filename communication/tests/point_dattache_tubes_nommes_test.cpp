#include "communication/canaux/point_dattache_tubes_nommes.h"

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/sequenceur_communication.h"
#include "communication/canaux/service_communication.h"
#include "testing/service_communication_essai.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/services_application.h"
#include "platform/dossiers/tubes_nommes.h"
#include "platform/systeme/utilisateur.h"
#include "testing/exceptions_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::Journal;
using test::TAbonneServiceEssai;

const QString kNom = u"\\\\.\\pipe\\Orvane\\Essai\\Declaration"_qs;
const char kDescriptionNom[] = "\\\\\\\\.\\\\pipe\\\\Orvane\\\\Essai\\\\Declaration";

// A service on an end point, with its journal.
struct Cote {
  IPtr<IPointDAttacheCanauxCommunication> pointDAttache;
  IPtr<IServiceCommunication> service;
  IPtr<TAbonneServiceEssai> abonne{Creer<TAbonneServiceEssai>()};

  Cote(IPointDAttacheCanauxCommunication* p, IAttente* attente) : pointDAttache(p) {
    service = CreerServiceCommunication(p, attente, true);
    TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
    service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
  }
  ~Cote() {
    service->SetActif(false);
    TServicesApplication::Enlever(service.get());
  }
  size_t Nombre(const std::string& ligne) const {
    return static_cast<size_t>(std::count(abonne->journal.begin(), abonne->journal.end(), ligne));
  }
};

class TubesNommesTest : public test::ServiceEssai {
 protected:
  TPointDAttacheServeurTubesNommes* Serveur(bool message) {
    return Creer<TPointDAttacheServeurTubesNommes>(
        kNom, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube, message ? kTypeMessageTube : 0,
        255, 65536, 65536, 50, u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs);
  }
  TPointDAttacheClientTubeNomme* Client(bool message) {
    return Creer<TPointDAttacheClientTubeNomme>(kNom, kAccesLectureEcritureTube, message ? kLectureMessageTube : 0);
  }

  test::TRacinesTemporaires racines;
};

class TubesNommesModesTest : public TubesNommesTest, public testing::WithParamInterface<bool> {};

TEST_P(TubesNommesModesTest, ServerAndClientExchangeMessagesWhole) {
  const bool message = GetParam();
  Cote serveur(Serveur(message), attente.get());
  serveur.service->SetActif(true);
  EXPECT_EQ(serveur.pointDAttache->EstEnModeMessage(), message);
  Cote client(Client(message), attente.get());
  client.service->SetActif(true);
  ASSERT_TRUE(AttendreQue([&] { return serveur.abonne->A("ouverture") && client.abonne->A("ouverture"); }));
  EXPECT_EQ(client.abonne->nomCanal.toStdString(),
            std::string("{\"type\":\"namedpipe\",\"role\":\"client\",\"name\":\"") + kDescriptionNom +
                "\",\"handle\":\"0x" + QString::number(client.abonne->canaux[0], 16).toStdString() + "\"}");
  EXPECT_TRUE(serveur.abonne->nomCanal.startsWith(u"{\"type\":\"namedpipe\",\"role\":\"server\""_qs));

  // Larger than a read: it arrives as one message either way.
  QByteArray gros(40000, 'g');
  gros[0] = 'G';
  client.service->DemanderEnvoiDonnees(client.abonne->canaux[0], gros, 1);
  ASSERT_TRUE(AttendreQue([&] { return !serveur.abonne->recus.empty(); }));
  EXPECT_EQ(serveur.abonne->recus, std::vector<QByteArray>{gros});
  QByteArray reponse = "réponse";
  serveur.service->DemanderEnvoiDonnees(serveur.abonne->canaux[0], reponse, 2);
  ASSERT_TRUE(AttendreQue([&] { return !client.abonne->recus.empty(); }));
  EXPECT_EQ(client.abonne->recus, std::vector<QByteArray>{reponse});

  // The client leaves: the server closes that channel, its listening instances stay.
  client.service->SetActif(false);
  ASSERT_TRUE(AttendreQue([&] { return serveur.abonne->A("fermeture"); }));
  EXPECT_TRUE(serveur.service->GetActif());
  // A stop closes the two instances still listening, never reported open.
  serveur.service->SetActif(false);
  EXPECT_EQ(serveur.Nombre("fermeture"), 3u);
  EXPECT_EQ(serveur.Nombre("ouverture"), 1u);
  EXPECT_FALSE(serveur.abonne->ACommencantPar("erreur"));
}

INSTANTIATE_TEST_SUITE_P(Modes, TubesNommesModesTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Message" : "Octets"; });

TEST_F(TubesNommesTest, AClientOfAMissingPipeFailsEachRunOnce) {
  Cote client(Client(false), attente.get());
  const std::string erreur = "erreur - " + TexteErreurSysteme(SErreurConnexionCanal, ENOENT, {}).toStdString();
  for (int run = 1; run <= 2; ++run) {
    client.service->SetActif(true);
    ASSERT_TRUE(AttendreQue([&] { return client.Nombre("arrêt 1") == static_cast<size_t>(run); }));
  }
  // No channel was made: no close; the second opening of a run makes nothing.
  EXPECT_EQ(client.abonne->journal,
            (Journal{"initialisation", erreur, "arrêt 1", "initialisation", erreur, "arrêt 1"}));
}

TEST_F(TubesNommesTest, ASecondServerOnALivePipeFailsItsOpenings) {
  Cote premier(Serveur(false), attente.get());
  premier.service->SetActif(true);
  Cote second(Serveur(false), attente.get());
  second.service->SetActif(true);
  ASSERT_TRUE(AttendreQue([&] { return second.abonne->A("arrêt 1"); }));
  const std::string erreur = "erreur - " + TexteErreurSysteme(SErreurConnexionCanal, EADDRINUSE, {}).toStdString();
  EXPECT_EQ(second.Nombre(erreur), 2u);
  EXPECT_TRUE(premier.service->GetActif());
  // The first one's socket is still there and serves.
  Cote client(Client(false), attente.get());
  client.service->SetActif(true);
  EXPECT_TRUE(AttendreQue([&] { return premier.abonne->A("ouverture"); }));
}

// Listening before the run, on the creating thread: a second end point on
// the live pipe raises with the system's French text; the first one's run
// takes the socket it listens on and serves the client that came before.
TEST_F(TubesNommesTest, AServerThatListensBeforeItsRunServesFromItsStart) {
  const IPtr<TPointDAttacheServeurTubesNommes> point(Serveur(false));
  point->Ecouter();
  const IPtr<TPointDAttacheServeurTubesNommes> second(Serveur(false));
  EXPECT_EQ(test::MessageDe([&] { second->Ecouter(); }), TexteErreurSysteme(SEcouteTubeImpossible, EADDRINUSE, kNom));
  Cote client(Client(false), attente.get());
  client.service->SetActif(true);
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->A("ouverture"); }));
  Cote serveur(point.get(), attente.get());
  serveur.service->SetActif(true);
  EXPECT_TRUE(AttendreQue([&] { return serveur.abonne->A("ouverture"); }));
  EXPECT_FALSE(serveur.abonne->ACommencantPar("erreur"));
}

TEST_F(TubesNommesTest, APeerOutsideTheAllowListIsClosedBeforeAnyByteIsRead) {
  auto* point = Serveur(false);
  point->SetComptesAutorises({plateforme::UtilisateurEffectif() + 4242});
  Cote serveur(point, attente.get());
  serveur.service->SetActif(true);
  const int intrus = plateforme::ConnecterTube(point->Chemin(), false);
  ASSERT_GE(intrus, 0) << errno;
  // The server may have dropped it already: the bytes then never leave.
  const ssize_t envoyes = ::send(intrus, "bonjour", 7, MSG_NOSIGNAL);
  EXPECT_TRUE(envoyes == 7 || errno == EPIPE || errno == ECONNRESET) << errno;
  // The server drops it: the intruder sees its end of stream, the subscribers nothing.
  char octet = 0;
  ssize_t lu = -1;
  ASSERT_TRUE(AttendreQue([&] {
    lu = ::recv(intrus, &octet, 1, MSG_DONTWAIT);
    return lu == 0 || (lu < 0 && errno != EAGAIN);
  }));
  EXPECT_TRUE(lu == 0 || errno == ECONNRESET) << errno;
  ::close(intrus);
  serveur.service->SetActif(false);
  EXPECT_FALSE(serveur.abonne->A("ouverture"));
  EXPECT_FALSE(serveur.abonne->ACommencantPar("réception"));
}

// Who each pipe serves, from the peer's account and its groups: the
// announcement pipe root, the servers' account and the same user; the
// broadcast pipe besides the members of the console's group.
TEST(AdmissionTubes, CompteEtGroupesDuPair) {
  constexpr uint32_t kRoot = 0, kServeurs = 990, kUtilisateur = 1000, kAdministrateur = 1001, kAutre = 1002;
  constexpr uint32_t kGroupeConsole = 980, kGroupeAutre = 100;
  const std::vector<uint32_t> comptes{kRoot, kServeurs, kUtilisateur};
  struct Cas {
    const char* nom;
    uint32_t utilisateur;
    std::vector<uint32_t> groupes;
    bool declaration;
    bool diffusion;
  };
  const std::vector<Cas> cas{
      {"root", kRoot, {0}, true, true},
      {"compte des serveurs", kServeurs, {kServeurs}, true, true},
      {"meme utilisateur", kUtilisateur, {kUtilisateur}, true, true},
      {"membre du groupe de la console", kAdministrateur, {kAdministrateur, kGroupeConsole}, false, true},
      {"groupe principal de la console", kAdministrateur, {kGroupeConsole}, false, true},
      {"autre compte", kAutre, {kAutre, kGroupeAutre}, false, false},
      {"autre compte sans groupe", kAutre, {}, false, false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(PairAdmisTube(c.utilisateur, c.groupes, comptes, {}), c.declaration) << c.nom;
    EXPECT_EQ(PairAdmisTube(c.utilisateur, c.groupes, comptes, {kGroupeConsole}), c.diffusion) << c.nom;
  }
}

// A peer outside the accounts but in an allowed group is served; the same
// peer with no allowed group is closed.
TEST_F(TubesNommesTest, APeerOfAnAllowedGroupIsServed) {
  for (const bool parGroupe : {true, false}) {
    auto* point = Serveur(false);
    point->SetComptesAutorises({plateforme::UtilisateurEffectif() + 4242});
    point->SetGroupesAutorises(
        {parGroupe ? static_cast<uint32_t>(::getegid()) : static_cast<uint32_t>(::getegid()) + 4242});
    Cote serveur(point, attente.get());
    serveur.service->SetActif(true);
    const int pair = plateforme::ConnecterTube(point->Chemin(), false);
    ASSERT_GE(pair, 0) << errno;
    if (parGroupe) {
      EXPECT_TRUE(AttendreQue([&] { return serveur.abonne->A("ouverture"); })) << "par groupe";
    } else {
      char octet = 0;
      ssize_t lu = -1;
      EXPECT_TRUE(AttendreQue([&] {
        lu = ::recv(pair, &octet, 1, MSG_DONTWAIT);
        return lu == 0 || (lu < 0 && errno != EAGAIN);
      }));
      EXPECT_FALSE(serveur.abonne->A("ouverture"));
    }
    ::close(pair);
    serveur.service->SetActif(false);
  }
}

// A listener of another account on the pipe's name: a child process that
// binds the socket, becomes a throwaway account (as root; otherwise the
// client is told that its own account is not allowed) and listens, then
// tells how many bytes its one connection brought before it closed.
TEST_F(TubesNommesTest, AClientTalksOnlyToAServerOfAnAllowedAccount) {
  ASSERT_TRUE(plateforme::PreparerDossierTubes());
  QByteArray chemin;
  ASSERT_TRUE(plateforme::CheminTube(kNom, chemin));
  int pret[2];
  int compte[2];
  ASSERT_EQ(::pipe(pret), 0);
  ASSERT_EQ(::pipe(compte), 0);
  const bool root = ::geteuid() == 0;
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::memcpy(adresse.sun_path, chemin.constData(), static_cast<size_t>(chemin.size()));
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    constexpr uid_t kJetable = 65533;
    const int e = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (e < 0 || ::bind(e, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) ::_exit(2);
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kJetable) != 0 || ::setuid(kJetable) != 0)) ::_exit(3);
    if (::listen(e, 1) != 0 || ::write(pret[1], "p", 1) != 1) ::_exit(4);
    pollfd attente{e, POLLIN, 0};
    if (::poll(&attente, 1, 10000) != 1) ::_exit(5);
    const int c = ::accept(e, nullptr, nullptr);
    char octets[64];
    ssize_t total = 0;
    for (int tour = 0; c >= 0 && tour < 100; ++tour) {
      pollfd lecture{c, POLLIN, 0};
      if (::poll(&lecture, 1, 100) != 1) continue;
      const ssize_t n = ::read(c, octets, sizeof octets);
      if (n <= 0) break;
      total += n;
    }
    const char reponse = static_cast<char>(c < 0 ? -1 : std::min<ssize_t>(total, 100));
    ::_exit(::write(compte[1], &reponse, 1) == 1 ? 0 : 6);
  }
  ::close(pret[1]);
  ::close(compte[1]);
  char octet = 0;
  ASSERT_EQ(::read(pret[0], &octet, 1), 1);

  auto* point = Client(false);
  if (!root) point->SetComptesAutorises({plateforme::UtilisateurEffectif() + 4242});
  Cote client(point, attente.get());
  client.service->SetActif(true);
  ASSERT_TRUE(AttendreQue([&] { return client.abonne->A("arrêt 1"); }));
  const std::string erreur = "erreur - " + TexteErreurSysteme(SErreurConnexionCanal, EACCES, {}).toStdString();
  EXPECT_EQ(client.abonne->journal, (Journal{"initialisation", erreur, "arrêt 1"}));
  char recus = -2;
  EXPECT_EQ(::read(compte[0], &recus, 1), 1);
  EXPECT_EQ(recus, 0);
  int etat = 0;
  ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
  EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
  ::close(pret[0]);
  ::close(compte[0]);
  ::unlink(chemin.constData());
}

// Counts a sequencer's openings and errors, and runs the test's action at each opening.
class TAbonneEcoute : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  TAbonneEcoute() : TObjetInterfacable(true) {}
  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {
    ++ouvertures;
    if (surOuverture) surOuverture();
  }
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal, QByteArray&) override {}
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal canal, const QString&) override {
    if (canal == CanalAucun) ++erreurs;
  }
  int32_t ouvertures = 0;
  int32_t erreurs = 0;
  std::function<void()> surOuverture;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The highest descriptor the process holds.
int PlusHautDescripteur() {
  int plusHaut = 2;
  for (int d = 0; d < 4096; ++d) {
    if (::fcntl(d, F_GETFD) >= 0) plusHaut = d;
  }
  return plusHaut;
}

// A shortage that a pipe listener meets: at most that many instances and,
// when descripteursLibres is not 0, a descriptor limit that leaves it that
// many beyond what its process holds; it stops once it has opened a channel
// for `clients` connections.
struct CasPenurie {
  const char* nom;
  uint32_t instances;
  int descripteursLibres;
  int32_t clients;
};

// The listeners of the cases in a child process, one after the other on the
// test's thread there; after each, its openings, its connection errors and
// whether its socket file was still there when it stopped. Killed after 30 s.
// The limit of descriptors comes last: the sanitizers check a type they meet
// for the first time through a pipe, which the process could not make then.
[[noreturn]] void EcouterDansLEnfant(const std::vector<CasPenurie>& cas, int rapport) {
  ::alarm(30);
  for (const CasPenurie& c : cas) {
    if (c.descripteursLibres > 0) {
      // The free numbers below the highest one held are taken first.
      const int plusHaut = PlusHautDescripteur();
      for (int d = 0; d < plusHaut; ++d) {
        if (::fcntl(d, F_GETFD) < 0 && ::open("/dev/null", O_RDONLY) < 0) ::_exit(3);
      }
      rlimit limite{};
      ::getrlimit(RLIMIT_NOFILE, &limite);
      limite.rlim_cur = static_cast<rlim_t>(plusHaut + 1 + c.descripteursLibres);
      if (::setrlimit(RLIMIT_NOFILE, &limite) != 0) ::_exit(3);
    }
    int32_t resultat[3] = {0, 0, 0};
    {
      auto* point = Creer<TPointDAttacheServeurTubesNommes>(kNom, kOuvertureDuplexTube, 0, c.instances, 0, 0, 0,
                                                            u"D:(A;;GA;;;WD)"_qs);
      const IPtr<IPointDAttacheCanauxCommunication> reference(point);
      auto* abonne = Creer<TAbonneEcoute>();
      const IPtr<IAbonneSequenceurCommunication> abonneReference(abonne);
      TSequenceurCommunication sequenceur(point, abonne, true);
      abonne->surOuverture = [&] {
        if (abonne->ouvertures < c.clients) return;
        struct stat s {};
        resultat[2] = ::stat(point->Chemin().constData(), &s) == 0 ? 1 : 0;
        sequenceur.DemanderArret(true);
      };
      sequenceur.Initialiser();
      sequenceur.Boucler();
      sequenceur.Finaliser();
      resultat[0] = abonne->ouvertures;
      resultat[1] = abonne->erreurs;
    }
    if (::write(rapport, resultat, sizeof resultat) != sizeof resultat) ::_exit(4);
  }
  ::_exit(0);
}

// More clients than the listener can hold at once, for want of instances
// or of descriptors: it refuses to open what it cannot, keeps listening,
// and opens the waiting connections once the first ones have gone; its
// socket file stays.
TEST_F(TubesNommesTest, AListenerShortOfResourcesKeepsListening) {
  const std::vector<CasPenurie> cas = {{"instances", 4, 0, 7}, {"descripteurs", 255, 8, 12}};
  ASSERT_TRUE(plateforme::PreparerDossierTubes());
  QByteArray chemin;
  ASSERT_TRUE(plateforme::CheminTube(kNom, chemin));
  int rapport[2];
  ASSERT_EQ(::pipe(rapport), 0);
  const pid_t enfant = ::fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    ::close(rapport[0]);
    EcouterDansLEnfant(cas, rapport[1]);
  }
  ::close(rapport[1]);
  for (const CasPenurie& c : cas) {
    SCOPED_TRACE(c.nom);
    // Every client connects (the listener's queue holds those it has not
    // opened yet), then all of them go.
    std::vector<int> connexions;
    for (int essai = 0; essai < 2000 && static_cast<int32_t>(connexions.size()) < c.clients; ++essai) {
      const int connexion = plateforme::ConnecterTube(chemin, false);
      if (connexion >= 0) {
        connexions.push_back(connexion);
      } else {
        ::usleep(5000);
      }
    }
    EXPECT_EQ(static_cast<int32_t>(connexions.size()), c.clients);
    ::usleep(300000);
    for (const int connexion : connexions) ::close(connexion);
    int32_t resultat[3] = {-1, -1, -1};
    EXPECT_EQ(::read(rapport[0], resultat, sizeof resultat), static_cast<ssize_t>(sizeof resultat));
    EXPECT_EQ(resultat[0], c.clients);
    // The shortage was met, and told.
    EXPECT_GE(resultat[1], 1);
    EXPECT_EQ(resultat[2], 1);
  }
  ::close(rapport[0]);
  int etat = 0;
  ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
  EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << etat;
}

TEST_F(TubesNommesTest, TheSecurityDescriptorGivesTheSocketFileItsRights) {
  struct Cas {
    QString sddl;
    mode_t mode;
  };
  for (const Cas& cas : {Cas{u"D:(D;;GA;;;NU)(A;;GA;;;WD)"_qs, 0770}, Cas{QString(), 0600}}) {
    SCOPED_TRACE(cas.sddl.toStdString());
    auto* point = Creer<TPointDAttacheServeurTubesNommes>(kNom, kOuvertureDuplexTube, 0, 4, 0, 0, 0, cas.sddl);
    Cote serveur(point, attente.get());
    serveur.service->SetActif(true);
    struct stat s {};
    ASSERT_EQ(::stat(point->Chemin().constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, cas.mode);
  }
  EXPECT_THROW(Creer<TPointDAttacheServeurTubesNommes>(kNom, 0, 0, 1, 0, 0, 0, u"D:(Z;;GA;;;WD)"_qs), Exception);
}

}  // namespace
}  // namespace orvane
