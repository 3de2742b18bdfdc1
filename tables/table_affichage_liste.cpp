/*
 * Turns articles into the lines of a list: fold flags decide the visible field, that field filters
 * the sort index, and a position in the index is a line number. The list talks to the table
 * through callbacks held by a reference-counted interfacer, which can outlive the table and is
 * therefore cut off in the destructor. Configurer has to run before lines are read, since it
 * builds the index and the rank updaters. A hook passes each change to the list's handler and
 * moves the version that tells the shared forest of parents its links are out of date.
 */
#include "tables/table_affichage_liste.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/ensemble.h"

#include <cstring>

namespace orvane {

TInterfaceurListe::TInterfaceurListe(TCustomXi* table) : TObjetInterfacable(true), FTable(table) {}

bool TInterfaceurListe::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInterfaceurListe>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TInterfaceurListe::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  // Reset first, so that without a callback the caller gets default values and not those of an
  // earlier call.
  infos = TypeInfoCumul();
  return FGetInfosCumul && FGetInfosCumul(numero, infos);
}

bool TInterfaceurListe::Deployer(Cardinal numero, bool deployer, bool& changerSelection,
                                 std::vector<Cardinal>& numeros) {
  // Emptied even when no callback is set, so numbers from an earlier call do not linger;
  // changerSelection then keeps the value it came with.
  numeros.clear();
  return FDeployer && FDeployer(numero, deployer, changerSelection, numeros);
}

bool TInterfaceurListe::DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                                        std::vector<Cardinal>& numerosSelection) {
  numerosSelection.clear();
  return FDeployerNumeros && FDeployerNumeros(numeros, deployer, changerSelection, numerosSelection);
}

bool TInterfaceurListe::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  numeros.clear();
  return FToutDeployer && FToutDeployer(deployer, changerSelection, numeros);
}

std::vector<Cardinal> TInterfaceurListe::GetListeFils(Cardinal pere, bool filsDirects, bool trie) {
  return FGetListeFils ? FGetListeFils(pere, filsDirects, trie) : std::vector<Cardinal>();
}

// The callbacks capture the table as a bare pointer. Once they are null, a list still holding the
// interfacer gets false or an empty list from the calls above instead of reaching a destroyed
// table.
void TInterfaceurListe::OublierTable() {
  FGetInfosCumul = nullptr;
  FDeployer = nullptr;
  FDeployerNumeros = nullptr;
  FToutDeployer = nullptr;
  FToutEstDeploye = nullptr;
  FGetListeFils = nullptr;
  FGetNumeroPere = nullptr;
  FSansLignesCumul = nullptr;
  FSurChangementColonnes = nullptr;
  FIndexTri = nullptr;
  FTable = nullptr;
}

void THookXiModification::Signaler(std::span<const Cardinal> numeros, TypeGenreModificationXi genre) {
  // Counted before the handler is looked for: VersionArticles must move even when no list is
  // attached.
  ++FVersion;
  // The handler is copied for its call only: it may replace itself.
  if (!FInterfaceur || !FInterfaceur->AvecSurModification()) return;
  const TSurModificationXi surModification = FInterfaceur->GetSurModification();
  surModification(numeros, genre);
}

void THookXiModification::ApresAjout(Cardinal numero) {
  // The parent version moves before the handler runs, so a forest requested from there is not
  // taken from the links before the addition.
  ++FVersionParents;
  Signaler(std::span<const Cardinal>(&numero, 1), gmxAjout);
}

bool THookXiModification::PeutModifier(Cardinal, const void* ancien, const void* nouveau) {
  // Runs before the write, when old and new records can still be compared. The bytes of the parent
  // number are compared at its offset, so the hook needs no knowledge of the row type. With offset
  // -1 nothing is watched.
  if (FOffsetParent >= 0 && std::memcmp(static_cast<const char*>(ancien) + FOffsetParent,
                                        static_cast<const char*>(nouveau) + FOffsetParent, sizeof(Cardinal)) != 0)
    ++FParentsModifies;
  return true;
}

void THookXiModification::ApresModification(Cardinal numero) {
  // The generation moves once the new parent is in place: a forest computed
  // before that is not taken for the new one. A modification refused after
  // this hook agreed only moves it once more than needed.
  if (FParentsModifies > 0) {
    // Moving an article from parent 2 to parent 5 raises the count to 1 in PeutModifier; here it
    // returns to 0 and the version moves once. After a refused change the count stays at 1 and the
    // next modification uses it up.
    --FParentsModifies;
    ++FVersionParents;
  }
  Signaler(std::span<const Cardinal>(&numero, 1), gmxModification);
}

void THookXiModification::ApresSuppression(std::span<const Cardinal> numeros) {
  ++FVersionParents;
  Signaler(numeros, gmxSuppression);
}

void THookXiModification::SurVidage() {
  ++FVersionParents;
  // An emptying is told without numbers; the kind alone says that every article is gone.
  Signaler({}, gmxVidage);
}

namespace {
OV_TEXTE_RESSOURCE(SChampTriNonEntier, "Champ de tri \"%s\" : un champ entier est attendu");
}  // namespace

TXiTableAffListe_::TXiTableAffListe_(const TypeClasseArticleXi& classeArticle) : TCustomXi(classeArticle) {
  FInterfaceur = Creer<TInterfaceurListe>(this);
  TInterfaceurListe* i = FInterfaceur.get();
  // These callbacks go through virtual methods, so a descendant's override answers the list
  // without registering anything itself.
  i->FGetInfosCumul = [this](Cardinal n, TypeInfoCumul& infos) { return GetInfosCumul(n, infos); };
  i->FDeployer = [this](Cardinal n, bool d, bool& c, std::vector<Cardinal>& s) { return Deployer(n, d, c, s); };
  i->FDeployerNumeros = [this](const std::vector<Cardinal>& n, bool d, bool& c, std::vector<Cardinal>& s) {
    return DeployerNumeros(n, d, c, s);
  };
  i->FToutDeployer = [this](bool d, bool& c, std::vector<Cardinal>& s) { return ToutDeployer(d, c, s); };
  i->FToutEstDeploye = [this] { return ToutEstDeploye(); };
  i->FGetListeFils = [this](Cardinal p, bool f, bool t) { return GetListeFils(p, f, t); };
  i->FGetNumeroPere = [this](Cardinal n) { return GetNumeroPere(n); };
  i->FSansLignesCumul = [this] { return SansLignesCumul(); };
  i->SetSurChangementColonnes([this](const QStringList& colonnes) { SurChangementColonnes(colonnes); });
  // The table keeps this hook as a bare pointer and frees it in its destructor, after removing it
  // from the hooks.
  FHookModification = new THookXiModification(this, i);
  AjouterHook(FHookModification);
}

bool TXiTableAffListe_::GetInterface(const TGUID& iid, void** objet) {
  // The interfacer answers for its own interface, so the reference taken by the caller counts on
  // the interfacer and does not keep the table alive.
  if (iid == IInterfaceurListe::IID && FInterfaceur) return FInterfaceur->QueryInterface(iid, objet) == S_OK;
  return TCustomXi::GetInterface(iid, objet);
}

TXiTableAffListe_::~TXiTableAffListe_() {
  // The list is told first, while the index and the interfacer are still in place. The hook is
  // then removed before it is freed, so that no later change can call it.
  const TSurDestructionXi surDestruction = FInterfaceur->GetSurDestruction();
  if (surDestruction) surDestruction(this);
  RetirerHook(FHookModification);
  FHookModification->OublierInterfaceur();
  FHookModification->Free();
  FCalculVisibilite = nullptr;
  FChampTriPlat = nullptr;
  FChampTriArbre = nullptr;
  FInterfaceur->OublierTable();
  FInterfaceur = nullptr;
}

void TXiTableAffListe_::Configurer(const QString& champPere, const QString& champDeployable,
                                   const QString& champDeploye, const QString& champTri, const QString& champVisible) {
  TInfosChamps* champs = InfosChamps();
  // Gives null for an empty name, an unknown field or a field of another type, and each feature
  // tests its pointer before use. A parent field must be an unsigned 32-bit integer, the others
  // Boolean.
  const auto lier = [champs](const QString& nom, const TInfosType* type) -> const TInfoChamp* {
    if (nom.isEmpty()) return nullptr;
    const TInfoChamp* champ = champs->GetInfoChamp(nom);
    return champ && champ->GetTypeInfo() == type ? champ : nullptr;
  };
  FInfoChampPere = lier(champPere, InfosTypeDe<uint32_t>());
  FInfoChampDeployable = lier(champDeployable, InfosTypeDe<bool>());
  FInfoChampDeploye = lier(champDeploye, InfosTypeDe<bool>());
  FInfoChampVisible = lier(champVisible, InfosTypeDe<bool>());
  // The rank is written into the sort field: anything but an Integer field
  // would be overwritten at every order.
  const TInfoChamp* tri = champs->GetInfoChamp(champTri);
  if (!tri || tri->GetTypeInfo() != InfosTypeDe<int32_t>()) throw EArgumentException(SChampTriNonEntier, {champTri});
  // The flag follows the name given, not the field found. With a parent name that could not be
  // bound the table counts as a tree, yet GetMajTri falls back to the flat updater.
  FInterfaceur->SetEstArbre(!champPere.isEmpty());
  // "!Champ" admits the rows whose Boolean field is False.
  const QString nomFiltre = champVisible.startsWith(u'!') ? champVisible.mid(1) : champVisible;
  // The mark is dropped only for the type check: "!Masque" is looked up as "Masque", but the index
  // receives "!Masque". When the field is not Boolean an empty filter is passed instead.
  const bool filtre = lier(nomFiltre, InfosTypeDe<bool>()) != nullptr;
  FInterfaceur->SetIndexTri(TIndexComparaison_::CreateSurChamps(this, {champTri}, false,
                                                                filtre ? champVisible : QString(), FabriqueOrdreTri()));
  const auto comparer = [this](const void* a, const void* b) { return ComparerPourTri(a, b); };
  FChampTriPlat = CreerChampTri(this, tri, comparer);
  if (FInfoChampPere) {
    // The hook must know the offset, otherwise a changed parent would not move VersionParents and
    // the forest would keep its old links.
    FHookModification->SetOffsetParent(FInfoChampPere->Offset());
    FForetParents = std::make_shared<TForetParents>(this, FInfoChampPere->Offset(),
                                                    [hook = FHookModification] { return hook->VersionParents(); });
  }
  FChampTriArbre =
      FInfoChampPere ? CreerChampTriAvecParente(this, tri, FInfoChampPere, comparer, FForetParents) : nullptr;
}

TIndexComparaison_* TXiTableAffListe_::GetIndexTri() const { return FInterfaceur->GetIndexTri(); }

void TXiTableAffListe_::SetIndexTri(TIndexComparaison_* index) { FInterfaceur->SetIndexTri(index); }

IChampTri* TXiTableAffListe_::GetMajTri() const {
  if (FInterfaceur->GetEstArbre() && FChampTriArbre) return FChampTriArbre.get();
  return FChampTriPlat.get();
}

IMajChampBool* TXiTableAffListe_::GetCalculVisibilite() {
  if (!FInfoChampVisible) return nullptr;
  // Built on first request and then kept. With a parent field it shares the forest used by the
  // tree's ranks, so both follow the same links.
  if (!FCalculVisibilite) {
    const auto calcul = [this](Cardinal numero, const void*) { return CalculerVisibilite(numero); };
    FCalculVisibilite =
        FInfoChampPere ? CreerCalculChampBoolAvecParente(this, FInfoChampVisible, FInfoChampPere, calcul, FForetParents)
                       : CreerCalculChampBool(this, FInfoChampVisible, calcul);
  }
  return FCalculVisibilite.get();
}

TIndexComparaison_* TXiTableAffListe_::GetIndexPere() {
  if (!FInfoChampPere) return nullptr;
  // Unlike the sort index, this one is given no visible field, so children hidden under a folded
  // parent can be found too.
  if (!FIndexPere) FIndexPere = TIndexComparaison_::CreateSurChamps(this, {FInfoChampPere->NomChamp()}, false);
  return FIndexPere;
}

int32_t TXiTableAffListe_::NumeroEnLigne(Cardinal numero) const {
  TIndexComparaison_* index = GetIndexTri();
  // Number 0 stands for no article and is answered without asking the index.
  return index && numero != 0 ? index->PositionDe(numero) : 0;
}

Cardinal TXiTableAffListe_::LigneEnNumero(int32_t ligne) const {
  TIndexComparaison_* index = GetIndexTri();
  return index ? index->NumeroALaPosition(ligne) : 0;
}

int32_t TXiTableAffListe_::NombreLignes() const {
  TIndexComparaison_* index = GetIndexTri();
  return index ? index->Nombre() : 0;
}

int8_t TXiTableAffListe_::SensTri(int32_t critere) const {
  // Criteria count from 1 while the stored directions count from 0. Any other criterion reads as
  // ascending, and so does a stored 0.
  if (critere < 1 || critere > 2) return 1;
  return FInterfaceur->GetSensTris()[static_cast<size_t>(critere - 1)] < 0 ? -1 : 1;
}

void TXiTableAffListe_::LancerCalculVisibilite() {
  if (IMajChampBool* calcul = GetCalculVisibilite()) calcul->Recalculer();
}

bool TXiTableAffListe_::CalculerVisibilite(Cardinal numero) {
  if (!FInfoChampVisible) return true;
  // Read in place; the parent is looked up after the filter, which may
  // change the table.
  const void* contenu = Contenu(numero);
  if (!contenu) return false;
  const Cardinal pere = GetNumeroPereContenu(contenu);
  if (!CalculerVisibiliteArticle(numero, contenu)) return false;
  if (pere == 0 || !GetEstArbre()) return true;
  const void* parent = Contenu(pere);
  // Relies on the parent's stored visible field, so parents have to be computed before their
  // children. If 1 is folded, its child 2 is hidden, and so is 3 under 2 even when 2 is unfolded.
  // A parent number with no article hides the row.
  return parent && EstDeploye(parent) && EstVisible(parent);
}

bool TXiTableAffListe_::EstDeployableParCumul(Cardinal numero) {
  TypeInfoCumul infos;
  // A group row at level 1 of 3 can be unfolded; one at level 3 of 3 cannot.
  return GetInfosCumul(numero, infos) && infos.Level != infos.LevelMax;
}

bool TXiTableAffListe_::DeployerArticle(Cardinal numero, void* tmp, bool deployer) {
  // An absent article, one that cannot be unfolded and one already in the requested state all give
  // false without a write, so callers can skip the visibility pass.
  if (!LireArticle(numero, tmp) || !EstDeployable(numero, tmp) || EstDeploye(tmp) == deployer) return false;
  SetDeploye(tmp, deployer);
  ModifierArticle(numero, tmp);
  return true;
}

bool TXiTableAffListe_::Deployer(Cardinal numero, bool deployer, bool& changerSelection,
                                 std::vector<Cardinal>& numeros) {
  numeros.clear();
  if (!ArticleExiste(numero) || !FInfoChampDeploye) return false;
  void* tmp = AllouerContenuTmp(true);
  bool change = false;
  try {
    change = DeployerArticle(numero, tmp, deployer);
    if (change) {
      LancerCalculVisibilite();
      SelectionApresDeploiement(changerSelection, numeros);
    }
    // Read again because the visibility pass may have rewritten the visible field since tmp was
    // filled.
    LireArticle(numero, tmp);
    SurDeploiementArticle(numero, tmp, deployer);
  } catch (...) {
    LibererContenuTmp(tmp, true);
    throw;
  }
  LibererContenuTmp(tmp, true);
  return change;
}

bool TXiTableAffListe_::DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                                        std::vector<Cardinal>& numerosSelection) {
  numerosSelection.clear();
  if (!FInfoChampDeploye) return false;
  void* tmp = AllouerContenuTmp(true);
  bool change = false;
  try {
    for (const Cardinal n : numeros) {
      // One temporary record serves all the numbers. A number listed twice changes once, since the
      // second time it is already in the requested state.
      if (!DeployerArticle(n, tmp, deployer)) continue;
      change = true;
      SurDeploiementArticle(n, tmp, deployer);
    }
    // Done once after the loop, as a single pass covers all the changed articles.
    if (change) {
      LancerCalculVisibilite();
      SelectionApresDeploiement(changerSelection, numerosSelection);
    }
  } catch (...) {
    LibererContenuTmp(tmp, true);
    throw;
  }
  LibererContenuTmp(tmp, true);
  return change;
}

bool TXiTableAffListe_::ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) {
  return DeployerNumeros(NumerosArticles(), deployer, changerSelection, numeros);
}

bool TXiTableAffListe_::ToutEstDeploye() {
  // An empty table answers false, while a table whose rows cannot be unfolded answers true.
  if (!FInfoChampDeploye || NombreArticles() == 0) return false;
  for (const Cardinal n : NumerosArticles()) {
    const void* contenu = Contenu(n);
    if (EstDeployable(n, contenu) && !EstDeploye(contenu)) return false;
  }
  return true;
}

std::vector<Cardinal> TXiTableAffListe_::GetListeFils(Cardinal pere, bool filsDirects, bool trie) {
  TIndexComparaison_* parPere = GetIndexPere();
  if (!parPere) return {};
  TypeEnsemble<Cardinal> trouves;
  std::vector<Cardinal> aVoir{pere};
  void* cle = AllouerContenuTmp(true);
  // Walks down with a stack instead of recursion. If 1 has children 2 and 3, and 3 has child 4,
  // starting from 1 finds 2, 3 and 4, or just 2 and 3 when filsDirects is set.
  while (!aVoir.empty()) {
    const Cardinal p = aVoir.back();
    aVoir.pop_back();
    // The temporary record serves as a search key in which only the parent field matters.
    FInfoChampPere->SetCardinal(cle, p);
    for (const Cardinal f : parPere->NumerosCorrespondants(cle, 0)) {
      // A cycle of parents ends the walk there.
      if (f == pere || !trouves.Add(f)) continue;
      if (!filsDirects) aVoir.push_back(f);
    }
  }
  LibererContenuTmp(cle, true);
  std::vector<Cardinal> resultat = trouves.Items();
  TIndexComparaison_* index = GetIndexTri();
  if (!trie || !index) return resultat;
  return index->TrierNumeros(resultat, false);
}

Cardinal TXiTableAffListe_::GetNumeroPere(Cardinal numero) {
  // The result 0 covers a root, an absent article and a table without a parent field alike.
  if (!FInfoChampPere || !ArticleExiste(numero)) return 0;
  return GetNumeroPereContenu(Contenu(numero));
}

bool TXiTableAffListe_::GetEstArbre() { return FInterfaceur->GetEstArbre(); }

void TXiTableAffListe_::SetEstArbre(bool valeur) {
  // The flag is stored first because both steps below read it: CalculerVisibilite to decide
  // whether parents count, GetMajTri to choose the updater.
  FInterfaceur->SetEstArbre(valeur);
  LancerCalculVisibilite();
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

}  // namespace orvane
