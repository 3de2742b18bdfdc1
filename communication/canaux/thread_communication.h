// The communication thread of one communication service: it owns a channel
// sequencer on one end point and runs its completion loop. The main thread
// hands requests (write, loop a parameter back, close a channel, stop) to a
// first-in first-out queue and wakes the loop with a command packet; the
// sequencer's events come back through a second queue, and the thread wakes
// the main thread once per batch, when that queue turns non-empty. One mutex
// guards both queues and is held only to append to or move a queue.
//
// A write skips the hand-over when it can: the thread holds the sequencer's
// lock except while its loop sleeps, and a write asked while the loop runs,
// with no request queued before it, is started by the main thread itself
// under that lock (after the thread's turn in progress, if any), its
// completion handled there too (its events are queued as the thread's are,
// without waking the main thread, whose idle pass delivers them before it
// sleeps). Bytes leave in the same order and frames are the same. The same
// way, once another service of the main thread wrote, the main thread reads
// the bytes already come before it takes the events: a peer in this process
// may have answered at once, and its answer is then delivered in the same
// idle pass instead of after a wake-up.
//
// The main thread also watches the channels itself: just before its event
// loop blocks, and after each of its writes that left at once, with no write
// or connection in progress, it takes their watch over from the loop
// (ConfierCanaux), so that the answer of a peer in this process does not
// wake the thread only for it to find the bytes read; woken by their readiness, it
// reads what came under the sequencer's lock (LireCanauxConfies), its
// events queued for its next idle pass, so that an answer reaches it with
// one wake-up instead of two. The thread takes the watch back each time its
// own wait returns (a request posted to it, a deadline), and a write that
// must wait for room gives it back; a write that leaves at once takes or
// keeps it with the main thread: while that thread is busy the bytes that come wait
// in the socket, as their events would wait for it anyway. The
// dispatcher's watch is switched off only when it finds the channels taken
// back (or when they cannot be confided): each change of what the
// dispatcher watches costs it a wake-up for nothing.
//
//   auto* t = new TThreadCommunication(attente, pointDAttache, true);
//   t->Start();
//   t->DemanderEnvoiDonnees(canal, octets, 0);        // main thread
//   TPileObjetsEmpilables evenements;
//   t->RecupererParamPourService(evenements);         // after a wake-up
//   ... each event's InvoquerAbonne(abonne), then Free
//   // once Finished(): WaitFor, AnnulerParamDeService(abonne), Free
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/sequenceur_communication.h"
#include "foundation/base/pile_objets_empilables.h"
#include "foundation/base/reserve_blocs.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/thread_ov.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SCommunicationInterrompue, "La communication a dû être interrompue.");

// An event of the sequencer, delivered on the main thread.
class TParamPourServiceCommunication : public TObjetEmpilable {
 public:
  virtual void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) = 0;
};

class TParamTraiterFinInitialisation : public TParamPourServiceCommunication {
 public:
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
};

class TParamTraiterOuvertureCanal : public TParamPourServiceCommunication {
 public:
  TParamTraiterOuvertureCanal(TCanal canal, const QString& nomCanal);
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  QString FNomCanal;
};

class TParamTraiterFermetureCanal : public TParamPourServiceCommunication {
 public:
  explicit TParamTraiterFermetureCanal(TCanal canal) : FCanal(canal) {}
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
};

// Takes the sequencer's bytes, leaving its array empty.
class TParamTraiterReceptionDonnees : public TParamPourServiceCommunication,
                                      public TAllocationRecyclee<TParamTraiterReceptionDonnees> {
 public:
  TParamTraiterReceptionDonnees(TCanal canal, QByteArray& donnees);
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  QByteArray FDonnees;
};

class TParamTraiterEnvoiDonnees : public TParamPourServiceCommunication,
                                  public TAllocationRecyclee<TParamTraiterEnvoiDonnees> {
 public:
  TParamTraiterEnvoiDonnees(TCanal canal, int32_t idEchange) : FCanal(canal), FIdEchange(idEchange) {}
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  int32_t FIdEchange;
};

class TParamTraiterDiffusionParametre : public TParamPourServiceCommunication {
 public:
  TParamTraiterDiffusionParametre(TCanal canal, IInterface* parametre) : FCanal(canal), FParametre(parametre) {}
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  IPtr<IInterface> FParametre;
};

class TParamTraiterTrace : public TParamPourServiceCommunication {
 public:
  explicit TParamTraiterTrace(const QString& trace);
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  QString FTrace;
};

class TParamTraiterErreur : public TParamPourServiceCommunication {
 public:
  TParamTraiterErreur(TCanal canal, const QString& erreur);
  void InvoquerAbonne(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  QString FErreur;
};

// A request of the main thread, executed on the communication thread, or
// cancelled when the thread has ended before it.
class TParamDeServiceCommunication : public TObjetEmpilable {
 public:
  virtual void InvoquerSequenceur(TSequenceurCommunication* sequenceur) = 0;
  // Does nothing here.
  virtual void Annuler(IAbonneSequenceurCommunication* abonne);
};

// A write; cancelled with a non-zero exchange number, it reports
// "La communication a dû être interrompue." for its channel.
class TParamDemanderEnvoiDonnees : public TParamDeServiceCommunication,
                                   public TAllocationRecyclee<TParamDemanderEnvoiDonnees> {
 public:
  TParamDemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange)
      : FCanal(canal), FDonnees(std::move(donnees)), FIdEchange(idEchange) {}
  void InvoquerSequenceur(TSequenceurCommunication* sequenceur) override;
  void Annuler(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  QByteArray FDonnees;
  int32_t FIdEchange;
};

// A parameter looped back; cancelled, it is delivered anyway.
class TParamDemanderDiffusionParametre : public TParamDeServiceCommunication {
 public:
  TParamDemanderDiffusionParametre(TCanal canal, IInterface* parametre) : FCanal(canal), FParametre(parametre) {}
  void InvoquerSequenceur(TSequenceurCommunication* sequenceur) override;
  void Annuler(IAbonneSequenceurCommunication* abonne) override;
  TCanal FCanal;
  IPtr<IInterface> FParametre;
};

class TParamDemanderFermetureCanal : public TParamDeServiceCommunication {
 public:
  TParamDemanderFermetureCanal(TCanal canal, const QString& raison);
  void InvoquerSequenceur(TSequenceurCommunication* sequenceur) override;
  TCanal FCanal;
  QString FRaison;
};

class TParamDemanderArret : public TParamDeServiceCommunication {
 public:
  explicit TParamDemanderArret(bool forcerFermeture) : FForcerFermeture(forcerFermeture) {}
  void InvoquerSequenceur(TSequenceurCommunication* sequenceur) override;
  bool FForcerFermeture;
};

class TThreadCommunication;

// The sequencer's subscriber: each event becomes an event object queued to the main thread.
class TProxyAbonneSequenceurCommunication : public TObjetInterfacable, public IAbonneSequenceurCommunication {
 public:
  explicit TProxyAbonneSequenceurCommunication(TThreadCommunication* thread)
      : TObjetInterfacable(true), FThread(thread) {}

  void TraiterFinInitialisation() override;
  void TraiterOuvertureCanal(TCanal canal, const QString& nomCanal) override;
  void TraiterFermetureCanal(TCanal canal) override;
  void TraiterReceptionDonnees(TCanal canal, QByteArray& donnees) override;
  void TraiterEnvoiDonnees(TCanal canal, int32_t idEchange) override;
  void TraiterDiffusionParametre(TCanal canal, IInterface* parametre) override;
  void TraiterTrace(const QString& trace) override;
  void TraiterErreur(TCanal canal, const QString& erreur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TThreadCommunication* FThread;
};

// The sequencer's command operation: any packet runs the request queue.
class TParamCommandeTraiterPileParamDeService : public TParamOperationOverlapped {
 public:
  explicit TParamCommandeTraiterPileParamDeService(TThreadCommunication* thread) : FThread(thread) {}
  void TraiterFinOperation(int32_t code, uint32_t octets) override;
  TThreadCommunication* FThread;
};

class TThreadCommunication : public TOvThread {
 public:
  // Created suspended. The sequencer (on the end point, framing as asked)
  // is made at once: it raises when another sequencer holds the end point.
  // reveilThreadService: whom the thread wakes when events wait.
  TThreadCommunication(IReveilThread* reveilThreadService, IPointDAttacheCanauxCommunication* pointDAttache,
                       bool encapsulerMessagesEnModeFlux);
  // Only once the thread has finished (or was never started): frees the
  // sequencer, then the requests and events still queued.
  ~TThreadCommunication() override;

  // Main thread: each queues its request and wakes the loop.
  // Bytes held alone go on as they are; others (still held by the caller,
  // or raw) are copied here, once, with room for a frame header.
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange);
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre);
  void DemanderFermetureCanal(TCanal canal, const QString& raison);
  void DemanderArret(bool forcerFermeture);
  // Main thread: moves every waiting event to the end of pile.
  void RecupererParamPourService(TPileObjetsEmpilables& pile);
  // Main thread, before taking the events: when another service wrote
  // since this one last looked (its peer may be in this process and have
  // answered already), the channels' bytes already there are read and
  // handled here, under the sequencer's lock, as the thread would, their
  // events queued without waking anyone.
  void RecevoirDirectement();
  // Main thread, once the thread has ended: cancels and frees the requests
  // that it never took.
  void AnnulerParamDeService(IAbonneSequenceurCommunication* abonne);
  // Main thread, just before its event dispatcher blocks: takes over the
  // watch of the channels when the loop runs with nothing in progress but
  // reads; the dispatcher then watches them, and their readiness calls
  // LireCanauxConfies.
  void ConfierCanaux();
  // Main thread: while it watches the channels, reads what came, the
  // events queued without waking anyone, for its next idle pass.
  void LireCanauxConfies();

  // Communication thread: queues an event; wakes the main thread when the
  // queue was empty.
  void EmpilerParamPourService(TParamPourServiceCommunication* evenement);
  // Communication thread: runs every request posted so far, in order.
  void TraiterPileParamDeService();

 protected:
  void Execute() override;
  // A stop asked from outside closes the channels at once.
  void TerminatedSet() override;

 private:
  void EmpilerParamDeService(TParamDeServiceCommunication* requete);
  // Main thread: the write started and completed here, under the
  // sequencer's lock, when the loop sleeps with no request queued; false
  // when it must go through the queue (the bytes are then left as they were).
  bool EnvoyerDirectement(TCanal canal, QByteArray& donnees, int32_t idEchange);
  // Main thread: the action, then the completions it made due, under the
  // sequencer's lock while the loop sleeps and no request is queued; false
  // when it must be left to the thread (nothing was done).
  template <class Action>
  bool SurThreadPrincipal(Action&& action);
  // Main thread, the channels taken over: its dispatcher watches them.
  void VeillerCanaux();

  // Held by the thread while it runs, except while its loop sleeps.
  std::mutex FVerrouSequenceur;
  // Written under FVerrouSequenceur: the loop runs (between the
  // sequencer's initialisation and its end).
  std::atomic<bool> FBoucleEnCours{false};
  // Under FVerrouSequenceur: the main thread is using the sequencer.
  bool FSurThreadPrincipal = false;
  // Main thread: the count of the main thread's writes when this service
  // last wrote or looked for bytes.
  uint64_t FEcrituresVues = 0;
  // Main thread: the dispatcher's watch of the channels, enabled while the
  // main thread has taken it over.
  std::unique_ptr<QSocketNotifier> FVeilleCanaux;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileParamPourService;
  TPileObjetsEmpilables FPileParamDeService;
  // Written under FSectionCritique with the two queues above (or by the
  // main thread alone once the thread has ended): whether they hold
  // something, read without the lock by the main thread's pass.
  std::atomic<bool> FEvenementsPourService{false};
  std::atomic<bool> FDemandesDeService{false};
  TPileObjetsEmpilables FPileParamDeServiceInterne;
  TSequenceurCommunication* FSequenceur = nullptr;
};

}  // namespace orvane
