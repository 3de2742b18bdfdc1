/*
 * Runs submitted jobs on threads made on demand up to a bound. Soumettre queues a job, a pool
 * thread loops over Prendre, Execute and Terminer, and Retirer gives the job back to its owner
 * before it is destroyed. The queue, the running list and the free count change under FVerrou,
 * while jobs run outside it. FTravailPret wakes threads for work or for the stop, and FTravailFini
 * wakes owners waiting in Retirer.
 */
#include "http/reserve_threads_config_clients_http.h"

#include "http/thread_config_clients_http.h"

#include <algorithm>

namespace orvane {

class TReserveThreadsConfigClientsHttp::TThreadReserve : public TThread {
 public:
  explicit TThreadReserve(TReserveThreadsConfigClientsHttp* reserve) : FReserve(reserve) {}
  // Joined here, while the derived part that Execute uses still exists.
  ~TThreadReserve() override { ArreterEtAttendre(); }

 protected:
  void Execute() override {
    while (TTravailConfigClientsHttp* travail = FReserve->Prendre()) {
      try {
        travail->Execute();
      } catch (...) {
        // A job keeps its failures in its results; nothing else is told.
      }
      FReserve->Terminer(travail);
    }
  }

 private:
  TReserveThreadsConfigClientsHttp* FReserve;
};

TReserveThreadsConfigClientsHttp::TReserveThreadsConfigClientsHttp(int32_t nombreMaxThreads)
    : FNombreMaxThreads(std::max(1, nombreMaxThreads)) {}

TReserveThreadsConfigClientsHttp::~TReserveThreadsConfigClientsHttp() {
  {
    const std::lock_guard verrou(FVerrou);
    FArret = true;
    FFile.clear();
  }
  FTravailPret.notify_all();
  // The stop is flagged and broadcast first: a thread asleep in Prendre would otherwise not end
  // when joined.
  for (TThread* t : FThreads) t->Free();
}

TReserveThreadsConfigClientsHttp& TReserveThreadsConfigClientsHttp::Defaut() {
  // Never destroyed: jobs may still be withdrawn while the program ends.
  static auto* reserve = new TReserveThreadsConfigClientsHttp();
  return *reserve;
}

void TReserveThreadsConfigClientsHttp::Soumettre(TTravailConfigClientsHttp* travail) {
  TThread* nouveau = nullptr;
  {
    const std::lock_guard verrou(FVerrou);
    FFile.push_back(travail);
    // A thread counts as free from its creation until it takes a job. With 1 free thread, a first
    // waiting job makes none (1 < 1 is false) and a second one makes another (1 < 2).
    if (FThreadsLibres < static_cast<int32_t>(FFile.size()) &&
        static_cast<int32_t>(FThreads.size()) < FNombreMaxThreads) {
      nouveau = new TThreadReserve(this);
      FThreads.push_back(nouveau);
      ++FThreadsLibres;
    }
  }
  if (nouveau) nouveau->Start();
  FTravailPret.notify_one();
}

void TReserveThreadsConfigClientsHttp::Retirer(TTravailConfigClientsHttp* travail) {
  std::unique_lock verrou(FVerrou);
  const auto enFile = std::find(FFile.begin(), FFile.end(), travail);
  if (enFile != FFile.end()) {
    FFile.erase(enFile);
    return;
  }
  // A job already finished or not submitted passes at once. Called from the job's own Execute,
  // this would wait forever.
  FTravailFini.wait(verrou, [&] { return std::find(FEnCours.begin(), FEnCours.end(), travail) == FEnCours.end(); });
}

int32_t TReserveThreadsConfigClientsHttp::NombreThreads() {
  const std::lock_guard verrou(FVerrou);
  return static_cast<int32_t>(FThreads.size());
}

TTravailConfigClientsHttp* TReserveThreadsConfigClientsHttp::Prendre() {
  std::unique_lock verrou(FVerrou);
  FTravailPret.wait(verrou, [this] { return FArret || !FFile.empty(); });
  if (FArret) return nullptr;
  TTravailConfigClientsHttp* travail = FFile.front();
  FFile.pop_front();
  FEnCours.push_back(travail);
  --FThreadsLibres;
  return travail;
}

void TReserveThreadsConfigClientsHttp::Terminer(TTravailConfigClientsHttp* travail) {
  // Read before the job is marked finished: its owner may destroy it then.
  TThreadConfigClientsHttp* const threadConfig = travail->FThreadConfig;
  {
    const std::lock_guard verrou(FVerrou);
    FEnCours.erase(std::find(FEnCours.begin(), FEnCours.end(), travail));
    ++FThreadsLibres;
    // Set under the lock, so that Retirer cannot return, and the owner destroy the job, before
    // this last write.
    travail->FFini.store(true, std::memory_order_release);
  }
  FTravailFini.notify_all();
  if (!threadConfig) return;
  try {
    threadConfig->SignalerEvenement();
  } catch (const Exception&) {
    // Nobody to tell of a failed signal.
  }
}

}  // namespace orvane
