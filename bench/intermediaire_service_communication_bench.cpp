// The envelopes of the client-server link. First, one message of 32 B,
// 1 KiB or 64 KiB wrapped by an intermediary (enciphered under the link's
// fixed key, or under a connection key) and read back by another, beside the
// same bytes enciphered and deciphered by hand-written EVP code that sets
// its key once (the anchor). Then 10^4 messages of 32 B sent by
// a client interlocutor and echoed by a server interlocutor, both on this
// main thread, over a Unix-domain socket (each crosses two intermediaries,
// two communication services and their threads), beside a plain ping-pong
// of frames of the same size over a socketpair with an echoing thread.
// Last, the echo call of the test server (testing/serveur_essai) through its
// generated proxy, in this process or as its program started for the run,
// beside a raw ping-pong of the same size between two threads or two
// processes, and beside the same ping-pong of enciphered traffic (each side
// enciphering what it writes and deciphering what it reads with EVP code, as
// the envelopes must); and the program's echo over loopback TCP alone.
// Without the program those runs are skipped with a message. The paired
// round trips run on one processor or on two, the program and the echoing
// thread or process with them.
#include "bench/application.h"
#include "bench/paire.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "testing/connecteur_service_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orvane::bench {
namespace {

constexpr TCanal kCanal = 3;
constexpr TGUID kSource = TGUID::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
constexpr TGUID kCible = TGUID::Parse("{F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F}");
const QString kNomTube = u"\\\\.\\pipe\\Orvane\\Banc\\Interlocuteurs"_qs;

// Every thread of this process on nombre processors, the one the caller
// runs on and the next ones allowed, while the object lives; threads,
// children and programs started meanwhile inherit it. A round trip hands its
// bytes from one thread or process to another: on several processors each
// hand-off may have to wake an idle one, which costs from a few to tens of
// microseconds at random (on a virtual machine above all), to the raw
// ping-pong as to the call. On one processor both pay only their switches
// and their work: the anchor is at its fastest and steadiest there; on two,
// each side may run while the other works, as a server and a console do.
class TSurProcesseurs {
 public:
  explicit TSurProcesseurs(int nombre = 1) {
    CPU_ZERO(&avant_);
    const int processeur = ::sched_getcpu();
    if (::sched_getaffinity(0, sizeof(avant_), &avant_) != 0 || processeur < 0 || !CPU_ISSET(processeur, &avant_))
      return;
    cpu_set_t choisis;
    CPU_ZERO(&choisis);
    CPU_SET(processeur, &choisis);
    for (int i = 1; i < CPU_SETSIZE && CPU_COUNT(&choisis) < nombre; ++i) {
      const int autre = (processeur + i) % CPU_SETSIZE;
      if (CPU_ISSET(autre, &avant_)) CPU_SET(autre, &choisis);
    }
    Appliquer(choisis);
    actif_ = true;
  }
  ~TSurProcesseurs() {
    if (actif_) Appliquer(avant_);
  }
  TSurProcesseurs(const TSurProcesseurs&) = delete;
  TSurProcesseurs& operator=(const TSurProcesseurs&) = delete;

 private:
  static void Appliquer(const cpu_set_t& masque) {
    const QStringList taches = QDir(u"/proc/self/task"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tache : taches) ::sched_setaffinity(tache.toInt(), sizeof(masque), &masque);
  }

  cpu_set_t avant_;
  bool actif_ = false;
};

// Counts what reaches it, and stops there.
class TInterlocuteurPuits : public TInterlocuteur {
 public:
  TInterlocuteurPuits() : TInterlocuteur(1024, nullptr, TDocumentDom(), false) {}
  int64_t recus = 0;
  void TransmettreMessage(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t, QByteArray) override {
    ++recus;
  }
};

// The reference: hand-written EVP code (CBC, PKCS #7 padding) that sets the
// key once in two contexts, then per message only restarts them from the
// vector, enciphering the body and both identifiers into a kept buffer and
// deciphering them into another, both ways.
class TEvpCleFixee {
 public:
  TEvpCleFixee(const EVP_CIPHER* algorithme, const QByteArray& cle, const QByteArray& vecteur) : vecteur_(vecteur) {
    const auto* k = reinterpret_cast<const unsigned char*>(cle.constData());
    EVP_EncryptInit_ex(chiffrement_, algorithme, nullptr, k, nullptr);
    EVP_DecryptInit_ex(dechiffrement_, algorithme, nullptr, k, nullptr);
  }
  ~TEvpCleFixee() {
    EVP_CIPHER_CTX_free(chiffrement_);
    EVP_CIPHER_CTX_free(dechiffrement_);
  }
  // The pieces enciphered as one message into sortie ((their size / 16 + 1) × 16 bytes).
  void Chiffrer(std::initializer_list<QByteArrayView> morceaux, char* sortie) {
    auto* c = reinterpret_cast<unsigned char*>(sortie);
    int produit = 0;
    EVP_EncryptInit_ex(chiffrement_, nullptr, nullptr, nullptr, Vecteur());
    for (const QByteArrayView morceau : morceaux) {
      int n = 0;
      EVP_EncryptUpdate(chiffrement_, c + produit, &n, reinterpret_cast<const unsigned char*>(morceau.data()),
                        static_cast<int>(morceau.size()));
      produit += n;
    }
    int fin = 0;
    EVP_EncryptFinal_ex(chiffrement_, c + produit, &fin);
  }
  // n enciphered bytes deciphered into sortie (room for n bytes): the clear length, -1 when refused.
  int Dechiffrer(const char* chiffre, int n, char* sortie) {
    auto* c = reinterpret_cast<unsigned char*>(sortie);
    int ecrits = 0;
    int fin = 0;
    EVP_DecryptInit_ex(dechiffrement_, nullptr, nullptr, nullptr, Vecteur());
    if (EVP_DecryptUpdate(dechiffrement_, c, &ecrits, reinterpret_cast<const unsigned char*>(chiffre), n) != 1 ||
        EVP_DecryptFinal_ex(dechiffrement_, c + ecrits, &fin) != 1)
      return -1;
    return ecrits + fin;
  }
  void AllerRetour(const QByteArray& corps, const QByteArray& identifiants) {
    chiffre_.resize(((corps.size() + identifiants.size()) / 16 + 1) * 16);
    Chiffrer({QByteArrayView(corps), QByteArrayView(identifiants)}, chiffre_.data());
    relu_.resize(chiffre_.size());
    relu_.resize(Dechiffrer(chiffre_.constData(), static_cast<int>(chiffre_.size()), relu_.data()));
    benchmark::DoNotOptimize(relu_.data());
  }

 private:
  const unsigned char* Vecteur() const { return reinterpret_cast<const unsigned char*>(vecteur_.constData()); }

  EVP_CIPHER_CTX* chiffrement_ = EVP_CIPHER_CTX_new();
  EVP_CIPHER_CTX* dechiffrement_ = EVP_CIPHER_CTX_new();
  QByteArray vecteur_;
  QByteArray chiffre_;
  QByteArray relu_;
};

// Wrapping by one intermediary and reading by another, against the same
// enciphering and deciphering by the reference. Under the link's fixed key
// (AES-128, zero vector) or under a connection key (AES-256, key and vector
// from the secret's SHA-384).
void BM_EnveloppeContreEvpCleFixee(benchmark::State& etat, bool cleConnexion) {
  const QByteArray corps(static_cast<qsizetype>(etat.range(0)), 'c');
  constexpr int kMessages = 64;
  const QByteArray secret = QByteArrayLiteral("secret de connexion du banc");
  IPtr<test::TConnecteurServiceEssai> connecteur(Creer<test::TConnecteurServiceEssai>(kProtocoleServeursDonnees));
  IPtr<TInterlocuteurPuits> puits(Creer<TInterlocuteurPuits>());
  IPtr<IIntermediaireCommunication> emetteur(
      Creer<TIntermediaireServiceCommunication>(puits.get(), connecteur.get(), kCanal, u"banc"_qs));
  IPtr<IIntermediaireCommunication> recepteur(
      Creer<TIntermediaireServiceCommunication>(puits.get(), connecteur.get(), kCanal + 1, u"banc"_qs));
  auto* lecteur = static_cast<TIntermediaireServiceCommunication*>(recepteur.get());
  int32_t autorisations = AutorisationRequete | AutorisationChiffrementCleFixe;
  std::unique_ptr<TEvpCleFixee> reference;
  if (cleConnexion) {
    emetteur->DefinirCleChiffrement(secret);
    recepteur->DefinirCleChiffrement(secret);
    autorisations = AutorisationRequete;
    unsigned char empreinte[48];
    SHA384(reinterpret_cast<const unsigned char*>(secret.constData()), static_cast<size_t>(secret.size()), empreinte);
    reference =
        std::make_unique<TEvpCleFixee>(EVP_aes_256_cbc(), QByteArray(reinterpret_cast<const char*>(empreinte), 32),
                                       QByteArray(reinterpret_cast<const char*>(empreinte) + 32, 16));
  } else {
    reference = std::make_unique<TEvpCleFixee>(EVP_aes_128_cbc(), CleLienParDefautDuProtocole(), QByteArray(16, '\0'));
  }
  const QByteArray identifiants = kSource.ToBytes() + kCible.ToBytes();
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kMessages; ++i) {
          emetteur->TransmettreMessage(nullptr, kSource, kCible, 1, autorisations, corps);
          lecteur->TraiterReceptionDonnees(kCanal + 1, connecteur->envois.back().octets);
          connecteur->envois.clear();
        }
      },
      [&] {
        for (int i = 0; i < kMessages; ++i) reference->AllerRetour(corps, identifiants);
      });
  if (puits->recus != kMessages * static_cast<int64_t>(etat.iterations())) etat.SkipWithError("messages perdus");
  connecteur->Evenements()->TraiterFermetureCanal(kCanal);
  connecteur->Evenements()->TraiterFermetureCanal(kCanal + 1);
  emetteur = nullptr;
  recepteur = nullptr;
  puits->SetConnecte(false);
}
BENCHMARK_CAPTURE(BM_EnveloppeContreEvpCleFixee, cle_fixe, false)
    ->Arg(32)
    ->Arg(1024)
    ->Arg(65536)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EnveloppeContreEvpCleFixee, cle_connexion, true)
    ->Arg(32)
    ->Arg(1024)
    ->Arg(65536)
    ->Unit(benchmark::kMicrosecond);

constexpr int kAllersRetours = 10000;
constexpr qsizetype kTailleCorps = 32;
// The frame of a 32-byte body: frame header, envelope header, 32 + 32 bytes enciphered to 80.
constexpr qsizetype kTailleTrame = 16 + 16 + 80;

// The server echoes every message that is no routing message back to its
// source; the client sends the next one on each echo until the count is reached.
class TInterlocuteurEcho : public TInterlocuteurServiceCommunication, public IConditionFinDAttente {
 public:
  TInterlocuteurEcho(int32_t fonctions, IConnecteurServiceCommunication* connecteur, bool serveur)
      : TInterlocuteurServiceCommunication(fonctions, connecteur, TDocumentDom(), false), serveur_(serveur) {}

  int restants = 0;
  TGUID idPair{};

  IPtr<IIntermediaire> Intermediaire() {
    for (const TGUID& id : OrdreRoutes()) {
      if (const TypeInfoRoutageInterlocuteur* r = Route(id); r && r->Intermediaire) return r->Intermediaire;
    }
    return nullptr;
  }
  void Envoyer() {
    Intermediaire()->TransmettreMessage(this, GetIdentifiant(), idPair, 1, 0x104, QByteArray(kTailleCorps, 'm'));
  }
  bool EstAtteinte(bool arretDemande, bool) override {
    return arretDemande ||
           (serveur_ ? false : (idPair.IsNull() ? !GetInterlocuteursConnectes().empty() : restants == 0));
  }
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    if (autorisations & (AutorisationDeclaration | AutorisationRetrait | AutorisationSonde)) {
      TInterlocuteurServiceCommunication::TransmettreMessage(emetteur, source, cible, numero, autorisations, corps);
    } else if (serveur_) {
      emetteur->TransmettreMessage(this, cible, source, numero, 0x108, corps);
    } else if (--restants > 0) {
      Envoyer();
    }
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) ||
           TInterlocuteurServiceCommunication::GetInterface(iid, objet);
  }

 private:
  bool serveur_;
};

// The reference: frames of the same size echoed by a thread over a socketpair.
void PingPongSocketpair(int messages) {
  int s[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0) return;
  const auto lire = [](int fd, char* tampon) {
    ssize_t lus = 0;
    while (lus < kTailleTrame) {
      const ssize_t n = ::read(fd, tampon + lus, static_cast<size_t>(kTailleTrame - lus));
      if (n <= 0) return false;
      lus += n;
    }
    return true;
  };
  std::thread echo([fd = s[1], lire] {
    char tampon[kTailleTrame];
    while (lire(fd, tampon) && ::write(fd, tampon, kTailleTrame) == kTailleTrame) {
    }
  });
  char tampon[kTailleTrame] = {};
  for (int i = 0; i < messages; ++i) {
    if (::write(s[0], tampon, kTailleTrame) != kTailleTrame || !lire(s[0], tampon)) break;
  }
  ::shutdown(s[0], SHUT_RDWR);
  echo.join();
  ::close(s[0]);
  ::close(s[1]);
}

void BM_AllerRetourDeuxInterlocuteursContreSocketpair(benchmark::State& etat) {
  Application();
  const TSurProcesseurs processeur;
  QTemporaryDir racine;
  const QString ancienne = plateforme::RacineExecutionMachineFixee();
  plateforme::FixerRacineExecutionMachine(racine.path());
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        const IPtr<IConnecteurServiceCommunication> cServeur = CreerConnecteurServiceCommunication(
            Creer<TPointDAttacheServeurTubesNommes>(
                kNomTube, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube, 0, 4, 65536, 65536,
                50, QString()),
            attente.get(), nullptr, kProtocoleServeursDonnees);
        const IPtr<IConnecteurServiceCommunication> cClient = CreerConnecteurServiceCommunication(
            Creer<TPointDAttacheClientTubeNomme>(kNomTube, kAccesLectureEcritureTube, 0), attente.get(), nullptr,
            kProtocoleServeursDonnees);
        IPtr<TInterlocuteurEcho> serveur(Creer<TInterlocuteurEcho>(1024, cServeur.get(), true));
        IPtr<TInterlocuteurEcho> client(Creer<TInterlocuteurEcho>(2048, cClient.get(), false));
        serveur->SetConnecteurActif(true);
        client->SetConnecteurActif(true);
        attente->Attendre(client.get(), 0);
        client->idPair = serveur->GetIdentifiant();
        client->restants = kAllersRetours;
        chrono.Mesurer([&] {
          client->Envoyer();
          attente->Attendre(client.get(), 0);
        });
        client->SetConnecte(false);
        serveur->SetConnecte(false);
      },
      [] { PingPongSocketpair(kAllersRetours); });
  plateforme::FixerRacineExecutionMachine(ancienne);
}
BENCHMARK(BM_AllerRetourDeuxInterlocuteursContreSocketpair)->Iterations(2)->Unit(benchmark::kMillisecond);

// Every start, connection and call against the program is bounded by this
// delay (milliseconds): a program that does not answer fails the run.
constexpr int kDelaiProgramme = 10000;
constexpr int kAppelsProgramme = 500;

// The program's path: OV_SERVEUR_ESSAI in the environment, else the one built
// beside this bench; empty when there is none.
QString CheminServeurEssai() {
  const QString chemin = qEnvironmentVariable("OV_SERVEUR_ESSAI");
  if (!chemin.isEmpty()) return chemin;
#ifdef OV_SERVEUR_ESSAI
  return QString::fromUtf8(OV_SERVEUR_ESSAI);
#else
  return {};
#endif
}

// The raw reference of a call: n bytes written on a socketpair and echoed
// back by a thread of this process or by a child process. Enciphered
// (chiffre), the same ping-pong where each side enciphers the n bytes it
// writes and deciphers what it reads, as the envelopes' cipher must: AES-128
// in CBC under the link's fixed key, PKCS #7 padding, the key set once, the
// vector reset per message (TEvpCleFixee, one per side).
class TPingPongBrut {
 public:
  TPingPongBrut(bool processus, qsizetype n, bool chiffre = false)
      : tampon_(static_cast<size_t>(n), 'p'), echo_(tampon_.size()) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_) != 0) throw Exception(u"socketpair"_qs);
    if (chiffre) {
      for (TypeCoteChiffre* cote : {&pingChiffre_, &echoChiffre_}) {
        cote->evp =
            std::make_unique<TEvpCleFixee>(EVP_aes_128_cbc(), CleLienParDefautDuProtocole(), QByteArray(16, '\0'));
        cote->fil.resize(static_cast<size_t>((n / 16 + 1) * 16));
        cote->clair.resize(cote->fil.size() + 16);
      }
    }
    // The echo's buffers and contexts exist before the fork: the child allocates nothing.
    const auto echo = [n, octets = echo_.data(), cote = &echoChiffre_](int fd) {
      if (cote->evp) {
        while (cote->Recevoir(fd, n) && cote->Envoyer(fd, cote->clair.data(), n)) {
        }
        return;
      }
      while (Lire(fd, octets, n) && Ecrire(fd, octets, n)) {
      }
    };
    if (processus) {
      enfant_ = ::fork();
      if (enfant_ == 0) {
        ::close(s_[0]);
        echo(s_[1]);
        ::_exit(0);
      }
    } else {
      thread_ = std::thread(echo, s_[1]);
    }
  }
  ~TPingPongBrut() {
    ::shutdown(s_[0], SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (enfant_ > 0) ::waitpid(enfant_, nullptr, 0);
    ::close(s_[0]);
    ::close(s_[1]);
  }
  void AllerRetour() {
    const auto n = static_cast<qsizetype>(tampon_.size());
    if (pingChiffre_.evp) {
      if (!pingChiffre_.Envoyer(s_[0], tampon_.data(), n) || !pingChiffre_.Recevoir(s_[0], n))
        throw Exception(u"ping-pong chiffré"_qs);
      return;
    }
    if (!Ecrire(s_[0], tampon_.data(), n) || !Lire(s_[0], tampon_.data(), n)) throw Exception(u"ping-pong"_qs);
  }

 private:
  // One side of the enciphered ping-pong: its cipher and its kept buffers.
  struct TypeCoteChiffre {
    std::unique_ptr<TEvpCleFixee> evp;
    std::vector<char> fil;    // the enciphered bytes, as written or read
    std::vector<char> clair;  // the deciphered bytes
    bool Envoyer(int fd, const char* octets, qsizetype n) {
      evp->Chiffrer({QByteArrayView(octets, n)}, fil.data());
      return Ecrire(fd, fil.data(), static_cast<qsizetype>(fil.size()));
    }
    bool Recevoir(int fd, qsizetype n) {
      const auto m = static_cast<qsizetype>(fil.size());
      return Lire(fd, fil.data(), m) && evp->Dechiffrer(fil.data(), static_cast<int>(m), clair.data()) == n;
    }
  };

  static bool Lire(int fd, char* octets, qsizetype n) {
    for (qsizetype lus = 0; lus < n;) {
      const ssize_t r = ::read(fd, octets + lus, static_cast<size_t>(n - lus));
      if (r <= 0) return false;
      lus += r;
    }
    return true;
  }
  static bool Ecrire(int fd, const char* octets, qsizetype n) {
    for (qsizetype ecrits = 0; ecrits < n;) {
      const ssize_t r = ::write(fd, octets + ecrits, static_cast<size_t>(n - ecrits));
      if (r <= 0) return false;
      ecrits += r;
    }
    return true;
  }

  int s_[2] = {-1, -1};
  pid_t enfant_ = -1;
  std::thread thread_;
  std::vector<char> tampon_;
  std::vector<char> echo_;
  TypeCoteChiffre pingChiffre_;
  TypeCoteChiffre echoChiffre_;
};

// This process's context switches so far, voluntary and not.
int64_t Commutations() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return r.ru_nvcsw + r.ru_nivcsw;
}

// What an echo call's frame holds beyond its text: frame and envelope
// headers, the call's header, the cipher's padding.
constexpr qsizetype kSurplusTrameEcho = 112;

// The echo of a text of n characters through the generated proxy of the
// test server's echo service, over a Unix socket, beside the raw ping-pong
// of a frame of the same size (n + kSurplusTrameEcho bytes): the server in
// this process (its own communication thread) against a thread, or the
// server's program against a child process, on one processor or two. The
// counters give the context switches of this process per call, each side.
// Beside them, a second anchor: the raw ping-pong of the same enciphered
// traffic (each side enciphering the n bytes it writes and deciphering what
// it reads, as the envelopes' cipher must), timed in the same iterations,
// its order with the raw one alternating: chiffre_ns per iteration and
// ratio_chiffre, the proxy's time over it.
void BM_EchoProxyContrePingPong(benchmark::State& etat, test::TypeLancementServeurEssai lancement) {
  Application();
  const TSurProcesseurs processeurs(static_cast<int>(etat.range(1)));
  test::DeclarerMetaInfosServeurEssai();
  const bool programme = lancement == test::TypeLancementServeurEssai::Programme;
  const qsizetype n = static_cast<qsizetype>(etat.range(0));
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString chemin = programme ? CheminServeurEssai() : QString();
  if (programme && (chemin.isEmpty() || !QFileInfo(chemin).isExecutable())) {
    const QString raison =
        u"serveur_essai introuvable (« %1 ») : donner son chemin dans OV_SERVEUR_ESSAI"_qs.arg(chemin);
    etat.SkipWithError(raison.toStdString().c_str());
    return;
  }
  test::TServeurEssaiPourTest serveur(lancement, attente.get(), chemin);
  test::TClientServeurEssai client(attente.get(), kDelaiProgramme);
  QString erreur;
  if (!serveur.Demarrer("{}", erreur) || !client.Connecter(serveur.Socket(), test::kProtocoleFluxEssai, erreur)) {
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  constexpr int kAppels = 100;
  int64_t commutationsPropres = 0;
  int64_t commutationsReference = 0;
  int64_t commutationsChiffre = 0;
  TChrono chronoChiffre;
  try {
    client.RecupererProxies();
    const IPtr<IEchoEssai> echo = client.Proxies().GetService<IEchoEssai>();
    const QString texte(n, u'e');
    if (!echo || echo->Echo(texte) != texte) throw Exception(u"écho incorrect"_qs);
    TPingPongBrut brut(programme, n + kSurplusTrameEcho);
    TPingPongBrut chiffre(programme, n, true);
    const auto mesurerChiffre = [&] {
      const int64_t avant = Commutations();
      chronoChiffre.Mesurer([&] {
        for (int i = 0; i < kAppels; ++i) chiffre.AllerRetour();
      });
      commutationsChiffre += Commutations() - avant;
    };
    bool chiffreDAbord = false;
    MesurerPaire(
        etat,
        [&](TChrono& chrono) {
          const int64_t avant = Commutations();
          chrono.Mesurer([&] {
            for (int i = 0; i < kAppels; ++i) benchmark::DoNotOptimize(echo->Echo(texte));
          });
          commutationsPropres += Commutations() - avant;
        },
        [&](TChrono& chrono) {
          if (chiffreDAbord) mesurerChiffre();
          const int64_t avant = Commutations();
          chrono.Mesurer([&] {
            for (int i = 0; i < kAppels; ++i) brut.AllerRetour();
          });
          commutationsReference += Commutations() - avant;
          if (!chiffreDAbord) mesurerChiffre();
          chiffreDAbord = !chiffreDAbord;
        });
  } catch (const Exception& e) {
    etat.SkipWithError(e.Message().toStdString().c_str());
    return;
  }
  const double appels = static_cast<double>(etat.iterations()) * kAppels;
  etat.counters["commutations_par_appel"] = static_cast<double>(commutationsPropres) / appels;
  etat.counters["commutations_par_aller_retour_brut"] = static_cast<double>(commutationsReference) / appels;
  const double chiffreNs = chronoChiffre.Nanosecondes() / static_cast<double>(etat.iterations());
  etat.counters["chiffre_ns"] = chiffreNs;
  etat.counters["ratio_chiffre"] = etat.counters["propre_ns"].value / chiffreNs;
  etat.counters["commutations_par_aller_retour_chiffre"] = static_cast<double>(commutationsChiffre) / appels;
}
// 16 B to 64 KiB on one processor and two, in real time (the work is on
// other threads and processes too).
void TaillesEcho(benchmark::internal::Benchmark* b) {
  b->ArgNames({"octets", "processeurs"})
      ->ArgsProduct({{16, 1024, 16384, 65536}, {1, 2}})
      ->UseRealTime()
      ->Unit(benchmark::kMicrosecond);
}
BENCHMARK_CAPTURE(BM_EchoProxyContrePingPong, en_processus, test::TypeLancementServeurEssai::EnProcessus)
    ->Apply(TaillesEcho);
BENCHMARK_CAPTURE(BM_EchoProxyContrePingPong, programme, test::TypeLancementServeurEssai::Programme)
    ->Apply(TaillesEcho);

void BM_EchoProgrammeServeurEssai(benchmark::State& etat, bool tcp) {
  Application();
  test::DeclarerMetaInfosServeurEssai();
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString chemin = CheminServeurEssai();
  if (chemin.isEmpty() || !QFileInfo(chemin).isExecutable()) {
    const QString raison =
        u"serveur_essai introuvable (« %1 ») : donner son chemin dans OV_SERVEUR_ESSAI"_qs.arg(chemin);
    etat.SkipWithError(raison.toStdString().c_str());
    return;
  }
  // Started in a folder of its own, on a free port; stopped when its input closes.
  test::TServeurEssaiPourTest programme(test::TypeLancementServeurEssai::Programme, attente.get(), chemin);
  test::TClientServeurEssai client(attente.get(), kDelaiProgramme);
  QString erreur;
  if (!programme.Demarrer("{}", erreur, {u"--port"_qs, u"0"_qs}) ||
      !client.Connecter(tcp ? u"127.0.0.1:%1"_qs.arg(programme.Port()) : programme.Socket(), test::kProtocoleFluxEssai,
                        erreur)) {
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  try {
    client.RecupererProxies();
    const IPtr<IEchoEssai> echo = client.Proxies().GetService<IEchoEssai>();
    const QString texte(kTailleCorps / 2, u'e');
    if (!echo || echo->Echo(texte) != texte) throw Exception(u"écho incorrect"_qs);
    for (auto _ : etat) {
      for (int i = 0; i < kAppelsProgramme; ++i) benchmark::DoNotOptimize(echo->Echo(texte));
    }
    etat.SetItemsProcessed(etat.iterations() * kAppelsProgramme);
  } catch (const Exception& e) {
    etat.SkipWithError(e.Message().toStdString().c_str());
  }
}
BENCHMARK_CAPTURE(BM_EchoProgrammeServeurEssai, socket, false)
    ->Iterations(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EchoProgrammeServeurEssai, tcp, true)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
