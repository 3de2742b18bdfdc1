/*
 * Keeps a table's articles in rows found by number: the number minus the offset minus one is a
 * slot of FArticles, and FNumerosLibres holds the numbers of the range without an article. Changes
 * to single articles follow one path: hooks may refuse, PreparerModification runs, the change is
 * made with what a rollback needs kept in the current transaction, then hooks are told. Deletions
 * may wait in a small batch, settled before slots are read. Transactions are only counted when
 * begun and opened later by ActiverTransaction; Valider hands their records to the enclosing
 * level, Annuler puts contents, lists and counters back.
 */
#include "tables/custom_xi.h"

#include "serialisation/typeinfo/comparateur_champs.h"
#include "tables/index_xi.h"
#include "tables/options_tables_articles.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <numeric>
#include <utility>

namespace orvane {

namespace {

// A hook loop walks the hooks registered when it starts: a copy of the
// list, on the stack for a few hooks.
class InstantaneHooks {
 public:
  // Up to 8 pointers are held in FPlace, 9 or more in FTas, so a hook may register or remove hooks
  // during the walk without invalidating it. Only pointers are copied: a hook must stay alive
  // until the walk ends.
  explicit InstantaneHooks(const std::vector<THookXi*>& hooks) : FNombre(hooks.size()) {
    if (FNombre <= FPlace.size()) {
      std::copy(hooks.begin(), hooks.end(), FPlace.begin());
      FDebut = FPlace.data();
    } else {
      FTas = hooks;
      FDebut = FTas.data();
    }
  }
  InstantaneHooks(const InstantaneHooks&) = delete;
  InstantaneHooks& operator=(const InstantaneHooks&) = delete;
  THookXi* const* begin() const { return FDebut; }
  THookXi* const* end() const { return FDebut + FNombre; }

 private:
  size_t FNombre;
  std::array<THookXi*, 8> FPlace;
  std::vector<THookXi*> FTas;
  THookXi* const* FDebut;
};

InstantaneHooks Instantane(const std::vector<THookXi*>& hooks) { return InstantaneHooks(hooks); }

// The offset of a new table: 0 without offsets, else the next thousand of
// the program-wide counter, which starts (or restarts, past 0x40000000) at
// 10000, plus a random number of thousands when asked.
Cardinal DecalageSuivant() {
  const TypeOptionDecalage option = OptionsTablesArticles().DecalageNumeros;
  if (option == TypeOptionDecalage::cDecalageAucun) return 0;
  Cardinal& compteur = CompteurDecalagesXi();
  // Example: the first table gets 11000, the next 12000. With the random option the start is 10000
  // plus 0 to 98 thousands, so the first table gets 11000 to 109000.
  if (compteur == 0 || compteur >= 0x40000000u) {
    compteur = 10000;
    if (option == TypeOptionDecalage::cDecalageAleatoire)
      compteur += 1000 * static_cast<Cardinal>(QRandomGenerator::global()->bounded(99));
  }
  compteur += 1000;
  return compteur;
}

}  // namespace

Cardinal& CompteurDecalagesXi() {
  static Cardinal compteur = 0;
  return compteur;
}

// --- EExceptionArticleInexistant ---

EExceptionArticleInexistant::EExceptionArticleInexistant(const TCustomXi* table, Cardinal numero)
    : Exception(table && OptionsTablesArticles().Debug ? table->ClassName() + u' ' + SArticleInexistant.Charger()
                                                       : SArticleInexistant.Charger()),
      FTable(table),
      FNumero(numero) {}

// --- TCustomXi ---

TCustomXi::TCustomXi(const TypeClasseArticleXi& classeArticle) : TObjetInterfacable(false) {
  FDecalage = DecalageSuivant();
  classeArticle.DecrireContenu(FDescription);
  FAllocateurArticles =
      std::make_unique<TAllocateurArticlesXi>(classeArticle.Objets, 10, FDescription.DestructeurNecessaire);
  FAllocateurBackups =
      std::make_unique<TAllocateurArticlesXi>(classeArticle.Objets, 10, FDescription.DestructeurNecessaire);
  FAllocateurBuffers = std::make_unique<TAllocateurBufferTmp>(FDescription.TailleContenu, 1);
  FOrdreCreation = Creer<TIndexCreation_>(this);
  FPlaceArticleParDefaut = ::operator new(static_cast<size_t>(classeArticle.Objets.TailleInstance));
  FArticleParDefaut = static_cast<TArticleXi_*>(classeArticle.Objets.Construire(FPlaceArticleParDefaut));
}

// Open levels are rolled back first, while hooks, lists and allocators still exist to undo them.
// Each hook leaves FHooks before it is freed. The kept view buffer goes back before its allocator
// disappears, and the default article, built in a raw block, needs its destructor called by hand.
TCustomXi::~TCustomXi() {
  while (FTransaction) Annuler();
  FreeAndNil(FOrdreCreation);
  while (!FHooks.empty()) {
    THookXi* hook = FHooks.back();
    FHooks.pop_back();
    hook->Free();
  }
  FArticles.Clear();
  LibererContenuTmp(FVueEchange, false);
  FAllocateurArticles.reset();
  FAllocateurBackups.reset();
  FAllocateurBuffers.reset();
  FInfosChamps.reset();
  FArticleParDefaut->~TArticleXi_();
  ::operator delete(FPlaceArticleParDefaut);
}

TArticleXi_* TCustomXi::Emplacement(Cardinal numero) const {
  ReglerSuppressions();
  // This also refuses 0, whatever the offset. With offset 11000, 11000 is refused and 11001 is the
  // first number of the range.
  if (numero <= FDecalage || numero > FinPlage()) return nullptr;
  const int32_t slot = Slot(numero);
  return slot < FArticles.Count() ? FArticles[slot] : nullptr;
}

bool TCustomXi::ArticleExiste(Cardinal numero) const { return Emplacement(numero) != nullptr; }

TArticleXi_* TCustomXi::Article(Cardinal numero, int32_t mode) const {
  if (TArticleXi_* a = Emplacement(numero)) return a;
  switch (mode) {
    case cModeNil: return nullptr;
    case cModeException: throw EExceptionArticleInexistant(this, numero);
    default: return FArticleParDefaut;
  }
}

bool TCustomXi::LireArticle(Cardinal numero, void* contenu) const {
  const TArticleXi_* a = Article(numero, cModeLecture);
  FDescription.Copier(ContenuArticle(a), contenu);
  return numero != 0 && a->FNumero == numero;
}

const void* TCustomXi::Contenu(Cardinal numero) const {
  const TArticleXi_* a = Emplacement(numero);
  return a ? ContenuArticle(a) : nullptr;
}

Cardinal TCustomXi::NumeroDeContenu(const void* contenu) const {
  return reinterpret_cast<const TArticleXi_*>(static_cast<const char*>(contenu) - FDescription.OffsetContenu)->FNumero;
}

std::vector<Cardinal> TCustomXi::NumerosArticles() const {
  ReglerSuppressions();
  std::vector<Cardinal> numeros;
  numeros.reserve(static_cast<size_t>(FNbArticles));
  // Without free numbers the range has no hole and the numbers follow from the count alone: offset
  // 11000 and 3 articles give 11001, 11002, 11003, with no slot read.
  if (FNumerosLibres.IsEmpty()) {
    for (int32_t i = 0; i < FNbArticles; ++i) numeros.push_back(FDecalage + static_cast<Cardinal>(i) + 1);
    return numeros;
  }
  const int32_t fin = static_cast<int32_t>(FinPlage() - FDecalage);
  for (int32_t i = 0; i < fin; ++i)
    if (FArticles[i]) numeros.push_back(FDecalage + static_cast<Cardinal>(i) + 1);
  return numeros;
}

Cardinal TCustomXi::NumeroSuivant() const {
  // Free numbers are stored without the offset, so it is added back. The smallest goes first;
  // without any, the range is full and the number just past it is taken.
  if (!FNumerosLibres.IsEmpty()) return FNumerosLibres.Min() + FDecalage;
  return FDecalage + static_cast<Cardinal>(FNbArticles) + 1;
}

void TCustomXi::CreerArticle(Cardinal numero, const void* contenu, void* deplace) {
  ReglerSuppressions();
  auto* a = static_cast<TArticleXi_*>(FAllocateurArticles->AllouerObjet());
  a->FNumero = numero;
  try {
    if (deplace)
      FDescription.Deplacer(deplace, ContenuArticle(a));
    else
      FDescription.Copier(contenu, ContenuArticle(a));
    if (FTransaction) {
      FTransaction->FCrees.push_back(a);
      a->FMarque = FTransaction->FMarque + 1;
    }
  } catch (...) {
    FAllocateurArticles->DetruireObjet(a);
    throw;
  }
  const int32_t slot = Slot(numero);
  assert(slot <= FArticles.Count() && "the range in use is contiguous");
  // Deletions empty slots without shortening the list, so even a number past the current range may
  // find its slot there, to be filled; only a number beyond the last slot appends.
  if (slot < FArticles.Count())
    FArticles.SetItem(slot, a);
  else
    FArticles.Insert(FArticles.Count(), a);
}

void TCustomXi::LibererArticle(TArticleXi_* article) { LibererArticleDans(FTransaction, article); }

// Without a transaction the row is destroyed at once. In one, an article that existed before must
// survive for a rollback, so it waits in FSupprimes; one created in t has no earlier state and
// goes at once, leaving FCrees so that a rollback does not destroy it twice.
void TCustomXi::LibererArticleDans(TInfosTransaction* t, TArticleXi_* article) {
  // Every live article created in t is among its creations: while there are
  // none, the article waits in t without being read (a row far in memory).
  assert(!t || !t->FCrees.empty() || article->FMarque != t->FMarque + 1);
  if (!t) {
    FAllocateurArticles->DetruireObjet(article);
  } else if (t->FCrees.empty() || article->FMarque != t->FMarque + 1) {
    t->FSupprimes.push_back(article);
  } else {
    // Created in t: nothing to keep. Recent creations are the likely ones.
    const auto it = std::find(t->FCrees.rbegin(), t->FCrees.rend(), article);
    if (it != t->FCrees.rend()) t->FCrees.erase(std::next(it).base());
    FAllocateurArticles->DetruireObjet(article);
  }
}

void TCustomXi::RemplacerContenu(TArticleXi_* a, const void* contenu) {
  SauverDansTransaction(a);
  FDescription.Copier(contenu, ContenuArticle(a));
}

// Saves the content before the first change in a transaction. The backup keeps the old mark,
// number and address; the new mark is set only after the backup is recorded, so a failed copy
// leaves the article as it was. Example: an article created under mark 4 has 5; changed under
// nested mark 8 it gets 10, and its backup keeps the 5.
void TCustomXi::SauverDansTransaction(TArticleXi_* a) {
  if (FTransaction && !FTransaction->Gere(a)) {
    auto* b = static_cast<TArticleXi_*>(FAllocateurBackups->AllouerObjet());
    try {
      FDescription.Copier(ContenuArticle(a), ContenuArticle(b));
      FTransaction->FBackups.push_back(b);
    } catch (...) {
      FAllocateurBackups->DetruireObjet(b);
      throw;
    }
    b->FMarque = a->FMarque;
    b->FNumero = a->FNumero;
    b->FOriginal = a;
    a->FMarque = FTransaction->FMarque + 2;
  }
}

Cardinal TCustomXi::AjouterArticle(const void* contenu) { return Ajouter(contenu, nullptr); }

Cardinal TCustomXi::AjouterArticleDeplace(void* contenu) { return Ajouter(contenu, contenu); }

// deplace is null for a copy, or the same pointer as contenu for a move. Hooks judge the content
// before it is moved, so a refusal leaves the caller's content in place and answers 0, which is no
// article's number.
Cardinal TCustomXi::Ajouter(const void* contenu, void* deplace) {
  FHookRefus = nullptr;
  const Cardinal numero = NumeroSuivant();
  for (THookXi* hook : Instantane(FHooks)) {
    if (!hook->PeutAjouter(numero, contenu)) {
      FHookRefus = hook;
      FStatut = cStatutAjoutRefuse;
      return 0;
    }
  }
  PreparerModification();
  const bool reutilise = !FNumerosLibres.IsEmpty();
  if (reutilise) {
    FNumerosLibres.Remove(FNumerosLibres.Min());
    // The slot the next addition fills, asked for while this one goes on.
    if (const Cardinal suivant = FNumerosLibres.Min()) __builtin_prefetch(FArticles.Items().data() + (suivant - 1), 1);
  }
  try {
    CreerArticle(numero, contenu, deplace);
  } catch (...) {
    // A number is free exactly when its slot in the range is empty.
    if (reutilise) FNumerosLibres.Add(numero - FDecalage);
    throw;
  }
  ++FNbArticles;
  for (THookXi* hook : Instantane(FHooks)) hook->ApresAjout(numero);
  FStatut = cStatutAjoute;
  return numero;
}

bool TCustomXi::ModifierArticle(Cardinal numero, const void* contenu) { return Modifier(numero, contenu, nullptr); }

bool TCustomXi::ModifierArticleDeplace(Cardinal numero, void* contenu) { return Modifier(numero, contenu, contenu); }

bool TCustomXi::Modifier(Cardinal numero, const void* contenu, void* deplace) {
  FHookRefus = nullptr;
  TArticleXi_* a = Article(numero, cModeNil);
  if (!a) {
    FStatut = cStatutModificationInexistant;
    return false;
  }
  for (THookXi* hook : Instantane(FHooks)) {
    if (!hook->PeutModifier(numero, ContenuArticle(a), contenu)) {
      FHookRefus = hook;
      FStatut = cStatutModificationRefusee;
      return false;
    }
  }
  PreparerModification();
  if (deplace) {
    // The backup must be taken before the move overwrites the old content.
    SauverDansTransaction(a);
    FDescription.Deplacer(deplace, ContenuArticle(a));
  } else {
    RemplacerContenu(a, contenu);
  }
  for (THookXi* hook : Instantane(FHooks)) hook->ApresModification(numero);
  FStatut = cStatutModifie;
  return true;
}

bool TCustomXi::ModifierEntierArticle(Cardinal numero, int32_t offset, int32_t valeur) {
  return EchangerChampArticle(numero, offset, valeur);
}

bool TCustomXi::EchangerChamp(Cardinal numero, int32_t offset, void* valeur, int32_t taille,
                              void (*echanger)(void* champ, void* valeur)) {
  FHookRefus = nullptr;
  TArticleXi_* a = Article(numero, cModeNil);
  if (!a) {
    FStatut = cStatutModificationInexistant;
    return false;
  }
  void* contenu = ContenuArticle(a);
  if (!FHooks.empty()) {
    // The new content seen by the hooks: the article's bytes with valeur's,
    // in the buffer kept for it (a call from a hook takes one of its own),
    // released without finalising (it owns none of what it shows).
    void* vue = FVueEchange ? std::exchange(FVueEchange, nullptr) : AllouerContenuTmp(false);
    const auto rendre = qScopeGuard([&] {
      if (FVueEchange)
        LibererContenuTmp(vue, false);
      else
        FVueEchange = vue;
    });
    std::memcpy(vue, contenu, static_cast<size_t>(FDescription.TailleContenu));
    std::memcpy(static_cast<char*>(vue) + offset, valeur, static_cast<size_t>(taille));
    for (THookXi* hook : Instantane(FHooks)) {
      if (!hook->PeutModifier(numero, contenu, vue)) {
        FHookRefus = hook;
        FStatut = cStatutModificationRefusee;
        return false;
      }
    }
  }
  PreparerModification();
  SauverDansTransaction(a);
  echanger(static_cast<char*>(contenu) + offset, valeur);
  for (THookXi* hook : Instantane(FHooks)) hook->ApresModification(numero);
  FStatut = cStatutModifie;
  return true;
}

void TCustomXi::ContenuParDefaut(void* /*contenu*/) {}

bool TCustomXi::VerifierValeursChamps(const void* contenu, std::span<const TInfoChamp* const> champs, int32_t nbMax) {
  size_t n = champs.size();
  if (nbMax > 0 && static_cast<size_t>(nbMax) < n) n = static_cast<size_t>(nbMax);
  for (size_t i = 0; i < n; ++i)
    if (!champs[i]->CheckValue(contenu)) return false;
  return true;
}

// Accepts the list as a whole: one missing number or one refusing hook ends the call before an
// article is deleted. A number given twice passes the check and is skipped when met again in the
// deletion loop. An empty list succeeds without calling a hook.
bool TCustomXi::SupprimerArticles(std::span<const Cardinal> numeros) {
  FStatut = cStatutModifie;
  FHookRefus = nullptr;
  // Inside the range in use a number designates an article unless it is
  // free (waiting deletions are free already): the free numbers answer
  // without reading the list.
  for (const Cardinal c : numeros) {
    if (c <= FDecalage || c > FinPlage() || FNumerosLibres.Contains(c - FDecalage)) {
      FStatut = cStatutSuppressionInexistant;
      return false;
    }
    assert(FArticles[Slot(c)] && "a number of the range that is not free has its article");
  }
  if (numeros.empty()) return true;
  for (THookXi* hook : Instantane(FHooks)) {
    if (!hook->PeutSupprimer(numeros)) {
      FHookRefus = hook;
      FStatut = cStatutSuppressionRefusee;
      return false;
    }
  }
  PreparerModification();
  for (THookXi* hook : Instantane(FHooks)) hook->AvantSuppression(numeros);

  // restants articles remain before each number goes; with the free numbers
  // they fill the range, whose top is the highest number in use. Deleting
  // that one shrinks the range down to the next highest (dropping the free
  // numbers just below it); any other becomes free.
  // Each number was checked above; since then only hooks (if any) and the
  // numbers before it in the list may have deleted it.
  const bool hooks = !FHooks.empty();
  int32_t restants = FNbArticles;
  for (size_t i = 0; i < numeros.size(); ++i) {
    const Cardinal c = numeros[i];
    const Cardinal r = c - FDecalage;
    // Example without offset: articles 1, 2, 3 and 5 with 4 free give 4 + 1 = 5. Deleting 5 also
    // drops 4 from the free numbers, leaving a top of 3; deleting 2 then makes 2 free, and 2
    // articles + 1 free still give 3. A second 5 would exceed the top, a second 2 would be found
    // free.
    const Cardinal haut = static_cast<Cardinal>(restants) + static_cast<Cardinal>(FNumerosLibres.Count());
    if ((i > 0 || hooks) && (r > haut || FNumerosLibres.Contains(r))) continue;  // gone already
    if (r < haut) {
      FNumerosLibres.Add(r);
    } else {
      Cardinal sous = r - 1;
      while (sous > 0 && FNumerosLibres.Remove(sous)) --sous;
    }
    const int32_t slot = Slot(c);
    // A deletion waits only in a list long enough and when its row needs no reading: in a
    // transaction that created something, the mark must be read to choose between FCrees and
    // FSupprimes, and outside one a managed content must be finalised.
    if (FArticles.Count() >= FSlotsSuppressionsDifferees &&
        (FTransaction ? FTransaction->FCrees.empty() : !FDescription.Gere)) {
      // The row is kept unread (LibererArticleDans), or given back without
      // finalisation: only the slot is read.
      __builtin_prefetch(FArticles.Items().data() + slot, 1);
      if (FNbSuppressionsEnAttente == kSuppressionsEnAttente) ReglerSuppressionsEnAttente();
      FSuppressionsEnAttente[static_cast<size_t>(FNbSuppressionsEnAttente++)] = slot;
    } else {
      // Earlier waiting slots are cleared first, so the journal records deletions in the order
      // they were made.
      ReglerSuppressions();
      ViderSlot(slot);
    }
    --restants;
  }
  FNbArticles = restants;
  for (THookXi* hook : Instantane(FHooks)) hook->ApresSuppression(numeros);
  return true;
}

void TCustomXi::ViderSlot(int32_t slot) {
  TArticleXi_* a = FArticles.SetItem(slot, nullptr);
  assert(a && "a deleted number's slot holds its article until cleared");
  LibererArticle(a);
}

void TCustomXi::ReglerSuppressionsEnAttente() {
  const auto n = static_cast<size_t>(FNbSuppressionsEnAttente);
  if (!FTransaction) {
    // Rows that need no finalisation: each article is asked for as its slot
    // is read, then all go back to the allocator.
    assert(!FDescription.Gere);
    std::array<TArticleXi_*, kSuppressionsEnAttente> articles{};
    size_t lus = 0;
    FArticles.ViderPositions(std::span<const int32_t>(FSuppressionsEnAttente.data(), n), [&](TArticleXi_* a) {
      assert(a && "a deleted number's slot holds its article until cleared");
      __builtin_prefetch(a, 1);
      articles[lus++] = a;
    });
    FNbSuppressionsEnAttente = 0;
    for (size_t i = 0; i < lus; ++i) FAllocateurArticles->DetruireObjet(articles[i]);
    return;
  }
  // Made in this transaction while it had created nothing, and it still has
  // not: their rows wait in it.
  assert(FTransaction->FCrees.empty());
  std::vector<TArticleXi_*>& supprimes = FTransaction->FSupprimes;
  // Room first: a failure to get it leaves the deletions waiting.
  if (supprimes.size() + n > supprimes.capacity())
    supprimes.reserve(std::max(supprimes.size() + n, 2 * supprimes.capacity()));
  FArticles.ViderPositions(std::span<const int32_t>(FSuppressionsEnAttente.data(), n), [&](TArticleXi_* a) {
    assert(a && "a deleted number's slot holds its article until cleared");
    // Needs no allocation, as the room was made above, and ViderPositions makes its own room
    // before it touches a slot. So either all the waiting deletions move to the transaction or
    // none does.
    supprimes.push_back(a);
  });
  FNbSuppressionsEnAttente = 0;
}

bool TCustomXi::SupprimerArticle(Cardinal numero) { return SupprimerArticles(std::span<const Cardinal>(&numero, 1)); }

// Outside a transaction the allocator drops its rows in one go. Inside, rows are sorted by mark,
// because those from before must still exist for a rollback; clearing the two lists is journaled
// too. Numbers start again just after the offset.
void TCustomXi::Vider() {
  ReglerSuppressions();
  PreparerModification();
  for (THookXi* hook : Instantane(FHooks)) hook->SurVidage();
  if (FTransaction) {
    // Articles created in this transaction go at once, the others wait.
    FTransaction->FCrees.clear();
    const int32_t marqueCree = FTransaction->FMarque + 1;
    for (int32_t i = 0; i < FArticles.Count(); ++i) {
      TArticleXi_* a = FArticles[i];
      if (!a) continue;
      if (a->FMarque == marqueCree)
        FAllocateurArticles->DetruireObjet(a);
      else
        FTransaction->FSupprimes.push_back(a);
    }
  } else {
    FAllocateurArticles->Clear();
  }
  FNumerosLibres.Clear();
  FArticles.Clear();
  FNbArticles = 0;
}

void* TCustomXi::AllouerContenuTmp(bool zero) {
  void* buffer = FAllocateurBuffers->AllouerElement();
  if (zero || FDescription.Gere) FDescription.Construire(buffer);
  return buffer;
}

void TCustomXi::LibererContenuTmp(void* buffer, bool finaliser) {
  if (!buffer) return;
  if (finaliser) FDescription.Reinitialiser(buffer);
  FAllocateurBuffers->LibererElement(buffer);
}

TInfosChamps* TCustomXi::InfosChamps() const {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(FDescription.InfoType);
  return FInfosChamps.get();
}

void TCustomXi::AjouterHook(THookXi* hook) {
  // A transaction pairs its hook entries with FHooks by index, so the list must not change until
  // it ends.
  if (FTransaction) throw Exception(SHookEnTransaction);
  FHooks.push_back(hook);
}

void TCustomXi::RetirerHook(THookXi* hook) {
  if (FTransaction) throw Exception(SHookEnTransaction);
  const auto it = std::find(FHooks.rbegin(), FHooks.rend(), hook);
  if (it != FHooks.rend()) FHooks.erase(std::next(it).base());
}

TLotModificationsXi::TLotModificationsXi(TCustomXi* xi) : FXi(xi) {
  for (THookXi* hook : Instantane(FXi->Hooks())) hook->DebutLot();
}

TLotModificationsXi::~TLotModificationsXi() {
  for (THookXi* hook : Instantane(FXi->Hooks())) hook->FinLot();
}

void TCustomXi::PreparerModeDeclaration(const QString& champBool, bool unique, TProcModeIndex_& mode,
                                        TObject*& objetMode) const {
  objetMode = nullptr;
  if (champBool.isEmpty()) {
    mode = TAuxDeclIndex::ProcDeclarationUnicite(unique);
    return;
  }
  const TypeModeIndexation m = unique ? modeUnique : modeNonUnique;
  const bool inverse = champBool.startsWith(u'!');
  const QString nom = inverse ? champBool.mid(1) : champBool;
  const TInfoChamp* champ = InfosChamps()->GetInfoChamp(nom);
  if (!champ) throw EExceptionErreurCreationIndex(SIndexChampInexistant, {nom});
  // A leading ! swaps the two modes given to the filter. The filter is answered in objetMode as
  // well because mode is built on it: it must live as long as mode is used.
  auto* filtre = new TFiltreChampBool(champ, inverse ? m : modeNonIndexe, inverse ? modeNonIndexe : m);
  objetMode = filtre;
  mode = TModeParFiltre{filtre};
}

// --- Transactions ---

TCustomXi* TCustomXi::DebuterTransaction() {
  // Only counts: a level that ends without being opened costs no journal, backup or hook call.
  // ActiverTransaction opens the newest waiting level for real.
  ++FTransactionsEnAttente;
  return this;
}

void TCustomXi::CopierEtat(TEtatXi& etat) const {
  etat.Transaction = FTransaction;
  etat.TransactionsEnAttente = FTransactionsEnAttente;
  etat.NbArticles = FNbArticles;
  etat.Decalage = FDecalage;
}

void TCustomXi::ReprendreEtat(const TEtatXi& etat) {
  FTransaction = etat.Transaction;
  FTransactionsEnAttente = etat.TransactionsEnAttente;
  FNbArticles = etat.NbArticles;
  FDecalage = etat.Decalage;
}

void TCustomXi::ActiverTransaction() {
  // Deletions still waiting belong to the enclosing level and must enter its records before the
  // new one takes over.
  ReglerSuppressions();
  auto t = std::make_unique<TInfosTransaction>();
  // This level leaves the count before the state is copied, so the state keeps the levels begun
  // outside it. Example: two begun give a saved count of 1 and a current count of 0.
  --FTransactionsEnAttente;
  t->FEtat = CreerEtat();
  CopierEtat(*t->FEtat);
  // Steps of 4 keep the marks apart: level 4 uses 5 for created and 6 for changed, level 8 uses 9
  // and 10.
  t->FMarque = FTransaction ? FTransaction->FMarque + 4 : 4;
  t->FEntreesHooks.reserve(FHooks.size());
  try {
    for (THookXi* hook : FHooks) t->FEntreesHooks.push_back(hook->DebutTransaction());
  } catch (...) {
    ++FTransactionsEnAttente;
    for (size_t i = 0; i < t->FEntreesHooks.size(); ++i) {
      FHooks[i]->AnnulationTransaction(t->FEntreesHooks[i]);
      FreeAndNil(t->FEntreesHooks[i]);
    }
    throw;
  }
  FNumerosLibres.InitTrans();
  FArticles.InitTrans();
  FTransaction = t.release();
  FTransactionsEnAttente = 0;
}

void TCustomXi::TerminerHooks(TInfosTransaction* t, bool valider) {
  for (size_t i = 0; i < FHooks.size() && i < t->FEntreesHooks.size(); ++i) {
    if (valider)
      FHooks[i]->ValidationTransaction(t->FEntreesHooks[i]);
    else
      FHooks[i]->AnnulationTransaction(t->FEntreesHooks[i]);
    FreeAndNil(t->FEntreesHooks[i]);
  }
}

// Ends a level that was begun and never opened by uncounting it. True means an open transaction
// must be dealt with; false also covers a call with nothing begun.
bool TCustomXi::NiveauATerminer() {
  if (FTransactionsEnAttente > 0) {
    --FTransactionsEnAttente;
    return false;
  }
  return FTransaction != nullptr;
}

void TCustomXi::Valider() {
  if (!NiveauATerminer()) return;
  ReglerSuppressions();
  std::unique_ptr<TInfosTransaction> t(FTransaction);
  // The transaction also stands for levels begun outside it and never opened. Ending the inner one
  // only lowers the saved count: the records are kept, and with two levels begun it is the second
  // commit that does the work below.
  if (t->FEtat->TransactionsEnAttente > 0) {
    --t->FEtat->TransactionsEnAttente;
    t.release();
    return;
  }
  TInfosTransaction* e = t->FEtat->Transaction;
  // Backups go first: each writes the mark of its original, which the next loop may destroy.
  // Restoring the old mark also lets e recognise its own articles. When e already manages the
  // article this backup is dropped, as it shows a state reached during e; otherwise e inherits it.
  for (TArticleXi_* b : t->FBackups) {
    TArticleXi_* a = b->FOriginal;
    a->FMarque = b->FMarque;
    if (!e || e->Gere(a)) {
      FAllocateurBackups->DetruireObjet(b);
    } else {
      e->FBackups.push_back(b);
      a->FMarque = e->FMarque + 2;
    }
  }
  // With no enclosing level the rows are destroyed; otherwise e decides, destroying those it
  // created and keeping the others.
  for (TArticleXi_* a : t->FSupprimes) LibererArticleDans(e, a);
  for (TArticleXi_* a : t->FCrees) {
    if (e) {
      a->FMarque = e->FMarque + 1;
      e->FCrees.push_back(a);
    } else {
      // -2 matches no level. Left at 5, the article would pass for a creation of the next
      // transaction marked 4.
      a->FMarque = -2;
    }
  }
  FTransaction = e;
  FNumerosLibres.Commit();
  FArticles.Commit();
  TerminerHooks(t.get(), true);
}

void TCustomXi::Annuler() {
  if (!NiveauATerminer()) return;
  ReglerSuppressions();
  std::unique_ptr<TInfosTransaction> t(FTransaction);
  for (TArticleXi_* b : t->FBackups) {
    TArticleXi_* a = b->FOriginal;
    FDescription.Copier(ContenuArticle(b), ContenuArticle(a));
    a->FMarque = b->FMarque;
    FAllocateurBackups->DetruireObjet(b);
  }
  for (TArticleXi_* a : t->FCrees) FAllocateurArticles->DetruireObjet(a);
  // The deleted articles come back to their slots with the list's rollback.
  TerminerHooks(t.get(), false);
  FNumerosLibres.Rollback();
  // Brings back the enclosing transaction, the article count and the number of waiting levels, so
  // a level begun outside this one and never opened waits again, and its own end just uncounts it.
  ReprendreEtat(*t->FEtat);
  FArticles.Rollback();
}

// --- TEnumerateurArticlesXi ---

bool TEnumerateurArticlesXi::MoveNext() {
  // Recomputed at each call, so articles added further on during the walk are met; 64 bits keep
  // the sum from wrapping. Free numbers lie inside the range and are passed over by ArticleExiste.
  const uint64_t fin = static_cast<uint64_t>(FXi->Decalage()) + static_cast<uint64_t>(FXi->NombreArticles()) +
                       static_cast<uint64_t>(FXi->NumerosLibres().Count());
  while (FNumero < fin) {
    ++FNumero;
    if (FXi->ArticleExiste(FNumero)) return true;
  }
  return false;
}

}  // namespace orvane
