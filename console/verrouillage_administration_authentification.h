// The console lock: after a time without activity, or at the lock button,
// the active entity is locked until its administrator logs in again. This
// first form never locks; the watcher of activity and the button come with
// the lock itself.
//
//   IPtr<IVerrouillageAdministrationAuthentification> verrou = ...registry...;
//   if (verrou->EstVerrouille()) ...show the lock picture
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"

namespace orvane {

class IGestionServeursAdministres;
class IPersistanceParametresApplicatif;

class IVerrouillageAdministrationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IVerrouillageAdministrationAuthentification, IInterface, "{93865882-AA0F-4021-8D62-758556098E53}")
  // The active entity is locked.
  virtual bool EstVerrouille() = 0;
};

class TVerrouillageAdministrationAuthentification : public TObjetInterfacable,
                                                    public IVerrouillageAdministrationAuthentification {
 public:
  // Over the manager of servers and the console's settings file.
  TVerrouillageAdministrationAuthentification(IGestionServeursAdministres* gestion,
                                              IPersistanceParametresApplicatif* persistance);
  ~TVerrouillageAdministrationAuthentification() override;

  bool EstVerrouille() override { return false; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IGestionServeursAdministres> FGestion;
  IPtr<IPersistanceParametresApplicatif> FPersistance;
};

}  // namespace orvane
