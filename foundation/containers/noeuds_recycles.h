// A few nodes kept for a node-based map (std::map, std::unordered_map) whose
// entries come and go at every message: an entry removed through it leaves
// its node here, emptied, and the next insertion takes it instead of
// allocating one.
//
//   std::unordered_map<int, bool> suivis;
//   TNoeudsRecycles<std::unordered_map<int, bool>> noeuds;
//   noeuds.Affecter(suivis, 7, true);
//   noeuds.Enlever(suivis, suivis.find(7));
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace orvane {

template <class Conteneur, size_t Capacite = 4>
class TNoeudsRecycles {
 public:
  using iterator = typename Conteneur::iterator;

  // Inserts the entry, or assigns the value of the one under that key.
  template <class Cle, class Valeur>
  iterator Affecter(Conteneur& conteneur, Cle&& cle, Valeur&& valeur) {
    if (libres_.empty()) return conteneur.insert_or_assign(std::forward<Cle>(cle), std::forward<Valeur>(valeur)).first;
    typename Conteneur::node_type noeud = std::move(libres_.back());
    libres_.pop_back();
    noeud.key() = std::forward<Cle>(cle);
    noeud.mapped() = std::forward<Valeur>(valeur);
    auto resultat = conteneur.insert(std::move(noeud));
    if (!resultat.inserted) {
      resultat.position->second = std::move(resultat.node.mapped());
      Garder(std::move(resultat.node));
    }
    return resultat.position;
  }

  // Removes the entry; its value is destroyed here, its node kept.
  void Enlever(Conteneur& conteneur, typename Conteneur::const_iterator position) {
    Garder(conteneur.extract(position));
  }

 private:
  void Garder(typename Conteneur::node_type noeud) {
    if (libres_.size() >= Capacite) return;
    noeud.mapped() = typename Conteneur::mapped_type{};
    libres_.push_back(std::move(noeud));
  }

  std::vector<typename Conteneur::node_type> libres_;
};

}  // namespace orvane
