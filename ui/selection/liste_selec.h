// The selection list: a frame around a list panel (TOvSkinListe) that
// shows the lines of a content (TContenuSelec) and lets the user pick,
// edit, create and delete them. It knows nothing of what it shows: texts,
// titles, edits, creations and deletions are the content's; what matters to
// the window around it goes to an optional container (IContainerListeSelec).
// An exception that the content raises while it stores an edited cell is
// offered to the content (GererException), else shown by the list. Lines
// are numbered from 0 here, as the content numbers them.
//
// A column-layout store handed in (SetPersistanceColonnes) restores the
// layout once the columns are built and keeps it when the list goes; the
// key button opens the column chooser, the leading columns (the panel's
// free value) staying in front.
//
//   auto* liste = new TListeSelec(page, conteneur);      // a page's; CreateBase: the pop-up form's
//   liste->DefinirColonnes({0, 1}, {-120, 1});
//   liste->DefinirColonnesEditables({1}, {0, 1});
//   liste->SetContenu(&contenu, cSelecAvecLigneNouveau | cSelecEditableDoubleClic | cSelecSupprAvecInfoFantome);
//   liste->PlacerDansPanneau(panneau, QPoint(0, 0));
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/text/comparaisons.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/grille/controle_paresseux.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/elements/persistance_colonnes.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/selection/contenu_selec.h"
#include "ui/selection/type_liste_selec.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QTimer;
class QResizeEvent;
class QShowEvent;

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleNouveau, "Nouveau");
OV_TEXTE_RESSOURCE(SLibelleRegrouperPar, "Regrouper par :");
OV_TEXTE_RESSOURCE(SSelectionGlisser, "Sélection");

class TOvComboBox;
class TOvFlatBoutonImage;
class TOvLabel;
class TOvSkinPanel;
class TTransparentZoneClick;
class THtmlContent;
class THtmlDocument;
class TInfoColonneListeSelec;
class TControleParesseuxBase;

class TListeSelec;

class TListeSelec : public TOvSkinFrame {
 public:
  // A page's list: the vertical bar only, the CSV button shown, every line
  // counted for the height. conteneur: may be null.
  TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur);
  // The pop-up form's list: both bars, the CSV button hidden, at most 25
  // lines counted for the height.
  static TListeSelec* CreateBase(QWidget* proprietaire, IContainerListeSelec* conteneur);
  // The content is not freed.
  ~TListeSelec() override;

  // Places the list in the panel, its top left corner at that point.
  void PlacerDansPanneau(QWidget* panneau, const QPoint& position);
  void Placer(QWidget* panneau, int32_t gauche, int32_t haut) { PlacerDansPanneau(panneau, QPoint(gauche, haut)); }
  // --- Columns and layout
  // The content columns, their declared widths (positive: a weight of what
  // the fixed ones leave; negative: fixed pixels at 96 DPI; a width below
  // LargeurColonneMin raised to it, its sign kept), the display order (the
  // positions in colonnes; empty: as given) and the names (empty: NomColonne).
  void DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs,
                       const std::vector<int32_t>& ordre = {}, const QStringList& noms = {});
  // One height factor per title row (0 leaves the row's height).
  void DefinirLignesTitre(const std::vector<double>& facteurs);
  // Once the display is built: the declared, current and grid widths.
  void SetLargeurColonne(int32_t colonne, int32_t largeur);
  void SetLibelleRegroupement(const QString& caption);
  int32_t NombreColonnes() const { return static_cast<int32_t>(FColonnes.size()); }
  const std::vector<int32_t>& ColonnesAffichees() const { return FColonnesAffichees; }
  int32_t LargeurDeclaree(int32_t colonne) const;
  int32_t LargeurCourante(int32_t colonne) const;
  // The proportional columns share what the fixed ones leave of the width
  // (less the frame's outside of the columns unless cadreInclus).
  void RepartirLargeurs(int32_t largeur, bool cadreInclus, int32_t largeurMin);
  // The extent of a text on the grid's canvas; the width a column's title needs.
  QSize MesurerTexte(const QString& texte) const;
  int32_t LargeurTitreColonne(int32_t colonne) const;
  // Lines, bars, the check-box column: the width outside the content columns.
  int32_t LargeurHorsColonnes() const;
  // The lines that the grid's height shows, kept as the height's line counts.
  int32_t CalculerLignesVisibles();
  void SetHauteurMin(int32_t hauteur);
  // 0 until computed once (HauteurNecessaire) or set.
  int32_t HauteurMin() const { return FHauteurMin; }
  // The right edge of the grouping box: the width its bar needs (0 without the bar).
  int32_t LargeurRegroupement() const { return FLargeurRegroupement; }
  void SetNombreLignesMaxHauteur(int32_t nombre) { FNombreLignesMaxHauteur = nombre; }
  // The layout, the lines and the size asked of the container (hauteur > 0: that height).
  void AjusterTaille(int32_t hauteur = 0);
  // Line heights from the texts (cSelecAdapterHauteurLignes only).
  void AdapterHauteurLigne(int32_t ligne);
  void AdapterHauteursLignes();
  // --- Coordinates
  int32_t LigneEnLigneListe(int32_t ligne) const;
  // The grid position of a content column (-1 when not shown) and back.
  int32_t ColonneEnColonneListe(int32_t colonne) const;
  int32_t ColonneDeColonneListe(int32_t colonneListe) const;
  int32_t NumeroColonneDeNom(const QString& nom) const;
  bool EstLigneCreation(int32_t ligne) const;
  bool EstLigneTitre(int32_t ligne) const;
  // The grid column where the bottom rows' captions start.
  int32_t DecalageLignesBas() const;
  // The client rectangle of a line from its first content column to the
  // last column, within what shows.
  QRect RectangleLigne(int32_t ligne) const;
  // Per run of adjacent shown grid columns among these content columns,
  // the rectangle over the rows (grid rows, first and last) and the run's
  // first content column.
  std::vector<std::pair<QRect, int32_t>> RectangleFusion(const std::vector<int32_t>& colonnes,
                                                         std::pair<int32_t, int32_t> rows) const;
  // The merged rectangle of a cell, by its display options.
  QRect RectangleCelluleFusionnee(int32_t colonne, int32_t ligne, const TypeOptionsAffichageCellule& options) const;
  int32_t LargeurCelluleFusionnee(int32_t colonne, const TypeOptionsAffichageCellule& options) const;
  // The sort columns shown in the titles, without sorting.
  void AfficherColonnesTri();
  // The standard box of a state, greyed when inactive.
  void DessinerCoche(const QRect& rectangle, TypeEtatCoche etat, bool inactive);
  // After a title cell is drawn: the content's DessinerTitre.
  virtual void SurDessinCelluleTitre(TypeLigneTitre ligne, int32_t colonne, TCanvas& canvas, const QRect& rectangle);
  // The columns a double click edits, and those the new line's creation
  // asks in turn.
  void DefinirColonnesEditables(const std::vector<int32_t>& editables, const std::vector<int32_t>& ordreNouveau);
  void SetLibelleCreationCourt(const QString& libelle) { FListe->SetLibelleCreationCourt(libelle); }
  void SetLibelleCreationLong(const QString& libelle) { FListe->SetLibelleCreationLong(libelle); }
  // Called before the pop-up menu shows, with the selected lines.
  using TPopupMenuProc = std::function<void(QMenu* menu, TListeSelec* liste, const std::vector<int32_t>& lignes)>;
  TPopupMenuProc ProcMenuContextuel;
  // Stores the procedure called before the grid's pop-up menu opens.
  void SetPopupMenuProc(TPopupMenuProc proc) { ProcMenuContextuel = std::move(proc); }
  // A right press on a line or on the creation line goes here alone.
  std::function<void(TListeSelec* liste, int32_t ligne, int32_t colonne)> ProcClicDroit;
  // After the user moved a column: the first shown content columns that stay in front.
  std::function<void(TListeSelec* liste, const std::vector<int32_t>& colonnes)> ProcOrdreColonnes;
  // After columns moved or were sized.
  std::function<void(TListeSelec* liste)> ProcColonnesModifiees;
  // The pointer moves over the grid: the cell (dehors: not on a line's
  // cell) and the cursor, which the hook may change.
  std::function<void(TListeSelec* liste, int32_t ligne, int32_t colonne, bool dehors, TCursor& curseur)> FiltreSurvol;
  // The pointer left the grid.
  std::function<void(TListeSelec* liste, QObject* sender)> FiltreQuitte;
  void SetAvecBoutonExportCSV(bool avec);
  // The content (not owned) with its options: the layout of the previous
  // one saved (another one forgotten: its label providers cleared), the
  // grid bound to its display table, Attacher, then filled (Remplir) and the
  // display rebuilt. False, the list unchanged, when the content refuses to
  // fill (a simple content always does: SetContenuSimple is its entry).
  bool SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options);
  // A simple content with its count of lines, the line chosen (-1: none)
  // and, above 0 with one column at most, the width of that column.
  void SetContenuSimple(TContenuSelecSimple* contenu, int32_t nbLignes, int32_t ligneChoisie,
                        TypeOptionsListeSelec options, int32_t largeur);
  // The content forgotten (its display table's handlers cleared) and given back.
  TContenuSelec* DetacherContenu();
  TContenuSelec* Contenu() const { return FContenu; }
  TypeOptionsListeSelec Options() const { return FOptions; }
  bool AOption(TypeOptionListeSelec o) const { return FOptions & OptionSelec(o); }
  bool OptionsDefinies() const { return FOptionsDefinies; }
  // With check boxes and an action on the current lines, the grid's
  // selection is kept apart from the check marks.
  bool SelectionDistincte() const { return FSelectionDistincte; }
  bool AffichageInitialise() const { return FAffichageInitialise; }
  int32_t NbLignes() const { return FNbLignes; }
  // Fills again (Remplir) with the user's marks, keeping the selection when
  // asked; false, nothing changed, when the content refuses.
  bool Actualiser(bool conserverSelection);
  // The same with these lines checked and unchecked in addition.
  bool ActualiserAvecCoches(bool conserverSelection, const std::vector<int32_t>& cochesAjoutees,
                            const std::vector<int32_t>& decochesAjoutees);
  // The display rebuilt after a new content, from the options.
  virtual void InitialiserAffichage();
  // The bin and pencil enabled by the chosen lines, the grouping box's width.
  void MettreAJourEtatBoutons();
  // The groupings offered above the list ("Regrouper par :"), the one shown
  // and who is told of a change; the bar shows only with entries.
  void DefinirRegroupement(const QStringList& entrees, int32_t index,
                           std::function<void(TListeSelec* liste, int32_t entree)> procRegroupement);
  // The sort columns (-1: none).
  void DefinirColonnesTri(int32_t colonneTri1, int32_t colonneTri2);
  int32_t ColonneTri1() const { return FColonneTri1; }
  int32_t ColonneTri2() const { return FColonneTri2; }
  // Columns never shown.
  void SetColonnesMasquees(const TypeEnsemble<int32_t>& colonnes) { FColonnesMasquees = colonnes; }
  TOvSkinPanel* PanelTri() const { return FPanelTri; }
  TOvLabel* LabelPar() const { return FLabelPar; }
  TOvComboBox* ComboBoxTri() const { return FComboBoxTri; }
  TOvFlatBoutonImage* BoutonDebug() const { return FBoutonDebug; }
  int32_t NombreLignesMaxHauteur() const { return FNombreLignesMaxHauteur; }
  // The grid name of a content column.
  QString NomColonne(int32_t colonne) const;
  // The message of the content's last deletion check.
  const QString& MessageSuppression() const { return FMessageSuppression; }
  // Providers of the grid's two labels, of the extraction label's hint and of the free zone.
  std::function<QString()> FournisseurLibelleExtraction, FournisseurHintExtraction, FournisseurLibelleSelection,
      FournisseurZoneLibre;
  void SetHauteurMax(int32_t hauteur);
  void SetLargeurMax(int32_t largeur);
  // The width the shown columns need, at least the grouping bar's.
  int32_t LargeurNecessaire();
  // The lines' height up to NombreLignesMaxHauteur lines, at least HauteurMin.
  int32_t HauteurNecessaire();

  // The lines acted on: the grid's own selection, or the chosen lines.
  std::vector<int32_t> GetLignesSelectionnees();
  // The grid's selection becomes these lines (with a selection of its own);
  // without check boxes they become the chosen lines.
  void SelectionnerLignes(const std::vector<int32_t>& lignes);
  int32_t NombreLignes() const;
  const std::vector<int32_t>& Colonnes() const { return FColonnes; }
  TOvSkinListe* ListeChoix() const { return FListe; }
  IListeSelec* Interface() const { return FInterface.get(); }
  // What the in-place inputs of a content type into: the grid, at the
  // grid's column showing a content column (-1 when not shown) and the
  // grid's row of a line (-1: the creation line).
  ISaisieDansListe* ZoneSaisie() const;
  int32_t ColonneSaisie(int32_t colonne) const;
  int32_t RowSaisie(int32_t ligne) const;

  // --- Column layout
  // The store (kept; null: none). Set before SetContenu, it restores the
  // layout once the columns are built; the list writes the layout into it
  // when it goes.
  void SetPersistanceColonnes(IPersistanceColonnes* persistance) { FPersistance = persistance; }
  IPersistanceColonnes* PersistanceColonnes() const { return FPersistance.get(); }
  // The layout read from or written into the store by the flags
  // (TypeDrapeauPersistanceColonnes; -1: the parts the grid allows, below);
  // nothing without a store. True when the store knew a column.
  bool ChargerColonnes(int32_t drapeaux = -1);
  void SauverColonnes(int32_t drapeaux = -1);
  // Order and visibility with the key button, else order when columns
  // move; widths when they size; the criteria with a sort column; the
  // levels with level columns; the leading columns when there are some.
  int32_t PartiesPersistance() const;
  // The grouping-level columns and the number of levels given to the grid.
  void DefinirColonnesNiveaux(const std::vector<int32_t>& colonnes, int32_t nombreNiveaux) {
    FColonnesNiveaux = colonnes;
    FNombreNiveaux = nombreNiveaux;
  }
  // The column chooser over the columns (the key button's click), the
  // leading columns kept fixed; a validated choice is written into the
  // store. False when cancelled or without a chooser.
  bool PersonnaliserColonnes();
  // The columns that stay in front: the panel's free value, kept with the layout.
  int32_t NombreColonnesEnTete() const { return FListe->ValeurLibre(); }
  void SetNombreColonnesEnTete(int32_t nombre) { FListe->SetValeurLibre(std::max(0, nombre)); }

  // --- Check marks and chosen lines
  // The user's choice is kept as a difference from the content's proposal:
  // the lines the user checked and those the user unchecked. Without check
  // boxes the checked set holds the chosen (selected) lines.
  //
  // The line's state; for a negative line the general box's (0, 1, 2 as
  // unchecked, checked, mixed).
  TypeEtatCoche GetEtatCoche(int32_t ligne);
  // The state recorded at the last rebuild (unchecked for a line without box).
  TypeEtatCoche EtatCocheInitial(int32_t ligne) const;
  // mode 0: the user's change, 1: by program, 2: without refreshing the
  // line; exclusif: incompatible checked lines are unchecked.
  void SetEtatCoche(int32_t ligne, TypeEtatCoche etat, uint8_t mode, bool exclusif);
  // Toggles the line and its linked lines (mode 0: a user's click, 1: by program).
  void BasculerCoche(int32_t ligne, uint8_t mode);
  void RafraichirApresCoche(int32_t ligne, bool cochee);
  // The content told of the change; true when it completed the marks.
  bool SignalerChangementCoches(bool modifie, bool parUtilisateur);
  // 0 when nothing is checked, 1 when every shown line with a box is, 2 otherwise.
  uint8_t EtatCocheGeneral();
  // While the grid's search is open, only the lines it shows.
  std::vector<int32_t> FiltrerLignesVisibles(const std::vector<int32_t>& lignes) const;
  // Whether every line is shown (the grid's search is closed).
  bool ToutesLignesMontrees() const;
  std::vector<int32_t> GetLignesCochees();
  // Toggles what differs, skipping what the content refuses.
  void SetLignesCochees(const std::vector<int32_t>& lignes);
  // Pseudo-checked lines count.
  bool AuMoinsUneLigneCochee();
  std::vector<int32_t> GetLignesSelectionnables();
  std::vector<int32_t> GetLignesAvecCoche();
  std::vector<int32_t> GetLignesCochesEditables();
  std::vector<int32_t> GetLignesCocheesNonEditables();
  std::vector<int32_t> GetLignesDEtatCocheInitial(TypeEtatCoche etat);
  std::vector<int32_t> GetLignesDEtatsCoches(TypeEtatsCoche etats);
  // The lines whose box the user may change.
  virtual int32_t GetNbChoix();
  bool AucunChangementDeCoche() const { return FCochesUtilisateur.IsEmpty() && FDecochesUtilisateur.IsEmpty(); }
  // The number of checked-like lines.
  QString GetLibelleSelectionAvecCheck();
  // The providers of the grid's two information labels (shown only with one).
  void SetLibelleExtraction(std::function<QString()> libelle, std::function<QString()> hint);
  void SetLibelleSelection(std::function<QString()> libelle);
  const TypeEnsemble<int32_t>& CochesUtilisateur() const { return FCochesUtilisateur; }
  const TypeEnsemble<int32_t>& DecochesUtilisateur() const { return FDecochesUtilisateur; }
  const TypeListe<TypeCoordListeSelec>& CellulesSelectionnees() const { return FCellulesSelectionnees; }
  // Empties the grid's cell selection.
  void ViderCellulesSelectionnees();

  // Deletes the selected lines through the content (Delete key).
  void SupprimerSelection();
  // Edits a cell through the content; false on the creation line or a
  // column that is not editable.
  bool EditerCellule(int32_t ligne, int32_t colonne);
  // The same; ligne becomes the line the content moved the edit to.
  bool EditerCelluleVers(int32_t& ligne, int32_t colonne);
  // The user's checked lines become this one alone; the content told, the grid repainted.
  void ChoisirSeuleLigne(int32_t ligne);
  // The HTML node under the pointer when it belongs to that document, else null.
  const THtmlContent* NoeudHtmlSurvole(const THtmlDocument* document) const {
    return document && document == FDocumentSurvole ? FNoeudSurvole : nullptr;
  }
  // The hint click zones over the pictures and glyphs drawn in cells, by (grid column, grid row).
  const std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TTransparentZoneClick>>& ZonesClic() const {
    return FZonesClic;
  }
  // The HTML node under the pointer and its document (both null: none). The
  // node lives until the document is laid out again: whoever sets it clears
  // it before then.
  void SetNoeudHtmlSurvole(const THtmlDocument* document, const THtmlContent* noeud) {
    FDocumentSurvole = document;
    FNoeudSurvole = noeud;
  }
  // Creates a line through the content (the creation line's edit).
  bool CreerLigne();
  // The CSV text of the lines (titles first, ";" between cells).
  QString TexteCSV() const;
  // Never with cSelecLectureSeule; with cSelecSelectionVideNonValidable a
  // checked-like line is needed; always with cSelecToujoursValidable; else
  // the content decides.
  bool EstValidable();
  // The content validates, else refills (the choice goes on) or refuses;
  // the container is told the outcome, even when the content raises.
  void Valider();

  // --- Interaction settings
  // Columns a single click edits (with check boxes).
  void SetColonnesEditablesClic(const std::vector<int32_t>& colonnes) { FColonnesEditablesClic = colonnes; }
  const std::vector<int32_t>& ColonnesEditables() const { return FColonnesEditables; }
  // Columns never sorted on.
  void SetColonnesNonTriables(const TypeEnsemble<int32_t>& colonnes) { FColonnesNonTriables = colonnes; }
  // The list's own search: ordered (the first line not below the text) or
  // not (the first line beginning with it), from which line, on which
  // column (-1: the first sort column, else the first shown one).
  void SetRechercheOrdonnee(bool ordonnee) { FRechercheOrdonnee = ordonnee; }
  void SetLigneDebutRecherche(int32_t ligne) { FLigneDebutRecherche = ligne; }
  void SetColonneRecherche(int32_t colonne) { FColonneRecherche = colonne; }
  // A double click on a chosen line validates.
  void SetValidationDoubleClic(bool valider) { FValidationDoubleClic = valider; }
  int32_t LigneAncre() const { return FLigneAncre; }
  int32_t LigneCourante() const { return FLigneCourante; }
  int32_t ColonneCourante() const { return FColonneCourante; }
  bool DefilementEnCours() const { return FDefilementEnCours; }
  // The lazy controls waiting for the end of a scroll.
  size_t NombreControlesParesseux() const { return FControlesParesseux.size(); }

  // --- Editing
  // Edits a cell through the content: false on the creation line and for a
  // column outside the editable ones. ligne becomes the line the content
  // moved the edit to; with terminer the container hears the edit's end.
  bool EditerCellule(int32_t& ligne, int32_t colonne, const QRect& rectangle, bool terminer);
  // The editable columns of a line in turn, between the content's
  // EditerPlusieurs calls; ligne becomes the line the content moved it to.
  bool EditerLigne(int32_t& ligne);
  // The pencil's action: the chosen lines edited one after the other.
  void EditerLignesChoisies();
  // False when the list is disabled or read-only; else true when the
  // content allows the cell, the list edits (double click or pencil) and the
  // column is editable.
  bool CelluleEditable(int32_t colonne, int32_t ligne);
  // Scrolls until the cell fits whole; its rectangle in the list's client coordinates.
  QRect RectangleEdition(int32_t colonneListe, int32_t row);

  // --- Search
  // The first line from debut that the filter keeps whose text in that
  // column is not below the text (ordonnee; else the last kept line) or
  // begins with it, case ignored; -1 when none. In ordered mode the lines
  // follow the column's order: the search is a binary one over sort keys of
  // the column's texts, made once after each filling (a linear walk where
  // sort keys do not stand for the comparison).
  int32_t RechercherLigne(const QString& texte, bool ordonnee, int32_t debut, int32_t colonne,
                          const std::function<bool(int32_t ligne)>& filtre);

  // --- The grid's events (grid coordinates as the grid gives them)
  void ListeChoixMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y);
  void ListeChoixMouseMove(uint16_t shift, int32_t x, int32_t y);
  void ListeChoixMouseUp(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y);
  void ListeChoixMouseLeave();
  void ListeChoixDblClick();
  void ListeChoixKeyDown(uint16_t& touche, Qt::KeyboardModifiers shift);
  bool ListeChoixSurRequeteSelection(const TListCoord& cellule);
  void ListeChoixSurSelection();
  bool ListeChoixSurRequeteSelectionBloc();
  void ListeChoixSelectKind(int32_t col, int32_t row, TypeCellSelectKind& genre);
  bool ListeChoixSurRequeteModification(const TListCoord& cellule);
  bool ListeChoixSurRequeteCreation();
  bool ListeChoixSurRequeteSuppression();
  void ListeChoixSurTerminerEdition();
  QString ListeChoixSurAccederHint(int32_t colonne, int32_t ligne);
  bool ListeChoixSurForcerHint(int32_t ligne, const QString& nomColonne);
  QString ListeChoixHintTitre(int32_t col, int32_t row);
  int32_t ListeChoixSurParseur(const QString& texte);
  void ListeChoixSurTrierColonnes(TypeTrisChanges tris);
  bool ListeChoixSurAutoriserTri(const QPoint& point, const QString& nomColonne);
  void ComboBoxTriChange();
  void ListeChoixSurDeploiement(bool deploye);
  void ListeChoixBoutonCumulClick(Cardinal numero, TypeBoutonCumul bouton, const QRect& rectangle);
  QString ListeChoixBoutonCumulHint(Cardinal numero, TypeBoutonCumul bouton);
  void ListeChoixBoutonDeploiementClick();
  bool ListeChoixSurAutoriserDeplacementColonne(int32_t depuis, int32_t vers);
  void ListeChoixColonneDeplacee(int32_t depuis, int32_t vers);
  bool ListeChoixAutoriserTailleColonne(int32_t col);
  void ListeChoixLargeursChangees();
  bool ListeChoixActionPersoColonne(bool restaurer);
  void ListeChoixCalcColWidth(int32_t col, bool& accepter);
  void BoutonFlecheClick(intptr_t tag);
  void EtatBoutonsFleches(bool& basActif, bool& hautActif);
  bool ListeChoixDragCreate(const TListCoord& origine, TDragControlOrvane* drag);
  void ListeChoixDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                           const TListCoord& destination);
  void ListeChoixOnDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                             const TListCoord& destination);
  QString ListeChoixDragTitle(int32_t col, int32_t row);
  void ListeChoixHtmlBeforeBrowse(int32_t col, int32_t row, const QString& lien, bool& executer);
  void ListeChoixHtmlNodeMouseUp(int32_t col, int32_t row, THtmlContent* noeud);
  void ListeChoixOnBeforeScroll();
  void ListeChoixPreTopLeftChanged();
  void ListeChoixScrollBarMouseUp();
  void OnTimeoutScroll();
  void ListeChoixRowHeightsChanged();
  void ListeChoixResize();
  void CMShowingChanged();

  // --- Deferred requests, posted to the list and handled by its event loop
  // A lazy control joins the waiting ones, initialised with the grid, the value and the scrolling state.
  static void PosterControleParesseux(TListeSelec* liste, TControleParesseuxBase* controle, intptr_t valeur);
  // The lazy control is told whether a scroll is followed.
  static void PosterEtatDefilement(TListeSelec* liste, TControleParesseuxBase* controle);
  // A cell edit (the creation line on line -1).
  static void PosterEdition(TListeSelec* liste, int32_t ligne, int32_t colonne);

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

 private:
  friend class TInfoColonneListeSelec;
  class TInterface;
  void ReconstruireColonnes();
  void AfficherException(const std::exception& e);
  // The title and creation rows as the options and title factors ask.
  void AppliquerLignesFixes();
  // The shown columns in display order (the masked ones left out).
  std::vector<int32_t> ColonnesMontrees() const;
  bool EstColonneAffichee(int32_t colonne) const;
  // A declared width on the screen, its sign kept.
  static int32_t LargeurAEchelle(int32_t largeur);
  // The fixed rows' extent, lines included.
  int32_t HauteurLignesFixes() const;
  // The runs of adjacent shown grid columns among these content columns,
  // as first and last grid positions.
  std::vector<std::pair<int32_t, int32_t>> RunsColonnes(const std::vector<int32_t>& colonnes) const;
  // The first chosen line with an editable shown cell; false when none.
  bool PremiereCelluleEditable(int32_t& ligne, int32_t& colonne);
  // Columns, shown columns and (with widths) current widths as the grid holds them.
  void RelireColonnesDeLaGrille(bool avecLargeurs);
  // The grid shows a horizontal scroll bar.
  bool BarreHorizontale() const;
  // The content column shown at a grid column, null when none.
  TInfoColonneListeSelec* ColonneAffichee(int32_t col) const;

  TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur, bool base);
  // Options, SelectionDistincte and OptionsDefinies from the given set.
  void DefinirOptions(TypeOptionsListeSelec options);
  // The grid bound to the content: its display table, title rows, masked columns.
  void LierGrille();
  // The content's filling with these marks: the line count and both user
  // sets replaced; false, nothing changed, when it refuses.
  bool RemplirAvec(std::vector<int32_t> coches, std::vector<int32_t> decoches, bool conserverSelection);
  // The "Check" column first, the content columns after it.
  void AjouterColonneCoche();
  // The cell draws as editable: the list not read-only, the column editable, the content allowing it.
  bool CelluleModifiable(int32_t ligne, int32_t colonne) const;
  // The columns of a line edited in turn in that mode; the outcome.
  TypeEtatValidation EditerColonnesLigne(const std::vector<int32_t>& colonnes, TypeModeEditionSelec mode,
                                         int32_t& ligne);
  // The content column of a grid column (-1: the check box or none).
  int32_t ColonneContenuDeGrille(int32_t col) const;
  // The content column of ColonneCourante (-1: none).
  int32_t ColonneContenuCourante() const;
  // The waiting lazy controls completed when they are ready.
  void TraiterControlesParesseux();
  // L and D exchange their membership in each user set; D becomes the grid's selection.
  void EchangerLignesDeplacees(int32_t origine, int32_t destination);
  TypeCoordListeSelec CoordContenu(const TListCoord& cellule) const;
  void SignalerModification(int32_t genre, int32_t ligne);
  void SignalerEdition(bool enCours);
  void DebuterDefilement(int32_t intervalle);
  void FinDefilement();
  // The ordered search's keys are made again at the next search (the lines were filled again).
  void OublierClesRecherche() { FClesRecherche.clear(); }
  // Connects the grid's events to the handlers above.
  void ConnecterEvenements();
  void ChangementVisibilite();

  TOvSkinPanel* FPanelTri;
  TOvLabel* FLabelPar;
  TOvComboBox* FComboBoxTri;
  TOvSkinListe* FListe;
  TOvFlatBoutonImage* FBoutonDebug = nullptr;
  QTimer* FMinuterieDefilement;
  IPtr<IPersistanceColonnes> FPersistance;
  IPtr<IContainerListeSelec> FConteneur;
  IPtr<IListeSelec> FInterface;
  void EnregistrerEtatsInitiaux();

  TContenuSelec* FContenu = nullptr;
  bool FOptionsDefinies = false;
  bool FSelectionDistincte = false;
  bool FAffichageInitialise = false;
  bool FMiseEnPageEnCours = false;
  int32_t FNbLignes = 0;
  TypeEnsemble<int32_t> FCochesUtilisateur;
  TypeEnsemble<int32_t> FDecochesUtilisateur;
  // The initial state of each line, recorded at each rebuild; kSansCoche
  // for a line without a box.
  static constexpr int8_t kSansCoche = -1;
  std::vector<int8_t> FEtatsCocheInitiaux;
  bool EtatCocheEnregistre(int32_t ligne) const;
  std::map<int32_t, QString> FNomsColonnes;
  TypeEnsemble<int32_t> FColonnesMasquees;
  TypeEnsemble<int32_t> FColonnesMasqueesPersistance;
  TypeEnsemble<int32_t> FColonnesNonTriables;
  std::vector<int32_t> FColonnesNiveaux;
  int32_t FNombreNiveaux = 2;
  int32_t FNombreColonnesFixes = 0;
  TypeEnsemble<int32_t> FColonnesLignesBas;
  int32_t FNombreLignesBas = 0;
  std::vector<int32_t> FColonnesEditablesClic;
  int32_t FColonneTri1 = -1;
  int32_t FColonneTri2 = -1;
  int32_t FHauteurMin = 0;
  int32_t FLargeurRegroupement = 0;
  int32_t FNombreLignesMin = 2;
  int32_t FNombreLignesMaxHauteur = 25;
  int32_t FLargeurColonneMin = 10;
  bool FRechercheOrdonnee = true;
  int32_t FLigneDebutRecherche = 0;
  int32_t FColonneRecherche = -1;
  bool FValidationDoubleClic = true;
  int32_t FLigneCourante = -1;
  int32_t FColonneCourante = -1;
  int32_t FLigneAncre = -1;
  TypeListe<TypeCoordListeSelec> FCellulesSelectionnees;
  QString FMessageSuppression;
  std::function<void(TListeSelec* liste, int32_t entree)> FProcRegroupement;
  bool FDefilementEnCours = false;
  // Embedded controls waiting for the end of a scroll (not owned).
  std::vector<QPointer<TControleParesseuxBase>> FControlesParesseux;
  // The last check click (ms, 0: none) and whether it was made on an empty choice.
  int64_t FTempsDernierClicCoche = 0;
  bool FPremierClicSurChoixVide = false;
  // The press the grid is handling is a double click; where and with which keys.
  bool FAppuiDouble = false;
  QPoint FPointDouble;
  Qt::KeyboardModifiers FModificateursDouble;
  // The ordered search's sort keys of one column's texts, one per line,
  // made at the first search after the lines were filled.
  std::vector<TCleTri> FClesRecherche;
  int32_t FColonneClesRecherche = -1;
  // The release of a column-sizing press is being handled.
  bool FDimensionnementRelache = false;
  // The refresh after a multi-line selection, once its delay is over.
  QTimer* FMinuterieActualisation = nullptr;
  // The document that measures HTML cells, made at first use.
  std::unique_ptr<THtmlDocument> FDocumentMesure;
  // The hint click zones of the pictures and glyphs drawn in cells, by (column, row); emptied at each binding.
  std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TTransparentZoneClick>> FZonesClic;
  // The grid's selection set by the list, not by the user.
  bool FSelectionParProgramme = false;
  // The HTML node under the pointer and its document (not owned).
  const THtmlDocument* FDocumentSurvole = nullptr;
  const THtmlContent* FNoeudSurvole = nullptr;
  // The grid's selected lines as content lines.
  std::vector<int32_t> SelectionGrille() const;
  void AppliquerLibelles();
  // Every other checked-like line incompatible with this one unchecked (the
  // content told first), without a refresh of its own.
  void AppliquerExclusivite(int32_t ligne);
  TypeOptionsListeSelec FOptions = 0;
  std::vector<int32_t> FColonnes{0};
  std::vector<int32_t> FColonnesAffichees{0};
  std::map<int32_t, int32_t> FLargeursDeclarees;
  std::map<int32_t, int32_t> FLargeursCourantes;
  std::vector<int32_t> FColonnesEditables;
  std::vector<int32_t> FColonnesCreation;
  std::vector<double> FHauteursLignesTitre{1.0};
  int32_t FHauteurMax = INT32_MAX;
  int32_t FLargeurMax = INT32_MAX;
  QMenu* FMenu = nullptr;
};

}  // namespace orvane
