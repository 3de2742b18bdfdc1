#include "tables/table_affichage_arbre.h"

#include <algorithm>
#include <set>

namespace orvane {

namespace {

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
  explicit TInterfaceTreeTabAffList(TTableAffTreeList* table)
      : TObjetInterfacable(true), FTable(table), FListe(table->Interfaceur()) {}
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
  Cardinal InsererNoeud(Cardinal reference, TypePositionInsertion position, const TypeTreeNode& noeud) override {
    return FTable ? FTable->InsererNoeud(reference, position, noeud) : 0;
  }
  Cardinal LigneEnNumero(int32_t ligne) override { return FTable ? FTable->LigneEnNumero(ligne) : 0; }
  int32_t NumeroEnLigne(Cardinal numero) override { return FTable ? FTable->NumeroEnLigne(numero) : 0; }
  void CustomSortNode(Cardinal numero, bool actualiser) override {
    if (FTable) FTable->CustomSortNode(numero, actualiser);
  }
  int32_t IndiceDansPere(Cardinal numero) override { return FTable ? FTable->IndiceDansPere(numero) : -1; }
  int32_t NombreFils(Cardinal numero) override { return FTable ? FTable->NombreFils(numero) : 0; }
  int32_t ProfondeurNoeud(Cardinal numero) override { return FTable ? FTable->ProfondeurNoeud(numero) : 1; }
  Cardinal PremierFils(Cardinal numero) override { return FTable ? FTable->PremierFils(numero) : 0; }
  Cardinal DernierFils(Cardinal numero) override { return FTable ? FTable->DernierFils(numero) : 0; }
  Cardinal DernierNoeud() override { return FTable ? FTable->DernierNoeud() : 0; }
  Cardinal PremierNoeud() override { return FTable ? FTable->PremierNoeud() : 0; }
  Cardinal FrereSuivant(Cardinal numero) override { return FTable ? FTable->FrereSuivant(numero) : 0; }
  Cardinal FrerePrecedent(Cardinal numero) override { return FTable ? FTable->FrerePrecedent(numero) : 0; }
  int32_t NombreNoeuds() override { return FTable ? FTable->NombreNoeuds() : 0; }
  int32_t NombreLignes() override { return FTable ? FTable->NombreLignes() : 0; }
  bool EnMiseAJour() override { return FTable && FTable->EnMiseAJour(); }
  std::vector<Cardinal> NumerosArticles() override {
    return FTable ? FTable->NumerosArticles() : std::vector<Cardinal>{};
  }
  Cardinal GetPere(Cardinal numero) override { return FTable ? FTable->GetPere(numero) : 0; }
  void DeployerNoeud(Cardinal numero, bool recursif) override {
    if (FTable) FTable->DeployerNoeud(numero, recursif);
  }
  void RendreNoeudVisible(Cardinal numero) override {
    if (FTable) FTable->RendreNoeudVisible(numero);
  }
  void ActiverNoeud(Cardinal numero, bool enabled) override {
    if (FTable) FTable->ActiverNoeud(numero, enabled);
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
  bool MonterDescendreNoeud(Cardinal numero, int32_t sens) override {
    return FTable && FTable->MonterDescendreNoeud(numero, sens);
  }
  void GetEtatFleches(Cardinal numero, bool& flecheBas, bool& flecheHaut) override {
    flecheBas = flecheHaut = false;
    if (FTable) FTable->GetEtatFleches(numero, flecheBas, flecheHaut);
  }
  bool AccepterBasculement(Cardinal numero, const TypeTreeNode& noeud) override {
    return FTable && FTable->AccepterBasculement(numero, noeud);
  }
  void CocherNoeud(Cardinal numero, bool checked, TypeCheckContext contexte) override {
    if (FTable) FTable->CocherNoeud(numero, checked, contexte);
  }
  bool TryLireArticle(Cardinal numero, TypeTreeNode& noeud) override {
    return FTable && FTable->TryLireArticle(numero, noeud);
  }
  void EcrireArticle(Cardinal numero, const TypeTreeNode& noeud) override {
    if (FTable) FTable->EcrireArticle(numero, noeud);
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
  TTableAffTreeList* FTable;
  IPtr<IInterfaceurListe> FListe;
};

TTableAffTreeList::TTableAffTreeList() {
  FIndexVisibles = TIndexComparaison_::CreateSurChamps(this, {u"ChampTri"_qs}, false, u"Visible"_qs);
  SetIndexTri(FIndexVisibles);
  Interfaceur()->SetEstArbre(true);
  FRacine = DefaultTreeNode(QString());
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
  FAdaptateur = Creer<TInterfaceTreeTabAffList>(this);
  FInterfaceArbre = FAdaptateur;
}

TTableAffTreeList::~TTableAffTreeList() {
  std::vector<TObject*> donnees;
  for (const Cardinal n : NumerosArticles()) donnees.push_back(LireNoeud(n).Data);
  LibererDonnees(donnees);
  FAdaptateur->OublierTable();
  FInterfaceArbre = nullptr;
}

ITreeTabAffList* TTableAffTreeList::InterfaceArbre() const { return FInterfaceArbre.get(); }

bool TTableAffTreeList::GetInterface(const TGUID& iid, void** objet) {
  if (iid == ITreeTabAffList::IID && FInterfaceArbre) return FInterfaceArbre->QueryInterface(iid, objet) == S_OK;
  return TXiTableAffListe<TypeTreeNode>::GetInterface(iid, objet);
}

TypeTreeNode TTableAffTreeList::DefaultTreeNode(const QString& caption, TObject* data) {
  TypeTreeNode noeud{};
  noeud.Caption = caption;
  noeud.Data = data;
  noeud.Enabled = true;
  noeud.NombreLignes = 1;
  noeud.CustomSortIndex = -1;
  noeud.GroupIndex = -1;
  noeud.ActionDrop = {TypeActionDropElement::adMovePos};
  return noeud;
}

TypeTreeNode TTableAffTreeList::LireNoeud(Cardinal numero) const {
  if (numero == 0) return FRacine;
  TypeTreeNode noeud{};
  TryLireArticle(numero, noeud);
  return noeud;
}

bool TTableAffTreeList::TryGetNoeud(Cardinal numero, TypeTreeNode& noeud) const {
  return numero != 0 && TryLireArticle(numero, noeud);
}

bool TTableAffTreeList::EcrireNoeud(Cardinal numero, const TypeTreeNode& noeud) {
  return numero != 0 && EcrireArticle(numero, noeud);
}

void TTableAffTreeList::EcrireParent(Cardinal numero, const TypeTreeNode& noeud) {
  if (numero == 0)
    FRacine.NumerosFils = noeud.NumerosFils;
  else
    EcrireArticle(numero, noeud);
}

Cardinal TTableAffTreeList::Inserer(Cardinal pere, int32_t indice, TypeTreeNode noeud) {
  TypeTreeNode parent = LireNoeud(pere);
  noeud.Level = pere == 0 ? 1 : parent.Level + 1;
  noeud.NumeroPere = pere;
  noeud.NumerosFils.clear();
  noeud.Visible = pere == 0;
  const Cardinal numero = AjouterArticle(noeud);
  if (numero == 0) return 0;
  auto& fils = parent.NumerosFils;
  if (indice < 0 || indice > static_cast<int32_t>(fils.size()))
    fils.push_back(numero);
  else
    fils.insert(fils.begin() + indice, numero);
  EcrireParent(pere, parent);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return numero;
}

Cardinal TTableAffTreeList::AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud) {
  if (!Existe(pere)) return 0;
  const TypeTreeNode parent = LireNoeud(pere);
  TypeTreeNode nouveau = noeud;
  if (parent.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade))
    nouveau.Enabled = parent.CheckType == TypeNodeCheck::ncNone || parent.Checked ? parent.Enabled : false;
  return Inserer(pere, mode == piPremierFils ? 0 : -1, nouveau);
}

Cardinal TTableAffTreeList::InsererNoeud(Cardinal reference, TypePositionInsertion mode, const TypeTreeNode& noeud) {
  if (reference == 0 || !ArticleExiste(reference)) return 0;
  const Cardinal pere = GetPere(reference);
  const TypeTreeNode parent = LireNoeud(pere);
  TypeTreeNode nouveau = noeud;
  if (parent.CheckType != TypeNodeCheck::ncNone && !parent.Checked) nouveau.Enabled = false;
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

Cardinal TTableAffTreeList::GetPere(Cardinal numero) const {
  const auto* noeud = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  return noeud ? noeud->NumeroPere : 0;
}

int32_t TTableAffTreeList::NombreFils(Cardinal numero) const {
  if (!Existe(numero)) return 0;
  return static_cast<int32_t>(LireNoeud(numero).NumerosFils.size());
}

int32_t TTableAffTreeList::IndiceDansPere(Cardinal numero) const {
  const Cardinal pere = GetPere(numero);
  if (pere == 0 || !ArticleExiste(pere)) return -1;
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

Cardinal TTableAffTreeList::PremierNoeud() const { return PremierFils(0); }

Cardinal TTableAffTreeList::DernierNoeud() const {
  Cardinal dernier = 0;
  std::set<Cardinal> vus;
  for (Cardinal n = DernierFils(0); n != 0 && vus.insert(n).second; n = DernierFils(n)) dernier = n;
  return dernier;
}

Cardinal TTableAffTreeList::FrereSuivant(Cardinal numero) const {
  if (numero == 0 || !ArticleExiste(numero)) return 0;
  const auto fils = LireNoeud(GetPere(numero)).NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  return it == fils.end() || it + 1 == fils.end() ? 0 : *(it + 1);
}

Cardinal TTableAffTreeList::FrerePrecedent(Cardinal numero) const {
  if (numero == 0 || !ArticleExiste(numero)) return 0;
  const auto fils = LireNoeud(GetPere(numero)).NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  return it == fils.end() || it == fils.begin() ? 0 : *(it - 1);
}

int32_t TTableAffTreeList::ProfondeurNoeud(Cardinal numero) const {
  int32_t profondeur = 1;
  std::set<Cardinal> vus;
  while (numero != 0 && ArticleExiste(numero) && vus.insert(numero).second) {
    ++profondeur;
    numero = GetPere(numero);
  }
  return profondeur;
}

bool TTableAffTreeList::DebutMiseAJour() {
  if (FEnMiseAJour) return false;
  FEnMiseAJour = true;
  return true;
}

bool TTableAffTreeList::FinMiseAJour() {
  if (!FEnMiseAJour) return false;
  FEnMiseAJour = false;
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return true;
}

void TTableAffTreeList::Rafraichir(int32_t parties) {
  if (FEnMiseAJour) return;
  const bool ordre = (parties & kRafraichirOrdre) != 0;
  const bool visibilite = (parties & kRafraichirVisibilite) != 0;
  if (ordre || visibilite) {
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
    for (auto it = FRacine.NumerosFils.rbegin(); it != FRacine.NumerosFils.rend(); ++it) pile.push_back({*it, 1, true});
    while (!pile.empty()) {
      const TEtape etape = pile.back();
      pile.pop_back();
      if (etape.Numero >= vus.size()) vus.resize(std::max<size_t>(etape.Numero + 1, vus.size() * 2));
      const auto* noeud = static_cast<const TypeTreeNode*>(vus[etape.Numero] ? nullptr : Contenu(etape.Numero));
      if (!noeud) continue;
      vus[etape.Numero] = true;
      const bool autreOrdre = ordre && (noeud->ChampTri != rang || noeud->Level != etape.Niveau);
      const bool autreVisibilite = visibilite && noeud->Visible != etape.Visible;
      if (autreOrdre || autreVisibilite) {
        TypeTreeNode ecrit = *noeud;
        if (autreOrdre) {
          ecrit.ChampTri = rang;
          ecrit.Level = etape.Niveau;
        }
        if (autreVisibilite) ecrit.Visible = etape.Visible;
        EcrireArticle(etape.Numero, ecrit);
        noeud = static_cast<const TypeTreeNode*>(Contenu(etape.Numero));
      }
      ++rang;
      if (ordre) {
        FNiveauMax = std::max(FNiveauMax, etape.Niveau);
        FNombreImagesGaucheMax = std::max(FNombreImagesGaucheMax, static_cast<int32_t>(noeud->LeftImageIndex.size()));
      }
      const bool filsVisibles = noeud->Visible && noeud->EstDeploye;
      for (auto it = noeud->NumerosFils.rbegin(); it != noeud->NumerosFils.rend(); ++it)
        pile.push_back({*it, etape.Niveau + 1, filsVisibles});
    }
  }
  if (SurRafraichissement) SurRafraichissement();
}

bool TTableAffTreeList::AccepterBasculement(Cardinal numero, const TypeTreeNode& noeud) {
  if (noeud.NumerosFils.empty() && !noeud.HasChildren) return false;
  bool accepter = true;
  const auto& question = noeud.EstDeploye ? SurReploiementNoeud : SurDeploiementNoeud;
  if (question) question(numero, noeud, accepter);
  return accepter;
}

bool TTableAffTreeList::Deployer(Cardinal numero, bool deployer, bool& /*changerSelection*/,
                                 std::vector<Cardinal>& numeros) {
  numeros.clear();
  const auto* lu = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  if (!lu || lu->EstDeploye == deployer || (lu->NumerosFils.empty() && !lu->HasChildren)) return false;
  TypeTreeNode noeud = *lu;
  if (!AccepterBasculement(numero, noeud)) return false;
  if (noeud.HasChildren && noeud.NumerosFils.empty() && SurDeploiementNoeud) {
    // The handler may have loaded the children.
    if (!TryGetNoeud(numero, noeud) || noeud.NumerosFils.empty()) return false;
  }
  noeud.EstDeploye = deployer;
  EcrireArticle(numero, noeud);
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
  if (!noeud.EstDeploye && !Deployer(numero, true, changer, selection)) return;
  if (!recursif) return;
  for (const Cardinal fils : LireNoeud(numero).NumerosFils) DeployerNoeud(fils, true);
}

void TTableAffTreeList::RendreNoeudVisible(Cardinal numero) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || noeud.Visible) return;
  std::vector<Cardinal> ascendants;
  std::set<Cardinal> vus;
  for (Cardinal p = noeud.NumeroPere; p != 0 && ArticleExiste(p) && vus.insert(p).second; p = GetPere(p))
    ascendants.push_back(p);
  bool changer = false;
  std::vector<Cardinal> selection;
  for (const Cardinal a : ascendants)
    if (!LireNoeud(a).EstDeploye && !Deployer(a, true, changer, selection)) return;
}

bool TTableAffTreeList::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  // One refresh for all.
  const bool ouvert = DebutMiseAJour();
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
  bool avecFils = false;
  for (const Cardinal n : NumerosArticles()) {
    const auto* noeud = static_cast<const TypeTreeNode*>(Contenu(n));
    if (noeud->NumerosFils.empty()) continue;
    avecFils = true;
    if (!noeud->EstDeploye) return false;
  }
  return avecFils;
}

std::vector<Cardinal> TTableAffTreeList::GetListeFils(Cardinal pere, bool /*filsDirects*/, bool /*trie*/) {
  if (pere != 0 && !ArticleExiste(pere)) return {};
  const TypeTreeNode noeud = LireNoeud(pere);
  if (noeud.NumerosFils.empty() && noeud.HasChildren) return {0};
  return {noeud.NumerosFils.begin(), noeud.NumerosFils.end()};
}

bool TTableAffTreeList::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return false;
  infos = TypeInfoCumul::CreateLevel(noeud.EstDeploye, noeud.Level, ProfondeurNoeud(numero), dcLigneCustom);
  infos.AvecCouleurs = false;
  infos.Texte = noeud.Caption;
  infos.OptionsCumul = !SurNoeudSelectionnable || SurNoeudSelectionnable(numero, noeud) ? ocSelectionnable : 0;
  if (!noeud.NumerosFils.empty() || noeud.HasChildren) infos.OptionsCumul |= ocDeployable;
  return true;
}

void TTableAffTreeList::SupprimerNoeuds(const std::vector<Cardinal>& numeros) {
  std::set<Cardinal> tous;
  std::vector<Cardinal> aVoir;
  for (const Cardinal n : numeros)
    if (ArticleExiste(n)) aVoir.push_back(n);
  while (!aVoir.empty()) {
    const Cardinal n = aVoir.back();
    aVoir.pop_back();
    if (!tous.insert(n).second) continue;
    for (const Cardinal f : LireNoeud(n).NumerosFils)
      if (ArticleExiste(f)) aVoir.push_back(f);
  }
  if (tous.empty()) return;
  const std::vector<Cardinal> collectes(tous.begin(), tous.end());
  bool accepter = true;
  if (SurSuppressionNoeuds) SurSuppressionNoeuds(collectes, accepter);
  if (!accepter) return;
  for (const Cardinal n : numeros) {
    if (!ArticleExiste(n)) continue;
    const Cardinal p = GetPere(n);
    if (p != 0 && (!ArticleExiste(p) || tous.count(p))) continue;
    TypeTreeNode parent = LireNoeud(p);
    RetirerFils(parent, n);
    // A parent left without children folds.
    if (p != 0 && parent.NumerosFils.empty() && parent.EstDeploye) {
      bool plier = true;
      if (SurRepliementAuto) SurRepliementAuto(p, parent, plier);
      if (plier) parent.EstDeploye = false;
    }
    EcrireParent(p, parent);
  }
  std::vector<TObject*> donnees;
  for (const Cardinal n : collectes) donnees.push_back(LireNoeud(n).Data);
  TCustomXi::SupprimerArticles(collectes);
  LibererDonnees(donnees);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
}

void TTableAffTreeList::LibererDonnees(std::vector<TObject*>& donnees) {
  // In node order; an object that several nodes share is freed once.
  std::set<TObject*> liberes;
  for (TObject*& objet : donnees)
    if (liberes.insert(objet).second) FreeAndNil(objet);
}

void TTableAffTreeList::Vider() {
  std::vector<TObject*> donnees;
  for (const Cardinal n : NumerosArticles()) donnees.push_back(LireNoeud(n).Data);
  FRacine.NumerosFils.clear();
  TXiTableAffListe<TypeTreeNode>::Vider();
  LibererDonnees(donnees);
}

void TTableAffTreeList::CustomSortNode(Cardinal numero, bool rafraichir) {
  if (numero != 0 && !ArticleExiste(numero)) return;
  TypeTreeNode noeud = LireNoeud(numero);
  if (noeud.NumerosFils.empty()) return;
  std::stable_sort(noeud.NumerosFils.begin(), noeud.NumerosFils.end(), [this](Cardinal a, Cardinal b) {
    return LireNoeud(a).CustomSortIndex < LireNoeud(b).CustomSortIndex;
  });
  EcrireParent(numero, noeud);
  if (rafraichir) Rafraichir(kRafraichirOrdre);
}

void TTableAffTreeList::ActiverNoeud(Cardinal numero, bool enabled) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return;
  noeud.Enabled = enabled;
  if (enabled) noeud.LockEnableCheck = false;
  EcrireArticle(numero, noeud);
}

bool TTableAffTreeList::EstDansSousArbre(Cardinal numero, Cardinal racine) const {
  std::set<Cardinal> vus;
  for (Cardinal n = numero; n != 0 && vus.insert(n).second; n = GetPere(n))
    if (n == racine) return true;
  return false;
}

bool TTableAffTreeList::DeplacerNoeud(Cardinal numero, Cardinal cible, TypeDropKind genre) {
  if (numero == 0 || cible == 0 || !ArticleExiste(numero) || !ArticleExiste(cible)) return false;
  // A node cannot go inside itself.
  if (EstDansSousArbre(cible, numero)) return false;
  const Cardinal ancienPere = GetPere(numero);
  TypeTreeNode ancien = LireNoeud(ancienPere);
  RetirerFils(ancien, numero);
  EcrireParent(ancienPere, ancien);
  const Cardinal pere = genre == TypeDropKind::dkInside ? cible : GetPere(cible);
  TypeTreeNode parent = LireNoeud(pere);
  auto& fils = parent.NumerosFils;
  if (genre == TypeDropKind::dkInside) {
    if (parent.IndexDropIn == TypeIndexDropIn::idiInsertFirst)
      fils.insert(fils.begin(), numero);
    else
      fils.push_back(numero);
    parent.EstDeploye = true;
  } else {
    auto it = std::find(fils.begin(), fils.end(), cible);
    if (genre == TypeDropKind::dkBottom && it != fils.end()) ++it;
    fils.insert(it, numero);
  }
  EcrireParent(pere, parent);
  TypeTreeNode noeud = LireNoeud(numero);
  noeud.NumeroPere = pere;
  EcrireArticle(numero, noeud);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return true;
}

bool TTableAffTreeList::MonterDescendreNoeud(Cardinal numero, int32_t sens) {
  if (numero == 0 || !ArticleExiste(numero) || (sens != -1 && sens != 1)) return false;
  const Cardinal pere = GetPere(numero);
  TypeTreeNode parent = LireNoeud(pere);
  auto& fils = parent.NumerosFils;
  const auto it = std::find(fils.begin(), fils.end(), numero);
  if (it == fils.end()) return false;
  const auto indice = it - fils.begin();
  const auto autre = indice + sens;
  if (autre < 0 || autre >= static_cast<std::ptrdiff_t>(fils.size())) return false;
  std::swap(fils[static_cast<size_t>(indice)], fils[static_cast<size_t>(autre)]);
  EcrireParent(pere, parent);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return true;
}

void TTableAffTreeList::CascaderActivation(Cardinal numero, bool checked) {
  std::vector<Cardinal> niveau{numero};
  std::set<Cardinal> vus{numero};
  while (!niveau.empty()) {
    std::vector<Cardinal> suivant;
    for (const Cardinal p : niveau) {
      const TypeTreeNode parent = LireNoeud(p);
      const bool actif = parent.Enabled && checked && (parent.CheckType == TypeNodeCheck::ncNone || parent.Checked);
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

void TTableAffTreeList::AppliquerCoche(Cardinal numero, bool checked, TypeCheckContext contexte) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud)) return;
  noeud.Checked = checked;
  EcrireArticle(numero, noeud);
  if (SurNoeudCoche) SurNoeudCoche(numero, noeud, contexte);
  if (noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccDisableCascade)) CascaderActivation(numero, checked);
}

void TTableAffTreeList::CocherNoeud(Cardinal numero, bool checked, TypeCheckContext contexte) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || noeud.CheckType == TypeNodeCheck::ncNone || noeud.LockEnableCheck) return;
  const bool avant = noeud.Checked;
  AppliquerCoche(numero, checked, contexte);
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
    if (coches.empty()) {
      // A radio cannot be unchecked: one of the group stays checked.
      AppliquerCoche(avant ? numero : radios.front(), true, TypeCheckContext::ccConstraints);
    } else if (coches.size() > 1) {
      for (size_t i = 0; i < coches.size(); ++i) {
        const bool garder = checked ? coches[i] == numero : i == 0;
        if (!garder) AppliquerCoche(coches[i], false, TypeCheckContext::ccConstraints);
      }
    }
  } else if (!checked && noeud.GroupIndex >= 0) {
    Cardinal premier = 0;
    bool autreCoche = false;
    for (const Cardinal f : freres) {
      TypeTreeNode frere{};
      if (!TryGetNoeud(f, frere) || frere.GroupIndex != noeud.GroupIndex) continue;
      if (premier == 0) premier = f;
      if (f != numero && frere.Checked) autreCoche = true;
    }
    // A group of check boxes keeps one checked node.
    if (!autreCoche && premier != 0) CocherNoeud(premier, true, TypeCheckContext::ccConstraints);
  }
  if (contexte == TypeCheckContext::ccUserAction && noeud.CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) {
    for (const Cardinal f : noeud.NumerosFils) {
      TypeTreeNode fils{};
      if (TryGetNoeud(f, fils) && !fils.LockEnableCheck) CocherNoeud(f, checked, TypeCheckContext::ccUserAction);
    }
  }
  if (pere == 0 || !LireNoeud(pere).CheckCtrls.Contient(TypeChildCheckCtrl::ccCheckedLink)) return;
  std::set<Cardinal> vus;
  for (Cardinal a = pere; a != 0 && vus.insert(a).second; a = GetPere(a)) {
    const TypeTreeNode ascendant = LireNoeud(a);
    bool unCoche = false;
    for (const Cardinal f : ascendant.NumerosFils) {
      TypeTreeNode fils{};
      if (TryGetNoeud(f, fils) && fils.Checked &&
          (fils.CheckType == TypeNodeCheck::ncCheck || fils.CheckType == TypeNodeCheck::ncToggle))
        unCoche = true;
    }
    if (ascendant.CheckType != TypeNodeCheck::ncNone && ascendant.Checked != unCoche)
      AppliquerCoche(a, unCoche, contexte);
  }
}

void TTableAffTreeList::GetEtatFleches(Cardinal numero, bool& flecheBas, bool& flecheHaut) const {
  flecheBas = FrereSuivant(numero) != 0;
  flecheHaut = FrerePrecedent(numero) != 0;
}

}  // namespace orvane
