/*
 * Checks a map from cardinal keys to cardinal values in which one chosen value means "absent", so
 * that storing it removes the key. The first tests go through SetValeur and GetValeur, follow the
 * slots as they are freed and taken again, and compare long random runs with std::map. The last
 * ones use a derived class that records every value handed to LibererValeur, to see when a value
 * is released with and without the reverse index.
 */
#include "foundation/containers/association_cardinal.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace orvane {
namespace {

// Frees the association at the end of the test.
struct Possede {
  TAssociationCardinalCardinal* a;
  explicit Possede(TAssociationCardinalCardinal* a) : a(a) {}
  // Freed in the destructor because a failed ASSERT returns from the test at once.
  ~Possede() { a->Free(); }
  TAssociationCardinalCardinal* operator->() const { return a; }
};

// Collects the keys in iteration order. The cursor c goes both ways: ClefSuivante starts from the
// key just read and replaces it with the next.
std::vector<uint32_t> Cles(TAssociationCardinalCardinal_BASE& a) {
  std::vector<uint32_t> r;
  uint32_t c = 0;
  for (bool encore = a.PremiereClef(c); encore; encore = a.ClefSuivante(c)) r.push_back(c);
  return r;
}

TEST(TAssociationCardinalCardinal, ValeurAbsente) {
  // The first argument, 0, is the absent value: writing it to a missing key adds nothing, and
  // reading a missing key returns it.
  Possede a(Creer<TAssociationCardinalCardinal>(0u, false));
  a->SetValeur(5, 0);
  EXPECT_EQ(a->Count(), 0);
  a->SetValeur(5, 7);
  EXPECT_EQ(a->GetValeur(5), 7u);
  EXPECT_TRUE(a->Existe(5));
  a->SetValeur(5, 0);
  EXPECT_FALSE(a->Existe(5));
  EXPECT_EQ(a->GetValeur(5), 0u);
}

TEST(TAssociationCardinalCardinal, OrdreNonSigneEtReutilisationDesSlots) {
  for (bool inverse : {false, true}) {
    Possede a(Creer<TAssociationCardinalCardinal>(0xFFFFFFFFu, inverse));
    uint32_t c = 0;
    EXPECT_FALSE(a->PremiereClef(c));
    // As a signed number this key would be -2 and come before 0; the expected order puts it last.
    a->SetValeur(0xFFFFFFFEu, 1);
    a->SetValeur(1, 2);
    a->SetValeur(0, 3);
    EXPECT_EQ(Cles(*a.a), (std::vector<uint32_t>{0, 1, 0xFFFFFFFEu})) << inverse;
    EXPECT_EQ(a->CapaciteStockage(), 20);
    // Seventeen keys join the three present and fill the 20 slots exactly.
    for (uint32_t k = 10; k < 27; ++k) a->SetValeur(k, k);
    EXPECT_EQ(a->CapaciteStockage(), 20);
    a->SetValeur(1, 0xFFFFFFFFu);  // removal frees a slot ...
    a->SetValeur(100, 100);        // ... which the next addition takes
    EXPECT_EQ(a->CapaciteStockage(), 20);
    // The 21st entry finds no free slot, so the storage goes to 40.
    a->SetValeur(101, 5);
    EXPECT_EQ(a->CapaciteStockage(), 40);
  }
}

// Compared with std::map under random operations, with and without the reverse index.
TEST(TAssociationCardinalCardinal, ModeleAleatoire) {
  for (bool inverse : {false, true}) {
    Possede a(Creer<TAssociationCardinalCardinal>(0u, inverse));
    std::map<uint32_t, uint32_t> modele;
    std::mt19937 alea(1234);
    for (int i = 0; i < 4000; ++i) {
      // With only 64 keys, most steps meet a key already used, and about one in five removes.
      const uint32_t cle = alea() % 64;
      const uint32_t valeur = alea() % 5;  // 0 removes
      a->SetValeur(cle, valeur);
      if (valeur == 0)
        modele.erase(cle);
      else
        modele[cle] = valeur;
      ASSERT_EQ(a->Count(), static_cast<int32_t>(modele.size()));
      ASSERT_EQ(a->GetValeur(cle), valeur);
    }
    std::vector<uint32_t> attendu;
    for (const auto& [cle, valeur] : modele) {
      attendu.push_back(cle);
      EXPECT_EQ(a->GetValeur(cle), valeur);
    }
    EXPECT_EQ(Cles(*a.a), attendu);
    // At most 64 keys live at once, so 80 slots are enough as long as freed ones are taken again.
    EXPECT_LE(a->CapaciteStockage(), 80);
  }
}

class TAssociationQuiLibere : public TAssociationCardinalCardinal_BASE {
 public:
  TAssociationQuiLibere(bool inverse, bool clesUniques, std::vector<uint32_t>* liberees)
      : TAssociationCardinalCardinal_BASE(0, inverse, clesUniques, true), liberees_(liberees) {}

 protected:
  // Records the values in the order of release. The vector belongs to the test and must outlive
  // the association, since Free still writes to it.
  void LibererValeur(uint32_t valeur) override { liberees_->push_back(valeur); }

 private:
  std::vector<uint32_t>* liberees_;
};

TEST(TAssociationCardinalCardinal, LiberationDesValeurs) {
  std::vector<uint32_t> liberees;
  auto* a = Creer<TAssociationQuiLibere>(true, true, &liberees);
  a->SetValeur(1, 9);
  a->SetValeur(2, 9);
  a->SetValeur(3, 4);
  a->SetValeur(1, 0);  // another key still holds 9: not released
  EXPECT_TRUE(liberees.empty());
  a->SetValeur(3, 0);
  EXPECT_EQ(liberees, (std::vector<uint32_t>{4}));
  // Keys 2 and 5 now hold 9 and key 6 holds 7, hence 7 then 9 once each on Free.
  a->SetValeur(5, 9);
  a->SetValeur(6, 7);
  liberees.clear();
  a->Free();  // each distinct value once, ascending
  EXPECT_EQ(liberees, (std::vector<uint32_t>{7, 9}));

  liberees.clear();
  // Without the reverse index each entry releases its own value: 9 once when key 1 goes, though
  // key 2 still holds it, and once more in Vider.
  auto* b = Creer<TAssociationQuiLibere>(false, true, &liberees);
  b->SetValeur(1, 9);
  b->SetValeur(2, 9);
  b->SetValeur(1, 0);
  b->Vider();
  EXPECT_EQ(liberees, (std::vector<uint32_t>{9, 9}));
  b->Free();
}

TEST(TAssociationCardinalCardinal, ClesNonUniquesItereesUneFois) {
  std::vector<uint32_t> liberees;
  auto* a = Creer<TAssociationQuiLibere>(false, false, &liberees);
  a->SetValeur(4, 1);
  a->SetValeur(2, 1);
  a->SetValeur(4, 3);  // replaces: one value per key through SetValeur
  EXPECT_EQ(Cles(*a), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(a->GetValeur(4), 3u);
  a->Free();
}

}  // namespace
}  // namespace orvane
