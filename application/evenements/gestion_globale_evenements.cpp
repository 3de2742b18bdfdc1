/*
 * Implements the program-wide event bus as a counted object around one manager of invokers, and
 * announces the application's closing through it. The manager makes the invoker on first request,
 * so a closing without subscribers calls an empty list.
 */
#include "application/evenements/gestion_globale_evenements.h"

#include "contrats/evenements_application_contrat.h"

namespace orvane {

TGestionGlobaleEvenements::TGestionGlobaleEvenements() : TObjetInterfacable(true), FGestionnaire(geiAbandonner) {}

bool TGestionGlobaleEvenements::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionGlobaleEvenements>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void NotifierFermetureApplication(IGestionGlobaleEvenements* bus) {
  if (!bus) return;
  const IPtr<IInvocateurMultiple> invocateur = bus->Gestionnaire()->GetInvocateur<TNotifFermetureApplication>();
  if (invocateur) InvocateurDe<TNotifFermetureApplication>(invocateur)->SurFermetureApplication();
}

}  // namespace orvane
