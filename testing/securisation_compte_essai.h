// An account-securing object whose answer the test sets, to put in a
// session's permanent extensions on a serving side.
//
//   const IPtr<TSecurisationCompteEssai> compte(Creer<TSecurisationCompteEssai>());
//   session->AjouterExtensionPermanente(IGestionSecurisationCompteServeur::IID,
//                                       IPtr<IGestionSecurisationCompteServeur>(compte.get()));
//   compte->autorise = false;   // the session's calls are refused from now on
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "sessions/donnees_annexes_session.h"

namespace orvane::test {

class TSecurisationCompteEssai : public TObjetInterfacable, public IGestionSecurisationCompteServeur {
 public:
  TSecurisationCompteEssai() : TObjetInterfacable(true) {}
  bool AccesCompteAutorise() override { return autorise; }
  bool autorise = true;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionSecurisationCompteServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
