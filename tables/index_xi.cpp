/*
 * Keeps the orders of a table's articles: sets of article numbers sorted by content, then mode,
 * then number, and a creation order computed from the free numbers without a set. The table
 * announces a change before and after it: the check (PeutAjouter, PeutModifier) refuses a
 * duplicate and remembers a place, which the matching Apres call uses. Unique articles enter the
 * set at once or are queued at its end, while non-unique ones wait and are placed in bulk when the
 * order is next read. Since the set compares the articles' current contents, an entry whose
 * content has changed must be removed by position or by number, not by search.
 */
#include "tables/index_xi.h"

#include "foundation/containers/tri_radix.h"
#include "tables/options_tables_articles.h"
#include "tables/prechargement_articles.h"
#include "tables/tri_fusion_articles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace orvane {

namespace {

constexpr int32_t kDegreOrdres = 32;
// Inserted in a text field to make a refused content unique.
constexpr char16_t kSuffixeDoublon[] = u"_dupl";
constexpr int32_t kEssaisCorrection = 5;
// From this many articles a sort of an order on fields computes keys.
constexpr size_t kArticlesTriParCles = 64;
// A batch of waiting articles at least this part of the set is merged with
// it in one pass rather than inserted article by article.
constexpr size_t kPartLotFusionne = 8;
// Articles whose numbers span at most this many numbers each are put in
// number order through a bitmap rather than sorted.
constexpr uint64_t kEtendueParArticle = 16;
// The lookups of positions at one version of an order after which they are
// answered from a table of positions: at least this many, and one per so
// many articles of the order.
constexpr int32_t kRecherchesAvantPositions = 64;
constexpr int32_t kArticlesParRecherche = 256;

bool VerifierIndexes() { return OptionsTablesArticles().VerifIndexes; }

// The scratch arrays of the orders' bulk placements, kept by each thread
// from one placement to the next (a table and its orders belong to one
// thread): placing many articles touches no fresh memory. An array is taken
// out while in use, so that a placement within another starts afresh.
struct TTamponsPlacement {
  std::vector<Cardinal> numeros;
  // The numbers of a set being rebuilt, in InsererTries and RetirerMarques. It is apart from
  // numeros, which serves the collecting of the waiting articles.
  std::vector<Cardinal> fusion;
  std::vector<TArticleXi_*> articles;
  std::vector<TArticleXi_*> parMode;
  std::vector<const void*> contenus;
};

TTamponsPlacement& TamponsDuThread() {
  thread_local TTamponsPlacement tampons;
  return tampons;
}

template <class T>
std::vector<T> PrendreTampon(std::vector<T>& garde) {
  // Moving leaves the kept array empty, so a nested placement that asks for it simply gets one
  // without capacity. Clearing the taken array keeps its memory.
  std::vector<T> tampon = std::move(garde);
  tampon.clear();
  return tampon;
}

template <class T>
void RendreTampon(std::vector<T>& garde, std::vector<T>& tampon) {
  // The larger of the two arrays is kept. Giving back an array that was already moved away changes
  // nothing, as it has no capacity left.
  if (tampon.capacity() > garde.capacity()) garde = std::move(tampon);
}

}  // namespace

// --- TAuxDeclIndex ---

TypeModeIndexation TAuxDeclIndex::DeclIndexUnique(const void*) { return modeUnique; }

TypeModeIndexation TAuxDeclIndex::DeclIndexNonUnique(const void*) { return modeNonUnique; }

TProcModeIndex_ TAuxDeclIndex::ProcDeclarationUnicite(bool unique) {
  return unique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
}

bool TAuxDeclIndex::EstDeclarationUnicite(const TProcModeIndex_& mode) {
  using Fonction = TypeModeIndexation (*)(const void*);
  // The target is found when the mode holds a plain function pointer of this exact signature; for
  // an empty mode or another kind of callable it is null and the answer is false.
  const Fonction* f = mode.target<Fonction>();
  return f && (*f == &TAuxDeclIndex::DeclIndexUnique || *f == &TAuxDeclIndex::DeclIndexNonUnique);
}

// --- TFiltreChampBool ---

TFiltreChampBool::TFiltreChampBool(const TInfoChamp* champBool, TypeModeIndexation valFalse, TypeModeIndexation valTrue)
    : FOffset(champBool->Offset()), FVals{valFalse, valTrue} {}

// --- TIndexXi ---

TIndexXi::TIndexXi(TCustomXi* xi, TObject* objetComparateur, TComparateurContenu_ comparateur)
    : THookXi(xi), FObjetComparateur(objetComparateur), FComparateur(std::move(comparateur)) {}

TIndexXi::~TIndexXi() {
  // An order may be its own comparator; freeing it here would then destroy it a second time.
  if (FObjetComparateur != this) FreeAndNil(FObjetComparateur);
}

QString TIndexXi::ToString() const {
  if (!FObjetComparateur) return ClassName();
  const auto* champs = dynamic_cast<const TComparateurChamps*>(FObjetComparateur);
  return ClassName() + u' ' + (champs ? champs->ToString() : FObjetComparateur->ClassName());
}

// --- TIndexCreation_ ---

TIndexCreation_::TIndexCreation_(TCustomXi* xi)
    : TIndexXi(xi, nullptr, [](const void*, const void*, int32_t) { return 0; }) {}

Cardinal TIndexCreation_::NumeroALaPosition(int32_t n) {
  if (n <= 0 || n > FXi->NombreArticles()) return 0;
  // The n-th number that is not free, shifted by the table's offset. With an offset of 100 and
  // number 2 free, position 2 gives 3, hence article 103.
  return FXi->NumerosLibres().NiemeAbsent(n) + FXi->Decalage();
}

int32_t TIndexCreation_::PositionDe(Cardinal numero) {
  if (!FXi->ArticleExiste(numero)) return 0;
  const Cardinal r = numero - FXi->Decalage();
  // The inverse of NumeroALaPosition: the rank less the free numbers below it. Article 103 with
  // offset 100 and number 2 free gives 3 - 1 = 2.
  return static_cast<int32_t>(r) - FXi->NumerosLibres().CompterDessous(r);
}

void TIndexCreation_::Premier(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) {
  position = 1;
  ref = {};
  // There is no set to walk, so the reference stays empty and the version is a mere filler:
  // Suivant works from the position alone.
  version = -1;
  numero = NumeroALaPosition(1);
}

void TIndexCreation_::Suivant(int32_t& position, LeafNodeRef&, int32_t&, Cardinal& numero) {
  ++position;
  numero = NumeroALaPosition(position);
}

std::vector<Cardinal> TIndexCreation_::Numeros() { return FXi->NumerosArticles(); }

int32_t TIndexCreation_::Nombre() { return FXi->NombreArticles(); }

// --- TIndexComparaison_ ---

TIndexComparaison_::TIndexComparaison_(TCustomXi* xi, std::vector<const TInfoChamp*> champs,
                                       TComparateurContenu_ comparateur, TObject* objetComparateur,
                                       TProcModeIndex_ mode, TObject* objetMode)
    : TIndexXi(xi, objetComparateur, std::move(comparateur)),
      FListe(kDegreOrdres, [this](Cardinal x, Cardinal y) { return ComparerNumeros(x, y); }),
      FChamps(std::move(champs)),
      FModeIndex(std::move(mode)),
      FToutIndexe(TAuxDeclIndex::EstDeclarationUnicite(FModeIndex)),
      FObjetMode(objetMode),
      FEnAttente(kDegreOrdres) {
  if (const auto* parFiltre = FModeIndex.target<TModeParFiltre>()) FFiltreMode = parFiltre->filtre;
  try {
    std::vector<TArticleXi_*> articles;
    for (const Cardinal n : FXi->NumerosArticles()) {
      TArticleXi_* a = FXi->Article(n, TCustomXi::cModeException);
      if (EstIndexe(FXi->ContenuArticle(a))) articles.push_back(a);
    }
    TrierArticles(articles);
    InsererTries(articles);
    if (VerifierIndexes()) Verifier();
    // Registered once whole: a failed construction leaves the table as it was.
    FXi->AjouterHook(this);
  } catch (...) {
    // When this constructor throws, the class's own destructor does not run, so the mode object is
    // freed here. The destructor of TIndexXi does run and frees the comparator.
    FreeAndNil(FObjetMode);
    throw;
  }
}

TIndexComparaison_::~TIndexComparaison_() {
  if (FObjetMode != this) FreeAndNil(FObjetMode);
}

TIndexComparaison_* TIndexComparaison_::CreateSurChamps(TCustomXi* xi, TComparateurChamps* comparateurChamps,
                                                        TProcModeIndex_ mode, TObject* objetMode,
                                                        TFabriqueOrdre fabrique) {
  std::vector<const TInfoChamp*> champs = comparateurChamps->GetChamps();
  // The function keeps a bare pointer to the comparator. It stays valid because the same object is
  // handed to the order, which frees it in its destructor.
  TComparateurContenu_ comparer = [comparateurChamps](const void* a, const void* b, int32_t niveau) {
    return comparateurChamps->ComparerArticles(a, b, niveau);
  };
  TIndexComparaison_* ordre =
      fabrique ? fabrique(xi, std::move(champs), std::move(comparer), comparateurChamps, std::move(mode), objetMode)
               : Creer<TIndexComparaison_>(xi, std::move(champs), std::move(comparer), comparateurChamps,
                                           std::move(mode), objetMode);
  // From here on TrierArticles may sort large batches by the comparator's keys rather than by
  // comparing articles two by two.
  ordre->FComparateurChamps = comparateurChamps;
  return ordre;
}

TIndexComparaison_* TIndexComparaison_::CreateSurChamps(TCustomXi* xi, const QStringList& champs, bool unique,
                                                        const QString& champBool, TFabriqueOrdre fabrique) {
  TProcModeIndex_ mode;
  TObject* objetMode = nullptr;
  xi->PreparerModeDeclaration(champBool, unique, mode, objetMode);
  TComparateurChamps* comparateur;
  try {
    comparateur = new TComparateurChamps(champs, xi->InfosChamps());
  } catch (...) {
    // Until an order has been built nobody owns the mode object, so a failure to build the
    // comparator, for instance on its field names, must free it here.
    FreeAndNil(objetMode);
    throw;
  }
  return CreateSurChamps(xi, comparateur, std::move(mode), objetMode, fabrique);
}

TIndexComparaison_* TIndexComparaison_::CreateSurComparateur(TCustomXi* xi, std::vector<const TInfoChamp*> champs,
                                                             TComparateurContenu_ comparateur,
                                                             TObject* objetComparateur, TProcModeIndex_ mode,
                                                             TObject* objetMode) {
  return Creer<TIndexComparaison_>(xi, std::move(champs), std::move(comparateur), objetComparateur, std::move(mode),
                                   objetMode);
}

int32_t TIndexComparaison_::ComparerNumeros(Cardinal x, Cardinal y) const {
  if (x == y) return 0;
  const void* cx = ContenuDe(x);
  const void* cy = ContenuDe(y);
  if (const int32_t r = Comparer(cx, cy, 0)) return r;
  if (const int32_t r = static_cast<int32_t>(Mode(cx)) - static_cast<int32_t>(Mode(cy))) return r;
  // The number settles the last tie, so two different articles never compare equal and the set can
  // hold several with the same content.
  return x < y ? -1 : 1;
}

// The same order as ComparerNumeros, without looking the articles up by number. The two must
// change together: batches sorted here are merged into a set whose searches use the other.
int32_t TIndexComparaison_::ComparerArticles(const TArticleXi_* x, const TArticleXi_* y) const {
  if (x == y) return 0;
  const void* cx = FXi->ContenuArticle(x);
  const void* cy = FXi->ContenuArticle(y);
  if (const int32_t r = Comparer(cx, cy, 0)) return r;
  if (const int32_t r = static_cast<int32_t>(Mode(cx)) - static_cast<int32_t>(Mode(cy))) return r;
  return x->FNumero < y->FNumero ? -1 : 1;
}

// Small batches, and orders without a field comparator, go through a merge sort on
// ComparerArticles. Others are first put in mode and number order, then sorted by content keys.
// Both ways must give the same result.
void TIndexComparaison_::TrierArticles(std::vector<TArticleXi_*>& articles) const {
  if (!FComparateurChamps || articles.size() < kArticlesTriParCles) {
    if (articles.size() > 1)
      TMergeSort<TArticleXi_*>::Sort(
          articles, [this](const TArticleXi_* x, const TArticleXi_* y) { return ComparerArticles(x, y); });
    return;
  }
  // By mode and number first: the stable sort of the contents then leaves
  // equal contents in that order, as ComparerArticles does.
  TTamponsPlacement& tampons = TamponsDuThread();
  std::vector<TArticleXi_*> parMode = PrendreTampon(tampons.parMode);
  parMode.assign(articles.begin(), articles.end());
  if (!OrdonnerParModeEtNumero(parMode)) {
    // Both packed into one key, so that this sort reads no article.
    struct TArticleEtMode {
      uint64_t cle;  // the mode above the number
      TArticleXi_* article;
    };
    std::vector<TArticleEtMode> cles;
    cles.reserve(articles.size());
    for (TArticleXi_* a : articles) cles.push_back({uint64_t{Mode(FXi->ContenuArticle(a))} << 32 | a->FNumero, a});
    const auto avant = [](const TArticleEtMode& x, const TArticleEtMode& y) { return x.cle < y.cle; };
    // The numbers often come already ascending; one pass to see it spares the radix sort.
    if (!std::is_sorted(cles.begin(), cles.end(), avant))
      TrierParCles(std::span<TArticleEtMode>(cles), [](const TArticleEtMode& a) { return a.cle; });
    for (size_t i = 0; i < cles.size(); ++i) parMode[i] = cles[i].article;
  }
  std::vector<const void*> contenus = PrendreTampon(tampons.contenus);
  contenus.reserve(parMode.size());
  for (const TArticleXi_* a : parMode) contenus.push_back(FXi->ContenuArticle(a));
  // Gives, for each final place, the row of parMode that belongs there. Rows of equal content must
  // keep their input order, since the mode and number order prepared above depends on it.
  const std::vector<uint32_t> ordre = FComparateurChamps->OrdreDesLignes(contenus);
  for (size_t i = 0; i < ordre.size(); ++i) articles[i] = parMode[ordre[i]];
  RendreTampon(tampons.parMode, parMode);
  RendreTampon(tampons.contenus, contenus);
}

// Puts the articles in mode and number order in linear time, without comparing contents. On false
// the array is untouched, because it is rewritten after the last refusal, and the caller sorts by
// keys instead.
bool TIndexComparaison_::OrdonnerParModeEtNumero(std::vector<TArticleXi_*>& articles) const {
  const size_t n = articles.size();
  if (n < 2) return true;
  Cardinal minimum = articles.front()->FNumero;
  Cardinal maximum = minimum;
  for (const TArticleXi_* a : articles) {
    minimum = std::min(minimum, a->FNumero);
    maximum = std::max(maximum, a->FNumero);
  }
  // Computed in 64 bits: a span covering the whole range of numbers would wrap to zero in 32. A
  // hundred articles may span up to 1600 numbers before the bitmap is judged too sparse.
  const uint64_t etendue = uint64_t{maximum} - minimum + 1;
  if (etendue > kEtendueParArticle * uint64_t{n}) return false;
  // One bit per number for each mode met: a number seen twice leaves.
  const auto mots = static_cast<size_t>((etendue + 63) / 64);
  std::array<std::vector<uint64_t>, 3> bitsParMode;
  bool enOrdre = true;
  uint64_t precedent = 0;
  for (const TArticleXi_* a : articles) {
    const TypeModeIndexation mode = Mode(FXi->ContenuArticle(a));
    // The mode indexes the three bitmaps, so a value beyond them is left to the sort by keys.
    if (static_cast<size_t>(mode) >= bitsParMode.size()) return false;
    const uint64_t cle = uint64_t{mode} << 32 | a->FNumero;
    enOrdre = enOrdre && cle > precedent;
    precedent = cle;
    std::vector<uint64_t>& bits = bitsParMode[mode];
    if (bits.empty()) bits.assign(mots, 0);
    const uint64_t i = a->FNumero - minimum;
    const uint64_t masque = uint64_t{1} << (i & 63);
    // One bit cannot stand for two entries: the repeated numbers TrierNumeros may pass would be
    // lost here, so they are left to the sort.
    if (bits[i >> 6] & masque) return false;
    bits[i >> 6] |= masque;
  }
  if (enOrdre) return true;
  size_t k = 0;
  for (const std::vector<uint64_t>& bits : bitsParMode) {
    for (size_t m = 0; m < bits.size(); ++m) {
      // Takes the set bits from lowest to highest, x &= x - 1 clearing the one just used. With a
      // minimum of 101, bit 3 of word 1 is number 101 + 64 + 3 = 168.
      for (uint64_t x = bits[m]; x != 0; x &= x - 1) {
        const auto numero = static_cast<Cardinal>(minimum + 64 * m + static_cast<size_t>(std::countr_zero(x)));
        articles[k++] = FXi->Article(numero, TCustomXi::cModeException);
      }
    }
  }
  return true;
}

// Finds where an article of this content, mode and number would go. The content is passed in
// because the table may not hold it yet. doublon reports that an element of the same content and
// mode was met, which is a refusal for modeUnique and harmless for modeNonUnique.
LeafNodeRef TIndexComparaison_::ChercherInsertion(Cardinal numero, const void* contenu, TypeModeIndexation mode,
                                                  bool& doublon) const {
  doublon = false;
  // Articles often come in the order's own order: after the last element,
  // the place is the end, found without a search.
  if (!FListe.IsEmpty()) {
    const LeafNodeRef fin = FinDuSet();
    if (Precede(fin.node->keys()[fin.index - 1], contenu, mode)) return fin;
  }
  return FListe.Root()->FindRef([&](Cardinal x) -> int32_t {
    const void* cx = ContenuDe(x);
    if (const int32_t r = Comparer(cx, contenu, 0)) return r;
    const TypeModeIndexation mx = Mode(cx);
    if (mx != mode) return static_cast<int32_t>(mx) - static_cast<int32_t>(mode);
    doublon = true;
    return x > numero ? 1 : (x < numero ? -1 : 0);
  });
}

bool TIndexComparaison_::Precede(Cardinal x, const void* contenu, TypeModeIndexation mode) const {
  const void* cx = ContenuDe(x);
  int32_t r = Comparer(cx, contenu, 0);
  // The number is left out on purpose: equal content and mode answer false, so the shortcuts at
  // the end give way to a full search, which can see the duplicate.
  if (r == 0) r = static_cast<int32_t>(Mode(cx)) - static_cast<int32_t>(mode);
  return r < 0;
}

// The last leaf is found once per version of the set. The index returned is one past the last key,
// so callers that read the last element use index - 1 and must first make sure the set is not
// empty.
LeafNodeRef TIndexComparaison_::FinDuSet() const {
  if (!FFeuilleFin || FVersionFin != FListe.Version()) {
    FFeuilleFin = FListe.Root()->RightmostLeaf();
    FVersionFin = FListe.Version();
  }
  return {FFeuilleFin, FFeuilleFin->keysCount, false};
}

void TIndexComparaison_::RetenirFin(PNode feuille) {
  // Leaves are chained across parents: only the last has no right neighbour.
  if (feuille->pRight) return;
  FFeuilleFin = feuille;
  FVersionFin = FListe.Version();
}

bool TIndexComparaison_::ChercherPremier(const void* cle, int32_t niveau, LeafNodeRef& ref) const {
  bool rencontre = false;
  // Equal elements answer "after": the search ends before the first of them.
  ref = FListe.Root()->FindRef([&](Cardinal x) -> int32_t {
    if (const int32_t r = Comparer(ContenuDe(x), cle, niveau)) return r;
    rencontre = true;
    return 1;
  });
  // If the descent met no equal element, there is none in the set and the walk below is not
  // needed.
  if (!rencontre) return false;
  // The search may end between two elements or past the end of a leaf; this moves to an actual
  // element before its value is read.
  ref.NextRealRef();
  for (; ref.IsValid(); ref.Next()) {
    const int32_t r = Comparer(ContenuDe(ref.Value()), cle, niveau);
    if (r == 0) return true;
    if (r > 0) return false;
  }
  return false;
}

// The order of the steps matters. Queued appends go in first, while they still follow the last
// element; marked entries leave next, as their contents no longer match their places and would
// mislead comparisons, and because an article may be both marked and waiting. The waiting articles
// come last, into a set that is in order again.
void TIndexComparaison_::PlacerMarquesEtAttente() {
  VerserAjoutsEnFin();
  RetirerMarques();
  if (NombreEnAttente() == 0) return;
  if (VerifierIndexes()) Verifier();
  TTamponsPlacement& tampons = TamponsDuThread();
  std::vector<Cardinal> numeros = PrendreTampon(tampons.numeros);
  numeros.reserve(static_cast<size_t>(FEnAttente.Len()) + static_cast<size_t>(FNombreLot));
  numeros.insert(numeros.end(), FEnAttente.begin(), FEnAttente.end());
  // A number withdrawn from the run stays in this array with its bit cleared, and one added again
  // may appear twice. The bit decides, and taking it clears it.
  for (const Cardinal n : FEnAttenteLot)
    if (RetirerDuLot(n)) numeros.push_back(n);  // each number once
  ViderLot();
  if (numeros.size() == 1) {
    const Cardinal n = numeros.front();
    // A single article needs no sort: the set searches for its place by itself.
    if (EstIndexe(FXi->ContenuArticle(FXi->Article(n, TCustomXi::cModeException)))) FListe.Add(n);
    FEnAttente.Clear();
  } else {
    // Articles often wait in the order's own order (a renumbering puts
    // them in waiting rank after rank): seen so on the way, they are not
    // sorted again.
    std::vector<TArticleXi_*> articles = PrendreTampon(tampons.articles);
    articles.reserve(numeros.size());
    bool enOrdre = true;
    for (size_t i = 0; i < numeros.size(); ++i) {
      // Waiting numbers are those of existing articles, met scattered.
      if (i + kAvancePrechargementEmplacement < numeros.size())
        FXi->PrechargerEmplacement(numeros[i + kAvancePrechargementEmplacement]);
      if (i + kAvancePrechargement < numeros.size()) FXi->PrechargerContenu(numeros[i + kAvancePrechargement]);
      TArticleXi_* a = FXi->Article(numeros[i], TCustomXi::cModeException);
      if (!EstIndexe(FXi->ContenuArticle(a))) continue;
      // Comparing with the last article kept is enough, and the test stops at the first one out of
      // order.
      if (enOrdre && !articles.empty()) enOrdre = ComparerArticles(articles.back(), a) < 0;
      articles.push_back(a);
    }
    RendreTampon(tampons.numeros, numeros);
    if (!enOrdre) TrierArticles(articles);
    FEnAttente.Clear();
    InsererTries(articles);
    RendreTampon(tampons.articles, articles);
  }
  // Serves the branch with a single number; after the other branch the array has already been
  // given back.
  RendreTampon(tampons.numeros, numeros);
  if (VerifierIndexes()) Verifier();
}

// The articles must be sorted as ComparerArticles does and must not be in the set yet, since
// nothing here removes a second entry.
void TIndexComparaison_::InsererTries(const std::vector<TArticleXi_*>& articles) {
  // Into an empty set, or a batch not much smaller than the set outside a
  // transaction: the set rebuilt in one pass, merged with the batch.
  const bool fusion = !FListe.Journal() && articles.size() * kPartLotFusionne >= static_cast<size_t>(FListe.Len());
  if (FListe.IsEmpty() || fusion) {
    TTamponsPlacement& tampons = TamponsDuThread();
    std::vector<Cardinal> numeros = PrendreTampon(tampons.fusion);
    numeros.reserve(static_cast<size_t>(FListe.Len()) + articles.size());
    auto a = articles.begin();
    for (const Cardinal n : FListe) {
      const TArticleXi_* place = FXi->Article(n, TCustomXi::cModeException);
      // Takes from the batch what comes before the set's next element. Both sides are sorted, so
      // one pass gives a sorted result.
      for (; a != articles.end() && ComparerArticles(*a, place) < 0; ++a) numeros.push_back((*a)->FNumero);
      numeros.push_back(n);
    }
    for (; a != articles.end(); ++a) numeros.push_back((*a)->FNumero);
    FListe.AssignSorted(numeros);
    RendreTampon(tampons.fusion, numeros);
    return;
  }
  // Sorted among themselves, the batch goes in left to right; once an
  // insertion point lies past the greatest element, the rest is appended.
  bool enFin = false;
  for (TArticleXi_* a : articles) {
    LeafNodeRef ref;
    if (enFin) {
      ref = FListe.Root()->FindLastRefForInsert();
    } else {
      const void* contenu = FXi->ContenuArticle(a);
      bool doublon;
      ref = ChercherInsertion(a->FNumero, contenu, Mode(contenu), doublon);
      enFin = ref.IsMaxElem();
    }
    FListe.InsertAtRef(a->FNumero, ref);
  }
}

// Compares each element with its neighbour, which is enough to prove the whole order: ascending
// contents, then modes, then numbers, and no two modeUnique articles of equal content. The first
// breach throws; nothing is repaired.
void TIndexComparaison_::Verifier() const {
  LeafNodeRef ref = FListe.FindNThElementNodeRef(1);
  if (!ref.IsValid()) return;
  Cardinal x = ref.Value();
  while (ref.Next()) {
    const Cardinal y = ref.Value();
    const void* cx = ContenuDe(x);
    const void* cy = ContenuDe(y);
    const int32_t r = Comparer(cx, cy, 0);
    if (r > 0) throw Exception(SErreurTri);
    if (r == 0) {
      const TypeModeIndexation mx = Mode(cx);
      const TypeModeIndexation my = Mode(cy);
      if (mx > my) throw Exception(SErreurTriModeIndexation);
      if (mx == my && mx == modeUnique) throw Exception(SErreurTriDoublon);
      if (mx == my && mx == modeNonUnique && x >= y) throw Exception(SErreurTriNumeros);
    }
    x = y;
  }
}

// --- Hook ---

bool TIndexComparaison_::PeutAjouter(Cardinal numero, const void* contenu) {
  // The mode and the place found here are kept for ApresAjout, which must follow for the same
  // article.
  FModeNouveau = Mode(contenu);
  FAjoutEnFin = false;
  // An article that is not modeUnique cannot be refused, so no search is made and it will wait.
  if (FModeNouveau != modeUnique) return true;
  if (AjoutEnFinPossible()) {
    // After the last element, no equal content can be in the order.
    bool apres = true;
    if (!FAjoutsEnFin.empty()) {
      // The greatest element is the last queued append if there is one, else the last of the set.
      // Equal content does not count as after it, and goes on to the search that refuses it.
      apres = Precede(FAjoutsEnFin.back(), contenu, modeUnique);
    } else if (!FListe.IsEmpty()) {
      const LeafNodeRef fin = FinDuSet();
      apres = Precede(fin.node->keys()[fin.index - 1], contenu, modeUnique);
    }
    if (apres) {
      FAjoutEnFin = true;
      FNumeroInsertion = numero;
      return true;
    }
  }
  // The search below needs a set in order, without marked entries or appends still queued.
  PlacerEnAttente();
  bool doublon;
  const LeafNodeRef ref = ChercherInsertion(numero, contenu, modeUnique, doublon);
  if (doublon) return false;
  FRefInsertion = ref;
  FNumeroInsertion = numero;
  // The place holds for this version of the set; ApresAjout compares it before using the
  // reference.
  FVersionInsertion = FListe.Version();
  return true;
}

void TIndexComparaison_::ApresAjout(Cardinal numero) {
  if (FModeNouveau != modeUnique) {
    PlacerSelonMode(numero);
    return;
  }
  if (FAjoutEnFin) {
    FAjoutEnFin = false;
    // Still after every element unless the order changed meanwhile.
    if (numero == FNumeroInsertion && AjoutEnFinPossible()) {
      FAjoutsEnFin.push_back(numero);
      return;
    }
    // The order changed between the check and the addition, so the place at the end is no longer
    // proven: the set is put in order and searched again.
    PlacerEnAttente();
    FListe.Add(numero);
    if (VerifierIndexes()) Verifier();
    return;
  }
  // The place found by the check holds while the set has not changed since.
  if (numero == FNumeroInsertion && FVersionInsertion == FListe.Version()) {
    FListe.InsertAtRef(numero, FRefInsertion);
    RetenirFin(FRefInsertion.node);
  } else {
    FListe.Add(numero);
  }
  if (VerifierIndexes()) Verifier();
}

// Runs while the article still has its old content, and notes in FEtatAncien where it stands: 0
// nothing to move, 1 waiting, 2 not in the order, 3 in the set at a known position, 4 in the set
// but to be removed later. ApresModification acts on that state, since by then the old content can
// no longer be searched.
bool TIndexComparaison_::PeutModifier(Cardinal numero, const void* ancien, const void* nouveau) {
  VerserAjoutsEnFin();
  FEtatAncien = 0;
  FModeNouveau = Mode(nouveau);
  const TypeModeIndexation mo = Mode(ancien);
  // Same mode and equal content leave the place as it is; so does an article that was and stays
  // outside the order.
  if (FModeNouveau == mo && (mo == modeNonIndexe || Comparer(ancien, nouveau, 0) == 0)) return true;
  if (mo == modeNonIndexe) {
    FEtatAncien = 2;
  } else if (mo == modeNonUnique && EnAttente(numero)) {
    FEtatAncien = 1;
  } else if (FEnLot && FModeNouveau != modeUnique && !FXi->EnTransaction()) {
    // Within a run the removal is put off: many articles then leave in one rebuild instead of one
    // search and one removal each. A change to modeUnique is excluded because it needs an ordered
    // set for its check.
    FEtatAncien = 4;
    return true;
  } else {
    RetirerMarques();
    FEtatAncien = 3;
    // Searched now because the set compares current contents; once the new content is in place,
    // this search could go astray.
    FPositionAncienne = FListe.FindNodeRef(numero).GetOrder(FListe.Len());
  }
  if (FModeNouveau != modeUnique) return true;
  RetirerMarques();
  bool doublon;
  const LeafNodeRef ref = ChercherInsertion(numero, nouveau, modeUnique, doublon);
  if (doublon) return false;
  // Counted with the article still at its old position, which ApresModification allows for.
  FPositionNouvelle = ref.GetOrder(FListe.Len());
  FApresDernier = ref.AfterLastElemFromInnerNode();
  return true;
}

// The queued numbers are ascending and follow the last element, so no comparison is made: they
// become the set, are joined to its items in one rebuild, or are appended one by one. The rebuild
// is avoided under a journal, and when the queue is less than an eighth of the set.
void TIndexComparaison_::VerserAjoutsEnFin() {
  if (FAjoutsEnFin.empty()) return;
  if (FListe.IsEmpty()) {
    FListe.AssignSorted(FAjoutsEnFin);
  } else if (!FListe.Journal() && FAjoutsEnFin.size() * kPartLotFusionne >= static_cast<size_t>(FListe.Len())) {
    std::vector<Cardinal> numeros = FListe.GetItems();
    numeros.insert(numeros.end(), FAjoutsEnFin.begin(), FAjoutsEnFin.end());
    FListe.AssignSorted(numeros);
  } else {
    for (const Cardinal n : FAjoutsEnFin) {
      LeafNodeRef fin = FinDuSet();
      FListe.InsertAtRef(n, fin);
      RetenirFin(fin.node);
    }
  }
  // Swapping with an empty array also frees the memory, which clear would keep.
  std::vector<Cardinal>().swap(FAjoutsEnFin);
  if (VerifierIndexes()) Verifier();
}

void TIndexComparaison_::RetirerALaPosition(Cardinal numero, int32_t position) {
  // Reached by rank and not by content, since the article already carries its new content while it
  // stands at its old place.
  LeafNodeRef ref = FListe.FindNThElementNodeRef(position);
  FListe.RemoveAtRef(numero, ref);
}

// A modeUnique article goes into the set at once, so that the next check can see it. A non-unique
// one waits until the order is read, and modeNonIndexe has no place to take.
void TIndexComparaison_::PlacerSelonMode(Cardinal numero) {
  switch (FModeNouveau) {
    case modeUnique: {
      LeafNodeRef ref = FListe.FindNThElementNodeRef(FPositionNouvelle);
      FListe.InsertAtRef(numero, ref);
      break;
    }
    case modeNonUnique:
      // Within a run outside transactions, flagged without a search.
      if (FEnLot && !FXi->EnTransaction())
        AjouterAuLot(numero);
      else
        FEnAttente.Add(numero);
      break;
    case modeNonIndexe: break;
  }
}

void TIndexComparaison_::ApresModification(Cardinal numero) {
  switch (FEtatAncien) {
    case 1:
      // Still waiting with a new content: its place will be worked out when it is placed, so
      // nothing has to move.
      if (FModeNouveau == modeNonUnique) return;
      // It waits either in the run's bitmap or in FEnAttente. Neither depends on contents, so it
      // can be withdrawn after the change.
      if (!RetirerDuLot(numero)) FEnAttente.Remove(numero);
      PlacerSelonMode(numero);
      break;
    case 2: PlacerSelonMode(numero); break;
    case 3:
      // Say an article moves from position 2 to just before the fifth element: the place counted
      // was 5, it becomes 4 once the article has left, and inserting there puts it after the
      // former third and fourth.
      if (FModeNouveau == modeUnique) {
        // The new position was counted with the article still in its old place.
        if (FPositionAncienne < FPositionNouvelle) --FPositionNouvelle;
        RetirerALaPosition(numero, FPositionAncienne);
        LeafNodeRef ref = FListe.Root()->FindNThRefForInsert(FPositionNouvelle, FApresDernier);
        FListe.InsertAtRef(numero, ref);
      } else {
        RetirerALaPosition(numero, FPositionAncienne);
        PlacerSelonMode(numero);
      }
      break;
    case 4:
      // The old entry stays in the set, out of place, until RetirerMarques; the set must not be
      // searched before that.
      FMarques.push_back(numero);
      if (FModeNouveau == modeNonUnique)
        AjouterAuLot(numero);
      else
        PlacerSelonMode(numero);
      break;
    default: return;
  }
  FEtatAncien = 0;
  // Not checked for the other modes: marked entries may still be in the set, and their new
  // contents would be reported as errors of order.
  if (VerifierIndexes() && FModeNouveau == modeUnique) Verifier();
}

void TIndexComparaison_::DebutLot() {
  FEnLot = true;
  FRecherchesEnLot = 0;
}

void TIndexComparaison_::FinLot() {
  FEnLot = false;
  // The appends and marks are settled at the end of the run, while the waiting articles may go on
  // waiting until the order is read.
  VerserAjoutsEnFin();
  RetirerMarques();
}

// Drops the marked entries by number alone, as their contents no longer tell where they stand. One
// pass over the set rebuilds it, and the remaining elements keep their relative order.
void TIndexComparaison_::RetirerMarques() {
  if (FMarques.empty()) return;
  TTamponsPlacement& tampons = TamponsDuThread();
  std::vector<Cardinal> gardes = PrendreTampon(tampons.fusion);
  gardes.reserve(static_cast<size_t>(FListe.Len()));
  // The marks looked up in a bitmap by number when the numbers are not much
  // larger than the set (a table's own numbers), else sorted and searched.
  const Cardinal minimum = *std::min_element(FMarques.begin(), FMarques.end());
  const Cardinal etendue = *std::max_element(FMarques.begin(), FMarques.end()) - minimum;
  // With 1000 elements and 10 marks, the bitmap is used up to a span of 4 * (1000 + 10 + 1024) =
  // 8136 numbers.
  if (etendue <= 4 * (static_cast<uint64_t>(FListe.Len()) + FMarques.size() + 1024)) {
    std::vector<bool> marque(static_cast<size_t>(etendue) + 1, false);
    for (const Cardinal n : FMarques) marque[n - minimum] = true;
    for (const Cardinal n : FListe)
      if (n < minimum || n - minimum > etendue || !marque[n - minimum]) gardes.push_back(n);
  } else {
    std::sort(FMarques.begin(), FMarques.end());
    for (const Cardinal n : FListe)
      if (!std::binary_search(FMarques.begin(), FMarques.end(), n)) gardes.push_back(n);
  }
  FMarques.clear();
  FListe.AssignSorted(gardes);
  RendreTampon(tampons.fusion, gardes);
}

// Must run while the articles still exist, as removal from the set compares their contents. Once
// the appends and marks are settled, a number is in the run, in FEnAttente or in the set, and is
// looked for in that order.
void TIndexComparaison_::AvantSuppression(std::span<const Cardinal> numeros) {
  VerserAjoutsEnFin();
  RetirerMarques();
  for (const Cardinal n : numeros)
    if (!RetirerDuLot(n) && !FEnAttente.Remove(n)) FListe.Remove(n);
}

// The table is emptied as a whole, so the queues, marks and sets are dropped without a search or a
// comparison.
void TIndexComparaison_::SurVidage() {
  std::vector<Cardinal>().swap(FAjoutsEnFin);
  FMarques.clear();
  ViderLot();
  FEnAttente.Clear();
  FListe.Clear();
}

void TIndexComparaison_::AjouterAuLot(Cardinal numero) {
  // The bitmap starts at the table's first number: with an offset of 1000 the base is 1001, and
  // number 1005 is bit 4.
  if (FDansLot.empty()) FBaseLot = FXi->Decalage() + 1;
  // A number below the base would have no bit, so it waits in FEnAttente instead.
  if (numero < FBaseLot) {
    FEnAttente.Add(numero);
    return;
  }
  const size_t bit = numero - FBaseLot;
  // Grows at least twofold, so that ascending numbers do not resize it each time: from 100 bits,
  // bit 100 takes it to 200.
  if (bit >= FDansLot.size()) FDansLot.resize(std::max(bit + 1, 2 * FDansLot.size()), false);
  if (FDansLot[bit]) return;
  FEnAttenteLot.push_back(numero);
  FDansLot[bit] = true;
  ++FNombreLot;
}

bool TIndexComparaison_::RetirerDuLot(Cardinal numero) {
  if (!DansLot(numero)) return false;
  // The number stays in FEnAttenteLot, where finding it would take a scan; readers of that array
  // must check the bit first.
  FDansLot[numero - FBaseLot] = false;
  --FNombreLot;
  return true;
}

void TIndexComparaison_::ViderLot() {
  FEnAttenteLot.clear();
  // An empty bitmap makes the next AjouterAuLot take its base from the table again.
  FDansLot.clear();
  FNombreLot = 0;
}

bool TIndexComparaison_::EnAttente(Cardinal numero) {
  if (DansLot(numero)) return true;
  if (FEnAttente.IsEmpty()) return false;
  // Within a run outside a transaction, lookups in the ordered set are counted; past an eighth of
  // its size its numbers move to the bitmap. With 800 waiting, the first 100 lookups search and
  // the next one converts.
  if (!FEnLot || FXi->EnTransaction() || ++FRecherchesEnLot <= FEnAttente.Len() / 8) return FEnAttente.Contains(numero);
  const std::vector<Cardinal> numeros = FEnAttente.GetItems();
  FEnAttente.Clear();
  // A number below the run's base goes back to FEnAttente.
  for (const Cardinal n : numeros) AjouterAuLot(n);
  return DansLot(numero) || FEnAttente.Contains(numero);
}

void TIndexComparaison_::VerserLot() {
  // The run's bitmap has no journal. FEnAttente does, so the waiting numbers must be there before
  // a transaction starts if a rollback is to restore them.
  for (const Cardinal n : FEnAttenteLot)
    if (RetirerDuLot(n)) FEnAttente.Add(n);
  ViderLot();
}

// Appends, marks and the run are poured before InitTrans, so that the two sets alone describe the
// order when the journals open. No object is returned, as the sets keep what a rollback needs.
TObject* TIndexComparaison_::DebutTransaction() {
  VerserAjoutsEnFin();
  RetirerMarques();
  VerserLot();
  FListe.InitTrans();
  FEnAttente.InitTrans();
  return nullptr;
}

void TIndexComparaison_::AnnulationTransaction(TObject*) {
  FEnAttente.Rollback();
  FListe.Rollback();
}

void TIndexComparaison_::ValidationTransaction(TObject*) {
  FListe.Commit();
  FEnAttente.Commit();
}

// Makes a refused content unique by changing its first text field among the order's fields:
// "photo.jpg" becomes "photo_dupl.jpg", then "photo_dupl_dupl.jpg". Text without a dot gets the
// suffix at its end. Without a text field the content is left alone; after five failed tries the
// answer is false and the suffixes remain in the text.
bool TIndexComparaison_::CorrigerContenu(void* contenu) {
  const auto champ = std::find_if(FChamps.begin(), FChamps.end(),
                                  [](const TInfoChamp* c) { return c->TypeKind() == TypeGenre::Chaine; });
  if (champ == FChamps.end()) return false;
  QString& texte = *reinterpret_cast<QString*>(static_cast<char*>(contenu) + (*champ)->Offset());
  for (int32_t essai = 0; essai < kEssaisCorrection; ++essai) {
    const qsizetype point = texte.lastIndexOf(u'.');
    if (point >= 0)
      texte.insert(point, kSuffixeDoublon);
    else
      texte.append(kSuffixeDoublon);
    if (PremierNumero(contenu, 0) == 0) return true;
  }
  return false;
}

// --- Key searches ---

Cardinal TIndexComparaison_::PremierNumero(const void* cle, int32_t niveau) {
  PlacerEnAttente();
  LeafNodeRef ref;
  return ChercherPremier(cle, niveau, ref) ? ref.Value() : 0;
}

int32_t TIndexComparaison_::NombreCorrespondances(const void* cle, int32_t niveau) {
  PlacerEnAttente();
  LeafNodeRef premier;
  if (!ChercherPremier(cle, niveau, premier)) return 0;
  // Equal elements answer "before": the search ends after the last of them.
  const LeafNodeRef apres = FListe.Root()->FindRef([&](Cardinal x) -> int32_t {
    const int32_t r = Comparer(ContenuDe(x), cle, niveau);
    return r != 0 ? r : -1;
  });
  // The count is the distance between the two ends, without visiting the matches: a first match at
  // 4 and an end at 9 give 5.
  return apres.GetOrder(FListe.Len()) - premier.GetOrder(FListe.Len());
}

std::vector<Cardinal> TIndexComparaison_::NumerosCorrespondants(const void* cle, int32_t niveau) {
  std::vector<Cardinal> numeros;
  PourChaqueCorrespondant(cle, niveau, [&numeros](Cardinal n) { numeros.push_back(n); });
  return numeros;
}

// Sorts the given numbers as the order would, without reading or changing the set. Numbers without
// an article and articles not indexed are dropped.
std::vector<Cardinal> TIndexComparaison_::TrierNumeros(std::span<const Cardinal> numeros, bool sansDoublons) {
  std::vector<TArticleXi_*> articles;
  articles.reserve(numeros.size());
  for (const Cardinal n : numeros) {
    TArticleXi_* a = FXi->Article(n, TCustomXi::cModeNil);
    if (a && EstIndexe(FXi->ContenuArticle(a))) articles.push_back(a);
  }
  TrierArticles(articles);
  std::vector<Cardinal> resultat;
  resultat.reserve(articles.size());
  for (const TArticleXi_* a : articles)
    if (!sansDoublons || resultat.empty() || resultat.back() != a->FNumero) resultat.push_back(a->FNumero);
  return resultat;
}

// --- Order operations ---

void TIndexComparaison_::Premier(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) {
  PlacerEnAttente();
  ref = {};
  numero = 0;
  position = 1;
  if (FListe.IsEmpty()) return;
  ref = FListe.FindNThElementNodeRef(1);
  version = FListe.Version();
  numero = ref.Value();
}

void TIndexComparaison_::Suivant(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) {
  PlacerEnAttente();
  ++position;
  if (position > FListe.Len()) {
    numero = 0;
    return;
  }
  // The set changed since the last step, so the reference may be stale. If the current article is
  // no longer just before the wanted position, it is looked up again: from position 3, two
  // insertions ahead of it put it at 5 and the walk goes on at 6.
  if (version != FListe.Version()) {
    ref = FListe.FindNThElementNodeRef(position - 1);
    version = FListe.Version();
    if (ref.Value() != numero) {
      const int32_t p = PositionDe(numero);
      // An article gone from the order, or moved back before the point reached, ends the walk:
      // going on from there would return articles already seen.
      if (p == 0 || p < position) {
        numero = 0;
        return;
      }
      ref = FListe.FindNThElementNodeRef(p);
      position = p + 1;
      if (position > FListe.Len()) {
        numero = 0;
        return;
      }
    }
  }
  numero = ref.Next() ? ref.Value() : 0;
}

Cardinal TIndexComparaison_::NumeroALaPosition(int32_t n) {
  PlacerEnAttente();
  if (n <= 0 || n > FListe.Len()) return 0;
  // Positions read in order (the lines of a list) walk on from the last one
  // asked, as PositionDe does; a far one is looked up from the root.
  constexpr int32_t kPasMax = 32;
  // With position 40 kept, 43 is reached in three steps, while 80 is looked up from the root. A
  // kept number of 0 means that nothing is remembered.
  if (FNumeroCache != 0 && FVersionCache == FListe.Version() && n >= FPositionCache && n - FPositionCache <= kPasMax) {
    LeafNodeRef ref = FRefCache;
    int32_t position = FPositionCache;
    while (position < n && ref.Next()) ++position;
    if (position == n) {
      FRefCache = ref;
      FNumeroCache = ref.Value();
      FPositionCache = n;
      return FNumeroCache;
    }
  }
  const LeafNodeRef ref = FListe.FindNThElementNodeRef(n);
  FRefCache = ref;
  FNumeroCache = ref.Value();
  FVersionCache = FListe.Version();
  FPositionCache = n;
  return FNumeroCache;
}

// Tries the cheapest answer first: the article last asked, its right neighbour, the table of
// positions, then a search. The answer is 0 for an article that is not in the order.
int32_t TIndexComparaison_::PositionDe(Cardinal numero) {
  PlacerEnAttente();
  if (FNumeroCache != 0 && FVersionCache == FListe.Version()) {
    if (numero == FNumeroCache) return FPositionCache;
    LeafNodeRef suivant = FRefCache;
    if (suivant.Next() && suivant.Value() == numero) {
      FRefCache = suivant;
      FNumeroCache = numero;
      return ++FPositionCache;
    }
  }
  if (numero != 0 && PositionsPretes()) {
    const uint64_t i = uint64_t{numero} - FBasePositions;
    return numero >= FBasePositions && i < FPositions.size() ? FPositions[i] : 0;
  }
  // The search reads the article's content, so its existence is checked first.
  if (numero != 0 && FXi->ArticleExiste(numero)) {
    const LeafNodeRef ref = FListe.FindNodeRef(numero);
    if (ref.found) {
      FRefCache = ref;
      FNumeroCache = numero;
      FVersionCache = FListe.Version();
      FPositionCache = ref.GetOrder(FListe.Len());
      return FPositionCache;
    }
  }
  FNumeroCache = 0;
  return 0;
}

// Counts the lookups made at one version of the set and, past the threshold, fills a table giving
// each number's position. A change of version makes the table stale and starts the count again.
bool TIndexComparaison_::PositionsPretes() {
  const int32_t version = FListe.Version();
  if (FPositionsValides && FVersionPositions == version) return true;
  if (FVersionRecherches != version) {
    FVersionRecherches = version;
    FRecherches = 0;
  }
  // A search costs about as much as placing a few hundred numbers.
  if (++FRecherches < std::max(kRecherchesAvantPositions, FListe.Len() / kArticlesParRecherche)) return false;
  // Marked invalid while it is being filled, so that leaving midway does not expose a partial
  // table.
  FPositionsValides = false;
  FBasePositions = FXi->Decalage() + 1;
  // Existing articles plus free numbers give the span of numbers in use: three articles and one
  // free number need four entries. Zero stands for a number that is not in the order.
  FPositions.assign(static_cast<size_t>(FXi->NombreArticles()) + static_cast<size_t>(FXi->NumerosLibres().Count()), 0);
  int32_t position = 0;
  for (const Cardinal n : FListe) {
    const uint64_t i = uint64_t{n} - FBasePositions;
    // Numbers of the set are the table's: anything else keeps the searches.
    if (n < FBasePositions || i >= FPositions.size()) return false;
    FPositions[i] = ++position;
  }
  FPositionsValides = true;
  FVersionPositions = version;
  return true;
}

std::vector<Cardinal> TIndexComparaison_::Numeros() {
  PlacerEnAttente();
  return FListe.GetItems();
}

int32_t TIndexComparaison_::Nombre() {
  PlacerEnAttente();
  return FListe.Len();
}

// --- TCurseurComparaisonXi ---

void TCurseurComparaisonXi::Init(TIndexXi* ordre) {
  FXi = ordre->Xi();
  FOrdre = ordre;
  // Already fetches the first article; state 0 tells MoveNext to deliver it before advancing.
  ordre->Premier(FPosition, FRef, FVersion, FNumero);
  FEtat = 0;
}

// Starts at the first article that matches the key. MoveNext then follows the order without
// testing the key, so the caller must stop at the end of the matches.
bool TCurseurComparaisonXi::InitSurCle(TIndexComparaison_* ordre, const void* cle, int32_t niveau) {
  FXi = ordre->Xi();
  FOrdre = ordre;
  FEtat = 0;
  ordre->PlacerEnAttente();
  LeafNodeRef ref;
  if (!ordre->ChercherPremier(cle, niveau, ref)) {
    FNumero = 0;
    return false;
  }
  FRef = ref;
  FNumero = ref.Value();
  FPosition = ref.GetOrder(ordre->FListe.Len());
  FVersion = ordre->FListe.Version();
  return true;
}

bool TCurseurComparaisonXi::MoveNext() {
  switch (FEtat) {
    // The first article was found earlier and may have been deleted since, hence the check. State
    // 1 is walking, and state 2 is the end, from which MoveNext does not come back.
    case 0: FEtat = FXi->ArticleExiste(FNumero) ? 1 : 2; return FEtat == 1;
    case 1:
      FOrdre->Suivant(FPosition, FRef, FVersion, FNumero);
      if (FNumero != 0) return true;
      FEtat = 2;
      return false;
    default: return false;
  }
}

}  // namespace orvane
