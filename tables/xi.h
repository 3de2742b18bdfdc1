// Typed article tables: TXi<T> is the table of T rows (T a record described
// in a contract file), TIndexComparaison<T> a comparison order over them with
// typed key searches, TCurseurXi<T> a cursor that hands out typed articles.
// Calls take T values; the table copies them into its articles itself.
//
//   auto* table = Creer<TXi<TLigne>>();
//   const Cardinal n = table->AjouterArticle(TLigne{u"Dupont"_qs, 3});
//   auto* parNom = table->CreerOrdreSurChamps(true, {u"Nom"_qs});
//   TLigne l;
//   parNom->LireArticle(1, l);                     // number at position 1
//   for (auto c = table->GetEnumerator(); c.MoveNext();) use(c.Contenu());
//   table->Free();
//
// Not thread-safe: a table belongs to one thread.
#pragma once

#include "tables/champs_derives.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace orvane {

template <class T>
class TXi;

// A cursor over an order whose FArticle follows the current number: after
// MoveNext, the article of FNumero, or the default article once ended.
template <class T>
struct TCurseurXi : TCurseurComparaisonXi {
  TArticle<T>* FArticle = nullptr;

  bool MoveNext() {
    const bool suite = TCurseurComparaisonXi::MoveNext();
    FArticle = static_cast<TArticle<T>*>(FXi->Article(suite ? FNumero : 0, TCustomXi::cModeDefaut));
    return suite;
  }
  const T& Contenu() const { return FArticle->FContenu; }
};

// A comparison order of a TXi<T>; it adds typed operations only.
template <class T>
class TIndexComparaison : public TIndexComparaison_ {
 public:
  using TIndexComparaison_::TIndexComparaison_;

  // The number at the position (0 outside the order) and its row in
  // contenu (the all-zero row when there is none).
  Cardinal LireArticle(int32_t position, T& contenu) {
    const Cardinal numero = NumeroALaPosition(position);
    FXi->LireArticle(numero, &contenu);
    return numero;
  }
  Cardinal PremierNumero(const T& cle, int32_t niveau) { return TIndexComparaison_::PremierNumero(&cle, niveau); }
  int32_t NombreCorrespondances(const T& cle, int32_t niveau) {
    return TIndexComparaison_::NombreCorrespondances(&cle, niveau);
  }
  std::vector<Cardinal> NumerosCorrespondants(const T& cle, int32_t niveau) {
    return TIndexComparaison_::NumerosCorrespondants(&cle, niveau);
  }
  template <class F>
  void PourChaqueCorrespondant(const T& cle, int32_t niveau, F&& f) {
    TIndexComparaison_::PourChaqueCorrespondant(&cle, niveau, std::forward<F>(f));
  }
  TCurseurXi<T> Curseur() {
    TCurseurXi<T> c;
    c.Init(this);
    return c;
  }
  // A cursor starting on the first row equal to the key.
  TCurseurXi<T> CurseurSurCle(const T& cle, int32_t niveau) {
    TCurseurXi<T> c;
    c.InitSurCle(this, &cle, niveau);
    return c;
  }

  static TIndexComparaison_* Fabriquer(TCustomXi* xi, std::vector<const TInfoChamp*> champs,
                                       TComparateurContenu_ comparateur, TObject* objetComparateur,
                                       TProcModeIndex_ mode, TObject* objetMode) {
    return Creer<TIndexComparaison<T>>(xi, std::move(champs), std::move(comparateur), objetComparateur, std::move(mode),
                                       objetMode);
  }
};

// The table of T rows.
template <class T>
class TXi : public TCustomXi {
 public:
  // Compares two rows at a level: below 0 when a sorts first.
  using TComparateur = std::function<int32_t(const T& a, const T& b, int32_t niveau)>;
  // The index mode of a row.
  using TProcMode = std::function<TypeModeIndexation(const T& contenu)>;
  // Compares two rows for a rank field: below 0 when a sorts first.
  using TComparateurLignes = std::function<int32_t(const T& a, const T& b)>;

  TXi() : TCustomXi(TArticle<T>::Classe()) {}

  // The default row: a value-initialised T given to InitialiserContenuParDefaut.
  void ContenuParDefaut(void* contenu) override {
    T defaut{};
    InitialiserContenuParDefaut(defaut);
    CopierContenu(&defaut, contenu);
  }
  // Here the value-initialised row is left as it is.
  virtual void InitialiserContenuParDefaut(T& /*contenu*/) {}
  // A rank field over the Integer field of that name, in the comparer's
  // order. Raises Exception for a field the row does not have.
  virtual IPtr<IChampTri> CreerChampTri(const QString& nomChamp, TComparateurLignes comparateur) {
    return orvane::CreerChampTri(this, ChampDerive(this, nomChamp), Adapter(std::move(comparateur)));
  }
  // The same over a tree linked by the Cardinal parent field; the comparer
  // orders siblings.
  virtual IPtr<IChampTri> CreerChampTriAvecParente(const QString& nomChamp, const QString& nomChampParent,
                                                   TComparateurLignes comparateur) {
    return orvane::CreerChampTriAvecParente(this, ChampDerive(this, nomChamp), ChampDerive(this, nomChampParent),
                                            Adapter(std::move(comparateur)));
  }

  using TCustomXi::AjouterArticle;
  using TCustomXi::LireArticle;
  using TCustomXi::ModifierArticle;
  Cardinal AjouterArticle(const T& contenu) { return AjouterArticle(static_cast<const void*>(&contenu)); }
  bool ModifierArticle(Cardinal numero, const T& contenu) {
    return ModifierArticle(numero, static_cast<const void*>(&contenu));
  }
  bool LireArticle(Cardinal numero, T& contenu) const { return LireArticle(numero, static_cast<void*>(&contenu)); }
  // The article of the number: true when it exists, else article is nil.
  bool ChercherArticle(Cardinal numero, TArticle<T>*& article) const {
    article = static_cast<TArticle<T>*>(Article(numero, cModeNil));
    return article != nullptr;
  }
  void InitialiserContenu(T& contenu) { ContenuParDefaut(&contenu); }
  void FinaliserContenu(T& contenu) const { TCustomXi::FinaliserContenu(&contenu); }

  // A cursor over the creation order (article numbers ascending).
  TCurseurXi<T> GetEnumerator() {
    TCurseurXi<T> c;
    c.Init(OrdreCreation());
    return c;
  }

  // An order on a row comparer, every row in it, unique or not; the mode,
  // when given, decides per row.
  TIndexComparaison<T>* CreerOrdre(bool unique, TComparateur comparateur, TProcMode mode = {}) {
    TComparateurContenu_ adapte = [c = std::move(comparateur)](const void* a, const void* b, int32_t niveau) {
      return c(*static_cast<const T*>(a), *static_cast<const T*>(b), niveau);
    };
    TProcModeIndex_ modeAdapte = TAuxDeclIndex::ProcDeclarationUnicite(unique);
    if (mode) modeAdapte = [m = std::move(mode)](const void* contenu) { return m(*static_cast<const T*>(contenu)); };
    return static_cast<TIndexComparaison<T>*>(
        TIndexComparaison<T>::Fabriquer(this, {}, std::move(adapte), nullptr, std::move(modeAdapte), nullptr));
  }
  // An order on field names ("Nom", "!Rang", "Nom^"), holding only the rows
  // whose Boolean field champBool is True ("!Champ": False) when one is named.
  TIndexComparaison<T>* CreerOrdreSurChamps(bool unique, const QStringList& champs, const QString& champBool = {}) {
    return static_cast<TIndexComparaison<T>*>(
        TIndexComparaison_::CreateSurChamps(this, champs, unique, champBool, &TIndexComparaison<T>::Fabriquer));
  }
  // A non-unique plain order on one field.
  TIndexComparaison_* CreerOrdreSurChamp(const QString& champ, const QString& champBool = {}) {
    return TIndexComparaison_::CreateSurChamps(this, {champ}, false, champBool);
  }

 private:
  static TComparateurChampTri Adapter(TComparateurLignes comparateur) {
    return [c = std::move(comparateur)](const void* a, const void* b) {
      return c(*static_cast<const T*>(a), *static_cast<const T*>(b));
    };
  }
};

}  // namespace orvane
