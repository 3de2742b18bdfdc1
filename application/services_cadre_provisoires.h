// What the start-up chain registers or uses whose full implementation is not
// in the tree yet: the operations journal's identity (the console provides
// the service), and the company-level folder whose write right the
// graphical level tests.
//
//   DossierSocieteDonneesCommunes(dossiers, true);   // ".../Orvane/", created
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_dossiers.h"

#include <QString>

namespace orvane {

// The operations journal of the administered servers; the console provides it.
class IAdminJournalEvenement : public virtual IInterface {
 public:
  OV_INTERFACE(IAdminJournalEvenement, IInterface, "{3C7B5E2A-81D4-4F96-A0E3-6B9D2F47C815}")
};

// The maker's folder of the machine's common application data, with its
// trailing separator ("/var/lib/Orvane/"): the service's root 0 at level
// NDS_Societe; with creer, created when missing.
QString DossierSocieteDonneesCommunes(IDossierSpecial* dossiers, bool creer);

}  // namespace orvane
