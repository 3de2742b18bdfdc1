// The operations journal of the administered servers, registered by the
// application frame under IAdminJournalEvenement. For now it only keeps the
// data-folder service where the journal will be written.
#pragma once

#include "application/services_cadre_provisoires.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_dossiers.h"

namespace orvane {

class TAdminServeurJournalEvenement : public TObjetInterfacable, public IAdminJournalEvenement {
 public:
  // Frees itself at its last release.
  explicit TAdminServeurJournalEvenement(IDossierSpecial* dossiers);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IDossierSpecial> FDossiers;
};

}  // namespace orvane
