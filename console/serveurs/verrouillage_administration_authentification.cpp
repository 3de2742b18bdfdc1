/*
 * Ties the lock flags of the console's entities to a watcher of user activity and to a change
 * notice. The end of the countdown goes through SurInactivite to VerrouillerTout, while
 * SetVerrouille and ChangerVerrouillage act on the active entity. TCustomVerrouillageAdmin fixes
 * the order, which is flags, then watcher, then notice, and leaves the flags themselves to its
 * derived class. TVerrouillageAdminAS applies them to the manager's servers and to the remote
 * list's entity, and its TAbonne keeps the active entity up to date.
 */
#include "console/serveurs/verrouillage_administration_authentification.h"

#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/persistance_parametres_applicatif.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/gestion_serveurs_administres.h"

namespace orvane {

TControleurActiviteUtilisateurVerrouillageIU::TControleurActiviteUtilisateurVerrouillageIU(
    TCustomVerrouillageAdmin* verrouillage, IPersistanceParametresApplicatif* parametres, int32_t delai,
    TSourceCompteur source)
    : TControleurActiviteUtilisateur(parametres, delai, std::move(source)), FVerrouillage(verrouillage) {}

void TControleurActiviteUtilisateurVerrouillageIU::SurInactivite() {
  if (FVerrouillage) FVerrouillage->SurInactivite();
}

TCustomVerrouillageAdmin::TCustomVerrouillageAdmin(IPersistanceParametresApplicatif* parametres, TSourceCompteur source)
    : TObjetInterfacable(true),
      FControleur(Creer<TControleurActiviteUtilisateurVerrouillageIU>(this, parametres, 0, std::move(source))),
      FNotificationChangement(TInvocateurMultiple::Creer<INotificationChangementVerrouillageIU>(geiAbandonner)) {}

// The watcher keeps a plain pointer to this lock and may still be referenced elsewhere, so it is
// stopped before the lock goes.
TCustomVerrouillageAdmin::~TCustomVerrouillageAdmin() { FControleur->Arreter(); }

bool TCustomVerrouillageAdmin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IVerrouillageAdministrationAuthentification>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TCustomVerrouillageAdmin::Notifier(bool verrou) {
  InvocateurDe<INotificationChangementVerrouillageIU>(FNotificationChangement)->SurChangementVerrouillage(verrou);
}

void TCustomVerrouillageAdmin::SurInactivite() { VerrouillerTout(); }

// Repeating a state costs nothing: with the active entity unlocked, a first call with true locks
// it and sends the notice, and a second one returns at once without a notice.
void TCustomVerrouillageAdmin::SetVerrouille(bool verrouille) {
  if (EstVerrouille() != verrouille) ChangerVerrouillage(verrouille);
}

// The notice comes last, so a subscriber that asks for the state finds the flags already set. The
// watcher is stopped without asking EstToutVerrouille, as the call before has just locked
// everything.
void TCustomVerrouillageAdmin::VerrouillerTout() {
  AppliquerVerrouillage(true, true);
  FControleur->Arreter();
  Notifier(true);
}

void TCustomVerrouillageAdmin::ChangerVerrouillage(bool verrouille) {
  AppliquerVerrouillage(verrouille, false);
  try {
    // The countdown is needed as long as one entity stays open. With two servers unlocked and no
    // remote list, locking the first still starts the watcher, and locking the second stops it.
    if (EstToutVerrouille())
      FControleur->Arreter();
    else
      FControleur->Demarrer();
  } catch (...) {
    // The flags have already changed at this point, so subscribers have to hear of it before the
    // exception goes on, or they would keep showing the former state.
    Notifier(verrouille);
    throw;
  }
  Notifier(verrouille);
}

int32_t TCustomVerrouillageAdmin::GetDelai() { return FControleur->GetDelai(); }

void TCustomVerrouillageAdmin::SetDelai(int32_t delai) {
  FControleur->SetDelai(delai);
  FControleur->Demarrer();
}

void TCustomVerrouillageAdmin::ActiverControleActivite(bool actif) {
  if (actif)
    FControleur->Demarrer();
  else
    FControleur->Arreter();
}

QDateTime TCustomVerrouillageAdmin::GetHeureVerrouillage() { return FControleur->GetHeureVerrouillage(); }

// Follows the manager's active entity, and forgets it when it goes.
class TVerrouillageAdminAS::TAbonne : public TObjetInterfacable,
                                      public IAbonneGestionServeursAdministres,
                                      public IAbonneAvantDestructionEntiteAdministrable {
 public:
  explicit TAbonne(TVerrouillageAdminAS* verrouillage) : TObjetInterfacable(true), FVerrouillage(verrouillage) {}
  // Cuts the link to the lock: if a reference to this subscriber outlives it, later notices find
  // null and do nothing.
  void Oublier() { FVerrouillage = nullptr; }

  void SurAjoutServeur(TGestionServeurAdministre*) override {}
  void SurSuppressionServeur(TGestionServeurAdministre*) override {}
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* nouvelle, bool) override {
    if (FVerrouillage) FVerrouillage->SetEntiteActive(nouvelle);
  }
  // The lock holds the active entity without counting it, so the pointer has to be dropped here,
  // before the entity disappears. This also unsubscribes from the entity while it is still sending
  // this notice.
  void AvantDestruction() override {
    if (FVerrouillage) FVerrouillage->SetEntiteActive(nullptr);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeursAdministres, IAbonneAvantDestructionEntiteAdministrable>(this, iid,
                                                                                                             objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TVerrouillageAdminAS* FVerrouillage;
};

TVerrouillageAdminAS::TVerrouillageAdminAS(IGestionServeursAdministres* gestion,
                                           IPersistanceParametresApplicatif* parametres, TSourceCompteur source)
    : TCustomVerrouillageAdmin(parametres, std::move(source)), FGestion(gestion) {
  // Made before the subscription, because Abonne() reads FAbonne. The active entity stays null
  // until the manager announces a change.
  FAbonne = Creer<TAbonne>(this);
  if (FGestion) FGestion->Abonnes()->Abonner(Abonne(), false);
}

TVerrouillageAdminAS::~TVerrouillageAdminAS() {
  // Both subscriptions are withdrawn while FAbonne still exists, the entity's first and then the
  // manager's; the subscriber's link to this object is cut last.
  SetEntiteActive(nullptr);
  if (FGestion) FGestion->Abonnes()->Desabonner(Abonne());
  FAbonne->Oublier();
}

bool TVerrouillageAdminAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IVerrouillageAdminAS>(this, iid, objet) ||
         TCustomVerrouillageAdmin::GetInterface(iid, objet);
}

void TVerrouillageAdminAS::SetEntiteActive(TEntiteAdministrable* entite) {
  // The former entity is unsubscribed before the field is overwritten, as nothing else here
  // remembers it. This keeps one subscription at a time, on the entity held in FEntiteActive.
  if (entite == FEntiteActive) return;
  if (FEntiteActive) FEntiteActive->AbonnesAvantDestruction()->Desabonner(Abonne());
  FEntiteActive = entite;
  if (FEntiteActive) FEntiteActive->AbonnesAvantDestruction()->Abonner(Abonne(), false);
}

IInterface* TVerrouillageAdminAS::Abonne() const {
  // Subscribing and unsubscribing both pass this same pointer, for the manager's subscribers as
  // for the entity's.
  return static_cast<IAbonneGestionServeursAdministres*>(FAbonne.get());
}

bool TVerrouillageAdminAS::EstVerrouille() { return FEntiteActive && FEntiteActive->Verrouille(); }

// Answers true when there is nothing to lock, that is without a manager, or with no server and no
// remote list; ChangerVerrouillage then stops the watcher. One unlocked server is enough for
// false.
bool TVerrouillageAdminAS::EstToutVerrouille() {
  if (!FGestion) return true;
  for (const IPtr<TGestionServeurAdministreSignale>& serveur : FGestion->ServeursAdministres())
    if (serveur && !serveur->Verrouille()) return false;
  const IPtr<TEntiteAdministrable> liste = FGestion->EntiteListeServeursADistance();
  return !liste || liste->Verrouille();
}

// With tous false only the active entity is touched, and without one no flag changes. With tous
// true the active entity plays no part: the manager's servers and then the remote list's entity,
// if there is one, receive the flag.
void TVerrouillageAdminAS::AppliquerVerrouillage(bool verrouille, bool tous) {
  if (!tous) {
    if (FEntiteActive) FEntiteActive->Verrouiller(verrouille);
    return;
  }
  if (!FGestion) return;
  for (const IPtr<TGestionServeurAdministreSignale>& serveur : FGestion->ServeursAdministres())
    if (serveur) serveur->Verrouiller(verrouille);
  if (const IPtr<TEntiteAdministrable> liste = FGestion->EntiteListeServeursADistance()) liste->Verrouiller(verrouille);
}

void TVerrouillageAdminAS::VerrouillerServeur(TGestionServeurAdministre* gestion, bool verrouille) {
  if (gestion) gestion->Verrouiller(verrouille);
  // The notice carries only the flag, so a subscriber cannot tell from it which server changed.
  Notifier(verrouille);
}

}  // namespace orvane
