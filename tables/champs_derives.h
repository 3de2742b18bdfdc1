// Fields whose values derive from the other articles of their table, kept
// up to date on demand through the table's ModifierArticle (so that hooks,
// orders and transactions see each change): a rank field holding each
// article's 1-based position in an order (TChampTri; TChampTriAvecParente
// for trees linked by a parent-number field), and Boolean fields computed by
// a routine, parents first when the rows form a tree (TCalculChampBool,
// TCalculChampBoolAvecParente). Each is a self-freeing counted object.
//
//   IPtr<IChampTri> rangs = CreerChampTri(xi, champRang, parNom);
//   rangs->TrierEtNumeroter();   // rewrites ranks only when the order changed
//
// Parent numbers that name no article, or links that form a cycle, end the
// chain there: that article counts as a root, and no walk loops.
// Not thread-safe: used from the thread of the table.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "serialisation/typeinfo/acces_champs.h"
#include "tables/custom_xi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SChampDeriveInexistant, "Champ \"%s\" inexistant");

// Below 0 when content a sorts before b.
using TComparateurChampTri = std::function<int32_t(const void* a, const void* b)>;
// The value of a Boolean field for an article.
using TCalculateurChampBool = std::function<bool(Cardinal numero, const void* contenu)>;
// Whether an article is kept.
using TFiltreNumerosXi = std::function<bool(Cardinal numero, const void* contenu)>;

class IChampTri : public virtual IInterface {
 public:
  OV_INTERFACE(IChampTri, IInterface, "{B2AA5DAD-EEF1-4960-BDFF-1587D550BBC6}")
  // Rewrites the ranks 1..n in the order when they no longer follow it.
  virtual void TrierEtNumeroter() = 0;
};

class IMajChampBool : public virtual IInterface {
 public:
  OV_INTERFACE(IMajChampBool, IInterface, "{E91F686F-54AF-44E2-A6E2-406450699C37}")
  // Writes every changed value of the field.
  virtual void Recalculer() = 0;
};

// The given numbers of existing articles that the filter (when set) keeps,
// sorted by the comparer on their contents, then by number; without repeated
// numbers when asked.
std::vector<Cardinal> TrierNumerosSelon(TCustomXi* xi, std::span<const Cardinal> numeros,
                                        const TComparateurChampTri& comparateur, const TFiltreNumerosXi& filtre,
                                        bool sansDoublons);

// The parent links of a table's articles as a forest, by slot: the parent
// kept, 0 for a root (a link that names no article, the article itself or
// closes a cycle is cut). Computed at each request, unless the table gives a
// generation: a number that moves at every addition, deletion, emptying and
// rollback and at every change of a parent link. The forest is then kept
// while its generation and the table's slot count stay. A forest handed out
// stays as it is while held. The derived fields of one table may share it.
class TForetParents {
 public:
  using TGeneration = std::function<uint64_t()>;
  TForetParents(const TCustomXi* xi, int32_t offsetParent, TGeneration generation = {});
  // The forest of the table as it is now.
  std::shared_ptr<const std::vector<Cardinal>> Parents();
  // Counts the computations: equal numbers, the same forest.
  uint64_t Calculs() const { return FCalculs; }

 private:
  const TCustomXi* FXi;
  int32_t FOffsetParent;
  TGeneration FGeneration;
  std::shared_ptr<std::vector<Cardinal>> FParents;
  std::vector<uint8_t> FEtat;  // scratch, kept from one computation to the next
  bool FValide = false;
  uint64_t FGenerationCalcul = 0;
  uint64_t FCalculs = 0;
};

// An Integer rank field kept at each article's position in the comparer's
// order, ties by number. Keeps the last computed order between calls.
class TChampTri : public TObjetInterfacable, public IChampTri {
 public:
  TChampTri(TCustomXi* xi, const TInfoChamp* champ, TComparateurChampTri comparateur);
  // Nothing with at most one article; nothing written when the ranks follow
  // the order already. A modification refused by a hook leaves that rank.
  void TrierEtNumeroter() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  int32_t Rang(const void* contenu) const;
  // FNumeros in the comparer's order, ties by number.
  virtual std::vector<Cardinal> NumerosTries();
  // True when FNumeros is known to hold the table's articles still: their
  // check is skipped. False here.
  virtual bool NumerosAJour() const { return false; }

  TCustomXi* FXi;
  const TInfoChamp* FChamp;
  TComparateurChampTri FComparateur;
  std::vector<Cardinal> FNumeros;
  // The order before the last, its memory kept for the next sort.
  std::vector<Cardinal> FTamponOrdre;
};

// A rank field over a tree: a parent before its descendants, subtrees
// ordered as their topmost differing ancestors by the siblings' comparer.
class TChampTriAvecParente : public TChampTri {
 public:
  // The forest of the parent field: shared, or one of its own when nil.
  TChampTriAvecParente(TCustomXi* xi, const TInfoChamp* champ, const TInfoChamp* champParent,
                       TComparateurChampTri comparateurFreres, std::shared_ptr<TForetParents> foret = nullptr);
  void TrierEtNumeroter() override;

 protected:
  // Each set of siblings sorted on its own, then the tree walked depth
  // first: the order of ComparerArbre.
  std::vector<Cardinal> NumerosTries() override;
  // The forest has not been computed again since the last sort: no article
  // came or went.
  bool NumerosAJour() const override;

 private:
  int32_t ComparerArbre(const void* x, const void* y);
  Cardinal Parent(Cardinal numero) const;
  // numero and its ancestors, from numero up; true when cible is met.
  bool Chaine(Cardinal numero, Cardinal cible, std::vector<Cardinal>& chaine) const;

  TComparateurChampTri FComparateurFreres;
  std::shared_ptr<TForetParents> FForet;
  std::vector<Cardinal> FChaineX;
  std::vector<Cardinal> FChaineY;
  // The forest of this call, by slot (nil between calls).
  std::shared_ptr<const std::vector<Cardinal>> FParents;
  uint64_t FCalculParents = 0;
  // Scratch arrays kept from one call to the next. After a sort, FFils holds
  // each set of siblings in its sorted order, the ranges of FDebuts: while
  // the forest is the one of computation FCalculFils, the next sort starts
  // from them as they are (the same sequences the last order would give).
  std::vector<uint32_t> FDebuts;
  std::vector<uint32_t> FPlaces;
  std::vector<Cardinal> FFils;
  std::vector<uint32_t> FEgaux;
  bool FFilsValides = false;
  uint64_t FCalculFils = 0;
};

// A Boolean field computed per article; only changed values are written,
// through one reused row buffer, in one run of modifications
// (TLotModificationsXi): the orders follow them together at the end.
class TCalculChampBool : public TObjetInterfacable, public IMajChampBool {
 public:
  TCalculChampBool(TCustomXi* xi, const TInfoChamp* champ, TCalculateurChampBool calcul);
  void Recalculer() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  void MettreAJourArticle(Cardinal numero, const void* contenu);
  // Runs the pass, then gives the row buffer back, on every way out.
  template <class F>
  void Passe(F&& passe);

  TCustomXi* FXi;
  const TInfoChamp* FChamp;
  TCalculateurChampBool FCalcul;
  void* FTmp = nullptr;
};

// A Boolean field computed parents first: each article once, after its parent.
class TCalculChampBoolAvecParente : public TCalculChampBool {
 public:
  // The forest of the parent field: shared, or one of its own when nil.
  TCalculChampBoolAvecParente(TCustomXi* xi, const TInfoChamp* champ, const TInfoChamp* champParent,
                              TCalculateurChampBool calcul, std::shared_ptr<TForetParents> foret = nullptr);
  void Recalculer() override;

 private:
  std::shared_ptr<TForetParents> FForet;
  // Scratch array kept from one pass to the next.
  std::vector<uint8_t> FFait;
};

IPtr<IChampTri> CreerChampTri(TCustomXi* xi, const TInfoChamp* champ, TComparateurChampTri comparateur);
IPtr<IChampTri> CreerChampTriAvecParente(TCustomXi* xi, const TInfoChamp* champ, const TInfoChamp* champParent,
                                         TComparateurChampTri comparateur,
                                         std::shared_ptr<TForetParents> foret = nullptr);
IPtr<IMajChampBool> CreerCalculChampBool(TCustomXi* xi, const TInfoChamp* champ, TCalculateurChampBool calcul);
IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(TCustomXi* xi, const TInfoChamp* champ,
                                                    const TInfoChamp* champParent, TCalculateurChampBool calcul,
                                                    std::shared_ptr<TForetParents> foret = nullptr);

// The field of that name of the table's rows; raises Exception when absent.
const TInfoChamp* ChampDerive(const TCustomXi* xi, const QString& nom);

}  // namespace orvane
