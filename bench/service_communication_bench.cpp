// Communication services end to end: 10^5 small messages sent one after
// the other by a client service and echoed by a server service, both on
// this main thread, over a Unix-domain socket (each message crosses two
// communication threads, two request queues and two event queues), beside
// a plain ping-pong of the same messages over a socketpair with an echoing
// thread. The counter reveils_par_message gives how often the
// communication threads woke the main thread, per message echoed.
#include "bench/application.h"
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_tubes_nommes.h"
#include "communication/canaux/service_communication.h"
#include "bench/paire.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente_application.h"
#include "platform/dossiers/dossiers_xdg.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace orvane::bench {
namespace {

// The benchmark builds one server service and one client service on a fresh pipe name for each
// run, opens their channel untimed, then times a strict ping-pong in which at most one message is
// in flight. A single subscriber class plays both roles and is also the condition the main thread
// waits on, first for the opening, then for the last echo. A counting wait wrapped around the
// application's own records the wake-ups. The socketpair reference sends the same number of
// messages of the same size.
constexpr int kMessages = 100000;
constexpr qsizetype kTailleMessage = 32;
const QString kNomTube = u"\\\\.\\pipe\\Orvane\\Banc\\Echo"_qs;

// The application's wait, its wake-ups counted.
class TAttenteComptee : public TObjetInterfacable, public IAttente {
 public:
  TAttenteComptee() : TObjetInterfacable(true) {}
  void Reveiller(TThread* thread) override {
    // Wake-ups may come from several threads at once, hence the atomic. Relaxed order is enough
    // because the number is only a tally and orders no other data.
    reveils.fetch_add(1, std::memory_order_relaxed);
    attente_->Reveiller(thread);
  }
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    attente_->Attendre(condition, intervalle);
  }
  bool AttenteEnCours() override { return attente_->AttenteEnCours(); }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  std::atomic<int64_t> reveils{0};

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // This class's own interfaces are answered first. The base is asked only for the others.
    return RepondreInterfaces<IAttente, IReveilThread>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
};

// Both sides' subscriber: the server echoes what it receives; the client
// sends the next message on each echo until the count is reached.
class TAbonneEcho : public TObjetInterfacable, public IAbonneServiceCommunication, public IConditionFinDAttente {
 public:
  TAbonneEcho(bool serveur, int messages) : TObjetInterfacable(true), serveur_(serveur), restants_(messages) {}

  // Not owned: the caller of Service() holds the reference. It must be set before the first
  // Envoyer() or reception, since both use it unchecked.
  IServiceCommunication* service = nullptr;
  TCanal canal = CanalAucun;

  void Envoyer() {
    QByteArray message(kTailleMessage, 'm');
    service->DemanderEnvoiDonnees(canal, message, 0);
  }
  bool Fini() const { return restants_ == 0; }

  // One condition serves two waits. On the client, ouvert_ ends the first wait once the channel
  // opens; after Relancer() clears it, only the end of the count or a stop request ends the
  // second. Without that call the second wait's condition would already be met and the timing
  // would cover almost nothing.
  bool EstAtteinte(bool arretDemande, bool) override { return arretDemande || Fini() || (!serveur_ && ouvert_); }
  void Relancer() { ouvert_ = false; }

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal c, const QString&) override {
    canal = c;
    ouvert_ = true;
  }
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal c, QByteArray& donnees) override {
    // The server sends the received bytes back on the channel they came from and keeps no count.
    // The client counts each call as one echo and sends again only while some remain: with 3
    // messages, the first is sent by hand, the echoes bring the count to 2, 1 and 0, and the last
    // sends nothing, so exactly 3 are sent.
    if (serveur_) {
      service->DemanderEnvoiDonnees(c, donnees, 0);
    } else if (--restants_ > 0) {
      Envoyer();
    }
  }
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString&) override {}
  void TraiterArret(int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication, IConditionFinDAttente>(
               this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool serveur_;
  int restants_;
  bool ouvert_ = false;
};

// One service on the end point, registered, its subscriber listed.
IPtr<IServiceCommunication> Service(IPointDAttacheCanauxCommunication* p, IAttente* attente, TAbonneEcho* abonne) {
  // The service is returned inactive. The subscriber is attached and given its service pointer
  // before the caller activates it, so the opening and the first message find both in place.
  IPtr<IServiceCommunication> service = CreerServiceCommunication(p, attente, true);
  TServicesApplication::Ajouter(service.get(), dsiIdle, psiIndifferent, false);
  service->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne), false);
  abonne->service = service.get();
  return service;
}

void Arreter(const IPtr<IServiceCommunication>& service) {
  service->SetActif(false);
  TServicesApplication::Enlever(service.get());
}

// The reference: the same messages echoed by a thread over a socketpair.
void PingPongSocketpair(int messages) {
  int s[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s) != 0) return;
  std::thread echo([fd = s[1]] {
    char tampon[kTailleMessage];
    for (;;) {
      ssize_t lus = 0;
      // A stream socket keeps no message boundaries, so a read may return part of a message. If 20
      // bytes arrive first, the next read asks for the remaining 12 at offset 20.
      while (lus < kTailleMessage) {
        const ssize_t n = ::read(fd, tampon + lus, static_cast<size_t>(kTailleMessage - lus));
        if (n <= 0) return;
        lus += n;
      }
      if (::write(fd, tampon, kTailleMessage) != kTailleMessage) return;
    }
  });
  char tampon[kTailleMessage] = {};
  for (int i = 0; i < messages; ++i) {
    if (::write(s[0], tampon, kTailleMessage) != kTailleMessage) break;
    ssize_t lus = 0;
    while (lus < kTailleMessage) {
      const ssize_t n = ::read(s[0], tampon + lus, static_cast<size_t>(kTailleMessage - lus));
      if (n <= 0) break;
      lus += n;
    }
  }
  ::shutdown(s[0], SHUT_RDWR);
  // The shutdown just before makes the thread's blocked read return 0, which ends its loop;
  // without it this join would wait forever. The descriptors are closed only afterwards, while no
  // thread uses them.
  echo.join();
  ::close(s[0]);
  ::close(s[1]);
}

void BM_EchoDeuxServicesContreSocketpair(benchmark::State& etat) {
  Application();
  QTemporaryDir racine;
  // The previous root is kept to be put back at the end, because the temporary folder disappears
  // with this function.
  const QString ancienne = plateforme::RacineExecutionMachineFixee();
  plateforme::FixerRacineExecutionMachine(racine.path());
  IPtr<TAttenteComptee> attente(Creer<TAttenteComptee>());
  int64_t reveils = 0;
  MesurerPaire(
      etat,
      [&](TChrono& chrono) {
        // Subscribers are made anew for each run because the client's countdown is used up by the
        // previous one. The server's count of 0 is not read when it echoes.
        IPtr<TAbonneEcho> echo(Creer<TAbonneEcho>(true, 0));
        IPtr<TAbonneEcho> client(Creer<TAbonneEcho>(false, kMessages));
        IPtr<IPointDAttacheCanauxCommunication> serveurTube(Creer<TPointDAttacheServeurTubesNommes>(
            kNomTube, kOuvertureDuplexTube | kOuvertureOverlappedTube | kPremiereInstanceTube, 0, 4, 65536, 65536, 50,
            QString()));
        IPtr<IPointDAttacheCanauxCommunication> clientTube(
            Creer<TPointDAttacheClientTubeNomme>(kNomTube, kAccesLectureEcritureTube, 0));
        const IPtr<IServiceCommunication> serveur = Service(serveurTube.get(), attente.get(), echo.get());
        const IPtr<IServiceCommunication> emetteur = Service(clientTube.get(), attente.get(), client.get());
        serveur->SetActif(true);
        emetteur->SetActif(true);
        // Returns once the client's channel is open, so canal is valid for the first send and the
        // connection stays out of the timing.
        attente->Attendre(client.get(), 0);
        client->Relancer();
        // Read after the opening, so that the wake-ups of the connection are left out of the
        // average.
        const int64_t avant = attente->reveils.load();
        chrono.Mesurer([&] {
          client->Envoyer();
          attente->Attendre(client.get(), 0);
        });
        reveils += attente->reveils.load() - avant;
        Arreter(emetteur);
        Arreter(serveur);
      },
      [] { PingPongSocketpair(kMessages); });
  // The total covers all the runs, so it is divided by messages times iterations: 400,000 wake-ups
  // over 2 iterations of 100,000 messages give 2 per message.
  etat.counters["reveils_par_message"] =
      static_cast<double>(reveils) / (static_cast<double>(kMessages) * static_cast<double>(etat.iterations()));
  plateforme::FixerRacineExecutionMachine(ancienne);
}
BENCHMARK(BM_EchoDeuxServicesContreSocketpair)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
