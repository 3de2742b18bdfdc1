#include "tables/allocateur_par_bloc.h"

#include <cassert>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

namespace orvane {

namespace {

int32_t ArrondiA8(int32_t taille) { return taille <= 8 ? 8 : (taille + 7) & ~7; }

char* Octets(void* p) { return static_cast<char*>(p); }

// The blocks that this thread's allocators gave back, kept for the next
// block of the same size: a table emptied and filled again, or made anew,
// writes memory that is mapped already instead of faulting each of its
// pages in once more. Blocks under a page are left to the heap; the reserve
// holds a bounded amount and drops its oldest blocks first.
class TReserveBlocs {
 public:
  static constexpr size_t kTailleMin = size_t{4} << 10;
  static constexpr size_t kTotalMax = size_t{16} << 20;

  TReserveBlocs() = default;
  TReserveBlocs(const TReserveBlocs&) = delete;
  TReserveBlocs& operator=(const TReserveBlocs&) = delete;
  ~TReserveBlocs() {
    for (const TBloc& b : FBlocs) std::free(b.Adresse);
    FBlocs.clear();
    FTotal = 0;
  }

  // A kept block of exactly that size, or nullptr.
  void* Prendre(size_t octets) {
    if (octets < kTailleMin) return nullptr;
    for (auto it = FBlocs.rbegin(); it != FBlocs.rend(); ++it) {
      if (it->Octets != octets) continue;
      void* bloc = it->Adresse;
      FTotal -= octets;
      FBlocs.erase(std::next(it).base());
      return bloc;
    }
    return nullptr;
  }

  // Keeps the block, or answers false for the caller to free it.
  bool Garder(void* bloc, size_t octets) {
    if (octets < kTailleMin || octets > kTotalMax) return false;
    try {
      FBlocs.reserve(FBlocs.size() + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
    while (FTotal + octets > kTotalMax) {
      std::free(FBlocs.front().Adresse);
      FTotal -= FBlocs.front().Octets;
      FBlocs.erase(FBlocs.begin());
    }
    FBlocs.push_back({bloc, octets});
    FTotal += octets;
    return true;
  }

 private:
  struct TBloc {
    void* Adresse;
    size_t Octets;
  };
  std::vector<TBloc> FBlocs;
  size_t FTotal = 0;
};

// Set when the thread's reserve is gone (the thread ends): blocks given
// back later go to the heap.
thread_local bool tReserveFinie = false;

struct TReserveThread : TReserveBlocs {
  ~TReserveThread() { tReserveFinie = true; }
};

TReserveBlocs* Reserve() {
  thread_local TReserveThread reserve;
  return tReserveFinie ? nullptr : &reserve;
}

size_t OctetsBloc(int32_t tailleElement, int32_t nbElems) {
  return sizeof(TypeBlocMemoire) + static_cast<size_t>(tailleElement) * static_cast<size_t>(nbElems);
}

}  // namespace

TAllocateurParBloc::TAllocateurParBloc(int32_t tailleElement, int32_t nbElemsPremierBloc)
    : FTailleBloc(ArrondiA8(tailleElement)),
      FNbElementsProchaineAlloc(nbElemsPremierBloc < 1 ? 1 : nbElemsPremierBloc) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

TAllocateurParBloc*& TAllocateurParBloc::MotProprietaire(void* element) const {
  return *reinterpret_cast<TAllocateurParBloc**>(Octets(element) + FOffsetOwner);
}

TAllocateurParBloc* TAllocateurParBloc::Proprietaire(const void* element) const {
  if (FOffsetOwner == 0) return nullptr;
  return MotProprietaire(const_cast<void*>(element));
}

void TAllocateurParBloc::ReserverMotProprietaire() {
  FOffsetOwner = FTailleBloc;
  FTailleBloc = ArrondiA8(FTailleBloc + 8);
}

void* TAllocateurParBloc::AllouerElement() {
  void* element;
  if (!FRendus.empty()) {
    element = FRendus.back();
    FRendus.pop_back();
    // The element handed out a few allocations from now is asked for
    // already: the caller writes it at once.
    constexpr size_t kAvance = 8;
    if (FRendus.size() > kAvance) __builtin_prefetch(FRendus[FRendus.size() - 1 - kAvance], 1);
  } else {
    if (FNbElemsAvantNouvelleAlloc == 0) {
      const int32_t n = FNbElementsProchaineAlloc;
      const size_t octets = OctetsBloc(FTailleBloc, n);
      // Room to give back every element of the blocks, the new one's too.
      const size_t elements = FNbElemsBlocs + static_cast<size_t>(n);
      FRendus.reserve(elements);
      TReserveBlocs* reserve = Reserve();
      void* memoire = reserve ? reserve->Prendre(octets) : nullptr;
      if (!memoire) memoire = std::malloc(octets);
      if (!memoire) throw std::bad_alloc();
      auto* bloc = static_cast<TypeBlocMemoire*>(memoire);
      bloc->Adresse = bloc + 1;
      bloc->NbElems = n;
      bloc->BlocPrecedent = FDernierBloc;
      FDernierBloc = bloc;
      FNbElemsBlocs = elements;
      FAddrElementLibre = bloc->Adresse;
      FNbElemsAvantNouvelleAlloc = n;
      FNbElementsProchaineAlloc = n + n / 2 + 1;
    }
    element = FAddrElementLibre;
    FAddrElementLibre = Octets(element) + FTailleBloc;
    --FNbElemsAvantNouvelleAlloc;
  }
  ++FNbElemsAlloues;
  if (FOffsetOwner > 0) MotProprietaire(element) = this;
  return element;
}

void TAllocateurParBloc::LibererElement(void* element) {
  if (FOffsetOwner > 0) {
    assert(MotProprietaire(element) == this && "element given back twice or to another allocator");
    MotProprietaire(element) = nullptr;
  }
  FRendus.push_back(element);  // within the capacity reserved with the blocks
  --FNbElemsAlloues;
}

void TAllocateurParBloc::Clear() {
  while (FDernierBloc) {
    TypeBlocMemoire* bloc = FDernierBloc;
    FDernierBloc = bloc->BlocPrecedent;
    FNbElementsProchaineAlloc = bloc->NbElems;
    TReserveBlocs* reserve = Reserve();
    if (!reserve || !reserve->Garder(bloc, OctetsBloc(FTailleBloc, bloc->NbElems))) std::free(bloc);
  }
  FRendus.clear();
  if (FRendus.capacity() > kRendusGardesMax) FRendus = {};
  FNbElemsBlocs = 0;
  FAddrElementLibre = nullptr;
  FNbElemsAvantNouvelleAlloc = 0;
  FNbElemsAlloues = 0;
}

// --- TAllocateurRawObjects ---

TAllocateurRawObjects::TAllocateurRawObjects(const TypeClasseObjets& classe, int32_t tailleBlocInitial,
                                             bool destructeurNecessaire)
    : TAllocateurParBloc(classe.TailleInstance, tailleBlocInitial),
      FClass(classe),
      FDestructeurNecessaire(destructeurNecessaire),
      FCleanupNecessaire(classe.ChampsGeres) {
  if ((FDestructeurNecessaire || FCleanupNecessaire) && FOffsetOwner == 0) ReserverMotProprietaire();
}

TAllocateurRawObjects::~TAllocateurRawObjects() { TAllocateurRawObjects::Clear(); }

void TAllocateurRawObjects::Clear() {
  if (FNbElemsAlloues > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) Detruire(false);
  TAllocateurParBloc::Clear();
}

TObject* TAllocateurRawObjects::AllouerObjet() {
  void* element = AllouerElement();
  TObject* objet;
  try {
    objet = FClass.Construire(element);
  } catch (...) {
    LibererElement(element);
    throw;
  }
  FDecalageObjet = reinterpret_cast<char*>(objet) - Octets(element);
  return objet;
}

void* TAllocateurRawObjects::Element(TObject* objet) const { return reinterpret_cast<char*>(objet) - FDecalageObjet; }

TObject* TAllocateurRawObjects::Objet(void* element) const {
  return std::launder(reinterpret_cast<TObject*>(Octets(element) + FDecalageObjet));
}

void TAllocateurRawObjects::Terminer(TObject* objet, void* element) {
  objet->~TObject();
  if (MotProprietaire(element)) LibererElement(element);
}

void TAllocateurRawObjects::DetruireObjet(TObject* objet) {
  void* element = Element(objet);
  if (FOffsetOwner == 0) {
    LibererElement(element);
    return;
  }
  assert(MotProprietaire(element) == this && "object destroyed twice or by another allocator");
  Terminer(objet, element);
}

void TAllocateurRawObjects::DetruireTousLesObjets() { Detruire(true); }

void TAllocateurRawObjects::Detruire(bool rendre) {
  if (FOffsetOwner == 0) return;
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) {
    // The newest block holds never-used elements past those handed out so far.
    const int32_t n = bloc == FDernierBloc ? bloc->NbElems - FNbElemsAvantNouvelleAlloc : bloc->NbElems;
    for (int32_t i = 0; i < n; ++i) {
      void* element = Octets(bloc->Adresse) + static_cast<size_t>(i) * static_cast<size_t>(FTailleBloc);
      if (!MotProprietaire(element)) continue;
      if (rendre)
        Terminer(Objet(element), element);
      else
        Objet(element)->~TObject();
    }
  }
}

}  // namespace orvane
