// The content of a selection list over a typed display table: each
// visible article of the table is one line, in the table's sort order, with
// its group rows; texts come from the table's standard field texts. A
// concrete content overrides the typed operations: the column captions,
// the in-place input of a cell, the storing of an edited article, the new
// article, the deletion request and the deletion.
//
//   class TContenuServeurs : public TContenuSelecAff<TServeurAff> {
//     bool SaisirArticle(...) override;                // types the cell in place
//     void ModifierArticle(const TServeurAff& a, Cardinal n, int32_t ligne) override;  // stores it
//   };
//   TContenuServeurs contenu(new TTableServeurs);      // owns the table
//   liste->SetContenu(&contenu, ...);
//
// Main thread only.
#pragma once

#include "tables/table_affichage.h"
#include "ui/selection/liste_selec.h"

#include <memory>

namespace orvane {

template <class T>
class TContenuSelecAff : public TContenuSelec {
 public:
  // Owns the table.
  explicit TContenuSelecAff(TTableAff<T>* tableAff) : FTableAff(tableAff) {}

  TTableAff<T>* TableAff() const { return FTableAff.get(); }
  void SetColonnesTri(const std::vector<int32_t>& colonnes) { FTableAff->SetColonnesTri(colonnes); }
  // The table's standard text of the field.
  QString GetTexteChampStd(Cardinal numero, const T& article, int32_t colonne) {
    return FTableAff->GetTexteChampStd(numero, article, colonne);
  }

  // --- The typed operations of a descendant, in slot order ---
  virtual void InitialiserNouvelArticle(T& /*article*/) {}
  // Adds the record to the table.
  virtual void AjouterArticle(const T& article, Cardinal& numero) { numero = FTableAff->AjouterArticle(article); }
  // Stores an edited record (may raise: the list shows it).
  virtual void ModifierArticle(const T& article, Cardinal numero, int32_t /*ligne*/) {
    FTableAff->EcrireArticle(numero, article);
  }
  virtual void AppliquerEditionCellule(Cardinal /*numero*/, const T& /*article*/, int32_t /*colonne*/) {}
  // The input of a cell into the record; false when abandoned. Here the
  // cell's standard text typed in place, given to StockerTexte.
  virtual bool SaisirArticle(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne,
                             T& article) {
    const Cardinal numero = mode == cEditSelecNouveau ? 0 : FTableAff->LigneEnNumero(ligne);
    QString texte = FTableAff->GetTexteChampStd(numero, article, colonne);
    TypeToucheDeValidation touche = tvAucune;
    const int32_t grille = liste->ColonneSaisie(colonne);
    if (grille < 0) return false;
    if (!SaisirTexteDansListe(liste->ZoneSaisie(), grille, liste->RowSaisie(mode == cEditSelecNouveau ? -1 : ligne),
                              255, true, false, nullptr, touche, texte))
      return false;
    return StockerTexte(article, colonne, texte);
  }
  // Puts a typed text into the record's field of the column; false refuses it.
  virtual bool StockerTexte(T& /*article*/, int32_t /*colonne*/, const QString& /*texte*/) { return false; }
  virtual void ApresModificationArticle(Cardinal /*numero*/, const T& /*article*/) {}
  // The deletion request of the articles; message names the deletion.
  virtual bool PeutSupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& /*numeros*/, QString& message) {
    return TContenuSelec::PeutSupprimer(liste, {}, message);
  }
  // Deletes the articles; true lets the list remove them from the table.
  virtual bool SupprimerArticles(TListeSelec* /*liste*/, const std::vector<Cardinal>& /*numeros*/) { return false; }

  // --- TContenuSelec ---
  IInterfaceurListe* GetInterfaceur() override { return FTableAff->GetInterfaceur(); }
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // The table's shown rows.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    nbLignes = FTableAff->NombreLignes();
    return false;
  }
  bool EstUnCumul(TListeSelec*, int32_t ligne) override {
    TypeInfoCumul infos;
    return ligne >= 0 && GetInterfaceur()->GetInfosCumul(FTableAff->LigneEnNumero(ligne), infos);
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    if (colonne < 0 || ligne < 0) return {};
    const Cardinal numero = FTableAff->LigneEnNumero(ligne);
    if (numero == 0) return {};
    const T article = FTableAff->DoCompleter(numero, {colonne});
    return FTableAff->GetTexteChampStd(numero, article, colonne);
  }
  bool Editer(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) override {
    if (mode == cEditSelecNouveau) return SaisirArticle(liste, mode, colonne, ligne, FNouveau);
    const Cardinal numero = FTableAff->LigneEnNumero(ligne);
    T article{};
    if (numero == 0 || !FTableAff->TryLireArticle(numero, article)) return false;
    if (!SaisirArticle(liste, mode, colonne, ligne, article)) return false;
    ModifierArticle(article, numero, ligne);
    AppliquerEditionCellule(numero, article, colonne);
    ApresModificationArticle(numero, article);
    FTableAff->MajVisibilitesEtTri();
    return true;
  }
  void Creer(TListeSelec*, TypeEtatValidation etat) override {
    if (etat == cValidationDebut) {
      FNouveau = T{};
      InitialiserNouvelArticle(FNouveau);
      return;
    }
    if (etat != cValidationOk) return;
    Cardinal numero = 0;
    AjouterArticle(FNouveau, numero);
    if (numero == 0) return;
    ApresModificationArticle(numero, FNouveau);
    FTableAff->MajVisibilitesEtTri();
  }
  bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message) override {
    return PeutSupprimerArticles(liste, Numeros(lignes), message);
  }
  bool Supprimer(TListeSelec* liste, const std::vector<int32_t>& lignes) override {
    const std::vector<Cardinal> numeros = Numeros(lignes);
    if (!SupprimerArticles(liste, numeros)) return false;
    FTableAff->SupprimerArticles(numeros);
    FTableAff->MajVisibilitesEtTri();
    return true;
  }

 private:
  std::vector<Cardinal> Numeros(const std::vector<int32_t>& lignes) const {
    std::vector<Cardinal> numeros;
    for (const int32_t l : lignes)
      if (const Cardinal n = FTableAff->LigneEnNumero(l)) numeros.push_back(n);
    return numeros;
  }

  std::unique_ptr<TTableAff<T>> FTableAff;
  T FNouveau{};
};

}  // namespace orvane
