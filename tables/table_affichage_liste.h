// The display table behind a list: an article table whose rows are the
// list's lines, shown as a tree through fields of the row record named at
// configuration (parent number, unfoldable, unfolded, sort value, visible).
// Line n (1-based) is the n-th article of a sort index on the sort-value
// field that admits only visible rows; the sort value holds each row's rank,
// rewritten by a sort updater (siblings compared by ComparerPourTri, each
// under its parent in a tree), and the visible field by a calculator (a row
// is visible when its parent is unfolded and visible). The list never
// sorts: it reads positions. Every change of the articles reaches the
// attached list through the interfacer's modification handler.
//
//   auto* t = Creer<TMaTable>();          // a TXiTableAffListe<TLigne>
//   t->Configurer(u"Pere"_qs, u"Deployable"_qs, u"Deploye"_qs, u"Rang"_qs, u"Visible"_qs);
//   t->AjouterArticle(ligne);
//   t->GetCalculVisibilite()->Recalculer();
//   t->GetMajTri()->TrierEtNumeroter();
//   Cardinal premier = t->LigneEnNumero(1);
//   t->Free();
//
// Fields that are missing or of another type leave their feature off; no
// operation raises for an absent article (LireArticle excepted). Main
// thread only.
#pragma once

#include "tables/champs_derives.h"
#include "tables/custom_xi.h"
#include "tables/index_xi.h"
#include "tables/interfaceur_liste.h"
#include "tables/xi.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class TInterfaceurListe;

// Tells the table's list of every change; fetches the handler at each one.
// It is told before the table's orders follow the change: a handler must
// not read the orders then (it notes the change and reads them later).
class THookXiModification : public THookXi {
 public:
  THookXiModification(TCustomXi* xi, TInterfaceurListe* interfaceur) : THookXi(xi), FInterfaceur(interfaceur) {}
  void ApresAjout(Cardinal numero) override;
  bool PeutModifier(Cardinal numero, const void* ancien, const void* nouveau) override;
  void ApresModification(Cardinal numero) override;
  void ApresSuppression(std::span<const Cardinal> numeros) override;
  void SurVidage() override;
  TObject* DebutTransaction() override { return nullptr; }
  void AnnulationTransaction(TObject*) override {
    ++FVersion;
    ++FVersionParents;
  }
  void ValidationTransaction(TObject*) override {}
  void OublierInterfaceur() { FInterfaceur = nullptr; }
  // Moves at every change of the articles (a rolled-back transaction too).
  uint64_t Version() const { return FVersion; }
  // The parent field watched (-1: none).
  void SetOffsetParent(int32_t offset) { FOffsetParent = offset; }
  // Moves after every addition, deletion, emptying and rollback and every
  // modification of the parent field: the generation of the table's forest
  // of parents (TForetParents).
  uint64_t VersionParents() const { return FVersionParents; }

 private:
  void Signaler(std::span<const Cardinal> numeros, TypeGenreModificationXi genre);
  IPtr<TInterfaceurListe> FInterfaceur;
  uint64_t FVersion = 0;
  int32_t FOffsetParent = -1;
  uint64_t FVersionParents = 0;
  // Modifications of the parent field asked and not yet told.
  int32_t FParentsModifies = 0;
};

class TXiTableAffListe_ : public TCustomXi {
 public:
  explicit TXiTableAffListe_(const TypeClasseArticleXi& classeArticle);
  ~TXiTableAffListe_() override;

  // Binds the fields by name (empty: none) and builds the sort index and
  // the sort updaters. Called once, right after construction.
  void Configurer(const QString& champPere, const QString& champDeployable, const QString& champDeploye,
                  const QString& champTri, const QString& champVisible);

  // Also the answer of the table itself to a request for IInterfaceurListe.
  IInterfaceurListe* Interfaceur() const { return FInterfaceur.get(); }
  TIndexComparaison_* GetIndexTri() const;
  void SetIndexTri(TIndexComparaison_* index);
  // The tree updater in tree mode, else the flat one; may be null.
  IChampTri* GetMajTri() const;
  // Null without a visible field; created at first use.
  IMajChampBool* GetCalculVisibilite();
  // The index of the articles by parent number, created at first use; null
  // without a parent field.
  TIndexComparaison_* GetIndexPere();

  // The 1-based line of an article; 0 when hidden, absent or no sort index.
  int32_t NumeroEnLigne(Cardinal numero) const;
  // The article at a 1-based line; 0 out of range.
  Cardinal LigneEnNumero(int32_t ligne) const;
  int32_t NombreLignes() const;
  // The direction (+1 or -1) of sort criterion 1 or 2.
  int8_t SensTri(int32_t critere) const;

  bool EstDeploye(const void* contenu) const { return FInfoChampDeploye && FInfoChampDeploye->GetBoolean(contenu); }
  void SetDeploye(void* contenu, bool valeur) const {
    if (FInfoChampDeploye) FInfoChampDeploye->SetBoolean(contenu, valeur);
  }
  bool EstVisible(const void* contenu) const { return FInfoChampVisible && FInfoChampVisible->GetBoolean(contenu); }
  Cardinal GetNumeroPereContenu(const void* contenu) const {
    return FInfoChampPere ? FInfoChampPere->GetCardinal(contenu) : 0;
  }

  // Folds or unfolds each article in turn; the changed ones are told and
  // the visibility recomputed once.
  bool DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                       std::vector<Cardinal>& numerosSelection);

  // --- What a descendant decides, in slot order ---
  // The names of the columns the list now shows.
  virtual void SurChangementColonnes(const QStringList& /*colonnes*/) {}
  // The article's filter, then, in a tree, its parent unfolded and visible.
  virtual bool CalculerVisibilite(Cardinal numero);
  virtual bool CalculerVisibiliteArticle(Cardinal numero, const void* contenu) = 0;
  // Below 0 when contenu1 sorts first (ties: article number).
  virtual int32_t ComparerPourTri(const void* contenu1, const void* contenu2) = 0;
  // The unfoldable field; without one a group row below the deepest level.
  virtual bool EstDeployable(Cardinal numero, const void* contenu) {
    if (FInfoChampDeployable) return FInfoChampDeployable->GetBoolean(contenu);
    return !FSansDeploiementParCumul && EstDeployableParCumul(numero);
  }
  virtual void SurDeploiementArticle(Cardinal /*numero*/, const void* /*contenu*/, bool /*deployer*/) {}
  virtual bool GetInfosCumul(Cardinal /*numero*/, TypeInfoCumul& /*infos*/) { return false; }
  virtual bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros);
  virtual bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros);
  // Children (or all descendants); sorted: the visible ones in line order.
  virtual std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie);
  virtual Cardinal GetNumeroPere(Cardinal numero);
  virtual bool GetEstArbre();
  // Stores the flag, then recomputes visibility and order.
  virtual void SetEstArbre(bool valeur);
  virtual bool ToutEstDeploye();
  virtual void SelectionApresDeploiement(bool& /*changerSelection*/, std::vector<Cardinal>& numeros) {
    numeros.clear();
  }
  // True when the table knows that GetInfosCumul is false for every
  // article (IInterfaceurListe::SansLignesCumul); false by default.
  virtual bool SansLignesCumul() { return false; }
  // Moves at every change of the articles: an answer drawn from them may be
  // kept until it moves.
  uint64_t VersionArticles() const { return FHookModification ? FHookModification->Version() : 0; }

 protected:
  // IInterfaceurListe is answered by the interfacer.
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Folds or unfolds one article read into tmp; true when it changed.
  bool DeployerArticle(Cardinal numero, void* tmp, bool deployer);
  void LancerCalculVisibilite();

  // Builds the sort order of Configurer (a typed order in a typed table).
  virtual TIndexComparaison_::TFabriqueOrdre FabriqueOrdreTri() const { return nullptr; }

 private:
  // A group row below the deepest level.
  bool EstDeployableParCumul(Cardinal numero);
  IPtr<TInterfaceurListe> FInterfaceur;
  THookXiModification* FHookModification = nullptr;
  IPtr<IMajChampBool> FCalculVisibilite;
  IPtr<IChampTri> FChampTriPlat;
  IPtr<IChampTri> FChampTriArbre;
  const TInfoChamp* FInfoChampPere = nullptr;
  const TInfoChamp* FInfoChampDeployable = nullptr;
  const TInfoChamp* FInfoChampDeploye = nullptr;
  const TInfoChamp* FInfoChampVisible = nullptr;
  TIndexComparaison_* FIndexPere = nullptr;
  // The parent links, shared by the tree's rank field and visibility.
  std::shared_ptr<TForetParents> FForetParents;

 protected:
  // An article without an unfoldable field is never unfoldable.
  bool FSansDeploiementParCumul = false;
};

// The typed accessors of a display table over rows of type T.
template <class T, class Base>
class TAccesTableAff : public Base {
 public:
  TAccesTableAff() : Base(TArticle<T>::Classe()) {}

  void ContenuParDefaut(void* contenu) override {
    T defaut{};
    GetContenuParDefaut(defaut);
    this->CopierContenu(&defaut, contenu);
  }
  // A cleared record here.
  virtual void GetContenuParDefaut(T& /*contenu*/) {}

  using Base::AjouterArticle;
  using Base::LireArticle;
  // 0 when a hook refuses.
  Cardinal AjouterArticle(const T& contenu) { return TCustomXi::AjouterArticle(&contenu); }
  // False when absent or refused.
  bool EcrireArticle(Cardinal numero, const T& contenu) { return this->ModifierArticle(numero, &contenu); }
  // The default record and false when absent.
  bool TryLireArticle(Cardinal numero, T& contenu) const { return TCustomXi::LireArticle(numero, &contenu); }
  // The article read in place, not copied; nil when absent. Valid until the
  // table next changes.
  const T* ArticleEnPlace(Cardinal numero) const { return static_cast<const T*>(TCustomXi::Contenu(numero)); }
  // Raises EExceptionArticleInexistant when absent.
  T LireArticle(Cardinal numero) const {
    if (!this->ArticleExiste(numero)) throw EExceptionArticleInexistant(this, numero);
    T contenu{};
    TCustomXi::LireArticle(numero, &contenu);
    return contenu;
  }
  // The article object itself, not a copy; nil and false when absent.
  bool TryGetArticle(Cardinal numero, TArticle<T>*& article) const {
    article = static_cast<TArticle<T>*>(this->Article(numero, TCustomXi::cModeNil));
    return article != nullptr;
  }
  // The article object; an absent number is answered by mode
  // (TCustomXi::TypeModeArticle: nil, exception or the default article).
  TArticle<T>* GetArticle(Cardinal numero, int32_t mode) const {
    return static_cast<TArticle<T>*>(this->Article(numero, mode));
  }

  // Compares two rows for a sort field: below 0 when a sorts first.
  using TComparaisonContenus = std::function<int32_t(const T& a, const T& b)>;
  // A sort-field updater on the Integer field of that name, in the order of
  // the comparison; raises Exception for a field the row does not have.
  virtual IPtr<IChampTri> CreerChampTri(const QString& nomChamp, TComparaisonContenus comparaison) {
    return orvane::CreerChampTri(this, ChampDerive(this, nomChamp), Adapter(std::move(comparaison)));
  }
  // The same over the tree linked by the Cardinal parent field: each row
  // after its parent, siblings in the comparison's order.
  virtual IPtr<IChampTri> CreerChampTriAvecParente(const QString& nomChamp, const QString& nomChampParent,
                                                   TComparaisonContenus comparaison) {
    return orvane::CreerChampTriAvecParente(this, ChampDerive(this, nomChamp), ChampDerive(this, nomChampParent),
                                            Adapter(std::move(comparaison)));
  }
  // The sort order of the lines as a typed order; nil when the order set is
  // not one (SetIndexTri of an untyped order) or before any.
  TIndexComparaison<T>* ComparaisonCourante() const { return dynamic_cast<TIndexComparaison<T>*>(this->GetIndexTri()); }
  // The articles in number order, each with its number and article object.
  //
  //   for (auto e = table->GetEnumerateur(); e.MoveNext();) use(e.Numero(), e.Article()->FContenu);
  class TEnumerateur {
   public:
    explicit TEnumerateur(const TAccesTableAff* table) : FTable(table), FCurseur(table) {}
    bool MoveNext() { return FCurseur.MoveNext(); }
    Cardinal Numero() const { return FCurseur.Current(); }
    TArticle<T>* Article() const { return FTable->GetArticle(FCurseur.Current(), TCustomXi::cModeNil); }

   private:
    const TAccesTableAff* FTable;
    TEnumerateurArticlesXi FCurseur;
  };
  TEnumerateur GetEnumerateur() const { return TEnumerateur(this); }

 protected:
  TIndexComparaison_::TFabriqueOrdre FabriqueOrdreTri() const override { return &TIndexComparaison<T>::Fabriquer; }

 private:
  static TComparateurChampTri Adapter(TComparaisonContenus comparaison) {
    return [comparaison = std::move(comparaison)](const void* a, const void* b) {
      return comparaison(*static_cast<const T*>(a), *static_cast<const T*>(b));
    };
  }
};

// A display table over rows of type T: its decisions in typed form.
template <class T>
class TXiTableAffListe : public TAccesTableAff<T, TXiTableAffListe_> {
 public:
  // Whether an article is visible, from its number.
  using TCalculVisibiliteNumero = std::function<bool(Cardinal numero)>;

  bool CalculerVisibiliteArticle(Cardinal numero, const void* contenu) override {
    return CalculerVisibiliteContenu(numero, *static_cast<const T*>(contenu));
  }
  int32_t ComparerPourTri(const void* contenu1, const void* contenu2) override {
    return ComparerContenus(*static_cast<const T*>(contenu1), *static_cast<const T*>(contenu2));
  }
  bool EstDeployable(Cardinal numero, const void* contenu) override {
    return EstDeployableContenu(numero, *static_cast<const T*>(contenu));
  }
  void SurDeploiementArticle(Cardinal numero, const void* contenu, bool deployer) override {
    SurDeploiementContenu(numero, *static_cast<const T*>(contenu), deployer);
  }

  // 0 here: article numbers decide.
  virtual int32_t ComparerContenus(const T& /*contenu1*/, const T& /*contenu2*/) { return 0; }
  virtual bool EstDeployableContenu(Cardinal numero, const T& contenu) {
    return TXiTableAffListe_::EstDeployable(numero, &contenu);
  }
  virtual void SurDeploiementContenu(Cardinal /*numero*/, const T& /*contenu*/, bool /*deployer*/) {}
  virtual bool CalculerVisibiliteContenu(Cardinal /*numero*/, const T& /*contenu*/) { return true; }

  // A calculator of the Boolean field of that name, propagated from parents
  // through the Cardinal parent field, each value computed by calcul.
  IPtr<IMajChampBool> CreerCalculChampBoolAvecParente(const QString& nomChamp, const QString& nomChampParent,
                                                      TCalculVisibiliteNumero calcul) {
    return orvane::CreerCalculChampBoolAvecParente(
        this, ChampDerive(this, nomChamp), ChampDerive(this, nomChampParent),
        [calcul = std::move(calcul)](Cardinal numero, const void*) { return calcul(numero); });
  }
};

}  // namespace orvane
