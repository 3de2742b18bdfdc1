// The windows of the error reports: the simple message and the dialog
// "Une erreur est survenue" with "&Envoyer le rapport" (information boxes),
// the comment asked in the memo dialog, and the binding of the manager to
// the main loop's unhandled exceptions. The program entry installs them
// before the console creates its manager.
//
//   InstallerEcransRapportErreur();
//
// Main thread only.
#pragma once

#include "assistance/gestion_rapport_erreur_app_graphique.h"
#include "foundation/base/textes_ressources.h"

namespace orvane {

OV_TEXTE_RESSOURCE(STitreErreurSurvenue, "Une erreur est survenue");
OV_TEXTE_RESSOURCE(SCaptionEnvoiRapportErreur, "Envoi du rapport d'erreur");
OV_TEXTE_RESSOURCE(STitreComplementInformations, "Complément d'informations");
OV_TEXTE_RESSOURCE(SIndicationRapportErreur,
                   "Merci de saisir ici les circonstances d'utilisation ayant généré l'erreur (fonctionnalité "
                   "utilisée, commande activée ...)");

// The windows as TypeAffichageRapportErreur gives them.
TypeAffichageRapportErreur AffichageRapportErreurEcrans();
// Installs them; returns the previous ones.
TypeAffichageRapportErreur InstallerEcransRapportErreur();

}  // namespace orvane
