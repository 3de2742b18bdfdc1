// The engine of a communication thread: a completion loop, the registry of
// the operations in progress on it, and Boucler, which hands every
// completion to the operation that started it. An operation derives from
// TParamOperationOverlapped, embeds its block (its key) and implements
// TraiterFinOperation; the loop frees it once completed. One further
// operation, the command operation, is never registered: other threads wake
// the loop by posting its key (SignalerCommandes), and it receives the
// loop's ticks when a maximum wait is set.
//
//   TSequenceurOperationsOverlapped s;                // raises when the loop cannot be made
//   s.SetParamCommandes(new TMesCommandes(...));
//   auto* op = new TMaLecture(...);
//   s.AjouterParamOperation(op);                      // registered before the start call
//   op->FCodeDebut = s.PortTerminaison().DemarrerLecture(...) ? 0 : errno;
//   s.Boucler();                                      // until no operation remains
//   s.DetruireParamCommandes();
//
// Not thread-safe: everything but the Signaler calls runs on the thread that
// runs Boucler.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/containers/noeuds_recycles.h"
#include "platform/reseau/boucle_completion.h"

#include <cstdint>
#include <unordered_map>

namespace orvane {

// An operation on the loop. Freed by the loop once its completion has been
// handled (or consumed, when cancelled).
class TParamOperationOverlapped : public TObject {
 public:
  TParamOperationOverlapped();

  // The block whose address keys the operation in the loop.
  plateforme::TypeBlocOverlapped FOverlapped;
  // The start call's code: plateforme::kCodeOperationEnCours while a packet
  // is expected, 0 or an error code when the start already finished.
  int32_t FCodeDebut = 0;
  // The byte count known at the start.
  uint32_t FNbOctetsDebut = 0;
  // Set when the channel under the operation was closed: its completion is
  // then consumed without calling TraiterFinOperation.
  bool FOperationAnnulee = false;
  plateforme::TypeBlocOverlapped* const FPtrOverlapped;

  // The completion: code 0 for success, else an errno value.
  virtual void TraiterFinOperation(int32_t code, uint32_t octets) = 0;
};

class TSequenceurOperationsOverlapped : public TObject {
 public:
  // Raises the system-call exception ("CreateIoCompletionPort") when the loop cannot be made.
  TSequenceurOperationsOverlapped();
  // Closes the loop, then frees the operations still registered (left there
  // when a handler's exception ended Boucler).
  ~TSequenceurOperationsOverlapped() override;

  plateforme::TypeBoucleCompletion& PortTerminaison() { return FPortTerminaison; }

  // The command operation, owned from now on (DetruireParamCommandes frees it).
  void SetParamCommandes(TParamOperationOverlapped* commandes) { FParamCommandes = commandes; }
  TParamOperationOverlapped* ParamCommandes() const { return FParamCommandes; }
  void DetruireParamCommandes();

  // The longest wait of one turn; 0 or less: no limit. Each turn that waits
  // that long in vain hands the command operation plateforme::kCodeDelaiEcoule.
  void SetAttenteMax(int64_t millisecondes) { FAttenteMax = millisecondes; }

  // Registers the operation under its key, before its start call.
  void AjouterParamOperation(TParamOperationOverlapped* operation);
  void EnleverParamOperation(TParamOperationOverlapped* operation);
  // Post a packet (0 bytes) for the key, the operation, the command
  // operation. Any thread; false (errno set) when the loop is closed.
  bool SignalerPtrOverlapped(plateforme::TypeBlocOverlapped* ptrOverlapped);
  bool SignalerParamOperation(TParamOperationOverlapped* operation);
  bool SignalerCommandes();

  // Hands out completions until no operation remains registered; returns at
  // once when none is. An operation whose start already finished is
  // completed in the next turn, by its packet if one comes, else by its
  // start code. A wait failure raises the system-call exception
  // ("GetQueuedCompletionStatus"); a handler's exception leaves Boucler once
  // its operation is freed.
  void Boucler();
  // Hands out, without waiting, the completions already due: the packets
  // queued and the operations whose start finished, and those that their
  // handlers start and that finish at once. For a thread that holds the
  // loop while its owner sleeps in Boucler (the loop's owner lock).
  void TraiterOperationsDues();
  bool AucuneOperation() const { return FDicParamOperations.empty(); }

 protected:
  // The registered operations, for owners that look for those of one channel.
  const std::unordered_map<plateforme::TypeBlocOverlapped*, TParamOperationOverlapped*>& ParamOperations() const {
    return FDicParamOperations;
  }
  // A packet whose key is neither registered nor the command operation's.
  virtual void TraiterSignalementInattendu(plateforme::TypeBlocOverlapped* ptrOverlapped, int32_t code,
                                           uint32_t octets);

 private:
  using Registre = std::unordered_map<plateforme::TypeBlocOverlapped*, TParamOperationOverlapped*>;

  // Unregisters the operation, runs its handler unless it was cancelled, and
  // frees it in every case.
  void TerminerOperation(TParamOperationOverlapped* operation, int32_t code, uint32_t octets);
  // The operation already unregistered: its handler unless it was cancelled, then its freeing.
  void Achever(TParamOperationOverlapped* operation, int32_t code, uint32_t octets);
  void Enlever(Registre::const_iterator it);
  // To the operation registered under the packet's key, the command operation, or TraiterSignalementInattendu.
  void Distribuer(const plateforme::TypePaquetCompletion& paquet);
  // A registered operation whose start already finished, or nullptr.
  TParamOperationOverlapped* OperationTerminee() const;

  plateforme::TypeBoucleCompletion FPortTerminaison;
  TParamOperationOverlapped* FParamCommandes = nullptr;
  int64_t FAttenteMax = 0;
  Registre FDicParamOperations;
  // Nodes of unregistered operations, kept for the next registrations.
  TNoeudsRecycles<Registre> FNoeuds;
};

}  // namespace orvane
