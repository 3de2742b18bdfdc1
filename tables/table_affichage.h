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

#include "tables/table_affichage_liste.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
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
  bool Vide() const { return FVide; }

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
            TypeFiltre estSelectionnable = {})
      : FProcEstSelectionnable(std::move(estSelectionnable)) {
    FXiAff = Creer<TXiTableAffListeSelec<T>>();
    FXiAff->SetTableAff(this);
    FXi = FXiAff;
    if (!champsRef.isEmpty()) FIndexRef = TIndexComparaison_::CreateSurChamps(FXiAff, champsRef, false);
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
  }
  ~TTableAff() override { FXiAff->Free(); }
  TTableAff(const TTableAff&) = delete;
  TTableAff& operator=(const TTableAff&) = delete;

  TXiTableAffListeSelec<T>* XiAff() const { return FXiAff; }

  // --- Rows by number ---
  Cardinal AjouterArticle(const T& contenu) { return FXiAff->AjouterArticle(contenu); }
  bool EcrireArticle(Cardinal numero, const T& contenu) { return FXiAff->EcrireArticle(numero, contenu); }
  bool TryLireArticle(Cardinal numero, T& contenu) const { return FXiAff->TryLireArticle(numero, contenu); }
  T LireArticle(Cardinal numero) const { return FXiAff->LireArticle(numero); }
  bool SupprimerArticles(const std::vector<Cardinal>& numeros) { return FXiAff->SupprimerArticles(numeros); }
  void Vider() { FXiAff->Vider(); }

  // --- Rows of the list (0-based) ---
  Cardinal LigneEnNumero(int32_t ligne) const { return FXiAff->LigneEnNumero(ligne + 1); }
  // -1 when hidden or absent.
  int32_t NumeroEnLigne(Cardinal numero) const { return FXiAff->NumeroEnLigne(numero) - 1; }
  std::set<Cardinal> LignesEnNumeros(const std::vector<int32_t>& lignes) const {
    std::set<Cardinal> numeros;
    for (const int32_t l : lignes) numeros.insert(LigneEnNumero(l));
    return numeros;
  }
  std::vector<int32_t> NumerosEnLignes(const std::vector<Cardinal>& numeros) const {
    std::vector<int32_t> lignes;
    for (const Cardinal n : numeros)
      if (const int32_t l = NumeroEnLigne(n); l >= 0) lignes.push_back(l);
    return lignes;
  }
  int32_t NombreLignes() const { return FXiAff->NombreLignes(); }
  // The reference article of the row; 0 when absent.
  Cardinal NumeroEnNumeroVrai(Cardinal numero) const {
    T contenu{};
    return FXiAff->TryLireArticle(numero, contenu) ? const_cast<TTableAff*>(this)->GetNumeroArticleRef(contenu) : 0;
  }

  // --- Order and visibility ---
  // The sort columns in criterion order (-1 dropped), completed, then sorted.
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
  bool EstDeploye(Cardinal numero) const {
    const void* contenu = FXiAff->Contenu(numero);
    return contenu && FChampDeploiement && FChampDeploiement->GetBoolean(contenu);
  }
  // The rows the filter rejects.
  std::set<Cardinal> ArticlesNonSelectionnables() const {
    std::set<Cardinal> refuses;
    if (!FProcEstSelectionnable) return refuses;
    for (const Cardinal n : FXiAff->NumerosArticles())
      if (!FProcEstSelectionnable(*static_cast<const T*>(FXiAff->Contenu(n)))) refuses.insert(n);
    return refuses;
  }
  // The row with the columns completed (written back when one changed).
  T DoCompleter(Cardinal numero, const std::vector<int32_t>& colonnes) {
    T contenu{};
    if (colonnes.empty() || !FXiAff->TryLireArticle(numero, contenu)) return colonnes.empty() ? T{} : contenu;
    bool complete = false;
    for (const int32_t c : colonnes) complete = Completer(contenu, c) || complete;
    if (complete) FXiAff->EcrireArticle(numero, contenu);
    return contenu;
  }
  void CompleterColonne(int32_t colonne) {
    for (const Cardinal n : FXiAff->NumerosArticles()) DoCompleter(n, {colonne});
  }

  // --- What a descendant answers, in slot order ---
  virtual void RemplirContenuRef(T& contenu, Cardinal numeroArticleRef) {
    if (FChampRef) FChampRef->SetCardinal(&contenu, numeroArticleRef);
  }
  virtual Cardinal GetNumeroArticleRef(const T& contenu) { return FChampRef ? FChampRef->GetCardinal(&contenu) : 0; }
  virtual bool CalculerVisibiliteArticle(const T& /*contenu*/) { return true; }
  // Each sort column in its direction, then the table's own order (-1).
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
      infos.Initialiser(options.FEstDeploye && enfants, 1, 2, infos.DessinCumul);
    else
      infos.Initialiser(options.FEstDeploye && enfants, options.FNiveau, options.FNiveauMax, infos.DessinCumul);
    if (options.FGenreCumul == dcLigne) infos.Texte = GetTexteChampStd(numero, contenu, 0);
    infos.DessinCumul = options.FGenreCumul;
    infos.AvecCouleurs = options.FAvecCouleurs;
    infos.CustomColIndex = options.FCustomColIndex;
    infos.CustomIndentNegatif = options.FCustomIndentNegatif;
    infos.OptionsCumul = 0;
    if (EstDeployable(numero, contenu) && enfants) infos.OptionsCumul |= ocDeployable;
    if ((FProcEstSelectionnable && FProcEstSelectionnable(contenu)) || options.FEstSelectionnable)
      infos.OptionsCumul |= ocSelectionnable;
    return true;
  }

 private:
  TXiTableAffListeSelec<T>* FXiAff = nullptr;
  TIndexComparaison_* FIndexRef = nullptr;
  TypeFiltre FProcEstSelectionnable;
  std::vector<int32_t> FColonnesTri;
  bool FEnEdition = false;
};

}  // namespace orvane
