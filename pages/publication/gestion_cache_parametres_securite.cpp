/*
 * Keeps a local copy of a server's security settings, black list, connected workstations and
 * saturation dates. Actualiser renews the copy through GetService, and LireParametres returns it
 * without calling the server. The base class leaves the choice of the server to GetInterlocuteur,
 * which the second class answers from its model.
 */
#include "pages/publication/gestion_cache_parametres_securite.h"

#include "application/messages/message_simple.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/base/exceptions.h"

#include <utility>

namespace orvane {

TGestionCacheParametresSecurite::TGestionCacheParametresSecurite() : TObjetInterfacable(false) {}

bool TGestionCacheParametresSecurite::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// On failure the caller gets false and a null service, never one left from an earlier call. Both
// the interlocutor and its proxy list may be missing.
bool TGestionCacheParametresSecurite::GetService(IPtr<IServiceSecuriteServeurTCP>& service) {
  service = nullptr;
  IPtr<IInterlocuteur> interlocuteur;
  if (!GetInterlocuteur(interlocuteur) || !interlocuteur) return false;
  const TListeProxiesServicesInvocables* proxies = interlocuteur->GetListeProxies();
  return proxies && proxies->TryGetService(service);
}

void TGestionCacheParametresSecurite::Actualiser() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!GetService(service)) return;
  // Kept only when read whole: a refused answer leaves the last one read.
  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction{};
  TypeTableauIPBlackListage liste;
  service->GetParametres(niveau, filtrage, parInterdiction, interdiction, liste);
  // These two calls can fail as well, so they too come before the first member is assigned; the
  // copy never mixes two readings.
  TypeTableauIPPosteConnecte postes = service->GetListePostesConnectes();
  TypeTableauDatesSaturation dates = service->GetDatesSaturation();
  FNiveauSecurite = niveau;
  FFiltrageDesApplications = filtrage;
  FGererParInterdiction = parInterdiction;
  FInterdictionApplication = interdiction;
  FListeIPBlackListage = std::move(liste);
  FPostesConnectes = std::move(postes);
  FDatesSaturation = std::move(dates);
}

void TGestionCacheParametresSecurite::LireParametres(int32_t& niveauSecurite, bool& filtrageDesApplications,
                                                     bool& gererParInterdiction,
                                                     TypeParametreInterdictionApplication& interdictionApplication,
                                                     TypeTableauIPBlackListage& listeIPBlackListage) const {
  niveauSecurite = FNiveauSecurite;
  filtrageDesApplications = FFiltrageDesApplications;
  gererParInterdiction = FGererParInterdiction;
  interdictionApplication = FInterdictionApplication;
  listeIPBlackListage = FListeIPBlackListage;
}

// Does nothing without the service. The cached black list is not changed here: it shows the
// erasure only after the next Actualiser.
void TGestionCacheParametresSecurite::EffacerListeNoire() {
  IPtr<IServiceSecuriteServeurTCP> service;
  if (!GetService(service)) return;
  try {
    service->EffacerBlackList();
  } catch (const Exception& e) {
    // The error is shown to the user and goes no further, whereas Actualiser lets its errors reach
    // the caller.
    AfficherMessage(e.Message());
  }
}

TGestionASCacheParametresSecurite::TGestionASCacheParametresSecurite(TGestionServeurAdministre* entite,
                                                                     int32_t modeInterlocuteur)
    : FEntite(entite), FModeInterlocuteur(modeInterlocuteur) {
  // Registered under the base class, so that is the type under which the model knows this object.
  entite->EnregistrerObjet<TGestionCacheParametresSecurite>(this, true, true, true);
}

bool TGestionASCacheParametresSecurite::GetInterlocuteur(IPtr<IInterlocuteur>& interlocuteur) {
  // Asked of the model at each use rather than kept, so a changed or lost connection is noticed at
  // the next call.
  interlocuteur = FEntite->GetInterlocuteur(FModeInterlocuteur);
  return interlocuteur != nullptr;
}

void InstallerCacheParametresSecurite() {
  InstallerCreationGestionnaire(gstCacheParametresSecurite, [](TGestionServeurAdministreServeurTremline* modele) {
    Creer<TGestionASCacheParametresSecurite>(modele, kGenresInterlocuteurCacheSecurite);
  });
}

}  // namespace orvane
