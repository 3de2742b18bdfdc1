// TOvListeTableau: the list on a Qt table view that screens use until they
// move to the list panel (TOvSkinListe); it goes once none is left. Rows
// numbered from 0 whose cells each column describes or draws, a title per
// column, one selected row, and the edit action (double click or Enter)
// handed to the column of the cell. The form owns the data: it sets the row
// count and answers the columns' calls. A cell may show a picture (centred
// both ways) and a hint (a tool tip, or an HTML document in a viewer that
// loads nothing, kept on the screen); columns can be hidden; a message can
// stand in the empty area. Each time the rows are taken, every column but
// the last shown one is widened to its title and texts (never narrower than
// its given width, nor widened past 400 pixels); the last one takes what is
// left. Tab leaves the list for the next control.
//
// Bound to a display table (SetInterfaceur), the list takes its lines from
// the table's sort index and reloads at each change the table tells; a
// group row of the table is drawn by its column's DessinerCumul. Options add
// a creation row at the top (its caption, SurCreation on Enter or a double
// click), deletion by the Delete key (SurSuppression), in-place editing of
// cells (the list is the ISaisieDansListe of the inputs of ui/controls) and
// multi-selection. Up to two sort levels are kept by column name; their
// directions go to the display table. A grouping ("families") button and a
// search button can stand on the vertical scroll bar.
//
//   class TColonne : public TOvColonneTableau {
//     TypeCelluleListe Cellule(int32_t ligne) override { return {textes[ligne]}; }
//   };
//   auto* liste = new TOvListeTableau(parent);
//   new TColonne(liste, u"Nom"_qs, u"Nom"_qs, 160);      // the list owns it
//   liste->SetNombreLignes(3);
//
// Main thread only.
#pragma once

#include "tables/interfaceur_liste.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/lists/cellule_liste.h"
#include "ui/lists/types_liste.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QPainter;
class QToolButton;

namespace orvane {

class TOvSkinListe;

// Where a window of that size goes near the wanted point so that it stays
// on the screen's available area: moved left, or above the point (by
// au-dessus pixels) when it would pass the bottom.
QPoint PositionSurEcran(const QPoint& souhaitee, const QSize& taille, const QRect& ecran, int ecartDessus);

// The state of a drawn cell, one bit each.
enum TypeEtatCellule : uint8_t {
  ecSurbrillance = 1u << 0,  // highlighted (selected)
};

class TOvListeTableau;

// A column: created with its list, which owns it.
class TOvColonneTableau {
 public:
  TOvColonneTableau(TOvListeTableau* liste, const QString& nom, const QString& titre, int32_t largeur);
  // With the title of its hint.
  TOvColonneTableau(TOvListeTableau* liste, const QString& nom, const QString& titre,
                                const QString& titreHint, int32_t largeur);
  virtual ~TOvColonneTableau() = default;

  // Builds a column of class C (C's constructor takes the same arguments).
  template <class C = TOvColonneTableau>
  static C* CreateTitre(TOvListeTableau* liste, const QString& nom, const QString& titre, const QString& titreHint,
                        int32_t largeur) {
    return new C(liste, nom, titre, titreHint, largeur);
  }

  // The cell of the row; empty here.
  virtual TypeCelluleListe Cellule(int32_t ligne);
  // The picture of the row's cell, drawn centred both ways; none here.
  virtual QIcon Image(int32_t /*ligne*/) { return QIcon(); }
  // The hint of the row's cell; none here.
  virtual TypeHintCelluleListe Hint(int32_t /*ligne*/) { return {}; }
  // The edit action on the row's cell; nothing here.
  virtual void ActionEdition(int32_t /*ligne*/) {}
  // Draws the cell itself and answers true; false: the usual drawing.
  virtual bool Dessiner(QPainter* /*peintre*/, const QRect& /*rectangle*/, int32_t /*ligne*/, uint8_t /*etat*/) {
    return false;
  }
  // Draws a group row of the display table over the whole line: its
  // caption indented by its level, with its fold sign.
  virtual void DessinerCumul(QPainter* peintre, const QRect& rectangle, const TypeInfoCumul& infos, uint8_t etat);

  // Draws a cell: the background of its state, an optional picture after
  // the indent, then the text, vertically centred and clipped.
  void DessinerCellule(QPainter* peintre, const QRect& rectangle, const QString& texte, const QIcon& image,
                       int32_t indent, uint8_t etat) const;

  TOvListeTableau* Liste() const { return FListe; }
  const QString& Nom() const { return FNom; }
  const QString& Titre() const { return FTitre; }
  const QString& TitreHint() const { return FTitreHint; }
  int32_t Largeur() const { return FLargeur; }

 private:
  TOvListeTableau* FListe;
  QString FNom;
  QString FTitre;
  QString FTitreHint;
  int32_t FLargeur;
};

// The base of a page's column: its cells, title and creation cell drawn by
// the page, and its edit procedure, which may ask to go on to the next cell.
class TOvColonneTableauPage : public TOvColonneTableau {
 public:
  TOvColonneTableauPage(TOvListeTableau* liste, const QString& nom, int32_t largeur,
                                                     const QString& titreHint);

  // The cell of a line (the usual drawing here); true when drawn.
  virtual bool DessinerCellule(QPainter* peintre, const QRect& rectangle, int32_t ligne, uint8_t etat);
  // The title's text (the column's name here).
  virtual QString DessinerCelluleTitre() { return Titre(); }
  // The cell of the creation row (nothing here); true when drawn.
  virtual bool DessinerCelluleCreation(QPainter* /*peintre*/, const QRect& /*rectangle*/) { return false; }
  // Edits the cell; continuerEdition asks for the next editable cell.
  virtual void AppliquerProcedureEdition(int32_t /*colonne*/, int32_t /*ligne*/, TypeToucheDeValidation /*touche*/,
                                         bool& continuerEdition) {
    continuerEdition = false;
  }

  using TOvColonneTableau::DessinerCellule;
  bool Dessiner(QPainter* peintre, const QRect& rectangle, int32_t ligne, uint8_t etat) override {
    return DessinerCellule(peintre, rectangle, ligne, etat);
  }
  void ActionEdition(int32_t ligne) override;
};

// The list's options (AvecCreation, AvecSuppression, AvecModification,
// AvecMultiSelec...) are the grid's, TVelmoOptions of types_liste.h.

class TOvListeTableau : public QTableView, public ISaisieDansListe {
 public:
  explicit TOvListeTableau(QWidget* parent = nullptr);
  ~TOvListeTableau() override;

  // Takes the rows again from the columns.
  void SetNombreLignes(int32_t nombre);
  int32_t NombreLignes() const { return FNombreLignes; }
  // The first selected row; -1 when none.
  int32_t LigneSelectionnee() const;
  int32_t NombreLignesSelectionnees() const { return static_cast<int32_t>(LignesSelectionnees().size()); }
  // Selects the row (-1: none).
  void SelectionnerLigne(int32_t ligne);
  int32_t NombreColonnes() const { return static_cast<int32_t>(FColonnes.size()); }
  TOvColonneTableau* Colonne(int32_t i) const { return FColonnes[static_cast<size_t>(i)].get(); }
  // Removes every column (a list that shows another content).
  void SupprimerColonnes();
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

  // --- Display table ---
  // Binds the list to the table's interfacer (null detaches): the lines
  // are the articles of its sort index. A change the table tells is taken
  // at the next turn of the event loop (the table's orders are still
  // moving while it tells), or at once by ActualiserDepuisTable.
  void SetInterfaceur(IInterfaceurListe* interfaceur);
  IInterfaceurListe* Interfaceur() const { return FInterfaceur.get(); }
  // The article of a line (0-based); 0 without table or out of range.
  Cardinal LigneEnNumero(int32_t ligne) const;
  // The line of an article; -1 when not shown.
  int32_t NumeroEnLigne(Cardinal numero) const;
  // Takes the line count again from the table.
  void ActualiserDepuisTable();

  // --- Grid ---
  int32_t ColCount() const { return NombreColonnes(); }
  // 1 with the title row, 0 without.
  int32_t FixedRows() const;
  void SetFixedRows(int32_t nombre);
  // The fixed rows, the creation row and the lines.
  int32_t RowCount() const { return FixedRows() + DecalageCreation() + FNombreLignes; }
  // The current grid row (fixed rows counted); -1 when none.
  int32_t Row() const;
  void SetRow(int32_t ligneGrille);
  // The width of the frame, the grid line and the vertical scroll bar.
  int32_t LargeurCadre() const;

  TVelmoOptions VelmoOptions() const { return FOptions; }
  void SetVelmoOptions(TVelmoOptions options);
  // False: every in-place value is refused.
  bool Editable() const { return FEditable; }
  void SetEditable(bool valeur) { FEditable = valeur; }
  // The captions of the creation row (the long one is shown).
  const QString& LibelleCreationLong() const { return FLibelleCreationLong; }
  void SetLibelleCreationLong(const QString& libelle);
  const QString& LibelleCreationCourt() const { return FLibelleCreationCourt; }
  void SetLibelleCreationCourt(const QString& libelle) { FLibelleCreationCourt = libelle; }
  // True while SurCreation runs.
  bool CreationEnCours() const { return FCreationEnCours; }
  // 1 while the creation row is shown.
  int32_t DecalageCreation() const { return (FOptions & AvecCreation) ? 1 : 0; }
  // Starts a creation (as the creation row's edit does); false when the
  // list has no creation row or one is in progress.
  bool DemarrerCreation();

  // An integer the page keeps with the list and reads back when drawing.
  int32_t IndexGenre() const { return FIndexGenre; }
  void SetIndexGenre(int32_t genre) { FIndexGenre = genre; }

  // --- Sort levels (1 and 2) ---
  int32_t NombreTris() const { return FNombreTris; }
  // Clamped to 0..2.
  void SetNombreTris(int32_t nombre);
  // The column name of a level; empty when none.
  QString GetNomColonneTri(int32_t rang) const;
  // Sets a level on a shown column of that name, not the other level's
  // (else the nearest acceptable one, lower positions first); ascending.
  void SetNomColonneTri(int32_t rang, const QString& nom);
  // +1 or -1.
  int8_t SensTri(int32_t rang) const;
  void SetSensTri(int32_t rang, int8_t sens);
  // Told of the changed levels (bit 0: level 1, bit 1: level 2).
  std::function<void(uint8_t trisChanges)> SurTrierColonnes;

  // --- Tool buttons on the vertical scroll bar ---
  void SetAvecBoutonFamilles(bool avec);
  bool AvecBoutonFamilles() const;
  void SetBoutonFamillesEnfonce(bool enfonce);
  bool BoutonFamillesEnfonce() const;
  void SetHintBoutonFamilles(const QString& hint);
  QString HintBoutonFamilles() const;
  void SetAvecBoutonRecherche(bool avec);
  bool AvecBoutonRecherche() const;
  // The button that exports the lines as CSV text.
  void SetAvecBoutonExportCSV(bool avec);
  bool AvecBoutonExportCSV() const;
  std::function<void()> OnBoutonFamillesClick;
  std::function<void()> OnBoutonRechercheClick;
  std::function<void()> OnBoutonCSVClick;
  QToolButton* BoutonFamilles() const { return FBoutonFamilles; }
  QToolButton* BoutonRecherche() const { return FBoutonRecherche; }
  QToolButton* BoutonExportCSV() const { return FBoutonExportCSV; }

  // --- Selection ---
  // The selected lines in order.
  std::vector<int32_t> LignesSelectionnees() const;
  // The line of the n-th selection (0-based); -1 out of range.
  int32_t LigneSelectionneeN(int32_t n) const;
  void SelectionnerLignes(const std::vector<int32_t>& lignes);

  // --- Hints, drag, menu ---
  // Title cells show the column's hint title, or what OnHintTitre answers.
  bool ShowHintTitre() const { return FShowHintTitre; }
  void SetShowHintTitre(bool valeur) { FShowHintTitre = valeur; }
  std::function<QString(int32_t colonne)> OnHintTitre;
  // The hint text of a cell (the column's hint comes first).
  std::function<void(int32_t colonne, int32_t ligne, QString& texte)> SurAccederHint;
  // True shows the cell's hint even when its text is not cut.
  std::function<bool(int32_t colonne, int32_t ligne)> SurForcerHint;
  // The text of a title being dragged (the title); the event may change it.
  QString TexteDragTitre(int32_t colonne);
  std::function<void(int32_t colonne, QString& texte)> OnDragTitle;
  // The text dragged out of the selected lines.
  const QString& TexteDrag() const { return FTexteDrag; }
  void SetTexteDrag(const QString& texte) { FTexteDrag = texte; }
  // Shown on a right click (not owned); null: none.
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
  QMenu* PopupMenu() const { return FPopupMenu; }

  // --- Editing ---
  // Asked on the creation row; CreationEnCours is true meanwhile.
  std::function<void(TOvListeTableau* liste)> SurCreation;
  // Delete pressed with AvecSuppression and a selection.
  std::function<void(TOvListeTableau* liste)> SurSuppression;
  // The edit of a cell wants to go on: the offset of the next column
  // (0: stop), from the final key.
  std::function<void(TOvListeTableau* liste, int32_t colonne, int32_t ligne, TypeToucheDeValidation touche,
                     int32_t& decalageSuivant)>
      SurContinuerEdition;
  // Goes on from the cell after an edit, as SurContinuerEdition says.
  void ContinuerEdition(int32_t colonne, int32_t ligne, TypeToucheDeValidation touche);

  // --- ISaisieDansListe ---
  QWidget* ZoneSaisie() override { return viewport(); }
  QRect RectangleCellule(int32_t colonne, int32_t ligne) override;
  QRect AjusterRectSurCellule(const QRect& rectangle) override;
  // The size of the list's font, which its cells are drawn with.
  int32_t TaillePoliceGrille() override;
  bool EstEditable() override { return FEditable; }
  // Set by the list while it runs a cell's edit (ActionEdition) and the
  // edits it goes on to (ContinuerEdition), restored however that ends.
  bool EnSaisieLigne() override { return FSaisieLigne; }
  void SetSaisieLigne(bool valeur) { FSaisieLigne = valeur; }

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  bool viewportEvent(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  friend class TOvColonneTableau;
  class TModele;
  class TDelegue;
  void AjouterColonne(TOvColonneTableau* colonne);
  void AppliquerFusions();
  void AppliquerColonnes();
  int32_t DerniereColonneVisible() const;
  // The line of a model row; -1 for the creation row.
  int32_t LigneDeRangee(int32_t rangee) const { return rangee - DecalageCreation(); }
  int32_t ColonneParNom(const QString& nom) const;
  // The group-row information of a line of the display table.
  bool Cumul(int32_t ligne, TypeInfoCumul& infos) const;
  // Folds, unfolds (or, without a wish, toggles) a foldable group line;
  // false when the line is not one.
  bool BasculerCumul(int32_t ligne, std::optional<bool> deployer);
  void Detacher();
  QToolButton* CreerBouton(const QString& texte, const QString& hint);

  std::vector<std::unique_ptr<TOvColonneTableau>> FColonnes;
  TModele* FModele;
  int32_t FNombreLignes = 0;
  std::vector<bool> FColonnesCachees;
  QString FMessageZoneVide;
  QPointer<QWidget> FHintHTML;
  IPtr<IInterfaceurListe> FInterfaceur;
  TVelmoOptions FOptions = 0;
  bool FEditable = true;
  bool FCreationEnCours = false;
  bool FSaisieLigne = false;
  QString FLibelleCreationLong;
  QString FLibelleCreationCourt;
  int32_t FIndexGenre = 0;
  int32_t FNombreTris = 0;
  std::array<int32_t, 2> FColonnesTri{-1, -1};
  std::array<int8_t, 2> FSensTris{1, 1};
  QToolButton* FBoutonFamilles = nullptr;
  QToolButton* FBoutonRecherche = nullptr;
  QToolButton* FBoutonExportCSV = nullptr;
  bool FShowHintTitre = false;
  QString FTexteDrag;
  QPointer<QMenu> FPopupMenu;
  bool FRechargementEnAttente = false;
};

}  // namespace orvane
