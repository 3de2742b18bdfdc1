// The certificate-import mode: the program started with IMPORT_CERTIFICAT
// lets root import certificates into the machine's personal store ("MY")
// through the import dialog, then ends. Any other user sees nothing and the
// program ends at once.
//
//   TApplicationImportCertificat mode(identite);
//   mode.Execute();
//
// Main thread only.
#pragma once

#include "application/application_orvane_vcl.h"
#include "foundation/crypto/magasin_certificats.h"

namespace orvane {

class TApplicationImportCertificat : public TApplicationOrvaneVcl {
 public:
  // The identity, no execution context, the registry in non-strict removal order.
  explicit TApplicationImportCertificat(IInformationApplication* identite,
                                        TDictionnaireExtensions* dictionnaire = nullptr);

 protected:
  // As root, the import dialog on the machine's "MY" store; then the loop ends.
  void Demarrer() override;

  // Whether the process may change the machine's stores (root).
  virtual bool EstAdministrateur();
  // Runs the import dialog into the store, with no parent window.
  virtual void LancerAssistant(IMagasinCertificats* magasin);
};

}  // namespace orvane
