/*
 * Turns a delay into a condition with a fixed deadline and waits for it through whichever IAttente
 * the caller gives.
 */
#include "foundation/systeme/attente.h"

#include <limits>
#include <utility>

namespace orvane {

namespace {

// instant + delay, held at the ends of the range instead of overflowing.
TypeInstantCompteur AjouterDelai(TypeInstantCompteur instant, int64_t delai) {
  TypeInstantCompteur resultat = 0;
  if (__builtin_add_overflow(instant, delai, &resultat)) {
    // A sum can only overflow in the direction of the delay's sign, so that sign picks the end of
    // the range.
    return delai > 0 ? std::numeric_limits<TypeInstantCompteur>::max()
                     : std::numeric_limits<TypeInstantCompteur>::min();
  }
  return resultat;
}

}  // namespace

// FSource is declared before FEcheance and so is ready when the deadline is computed; source
// itself has already been moved from.
TConditionAttenteDelai::TConditionAttenteDelai(int64_t delaiMillisecondes, TSourceCompteur source)
    : TObjetInterfacable(true), FSource(std::move(source)), FEcheance(AjouterDelai(FSource(), delaiMillisecondes)) {}

bool TConditionAttenteDelai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TConditionAttenteDelai::EstAtteinte(bool arretDemande, bool /*avantBlocage*/) {
  // Once true, the source is no longer read, so the answer cannot go back.
  if (!FAtteinte) FAtteinte = arretDemande || FSource() > FEcheance;
  return FAtteinte;
}

void AttendreDelai(IAttente* attente, int64_t delaiMillisecondes, TSourceCompteur source) {
  if (delaiMillisecondes == 0) return;
  IPtr<IConditionFinDAttente> condition = Creer<TConditionAttenteDelai>(delaiMillisecondes, std::move(source));
  attente->Attendre(condition.get(), delaiMillisecondes);
}

EAbort ExceptionArretApplication() { return EAbort(SArretApplicationEnCours); }

}  // namespace orvane
