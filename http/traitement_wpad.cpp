/*
 * Runs one automatic proxy-script search on a worker thread, started at construction, and merges
 * its result into the configuration once the thread has ended.
 */
#include "http/traitement_wpad.h"

namespace orvane {

TThreadWpad::TThreadWpad(TThreadConfigClientsHttp* threadConfig, TMoteurAutoProxy* handleSession, uint32_t cible)
    : TThreadTraitementConfigClientsHttp(threadConfig), FHandleSession(handleSession), FCible(cible) {}

// Waits here, while FUrl still exists, because Execute may be writing it.
TThreadWpad::~TThreadWpad() { ArreterEtAttendre(); }

void TThreadWpad::Execute() {
  QString url;
  try {
    if (FHandleSession->DetecterUrlConfig(FCible, url)) FUrl = url;
  } catch (const Exception&) {
    // Not found.
  }
}

TTraitementWpad::TTraitementWpad(IReveilThread* reveilThread, TThreadConfigClientsHttp* threadConfig,
                                 TMoteurAutoProxy* handleSession, uint32_t cible)
    : TTraitementConfigClientsHttp(reveilThread), FThread(new TThreadWpad(threadConfig, handleSession, cible)) {
  FThread->Start();
}

TTraitementWpad::~TTraitementWpad() { FThread->Free(); }

void TTraitementWpad::Traiter(TypeConfigClientsHttp& config) {
  // FUrl is read only after the worker has finished, so it needs no lock.
  if (GetAcheve() || !FThread->Finished()) return;
  if (!FThread->FUrl.isEmpty()) {
    if (!config.FUrlConfigProxies.isEmpty())
      config.AjouterUrlConfigProxiesConnue(FThread->FUrl);
    else
      config.SetUrlConfigProxies(FThread->FUrl);
  }
  // Reached with or without an address, so a failed search also ends the step.
  SignalerAcheve();
}

}  // namespace orvane
