// TNumerosLibres: the free numbers of a table, a set of positive numbers kept
// as a bitmap with summaries: adding, removing, the lowest and highest
// element, the count of elements below a number and the n-th number absent
// from the set touch a few cache lines whatever the count and spread of the
// elements. Changes nest in transactions: Rollback gives back the exact
// content from before the innermost InitTrans.
//
//   TNumerosLibres libres;
//   libres.InitTrans();
//   libres.Add(7);
//   libres.Min();              // 7
//   libres.CompterDessous(9);  // 1: the elements below 9
//   libres.NiemeAbsent(7);     // 8: 1 to 6, then 8
//   libres.Rollback();         // empty again
//
// Memory follows the highest element held (a bit per number), not the count.
// Not thread-safe: a set belongs to one table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace orvane {

using Cardinal = uint32_t;

class TNumerosLibres {
 public:
  TNumerosLibres() = default;
  TNumerosLibres(const TNumerosLibres&) = delete;
  TNumerosLibres& operator=(const TNumerosLibres&) = delete;

  int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  bool Contains(Cardinal val) const {
    const size_t b = static_cast<size_t>(val) - 1;
    return val != 0 && b < NbBits() && (FMots[b / 64] >> (b % 64) & 1) != 0;
  }
  // val >= 1. False, with nothing journaled, when present.
  bool Add(Cardinal val);
  // False when absent (0 is never present).
  bool Remove(Cardinal val);
  // The lowest and highest elements; 0 when the set is empty.
  Cardinal Min() const;
  Cardinal Max() const;
  // How many elements are below val.
  int32_t CompterDessous(Cardinal val) const;
  // The n-th positive number (n >= 1) that is not an element.
  Cardinal NiemeAbsent(int32_t n) const;
  // Removes every element (journaled one by one inside a transaction).
  void Clear();

  // Opens a transaction, nested in the open one if any.
  void InitTrans() { FDebutsTransactions.push_back(FJournal.size()); }
  // Closes the innermost transaction; its changes pass to the enclosing one,
  // or become final.
  void Commit();
  // Undoes the innermost transaction's changes, newest first.
  void Rollback();
  int32_t NbTransactions() const { return static_cast<int32_t>(FDebutsTransactions.size()); }

  // The elements ascending. Valid until the next change.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Cardinal;
    using difference_type = std::ptrdiff_t;
    using pointer = const Cardinal*;
    using reference = Cardinal;

    const_iterator() = default;
    const_iterator(const TNumerosLibres* ensemble, Cardinal val) : FEnsemble(ensemble), FValeur(val) {}
    Cardinal operator*() const { return FValeur; }
    const_iterator& operator++() {
      FValeur = FEnsemble->Suivant(FValeur);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator avant = *this;
      ++*this;
      return avant;
    }
    bool operator==(const const_iterator& autre) const { return FValeur == autre.FValeur; }

   private:
    const TNumerosLibres* FEnsemble = nullptr;
    Cardinal FValeur = 0;  // 0: the end
  };
  const_iterator begin() const { return {this, Min()}; }
  const_iterator end() const { return {}; }

 private:
  // Bits per counted block: one cache line of words.
  static constexpr size_t kMotsParBloc = 8;
  static constexpr size_t kBitsParBloc = kMotsParBloc * 64;

  size_t NbBits() const { return FMots.size() * 64; }
  // The lowest element above val, 0 when none.
  Cardinal Suivant(Cardinal val) const;
  // Sets or clears bit b (known to be clear, resp. set) and keeps the
  // summaries and counts.
  void Poser(size_t b);
  void Effacer(size_t b);
  // Room for bit b: the words double, the summaries and counts are rebuilt.
  void Agrandir(size_t b);
  // The summaries, counts and count from the words.
  void Reconstruire();
  void AjouterAuBloc(size_t bloc, int32_t delta);

  // Bit v - 1 stands for v.
  std::vector<uint64_t> FMots;
  // FResumes[0] has bit i set when word i is not zero, each further level
  // summarises the one below; the last holds a single word.
  std::vector<std::vector<uint64_t>> FResumes;
  // A Fenwick tree (from index 1) of the element counts of the blocks; their
  // number is a power of two.
  std::vector<int32_t> FCompteurs;
  int32_t FCount = 0;
  // Undo records: +v for an addition, -v for a removal; where each open
  // transaction's records begin.
  std::vector<int64_t> FJournal;
  std::vector<size_t> FDebutsTransactions;
};

}  // namespace orvane
