// A console lock for tests that does nothing and answers unlocked; tests
// that follow what a model asks of the lock override what they record.
//
//   registre.AjouterExtension(IVerrouillageAdministrationAuthentification::IID, Creer<test::TVerrouillageAdminEssai>());
//
// Main thread only.
#pragma once

#include "console/serveurs/verrouillage_administration_authentification.h"

namespace orvane::test {

class TVerrouillageAdminEssai : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
 public:
  TVerrouillageAdminEssai() : TObjetInterfacable(true) {}
  bool EstVerrouille() override { return false; }
  void SetVerrouille(bool) override {}
  void VerrouillerTout() override {}
  void ChangerVerrouillage(bool) override {}
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverControleActivite(bool) override {}
  QDateTime GetHeureVerrouillage() override { return {}; }
  void InitialiserBouton(TOvFlatBoutonImage*) override {}
  void ActualiserBouton(TOvFlatBoutonImage*) override {}
  IPtr<IInvocateurMultiple> GetNotificationChangement() override { return nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IVerrouillageAdministrationAuthentification>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
