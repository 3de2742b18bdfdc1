// The list control: rows numbered from 0 whose cells each column describes
// or draws, a title per column, one selected row, and the edit action
// (double click or Enter) handed to the column of the cell. The form owns
// the data: it sets the row count and answers the columns' calls. A cell may
// show a picture (centred both ways) and a hint (a tool tip, or an HTML
// document in a viewer that loads nothing, kept on the screen); columns can
// be hidden; a message can stand in the empty area. Each time the rows are
// taken, every column but the last shown one is widened to its title and
// texts (never narrower than its given width, nor widened past 400 pixels);
// the last one takes what is left. Tab leaves the list for the next control.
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

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace orvane {

class TOvSkinListe;

// Where a window of that size goes near the wanted point so that it stays
// on the screen's available area: moved left, or above the point (by
// au-dessus pixels) when it would pass the bottom.
QPoint PositionSurEcran(const QPoint& souhaitee, const QSize& taille, const QRect& ecran, int ecartDessus);

// A column: created with its list, which owns it.
class TOvInfoColonneClientGraphique {
 public:
  TOvInfoColonneClientGraphique(TOvSkinListe* liste, const QString& nom, const QString& titre, int32_t largeur);
  virtual ~TOvInfoColonneClientGraphique() = default;

  // The cell of the row; empty here.
  virtual TypeCelluleListe Cellule(int32_t ligne);
  // The picture of the row's cell, drawn centred both ways; none here.
  virtual QIcon Image(int32_t /*ligne*/) { return QIcon(); }
  // The hint of the row's cell; none here.
  virtual TypeHintCelluleListe Hint(int32_t /*ligne*/) { return {}; }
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

  // Hides or shows a column; kept when the rows are taken again.
  void SetColonneVisible(int32_t colonne, bool visible);
  bool ColonneVisible(int32_t colonne) const { return !isColumnHidden(colonne); }
  // The width that the shown columns, the frame and the scroll bar need.
  int32_t LargeurColonnesVisibles() const;
  // The width that the column's title and the texts of its first rows need
  // (at most kLignesMesurees rows are read), at most kLargeurAjusteeMax.
  int32_t LargeurContenu(int32_t colonne) const;
  static constexpr int32_t kLignesMesurees = 1000;
  static constexpr int32_t kLargeurAjusteeMax = 400;

  // The message drawn in the middle of the rows' area; none when empty.
  void SetMessageZoneVide(const QString& message);
  const QString& MessageZoneVide() const { return FMessageZoneVide; }

  // Shows the hint of the cell at that point of the viewport: a tool tip,
  // or the window of an HTML hint; false when the cell has none to show
  // (no hint, or a text that is not cut and a hint not always shown).
  bool AfficherHint(const QPoint& position);
  // The window of the HTML hint while shown; null otherwise.
  QWidget* FenetreHintHTML() const { return FHintHTML; }
  void FermerHintHTML();

  // Called when the selection changes.
  std::function<void()> SurSelection;

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  bool viewportEvent(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  friend class TOvInfoColonneClientGraphique;
  class TModele;
  class TDelegue;
  void AjouterColonne(TOvInfoColonneClientGraphique* colonne);
  void AppliquerFusions();
  void AppliquerColonnes();
  int32_t DerniereColonneVisible() const;

  std::vector<std::unique_ptr<TOvInfoColonneClientGraphique>> FColonnes;
  TModele* FModele;
  int32_t FNombreLignes = 0;
  std::vector<bool> FColonnesCachees;
  QString FMessageZoneVide;
  QPointer<QWidget> FHintHTML;
};

}  // namespace orvane
