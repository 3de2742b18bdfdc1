/*
 * Keeps a tree of nodes in a flat table of numbered articles, where 0 stands for a root record
 * held outside the table. A node stores its parent's number and the ordered list of its children's
 * numbers, and edits must change both sides. Most edits change these links, then call Rafraichir,
 * which walks the tree to derive ranks, levels and visibility; the two indexes order the nodes by
 * these ranks. DebutMiseAJour puts that walk off until FinMiseAJour. Check box rules run apart
 * from this, through CocherNoeud, and an adapter object offers the whole as an interface.
 */
#include "tables/table_affichage_arbre.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace orvane {

namespace {

// Edits the record passed in, which the callers hold as a copy: they must write it back with
// EcrireParent. A number absent from the list changes nothing.
void RetirerFils(TypeTreeNode& pere, Cardinal fils) {
  auto& liste = pere.NumerosFils;
  liste.erase(std::remove(liste.begin(), liste.end(), fils), liste.end());
}

}  // namespace

// The table's ITreeTabAffList: the tree operations go to the table, the
// list's to the table's interfacer. Outlives the table when a caller keeps
// it: it then answers as an empty table.
class TInterfaceTreeTabAffList : public TObjetInterfacable, public ITreeTabAffList {
 public:
  // FListe is a reference of its own to the interfacer, so the list calls do not pass through
  // FTable and keep a target after OublierTable.
  explicit TInterfaceTreeTabAffList(TTableAffTreeList* table)
      : TObjetInterfacable(true), FTable(table), FListe(table->Interfaceur()) {}
  // Called by the table's destructor. From then on the tree calls test FTable and give a neutral
  // answer, such as 0, -1, false or an empty list.
  void OublierTable() { FTable = nullptr; }

  // IInterfaceurListe
  TypeSensTris GetSensTris() override { return FListe->GetSensTris(); }
  void SetSensTris(TypeSensTris sens) override { FListe->SetSensTris(sens); }
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override { return FListe->GetInfosCumul(numero, infos); }
  bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override {
    return FListe->Deployer(numero, deployer, changerSelection, numeros);
  }
  bool DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                       std::vector<Cardinal>& numerosSelection) override {
    return FListe->DeployerNumeros(numeros, deployer, changerSelection, numerosSelection);
  }
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override {
    return FListe->ToutDeployer(deployer, changerSelection, numeros);
  }
  bool ToutEstDeploye() override { return FListe->ToutEstDeploye(); }
  std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie) override {
    return FListe->GetListeFils(pere, filsDirects, trie);
  }
  Cardinal GetNumeroPere(Cardinal numero) override { return FListe->GetNumeroPere(numero); }
  bool ArticleExiste(Cardinal numero) override { return FListe->ArticleExiste(numero); }
  TIndexComparaison_* GetIndexTri() override { return FListe->GetIndexTri(); }
  void SetIndexTri(TIndexComparaison_* index) override { FListe->SetIndexTri(index); }
  bool GetEstArbre() override { return FListe->GetEstArbre(); }
  void SetEstArbre(bool valeur) override { FListe->SetEstArbre(valeur); }
  TSurModificationXi GetSurModification() override { return FListe->GetSurModification(); }
  void SetSurModification(TSurModificationXi surModification) override {
    FListe->SetSurModification(std::move(surModification));
  }
  TSurDestructionXi GetSurDestruction() override { return FListe->GetSurDestruction(); }
  void SetSurDestruction(TSurDestructionXi surDestruction) override {
    FListe->SetSurDestruction(std::move(surDestruction));
  }
  TSurChangementColonnes GetSurChangementColonnes() override { return FListe->GetSurChangementColonnes(); }
  void SetSurChangementColonnes(TSurChangementColonnes surChangement) override {
    FListe->SetSurChangementColonnes(std::move(surChangement));
  }
  IPtr<IInterface> GetDrawControlManager() override { return FListe->GetDrawControlManager(); }
  void SetDrawControlManager(IInterface* gestionnaire) override { FListe->SetDrawControlManager(gestionnaire); }

  // ITreeTabAffList
  Cardinal AjouterNoeud(Cardinal pere, TypePositionInsertion position, const TypeTreeNode& noeud) override {
    return FTable ? FTable->AjouterNoeud(pere, position, noeud) : 0;
  }
  Cardinal AjouterNoeudRelatif(Cardinal reference, TypePositionInsertion position, const TypeTreeNode& noeud) override {
    return FTable ? FTable->AjouterNoeudRelatif(reference, position, noeud) : 0;
  }
  Cardinal LigneEnNumero(int32_t ligne) override { return FTable ? FTable->LigneEnNumero(ligne) : 0; }
  int32_t NumeroEnLigne(Cardinal numero) override { return FTable ? FTable->NumeroEnLigne(numero) : 0; }
  void CustomSortNode(Cardinal numero, bool rafraichir) override {
    if (FTable) FTable->CustomSortNode(numero, rafraichir);
  }
  int32_t IndexDansPere(Cardinal numero) override { return FTable ? FTable->IndexDansPere(numero) : -1; }
  int32_t NombreFils(Cardinal numero) override { return FTable ? FTable->NombreFils(numero) : 0; }
  // 1 is also what the table answers for the root or an unknown number.
  int32_t Profondeur(Cardinal numero) override { return FTable ? FTable->Profondeur(numero) : 1; }
  Cardinal PremierFils(Cardinal numero) override { return FTable ? FTable->PremierFils(numero) : 0; }
  Cardinal DernierFils(Cardinal numero) override { return FTable ? FTable->DernierFils(numero) : 0; }
  Cardinal DernierNoeud() override { return FTable ? FTable->DernierNoeud() : 0; }
  Cardinal PremierNoeud() override { return FTable ? FTable->PremierNoeud() : 0; }
  Cardinal FrereSuivant(Cardinal numero) override { return FTable ? FTable->FrereSuivant(numero) : 0; }
  Cardinal FrerePrecedent(Cardinal numero) override { return FTable ? FTable->FrerePrecedent(numero) : 0; }
  int32_t NombreNoeuds() override { return FTable ? FTable->NombreNoeuds() : 0; }
  int32_t NombreLignes() override { return FTable ? FTable->NombreLignes() : 0; }
  bool EnMiseAJour() override { return FTable && FTable->EnMiseAJour(); }
  std::vector<Cardinal> NumerosNoeuds() override { return FTable ? FTable->NumerosNoeuds() : std::vector<Cardinal>{}; }
  Cardinal NumeroPereNoeud(Cardinal numero) override { return FTable ? FTable->NumeroPereNoeud(numero) : 0; }
  void DeployerNoeud(Cardinal numero, bool recursif) override {
    if (FTable) FTable->DeployerNoeud(numero, recursif);
  }
  void DeployerAscendants(Cardinal numero) override {
    if (FTable) FTable->DeployerAscendants(numero);
  }
  void ActiverNoeud(Cardinal numero, bool valeur) override {
    if (FTable) FTable->ActiverNoeud(numero, valeur);
  }
  void SupprimerNoeuds(const std::vector<Cardinal>& numeros) override {
    if (FTable) FTable->SupprimerNoeuds(numeros);
  }
  bool DebutMiseAJour() override { return FTable && FTable->DebutMiseAJour(); }
  bool FinMiseAJour() override { return FTable && FTable->FinMiseAJour(); }
  void Vider() override {
    if (FTable) FTable->Vider();
  }
  bool DeplacerNoeud(Cardinal numero, Cardinal cible, TypeDropKind genre) override {
    return FTable && FTable->DeplacerNoeud(numero, cible, genre);
  }
  bool DeplacerParmiFreres(Cardinal numero, int32_t sens) override {
    return FTable && FTable->DeplacerParmiFreres(numero, sens);
  }
  void EtatFleches(Cardinal numero, bool& bas, bool& haut) override {
    // Cleared first, so that both outputs have a value even without a table.
    bas = haut = false;
    if (FTable) FTable->EtatFleches(numero, bas, haut);
  }
  bool AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud) override {
    return FTable && FTable->AutoriserDeploiement(numero, noeud);
  }
  void CocherNoeud(Cardinal numero, bool coche, TypeCheckContext contexte) override {
    if (FTable) FTable->CocherNoeud(numero, coche, contexte);
  }
  bool TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) override {
    return FTable && FTable->TryGetNoeud(numero, noeud);
  }
  bool EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud) override {
    return FTable && FTable->EcrireNoeud(numero, noeud);
  }
  TypeTreeNode GetRacine() override { return FTable ? FTable->GetRacine() : TypeTreeNode{}; }
  void SetRacine(const TypeTreeNode& noeud) override {
    if (FTable) FTable->SetRacine(noeud);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITreeTabAffList, IInterfaceurListe>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned; null once the table is gone.
  TTableAffTreeList* FTable;
  IPtr<IInterfaceurListe> FListe;
};

TTableAffTreeList::TTableAffTreeList() {
  // Both indexes sort on ChampTri, the rank that Rafraichir writes. The second takes in just the
  // nodes whose Visible is true, so a position in it is a line of the list, while a position in
  // the first counts hidden nodes too.
  FIndexTous = TIndexComparaison_::CreateSurChamps(this, {u"ChampTri"_qs}, false);
  FIndexVisibles = TIndexComparaison_::CreateSurChamps(this, {u"ChampTri"_qs}, false, u"Visible"_qs);
  SetIndexTri(FIndexVisibles);
  Interfaceur()->SetEstArbre(true);
  FRacine = DefaultTreeNode(QString());
  // Visible and unfolded, in agreement with Rafraichir, which starts the root's children as
  // visible.
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
  FAdaptateur = Creer<TInterfaceTreeTabAffList>(this);
  // FInterfaceArbre holds the counted reference; FAdaptateur is kept beside it to reach
  // OublierTable, which is not part of the interface.
  FInterfaceArbre = FAdaptateur;
}

TTableAffTreeList::~TTableAffTreeList() {
  // The data pointers are gathered while the articles can still be read. The adapter forgets the
  // table before its reference is dropped, because a caller may hold another reference and go on
  // using it.
  std::vector<TObject*> donnees = DonneesNoeuds();
  LibererDonnees(donnees);
  FAdaptateur->OublierTable();
  FInterfaceArbre = nullptr;
}

ITreeTabAffList* TTableAffTreeList::InterfaceArbre() const { return FInterfaceArbre.get(); }

bool TTableAffTreeList::GetInterface(const TGUID& iid, void** objet) {
  // The tree interface is answered by the adapter, a separate object; other identifiers, or a call
  // made while there is no adapter, go to the base class.
  if (iid == ITreeTabAffList::IID && FInterfaceArbre) return FInterfaceArbre->QueryInterface(iid, objet) == S_OK;
  return TXiTableAffListe<TypeTreeNode>::GetInterface(iid, objet);
}

void Initialiser(TypeTreeNode& noeud, const QString& caption, TObject* data) {
  noeud = TypeTreeNode{};
  noeud.Caption = caption;
  noeud.Data = data;
  noeud.Enabled = true;
  noeud.NombreLignes = 1;
  // CustomSortNode sorts in ascending order, so nodes left at -1 come before those numbered from
  // 0.
  noeud.CustomSortIndex = -1;
  // Below 0 means no group. The rule that keeps one box of a group checked starts at index 0, so 0
  // is a real group.
  noeud.GroupIndex = -1;
  noeud.ActionDrop = {TypeActionDropElement::adMovePos};
}

TypeTreeNode TTableAffTreeList::DefaultTreeNode(const QString& caption, TObject* data) {
  TypeTreeNode noeud;
  Initialiser(noeud, caption, data);
  return noeud;
}

// Returns a copy, so a change to it has no effect until it is written back. 0 gives the root and
// an unknown number an empty record, without an error: callers that must tell these apart test the
// number first.
TypeTreeNode TTableAffTreeList::LireNoeud(Cardinal numero) const {
  if (numero == 0) return FRacine;
  TypeTreeNode noeud{};
  TryLireArticle(numero, noeud);
  return noeud;
}

// The root is not an article, so 0 is refused here although LireNoeud accepts it.
bool TTableAffTreeList::TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const {
  return numero != 0 && TryLireArticle(numero, noeud);
}

bool TTableAffTreeList::EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud) {
  return numero != 0 && EcrireArticle(numero, noeud);
}

// Writes back a parent whose child list was edited. For the root just that list is taken: other
// changes made to the copy, such as its unfolded flag, are dropped.
void TTableAffTreeList::EcrireParent(Cardinal numero, const TypeTreeNode& noeud) {
  if (numero == 0)
    FRacine.NumerosFils = noeud.NumerosFils;
  else
    EcrireArticle(numero, noeud);
}

// indice is a 0-based place in the parent's list; a negative one, or one beyond the end, appends.
// With three children, 1 inserts before the second, while 3 and -1 both add at the end. Level,
// parent, children and visibility of the given node are overwritten, so a copied node does not
// bring its children along. Returns 0 when the article could not be added.
Cardinal TTableAffTreeList::Inserer(Cardinal pere, int32_t indice, TypeTreeNode noeud) {
  // The parent's level is read in place; the root's list changes in place,
  // a parent node's list alone is swapped in (its other fields not copied).
  const TypeTreeNode* parent = pere != 0 ? ArticleEnPlace(pere) : nullptr;
  noeud.Level = parent ? parent->Level + 1 : 1;
  noeud.NumeroPere = pere;
  noeud.NumerosFils.clear();
  // Under a parent the node starts hidden, and Rafraichir shows it if the parent is visible and
  // unfolded. During a batch it therefore stays hidden until FinMiseAJour.
  noeud.Visible = pere == 0;
  const Cardinal numero = AjouterArticleDeplace(&noeud);
  if (numero == 0) return 0;
  const auto inserer = [&](TypeListeNumerosNoeuds& fils) {
    if (indice < 0 || indice > static_cast<int32_t>(fils.size()))
      fils.push_back(numero);
    else
      fils.insert(fils.begin() + indice, numero);
  };
  // The parent is looked up again instead of using the earlier pointer, which the addition of an
  // article could have left stale.
  if (pere == 0) {
    inserer(FRacine.NumerosFils);
  } else if ((parent = ArticleEnPlace(pere))) {
    TypeListeNumerosNoeuds fils;
    fils.reserve(parent->NumerosFils.size() + 1);
    fils.assign(parent->NumerosFils.begin(), parent->NumerosFils.end());
    inserer(fils);
    EchangerChampArticle(pere, static_cast<int32_t>(offsetof(TypeTreeNode, NumerosFils)), fils);
  }
  Rafraichir(kRafraichirTout);
  return numero;
}

Cardinal TTableAffTreeList::AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud) {
  return AjouterNoeud(pere, mode, TypeTreeNode(noeud));
}

Cardinal TTableAffTreeList::AjouterNoeud(Cardinal pere, TypePositionInsertion mode, TypeTreeNode&& noeud) {
  // Beside what? A node added there would be in no parent's list.
  if (mode != piPremierFils && mode != piDernierFils) return 0;
  // Lets the root through and guards the dereference of ArticleEnPlace below.
  if (!Existe(pere)) return 0;
  // Only the parent's check settings are read, in place.
  const TypeTreeNode& parent = pere == 0 ? FRacine : *ArticleEnPlace(pere);
  // With ccDisableCascade on the parent, the caller's Enabled is replaced. A parent without a box,
  // or with a checked one, passes on its own Enabled; a parent whose box is unchecked gives false
  // even when it is enabled itself.
  if (parent.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade))
    noeud.Enabled = parent.CheckType == TypeNodeCheck::ncNone || parent.Checked ? parent.Enabled : false;
  return Inserer(pere, mode == piPremierFils ? 0 : -1, std::move(noeud));
}

// The new node becomes a sibling of reference in every mode: piPremierFils and piDernierFils mean
// first and last in the list that holds reference, not under it.
Cardinal TTableAffTreeList::AjouterNoeudRelatif(Cardinal reference, TypePositionInsertion mode,
                                                const TypeTreeNode& noeud) {
  if (reference == 0 || !ArticleExiste(reference)) return 0;
  const Cardinal pere = NumeroPereNoeud(reference);
  const TypeTreeNode parent = LireNoeud(pere);
  TypeTreeNode nouveau = noeud;
  if (parent.CheckType != TypeNodeCheck::ncNone && !parent.Checked) nouveau.Enabled = false;
  // With siblings 5, 8, 9 and reference 8, indice is 1: piAvant gives 5, new, 8, 9 and piApres
  // gives 5, 8, new, 9. A reference missing from the list gives the list's size, so the node is
  // appended.
  const int32_t indice = static_cast<int32_t>(
      std::find(parent.NumerosFils.begin(), parent.NumerosFils.end(), reference) - parent.NumerosFils.begin());
  switch (mode) {
    case piAvant: return Inserer(pere, indice, nouveau);
    case piApres: return Inserer(pere, indice + 1, nouveau);
    case piPremierFils: return Inserer(pere, 0, nouveau);
    case piDernierFils: break;
  }
  return Inserer(pere, -1, nouveau);
}

// 0 answers both for a node directly under the root and for an unknown number, so callers that
// care test existence as well.
Cardinal TTableAffTreeList::NumeroPereNoeud(Cardinal numero) const {
  const auto* noeud = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  return noeud ? noeud->NumeroPere : 0;
}

int32_t TTableAffTreeList::NombreFils(Cardinal numero) const {
  if (!Existe(numero)) return 0;
  return static_cast<int32_t>(LireNoeud(numero).NumerosFils.size());
}

// -1 covers an unknown node, a node that its parent's list does not name, and also a node directly
// under the root, whose parent number is 0.
int32_t TTableAffTreeList::IndexDansPere(Cardinal numero) const {
  const Cardinal pere = NumeroPereNoeud(numero);
  if (pere == 0 || !ArticleExiste(pere)) return -1;
  // Binding the reference to a member of the returned record keeps that whole temporary alive to
  // the end of the scope. The methods below rely on the same rule.
  const auto& fils = LireNoeud(pere).NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  return it == fils.end() ? -1 : static_cast<int32_t>(it - fils.begin());
}

Cardinal TTableAffTreeList::PremierFils(Cardinal numero) const {
  if (!Existe(numero)) return 0;
  const auto& fils = LireNoeud(numero).NumerosFils;
  return fils.empty() ? 0 : fils.front();
}

Cardinal TTableAffTreeList::DernierFils(Cardinal numero) const {
  if (!Existe(numero)) return 0;
  const auto& fils = LireNoeud(numero).NumerosFils;
  return fils.empty() ? 0 : fils.back();
}

// Positions start at 1. Ranks follow the depth-first walk, so after a refresh this is the root's
// first child, and DernierNoeud is the last node the walk reached, shown or not.
Cardinal TTableAffTreeList::PremierNoeud() const { return FIndexTous->NumeroALaPosition(1); }

Cardinal TTableAffTreeList::DernierNoeud() const { return FIndexTous->NumeroALaPosition(NombreNoeuds()); }

// 0 means that the node is unknown or has no sibling after it. Nodes directly under the root work
// too, since LireNoeud(0) returns the root and its list.
Cardinal TTableAffTreeList::FrereSuivant(Cardinal numero) const {
  if (numero == 0 || !ArticleExiste(numero)) return 0;
  const auto fils = LireNoeud(NumeroPereNoeud(numero)).NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  return it == fils.end() || it + 1 == fils.end() ? 0 : *(it + 1);
}

Cardinal TTableAffTreeList::FrerePrecedent(Cardinal numero) const {
  if (numero == 0 || !ArticleExiste(numero)) return 0;
  const auto fils = LireNoeud(NumeroPereNoeud(numero)).NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  return it == fils.end() || it == fils.begin() ? 0 : *(it - 1);
}

// Counts the nodes from numero up to the top, plus one: the root gives 1, its child 2, a
// grandchild 3. The set ends the climb if the parent links ever form a circle.
int32_t TTableAffTreeList::Profondeur(Cardinal numero) const {
  int32_t profondeur = 1;
  std::set<Cardinal> vus;
  while (numero != 0 && ArticleExiste(numero) && vus.insert(numero).second) {
    ++profondeur;
    numero = NumeroPereNoeud(numero);
  }
  return profondeur;
}

// Batches do not nest. A call that gets false did not open the batch and must leave FinMiseAJour
// to the one that did, as ToutDeployer does.
bool TTableAffTreeList::DebutMiseAJour() {
  if (FEnMiseAJour) return false;
  FEnMiseAJour = true;
  return true;
}

bool TTableAffTreeList::FinMiseAJour() {
  if (!FEnMiseAJour) return false;
  // Cleared before the call, because Rafraichir returns at once while the flag is set. Everything
  // is refreshed, as nothing records which parts the batch touched.
  FEnMiseAJour = false;
  Rafraichir(kRafraichirTout);
  return true;
}

// parties combines flags that choose what to derive again: ranks and levels, visibility, check
// rules. Callers must have written the parent and child links beforehand, since the walk starts
// from the root's list and reaches just what the lists name.
void TTableAffTreeList::Rafraichir(int32_t parties) {
  if (FEnMiseAJour) return;
  FDerniersDescendants.Clear();
  std::set<Cardinal> vusDerniers;
  // Follows the last child down from the root and keeps the nodes that have children. If the
  // root's last child is 7 and the last child of 7 is the leaf 9, the result holds 7 alone.
  for (Cardinal n = DernierFils(0); n != 0 && vusDerniers.insert(n).second; n = DernierFils(n)) {
    if (NombreFils(n) == 0) break;
    FDerniersDescendants.Append(n);
  }
  const bool ordre = (parties & kRafraichirOrdre) != 0;
  const bool visibilite = (parties & kRafraichirVisibilite) != 0;
  // Whether a walk over every node met one whose check rules apply (a box
  // that is not locked): without one the rules' walk would change nothing.
  bool toutVu = false;
  bool avecCoches = false;
  if (ordre || visibilite) {
    toutVu = true;
    if (ordre) {
      FNiveauMax = 1;
      FNombreImagesGaucheMax = 0;
    }
    int32_t rang = 1;
    // Depth first, siblings in their list's order; a node met twice is
    // skipped. A node is visible when its parent is visible and unfolded.
    struct TEtape {
      Cardinal Numero;
      int32_t Niveau;
      bool Visible;
    };
    std::vector<bool> vus;
    std::vector<TEtape> pile;
    // The orders follow the new ranks and visibilities at once, at the end.
    TLotModificationsXi lot(this);
    // The record rewritten, its lists' room kept from one node to the next.
    TypeTreeNode ecrit;
    // Pushed in reverse, so that the first sibling is popped first. With children 4 and 6, 6 is
    // pushed, then 4; the children of 4 go on top of 6, so the whole branch of 4 is ranked before
    // 6.
    for (auto it = FRacine.NumerosFils.rbegin(); it != FRacine.NumerosFils.rend(); ++it) pile.push_back({*it, 1, true});
    while (!pile.empty()) {
      const TEtape etape = pile.back();
      pile.pop_back();
      // At least doubles the size, so that rising numbers do not cause a resize at each step.
      if (etape.Numero >= vus.size()) vus.resize(std::max<size_t>(etape.Numero + 1, vus.size() * 2));
      // A number already seen, or without an article, gives null and is skipped: a circle in the
      // lists cannot hang the walk, and no rank is used up.
      const auto* noeud = static_cast<const TypeTreeNode*>(vus[etape.Numero] ? nullptr : Contenu(etape.Numero));
      if (!noeud) continue;
      vus[etape.Numero] = true;
      // The kinds of change are told apart so that the cheapest write can be chosen, and a node
      // whose values already match is not written.
      const bool autreRang = ordre && noeud->ChampTri != rang;
      const bool autreOrdre = autreRang || (ordre && noeud->Level != etape.Niveau);
      const bool autreVisibilite = visibilite && noeud->Visible != etape.Visible;
      if (autreRang && noeud->Level == etape.Niveau && !autreVisibilite) {
        // Only the rank: written in place, as a sort updater writes it.
        ModifierEntierArticle(etape.Numero, static_cast<int32_t>(offsetof(TypeTreeNode, ChampTri)), rang);
      } else if (autreVisibilite && !autreOrdre) {
        // Only the visibility: swapped in, the record's other fields not copied.
        bool visible = etape.Visible;
        EchangerChampArticle(etape.Numero, static_cast<int32_t>(offsetof(TypeTreeNode, Visible)), visible);
      } else if (autreOrdre || autreVisibilite) {
        ecrit = *noeud;
        if (autreOrdre) {
          ecrit.ChampTri = rang;
          ecrit.Level = etape.Niveau;
        }
        if (autreVisibilite) ecrit.Visible = etape.Visible;
        EcrireArticle(etape.Numero, ecrit);
        // The write may have replaced the stored record, so the pointer is fetched again before
        // the fields are read below.
        noeud = static_cast<const TypeTreeNode*>(Contenu(etape.Numero));
      }
      ++rang;
      avecCoches = avecCoches || (noeud->CheckType != TypeNodeCheck::ncNone && !noeud->LockEnableCheck);
      if (ordre) {
        FNiveauMax = std::max(FNiveauMax, etape.Niveau);
        FNombreImagesGaucheMax = std::max(FNombreImagesGaucheMax, static_cast<int32_t>(noeud->LeftImageIndex.size()));
      }
      // A folded node can be visible itself but passes false to its children. They pass false on
      // in turn, even when unfolded, so a whole branch disappears while its own folding is
      // remembered.
      const bool filsVisibles = noeud->Visible && noeud->EstDeploye;
      for (auto it = noeud->NumerosFils.rbegin(); it != noeud->NumerosFils.rend(); ++it)
        pile.push_back({*it, etape.Niveau + 1, filsVisibles});
    }
  }
  if ((parties & kRafraichirCoches) != 0 && (!toutVu || avecCoches)) AppliquerContraintesCoches();
  // Told last, when ranks, visibility and checks are settled. A call that returned early because
  // of a batch does not get here.
  if (FSurRafraichissement) FSurRafraichissement();
}

// Applies the state that each unlocked box already has once more, parents before children, so that
// radio siblings, groups and disabled branches fall into line with it.
void TTableAffTreeList::AppliquerContraintesCoches() {
  std::vector<bool> vus;
  std::vector<Cardinal> pile(FRacine.NumerosFils.rbegin(), FRacine.NumerosFils.rend());
  while (!pile.empty()) {
    const Cardinal numero = pile.back();
    pile.pop_back();
    if (numero >= vus.size()) vus.resize(std::max<size_t>(numero + 1, vus.size() * 2));
    const auto* noeud = static_cast<const TypeTreeNode*>(vus[numero] ? nullptr : Contenu(numero));
    if (!noeud) continue;
    vus[numero] = true;
    const auto& fils = noeud->NumerosFils;
    // Such a node has no rule of its own to apply, but those below it may, so the walk goes on.
    if (noeud->CheckType == TypeNodeCheck::ncNone || noeud->LockEnableCheck) {
      pile.insert(pile.end(), fils.rbegin(), fils.rend());
      continue;
    }
    // The children as they were before the rules ran.
    const std::vector<Cardinal> avant(fils.rbegin(), fils.rend());
    // The value passed is the present one: the point is the rules that run around it.
    // FSurCocheNoeud is called even so, with the context ccConstraints unless an outer CocherNoeud
    // is under way.
    CocherNoeud(numero, noeud->Checked, TypeCheckContext::ccConstraints);
    pile.insert(pile.end(), avant.begin(), avant.end());
  }
}

// The question depends on the present state: an unfolded node asks whether it may fold, a folded
// one whether it may unfold. HasChildren announces children that are not in the list yet, so it is
// enough to ask. Without a handler the answer is yes.
bool TTableAffTreeList::AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud) {
  if (noeud.NumerosFils.empty() && !noeud.HasChildren) return false;
  bool accepter = true;
  const auto& question = noeud.EstDeploye ? FSurReploiementNoeud : FSurDeploiementNoeud;
  if (question) question(numero, noeud, accepter);
  return accepter;
}

// Returns false and leaves the flag alone when the node is unknown, already in the wanted state,
// has nothing under it, or is refused by the handler.
bool TTableAffTreeList::Deployer(Cardinal numero, bool deployer, bool& /*changerSelection*/,
                                 std::vector<Cardinal>& numeros) {
  numeros.clear();
  const auto* lu = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  if (!lu || lu->EstDeploye == deployer || (lu->NumerosFils.empty() && !lu->HasChildren)) return false;
  // A copy, because the handler may change the table and with it the record that lu points to.
  TypeTreeNode noeud = *lu;
  if (!AutoriserDeploiement(numero, noeud)) return false;
  // The handler may have changed the node (loaded or added children, among
  // others): the flag is set on the node as it now stands.
  if ((deployer ? FSurDeploiementNoeud : FSurReploiementNoeud) && !TryGetNoeud(numero, noeud)) return false;
  // With an unfold handler set, a node that still just announces children, its list being empty
  // after the question, keeps its state.
  if (noeud.HasChildren && noeud.NumerosFils.empty() && FSurDeploiementNoeud) return false;
  noeud.EstDeploye = deployer;
  EcrireArticle(numero, noeud);
  // Folding changes neither ranks nor levels, so refreshing the visibility is enough.
  Rafraichir(kRafraichirVisibilite);
  return true;
}

void TTableAffTreeList::DeployerNoeud(Cardinal numero, bool recursif) {
  const auto* lu = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  // A node with nothing under it does not unfold.
  if (!lu || (lu->NumerosFils.empty() && !lu->HasChildren)) return;
  bool changer = false;
  std::vector<Cardinal> selection;
  TypeTreeNode noeud = *lu;
  // An unfolded node is passed over, but its children are still visited below. A refusal ends the
  // descent for this branch.
  if (!noeud.EstDeploye && !Deployer(numero, true, changer, selection)) return;
  if (!recursif) return;
  // Read after Deployer, so children that its handler loaded are included. The loop runs over a
  // copy, which the nested calls cannot disturb when they rewrite nodes.
  for (const Cardinal fils : LireNoeud(numero).NumerosFils) DeployerNoeud(fils, true);
}

// Does nothing for a node that is already visible. The ancestors are unfolded from the nearest one
// up, and the first refusal stops the climb: those unfolded so far stay so, under an ancestor that
// is still folded.
void TTableAffTreeList::DeployerAscendants(Cardinal numero) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || noeud.Visible) return;
  std::vector<Cardinal> ascendants;
  std::set<Cardinal> vus;
  for (Cardinal p = noeud.NumeroPere; p != 0 && ArticleExiste(p) && vus.insert(p).second; p = NumeroPereNoeud(p))
    ascendants.push_back(p);
  bool changer = false;
  std::vector<Cardinal> selection;
  for (const Cardinal a : ascendants)
    if (!LireNoeud(a).EstDeploye && !Deployer(a, true, changer, selection)) return;
}

bool TTableAffTreeList::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  // One refresh for all.
  const bool ouvert = DebutMiseAJour();
  // A node that refuses is passed over, and the result stays true.
  for (const Cardinal n : NumerosArticles()) Deployer(n, deployer, changerSelection, numeros);
  if (ouvert) FinMiseAJour();
  numeros.clear();
  return true;
}

bool TTableAffTreeList::ToutEstDeploye() {
  // Outside a batch the lines follow the nodes: every node is shown exactly
  // when every node with children is unfolded.
  if (!FEnMiseAJour)
    return NombreNoeuds() > static_cast<int32_t>(FRacine.NumerosFils.size()) && NombreLignes() == NombreNoeuds();
  // During a batch the lines lag behind, so the flags of the nodes are read instead. avecFils
  // keeps the same answer, false, for a tree where no node has children.
  bool avecFils = false;
  for (const Cardinal n : NumerosArticles()) {
    const auto* noeud = static_cast<const TypeTreeNode*>(Contenu(n));
    if (noeud->NumerosFils.empty()) continue;
    avecFils = true;
    if (!noeud->EstDeploye) return false;
  }
  return avecFils;
}

// Both flags are ignored: the result is the direct children, in their list's order.
std::vector<Cardinal> TTableAffTreeList::GetListeFils(Cardinal pere, bool /*filsDirects*/, bool /*trie*/) {
  if (pere != 0 && !ArticleExiste(pere)) return {};
  const TypeTreeNode noeud = LireNoeud(pere);
  // A single 0, which names no node, stands for children announced but not loaded, so that a
  // caller testing for an empty list still sees that there are some.
  if (noeud.NumerosFils.empty() && noeud.HasChildren) return {0};
  return {noeud.NumerosFils.begin(), noeud.NumerosFils.end()};
}

bool TTableAffTreeList::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return false;
  // Profondeur is one more than the level of a refreshed node, so a node of level 2 is described
  // as level 2 of 3.
  infos = TypeInfoCumul::CreateLevel(noeud.EstDeploye, noeud.Level, Profondeur(numero), dcLigneCustom);
  infos.AvecCouleurs = false;
  infos.Texte = noeud.Caption;
  // Without a handler the node is selectable.
  infos.OptionsCumul = !FSurNoeudSelectionnable || FSurNoeudSelectionnable(numero, noeud) ? ocSelectionnable : 0;
  if (!noeud.NumerosFils.empty() || noeud.HasChildren) infos.OptionsCumul |= ocDeployable;
  return true;
}

// Works in a fixed order: collect the nodes with their descendants, ask once for all of them,
// unlink, delete the articles, free the data, refresh.
void TTableAffTreeList::SupprimerNoeuds(const std::vector<Cardinal>& numeros) {
  std::set<Cardinal> tous;
  std::vector<Cardinal> aVoir;
  for (const Cardinal n : numeros)
    if (ArticleExiste(n)) aVoir.push_back(n);
  while (!aVoir.empty()) {
    const Cardinal n = aVoir.back();
    aVoir.pop_back();
    // A number given twice, or lying under another given one, is handled once.
    if (!tous.insert(n).second) continue;
    for (const Cardinal f : LireNoeud(n).NumerosFils)
      if (ArticleExiste(f)) aVoir.push_back(f);
  }
  if (tous.empty()) return;
  const std::vector<Cardinal> collectes(tous.begin(), tous.end());
  bool accepter = true;
  // Asked before anything changes, so a refusal leaves the tree as it was. The list includes the
  // descendants, in ascending number order.
  if (FSurSuppressionNoeuds) FSurSuppressionNoeuds(collectes, accepter);
  if (!accepter) return;
  for (const Cardinal n : numeros) {
    if (!ArticleExiste(n)) continue;
    const Cardinal p = NumeroPereNoeud(n);
    // Just the top of a deleted branch has to leave a surviving list. If 5 is a child of 3 and
    // both are given, 5 is skipped because 3 is in tous, and 3 alone is taken out of its parent's
    // list.
    if (p != 0 && (!ArticleExiste(p) || tous.count(p))) continue;
    TypeTreeNode parent = LireNoeud(p);
    RetirerFils(parent, n);
    if (p != 0) SignalerPerteDernierFils(p, parent);
    EcrireParent(p, parent);
  }
  std::vector<TObject*> donnees;
  // The pointers are read before the articles go and freed afterwards, so no article is left
  // pointing to a freed object.
  for (const Cardinal n : collectes) donnees.push_back(LireNoeud(n).Data);
  TCustomXi::SupprimerArticles(collectes);
  LibererDonnees(donnees);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
}

// Folds a node that has just lost its last child, unless the handler refuses. It changes the
// caller's copy, so it must be called after RetirerFils and before the parent is written.
void TTableAffTreeList::SignalerPerteDernierFils(Cardinal numero, TypeTreeNode& noeud) {
  if (!noeud.NumerosFils.empty() || !noeud.EstDeploye) return;
  bool accepter = true;
  if (FSurPerteDernierFils) FSurPerteDernierFils(numero, noeud, accepter);
  if (accepter) noeud.EstDeploye = false;
}

// Later copies of a pointer already handled are passed over and stay in the vector, so its
// contents must not be used after the call.
void TTableAffTreeList::LibererDonnees(std::vector<TObject*>& donnees) {
  // In node order; an object that several nodes share is freed once.
  std::set<TObject*> liberes;
  for (TObject*& objet : donnees)
    if (liberes.insert(objet).second) FreeAndNil(objet);
}

std::vector<TObject*> TTableAffTreeList::DonneesNoeuds() const {
  std::vector<TObject*> donnees;
  donnees.reserve(static_cast<size_t>(NombreArticles()));
  for (const Cardinal n : NumerosArticles()) donnees.push_back(ArticleEnPlace(n)->Data);
  return donnees;
}

void TTableAffTreeList::Vider() {
  std::vector<TObject*> donnees = DonneesNoeuds();
  // The root lies outside the table, so its list is emptied by hand; otherwise it would name nodes
  // that no longer exist. Its other settings stay.
  FRacine.NumerosFils.clear();
  TXiTableAffListe<TypeTreeNode>::Vider();
  LibererDonnees(donnees);
}

// Sorts the direct children of one node, or of the root for 0. With rafraichir false the ranks
// keep the old order until the next refresh, so several nodes can be sorted for one walk.
void TTableAffTreeList::CustomSortNode(Cardinal numero, bool rafraichir) {
  if (numero != 0 && !ArticleExiste(numero)) return;
  TypeTreeNode noeud = LireNoeud(numero);
  if (noeud.NumerosFils.empty()) return;
  // Stable, so equal indexes keep their order: children 4, 5, 6, 7 with indexes 2, -1, 2, -1
  // become 5, 7, 4, 6.
  std::stable_sort(noeud.NumerosFils.begin(), noeud.NumerosFils.end(), [this](Cardinal a, Cardinal b) {
    return LireNoeud(a).CustomSortIndex < LireNoeud(b).CustomSortIndex;
  });
  EcrireParent(numero, noeud);
  if (rafraichir) Rafraichir(kRafraichirOrdre);
}

void TTableAffTreeList::ActiverNoeud(Cardinal numero, bool valeur) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return;
  noeud.Enabled = valeur;
  // Enabling also lifts the lock, so the check rules take the node in again; disabling leaves the
  // lock as it is. Nothing is passed on to the children.
  if (valeur) noeud.LockEnableCheck = false;
  EcrireArticle(numero, noeud);
}

// Climbs from numero through its parents. A node counts as part of its own subtree, so
// DeplacerNoeud also refuses to drop a node onto itself.
bool TTableAffTreeList::EstDansSousArbre(Cardinal numero, Cardinal racine) const {
  std::set<Cardinal> vus;
  for (Cardinal n = numero; n != 0 && vus.insert(n).second; n = NumeroPereNoeud(n))
    if (n == racine) return true;
  return false;
}

bool TTableAffTreeList::DeplacerNoeud(Cardinal numero, Cardinal cible, TypeDropKind genre) {
  if (numero == 0 || cible == 0 || !ArticleExiste(numero) || !ArticleExiste(cible)) return false;
  // Into its own subtree the node would hang from itself.
  if (EstDansSousArbre(cible, numero)) return false;
  TypeTreeNode noeud = LireNoeud(numero);
  const TypeTreeNode destination = LireNoeud(cible);
  const Cardinal ancien = noeud.NumeroPere;
  // dkInside hangs the node under cible; the other kinds make it a sibling of cible.
  const Cardinal nouveau = genre == TypeDropKind::dkInside ? cible : destination.NumeroPere;
  if (!Existe(ancien) || !Existe(nouveau)) return false;
  TypeTreeNode parentNouveau = LireNoeud(nouveau);
  auto& fils = parentNouveau.NumerosFils;
  const auto positionCible = std::find(fils.begin(), fils.end(), cible) - fils.begin();
  if (ancien == nouveau && genre != TypeDropKind::dkInside) {
    // Within one list the node takes the target's place.
    const auto positionNoeud = std::find(fils.begin(), fils.end(), numero) - fils.begin();
    if (positionNoeud < static_cast<std::ptrdiff_t>(fils.size()) &&
        positionCible < static_cast<std::ptrdiff_t>(fils.size())) {
      // Rotating moves the nodes in between by one place. In 1, 2, 3, 4, moving 1 onto 3 gives 2,
      // 3, 1, 4, and moving 4 onto 2 gives 1, 4, 2, 3.
      const auto debut = fils.begin();
      if (positionNoeud < positionCible)
        std::rotate(debut + positionNoeud, debut + positionNoeud + 1, debut + positionCible + 1);
      else
        std::rotate(debut + positionCible, debut + positionNoeud, debut + positionNoeud + 1);
      EcrireParent(nouveau, parentNouveau);
    }
  } else {
    TypeTreeNode parentAncien = ancien == nouveau ? parentNouveau : LireNoeud(ancien);
    RetirerFils(parentAncien, numero);
    if (ancien != 0) SignalerPerteDernierFils(ancien, parentAncien);
    // Here the node is dropped inside the parent it already has. Both copies stand for one record,
    // so the removal must reach parentNouveau before the insertion, or the node would be listed
    // twice. fils still refers to its list.
    if (ancien == nouveau) parentNouveau = parentAncien;
    // Inside a target, its IndexDropIn chooses the first or last place. Beside a target, dkBottom
    // goes after it and the others before; positionCible still holds, because the removal touched
    // another list.
    if (genre == TypeDropKind::dkInside && parentNouveau.IndexDropIn == TypeIndexDropIn::idiInsertFirst)
      fils.insert(fils.begin(), numero);
    else if (genre == TypeDropKind::dkInside)
      fils.push_back(numero);
    else
      fils.insert(fils.begin() + positionCible + (genre == TypeDropKind::dkBottom ? 1 : 0), numero);
    if (ancien != nouveau) EcrireParent(ancien, parentAncien);
    EcrireParent(nouveau, parentNouveau);
    // Read again, since the writes above and the handler for a lost last child may have changed
    // the record. The levels of its descendants are set by the next refresh.
    noeud = LireNoeud(numero);
    noeud.NumeroPere = nouveau;
    noeud.Level = genre == TypeDropKind::dkInside ? destination.Level + 1 : destination.Level;
    EcrireArticle(numero, noeud);
    if (genre == TypeDropKind::dkInside) DeployerNoeud(cible, false);
  }
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return true;
}

// sens is 1 towards the end or -1 towards the start. Any other value, or a node already at that
// end, moves nothing and gives false.
bool TTableAffTreeList::DeplacerParmiFreres(Cardinal numero, int32_t sens) {
  const Cardinal pere = NumeroPereNoeud(numero);
  if (!Existe(pere)) return false;
  TypeTreeNode parent = LireNoeud(pere);
  auto& fils = parent.NumerosFils;
  const auto position = std::find(fils.begin(), fils.end(), numero) - fils.begin();
  const auto nombre = static_cast<std::ptrdiff_t>(fils.size());
  bool deplace = false;
  if (numero != 0 && position < nombre && ((sens == 1 && position < nombre - 1) || (sens == -1 && position > 0))) {
    std::swap(fils[static_cast<size_t>(position)], fils[static_cast<size_t>(position + sens)]);
    deplace = true;
  }
  EcrireParent(pere, parent);
  // Swapped siblings keep their parent, and so their level and visibility: refreshing the order is
  // enough.
  Rafraichir(kRafraichirOrdre);
  return deplace;
}

// Goes down level by level, so that a parent's Enabled is settled before its children read it.
// With coche false everything reached is disabled.
void TTableAffTreeList::CascaderActivation(Cardinal numero, bool coche) {
  std::vector<Cardinal> niveau{numero};
  std::set<Cardinal> vus{numero};
  while (!niveau.empty()) {
    std::vector<Cardinal> suivant;
    for (const Cardinal p : niveau) {
      const TypeTreeNode parent = LireNoeud(p);
      // A child is enabled if its parent is enabled and has either no box or a checked one. Under
      // a checked A, an unchecked box B is enabled but the children of B are not. A locked child
      // ends up disabled.
      const bool actif = parent.Enabled && coche && (parent.CheckType == TypeNodeCheck::ncNone || parent.Checked);
      for (const Cardinal f : parent.NumerosFils) {
        TypeTreeNode fils{};
        if (!vus.insert(f).second || !TryGetNoeud(f, fils)) continue;
        const bool enabled = actif && !fils.LockEnableCheck;
        if (fils.Enabled != enabled) {
          fils.Enabled = enabled;
          EcrireArticle(f, fils);
        }
        suivant.push_back(f);
      }
    }
    niveau = std::move(suivant);
  }
}

// Writes the state without looking at siblings, groups or ancestors, which AppliquerCocheRecursive
// handles. The node is stored before the handler and the cascade run, as the cascade reads it back
// from the table.
void TTableAffTreeList::AppliquerCoche(Cardinal numero, bool coche) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return;
  noeud.Checked = coche;
  EcrireArticle(numero, noeud);
  if (FSurCocheNoeud) FSurCocheNoeud(numero, noeud, FContexteCoche);
  if (noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) CascaderActivation(numero, coche);
}

void TTableAffTreeList::CocherNoeud(Cardinal numero, bool coche, TypeCheckContext contexte) {
  // Every change below is told with the context of the outer call.
  if (FProfondeurCoche == 0) FContexteCoche = contexte;
  // A handler may call CocherNoeud again. The depth is then above 0 and the outer context stays;
  // the catch restores the count, without which later outer calls would keep an old context.
  ++FProfondeurCoche;
  try {
    AppliquerCocheRecursive(numero, coche, contexte);
  } catch (...) {
    --FProfondeurCoche;
    throw;
  }
  --FProfondeurCoche;
}

// Works outwards from the node: its own state, then its radio siblings or its group, then its
// children, then its ancestors. noeud keeps the record as it was before the change.
void TTableAffTreeList::AppliquerCocheRecursive(Cardinal numero, bool coche, TypeCheckContext contexte) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || noeud.CheckType == TypeNodeCheck::ncNone || noeud.LockEnableCheck) return;
  const bool avant = noeud.Checked;
  AppliquerCoche(numero, coche);
  const Cardinal pere = noeud.NumeroPere;
  const TypeListeNumerosNoeuds freres = LireNoeud(pere).NumerosFils;
  if (noeud.CheckType == TypeNodeCheck::ncRadio) {
    std::vector<Cardinal> radios;
    std::vector<Cardinal> coches;
    for (const Cardinal f : freres) {
      TypeTreeNode frere{};
      if (!TryGetNoeud(f, frere) || frere.CheckType != TypeNodeCheck::ncRadio) continue;
      radios.push_back(f);
      if (frere.Checked) coches.push_back(f);
    }
    // With radios 4 and 5 and 4 checked, unchecking 4 leaves none, and as avant is true 4 is
    // checked again. If the node was not checked before, the first radio of the list is taken.
    if (coches.empty()) {
      // One radio of the siblings stays checked.
      AppliquerCoche(avant ? numero : radios.front(), true);
    } else if (coches.size() > 1) {
      for (size_t i = 0; i < coches.size(); ++i) {
        // After checking, the node itself wins: with 4 checked, checking 6 finds 4 and 6, and 4 is
        // unchecked. After unchecking, the first one still checked is kept.
        const bool garder = coche ? coches[i] == numero : i == 0;
        if (!garder) AppliquerCoche(coches[i], false);
      }
    }
    // A radio's state goes no further: the links to children and ancestors below are for the other
    // check types.
    return;
  }
  if (!coche && noeud.GroupIndex >= 0) {
    Cardinal premier = 0;
    bool autreCoche = false;
    for (const Cardinal f : freres) {
      TypeTreeNode frere{};
      if (!TryGetNoeud(f, frere) || frere.GroupIndex != noeud.GroupIndex) continue;
      if (premier == 0) premier = f;
      if (f != numero && frere.Checked) autreCoche = true;
    }
    // A group of check boxes keeps one checked node.
    if (!autreCoche && premier != 0) AppliquerCocheRecursive(premier, true, TypeCheckContext::ccConstraints);
  }
  // Children copy the state on a user action alone. If a constraints pass did the same, each
  // refresh would overwrite the children's own states with their parent's.
  if (contexte == TypeCheckContext::ccUserAction && noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) {
    for (const Cardinal f : noeud.NumerosFils) {
      TypeTreeNode fils{};
      if (TryGetNoeud(f, fils) && !fils.LockEnableCheck) AppliquerCocheRecursive(f, coche, contexte);
    }
  }
  if (pere == 0 || !LireNoeud(pere).CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) return;
  // The ancestors follow their children, whatever their own flags.
  std::set<Cardinal> vus;
  for (Cardinal a = pere; a != 0 && vus.insert(a).second; a = NumeroPereNoeud(a)) {
    const TypeTreeNode ascendant = LireNoeud(a);
    // A parent is checked as soon as one direct child of type check or toggle is, and unchecked
    // when the last of them is cleared. Radio children do not count.
    bool unCoche = false;
    for (const Cardinal f : ascendant.NumerosFils) {
      TypeTreeNode fils{};
      if (TryGetNoeud(f, fils) && fils.Checked &&
          (fils.CheckType == TypeNodeCheck::ncCheck || fils.CheckType == TypeNodeCheck::ncToggle))
        unCoche = true;
    }
    // AppliquerCoche is used, not the recursive form, so the change does not run back down or into
    // the ancestor's own siblings.
    if (ascendant.Checked != unCoche) AppliquerCoche(a, unCoche);
  }
}

// Each arrow is on exactly when a sibling exists on that side, which is when DeplacerParmiFreres
// can move the node with 1 for bas or -1 for haut.
void TTableAffTreeList::EtatFleches(Cardinal numero, bool& bas, bool& haut) const {
  bas = FrereSuivant(numero) != 0;
  haut = FrerePrecedent(numero) != 0;
}

}  // namespace orvane
