// The tree list: one line per visible node of a tree display table
// (TTableAffTreeList), each line its caption indented by its level with a
// fold sign. Nodes are numbered by the table; 0 is the root, never shown.
// The list adds an API by node number, node events, and the freezing of
// the display while a batch of changes runs (the selection is kept by node
// across it).
//
//   auto* arbre = new TOvTreeviewListe(page);
//   const Cardinal dossier = arbre->AjouterNoeud(0, TTableAffTreeList::DefaultTreeNode(u"Dossier"_qs));
//   arbre->OnNodeChange = [](TOvTreeviewListe*, Cardinal n, const TypeTreeNode& noeud) { ... };
//   arbre->SelectionnerNoeud(dossier);
//
// Main thread only.
#pragma once

#include "tables/table_affichage_arbre.h"
#include "ui/lists/skin_liste.h"

#include <functional>
#include <vector>

namespace orvane {

class TOvTreeviewListe : public TOvListeTableau {
 public:
  explicit TOvTreeviewListe(QWidget* parent = nullptr);
  ~TOvTreeviewListe() override;

  TTableAffTreeList* Table() const { return FTable; }

  // Adds the node as the last child of the parent (0: the root); 0 when
  // the parent does not exist.
  Cardinal AjouterNoeud(Cardinal pere, const TypeTreeNode& noeud);
  // position 2: first child, 3: last child.
  Cardinal AjouterFils(Cardinal pere, int32_t position, const TypeTreeNode& noeud);
  bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const { return FTable->TryGetNoeud(numero, noeud); }
  // Raises EExceptionArticleInexistant for a missing node.
  TypeTreeNode GetNoeud(Cardinal numero) const { return FTable->LireArticle(numero); }
  // Replaces what the node shows and keeps; its place in the tree is kept.
  void ModifierNoeud(Cardinal numero, const TypeTreeNode& noeud);
  std::vector<Cardinal> GetListeFils(Cardinal numero) { return FTable->GetListeFils(numero, true, false); }
  int32_t NombreFils(Cardinal numero) const { return FTable->NombreFils(numero); }
  Cardinal GetPere(Cardinal numero) const { return FTable->GetPere(numero); }
  int32_t NombreNoeuds() const { return FTable->NombreNoeuds(); }
  void SupprimerNoeuds(const std::vector<Cardinal>& numeros);
  void Vider();
  void DeployerNoeud(Cardinal numero, bool recursif);
  // Unfolds the ancestors, selects the node's line and scrolls to it.
  void AfficherNoeud(Cardinal numero);
  // As AfficherNoeud, then OnNodeChange.
  void SelectionnerNoeud(Cardinal numero);
  // The node of the last selected line; 0 when none.
  Cardinal NoeudSelectionne() const;
  std::vector<Cardinal> GetNoeudsSelectionnes() const;
  // The node of the line under a point of the viewport; 0 outside lines.
  Cardinal NoeudAuPoint(int x, int y, TypeTreeNode& noeud) const;
  // Takes the line count again from the table.
  void ActualiserLignes();

  // Freezes the display (and the table's refreshes); true when this call
  // froze it. Release refreshes once and selects the same nodes again.
  virtual bool BloquerDisposition();
  virtual bool DebloquerDisposition();

  int32_t DefaultRowHeight() const;
  void SetDefaultRowHeight(int32_t hauteur);

  // With it, Enter or a double click on a leaf edits the node's caption in
  // place (at most 255 characters).
  void SetActiverEdition(bool valeur);
  bool ActiverEdition() const { return VelmoOptions() & AvecModification; }
  // Edits the caption of the node of that line; true when it changed.
  bool EditerNoeud(int32_t ligne);

  std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud)> OnNodeChange;
  // Before an edit: may change the text offered or refuse.
  std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud, QString& texte,
                     bool& accepter)>
      OnNodeEditing;
  std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud)> OnNodeEdited;
  // Asked before a node unfolds; may refuse or load its children.
  std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud, bool& accepter)>
      OnNodeExpanding;
  // A right click: the node under the point (0: none); handled stops the
  // list's own pop-up menu.
  std::function<void(TOvTreeviewListe* sender, const QPoint& position, Cardinal numero, bool& gere)>
      OnContextPopup;

 protected:
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  TTableAffTreeList* FTable;
  std::vector<Cardinal> FSelectionSauvee;
  bool FBloque = false;
};

}  // namespace orvane
