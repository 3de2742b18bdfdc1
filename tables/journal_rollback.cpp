/*
 * Keeps undo records on one stack linked through Next, newest at FOp, and a second linked stack of
 * open transactions that mark their start in it. Committing an inner transaction moves no record:
 * closing it is enough for its records to fall above the enclosing one's PrevOp. Only the full
 * backup needs handing over, and FNbBackups follows each one kept or released.
 */
#include "tables/journal_rollback.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace orvane {

namespace {

// Every record's data area is at least large enough for an opRestore.
constexpr int32_t kTailleMinDonnees = static_cast<int32_t>(sizeof(TypeDonneesRestauration));

}  // namespace

bool TypeOpRollback::ReleaseBackup(const TMemFree& memFree) {
  TypeDonneesRestauration& r = Restauration();
  // A negative count marks content already released, so a second call does nothing and answers
  // false; callers lower FNbBackups only on true.
  if (r.Count < 0) return false;
  if (r.Contenu) {
    if (memFree)
      memFree(r.Contenu);
    else
      std::free(r.Contenu);
  }
  r.Count = -1;
  r.Contenu = nullptr;
  return true;
}

// The size is fixed for all records: with tailleMaxAuxData 8, the data area is raised to the 16
// bytes of an opRestore, giving 32 bytes with the header.
TJournalRollback::TJournalRollback(int32_t tailleMaxAuxData, TMemFree backupMemFree)
    : TAllocateurParBloc(static_cast<int32_t>(sizeof(TypeOpRollback)) + std::max(tailleMaxAuxData, kTailleMinDonnees),
                         3),
      FBackupMemFree(std::move(backupMemFree)),
      FTailleDonnees(std::max(tailleMaxAuxData, kTailleMinDonnees)) {}

TJournalRollback::~TJournalRollback() {
  while (FNbTrans > 0) EndTrans();
}

void TJournalRollback::InitNewTrans() {
  auto* t = new TTransaction;
  t->Next = FTransactionCourante;
  t->PrevOp = FOp;
  FTransactionCourante = t;
  ++FNbTrans;
}

void* TJournalRollback::AddOp(TypeGenreRollback genre) {
  assert(FTransactionCourante && "change recorded without an open transaction");
  if (FTransactionCourante->FullBackup) return nullptr;
  auto* op = static_cast<TOpRollback>(AllouerElement());
  op->Genre = genre;
  op->Next = FOp;
  FOp = op;
  return op->PData();
}

void TJournalRollback::PousserRestauration(int32_t count, void* contenu) {
  auto* op = static_cast<TOpRollback>(AllouerElement());
  op->Genre = opRestore;
  op->Next = FOp;
  op->Restauration() = {count, contenu};
  FOp = op;
  FTransactionCourante->FullBackup = op;
  ++FNbBackups;
}

void TJournalRollback::DiscardAfterFullBackup() {
  TOpRollback backup = FTransactionCourante->FullBackup;
  if (!backup) return;
  while (FOp != backup) {
    TOpRollback op = FOp;
    FOp = op->Next;
    ReleaseOp(op);
  }
}

void TJournalRollback::EndTrans() {
  TTransaction* t = FTransactionCourante;
  if (t->FullBackup && t->FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
  FTransactionCourante = t->Next;
  delete t;
  --FNbTrans;
}

void TJournalRollback::ReleaseOp(TOpRollback op) { LibererElement(op); }

bool TJournalRollback::Valider() {
  assert(FTransactionCourante && "commit without an open transaction");
  // The outermost transaction is left open here; the destructor closes it.
  if (FNbTrans == 1) return true;
  TTransaction* t = FTransactionCourante;
  if (t->FullBackup) {
    if (t->Next->FullBackup) {
      // The enclosing backup is older and restores everything.
      if (t->FullBackup->ReleaseBackup(FBackupMemFree)) --FNbBackups;
    } else {
      t->Next->FullBackup = t->FullBackup;
    }
    // Cleared before EndTrans, which would otherwise release the backup just handed to the
    // enclosing transaction.
    t->FullBackup = nullptr;
  }
  EndTrans();
  return false;
}

void TJournalRollbackCollection::AddRestore(int32_t& count, int32_t& capacity, void*& data, int32_t itemSize) {
  assert(FTransactionCourante && "change recorded without an open transaction");
  if (!FTransactionCourante->FullBackup) {
    void* garde = data;
    // A copy of 10 items of 4 bytes takes 40 bytes; an empty collection is kept as count 0 with a
    // null content.
    if (itemSize != 0) {
      const size_t octets = static_cast<size_t>(count) * static_cast<size_t>(itemSize);
      garde = nullptr;
      if (octets > 0) {
        garde = std::malloc(octets);
        if (!garde) throw std::bad_alloc();
        std::memcpy(garde, data, octets);
      }
    }
    PousserRestauration(count, garde);
  } else if (itemSize == 0) {
    std::free(data);
  }
  // The array now belongs to the journal or is freed, so the collection must drop its pointer.
  if (itemSize == 0) {
    count = 0;
    capacity = 0;
    data = nullptr;
  }
}

}  // namespace orvane
