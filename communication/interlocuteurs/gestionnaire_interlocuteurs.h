// The interlocutor manager: an application publishes the interlocutors
// through which it offers or reaches functions, and components find the one
// that carries a function without knowing who made it. The manager stands
// in the interface registry under IGestionnaireInterlocuteurs; the
// application's common level registers it at start-up through the maker
// that InstallerGestionnaireInterlocuteurs gives it.
//
//   InstallerGestionnaireInterlocuteurs();             // the program's entry, before the application runs
//   ...
//   IPtr<IGestionnaireInterlocuteurs> g;
//   if (TryGetGestionnaireInterlocuteurs(g)) g->Publier(connexion.get());
//   IPtr<IInterlocuteur> i = InterlocuteurPublieOuConnecteObligatoire(8, 4);
//
// A function word shares a bit with another or not: 0 shares none, so an
// interlocutor of functions 0 is always published and never found.
// Main thread only, like the registry.
#pragma once

#include "application/application_commune_orvane.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SInterlocuteursMemesFonctions,
                   "Deux interlocuteurs ne peuvent pas être publiés pour les mêmes fonctions.");
OV_TEXTE_RESSOURCE(SInterlocuteurNonTrouve, "Interlocuteur non trouvé.");

class IGestionnaireInterlocuteurs : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireInterlocuteurs, IInterface, "{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}")
  // Raises SInterlocuteursMemesFonctions when a published one shares a function bit.
  virtual void Publier(IInterlocuteur* interlocuteur) = 0;
  // The first published interlocutor sharing a bit with fonctions; none when none does.
  virtual IPtr<IInterlocuteur> InterlocuteurDeFonctions(int32_t fonctions) = 0;
  // Disconnects each published interlocutor and drops its annex data
  // manager, then empties the list.
  virtual void DepublierTout() = 0;
};

static_assert(IGestionnaireInterlocuteurs::IID == IID_IGestionnaireInterlocuteurs);

// Frees itself at its last release; unpublishes everything when it goes.
class TGestionnaireInterlocuteurs : public TObjetInterfacable, public IGestionnaireInterlocuteurs {
 public:
  TGestionnaireInterlocuteurs() : TObjetInterfacable(true) {}
  ~TGestionnaireInterlocuteurs() override;

  void Publier(IInterlocuteur* interlocuteur) override;
  IPtr<IInterlocuteur> InterlocuteurDeFonctions(int32_t fonctions) override;
  // Every interlocutor is handled even when one raises; the first exception follows.
  void DepublierTout() override;

  const TypeInterlocuteurs& Publies() const { return FInterlocuteurs; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeInterlocuteurs FInterlocuteurs;
};

// Gives the application's common level the maker of the manager.
void InstallerGestionnaireInterlocuteurs();

// The registered manager; false and none when there is none.
bool TryGetGestionnaireInterlocuteurs(IPtr<IGestionnaireInterlocuteurs>& gestionnaire);
// The manager's InterlocuteurDeFonctions; none without a manager.
IPtr<IInterlocuteur> InterlocuteurPublie(int32_t fonctions);
// The first interlocutor connected to the given one (in their order) that
// shares a bit with fonctions; none for no interlocutor or no match.
IPtr<IInterlocuteur> InterlocuteurConnecteDeFonctions(IInterlocuteur* interlocuteur, int32_t fonctions);
// The published interlocutor of the functions, else the one carrying them
// among those connected to the publisher of fonctionsPublieur.
IPtr<IInterlocuteur> InterlocuteurPublieOuConnecte(int32_t fonctions, int32_t fonctionsPublieur);
// The same; raises "Interlocuteur non trouvé." when none is found.
IPtr<IInterlocuteur> InterlocuteurPublieOuConnecteObligatoire(int32_t fonctions, int32_t fonctionsPublieur);

}  // namespace orvane
