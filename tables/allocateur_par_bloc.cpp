#include "tables/allocateur_par_bloc.h"

#include <cassert>
#include <cstdlib>

namespace orvane {

namespace {

int32_t ArrondiA8(int32_t taille) { return taille <= 8 ? 8 : (taille + 7) & ~7; }

char* Octets(void* p) { return static_cast<char*>(p); }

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
      const size_t octets = sizeof(TypeBlocMemoire) + static_cast<size_t>(FTailleBloc) * static_cast<size_t>(n);
      // Room to give back every element of the blocks, the new one's too.
      FRendus.reserve(FRendus.capacity() + static_cast<size_t>(n));
      auto* bloc = static_cast<TypeBlocMemoire*>(std::malloc(octets));
      if (!bloc) throw std::bad_alloc();
      bloc->Adresse = bloc + 1;
      bloc->NbElems = n;
      bloc->BlocPrecedent = FDernierBloc;
      FDernierBloc = bloc;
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
    std::free(bloc);
  }
  FRendus = {};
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
  if (FNbElemsAlloues > 0 && (FDestructeurNecessaire || FCleanupNecessaire)) DetruireTousLesObjets();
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

void TAllocateurRawObjects::DetruireTousLesObjets() {
  if (FOffsetOwner == 0) return;
  for (TypeBlocMemoire* bloc = FDernierBloc; bloc; bloc = bloc->BlocPrecedent) {
    // The newest block holds never-used elements past those handed out so far.
    const int32_t n = bloc == FDernierBloc ? bloc->NbElems - FNbElemsAvantNouvelleAlloc : bloc->NbElems;
    for (int32_t i = 0; i < n; ++i) {
      void* element = Octets(bloc->Adresse) + static_cast<size_t>(i) * static_cast<size_t>(FTailleBloc);
      if (MotProprietaire(element)) Terminer(Objet(element), element);
    }
  }
}

}  // namespace orvane
