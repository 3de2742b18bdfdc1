// The automatic exports of a served base, as the banner's export commands
// open them: the timetable folder implements the maker over its export
// state of the server (TInfosExportVelmoVersENTAS); the program entry
// installs it in the interface registry before the console runs.
//
//   IPtr<IExportAutomatiseAS> e;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(e)) e->ConfigurerExport(serveur, TypeExportGenre::ExportENT);
#pragma once

#include "contrats/parametres_tache_auto_contrat.h"
#include "foundation/base/interface.h"

#include <cstdint>

namespace orvane {

class TGestionServeurAdministre;

class IExportAutomatiseAS : public virtual IInterface {
 public:
  OV_INTERFACE(IExportAutomatiseAS, IInterface, "{FD981ADC-48C9-451C-8C56-E90560F16B33}")
  // Makes the export state of the server for that kind and runs its export
  // configuration for it.
  virtual void ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) = 0;
};

}  // namespace orvane
