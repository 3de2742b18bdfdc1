// The typed table behind a selection list: it owns a display table
// (TXiTableAffListeSelec<T>) holding the rows and answers the decisions the
// display table asks for: visibility, the comparison over the list's sort
// columns (each criterion in its direction, then the table's own order,
// then article numbers), group (cumul) rows, unfoldability, columns
// completed on demand and which rows may be selected. Its list rows are
// 0-based (row r is the article at position r + 1 of the sort index). A
// row may name a reference article, for lists where several rows stand for
// one object.
//
//   class TTableServeurs : public TTableAff<TServeurAff> {
//     TTableServeurs() : TTableAff(u"Rang"_qs, u"Visible"_qs, {}, {}, {}, {u"Numero"_qs}) {}
//     int32_t ComparerArticles(const TServeurAff& a, const TServeurAff& b, int32_t col) override;
//   };
//   table.AjouterArticle(ligne);
//   table.MajVisibilitesEtTri();          // after a filling
//   Cardinal n = table.LigneEnNumero(0);
//
// Absent rows give false, 0, -1, empty arrays or cleared records. Main
// thread only.
#pragma once

#include "foundation/containers/ensemble.h"
#include "tables/table_affichage_liste.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orvane {

// How a line is drawn as a group row.
struct TypeOptionsAffichageCumul {
  bool FEstSelectionnable = false;
  bool FEstUnCumul = false;
  TypeDessinCumul FGenreCumul = dcLigne;
  bool FEstDeploye = false;
  int32_t FNiveau = 0;
  int32_t FNiveauMax = 0;
  int32_t FCustomIndentNegatif = 0;
  bool FAvecCouleurs = true;
  int32_t FCustomColIndex = -1;
  bool FPropagerCoche = false;
  std::vector<TypeBoutonCumul> FBoutonsCumul;

  void Initialiser() { *this = TypeOptionsAffichageCumul(); }
  void InitCumulLigne(bool estDeploye, bool personnaliser, int32_t niveau, int32_t niveauMax) {
    Initialiser();
    FEstUnCumul = true;
    FGenreCumul = personnaliser ? dcLigneCustom : dcLigne;
    FNiveau = niveau;
    FNiveauMax = niveauMax;
    FEstDeploye = estDeploye;
    FPropagerCoche = true;
  }
};

class TTableAff_;

// The display table of a TTableAff: its decisions go to the owner.
class TXiTableAffListeSelec_ : public TXiTableAffListe_ {
 public:
  using TXiTableAffListe_::TXiTableAffListe_;

  void SetTableAff(TTableAff_* tableAff) {
    FTableAff = tableAff;
    FSansDeploiementParCumul = true;
  }
  // True once the table was emptied.
  bool Vide() const { return FVide; }
  void SetVide(bool valeur) { FVide = valeur; }

  void Vider() override {
    TXiTableAffListe_::Vider();
    FVide = true;
  }
  bool CalculerVisibilite(Cardinal numero) override;
  bool CalculerVisibiliteArticle(Cardinal numero, const void* contenu) override;
  int32_t ComparerPourTri(const void* contenu1, const void* contenu2) override;
  bool EstDeployable(Cardinal numero, const void* contenu) override;
  void SurDeploiementArticle(Cardinal numero, const void* contenu, bool deployer) override;
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool ToutEstDeploye() override;

  // The base rules, past the overrides.
  bool CalculerVisibiliteBase(Cardinal numero) { return TXiTableAffListe_::CalculerVisibilite(numero); }
  bool EstDeployableBase(Cardinal numero, const void* contenu) {
    return TXiTableAffListe_::EstDeployable(numero, contenu);
  }
  bool ToutEstDeployeBase() { return TXiTableAffListe_::ToutEstDeploye(); }
  bool ToutDeployerBase(bool deployer) {
    bool changer = false;
    std::vector<Cardinal> numeros;
    return TXiTableAffListe_::ToutDeployer(deployer, changer, numeros);
  }

 private:
  TTableAff_* FTableAff = nullptr;
  bool FVide = false;
};

// Its typed accessors, default record and sort-field updaters.
template <class T>
class TXiTableAffListeSelec : public TAccesTableAff<T, TXiTableAffListeSelec_> {};

// The untyped part of TTableAff: the decisions the display table relays.
class TTableAff_ : public TObject {
 public:
  virtual bool CalculerVisibilite(Cardinal numero) = 0;
  virtual int32_t RelaisComparerPourTri(const void* contenu1, const void* contenu2) = 0;
  virtual bool RelaisCalculerVisibiliteArticle(const void* contenu) = 0;
  virtual bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) = 0;
  virtual bool RelaisEstDeployable(Cardinal numero, const void* contenu) = 0;
  virtual void RelaisSurDeploiementArticle(Cardinal numero, const void* contenu, bool deployer) = 0;
  virtual bool RelaisToutEstDeploye() { return FXi->ToutEstDeployeBase(); }
  virtual bool ToutDeployer(bool valeur) { return FXi->ToutDeployerBase(valeur); }

  // Folds or unfolds one row (selection outputs dropped); true when it changed.
  bool DeployerNumero(Cardinal numero, bool valeur) {
    bool changer = false;
    std::vector<Cardinal> numeros;
    return FXi->DeployerNumeros({numero}, valeur, changer, numeros);
  }
  bool ToutEstDeploye() { return RelaisToutEstDeploye(); }

  IInterfaceurListe* GetInterfaceur() const { return FXi->Interfaceur(); }
  TIndexComparaison_* GetIndexPere() const { return FXi->GetIndexPere(); }
  int32_t NombreArticles() const { return FXi->NombreArticles(); }
  std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects) {
    return FXi->GetListeFils(pere, filsDirects, false);
  }
  TXiTableAffListeSelec_* Xi() const { return FXi; }

 protected:
  const TInfoChamp* FChampDeploiement = nullptr;
  const TInfoChamp* FChampRef = nullptr;
  const TInfoChamp* FChampParent = nullptr;
  const TInfoChamp* FChampVisible = nullptr;
  TXiTableAffListeSelec_* FXi = nullptr;
};

template <class T>
class TTableAff : public TTableAff_ {
 public:
  // Which rows may be selected.
  using TypeFiltre = std::function<bool(const T& contenu)>;

  TTableAff(const QString& champValeurTri, const QString& champVisibilite, const QString& champParente,
            const QString& champDeployable, const QString& champDeploiement, const QStringList& champsRef,
            TypeFiltre estSelectionnable = {}) {
    FXiAff = Creer<TXiTableAffListeSelec<T>>();
    FXiAff->SetTableAff(this);
    FXi = FXiAff;
    if (!champsRef.isEmpty()) FIndexRef = CreerIndex(champsRef);
    TInfosChamps* champs = FXiAff->InfosChamps();
    const auto lier = [champs](const QString& nom, const TInfosType* type) -> const TInfoChamp* {
      if (nom.isEmpty()) return nullptr;
      const TInfoChamp* champ = champs->GetInfoChamp(nom);
      return champ && (!type || champ->GetTypeInfo() == type) ? champ : nullptr;
    };
    FChampDeploiement = lier(champDeploiement, InfosTypeDe<bool>());
    FChampVisible = lier(champVisibilite, InfosTypeDe<bool>());
    FChampParent = lier(champParente, InfosTypeDe<uint32_t>());
    FChampRef = champsRef.size() == 1 ? lier(champsRef.front(), nullptr) : nullptr;
    FXiAff->Configurer(champParente, champDeployable, champDeploiement, champValeurTri, champVisibilite);
    FIndexTri = FXiAff->ComparaisonCourante();
    if (!champValeurTri.isEmpty()) FIndexTriSansVisibilite = CreerIndex({champValeurTri});
    FProcEstSelectionnable = std::move(estSelectionnable);
    FNumerosSouhaitesVisibles.Clear();
    FEnEdition = false;
    FXiAff->SetVide(false);
  }
  // The display table goes with its indexes.
  ~TTableAff() override { FXiAff->Free(); }
  TTableAff(const TTableAff&) = delete;
  TTableAff& operator=(const TTableAff&) = delete;

  TXiTableAffListeSelec<T>* XiAff() const { return FXiAff; }
  // The visible rows by sort value; every row by sort value; every row by
  // the reference fields (null without such fields).
  TIndexComparaison<T>* IndexTri() const { return FIndexTri; }
  TIndexComparaison<T>* IndexTriSansVisibilite() const { return FIndexTriSansVisibilite; }
  TIndexComparaison<T>* IndexRef() const { return FIndexRef; }

  // --- Rows by number ---
  Cardinal AjouterArticle(const T& contenu) { return FXiAff->AjouterArticle(contenu); }
  bool EcrireArticle(Cardinal numero, const T& contenu) { return FXiAff->EcrireArticle(numero, contenu); }
  bool TryLireArticle(Cardinal numero, T& contenu) const { return FXiAff->TryLireArticle(numero, contenu); }
  T LireArticle(Cardinal numero) const { return FXiAff->LireArticle(numero); }
  bool SupprimerArticles(const std::vector<Cardinal>& numeros) { return FXiAff->SupprimerArticles(numeros); }
  void Vider() { FXiAff->Vider(); }

  // --- Rows of the list (0-based) ---
  // 0 out of range.
  Cardinal LigneEnNumero(int32_t ligne) const { return FXiAff->LigneEnNumero(ligne + 1); }
  // -1 when hidden or absent.
  int32_t NumeroEnLigne(Cardinal numero) const { return FXiAff->NumeroEnLigne(numero) - 1; }
  // The articles of the rows; a row out of range names none.
  TypeEnsemble<Cardinal> LignesEnNumeros(const std::vector<int32_t>& lignes) const {
    std::vector<Cardinal> numeros;
    numeros.reserve(lignes.size());
    for (const int32_t l : lignes)
      if (const Cardinal n = LigneEnNumero(l)) numeros.push_back(n);
    return TypeEnsemble<Cardinal>(std::span<const Cardinal>(numeros));
  }
  // The rows of the shown articles, in the given order (duplicates kept).
  std::vector<int32_t> NumerosEnLignes(const std::vector<Cardinal>& numeros) const {
    std::vector<int32_t> lignes;
    for (const Cardinal n : numeros)
      if (const int32_t l = NumeroEnLigne(n); l >= 0) lignes.push_back(l);
    return lignes;
  }
  int32_t NombreLignes() const { return FXiAff->NombreLignes(); }
  // The reference article of the row; 0 when absent.
  Cardinal NumeroEnNumeroVrai(Cardinal numero) {
    const T* contenu = FXiAff->ArticleEnPlace(numero);
    return contenu ? GetNumeroArticleRef(*contenu) : 0;
  }
  // The reference articles of the rows, ascending, without 0.
  std::vector<Cardinal> NumerosEnNumerosVrai(const std::vector<Cardinal>& numeros) {
    std::vector<Cardinal> vrais;
    for (const Cardinal n : numeros)
      if (const Cardinal v = NumeroEnNumeroVrai(n)) vrais.push_back(v);
    return TypeEnsemble<Cardinal>(std::span<const Cardinal>(vrais)).Items();
  }
  Cardinal LigneEnNumeroVrai(int32_t ligne) { return NumeroEnNumeroVrai(LigneEnNumero(ligne)); }
  TypeEnsemble<Cardinal> LignesEnNumerosVrais(const std::vector<int32_t>& lignes) {
    const std::vector<Cardinal> vrais = NumerosEnNumerosVrai(LignesEnNumeros(lignes).Items());
    return TypeEnsemble<Cardinal>(std::span<const Cardinal>(vrais));
  }
  // Every row equal to one of these on the reference fields, ascending.
  std::vector<Cardinal> NumerosDeMemeRef(const std::vector<Cardinal>& numeros) {
    std::vector<Cardinal> memes;
    for (const Cardinal n : numeros) {
      const T* contenu = FXiAff->ArticleEnPlace(n);
      if (!contenu) continue;
      if (!FIndexRef) {
        memes.push_back(n);
        continue;
      }
      const std::vector<Cardinal> egaux = FIndexRef->NumerosCorrespondants(*contenu, 0);
      memes.insert(memes.end(), egaux.begin(), egaux.end());
    }
    return TypeEnsemble<Cardinal>(std::span<const Cardinal>(memes)).Items();
  }
  // Calls f for the row and every row equal to it on the reference fields,
  // in no set order; nothing when the row is absent.
  template <class F>
  void PourChaqueMemeRef(Cardinal numero, F&& f) {
    const T* contenu = FXiAff->ArticleEnPlace(numero);
    if (!contenu) return;
    if (FIndexRef)
      FIndexRef->PourChaqueCorrespondant(*contenu, 0, f);
    else
      f(numero);
  }
  // The row's contents with those columns completed; false (a cleared
  // record) out of range.
  bool TryGetContenuDeLigne(int32_t ligne, const std::vector<int32_t>& colonnes, T& contenu) {
    const Cardinal numero = LigneEnNumero(ligne);
    contenu = T{};
    if (numero == 0 || !FXiAff->TryLireArticle(numero, contenu)) return false;
    if (!colonnes.empty()) contenu = DoCompleter(numero, colonnes);
    return true;
  }
  T GetContenuDeLigne(int32_t ligne, const std::vector<int32_t>& colonnes) {
    T contenu{};
    TryGetContenuDeLigne(ligne, colonnes, contenu);
    return contenu;
  }

  // --- Order and visibility ---
  // The sort columns in criterion order (-1 dropped), each completed on
  // every row, then the rows sorted.
  void SetColonnesTri(const std::vector<int32_t>& colonnes) {
    FColonnesTri.clear();
    for (const int32_t c : colonnes) {
      if (c == -1) continue;
      CompleterColonne(c);
      FColonnesTri.push_back(c);
    }
    MajTri();
  }
  const std::vector<int32_t>& GetColonnesTri() const { return FColonnesTri; }
  void MajTri() {
    if (FEnEdition) return;
    if (IChampTri* tri = FXiAff->GetMajTri()) tri->TrierEtNumeroter();
  }
  void MajVisibilite() {
    if (FEnEdition) return;
    if (IMajChampBool* calcul = FXiAff->GetCalculVisibilite()) calcul->Recalculer();
  }
  // After a filling: visibility, then order.
  void MajVisibilitesEtTri() {
    MajVisibilite();
    MajTri();
  }
  // While true, order and visibility are not recomputed.
  void SetEnEdition(bool valeur) { FEnEdition = valeur; }
  bool EnEdition() const { return FEnEdition; }
  // The rows the content wants shown.
  TypeEnsemble<Cardinal>& NumerosSouhaitesVisibles() { return FNumerosSouhaitesVisibles; }
  // The row's unfolded field; false when absent.
  bool EstDeploye(Cardinal numero) const {
    const void* contenu = FXiAff->Contenu(numero);
    return contenu && FChampDeploiement && FChampDeploiement->GetBoolean(contenu);
  }
  // The rows the filter rejects.
  TypeEnsemble<Cardinal> ArticlesNonSelectionnables() const {
    std::vector<Cardinal> refuses;
    if (FProcEstSelectionnable)
      for (const Cardinal n : FXiAff->NumerosArticles())
        if (!FProcEstSelectionnable(*FXiAff->ArticleEnPlace(n))) refuses.push_back(n);
    return TypeEnsemble<Cardinal>(std::span<const Cardinal>(refuses));
  }
  // The row with the columns completed (written back when one changed, so
  // that the list sees the change); a cleared record without a column or
  // without the row.
  T DoCompleter(Cardinal numero, const std::vector<int32_t>& colonnes) {
    T contenu{};
    if (colonnes.empty() || !FXiAff->TryLireArticle(numero, contenu)) return T{};
    bool complete = false;
    for (const int32_t c : colonnes) complete = Completer(contenu, c) || complete;
    if (complete) FXiAff->EcrireArticle(numero, contenu);
    return contenu;
  }
  // The two sort columns completed in the record (-1: none); true when one changed.
  bool CompleterPourTri(int32_t colTri1, int32_t colTri2, T& contenu) {
    bool complete = false;
    if (colTri1 != -1) complete = Completer(contenu, colTri1);
    if (colTri2 != -1) complete = Completer(contenu, colTri2) || complete;
    return complete;
  }
  // Fills a column computed on demand on every row, before a sort on it.
  void CompleterColonne(int32_t colonne) {
    for (const Cardinal n : FXiAff->NumerosArticles()) DoCompleter(n, {colonne});
  }

  // --- What a descendant answers, in slot order ---
  virtual void RemplirContenuRef(T& contenu, Cardinal numeroArticleRef) {
    if (FChampRef) FChampRef->SetCardinal(&contenu, numeroArticleRef);
  }
  virtual Cardinal GetNumeroArticleRef(const T& contenu) { return FChampRef ? FChampRef->GetCardinal(&contenu) : 0; }
  virtual bool CalculerVisibiliteArticle(const T& /*contenu*/) { return true; }
  // Each sort column in its direction, then the table's own order (-1),
  // then (the display table) article numbers.
  virtual int32_t ComparerPourTri(const T& contenu1, const T& contenu2) {
    int32_t r = 0;
    for (size_t i = 0; i < FColonnesTri.size() && r == 0; ++i)
      r = FXiAff->SensTri(static_cast<int32_t>(i) + 1) * ComparerArticles(contenu1, contenu2, FColonnesTri[i]);
    return r != 0 ? r : ComparerArticles(contenu1, contenu2, -1);
  }
  virtual int32_t ComparerArticles(const T& /*contenu1*/, const T& /*contenu2*/, int32_t /*colonne*/) { return 0; }
  virtual QString GetTexteChampStd(Cardinal /*numero*/, const T& /*contenu*/, int32_t /*colonne*/) { return {}; }
  // True when the column was computed into the row.
  virtual bool Completer(T& /*contenu*/, int32_t /*colonne*/) { return false; }
  // An unfoldable row is a group line of level 1 out of 2.
  virtual void FormatCumulStd(Cardinal numero, const T& contenu, TypeOptionsAffichageCumul& options) {
    if (EstDeployable(numero, contenu))
      options.InitCumulLigne(FChampDeploiement && FChampDeploiement->GetBoolean(&contenu), false, 1, 2);
  }
  virtual bool EstDeployable(Cardinal numero, const T& contenu) { return FXiAff->EstDeployableBase(numero, &contenu); }
  virtual void SurDeploiementArticle(Cardinal /*numero*/, const T& /*contenu*/, bool /*deployer*/) {}

  // --- The relays of the display table ---
  bool CalculerVisibilite(Cardinal numero) override {
    return FXiAff->GetCalculVisibilite() ? FXiAff->CalculerVisibiliteBase(numero) : true;
  }
  int32_t RelaisComparerPourTri(const void* contenu1, const void* contenu2) override {
    return ComparerPourTri(*static_cast<const T*>(contenu1), *static_cast<const T*>(contenu2));
  }
  bool RelaisCalculerVisibiliteArticle(const void* contenu) override {
    return CalculerVisibiliteArticle(*static_cast<const T*>(contenu));
  }
  bool RelaisEstDeployable(Cardinal numero, const void* contenu) override {
    return EstDeployable(numero, *static_cast<const T*>(contenu));
  }
  void RelaisSurDeploiementArticle(Cardinal numero, const void* contenu, bool deployer) override {
    SurDeploiementArticle(numero, *static_cast<const T*>(contenu), deployer);
  }
  // A group row's level, buttons and selectability from FormatCumulStd; a
  // group of maximum level 1 reads as level 1 of 2.
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override {
    infos = TypeInfoCumul();
    // Read in place: asked for every line a selection spans.
    const T* article = FXiAff->ArticleEnPlace(numero);
    if (!article) return false;
    const T& contenu = *article;
    TypeOptionsAffichageCumul options;
    FormatCumulStd(numero, contenu, options);
    if (!options.FEstUnCumul) return false;
    const bool enfants = !FXiAff->GetListeFils(numero, true, false).empty();
    if (options.FNiveauMax == 1)
      infos = TypeInfoCumul::CreateLigneSeule(options.FEstDeploye && enfants, infos.DessinCumul);
    else
      infos = TypeInfoCumul::CreateLevel(options.FEstDeploye && enfants, options.FNiveau, options.FNiveauMax,
                                         infos.DessinCumul);
    if (options.FGenreCumul == dcLigne) infos.Texte = GetTexteChampStd(numero, contenu, 0);
    infos.DessinCumul = options.FGenreCumul;
    infos.AvecCouleurs = options.FAvecCouleurs;
    infos.CustomColIndex = options.FCustomColIndex;
    infos.CustomIndentNegatif = options.FCustomIndentNegatif;
    infos.BoutonsCumul = options.FBoutonsCumul;
    infos.OptionsCumul = 0;
    if (EstDeployable(numero, contenu) && enfants) infos.OptionsCumul |= ocDeployable;
    if ((FProcEstSelectionnable && FProcEstSelectionnable(contenu)) || options.FEstSelectionnable)
      infos.OptionsCumul |= ocSelectionnable;
    return true;
  }

 private:
  TIndexComparaison<T>* CreerIndex(const QStringList& champs) {
    return static_cast<TIndexComparaison<T>*>(
        TIndexComparaison_::CreateSurChamps(FXiAff, champs, false, {}, &TIndexComparaison<T>::Fabriquer));
  }

  TXiTableAffListeSelec<T>* FXiAff = nullptr;
  TIndexComparaison<T>* FIndexTri = nullptr;
  TIndexComparaison<T>* FIndexTriSansVisibilite = nullptr;
  TIndexComparaison<T>* FIndexRef = nullptr;
  TypeFiltre FProcEstSelectionnable;
  std::vector<int32_t> FColonnesTri;
  TypeEnsemble<Cardinal> FNumerosSouhaitesVisibles;
  bool FEnEdition = false;
};

}  // namespace orvane
