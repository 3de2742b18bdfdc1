// The deferred-job queue of the main thread: two lists of jobs
// (traitement_differe.h) served by two main-loop services. The idle list is
// served whenever a loop of the main thread falls idle, modal dialogs and
// waits included; the main-loop list only by the top-level loop, just
// before it would sleep, and once more after it returned (with the
// application terminated). Each service runs at most one job per turn,
// first in first out among the ready ones; a waiting job does not hold back
// those behind it, and while any job is queued a 500 ms timer keeps the
// loop turning so that waiting jobs are asked again.
//
//   IPtr<IGestionTraitementDiffere> queue = Creer<TGestionTraitementDiffere>();
//   queue->AjouterMethode(MethodeDifferee(fenetre, &TFenetre::Reconstruire), true);
//   if (!queue->EstEnAttente(u"IdActualisation"_qs)) queue->AjouterTraitement(job, true);
//
// Changes of what is displayed go to the main-loop list, never run inside a
// dialog or a wait; jobs that wait for their own moment go to the idle list.
// A job that opens a dialog or a wait lets no second job of its own list
// start meanwhile, the other list goes on. Main thread only: no lock.
#pragma once

#include "application/boucle/item_menu.h"
#include "application/boucle/traitement_differe.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QObject;
class QTimer;

namespace orvane {

// Where bouclePrincipale is given, true chooses the main-loop list and false
// the idle list. Queuing appends the job to the list, switches the wake-up
// timer on and answers true.
class IGestionTraitementDiffere : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionTraitementDiffere, IInterface, "{E8540033-B8D2-47A6-96C8-0DF357408A50}")
  // Registers the menu's items by name, depth first (an item, its sub-items,
  // its next sibling), the root itself excepted. Swallows every error: the
  // first item whose name is taken ends its level, with its sub-items and the
  // items after it; the levels above go on. Items without a name are not
  // registered (their sub-items are).
  virtual void EnregistrerMenu(IItemMenu* menu) = 0;
  // Registers one item under its name; a name already taken raises
  // EListError "Doublons non autorisés". An item without name is not registered.
  virtual void EnregistrerItemMenu(IItemMenu* item) = 0;
  // Queues a TTraitementDiffereNotifyEvent.
  virtual bool AjouterEvenement(const TEvenementNotification& evenement, QObject* emetteur, bool libererEmetteur,
                                bool bouclePrincipale) = 0;
  // Clicks the item registered under the name (exactly): false, and nothing
  // done, when there is none, when it has no click handler or when it is
  // disabled now. A null sender stands for the item (its component). With
  // immediat it clicks at once, catching every exception (false when one was
  // raised); otherwise it queues a TTraitementDiffereMenu, which does not look
  // at the enabled state again.
  virtual bool ExecuterItemMenu(const QString& nom, QObject* emetteur, bool immediat, bool bouclePrincipale) = 0;
  // Queues the job (a null job: nothing queued, false).
  virtual bool AjouterTraitement(ITraitementDiffere* traitement, bool bouclePrincipale) = 0;
  // Queues a TTraitementDiffereCallback.
  virtual bool AjouterMethode(const TMethodeDifferee& methode, bool bouclePrincipale) = 0;
  // True when either list holds a job, waiting ones included.
  virtual bool ExisteTraitementEnAttente() = 0;
  // True when a job of that identifier (compared exactly) is queued; the
  // main-loop list is searched first. An empty identifier finds any
  // anonymous job.
  virtual bool EstEnAttente(const QString& identifiant) = 0;
  // Drops every job of both lists without running it.
  virtual void Vider() = 0;
};

class TGestionTraitementDiffere;

// The main-loop service over one list of the queue. Always active; refuses
// to be entered again while it runs (a job that runs a nested loop), so that
// no second job of its list starts inside.
class TServiceTraitementDiffere : public TObjetInterfacable, public IServiceOrvane {
 public:
  TServiceTraitementDiffere(TGestionTraitementDiffere* gestion, bool bouclePrincipale);

  bool GetActif() override { return true; }
  void SetActif(bool) override {}
  // Runs at most one job of its list. False when a job ran and the list
  // still holds jobs (more to do at once), true otherwise. An exception of a
  // job's GetEtatExecution that the job does not take over comes out.
  bool Traiter() override;
  bool Entrer() override { return FCompteurEntrees.Entrer(); }
  void Sortir() override { FCompteurEntrees.Sortir(); }

  // Called by the queue when it goes: the service then does nothing.
  void Detacher() { FGestion = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  using TypeListe = std::vector<IPtr<ITraitementDiffere>>;

  // The served list, or null once the queue went.
  TypeListe* Liste() const;
  // Takes the job out of the list; false when it was not there any more.
  bool Retirer(ITraitementDiffere* traitement) const;
  // Runs the job; nothing it raises comes out.
  static void Lancer(ITraitementDiffere* traitement);

  TGestionTraitementDiffere* FGestion;
  bool FBouclePrincipale;
  TCompteurEntrees FCompteurEntrees;
};

// The queue. At creation it registers its two services with
// TServicesApplication (the idle one under dsiIdle, the main-loop one under
// dsiBouclePrincApp, both first and active); it takes them out when it goes
// and releases the jobs still queued without running them. The registry of
// menu items holds the items, not their components.
class TGestionTraitementDiffere : public TObjetInterfacable, public IGestionTraitementDiffere {
 public:
  // The wake-up period while jobs are queued.
  static constexpr int kIntervalleReveil = 500;

  explicit TGestionTraitementDiffere(bool libererAuDernierRelachement = true);
  ~TGestionTraitementDiffere() override;

  void EnregistrerMenu(IItemMenu* menu) override;
  void EnregistrerItemMenu(IItemMenu* item) override;
  bool AjouterEvenement(const TEvenementNotification& evenement, QObject* emetteur, bool libererEmetteur,
                        bool bouclePrincipale) override;
  bool ExecuterItemMenu(const QString& nom, QObject* emetteur, bool immediat, bool bouclePrincipale) override;
  bool AjouterTraitement(ITraitementDiffere* traitement, bool bouclePrincipale) override;
  bool AjouterMethode(const TMethodeDifferee& methode, bool bouclePrincipale) override;
  bool ExisteTraitementEnAttente() override;
  bool EstEnAttente(const QString& identifiant) override;
  void Vider() override;

  // The jobs of a list.
  int32_t Nombre(bool bouclePrincipale) const;
  // True while the wake-up timer runs.
  bool ReveilActif() const;
  // The service of a list, as TServicesApplication calls it.
  IServiceOrvane* Service(bool bouclePrincipale) const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  friend class TServiceTraitementDiffere;
  using TypeListe = std::vector<IPtr<ITraitementDiffere>>;

  TypeListe& Liste(bool bouclePrincipale) { return bouclePrincipale ? FListeBouclePrincipale : FListeIdle; }
  // Switches the timer on while a list holds a job, off otherwise.
  void MettreAJourReveil();
  void EnregistrerSousItems(IItemMenu* parent);

  QHash<QString, IPtr<IItemMenu>> FItemsMenu;
  TypeListe FListeIdle;
  TypeListe FListeBouclePrincipale;
  std::unique_ptr<QTimer> FReveil;
  IPtr<TServiceTraitementDiffere> FServiceIdle;
  IPtr<TServiceTraitementDiffere> FServiceBouclePrincipale;
};

}  // namespace orvane
