// A test fixture's assertion handling: the library options of the
// assertions, the diagnostics makers and the debugger access are kept, the
// given debugger access installed, then the handler installed; all are put
// back when the object goes.
#pragma once

#include "application/parametres/options_orvane.h"
#include "application/services/gestionnaire_assertion.h"
#include "application/services/services_diagnostics.h"

namespace orvane::test {

class TGestionnaireAssertionEssai {
 public:
  explicit TGestionnaireAssertionEssai(TypeAccesDebogueur acces)
      : options_(OptionsLibrairies().assertions),
        creations_(CreationsDiagnostics()),
        acces_(ChangerAccesDebogueur(acces)) {
    InstallerGestionnaireAssertion();
  }
  ~TGestionnaireAssertionEssai() {
    RetirerGestionnaireAssertion();
    InstallerCreationsDiagnostics(creations_);
    ChangerAccesDebogueur(acces_);
    OptionsLibrairies().assertions = options_;
  }
  TGestionnaireAssertionEssai(const TGestionnaireAssertionEssai&) = delete;
  TGestionnaireAssertionEssai& operator=(const TGestionnaireAssertionEssai&) = delete;

 private:
  decltype(TypeOptionsLibrairies::assertions) options_;
  TypeCreationsDiagnostics creations_;
  TypeAccesDebogueur acces_;
};

}  // namespace orvane::test
