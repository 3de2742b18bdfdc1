// The display table behind a tree list: its rows are nodes (TypeTreeNode);
// each node keeps the ordered list of its children, so the tree's shape and
// the order of siblings are data. A refresh walks the tree depth first and
// writes each node's rank and level; a node is visible when its parent is
// visible and unfolded; the list shows the visible nodes in rank order.
// Node 0 is the root, which is never shown.
//
//   auto* t = Creer<TTableAffTreeList>();
//   const Cardinal dossier = t->AjouterNoeud(0, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Dossier"_qs));
//   t->AjouterNoeud(dossier, piDernierFils, TTableAffTreeList::DefaultTreeNode(u"Fichier"_qs));
//   t->DeployerNoeud(dossier, false);
//   t->NombreLignes();                        // 2
//   t->Free();
//
// Operations on a missing node answer 0, false, -1 or nothing; they never
// raise. Main thread only.
#pragma once

#include "tables/noeud_arbre_contrat.h"
#include "tables/table_affichage_liste.h"

#include <functional>
#include <vector>

namespace orvane {

// Where a new node goes among its parent's children.
enum TypePositionInsertion : uint8_t { piAvant = 0, piApres = 1, piPremierFils = 2, piDernierFils = 3 };

class TTableAffTreeList : public TXiTableAffListe<TypeTreeNode> {
 public:
  // The parts of a refresh.
  static constexpr int32_t kRafraichirOrdre = 1;
  static constexpr int32_t kRafraichirVisibilite = 2;

  TTableAffTreeList();
  ~TTableAffTreeList() override;

  // A node with that caption: enabled, one line high, no custom order.
  static TypeTreeNode DefaultTreeNode(const QString& caption);

  // Adds the node first or last among the parent's children (0: the root);
  // 0 when the parent does not exist.
  Cardinal AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud);
  // A copy of the node; false for 0 or a missing node.
  bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const;
  // Rewrites a node as given (its place in the tree included).
  bool EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud);
  const TypeTreeNode& GetRacine() const { return FRacine; }
  Cardinal NumeroPereNoeud(Cardinal numero) const;
  int32_t NombreFils(Cardinal numero) const;
  // 1 for the root or a missing node, 2 for a child of the root.
  int32_t Profondeur(Cardinal numero) const;
  int32_t NombreNoeuds() const { return NombreArticles(); }
  // Deletes the nodes with their descendants, when SurSuppressionNoeuds
  // (if set) accepts; a parent left without children folds.
  void SupprimerNoeuds(const std::vector<Cardinal>& numeros);
  void Vider() override;
  // Unfolds the node (and, recursively, those of its children that
  // unfolded).
  void DeployerNoeud(Cardinal numero, bool recursif);
  // Unfolds the ancestors of a hidden node.
  void DeployerAscendants(Cardinal numero);
  // The order of siblings by their CustomSortIndex.
  void CustomSortNode(Cardinal numero, bool rafraichir);

  // Batches: the refreshes asked in between are skipped, one follows.
  bool DebutMiseAJour();
  bool FinMiseAJour();
  bool EnMiseAJour() const { return FEnMiseAJour; }
  void Rafraichir(int32_t parties);
  int32_t NiveauMaximum() const { return FNiveauMax; }

  // Asked before a node unfolds (or folds): may refuse; may add the
  // children of a node that has HasChildren and none loaded yet.
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, bool& accepter)> SurDeploiementNoeud;
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, bool& accepter)> SurReploiementNoeud;
  std::function<void(const std::vector<Cardinal>& numeros, bool& accepter)> SurSuppressionNoeuds;
  std::function<void()> SurRafraichissement;

  // --- Display table ---
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  // The children as they stand; [0] for a node with HasChildren and none loaded.
  std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie) override;
  Cardinal GetNumeroPere(Cardinal numero) override { return NumeroPereNoeud(numero); }
  bool ToutEstDeploye() override;

 private:
  TypeTreeNode LireNoeud(Cardinal numero) const;
  bool AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud);
  // Writes the parent's list (the root's for 0).
  void EcrireParent(Cardinal numero, const TypeTreeNode& noeud);

  TypeTreeNode FRacine;
  TIndexComparaison_* FIndexVisibles = nullptr;
  IPtr<IMajChampBool> FCalculVisibilite;
  bool FEnMiseAJour = false;
  int32_t FNiveauMax = 1;
};

}  // namespace orvane
