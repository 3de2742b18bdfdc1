// The console side of the automatic exports of one served base, for one
// export kind (2 towards the school's digital workspace, 10 the transfer
// to Brelcam, 11 the export to its other versions), made by the banner's
// export commands through the registry's maker (TExportAutomatiseAS under
// IExportAutomatiseAS). The export settings are not in this console yet:
// running the configuration tells the user so under the export's title.
//
//   IPtr<TInfosExportVelmoVersENTAS> infos(Creer<TInfosExportVelmoVersENTAS>(serveur, TypeExportGenre::Brelcam));
//   infos->ConfigurationExport(TypeExportGenre::Brelcam);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/export_automatise.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SParametresExportIndisponibles,
                   "Les paramètres de cet export ne sont pas disponibles dans cette console.");
OV_TEXTE_RESSOURCE(STitreExportVersENT, "Export automatisé vers l'ENT");
OV_TEXTE_RESSOURCE(STitreTransfertVersBrelcam, "Transfert automatisé vers Brelcam");
OV_TEXTE_RESSOURCE(STitreExportAutresVersionsBrelcam, "Export automatisé vers les autres versions de Brelcam");

class TInfosExportVelmoVersENTAS : public TObjetInterfacable {
 public:
  // Over the server (not owned) for that kind.
  TInfosExportVelmoVersENTAS(TGestionServeurAdministre* serveur, TypeExportGenre genre);

  // Shows and runs the export settings of that kind.
  void ConfigurationExport(TypeExportGenre genre);

  TGestionServeurAdministre* Serveur() const { return FServeur; }
  TypeExportGenre Genre() const { return FGenre; }

 private:
  TGestionServeurAdministre* FServeur;
  TypeExportGenre FGenre;
};

// The maker that the console registers under IExportAutomatiseAS.
class TExportAutomatiseAS : public TObjetInterfacable, public IExportAutomatiseAS {
 public:
  TExportAutomatiseAS() : TObjetInterfacable(true) {}
  void ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
