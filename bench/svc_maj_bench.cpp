// The update client's main-loop work while nothing is due: each idle pass
// asks its reconnection service (next attempt not reached) and its
// scheduled-update notifier (an update far away) once. Against the anchor,
// two empty idle services called as often: the two together should stay
// within twice the anchor, without allocating.
#include "bench/paire.h"
#include "update/client_bas_niveau_svc_maj.h"
#include "update/notificateur_maj_programmee.h"

#include <benchmark/benchmark.h>

namespace orvane {
namespace {

class TServiceVide : public TServiceOrvaneNonReentrant {
 public:
  bool Traiter() override { return true; }
};

constexpr int kPasses = 1'000'000;

void BM_PassesInactivesRienDAttendu(benchmark::State& etat) {
  TypeInstantCompteur maintenant = 1'000'000;
  int connexions = 0;
  const IPtr<TServiceReconnexionServeurSvcMaj> reconnexion(
      Creer<TServiceReconnexionServeurSvcMaj>([&] { ++connexions; }, [&] { return maintenant; }));
  TNotificateurMajProgrammee notificateur(nullptr, {[&] { return maintenant; }, &InstantSystemeCourant});
  // At the next local midnight: nothing due but in the two hours before it (one notice then).
  notificateur.SetProchaineMaj(POV_VELMO, GAI_AdminServeurDonnees, TypeVersion{2024, 5}, 0);
  IServiceOrvane* service = notificateur.Service();
  const IPtr<TServiceVide> vide1(Creer<TServiceVide>());
  const IPtr<TServiceVide> vide2(Creer<TServiceVide>());
  bench::MesurerPaire(
      etat,
      [&] {
        for (int i = 0; i < kPasses; ++i) {
          benchmark::DoNotOptimize(reconnexion->Traiter());
          benchmark::DoNotOptimize(service->Traiter());
        }
      },
      [&] {
        for (int i = 0; i < kPasses; ++i) {
          benchmark::DoNotOptimize(vide1->Traiter());
          benchmark::DoNotOptimize(vide2->Traiter());
        }
      });
  if (connexions != 0) etat.SkipWithError("une reconnexion a eu lieu");
}
BENCHMARK(BM_PassesInactivesRienDAttendu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane
