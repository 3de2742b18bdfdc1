// Message frames and the completion loop. Framing then parsing one message
// of 64 B, 16 KiB and 8 MiB (from the copy that a write takes) is set beside
// a plain memcpy of the payload into an array of its own, the floor of any
// framing. A ping-pong of 64-byte messages with an echoing peer
// over a socketpair goes once through the channel sequencer and its loop,
// once through plain blocking read and write. The arrival of 100 frames of
// 64 bytes, written byte by byte or all in one write, is paired with a plain
// blocking read loop fed the same way: each side's reader runs on its own
// thread, the benchmark's thread writes and waits for the last frame.
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/sequenceur_communication.h"
#include "bench/paire.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/objet_interfacable.h"
#include "testing/point_dattache_essai.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <semaphore>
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

// --- Arrival of frames ---

constexpr int32_t kTramesArrivee = 100;

// The frames of one batch, end to end.
QByteArray LotDeTrames() {
  QByteArray lot;
  for (int32_t i = 0; i < kTramesArrivee; ++i) {
    QByteArray trame(kTaillePing, static_cast<char>('a' + i % 26));
    EncapsulerMessage(trame);
    lot.append(trame);
  }
  return lot;
}

// Writes the batch one byte per write, or all of it in one write.
bool Ecrire(int socket, const QByteArray& lot, bool octetParOctet) {
  if (!octetParOctet) return ::write(socket, lot.constData(), static_cast<size_t>(lot.size())) == lot.size();
  for (const char c : lot)
    if (::write(socket, &c, 1) != 1) return false;
  return true;
}

// Counts the messages the sequencer delivers: a batch's last one releases
// the writer. The channel's closing ends the loop.
class TAbonneArrivee : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  TAbonneArrivee() : TObjetInterfacable(true) {}
  TSequenceurCommunication* sequenceur = nullptr;
  std::binary_semaphore lotRecu{0};
  std::atomic<bool> erreur{false};

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal) override { sequenceur->DemanderArret(true); }
  void TraiterReceptionDonnees(TCanal, QByteArray& message) override {
    if (message.size() != kTaillePing) erreur = true;
    if (++recus_ == kTramesArrivee) {
      recus_ = 0;
      lotRecu.release();
    }
  }
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString&) override {
    erreur = true;
    lotRecu.release();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int32_t recus_ = 0;
};

// The hand-written reader: blocking reads into a buffer, each whole frame
// checked (magic and length) and its payload copied out.
void LecteurBloquant(int socket, std::binary_semaphore& lotRecu, std::atomic<bool>& erreur) {
  std::vector<char> tampon(1 << 16);
  size_t debut = 0;
  size_t fin = 0;
  int32_t recus = 0;
  QByteArray message;
  const uint64_t magie = MagieMessage(kGenreTrameMessage);
  for (;;) {
    if (debut == fin) debut = fin = 0;
    const ssize_t n = ::read(socket, tampon.data() + fin, tampon.size() - fin);
    if (n <= 0) return;
    fin += static_cast<size_t>(n);
    while (fin - debut >= static_cast<size_t>(kTailleEnteteMessage)) {
      uint64_t m;
      int64_t longueur;
      std::memcpy(&m, tampon.data() + debut, 8);
      std::memcpy(&longueur, tampon.data() + debut + 8, 8);
      if (m != magie || longueur % kMultiplicateurLongueurMessage != 0) {
        erreur = true;
        lotRecu.release();
        return;
      }
      const auto taille = static_cast<size_t>(longueur / kMultiplicateurLongueurMessage);
      if (fin - debut < kTailleEnteteMessage + taille) break;
      message = QByteArray(tampon.data() + debut + kTailleEnteteMessage, static_cast<qsizetype>(taille));
      debut += kTailleEnteteMessage + taille;
      if (++recus == kTramesArrivee) {
        recus = 0;
        lotRecu.release();
      }
    }
    if (debut > 0 && fin - debut < static_cast<size_t>(kTailleEnteteMessage)) {
      std::memmove(tampon.data(), tampon.data() + debut, fin - debut);
      fin -= debut;
      debut = 0;
    }
  }
}

void BM_ArriveeTrames(benchmark::State& state, bool octetParOctet) {
  int a[2];
  int b[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, a) != 0 ||
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, b) != 0) {
    state.SkipWithError("socketpair");
    return;
  }
  auto* abonne = Creer<TAbonneArrivee>();
  IPtr<IAbonneSequenceurCommunication> abonneRef = abonne;
  std::thread boucle([&] {
    IPtr<IPointDAttacheCanauxCommunication> pointDAttache = Creer<test::TPointDAttacheEssai>(std::vector<int>{a[0]});
    TSequenceurCommunication sequenceur(pointDAttache.get(), abonne, true);
    sequenceur.SetDelaiPremiereTrame(0);
    abonne->sequenceur = &sequenceur;
    sequenceur.Initialiser();
    sequenceur.Boucler();
    sequenceur.Finaliser();
  });
  std::binary_semaphore lotBloquant{0};
  std::atomic<bool> erreurBloquant{false};
  std::thread lecteur(LecteurBloquant, b[0], std::ref(lotBloquant), std::ref(erreurBloquant));
  const QByteArray lot = LotDeTrames();
  MesurerPaire(
      state,
      [&] {
        if (Ecrire(a[1], lot, octetParOctet)) abonne->lotRecu.acquire();
      },
      [&] {
        if (Ecrire(b[1], lot, octetParOctet)) lotBloquant.acquire();
      });
  // Closing the writing ends ends both readers.
  ::close(a[1]);
  ::close(b[1]);
  boucle.join();
  lecteur.join();
  ::close(b[0]);
  if (abonne->erreur || erreurBloquant) state.SkipWithError("trame perdue ou incorrecte");
  state.SetItemsProcessed(state.iterations() * kTramesArrivee);
}
BENCHMARK_CAPTURE(BM_ArriveeTrames, OctetParOctet, true)->UseRealTime();
BENCHMARK_CAPTURE(BM_ArriveeTrames, Groupees, false)->UseRealTime();

}  // namespace
}  // namespace orvane::bench
