// The tree list: a list panel over a tree display table (TTableAffTreeList)
// that it creates and owns; one line per visible node, painted by the
// tree's single column (TInfoColonneTreeList: box, glyphs, caption, counts,
// connector lines). Nodes are numbered by the table; 0 is the root, never
// shown. The list adds an API by node number, node events, the keyboard
// and mouse rules (check on click, rename on a second click or F2, create,
// delete, move up and down), the drag and drop of nodes, and keeps the
// selection by node while a batch of changes runs.
//
//   auto* arbre = new TOvTreeviewListe(page);
//   const Cardinal dossier = arbre->AjouterNoeud(0, TTableAffTreeList::DefaultTreeNode(u"Dossier"_qs));
//   arbre->OnNodeChange = [](TOvTreeviewListe*, Cardinal n, const TypeTreeNode& noeud) { ... };
//   arbre->SelectionnerNoeud(dossier);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/containers/ensemble.h"
#include "tables/table_affichage_arbre.h"
#include "ui/lists/panneau/info_colonne_arbre.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/panneau/skin_liste.h"

#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class TOvTreeviewListe;

// Initialiser (noeud, '', data), the caption then a new HTML document of
// that source, the node's own (the tables below know no document class).
void InitialiserHtml(TypeTreeNode& noeud, const QString& html, TObject* data = nullptr);

// A node as a line shows it: its number and record, its position among its
// siblings and its line less one.
struct TypeNodeInfo {
  Cardinal Numero = 0;
  TypeTreeNode Node{};
  int32_t Index = -1;
  int32_t AbsoluteIndex = -1;
};

// What a tree registers in the drag object of a node drag, so that any drop
// target can read the dragged node.
class ITreeviewDragInfo : public virtual IInterface {
 public:
  OV_INTERFACE(ITreeviewDragInfo, IInterface, "{2AC37A69-7FE1-49B1-8805-8DAEC3683FE4}")
  virtual TypeNodeInfo GetOriginNodeInfo() = 0;
};

class TTreeViewDragInfo : public TObjetInterfacable, public ITreeviewDragInfo {
 public:
  explicit TTreeViewDragInfo(const TypeNodeInfo& origine) : TObjetInterfacable(true), FOriginNodeInfo(origine) {}
  TypeNodeInfo GetOriginNodeInfo() override { return FOriginNodeInfo; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TypeNodeInfo FOriginNodeInfo;
};

class TOrvaneListeArbre;

class TOvTreeviewListe : public TOvCustomSkinListe {
 public:
  using TProcNodeEvent = std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud)>;
  using TProcCheckNodeEvent = std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud,
                                                 TypeCheckContext contexte)>;
  using TProcAcceptNodeEvent =
      std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud, bool& accepter)>;
  using TProcAcceptEditingEvent = std::function<void(TOvTreeviewListe* sender, Cardinal numero,
                                                     const TypeTreeNode& noeud, QString& texte, bool& accepter)>;
  using TProcNodeStringEvent =
      std::function<void(TOvTreeviewListe* sender, Cardinal numero, const TypeTreeNode& noeud, QString& texte)>;
  using TProcDeletingEvent =
      std::function<void(TOvTreeviewListe* sender, const std::vector<Cardinal>& numeros, bool& accepter)>;
  using TProcEtatFlecheEvent = std::function<void(TOvTreeviewListe* sender, const std::vector<Cardinal>& numeros,
                                                  bool& flecheBas, bool& flecheHaut)>;
  using TTVUpDownEvent = std::function<void(TOvTreeviewListe* sender, const TypeNodeInfo& origine,
                                            const TypeNodeInfo& destination, bool& accepter)>;
  using TTVDragCreateEvent =
      std::function<bool(TOvTreeviewListe* sender, const TypeNodeInfo& origine, TDragControlOrvane* drag)>;
  using TTVDragInfosEvent = std::function<void(TOvTreeviewListe* sender, TDragControlOrvane* drag, TDragState etat,
                                               const TypeNodeInfo& origine, const TypeNodeInfo& destination)>;
  using TTVDropInfosEvent =
      std::function<void(TOvTreeviewListe* sender, TDragControlOrvane* drag, TDropTargetInfo cible,
                         const TypeNodeInfo& origine, TypeNodeInfo& destination, TypeDropKind& genre, bool& accepter)>;

  explicit TOvTreeviewListe(QWidget* proprietaire = nullptr);
  ~TOvTreeviewListe() override;

  TTableAffTreeList* Table() const;
  ITreeTabAffList* InterfaceArbre() const;
  // The tree's grid (liste_arbre.h) and its painting state.
  TOrvaneListeArbre* ListeArbre() const;
  TDessinArbre& Dessin() const;

  // --- Nodes by number (0: the root)
  // The node as the parent's last child; 0 when the parent does not exist.
  Cardinal AjouterNoeud(Cardinal pere, const TypeTreeNode& noeud);
  // The same, the node moved into the tree.
  Cardinal AjouterNoeud(Cardinal pere, TypeTreeNode&& noeud);
  // position 2: first child, 3: last child.
  Cardinal AjouterFils(Cardinal pere, int32_t position, const TypeTreeNode& noeud);
  // Replaces what the node shows and keeps; its place in the tree, its
  // check state, AlignAsCheckType and GroupIndex are kept; a new Checked or
  // CheckType goes through CocherNoeud (ccConstraints). Nothing for the
  // root or a missing node.
  void ModifierNoeud(Cardinal numero, const TypeTreeNode& noeud);
  // Raises EExceptionArticleInexistant for a missing node.
  TypeTreeNode GetNoeud(Cardinal numero) const;
  bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const;
  Cardinal GetPere(Cardinal numero) const;
  int32_t NombreFils(Cardinal numero) const;
  Cardinal FrereSuivant(Cardinal numero) const;
  Cardinal FrerePrecedent(Cardinal numero) const;
  Cardinal PremierNoeud() const;
  int32_t NombreNoeuds() const;
  std::vector<Cardinal> NumerosNoeuds() const;
  // The children in order; [0] for a node with HasChildren and none loaded.
  std::vector<Cardinal> GetListeFils(Cardinal numero) const;
  int32_t NiveauMaximum() const;
  // The first node (in table order) holding that object; 0 when none.
  Cardinal ChercherNoeudParData(const TObject* data) const;
  // Whether ancetre is a strict ancestor of numero.
  bool EstDescendantDe(Cardinal numero, Cardinal ancetre) const;
  // The node of the line under a point of the grid; 0 over the title row
  // or outside lines.
  Cardinal NoeudAuPoint(int32_t x, int32_t y, TypeTreeNode& noeud) const;
  void DeployerNoeud(Cardinal numero, bool recursif);
  // Unfolds the ancestors, selects the node's line alone and scrolls to it.
  void AfficherNoeud(Cardinal numero);
  // As AfficherNoeud, then OnNodeChange when the node has a line.
  void SelectionnerNoeud(Cardinal numero);
  // Exactly the lines of these nodes (their ancestors unfolded).
  void SelectionnerNoeuds(const std::vector<Cardinal>& numeros);
  // In line order.
  std::vector<Cardinal> GetNoeudsSelectionnes() const;
  // The node of the last selected line; 0 when none.
  Cardinal NoeudSelectionne() const;
  void SupprimerNoeuds(const std::vector<Cardinal>& numeros);
  void Vider();
  // Toggles the check of an enabled node with a box (ccUserAction).
  void BasculerCocheNoeud(Cardinal numero);
  // The line count from the table (row heights by NombreLignes with VariableRowHeight).
  void ActualiserLignes();
  // The node of a line (1-based); false when the line shows none.
  bool GetInfoNoeud(int32_t ligne, TypeNodeInfo& info) const;
  // The 1-based line of a node (0 when not shown), and the node of a line.
  int32_t NumeroEnLigne(Cardinal numero) const;
  Cardinal LigneEnNumero(int32_t ligne) const;
  int32_t NombreLignes() const;

  // --- Creation, edition, deletion (buttons and keys)
  // A new node, its caption typed in place: first at the top level with no
  // selection, else first child of the first selected node; removed again
  // when the typing is left without validating it.
  void CreerNoeud();
  // Renames the first selected node in place; false without a selection.
  bool EditerNoeudSelectionne();
  void SupprimerSelection();

  // --- Overridden panel operations
  // Also opens the table's update bracket; the call that opened it saves
  // the selected nodes. Answers the table's answer.
  bool BloquerDisposition() override;
  // Closes the bracket and selects the saved nodes' lines again.
  void DebloquerDisposition() override;
  void MettreAJourBoutons() override;
  bool DemanderEtatBoutonsFleches(bool& basActif, bool& hautActif) override;
  void BoutonFlecheClick(intptr_t tag) override;
  void Deploiement(bool deployer, Cardinal numero) override;
  // A tree never shades its lines: the grid's eight backgrounds by draw
  // state become the plain one (white, black in the dark theme).
  void JeuxCouleursAppliques() override;
  void DoBeforeMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) override;
  void DoMouseUp(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) override;
  bool DoDragCreate(const TListCoord& origine, TDragControlOrvane* drag) override;
  void DoDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                   const TListCoord& destination) override;
  void DoDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                   const TListCoord& destination) override;
  // The drag feedback for a drag between two rows; y: the mouse in the grid.
  void EvaluerGlisser(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                      const TListCoord& destination, int32_t y);

  // --- Published properties
  bool ActiverCreation() const { return AvecBoutonPlus(); }
  void SetActiverCreation(bool valeur) { SetAvecBoutonPlus(valeur); }
  bool ActiverDragDrop() const { return VelmoOptions() & AvecDragDrop; }
  void SetActiverDragDrop(bool valeur) { SetOption(AvecDragDrop, valeur); }
  bool ActiverEdition() const { return VelmoOptions() & AvecModification; }
  void SetActiverEdition(bool valeur);
  bool ActiverMultiSelection() const { return VelmoOptions() & AvecMultiSelec; }
  void SetActiverMultiSelection(bool valeur) { SetOption(AvecMultiSelec, valeur); }
  bool ActiverSuppression() const { return VelmoOptions() & AvecSuppression; }
  void SetActiverSuppression(bool valeur);
  bool ShowChildCount() const { return Dessin().ShowChildCount; }
  void SetShowChildCount(bool valeur) { SetInterrupteur(&TDessinArbre::ShowChildCount, valeur); }
  bool ShowCheckCount() const { return Dessin().ShowCheckCount; }
  void SetShowCheckCount(bool valeur) { SetInterrupteur(&TDessinArbre::ShowCheckCount, valeur); }
  bool ShowLines() const { return Dessin().ShowLines; }
  void SetShowLines(bool valeur) { SetInterrupteur(&TDessinArbre::ShowLines, valeur); }
  // The title row showing the selected node's path.
  bool ShowNodePath() const;
  void SetShowNodePath(bool valeur);
  bool LockButtons() const { return Dessin().LockButtons; }
  void SetLockButtons(bool valeur) { SetInterrupteur(&TDessinArbre::LockButtons, valeur); }
  bool VariableRowHeight() const;
  void SetVariableRowHeight(bool valeur);
  bool VariableIconSpacing() const { return Dessin().VariableIconSpacing; }
  void SetVariableIconSpacing(bool valeur);
  // The grid invalidated unless the table is inside an update bracket.
  void Rafraichir();

  // --- Node events
  TProcNodeEvent OnNodeChange, OnNodeEdited, OnNodeExpanded, OnNodeCollapsed;
  TProcAcceptNodeEvent OnNodeChanging, OnNodeChecking, OnNodeExpanding, OnNodeCollapsing;
  TProcAcceptEditingEvent OnNodeEditing;
  TProcCheckNodeEvent OnNodeChecked;
  TProcDeletingEvent OnNodeDeleting;
  // The hint of a line is its node's caption, which the event may change;
  // setting it routes the panel's SurAccederHint to the tree (cleared with it).
  const TProcNodeStringEvent& OnNodeAccederHint() const;
  void SetOnNodeAccederHint(TProcNodeStringEvent evenement);
  // Whether a line's hint shows even when its text is not cut (answer
  // preset false); setting it routes the panel's SurForcerHint to the tree.
  const TProcAcceptNodeEvent& OnNodeForcerHint() const;
  void SetOnNodeForcerHint(TProcAcceptNodeEvent evenement);
  TProcEtatFlecheEvent OnNodeAcceptUpDown;
  TTVUpDownEvent OnNodeUpDown;
  TTVDragCreateEvent OnTVDragCreate;
  TTVDragInfosEvent OnTVDragInfos;
  TTVDropInfosEvent OnTVDropInfos;

  // The column's hooks: the line's selectability (OnNodeChanging; the
  // node read only when the event is set) and the in-place renaming of the
  // node of a row.
  bool NoeudSelectionnable(Cardinal numero, const TypeTreeNode& noeud);
  bool NoeudSelectionnable(Cardinal numero);
  // touche: tvRetour when the caption was validated, else tvAucune.
  void EditerLibelleNoeud(int32_t row, TypeToucheDeValidation& touche);

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void ConfigureTreeview();
  void SetOption(TVelmoOptions option, bool valeur);
  // A switch of the painting, then a repaint.
  void SetInterrupteur(bool TDessinArbre::*interrupteur, bool valeur);
  void SurToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers shift);
  void SurSelectionChangee();
  void AjusterLargeurColonne();
  TypeNodeInfo InfoDeRow(int32_t row) const;
  TypeNodeInfo InfoDeNoeud(Cardinal numero) const;
  // Exactly these lines selected (none for an empty list), the panel's
  // selection event held meanwhile.
  void SelectionnerLignes(const std::vector<int32_t>& lignes);

  // The table, the selection kept across a refresh, the options and the hint events.
  struct Prive;
  std::unique_ptr<Prive> d;
  // Read by the grid's calls back while the panel underneath is destroyed, after d.
  bool FDetruit = false;
};

}  // namespace orvane
