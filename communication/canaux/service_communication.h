// The communication service: the main-thread face of one communication
// thread. A main-loop service (registered for the idle trigger) that starts
// and stops the thread, forwards requests to it and, at each idle pass,
// delivers the thread's events in order to an ordered list of subscribers
// (IAbonneServiceCommunication, multicast); once the thread has ended it
// reports how, cancels what the thread never took and tells the
// subscribers TraiterArret.
//
//   IPtr<IServiceCommunication> s = CreerServiceCommunication(pointDAttache, attente, true);
//   s->GetInvocateurAbonnes()->Abonner(abonne, false);
//   TServicesApplication::Ajouter(s.get(), dsiIdle, psiIndifferent, false);
//   s->SetActif(true);                  // raises when the thread could not initialise
//   s->DemanderEnvoiDonnees(canal, octets, s->NouvelIdEchange());
//   s->SetActif(false);                 // 3 s of grace, then forced
//
// Main thread only; re-entrant: a subscriber may open a nested wait, in
// which the service delivers again.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/thread_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/pile_objets_empilables.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecOuvertureCanalCommunication, "Échec de l'ouverture du canal de communication.");
OV_TEXTE_RESSOURCE(SDelaiOuvertureCanalDepasse,
                   "Le délai maximal pour l'ouverture du canal de communication est dépassé.");
OV_TEXTE_RESSOURCE(SCanalCommunicationClos, "Le canal de communication a été fermé.");

// The grace that a stop gives the channels before it forces them closed.
inline constexpr int64_t kDelaiArretServiceCommunication = 3000;

class IServiceCommunication : public IServiceOrvane {
 public:
  OV_INTERFACE(IServiceCommunication, IServiceOrvane, "{C1889DB8-5827-4BF3-9903-218C72D56BB0}")
  // GetActif: true while a communication thread exists. SetActif(true)
  // starts it and returns once its sequencer has initialised, raising the
  // reason when it could not; SetActif(false) stops it (forced after the
  // grace). Entrer always allows a nested run and counts it.

  // The subscribers (IAbonneServiceCommunication), multicast in list order.
  virtual IPtr<IInvocateurMultiple> GetInvocateurAbonnes() = 0;
  // Creates and starts the thread when there is none, without waiting.
  virtual void Demarrer() = 0;
  // Forwards a stop to the thread, if any.
  virtual void DemanderArret(bool forcerFermeture) = 0;
  // Forwards the bytes to the thread: taken over when the caller moves them
  // in, else copied once. Without a thread raises "Le canal de
  // communication a été fermé.": nothing would ever answer.
  virtual void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) = 0;
  // Loops the parameter back through the thread; without one the
  // subscribers get it at once, on the caller's stack.
  virtual void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) = 0;
  // Forwards to the thread; nothing without one.
  virtual void DemanderFermetureCanal(TCanal canal, const QString& raison) = 0;
  // 1, 2, ... 2147483647, then 1 again; never 0.
  virtual int32_t NouvelIdEchange() = 0;
};

// The condition that SetActif waits on, as one more subscriber: a start is
// over at TraiterFinInitialisation, a stop at TraiterArret; errors of a start
// are recorded, one line each.
class TConditionAttenteActivationServiceCommunication : public TObjetInterfacable,
                                                        public IAbonneServiceCommunication,
                                                        public IConditionFinDAttente {
 public:
  // Frees itself at its last release.
  explicit TConditionAttenteActivationServiceCommunication(bool activation,
                                                           TSourceCompteur source = SourceCompteurSysteme());

  // Clears finished; 0: no deadline, else the deadline is now + delai.
  void SetDelai(int64_t delaiMillisecondes);
  // Raises an Exception with the recorded text, when there is one.
  void RaiserErreur() const;
  bool EstFini() const { return FFini; }
  const QString& TexteErreur() const { return FTexteErreur; }

  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

  void TraiterFinInitialisation() override;
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal) override {}
  void TraiterReceptionDonnees(TCanal, QByteArray&) override {}
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal canal, const QString& erreur) override;
  void TraiterArret(int32_t compteurReentrance) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Erreur(const QString& texte);

  TSourceCompteur FSource;
  bool FFini = false;
  bool FActivation;
  TypeInstantCompteur FEcheance;
  bool FErreurPresente = false;
  QString FTexteErreur;
};

class TServiceCommunication : public TObjetInterfacable, public IServiceCommunication {
 public:
  // Frees itself at its last release. attente: the application's wait,
  // also what the thread wakes.
  TServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache, IAttente* attente,
                        bool encapsulerMessagesEnModeFlux);
  // Stops the thread first.
  ~TServiceCommunication() override;

  bool GetActif() override { return FThread != nullptr; }
  void SetActif(bool actif) override;
  bool Traiter() override;
  bool Entrer() override;
  void Sortir() override;

  IPtr<IInvocateurMultiple> GetInvocateurAbonnes() override { return FInvocateurAbonnes; }
  void Demarrer() override;
  void DemanderArret(bool forcerFermeture) override;
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) override;
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) override;
  void DemanderFermetureCanal(TCanal canal, const QString& raison) override;
  int32_t NouvelIdEchange() override;

  // The nesting depth of Traiter's runs.
  int32_t CompteurReentrance() const { return FCompteurReentrance; }
  // The thread while there is one.
  TThreadCommunication* Thread() const { return FThread; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<IAbonneServiceCommunication> Abonnes();
  // The end of a finished thread: errors, cancellations, release, TraiterArret.
  void TerminerThread();

  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  IPtr<IAttente> FReveilThreadService;
  bool FEncapsulerMessagesEnModeFlux;
  TThreadCommunication* FThread = nullptr;
  TPileObjetsEmpilables FPileParamPourService;
  // Owned by the subscriber list, which runs its calls through it.
  TPileInvocationsMultiples* FPileInvocations;
  IPtr<IInvocateurMultiple> FInvocateurAbonnes;
  int32_t FIdEchange = 0;
  int32_t FCompteurReentrance = 0;
};

// A new service on the end point, inactive.
IPtr<IServiceCommunication> CreerServiceCommunication(IPointDAttacheCanauxCommunication* pointDAttache,
                                                      IAttente* attente, bool encapsulerMessagesEnModeFlux);

}  // namespace orvane
