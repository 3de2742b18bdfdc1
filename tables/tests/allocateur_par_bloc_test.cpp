/*
 * Tests the allocator at two levels: raw elements from TAllocateurParBloc, then objects built in
 * place by TAllocateurRawObjects. The element tests read the chain of blocks through Blocs and
 * compare its counts with what growth, reuse and clearing must give. The object tests count
 * destructions by address in the map behind Detruits, which outlives each test, so a test that
 * reads it clears it first. Builds without NDEBUG add a test of misuse in which each action must
 * end the process.
 */
#include "tables/allocateur_par_bloc.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane {
namespace {

// The element counts of the allocator's blocks, oldest first.
std::vector<int32_t> Blocs(const TAllocateurParBloc& a) {
  std::vector<int32_t> n;
  // The chain runs from the newest block to the oldest, so inserting at the front puts the oldest
  // first. An allocator that has no block yet gives an empty vector.
  for (TypePtrBlocMemoire b = a.DernierBloc(); b; b = b->BlocPrecedent) n.insert(n.begin(), b->NbElems);
  return n;
}

// One growth case: the size asked for the first block, the number of elements to take, and the
// block sizes expected afterwards.
struct CasCroissance {
  const char* nom;
  int32_t premierBloc;
  int32_t allocations;
  std::vector<int32_t> blocs;
};

// Each block holds the previous count plus its half, rounded down, plus one: 7 gives 7 + 3 + 1 =
// 11, and 16 gives 16 + 8 + 1 = 25.
TEST(AllocateurParBloc, BlocsGrandissentDeMoitiePlusUn) {
  // The allocations fill the last block exactly, as in 1 + 2 + 4 + 7 + 11 = 25. A block obtained
  // too early or too late would change the list.
  const CasCroissance cas[] = {
      {"premier bloc de 1", 1, 25, {1, 2, 4, 7, 11}},        {"premier bloc de 3", 3, 29, {3, 5, 8, 13}},
      {"premier bloc de 5", 5, 46, {5, 8, 13, 20}},          {"premier bloc de 10", 10, 89, {10, 16, 25, 38}},
      {"premier bloc de 16", 16, 225, {16, 25, 38, 58, 88}},
  };
  for (const CasCroissance& c : cas) {
    TAllocateurParBloc a(24, c.premierBloc);
    // Construction obtains no memory; the first block comes with the first element.
    EXPECT_EQ(a.DernierBloc(), nullptr) << c.nom;
    std::vector<void*> elements;
    for (int32_t i = 0; i < c.allocations; ++i) elements.push_back(a.AllouerElement());
    EXPECT_EQ(Blocs(a), c.blocs) << c.nom;
    EXPECT_EQ(a.NbElemsAlloues(), c.allocations) << c.nom;
    // Every element is distinct and writable over its whole size.
    std::sort(elements.begin(), elements.end());
    // Once sorted, equal pointers would be neighbours, so finding no equal pair proves that no
    // element was handed out twice.
    EXPECT_EQ(std::adjacent_find(elements.begin(), elements.end()), elements.end()) << c.nom;
    for (void* e : elements) std::fill_n(static_cast<char*>(e), a.TailleElement(), '\x5a');
  }
}

TEST(AllocateurParBloc, ElementsRendusReutilisesDernierRenduPremier) {
  TAllocateurParBloc a(16, 4);
  void* elemA = a.AllouerElement();
  void* elemB = a.AllouerElement();
  void* elemC = a.AllouerElement();
  // B goes back before A, so A is on top of the free elements and must come out first. C stays
  // live throughout and accounts for the count of 1 below.
  a.LibererElement(elemB);
  a.LibererElement(elemA);
  EXPECT_EQ(a.NbElemsAlloues(), 1);
  EXPECT_EQ(a.AllouerElement(), elemA);
  EXPECT_EQ(a.AllouerElement(), elemB);
  EXPECT_NE(elemC, nullptr);

  // A full block with one element given back: the element is reused before
  // any new block is obtained.
  void* d = a.AllouerElement();
  // A, B, C and d fill the block of 4, so the next request can be met only by a returned element
  // or a new block.
  ASSERT_EQ(Blocs(a), std::vector<int32_t>{4});
  a.LibererElement(d);
  EXPECT_EQ(a.AllouerElement(), d);
  EXPECT_EQ(Blocs(a), std::vector<int32_t>{4});
  // Four elements are live and none is free, so this fifth one needs a second block of 4 + 2 + 1 =
  // 7.
  a.AllouerElement();
  EXPECT_EQ(Blocs(a), (std::vector<int32_t>{4, 7}));
}

// Sizes go up to the next multiple of 8 with a minimum of 8: 13 becomes 16, 17 becomes 24, and
// even 0 takes 8 bytes.
TEST(AllocateurParBloc, TaillesArrondiesAHuit) {
  const struct {
    int32_t demandee, obtenue;
  } cas[] = {{0, 8}, {1, 8}, {8, 8}, {13, 16}, {16, 16}, {17, 24}, {296, 296}};
  for (const auto& c : cas) {
    TAllocateurParBloc a(c.demandee, 3);
    EXPECT_EQ(a.TailleElement(), c.obtenue) << c.demandee;
    EXPECT_EQ(a.OffsetOwner(), 0);
    char* e1 = static_cast<char*>(a.AllouerElement());
    char* e2 = static_cast<char*>(a.AllouerElement());
    // Both elements come from the same fresh block of 3, so the distance between them is the real
    // spacing, not just the size announced by TailleElement.
    EXPECT_EQ(e2 - e1, c.obtenue) << c.demandee;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(e1) % 8, 0u);
  }
}

TEST(AllocateurParBloc, ClearRepartDuPremierBloc) {
  TAllocateurParBloc a(8, 10);
  for (int i = 0; i < 51; ++i) a.AllouerElement();
  // 51 is 10 + 16 + 25, which leaves three full blocks before the clearing.
  ASSERT_EQ(Blocs(a), (std::vector<int32_t>{10, 16, 25}));
  a.Clear();
  EXPECT_EQ(a.DernierBloc(), nullptr);
  EXPECT_EQ(a.NbElemsAlloues(), 0);
  // Clearing also resets the growth: the next block has 10 elements again, not the 25 + 12 + 1 =
  // 38 that would have followed.
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 10);
  a.AllouerElement();
  EXPECT_EQ(Blocs(a), std::vector<int32_t>{10});
  // Filled, emptied and cleared again and again: the same blocks, every
  // element given back and handed out once more, last given first.
  for (int tour = 0; tour < 3; ++tour) {
    SCOPED_TRACE(tour);
    a.Clear();
    std::vector<void*> elements;
    for (int i = 0; i < 51; ++i) elements.push_back(a.AllouerElement());
    EXPECT_EQ(Blocs(a), (std::vector<int32_t>{10, 16, 25}));
    EXPECT_EQ(std::set<void*>(elements.begin(), elements.end()).size(), elements.size());
    for (void* e : elements) a.LibererElement(e);
    EXPECT_EQ(a.NbElemsAlloues(), 0);
    // Walking backwards matches the last-in, first-out order of the free elements. All 51 are
    // served from them, so the list of blocks checked next is unchanged.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) EXPECT_EQ(a.AllouerElement(), *it);
    EXPECT_EQ(Blocs(a), (std::vector<int32_t>{10, 16, 25}));
  }
}

// A block of a page or more, given back, goes to the next block of the
// same size that the thread asks for, never to one of another size; the
// heap gets the smaller ones.
TEST(AllocateurParBloc, BlocRenduRepris) {
  struct Cas {
    const char* nom;
    int32_t taille;
    int32_t elements;
    // True when the same address must come back. The sizes are 1000 x 100 = 100000 bytes, 512 x 8
    // = 4096 and 64 x 4 = 256, so the second case sits on the limit.
    bool repris;
  };
  const Cas cas[] = {
      {"grand bloc", 1000, 100, true},
      {"bloc d'une page", 512, 8, true},
      {"petit bloc", 64, 4, false},
  };
  for (const Cas& c : cas) {
    TypePtrBlocMemoire rendu = nullptr;
    {
      TAllocateurParBloc a(c.taille, c.elements);
      a.AllouerElement();
      // Kept for comparing addresses only: the block leaves this allocator at the end of the
      // scope, so the pointer must not be followed afterwards.
      rendu = a.DernierBloc();
    }
    // Another size first: it must not take the block.
    TAllocateurParBloc autre(c.taille, c.elements + 1);
    autre.AllouerElement();
    // Nothing is checked for a small block, since the heap is free to give its address to anyone,
    // this allocator included.
    if (c.repris) {
      EXPECT_NE(autre.DernierBloc(), rendu) << c.nom;
    }
    TAllocateurParBloc b(c.taille, c.elements);
    std::vector<void*> elements;
    for (int32_t i = 0; i < c.elements; ++i) elements.push_back(b.AllouerElement());
    if (c.repris) {
      EXPECT_EQ(b.DernierBloc(), rendu) << c.nom;
    }
    // Taking as many elements as requested must not need a second block, so a reused block offers
    // its full count.
    EXPECT_EQ(Blocs(b), std::vector<int32_t>{c.elements}) << c.nom;
    // The whole block is the allocator's.
    for (void* e : elements) std::fill_n(static_cast<char*>(e), b.TailleElement(), '\x5a');
    // Cleared, the allocator takes its block back.
    b.Clear();
    b.AllouerElement();
    if (c.repris) {
      EXPECT_EQ(b.DernierBloc(), rendu) << c.nom;
    }
  }
}

// --- Objects ---

// Destructions seen, by address.
std::map<const void*, int>& Detruits() {
  // Addresses serve only as keys and may belong to dead objects. An element used twice adds to the
  // same entry, so the counts make sense only from a fresh clear.
  static std::map<const void*, int> d;
  return d;
}

// The shared pointer makes destruction necessary: skipping it would leak the string, and the count
// in Detruits would show it.
class ObjetGere : public TObject {
 public:
  ~ObjetGere() override { ++Detruits()[this]; }
  std::shared_ptr<QString> texte;
};
// The expected values below rest on this size: the owner word follows the object at offset 24 and
// brings the element to 32 bytes.
static_assert(sizeof(ObjetGere) == 24);

// No member needs destroying, and a and b have no initialiser, so the zero read in the test comes
// from the way the allocator prepares the object.
class ObjetSimple : public TObject {
 public:
  int32_t a;
  double b;
  virtual int32_t Double() const { return 2 * a; }
};

// An instance with a string, a row and a field initialiser.
class ObjetAvecTexte : public TObject {
 public:
  ~ObjetAvecTexte() override { ++Detruits()[this]; }
  int32_t marque = 7;
  struct {
    int32_t x;
    double y;
  } ligne;
  QString texte;
};

// The owner word is added when the class is declared with managed fields or when the caller asks
// for the destructor. With neither, the element keeps its 24 bytes and the offset is 0.
TEST(AllocateurRawObjects, MotProprietaireSeulementQuandIlFautDetruire) {
  const struct {
    const char* nom;
    TypeClasseObjets classe;
    bool destructeur;
    int32_t taille, offset;
  } cas[] = {
      {"champs gérés", TypeClasseObjets::De<ObjetGere>(true), false, 32, 24},
      {"destructeur nécessaire", TypeClasseObjets::De<ObjetGere>(false), true, 32, 24},
      {"ni l'un ni l'autre", TypeClasseObjets::De<ObjetSimple>(false), false, 24, 0},
  };
  for (const auto& c : cas) {
    TAllocateurRawObjects a(c.classe, 5, c.destructeur);
    EXPECT_EQ(a.TailleElement(), c.taille) << c.nom;
    EXPECT_EQ(a.OffsetOwner(), c.offset) << c.nom;
    TObject* o = a.AllouerObjet();
    // An offset of 0 means that there is no owner word to read, so the owner is asked only of the
    // other cases.
    if (c.offset > 0) {
      EXPECT_EQ(a.Proprietaire(o), &a) << c.nom;
    }
    a.DetruireObjet(o);
    EXPECT_EQ(a.NbElemsAlloues(), 0) << c.nom;
  }
}

TEST(AllocateurRawObjects, ObjetConstruitEnPlaceEtDetruit) {
  Detruits().clear();
  TAllocateurRawObjects a(TypeClasseObjets::De<ObjetAvecTexte>(), 2, false);
  // The cast relies on the object's run-time type, so it succeeds only if a real object was built
  // in the element.
  auto* o = dynamic_cast<ObjetAvecTexte*>(a.AllouerObjet());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->ClassType(), ClasseDe<ObjetAvecTexte>());
  EXPECT_EQ(o->marque, 7);
  // The row has no initialiser, unlike marque, so its zeros show that the fields are cleared
  // before the initialisers give 7 to marque.
  EXPECT_EQ(o->ligne.x, 0);
  EXPECT_EQ(o->ligne.y, 0.0);
  EXPECT_TRUE(o->texte.isNull());
  o->texte = QString(200, u'x');  // heap data: a missed destruction leaks
  a.DetruireObjet(o);
  EXPECT_EQ(Detruits()[o], 1);

  // The element comes back, built afresh.
  auto* o2 = dynamic_cast<ObjetAvecTexte*>(a.AllouerObjet());
  EXPECT_EQ(static_cast<void*>(o2), static_cast<void*>(o));
  EXPECT_TRUE(o2->texte.isNull());
  o2->texte = u"reste"_qs;
  // The allocator's destruction destroys what is still live.
}

TEST(AllocateurRawObjects, ObjetSansChampsGeresRenduSansDestruction) {
  TAllocateurRawObjects a(TypeClasseObjets::De<ObjetSimple>(false), 3, false);
  auto* o = static_cast<ObjetSimple*>(a.AllouerObjet());
  EXPECT_EQ(o->a, 0);
  o->a = 21;
  // The virtual call goes through the object's table of functions, which must be in place even for
  // a class that needs no destruction.
  EXPECT_EQ(o->Double(), 42);
  a.DetruireObjet(o);
  EXPECT_EQ(static_cast<void*>(a.AllouerObjet()), static_cast<void*>(o));
}

TEST(AllocateurRawObjects, DetruireTousLesObjetsNeTouchePasAuxElementsLibres) {
  Detruits().clear();
  TAllocateurRawObjects a(TypeClasseObjets::De<ObjetAvecTexte>(), 10, false);
  std::vector<ObjetAvecTexte*> objets;
  // Blocks of 10 and 16: the newest block's last 14 elements were never used.
  for (int i = 0; i < 12; ++i) {
    objets.push_back(static_cast<ObjetAvecTexte*>(a.AllouerObjet()));
    objets.back()->texte = QString(100, QChar(u'a' + i));
  }
  ASSERT_EQ(Blocs(a), (std::vector<int32_t>{10, 16}));
  // Objects 0 and 5 lie in the block of 10 and object 11 in the block of 16, so both blocks hold
  // free elements among live ones.
  for (int i : {0, 5, 11}) a.DetruireObjet(objets[static_cast<size_t>(i)]);

  a.DetruireTousLesObjets();
  EXPECT_EQ(a.NbElemsAlloues(), 0);
  // Twelve entries mean that no unused element was destroyed, and a count of 1 for each means that
  // the three already freed were not destroyed again.
  EXPECT_EQ(Detruits().size(), 12u);
  for (ObjetAvecTexte* o : objets) EXPECT_EQ(Detruits()[o], 1);

  // Every element is free again; the blocks stay.
  for (int i = 0; i < 12; ++i) a.AllouerObjet();
  EXPECT_EQ(Blocs(a), (std::vector<int32_t>{10, 16}));
}

TEST(AllocateurRawObjects, ClearDetruitLesObjetsVivants) {
  Detruits().clear();
  TAllocateurRawObjects a(TypeClasseObjets::De<ObjetGere>(), 4, false);
  std::vector<TObject*> objets;
  for (int i = 0; i < 6; ++i) {
    auto* o = static_cast<ObjetGere*>(a.AllouerObjet());
    o->texte = std::make_shared<QString>(QString::number(i));
    objets.push_back(o);
  }
  a.DetruireObjet(objets[2]);
  // Five objects are still live, spread over blocks of 4 and 7. Clearing must destroy them before
  // it gives up the blocks, and must skip the third, already gone.
  a.Clear();
  EXPECT_EQ(a.DernierBloc(), nullptr);
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 4);
  EXPECT_EQ(Detruits().size(), 6u);
  for (TObject* o : objets) EXPECT_EQ(Detruits()[o], 1);
}

#ifndef NDEBUG
TEST(AllocateurMauvaisUsage, ElementRenduDeuxFoisOuAUnAutre) {
  // In this style the child process runs the test binary again from its start instead of
  // continuing from a fork, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto classe = TypeClasseObjets::De<ObjetGere>();
  const struct {
    const char* nom;
    std::function<void()> action;
    const char* message;
  } cas[] = {
      {"objet détruit deux fois",
       [&] {
         TAllocateurRawObjects a(classe, 4, false);
         TObject* o = a.AllouerObjet();
         a.DetruireObjet(o);
         a.DetruireObjet(o);
       },
       "destroyed twice or by another allocator"},
      {"objet détruit par un autre allocateur",
       [&] {
         TAllocateurRawObjects a(classe, 4, false);
         TAllocateurRawObjects b(classe, 4, false);
         b.DetruireObjet(a.AllouerObjet());
       },
       "destroyed twice or by another allocator"},
      {"élément rendu deux fois",
       [&] {
         TAllocateurRawObjects a(classe, 4, true);
         void* e = a.AllouerElement();
         a.LibererElement(e);
         a.LibererElement(e);
       },
       "given back twice or to another allocator"},
      {"élément rendu à un autre allocateur",
       [&] {
         TAllocateurRawObjects a(classe, 4, true);
         TAllocateurRawObjects b(classe, 4, true);
         b.LibererElement(a.AllouerElement());
       },
       "given back twice or to another allocator"},
  };
  // Each action runs in a child process, so the damage it does to an allocator cannot reach the
  // next case. The message is matched against the child's error output.
  for (const auto& c : cas) EXPECT_DEATH(c.action(), c.message) << c.nom;
}
#endif

}  // namespace
}  // namespace orvane
