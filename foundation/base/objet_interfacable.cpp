/*
 * Keeps the reference count of an object, on the object itself or, once it is aggregated, on its
 * container, and decides when it may be deleted. A last release and Liberer both end in Free,
 * which starts destruction and refuses to delete while the object's own count is not 0. Counting,
 * container and freeing calls check the thread before they touch the state.
 */
#include "foundation/base/objet_interfacable.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SDoubleDestruction, "Erreur interne : double destruction d'un objet de classe %s.");
OV_TEXTE_RESSOURCE(SDestructionObjetReference,
                   "Erreur interne : tentative de destruction d'un objet de classe %s référencé comme interface.");
OV_TEXTE_RESSOURCE(SInterfaceNonSupportee, "Interface non supportée");

void* AsInterface(IInterface* objet, const TGUID& iid) {
  void* p = nullptr;
  if (objet->QueryInterface(iid, &p) != S_OK || !p) throw EIntfCastError(SInterfaceNonSupportee);
  return p;
}

TObjetInterfacable::TObjetInterfacable(bool libererAuDernierRelachement)
    : libererAuDernierRelachement_(libererAuDernierRelachement) {}

TObjetInterfacable::~TObjetInterfacable() { conteneur_ = nullptr; }

void TObjetInterfacable::AfterConstruction() { construit_ = true; }

bool TObjetInterfacable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAvecConteneur>(this, iid, objet);
}

int32_t TObjetInterfacable::QueryInterface(const TGUID& iid, void** objet) {
  verificateur_.Verifier(this);
  if (deleguerRequetes_ && conteneur_) return conteneur_->QueryInterface(iid, objet);
  *objet = nullptr;
  return GetInterface(iid, objet) ? S_OK : E_NOINTERFACE;
}

int32_t TObjetInterfacable::_AddRef() {
  verificateur_.Verifier(this);
  if (conteneur_) return conteneur_->_AddRef();
  return ++refCount_;
}

int32_t TObjetInterfacable::_Release() {
  verificateur_.Verifier(this);
  int32_t resultat;
  if (conteneur_) {
    // The temporary reference keeps the container alive until this object is done.
    IPtr<IInterface> conteneur(conteneur_);
    // The temporary reference is part of what the container returns, so 1 comes off: with the
    // container at 3, the count goes to 4, then 3, and the result is 2.
    resultat = conteneur_->_Release() - 1;
    if (resultat == 0 && libererAuDernierRelachement_ && construit_) Free();
    return resultat;
  }
  resultat = --refCount_;
  if (resultat == 0 && libererAuDernierRelachement_ && construit_) Free();
  return resultat;
}

IPtr<IInterface> TObjetInterfacable::GetConteneur() {
  verificateur_.Verifier(this);
  return IPtr<IInterface>(conteneur_);
}

bool TObjetInterfacable::SetConteneur(IInterface* conteneur, bool deleguerRequetes) {
  verificateur_.Verifier(this);
  if (conteneur_) return false;
  conteneur_ = conteneur;
  if (conteneur_) {
    // References taken before aggregation move to the container one by one: 2 of them become two
    // _AddRef calls there and leave refCount_ at 0, which Free requires.
    for (; refCount_ > 0; --refCount_) conteneur_->_AddRef();
  }
  deleguerRequetes_ = deleguerRequetes;
  return true;
}

void TObjetInterfacable::Liberer() {
  verificateur_.Verifier(this);
  if (enDestruction_) return;
  if (construit_ && !conteneur_ && refCount_ == 0) {
    Free();
  } else {
    libererAuDernierRelachement_ = true;
  }
}

void TObjetInterfacable::BeforeDestruction() {
  if (enDestruction_) throw Exception(SDoubleDestruction, {ClassName()});
  enDestruction_ = true;
  // References taken and dropped from here on bring the count back to 0 without a second Free.
  libererAuDernierRelachement_ = false;
}

void TObjetInterfacable::Free() {
  verificateur_.Verifier(this);
  BeforeDestruction();
  if (refCount_ != 0) throw Exception(SDestructionObjetReference, {ClassName()});
  delete this;
}

}  // namespace orvane
