#include "ui/forms/attentes/attente_interruptible.h"

#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <algorithm>

namespace orvane {

namespace {

// Reached with the awaited condition, or once the user interrupts.
class TConditionInterruptible : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionInterruptible(IConditionFinDAttente* ACondition, TAttenteInterruptible* AAttente)
      : TObjetInterfacable(true), FCondition(ACondition), FAttente(AAttente) {}

  bool EstAtteinte(bool AArretDemande, bool AAvantBlocage) override {
    if (FCondition->EstAtteinte(AArretDemande, AAvantBlocage)) return true;
    return !AAvantBlocage && FAttente->Interrompue();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IConditionFinDAttente> FCondition;
  TAttenteInterruptible* FAttente;
};

}  // namespace

TAttenteInterruptible::TAttenteInterruptible(IAttente* AInterieure, const QString& ATitre)
    : TObjetInterfacable(true),
      FInterieure(AInterieure),
      FProgression(NouvelleProgression(TOvPatienceOptions(OvPOInfinie | OvPOAvecInterruption), ATitre)) {
  if (FProgression) FProgression->Afficher();
}

TAttenteInterruptible::~TAttenteInterruptible() { Terminer(); }

bool TAttenteInterruptible::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAttente, IReveilThread>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TAttenteInterruptible::Interrompue() {
  if (!FInterrompue && FProgression) FInterrompue = FProgression->Interruption();
  return FInterrompue;
}

void TAttenteInterruptible::Terminer() {
  if (!FProgression) return;
  FProgression->Masquer();
  FProgression = nullptr;
}

void TAttenteInterruptible::Attendre(IConditionFinDAttente* ACondition, int64_t AIntervalle) {
  if (FInterrompue) throw EAbort(SOperationInterrompueUtilisateur.Charger());
  if (!FProgression) {
    FInterieure->Attendre(ACondition, AIntervalle);
    return;
  }
  const IPtr<IConditionFinDAttente> condition(Creer<TConditionInterruptible>(ACondition, this));
  FInterieure->Attendre(condition.get(), AIntervalle > 0 ? std::min(AIntervalle, kIntervalleMs) : kIntervalleMs);
  if (FInterrompue) throw EAbort(SOperationInterrompueUtilisateur.Charger());
}

}  // namespace orvane
