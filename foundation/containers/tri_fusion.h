// Support routines of the stable merge sort that sorts the article tables:
// the minimum run length, the run stack, the scratch area of a merge, the
// check of a sorting range and the error raised when a comparison turns out
// inconsistent.
//
//   TSupportTriFusion::VerifierIntervalle(n, de, a);
//   const int32_t run = TSupportTriFusion::LongueurRunMinimale(a - de);
//   TZoneTravailTri<Article*> zone;        // 256 elements of its own
//   zone.Assurer(longueurFusion);
#pragma once

#include "foundation/base/objet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

class TSupportTriFusion : public TClasseNonInstanciable {
 public:
  // Runs are built only for ranges of 32 elements or more.
  static constexpr int32_t kLongueurMinimaleFusion = 32;
  // The sort's own scratch area, in elements.
  static constexpr int32_t kZoneTravailInitiale = 256;

  // The minimum run length for n elements: n halved while it is 32 or more,
  // plus 1 when a bit shifted out was 1 (16 for 32, 17 for 33, 31 for 31).
  static int32_t LongueurRunMinimale(int32_t n);

  // The capacity of a scratch area enlarged for m elements: the smallest
  // power of two above m, or m itself when that does not fit 32 bits signed.
  static int32_t CapaciteZoneTravail(int32_t m);

  // Checks a sorting range of an array: raises Exception with
  // "fromIndex > toIndex", else "fromIndex < 0", else "toIndex > arrayLen".
  static void VerifierIntervalle(int32_t longueurTableau, int32_t de, int32_t a);

  // Raises Exception "Comparison method violates its general contract!": a
  // merge found the ordering inconsistent.
  [[noreturn]] static void LeverContratComparaisonViole();
};

// The stack of pending runs of a merge sort: pairs (start, length), pushed
// in order. Not thread-safe.
class TPileRuns {
 public:
  struct Run {
    int32_t debut;
    int32_t longueur;
  };

  // Appends a run and raises the count.
  void Empiler(int32_t debut, int32_t longueur) { runs_.push_back({debut, longueur}); }
  int32_t Nombre() const { return static_cast<int32_t>(runs_.size()); }
  const Run& operator[](int32_t i) const { return runs_[static_cast<size_t>(i)]; }
  Run& operator[](int32_t i) { return runs_[static_cast<size_t>(i)]; }
  // Removes the run at position i (after it was merged into its neighbour).
  void Retirer(int32_t i) { runs_.erase(runs_.begin() + i); }

 private:
  std::vector<Run> runs_;
};

// The scratch area of a merge sort over elements of type T. It starts with
// kZoneTravailInitiale elements of its own; Assurer enlarges it to
// TSupportTriFusion::CapaciteZoneTravail(m), freeing the block of an earlier
// enlargement. Not thread-safe.
template <class T>
class TZoneTravailTri {
 public:
  TZoneTravailTri() : propre_(static_cast<size_t>(TSupportTriFusion::kZoneTravailInitiale)) {}

  int32_t Capacite() const { return capacite_; }
  T* Donnees() { return agrandie_ ? agrandie_.get() : propre_.data(); }
  // Whether the area is a block taken by an enlargement.
  bool EstAgrandie() const { return agrandie_ != nullptr; }

  // Room for a merge of m elements: nothing when the area holds them.
  void Assurer(int32_t m) {
    if (m <= capacite_) return;
    const int32_t capacite = TSupportTriFusion::CapaciteZoneTravail(m);
    agrandie_.reset();
    agrandie_ = std::make_unique<T[]>(static_cast<size_t>(capacite));
    capacite_ = capacite;
  }

 private:
  std::vector<T> propre_;
  std::unique_ptr<T[]> agrandie_;
  int32_t capacite_ = TSupportTriFusion::kZoneTravailInitiale;
};

}  // namespace orvane
