/*
 * Tracks exchanges waiting for an answer and interrupts them all together when a descendant's
 * check decides so. The list of exchanges drives everything: its first entry activates the idle
 * service, and removing its last one deactivates it and lifts the interruption flag. In between,
 * each pass of the service goes through Verifier, which the timeout watcher uses to compare a
 * clock with its deadline. An interruption leaves the list alone; entries go when FinEchange is
 * called for them.
 */
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"

#include "application/parametres/options_orvane.h"
#include "communication/interlocuteurs/interlocuteur.h"

#include <exception>
#include <limits>
#include <utility>

namespace orvane {

namespace {
// Stands for "no deadline", so Verifier must test for it before comparing with the clock.
constexpr int64_t kSansEcheance = std::numeric_limits<int64_t>::max();
}  // namespace

TInfoEchangeInterlocuteur::TInfoEchangeInterlocuteur(IInterlocuteur* interlocuteur, const TGUID& source,
                                                     const TGUID& cible, int32_t numero, int32_t autorisations)
    : TObjetInterfacable(true),
      FInterlocuteur(interlocuteur),
      FSource(source),
      FCible(cible),
      FNumero(numero),
      FAutorisations(autorisations) {}

bool TInfoEchangeInterlocuteur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInfoEchangeInterlocuteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IInterlocuteur> TInfoEchangeInterlocuteur::GetInterlocuteur() {
  return Interroger<IInterlocuteur>(FInterlocuteur.get());
}

void TInfoEchangeInterlocuteur::Interrompre(const QString& message) {
  GetInterlocuteur()->InterrompreAttente(FSource, FCible, FNumero, FAutorisations, message);
}

// The idle service of a watcher; it reaches its watcher without counting it,
// and nothing once the watcher is gone.
class TServiceAttenteMaxInterlocuteur : public TServiceOrvaneNonReentrant {
 public:
  explicit TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* gestion) : FGestion(gestion) {}

  bool Traiter() override {
    if (FGestion) FGestion->Verifier();
    return true;
  }
  void Detacher() { FGestion = nullptr; }

 private:
  TGestionAttenteMaxInterlocuteur* FGestion;
};

TGestionAttenteMaxInterlocuteur::TGestionAttenteMaxInterlocuteur()
    : TObjetInterfacable(true), FService(Creer<TServiceAttenteMaxInterlocuteur>(this)) {
  TServicesApplication::Ajouter(FService.get(), dsiIdle, psiIndifferent, false);
}

TGestionAttenteMaxInterlocuteur::~TGestionAttenteMaxInterlocuteur() {
  // The service is reference-counted and may outlive the watcher if something else still holds it;
  // clearing its back pointer first makes a late Traiter do nothing.
  FService->Detacher();
  TServicesApplication::Enlever(FService.get());
}

bool TGestionAttenteMaxInterlocuteur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionAttenteMaxInterlocuteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IServiceOrvane* TGestionAttenteMaxInterlocuteur::Service() const { return FService.get(); }

void TGestionAttenteMaxInterlocuteur::DebutEchange(IInterlocuteur* interlocuteur, const TGUID& source,
                                                   const TGUID& cible, int32_t numero, int32_t autorisations) {
  // Tested before the list is touched, so a refused exchange leaves no entry behind.
  if (FInterruption) throw Exception(SInterruptionEnCours);
  FEchanges.emplace_back(Creer<TInfoEchangeInterlocuteur>(interlocuteur, source, cible, numero, autorisations));
  if (FEchanges.size() == 1) Demarrer();
}

void TGestionAttenteMaxInterlocuteur::FinEchange(IInterlocuteur* interlocuteur, int32_t numero) {
  for (auto it = FEchanges.begin(); it != FEchanges.end(); ++it) {
    // Both number and interlocutor must match; an entry with the same number from another
    // interlocutor is passed over.
    if ((*it)->GetNumero() != numero || (*it)->GetInterlocuteur().get() != interlocuteur) continue;
    FEchanges.erase(it);
    if (FEchanges.empty()) Arreter();
    return;
  }
}

void TGestionAttenteMaxInterlocuteur::Demarrer() { FService->SetActif(true); }

void TGestionAttenteMaxInterlocuteur::Arreter() {
  // The flag falls here rather than at the end of Interrompre, so refusals last until the list is
  // empty.
  FInterruption = false;
  FService->SetActif(false);
}

void TGestionAttenteMaxInterlocuteur::Interrompre(const QString& message) {
  if (FInterruption) return;
  // Set before any exchange is called, so a nested call to Interrompre returns at once.
  FInterruption = true;
  // Keeps the watcher alive should an interrupted call release the last other reference to it.
  const IPtr<IGestionAttenteMaxInterlocuteur> garde(this);
  // Iterates over a copy because FinEchange may erase from FEchanges meanwhile, which would
  // invalidate the loop's iterators.
  const std::vector<IPtr<IInfoEchangeInterlocuteur>> echanges = FEchanges;
  std::exception_ptr premiere;
  for (const IPtr<IInfoEchangeInterlocuteur>& echange : echanges) {
    try {
      echange->Interrompre(message);
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  if (premiere) std::rethrow_exception(premiere);
}

TTimeoutInterlocuteur::TTimeoutInterlocuteur(int32_t duree, TSourceCompteur source)
    : FDuree(duree), FEcheance(kSansEcheance), FSource(std::move(source)) {}

TTimeoutInterlocuteur::TTimeoutInterlocuteur(TSourceCompteur source)
    : TTimeoutInterlocuteur(OptionsLibrairies().Interlocuteur.DelaiAttenteMax, std::move(source)) {}

void TTimeoutInterlocuteur::Demarrer() {
  TGestionAttenteMaxInterlocuteur::Demarrer();
  // With a clock at 1000 and a duration of 5000 the deadline is 6000; Verifier's strict comparison
  // lets 6000 pass and interrupts from 6001.
  FEcheance = FDuree == 0 ? kSansEcheance : FSource() + FDuree;
}

void TTimeoutInterlocuteur::Verifier() {
  if (FEcheance != kSansEcheance && FEcheance < FSource()) Interrompre(SDureeExecutionMaximaleDepassee.Charger());
}

}  // namespace orvane
