/*
 * Restores from the saved settings whether the remote mode is on, and keeps the store, the
 * deferred processing manager and the forbidden ports it is given. The settings are read in the
 * constructor only; without a store or a saved section it returns early and FModeDistant keeps its
 * initial value.
 */
#include "console/liste_serveurs_administres_a_distance.h"

#include "application/gestion_traitement_differe.h"
#include "application/persistance_parametres_applicatif.h"

#include <utility>

namespace orvane {

TListeServeursAdministresADistance::TListeServeursAdministresADistance(IPersistanceParametresApplicatif* persistance,
                                                                       IGestionTraitementDiffere* traitements,
                                                                       std::vector<uint16_t> portsInterdits)
    : TObjetInterfacable(true),
      FPersistance(persistance),
      FTraitements(traitements),
      FPortsInterdits(std::move(portsInterdits)) {
  if (!FPersistance) return;
  TNoeudDom section;
  bool depuisPartage = false;
  int32_t version = 0;
  if (!FPersistance->TrouverSection(QString::fromUtf16(kSectionListeServeursADistance), section, depuisPartage,
                                    version))
    return;
  TNoeudDom actif;
  // Only the exact text "true" turns the mode on: "True" or "1" turns it off, while a missing
  // ACTIVE element changes nothing.
  if (section.selectSingleNode(u"ACTIVE"_qs, actif) && actif) FModeDistant = actif.text() == u"true"_qs;
}

TListeServeursAdministresADistance::~TListeServeursAdministresADistance() = default;

bool TListeServeursAdministresADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IListeServeursAdministresADistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
