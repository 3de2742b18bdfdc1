// Message frames and the completion loop. Framing then parsing one message
// of 64 B, 16 KiB and 8 MiB (from the copy that a write takes) is set beside
// a plain memcpy of the payload into an array of its own, the floor of any
// framing. A ping-pong of 64-byte messages with an echoing peer
// over a socketpair goes once through the channel sequencer and its loop,
// once through plain blocking read and write.
#include "communication/abonne_sequenceur_communication.h"
#include "communication/point_dattache_canaux_communication.h"
#include "communication/sequenceur_communication.h"
#include "communication/trames_messages.h"
#include "foundation/base/objet_interfacable.h"
#include "testing/point_dattache_essai.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace orvane::bench {
namespace {

constexpr qsizetype kTaillePing = 64;
constexpr qsizetype kTailleTramePing = kTaillePing + kTailleEnteteMessage;

void BM_EncapsulerExtraire(benchmark::State& state) {
  const QByteArray charge(state.range(0), 'c');
  uint32_t prochaineLecture = kTailleLectureMessage;
  bool incorrecte = false;
  QByteArray recu;
  for (auto _ : state) {
    // The message's own copy, with room for the header, as a write takes it.
    QByteArray trame;
    trame.reserve(charge.size() + kTailleEnteteMessage);
    trame.append(charge);
    EncapsulerMessage(trame);
    ExtraireMessage(trame, prochaineLecture, recu, incorrecte);
    benchmark::DoNotOptimize(recu.constData());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EncapsulerExtraire)->Arg(64)->Arg(16 << 10)->Arg(8 << 20);

// The floor: the payload copied once into an array of its own.
void BM_Memcpy(benchmark::State& state) {
  const QByteArray charge(state.range(0), 'c');
  for (auto _ : state) {
    QByteArray copie(state.range(0), Qt::Uninitialized);
    std::memcpy(copie.data(), charge.constData(), charge.size());
    benchmark::DoNotOptimize(copie.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Arg(64)->Arg(16 << 10)->Arg(8 << 20);

// The peer: sends back every frame it reads, until the end of stream.
void Echo(int socket) {
  char tampon[kTailleTramePing];
  for (;;) {
    qsizetype lus = 0;
    while (lus < kTailleTramePing) {
      const ssize_t n = ::read(socket, tampon + lus, kTailleTramePing - lus);
      if (n <= 0) return;
      lus += n;
    }
    if (::write(socket, tampon, kTailleTramePing) != kTailleTramePing) return;
  }
}

// Sends a ping on opening and after each pong while the benchmark runs.
class TAbonnePingPong : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  explicit TAbonnePingPong(benchmark::State& state) : TObjetInterfacable(true), state_(state) {}
  TSequenceurCommunication* sequenceur = nullptr;

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal canal, const QString&) override { Suivant(canal); }
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal canal, QByteArray&) override { Suivant(canal); }
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString& erreur) override { state_.SkipWithError(erreur.toUtf8().constData()); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Suivant(TCanal canal) {
    if (state_.KeepRunning()) {
      sequenceur->DemanderEnvoiDonnees(canal, ping_, 0);
    } else {
      sequenceur->DemanderArret(true);
    }
  }

  benchmark::State& state_;
  const QByteArray ping_ = QByteArray(kTaillePing, 'p');
};

void BM_PingPongBoucle(benchmark::State& state) {
  int s[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  std::thread pair(Echo, s[1]);
  {
    IPtr<IPointDAttacheCanauxCommunication> pointDAttache = Creer<test::TPointDAttacheEssai>(std::vector<int>{s[0]});
    auto* abonne = Creer<TAbonnePingPong>(state);
    IPtr<IAbonneSequenceurCommunication> abonneRef = abonne;
    TSequenceurCommunication sequenceur(pointDAttache.get(), abonne, true);
    abonne->sequenceur = &sequenceur;
    sequenceur.Initialiser();
    sequenceur.Boucler();
    sequenceur.Finaliser();
  }
  // The channel's closing ends the peer.
  pair.join();
  ::close(s[1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PingPongBoucle);

void BM_PingPongBloquant(benchmark::State& state) {
  int s[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  std::thread pair(Echo, s[1]);
  QByteArray ping(kTaillePing, 'p');
  EncapsulerMessage(ping);
  char pong[kTailleTramePing];
  for (auto _ : state) {
    if (::write(s[0], ping.constData(), ping.size()) != ping.size()) break;
    qsizetype lus = 0;
    while (lus < kTailleTramePing) {
      const ssize_t n = ::read(s[0], pong + lus, kTailleTramePing - lus);
      if (n <= 0) break;
      lus += n;
    }
  }
  ::close(s[0]);
  pair.join();
  ::close(s[1]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PingPongBloquant);

}  // namespace
}  // namespace orvane::bench
