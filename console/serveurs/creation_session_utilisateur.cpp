/*
 * Reacts to the login notices of one server model with a lasting subscriber and a one-shot
 * deferred job. The subscriber creates a session at each successful login; when the user base is
 * reported ready, it queues the job, which polls the server and then logs in again. That login is
 * announced to the subscribers too, so it comes back to SurReussiteLogin and makes the session
 * anew. Both objects unsubscribe before they go, and the job checks at each poll that its model
 * still exists.
 */
#include "console/serveurs/creation_session_utilisateur.h"

#include "application/evenements/invocateur_multiple.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "contrats/authentification_contrat.h"
#include "sessions/gestion_sessions_utilisateurs.h"

#include <utility>

namespace orvane {

TGestionCreationSessionUtilisateur::TGestionCreationSessionUtilisateur(TGestionServeurAdministreSignale* modele,
                                                                       IGestionSessionsUtilisateurs* sessions,
                                                                       IGestionTraitementDiffere* traitements)
    : TObjetInterfacable(false), FModele(modele), FGestionSessions(sessions), FTraitements(traitements) {
  // Without a model or a multicast FAbonne stays false, and no notice arrives. The handlers can
  // therefore use FModele without testing it.
  if (IInvocateurMultiple* abonnes = FModele ? FModele->AbonnesLogin() : nullptr)
    FAbonne = abonnes->Abonner(static_cast<IAbonneEvenementLoginServeurAdministre*>(this), false);
}

bool TGestionCreationSessionUtilisateur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAbonneEvenementLoginServeurAdministre>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionCreationSessionUtilisateur::BeforeDestruction() {
  // The exchange clears the flag as it reads it, so a repeated call cannot unsubscribe twice.
  if (std::exchange(FAbonne, false))
    if (IInvocateurMultiple* abonnes = FModele->AbonnesLogin())
      abonnes->Desabonner(static_cast<IAbonneEvenementLoginServeurAdministre*>(this));
  TObjetInterfacable::BeforeDestruction();
}

void TGestionCreationSessionUtilisateur::SurMemorisationLogin(const TypeLoginChiffre&) {}

void TGestionCreationSessionUtilisateur::SurServeurBaseUtilisateursPret() {
  // Without a list of deferred jobs the notice is dropped.
  if (!FTraitements || FModele->EstInaccessible() || FModele->Verrouille()) return;
  const IPtr<ITraitementDiffere> traitement(Creer<TTraitementDiffereCreerSessionComplete>(FModele));
  FTraitements->AjouterTraitement(traitement.get(), true);
}

void TGestionCreationSessionUtilisateur::SurReussiteLogin(const TypeLoginChiffre&, const TGUID& idSession,
                                                          uint32_t identUtilisateur) {
  IInformationApplication* console = FModele->InformationApplicationConsole();
  // When the console gives no information, product, kind and version take default values, and the
  // session is still created.
  FGestionSessions->CreerSessionClientExecutable(
      console ? console->Produit() : TypeProduitOrvane{}, console ? console->Genre() : TypeGenreApplicationOrvane{},
      console ? console->Version() : TypeVersion{}, QString(), false, TGUID(), false, idSession, TGUID(), nullptr, 3,
      TypeStatutConnexion{}, 0, identUtilisateur, 0, TypeModeDeLogin::ML_ModeAdministratif, true);
}

void TGestionCreationSessionUtilisateur::SurDeLogin(bool surVerrouillage) {
  if (!surVerrouillage) return;
  IPtr<IServiceASAuthentificationAsync> service;
  // A server that does not offer the service is left alone, without an error.
  if (FModele->TryGetService(service)) service->SeDeloguer();
}

// The job's subscriber to its model's state changes.
class TTraitementDiffereCreerSessionComplete::TAbonne : public TObjetInterfacable,
                                                        public IAbonneGestionServeurAdministre {
 public:
  explicit TAbonne(TTraitementDiffereCreerSessionComplete* traitement)
      : TObjetInterfacable(true), FTraitement(traitement) {}
  // Cuts the link back to the job. A notice that reaches this object afterwards, while something
  // still holds a reference to it, does nothing.
  void Detacher() { FTraitement = nullptr; }

  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override {
    if (FTraitement) FTraitement->SurChangementEtat();
  }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TTraitementDiffereCreerSessionComplete* FTraitement;
};

TTraitementDiffereCreerSessionComplete::TTraitementDiffereCreerSessionComplete(TGestionServeurAdministreSignale* modele)
    : TTraitementDiffereAbonneEntiteAdministrable(modele) {
  // A job without a model gets no subscriber; its first poll abandons it.
  if (!modele) return;
  auto* abonne = Creer<TAbonne>(this);
  FAbonne = static_cast<IAbonneGestionServeurAdministre*>(abonne);
  if (const IPtr<IInvocateurMultiple> abonnes = modele->Abonnes()) abonnes->Abonner(FAbonne.get(), false);
}

TTraitementDiffereCreerSessionComplete::~TTraitementDiffereCreerSessionComplete() { Desabonner(); }

TGestionServeurAdministreSignale* TTraitementDiffereCreerSessionComplete::Modele() const {
  // The downcast holds because the constructor accepts no other class of entity. The result is
  // null once the model has gone.
  return static_cast<TGestionServeurAdministreSignale*>(Entite());
}

void TTraitementDiffereCreerSessionComplete::Desabonner() {
  // A null FAbonne gives a null result here, which covers both a job that never subscribed and a
  // second call.
  auto* abonne = dynamic_cast<TAbonne*>(FAbonne.get());
  if (!abonne) return;
  // Detached before unsubscribing, so no state change can reach a job that is being destroyed.
  abonne->Detacher();
  // A model that went took its multicast with it.
  if (TGestionServeurAdministreSignale* modele = Modele())
    if (const IPtr<IInvocateurMultiple> abonnes = modele->Abonnes()) abonnes->Desabonner(FAbonne.get());
  FAbonne = nullptr;
}

void TTraitementDiffereCreerSessionComplete::SurChangementEtat() {
  const TGestionServeurAdministreSignale* modele = Modele();
  // The flag is never reset. If the connection drops and comes back between two polls, the
  // interlocutor looks connected again, yet the job is still abandoned.
  if (!modele || !modele->InterlocuteurConnecte()) FDeconnecte = true;
}

TypeEtatTraitementDiffere TTraitementDiffereCreerSessionComplete::GetEtatExecution(bool applicationTerminee) {
  TGestionServeurAdministreSignale* modele = Modele();
  // These tests come before the service call, so neither a lost model nor a closed connection is
  // queried.
  if (applicationTerminee || FDeconnecte || !modele || !modele->InterlocuteurConnecte()) return etdAbandon;
  try {
    IPtr<IServiceASAuthentification> service;
    if (!modele->TryGetService(service)) return etdEnAttente;
    switch (service->BaseUtilisateursPrete()) {
      case TypeEtatBaseUtilisateurPrete::EBUP_Prete: return etdPret;
      case TypeEtatBaseUtilisateurPrete::EBUP_EnAttente: return etdEnAttente;
      default: return etdAbandon;
    }
  } catch (const std::exception&) {
    // A failed call counts as "not yet" and is tried again at the next poll. It cannot wait
    // forever on a lost connection, since the test above then abandons the job.
    return etdEnAttente;
  }
}

bool TTraitementDiffereCreerSessionComplete::Executer() {
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  TGestionServeurAdministreSignale* modele = Modele();
  // Holds the model while it logs in again: its waits let the manager drop it.
  const IPtr<IInterface> garde(static_cast<IAvecConteneur*>(modele));
  uint32_t identifiant = 0;
  modele->ReLoguer(identifiant, true);
  return true;
}

}  // namespace orvane
