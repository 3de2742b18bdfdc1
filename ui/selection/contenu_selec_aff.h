// The content of a selection list over a typed display table: each
// visible article of the table is one line, in the table's sort order, with
// its group rows; texts come from the table's standard field texts. Check
// marks are kept per article number and, through the articles' references,
// survive a sort change and a reload; the articles of one reference are
// checked together. Cells, lines and new articles are typed through the
// content's editor; the list's debug button reaches the table's overview.
// A concrete content overrides the typed operations.
//
//   class TContenuServeurs : public TContenuSelecAff<TServeurAff> {
//     bool SaisirArticle(...) override;                // types the cell in place
//     void AppliquerEditionCellule(Cardinal n, const TServeurAff& a, int32_t colonne) override;  // stores it
//   };
//   TContenuServeurs contenu(new TTableServeurs);      // owns the table
//   liste->SetContenu(&contenu, ...);
//
// Main thread only.
#pragma once

#include "foundation/text/chaines.h"
#include "tables/table_affichage.h"
#include "ui/selection/apercu_xi.h"
#include "ui/selection/editeur_selec_xi.h"
#include "ui/selection/liste_selec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <utility>

namespace orvane {

template <class T>
class TContenuSelecAff : public TContenuSelec, public IEditableSelecXi<T> {
 public:
  // Whether two articles may be checked together: an equivalence (articles
  // of one kind), which checking all relies on.
  using TypeMethodeComparaisonContenuLignes = std::function<bool(const T& article1, const T& article2)>;

  // Owns the table; the custom input (may be empty) enters several new articles at once.
  TContenuSelecAff(TTableAff<T>* tableAff, TMethodeSaisieCustom<T> saisieCustom) : FTableAff(tableAff) {
    FEditeur = std::make_unique<TEditeurSelecXi<T>>(this, std::move(saisieCustom));
    ProcVisualiserTable = [this](TOvSkinListe* liste) {
      TXiOverview::Visualiser(GetXi(), liste ? liste->window() : nullptr, liste ? liste->GetOvSkinData() : nullptr);
    };
    ProcLibelleExtraction = [this] { return TexteNombre(FReferencesVisibles.Count()); };
    ProcLibelleSelection = [this] { return TexteNombre(NombreCoches()); };
    ProcTexteReference = [this](TListeSelec*, std::function<QString()> fournisseur) {
      if (!fournisseur || fournisseur() != TexteNombre(FReferencesVisibles.Count())) FCompterReferences = false;
    };
  }
  explicit TContenuSelecAff(TTableAff<T>* tableAff) : TContenuSelecAff(tableAff, {}) {}

  TTableAff<T>* TableAff() const { return FTableAff.get(); }
  TEditeurSelecXi<T>* Editeur() const { return FEditeur.get(); }
  void SetColonnesTri(const std::vector<int32_t>& colonnes) { FTableAff->SetColonnesTri(colonnes); }
  // The table's standard text of the field.
  QString GetTexteChampStd(Cardinal numero, const T& article, int32_t colonne) override {
    return FTableAff->GetTexteChampStd(numero, article, colonne);
  }
  // Articles the user checked, and unchecked (without check boxes: chosen).
  const TypeEnsemble<Cardinal>& NumerosCoches() const { return FNumerosCoches; }
  const TypeEnsemble<Cardinal>& NumerosDecoches() const { return FNumerosDecoches; }
  // References of the visible articles at the last fill.
  const TypeEnsemble<Cardinal>& ReferencesVisibles() const { return FReferencesVisibles; }
  // Checked at the next fill that does not keep the selection.
  void SetReferencesSelectionInitiale(const TypeEnsemble<Cardinal>& references) {
    FReferencesSelectionInitiale = references;
  }
  // Two lines that it refuses are never checked together. champsLus: the
  // names of the record's fields that the method reads, so that a walk over
  // many articles asks the memory for those alone ahead (while the
  // content's per-article questions are constant); none, or a name the
  // table does not know: the whole record.
  void SetMethodeComparaison(TypeMethodeComparaisonContenuLignes methode, const QStringList& champsLus = {});

  // --- The typed operations of a descendant, in slot order ---
  virtual QString GetHintBoutonCumulArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/,
                                            int32_t /*ligne*/, uint8_t /*bouton*/) {
    return {};
  }
  virtual QString GetHintArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/, int32_t /*colonne*/,
                                 int32_t /*ligne*/, bool& forcer) {
    forcer = false;
    return {};
  }
  virtual TGraphic* GetImageArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/,
                                    int32_t /*colonne*/, int32_t /*ligne*/,
                                    TypeOptionsAffichageImageCellule& /*options*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetOrvaFontArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/,
                                          int32_t /*colonne*/, int32_t /*ligne*/,
                                          TypeOptionsAffichageImageCellule& /*options*/) {
    return {};
  }
  virtual bool GetOptionsAffichageArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/,
                                          int32_t /*colonne*/, int32_t /*ligne*/,
                                          TypeOptionsAffichageCellule& /*options*/) {
    return true;
  }
  virtual TypeEtatCoche GetEtatCocheInitialArticle(TListeSelec* /*liste*/, const T& /*article*/) {
    return cEtatDecoche;
  }
  virtual bool DessinerCocheArticle(TListeSelec* /*liste*/, Cardinal numero, const T& /*article*/,
                                    const QRect& /*rectangle*/, TypeEtatCoche /*etat*/, TCanvas& /*canvas*/) {
    return PasseFiltre(numero);
  }
  void DessinerCelluleArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, const T& /*article*/, int32_t /*colonne*/,
                              int32_t /*ligne*/, const TypeOptionsAffichageCellule& /*options*/, TCanvas& /*canvas*/,
                              const QRect& /*rectangle*/) override {}
  virtual bool AvecCocheArticle(const T& /*article*/) { return true; }
  // The record a typed text is looked for as, in the given sort column.
  virtual T GetContenuRecherche(TListeSelec* /*liste*/, const QString& /*texte*/, int32_t /*colonne*/) { return T{}; }
  // mode 0 unchecks all, 1 checks all, 2 goes back to the initial states;
  // numeros: the visible articles, then those the list checks.
  virtual bool AppliquerCocheGenerale(TListeSelec* liste, uint8_t mode, std::vector<Cardinal>& numeros);
  virtual void ApresModificationCoches(TListeSelec* /*liste*/) {}
  // True when the article changed: it is written back.
  virtual bool SurClicArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, T& /*article*/, int32_t /*ligne*/,
                              int32_t /*colonne*/, Qt::KeyboardModifiers /*shift*/, const QPoint& /*point*/) {
    return false;
  }
  virtual bool SurClicBoutonCumulArticle(TListeSelec* /*liste*/, Cardinal /*numero*/, T& /*article*/,
                                         int32_t /*bouton*/, const QRect& /*rectangle*/) {
    return false;
  }
  void InitialiserNouvelArticle(T& /*article*/) override {}
  void AjouterArticle(const T& article, Cardinal& numero) override { numero = FTableAff->AjouterArticle(article); }
  // Stores an edited line (may raise: the list shows it).
  void ModifierArticle(const T& article, Cardinal numero, int32_t /*ligne*/) override {
    FTableAff->EcrireArticle(numero, article);
  }
  // Stores an edited cell (may raise: the list shows it).
  void AppliquerEditionCellule(Cardinal /*numero*/, const T& /*article*/, int32_t /*colonne*/) override {}
  // The input of a cell or a line into the record; false when abandoned.
  bool SaisirArticle(TListeSelec* /*liste*/, TypeModeEditionSelec /*mode*/, int32_t /*colonne*/, int32_t& /*ligne*/,
                     T& /*article*/) override {
    return false;
  }
  virtual void ApresModificationArticle(Cardinal /*numero*/, const T& /*article*/) {}
  virtual bool EstArticleCochable(const T& /*article*/) { return true; }
  // True when EstArticleCochable, AvecCocheArticle and
  // GetEtatCocheInitialArticle give every article the same answer (they do
  // not read it): a walk over many articles (checking all) then asks them
  // once. So are this class's own answers; a descendant answers false
  // unless it overrides this too.
  virtual bool QuestionsArticleConstantes() const { return typeid(*this) == typeid(TContenuSelecAff); }

  // The deletion request of the articles; message names the deletion.
  virtual bool PeutSupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& /*numeros*/, QString& message) {
    return TContenuSelec::PeutSupprimer(liste, {}, message);
  }
  // Deletes the articles; true lets the list remove them from the table.
  virtual bool SupprimerArticles(TListeSelec* /*liste*/, const std::vector<Cardinal>& /*numeros*/) { return false; }

  // --- IEditableSelecXi ---
  TXiTableAffListeSelec<T>* GetXi() override { return FTableAff->XiAff(); }
  bool GetNumeroDeLigne(int32_t ligne, Cardinal& numero) override {
    numero = FTableAff->LigneEnNumero(ligne);
    return numero != 0;
  }

  // --- TContenuSelec ---
  IInterfaceurListe* GetInterfaceur() override { return FTableAff->GetInterfaceur(); }
  void SurChangementTri(TListeSelec* liste) override {
    TContenuSelec::SurChangementTri(liste);
    FRestaurerParReferences = true;
  }
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec* liste, std::vector<int32_t>& lignesCochees, std::vector<int32_t>& lignesDecochees,
               int32_t& nbLignes, bool conserverSelection) override;
  bool EstUnCumul(TListeSelec*, int32_t ligne) override {
    const T* article = ligne >= 0 ? Article(FTableAff->LigneEnNumero(ligne)) : nullptr;
    return article && EstCumul(FTableAff->LigneEnNumero(ligne), *article);
  }
  bool EstSelectionnable(TListeSelec* liste, int32_t ligne, int32_t colonne) override;
  void AppliquerEtatCoche(TListeSelec* liste, TypeEtatCoche etat, const std::vector<int32_t>& lignes) override;
  bool GetLigneDeNumero(Cardinal numero, int32_t& ligne) override {
    ligne = FTableAff->NumeroEnLigne(numero);
    return ligne >= 0;
  }
  bool SurModificationCoches(TListeSelec* liste, bool modifie, bool parUtilisateur, std::vector<int32_t>& lignesCochees,
                             std::vector<int32_t>& lignesDecochees) override;
  // The line, and the lines of the other articles of its reference.
  std::vector<int32_t> GetLignesLiees(int32_t ligne) override {
    const std::vector<Cardinal> memes = FTableAff->NumerosDeMemeRef({FTableAff->LigneEnNumero(ligne)});
    std::vector<int32_t> lignes{ligne};
    if (memes.size() > 1)
      for (const int32_t l : FTableAff->NumerosEnLignes(memes))
        if (l != ligne) lignes.push_back(l);
    return lignes;
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec* liste, int32_t ligne) override {
    const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
    const T* article = Article(numero);
    if (!article) return cEtatDecoche;
    if (EstCumul(numero, *article)) return EtatCumul(liste, numero, true);
    return GetEtatCocheInitialArticle(liste, *article);
  }
  uint8_t GetEtatCocheGenerale(TListeSelec* liste) override;
  bool EstCocheModifiable(int32_t ligne) override {
    const T* article = ArticleDeLigne(ligne);
    return !article || AvecCocheArticle(*article);
  }
  bool GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes) override;
  bool DessinerCoche(TListeSelec* liste, int32_t ligne, const QRect& rectangle, TypeEtatCoche etat,
                     TCanvas& canvas) override {
    const T* article = ArticleDeLigne(ligne);
    return !article || DessinerCocheArticle(liste, FTableAff->LigneEnNumero(ligne), *article, rectangle, etat, canvas);
  }
  void SurLigneIncompatible(TListeSelec* liste, int32_t ligne) override {
    TContenuSelec::SurLigneIncompatible(liste, ligne);
    const Cardinal numero = FTableAff->LigneEnNumero(ligne);
    if (numero == 0) return;
    for (const Cardinal fils : FTableAff->GetListeFils(numero, true))
      AppliquerEtatArticle(liste, fils, cEtatDecoche, 0);
  }
  void SurDeploiement(TListeSelec* liste, bool deploye) override {
    TContenuSelec::SurDeploiement(liste, deploye);
    if (liste->AOption(cSelecAvecCheck)) return;
    for (const Cardinal n : FNumerosCoches.Items())
      if (!GetXi()->CalculerVisibilite(n)) FNumerosCoches.Remove(n);
  }
  void SurClicBoutonCumul(TListeSelec* liste, int32_t ligne, int32_t bouton, const QRect& rectangle) override {
    const Cardinal numero = FTableAff->LigneEnNumero(ligne);
    T article{};
    if (numero == 0 || !FTableAff->TryLireArticle(numero, article)) return;
    if (SurClicBoutonCumulArticle(liste, numero, article, bouton, rectangle)) Reecrire(liste, numero, article);
  }
  QString GetHintBoutonCumul(TListeSelec* liste, int32_t ligne, uint8_t bouton) override {
    const T* article = ArticleDeLigne(ligne);
    return article ? GetHintBoutonCumulArticle(liste, FTableAff->LigneEnNumero(ligne), *article, ligne, bouton)
                   : QString();
  }
  void SurClicCellule(TListeSelec* liste, int32_t ligne, int32_t colonne, Qt::KeyboardModifiers shift,
                      const QPoint& point) override {
    TContenuSelec::SurClicCellule(liste, ligne, colonne, shift, point);
    const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
    T article{};
    if (numero == 0 || !FTableAff->TryLireArticle(numero, article)) return;
    if (SurClicArticle(liste, numero, article, ligne, colonne, shift, point)) Reecrire(liste, numero, article);
  }
  bool Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) override;
  bool EditerPlusieurs(TListeSelec* liste, TypeEtatValidation etat, int32_t& ligne) override {
    const Cardinal numero = FEditeur->OnMultiEdit(liste, etat, ligne);
    if (numero != 0 && etat == cValidationOk) {
      T article{};
      if (FTableAff->TryLireArticle(numero, article)) {
        Completer(liste, numero, article);
        FTableAff->NumerosSouhaitesVisibles().Add(numero);
        ApresModificationArticle(numero, article);
      }
    }
    return numero != 0;
  }
  void Creer(TListeSelec* liste, TypeEtatValidation etat) override {
    const Cardinal numero = FEditeur->OnNouveau(liste, etat);
    T article{};
    if (numero == 0 || !FTableAff->TryLireArticle(numero, article)) return;
    Completer(liste, numero, article);
    FTableAff->NumerosSouhaitesVisibles().Add(numero);
    if (liste && !liste->AOption(cSelecAvecCheck)) {
      FNumerosCoches.Clear();
      if (!liste->AOption(cSelecItererCreation)) FNumerosCoches.Add(numero);
    }
    ApresModificationArticle(numero, article);
  }
  bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message) override {
    return PeutSupprimerArticles(liste, FTableAff->LignesEnNumeros(lignes).Items(), message);
  }
  bool Supprimer(TListeSelec* liste, const std::vector<int32_t>& lignes) override {
    const std::vector<Cardinal> numeros = FTableAff->LignesEnNumeros(lignes).Items();
    if (!SupprimerArticles(liste, numeros)) return false;
    FTableAff->SupprimerArticles(numeros);
    FTableAff->MajVisibilitesEtTri();
    return true;
  }
  // With cSelecParseurSurColonneDeTri: the first active line not before
  // the typed text in the sort order, else the last line.
  int32_t ChercherLigne(TListeSelec* liste, const QString& texte) override {
    if (!liste->AOption(cSelecParseurSurColonneDeTri)) return TContenuSelec::ChercherLigne(liste, texte);
    const T cherche = GetContenuRecherche(liste, texte, liste->ColonneTri1());
    const int32_t nombre = FTableAff->NombreLignes();
    for (int32_t l = 0; l < nombre; ++l) {
      const T* article = ArticleDeLigne(l);
      if (article && EstActif(liste, l) && FTableAff->ComparerPourTri(*article, cherche) >= 0) return l;
    }
    return nombre - 1;
  }
  void SurChangementColonnesTri(TListeSelec*, int32_t colonneTri1, int32_t colonneTri2) override {
    SetColonnesTri({colonneTri1, colonneTri2});
  }
  bool SontCompatibles(TListeSelec*, int32_t ligneCourante, int32_t ligne) override {
    if (!FMethodeComparaison) return true;
    const T* a = ArticleDeLigne(ligneCourante);
    const T* b = ArticleDeLigne(ligne);
    return !a || !b || FMethodeComparaison(*a, *b);
  }
  QString GetTexte(TListeSelec* liste, int32_t colonne, int32_t ligne) override {
    if (colonne == -1) return {};
    QString texte;
    if (FEditeur->GetTexteStd(liste, colonne, ligne, texte)) return texte;
    const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
    if (numero == 0) return {};
    const T article = FTableAff->DoCompleter(numero, {colonne});
    return FTableAff->GetTexteChampStd(numero, article, colonne);
  }
  bool GetOptionsAffichageCellule(TListeSelec* liste, int32_t colonne, int32_t ligne,
                                  TypeOptionsAffichageCellule& options) override {
    const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
    if (!Article(numero)) return TContenuSelec::GetOptionsAffichageCellule(liste, colonne, ligne, options);
    return GetOptionsAffichageArticle(liste, numero, FTableAff->DoCompleter(numero, {colonne}), colonne, ligne,
                                      options);
  }
  TGraphic* GetImage(TListeSelec* liste, int32_t colonne, int32_t ligne,
                     TypeOptionsAffichageImageCellule& options) override {
    const T* article = ArticleDeLigne(ligne);
    return article ? GetImageArticle(liste, FTableAff->LigneEnNumero(ligne), *article, colonne, ligne, options)
                   : nullptr;
  }
  TypeInfoChar GetOrvaFont(TListeSelec* liste, int32_t colonne, int32_t ligne,
                           TypeOptionsAffichageImageCellule& options) override {
    const T* article = ArticleDeLigne(ligne);
    return article ? GetOrvaFontArticle(liste, FTableAff->LigneEnNumero(ligne), *article, colonne, ligne, options)
                   : TypeInfoChar{};
  }
  void DessinerCellule(TListeSelec* liste, int32_t colonne, int32_t ligne, const TypeOptionsAffichageCellule& options,
                       TCanvas& canvas, const QRect& rectangle) override {
    if (FEditeur->DessinerCellule(liste, colonne, ligne, options, canvas, rectangle)) return;
    const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
    if (!Article(numero)) return;
    DessinerCelluleArticle(liste, numero, FTableAff->DoCompleter(numero, {colonne}), colonne, ligne, options, canvas,
                           rectangle);
  }
  bool EstLectureSeule(TListeSelec* liste, int32_t colonne, int32_t ligne) override {
    return !FEditeur->EstEditable(liste, colonne, ligne);
  }
  QString GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer) override {
    if (const T* article = ArticleDeLigne(ligne)) {
      const QString hint = GetHintArticle(liste, FTableAff->LigneEnNumero(ligne), *article, colonne, ligne, forcer);
      if (!hint.isEmpty()) return hint;
    }
    return TContenuSelec::GetHint(liste, colonne, ligne, forcer);
  }
  bool EstValidable(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
    return !FNumerosCoches.IsEmpty() || !FNumerosDecoches.IsEmpty();
  }

 protected:
  // The article in place; null when absent or 0.
  const T* Article(Cardinal numero) const { return numero != 0 ? GetXiConst()->ArticleEnPlace(numero) : nullptr; }
  const T* ArticleDeLigne(int32_t ligne) const {
    return ligne >= 0 ? Article(FTableAff->LigneEnNumero(ligne)) : nullptr;
  }
  bool EstCumul(Cardinal numero, const T& article) {
    TypeOptionsAffichageCumul options;
    FTableAff->FormatCumulStd(numero, article, options);
    return options.FEstUnCumul;
  }
  // The current check state of the article.
  TypeEtatCoche EtatCourant(TListeSelec* liste, Cardinal numero);
  // Its state before the user's marks.
  TypeEtatCoche EtatInitial(TListeSelec* liste, Cardinal numero);
  // The same of the article in place (null: absent), noted in the memo of a check-all.
  TypeEtatCoche EtatInitialDe(TListeSelec* liste, Cardinal numero, const T* article);
  // The state of a group row from its shown children's states.
  TypeEtatCoche EtatCumul(TListeSelec* liste, Cardinal numero, bool courants);
  // Gives the state to the children of a group row; true when it has none.
  bool AppliquerEtatCumul(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat);
  // Gives the state to the articles of the reference (mode of SetEtatCoche).
  void AppliquerEtatArticle(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat, uint8_t mode);

 private:
  const TXiTableAffListeSelec<T>* GetXiConst() const { return FTableAff->XiAff(); }
  static QString TexteNombre(int64_t nombre) { return EntierAvecSeparateurMilliers(nombre); }
  // A mark per article number from the table's offset on (its articles'
  // numbers), for walks that test and change membership at every row: a
  // mark is a store that reads nothing, so that the walk never waits on
  // one; the marked numbers come out ascending without a sort. A number
  // below the offset is kept apart.
  class TMarquesNumeros {
   public:
    explicit TMarquesNumeros(Cardinal base) : FBase(base) {}
    bool Contient(Cardinal n) const {
      if (n < FBase) return FDessous.contains(n);
      return n - FBase < FMarques.size() && FMarques[n - FBase] != 0;
    }
    void Marquer(Cardinal n) {
      if (n < FBase) {
        FDessous.insert(n);
        return;
      }
      const size_t i = n - FBase;
      if (i >= FMarques.size()) FMarques.resize(std::max(i + 1, FMarques.size() * 2), 0);
      FMarques[i] = 1;
    }
    void Demarquer(Cardinal n) {
      if (n < FBase) {
        FDessous.erase(n);
        return;
      }
      if (const size_t i = n - FBase; i < FMarques.size()) FMarques[i] = 0;
    }
    std::vector<Cardinal> Croissants() const {
      std::vector<Cardinal> numeros(FDessous.begin(), FDessous.end());
      for (size_t i = 0; i < FMarques.size(); ++i)
        if (FMarques[i] != 0) numeros.push_back(static_cast<Cardinal>(FBase + i));
      return numeros;
    }

   private:
    Cardinal FBase;
    std::vector<uint8_t> FMarques;
    std::set<Cardinal> FDessous;
  };
  // The set of the numbers, sorted here rather than through the set's
  // comparer; many, by marks over the table's numbers.
  TypeEnsemble<Cardinal> EnsembleDe(std::vector<Cardinal> numeros) const {
    if (numeros.size() > kBlocArticles * 16) {
      TMarquesNumeros marques(GetXiConst()->Decalage());
      for (const Cardinal n : numeros) marques.Marquer(n);
      numeros = marques.Croissants();
    } else {
      std::sort(numeros.begin(), numeros.end());
      numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    }
    TypeEnsemble<Cardinal> ensemble;
    ensemble.AssignAscending(std::move(numeros));
    return ensemble;
  }
  bool GroupeSousParents() const { return FTableAff->GetIndexPere() != nullptr; }
  bool PasseFiltre(Cardinal numero) const {
    return FNonSelectionnables.IsEmpty() || !FNonSelectionnables.Contains(numero);
  }
  int32_t NombreCoches();
  // Every article whose reference is one of these.
  std::vector<Cardinal> NumerosDeRefs(const std::vector<Cardinal>& references);
  std::vector<Cardinal> Refs(const TypeEnsemble<Cardinal>& numeros);
  // The record written back when its sort columns were completed.
  void Completer(TListeSelec* liste, Cardinal numero, T& article) {
    if (liste && FTableAff->CompleterPourTri(liste->ColonneTri1(), liste->ColonneTri2(), article))
      FTableAff->EcrireArticle(numero, article);
  }
  void Reecrire(TListeSelec* liste, Cardinal numero, const T& article) {
    FTableAff->EcrireArticle(numero, article);
    ApresModificationArticle(numero, article);
    liste->Actualiser(true);
  }
  void DecocherIncompatibles(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat);
  void FusionnerNumeros(TListeSelec* liste, const std::vector<Cardinal>& numeros, TypeEnsemble<Cardinal>& ensemble,
                        bool modifie, bool parUtilisateur);
  // The per-article questions of one walk: asked of each article, or of
  // the first one alone when the content declares them constant.
  class TQuestionsArticle {
   public:
    TQuestionsArticle(TContenuSelecAff& contenu, TListeSelec* liste)
        : FContenu(contenu), FListe(liste), FConstantes(contenu.QuestionsArticleConstantes()) {}
    TypeEtatCoche EtatInitial(const T& article) {
      return Reponse(FEtatInitial, [&] { return FContenu.GetEtatCocheInitialArticle(FListe, article); });
    }
    bool Cochable(const T& article) {
      return Reponse(FCochable, [&] { return FContenu.EstArticleCochable(article); });
    }
    bool AvecCoche(const T& article) {
      return Reponse(FAvecCoche, [&] { return FContenu.AvecCocheArticle(article); });
    }
    bool Constantes() const { return FConstantes; }

   private:
    template <class V, class F>
    V Reponse(std::optional<V>& connue, F question) {
      if (!FConstantes) return question();
      if (!connue) connue = question();
      return *connue;
    }
    TContenuSelecAff& FContenu;
    TListeSelec* FListe;
    bool FConstantes;
    std::optional<TypeEtatCoche> FEtatInitial;
    std::optional<bool> FCochable;
    std::optional<bool> FAvecCoche;
  };
  static constexpr size_t kBlocArticles = 256;
  // Asks for the memory of the record at those offsets, a cache line each
  // (null: nothing). The records lie scattered: a walk asks for a block of
  // them in a tight loop, whose requests overlap, before it reads them.
  static void Precharger(const T* article, std::span<const uint32_t> octets) {
    if (article)
      for (const uint32_t octet : octets) __builtin_prefetch(reinterpret_cast<const char*>(article) + octet);
  }
  // The offsets a walk asks for: those of the fields the comparison method
  // reads while the per-article questions are constant, else the whole record.
  std::span<const uint32_t> OctetsLus(const TQuestionsArticle& questions) const {
    static constexpr auto kEnregistrement = [] {
      std::array<uint32_t, (sizeof(T) + 63) / 64> octets{};
      for (size_t i = 0; i < octets.size(); ++i) octets[i] = uint32_t(i * 64);
      return octets;
    }();
    if (!FOctetsComparaison.empty() && questions.Constantes()) return FOctetsComparaison;
    return kEnregistrement;
  }
  // The articles in place of the numbers (null: absent), looked up in one
  // tight walk whose lookups overlap. The first lookup settles the table's
  // waiting deletions; then, while the table has no free number, a number
  // in its range is an article, read from its list without a call.
  void ArticlesEnPlace(std::span<const Cardinal> numeros, std::vector<const T*>& articles) const {
    articles.resize(numeros.size());
    if (numeros.empty()) return;
    articles[0] = Article(numeros[0]);
    const TCustomXi* xi = GetXiConst();
    if (!xi->NumerosLibres().IsEmpty()) {
      for (size_t i = 1; i < numeros.size(); ++i) articles[i] = Article(numeros[i]);
      return;
    }
    const Cardinal bas = xi->Decalage();
    const uint64_t haut = uint64_t(bas) + uint64_t(xi->NombreArticles());
    for (size_t i = 1; i < numeros.size(); ++i) {
      const Cardinal n = numeros[i];
      articles[i] = n > bas && n <= haut ? static_cast<const T*>(xi->ContenuExistant(n)) : nullptr;
    }
  }
  // The shown articles, in line order (while the grid's search is open, those it shows).
  std::vector<Cardinal> NumerosVisibles(TListeSelec* liste);
  // The articles in the table's sort order: line order, articles without a line last.
  std::vector<Cardinal> TrierSelonLignes(std::vector<Cardinal> numeros) const;
  // Checks each article in turn (lues: the memo of each, in that order, with
  // at least its Genre; uniques: no article twice in the order),
  // each unchecking the checked ones that the comparison method refuses
  // beside it; answers those it checked and left checked, in order. The
  // method is taken as an equivalence: an article that agrees with the last
  // one checked agrees with every checked one, so that only a change of
  // kind walks them (linear in the articles).
  std::vector<Cardinal> CocherDansLOrdre(TListeSelec* liste, const std::vector<Cardinal>& ordre,
                                         const std::vector<uint16_t>& lues, bool uniques);
  // The same without references nor articles checked before the walk, the
  // order's articles being neither checked nor unchecked by the user: an
  // article the walk checks is unchecked only at the next change of kind,
  // with the others of its kind, so that the walk marks them by position
  // and the sets only grow.
  std::vector<Cardinal> CocherSansAnciens(TListeSelec* liste, const std::vector<Cardinal>& ordre,
                                          const std::vector<uint16_t>& lues);

  std::unique_ptr<TTableAff<T>> FTableAff;
  TypeEnsemble<Cardinal> FNumerosCoches;
  TypeEnsemble<Cardinal> FNumerosDecoches;
  TypeEnsemble<Cardinal> FNumerosCochesInitiaux;
  std::vector<Cardinal> FRefsCochees;
  std::vector<Cardinal> FRefsDecochees;
  TypeEnsemble<Cardinal> FReferencesSelectionInitiale;
  TypeEnsemble<Cardinal> FReferencesVisibles;
  bool FCompterReferences = true;
  std::unique_ptr<TEditeurSelecXi<T>> FEditeur;
  TypeMethodeComparaisonContenuLignes FMethodeComparaison;
  // A byte of each cache line of the fields the method reads, from the
  // record's start; empty: unknown.
  std::vector<uint32_t> FOctetsComparaison;
  bool FRestaurerParReferences = false;
  // The articles the table's selectable filter rejects, at the last fill or change of marks.
  TypeEnsemble<Cardinal> FNonSelectionnables;
  // While checking all, by article number from FBaseLues: whether the
  // article was read, whether it is a group row and its initial state; in
  // the high byte, what the check walk asks of it (kGenreLu...), so that
  // the walks over the articles read an article's record once.
  static constexpr uint16_t kLue = 0x80;
  static constexpr uint16_t kCumul = 0x40;
  static constexpr uint16_t kMasqueEtat = 0x0F;
  static constexpr int kDecalageGenre = 8;
  // Made from the memo by position at its first use (FTailleLues articles
  // from FBaseLues): the walks that keep to positions never store by number.
  std::vector<uint16_t> FLuesParNumero;
  Cardinal FBaseLues = 0;
  size_t FTailleLues = 0;
  // The memo of the article; null when it has none.
  uint16_t* Lue(Cardinal numero) {
    if (FLuesParNumero.size() != FTailleLues) {
      FLuesParNumero.assign(FTailleLues, 0);
      for (size_t p = 0; p < FNumerosLus.size(); ++p)
        if (FLuesEnOrdre[p] != 0) FLuesParNumero[FNumerosLus[p] - FBaseLues] = FLuesEnOrdre[p];
    }
    return numero >= FBaseLues && numero - FBaseLues < FLuesParNumero.size() ? &FLuesParNumero[numero - FBaseLues]
                                                                             : nullptr;
  }
  // The same memo by position in the numbers the walk read (FNumerosLus),
  // which the check walk that follows meets in that order.
  std::vector<Cardinal> FNumerosLus;
  std::vector<uint16_t> FLuesEnOrdre;
  // The memo of the article at that position of the walk, else by number.
  const uint16_t* LueA(size_t position, Cardinal numero) {
    if (position < FNumerosLus.size() && FNumerosLus[position] == numero) return &FLuesEnOrdre[position];
    return Lue(numero);
  }
  void OublierLues() {
    FLuesParNumero = {};
    FTailleLues = 0;
    FNumerosLus = {};
    FLuesEnOrdre = {};
  }
  // Whether the article is a group row, from the memo when it was read.
  bool EstCumulLu(Cardinal numero, const T& article) {
    if (const uint16_t* lue = Lue(numero); lue && (*lue & kLue) != 0) return (*lue & kCumul) != 0;
    return EstCumul(numero, article);
  }
  // What the check walk asks of an article that is no group row, met in
  // line order: whether it is read (kGenreLu), whether the walk checks it
  // (kCochable: it passes the filter and may be checked) and, with a
  // comparison method, whether it agrees with the last article before it
  // that the walk checks (kMemeGenre, that article in precedent, updated)
  // and whether it has a box (kAvecCoche). The method being an
  // equivalence, the articles the walk checked since the last change of
  // kind are all refused at the next one, without reading them again.
  static constexpr uint8_t kGenreLu = 0x01;
  static constexpr uint8_t kCochable = 0x02;
  static constexpr uint8_t kMemeGenre = 0x04;
  static constexpr uint8_t kAvecCoche = 0x08;
  uint8_t Genre(Cardinal numero, const T& article, const T*& precedent, TQuestionsArticle& questions) {
    if (!PasseFiltre(numero) || !questions.Cochable(article)) return kGenreLu;
    uint8_t genre = kGenreLu | kCochable;
    if (FMethodeComparaison) {
      if (precedent && FMethodeComparaison(article, *precedent)) genre |= kMemeGenre;
      if (questions.AvecCoche(article)) genre |= kAvecCoche;
    }
    precedent = &article;
    return genre;
  }
  // The same of the articles in that order, each record read once.
  std::vector<uint16_t> GenresDans(TListeSelec* liste, const std::vector<Cardinal>& ordre);
};

template <class T>
void TContenuSelecAff<T>::SetMethodeComparaison(TypeMethodeComparaisonContenuLignes methode,
                                                const QStringList& champsLus) {
  FMethodeComparaison = std::move(methode);
  FOctetsComparaison.clear();
  if (champsLus.isEmpty()) return;
  const TInfosChamps* champs = GetXiConst()->InfosChamps();
  std::vector<uint32_t> octets;
  for (const QString& nom : champsLus) {
    const TInfoChamp* champ = TInfosChamps::GetInfoChamp(champs, nom);
    if (!champ || champ->Offset() < 0 || champ->Size() <= 0 || size_t(champ->Offset() + champ->Size()) > sizeof(T))
      return;
    // Each line the field spans: from its first byte by lines, and its
    // last, unless the record's alignment keeps it within one line.
    const auto debut = uint32_t(champ->Offset());
    const auto taille = uint32_t(champ->Size());
    constexpr uint32_t kAlignement = std::min<uint32_t>(alignof(T), 64);
    if (debut % kAlignement + taille <= kAlignement) {
      octets.push_back(debut);
      continue;
    }
    for (uint32_t octet = debut; octet < debut + taille - 1; octet += 64) octets.push_back(octet);
    octets.push_back(debut + taille - 1);
  }
  std::sort(octets.begin(), octets.end());
  octets.erase(std::unique(octets.begin(), octets.end()), octets.end());
  FOctetsComparaison = std::move(octets);
}

// ---- Check states

template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatCourant(TListeSelec* liste, Cardinal numero) {
  const T* article = Article(numero);
  if (!article || !AvecCocheArticle(*article)) return cEtatDecoche;
  if (FNumerosCoches.Contains(numero)) return cEtatCoche;
  if (FNumerosDecoches.Contains(numero)) return cEtatDecoche;
  // A group row follows its children as they are now.
  return EstCumul(numero, *article) ? EtatCumul(liste, numero, true) : EtatInitial(liste, numero);
}

template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatInitial(TListeSelec* liste, Cardinal numero) {
  if (const uint16_t* lue = Lue(numero); lue && (*lue & kLue) != 0)
    return static_cast<TypeEtatCoche>(*lue & kMasqueEtat);
  return EtatInitialDe(liste, numero, Article(numero));
}

template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatInitialDe(TListeSelec* liste, Cardinal numero, const T* article) {
  if (!article) return cEtatDecoche;
  const bool cumul = EstCumul(numero, *article);
  const TypeEtatCoche etat = cumul ? EtatCumul(liste, numero, false) : GetEtatCocheInitialArticle(liste, *article);
  if (uint16_t* lue = Lue(numero)) *lue = uint16_t((*lue & ~0xFFu) | kLue | (cumul ? kCumul : 0) | etat);
  return etat;
}

template <class T>
TypeEtatCoche TContenuSelecAff<T>::EtatCumul(TListeSelec* liste, Cardinal numero, bool courants) {
  std::set<TypeEtatCoche> etats;
  for (const Cardinal fils : FTableAff->GetListeFils(numero, true)) {
    const T* article = Article(fils);
    if (!article || !GetXi()->CalculerVisibiliteArticle(fils, article) || !PasseFiltre(fils)) continue;
    etats.insert(courants ? EtatCourant(liste, fils) : GetEtatCocheInitialArticle(liste, *article));
  }
  if (etats.empty() || (etats.size() == 1 && *etats.begin() == cEtatDecoche)) return cEtatDecoche;
  if (etats.size() == 1 && (*etats.begin() == cEtatCoche || *etats.begin() == cEtatPseudoCoche))
    return cEtatPseudoCoche;
  return cEtatPseudoMixte;
}

template <class T>
bool TContenuSelecAff<T>::AppliquerEtatCumul(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat) {
  const T* article = Article(numero);
  if (!article || !GroupeSousParents() || !EstCumul(numero, *article)) return true;
  const std::vector<Cardinal> enfants = FTableAff->GetListeFils(numero, true);
  for (const Cardinal fils : enfants) {
    const T* contenu = Article(fils);
    if (!contenu) continue;
    if (EstCumul(fils, *contenu)) {
      AppliquerEtatCumul(liste, fils, etat);
      continue;
    }
    if (etat == cEtatMixte && EtatCourant(liste, fils) != cEtatDecoche) continue;
    if (!GetXi()->CalculerVisibilite(fils)) continue;
    for (const Cardinal meme : FTableAff->NumerosDeMemeRef({fils})) AppliquerEtatArticle(liste, meme, etat, 2);
  }
  if (liste) liste->RafraichirApresCoche(-1, etat == cEtatCoche || etat == cEtatMixte);
  return enfants.empty();
}

template <class T>
void TContenuSelecAff<T>::AppliquerEtatArticle(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat, uint8_t mode) {
  for (const Cardinal a : FTableAff->NumerosDeMemeRef({numero})) {
    const T* article = Article(a);
    if (!article || !AvecCocheArticle(*article) || !PasseFiltre(a)) continue;
    const TypeEtatCoche courant = EtatCourant(liste, a);
    const TypeEtatCoche initial = EtatInitial(liste, a);
    if (etat == cEtatMixte ? courant == initial : etat == courant) continue;
    const int32_t ligne = FTableAff->NumeroEnLigne(a);
    if (ligne >= 0 && liste) {
      DecocherIncompatibles(liste, a, etat);
      liste->SetEtatCoche(ligne, etat, mode, false);
      continue;
    }
    FNumerosCoches.Remove(a);
    FNumerosDecoches.Remove(a);
    if (etat == cEtatDecoche && initial != cEtatDecoche) FNumerosDecoches.Add(a);
    if (etat == cEtatCoche) {
      DecocherIncompatibles(liste, a, etat);
      if (initial != cEtatCoche) FNumerosCoches.Add(a);
    }
  }
}

template <class T>
void TContenuSelecAff<T>::DecocherIncompatibles(TListeSelec* liste, Cardinal numero, TypeEtatCoche etat) {
  if (!FMethodeComparaison || etat == cEtatDecoche) return;
  const T* article = Article(numero);
  if (!article) return;
  const T reference = *article;
  std::vector<Cardinal> incompatibles;
  const auto examiner = [&](const TypeEnsemble<Cardinal>& ensemble) {
    for (int32_t i = 0; i < ensemble.Count(); ++i) {
      const Cardinal n = ensemble[i];
      if (n == numero || FNumerosDecoches.Contains(n)) continue;
      const T* autre = Article(n);
      if (autre && !FMethodeComparaison(reference, *autre)) incompatibles.push_back(n);
    }
  };
  examiner(FNumerosCoches);
  examiner(FNumerosCochesInitiaux);
  for (const Cardinal n : incompatibles) AppliquerEtatArticle(liste, n, cEtatDecoche, 2);
}

// ---- Filling and the user's marks

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::NumerosDeRefs(const std::vector<Cardinal>& references) {
  std::vector<Cardinal> numeros;
  if (references.empty()) return numeros;
  const TypeEnsemble<Cardinal> cherchees{std::span<const Cardinal>(references)};
  for (const Cardinal n : GetXi()->NumerosArticles())
    if (const T* article = Article(n); article && cherchees.Contains(FTableAff->GetNumeroArticleRef(*article)))
      numeros.push_back(n);
  return numeros;
}

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::Refs(const TypeEnsemble<Cardinal>& numeros) {
  std::vector<Cardinal> references;
  for (int32_t i = 0; i < numeros.Count(); ++i)
    if (const T* article = Article(numeros[i]))
      if (const Cardinal r = FTableAff->GetNumeroArticleRef(*article)) references.push_back(r);
  return TypeEnsemble<Cardinal>(std::span<const Cardinal>(references)).Items();
}

template <class T>
bool TContenuSelecAff<T>::Remplir(TListeSelec* liste, std::vector<int32_t>& lignesCochees,
                                  std::vector<int32_t>& lignesDecochees, int32_t& nbLignes, bool conserverSelection) {
  if (!conserverSelection) {
    FNumerosDecoches.Clear();
    FNumerosCoches =
        TypeEnsemble<Cardinal>(std::span<const Cardinal>(NumerosDeRefs(FReferencesSelectionInitiale.Items())));
    FRefsCochees.clear();
    FRefsDecochees.clear();
  }
  if (FRestaurerParReferences || GetXi()->Vide()) {
    FNumerosDecoches = TypeEnsemble<Cardinal>(std::span<const Cardinal>(NumerosDeRefs(FRefsDecochees)));
    FNumerosCoches = TypeEnsemble<Cardinal>(std::span<const Cardinal>(NumerosDeRefs(FRefsCochees)));
    FRestaurerParReferences = false;
    GetXi()->SetVide(false);
  }
  FNonSelectionnables = FTableAff->ArticlesNonSelectionnables();
  std::vector<Cardinal> visibles;
  std::vector<Cardinal> initiaux;
  const int32_t tri1 = liste ? liste->ColonneTri1() : -1;
  const int32_t tri2 = liste ? liste->ColonneTri2() : -1;
  for (const Cardinal n : GetXi()->NumerosArticles()) {
    T article{};
    if (!FTableAff->TryLireArticle(n, article)) continue;
    if (FTableAff->CompleterPourTri(tri1, tri2, article)) FTableAff->EcrireArticle(n, article);
    if (!FCompterReferences) continue;
    const bool cumul = EstCumul(n, article);
    if (const Cardinal r = FTableAff->GetNumeroArticleRef(article); r != 0 && !cumul && GetXi()->CalculerVisibilite(n))
      visibles.push_back(r);
    if (!cumul && EtatInitial(liste, n) != cEtatDecoche) initiaux.push_back(n);
  }
  FReferencesVisibles = TypeEnsemble<Cardinal>(std::span<const Cardinal>(visibles));
  FNumerosCochesInitiaux = TypeEnsemble<Cardinal>(std::span<const Cardinal>(initiaux));
  FTableAff->MajVisibilitesEtTri();
  FTableAff->NumerosSouhaitesVisibles().Clear();
  nbLignes = FTableAff->NombreLignes();
  lignesCochees = FTableAff->NumerosEnLignes(FNumerosCoches.Items());
  lignesDecochees = FTableAff->NumerosEnLignes(FNumerosDecoches.Items());
  return false;
}

template <class T>
void TContenuSelecAff<T>::FusionnerNumeros(TListeSelec* liste, const std::vector<Cardinal>& numeros,
                                           TypeEnsemble<Cardinal>& ensemble, bool modifie, bool parUtilisateur) {
  TypeEnsemble<Cardinal> source{std::span<const Cardinal>(numeros)};
  const bool sansCoches = liste && !liste->AOption(cSelecAvecCheck);
  for (const Cardinal n : ensemble.Items()) {
    if (!Article(n)) {
      ensemble.Remove(n);
      continue;
    }
    const std::vector<Cardinal> memes = FTableAff->NumerosDeMemeRef({n});
    if (sansCoches && !modifie && !source.ContientTout(std::span<const Cardinal>(memes)))
      source.Remove(std::span<const Cardinal>(memes));
    if ((GetXi()->CalculerVisibilite(n) && n != 0) || !parUtilisateur) {
      ensemble.Remove(n);
      ensemble.Remove(std::span<const Cardinal>(memes));
    }
  }
  ensemble.Add(std::span<const Cardinal>(FTableAff->NumerosDeMemeRef(source.Items())));
}

template <class T>
bool TContenuSelecAff<T>::SurModificationCoches(TListeSelec* liste, bool modifie, bool parUtilisateur,
                                                std::vector<int32_t>& lignesCochees,
                                                std::vector<int32_t>& lignesDecochees) {
  const TypeEnsemble<Cardinal> avant = FTableAff->ArticlesNonSelectionnables();
  const int32_t coches = FNumerosCoches.Count();
  const int32_t decoches = FNumerosDecoches.Count();
  FusionnerNumeros(liste, FTableAff->LignesEnNumeros(lignesCochees).Items(), FNumerosCoches, modifie, parUtilisateur);
  FusionnerNumeros(liste, FTableAff->LignesEnNumeros(lignesDecochees).Items(), FNumerosDecoches, modifie,
                   parUtilisateur);
  FNumerosDecoches.Remove(FNumerosCoches);
  ApresModificationCoches(liste);
  bool resultat = false;
  if (liste && !liste->AOption(cSelecAvecCheck))
    resultat = coches != FNumerosCoches.Count() || decoches != FNumerosDecoches.Count();
  FNonSelectionnables = FTableAff->ArticlesNonSelectionnables();
  if (!resultat && liste && !(FNonSelectionnables == avant)) liste->ListeChoix()->update();
  FRefsCochees = Refs(FNumerosCoches);
  FRefsDecochees = Refs(FNumerosDecoches);
  lignesCochees = FTableAff->NumerosEnLignes(FNumerosCoches.Items());
  lignesDecochees = FTableAff->NumerosEnLignes(FNumerosDecoches.Items());
  return resultat;
}

template <class T>
bool TContenuSelecAff<T>::EstSelectionnable(TListeSelec* liste, int32_t ligne, int32_t colonne) {
  const Cardinal numero = ligne >= 0 ? FTableAff->LigneEnNumero(ligne) : 0;
  const T* article = Article(numero);
  if (!article) return true;
  constexpr TypeOptionsListeSelec kSelection =
      OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecEditableCrayon) | OptionSelec(cSelecSupprPoubelle) |
      OptionSelec(cSelecSupprAvecInfoFantome) | OptionSelec(cSelecSupprSansInfoFantome) |
      OptionSelec(cSelecLectureSeule) | OptionSelec(cSelecAvecBoutonsFleches);
  if (!liste->AOption(cSelecAvecCheck) || (colonne != -1 && (liste->Options() & kSelection) != 0))
    return PasseFiltre(numero);
  if (GroupeSousParents() && EstCumul(numero, *article)) {
    TypeEtatCoche etat = cEtatCoche;
    switch (EtatCourant(liste, numero)) {
      case cEtatMixte:
      case cEtatPseudoMixte: etat = cEtatCoche; break;
      case cEtatCoche:
      case cEtatPseudoCoche: etat = cEtatDecoche; break;
      case cEtatDecoche: etat = EtatCumul(liste, numero, false) == cEtatPseudoMixte ? cEtatMixte : cEtatCoche; break;
    }
    return AppliquerEtatCumul(liste, numero, etat);
  }
  return PasseFiltre(numero);
}

template <class T>
void TContenuSelecAff<T>::AppliquerEtatCoche(TListeSelec* liste, TypeEtatCoche etat,
                                             const std::vector<int32_t>& lignes) {
  for (const int32_t l : lignes) {
    const Cardinal numero = l >= 0 ? FTableAff->LigneEnNumero(l) : 0;
    const T* article = Article(numero);
    if (article && EstUnCumul(liste, l) && EstCumul(numero, *article)) {
      if (!FTableAff->EstDeploye(numero) && !EstCocheFigee(l)) AppliquerEtatCumul(liste, numero, etat);
      continue;
    }
    if (EstSelectionnable(liste, l, -1)) liste->SetEtatCoche(l, etat, 1, false);
  }
}

// ---- Checking all

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::NumerosVisibles(TListeSelec* liste) {
  // Every line shown: the sort order's walk gives them all in line order.
  if (!liste || liste->ToutesLignesMontrees())
    if (TIndexComparaison_* index = FTableAff->Xi()->GetIndexTri()) return index->Numeros();
  std::vector<int32_t> lignes;
  const int32_t nombre = FTableAff->NombreLignes();
  lignes.reserve(size_t(std::max(nombre, 0)));
  for (int32_t l = 0; l < nombre; ++l) lignes.push_back(l);
  if (liste) lignes = liste->FiltrerLignesVisibles(lignes);
  // The search shows them all: the same.
  if (lignes.size() == size_t(std::max(nombre, 0)))
    if (TIndexComparaison_* index = FTableAff->Xi()->GetIndexTri()) return index->Numeros();
  std::vector<Cardinal> numeros;
  numeros.reserve(lignes.size());
  for (const int32_t l : lignes)
    if (const Cardinal n = FTableAff->LigneEnNumero(l)) numeros.push_back(n);
  return numeros;
}

template <class T>
uint8_t TContenuSelecAff<T>::GetEtatCocheGenerale(TListeSelec* liste) {
  int32_t aCocher = 0;
  int32_t cochees = 0;
  for (const Cardinal n : NumerosVisibles(liste)) {
    switch (EtatCourant(liste, n)) {
      case cEtatDecoche:
        if (EstArticleCochable(*Article(n)) && PasseFiltre(n)) ++aCocher;
        break;
      case cEtatCoche:
      case cEtatPseudoCoche: ++cochees; break;
      case cEtatMixte:
      case cEtatPseudoMixte: return 2;
    }
    if (aCocher != 0 && cochees != 0) return 2;
  }
  if (cochees == 0) return 0;
  return aCocher != 0 ? 2 : 1;
}

template <class T>
bool TContenuSelecAff<T>::GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes) {
  uint8_t mode = 2;
  if (etatGeneral == 1 || etatGeneral == 3) mode = 0;
  if (etatGeneral == 2 || etatGeneral == 4) mode = 1;
  std::vector<Cardinal> numeros = NumerosVisibles(liste);
  // The memo of the articles read lives for this call only.
  struct TOubli {
    TContenuSelecAff& Contenu;
    ~TOubli() { Contenu.OublierLues(); }
  } oubli{*this};
  if (!numeros.empty()) {
    const auto [minimum, maximum] = std::minmax_element(numeros.begin(), numeros.end());
    FBaseLues = *minimum;
    FTailleLues = size_t(*maximum - *minimum) + 1;
    FNumerosLus = numeros;
    FLuesEnOrdre.assign(numeros.size(), 0);
  }
  // One walk reads each article's record: its initial state while the mode
  // hangs on them (only whether they are all one matters: two kinds end
  // that part), and what checking asks of it while checking may follow (a
  // group row's children come out of line order: read again then). The
  // articles are looked up a block at a time, their records asked for
  // together; each one's memo is stored once, by position.
  bool etatsUtiles = etatGeneral == 2 || mode == 2;
  bool genresUtiles = mode != 0;
  const bool sansCoches = FNumerosCoches.IsEmpty();
  TypeEtatsCoche initiaux = 0;
  const T* precedent = nullptr;
  TQuestionsArticle questions(*this, liste);
  const std::span<const uint32_t> octets = OctetsLus(questions);
  std::vector<const T*> articles;
  for (size_t p = 0; p < numeros.size() && (etatsUtiles || genresUtiles); ++p) {
    if (p % kBlocArticles == 0) {
      ArticlesEnPlace(std::span(numeros).subspan(p, std::min(kBlocArticles, numeros.size() - p)), articles);
      for (const T* article : articles) Precharger(article, octets);
    }
    const Cardinal n = numeros[p];
    const T* article = articles[p % kBlocArticles];
    if (!article) {
      if (etatsUtiles) {
        initiaux |= EtatCoche(cEtatDecoche);
        etatsUtiles = std::popcount(initiaux) <= 1;
      }
      continue;
    }
    uint16_t lue = 0;
    if (etatsUtiles) {
      const bool cumul = EstCumul(n, *article);
      const TypeEtatCoche etat = cumul ? EtatCumul(liste, n, false) : questions.EtatInitial(*article);
      lue = uint16_t(kLue | (cumul ? kCumul : 0) | etat);
      initiaux |= EtatCoche(etat);
      etatsUtiles = std::popcount(initiaux) <= 1;
      // Without a check-all asked, only unchecked articles lead to one.
      if (etatGeneral != 2 && etat != cEtatDecoche) genresUtiles = false;
    }
    if (genresUtiles && (sansCoches || !FNumerosCoches.Contains(n))) {
      if ((lue & kLue) != 0 ? (lue & kCumul) != 0 : EstCumul(n, *article))
        genresUtiles = false;
      else
        lue |= uint16_t(Genre(n, *article, precedent, questions) << kDecalageGenre);
    }
    if (lue == 0) continue;
    FLuesEnOrdre[p] = lue;
  }
  if (etatGeneral == 2 && initiaux == EtatCoche(cEtatCoche)) mode = 0;
  if (mode == 2 && (initiaux == 0 || initiaux == EtatCoche(cEtatDecoche))) mode = 1;
  const bool resultat = AppliquerCocheGenerale(liste, mode, numeros);
  lignes = FTableAff->NumerosEnLignes(numeros);
  return resultat;
}

template <class T>
bool TContenuSelecAff<T>::AppliquerCocheGenerale(TListeSelec* liste, uint8_t mode, std::vector<Cardinal>& numeros) {
  switch (mode) {
    case 0: {
      FNumerosCoches.Remove(std::span<const Cardinal>(numeros));
      FNumerosDecoches.Remove(std::span<const Cardinal>(numeros));
      std::vector<Cardinal> decoches;
      for (const Cardinal n : numeros)
        if (const T* article = Article(n); article && !EstCumulLu(n, *article) && EtatInitial(liste, n) != cEtatDecoche)
          decoches.push_back(n);
      FNumerosDecoches.Add(std::span<const Cardinal>(decoches));
      numeros = FNumerosCoches.Items();
      return true;
    }
    case 1: {
      std::vector<Cardinal> resultat;
      for (const Cardinal n : FNumerosCoches.Items())
        if (const T* article = Article(n); article && EstArticleCochable(*article)) resultat.push_back(n);
      // The visible articles come in line order; a group row's children
      // may not.
      // What the walk read of each one kept, in lues.
      std::vector<Cardinal> reste;
      std::vector<uint16_t> lues;
      reste.reserve(numeros.size());
      lues.reserve(numeros.size());
      bool enOrdre = true;
      const auto connue = [](uint16_t lue) {
        return ((lue & kLue) != 0 && (lue & kCumul) == 0) || ((lue >> kDecalageGenre) & kGenreLu) != 0;
      };
      // The run of articles known in place from the start, taken whole.
      size_t p = 0;
      for (const size_t lus = std::min(numeros.size(), FNumerosLus.size());
           p < lus && FNumerosLus[p] == numeros[p] && connue(FLuesEnOrdre[p]);)
        ++p;
      reste.assign(numeros.begin(), numeros.begin() + ptrdiff_t(p));
      lues.assign(FLuesEnOrdre.begin(), FLuesEnOrdre.begin() + ptrdiff_t(p));
      for (; p < numeros.size(); ++p) {
        const Cardinal n = numeros[p];
        // An article read in this check-all is known in place.
        if (const uint16_t* lue = LueA(p, n); lue && connue(*lue)) {
          reste.push_back(n);
          lues.push_back(*lue);
          continue;
        }
        const T* article = Article(n);
        if (!article) continue;
        if (!EstCumul(n, *article)) {
          reste.push_back(n);
          lues.push_back(0);
          continue;
        }
        enOrdre = false;
        for (const Cardinal fils : FTableAff->GetListeFils(n, true))
          if (GetXi()->CalculerVisibilite(fils)) reste.push_back(fils);
      }
      if (!FNumerosCoches.IsEmpty()) {
        size_t gardes = 0;
        for (size_t i = 0; i < reste.size(); ++i) {
          if (FNumerosCoches.Contains(reste[i])) continue;
          reste[gardes] = reste[i];
          if (i < lues.size()) lues[gardes] = lues[i];
          ++gardes;
        }
        reste.resize(gardes);
      }
      if (!FNumerosDecoches.IsEmpty()) {
        TMarquesNumeros restants(GetXi()->Decalage());
        for (const Cardinal n : reste) restants.Marquer(n);
        std::vector<Cardinal> gardes;
        for (const Cardinal n : FNumerosDecoches.Items())
          if (!restants.Contient(n)) gardes.push_back(n);
        FNumerosDecoches.AssignAscending(std::move(gardes));
      }
      const std::vector<Cardinal> ordre = enOrdre ? std::move(reste) : TrierSelonLignes(std::move(reste));
      // Read with the initial states in line order; else read now in this order.
      if (!enOrdre ||
          std::any_of(lues.begin(), lues.end(), [](uint16_t l) { return ((l >> kDecalageGenre) & kGenreLu) == 0; }))
        lues = GenresDans(liste, ordre);
      // In line order, each visible article comes once.
      const std::vector<Cardinal> coches = CocherDansLOrdre(liste, ordre, lues, enOrdre);
      std::erase_if(resultat, [this](Cardinal n) { return !FNumerosCoches.Contains(n); });
      resultat.insert(resultat.end(), coches.begin(), coches.end());
      numeros = std::move(resultat);
      return true;
    }
    case 2:
      FNumerosCoches.Remove(std::span<const Cardinal>(numeros));
      FNumerosDecoches.Remove(std::span<const Cardinal>(numeros));
      // The refill may complete the records: they are read afresh.
      OublierLues();
      if (liste) liste->Actualiser(true);
      return false;
    default: return true;
  }
}

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::TrierSelonLignes(std::vector<Cardinal> numeros) const {
  // Each line looked up once; articles without a line last, in their order.
  std::vector<std::pair<Cardinal, Cardinal>> parLigne;
  parLigne.reserve(numeros.size());
  for (const Cardinal n : numeros) parLigne.emplace_back(Cardinal(FTableAff->NumeroEnLigne(n)), n);
  const auto avant = [](const auto& a, const auto& b) { return a.first < b.first; };
  // The visible articles come in line order: nothing to move then.
  if (std::is_sorted(parLigne.begin(), parLigne.end(), avant)) return numeros;
  std::stable_sort(parLigne.begin(), parLigne.end(), avant);
  for (size_t i = 0; i < parLigne.size(); ++i) numeros[i] = parLigne[i].second;
  return numeros;
}

template <class T>
std::vector<uint16_t> TContenuSelecAff<T>::GenresDans(TListeSelec* liste, const std::vector<Cardinal>& ordre) {
  std::vector<uint16_t> genres(ordre.size(), 0);
  std::vector<const T*> articles;
  ArticlesEnPlace(ordre, articles);
  const T* precedent = nullptr;
  TQuestionsArticle questions(*this, liste);
  const std::span<const uint32_t> octets = OctetsLus(questions);
  for (size_t debut = 0; debut < ordre.size(); debut += kBlocArticles) {
    const size_t fin = std::min(ordre.size(), debut + kBlocArticles);
    for (size_t i = debut; i < fin; ++i) Precharger(articles[i], octets);
    for (size_t i = debut; i < fin; ++i)
      if (articles[i]) genres[i] = uint16_t(Genre(ordre[i], *articles[i], precedent, questions) << kDecalageGenre);
  }
  return genres;
}

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::CocherDansLOrdre(TListeSelec* liste, const std::vector<Cardinal>& ordre,
                                                            const std::vector<uint16_t>& lues, bool uniques) {
  // The articles checked before the walk, each with its article in place,
  // compared at each change of kind; those the walk checked since the last
  // change, of the kind that changes, all refused. The sets change once,
  // at the end.
  std::vector<std::pair<Cardinal, const T*>> anciens;
  if (FMethodeComparaison)
    for (const Cardinal c : ((FNumerosCoches + FNumerosCochesInitiaux) - FNumerosDecoches).Items())
      anciens.emplace_back(c, Article(c));
  const bool sansReferences = FTableAff->IndexRef() == nullptr;
  if (sansReferences && uniques && anciens.empty()) return CocherSansAnciens(liste, ordre, lues);
  std::vector<std::pair<Cardinal, const T*>> gardes;
  std::vector<std::pair<Cardinal, bool>> serie;
  TMarquesNumeros decoches(GetXi()->Decalage());
  // Unchecks the article (avecCoche: it has a box; asked without
  // references), with its reference's articles.
  const auto decocher = [&](Cardinal c, bool avecCoche) {
    if (sansReferences) {
      if (avecCoche && PasseFiltre(c)) decoches.Marquer(c);
      return;
    }
    FTableAff->PourChaqueMemeRef(c, [&](Cardinal meme) {
      if (const T* a = Article(meme); a && AvecCocheArticle(*a) && PasseFiltre(meme)) decoches.Marquer(meme);
    });
  };
  std::vector<Cardinal> ajoutes;
  ajoutes.reserve(ordre.size());
  for (size_t i = 0; i < ordre.size(); ++i) {
    const auto genre = uint8_t(lues[i] >> kDecalageGenre);
    if ((genre & kCochable) == 0) continue;
    const Cardinal n = ordre[i];
    if (FMethodeComparaison && (genre & kMemeGenre) == 0) {
      const T* article = Article(n);
      gardes.clear();
      for (const auto& [c, autre] : anciens) {
        if (decoches.Contient(c)) continue;
        if (c == n || !autre || FMethodeComparaison(*article, *autre))
          gardes.emplace_back(c, autre);
        else
          decocher(c, sansReferences && AvecCocheArticle(*autre));
      }
      anciens.swap(gardes);
      for (const auto& [c, avecCoche] : serie)
        if (c != n && !decoches.Contient(c)) decocher(c, avecCoche);
      serie.clear();
    }
    decoches.Demarquer(n);
    serie.emplace_back(n, (genre & kAvecCoche) != 0);
    ajoutes.push_back(n);
  }
  std::vector<Cardinal> retires = decoches.Croissants();
  std::vector<Cardinal> decochesInitiaux;
  for (const Cardinal r : retires)
    if (EtatInitial(liste, r) != cEtatDecoche) decochesInitiaux.push_back(r);
  std::erase_if(ajoutes, [&decoches](Cardinal n) { return decoches.Contient(n); });
  TypeEnsemble<Cardinal> ensembleRetires;
  ensembleRetires.AssignAscending(std::move(retires));
  TypeEnsemble<Cardinal> ensembleDecochesInitiaux;
  ensembleDecochesInitiaux.AssignAscending(std::move(decochesInitiaux));
  FNumerosCoches = FNumerosCoches - ensembleRetires + EnsembleDe(ajoutes);
  FNumerosDecoches = FNumerosDecoches - ensembleRetires + ensembleDecochesInitiaux;
  return ajoutes;
}

template <class T>
std::vector<Cardinal> TContenuSelecAff<T>::CocherSansAnciens(TListeSelec* liste, const std::vector<Cardinal>& ordre,
                                                             const std::vector<uint16_t>& lues) {
  // At each change of kind, the articles checked since the last one that
  // have a box (they passed the filter) are unchecked: those before the
  // last change of kind.
  size_t derniereSerie = 0;
  if (FMethodeComparaison)
    for (size_t i = ordre.size(); i-- > 0;)
      if (const auto genre = uint8_t(lues[i] >> kDecalageGenre);
          (genre & kCochable) != 0 && (genre & kMemeGenre) == 0) {
        derniereSerie = i;
        break;
      }
  std::vector<Cardinal> ajoutes;
  std::vector<Cardinal> decochesInitiaux;
  for (size_t i = 0; i < ordre.size(); ++i) {
    const auto genre = uint8_t(lues[i] >> kDecalageGenre);
    if ((genre & kCochable) == 0) continue;
    if (i >= derniereSerie || (genre & kAvecCoche) == 0) {
      ajoutes.push_back(ordre[i]);
      continue;
    }
    const TypeEtatCoche initial =
        (lues[i] & kLue) != 0 ? static_cast<TypeEtatCoche>(lues[i] & kMasqueEtat) : EtatInitial(liste, ordre[i]);
    if (initial != cEtatDecoche) decochesInitiaux.push_back(ordre[i]);
  }
  // Neither set holds an article of the order: the unchecked ones leave none.
  FNumerosCoches = FNumerosCoches + EnsembleDe(ajoutes);
  FNumerosDecoches = FNumerosDecoches + EnsembleDe(std::move(decochesInitiaux));
  return ajoutes;
}

template <class T>
int32_t TContenuSelecAff<T>::NombreCoches() {
  std::vector<Cardinal> numeros = FTableAff->NumerosEnNumerosVrai((FNumerosCochesInitiaux - FNumerosDecoches).Items());
  for (int32_t i = 0; i < FNumerosCoches.Count(); ++i)
    if (const T* article = Article(FNumerosCoches[i]); article && !EstCumul(FNumerosCoches[i], *article))
      if (const Cardinal r = FTableAff->GetNumeroArticleRef(*article)) numeros.push_back(r);
  return TypeEnsemble<Cardinal>(std::span<const Cardinal>(numeros)).Count();
}

// ---- Edition

template <class T>
bool TContenuSelecAff<T>::Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) {
  const int32_t ligneAvant = ligne;
  FTableAff->SetEnEdition(true);
  Cardinal numero = 0;
  T article{};
  try {
    numero = FEditeur->OnEdit(liste, mode, colonne, ligne, article);
  } catch (...) {
    FTableAff->SetEnEdition(false);
    throw;
  }
  if (numero == 0 || ligne == ligneAvant || ligne >= FTableAff->NombreLignes()) FTableAff->SetEnEdition(false);
  if (numero == 0) {
    FTableAff->MajVisibilitesEtTri();
    // Articles a custom input added while the table was in edition.
    if (liste && FTableAff->NombreLignes() != liste->NombreLignes()) liste->Actualiser(true);
    return false;
  }
  if (!FTableAff->EnEdition()) FTableAff->MajVisibilitesEtTri();
  if (mode == cEditSelecCellule) Completer(liste, numero, article);
  ApresModificationArticle(numero, article);
  FTableAff->NumerosSouhaitesVisibles().Add(numero);
  if (liste && !liste->AOption(cSelecAvecCheck)) {
    FNumerosCoches.Clear();
    if (Article(numero) && EstSelectionnable(liste, ligne, colonne)) FNumerosCoches.Add(numero);
  }
  return true;
}

}  // namespace orvane
