// TCustomXi: the in-memory table of numbered articles on which every list of
// the system rests. The table numbers its articles itself (reusing freed
// numbers smallest first), hands their rows over by address, and lets
// registered hooks (THookXi) refuse or follow every addition, modification,
// deletion and emptying; its comparison orders are such hooks.
//
//   TCustomXi* table = Creer<TCustomXi>(TArticle<TLigne>::Classe());
//   TLigne l{u"Dupont"_qs, 3};
//   const Cardinal n = table->AjouterArticle(&l);     // 0 when a hook refuses
//   table->LireArticle(n, &l);
//   table->SupprimerArticles(std::array{n});
//   table->Statut();                                   // cStatutModifie
//   table->Free();                                     // with its hooks and orders
//
// A refusal or an absent number raises nothing: the answer and Statut() say
// what happened, HookRefus() names the refusing hook, and nothing changed.
//
// Changes nest in transactions: DebuterTransaction costs a counter, the
// first change opens the transaction; Annuler gives back the numbers, free
// numbers, contents, the same article objects and every order's sequence.
// Only a modified content is copied (once per level); deleted articles wait
// alive in the transaction. A table freed with open transactions rolls them
// back first.
// Not thread-safe: a table and its hooks belong to one thread.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/typeinfo/acces_champs.h"
#include "tables/allocateur_par_bloc.h"
#include "tables/article_xi.h"
#include "tables/collection_transactionnelle.h"
#include "tables/mode_indexation.h"
#include "tables/numeros_libres.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

class TCustomXi;
namespace test {
struct TReglageSuppressionsDifferees;
}
class TIndexCreation_;
class TInfosTransaction;

OV_TEXTE_RESSOURCE(SArticleInexistant, "Article inexistant");
OV_TEXTE_RESSOURCE(SHookEnTransaction, "Les hooks d'une table ne changent pas pendant une transaction");

// An article that must exist does not. The message is "Article inexistant",
// after the table's class name and a blank when the table is given and the
// debug option is on.
class EExceptionArticleInexistant : public Exception {
 public:
  EExceptionArticleInexistant(const TCustomXi* table, Cardinal numero);
  const char* ClassName() const noexcept override { return "EExceptionArticleInexistant"; }
  [[noreturn]] void Relever() const override { throw *this; }

  const TCustomXi* Table() const { return FTable; }
  Cardinal Numero() const { return FNumero; }

 private:
  const TCustomXi* FTable;
  Cardinal FNumero;
};

// The status of a table's last addition, modification or deletion.
enum TypeStatutXi : int32_t {
  cStatutAjoute = 1,                   // article added
  cStatutModifie = 0,                  // article modified, or every number deleted
  cStatutAjoutRefuse = -2,             // a hook refused the addition
  cStatutSuppressionInexistant = -3,   // a number to delete designates no article
  cStatutModificationInexistant = -4,  // no article of that number to modify
  cStatutModificationRefusee = -5,     // a hook refused the modification
  cStatutSuppressionRefusee = -6,      // a hook refused the deletion
};

// An object told of every change of one table. The constructor does not
// register it: AjouterHook does, and the table then owns and frees it.
// Contents are passed by address; numbers of a deletion as given.
class THookXi : public TObjetInterfacable {
 public:
  explicit THookXi(TCustomXi* xi) : TObjetInterfacable(false), FXi(xi) {}

  TCustomXi* Xi() const { return FXi; }

  // Asked before number numero is given to the proposed content.
  virtual bool PeutAjouter(Cardinal /*numero*/, const void* /*contenu*/) { return true; }
  virtual void ApresAjout(Cardinal /*numero*/) {}
  // Asked before the article's content ancien becomes nouveau.
  virtual bool PeutModifier(Cardinal /*numero*/, const void* /*ancien*/, const void* /*nouveau*/) { return true; }
  virtual void ApresModification(Cardinal /*numero*/) {}
  // A run of modifications begins or ends (TLotModificationsXi): each one is
  // still asked and told as above, but an order may put off its upkeep until
  // the end. An end may come without a beginning (a hook added meanwhile).
  virtual void DebutLot() {}
  virtual void FinLot() {}
  virtual bool PeutSupprimer(std::span<const Cardinal> /*numeros*/) { return true; }
  // Told while every article still exists.
  virtual void AvantSuppression(std::span<const Cardinal> /*numeros*/) {}
  virtual void ApresSuppression(std::span<const Cardinal> /*numeros*/) {}
  // Told before the table empties itself; nothing may refuse it.
  virtual void SurVidage() {}
  // A transaction of the table begins: the hook's snapshot, may be nil.
  virtual TObject* DebutTransaction() = 0;
  virtual void AnnulationTransaction(TObject* snapshot) = 0;
  virtual void ValidationTransaction(TObject* snapshot) = 0;
  // After this hook refused an addition, may change the proposed content so
  // that it becomes acceptable; true when it did.
  virtual bool CorrigerContenu(void* /*contenu*/) { return false; }
  // The text naming the hook (in refusals): its class name.
  virtual QString ToString() const { return ClassName(); }

 protected:
  TCustomXi* FXi;
};

// Allocators of a table: plain block allocators of their kind.
class TAllocateurArticlesXi : public TAllocateurRawObjects {
 public:
  using TAllocateurRawObjects::TAllocateurRawObjects;
};
class TAllocateurBufferTmp : public TAllocateurParBloc {
 public:
  using TAllocateurParBloc::TAllocateurParBloc;
};

// The articles of a table by slot: slot i holds number D + i + 1, or nil.
class TListeArticlesXi : public TCollection_Transactionnelle<TArticleXi_*> {};

// What a rollback takes back of a table: its enclosing transaction, its
// begun-but-unopened count, its article count and offset. A derived table
// with transactional fields of its own extends it (CreerEtat, CopierEtat,
// ReprendreEtat). The allocators and the description keep their identity for
// the table's life and are not part of it.
struct TEtatXi {
  virtual ~TEtatXi() = default;
  TInfosTransaction* Transaction = nullptr;
  int32_t TransactionsEnAttente = 0;
  int32_t NbArticles = 0;
  Cardinal Decalage = 0;
};

// One open transaction of one table: the table's state before it, one
// snapshot entry per hook (owned, may be nil), its mark, and the articles it
// saved, created and deleted. Marks of articles: FMarque + 1 created in it,
// FMarque + 2 saved in it (a backup whose FOriginal is the article holds the
// content and mark from before).
class TInfosTransaction : public TObject {
 public:
  std::unique_ptr<TEtatXi> FEtat;
  std::vector<TObject*> FEntreesHooks;
  int32_t FMarque = 4;
  std::vector<TArticleXi_*> FBackups;
  std::vector<TArticleXi_*> FCrees;
  std::vector<TArticleXi_*> FSupprimes;

  // Created in or saved by this transaction: never saved again in it.
  bool Gere(const TArticleXi_* a) const { return a->FMarque == FMarque + 1 || a->FMarque == FMarque + 2; }
};

class TCustomXi : public TObjetInterfacable {
 public:
  // Modes of Article for a number that designates no article.
  enum TypeModeArticle : int32_t {
    cModeNil = 0,        // answer nil
    cModeException = 1,  // raise EExceptionArticleInexistant
    cModeDefaut = 2,     // answer the default article
    cModeLecture = 3,    // answer the default article (reading)
  };

  // A table of the article class's rows, owned by its creator. Its numbers
  // start after the offset the numbering option gives it.
  explicit TCustomXi(const TypeClasseArticleXi& classeArticle);
  ~TCustomXi() override;

  // Adds an article holding a copy of the content: its number, or 0 when a
  // hook refused (status cStatutAjoutRefuse, HookRefus set; no number used).
  virtual Cardinal AjouterArticle(const void* contenu);
  // The same, the content moved into the article once every hook agreed:
  // on success contenu holds a moved-from row, which the caller resets; on
  // a refusal it is untouched. For a row that is dropped afterwards.
  virtual Cardinal AjouterArticleDeplace(void* contenu);
  // Copies the content into the article: false with cStatutModificationInexistant
  // (no hook asked) or cStatutModificationRefusee.
  virtual bool ModifierArticle(Cardinal numero, const void* contenu);
  // The same, the content moved into the article once every hook agreed:
  // on success contenu holds a moved-from row, which the caller resets.
  // A table whose ModifierArticle does more overrides this one too.
  virtual bool ModifierArticleDeplace(Cardinal numero, void* contenu);
  // Writes one 32-bit integer field of the article in place, with the same
  // hooks, order, refusals and status as ModifierArticle: hooks are given the
  // old content and a new one that differs only in that field, a plain view
  // of the article's bytes (its other fields are neither copied nor shared).
  // A table whose ModifierArticle does more overrides this one too.
  virtual bool ModifierEntierArticle(Cardinal numero, int32_t offset, int32_t valeur);
  // Swaps one field of the article with valeur, an object of the field's
  // type of taille bytes (echanger swaps two of them), with the same hooks,
  // order, refusals and status as ModifierArticle: hooks are given the old
  // content and a view of the new one, the article's bytes with valeur's in
  // the field (its other fields neither copied nor shared). On success
  // valeur holds the field's old value; otherwise it is untouched. A table
  // whose ModifierArticle does more overrides this one too.
  virtual bool EchangerChamp(Cardinal numero, int32_t offset, void* valeur, int32_t taille,
                             void (*echanger)(void* champ, void* valeur));
  // The same for a field of type Champ: a managed field changes without a
  // copy of the article's other fields.
  template <class Champ>
  bool EchangerChampArticle(Cardinal numero, int32_t offset, Champ& valeur) {
    return EchangerChamp(numero, offset, &valeur, static_cast<int32_t>(sizeof(Champ)), [](void* champ, void* v) {
      using std::swap;
      swap(*static_cast<Champ*>(champ), *static_cast<Champ*>(v));
    });
  }
  // Fills a default content; here it leaves it as it is.
  virtual void ContenuParDefaut(void* contenu);
  // Whether each field given (only the first nbMax when 0 < nbMax < count)
  // holds a value of its type.
  virtual bool VerifierValeursChamps(const void* contenu, std::span<const TInfoChamp* const> champs, int32_t nbMax);
  // Deletes every article given, or none: false with
  // cStatutSuppressionInexistant when a number designates no article, with
  // cStatutSuppressionRefusee when a hook refuses. A number given twice is
  // deleted once.
  virtual bool SupprimerArticles(std::span<const Cardinal> numeros);
  // Deletes every article; asks no hook, keeps the status and HookRefus.
  virtual void Vider();

  // --- Transactions ---
  // Begins a transaction: a counter only; the first change opens it, and
  // begins with no change between them share one. Answers the table.
  TCustomXi* DebuterTransaction();
  // Validates the innermost level: its changes pass to the enclosing
  // transaction, or become final. Nothing without a begun transaction.
  void Valider();
  // Rolls the innermost level back: numbers, free numbers, contents, the
  // article objects themselves and every order are as before it. Nothing
  // without a begun transaction.
  void Annuler();
  bool EnTransaction() const { return FTransactionsEnAttente != 0 || FTransaction != nullptr; }
  TInfosTransaction* Transaction() const {
    ReglerSuppressions();
    return FTransaction;
  }
  int32_t TransactionsEnAttente() const { return FTransactionsEnAttente; }
  // Backups alive (taken by open transactions).
  int32_t NombreBackups() const { return FAllocateurBackups->NbElemsAlloues(); }

  int32_t NombreArticles() const { return FNbArticles; }
  // 0 for a nil table.
  static int32_t NombreArticles(const TCustomXi* xi) { return xi ? xi->FNbArticles : 0; }
  bool ArticleExiste(Cardinal numero) const;
  // The article of the number; for a number that designates none, by mode
  // (TypeModeArticle).
  TArticleXi_* Article(Cardinal numero, int32_t mode) const;
  // Copies the article's content, or the all-zero row when there is none;
  // true when numero designates an article.
  bool LireArticle(Cardinal numero, void* contenu) const;
  // The article's content, nil when absent.
  const void* Contenu(Cardinal numero) const;
  static const void* Contenu(const TCustomXi* xi, Cardinal numero) { return xi ? xi->Contenu(numero) : nullptr; }
  // The number of the article whose content lies at that address.
  Cardinal NumeroDeContenu(const void* contenu) const;
  // Every existing number, ascending.
  std::vector<Cardinal> NumerosArticles() const;
  bool SupprimerArticle(Cardinal numero);

  void InitialiserContenu(void* contenu) { ContenuParDefaut(contenu); }
  void CopierContenu(const void* source, void* destination) const { FDescription.Copier(source, destination); }
  void FinaliserContenu(void* contenu) const { FDescription.Reinitialiser(contenu); }
  // A row buffer from the table's allocator: a value-initialised row when
  // zero is asked or the row type is managed, else raw bytes.
  void* AllouerContenuTmp(bool zero);
  // Gives the buffer back (nil ignored), its content reset first when asked.
  void LibererContenuTmp(void* buffer, bool finaliser);

  // The row type's field descriptions, built on first use.
  TInfosChamps* InfosChamps() const;

  // Appends the hook; the table owns it from now on. Both raise Exception
  // while a transaction is open (each hook is paired with its snapshot).
  void AjouterHook(THookXi* hook);
  // Removes the hook's last occurrence; the caller owns it again.
  void RetirerHook(THookXi* hook);
  const std::vector<THookXi*>& Hooks() const { return FHooks; }

  int32_t Statut() const { return FStatut; }
  THookXi* HookRefus() const { return FHookRefus; }
  Cardinal Decalage() const { return FDecalage; }
  const TypeDescriptionContenu& Description() const { return FDescription; }
  // Freed numbers inside the range in use, minus the offset, ascending. A
  // bitmap with counted summaries: freeing, reusing and the rank of a
  // number cost the same at any table size.
  const TNumerosLibres& NumerosLibres() const { return FNumerosLibres; }
  TIndexCreation_* OrdreCreation() const { return FOrdreCreation; }
  TArticleXi_* ArticleParDefaut() const { return FArticleParDefaut; }

  // The content of an article object.
  const void* ContenuArticle(const TArticleXi_* a) const {
    return reinterpret_cast<const char*>(a) + FDescription.OffsetContenu;
  }
  void* ContenuArticle(TArticleXi_* a) const { return reinterpret_cast<char*>(a) + FDescription.OffsetContenu; }
  // The content of a number known to designate an article (no check).
  const void* ContenuExistant(Cardinal numero) const { return ContenuArticle(FArticles[Slot(numero)]); }
  // A hint that the content of a number known to designate an article is
  // read soon: a walk over articles scattered in memory asks a few steps
  // ahead. Changes nothing.
  void PrechargerContenu(Cardinal numero) const { __builtin_prefetch(ContenuExistant(numero)); }
  // The same for the slot of any number (nothing outside the slots), which
  // PrechargerContenu reads first: a walk asks for it further ahead
  // (kAvancePrechargementEmplacement), so that both waits overlap the work
  // on the rows before. Changes nothing.
  void PrechargerEmplacement(Cardinal numero) const {
    const std::span<TArticleXi_* const> slots = FArticles.Items();
    const Cardinal slot = numero - FDecalage - 1;
    if (slot < slots.size()) __builtin_prefetch(slots.data() + slot);
  }

  // Makes an order's mode from a Boolean field name ("" for none, "!Nom"
  // for the articles where it is False) and the order's uniqueness; the mode
  // object, if any, goes to the order. Raises EExceptionErreurCreationIndex
  // for a field the row does not have.
  void PreparerModeDeclaration(const QString& champBool, bool unique, TProcModeIndex_& mode, TObject*& objetMode) const;

 protected:
  // The state value of this table's class.
  virtual std::unique_ptr<TEtatXi> CreerEtat() const { return std::make_unique<TEtatXi>(); }
  // Fills the state from the table; an override calls this one first.
  virtual void CopierEtat(TEtatXi& etat) const;
  // Takes the state back; an override calls this one first.
  virtual void ReprendreEtat(const TEtatXi& etat);
  // Opens a transaction when begins are pending; every change calls it
  // once its hooks agreed.
  void PreparerModification() {
    if (FTransactionsEnAttente > 0) ActiverTransaction();
  }

 private:
  void ActiverTransaction();
  // For Valider and Annuler: uses up a begun level that never opened, and
  // answers whether an open transaction is the one to end.
  bool NiveauATerminer();
  // Saves the article in the open transaction unless handled there, then
  // copies the content into it.
  void RemplacerContenu(TArticleXi_* a, const void* contenu);
  // Saves the article in the open transaction unless handled there.
  void SauverDansTransaction(TArticleXi_* a);
  // Releases a deleted article in the context of transaction t (nil: none).
  void LibererArticleDans(TInfosTransaction* t, TArticleXi_* article);
  // Gives every hook its snapshot entry back, then frees the entries.
  void TerminerHooks(TInfosTransaction* t, bool valider);
  int32_t Slot(Cardinal numero) const { return static_cast<int32_t>(numero - FDecalage - 1); }
  // The highest number of the range in use.
  uint64_t FinPlage() const {
    return static_cast<uint64_t>(FDecalage) + static_cast<uint64_t>(FNbArticles) +
           static_cast<uint64_t>(FNumerosLibres.Count());
  }
  // The article of the slot, nil outside the range in use or for a free number.
  TArticleXi_* Emplacement(Cardinal numero) const;
  // A deletion inside a transaction that keeps its rows unread, or outside
  // any transaction for rows that need no finalisation, in a list of at
  // least FSlotsSuppressionsDifferees slots (beyond a core's cache: the size
  // from which the list lies in huge pages), asks for the slot at once and
  // clears it a few deletions later, its memory latency hidden behind them
  // (outside a transaction the rows then go back to the allocator together);
  // in a smaller list the slot is at hand and is cleared at once.
  // Every other access to the list or to the transaction's rows settles the
  // waiting deletions first (oldest first, as they were made); const
  // readers too, the table being no different once settled.
  void ReglerSuppressions() const {
    if (FNbSuppressionsEnAttente != 0) const_cast<TCustomXi*>(this)->ReglerSuppressionsEnAttente();
  }
  void ReglerSuppressionsEnAttente();
  // Clears the slot of a deleted number and releases its article.
  void ViderSlot(int32_t slot);
  Cardinal NumeroSuivant() const;
  // The addition; the content is moved from deplace when it is given (contenu itself).
  Cardinal Ajouter(const void* contenu, void* deplace);
  // The modification; the content is moved from deplace when it is given (contenu itself).
  bool Modifier(Cardinal numero, const void* contenu, void* deplace);
  void CreerArticle(Cardinal numero, const void* contenu, void* deplace);
  void LibererArticle(TArticleXi_* article);

  Cardinal FDecalage = 0;
  TInfosTransaction* FTransaction = nullptr;
  int32_t FTransactionsEnAttente = 0;
  std::unique_ptr<TAllocateurArticlesXi> FAllocateurBackups;
  std::unique_ptr<TAllocateurArticlesXi> FAllocateurArticles;
  std::unique_ptr<TAllocateurBufferTmp> FAllocateurBuffers;
  TypeDescriptionContenu FDescription;
  int32_t FNbArticles = 0;
  std::vector<THookXi*> FHooks;
  TListeArticlesXi FArticles;
  TArticleXi_* FArticleParDefaut = nullptr;
  void* FPlaceArticleParDefaut = nullptr;
  TNumerosLibres FNumerosLibres;
  static constexpr int32_t kSuppressionsEnAttente = 16;
  static inline int32_t FSlotsSuppressionsDifferees = 1 << 18;
  friend struct test::TReglageSuppressionsDifferees;
  std::array<int32_t, kSuppressionsEnAttente> FSuppressionsEnAttente{};  // slots, oldest first
  int32_t FNbSuppressionsEnAttente = 0;
  // The buffer of EchangerChamp's views, kept between calls (nil while in use).
  void* FVueEchange = nullptr;
  mutable std::unique_ptr<TInfosChamps> FInfosChamps;
  TIndexCreation_* FOrdreCreation = nullptr;
  THookXi* FHookRefus = nullptr;
  int32_t FStatut = 0;
};

// Brackets a run of modifications of one table: its hooks are told at the
// start and, on every way out, at the end.
//
//   TLotModificationsXi lot(xi);
//   for (...) xi->ModifierArticle(n, tampon);
class TLotModificationsXi {
 public:
  explicit TLotModificationsXi(TCustomXi* xi);
  ~TLotModificationsXi();
  TLotModificationsXi(const TLotModificationsXi&) = delete;
  TLotModificationsXi& operator=(const TLotModificationsXi&) = delete;

 private:
  TCustomXi* FXi;
};

// Walks the existing numbers of a table, ascending.
//
//   TEnumerateurArticlesXi e(&table);
//   while (e.MoveNext()) use(e.Current());
struct TEnumerateurArticlesXi {
  explicit TEnumerateurArticlesXi(const TCustomXi* xi) : FXi(xi), FNumero(xi->Decalage()) {}
  bool MoveNext();
  Cardinal Current() const { return FNumero; }

  const TCustomXi* FXi;
  Cardinal FNumero;
};

// The program-wide counter behind the numbering offsets of new tables.
Cardinal& CompteurDecalagesXi();

}  // namespace orvane
