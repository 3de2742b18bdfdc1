// The orders of an article table. Every table has its creation order
// (TIndexCreation_: articles by number, computed from the table's count and
// free numbers alone); any number of comparison orders (TIndexComparaison_)
// keep the numbers of their articles sorted by content in a B-tree, as hooks
// of the table: a unique order refuses an equal content, every order follows
// each change, and positional queries take logarithmic time. Which articles
// an order holds, and whether they must be unique, is decided per content by
// its index mode; non-unique insertions wait and are placed in bulk at the
// order's next query.
//
//   auto* parNom = TIndexComparaison_::CreateSurChamps(table, {u"Nom"_qs}, true, u"Actif"_qs);
//   parNom->PositionDe(n);                  // 1-based, 0 when not in the order
//   TCurseurComparaisonXi c;
//   c.Init(parNom);
//   while (c.MoveNext()) use(c.FNumero);
//
// The table owns its orders. Not thread-safe: orders are used from the
// thread of their table.
#pragma once

#include "serialisation/typeinfo/comparateur_champs.h"
#include "tables/btree_set.h"
#include "tables/custom_xi.h"
#include "tables/mode_indexation.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurTri, "Erreur de tri !");
OV_TEXTE_RESSOURCE(SErreurTriModeIndexation, "Erreur de tri (mode indexation) !");
OV_TEXTE_RESSOURCE(SErreurTriDoublon, "Erreur de tri (doublon) !");
OV_TEXTE_RESSOURCE(SErreurTriNumeros, "Erreur de tri (numéros articles sur tri non unique)");

// The index modes that put every article in the order.
class TAuxDeclIndex : public TClasseNonInstanciable {
 public:
  static TypeModeIndexation DeclIndexUnique(const void* contenu);
  static TypeModeIndexation DeclIndexNonUnique(const void* contenu);
  // The one or the other.
  static TProcModeIndex_ ProcDeclarationUnicite(bool unique);
  // Whether the mode is one of the two (every article indexed).
  static bool EstDeclarationUnicite(const TProcModeIndex_& mode);
};

// The index mode read from a Boolean field of the content.
class TFiltreChampBool : public TObject {
 public:
  TFiltreChampBool(const TInfoChamp* champBool, TypeModeIndexation valFalse, TypeModeIndexation valTrue);
  TypeModeIndexation Filtrer(const void* contenu) const {
    return FVals[static_cast<const uint8_t*>(contenu)[FOffset] != 0 ? 1 : 0];
  }

 private:
  int32_t FOffset;
  TypeModeIndexation FVals[2];
};

// The index mode a Boolean field gives (TCustomXi::PreparerModeDeclaration):
// a plain function object, which an order recognises and reads without a
// call through its std::function.
struct TModeParFiltre {
  const TFiltreChampBool* filtre;
  TypeModeIndexation operator()(const void* contenu) const { return filtre->Filtrer(contenu); }
};

// An order of a table: six order operations over its articles. Positions
// are 1-based; an iteration goes Premier, then Suivant until the number is 0.
class TIndexXi : public THookXi {
 public:
  // The order owns objetComparateur (may be nil).
  TIndexXi(TCustomXi* xi, TObject* objetComparateur, TComparateurContenu_ comparateur);
  ~TIndexXi() override;

  TObject* DebutTransaction() override { return nullptr; }

  // Starts an iteration: the first number, 0 when the order is empty.
  virtual void Premier(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) = 0;
  // The next number, 0 at the end.
  virtual void Suivant(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) = 0;
  // The number at the position, 0 outside 1 .. Nombre().
  virtual Cardinal NumeroALaPosition(int32_t n) = 0;
  // The position of the number, 0 when it is not in the order.
  virtual int32_t PositionDe(Cardinal numero) = 0;
  // Every number in order.
  virtual std::vector<Cardinal> Numeros() = 0;
  virtual int32_t Nombre() = 0;

  // The class name, then a blank and the comparer object's text when there is one.
  QString ToString() const override;

  const TComparateurContenu_& Comparateur() const { return FComparateur; }

 protected:
  TObject* FObjetComparateur;
  TComparateurContenu_ FComparateur;
};

// The creation order: articles by number. It holds nothing of its own and
// is not a hook of the table (the table makes and frees it).
class TIndexCreation_ : public TIndexXi {
 public:
  explicit TIndexCreation_(TCustomXi* xi);

  void AnnulationTransaction(TObject*) override {}
  void ValidationTransaction(TObject*) override {}

  void Premier(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) override;
  void Suivant(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) override;
  Cardinal NumeroALaPosition(int32_t n) override;
  int32_t PositionDe(Cardinal numero) override;
  std::vector<Cardinal> Numeros() override;
  int32_t Nombre() override;
};

struct TCurseurComparaisonXi;

class TIndexComparaison_ : public TIndexXi {
 public:
  // The sorted set of an order: its version changes with every change.
  class TListeTrieeParNumeros : public BTreeSet {
   public:
    using BTreeSet::BTreeSet;
    int32_t Version() const { return FVersion; }

   protected:
    void BeforeChange() override { ++FVersion; }

   private:
    int32_t FVersion = 0;
  };

  // An order over the table comparing with comparateur; champs are the
  // fields it compares (for CorrigerContenu, may be empty). The order owns
  // objetComparateur and objetMode (either may be nil), takes every
  // existing article of an indexed mode, then registers itself with the
  // table, which owns it from then on.
  TIndexComparaison_(TCustomXi* xi, std::vector<const TInfoChamp*> champs, TComparateurContenu_ comparateur,
                     TObject* objetComparateur, TProcModeIndex_ mode, TObject* objetMode);
  ~TIndexComparaison_() override;

  // Builds an order of a derived class (a typed order) with the
  // constructor's arguments; nil builds a plain TIndexComparaison_.
  using TFabriqueOrdre = TIndexComparaison_* (*)(TCustomXi* xi, std::vector<const TInfoChamp*> champs,
                                                 TComparateurContenu_ comparateur, TObject* objetComparateur,
                                                 TProcModeIndex_ mode, TObject* objetMode);
  // An order comparing with the given field comparer, which it owns.
  static TIndexComparaison_* CreateSurChamps(TCustomXi* xi, TComparateurChamps* comparateurChamps, TProcModeIndex_ mode,
                                             TObject* objetMode, TFabriqueOrdre fabrique = nullptr);
  // An order on field names ("Nom", "!Rang", "Nom^"), unique or not, holding
  // only the articles whose Boolean field champBool is True ("!Champ": False)
  // when one is named.
  static TIndexComparaison_* CreateSurChamps(TCustomXi* xi, const QStringList& champs, bool unique,
                                             const QString& champBool = {}, TFabriqueOrdre fabrique = nullptr);
  static TIndexComparaison_* CreateSurComparateur(TCustomXi* xi, std::vector<const TInfoChamp*> champs,
                                                  TComparateurContenu_ comparateur, TObject* objetComparateur,
                                                  TProcModeIndex_ mode, TObject* objetMode);

  // --- Hook ---
  bool PeutAjouter(Cardinal numero, const void* contenu) override;
  void ApresAjout(Cardinal numero) override;
  bool PeutModifier(Cardinal numero, const void* ancien, const void* nouveau) override;
  void ApresModification(Cardinal numero) override;
  // Within a run (outside transactions), an article that leaves its place
  // for a non-unique one is only marked: the marked ones leave the set in
  // one pass at the run's end or at the order's next use; non-unique
  // articles that come to wait are flagged by number, without a search. A unique addition
  // that comes after the order's last element, with nothing else waiting,
  // waits too: such additions go in at the end together, at the run's end,
  // at the order's next use or at the next other change.
  void DebutLot() override;
  void FinLot() override;
  void AvantSuppression(std::span<const Cardinal> numeros) override;
  void SurVidage() override;
  TObject* DebutTransaction() override;
  void AnnulationTransaction(TObject* snapshot) override;
  void ValidationTransaction(TObject* snapshot) override;
  // Renames the first text field compared: "_dupl" before the text's last
  // "." (or at its end), up to five times, until no article matches; false
  // when there is no text field or the fifth name still matches.
  bool CorrigerContenu(void* contenu) override;

  // --- Key searches (the content compared at the level: 0 for every field) ---
  // The first article equal to the key, 0 when none.
  Cardinal PremierNumero(const void* cle, int32_t niveau);
  int32_t NombreCorrespondances(const void* cle, int32_t niveau);
  std::vector<Cardinal> NumerosCorrespondants(const void* cle, int32_t niveau);
  // Calls f(numero) for every article equal to the key, in the order's order,
  // without building a list.
  template <class F>
  void PourChaqueCorrespondant(const void* cle, int32_t niveau, F&& f) {
    PlacerEnAttente();
    LeafNodeRef ref;
    if (!ChercherPremier(cle, niveau, ref)) return;
    do f(ref.Value());
    while (ref.Next() && Comparer(ContenuDe(ref.Value()), cle, niveau) == 0);
  }
  // The given numbers of existing articles in the order, sorted as the
  // order sorts them; without duplicates when asked.
  std::vector<Cardinal> TrierNumeros(std::span<const Cardinal> numeros, bool sansDoublons);

  // --- Order operations ---
  void Premier(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) override;
  // After the order changed, the iteration resumes right after the previous
  // number's new position when it stands at or after the expected one; it
  // ends when that number left the order or moved before it.
  void Suivant(int32_t& position, LeafNodeRef& ref, int32_t& version, Cardinal& numero) override;
  // Constant time for the position asked last and those shortly after it.
  Cardinal NumeroALaPosition(int32_t n) override;
  // Constant time for the number asked last and the one right after it;
  // once the lookups of one state of the order add up to a part of its
  // size, every other lookup of that state too (a table of positions by
  // number, built in one pass).
  int32_t PositionDe(Cardinal numero) override;
  std::vector<Cardinal> Numeros() override;
  int32_t Nombre() override;

  // Raises "Erreur de tri ..." when two neighbours of the set are out of order.
  void Verifier() const;

  const TListeTrieeParNumeros& Liste() const { return FListe; }
  // The numbers in the order but not yet in Liste().
  int32_t NombreEnAttente() const { return FEnAttente.Len() + FNombreLot + static_cast<int32_t>(FAjoutsEnFin.size()); }

 private:
  friend struct TCurseurComparaisonXi;

  // FComparateur, which calls the comparer of the fields when there is one.
  int32_t Comparer(const void* a, const void* b, int32_t niveau) const {
    return FComparateurChamps ? FComparateurChamps->ComparerArticles(a, b, niveau) : FComparateur(a, b, niveau);
  }
  TypeModeIndexation Mode(const void* contenu) const {
    return FFiltreMode ? FFiltreMode->Filtrer(contenu) : FModeIndex(contenu);
  }
  const void* ContenuDe(Cardinal numero) const { return FXi->ContenuExistant(numero); }
  // The order of the set: content, then mode, then number.
  int32_t ComparerNumeros(Cardinal x, Cardinal y) const;
  int32_t ComparerArticles(const TArticleXi_* x, const TArticleXi_* y) const;
  // Sorts articles as ComparerArticles orders them; many articles of an
  // order on fields by their keys, computed once per article.
  void TrierArticles(std::vector<TArticleXi_*>& articles) const;
  // Puts articles of distinct numbers that lie close together in order of
  // mode, then number, without a sort; false, the articles untouched, for
  // numbers spread wide, a number given twice or a mode out of range.
  bool OrdonnerParModeEtNumero(std::vector<TArticleXi_*>& articles) const;
  bool EstIndexe(const void* contenu) const { return FToutIndexe || Mode(contenu) != modeNonIndexe; }
  // Where number numero with that content and mode goes in the set;
  // doublon tells whether an equal content of the same mode stands there.
  LeafNodeRef ChercherInsertion(Cardinal numero, const void* contenu, TypeModeIndexation mode, bool& doublon) const;
  // Whether article x comes before a content of that mode that no article holds.
  bool Precede(Cardinal x, const void* contenu, TypeModeIndexation mode) const;
  // The slot after the set's last element.
  LeafNodeRef FinDuSet() const;
  // Whether a unique addition after the last element may wait (FAjoutsEnFin).
  bool AjoutEnFinPossible() const {
    return FEnLot && !FListe.Journal() && FMarques.empty() && FEnAttente.IsEmpty() && FNombreLot == 0;
  }
  // Puts the additions waiting at the end into the set.
  void VerserAjoutsEnFin();
  // Keeps the leaf where an element went when it is the set's last leaf.
  void RetenirFin(PNode feuille);
  // Whether FPositions holds the set's positions, built when the lookups
  // of this version call for it.
  bool PositionsPretes();
  // The first element equal to the key: true with its place.
  bool ChercherPremier(const void* cle, int32_t niveau, LeafNodeRef& ref) const;
  // Puts the waiting numbers into the set (and drops the marked ones).
  void PlacerEnAttente() {
    if (!FMarques.empty() || NombreEnAttente() != 0) PlacerMarquesEtAttente();
  }
  void PlacerMarquesEtAttente();
  // Puts articles sorted as ComparerArticles orders them, none in the set,
  // into the set.
  void InsererTries(const std::vector<TArticleXi_*>& articles);
  void PlacerSelonMode(Cardinal numero);
  void RetirerALaPosition(Cardinal numero, int32_t position);
  // Drops the marked numbers from the set, keeping the others' order.
  void RetirerMarques();
  // The numbers a run put in waiting (FEnAttenteLot).
  bool DansLot(Cardinal numero) const {
    return numero >= FBaseLot && numero - FBaseLot < FDansLot.size() && FDansLot[numero - FBaseLot];
  }
  void AjouterAuLot(Cardinal numero);
  bool RetirerDuLot(Cardinal numero);
  void ViderLot();
  // Moves the run's waiting numbers into FEnAttente.
  void VerserLot();
  // Whether the number waits, in the run's flags or in FEnAttente. Within a
  // run outside transactions, once the searches of FEnAttente add up to an
  // eighth of its size, its numbers move to the run's flags, where a test
  // costs no search: the same numbers wait.
  bool EnAttente(Cardinal numero);

  TListeTrieeParNumeros FListe;
  std::vector<const TInfoChamp*> FChamps;
  TypeModeIndexation FModeNouveau = modeNonIndexe;
  // 0 nothing to do, 1 waiting, 2 not in the order, 3 in the set, 4 in the set and marked
  uint8_t FEtatAncien = 0;
  TProcModeIndex_ FModeIndex;
  // The filter FModeIndex calls when it is a TModeParFiltre, else nil.
  const TFiltreChampBool* FFiltreMode = nullptr;
  bool FToutIndexe;
  TObject* FObjetMode;
  // The comparer of the contents when the order was made on fields.
  const TComparateurChamps* FComparateurChamps = nullptr;
  int32_t FPositionCache = 0;
  LeafNodeRef FRefCache;
  Cardinal FNumeroCache = 0;
  int32_t FVersionCache = 0;
  LeafNodeRef FRefInsertion;
  Cardinal FNumeroInsertion = 0;
  int32_t FVersionInsertion = 0;
  int32_t FPositionAncienne = 0;
  int32_t FPositionNouvelle = 0;
  bool FApresDernier = false;
  // The position of each number of the set from FBasePositions on (0: not
  // in the set) while the set's version is FVersionPositions; the lookups
  // made at version FVersionRecherches.
  std::vector<int32_t> FPositions;
  Cardinal FBasePositions = 0;
  bool FPositionsValides = false;
  int32_t FVersionPositions = 0;
  int32_t FVersionRecherches = 0;
  int32_t FRecherches = 0;
  // The set's last leaf, while the set's version is FVersionFin (nil: unknown).
  mutable PNode FFeuilleFin = nullptr;
  mutable int32_t FVersionFin = 0;
  BTreeSet FEnAttente;
  bool FEnLot = false;
  // Still in the set, whose contents no longer match their places.
  std::vector<Cardinal> FMarques;
  // Waiting like those of FEnAttente, put there by a run without a search
  // each: in the order met, flagged by number from FBaseLot (a flag cleared
  // when its number leaves the wait), FNombreLot of them flagged.
  std::vector<Cardinal> FEnAttenteLot;
  std::vector<bool> FDansLot;
  Cardinal FBaseLot = 0;
  int32_t FNombreLot = 0;
  // The searches of FEnAttente since the run began.
  int32_t FRecherchesEnLot = 0;
  // Unique additions of a run, each after every element of the set and
  // the ones before it here.
  std::vector<Cardinal> FAjoutsEnFin;
  // The addition asked last goes to FAjoutsEnFin.
  bool FAjoutEnFin = false;
};

// An iteration over an order.
//
//   TCurseurComparaisonXi c;
//   c.Init(ordre);
//   while (c.MoveNext()) use(c.FNumero);
struct TCurseurComparaisonXi {
  uint8_t FEtat = 0;  // 0 not started, 1 running, 2 ended
  LeafNodeRef FRef;
  int32_t FVersion = 0;
  int32_t FPosition = 0;
  Cardinal FNumero = 0;
  TIndexXi* FOrdre = nullptr;
  TCustomXi* FXi = nullptr;

  void Init(TIndexXi* ordre);
  // Starts on the first article equal to the key; false, and an iteration
  // that ends at once, when there is none.
  bool InitSurCle(TIndexComparaison_* ordre, const void* cle, int32_t niveau);
  bool MoveNext();
  Cardinal Current() const { return FNumero; }
};

}  // namespace orvane
