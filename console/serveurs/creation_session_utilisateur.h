// The session that a login makes on an administered server
// (TGestionCreationSessionUtilisateur): it listens to the login notices of
// one server model and turns them into work on the model's session
// manager. A successful login creates the console's executable-client
// session, registered under the login token and made current; a logout
// caused by the console lock tells the server (SeDeloguer); and when the
// server reports its user base ready, TTraitementDiffereCreerSessionComplete
// waits on the main-loop list until the server confirms it, then logs in
// again with the kept credentials so that the session is made anew.
//
//   FGestionCreationSession = Creer<TGestionCreationSessionUtilisateur>(this, FGestionSessions.get(), traitements);
//   ...
//   FreeAndNil(FGestionCreationSession);   // the model owns it and frees it first
//
// Main thread only.
#pragma once

#include "application/boucle/gestion_traitement_differe.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/entite_administrable.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class IGestionSessionsUtilisateurs;
class TGestionServeurAdministreSignale;

// Owned by its model (not freed by its last release); subscribed to the
// model's login notices from its construction until it is freed.
class TGestionCreationSessionUtilisateur : public TObjetInterfacable, public IAbonneEvenementLoginServeurAdministre {
 public:
  TGestionCreationSessionUtilisateur(TGestionServeurAdministreSignale* modele, IGestionSessionsUtilisateurs* sessions,
                                     IGestionTraitementDiffere* traitements);

  // Nothing.
  void SurMemorisationLogin(const TypeLoginChiffre& loginChiffre) override;
  // Queues a TTraitementDiffereCreerSessionComplete on the main-loop list,
  // unless the server is unreachable or the model is locked.
  void SurServeurBaseUtilisateursPret() override;
  // Creates the executable-client session (kind 1) of the console's
  // product, kind of application and version under the token idSession,
  // for the user identUtilisateur in administrative login mode, and makes
  // it current (level 0). A session that no identity instantiator accepts
  // raises to the model's notice.
  void SurReussiteLogin(const TypeLoginChiffre& loginChiffre, const TGUID& idSession,
                        uint32_t identUtilisateur) override;
  // On a lock, SeDeloguer (one-way) when the server offers
  // IServiceASAuthentificationAsync; nothing otherwise.
  void SurDeLogin(bool surVerrouillage) override;

  TGestionServeurAdministreSignale* Modele() const { return FModele; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Unsubscribes from the model's login notices.
  void BeforeDestruction() override;

 private:
  TGestionServeurAdministreSignale* FModele;
  IPtr<IGestionSessionsUtilisateurs> FGestionSessions;
  IPtr<IGestionTraitementDiffere> FTraitements;
  bool FAbonne = false;
};

// The completion of a session once the server's user base is ready. Bound
// to its model: dropped when the model goes, or once the model has lost its
// main interlocutor since the job was made (a later connection reports its
// user base again). Its identifier is empty.
class TTraitementDiffereCreerSessionComplete : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  explicit TTraitementDiffereCreerSessionComplete(TGestionServeurAdministreSignale* modele);
  ~TTraitementDiffereCreerSessionComplete() override;

  // Abandoned when the application ends, the model went or disconnected;
  // waiting while the server offers no IServiceASAuthentification, while
  // the look-up or BaseUtilisateursPrete raises, or while it answers
  // EBUP_EnAttente; ready on EBUP_Prete; abandoned on any other answer.
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;
  // The model's ReLoguer with its login subscribers told. True.
  bool Executer() override;

  // True once the model lost its main interlocutor after the job was made.
  bool Deconnecte() const { return FDeconnecte; }

 private:
  class TAbonne;
  friend class TAbonne;
  TGestionServeurAdministreSignale* Modele() const;
  void SurChangementEtat();
  void Desabonner();

  bool FDeconnecte = false;
  // The subscriber to the model's state changes, which points back here.
  IPtr<IInterface> FAbonne;
};

}  // namespace orvane
