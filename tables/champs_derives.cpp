#include "tables/champs_derives.h"

#include "tables/prechargement_articles.h"
#include "tables/tri_fusion_articles.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace orvane {

namespace {

int32_t LireEntier(const void* contenu, int32_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(contenu) + offset, sizeof v);
  return v;
}

Cardinal LireCardinal(const void* contenu, int32_t offset) {
  Cardinal v;
  std::memcpy(&v, static_cast<const char*>(contenu) + offset, sizeof v);
  return v;
}

size_t Slot(const TCustomXi* xi, Cardinal numero) { return static_cast<size_t>(numero - xi->Decalage() - 1); }

// The parent of each article by slot, 0 for a root, into parents (etat is
// scratch; both keep their memory from one call to the next). A link that
// names no article, the article itself, or closes a cycle is cut: the links
// left form a forest, so every walk up ends.
void ParentsEnForet(const TCustomXi* xi, int32_t offsetParent, std::vector<Cardinal>& parents,
                    std::vector<uint8_t>& etat) {
  // Up to the highest number in use: the free numbers lie inside the range.
  const size_t slots = static_cast<size_t>(xi->NombreArticles()) + static_cast<size_t>(xi->NumerosLibres().Count());
  parents.assign(slots, 0);
  etat.assign(slots, 0);  // 0 not seen, 1 on the walk, 2 done
  std::vector<Cardinal> chemin;
  TEnumerateurArticlesXi e(xi);
  while (e.MoveNext()) {
    const Cardinal n = e.Current();
    if (etat[Slot(xi, n)]) continue;
    chemin.clear();
    Cardinal courant = n;
    for (;;) {
      etat[Slot(xi, courant)] = 1;
      chemin.push_back(courant);
      const Cardinal p = LireCardinal(xi->ContenuExistant(courant), offsetParent);
      if (p == 0 || p == courant || !xi->ArticleExiste(p) || etat[Slot(xi, p)] == 1) break;
      parents[Slot(xi, courant)] = p;
      if (etat[Slot(xi, p)] == 2) break;
      courant = p;
    }
    for (const Cardinal c : chemin) etat[Slot(xi, c)] = 2;
  }
}

// Puts the siblings a in their order (the comparer, then the number) when
// they stand in the reverse of it but for runs of equal ones, left in number
// order: the order of the other direction, once the direction turned. Takes
// a.size() - 1 comparisons; false, a unchanged, when they stand otherwise.
// egaux is scratch.
template <class Comparer>
bool RetournerOrdreInverse(std::span<Cardinal> a, const Comparer& comparer, std::vector<uint32_t>& egaux) {
  egaux.clear();
  for (size_t i = 1; i < a.size(); ++i) {
    const int32_t r = comparer(a[i], a[i - 1]);
    if (r > 0 || (r == 0 && a[i] < a[i - 1])) return false;
    if (r == 0) egaux.push_back(static_cast<uint32_t>(i));  // a[i - 1] and a[i] are equal
  }
  std::reverse(a.begin(), a.end());
  // Each run of equal ones, from position egaux[k] - 1 to egaux[fin], now
  // stands backwards at the mirror positions: turned back.
  const size_t n = a.size();
  for (size_t k = 0; k < egaux.size();) {
    size_t fin = k;
    while (fin + 1 < egaux.size() && egaux[fin + 1] == egaux[fin] + 1) ++fin;
    std::reverse(a.begin() + static_cast<std::ptrdiff_t>(n - 1 - egaux[fin]),
                 a.begin() + static_cast<std::ptrdiff_t>(n + 1 - egaux[k]));
    k = fin + 1;
  }
  return true;
}

}  // namespace

const TInfoChamp* ChampDerive(const TCustomXi* xi, const QString& nom) {
  const TInfoChamp* champ = xi->InfosChamps()->GetInfoChamp(nom);
  if (!champ) throw Exception(SChampDeriveInexistant, {nom});
  return champ;
}

std::vector<Cardinal> TrierNumerosSelon(TCustomXi* xi, std::span<const Cardinal> numeros,
                                        const TComparateurChampTri& comparateur, const TFiltreNumerosXi& filtre,
                                        bool sansDoublons) {
  std::vector<Cardinal> gardes;
  gardes.reserve(numeros.size());
  for (const Cardinal n : numeros)
    if (xi->ArticleExiste(n) && (!filtre || filtre(n, xi->ContenuExistant(n)))) gardes.push_back(n);
  if (gardes.size() > 1) {
    TMergeSort<Cardinal>::Sort(std::span<Cardinal>(gardes), [&](Cardinal a, Cardinal b) {
      if (const int32_t r = comparateur(xi->ContenuExistant(a), xi->ContenuExistant(b))) return r;
      return a < b ? -1 : (a > b ? 1 : 0);
    });
  }
  if (sansDoublons) gardes.erase(std::unique(gardes.begin(), gardes.end()), gardes.end());
  return gardes;
}

// --- TChampTri ---

TChampTri::TChampTri(TCustomXi* xi, const TInfoChamp* champ, TComparateurChampTri comparateur)
    : TObjetInterfacable(true), FXi(xi), FChamp(champ), FComparateur(std::move(comparateur)) {}

bool TChampTri::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IChampTri>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TChampTri::Rang(const void* contenu) const { return LireEntier(contenu, FChamp->Offset()); }

void TChampTri::TrierEtNumeroter() {
  if (FXi->NombreArticles() <= 1) return;
  bool valides = static_cast<int32_t>(FNumeros.size()) == FXi->NombreArticles();
  if (valides && !NumerosAJour()) {
    for (size_t i = 0; valides && i < FNumeros.size(); ++i) {
      // Numbers in the last order's sequence lie scattered: their slots are asked ahead.
      if (i + kAvancePrechargementEmplacement < FNumeros.size())
        FXi->PrechargerEmplacement(FNumeros[i + kAvancePrechargementEmplacement]);
      valides = FXi->ArticleExiste(FNumeros[i]);
    }
  }
  if (!valides) FNumeros = FXi->NumerosArticles();

  bool enOrdre = true;
  for (size_t i = 1; i < FNumeros.size() && enOrdre; ++i) {
    const Cardinal p = FNumeros[i - 1];
    const Cardinal c = FNumeros[i];
    const void* cp = FXi->ContenuExistant(p);
    const void* cc = FXi->ContenuExistant(c);
    const int32_t r = FComparateur(cp, cc);
    enOrdre = Rang(cc) > Rang(cp) && (r < 0 || (r == 0 && p < c));
  }
  if (enOrdre) return;

  std::vector<Cardinal> tries = NumerosTries();
  FNumeros.swap(tries);
  FTamponOrdre = std::move(tries);
  // The orders follow all the new ranks at once, at the end; each rank is
  // written in place, the rest of the record not copied.
  TLotModificationsXi lot(FXi);
  const int32_t offset = FChamp->Offset();
  for (size_t i = 0; i < FNumeros.size(); ++i) {
    if (i + kAvancePrechargementEmplacement < FNumeros.size())
      FXi->PrechargerEmplacement(FNumeros[i + kAvancePrechargementEmplacement]);
    if (i + kAvancePrechargement < FNumeros.size()) FXi->PrechargerContenu(FNumeros[i + kAvancePrechargement]);
    FXi->ModifierEntierArticle(FNumeros[i], offset, static_cast<int32_t>(i + 1));  // a refusal keeps that rank
  }
}

std::vector<Cardinal> TChampTri::NumerosTries() {
  return TrierNumerosSelon(FXi, FNumeros, FComparateur, nullptr, false);
}

// --- TForetParents ---

TForetParents::TForetParents(const TCustomXi* xi, int32_t offsetParent, TGeneration generation)
    : FXi(xi), FOffsetParent(offsetParent), FGeneration(std::move(generation)) {}

std::shared_ptr<const std::vector<Cardinal>> TForetParents::Parents() {
  const uint64_t generation = FGeneration ? FGeneration() : 0;
  const size_t slots = static_cast<size_t>(FXi->NombreArticles()) + static_cast<size_t>(FXi->NumerosLibres().Count());
  if (FGeneration && FValide && generation == FGenerationCalcul && FParents->size() == slots) return FParents;
  // Computed again in place, unless a caller still holds the last forest.
  if (!FParents || FParents.use_count() > 1) FParents = std::make_shared<std::vector<Cardinal>>();
  FValide = false;
  ParentsEnForet(FXi, FOffsetParent, *FParents, FEtat);
  FValide = true;
  FGenerationCalcul = generation;
  ++FCalculs;
  return FParents;
}

// --- TChampTriAvecParente ---

TChampTriAvecParente::TChampTriAvecParente(TCustomXi* xi, const TInfoChamp* champ, const TInfoChamp* champParent,
                                           TComparateurChampTri comparateurFreres, std::shared_ptr<TForetParents> foret)
    : TChampTri(xi, champ, nullptr),
      FComparateurFreres(std::move(comparateurFreres)),
      FForet(foret ? std::move(foret) : std::make_shared<TForetParents>(xi, champParent->Offset())) {
  FComparateur = [this](const void* x, const void* y) { return ComparerArbre(x, y); };
}

void TChampTriAvecParente::TrierEtNumeroter() {
  FParents = FForet->Parents();
  FCalculParents = FForet->Calculs();
  TChampTri::TrierEtNumeroter();
  FChaineX.clear();
  FChaineY.clear();
  FParents.reset();
}

std::vector<Cardinal> TChampTriAvecParente::NumerosTries() {
  // The children of each slot, then the roots (key: the slot count), in
  // consecutive ranges of one array.
  const size_t racines = FParents ? FParents->size() : 0;
  const auto cle = [&](Cardinal n) {
    const Cardinal p = Parent(n);
    return p == 0 ? racines : Slot(FXi, p);
  };
  // The ranges of the last sort hold the same articles under the same
  // parents while the forest is the same: each in the order that FNumeros,
  // the last order, would give it.
  const bool reprendre = FFilsValides && FCalculFils == FCalculParents && FParents && FDebuts.size() == racines + 2 &&
                         FFils.size() == FNumeros.size();
  FFilsValides = false;
  // The arrays keep their memory from one sort to the next; a sort within
  // this one (from the comparer) starts afresh.
  std::vector<uint32_t> debuts = std::move(FDebuts);
  std::vector<uint32_t> places = std::move(FPlaces);
  std::vector<Cardinal> fils = std::move(FFils);
  std::vector<uint32_t> egaux = std::move(FEgaux);
  if (!reprendre) {
    debuts.assign(racines + 2, 0);
    for (const Cardinal n : FNumeros) ++debuts[cle(n) + 1];
    for (size_t k = 1; k < debuts.size(); ++k) debuts[k] += debuts[k - 1];
    fils.resize(FNumeros.size());
    places.assign(debuts.begin(), debuts.end() - 1);
    for (const Cardinal n : FNumeros) fils[places[cle(n)]++] = n;
  }
  const auto freres = [this](Cardinal a, Cardinal b) {
    return FComparateurFreres(FXi->ContenuExistant(a), FXi->ContenuExistant(b));
  };
  const auto comparer = [&freres](Cardinal a, Cardinal b) {
    if (const int32_t r = freres(a, b)) return r;
    return a < b ? -1 : (a > b ? 1 : 0);
  };
  // Siblings in the order of the other direction are turned round without
  // a sort.
  for (size_t k = 0; k + 1 < debuts.size(); ++k) {
    const std::span<Cardinal> rang(fils.data() + debuts[k], debuts[k + 1] - debuts[k]);
    if (rang.size() > 1 && !RetournerOrdreInverse(rang, freres, egaux)) TMergeSort<Cardinal>::Sort(rang, comparer);
  }
  // Depth first: each article, then its children's ranges.
  std::vector<Cardinal> ordre = std::move(FTamponOrdre);
  ordre.clear();
  ordre.reserve(fils.size());
  std::vector<std::pair<uint32_t, uint32_t>> pile{{debuts[racines], debuts[racines + 1]}};
  while (!pile.empty()) {
    if (pile.back().first == pile.back().second) {
      pile.pop_back();
      continue;
    }
    const Cardinal n = fils[pile.back().first++];
    ordre.push_back(n);
    const size_t s = Slot(FXi, n);
    if (debuts[s] != debuts[s + 1]) pile.emplace_back(debuts[s], debuts[s + 1]);
  }
  FDebuts = std::move(debuts);
  FPlaces = std::move(places);
  FFils = std::move(fils);
  FEgaux = std::move(egaux);
  FFilsValides = true;
  FCalculFils = FCalculParents;
  return ordre;
}

bool TChampTriAvecParente::NumerosAJour() const {
  return FFilsValides && FParents && FCalculFils == FCalculParents && FFils.size() == FNumeros.size();
}

Cardinal TChampTriAvecParente::Parent(Cardinal numero) const {
  const size_t slot = Slot(FXi, numero);
  return FParents && slot < FParents->size() ? (*FParents)[slot] : 0;
}

bool TChampTriAvecParente::Chaine(Cardinal numero, Cardinal cible, std::vector<Cardinal>& chaine) const {
  chaine.clear();
  chaine.push_back(numero);
  // The parents form a forest: the bound only guards against misuse.
  const size_t bornes = FParents ? FParents->size() : 0;
  for (size_t pas = 0; pas <= bornes; ++pas) {
    const Cardinal p = Parent(chaine.back());
    if (p == 0) break;
    if (p == cible) return true;
    chaine.push_back(p);
  }
  return false;
}

int32_t TChampTriAvecParente::ComparerArbre(const void* x, const void* y) {
  const Cardinal nx = FXi->NumeroDeContenu(x);
  const Cardinal ny = FXi->NumeroDeContenu(y);
  if (Parent(nx) == Parent(ny)) return FComparateurFreres(x, y);
  if (Chaine(nx, ny, FChaineX)) return 1;   // y is an ancestor of x
  if (Chaine(ny, nx, FChaineY)) return -1;  // x is an ancestor of y
  auto ix = FChaineX.rbegin();
  auto iy = FChaineY.rbegin();
  while (ix != FChaineX.rend() && iy != FChaineY.rend() && *ix == *iy) {
    ++ix;
    ++iy;
  }
  if (ix == FChaineX.rend() || iy == FChaineY.rend()) return 0;
  const Cardinal e = *ix;
  const Cardinal d = *iy;
  if (const int32_t r = FComparateurFreres(FXi->ContenuExistant(e), FXi->ContenuExistant(d))) return r;
  return e < d ? -1 : 1;
}

// --- TCalculChampBool ---

TCalculChampBool::TCalculChampBool(TCustomXi* xi, const TInfoChamp* champ, TCalculateurChampBool calcul)
    : TObjetInterfacable(true), FXi(xi), FChamp(champ), FCalcul(std::move(calcul)) {}

bool TCalculChampBool::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IMajChampBool>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

template <class F>
void TCalculChampBool::Passe(F&& passe) {
  try {
    // The orders follow the changed values together, at the pass's end.
    TLotModificationsXi lot(FXi);
    passe();
  } catch (...) {
    FXi->LibererContenuTmp(FTmp, true);
    FTmp = nullptr;
    throw;
  }
  FXi->LibererContenuTmp(FTmp, true);
  FTmp = nullptr;
}

void TCalculChampBool::MettreAJourArticle(Cardinal numero, const void* contenu) {
  const bool valeur = FCalcul(numero, contenu);
  const int32_t offset = FChamp->Offset();
  if (valeur == (static_cast<const uint8_t*>(contenu)[offset] != 0)) return;
  if (!FTmp) FTmp = FXi->AllouerContenuTmp(true);
  FXi->CopierContenu(contenu, FTmp);
  static_cast<uint8_t*>(FTmp)[offset] = valeur ? 1 : 0;
  FXi->ModifierArticle(numero, FTmp);
}

void TCalculChampBool::Recalculer() {
  Passe([this] {
    TEnumerateurArticlesXi e(FXi);
    while (e.MoveNext()) MettreAJourArticle(e.Current(), FXi->ContenuExistant(e.Current()));
  });
}

// --- TCalculChampBoolAvecParente ---

TCalculChampBoolAvecParente::TCalculChampBoolAvecParente(TCustomXi* xi, const TInfoChamp* champ,
                                                         const TInfoChamp* champParent, TCalculateurChampBool calcul,
                                                         std::shared_ptr<TForetParents> foret)
    : TCalculChampBool(xi, champ, std::move(calcul)),
      FForet(foret ? std::move(foret) : std::make_shared<TForetParents>(xi, champParent->Offset())) {}

void TCalculChampBoolAvecParente::Recalculer() {
  Passe([this] {
    // The forest is held, unchanged, for the pass; the flags keep their
    // memory from one pass to the next, and a pass within this one (from a
    // hook) starts afresh.
    const std::shared_ptr<const std::vector<Cardinal>> foret = FForet->Parents();
    const std::vector<Cardinal>& parents = *foret;
    std::vector<uint8_t> fait = std::move(FFait);
    fait.assign(parents.size(), 0);
    std::vector<Cardinal> chemin;
    TEnumerateurArticlesXi e(FXi);
    while (e.MoveNext()) {
      // Up to the first ancestor done or the root, then down again.
      chemin.clear();
      for (Cardinal c = e.Current(); c != 0 && !fait[Slot(FXi, c)]; c = parents[Slot(FXi, c)]) chemin.push_back(c);
      for (auto it = chemin.rbegin(); it != chemin.rend(); ++it) {
        MettreAJourArticle(*it, FXi->ContenuExistant(*it));
        fait[Slot(FXi, *it)] = 1;
      }
    }
    FFait = std::move(fait);
  });
}

// --- Factories ---

IPtr<IChampTri> CreerChampTri(TCustomXi* xi, const TInfoChamp* champ, TComparateurChampTri comparateur) {
  return Creer<TChampTri>(xi, champ, std::move(comparateur));
}

IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* xi, const TInfoChamp* champ, const TInfoChamp* champParent,
                                         TComparateurChampTri comparateur, std::shared_ptr<TForetParents> foret) {
  return Creer<TChampTriAvecParente>(xi, champ, champParent, std::move(comparateur), std::move(foret));
}

IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* xi, const TInfoChamp* champ, TCalculateurChampBool calcul) {
  return Creer<TCalculChampBool>(xi, champ, std::move(calcul));
}

IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* xi, const TInfoChamp* champ,
                                                    const TInfoChamp* champParent, TCalculateurChampBool calcul,
                                                    std::shared_ptr<TForetParents> foret) {
  return Creer<TCalculChampBoolAvecParente>(xi, champ, champParent, std::move(calcul), std::move(foret));
}

}  // namespace orvane
