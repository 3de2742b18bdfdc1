// The grid's state behind TOrvaneListe::d, for the grid's own sources: the
// model of sizes (TGeometrieListe), the columns, the selection, the
// canvases and bitmap, the cell descriptions collected for a column, the
// drawn controls, the state of the hover, timers and edits, and the parts
// (mouse, keyboard, search, export) that keep their own.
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
  // The font-size steps' factor on every scaled size.
  double FFacteurTaille = 1.0;
  TColor FCouleurFond = 0;
  TJeuxCouleurs FJeuCouleurs;
  std::array<TColor, kNombreCouleurs> FCouleurs{};
  TCouleursEtat FCouleursEtats{};
  TTableInfoColonneOrdreCreation FColonnesCreation;
  TTableInfoColonneOrdonnee FColonnesOrdonnees;
  TTableInfoColonneOrdonnee FColonnesVisibles;
  std::vector<int32_t> FOrdreColonnes;
  // Made on first use.
  std::unique_ptr<QHash<QString, Cardinal>> FNumerosParNom;
  std::unique_ptr<QHash<int32_t, QString>> FNomsParNumero;
  IPtr<IInterfaceurListe> FInterfaceur;
  IPtr<IInstanciateurInfoColonne> FInstanciateurInfoColonne;
  IPtr<IUtilitaireAffichageColonneStr> FUtilitaireAffichageColonne;
  std::vector<std::unique_ptr<TDrawControl>> FDrawControls;
  // The zones of the panel's controls (the others are the grid's).
  QHash<const TDrawControl*, TypeZoneControle> FZonesPanneau;
  std::unique_ptr<TAutoCloseListBoxAbstractLinker> FLinkerListBox;
  std::optional<TCanvas> FCanvasControles;
  int32_t FProfondeurCanvasControles = 0;
  bool FDemandeInfosCell = false;
  QImage FBitmap;
  std::optional<TCanvas> FCanvasBitmap;
  std::optional<TCanvas> FCanvasCapture;
  std::optional<TCanvas> FCanvasSubstitut;
  std::unique_ptr<TCanvasExportCSV> FCanvasExportCSV;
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
  QStringList FBalisesDessin;
  QStringList FMotsRecherches;
  std::vector<TypeDrawHint> FDrawHints;
  TColor FCouleurSelection = clHighlight;
  bool FAjustementSurCellule = false;
  std::function<void(const QString&)> FEspionDessin;
  TSurDessin FSurDessin;
  std::unique_ptr<THtmlDocument> FHtmlDocMesure;
  std::vector<THtmlDocument*> FHtmlDocs;
  TVelmoDrawCellEvent FOnDrawCell;
  std::function<bool()> FOnDrawCellActif;
  QString FLibelleCreationCourt;
  QString FLibelleCreationLong;
  TColor FCouleurLignes = 0;
  TColor FCouleurLignesFixes = 0;
  TColor FFixedColor = 0;
  TColor FCouleurFondNonEditable = 0;
  bool FVoileDesactive = false;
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
  int32_t FProfondeurBalise = 0;
  QStringList FEspionNoms;
  int32_t FEspionMaximum = 0;
  TListCoord FPireCellule{-1, -1};
  // Cell editing.
  uint8_t FDragArme = 0;
  bool FSaisieCreationEnCours = false;
  bool FEditionEnCours = false;
  TListCoord FCelluleEdition{-1, -1};
  QRect FRectEdition;
  QRect FRectEditionEcran;
  QPointer<QMenu> FMenuContextuel;
  // The keyboard, the mouse and the type-ahead search.
  TClavierListe FClavier;
  TSourisListe FSouris;
  TRechercheListe FRecherche;
  // Font-size steps.
  int32_t FTaillePolice = 1;
  std::vector<int32_t> FHauteursLignesBase;
  double FFacteurHauteur = 1.0;
  int32_t FHauteurMinLigne = 0;
  bool FApplicationTaille = false;
  bool FEchelleAppliquee = false;
  int32_t FLargeurCaractere = 0;
  int32_t FHauteurTexte = 0;
  int32_t FDPIEchelle = 0;
  // Hover, marks, timers and drops.
  TListCoord FCelluleSurvolee{-1, -1};
  QRect FRectSurvol;
  uint8_t FSurvol = 0;
  TDrawControl* FDrawControlSurvol = nullptr;
  bool FMarqueEcran = false;
  std::array<std::unique_ptr<IMinuterie>, 5> FMinuteries;
  TSurDessinDimensionnement FSurDessinDimensionnement;
  TDragControlOrvane* FDragActif = nullptr;
  // What only the overlays changed since the last paint: the cells are not painted again there.
  QRegion FZonesSurcouches;
  bool FBitmapPeint = false;
  // The resolution while the cells are captured (0: asked of the screen).
  int32_t FResolutionCapture = 0;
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

class TOrvaneListe::TGardeCanvasControles {
 public:
  explicit TGardeCanvasControles(TOrvaneListe& liste);
  ~TGardeCanvasControles();
  TGardeCanvasControles(const TGardeCanvasControles&) = delete;
  TGardeCanvasControles& operator=(const TGardeCanvasControles&) = delete;

 private:
  TOrvaneListe& FListe;
};

}  // namespace orvane
