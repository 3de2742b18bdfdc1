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

TTableAffTreeList::TTableAffTreeList() {
  FIndexVisibles = TIndexComparaison_::CreateSurChamps(this, {u"ChampTri"_qs}, false, u"Visible"_qs);
  const auto regle = [this](Cardinal numero, const void* contenu) {
    if (!ArticleExiste(numero)) return false;
    const Cardinal pere = static_cast<const TypeTreeNode*>(contenu)->NumeroPere;
    if (pere == 0) return true;
    const auto* parent = static_cast<const TypeTreeNode*>(Contenu(pere));
    return parent && parent->Visible && parent->EstDeploye;
  };
  FCalculVisibilite =
      CreerCalculChampBoolAvecParente(this, ChampDerive(this, u"Visible"_qs), ChampDerive(this, u"NumeroPere"_qs), regle);
  SetIndexTri(FIndexVisibles);
  Interfaceur()->SetEstArbre(true);
  FRacine = DefaultTreeNode(QString());
  FRacine.Visible = true;
  FRacine.EstDeploye = true;
}

TTableAffTreeList::~TTableAffTreeList() { FCalculVisibilite = nullptr; }

TypeTreeNode TTableAffTreeList::DefaultTreeNode(const QString& caption) {
  TypeTreeNode noeud{};
  noeud.Caption = caption;
  noeud.Enabled = true;
  noeud.NombreLignes = 1;
  noeud.CustomSortIndex = -1;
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
  if (numero == 0) FRacine.NumerosFils = noeud.NumerosFils;
  else EcrireArticle(numero, noeud);
}

Cardinal TTableAffTreeList::AjouterNoeud(Cardinal pere, TypePositionInsertion mode, const TypeTreeNode& noeud) {
  if (pere != 0 && !ArticleExiste(pere)) return 0;
  TypeTreeNode parent = LireNoeud(pere);
  TypeTreeNode nouveau = noeud;
  nouveau.Level = pere == 0 ? 1 : parent.Level + 1;
  nouveau.NumeroPere = pere;
  nouveau.NumerosFils.clear();
  nouveau.Visible = pere == 0;
  const Cardinal numero = AjouterArticle(nouveau);
  if (numero == 0) return 0;
  if (mode == piPremierFils) parent.NumerosFils.insert(parent.NumerosFils.begin(), numero);
  else parent.NumerosFils.push_back(numero);
  EcrireParent(pere, parent);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
  return numero;
}

Cardinal TTableAffTreeList::NumeroPereNoeud(Cardinal numero) const {
  const auto* noeud = static_cast<const TypeTreeNode*>(numero ? Contenu(numero) : nullptr);
  return noeud ? noeud->NumeroPere : 0;
}

int32_t TTableAffTreeList::NombreFils(Cardinal numero) const {
  if (numero != 0 && !ArticleExiste(numero)) return 0;
  return static_cast<int32_t>(LireNoeud(numero).NumerosFils.size());
}

int32_t TTableAffTreeList::Profondeur(Cardinal numero) const {
  int32_t profondeur = 1;
  std::set<Cardinal> vus;
  while (numero != 0 && ArticleExiste(numero) && vus.insert(numero).second) {
    ++profondeur;
    numero = NumeroPereNoeud(numero);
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
  if (parties & kRafraichirOrdre) {
    FNiveauMax = 1;
    int32_t rang = 1;
    std::set<Cardinal> vus;
    // Depth first, siblings in their list's order; a node met twice is skipped.
    std::vector<std::pair<Cardinal, int32_t>> pile;
    for (auto it = FRacine.NumerosFils.rbegin(); it != FRacine.NumerosFils.rend(); ++it) pile.emplace_back(*it, 1);
    while (!pile.empty()) {
      const auto [numero, niveau] = pile.back();
      pile.pop_back();
      TypeTreeNode noeud{};
      if (!vus.insert(numero).second || !TryLireArticle(numero, noeud)) continue;
      if (noeud.ChampTri != rang || noeud.Level != niveau) {
        noeud.ChampTri = rang;
        noeud.Level = niveau;
        EcrireArticle(numero, noeud);
      }
      ++rang;
      FNiveauMax = std::max(FNiveauMax, niveau);
      for (auto it = noeud.NumerosFils.rbegin(); it != noeud.NumerosFils.rend(); ++it)
        pile.emplace_back(*it, niveau + 1);
    }
  }
  if (parties & kRafraichirVisibilite) FCalculVisibilite->Recalculer();
  if (SurRafraichissement) SurRafraichissement();
}

bool TTableAffTreeList::AutoriserDeploiement(Cardinal numero, const TypeTreeNode& noeud) {
  if (noeud.NumerosFils.empty() && !noeud.HasChildren) return false;
  bool accepter = true;
  const auto& question = noeud.EstDeploye ? SurReploiementNoeud : SurDeploiementNoeud;
  if (question) question(numero, noeud, accepter);
  return accepter;
}

bool TTableAffTreeList::Deployer(Cardinal numero, bool deployer, bool& /*changerSelection*/,
                                 std::vector<Cardinal>& numeros) {
  numeros.clear();
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || !AutoriserDeploiement(numero, noeud)) return false;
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
  bool changer = false;
  std::vector<Cardinal> selection;
  if (!Deployer(numero, true, changer, selection) || !recursif) return;
  for (const Cardinal fils : LireNoeud(numero).NumerosFils) DeployerNoeud(fils, true);
}

void TTableAffTreeList::DeployerAscendants(Cardinal numero) {
  TypeTreeNode noeud{};
  if (!TryGetNoeud(numero, noeud) || noeud.Visible) return;
  std::vector<Cardinal> ascendants;
  std::set<Cardinal> vus;
  for (Cardinal p = noeud.NumeroPere; p != 0 && ArticleExiste(p) && vus.insert(p).second; p = NumeroPereNoeud(p))
    ascendants.push_back(p);
  bool changer = false;
  std::vector<Cardinal> selection;
  for (auto it = ascendants.rbegin(); it != ascendants.rend(); ++it) {
    TypeTreeNode a = LireNoeud(*it);
    if (!a.EstDeploye && !Deployer(*it, true, changer, selection)) return;
  }
}

bool TTableAffTreeList::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  for (const Cardinal n : NumerosArticles()) Deployer(n, deployer, changerSelection, numeros);
  numeros.clear();
  return true;
}

bool TTableAffTreeList::ToutEstDeploye() {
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
  infos.Initialiser(noeud.EstDeploye, noeud.Level, Profondeur(numero), dcLigneCustom);
  infos.AvecCouleurs = false;
  infos.Texte = noeud.Caption;
  infos.OptionsCumul = ocSelectionnable;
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
    const Cardinal p = NumeroPereNoeud(n);
    if (p != 0 && (!ArticleExiste(p) || tous.count(p))) continue;
    TypeTreeNode parent = LireNoeud(p);
    RetirerFils(parent, n);
    // A parent left without children folds.
    if (p != 0 && parent.NumerosFils.empty() && parent.EstDeploye) {
      bool plier = true;
      if (SurReploiementNoeud) SurReploiementNoeud(p, parent, plier);
      if (plier) parent.EstDeploye = false;
    }
    EcrireParent(p, parent);
  }
  TCustomXi::SupprimerArticles(collectes);
  Rafraichir(kRafraichirOrdre | kRafraichirVisibilite);
}

void TTableAffTreeList::Vider() {
  FRacine.NumerosFils.clear();
  TXiTableAffListe<TypeTreeNode>::Vider();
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

}  // namespace orvane
