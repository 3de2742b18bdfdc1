// One turn of a deferred-job list holding waiting jobs and one ready job at
// its end, against the hand-written queue that only pops the ready job from
// a std::deque: the turn asks every waiting job first, so its cost grows
// with them, and the ratio says what that costs beside running the job.
#include "application/boucle/gestion_traitement_differe.h"
#include "bench/application.h"
#include "bench/paire.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace orvane {
namespace {

class TTraitementEnAttente : public TTraitementDiffere {
 public:
  TypeEtatTraitementDiffere GetEtatExecution(bool) override { return etdEnAttente; }
  bool Executer() override { return true; }
};

class TTraitementPret : public TTraitementDiffere {
 public:
  bool Executer() override {
    ++executions;
    return true;
  }
  int64_t executions = 0;
};

void BM_TourDeListe(benchmark::State& etat) {
  bench::Application();
  const auto nombre = static_cast<int>(etat.range(0));
  IPtr<TGestionTraitementDiffere> queue(Creer<TGestionTraitementDiffere>());
  std::vector<IPtr<ITraitementDiffere>> enAttente;
  for (int i = 0; i < nombre; ++i) {
    enAttente.emplace_back(Creer<TTraitementEnAttente>());
    queue->AjouterTraitement(enAttente.back().get(), false);
  }
  IPtr<TTraitementPret> pret(Creer<TTraitementPret>());
  IServiceOrvane* service = queue->Service(false);
  std::deque<IPtr<ITraitementDiffere>> reference(enAttente.begin(), enAttente.end());

  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        queue->AjouterTraitement(pret.get(), false);
        chrono.Mesurer([&] { benchmark::DoNotOptimize(service->Traiter()); });
      },
      [&](bench::TChrono& chrono) {
        reference.emplace_front(pret.get());
        chrono.Mesurer([&] {
          const IPtr<ITraitementDiffere> t = std::move(reference.front());
          reference.pop_front();
          benchmark::DoNotOptimize(t->Executer());
        });
      });
  if (queue->Nombre(false) != nombre || pret->executions != 2 * static_cast<int64_t>(etat.iterations())) {
    etat.SkipWithError("tour incorrect");
  }
}
BENCHMARK(BM_TourDeListe)->Arg(1)->Arg(100)->Arg(10'000);

}  // namespace
}  // namespace orvane
