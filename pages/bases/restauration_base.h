// The restore dialog of a served base, as the backup and archiving page
// opens it ("Voir les sauvegardes et archives"): the timetable folder
// implements it over the server's half of restoring (IGestionExploitationArchive),
// the server's file services, the page's manager and the base-file
// manager's save chooser; the program entry installs it in the interface
// registry before the console runs.
//
//   IPtr<IRestaurationBase> r = TSingletonDictionnaireExtensions::GetExtension<IRestaurationBase>();
//   r->OuvrirRestauration(exploitation, infos, recherche, gestion, utilFichier, kActionMettreEnService, 0);
#pragma once

#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/interface.h"
#include "pages/bases/gestion_exploitation_archive.h"

#include <cstdint>

namespace orvane {

class IAdminGestionArchivageSauvegarde;
class IASUtilFichier;

class IRestaurationBase : public virtual IInterface {
 public:
  OV_INTERFACE(IRestaurationBase, IInterface, "{E4B0A0DF-D273-444A-BACA-861574DE0D9A}")
  // Shows the dialog modally; the actions asked and the display mode as the
  // page gives them.
  virtual void OuvrirRestauration(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                                  IServiceRechercheSauvegardeArchivage* recherche,
                                  IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                  TypeActionsRestauration actions, uint8_t modeAffichage) = 0;
};

}  // namespace orvane
