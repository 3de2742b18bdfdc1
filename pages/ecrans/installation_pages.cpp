#include "pages/ecrans/installation_pages.h"

#include "pages/installation_gestionnaires.h"

namespace orvane {

void InstallerPages() { InstallerGestionnairesPages(); }

}  // namespace orvane
