// The data-folder service: where the application keeps its data, found
// through the interface registry by the libraries that write files there
// (the named traces write under its "Journaux" folder). The application
// provides the implementation.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

class IDossierSpecial : public virtual IInterface {
 public:
  OV_INTERFACE(IDossierSpecial, IInterface, "{97D44588-E77B-4674-AF7C-41BC63C241CF}")
  // The application's data folder, computed once and then cached.
  virtual QString GetDossierDonneesApplication() = 0;
};

}  // namespace orvane
