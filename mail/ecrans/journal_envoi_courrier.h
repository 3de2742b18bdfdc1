// Shows the mail sending journal of a data server in the event journal
// viewer, titled with the server's name.
//
//   AfficherJournalEnvoiCourrier(fiche, identite, pool, attente, [&] { return service; });
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "mail/envoi/source_journal_evenement_envoi_courrier.h"

class QWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(STitreJournalEnvoiCourrier, "Journal d'envoi d'emails par le serveur %0:s");

// The categories "HIST" and "SECURITE", or every category when exactly
// Shift and Ctrl are held down. proprietaire is kept for callers: the
// viewer is owned by the form that is to own dialogs.
void AfficherJournalEnvoiCourrier(QWidget* proprietaire, IInformationApplication* informationApplication,
                                  IInterface* sessionsHttp, IInterface* attente,
                                  TSourceJournalEvenementEnvoiCourrier::TypeAccesService accesService);

}  // namespace orvane
