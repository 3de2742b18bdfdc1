// The grid's state behind TOrvaneListe::d, for the grid's own sources: the
// model of sizes (TGeometrieListe), the selection, the canvases and bitmap,
// the cell descriptions collected for a column, the overlays, the drags,
// the parts (mouse, keyboard, search, export) that keep their own, and the
// helpers of the grid's sources, which reach the grid through FGrille. The
// state of the columns, painters, drawn controls, hover, edit, font steps,
// look, capture and spy lives in the parts the grid derives from.
#pragma once

#include "ui/lists/grille/clavier_liste.h"
#include "ui/lists/grille/export_liste.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/grille/parcours_grille.h"
#include "ui/lists/grille/recherche_liste.h"
#include "ui/lists/grille/souris_liste.h"

namespace orvane {

struct TOrvaneListe::Prive {
  Prive(TOrvaneListe& grille, IRelaisPanneauListe* panneau);
  ~Prive();
  Prive(const Prive&) = delete;
  Prive& operator=(const Prive&) = delete;

  // --- Helpers of the grid's own sources
  // The table is being destroyed: the layout goes to the display service's store, then detach.
  void SurLiberationTable();
  void SurModificationTable(std::span<const Cardinal> numeros, TypeGenreModificationXi genre);
  void SauverDansUtilitaire();
  // Marks the changes (TypeChangementDiffere bits) inside the bracket, else applies them and repaints.
  void AppliquerOuDifferer(uint8_t changements);
  // The column asked for its description of the article's cell (infos
  // holds the starting description), with FDemandeInfosCell set meanwhile.
  bool DemanderInfosCell(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell& infos);
  // At least the client size (wider when asked: the bitmap keeps a wider size until the client grows).
  void AjusterBitmap(int32_t largeur = 0);
  void PeindrePasse();
  void DessinerTitresTries(const TypeInfosDessinGrille& infos);
  void SupprimerBoutonsSourceHtml();
  void CreerBoutonsSourceHtml();
  void MarquerEspionCellule(int32_t col, int32_t row, const QRect& rectangle);
  void DessinerCelluleCumul(const TypeInfosDessinGrille& infosDessin, TAbstractInfoColonne* colonne, int32_t col,
                            int32_t row, const QRect& rectangle, TListVelmoDrawState etat, const TypeInfoCumul& cumul,
                            TypeInfosCell& infos);
  QString TableColonnesDebug(const std::vector<TAbstractInfoColonne*>& colonnes, int32_t premierRang,
                             bool affichees) const;
  // Only the line widths, the fixed limits, the extent and the client size
  // (what a point-to-cell lookup reads).
  void RemplirLimites(TypeInfosDessinGrille& infos, int32_t largeur, int32_t hauteur) const;
  // At a change of screen: ChangeScale from the last resolution to the new one; whether it changed.
  bool SuivreResolution(const QEvent* evenement);
  void DessinerMarquesDrop(TDragControlOrvane* drag, bool accepte);
  // The kind the column tells for the article's cell without describing it
  // (GetGenreCell; false when it does not, raises or tells dwDefault).
  bool GenreCelluleArticle(TAbstractInfoColonne* colonne, Cardinal numero, TypeInfosCell::TypeDrawCell& genre,
                           bool& vide);
  // In a capture: the row's description as the collection reads it, the
  // column's own (article 0: none) else the painted cell's.
  void DecrireCelluleCapturee(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row, Cardinal article,
                              TypeInfosCell& infos);

  TOrvaneListe& FGrille;

  IRelaisPanneauListe* FPanneau;
  // Counts, sizes, lines and the top-left cell, with their arithmetic.
  TGeometrieListe FGeometrie;
  int32_t FDefaultMinColWidth = 5;
  TVelmoOptions FVelmoOptions = AvecMultiSelec;
  bool FEditable = true;
  bool FVerrouMiseAJour = false;
  bool FDestruction = false;
  // Wheel angle not yet turned into whole notches.
  int32_t FCumulMolette = 0;
  // Pending kinds of change inside the bracket (TypeChangementDiffere bits).
  uint8_t FChangementsDifferes = 0;
  TListCoord FCurrent{1, 1};
  TListCoord FAnchor{1, 1};
  TListCoord FCelluleDrag{-1, -1};
  TListCoord FDragDestination{-1, -1};
  TypeEnsemble<Cardinal> FNumerosSelectionnes;
  TGridCellsSelection FCellulesSelectionnees;
  int32_t FAncreSelection = 0;
  bool FSelectionClicDroit = true;
  TCursor FHintCursor = 2;
  TCursor FNormalCursor = 0;
  bool FNotificationEnCours = false;
  bool FAvecColonneCoche = false;
  int32_t FNombreNiveaux = 0;
  double FRatioPolice = 1.0;
  IPtr<IInterfaceurListe> FInterfaceur;
  IPtr<IInstanciateurInfoColonne> FInstanciateurInfoColonne;
  IPtr<IUtilitaireAffichageColonneStr> FUtilitaireAffichageColonne;
  bool FDemandeInfosCell = false;
  QImage FBitmap;
  std::optional<TCanvas> FCanvasBitmap;
  std::optional<TCanvas> FCanvasSubstitut;
  // The descriptions read for FColonneInfosCellules, in the order read
  // (room kept for every row, so that reading more moves none), and each
  // row's place among them, -1 while only its kind was counted.
  std::vector<TypeInfosCell> FInfosCellules;
  std::vector<int32_t> FRangsInfosCellules;
  // Readers open: the descriptions stay in place until the last one goes.
  int32_t FLecteursInfosCellules = 0;
  TypeInfosCell::TypeDrawCell FTypeDessinDominant = TypeInfosCell::dwDefault;
  // The column FInfosCellules describes, -1 once the column or the data changed.
  int32_t FColonneInfosCellules = -1;
  bool FAjustementSurCellule = false;
  bool FDessinEnCours = false;
  int32_t FDessinsImbriques = 0;
  TListVelmoDrawState FEtatAlternance = gdAlternate1;
  struct TSurcoucheNommee {
    QString Nom;
    QRect Zone;
    TSurcouche Dessin;
  };
  std::vector<TSurcoucheNommee> FSurcouches;
  int64_t FNombreDrawCell = 0;
  // The keyboard, the mouse and the type-ahead search.
  TClavierListe FClavier;
  TSourisListe FSouris;
  TRechercheListe FRecherche;
  // Hover, marks, timers and drops.
  TSurDessinDimensionnement FSurDessinDimensionnement;
  TDragControlOrvane* FDragActif = nullptr;
  // What only the overlays changed since the last paint: the cells are not painted again there.
  QRegion FZonesSurcouches;
  bool FBitmapPeint = false;
  bool FDebutDragEnCours = false;
  bool FReevaluerDrag = false;
  // The list panel's properties (crDrag by default).
  TCursor FDragCursor = -12;
  TExportListe FExport;
};

class TOrvaneListe::TRequetesSelection {
 public:
  TRequetesSelection(TOrvaneListe& grille, int32_t col, bool testColonneFixe);
  bool Accepte(int32_t ligne, std::optional<Cardinal> numero);
  // Every data line accepted, nothing read per line: no panel to ask, no
  // hidden row, a table without group lines (or none).
  bool ToutesAcceptees() const { return FToutes; }
  // The last data line.
  int32_t NombreLignes() const;

 private:
  TOrvaneListe& FGrille;
  int32_t FCol;
  bool FTestColonneFixe;
  bool FDirectes;
  bool FAucune;
  bool FHauteurs;
  bool FToutes;
  TypeInfoCumul FCumul;
};

class TOrvaneListe::TBaliseDessin {
 public:
  TBaliseDessin(TOrvaneListe& liste, const QString& nom);
  ~TBaliseDessin();
  TBaliseDessin(const TBaliseDessin&) = delete;
  TBaliseDessin& operator=(const TBaliseDessin&) = delete;

 private:
  TOrvaneListe& FListe;
};

}  // namespace orvane
