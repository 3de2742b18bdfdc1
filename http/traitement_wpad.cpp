#include "http/traitement_wpad.h"

namespace orvane {

TThreadWpad::TThreadWpad(TThreadConfigClientsHttp* AThreadConfig, TMoteurAutoProxy* AHandleSession, uint32_t ACible)
    : TThreadTraitementConfigClientsHttp(AThreadConfig), FHandleSession(AHandleSession), FCible(ACible) {}

TThreadWpad::~TThreadWpad() { ArreterEtAttendre(); }

void TThreadWpad::Execute() {
  QString url;
  try {
    if (FHandleSession->DetecterUrlConfig(FCible, url)) FUrl = url;
  } catch (const Exception&) {
    // Not found.
  }
}

TTraitementWpad::TTraitementWpad(IReveilThread* AReveilThread, TThreadConfigClientsHttp* AThreadConfig,
                                 TMoteurAutoProxy* AHandleSession, uint32_t ACible)
    : TTraitementConfigClientsHttp(AReveilThread), FThread(new TThreadWpad(AThreadConfig, AHandleSession, ACible)) {
  FThread->Start();
}

TTraitementWpad::~TTraitementWpad() { FThread->Free(); }

void TTraitementWpad::Traiter(TypeConfigClientsHttp& AConfig) {
  if (GetAcheve() || !FThread->Finished()) return;
  if (!FThread->FUrl.isEmpty()) {
    if (!AConfig.FUrlConfigProxies.isEmpty())
      AConfig.AjouterUrlConfigProxiesConnue(FThread->FUrl);
    else
      AConfig.SetUrlConfigProxies(FThread->FUrl);
  }
  SignalerAcheve();
}

}  // namespace orvane
