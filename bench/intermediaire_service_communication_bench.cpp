// The envelopes of the client-server link. First, one message of 32 B,
// 1 KiB or 64 KiB wrapped by an intermediary (enciphered under the link's
// fixed key) and read back by another, beside the same bytes enciphered and
// deciphered with OpenSSL's EVP by hand. Then 10^4 messages of 32 B sent by
// a client interlocutor and echoed by a server interlocutor, both on this
// main thread, over a Unix-domain socket (each crosses two intermediaries,
// two communication services and their threads), beside a plain ping-pong
// of frames of the same size over a socketpair with an echoing thread.
// Last, the echo call of the test server's program (testing/serveur_essai),
// started for the run: a client interlocutor fetches its proxies, then calls
// the echo with a 32-byte text, over the program's Unix socket and over
// loopback TCP. Without the program the runs are skipped with a message.
#include "bench/application.h"
#include "bench/paire.h"
#include "communication/interlocuteur_service_communication.h"
#include "communication/intermediaire_service_communication.h"
#include "communication/messages_interlocuteur.h"
#include "communication/point_dattache_tubes_nommes.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers_xdg.h"
#include "testing/connecteur_service_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/options_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace orvane::bench {
namespace {

constexpr TCanal kCanal = 3;
constexpr TGUID kSource = TGUID::Parse("{00112233-4455-6677-8899-AABBCCDDEEFF}");
constexpr TGUID kCible = TGUID::Parse("{F0E1D2C3-B4A5-9687-7869-5A4B3C2D1E0F}");
const QString kNomTube = u"\\\\.\\pipe\\Orvane\\Banc\\Interlocuteurs"_qs;

// Counts what reaches it, and stops there.
class TInterlocuteurPuits : public TInterlocuteur {
 public:
  TInterlocuteurPuits() : TInterlocuteur(1024, nullptr, TDocumentDom(), false) {}
  int64_t recus = 0;
  void TransmettreMessage(IIntermediaire*, const TGUID&, const TGUID&, int32_t, int32_t,
                          const QByteArray&) override {
    ++recus;
  }
};

// The reference: AES-128-CBC from the vector for each message, both ways.
void EvpAllerRetour(EVP_CIPHER_CTX* contexte, const QByteArray& cle, const QByteArray& clair, QByteArray& chiffre,
                    QByteArray& relu) {
  const unsigned char vecteur[16] = {};
  const auto* k = reinterpret_cast<const unsigned char*>(cle.constData());
  chiffre.resize((clair.size() / 16 + 1) * 16);
  int n = 0;
  int fin = 0;
  EVP_EncryptInit_ex(contexte, EVP_aes_128_cbc(), nullptr, k, vecteur);
  EVP_EncryptUpdate(contexte, reinterpret_cast<unsigned char*>(chiffre.data()), &n,
                    reinterpret_cast<const unsigned char*>(clair.constData()), static_cast<int>(clair.size()));
  EVP_EncryptFinal_ex(contexte, reinterpret_cast<unsigned char*>(chiffre.data()) + n, &fin);
  relu.resize(chiffre.size());
  EVP_DecryptInit_ex(contexte, EVP_aes_128_cbc(), nullptr, k, vecteur);
  EVP_DecryptUpdate(contexte, reinterpret_cast<unsigned char*>(relu.data()), &n,
                    reinterpret_cast<const unsigned char*>(chiffre.constData()), static_cast<int>(chiffre.size()));
  EVP_DecryptFinal_ex(contexte, reinterpret_cast<unsigned char*>(relu.data()) + n, &fin);
  relu.resize(n + fin);
}

void BM_EnveloppeContreEvp(benchmark::State& etat) {
  const QByteArray corps(static_cast<qsizetype>(etat.range(0)), 'c');
  constexpr int kMessages = 64;
  IPtr<test::TConnecteurServiceEssai> connecteur(Creer<test::TConnecteurServiceEssai>(kProtocoleServeursDonnees));
  IPtr<TInterlocuteurPuits> puits(Creer<TInterlocuteurPuits>());
  IPtr<IIntermediaireCommunication> emetteur(
      Creer<TIntermediaireServiceCommunication>(puits.get(), connecteur.get(), kCanal, u"banc"_qs));
  IPtr<IIntermediaireCommunication> recepteur(
      Creer<TIntermediaireServiceCommunication>(puits.get(), connecteur.get(), kCanal + 1, u"banc"_qs));
  auto* lecteur = static_cast<TIntermediaireServiceCommunication*>(recepteur.get());
  EVP_CIPHER_CTX* contexte = EVP_CIPHER_CTX_new();
  const QByteArray cle = CleLienParDefautDuProtocole();
  const QByteArray clair = corps + kSource.ToBytes() + kCible.ToBytes();
  QByteArray chiffre;
  QByteArray relu;
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kMessages; ++i) {
          emetteur->TransmettreMessage(nullptr, kSource, kCible, 1, 0x104, corps);
          lecteur->TraiterReceptionDonnees(kCanal + 1, connecteur->envois.back().octets);
          connecteur->envois.clear();
        }
      },
      [&] {
        for (int i = 0; i < kMessages; ++i) {
          EvpAllerRetour(contexte, cle, clair, chiffre, relu);
          benchmark::DoNotOptimize(relu.data());
        }
      });
  if (puits->recus != kMessages * static_cast<int64_t>(etat.iterations())) etat.SkipWithError("messages perdus");
  EVP_CIPHER_CTX_free(contexte);
  connecteur->Evenements()->TraiterFermetureCanal(kCanal);
  connecteur->Evenements()->TraiterFermetureCanal(kCanal + 1);
  emetteur = nullptr;
  recepteur = nullptr;
  puits->SetConnecte(false);
}
BENCHMARK(BM_EnveloppeContreEvp)->Arg(32)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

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
    return arretDemande || (serveur_ ? false : (idPair.IsNull() ? !GetInterlocuteursConnectes().empty() : restants == 0));
  }
  void TransmettreMessage(IIntermediaire* emetteur, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, const QByteArray& corps) override {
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
  QTemporaryDir racine;
  const QString ancienne = plateforme::RacineExecutionMachineFixee();
  plateforme::FixerRacineExecutionMachine(racine.path());
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        const IPtr<IConnecteurServiceCommunication> cServeur = CreerConnecteurServiceCommunication(
            Creer<TPointDAttacheServeurTubesNommes>(
                kNomTube, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube, 0, 4, 65536,
                65536, 50, QString()),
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

void BM_EchoProgrammeServeurEssai(benchmark::State& etat, bool tcp) {
  Application();
  test::DeclarerMetaInfosServeurEssai();
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString chemin = CheminServeurEssai();
  if (chemin.isEmpty() || !QFileInfo(chemin).isExecutable()) {
    const QString raison = u"serveur_essai introuvable (« %1 ») : donner son chemin dans OV_SERVEUR_ESSAI"_qs.arg(chemin);
    etat.SkipWithError(raison.toStdString().c_str());
    return;
  }
  // Started in a folder of its own, on a free port; stopped when its input closes.
  test::TServeurEssaiPourTest programme(test::TypeLancementServeurEssai::Programme, attente.get(), chemin);
  test::TClientServeurEssai client(attente.get(), kDelaiProgramme);
  QString erreur;
  if (!programme.Demarrer("{}", erreur, {u"--port"_qs, u"0"_qs}) ||
      !client.Connecter(tcp ? u"127.0.0.1:%1"_qs.arg(programme.Port()) : programme.Socket(),
                        test::kProtocoleFluxEssai, erreur)) {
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
