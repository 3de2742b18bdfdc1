#include "application/boucle/service_traitement_long_bloquant_thread_secondaire.h"

#include <utility>

namespace orvane {

TServiceTraitementLongBloquantThreadSecondaire::TServiceTraitementLongBloquantThreadSecondaire()
    : TObjetInterfacable(true) {}

TServiceTraitementLongBloquantThreadSecondaire::~TServiceTraitementLongBloquantThreadSecondaire() {
  try {
    LibererThread();
  } catch (...) {
    // A destructor does not raise; the thread object is gone in any case.
  }
}

bool TServiceTraitementLongBloquantThreadSecondaire::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TServiceTraitementLongBloquantThreadSecondaire::AjouterAuxServicesApplication() {
  TServicesApplication::Ajouter(this, dsiIdle, psiIndifferent, true);
}

bool TServiceTraitementLongBloquantThreadSecondaire::GetActif() { return FThread != nullptr; }

void TServiceTraitementLongBloquantThreadSecondaire::SetActif(bool actif) {
  if (!actif) LibererThread();
}

void TServiceTraitementLongBloquantThreadSecondaire::SetThreadSecondaire(TThread* thread) {
  if (thread == FThread) return;
  LibererThread();
  FThread = thread;
}

void TServiceTraitementLongBloquantThreadSecondaire::LibererThread() {
  // Forgotten first: freeing waits for the thread's end.
  if (TThread* thread = std::exchange(FThread, nullptr)) thread->Free();
}

bool TServiceTraitementLongBloquantThreadSecondaire::Traiter() {
  if (!FThread || !FThread->Finished()) return true;
  // Held until the end: the main-loop services may have held the last reference.
  const IPtr<IServiceOrvane> garde(this);
  TServicesApplication::Enlever(this);
  try {
    FThread->WaitFor();
    TraiterFinThread();
  } catch (...) {
    LibererThread();
    throw;
  }
  LibererThread();
  ApresTraitement();
  return true;
}

}  // namespace orvane
