// The cache of the client-server security settings of a server
// (TGestionCacheParametresSecurite): the last values read from its
// IServiceSecuriteServeurTCP, re-read at each refresh, and the security
// page's way to that service. TGestionASCacheParametresSecurite binds it to
// an administered server, which owns it and refreshes it in its priority
// list:
//
//   Creer<TGestionASCacheParametresSecurite>(modele, 2);   // registers itself on the model
//   auto* cache = modele->GetObjet<TGestionCacheParametresSecurite>();
//   cache->LireParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
//
// Without an interlocutor or without the service every operation does
// nothing. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "contrats/securite_serveur_tcp_contrat.h"
#include "foundation/base/objet_interfacable.h"

#include <cstdint>

namespace orvane {

class TGestionServeurAdministre;

// The kinds of interlocutor of the timetable server's cache.
inline constexpr int32_t kGenresInterlocuteurCacheSecurite = kFonctionDonneesServeur;

class TGestionCacheParametresSecurite : public TObjetInterfacable, public IActualisable {
 public:
  // Owned: not freed by its last release.
  TGestionCacheParametresSecurite();

  // The server's interlocutor; false when there is none.
  virtual bool GetInterlocuteur(IPtr<IInterlocuteur>& interlocuteur) = 0;
  // The service from the interlocutor's list of proxies; false (and none)
  // without an interlocutor or without the service.
  bool GetService(IPtr<IServiceSecuriteServeurTCP>& service);

  // Reads GetParametres, GetListePostesConnectes and GetDatesSaturation in
  // that order; without the service nothing changes. Catches nothing: the
  // values change only when all three were read, so a failed or refused
  // reading leaves those of the last refresh.
  void Actualiser() override;
  // The values of the last refresh (zero, False or empty before the first).
  void LireParametres(int32_t& niveauSecurite, bool& filtrageDesApplications, bool& gererParInterdiction,
                      TypeParametreInterdictionApplication& interdictionApplication,
                      TypeTableauIPBlackListage& listeIPBlackListage) const;
  const TypeTableauIPPosteConnecte& LirePostesConnectes() const { return FPostesConnectes; }
  const TypeTableauDatesSaturation& DatesSaturation() const { return FDatesSaturation; }
  // Asks the server to empty its suspended addresses; an error is shown
  // (AfficherMessage) and not passed on.
  void EffacerListeNoire();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t FNiveauSecurite = 0;
  bool FFiltrageDesApplications = false;
  bool FGererParInterdiction = false;
  TypeParametreInterdictionApplication FInterdictionApplication{};
  TypeTableauIPBlackListage FListeIPBlackListage;
  TypeTableauIPPosteConnecte FPostesConnectes;
  TypeTableauDatesSaturation FDatesSaturation;
};

// The cache of an administered server: it registers itself on the model
// under TGestionCacheParametresSecurite (refreshable, priority list, owned
// by the model) and asks the model for its interlocutor of the kept kinds.
class TGestionASCacheParametresSecurite : public TGestionCacheParametresSecurite {
 public:
  TGestionASCacheParametresSecurite(TGestionServeurAdministre* entite, int32_t modeInterlocuteur);

  bool GetInterlocuteur(IPtr<IInterlocuteur>& interlocuteur) override;
  TGestionServeurAdministre* Entite() const { return FEntite; }
  int32_t ModeInterlocuteur() const { return FModeInterlocuteur; }

 private:
  TGestionServeurAdministre* FEntite;
  int32_t FModeInterlocuteur;
};

// Fills the product-family models' place of the cache: each model makes
// its cache over its interlocutor of the kinds 2.
void InstallerCacheParametresSecurite();

}  // namespace orvane
