// Array lists that take part in nested transactions: between InitTrans and
// Commit or Rollback each change is journaled, and Rollback restores the
// exact previous content and order. TEnsemble_Transactionnel keeps sorted
// unsigned numbers without duplicates on the same ground.
//
//   TEnsemble_Transactionnel libres;
//   libres.InitTrans();
//   libres.Add(7);
//   libres.Clear();      // the array goes to the journal, not copied
//   libres.Rollback();   // back to the content before InitTrans
//
// Positions are not range-tested: callers pass valid positions. Commit and
// Rollback need an open transaction (checked in debug builds).
// Not thread-safe: a collection belongs to one table.
#pragma once

#include "tables/journal_rollback.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace orvane {

// The block of an array of items, grown to at least octets keeping its
// first gardes bytes, octets becoming the size usable; raises
// std::bad_alloc. Any block it answers is released with std::free. From
// 2 MiB on, the block is a whole number of 2 MiB, aligned on 2 MiB and asked
// for huge pages: reads at random positions of a large array then miss the
// page tables far less often.
void* ReallouerItems(void* items, size_t gardes, size_t& octets);

// T is a number or a reference: items are moved as plain bytes and the array
// is a plain heap block, which the journal may keep as a full backup.
template <class T>
class TCollection_Transactionnelle : public TObject {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);

 public:
  TCollection_Transactionnelle() = default;
  ~TCollection_Transactionnelle() override {
    FJournal.reset();
    std::free(FItems);
  }

  // Opens a transaction, nested in the open one if any.
  void InitTrans() {
    if (!FJournal) FJournal = std::make_unique<TJournalRollbackCollection>(16);
    FJournal->InitNewTrans();
    FSerie = nullptr;
  }
  // Closes the innermost transaction; the outermost commit makes the changes
  // final and frees the journal.
  void Commit() {
    assert(FJournal && "commit without an open transaction");
    if (FJournal->Valider()) Terminer();
  }
  // Undoes the innermost transaction's changes, newest first.
  void Rollback() {
    assert(FJournal && "rollback without an open transaction");
    FSerie = nullptr;
    std::unique_ptr<TJournalRollbackCollection> journal = std::move(FJournal);
    const bool fin = journal->Annuler(
        [this](int32_t count, void* contenu) {
          std::free(FItems);
          FItems = static_cast<T*>(contenu);
          FCount = count;
          FCapacity = count;
        },
        [this](TypeGenreRollback genre, const void* data) { UndoOp(genre, data); });
    if (fin)
      Terminer();
    else
      FJournal = std::move(journal);
  }

  void Insert(int32_t pos, T val) {
    if (!FItems) {
      int32_t capacite = 20;
      FItems = Reallouer(nullptr, 0, capacite);
      FCapacity = capacite;
      FItems[0] = val;
      FCount = 1;
    } else {
      if (FCount == FCapacity) {
        int32_t capacite = FCount + FCount / 2 + 1;
        FItems = Reallouer(FItems, FCount, capacite);
        FCapacity = capacite;
      }
      Decaler(pos + 1, pos, FCount - pos);
      FItems[pos] = val;
      ++FCount;
    }
    if (FJournal) FJournal->AddOp(opDel, TypeDonneesOp<T>{pos, val});
  }

  T Delete(int32_t pos) {
    const T item = FItems[pos];
    Decaler(pos, pos + 1, FCount - pos - 1);
    FItems[FCount - 1] = T{};
    --FCount;
    if (FJournal) FJournal->AddOp(opInsert, TypeDonneesOp<T>{pos, item});
    return item;
  }

  void MoveItem(int32_t from, int32_t to) {
    if (from == to) return;
    const T item = FItems[from];
    if (from < to)
      Decaler(from, from + 1, to - from);
    else
      Decaler(to + 1, to, from - to);
    FItems[to] = item;
    if (FJournal) FJournal->AddOp(opMove, TypeDonneesOp<int32_t>{to, from});
  }

  // Stores the value and answers the old item.
  T SetItem(int32_t pos, T val) {
    const T ancien = FItems[pos];
    FItems[pos] = val;
    if (FJournal) JournaliserStockage(pos, ancien);
    return ancien;
  }

  // Stores T{} at each position given, in order, handing each old item to
  // recevoir; journaled like as many SetItem, the run of stores extended
  // once for all of them. Room for their old values is made first: a
  // failure then changes nothing.
  template <class F>
  void ViderPositions(std::span<const int32_t> positions, F&& recevoir) {
    size_t i = 0;
    if (FJournal && !positions.empty()) {
      const size_t n = FValeursStockees.size() + positions.size();
      if (n > FValeursStockees.capacity()) FValeursStockees.reserve(std::max(n, 2 * FValeursStockees.capacity()));
      // The first store opens or extends the newest run (none under a full backup).
      recevoir(SetItem(positions[0], T{}));
      i = 1;
      if (FSerie) {
        for (; i < positions.size(); ++i) {
          const int32_t p = positions[i];
          const T ancien = FItems[p];
          FItems[p] = T{};
          FValeursStockees.push_back({p, ancien});
          recevoir(ancien);
        }
        FinirSerie(static_cast<int32_t>(n));
        return;
      }
    }
    for (; i < positions.size(); ++i) {
      const int32_t p = positions[i];
      const T ancien = FItems[p];
      FItems[p] = T{};
      recevoir(ancien);
    }
  }

  // Inside a transaction the array goes to the journal (or is freed when the
  // transaction already keeps a backup) and the collection has no array;
  // outside, the array stays for reuse.
  void Clear() {
    if (FJournal) {
      void* data = FItems;
      FJournal->AddRestore(FCount, FCapacity, data, 0);
      FItems = static_cast<T*>(data);
    } else {
      FCount = 0;
    }
  }

  std::span<const T> Items() const { return {FItems, static_cast<size_t>(FCount)}; }
  T operator[](int32_t pos) const { return FItems[pos]; }
  int32_t Count() const { return FCount; }
  int32_t Capacity() const { return FCapacity; }
  const TJournalRollbackCollection* Journal() const { return FJournal.get(); }

 protected:
  // Undoes one record, the journal being detached.
  virtual void UndoOp(TypeGenreRollback genre, const void* data) {
    if (genre == opMove) {
      TypeDonneesOp<int32_t> d;
      std::memcpy(&d, data, sizeof d);
      MoveItem(d.Position, d.Valeur);
      return;
    }
    TypeDonneesOp<T> d;
    std::memcpy(&d, data, sizeof d);
    switch (genre) {
      case opInsert: Insert(d.Position, d.Valeur); break;
      case opDel: Delete(d.Position); break;
      case opSetSerie: {
        TypeDonneesSerie serie;
        std::memcpy(&serie, data, sizeof serie);
        for (int32_t i = serie.Fin; i-- > serie.Debut;) {
          const TypeDonneesOp<T>& v = FValeursStockees[static_cast<size_t>(i)];
          FItems[v.Position] = v.Valeur;
        }
        FValeursStockees.resize(static_cast<size_t>(serie.Debut));
        break;
      }
      default: break;
    }
  }

  int32_t FCount = 0;
  int32_t FCapacity = 0;
  T* FItems = nullptr;
  std::unique_ptr<TJournalRollbackCollection> FJournal;

 private:
  // Data area of an opSetSerie record: its old values, oldest first, are
  // FValeursStockees[Debut, Fin).
  struct TypeDonneesSerie {
    int32_t Debut;
    int32_t Fin;
  };

  // Stores in a row share one journal record: their old values go to a flat
  // array (16 bytes each instead of a 32-byte record) that the record spans.
  void JournaliserStockage(int32_t pos, T ancien) {
    const auto n = static_cast<int32_t>(FValeursStockees.size());
    if (FSerie && FJournal->Op() == FSerie && Serie().Fin == n) {
      FValeursStockees.push_back({pos, ancien});
      FinirSerie(n + 1);
      return;
    }
    FSerie = nullptr;
    void* data = FJournal->AddOp(opSetSerie);
    if (!data) return;  // under a full backup
    FValeursStockees.push_back({pos, ancien});
    const TypeDonneesSerie serie{n, n + 1};
    std::memcpy(data, &serie, sizeof serie);
    FSerie = FJournal->Op();
  }
  TypeDonneesSerie Serie() const {
    TypeDonneesSerie serie;
    std::memcpy(&serie, FSerie->PData(), sizeof serie);
    return serie;
  }
  // The newest run now ends at fin in the old values.
  void FinirSerie(int32_t fin) {
    TypeDonneesSerie serie = Serie();
    serie.Fin = fin;
    std::memcpy(FSerie->PData(), &serie, sizeof serie);
  }
  // After the outermost commit or rollback. The old values' array keeps its
  // room for the next transaction unless it outgrew the items twice over.
  void Terminer() {
    FJournal.reset();
    FSerie = nullptr;
    if (FValeursStockees.capacity() > 2 * static_cast<size_t>(FCapacity) + 1024)
      FValeursStockees = {};
    else
      FValeursStockees.clear();
  }

  std::vector<TypeDonneesOp<T>> FValeursStockees;
  TOpRollback FSerie = nullptr;  // the record of the newest run of stores

  // Items beyond count are not kept; capacite becomes what the block holds.
  static T* Reallouer(T* items, int32_t count, int32_t& capacite) {
    size_t octets = static_cast<size_t>(capacite) * sizeof(T);
    T* bloc = static_cast<T*>(ReallouerItems(items, static_cast<size_t>(count) * sizeof(T), octets));
    capacite = static_cast<int32_t>(std::min<size_t>(octets / sizeof(T), std::numeric_limits<int32_t>::max()));
    return bloc;
  }
  void Decaler(int32_t vers, int32_t depuis, int32_t nombre) {
    if (nombre > 0) std::memmove(FItems + vers, FItems + depuis, static_cast<size_t>(nombre) * sizeof(T));
  }
};

extern template class TCollection_Transactionnelle<Cardinal>;

// The collection of unsigned numbers.
class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<Cardinal> {
 public:
  virtual bool RemoveValue(Cardinal val) = 0;

  // The items in array order.
  const Cardinal* begin() const { return FItems; }
  const Cardinal* end() const { return FItems + FCount; }
};

// Numbers kept in ascending unsigned order without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
 public:
  // False, with nothing journaled, when the value is present.
  bool Add(Cardinal val);
  // False when the value is absent.
  bool Remove(Cardinal val);
  bool RemoveValue(Cardinal val) override { return Remove(val); }
  // The item at position n, without a range test.
  Cardinal GetVal(int32_t n) const { return FItems[n]; }

 private:
  // True with its position when present, else false with the insertion point.
  bool Chercher(Cardinal val, int32_t& pos) const;
};

}  // namespace orvane
