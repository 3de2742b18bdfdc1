// The bounded pool of threads that runs the configuration treatments' work
// when there may be many of it at once (the tests of a configuration over
// every test address, the tests and evaluations of a search): at most a
// fixed number of threads, made as work comes and kept for the next, each
// taking the oldest job waiting. A job's end signals the watcher as a
// treatment worker's end does, so that the treatments are stepped again.
//
//   class TTravailEssai : public TTravailConfigClientsHttp { void Execute() override; ... };
//   TTravailEssai travail(watcher);
//   TReserveThreadsConfigClientsHttp::Defaut().Soumettre(&travail);
//   ... once travail.Finished(): read its fields ...
//   TReserveThreadsConfigClientsHttp::Defaut().Retirer(&travail);   // before destroying it
//
// A job never waits for another job of the same pool: whatever it waits for
// runs on threads of its own, so that a pool whose every thread waits still
// ends. Thread-safe.
#pragma once

#include "foundation/systeme/thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace orvane {

class TThreadConfigClientsHttp;

// One job of the pool. Execute catches its own failures.
class TTravailConfigClientsHttp {
 public:
  // threadConfig: the watcher signalled at the end (may be null); it
  // outlives the job.
  explicit TTravailConfigClientsHttp(TThreadConfigClientsHttp* threadConfig) : FThreadConfig(threadConfig) {}
  virtual ~TTravailConfigClientsHttp() = default;
  TTravailConfigClientsHttp(const TTravailConfigClientsHttp&) = delete;
  TTravailConfigClientsHttp& operator=(const TTravailConfigClientsHttp&) = delete;

  // Execute has returned: the job's fields may be read.
  bool Finished() const { return FFini.load(std::memory_order_acquire); }

 protected:
  virtual void Execute() = 0;

  TThreadConfigClientsHttp* const FThreadConfig;  // not owned

 private:
  friend class TReserveThreadsConfigClientsHttp;
  std::atomic<bool> FFini{false};
};

class TReserveThreadsConfigClientsHttp {
 public:
  static constexpr int32_t kNombreThreadsDefaut = 8;

  explicit TReserveThreadsConfigClientsHttp(int32_t nombreMaxThreads = kNombreThreadsDefaut);
  // Waits for the running jobs and stops the threads; the jobs still
  // waiting are dropped unrun.
  ~TReserveThreadsConfigClientsHttp();
  TReserveThreadsConfigClientsHttp(const TReserveThreadsConfigClientsHttp&) = delete;
  TReserveThreadsConfigClientsHttp& operator=(const TReserveThreadsConfigClientsHttp&) = delete;

  // The program's pool, which lives as long as the program.
  static TReserveThreadsConfigClientsHttp& Defaut();
  // reserve, or the program's pool when null.
  static TReserveThreadsConfigClientsHttp* OuDefaut(TReserveThreadsConfigClientsHttp* reserve) {
    return reserve ? reserve : &Defaut();
  }

  // Queues the job (not owned); a thread is made when none is free and the
  // bound allows it.
  void Soumettre(TTravailConfigClientsHttp* travail);
  // The job leaves the pool: dropped when it still waits, waited for when
  // it runs. The owner calls it before destroying a job it submitted.
  void Retirer(TTravailConfigClientsHttp* travail);

  int32_t NombreMaxThreads() const { return FNombreMaxThreads; }
  // The threads made so far.
  int32_t NombreThreads();

 private:
  class TThreadReserve;
  // On a pool thread: the next job, null once the pool stops.
  TTravailConfigClientsHttp* Prendre();
  // On a pool thread, after the job's Execute.
  void Terminer(TTravailConfigClientsHttp* travail);

  const int32_t FNombreMaxThreads;
  std::mutex FVerrou;
  std::condition_variable FTravailPret;
  std::condition_variable FTravailFini;
  std::deque<TTravailConfigClientsHttp*> FFile;
  std::vector<TTravailConfigClientsHttp*> FEnCours;
  std::vector<TThread*> FThreads;
  int32_t FThreadsLibres = 0;
  bool FArret = false;
};

}  // namespace orvane
