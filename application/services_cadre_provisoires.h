// What the start-up chain uses whose full implementation is not in the tree
// yet: the company-level folder whose write right the graphical level tests.
//
//   DossierSocieteDonneesCommunes(dossiers, true);   // ".../Orvane/", created
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/service_dossiers.h"

#include <QString>

namespace orvane {

// The maker's folder of the machine's common application data, with its
// trailing separator ("/var/lib/Orvane/"): the service's root 0 at level
// NDS_Societe; with creer, created when missing.
QString DossierSocieteDonneesCommunes(IDossierSpecial* dossiers, bool creer);

}  // namespace orvane
