/*
 * Carries asynchronous operations to their end on the thread that runs the loop. A packet taken
 * from the completion port is matched by block address against the registry; the operation found
 * is unregistered, then run, then freed. Operations that finished at their start call without
 * leaving a packet are completed from their recorded start code, once the port has nothing ready.
 * Boucler waits between packets while TraiterOperationsDues only drains, and both end operations
 * through the same helpers. The command operation stays outside the registry, so it neither keeps
 * Boucler running nor gets freed by it.
 */
#include "communication/canaux/sequenceur_operations_overlapped.h"

#include "foundation/base/erreurs_systeme.h"

#include <cerrno>
#include <vector>

namespace orvane {

using plateforme::TypeBlocOverlapped;

// The key points into the object itself, so it is valid exactly as long as the operation lives.
TParamOperationOverlapped::TParamOperationOverlapped() : FPtrOverlapped(&FOverlapped) {}

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped() {
  if (!FPortTerminaison.Ouvrir()) throw ExceptionDerniereErreurSysteme(u"CreateIoCompletionPort");
}

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() {
  // The loop first, so that nothing refers to the operations' blocks any more.
  FPortTerminaison.Fermer();
  // Pointers are copied out and the registry emptied before the first Free, so a destructor that
  // reaches back into the registry cannot disturb the iteration. No handler runs here.
  std::vector<TParamOperationOverlapped*> restantes;
  restantes.reserve(FDicParamOperations.size());
  for (const auto& [cle, operation] : FDicParamOperations) restantes.push_back(operation);
  FDicParamOperations.clear();
  for (TParamOperationOverlapped* operation : restantes) operation->Free();
}

void TSequenceurOperationsOverlapped::DetruireParamCommandes() { FreeAndNil(FParamCommandes); }

void TSequenceurOperationsOverlapped::AjouterParamOperation(TParamOperationOverlapped* operation) {
  // Registered again under the same key: the new operation replaces the old.
  FNoeuds.Affecter(FDicParamOperations, operation->FPtrOverlapped, operation);
}

void TSequenceurOperationsOverlapped::EnleverParamOperation(TParamOperationOverlapped* operation) {
  // Unregisters without freeing; an unregistered key is ignored.
  const auto it = FDicParamOperations.find(operation->FPtrOverlapped);
  if (it != FDicParamOperations.end()) Enlever(it);
}

void TSequenceurOperationsOverlapped::Enlever(Registre::const_iterator it) { FNoeuds.Enlever(FDicParamOperations, it); }

bool TSequenceurOperationsOverlapped::SignalerPtrOverlapped(TypeBlocOverlapped* ptrOverlapped) {
  return FPortTerminaison.Poster(ptrOverlapped);
}

bool TSequenceurOperationsOverlapped::SignalerParamOperation(TParamOperationOverlapped* operation) {
  return SignalerPtrOverlapped(operation->FPtrOverlapped);
}

bool TSequenceurOperationsOverlapped::SignalerCommandes() {
  if (!FParamCommandes) {
    // Sets errno so that callers can read this failure like that of a refused post.
    errno = EINVAL;
    return false;
  }
  return SignalerPtrOverlapped(FParamCommandes->FPtrOverlapped);
}

void TSequenceurOperationsOverlapped::TraiterSignalementInattendu(TypeBlocOverlapped*, int32_t, uint32_t) {}

void TSequenceurOperationsOverlapped::TerminerOperation(TParamOperationOverlapped* operation, int32_t code,
                                                        uint32_t octets) {
  // Unregistering comes before the handler and the freeing, so the registry never holds a pointer
  // to a freed operation.
  EnleverParamOperation(operation);
  Achever(operation, code, octets);
}

void TSequenceurOperationsOverlapped::Achever(TParamOperationOverlapped* operation, int32_t code, uint32_t octets) {
  // The destructor frees the operation even when the handler throws, so a handler must not free
  // its own operation.
  struct Liberation {
    TParamOperationOverlapped* operation;
    ~Liberation() { operation->Free(); }
  } liberation{operation};
  if (!operation->FOperationAnnulee) operation->TraiterFinOperation(code, octets);
}

void TSequenceurOperationsOverlapped::Distribuer(const plateforme::TypePaquetCompletion& paquet) {
  const auto it = FDicParamOperations.find(paquet.cle);
  if (it != FDicParamOperations.end()) {
    // The pointer is read before Enlever, which invalidates the iterator.
    TParamOperationOverlapped* operation = it->second;
    Enlever(it);
    Achever(operation, paquet.code, paquet.octets);
  } else if (FParamCommandes && paquet.cle == FParamCommandes->FPtrOverlapped) {
    // Not freed after its handler: the same object serves the next signal.
    FParamCommandes->TraiterFinOperation(paquet.code, paquet.octets);
  } else {
    TraiterSignalementInattendu(paquet.cle, paquet.code, paquet.octets);
  }
}

TParamOperationOverlapped* TSequenceurOperationsOverlapped::OperationTerminee() const {
  for (const auto& [cle, operation] : FDicParamOperations) {
    // FCodeDebut is 0 by default, so a registered operation counts as finished until its start
    // code is written.
    if (operation->FCodeDebut != plateforme::kCodeOperationEnCours) return operation;
  }
  return nullptr;
}

void TSequenceurOperationsOverlapped::Boucler() {
  const int64_t attente = FAttenteMax > 0 ? FAttenteMax : -1;
  while (!FDicParamOperations.empty()) {
    // An operation whose start already finished is due now: poll, do not wait.
    TParamOperationOverlapped* terminee = OperationTerminee();
    plateforme::TypePaquetCompletion paquet;
    if (FPortTerminaison.AttendrePaquet(terminee ? 0 : attente, paquet)) {
      Distribuer(paquet);
      continue;
    }
    // Read at once, before another call can change errno.
    const int32_t code = errno;
    if (code != plateforme::kCodeDelaiEcoule) {
      throw ExceptionErreurSysteme(SErreurInterneSysteme, code, u"GetQueuedCompletionStatus");
    }
    // No packet was handed out in this turn, so no handler has run and terminee is still
    // registered. After a packet it is looked up afresh, since that packet may have freed it.
    if (terminee) {
      TerminerOperation(terminee, terminee->FCodeDebut, terminee->FNbOctetsDebut);
    } else if (FParamCommandes) {
      FParamCommandes->TraiterFinOperation(plateforme::kCodeDelaiEcoule, 0);
    }
  }
}

void TSequenceurOperationsOverlapped::TraiterOperationsDues() {
  // A start that finished well queued its packet, which comes first; one
  // that failed has only its start code.
  for (;;) {
    plateforme::TypePaquetCompletion paquet;
    if (FPortTerminaison.PrendrePaquetPret(paquet)) {
      Distribuer(paquet);
      continue;
    }
    // With two packets queued and one failed start, two turns hand out the packets, the third
    // completes the failed start, and the fourth finds nothing and returns.
    TParamOperationOverlapped* terminee = OperationTerminee();
    if (!terminee) return;
    TerminerOperation(terminee, terminee->FCodeDebut, terminee->FNbOctetsDebut);
  }
}

}  // namespace orvane
