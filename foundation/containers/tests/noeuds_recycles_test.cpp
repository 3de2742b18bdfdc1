#include "foundation/containers/noeuds_recycles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <unordered_map>

namespace orvane {
namespace {

// For both kinds of map: a removed entry's value goes at once (the kept node
// holds nothing), the next insertion takes the kept node, an insertion under
// a present key assigns its value and keeps the spare node, and the entries
// are those of the same operations on a plain map.
template <class Conteneur>
void VerifierRecyclage() {
  Conteneur entrees;
  Conteneur modele;
  TNoeudsRecycles<Conteneur, 2> noeuds;
  std::weak_ptr<int> premier;
  {
    auto valeur = std::make_shared<int>(1);
    premier = valeur;
    noeuds.Affecter(entrees, 1, std::move(valeur));
    modele[1] = std::make_shared<int>(1);
  }
  const auto* adresse = &*entrees.find(1);
  noeuds.Enlever(entrees, entrees.find(1));
  modele.erase(1);
  EXPECT_TRUE(premier.expired()) << "la valeur enlevée est détruite";

  auto it = noeuds.Affecter(entrees, 2, std::make_shared<int>(2));
  modele[2] = std::make_shared<int>(2);
  EXPECT_EQ(&*it, adresse) << "le nœud gardé sert l'insertion suivante";
  noeuds.Affecter(entrees, 3, std::make_shared<int>(3));
  modele[3] = std::make_shared<int>(3);
  noeuds.Enlever(entrees, entrees.find(3));
  modele.erase(3);
  it = noeuds.Affecter(entrees, 2, std::make_shared<int>(20));  // present: assigned
  modele[2] = std::make_shared<int>(20);
  EXPECT_EQ(&*it, adresse);
  for (int cle = 4; cle < 9; ++cle) {
    noeuds.Affecter(entrees, cle, std::make_shared<int>(cle));
    modele[cle] = std::make_shared<int>(cle);
  }
  for (int cle : {5, 6, 7, 8}) {  // more than the two nodes kept
    noeuds.Enlever(entrees, entrees.find(cle));
    modele.erase(cle);
  }
  ASSERT_EQ(entrees.size(), modele.size());
  for (const auto& [cle, valeur] : modele) {
    ASSERT_TRUE(entrees.contains(cle)) << cle;
    EXPECT_EQ(*entrees.at(cle), *valeur) << cle;
  }
}

TEST(TNoeudsRecycles, EntreesEtValeursCommeUnConteneurOrdinaire) {
  VerifierRecyclage<std::map<int, std::shared_ptr<int>>>();
  VerifierRecyclage<std::unordered_map<int, std::shared_ptr<int>>>();
}

}  // namespace
}  // namespace orvane
