// The console lock: the servers' lock flags tied together. After a delay
// without keyboard or mouse activity every server is locked; the lock
// button locks the active entity; a login unlocks it. Subscribers of the
// change notice (the main window, the file search) hear each change.
//
//   IPtr<IVerrouillageAdministrationAuthentification> verrou = ...registry...;
//   verrou->GetNotificationChangement()->Abonner(abonne, false);   // INotificationChangementVerrouillageIU
//   verrou->SetVerrouille(true);        // the lock button
//   verrou->SetVerrouille(false);       // a login on the active server
//
// TVerrouillageAdminAS holds the widget-free part: the watcher of activity,
// the flags over the manager of servers and the notice. Here the end of the
// countdown locks at once and the lock button is not touched; the console's
// screens (console/ecrans/verrouillage_admin_as_iu.h) defer the lock until
// the dialogs are closed and set the button and its delay menu up.
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "console/services/controleur_activite_utilisateur.h"
#include "console/serveurs/verrouillage_administration_authentification_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/source_compteur.h"

#include <QDateTime>

#include <cstdint>

namespace orvane {

class IGestionServeursAdministres;
class IPersistanceParametresApplicatif;
class TEntiteAdministrable;
class TGestionServeurAdministre;
class TOvFlatBoutonImage;

class IVerrouillageAdministrationAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IVerrouillageAdministrationAuthentification, IInterface, "{93865882-AA0F-4021-8D62-758556098E53}")
  // The active entity is locked.
  virtual bool EstVerrouille() = 0;
  // Nothing when EstVerrouille already equals verrouille; else ChangerVerrouillage.
  virtual void SetVerrouille(bool verrouille) = 0;
  // Every server and the remote list's entity locked, the watcher stopped,
  // then the notice with true.
  virtual void VerrouillerTout() = 0;
  // The active entity locked or unlocked; the watcher stopped when every
  // entity is locked, else started; then the notice, sent even when the
  // watcher raised (the exception then goes on). An exception while the
  // flags are set goes on without notice.
  virtual void ChangerVerrouillage(bool verrouille) = 0;
  virtual int32_t GetDelai() = 0;
  // The watcher's SetDelai, then its Demarrer.
  virtual void SetDelai(int32_t delai) = 0;
  // The watcher started (true) or stopped.
  virtual void ActiverControleActivite(bool actif) = 0;
  virtual QDateTime GetHeureVerrouillage() = 0;
  // Sets the main window's lock button up (its glyphs, hints, toggle, the
  // delay menu on a right press).
  virtual void InitialiserBouton(TOvFlatBoutonImage* bouton) = 0;
  // The button pressed while the console is not locked.
  virtual void ActualiserBouton(TOvFlatBoutonImage* bouton) = 0;
  // The multicast of INotificationChangementVerrouillageIU.
  virtual IPtr<IInvocateurMultiple> GetNotificationChangement() = 0;
};

class IVerrouillageAdminAS : public virtual IInterface {
 public:
  OV_INTERFACE(IVerrouillageAdminAS, IInterface, "{B3D1402D-C9BE-4E7F-8A4A-C35CD952F8C2}")
  // That server locked or unlocked, then the notice; the watcher is not touched.
  virtual void VerrouillerServeur(TGestionServeurAdministre* gestion, bool verrouille) = 0;
};

class TCustomVerrouillageAdmin;

// The watcher of the lock: its end of countdown goes to the lock service.
class TControleurActiviteUtilisateurVerrouillageIU : public TControleurActiviteUtilisateur {
 public:
  TControleurActiviteUtilisateurVerrouillageIU(TCustomVerrouillageAdmin* verrouillage,
                                               IPersistanceParametresApplicatif* parametres, int32_t delai,
                                               TSourceCompteur source = SourceCompteurSysteme());
  void SurInactivite() override;

 private:
  TCustomVerrouillageAdmin* FVerrouillage;
};

// The common part: the watcher, the notice and the operations that only
// need the three flags' answers below.
class TCustomVerrouillageAdmin : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
 public:
  // The watcher is made over the settings file (delay from there), off.
  explicit TCustomVerrouillageAdmin(IPersistanceParametresApplicatif* parametres,
                                    TSourceCompteur source = SourceCompteurSysteme());
  ~TCustomVerrouillageAdmin() override;

  virtual bool EstToutVerrouille() = 0;
  // Locks or unlocks every entity (tous) or the active one.
  virtual void AppliquerVerrouillage(bool verrouille, bool tous) = 0;
  // The countdown ended: VerrouillerTout here.
  virtual void SurInactivite();

  void SetVerrouille(bool verrouille) override;
  void VerrouillerTout() override;
  void ChangerVerrouillage(bool verrouille) override;
  int32_t GetDelai() override;
  void SetDelai(int32_t delai) override;
  void ActiverControleActivite(bool actif) override;
  QDateTime GetHeureVerrouillage() override;
  // Nothing here: a console without windows has no button.
  void InitialiserBouton(TOvFlatBoutonImage*) override {}
  void ActualiserBouton(TOvFlatBoutonImage*) override {}
  IPtr<IInvocateurMultiple> GetNotificationChangement() override { return FNotificationChangement; }

  TControleurActiviteUtilisateur* Controleur() const { return FControleur.get(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  void Notifier(bool verrou);

 private:
  IPtr<TControleurActiviteUtilisateur> FControleur;
  IPtr<IInvocateurMultiple> FNotificationChangement;
};

// The lock over the manager of servers: the active entity is the one the
// main window shows (told through the manager's subscribers).
class TVerrouillageAdminAS : public TCustomVerrouillageAdmin, public IVerrouillageAdminAS {
 public:
  // Subscribes to the manager; the watcher does not run before the first unlock.
  TVerrouillageAdminAS(IGestionServeursAdministres* gestion, IPersistanceParametresApplicatif* parametres,
                       TSourceCompteur source = SourceCompteurSysteme());
  ~TVerrouillageAdminAS() override;

  // An active entity, locked.
  bool EstVerrouille() override;
  // Every server of the manager locked, and the remote list's entity when there is one.
  bool EstToutVerrouille() override;
  void AppliquerVerrouillage(bool verrouille, bool tous) override;
  void VerrouillerServeur(TGestionServeurAdministre* gestion, bool verrouille) override;

  TEntiteAdministrable* EntiteActive() const { return FEntiteActive; }
  // Makes the entity the active one (the subscriber's SurChangementServeurActif).
  void SetEntiteActive(TEntiteAdministrable* entite);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  class TAbonne;
  IInterface* Abonne() const;

  IPtr<IGestionServeursAdministres> FGestion;
  // Not counted: the subscriber forgets it before it goes.
  TEntiteAdministrable* FEntiteActive = nullptr;
  IPtr<TAbonne> FAbonne;
};

}  // namespace orvane
