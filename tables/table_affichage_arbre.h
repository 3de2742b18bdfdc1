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
// Operations on a missing node answer 0, false, -1 or nothing; reading a
// missing node with LireArticle raises EExceptionArticleInexistant. The
// table owns the Data objects of its nodes (objets_noeud_arbre.h).
// Main thread only.
#pragma once

#include "foundation/containers/liste.h"
#include "tables/noeud_arbre_contrat.h"
#include "tables/table_affichage_liste.h"

#include <functional>
#include <vector>

namespace orvane {

// Where a new node goes: beside the reference (AjouterNoeudRelatif only), or first
// or last among the parent's children.
enum TypePositionInsertion : uint8_t { piAvant = 0, piApres = 1, piPremierFils = 2, piDernierFils = 3 };
// Why a check state changes: the user, or a rule that keeps a group valid.
enum class TypeCheckContext : uint8_t { ccUserAction, ccConstraints };
// Where a moved node goes: before the target, after it, or into its children.
enum class TypeDropKind : uint8_t { dkUp, dkBottom, dkInside };

// The tree table's own operations, on node numbers (0: the root, never
// shown). Those that change the tree recompute it and call the refresh
// handler, unless an update bracket is open: a batch of additions is
// bracketed by DebutMiseAJour and FinMiseAJour, or each one refreshes the
// whole tree.
class ITreeTabAffList : public IInterfaceurListe {
 public:
  OV_INTERFACE(ITreeTabAffList, IInterfaceurListe, "{412E288C-9A2A-40D9-8A1A-AC17A8AEA31C}")
  virtual Cardinal AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud) = 0;
  virtual Cardinal AjouterNoeudRelatif(Cardinal reference, TypePositionInsertion mode, const TypeTreeNode& noeud) = 0;
  virtual Cardinal LigneEnNumero(int32_t ligne) = 0;
  virtual int32_t NumeroEnLigne(Cardinal numero) = 0;
  virtual void CustomSortNode(Cardinal numero, bool rafraichir) = 0;
  virtual int32_t IndexDansPere(Cardinal numero) = 0;
  virtual int32_t NombreFils(Cardinal numero) = 0;
  virtual int32_t Profondeur(Cardinal numero) = 0;
  virtual Cardinal PremierFils(Cardinal numero) = 0;
  virtual Cardinal DernierFils(Cardinal numero) = 0;
  virtual Cardinal DernierNoeud() = 0;
  virtual Cardinal FrereSuivant(Cardinal numero) = 0;
  virtual Cardinal FrerePrecedent(Cardinal numero) = 0;
  virtual int32_t NombreNoeuds() = 0;
  virtual int32_t NombreLignes() = 0;
  virtual Cardinal PremierNoeud() = 0;
  virtual bool EnMiseAJour() = 0;
  virtual std::vector<Cardinal> NumerosNoeuds() = 0;
  virtual Cardinal NumeroPereNoeud(Cardinal numero) = 0;
  virtual void DeployerNoeud(Cardinal numero, bool recursif) = 0;
  virtual void DeployerAscendants(Cardinal numero) = 0;
  virtual void ActiverNoeud(Cardinal numero, bool valeur) = 0;
  virtual void SupprimerNoeuds(const std::vector<Cardinal>& numeros) = 0;
  virtual bool DebutMiseAJour() = 0;
  virtual bool FinMiseAJour() = 0;
  virtual void Vider() = 0;
  virtual bool DeplacerNoeud(Cardinal numero, Cardinal cible, TypeDropKind genre) = 0;
  virtual bool DeplacerParmiFreres(Cardinal numero, int32_t sens) = 0;
  virtual void EtatFleches(Cardinal numero, bool& bas, bool& haut) = 0;
  virtual bool AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud) = 0;
  virtual void CocherNoeud(Cardinal numero, bool coche, TypeCheckContext contexte) = 0;
  virtual bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) = 0;
  virtual bool EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud) = 0;
  virtual TypeTreeNode GetRacine() = 0;
  virtual void SetRacine(const TypeTreeNode& noeud) = 0;
};

class TInterfaceTreeTabAffList;

// Clears the node and gives it that caption and object: enabled, one line
// high, no custom order, no group, droppable beside others, no lists.
void Initialiser(TypeTreeNode& noeud, const QString& caption, TObject* data = nullptr);

class TTableAffTreeList : public TXiTableAffListe<TypeTreeNode> {
 public:
  // The parts of a refresh.
  static constexpr int32_t kRafraichirOrdre = 1;
  static constexpr int32_t kRafraichirVisibilite = 2;
  static constexpr int32_t kRafraichirCoches = 4;
  static constexpr int32_t kRafraichirTout = kRafraichirOrdre | kRafraichirVisibilite | kRafraichirCoches;

  TTableAffTreeList();
  ~TTableAffTreeList() override;

  // The table's interface; IInterfaceurListe through it. The table answers
  // a request for ITreeTabAffList with it.
  ITreeTabAffList* InterfaceArbre() const;

  // A node initialised with that caption and object (Initialiser).
  static TypeTreeNode DefaultTreeNode(const QString& caption, TObject* data = nullptr);

  // Adds the node first (piPremierFils) or last (piDernierFils) among the
  // parent's children (0: the root); 0 when the parent does not exist, and
  // for piAvant or piApres, which have no reference here. Under a parent
  // with ccDisableCascade the node is enabled as the parent's check state
  // allows.
  Cardinal AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud);
  // The same, the node moved into the table.
  Cardinal AjouterNoeud(Cardinal pere, TypePositionInsertion mode, TypeTreeNode&& noeud);
  // Adds the node beside the reference (before, after, first or last of
  // its parent's children); 0 when the reference does not exist. Under a
  // parent with an unchecked box the node starts disabled.
  Cardinal AjouterNoeudRelatif(Cardinal reference, TypePositionInsertion mode, const TypeTreeNode& noeud);
  // A copy of the node; false for 0 or a missing node.
  bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const;
  // Rewrites a node as given (its place in the tree included).
  bool EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud);
  const TypeTreeNode& GetRacine() const { return FRacine; }
  void SetRacine(const TypeTreeNode& noeud) { FRacine = noeud; }
  // The parent; 0 for the root, a top-level node or a missing node.
  Cardinal NumeroPereNoeud(Cardinal numero) const;
  std::vector<Cardinal> NumerosNoeuds() const { return NumerosArticles(); }
  int32_t NombreFils(Cardinal numero) const;
  // The position among the parent's children; -1 at the top level or for
  // a missing node.
  int32_t IndexDansPere(Cardinal numero) const;
  // 1 for the root or a missing node, 2 for a child of the root.
  int32_t Profondeur(Cardinal numero) const;
  Cardinal PremierFils(Cardinal numero) const;
  Cardinal DernierFils(Cardinal numero) const;
  // The first and last nodes in the tree's order (depth first) at the last
  // refresh of the order, shown or not; 0 when empty.
  Cardinal PremierNoeud() const;
  Cardinal DernierNoeud() const;
  Cardinal FrereSuivant(Cardinal numero) const;
  Cardinal FrerePrecedent(Cardinal numero) const;
  int32_t NombreNoeuds() const { return NombreArticles(); }
  // Deletes the nodes with their descendants, when FSurSuppressionNoeuds
  // (if set) accepts; an unfolded parent left without children folds
  // unless FSurPerteDernierFils refuses. The Data of each deleted node is
  // freed.
  void SupprimerNoeuds(const std::vector<Cardinal>& numeros);
  // Frees every node's Data and removes every node.
  void Vider() override;
  // Unfolds the node (and, recursively, every descendant that unfolded).
  void DeployerNoeud(Cardinal numero, bool recursif);
  // Unfolds the ancestors of a hidden node, from its parent upwards,
  // stopping at the first that refuses.
  void DeployerAscendants(Cardinal numero);
  // Enabling also clears LockEnableCheck.
  void ActiverNoeud(Cardinal numero, bool valeur);
  // The order of siblings by their CustomSortIndex.
  void CustomSortNode(Cardinal numero, bool rafraichir);
  // Moves a node beside the target or into its children (the target then
  // unfolds, when it may). Within the same parent the node takes the
  // target's position, whichever side was asked. False for a missing node,
  // or a target inside the moved node's own subtree.
  bool DeplacerNoeud(Cardinal numero, Cardinal cible, TypeDropKind genre);
  // Moves the node one place up (-1) or down (1) among its siblings; the
  // order is refreshed even when it cannot move.
  bool DeplacerParmiFreres(Cardinal numero, int32_t sens);
  // Down: not the last child; up: not the first.
  void EtatFleches(Cardinal numero, bool& bas, bool& haut) const;
  // False for a node with nothing to show under it; otherwise what the
  // unfolding (or, for an unfolded node, folding) handler answers.
  bool AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud);

  // Checks or unchecks a node with a box that is not locked, then keeps
  // the rules: the enabling cascade (ccDisableCascade), one radio checked
  // among siblings, one checked node per GroupIndex of check boxes and
  // toggles, children following a user's check (ccCheckedLink) and
  // ancestors following their children (parent with ccCheckedLink). Each
  // change is told to FSurCocheNoeud with the context of the outer call.
  void CocherNoeud(Cardinal numero, bool coche, TypeCheckContext contexte);

  // Batches: the refreshes asked in between are skipped, one full refresh
  // follows.
  bool DebutMiseAJour();
  bool FinMiseAJour();
  bool EnMiseAJour() const { return FEnMiseAJour; }
  // The parts asked (kRafraichir…): ranks and levels, visibility, check
  // rules re-applied to every node; then FSurRafraichissement.
  void Rafraichir(int32_t parties);
  int32_t NiveauMaximum() const { return FNiveauMax; }
  // The most LeftImageIndex entries of a node, at the last refresh of the order.
  int32_t NombreImagesGaucheMax() const { return FNombreImagesGaucheMax; }
  // The root's last child, its last child and so on down, while the node
  // has children; at the last refresh.
  const TypeListe<Cardinal>& DerniersDescendants() const { return FDerniersDescendants; }

  // Asked before a folded node unfolds: may refuse; may add the children
  // of a node that has HasChildren and none loaded yet.
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, bool& accepter)> FSurDeploiementNoeud;
  // Asked before an unfolded node folds.
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, bool& accepter)> FSurReploiementNoeud;
  // Told after each change of a check state.
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, TypeCheckContext contexte)> FSurCocheNoeud;
  // Asked before an unfolded node left without children is folded.
  std::function<void(Cardinal numero, const TypeTreeNode& noeud, bool& accepter)> FSurPerteDernierFils;
  // Asked before nodes (with all their descendants) are deleted.
  std::function<void(const std::vector<Cardinal>& numeros, bool& accepter)> FSurSuppressionNoeuds;
  // Called at the end of every refresh.
  std::function<void()> FSurRafraichissement;
  // Whether a node's line may be selected (every line without it).
  std::function<bool(Cardinal numero, const TypeTreeNode& noeud)> FSurNoeudSelectionnable;

  // --- Display table ---
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  // The children as they stand; [0] for a node with HasChildren and none loaded.
  std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie) override;
  Cardinal GetNumeroPere(Cardinal numero) override { return NumeroPereNoeud(numero); }
  // Some node has children and every node with children is unfolded; from
  // the line count outside a batch, by reading every node inside one.
  bool ToutEstDeploye() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeTreeNode LireNoeud(Cardinal numero) const;
  bool Existe(Cardinal numero) const { return numero == 0 || ArticleExiste(numero); }
  // Writes the parent's list (the root's for 0).
  void EcrireParent(Cardinal numero, const TypeTreeNode& noeud);
  // Stores a new node in the parent's list at that index (-1: last).
  Cardinal Inserer(Cardinal pere, int32_t indice, TypeTreeNode noeud);
  bool EstDansSousArbre(Cardinal numero, Cardinal racine) const;
  // An unfolded node without children folds unless FSurPerteDernierFils
  // refuses; the caller writes it.
  void SignalerPerteDernierFils(Cardinal numero, TypeTreeNode& noeud);
  // The Data of every node, in number order.
  std::vector<TObject*> DonneesNoeuds() const;
  // Frees the Data objects read from nodes before they went.
  static void LibererDonnees(std::vector<TObject*>& donnees);
  void AppliquerCocheRecursive(Cardinal numero, bool coche, TypeCheckContext contexte);
  // Stores the check state, tells it and cascades the enabling.
  void AppliquerCoche(Cardinal numero, bool coche);
  void CascaderActivation(Cardinal numero, bool coche);
  // The check rules re-applied to every node, depth first.
  void AppliquerContraintesCoches();

  bool FEnMiseAJour = false;
  TIndexComparaison_* FIndexTous = nullptr;
  TIndexComparaison_* FIndexVisibles = nullptr;
  TypeTreeNode FRacine;
  TypeListe<Cardinal> FDerniersDescendants;
  int32_t FNombreImagesGaucheMax = 0;
  int32_t FNiveauMax = 1;
  IPtr<ITreeTabAffList> FInterfaceArbre;
  TInterfaceTreeTabAffList* FAdaptateur = nullptr;
  // The context of the outer CocherNoeud while it runs.
  TypeCheckContext FContexteCoche = TypeCheckContext::ccUserAction;
  int32_t FProfondeurCoche = 0;
};

}  // namespace orvane
