/*
 * Holds the last remote administration settings read from a server, so that they can be shown
 * without a call. The model's refresh runs Actualiser, which replaces the three values together.
 */
#include "pages/publication/gestion_administration_a_distance.h"

#include "console/serveurs/gestion_serveur_administre_tremline.h"

#include <utility>

namespace orvane {

TGestionASAdministrationADistance::TGestionASAdministrationADistance(TGestionServeurAdministre* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  entite->EnregistrerObjet(this, true, true, true);
}

void TGestionASAdministrationADistance::Actualiser() {
  IPtr<IServiceASAdministrationDistance> service;
  if (!FEntite->TryGetService(service)) return;
  // Kept only when read whole: a refused answer leaves the last one read.
  TypeParametresAdministrationDistance parametres;
  TypeListeIPAutorisees liste;
  QString message;
  // Throws before any member is touched if the reading fails, so settings, list and message always
  // come from the same answer.
  service->GetParametresAdministration(parametres, liste, message);
  FParametres = std::move(parametres);
  FListeIPAutorisees = std::move(liste);
  FMessage = std::move(message);
}

bool TGestionASAdministrationADistance::GetInterface(const TGUID& iid, void** objet) {
  // Answers for IActualisable itself; other identifiers go to the base class.
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerGestionAdministrationADistance() {
  InstallerCreationGestionnaire(gstAdministrationADistance, [](TGestionServeurAdministreServeurTremline* modele) {
    Creer<TGestionASAdministrationADistance>(modele);
  });
}

}  // namespace orvane
