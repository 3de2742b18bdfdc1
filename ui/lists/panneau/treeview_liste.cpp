/*
 * Shows a tree of numbered nodes as the lines of a one-column list and lets the user select,
 * check, rename, create, delete and move them. The table FTable holds the nodes and calls back for
 * refreshes and permissions, the list shows the visible ones, and TDessinArbre paints them. Mouse,
 * key and button hooks turn a grid row into a line, then into a node number, act on the table and
 * report through the OnNode and OnTV events. Node numbers survive a change of the tree while line
 * numbers do not, so structural changes run between BloquerDisposition and DebloquerDisposition,
 * which carry the selection across by number.
 */
#include "ui/lists/panneau/treeview_liste.h"

#include "foundation/base/textes_ressources.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/document_html.h"
#include "ui/lists/panneau/liste_arbre.h"

#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace orvane {

OV_TEXTE_RESSOURCE(SActionImpossible, "Cette action n'est pas possible");

namespace {

// Function key codes are consecutive, so F2 is the one after VK_F1.
constexpr TypeToucheVirtuelle kToucheF2 = VK_F1 + 1;
// A caption typed in place is at most this long.
constexpr int32_t kLongueurLibelleMax = 255;

}  // namespace

// The caption is left empty because the text comes from the HTML document. Copies of the node
// share that one document through the shared pointer.
void InitialiserHtml(TypeTreeNode& noeud, const QString& html, TObject* data) {
  Initialiser(noeud, QString(), data);
  auto document = std::make_shared<THtmlDocument>();
  document->SetHTMLString(html);
  noeud.HtmlDocument = std::move(document);
}

// --- TTreeViewDragInfo

bool TTreeViewDragInfo::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITreeviewDragInfo>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// --- TOrvaneListeArbre

TOrvaneListeArbre::TOrvaneListeArbre(TOvTreeviewListe* arbre, IRelaisPanneauListe* relais)
    : TOrvaneListe(arbre, relais), FArbre(arbre) {}

// Must run before the column is created, which takes the address of this drawing. The paint
// callback holds a raw pointer to it, valid only as long as FDessin keeps the same object.
void TOrvaneListeArbre::CreerDessin(TTableAffTreeList* table) {
  FDessin = std::make_unique<TDessinArbre>(this, table);
  FDessin->Arbre = FArbre;
  SetSurDessin([dessin = FDessin.get()](int32_t etape, bool& parDefaut) { dessin->DoPaint(etape, parDefaut); });
}

void TOrvaneListeArbre::mouseDoubleClickEvent(QMouseEvent* evenement) {
  // Raised just for the duration of the base handler, so that a press treated inside it does not
  // count in DoBeforeMouseDown as a click that may open the editor.
  FDoubleClic = true;
  TOrvaneListe::mouseDoubleClickEvent(evenement);
  FDoubleClic = false;
}

// The cast is valid because the factory given to the base constructor creates nothing but a
// TOrvaneListeArbre.
TOrvaneListeArbre* TOvTreeviewListe::ListeArbre() const { return static_cast<TOrvaneListeArbre*>(Liste()); }
TDessinArbre& TOvTreeviewListe::Dessin() const { return *ListeArbre()->Dessin(); }

// --- Construction

struct TOvTreeviewListe::Prive {
  // Created in ConfigureTreeview and released with Free in the destructor, not by the destruction
  // of this structure.
  TTableAffTreeList* FTable = nullptr;
  // Node numbers, not lines; filled when an update opens and emptied once the selection is
  // restored or replaced.
  TypeEnsemble<Cardinal> FSelectionSauvee;
  bool FShowNodePath = false;
  bool FVariableRowHeight = false;
  // Set by a left press on the node already selected; the release then opens the caption editor.
  bool FClicSurSelection = false;
  // True while the code itself changes the selection, which keeps SurSelectionChangee from raising
  // OnNodeChange.
  bool FSelectionInterne = false;
  TProcNodeStringEvent FOnNodeAccederHint;
  TProcAcceptNodeEvent FOnNodeForcerHint;
};

TOvTreeviewListe::TOvTreeviewListe(QWidget* proprietaire)
    : TOvCustomSkinListe(proprietaire,
                         [](TOvCustomSkinListe* panneau, IRelaisPanneauListe* relais) {
                           // The base is built before d exists, so the factory only passes the
                           // pointer on. Whatever needs the table or the drawing waits for
                           // ConfigureTreeview, called from the constructor's body.
                           return new TOrvaneListeArbre(static_cast<TOvTreeviewListe*>(panneau), relais);
                         }),
      d(std::make_unique<Prive>()) {
  ConfigureTreeview();
}

TOvTreeviewListe::~TOvTreeviewListe() {
  // Set first: ActualiserLignes, MettreAJourBoutons and the selection restore in
  // DebloquerDisposition give up once it is true, so late callbacks do not work on a tree being
  // torn down.
  FDetruit = true;
  SurSelection = nullptr;
  // The list lets go of the table's interface before the table itself is freed.
  SetInterfaceur(nullptr);
  d->FTable->Free();
  d->FTable = nullptr;
}

TTableAffTreeList* TOvTreeviewListe::Table() const { return d->FTable; }

ITreeTabAffList* TOvTreeviewListe::InterfaceArbre() const { return d->FTable->InterfaceArbre(); }

// Gives a copy: changing it does not touch the tree until it is passed to ModifierNoeud.
TypeTreeNode TOvTreeviewListe::GetNoeud(Cardinal numero) const { return d->FTable->LireArticle(numero); }

bool TOvTreeviewListe::TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const {
  return d->FTable->TryGetNoeud(numero, noeud);
}

Cardinal TOvTreeviewListe::GetPere(Cardinal numero) const { return d->FTable->NumeroPereNoeud(numero); }

int32_t TOvTreeviewListe::NombreFils(Cardinal numero) const { return d->FTable->NombreFils(numero); }

Cardinal TOvTreeviewListe::FrereSuivant(Cardinal numero) const { return d->FTable->FrereSuivant(numero); }

Cardinal TOvTreeviewListe::FrerePrecedent(Cardinal numero) const { return d->FTable->FrerePrecedent(numero); }

Cardinal TOvTreeviewListe::PremierNoeud() const { return d->FTable->PremierNoeud(); }

int32_t TOvTreeviewListe::NombreNoeuds() const { return d->FTable->NombreNoeuds(); }

std::vector<Cardinal> TOvTreeviewListe::NumerosNoeuds() const { return d->FTable->InterfaceArbre()->NumerosNoeuds(); }

std::vector<Cardinal> TOvTreeviewListe::GetListeFils(Cardinal numero) const {
  return d->FTable->GetListeFils(numero, true, false);
}

int32_t TOvTreeviewListe::NiveauMaximum() const { return d->FTable->NiveauMaximum(); }

// Lines count from 1. Callers take a result of 0 or less as a node that currently has no line, for
// instance under a folded parent.
int32_t TOvTreeviewListe::NumeroEnLigne(Cardinal numero) const { return d->FTable->NumeroEnLigne(numero); }

// The reverse of NumeroEnLigne; callers take 0 as no node on that line.
Cardinal TOvTreeviewListe::LigneEnNumero(int32_t ligne) const { return d->FTable->LigneEnNumero(ligne); }

int32_t TOvTreeviewListe::NombreLignes() const { return d->FTable->NombreLignes(); }

bool TOvTreeviewListe::ShowNodePath() const { return d->FShowNodePath; }

bool TOvTreeviewListe::VariableRowHeight() const { return d->FVariableRowHeight; }

const TOvTreeviewListe::TProcNodeStringEvent& TOvTreeviewListe::OnNodeAccederHint() const {
  return d->FOnNodeAccederHint;
}

const TOvTreeviewListe::TProcAcceptNodeEvent& TOvTreeviewListe::OnNodeForcerHint() const {
  return d->FOnNodeForcerHint;
}

void TOvTreeviewListe::ConfigureTreeview() {
  TOrvaneListe& g = *Liste();
  // The base version is named on purpose: there is no table yet, and without one the override
  // answers false, which would skip the release at the end of this method.
  const bool bloque = TOvCustomSkinListe::BloquerDisposition();
  g.SetOptions(0);
  SetFixedRows(0);
  SetFixedCols(0);
  g.SetVelmoOptions(0);
  const double ratio = g.RatioPolice();
  // The height follows the font ratio, rounded to the nearest pixel: a ratio of 1.25 gives 20, and
  // 1.1 gives 17.6, hence 18.
  SetDefaultRowHeight(ratio == 1.0 ? 16 : static_cast<int32_t>(std::lround(16 * ratio)));
  g.SetCouleurFond(CouleurFondContenu());
  SetScrollBars(ssVertical);

  d->FTable = Creer<TTableAffTreeList>();
  // The callbacks test the public events when they are called, not here, so the owner may set or
  // clear an event at any later moment.
  d->FTable->FSurDeploiementNoeud = [this](Cardinal numero, const TypeTreeNode& noeud, bool& accepter) {
    if (OnNodeExpanding) OnNodeExpanding(this, numero, noeud, accepter);
  };
  d->FTable->FSurReploiementNoeud = [this](Cardinal numero, const TypeTreeNode& noeud, bool& accepter) {
    if (OnNodeCollapsing) OnNodeCollapsing(this, numero, noeud, accepter);
  };
  // Copies the handler, so it must come after the assignment above. OnNodeCollapsing is therefore
  // also raised through this second hook.
  d->FTable->FSurPerteDernierFils = d->FTable->FSurReploiementNoeud;
  d->FTable->FSurCocheNoeud = [this](Cardinal numero, const TypeTreeNode& noeud, TypeCheckContext contexte) {
    if (OnNodeChecked) OnNodeChecked(this, numero, noeud, contexte);
  };
  d->FTable->FSurSuppressionNoeuds = [this](const std::vector<Cardinal>& numeros, bool& accepter) {
    // Without a handler the deletion is accepted.
    accepter = true;
    if (OnNodeDeleting) OnNodeDeleting(this, numeros, accepter);
  };
  d->FTable->FSurRafraichissement = [this] { ActualiserLignes(); };
  d->FTable->FSurNoeudSelectionnable = [this](Cardinal numero, const TypeTreeNode& noeud) {
    return NoeudSelectionnable(numero, noeud);
  };

  ListeArbre()->CreerDessin(d->FTable);
  // The column draws through Dessin(), which exists only since the previous call; release hands
  // the column over to the list.
  g.AjouterColonne(TInfoColonneTreeList::CreateColTreeList(&Dessin()).release());

  SurSuppression = [this](QObject*) { SupprimerSelection(); };
  SurSelection = [this](QObject*) { SurSelectionChangee(); };
  OnKeyDown = [this](QObject*, uint16_t& touche, Qt::KeyboardModifiers shift) { SurToucheEnfoncee(touche, shift); };
  OnBoutonPlusClick = [this](QObject*) { CreerNoeud(); };
  OnBoutonCrayonClick = [this](QObject*) { EditerNoeudSelectionne(); };

  // Done once the callbacks and the column are in place, since the list can query the table from
  // here on.
  SetInterfaceur(d->FTable->Interfaceur());
  ActualiserLignes();

  LibelleExtraction().SetVisible(false);
  LibelleSelection().SetVisible(false);
  SetAvecBoutonDeploiement(true);
  AjusterLargeurColonne();
  JeuxCouleursAppliques();
  if (bloque) TOvCustomSkinListe::DebloquerDisposition();
}

void TOvTreeviewListe::AjusterLargeurColonne() {
  // The single column fills the inside of the frame, never below zero. The test on ColCount covers
  // a resize that arrives before the column has been added.
  if (ColCount() > 0) Liste()->SetColWidths(0, std::max(width() - TOvCustomSkinListe::LargeurCadre(), 0));
}

void TOvTreeviewListe::resizeEvent(QResizeEvent* evenement) {
  TOvCustomSkinListe::resizeEvent(evenement);
  AjusterLargeurColonne();
}

// --- Nodes by number

Cardinal TOvTreeviewListe::AjouterNoeud(Cardinal pere, const TypeTreeNode& noeud) {
  // Any position other than 2 means last child in AjouterFils.
  return AjouterFils(pere, 3, noeud);
}

Cardinal TOvTreeviewListe::AjouterNoeud(Cardinal pere, TypeTreeNode&& noeud) {
  // Calls the table directly, because going through AjouterFils and its const reference would turn
  // the move into a copy.
  return d->FTable->AjouterNoeud(pere, piDernierFils, std::move(noeud));
}

Cardinal TOvTreeviewListe::AjouterFils(Cardinal pere, int32_t position, const TypeTreeNode& noeud) {
  // Only 2 inserts in front of the existing children; every other value appends after them.
  return d->FTable->AjouterNoeud(pere, position == 2 ? piPremierFils : piDernierFils, noeud);
}

void TOvTreeviewListe::ModifierNoeud(Cardinal numero, const TypeTreeNode& noeud) {
  TypeTreeNode stocke;
  // An unknown number is ignored. The stored node is read first and completed field by field, so
  // that its parent, its children and its checked state stay those of the table whatever the
  // caller's copy contains.
  if (numero == 0 || !d->FTable->TryGetNoeud(numero, stocke)) return;
  // Compared before CheckType is overwritten below, otherwise a change of check type would go
  // unnoticed.
  const bool cocher = stocke.Checked != noeud.Checked || stocke.CheckType != noeud.CheckType;
  stocke.IdString = noeud.IdString;
  stocke.ClassInfo = noeud.ClassInfo;
  stocke.ExtendedInfo = noeud.ExtendedInfo;
  stocke.Data = noeud.Data;
  stocke.Tag = noeud.Tag;
  stocke.NumeroData = noeud.NumeroData;
  stocke.Numeros = noeud.Numeros;
  stocke.Caption = noeud.Caption;
  stocke.Enabled = noeud.Enabled;
  stocke.CheckType = noeud.CheckType;
  stocke.CheckCtrls = noeud.CheckCtrls;
  stocke.LeftImageIndex = noeud.LeftImageIndex;
  stocke.LeftImageIndexExpanded = noeud.LeftImageIndexExpanded;
  stocke.RightImageIndex = noeud.RightImageIndex;
  stocke.CustomIdInteger = noeud.CustomIdInteger;
  stocke.CustomSortIndex = noeud.CustomSortIndex;
  stocke.NombreLignes = noeud.NombreLignes;
  stocke.HasChildren = noeud.HasChildren;
  stocke.ActionDrop = noeud.ActionDrop;
  stocke.IndexDropIn = noeud.IndexDropIn;
  stocke.LockEnableCheck = noeud.LockEnableCheck;
  stocke.FontColor = noeud.FontColor;
  stocke.FontStyles = noeud.FontStyles;
  stocke.HtmlDocument = noeud.HtmlDocument;
  d->FTable->EcrireNoeud(numero, stocke);
  // The checked state goes through CocherNoeud rather than a plain write, and after EcrireNoeud,
  // so that the table works from the new check type.
  if (cocher) d->FTable->CocherNoeud(numero, noeud.Checked, TypeCheckContext::ccConstraints);
  Rafraichir();
}

// Compares object addresses and returns the first match in the order of NumerosNoeuds, or 0. A
// null argument finds the first node without a data object.
Cardinal TOvTreeviewListe::ChercherNoeudParData(const TObject* data) const {
  TypeTreeNode noeud;
  for (const Cardinal n : NumerosNoeuds())
    if (d->FTable->TryGetNoeud(n, noeud) && noeud.Data.Objet == data) return n;
  return 0;
}

bool TOvTreeviewListe::EstDescendantDe(Cardinal numero, Cardinal ancetre) const {
  if (numero == 0 || !d->FTable->ArticleExiste(numero)) return false;
  // Climbs from parent to parent, so a node is not its own descendant. With 7 under 4 under 1,
  // asking for (7, 1) visits 4 then 1 and answers true, while (1, 7) reaches 0 and answers false.
  for (Cardinal n = d->FTable->NumeroPereNoeud(numero); n != 0; n = d->FTable->NumeroPereNoeud(n))
    if (n == ancetre) return true;
  // Number 0 stands for the root, of which every existing node is a descendant.
  return ancetre == 0;
}

Cardinal TOvTreeviewListe::NoeudAuPoint(int32_t x, int32_t y, TypeTreeNode& noeud) const {
  // Reset first, so that the caller does not keep an earlier node when the point is on a fixed row
  // or on no node.
  noeud = TypeTreeNode{};
  const TListCoord cellule = Liste()->MouseCoord(x, y);
  if (cellule.Y < Liste()->FixedRows()) return 0;
  const Cardinal numero = LigneEnNumero(Liste()->LigneDeRow(cellule.Y));
  if (numero == 0 || !d->FTable->TryGetNoeud(numero, noeud)) return 0;
  return numero;
}

void TOvTreeviewListe::DeployerNoeud(Cardinal numero, bool recursif) {
  // Unfolding shifts the lines below; the block keeps the selection on the same nodes.
  const bool bloque = BloquerDisposition();
  d->FTable->DeployerNoeud(numero, recursif);
  if (bloque) DebloquerDisposition();
}

void TOvTreeviewListe::SelectionnerLignes(const std::vector<int32_t>& lignes) {
  TOrvaneListe& g = *Liste();
  // The previous value is put back rather than false, so a nested call does not end the silence of
  // the outer one. OnNodeChange is not raised from here; callers that want it raise it themselves.
  const bool interne = std::exchange(d->FSelectionInterne, true);
  g.ViderSelection();
  g.SetLignesSelectionnees(lignes);
  d->FSelectionInterne = interne;
  MettreAJourBoutons();
}

void TOvTreeviewListe::AfficherNoeud(Cardinal numero) {
  // The ancestors are unfolded before the line is asked for, because a node under a folded parent
  // has none. If there is still no line, the selection ends up empty.
  d->FTable->DeployerAscendants(numero);
  const int32_t ligne = NumeroEnLigne(numero);
  SelectionnerLignes(ligne > 0 ? std::vector<int32_t>{ligne} : std::vector<int32_t>{});
  AfficherSelection();
  Invalidate();
}

void TOvTreeviewListe::SelectionnerNoeud(Cardinal numero) {
  AfficherNoeud(numero);
  // AfficherNoeud selects silently, so the event is raised here, and only if the node really has a
  // line.
  if (NumeroEnLigne(numero) > 0 && OnNodeChange) {
    TypeTreeNode noeud;
    d->FTable->TryGetNoeud(numero, noeud);
    OnNodeChange(this, numero, noeud);
  }
  Rafraichir();
}

void TOvTreeviewListe::SelectionnerNoeuds(const std::vector<Cardinal>& numeros) {
  const bool bloque = BloquerDisposition();
  for (const Cardinal n : numeros) d->FTable->DeployerAscendants(n);
  // The saved selection gives way to the nodes asked for.
  d->FSelectionSauvee.Clear();
  if (bloque) DebloquerDisposition();
  // Lines are looked up only after all the unfolding, since each unfolded parent can push the
  // following nodes down. Numbers without a line are dropped, and OnNodeChange is not raised.
  std::vector<int32_t> lignes;
  for (const Cardinal n : numeros)
    if (const int32_t l = NumeroEnLigne(n); l > 0) lignes.push_back(l);
  SelectionnerLignes(lignes);
  AfficherSelection();
  Rafraichir();
}

std::vector<Cardinal> TOvTreeviewListe::GetNoeudsSelectionnes() const {
  std::vector<Cardinal> noeuds;
  const TOrvaneListe& g = *Liste();
  // Entries of the selection count from 1. Lines without a node are left out, so the result may be
  // shorter than the selection.
  for (int32_t i = 1; i <= g.NombreLignesSelectionnees(); ++i)
    if (const Cardinal n = LigneEnNumero(g.GetLigneSelectionnee(i)); n != 0) noeuds.push_back(n);
  return noeuds;
}

Cardinal TOvTreeviewListe::NoeudSelectionne() const {
  const TOrvaneListe& g = *Liste();
  const int32_t nombre = g.NombreLignesSelectionnees();
  // Reads the last entry of the selection: with three selected lines, the third. CreerNoeud,
  // EditerNoeudSelectionne and the keys read the first entry instead, which matters only for a
  // multiple selection.
  return nombre > 0 ? LigneEnNumero(g.GetLigneSelectionnee(nombre)) : 0;
}

void TOvTreeviewListe::SupprimerNoeuds(const std::vector<Cardinal>& numeros) {
  const bool bloque = BloquerDisposition();
  // The table asks OnNodeDeleting through its callback, so the nodes may still be there
  // afterwards. Deleted ones drop out of the saved selection when the block ends.
  d->FTable->SupprimerNoeuds(numeros);
  if (bloque) DebloquerDisposition();
}

void TOvTreeviewListe::Vider() {
  d->FTable->Vider();
  ActualiserLignes();
}

void TOvTreeviewListe::BasculerCocheNoeud(Cardinal numero) {
  TypeTreeNode noeud;
  // Nodes without a check box and disabled nodes ignore the request.
  if (!d->FTable->TryGetNoeud(numero, noeud) || noeud.CheckType == TypeNodeCheck::ncNone || !noeud.Enabled) return;
  // The context marks a user's gesture, as opposed to ccConstraints, which ModifierNoeud passes.
  d->FTable->CocherNoeud(numero, !noeud.Checked, TypeCheckContext::ccUserAction);
  Rafraichir();
}

void TOvTreeviewListe::ActualiserLignes() {
  // May be called back by the table during destruction, when there is nothing left to show.
  if (!d->FTable || FDetruit) return;
  SetNombreLignes(d->FTable->NombreLignes());
  if (!d->FVariableRowHeight) return;
  // The base block is enough here: only row heights change, and the override would open a table
  // update and save and restore the selection for nothing.
  const bool bloque = TOvCustomSkinListe::BloquerDisposition();
  TOrvaneListe& g = *Liste();
  TypeTreeNode noeud;
  for (int32_t ligne = 1; ligne <= d->FTable->NombreLignes(); ++ligne)
    if (d->FTable->TryGetNoeud(LigneEnNumero(ligne), noeud))
      g.SetRowHeights(g.RowDeLigne(ligne), DefaultRowHeight() * noeud.NombreLignes);
  if (bloque) TOvCustomSkinListe::DebloquerDisposition();
}

TypeNodeInfo TOvTreeviewListe::InfoDeNoeud(Cardinal numero) const {
  TypeNodeInfo info;
  // An unknown number gives an empty info, recognised by its Numero of 0; InfoDeRow, DoDragCreate
  // and the drag methods rely on this.
  if (!d->FTable->TryGetNoeud(numero, info.Node)) return {};
  info.Numero = numero;
  // Parent number 0 is the root, which is read through GetRacine and not as an ordinary article.
  const TypeTreeNode pere =
      info.Node.NumeroPere == 0 ? d->FTable->GetRacine() : d->FTable->LireArticle(info.Node.NumeroPere);
  const auto it = std::find(pere.NumerosFils.begin(), pere.NumerosFils.end(), numero);
  // Rank among the siblings, from 0: with children {4, 9, 7}, node 9 has index 1. It is -1 if the
  // parent does not list the node.
  info.Index = it == pere.NumerosFils.end() ? -1 : static_cast<int32_t>(it - pere.NumerosFils.begin());
  info.AbsoluteIndex = NumeroEnLigne(numero) - 1;
  return info;
}

bool TOvTreeviewListe::GetInfoNoeud(int32_t ligne, TypeNodeInfo& info) const {
  info = InfoDeNoeud(LigneEnNumero(ligne));
  if (info.Numero == 0) return false;
  info.AbsoluteIndex = ligne - 1;
  return true;
}

TypeNodeInfo TOvTreeviewListe::InfoDeRow(int32_t row) const {
  TypeNodeInfo info;
  // Fixed rows and rows without a node give an empty info.
  if (row < Liste()->FixedRows() || !GetInfoNoeud(Liste()->LigneDeRow(row), info)) return {};
  return info;
}

// --- Creation, edition, deletion

void TOvTreeviewListe::CreerNoeud() {
  // The node is inserted before its caption is typed, since the editor needs a real cell. It
  // becomes the first child of the first selected node, or the first node of the tree when nothing
  // is selected, and is removed again if the typing is not confirmed.
  const TypeTreeNode noeud = TTableAffTreeList::DefaultTreeNode(QString());
  const int32_t ligne = Liste()->GetLigneSelectionnee(1);
  Cardinal numero = 0;
  if (ligne <= 0) {
    numero = AjouterFils(0, 2, noeud);
  } else {
    const Cardinal pere = LigneEnNumero(ligne);
    numero = AjouterFils(pere, 2, noeud);
    // The parent must be open, otherwise the new node would have no line to edit.
    d->FTable->DeployerNoeud(pere, false);
  }
  if (numero == 0) return;
  // The editor lets events run, during which the panel may be destroyed; no member may be touched
  // afterwards before this guard is tested.
  const QPointer<TOvTreeviewListe> garde(this);
  const int32_t row = Liste()->RowDeLigne(NumeroEnLigne(numero));
  const bool valide = Liste()->EditerCellule({0, row});
  if (!garde) return;
  if (valide) {
    SelectionnerLignes({ligne <= 0 ? 1 : ligne + 1});
  } else {
    SupprimerNoeuds({numero});
  }
}

bool TOvTreeviewListe::EditerNoeudSelectionne() {
  const int32_t ligne = Liste()->GetLigneSelectionnee(1);
  if (ligne <= 0) return false;
  const QPointer<TOvTreeviewListe> garde(this);
  const bool resultat = Liste()->EditerCellule({0, Liste()->RowDeLigne(ligne)});
  // The editor took the keyboard focus; it goes back to the list whether or not the caption was
  // changed, so that the keys keep working.
  if (garde) Liste()->setFocus(Qt::OtherFocusReason);
  return resultat;
}

void TOvTreeviewListe::EditerLibelleNoeud(int32_t row, TypeToucheDeValidation& touche) {
  // Stays at tvAucune on every early exit; only a caption actually stored reports tvRetour.
  touche = tvAucune;
  const Cardinal numero = LigneEnNumero(Liste()->LigneDeRow(row));
  TypeTreeNode noeud;
  if (!d->FTable->TryGetNoeud(numero, noeud) || !noeud.Enabled || noeud.LockEnableCheck) return;
  QString texte = noeud.Caption;
  bool accepter = true;
  // The handler may refuse the edition; the editor then starts from texte as it stands after the
  // call.
  if (OnNodeEditing) OnNodeEditing(this, numero, noeud, texte, accepter);
  if (!accepter) return;
  TypeToucheDeValidation finale = tvAucune;
  const QPointer<TOvTreeviewListe> garde(this);
  const bool valide = SaisirTexteDansListe(Liste(), 0, row, kLongueurLibelleMax, true, false, nullptr, finale, texte);
  // The node is read again because it may have changed or gone while the editor was open; writing
  // back the earlier copy would undo such changes.
  if (!garde || !valide || !d->FTable->TryGetNoeud(numero, noeud)) return;
  noeud.Caption = texte;
  d->FTable->EcrireNoeud(numero, noeud);
  Liste()->update();
  touche = tvRetour;
  if (OnNodeEdited) OnNodeEdited(this, numero, noeud);
}

void TOvTreeviewListe::SupprimerSelection() {
  SupprimerNoeuds(GetNoeudsSelectionnes());
  // NoeudSelectionne is evaluated after the deletion, so it cannot return a number that has just
  // gone. The selection is reduced to that single node, and OnNodeChange is raised if it has a
  // line.
  SelectionnerNoeud(NoeudSelectionne());
}

// --- Column hooks, keys, selection

bool TOvTreeviewListe::NoeudSelectionnable(Cardinal numero) {
  // Spares reading the node when nobody listens.
  if (!OnNodeChanging) return true;
  TypeTreeNode noeud;
  d->FTable->TryGetNoeud(numero, noeud);
  return NoeudSelectionnable(numero, noeud);
}

bool TOvTreeviewListe::NoeudSelectionnable(Cardinal numero, const TypeTreeNode& noeud) {
  if (!OnNodeChanging) return true;
  bool accepter = true;
  OnNodeChanging(this, numero, noeud, accepter);
  return accepter;
}

void TOvTreeviewListe::SurToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers /*shift*/) {
  if (touche == VK_SPACE) {
    // The space bar acts on the first selected line and does not depend on the creation and
    // edition permissions, unlike the two other keys.
    BasculerCocheNoeud(LigneEnNumero(Liste()->GetLigneSelectionnee(1)));
  } else if (touche == VK_ADD && ActiverCreation()) {
    CreerNoeud();
  } else if (touche == kToucheF2 && ActiverEdition()) {
    EditerNoeudSelectionne();
  }
}

void TOvTreeviewListe::SurSelectionChangee() {
  if (!OnNodeChange || d->FSelectionInterne) return;
  TypeTreeNode noeud;
  const Cardinal numero = LigneEnNumero(Liste()->GetLigneSelectionnee(1));
  // An empty selection is reported too, as number 0 with an empty node.
  if (numero == 0 || !d->FTable->TryGetNoeud(numero, noeud)) {
    OnNodeChange(this, 0, TypeTreeNode{});
    return;
  }
  OnNodeChange(this, numero, noeud);
}

// --- Overridden panel operations

bool TOvTreeviewListe::BloquerDisposition() {
  TOvCustomSkinListe::BloquerDisposition();
  if (!d->FTable) return false;
  const bool ouvert = d->FTable->DebutMiseAJour();
  // Saved only by the call that opens the table update, so a nested call cannot replace the
  // selection with one taken halfway through the changes.
  if (ouvert) {
    d->FSelectionSauvee.Clear();
    for (const Cardinal n : GetNoeudsSelectionnes()) d->FSelectionSauvee.Add(n);
  }
  return ouvert;
}

void TOvTreeviewListe::DebloquerDisposition() {
  // Without a usable table there is no selection to restore, but the base block still has to be
  // released.
  if (FDetruit || !d->FTable) {
    TOvCustomSkinListe::DebloquerDisposition();
    return;
  }
  if (d->FTable->FinMiseAJour() && !d->FSelectionSauvee.IsEmpty()) {
    std::vector<int32_t> lignes;
    for (int32_t i = 0; i < d->FSelectionSauvee.Count(); ++i)
      if (const int32_t l = NumeroEnLigne(d->FSelectionSauvee.GetValue(i)); l > 0) lignes.push_back(l);
    d->FSelectionSauvee.Clear();
    // The set is walked in its own order, which need not be that of the lines.
    std::sort(lignes.begin(), lignes.end());
    SelectionnerLignes(lignes);
  }
  // Released last, so that the selection is back in place before the layout resumes.
  TOvCustomSkinListe::DebloquerDisposition();
}

void TOvTreeviewListe::MettreAJourBoutons() {
  TOvCustomSkinListe::MettreAJourBoutons();
  // The base can ask for the buttons before the table exists or during destruction.
  if (!d->FTable || FDetruit || !AscenseurV()) return;
  const int32_t premiere = Liste()->GetLigneSelectionnee(1);
  const bool selection = premiere > 0;
  const bool lignes = d->FTable->NombreLignes() > 0;
  if (AvecBoutonPoubelle()) {
    bool actif = selection;
    // The owner is asked about the first selected line only, even when several are selected.
    if (actif && SurRequeteSuppression) actif = SurRequeteSuppression(this, {0, Liste()->RowDeLigne(premiere)});
    GetBouton(bPoubelle)->setEnabled(actif);
  }
  if (AvecBoutonDeploiement()) GetBouton(bDeploiement)->setEnabled(lignes);
  if (AvecBoutonExportCSV()) GetBouton(bExport)->setEnabled(lignes);
  if (AvecBoutonCrayon()) GetBouton(bCrayon)->setEnabled(selection);
}

bool TOvTreeviewListe::DemanderEtatBoutonsFleches(bool& basActif, bool& hautActif) {
  basActif = false;
  hautActif = false;
  if (!d->FTable) return true;
  // When set, the event decides alone, whatever the number of selected nodes. Otherwise the table
  // answers for a single selected node, and both arrows stay disabled for none or several.
  if (OnNodeAcceptUpDown) {
    OnNodeAcceptUpDown(this, GetNoeudsSelectionnes(), basActif, hautActif);
  } else if (Liste()->NombreLignesSelectionnees() == 1) {
    d->FTable->EtatFleches(NoeudSelectionne(), basActif, hautActif);
  }
  return true;
}

void TOvTreeviewListe::BoutonFlecheClick(intptr_t tag) {
  if (Liste()->NombreLignesSelectionnees() == 1) {
    const Cardinal numero = NoeudSelectionne();
    const int32_t sens = tag > 0 ? 1 : -1;
    // A positive tag moves down, towards the next sibling, any other up; the node keeps its
    // parent.
    const Cardinal voisin = sens > 0 ? d->FTable->FrereSuivant(numero) : d->FTable->FrerePrecedent(numero);
    bool accepter = true;
    // Asked only if there is a sibling to change places with. At the end of the list accepter
    // stays true and the table's answer decides.
    if (OnNodeUpDown && voisin != 0) OnNodeUpDown(this, InfoDeNoeud(numero), InfoDeNoeud(voisin), accepter);
    // The line is looked up after the move, so the selection follows the node to its new place.
    if (accepter && d->FTable->DeplacerParmiFreres(numero, sens)) SelectionnerLignes({NumeroEnLigne(numero)});
  }
  TOvCustomSkinListe::BoutonFlecheClick(tag);
}

void TOvTreeviewListe::Deploiement(bool deployer, Cardinal numero) {
  TOvCustomSkinListe::Deploiement(deployer, numero);
  const TProcNodeEvent& evenement = deployer ? OnNodeExpanded : OnNodeCollapsed;
  if (!evenement) return;
  TypeTreeNode noeud;
  // A number that matches no node is still reported, with an empty node.
  if (!d->FTable->TryGetNoeud(numero, noeud)) noeud = TypeTreeNode{};
  evenement(this, numero, noeud);
}

void TOvTreeviewListe::JeuxCouleursAppliques() {
  TCouleursEtat fonds;
  // Every state gets the same background, so a state does not show through its background colour.
  fonds.fill(EstModeSombre() ? clBlack : clWhite);
  Liste()->SetCouleursEtats(fonds);
}

// --- Mouse

void TOvTreeviewListe::DoBeforeMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  TOvCustomSkinListe::DoBeforeMouseDown(bouton, shift, x, y);
  d->FClicSurSelection = false;
  if (bouton != Qt::LeftButton || ListeArbre()->DoubleClicEnCours()) return;
  TypeTreeNode noeud;
  const Cardinal numero = NoeudAuPoint(x, y, noeud);
  // Compared with the selection as it stands before the press changes it: a first click only
  // selects, and a second one on the same node opens the editor on release.
  d->FClicSurSelection = numero != 0 && numero == NoeudSelectionne();
}

void TOvTreeviewListe::DoMouseUp(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  TOvCustomSkinListe::DoMouseUp(bouton, shift, x, y);
  if (bouton != Qt::LeftButton) return;
  TypeTreeNode noeud;
  const Cardinal numero = NoeudAuPoint(x, y, noeud);
  if (numero == 0) return;
  TypeInfoCumul cumul;
  d->FTable->GetInfosCumul(numero, cumul);
  // The check box starts after the indentation and is as wide as a row is high. With an
  // indentation of 32 and a height of 16, x from 32 to 48 is the box, and anything further right
  // is the caption.
  const int32_t x0 = Liste()->LargeurIndentationCumul(cumul);
  const int32_t r = DefaultRowHeight();
  const bool avecCase = noeud.CheckType != TypeNodeCheck::ncNone;
  if (avecCase && x >= x0 && x <= x0 + r) {
    bool accepter = true;
    if (OnNodeChecking) OnNodeChecking(this, numero, noeud, accepter);
    if (accepter) BasculerCocheNoeud(numero);
    // Leaves even when the handler refused, so that a click on the box does not open the editor.
    return;
  }
  // Clicks left of the caption, in the indentation, do not edit.
  if (d->FClicSurSelection && x >= x0 + (avecCase ? r : 0)) {
    d->FClicSurSelection = false;
    Liste()->EditerCellule(Liste()->MouseCoord(x, y));
  }
}

// --- Drag and drop

bool TOvTreeviewListe::DoDragCreate(const TListCoord& origine, TDragControlOrvane* drag) {
  const TypeNodeInfo info = InfoDeRow(origine.Y);
  if (info.Numero == 0 || !drag) return false;
  IPtr<ITreeviewDragInfo> infoGlisser(Creer<TTreeViewDragInfo>(info));
  // The source node travels with the drag as an extension, so whoever receives the drag can ask
  // for it by its interface identifier.
  drag->DicoExtensions().AjouterExtension(ITreeviewDragInfo::IID, infoGlisser);
  drag->Title = info.Node.Caption;
  // Without a handler, any line that holds a node can be dragged.
  return OnTVDragCreate ? OnTVDragCreate(this, info, drag) : true;
}

void TOvTreeviewListe::EvaluerGlisser(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                                      const TListCoord& destination, int32_t y) {
  const TypeNodeInfo o = InfoDeRow(origine.Y);
  // This local d, the target node, hides the member d for the rest of the method; the table is not
  // reachable by that name here.
  const TypeNodeInfo d = InfoDeRow(destination.Y);
  const auto refuser = [drag] {
    drag->SetLookDragAction(dlaChangerPosition);
    drag->SetAcceptDrag(false);
    drag->Hint = SActionImpossible.Charger();
  };
  const auto positionner = [&] {
    drag->SetLookDragAction(dlaChangerPosition);
    // The mark shows where the node will land: after the target when moving down, before it when
    // moving up, as DoDropInfos then decides.
    drag->OverlayLine = origine.Y < destination.Y ? TDragControlOrvane::dlpBottom : TDragControlOrvane::dlpTop;
  };
  const auto dedans = [&] {
    // Dropping a node into the parent it already has is refused.
    drag->SetAcceptDrag(d.Numero != o.Node.NumeroPere);
    if (!drag->AcceptDrag()) {
      refuser();
      return;
    }
    drag->SetLookDragAction(dlaInsererDedans);
    drag->OverlayLine = TDragControlOrvane::dlpInside;
  };
  drag->SetAcceptDrag(destination.Y != origine.Y);
  drag->Hint.clear();
  // A node cannot go under one of its own descendants, which would cut the branch off from the
  // root.
  if (drag->AcceptDrag() && EstDescendantDe(d.Numero, o.Numero)) {
    refuser();
  } else {
    const bool versDedans = d.Node.ActionDrop.Contient(TypeActionDropElement::adDropIn);
    const bool aCote = d.Node.ActionDrop.Contient(TypeActionDropElement::adMovePos);
    if (versDedans && aCote) {
      // The answer depends on the height of the pointer within the row, so it must be worked out
      // again even while the pointer stays on the same cell.
      Liste()->SetReevaluerDrag(true);
      drag->OverlayRect = Liste()->CellRect(destination.X, destination.Y, true);
      const int32_t milieu = drag->OverlayRect.top() + drag->OverlayRect.height() / 2;
      const bool descend = destination.Y > origine.Y;
      // The half of the target farther from the source means beside it, the nearer half means
      // inside. For a row from 160 with height 16, the middle is 168: coming from above, y = 172
      // places the node after it and y = 164 inside it.
      if ((descend && y > milieu) || (!descend && y < milieu)) {
        positionner();
      } else {
        dedans();
      }
    } else if (versDedans) {
      dedans();
    } else if (aCote) {
      positionner();
    } else {
      refuser();
    }
  }
  // Called last, so the owner sees the decision already taken and can change it on the drag.
  if (OnTVDragInfos) OnTVDragInfos(this, drag, etat, o, d);
}

void TOvTreeviewListe::DoDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                                   const TListCoord& destination) {
  TOvCustomSkinListe::DoDragInfos(drag, etat, origine, destination);
  if (!drag) return;
  // The origin row refers to this list only if the drag started here; for another control it would
  // designate an unrelated node.
  const TypeNodeInfo o = drag->Control() == Liste() ? InfoDeRow(origine.Y) : TypeNodeInfo{};
  const TypeNodeInfo d = InfoDeRow(destination.Y);
  if (o.Numero != 0 && d.Numero != 0) {
    const int32_t y = Liste()->mapFromGlobal(drag->DragPos()).y();
    EvaluerGlisser(drag, etat, origine, destination, y);
    return;
  }
  // A drag from this list without a valid source or target is left as the base set it.
  if (drag->Control() == Liste()) return;
  if (d.Node.ActionDrop.Contient(TypeActionDropElement::adDropIn) &&
      d.Node.ActionDrop.Contient(TypeActionDropElement::adMovePos))
    Liste()->SetReevaluerDrag(true);
  // For a drag from elsewhere nothing is decided here; the owner answers, with an empty source
  // node.
  if (OnTVDragInfos) OnTVDragInfos(this, drag, etat, TypeNodeInfo{}, d);
}

void TOvTreeviewListe::DoDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                                   const TListCoord& destination) {
  TOvCustomSkinListe::DoDropInfos(drag, cible, origine, destination);
  if (cible == dtiReceiveDrop) {
    // A drop from another control: told with empty node infos and answers; they are not used.
    TypeNodeInfo vide;
    TypeDropKind genre{};
    bool accepter = false;
    if (OnTVDropInfos) OnTVDropInfos(this, drag, cible, TypeNodeInfo{}, vide, genre, accepter);
    return;
  }
  if (cible != dtiExchangePos) return;
  const TypeNodeInfo o = InfoDeRow(origine.Y);
  TypeNodeInfo dest = InfoDeRow(destination.Y);
  if (destination.Y < 0 || destination.Y == origine.Y || o.Numero == 0 || dest.Numero == 0) return;
  // Inside if the drag last showed that look, which EvaluerGlisser sets; otherwise the direction
  // decides. From row 3 to row 6 gives dkBottom, from row 6 to row 3 gives dkUp.
  TypeDropKind genre = drag && drag->LookDragAction() == dlaInsererDedans ? TypeDropKind::dkInside
                       : destination.Y >= origine.Y                       ? TypeDropKind::dkBottom
                                                                          : TypeDropKind::dkUp;
  bool accepter = true;
  if (OnTVDropInfos) OnTVDropInfos(this, drag, cible, o, dest, genre, accepter);
  // The table receives dest and genre as they stand after the handler, and may itself refuse the
  // move.
  if (accepter && d->FTable->DeplacerNoeud(o.Numero, dest.Numero, genre)) {
    SelectionnerLignes({NumeroEnLigne(o.Numero)});
    Rafraichir();
  }
}

// --- Properties

void TOvTreeviewListe::SetOnNodeAccederHint(TProcNodeStringEvent evenement) {
  d->FOnNodeAccederHint = std::move(evenement);
  // An empty event also removes the panel's hook, so the list behaves as if no hint had been
  // provided.
  if (!d->FOnNodeAccederHint) {
    SurAccederHint = nullptr;
    return;
  }
  SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString&, int32_t&) {
    const Cardinal numero = LigneEnNumero(ligne);
    TypeTreeNode noeud;
    if (!d->FOnNodeAccederHint || !d->FTable->TryGetNoeud(numero, noeud)) return QString();
    // The hint starts as the caption, which is what shows if the handler leaves the text alone.
    QString texte = noeud.Caption;
    d->FOnNodeAccederHint(this, numero, noeud, texte);
    return texte;
  };
}

void TOvTreeviewListe::SetOnNodeForcerHint(TProcAcceptNodeEvent evenement) {
  d->FOnNodeForcerHint = std::move(evenement);
  if (!d->FOnNodeForcerHint) {
    SurForcerHint = nullptr;
    return;
  }
  SurForcerHint = [this](QObject*, int32_t ligne, const QString&) {
    const Cardinal numero = LigneEnNumero(ligne);
    TypeTreeNode noeud;
    // A hint is not forced unless the handler asks for it.
    bool accepter = false;
    if (d->FOnNodeForcerHint && d->FTable->TryGetNoeud(numero, noeud))
      d->FOnNodeForcerHint(this, numero, noeud, accepter);
    return accepter;
  };
}

void TOvTreeviewListe::SetOption(TVelmoOptions option, bool valeur) {
  // Sets or clears this one bit and leaves the other options as they are.
  SetVelmoOptions(valeur ? (VelmoOptions() | option) : (VelmoOptions() & ~option));
}

void TOvTreeviewListe::SetActiverEdition(bool valeur) {
  // The button and the option change together; SetActiverSuppression follows the same rule for the
  // bin.
  SetAvecBoutonCrayon(valeur);
  SetOption(AvecModification, valeur);
}

void TOvTreeviewListe::SetActiverSuppression(bool valeur) {
  SetAvecBoutonPoubelle(valeur);
  SetOption(AvecSuppression, valeur);
}

void TOvTreeviewListe::Rafraichir() {
  // While a table update is open, repainting would show a half-changed tree, so the request is
  // dropped.
  if (!d->FTable->EnMiseAJour()) Liste()->update();
}

void TOvTreeviewListe::SetInterrupteur(bool TDessinArbre::*interrupteur, bool valeur) {
  // The pointer to member lets one method serve all the boolean switches of the drawing.
  Dessin().*interrupteur = valeur;
  Rafraichir();
}

void TOvTreeviewListe::SetShowNodePath(bool valeur) {
  d->FShowNodePath = valeur;
  TOrvaneListe& g = *Liste();
  if (valeur) {
    // A row must exist before it can be made fixed, even when the tree is empty.
    g.SetRowCount(std::max(g.RowCount(), 1));
    SetFixedRows(1);
    g.SetRowHeights(0, DefaultRowHeight());
  } else {
    // In the opposite order: the row stops being fixed, then one row is removed, so 6 rows become
    // 5. ActualiserLignes then sets the number of lines from the table.
    SetFixedRows(0);
    g.SetRowCount(std::max(g.RowCount() - 1, 0));
  }
  ActualiserLignes();
}

void TOvTreeviewListe::SetVariableRowHeight(bool valeur) {
  d->FVariableRowHeight = valeur;
  // The heights must be reset here, because ActualiserLignes leaves them untouched once the option
  // is off. The loop starts after the fixed rows.
  if (!valeur) {
    const bool bloque = TOvCustomSkinListe::BloquerDisposition();
    TOrvaneListe& g = *Liste();
    for (int32_t row = g.FixedRows(); row < g.RowCount(); ++row) g.SetRowHeights(row, DefaultRowHeight());
    if (bloque) TOvCustomSkinListe::DebloquerDisposition();
  }
  ActualiserLignes();
}

void TOvTreeviewListe::SetVariableIconSpacing(bool valeur) {
  Dessin().VariableIconSpacing = valeur;
  ActualiserLignes();
  Rafraichir();
}

}  // namespace orvane
