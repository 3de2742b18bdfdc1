// A pair measured side by side: the system's own code and the code a good
// engineer would write by hand (or the standard library) for the same job,
// run alternately in every iteration of one benchmark and timed each on its
// own. The counters give the mean time of each side per iteration and their
// ratio, own over reference: 1.5 means the own code takes half as long
// again; 0.5 means it takes half the time.
//
//   void BM_Ajout(benchmark::State& etat) {
//     MesurerPaire(etat,
//                  [&](TChrono& c) { TypeListe<Cardinal> l; c.Mesurer([&] { for (...) l.Append(x); }); },
//                  [&] { std::vector<Cardinal> v; for (...) v.push_back(x); });
//   }
//
// A side is either a callable without argument, timed whole, or a callable
// taking the TChrono, which times only what it wraps in Mesurer (so that
// preparing the data stays out of the measure). Which side runs first
// alternates from one iteration to the next, so that warm caches favour
// neither. Run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving=true: the medians of the ratio are
// the figures to read. Each side is also timed in the process's processor
// time (ratio_processeur, propre_processeur_ns, reference_processeur_ns):
// on a loaded machine the elapsed time counts the waits for a processor
// too, and a pair whose work runs on the benchmark's thread alone is best
// read there.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <type_traits>
#include <utility>

namespace orvane::bench {

class TChrono {
 public:
  // The elapsed time is read inside the processor time, so that it leaves
  // out the reading of the other clock.
  template <class F>
  void Mesurer(F&& f) {
    const std::clock_t debutProcesseur = std::clock();
    const auto debut = std::chrono::steady_clock::now();
    std::forward<F>(f)();
    cumul_ += std::chrono::steady_clock::now() - debut;
    cumulProcesseur_ += std::clock() - debutProcesseur;
  }
  double Nanosecondes() const { return std::chrono::duration<double, std::nano>(cumul_).count(); }
  // The processor time of the whole process over the same spans.
  double NanosecondesProcesseur() const {
    return static_cast<double>(cumulProcesseur_) * (1e9 / static_cast<double>(CLOCKS_PER_SEC));
  }

 private:
  std::chrono::steady_clock::duration cumul_{};
  std::clock_t cumulProcesseur_ = 0;
};

namespace detail {

template <class Cote>
void Lancer(Cote& cote, TChrono& chrono) {
  if constexpr (std::is_invocable_v<Cote&, TChrono&>)
    cote(chrono);
  else
    chrono.Mesurer(cote);
}

}  // namespace detail

template <class Propre, class Reference>
void MesurerPaire(benchmark::State& etat, Propre propre, Reference reference) {
  TChrono chronoPropre;
  TChrono chronoReference;
  bool propreDAbord = true;
  for (auto _ : etat) {
    if (propreDAbord) {
      detail::Lancer(propre, chronoPropre);
      detail::Lancer(reference, chronoReference);
    } else {
      detail::Lancer(reference, chronoReference);
      detail::Lancer(propre, chronoPropre);
    }
    propreDAbord = !propreDAbord;
  }
  // Averaged over the threads of a multi-threaded run, each thread timing its own pairs.
  const auto n = static_cast<double>(etat.iterations());
  const auto parThread = [](double valeur) { return benchmark::Counter(valeur, benchmark::Counter::kAvgThreads); };
  etat.counters["propre_ns"] = parThread(chronoPropre.Nanosecondes() / n);
  etat.counters["reference_ns"] = parThread(chronoReference.Nanosecondes() / n);
  etat.counters["ratio"] = parThread(chronoPropre.Nanosecondes() / chronoReference.Nanosecondes());
  etat.counters["propre_processeur_ns"] = parThread(chronoPropre.NanosecondesProcesseur() / n);
  etat.counters["reference_processeur_ns"] = parThread(chronoReference.NanosecondesProcesseur() / n);
  if (chronoReference.NanosecondesProcesseur() > 0)
    etat.counters["ratio_processeur"] =
        parThread(chronoPropre.NanosecondesProcesseur() / chronoReference.NanosecondesProcesseur());
}

}  // namespace orvane::bench
