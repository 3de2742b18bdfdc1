// What the connected-users list asks of its server: the action object
// (IActionAffichageUtilisateurConnecte, implemented over a server model by
// TActionUtilisateursConnectesAS) disconnects a session and asks clients for
// their information through the server's information service, then
// refreshes its observer (the list).
//
//   IPtr<IActionAffichageUtilisateurConnecte> a(Creer<TActionUtilisateursConnectesAS>(modele));
//   a->SetObservateur(liste);
//   a->Deconnecter(session, MDA_DeconnexionParAdministrateur);   // then liste->Actualiser()
//
// Without the service (no connection, or a server without it) nothing is
// done. Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/infos_serveur_contrat.h"
#include "contrats/mode_deconnexion_applicatif.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TGestionServeurAdministre;

class IActionAffichageUtilisateurConnecte : public virtual IInterface {
 public:
  OV_INTERFACE(IActionAffichageUtilisateurConnecte, IInterface, "{A24FFF76-A2C1-48A6-94BB-39C43F5F3654}")
  // Disconnects the session, then refreshes the observer.
  virtual void Deconnecter(const TGUID& idSession, TypeModeDeconnexionApplicatif mode) = 0;
  virtual void SetObservateur(IActualisable* observateur) = 0;
  // The application session's identifier: all zero.
  virtual TGUID GetIdSessionCourante() = 0;
  virtual void DemanderInfosClients(const TypeSessionsClients& clients) = 0;
  // Always true.
  virtual bool PermetDemanderInfos() = 0;
};

class TActionUtilisateursConnectesAS : public TObjetInterfacable, public IActionAffichageUtilisateurConnecte {
 public:
  // Holds the model without counting it: the model outlives its pages.
  // Frees itself at its last release.
  explicit TActionUtilisateursConnectesAS(TGestionServeurAdministre* modele);

  void Deconnecter(const TGUID& idSession, TypeModeDeconnexionApplicatif mode) override;
  void SetObservateur(IActualisable* observateur) override { FObservateur = observateur; }
  TGUID GetIdSessionCourante() override { return TGUID(); }
  void DemanderInfosClients(const TypeSessionsClients& clients) override;
  bool PermetDemanderInfos() override { return true; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // The server's service from the model's main connection; none when absent.
  IPtr<IServiceInfosServeur> Service() const;

  TGestionServeurAdministre* FModele;
  IActualisable* FObservateur = nullptr;
};

}  // namespace orvane
