/*
 * Connects the assistance windows to the console by filling its table of makers and running the
 * installers of the error report, support mail and assistance windows.
 */
#include "assistance/ecrans/assistance_a_propos_ecrans.h"

#include "assistance/actions_assistance.h"

#include "assistance/ecrans/ecrans_rapport_erreur.h"
#include "assistance/ecrans/fiche_assistance.h"
#include "assistance/ecrans/fiche_envoi_courrier_assistance.h"
#include "assistance/ecrans/mentions_legales.h"
#include "console/creations_services_console.h"

namespace orvane {

void TAssistanceAProposEcrans::AfficherMentionsLegales(int32_t mode, const QString& nomApplication) {
  TFicheMentionsLegales::Afficher(mode, nomApplication);
}

// The assignment replaces the maker already in the structure, so this has to run after the core's
// registration; each call of the maker creates a new object.
void InstallerCreationsAssistanceEcrans(TypeCreationsServicesConsole& creations) {
  creations.AssistanceAPropos = []() -> IPtr<IAssistanceAPropos> { return Creer<TAssistanceAProposEcrans>(); };
  InstallerEcransRapportErreur();
  InstallerEcransCourrierAssistance(EcransCourrierAssistance());
  InstallerFicheAssistance();
  InstallerFabriqueFournisseurAssistanceConsole();
}

}  // namespace orvane
