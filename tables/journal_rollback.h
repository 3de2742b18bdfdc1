// The undo journal of nested in-memory transactions. A structure that takes
// part in transactions (a transactional collection, a B-tree set) keeps one
// while a transaction is open: each change pushes the record that undoes it,
// and emptying the whole structure hands its old content to the journal as
// the transaction's full backup instead of recording anything further.
//
//   journal.InitNewTrans();
//   journal.AddOp(opDel, TypeDonneesOp<Cardinal>{position, valeur});
//   ...
//   if (journal.Valider()) ...            // outermost commit: drop the journal
//   journal.Annuler(restaurer, defaire);  // newest record first
//
// Records are small fixed-size items of the journal's own block allocator.
// Not thread-safe: a journal belongs to one structure.
#pragma once

#include "tables/allocateur_par_bloc.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace orvane {

using Cardinal = uint32_t;

// Kind of an undo record: what undoing it does.
enum TypeGenreRollback : int32_t {
  opInsert = 0,    // insert the recorded value at the recorded position
  opDel = 1,       // delete the element at the recorded position
  opMove = 2,      // move the element at the recorded position back to the recorded old position
  opRestore = 3,   // full backup: replace the whole content with the kept content
  opSetSerie = 5,  // store back a run of old values kept by the structure beside the journal
};

// Data area of an opInsert or opDel record: a position and a value;
// of an opMove record: the new position and the old one.
template <class T>
struct TypeDonneesOp {
  int32_t Position;
  T Valeur;
};

// Data area of an opRestore record: the element count of the kept content
// (-1 once released) and the kept content.
struct TypeDonneesRestauration {
  int32_t Count;
  void* Contenu;
};

// Releases kept content; when empty, kept content is a plain heap block.
using TMemFree = std::function<void(void*)>;

// Head of an undo record; the data area follows it.
struct TypeOpRollback {
  TypeGenreRollback Genre;
  TypeOpRollback* Next;  // the next older record

  void* PData() { return this + 1; }
  TypeDonneesRestauration& Restauration() { return *static_cast<TypeDonneesRestauration*>(PData()); }
  // Releases the content an opRestore record keeps. False when it was
  // already released.
  bool ReleaseBackup(const TMemFree& memFree);
};
using TOpRollback = TypeOpRollback*;
static_assert(sizeof(TypeOpRollback) == 16);

// One open transaction.
class TTransaction : public TObject {
 public:
  TTransaction* Next = nullptr;      // the enclosing transaction
  TOpRollback PrevOp = nullptr;      // newest record when it opened: its own records lie above
  TOpRollback FullBackup = nullptr;  // its opRestore record, if any
};

// A stack of undo records grouped by nested transactions.
class TJournalRollback : public TAllocateurParBloc {
 public:
  // Records of 16 bytes of header and tailleMaxAuxData bytes of data.
  explicit TJournalRollback(int32_t tailleMaxAuxData, TMemFree backupMemFree = {});
  // Closes every open transaction, releasing the full backups they keep.
  ~TJournalRollback() override;

  void InitNewTrans();
  // Pushes an undo record unless the current transaction holds a full backup
  // (which already restores everything since it was taken). Answers the
  // data area, nullptr when nothing was recorded.
  void* AddOp(TypeGenreRollback genre);
  template <class D>
  void AddOp(TypeGenreRollback genre, const D& donnees) {
    static_assert(std::is_trivially_copyable_v<D>);
    assert(sizeof(D) <= static_cast<size_t>(FTailleDonnees));
    if (void* data = AddOp(genre)) std::memcpy(data, &donnees, sizeof(D));
  }
  // Gives back every record above the current transaction's full backup:
  // those of nested transactions committed after it was taken.
  void DiscardAfterFullBackup();
  // Closes the current transaction, releasing the full backup it holds; its
  // records stay on the stack for the enclosing one.
  void EndTrans();
  void ReleaseOp(TOpRollback op);

  // Commits the current transaction. True when it is the outermost one: the
  // structure then frees the journal and its changes are final. Otherwise a
  // full backup goes to the enclosing transaction, or is released when that
  // one has its own, and the records now belong to the enclosing transaction.
  bool Valider();

  // Rolls the current transaction back, the structure's journal being
  // detached: records newest first, restaurer (count, content) for the full
  // backup, defaire (kind, data) for the others. True when it was the
  // outermost transaction (the structure frees the journal); otherwise the
  // transaction is closed and the journal goes back to the structure.
  template <class Restaurer, class Defaire>
  bool Annuler(Restaurer&& restaurer, Defaire&& defaire) {
    assert(FTransactionCourante && "rollback without an open transaction");
    DiscardAfterFullBackup();
    TTransaction* t = FTransactionCourante;
    while (FOp != t->PrevOp) {
      TOpRollback op = FOp;
      FOp = op->Next;
      if (op->Genre == opRestore) {
        t->FullBackup = nullptr;
        TypeDonneesRestauration& r = op->Restauration();
        restaurer(r.Count, r.Contenu);
        r.Count = -1;
        r.Contenu = nullptr;
        --FNbBackups;
      } else if (op->Genre <= opSetSerie) {
        defaire(op->Genre, static_cast<const void*>(op->PData()));
      }
      ReleaseOp(op);
    }
    if (FNbTrans == 1) return true;
    EndTrans();
    return false;
  }

  int32_t NbBackups() const { return FNbBackups; }
  int32_t NbTrans() const { return FNbTrans; }
  TOpRollback Op() const { return FOp; }
  const TTransaction* TransactionCourante() const { return FTransactionCourante; }

 protected:
  // Pushes an opRestore record keeping the content as the current
  // transaction's full backup.
  void PousserRestauration(int32_t count, void* contenu);

  int32_t FNbBackups = 0;
  TOpRollback FOp = nullptr;
  TTransaction* FTransactionCourante = nullptr;
  int32_t FNbTrans = 0;
  TMemFree FBackupMemFree;
  int32_t FTailleDonnees;
};

// The journal of the transactional collections: kept content is an array.
class TJournalRollbackCollection : public TJournalRollback {
 public:
  using TJournalRollback::TJournalRollback;

  // Called by Clear inside a transaction. Without a full backup yet, the
  // content becomes the transaction's full backup: with itemSize 0 the array
  // itself is handed over, else a copy of count x itemSize bytes is kept.
  // With a backup already, an array handed over (itemSize 0) is freed. With
  // itemSize 0 the collection is left empty without an array.
  void AddRestore(int32_t& count, int32_t& capacity, void*& data, int32_t itemSize);
};

}  // namespace orvane
