// Block allocators: fixed-size elements carved from blocks that grow
// geometrically, with given-back elements kept on a stack for reuse.
// Article tables, B-tree nodes and undo journals take their many small items
// here instead of one heap block each.
//
//   TAllocateurParBloc noeuds(296, 16);
//   void* n = noeuds.AllouerElement();   // contents undefined
//   noeuds.LibererElement(n);            // reused by the next AllouerElement
//
// TAllocateurRawObjects hands out objects of one class built in place in
// their element, and can destroy every live object at once.
//
// Not thread-safe: an allocator belongs to one table, tree or journal.
#pragma once

#include "foundation/base/objet.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace orvane {

// Head of each block: one heap allocation of this header followed by NbElems
// elements.
struct TypeBlocMemoire {
  void* Adresse;                   // first element, right after the header
  int32_t NbElems;                 // elements the block holds
  TypeBlocMemoire* BlocPrecedent;  // the block obtained before, nullptr for the first
};
using TypePtrBlocMemoire = TypeBlocMemoire*;
static_assert(sizeof(TypeBlocMemoire) == 24);

// Hands out elements of one size, a multiple of 8 (at least 8). Elements
// given back are reused last-in first-out before any new block is obtained;
// blocks go back to the heap only on Clear or destruction. Allocation and
// release are a pointer bump or a push or pop on the stack of given-back
// addresses, which has room for every element of the blocks: neither reads
// the element, which may lie anywhere in the blocks (a miss of the cache
// saved each time the elements are many), and a release never allocates.
//
// When an owner word is reserved (FOffsetOwner > 0), each element carries at
// that offset the allocator while it is handed out and nullptr while it is
// free; debug builds then catch an element given back twice or to another
// allocator.
class TAllocateurParBloc : public TObject {
 public:
  // Elements of tailleElement bytes rounded up to 8; the first block holds
  // nbElemsPremierBloc elements. No block is obtained until the first
  // allocation.
  TAllocateurParBloc(int32_t tailleElement, int32_t nbElemsPremierBloc);
  ~TAllocateurParBloc() override;

  // One element, contents undefined. Raises std::bad_alloc when the heap is
  // exhausted.
  void* AllouerElement();
  // Gives an element back to the stack.
  void LibererElement(void* element);
  // Gives every block back to the heap; the next block has the size of the
  // very first one. Every element handed out before becomes invalid. The
  // stack's room is kept (up to kRendusGardesMax elements), so that filling
  // the allocator again does not grow it block after block once more.
  virtual void Clear();
  static constexpr size_t kRendusGardesMax = size_t{1} << 16;

  int32_t NbElemsAlloues() const { return FNbElemsAlloues; }
  int32_t TailleElement() const { return FTailleBloc; }
  int32_t OffsetOwner() const { return FOffsetOwner; }
  int32_t NbElementsProchaineAlloc() const { return FNbElementsProchaineAlloc; }
  TypePtrBlocMemoire DernierBloc() const { return FDernierBloc; }

  // The owner word of an element of an allocator that has one.
  TAllocateurParBloc* Proprietaire(const void* element) const;

 protected:
  // Reserves an 8-byte owner word after the current element contents.
  void ReserverMotProprietaire();
  TAllocateurParBloc*& MotProprietaire(void* element) const;

  TypePtrBlocMemoire FDernierBloc = nullptr;
  int32_t FNbElemsAlloues = 0;
  int32_t FTailleBloc;
  int32_t FOffsetOwner = 0;
  int32_t FNbElementsProchaineAlloc;
  int32_t FNbElemsAvantNouvelleAlloc = 0;
  // The elements given back, the last on top; its capacity is at least the
  // blocks' elements, FNbElemsBlocs.
  std::vector<void*> FRendus;
  size_t FNbElemsBlocs = 0;
  void* FAddrElementLibre = nullptr;
};

// What an allocator of objects needs to know of their class: its size, how
// to build an instance in place, and whether its fields need finalisation
// (strings, arrays, interfaces). Made by TypeClasseObjets::De<T>().
struct TypeClasseObjets {
  TClass Classe = nullptr;
  int32_t TailleInstance = 0;
  bool ChampsGeres = true;
  // Builds a value-initialised instance at the given address (T(): a class
  // whose constructor is not user-provided starts with every field zero).
  TObject* (*Construire)(void* place) = nullptr;

  // The description of T. champsGeres false promises that T's destructor has
  // nothing to do, so that its objects may be dropped without running it.
  template <class T>
  static TypeClasseObjets De(bool champsGeres = true) {
    static_assert(std::is_base_of_v<TObject, T>);
    static_assert(alignof(T) <= 8, "elements are aligned on 8 bytes");
    return {ClasseDe<T>(), static_cast<int32_t>(sizeof(T)), champsGeres,
            [](void* place) -> TObject* { return ::new (place) T(); }};
  }
};

// Hands out instances of one class, each built in place in its element and
// ended by its destructor. When the objects need destruction or their fields
// need finalisation, every element carries an owner word, which tells live
// objects from given-back elements: DetruireTousLesObjets and Clear then
// destroy every live object at once.
class TAllocateurRawObjects : public TAllocateurParBloc {
 public:
  TAllocateurRawObjects(const TypeClasseObjets& classe, int32_t tailleBlocInitial, bool destructeurNecessaire);
  ~TAllocateurRawObjects() override;

  // Destroys the live objects when they need it, then gives every block back.
  void Clear() override;
  // Ends the object and gives its element back.
  virtual void DetruireObjet(TObject* objet);
  // A fresh value-initialised instance of the class.
  virtual TObject* AllouerObjet();
  // Destroys every live object: given-back elements and the never-used tail
  // of the newest block are left alone.
  void DetruireTousLesObjets();

  TClass Classe() const { return FClass.Classe; }
  bool DestructeurNecessaire() const { return FDestructeurNecessaire; }
  bool CleanupNecessaire() const { return FCleanupNecessaire; }

 private:
  // Runs the destructor, then gives the element back unless the destructor
  // already did.
  void Terminer(TObject* objet, void* element);
  // DetruireTousLesObjets; without giving the elements back when every
  // block goes next (Clear).
  void Detruire(bool rendre);
  // Between an element and the object built in it: the place of TObject
  // inside the class, noted at the first construction (read through no
  // object, so that a dead one is caught by its owner word first).
  void* Element(TObject* objet) const;
  TObject* Objet(void* element) const;

  TypeClasseObjets FClass;
  ptrdiff_t FDecalageObjet = 0;
  bool FDestructeurNecessaire;
  bool FCleanupNecessaire;
};

}  // namespace orvane
