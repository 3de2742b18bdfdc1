// The edition of the articles of a selection list over a typed display
// table: one cell, a whole line, a new article through the creation line,
// or several new articles at once through a custom input. While an edition
// is under way the edited line shows the record being typed.
//
//   TEditeurSelecXi<TServeurAff> editeur(this, {});   // this: IEditableSelecXi
//   const Cardinal n = editeur.OnEdit(liste, cEditSelecCellule, colonne, ligne, article);
//   if (n != 0) ...                                     // article n stored
//
// Main thread only.
#pragma once

#include "tables/table_affichage.h"
#include "ui/selection/liste_selec.h"

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

namespace orvane {

// The rows' side of an editor: reading, storing and typing its articles.
template <class T>
class IEditableSelecXi {
 public:
  virtual ~IEditableSelecXi() = default;
  virtual TXiTableAffListeSelec<T>* GetXi() = 0;
  // False when the line has no article.
  virtual bool GetNumeroDeLigne(int32_t ligne, Cardinal& numero) = 0;
  virtual void InitialiserNouvelArticle(T& contenu) = 0;
  virtual void AjouterArticle(const T& contenu, Cardinal& numero) = 0;
  virtual void ModifierArticle(const T& contenu, Cardinal numero, int32_t ligne) = 0;
  virtual void AppliquerEditionCellule(Cardinal numero, const T& contenu, int32_t colonne) = 0;
  virtual QString GetTexteChampStd(Cardinal numero, const T& contenu, int32_t colonne) = 0;
  virtual void DessinerCelluleArticle(TListeSelec* liste, Cardinal numero, const T& contenu, int32_t colonne,
                                      int32_t ligne, const TypeOptionsAffichageCellule& options, TCanvas& canvas,
                                      const QRect& rectangle) = 0;
  // True when the user validated.
  virtual bool SaisirArticle(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne,
                             T& contenu) = 0;
};

// Lets the user enter any number of new records beside the clicked cell.
template <class T>
using TMethodeSaisieCustom = std::function<void(std::vector<T>& contenus, TListeSelec* liste, const QRect& rectangle)>;

template <class T>
class TEditeurSelecXi {
 public:
  // The number of the article while a new one is entered.
  static constexpr Cardinal kNumeroNouvelArticle = 0xFFFFFFFFu;

  TEditeurSelecXi(IEditableSelecXi<T>* editable, TMethodeSaisieCustom<T> saisieCustom)
      : FEditable(editable), FSaisieCustom(std::move(saisieCustom)) {}

  Cardinal NumeroArticleEnEdition() const { return FNumeroArticleEnEdition; }
  const T& ContenuEdition() const { return FContenuEdition; }

  // The number of the stored article; 0 when nothing was stored.
  Cardinal OnEdit(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne, T& contenu) {
    switch (mode) {
      case cEditSelecCellule: {
        Cardinal numero = 0;
        if (!FEditable->GetNumeroDeLigne(ligne, numero) || !FEditable->GetXi()->TryLireArticle(numero, contenu))
          return 0;
        if (!FEditable->SaisirArticle(liste, mode, colonne, ligne, contenu)) return 0;
        FEditable->AppliquerEditionCellule(numero, contenu, colonne);
        return numero;
      }
      case cEditSelecNouveau:
        if (FSaisieCustom) {
          SaisirCustom(liste, colonne, ligne);
          return 0;
        }
        [[fallthrough]];
      case cEditSelecLigne:
        if (!FEditable->SaisirArticle(liste, mode, colonne, ligne, FContenuEdition)) return 0;
        contenu = FContenuEdition;
        return FNumeroArticleEnEdition;
      default: return 0;
    }
  }

  Cardinal OnNouveau(TListeSelec* /*liste*/, TypeEtatValidation etat) {
    switch (etat) {
      case cValidationDebut:
        FNumeroArticleEnEdition = kNumeroNouvelArticle;
        FContenuEdition = T{};
        FEditable->GetXi()->ContenuParDefaut(&FContenuEdition);
        FEditable->InitialiserNouvelArticle(FContenuEdition);
        return 0;
      case cValidationOk: {
        const FinEdition fin{this};
        Cardinal numero = 0;
        FEditable->AjouterArticle(FContenuEdition, numero);
        return numero;
      }
      default: FNumeroArticleEnEdition = 0; return 0;
    }
  }

  Cardinal OnMultiEdit(TListeSelec* /*liste*/, TypeEtatValidation etat, int32_t ligne) {
    switch (etat) {
      case cValidationDebut: {
        Cardinal numero = 0;
        if (!FEditable->GetNumeroDeLigne(ligne, numero)) {
          FNumeroArticleEnEdition = 0;
          return 0;
        }
        FNumeroArticleEnEdition = numero;
        return FEditable->GetXi()->TryLireArticle(numero, FContenuEdition) ? numero : 0;
      }
      case cValidationOk: {
        const FinEdition fin{this};
        FEditable->ModifierArticle(FContenuEdition, FNumeroArticleEnEdition, ligne);
        return FNumeroArticleEnEdition;
      }
      default: FNumeroArticleEnEdition = 0; return 0;
    }
  }

  // The typed values of the edited line or of the creation line; false
  // lets the content give the stored text.
  bool GetTexteStd(TListeSelec* liste, int32_t colonne, int32_t ligne, QString& texte) {
    texte.clear();
    if (liste && liste->EstLigneCreation(ligne)) {
      if (FNumeroArticleEnEdition == kNumeroNouvelArticle)
        texte = FEditable->GetTexteChampStd(0, FContenuEdition, colonne);
      return true;
    }
    const Cardinal numero = ArticleEnEdition(ligne);
    if (numero == 0) return false;
    texte = FEditable->GetTexteChampStd(numero, FContenuEdition, colonne);
    return true;
  }

  bool EstEditable(TListeSelec* liste, int32_t /*colonne*/, int32_t ligne) {
    if (liste && liste->EstLigneCreation(ligne)) return liste->AOption(cSelecAvecLigneNouveau);
    Cardinal numero = 0;
    return FEditable->GetNumeroDeLigne(ligne, numero);
  }

  // False lets the content draw the stored record.
  bool DessinerCellule(TListeSelec* liste, int32_t colonne, int32_t ligne, const TypeOptionsAffichageCellule& options,
                       TCanvas& canvas, const QRect& rectangle) {
    if (liste && liste->EstLigneCreation(ligne)) {
      if (FNumeroArticleEnEdition == kNumeroNouvelArticle)
        FEditable->DessinerCelluleArticle(liste, 0, FContenuEdition, colonne, ligne, options, canvas, rectangle);
      return true;
    }
    const Cardinal numero = ArticleEnEdition(ligne);
    if (numero == 0) return false;
    FEditable->DessinerCelluleArticle(liste, numero, FContenuEdition, colonne, ligne, options, canvas, rectangle);
    return true;
  }

 private:
  // Ends the edition on leaving, also on an exception.
  struct FinEdition {
    TEditeurSelecXi* Editeur;
    ~FinEdition() { Editeur->FNumeroArticleEnEdition = 0; }
  };

  // The line's article when it is the one being edited; else 0.
  Cardinal ArticleEnEdition(int32_t ligne) {
    if (FNumeroArticleEnEdition == 0 || FNumeroArticleEnEdition == kNumeroNouvelArticle) return 0;
    Cardinal numero = 0;
    return FEditable->GetNumeroDeLigne(ligne, numero) && numero == FNumeroArticleEnEdition ? numero : 0;
  }

  void SaisirCustom(TListeSelec* liste, int32_t colonne, int32_t ligne) {
    std::vector<T> contenus;
    QRect rectangle;
    if (liste)
      rectangle = liste->RectangleEdition(liste->ColonneEnColonneListe(colonne), liste->LigneEnLigneListe(ligne));
    FSaisieCustom(contenus, liste, rectangle);
    for (const T& contenu : contenus) {
      Cardinal numero = 0;
      FEditable->AjouterArticle(contenu, numero);
    }
    if (liste) liste->Actualiser(true);
  }

  T FContenuEdition{};
  Cardinal FNumeroArticleEnEdition = 0;
  IEditableSelecXi<T>* FEditable = nullptr;
  TMethodeSaisieCustom<T> FSaisieCustom;
};

}  // namespace orvane
