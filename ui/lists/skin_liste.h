// The list control: rows numbered from 0 whose cells each column describes
// or draws, a title per column, one selected row, and the edit action
// (double click or Enter) handed to the column of the cell. The form owns
// the data: it sets the row count and answers the columns' calls.
//
//   class TColonne : public TOvInfoColonneClientGraphique {
//     TypeCelluleListe Cellule(int32_t ligne) override { return {textes[ligne]}; }
//   };
//   auto* liste = new TOvSkinListe(parent);
//   new TColonne(liste, u"Nom"_qs, u"Nom"_qs, 160);      // the list owns it
//   liste->SetNombreLignes(3);
//
// Main thread only.
#pragma once

#include "ui/lists/cellule_liste.h"

#include <QString>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace orvane {

class TOvSkinListe;

// A column: created with its list, which owns it.
class TOvInfoColonneClientGraphique {
 public:
  TOvInfoColonneClientGraphique(TOvSkinListe* liste, const QString& nom, const QString& titre, int32_t largeur);
  virtual ~TOvInfoColonneClientGraphique() = default;

  // The cell of the row; empty here.
  virtual TypeCelluleListe Cellule(int32_t ligne);
  // The edit action on the row's cell; nothing here.
  virtual void ActionEdition(int32_t /*ligne*/) {}

  TOvSkinListe* Liste() const { return FListe; }
  const QString& Nom() const { return FNom; }
  const QString& Titre() const { return FTitre; }
  int32_t Largeur() const { return FLargeur; }

 private:
  TOvSkinListe* FListe;
  QString FNom;
  QString FTitre;
  int32_t FLargeur;
};

class TOvSkinListe : public QTableView {
 public:
  explicit TOvSkinListe(QWidget* parent = nullptr);
  ~TOvSkinListe() override;

  // Takes the rows again from the columns.
  void SetNombreLignes(int32_t nombre);
  int32_t NombreLignes() const { return FNombreLignes; }
  // The selected row; -1 when none.
  int32_t LigneSelectionnee() const;
  int32_t NombreLignesSelectionnees() const { return LigneSelectionnee() < 0 ? 0 : 1; }
  // Selects the row (-1: none).
  void SelectionnerLigne(int32_t ligne);
  int32_t NombreColonnes() const { return static_cast<int32_t>(FColonnes.size()); }
  TOvInfoColonneClientGraphique* Colonne(int32_t i) const { return FColonnes[static_cast<size_t>(i)].get(); }
  // Runs the edit action of the column on the row.
  void ActionEdition(int32_t ligne, int32_t colonne);

  // Called when the selection changes.
  std::function<void()> SurSelection;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  friend class TOvInfoColonneClientGraphique;
  class TModele;
  void AjouterColonne(TOvInfoColonneClientGraphique* colonne);
  void AppliquerFusions();

  std::vector<std::unique_ptr<TOvInfoColonneClientGraphique>> FColonnes;
  TModele* FModele;
  int32_t FNombreLignes = 0;
};

}  // namespace orvane
