/*
 * Lays a wait the user can leave over another wait. Attendre wraps the caller's condition in one
 * that also turns true on an interruption, and the inner wait does the waiting. The flag
 * FInterrompue then tells an interruption, which ends in EAbort, from a condition really met.
 */
#include "ui/forms/attentes/attente_interruptible.h"

#include "foundation/base/assertion.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include <algorithm>

namespace orvane {

namespace {

// Reached with the awaited condition, or once the user interrupts.
class TConditionInterruptible : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionInterruptible(IConditionFinDAttente* condition, TAttenteInterruptible* attente)
      : TObjetInterfacable(true), FCondition(condition), FAttente(attente) {}

  bool EstAtteinte(bool arretDemande, bool avantBlocage) override {
    if (FCondition->EstAtteinte(arretDemande, avantBlocage)) return true;
    // The awaited condition goes first: when it is met, this look does not ask the box. Nor does a
    // look made with avantBlocage.
    return !avantBlocage && FAttente->Interrompue();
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

TAttenteInterruptible::TAttenteInterruptible(IAttente* interieure, const QString& titre)
    : TObjetInterfacable(true),
      FInterieure(interieure),
      FProgression(NouvelleProgression(TOvPatienceOptions(OvPOInfinie | OvPOAvecInterruption), titre)) {
  if (FProgression) FProgression->Afficher();
}

TAttenteInterruptible::~TAttenteInterruptible() { Terminer(); }

bool TAttenteInterruptible::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAttente, IReveilThread>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TAttenteInterruptible::Interrompue() {
  // The flag stays set once true, so the answer outlasts the box that Terminer drops.
  if (!FInterrompue && FProgression) FInterrompue = FProgression->Interruption();
  return FInterrompue;
}

void TAttenteInterruptible::Terminer() {
  if (!FProgression) return;
  FProgression->Masquer();
  FProgression = nullptr;
}

void TAttenteInterruptible::Attendre(IConditionFinDAttente* conditionParam, int64_t intervalle) {
  OV_ASSERTION(FInterieure, u"Attente interruptible sans attente intérieure"_qs);
  // Tested before FProgression: an interruption also removes the box, and the next wait would
  // otherwise go straight to the inner one.
  if (FInterrompue) throw EAbort(SOperationInterrompueUtilisateur.Charger());
  if (!FProgression) {
    FInterieure->Attendre(conditionParam, intervalle);
    return;
  }
  const IPtr<IConditionFinDAttente> condition(Creer<TConditionInterruptible>(conditionParam, this));
  // A period of 30 stays 30, 500 is cut to 100, and 0 or less becomes 100.
  FInterieure->Attendre(condition.get(), intervalle > 0 ? std::min(intervalle, kIntervalleMs) : kIntervalleMs);
  if (!FInterrompue) return;
  // The box goes with the interruption, before the caller winds down.
  Terminer();
  throw EAbort(SOperationInterrompueUtilisateur.Charger());
}

}  // namespace orvane
