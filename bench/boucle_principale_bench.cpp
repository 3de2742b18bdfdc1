// The cost of the main loop's own work beside Qt's: one pass over twenty
// idle main-loop services that have nothing to do, against one turn of an
// event loop that finds no event. The pass runs each time the loop would
// block, so it should stay of the same order as the turn itself.
#include "bench/application.h"
#include "foundation/systeme/crochet_boucle_principale.h"
#include "foundation/services_application/services_application.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <vector>

namespace orvane {
namespace {

class TServiceVide : public TServiceOrvaneNonReentrant {
 public:
  bool Traiter() override { return true; }
};

// Twenty active services registered for the life of the object.
class TVingtServices {
 public:
  TVingtServices() {
    for (int i = 0; i < 20; ++i) {
      services_.emplace_back(Creer<TServiceVide>());
      TServicesApplication::Ajouter(services_.back().get(), dsiIdle, psiIndifferent, true);
    }
  }
  ~TVingtServices() {
    for (const IPtr<IServiceOrvane>& s : services_) TServicesApplication::Enlever(s.get());
  }

 private:
  std::vector<IPtr<IServiceOrvane>> services_;
};

void BM_InvoquerVingtServices(benchmark::State& state) {
  TVingtServices services;
  for (auto _ : state) benchmark::DoNotOptimize(TServicesApplication::Invoquer(dsiIdle));
}
BENCHMARK(BM_InvoquerVingtServices);

void BM_PasseInactiviteVingtServices(benchmark::State& state) {
  bench::Application();
  TVingtServices services;
  for (auto _ : state) benchmark::DoNotOptimize(TCrochetBouclePrincipale::PasseInactivite());
}
BENCHMARK(BM_PasseInactiviteVingtServices);

void BM_TourDeBoucleVide(benchmark::State& state) {
  bench::Application();
  for (auto _ : state) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
BENCHMARK(BM_TourDeBoucleVide);

}  // namespace
}  // namespace orvane
