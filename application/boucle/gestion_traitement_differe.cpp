/*
 * Jobs wait in one of two queues, idle or main loop, each drained by its own service when the loop
 * invokes it. A pass runs at most one job and answers whether the loop may rest. Calls into a job
 * can run other code, even code that empties the queue or destroys the manager, so a job leaves
 * its queue before it runs and the queue is looked up again afterwards. While jobs wait, a timer
 * keeps waking the loop so that their state is asked again. Menu items registered by name feed the
 * same queues as deferred clicks.
 */
#include "application/boucle/gestion_traitement_differe.h"

#include "foundation/systeme/attente_application.h"

#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace orvane {

namespace {

// Offers the exception to the job; what GererException itself raises is
// dropped, as a refusal.
bool Offrir(ITraitementDiffere* traitement, bool pendantExecution, const Exception& exception) {
  try {
    return traitement->GererException(pendantExecution, exception);
  } catch (...) {
    return false;
  }
}

}  // namespace

TServiceTraitementDiffere::TServiceTraitementDiffere(TGestionTraitementDiffere* gestion, bool bouclePrincipale)
    : TObjetInterfacable(true), FGestion(gestion), FBouclePrincipale(bouclePrincipale) {}

bool TServiceTraitementDiffere::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

TServiceTraitementDiffere::TypeListe* TServiceTraitementDiffere::Liste() const {
  // Null once the service has no manager; callers take that as nothing left to do.
  return FGestion ? &FGestion->Liste(FBouclePrincipale) : nullptr;
}

bool TServiceTraitementDiffere::Retirer(ITraitementDiffere* traitement) const {
  TypeListe* liste = Liste();
  if (!liste) return false;
  // Matches by address and takes out the first entry only: a job queued twice, as A, B, A, leaves
  // B, A and still has one run to come.
  const auto it = std::find_if(liste->begin(), liste->end(),
                               [traitement](const IPtr<ITraitementDiffere>& t) { return t.get() == traitement; });
  if (it == liste->end()) return false;
  // The reference goes after the list is consistent: its release may run
  // code that queues again.
  const IPtr<ITraitementDiffere> retire = std::move(*it);
  liste->erase(it);
  return true;
}

// Nothing raised by the job gets out of here. EAbort and exceptions of unknown type end it
// silently; the others are offered to the job, whose answer is ignored because it has already left
// the queue.
void TServiceTraitementDiffere::Lancer(ITraitementDiffere* traitement) {
  try {
    traitement->Executer();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    Offrir(traitement, true, e);
  } catch (const std::exception& e) {
    // GererException takes an Exception, so a standard one is wrapped with its message.
    Offrir(traitement, true, Exception(MessageException(e)));
  } catch (...) {
  }
}

// True means nothing more to do at once. With A waiting, B ready and C ready, B runs, A and C
// stay, and the answer is false so that the loop comes back. With A alone and waiting, nothing
// runs and the answer is true: the loop may sleep until the timer wakes it.
bool TServiceTraitementDiffere::Traiter() {
  // Every call out may run a nested loop, in which the queue may go: the
  // list is looked up again after each.
  TypeListe* liste = Liste();
  if (!liste) return true;
  bool resultat = true;
  if (!liste->empty()) {
    // One reference per job, in queue order: the jobs asked stay alive
    // whatever the list becomes meanwhile.
    const TypeListe instantane = *liste;
    IPtr<ITraitementDiffere> choisi;
    for (const IPtr<ITraitementDiffere>& traitement : instantane) {
      TypeEtatTraitementDiffere etat = etdEnAttente;
      try {
        // The job is told whether the application is ending, so that it can choose its state
        // accordingly.
        etat = traitement->GetEtatExecution(ApplicationTerminee());
      } catch (const Exception& e) {
        // Taken out before the exception is offered, so a job that cannot give its state is not
        // asked again at every pass. If it accepts the exception the search goes on with the next
        // job; if it refuses, the original exception leaves the pass.
        Retirer(traitement.get());
        if (!Offrir(traitement.get(), false, e)) throw;
        continue;
      } catch (...) {
        Retirer(traitement.get());
        throw;
      }
      if (etat == etdPret) {
        choisi = traitement;
        break;
      }
      // An abandoned job is dropped without running; a waiting one keeps its place, and later jobs
      // may overtake it.
      if (etat == etdAbandon) Retirer(traitement.get());
    }
    // A job taken out meanwhile (the queue emptied) does not run.
    if (choisi && Retirer(choisi.get())) {
      Lancer(choisi.get());
      liste = Liste();
      if (!liste) return true;
      // Even a job that is merely waiting makes this false, so the loop asks again at once after a
      // run.
      resultat = liste->empty();
    }
  }
  // Stops the timer when the last job has just gone. The manager is tested again because asking a
  // job for its state may have detached this service.
  if (FGestion) FGestion->MettreAJourReveil();
  return resultat;
}

TGestionTraitementDiffere::TGestionTraitementDiffere(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement), FReveil(std::make_unique<QTimer>()) {
  // The timer only wakes the loop; its timeout does nothing.
  FReveil->setInterval(kIntervalleReveil);
  FServiceIdle = Creer<TServiceTraitementDiffere>(this, false);
  TServicesApplication::Ajouter(FServiceIdle.get(), dsiIdle, psiEnPremier, true);
  FServiceBouclePrincipale = Creer<TServiceTraitementDiffere>(this, true);
  TServicesApplication::Ajouter(FServiceBouclePrincipale.get(), dsiBouclePrincApp, psiEnPremier, true);
}

TGestionTraitementDiffere::~TGestionTraitementDiffere() {
  // The timer goes first: from here on MettreAJourReveil does nothing, even if a released job
  // queues another.
  FReveil.reset();
  for (IPtr<TServiceTraitementDiffere>* service : {&FServiceIdle, &FServiceBouclePrincipale}) {
    // The service leaves the dispatcher before it is detached, so the loop does not invoke it
    // again for a manager being destroyed.
    TServicesApplication::Enlever(service->get());
    (*service)->Detacher();
    service->reset();
  }
  // Taken out first: the jobs released may use the queue again.
  TypeListe idle = std::move(FListeIdle);
  TypeListe bouclePrincipale = std::move(FListeBouclePrincipale);
  idle.clear();
  bouclePrincipale.clear();
  FItemsMenu.clear();
}

bool TGestionTraitementDiffere::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionTraitementDiffere>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionTraitementDiffere::MettreAJourReveil() {
  if (!FReveil) return;
  if (FListeIdle.empty() && FListeBouclePrincipale.empty()) {
    FReveil->stop();
  } else if (!FReveil->isActive()) {
    // Started only when inactive, because starting a running QTimer resets its countdown: jobs
    // added in quick succession would keep pushing the wake-up back.
    FReveil->start();
  }
}

void TGestionTraitementDiffere::EnregistrerSousItems(IItemMenu* parent) {
  try {
    const int32_t nombre = parent->GetNombreItems();
    for (int32_t i = 0; i < nombre; ++i) {
      const IPtr<IItemMenu> item = parent->GetItem(i);
      if (!item) continue;
      // The item goes in before its own children. If the second of three items has a name already
      // taken, the first stays registered with its children, while the second, its children and
      // the third are left out; the level above goes on with its next item.
      EnregistrerItemMenu(item.get());
      EnregistrerSousItems(item.get());
    }
  } catch (...) {
    // The first failure ends this level only.
  }
}

void TGestionTraitementDiffere::EnregistrerMenu(IItemMenu* menu) {
  // Only the items below are registered, not the menu given.
  if (menu) EnregistrerSousItems(menu);
}

void TGestionTraitementDiffere::EnregistrerItemMenu(IItemMenu* item) {
  if (!item) return;
  const QString nom = item->GetNom();
  // An item without a name could not be asked for by name, so it is passed over without an error.
  if (nom.isEmpty()) return;
  if (FItemsMenu.contains(nom)) throw EListError(SDoublonsNonAutorises);
  FItemsMenu.insert(nom, IPtr<IItemMenu>(item));
}

bool TGestionTraitementDiffere::AjouterTraitement(ITraitementDiffere* traitement, bool bouclePrincipale) {
  if (!traitement) return false;
  // Nothing checks for duplicates: a job added twice is queued twice. The entry holds a reference,
  // which keeps the job alive until it is taken out.
  Liste(bouclePrincipale).emplace_back(traitement);
  MettreAJourReveil();
  return true;
}

bool TGestionTraitementDiffere::AjouterEvenement(const TEvenementNotification& evenement, QObject* emetteur,
                                                 bool libererEmetteur, bool bouclePrincipale) {
  return AjouterTraitement(Creer<TTraitementDiffereNotifyEvent>(evenement, emetteur, libererEmetteur),
                           bouclePrincipale);
}

bool TGestionTraitementDiffere::AjouterMethode(const TMethodeDifferee& methode, bool bouclePrincipale) {
  return AjouterTraitement(Creer<TTraitementDiffereCallback>(methode), bouclePrincipale);
}

bool TGestionTraitementDiffere::ExecuterItemMenu(const QString& nom, QObject* emetteur, bool immediat,
                                                 bool bouclePrincipale) {
  // An unknown name gives a null item and so the answer false, like an item that is disabled or
  // has no click handler.
  const IPtr<IItemMenu> item = FItemsMenu.value(nom);
  if (!item || !item->AGestionnaireClic() || !item->GetActif()) return false;
  if (!emetteur) emetteur = item->GetComposant();
  // True here means queued, not clicked: the click comes in a later pass of the chosen queue.
  if (!immediat) return AjouterTraitement(Creer<TTraitementDiffereMenu>(item.get(), emetteur), bouclePrincipale);
  try {
    item->Cliquer(emetteur);
    return true;
  } catch (...) {
    // An immediate click that raises is reported only as false; the exception does not reach the
    // caller.
    return false;
  }
}

bool TGestionTraitementDiffere::ExisteTraitementEnAttente() {
  return !FListeIdle.empty() || !FListeBouclePrincipale.empty();
}

bool TGestionTraitementDiffere::EstEnAttente(const QString& identifiant) {
  for (bool bouclePrincipale : {true, false}) {
    // A copy: asking a job may run code that changes the list.
    const TypeListe liste = Liste(bouclePrincipale);
    for (const IPtr<ITraitementDiffere>& traitement : liste) {
      if (traitement->GetIdentifiant() == identifiant) return true;
    }
  }
  return false;
}

void TGestionTraitementDiffere::Vider() {
  TypeListe idle = std::move(FListeIdle);
  TypeListe bouclePrincipale = std::move(FListeBouclePrincipale);
  // A moved-from container is valid but its content is unspecified; clearing makes both queues
  // surely empty before the timer is decided on.
  FListeIdle.clear();
  FListeBouclePrincipale.clear();
  MettreAJourReveil();
  // The jobs go last: their release may queue again.
  idle.clear();
  bouclePrincipale.clear();
}

int32_t TGestionTraitementDiffere::Nombre(bool bouclePrincipale) const {
  return static_cast<int32_t>((bouclePrincipale ? FListeBouclePrincipale : FListeIdle).size());
}

// The timer no longer exists during destruction, which counts as inactive.
bool TGestionTraitementDiffere::ReveilActif() const { return FReveil && FReveil->isActive(); }

IServiceOrvane* TGestionTraitementDiffere::Service(bool bouclePrincipale) const {
  // The pointer is borrowed: the manager keeps its own reference and drops it in its destructor.
  return bouclePrincipale ? FServiceBouclePrincipale.get() : FServiceIdle.get();
}

}  // namespace orvane
