/*
 * Shows the nodes of a tree table, which the list creates and frees, as lines of one column.
 * Methods that take a node number pass it to the table, then either take the lines again or just
 * repaint. NumeroEnLigne and LigneEnNumero translate between nodes and lines. Batches run between
 * BloquerDisposition and DebloquerDisposition, which keep the selection as node numbers because
 * lines shift. FBloque is set while the list moves the selection itself, so that OnNodeChange
 * stays quiet.
 */
#include "ui/lists/treeview_liste.h"

#include <QContextMenuEvent>
#include <QHeaderView>

namespace orvane {

namespace {

// The single column of a tree: every line is a group row of the table.
class TInfoColonneTreeList : public TOvColonneTableau {
 public:
  explicit TInfoColonneTreeList(TOvTreeviewListe* arbre)
      : TOvColonneTableau(arbre, u"0"_qs, {}, 200), FArbre(arbre) {}
  // The result is dropped here, so a refused or cancelled edit ends without notice.
  void ActionEdition(int32_t ligne) override { FArbre->EditerNoeud(ligne); }

 private:
  TOvTreeviewListe* FArbre;
};

}  // namespace

TOvTreeviewListe::TOvTreeviewListe(QWidget* parent) : TOvListeTableau(parent), FTable(Creer<TTableAffTreeList>()) {
  SetFixedRows(0);
  SetDefaultRowHeight(16);
  setShowGrid(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // OnNodeExpanding is looked up at each call, so a handler can be set or replaced after
  // construction.
  FTable->SurDeploiementNoeud = [this](Cardinal numero, const TypeTreeNode& noeud, bool& accepter) {
    if (OnNodeExpanding) OnNodeExpanding(this, numero, noeud, accepter);
  };
  new TInfoColonneTreeList(this);
  SetInterfaceur(FTable->Interfaceur());
  SurSelection = [this] {
    // With nothing selected the handler is still called, with number 0.
    if (!OnNodeChange || FBloque) return;
    const Cardinal numero = NoeudSelectionne();
    TypeTreeNode noeud{};
    FTable->TryGetNoeud(numero, noeud);
    OnNodeChange(this, numero, noeud);
  };
}

TOvTreeviewListe::~TOvTreeviewListe() {
  // The hook goes first, so a selection change during the detaching cannot call a handler. The
  // interface comes from the table and must be detached before the table is freed.
  SurSelection = nullptr;
  SetInterfaceur(nullptr);
  FTable->Free();
}

Cardinal TOvTreeviewListe::AjouterNoeud(Cardinal pere, const TypeTreeNode& noeud) { return AjouterFils(pere, 3, noeud); }

Cardinal TOvTreeviewListe::AjouterFils(Cardinal pere, int32_t position, const TypeTreeNode& noeud) {
  // Any position other than 2 appends the node after its siblings.
  const Cardinal numero = FTable->AjouterNoeud(pere, position == 2 ? piPremierFils : piDernierFils, noeud);
  // During a batch the lines are left alone; DebloquerDisposition takes them again once at the
  // end.
  if (!FTable->EnMiseAJour()) ActualiserLignes();
  return numero;
}

void TOvTreeviewListe::ModifierNoeud(Cardinal numero, const TypeTreeNode& noeud) {
  TypeTreeNode stocke{};
  if (!FTable->TryGetNoeud(numero, stocke)) return;
  TypeTreeNode nouveau = noeud;
  // These fields tie the node to the tree. They come from the stored node, so a caller can pass a
  // freshly built one without losing its parent, children or fold state.
  nouveau.ChampTri = stocke.ChampTri;
  nouveau.Visible = stocke.Visible;
  nouveau.NumeroPere = stocke.NumeroPere;
  nouveau.EstDeploye = stocke.EstDeploye;
  nouveau.Level = stocke.Level;
  nouveau.NumerosFils = stocke.NumerosFils;
  FTable->EcrireNoeud(numero, nouveau);
  // Visibility and fold state are unchanged, so the line count is too, and a repaint is enough.
  viewport()->update();
}

void TOvTreeviewListe::SupprimerNoeuds(const std::vector<Cardinal>& numeros) {
  // Only the call that froze the display releases it, so this can run inside a caller's batch
  // without ending it.
  const bool bloque = BloquerDisposition();
  FTable->SupprimerNoeuds(numeros);
  if (bloque) DebloquerDisposition();
}

void TOvTreeviewListe::Vider() {
  FTable->Vider();
  ActualiserLignes();
}

void TOvTreeviewListe::DeployerNoeud(Cardinal numero, bool recursif) {
  const bool bloque = BloquerDisposition();
  FTable->DeployerNoeud(numero, recursif);
  if (bloque) DebloquerDisposition();
}

void TOvTreeviewListe::AfficherNoeud(Cardinal numero) {
  FTable->RendreNoeudVisible(numero);
  // Unfolding the ancestors adds lines, so they are taken again before the node's line is looked
  // up.
  ActualiserLignes();
  const int32_t ligne = NumeroEnLigne(numero);
  // The former value is put back rather than false, so that a surrounding batch stays quiet.
  const bool bloque = std::exchange(FBloque, true);
  SelectionnerLigne(ligne);
  FBloque = bloque;
  if (ligne >= 0) scrollTo(model()->index(ligne + DecalageCreation(), 0));
  viewport()->update();
}

void TOvTreeviewListe::SelectionnerNoeud(Cardinal numero) {
  AfficherNoeud(numero);
  // AfficherNoeud kept the event quiet, so it is raised here by hand, even during a batch. A node
  // without a line raises nothing.
  if (NumeroEnLigne(numero) < 0 || !OnNodeChange) return;
  TypeTreeNode noeud{};
  FTable->TryGetNoeud(numero, noeud);
  OnNodeChange(this, numero, noeud);
}

Cardinal TOvTreeviewListe::NoeudSelectionne() const {
  const std::vector<int32_t> lignes = LignesSelectionnees();
  return lignes.empty() ? 0 : LigneEnNumero(lignes.back());
}

std::vector<Cardinal> TOvTreeviewListe::GetNoeudsSelectionnes() const {
  std::vector<Cardinal> noeuds;
  for (const int32_t l : LignesSelectionnees()) noeuds.push_back(LigneEnNumero(l));
  return noeuds;
}

Cardinal TOvTreeviewListe::NoeudAuPoint(int x, int y, TypeTreeNode& noeud) const {
  // Reset first, so that a point outside the lines does not leave the caller with an earlier node.
  noeud = TypeTreeNode{};
  const QModelIndex index = indexAt(QPoint(x, y));
  if (!index.isValid()) return 0;
  const Cardinal numero = LigneEnNumero(index.row() - DecalageCreation());
  FTable->TryGetNoeud(numero, noeud);
  return numero;
}

void TOvTreeviewListe::SetActiverEdition(bool valeur) {
  SetVelmoOptions(valeur ? (VelmoOptions() | AvecModification) : (VelmoOptions() & ~TVelmoOptions{AvecModification}));
}

bool TOvTreeviewListe::EditerNoeud(int32_t ligne) {
  const Cardinal numero = LigneEnNumero(ligne);
  TypeTreeNode noeud{};
  if (!ActiverEdition() || !FTable->TryGetNoeud(numero, noeud) || !noeud.Enabled) return false;
  QString texte = noeud.Caption;
  bool accepter = true;
  if (OnNodeEditing) OnNodeEditing(this, numero, noeud, texte, accepter);
  TypeToucheDeValidation touche = tvAucune;
  if (!accepter || !SaisirTexteDansListe(this, 0, ligne, 255, true, false, nullptr, touche, texte)) return false;
  // The node is read again because the handler or the input may have changed or removed it. Only
  // the caption is then replaced, and a node that is gone ends the edit.
  if (!FTable->TryGetNoeud(numero, noeud)) return false;
  noeud.Caption = texte;
  FTable->EcrireNoeud(numero, noeud);
  viewport()->update();
  if (OnNodeEdited) OnNodeEdited(this, numero, noeud);
  return true;
}

void TOvTreeviewListe::ActualiserLignes() { ActualiserDepuisTable(); }

bool TOvTreeviewListe::BloquerDisposition() {
  if (!FTable->DebutMiseAJour()) return false;
  FSelectionSauvee = GetNoeudsSelectionnes();
  FBloque = true;
  setUpdatesEnabled(false);
  return true;
}

bool TOvTreeviewListe::DebloquerDisposition() {
  if (!FTable->FinMiseAJour()) return false;
  setUpdatesEnabled(true);
  // The lines must be current before the saved nodes are turned back into lines. Nodes without a
  // line are dropped: if 5 and 8 were selected and 8 was deleted, only 5 is selected again.
  // FBloque falls last, so this raises no OnNodeChange.
  ActualiserLignes();
  std::vector<int32_t> lignes;
  for (const Cardinal n : FSelectionSauvee)
    if (const int32_t l = NumeroEnLigne(n); l >= 0) lignes.push_back(l);
  SelectionnerLignes(lignes);
  FSelectionSauvee.clear();
  FBloque = false;
  return true;
}

int32_t TOvTreeviewListe::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void TOvTreeviewListe::SetDefaultRowHeight(int32_t hauteur) {
  // The header's minimum is lowered when needed but never raised: with a minimum of 24, a height
  // of 16 brings it to 16, while a height of 40 leaves it at 24.
  verticalHeader()->setMinimumSectionSize(std::min(hauteur, verticalHeader()->minimumSectionSize()));
  verticalHeader()->setDefaultSectionSize(hauteur);
}

void TOvTreeviewListe::contextMenuEvent(QContextMenuEvent* evenement) {
  if (OnContextPopup) {
    TypeTreeNode noeud;
    const Cardinal numero = NoeudAuPoint(evenement->pos().x(), evenement->pos().y(), noeud);
    bool gere = false;
    OnContextPopup(this, evenement->pos(), numero, gere);
    if (gere) return;
  }
  TOvListeTableau::contextMenuEvent(evenement);
}

}  // namespace orvane
