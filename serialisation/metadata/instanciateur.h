// Factories: the objects attached to a class's meta-information that build a
// new instance of the class when a reader meets its name. TCustomInstanciateur
// is their base; it is created self-freeing, so that once attached to a
// meta-information it lives exactly as long as that meta-information.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/descripteur_classe.h"

namespace orvane {

class IInstanciateur : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateur, IInterface, "{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}")
  // A new object, owned by the caller (see each factory for its flag).
  virtual TObject* Instancier() = 0;
  // A new object as an interface, nil when none was made. The reference is
  // the only hold on it: the object frees itself with its last release.
  virtual IPtr<IInterface> InstancierInterface() = 0;
};

class TCustomInstanciateur : public TObjetInterfacable, public IInstanciateur {
 public:
  // classe: the class of what it builds.
  explicit TCustomInstanciateur(const TDescripteurClasse* classe);

  const TDescripteurClasse* Classe() const { return classe_; }

  TObject* Instancier() override = 0;
  IPtr<IInterface> InstancierInterface() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  const TDescripteurClasse* classe_;
};

}  // namespace orvane
