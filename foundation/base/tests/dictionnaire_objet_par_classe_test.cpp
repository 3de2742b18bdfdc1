/*
 * Checks the dictionary that maps a class to an object, the queue of linked objects, and the
 * conversions between objects and integers. Test objects record their destruction in the vector
 * behind g_liberes, so a test can compare which objects were freed and in what order. The fixture
 * points g_liberes at its own vector for the length of each test.
 */
#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/pile_objets_empilables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Null outside DictionnaireTest: destructors then record nothing, as for the object in
// ConversionsObjets.
std::vector<std::string>* g_liberes = nullptr;

class TParent : public TObject {
 public:
  explicit TParent(std::string nom) : nom_(std::move(nom)) {}
  ~TParent() override {
    if (g_liberes) g_liberes->push_back(nom_);
  }

 private:
  std::string nom_;
};
class TEnfant : public TParent {
 public:
  using TParent::TParent;
};
class TAutre : public TParent {
 public:
  using TParent::TParent;
};

class DictionnaireTest : public testing::Test {
 protected:
  void SetUp() override { g_liberes = &liberes_; }
  void TearDown() override { g_liberes = nullptr; }
  std::vector<std::string> liberes_;
};

TEST_F(DictionnaireTest, RechercheParClasseExacte) {
  TDictionnaireObjetParClasse d(false);
  TParent parent("parent");
  d.EnregistrerObjet(ClasseDe<TParent>(), &parent, false);
  EXPECT_EQ(d.Get<TParent>(), &parent);
  EXPECT_EQ(d.Get_(ClasseDe<TEnfant>(), true), nullptr);  // registered through its parent only
  try {
    d.Get<TEnfant>();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Classe non recensée TEnfant"_qs);
  }
  // Built with true, the dictionary answers nullptr for an unknown class, where d raises.
  TDictionnaireObjetParClasse permissif(true);
  EXPECT_EQ(permissif.Get<TEnfant>(), nullptr);

  TParent second("second");
  EXPECT_THROW(d.EnregistrerObjet(ClasseDe<TParent>(), &second, true), EListError);
  EXPECT_EQ(d.Get<TParent>(), &parent);  // the first registration stays, the second is not owned
}

TEST_F(DictionnaireTest, ViderLibereLesObjetsTenusDuDernierAuPremier) {
  // Declared outside the block so that it outlives the dictionary, and its own destruction is
  // recorded only after the last check.
  TParent nonTenu("non tenu");
  {
    TDictionnaireObjetParClasse d(false);
    d.EnregistrerObjet(ClasseDe<TParent>(), new TParent("a"), true);
    d.EnregistrerObjet(ClasseDe<TEnfant>(), &nonTenu, false);
    d.EnregistrerObjet(ClasseDe<TAutre>(), new TAutre("b"), true);
    d.Vider();
    EXPECT_EQ(liberes_, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(d.Get_(ClasseDe<TEnfant>(), true), nullptr);
    // The class can be registered again after Vider; the dictionary's destructor then frees c.
    d.EnregistrerObjet(ClasseDe<TParent>(), new TParent("c"), true);
  }
  EXPECT_EQ(liberes_, (std::vector<std::string>{"b", "a", "c"}));
}

class TEmpilable : public TObjetEmpilable {
 public:
  explicit TEmpilable(int n) : n(n) {}
  ~TEmpilable() override {
    if (g_liberes) g_liberes->push_back(std::to_string(n));
  }
  int n;
};

// Empties the queue from its head and frees each object, after checking that leaving the queue cut
// its link.
std::vector<int> Depiler(TPileObjetsEmpilables& pile) {
  std::vector<int> r;
  TObjetEmpilable* o = nullptr;
  while (pile.TryDepiler(o)) {
    r.push_back(static_cast<TEmpilable*>(o)->n);
    EXPECT_EQ(o->Suivant(), nullptr);
    o->Free();
  }
  return r;
}

TEST_F(DictionnaireTest, FilePremierEntrePremierSorti) {
  TPileObjetsEmpilables pile;
  EXPECT_TRUE(pile.EstVide());
  pile.Empiler(nullptr);
  EXPECT_TRUE(pile.EstVide());
  auto* un = new TEmpilable(1);
  pile.Empiler(un);
  pile.Empiler(new TEmpilable(2));
  TObjetEmpilable* o = nullptr;
  EXPECT_FALSE(pile.TryDepiler(o, un));  // the head is the caller's own object
  EXPECT_EQ(o, nullptr);
  EXPECT_EQ(Depiler(pile), (std::vector<int>{1, 2}));
  EXPECT_EQ(pile.Premier(), nullptr);
  EXPECT_EQ(pile.Dernier(), nullptr);
  auto* trois = new TEmpilable(3);
  pile.Empiler(trois);
  EXPECT_EQ(pile.Premier(), trois);
  EXPECT_EQ(pile.Dernier(), trois);

  TPileObjetsEmpilables deux, troisElements, vide;
  deux.Empiler(new TEmpilable(10));
  deux.Empiler(new TEmpilable(11));
  for (int i = 20; i < 23; ++i) troisElements.Empiler(new TEmpilable(i));
  // deux becomes 10, 11, 20, 21, 22, and the empty queue then adds nothing. The last move goes
  // into an empty queue, which must take over both ends.
  deux.TransfererDepuis(troisElements);
  deux.TransfererDepuis(vide);
  EXPECT_TRUE(troisElements.EstVide());
  vide.TransfererDepuis(deux);
  EXPECT_EQ(Depiler(vide), (std::vector<int>{10, 11, 20, 21, 22}));
  // Depiler freed objects above and filled the record; once cleared, it holds only what Vider
  // frees.
  liberes_.clear();
  pile.Vider(true);
  EXPECT_EQ(liberes_, (std::vector<std::string>{"3"}));
}

TEST(ConversionsObjets, AllerRetour) {
  EXPECT_EQ(ObjetEnEntier(EntierEnObjet(-1)), -1);
  EXPECT_EQ(ObjetEnCardinal(CardinalEnObjet(0xFFFFFFFFu)), 0xFFFFFFFFu);
  EXPECT_EQ(ObjetEnEntierNatif(EntierEnObjet(-1)), -1);                     // sign-extended
  EXPECT_EQ(ObjetEnEntierNatif(CardinalEnObjet(0xFFFFFFFFu)), 0xFFFFFFFF);  // zero-extended
  TEmpilable e(0);
  EXPECT_EQ(EntierNatifEnObjet(ObjetEnEntierNatif(&e)), &e);
  // The void pointer must come from a TObject pointer, because PointeurEnObjet turns it back
  // without adjusting the address.
  EXPECT_EQ(ObjetEnObjetType<TEmpilable>(PointeurEnObjet(static_cast<TObject*>(&e))), &e);
}

}  // namespace
}  // namespace orvane
