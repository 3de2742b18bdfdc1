// The wait of the graphical application: the processor time that a
// two-second Attendre without events takes, beside a busy processEvents
// loop of the same length (the anchor: what a wait that spins would cost);
// the delay from a worker thread's Reveiller to the condition being asked
// again; and a million SetValeur calls on a shown wait form, beside the
// bare loop storing the same values.
#include "bench/ecrans/application_graphique.h"
#include "bench/paire.h"
#include "foundation/systeme/attente.h"
#include "ui/forms/attentes/attente_application_vcl.h"
#include "ui/forms/attentes/mere_patience.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace orvane::bench {
namespace {

double ProcesseurMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void AttenteDeuxSecondesContreBoucleActive(benchmark::State& etat) {
  ApplicationGraphique();
  const IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  double attenteMs = 0;
  double boucleMs = 0;
  for (auto _ : etat) {
    double debut = ProcesseurMs();
    AttendreDelai(attente.get(), 2000);
    attenteMs += ProcesseurMs() - debut;

    debut = ProcesseurMs();
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 2000) QCoreApplication::processEvents();
    boucleMs += ProcesseurMs() - debut;
  }
  const auto n = static_cast<double>(etat.iterations());
  etat.counters["processeur_attente_ms"] = attenteMs / n;
  etat.counters["processeur_boucle_active_ms"] = boucleMs / n;
  etat.counters["ratio"] = attenteMs / boucleMs;
}
BENCHMARK(AttenteDeuxSecondesContreBoucleActive)->Iterations(2)->Unit(benchmark::kMillisecond);

class TConditionReveil : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionReveil() : TObjetInterfacable(true) {}
  bool EstAtteinte(bool arret, bool) override {
    if (!Reveille.load(std::memory_order_acquire) && !arret) return false;
    Vu = std::chrono::steady_clock::now();
    return true;
  }
  std::atomic<bool> Reveille{false};
  std::chrono::steady_clock::time_point Vu;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// One worker thread, asked by the main thread to wake it once per iteration.
void DelaiDuReveilParUnThread(benchmark::State& etat) {
  ApplicationGraphique();
  const IPtr<TAttenteApplicationVcl> attente(Creer<TAttenteApplicationVcl>());
  std::mutex verrou;
  std::condition_variable demande;
  bool aReveiller = false;
  bool fin = false;
  TConditionReveil* courante = nullptr;
  std::chrono::steady_clock::time_point envoi;
  std::thread travailleur([&] {
    std::unique_lock<std::mutex> l(verrou);
    while (true) {
      demande.wait(l, [&] { return aReveiller || fin; });
      if (fin) return;
      aReveiller = false;
      // Late enough that the main thread sleeps in its wait.
      l.unlock();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      envoi = std::chrono::steady_clock::now();
      courante->Reveille.store(true, std::memory_order_release);
      attente->Reveiller(nullptr);
      l.lock();
    }
  });
  for (auto _ : etat) {
    const IPtr<TConditionReveil> condition(Creer<TConditionReveil>());
    {
      std::lock_guard<std::mutex> l(verrou);
      courante = condition.get();
      aReveiller = true;
    }
    demande.notify_one();
    attente->Attendre(condition.get(), 0);
    std::lock_guard<std::mutex> l(verrou);
    etat.SetIterationTime(std::chrono::duration<double>(condition->Vu - envoi).count());
  }
  {
    std::lock_guard<std::mutex> l(verrou);
    fin = true;
  }
  demande.notify_one();
  travailleur.join();
}
BENCHMARK(DelaiDuReveilParUnThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

void MillionDeValeursFicheAffichee(benchmark::State& etat) {
  ApplicationGraphique();
  TOvMerePatience fiche(nullptr, nullptr, nullptr, TGUID(), u"Mesure"_qs, {});
  fiche.SetValeurMax(1000);
  fiche.Afficher();
  constexpr int kAppels = 1000000;
  MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kAppels; ++i) fiche.SetValeur(i % 1000);
      },
      [&] {
        int32_t valeur = 0;
        for (int i = 0; i < kAppels; ++i) {
          valeur = i % 1000;
          benchmark::DoNotOptimize(valeur);
        }
      });
  fiche.Masquer();
}
BENCHMARK(MillionDeValeursFicheAffichee)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
