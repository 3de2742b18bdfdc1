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

#include "contrats/messagerie_contrat.h"
#include "foundation/base/interface.h"

namespace orvane {

// Declared by the e-mail folder (mail/), which alone calls these operations.
class IMethodeEnvoiEMail;
class IConvertisseurEMail;
class IProtectionEnvoi;
class IConstructeurMethodeEnvoiEMail;

// Makes the components of a sending for a set of SMTP parameters: the
// sending method of the first builder that accepts them, the converter of
// the mails into SMTP envelopes and the send guard.
class IGestionnaireMethodeEnvoiEMail : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireMethodeEnvoiEMail, IInterface, "{958CE568-CB88-40A3-9083-663F9615BDC1}")
  // Empty when no builder accepts the parameters.
  virtual IPtr<IMethodeEnvoiEMail> GetMethodeEnvoi(const TypeParametresSmtp& AParametres) = 0;
  virtual IPtr<IConvertisseurEMail> GetConvertisseur(const TypeParametresSmtp& AParametres) = 0;
  // Empty without a guard factory, or when the parameters need no guard.
  virtual IPtr<IProtectionEnvoi> GetProtectionEnvoi(const TypeParametresSmtp& AParametres) = 0;
  // Appends a builder, asked after those already there.
  virtual void AjouterConstructeur(IConstructeurMethodeEnvoiEMail* AConstructeur) = 0;
};

class IStockageParametresInternet : public virtual IInterface {
 public:
  OV_INTERFACE(IStockageParametresInternet, IInterface, "{F0168CF5-DFEF-4C33-87A9-A38BA01EAB32}")
  // The sending manager (none: detached).
  virtual void SetGestionnaireEnvoi(IGestionnaireMethodeEnvoiEMail* gestionnaire) = 0;
  virtual IPtr<IGestionnaireMethodeEnvoiEMail> GetGestionnaireEnvoi() = 0;
};

}  // namespace orvane
