/*
 * Chains objects through their own FSuivant link, from FPremierObjetEmpilable (next out) to
 * FDernierObjetEmpilable (last in); an empty queue has both ends null, and the last object's link
 * must be null because walking stops there.
 */
#include "foundation/base/pile_objets_empilables.h"

namespace orvane {

TPileObjetsEmpilables::~TPileObjetsEmpilables() {
  if (!EstVide()) Vider(true);
}

void TPileObjetsEmpilables::Empiler(TObjetEmpilable* objet) {
  if (!objet) return;
  if (!FPremierObjetEmpilable) {
    FPremierObjetEmpilable = objet;
  } else {
    FDernierObjetEmpilable->FSuivant = objet;
  }
  // The link of objet is not reset here: it must arrive null, as TryDepiler leaves it.
  FDernierObjetEmpilable = objet;
}

bool TPileObjetsEmpilables::TryDepiler(TObjetEmpilable*& objet, TObjetEmpilable* pasLui) {
  if (!FPremierObjetEmpilable || FPremierObjetEmpilable == pasLui) return false;
  objet = FPremierObjetEmpilable;
  FPremierObjetEmpilable = objet->FSuivant;
  objet->FSuivant = nullptr;
  if (!FPremierObjetEmpilable) FDernierObjetEmpilable = nullptr;
  return true;
}

void TPileObjetsEmpilables::Vider(bool detruireObjets) {
  if (detruireObjets) {
    while (TObjetEmpilable* objet = FPremierObjetEmpilable) {
      // The head moves on before Free, since the object takes its link with it.
      FPremierObjetEmpilable = objet->FSuivant;
      objet->FSuivant = nullptr;
      objet->Free();
    }
  }
  FPremierObjetEmpilable = nullptr;
  FDernierObjetEmpilable = nullptr;
}

void TPileObjetsEmpilables::TransfererDepuis(TPileObjetsEmpilables& pile) {
  if (pile.EstVide() || &pile == this) return;
  if (!FPremierObjetEmpilable) {
    FPremierObjetEmpilable = pile.FPremierObjetEmpilable;
  } else {
    FDernierObjetEmpilable->FSuivant = pile.FPremierObjetEmpilable;
  }
  FDernierObjetEmpilable = pile.FDernierObjetEmpilable;
  pile.FPremierObjetEmpilable = nullptr;
  pile.FDernierObjetEmpilable = nullptr;
}

}  // namespace orvane
