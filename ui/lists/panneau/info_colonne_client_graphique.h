// The columns of the console's screens: a column description that attaches
// itself to a list panel. Each Create* builds a column of the class asked
// for (its C++ constructor takes the trailing arguments), binds it to the
// panel's grid, runs the matching initialiser of the base, adds the column
// to the grid (CreateUtil excepted: the grid's column factory adds what it
// makes) and lets it pick the objects it needs from the screen's map of
// shared objects.
//
//   class TColonneNom : public TOvInfoColonneClientGraphique {
//     bool GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infos) override;
//   };
//   TDictionnaireObjetParClasse objets(true);
//   objets.EnregistrerObjet(ClasseDe<TModele>(), modele, false);
//   TOvInfoColonneClientGraphique::CreateNom<TColonneNom>(liste, &objets, u"Nom"_qs, 120, u"Le nom"_qs);
//
// A map entry for the class TOvSkinListe binds the column to that panel's
// grid. Main thread only.
#pragma once

#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/utilitaire_affichage_colonne.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>

class QImage;

namespace orvane {

class TOvSkinListe;

class TOvInfoColonneClientGraphique : public TAbstractInfoColonne {
 public:
  // CreateLargeur (nom, largeur, hintTitre).
  template <class C = TOvInfoColonneClientGraphique, class... Args>
  static C* CreateNom(TOvSkinListe* liste, TDictionnaireObjetParClasse* objets, const QString& nom, int32_t largeur,
                      const QString& hintTitre, Args&&... args) {
    return Construire<C>(
        GrilleDe(liste), objets, true, [&](C* c) { c->CreateLargeur(nom, largeur, hintTitre); },
        std::forward<Args>(args)...);
  }
  // The base's CreateTitre with the same values.
  template <class C = TOvInfoColonneClientGraphique, class... Args>
  static C* CreateTitre(TOvSkinListe* liste, TDictionnaireObjetParClasse* objets, const QString& nom,
                        const QString& titreCourt, const QString& titreLong, int32_t largeur, const QString& hintTitre,
                        bool toujoursVisible, const QImage* image, Args&&... args) {
    return Construire<C>(
        GrilleDe(liste), objets, true,
        [&](C* c) {
          c->TAbstractInfoColonneBase::CreateTitre(nom, titreCourt, titreLong, largeur, hintTitre, toujoursVisible,
                                                   image);
        },
        std::forward<Args>(args)...);
  }
  // The base's CreateNbChr with the same values.
  template <class C = TOvInfoColonneClientGraphique, class... Args>
  static C* CreateNbChr(TOvSkinListe* liste, TDictionnaireObjetParClasse* objets, const QString& nom,
                        const QString& titreCourt, const QString& titreLong, const QString& hintTitre,
                        int32_t nombreDefaultChar, bool toujoursVisible, const QImage* image, Args&&... args) {
    return Construire<C>(
        GrilleDe(liste), objets, true,
        [&](C* c) {
          c->TAbstractInfoColonneBase::CreateNbChr(nom, titreCourt, titreLong, hintTitre, nombreDefaultChar,
                                                   toujoursVisible, image);
        },
        std::forward<Args>(args)...);
  }
  // The titles, width, hint, visibility, picture and sample text that the
  // column display service gives for the name; not added to the grid (the
  // caller owns the column until the grid takes it).
  template <class C = TOvInfoColonneClientGraphique, class... Args>
  static C* CreateUtil(TOrvaneListe* liste, const QString& nom, IUtilitaireAffichageColonneStr* utilitaire,
                       TDictionnaireObjetParClasse* objets, Args&&... args) {
    return Construire<C>(
        liste, objets, false, [&](C* c) { c->InitialiserUtil(nom, utilitaire); }, std::forward<Args>(args)...);
  }

  // A panel registered under TOvSkinListe: the column's grid becomes its grid.
  void RecupererObjets(TDictionnaireObjetParClasse* objets) override;

 protected:
  void InitialiserUtil(const QString& nom, IUtilitaireAffichageColonneStr* utilitaire);

 private:
  static TOrvaneListe* GrilleDe(TOvSkinListe* liste);
  static void AjouterAGrille(TOrvaneListe* grille, TAbstractInfoColonne* colonne);

  // A failure before the grid takes the column frees it; once added, the
  // grid owns it and frees it with the others.
  template <class C, class Initialiser, class... Args>
  static C* Construire(TOrvaneListe* grille, TDictionnaireObjetParClasse* objets, bool ajouter,
                       Initialiser&& initialiser, Args&&... args) {
    auto colonne = std::make_unique<C>(std::forward<Args>(args)...);
    colonne->SetListe(grille);
    initialiser(colonne.get());
    C* c = colonne.get();
    if (ajouter) AjouterAGrille(grille, colonne.release());
    c->RecupererObjets(objets);
    return colonne ? colonne.release() : c;
  }
};

// The base of a further group of the console's columns; adds nothing.
class TOvInfoColonneSuppressionDefinirColonnesAEradiquer : public TOvInfoColonneClientGraphique {};

// A column of a list without display table, whose lines are plain row
// numbers: the column describes each row's cell and the grid paints it. A
// cell that covers the next column is painted by that column over both
// (this one shows nothing there) and captured as this column's text.
class TOvInfoColonneLigne : public TOvInfoColonneClientGraphique {
 public:
  // The cell of a row (0 first).
  virtual TypeCelluleLigne CelluleLigne(int32_t ligne) = 0;
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
};

}  // namespace orvane
