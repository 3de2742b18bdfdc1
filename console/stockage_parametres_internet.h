// The e-mail settings as the console sees them: the store of the settings
// (registered under IStockageParametresInternet) and the sending manager
// that the console hands to it while its windows exist. Both are made by
// the e-mail folder, above the console: the console finds the store in the
// interface registry and gets the manager from the maker that the program
// entry installs (creations_services_console.h).
//
//   store->SetGestionnaireEnvoi(gestionnaire);   // at start
//   store->SetGestionnaireEnvoi(nullptr);        // at stop
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"

namespace orvane {

// Sends e-mails by the methods it was given.
class IGestionnaireMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireMethodeEnvoiEMail, IInterface, "{59CC1C9C-6B2E-4DB5-B8ED-DBEE7582009A}")
};

class IStockageParametresInternet : public virtual IInterface {
 public:
  OV_INTERFACE(IStockageParametresInternet, IInterface, "{F0168CF5-DFEF-4C33-87A9-A38BA01EAB32}")
  // The sending manager (none: detached).
  virtual void SetGestionnaireEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) = 0;
  virtual IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireEnvoi() = 0;
};

}  // namespace orvane
