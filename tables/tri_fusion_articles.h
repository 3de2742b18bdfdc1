// The stable merge sort of the article tables (TimSort): natural runs,
// descending runs reversed in place, short runs lengthened to a minimum run
// length by insertion with bisection, a stack of pending runs merged under
// length rules, and merges that gallop when one side keeps winning. Orders
// sort their batches of articles with it before merging them into their
// B-trees.
//
//   TMergeSort<TArticleXi_*>::SortRange(articles, 0, k, [](TArticleXi_* x, TArticleXi_* y) { ... });
//
// cmp(x, y) is below 0 when x sorts before y; elements that compare equal
// keep their order. Bad bounds raise before anything moves. A comparer that
// contradicts itself may raise "Comparison method violates its general
// contract!"; the array then still holds every element, in some order. No
// allocation below 32 elements; the merge buffer is owned by the sort and
// freed on every way out. Elements are small values (references, numbers,
// pairs), copied freely.
#pragma once

#include "foundation/base/objet.h"
#include "foundation/containers/tri_fusion.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace orvane {

template <class T>
class TMergeSort : public TClasseNonInstanciable {
 public:
  // Sorts a[lo .. hi - 1] in place.
  template <class Cmp>
  static void SortRange(std::span<T> a, int32_t lo, int32_t hi, Cmp&& cmp);
  // Sorts the whole array.
  template <class Cmp>
  static void Sort(std::span<T> a, Cmp&& cmp) {
    SortRange(a, 0, LongueurBornee(a), cmp);
  }

 private:
  static int32_t LongueurBornee(std::span<T> a) {
    return static_cast<int32_t>(std::min<size_t>(a.size(), std::numeric_limits<int32_t>::max()));
  }
};

namespace tri_fusion {

// Consecutive wins of one side after which a merge starts galloping.
inline constexpr int32_t kMinGallop = 7;

// The offset that follows ofs in a gallop (1, 3, 7, ...), capped at maxOfs.
inline int32_t OffsetSuivant(int32_t ofs, int32_t maxOfs) {
  return static_cast<int32_t>(std::min<int64_t>(2 * static_cast<int64_t>(ofs) + 1, maxOfs));
}

// The length of the run that starts at lo, made ascending: a strictly
// descending run is reversed (equal neighbours end it, so stability holds).
template <class T, class Cmp>
int32_t CompterSequence(T* a, int32_t lo, int32_t hi, Cmp& cmp) {
  int32_t fin = lo + 1;
  if (fin == hi) return 1;
  if (cmp(a[fin++], a[lo]) < 0) {
    while (fin < hi && cmp(a[fin], a[fin - 1]) < 0) ++fin;
    std::reverse(a + lo, a + fin);
  } else {
    while (fin < hi && cmp(a[fin], a[fin - 1]) >= 0) ++fin;
  }
  return fin - lo;
}

// Sorts a[lo .. hi - 1] whose first debut - lo elements are already sorted:
// each next element goes after the equal ones, found by bisection.
template <class T, class Cmp>
void TriInsertionBinaire(T* a, int32_t lo, int32_t hi, int32_t debut, Cmp& cmp) {
  if (debut == lo) ++debut;
  for (; debut < hi; ++debut) {
    const T pivot = a[debut];
    int32_t gauche = lo;
    int32_t droite = debut;
    while (gauche < droite) {
      const int32_t milieu = gauche + (droite - gauche) / 2;
      if (cmp(pivot, a[milieu]) < 0)
        droite = milieu;
      else
        gauche = milieu + 1;
    }
    std::copy_backward(a + gauche, a + debut, a + debut + 1);
    a[gauche] = pivot;
  }
}

// The leftmost place of cle among base[0 .. len - 1] (before equal
// elements), searched outwards from hint, then by bisection.
template <class T, class Cmp>
int32_t GalopGauche(const T& cle, const T* base, int32_t len, int32_t hint, Cmp& cmp) {
  int32_t avant = 0;
  int32_t ofs = 1;
  if (cmp(cle, base[hint]) > 0) {
    const int32_t maxOfs = len - hint;
    while (ofs < maxOfs && cmp(cle, base[hint + ofs]) > 0) {
      avant = ofs;
      ofs = OffsetSuivant(ofs, maxOfs);
    }
    avant += hint;
    ofs += hint;
  } else {
    const int32_t maxOfs = hint + 1;
    while (ofs < maxOfs && cmp(cle, base[hint - ofs]) <= 0) {
      avant = ofs;
      ofs = OffsetSuivant(ofs, maxOfs);
    }
    const int32_t t = avant;
    avant = hint - ofs;
    ofs = hint - t;
  }
  // base[avant] < cle <= base[ofs]: bisect the bracket.
  ++avant;
  while (avant < ofs) {
    const int32_t m = avant + (ofs - avant) / 2;
    if (cmp(cle, base[m]) > 0)
      avant = m + 1;
    else
      ofs = m;
  }
  return ofs;
}

// The rightmost place of cle among base[0 .. len - 1] (after equal elements).
template <class T, class Cmp>
int32_t GalopDroite(const T& cle, const T* base, int32_t len, int32_t hint, Cmp& cmp) {
  int32_t avant = 0;
  int32_t ofs = 1;
  if (cmp(cle, base[hint]) < 0) {
    const int32_t maxOfs = hint + 1;
    while (ofs < maxOfs && cmp(cle, base[hint - ofs]) < 0) {
      avant = ofs;
      ofs = OffsetSuivant(ofs, maxOfs);
    }
    const int32_t t = avant;
    avant = hint - ofs;
    ofs = hint - t;
  } else {
    const int32_t maxOfs = len - hint;
    while (ofs < maxOfs && cmp(cle, base[hint + ofs]) >= 0) {
      avant = ofs;
      ofs = OffsetSuivant(ofs, maxOfs);
    }
    avant += hint;
    ofs += hint;
  }
  // base[avant] <= cle < base[ofs]: bisect the bracket.
  ++avant;
  while (avant < ofs) {
    const int32_t m = avant + (ofs - avant) / 2;
    if (cmp(cle, base[m]) < 0)
      ofs = m;
    else
      avant = m + 1;
  }
  return ofs;
}

// The state of one sort of 32 elements or more: the run stack, the merge
// buffer and the galloping threshold.
template <class T, class Cmp>
class FusionTri {
 public:
  FusionTri(T* a, Cmp& cmp) : a_(a), cmp_(cmp) {}

  void Empiler(int32_t debut, int32_t longueur) { pile_.Empiler(debut, longueur); }

  // After each push: merges until the lengths, from the top, grow fast enough.
  void FusionnerPile() {
    while (pile_.Nombre() > 1) {
      int32_t k = pile_.Nombre() - 2;
      if (k > 0 && L(k - 1) <= L(k) + L(k + 1)) {
        if (L(k - 1) < L(k + 1)) --k;
        FusionnerA(k);
      } else if (L(k) <= L(k + 1)) {
        FusionnerA(k);
      } else {
        break;
      }
    }
  }

  // At the end: merges every run left, smaller neighbours first.
  void FusionnerTout() {
    while (pile_.Nombre() > 1) {
      int32_t k = pile_.Nombre() - 2;
      if (k > 0 && L(k - 1) < L(k + 1)) --k;
      FusionnerA(k);
    }
  }

 private:
  int32_t L(int32_t i) const { return pile_[i].longueur; }

  // Merges runs i and i + 1 into run i.
  void FusionnerA(int32_t i) {
    int32_t b1 = pile_[i].debut;
    int32_t l1 = pile_[i].longueur;
    const int32_t b2 = pile_[i + 1].debut;
    int32_t l2 = pile_[i + 1].longueur;
    pile_[i].longueur = l1 + l2;
    pile_.Retirer(i + 1);

    // The head of run 1 that sorts before run 2, and the tail of run 2 that
    // sorts after run 1, are already in place.
    const int32_t k = GalopDroite(a_[b2], a_ + b1, l1, 0, cmp_);
    b1 += k;
    l1 -= k;
    if (l1 == 0) return;
    l2 = GalopGauche(a_[b1 + l1 - 1], a_ + b2, l2, l2 - 1, cmp_);
    if (l2 == 0) return;
    if (l1 <= l2)
      FusionBas(b1, l1, b2, l2);
    else
      FusionHaut(b1, l1, b2, l2);
  }

  // Merges from the left, run 1 (the shorter) in the buffer.
  void FusionBas(int32_t b1, int32_t l1, int32_t b2, int32_t l2) {
    zone_.Assurer(l1);
    T* tmp = zone_.Donnees();
    std::copy(a_ + b1, a_ + b1 + l1, tmp);
    int32_t c1 = 0;
    int32_t c2 = b2;
    int32_t dest = b1;

    a_[dest++] = a_[c2++];
    if (--l2 == 0) {
      std::copy(tmp + c1, tmp + c1 + l1, a_ + dest);
      return;
    }
    if (l1 == 1) {
      std::copy(a_ + c2, a_ + c2 + l2, a_ + dest);
      a_[dest + l2] = tmp[c1];
      return;
    }

    int32_t mg = minGallop_;
    for (bool fin = false; !fin;) {
      int32_t n1 = 0;
      int32_t n2 = 0;
      // One element at a time until one side wins mg times in a row.
      do {
        if (cmp_(a_[c2], tmp[c1]) < 0) {
          a_[dest++] = a_[c2++];
          ++n2;
          n1 = 0;
          if (--l2 == 0) fin = true;
        } else {
          a_[dest++] = tmp[c1++];
          ++n1;
          n2 = 0;
          if (--l1 == 1) fin = true;
        }
      } while (!fin && (n1 | n2) < mg);
      if (fin) break;

      // Galloping: whole stretches of one side at a time.
      do {
        n1 = GalopDroite(a_[c2], tmp + c1, l1, 0, cmp_);
        if (n1 != 0) {
          std::copy(tmp + c1, tmp + c1 + n1, a_ + dest);
          dest += n1;
          c1 += n1;
          l1 -= n1;
          if (l1 <= 1) break;
        }
        a_[dest++] = a_[c2++];
        if (--l2 == 0) break;
        n2 = GalopGauche(tmp[c1], a_ + c2, l2, 0, cmp_);
        if (n2 != 0) {
          std::copy(a_ + c2, a_ + c2 + n2, a_ + dest);
          dest += n2;
          c2 += n2;
          l2 -= n2;
          if (l2 == 0) break;
        }
        a_[dest++] = tmp[c1++];
        if (--l1 == 1) break;
        --mg;
      } while (n1 >= kMinGallop || n2 >= kMinGallop);
      fin = l1 <= 1 || l2 == 0;
      if (fin) break;
      if (mg < 0) mg = 0;
      mg += 2;
    }
    minGallop_ = mg < 1 ? 1 : mg;

    if (l1 == 1) {
      std::copy(a_ + c2, a_ + c2 + l2, a_ + dest);
      a_[dest + l2] = tmp[c1];
    } else if (l1 == 0) {
      // Every buffered element is back in the array.
      TSupportTriFusion::LeverContratComparaisonViole();
    } else {
      std::copy(tmp + c1, tmp + c1 + l1, a_ + dest);
    }
  }

  // Merges from the right, run 2 (the shorter) in the buffer.
  void FusionHaut(int32_t b1, int32_t l1, int32_t b2, int32_t l2) {
    zone_.Assurer(l2);
    T* tmp = zone_.Donnees();
    std::copy(a_ + b2, a_ + b2 + l2, tmp);
    int32_t c1 = b1 + l1 - 1;
    int32_t c2 = l2 - 1;
    int32_t dest = b2 + l2 - 1;

    a_[dest--] = a_[c1--];
    if (--l1 == 0) {
      std::copy(tmp, tmp + l2, a_ + dest - (l2 - 1));
      return;
    }
    if (l2 == 1) {
      dest -= l1;
      c1 -= l1;
      std::copy_backward(a_ + c1 + 1, a_ + c1 + 1 + l1, a_ + dest + 1 + l1);
      a_[dest] = tmp[c2];
      return;
    }

    int32_t mg = minGallop_;
    for (bool fin = false; !fin;) {
      int32_t n1 = 0;
      int32_t n2 = 0;
      do {
        if (cmp_(tmp[c2], a_[c1]) < 0) {
          a_[dest--] = a_[c1--];
          ++n1;
          n2 = 0;
          if (--l1 == 0) fin = true;
        } else {
          a_[dest--] = tmp[c2--];
          ++n2;
          n1 = 0;
          if (--l2 == 1) fin = true;
        }
      } while (!fin && (n1 | n2) < mg);
      if (fin) break;

      do {
        n1 = l1 - GalopDroite(tmp[c2], a_ + b1, l1, l1 - 1, cmp_);
        if (n1 != 0) {
          dest -= n1;
          c1 -= n1;
          l1 -= n1;
          std::copy_backward(a_ + c1 + 1, a_ + c1 + 1 + n1, a_ + dest + 1 + n1);
          if (l1 == 0) break;
        }
        a_[dest--] = tmp[c2--];
        if (--l2 == 1) break;
        n2 = l2 - GalopGauche(a_[c1], tmp, l2, l2 - 1, cmp_);
        if (n2 != 0) {
          dest -= n2;
          c2 -= n2;
          l2 -= n2;
          std::copy(tmp + c2 + 1, tmp + c2 + 1 + n2, a_ + dest + 1);
          if (l2 <= 1) break;
        }
        a_[dest--] = a_[c1--];
        if (--l1 == 0) break;
        --mg;
      } while (n1 >= kMinGallop || n2 >= kMinGallop);
      fin = l1 == 0 || l2 <= 1;
      if (fin) break;
      if (mg < 0) mg = 0;
      mg += 2;
    }
    minGallop_ = mg < 1 ? 1 : mg;

    if (l2 == 1) {
      dest -= l1;
      c1 -= l1;
      std::copy_backward(a_ + c1 + 1, a_ + c1 + 1 + l1, a_ + dest + 1 + l1);
      a_[dest] = tmp[c2];
    } else if (l2 == 0) {
      TSupportTriFusion::LeverContratComparaisonViole();
    } else {
      std::copy(tmp, tmp + l2, a_ + dest - (l2 - 1));
    }
  }

  T* a_;
  Cmp& cmp_;
  int32_t minGallop_ = kMinGallop;
  TZoneTravailTri<T> zone_;
  TPileRuns pile_;
};

}  // namespace tri_fusion

template <class T>
template <class Cmp>
void TMergeSort<T>::SortRange(std::span<T> a, int32_t lo, int32_t hi, Cmp&& cmp) {
  TSupportTriFusion::VerifierIntervalle(LongueurBornee(a), lo, hi);
  int32_t n = hi - lo;
  if (n < 2) return;
  T* t = a.data();
  if (n < TSupportTriFusion::kLongueurMinimaleFusion) {
    const int32_t r = tri_fusion::CompterSequence(t, lo, hi, cmp);
    tri_fusion::TriInsertionBinaire(t, lo, hi, lo + r, cmp);
    return;
  }
  tri_fusion::FusionTri<T, std::remove_reference_t<Cmp>> etat(t, cmp);
  const int32_t m = TSupportTriFusion::LongueurRunMinimale(n);
  do {
    int32_t r = tri_fusion::CompterSequence(t, lo, hi, cmp);
    if (r < m) {
      const int32_t f = std::min(m, n);
      tri_fusion::TriInsertionBinaire(t, lo, lo + f, lo + r, cmp);
      r = f;
    }
    etat.Empiler(lo, r);
    etat.FusionnerPile();
    lo += r;
    n -= r;
  } while (n != 0);
  etat.FusionnerTout();
}

}  // namespace orvane
