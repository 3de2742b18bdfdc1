// The company-level folder of the machine's common data, whose write right
// the graphical level tests at start-up.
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
