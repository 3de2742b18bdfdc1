/*
 * Asks the folder service for the company-level folder at each call and keeps nothing.
 */
#include "application/identite/services_cadre_provisoires.h"

namespace orvane {

QString DossierSocieteDonneesCommunes(IDossierSpecial* dossiers, bool creer) {
  return dossiers->Dossier(kRacineDonneesCommunes, NDS_Societe, creer ? kOptionCreerDossier : 0, QString());
}

}  // namespace orvane
