// A wait condition for tests and test peers: reached when the predicate
// holds, once the bound has passed, or when the application stops, so that
// a wait on the main loop never hangs.
//
//   IPtr<IConditionFinDAttente> c(Creer<TConditionEssai>([&] { return fini; }, 10'000));
//   attente->Attendre(c.get(), 20);
//   // or, in one call:
//   if (!AttendreCondition(attente, [&] { return fini; }, 10'000)) ... // bound passed
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "foundation/values/instants.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace orvane::test {

class TConditionEssai : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionEssai(std::function<bool()> predicat, int64_t limite)
      : TObjetInterfacable(true), predicat_(std::move(predicat)), echeance_(CompteurCourant() + limite) {}
  bool EstAtteinte(bool arretDemande, bool) override {
    return arretDemande || predicat_() || CompteurCourant() > echeance_;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<bool()> predicat_;
  TypeInstantCompteur echeance_;
};

// Waits on the wait object, which keeps its loop running, until the
// predicate holds (true) or the bound (milliseconds) has passed (false);
// the predicate is asked every pas milliseconds at least.
inline bool AttendreCondition(IAttente* attente, const std::function<bool()>& predicat, int64_t limite = 10'000,
                              int32_t pas = 20) {
  IPtr<IConditionFinDAttente> condition(Creer<TConditionEssai>(predicat, limite));
  attente->Attendre(condition.get(), pas);
  return predicat();
}

}  // namespace orvane::test
