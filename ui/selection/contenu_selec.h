// The content of a selection list: everything the list shows and lets the
// user do is asked of it — lines, texts, titles, hints, pictures and HTML
// cells, check boxes and how they start, linked and incompatible lines,
// editing, creation, deletion, moves, drags and the incremental search.
// Every question has a default answer, so a content answers only those that
// matter to it:
//
//   class TContenuJours : public TContenuSelecSimple {
//     QString GetTexte(TListeSelec*, int32_t, int32_t ligne) override { return Jours.value(ligne); }
//   };
//
// Lines are content lines from 0; title rows are negative (-1 next to the
// lines); column -1 is the line's check box. A default that answers for a
// line out of range answers as for no line. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/containers/liste.h"
#include "tables/interfaceur_liste.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/lists/elements/types_liste.h"
#include "ui/selection/type_liste_selec.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SSelectionNonSupprimable, "La sélection ne peut pas être supprimée.");
OV_TEXTE_RESSOURCE(STitreSuppressionImpossible, "Suppression impossible !");
OV_TEXTE_RESSOURCE(SVisualiserTableAffichage, "[DEBUG] Visualiser le contenu de la table d'affichage");

class TGraphic;
class THtmlContent;
class THtmlDocument;
class TListeSelec;
class TOrvaneListe;
class TOvSkinListe;

// The colour that stands for the skin's colour of the row kind.
inline constexpr TColor kCouleurSelonSkin = 0x1FFFFFFF;

// The display options of one cell, filled by the list, then by the content.
struct TypeOptionsAffichageCellule {
  int32_t FRang = 0;
  TOrvaneListe* FListe = nullptr;
  bool FFixedCell = false;
  TypeAffichageCellule FTypeCellule = caa_Standard;
  bool FAfficherEnHtml = false;
  bool FConserverFondCelluleHtml = false;
  // The background of caa_Couleur.
  TColor FCouleur = 0;
  bool FEstSelectionne = false;
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  TypeListe<TypeBoutonCellule> FBoutonsCellule;
  bool AlternerCouleurs = false;
  bool EstEditable = false;
  bool FusionLigneEntiere = false;
  std::vector<int32_t> ColsContenuAFusionner;
  // The first and last grid rows merged.
  std::pair<int32_t, int32_t> RowsViewAFusionner{0, 0};
  TAlignment HAlign = kAlignementGauche;
  TVerticalAlignment VAlign = kAlignementHaut;
  TFontStyles FontStyles = 0;
  // kCouleurSelonSkin: the skin's colour of the row kind.
  TColor FontColor = 0;
  bool FontColorMemeSurSelection = false;
  TBrushStyle BrushStyle = bsSolid;
  int32_t Indentation = 0;
  int32_t MargeGauche = 0;
  int32_t MargeDroite = 0;
  // -1: none.
  int32_t DecalageDroiteTexte = 0;
  bool AppliquerHauteurLigneDefaut = false;
  TypeInfoCumul InfosCumul;
  TypeInfosCell SpecialiserCell;

  // Cleared, then the standard look; a fixed cell takes the skin's colour.
  static TypeOptionsAffichageCellule Create(TOrvaneListe* liste, int32_t rang, bool fixedCell);
  void InitStandard();
  void InitTotal(TypeTotalStyle style);
  // Levels 1 to 9 give caa_Cumul1 .. caa_Cumul9; another leaves the kind.
  void InitCumul(int32_t niveau, bool editable);
  // The text is HTML; without the cell's background the brush is clear.
  void AfficherHtml(bool conserverFondCellule);
  // The grid's drawing state of the cell.
  TListVelmoDrawState GetState() const;
};

// The display options of a title cell.
struct TypeOptionsAffichageTitre {
  bool FCelluleFusionnee = false;
  std::vector<int32_t> FColsContenuFusion;
  TypeLigneTitre FBottomRowFusion = 0;
  TypeLigneTitre FTopRowFusion = 0;
  TypeListe<TypeBoutonCellule> FBoutonsCellule;
  bool FAfficherCoche = false;
  TypeCocheSelec FEtatCocheSelec = csPasDeCoche;
  TBrushStyle BrushStyle = bsSolid;

  static TypeOptionsAffichageTitre Create() { return {}; }
  // These columns drawn as one cell from the top row to the bottom one.
  void FusionnerCellules(const std::vector<int32_t>& colonnes, TypeLigneTitre topRow, TypeLigneTitre bottomRow);
};

// Where a title picture goes against its caption.
struct TypeOptionsImageTitre {
  TPicTextPosition Position = ptpCenterPicRightTxt;
  // Shown only when the long caption does not fit beside it.
  bool SeulementSiTropLong = false;
};

// Where a cell picture goes.
struct TypeOptionsAffichageImageCellule {
  TAlignment HAlign = kAlignementCentre;
  TVerticalAlignment VAlign = kAlignementCentre;
  // The text goes to the CSV export only; the picture is drawn alone.
  bool TextePourExportCSVUniquement = false;
  TColor FontColor = 0;
  QString Hint;

  static TypeOptionsAffichageImageCellule Create() { return {}; }
};

class TContenuSelec : public TObjetInterfacable {
 public:
  TContenuSelec();
  ~TContenuSelec() override;

  // Debug action shown as "[DEBUG] Visualiser le contenu de la table
  // d'affichage" when the program's debug option is on.
  std::function<void(TOvSkinListe* liste)> ProcVisualiserTable;
  // Told of the new provider of the list's extraction label.
  std::function<void(TListeSelec* liste, std::function<QString()> fournisseur)> ProcTexteReference;
  // Providers of the captions of the automatic selection and extraction labels.
  std::function<QString()> ProcLibelleSelection;
  std::function<QString()> ProcLibelleExtraction;

  // --- Binding and filling ---
  // The display table whose rows the grid reads; null: none.
  virtual IInterfaceurListe* GetInterfaceur() { return nullptr; }
  virtual void SurChangementTri(TListeSelec* /*liste*/) {}
  // The user validates: true ends the validation; false makes the list refill.
  virtual bool Valider(TListeSelec* liste, const std::vector<int32_t>& lignesCochees,
                       const std::vector<int32_t>& lignesDecochees) = 0;
  // The number of lines and the lines the user's marks cover; false makes
  // the list rebuild with them, true leaves it unchanged.
  virtual bool Remplir(TListeSelec* liste, std::vector<int32_t>& lignesCochees, std::vector<int32_t>& lignesDecochees,
                       int32_t& nbLignes, bool conserverSelection) = 0;
  virtual bool EstUnCumul(TListeSelec* /*liste*/, int32_t /*ligne*/) { return false; }
  virtual void GetGenreSelection(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/, uint8_t& genre) {
    genre = 0;
  }
  virtual void Attacher(TListeSelec* /*liste*/) {}

  // --- Selection and check marks ---
  virtual void SurRequeteSelection(TListeSelec* /*liste*/, int32_t /*ligne*/, int32_t /*colonne*/, bool& /*accepter*/) {
  }
  virtual bool EstSelectionnable(TListeSelec* /*liste*/, int32_t /*ligne*/, int32_t /*colonne*/) { return true; }
  // Each selectable line takes the state, as changed by the user.
  virtual void AppliquerEtatCoche(TListeSelec* liste, TypeEtatCoche etat, const std::vector<int32_t>& lignes);
  virtual bool GetLigneDeNumero(Cardinal /*numero*/, int32_t& ligne) {
    ligne = 0;
    return false;
  }
  virtual bool GetNumeroDeLigne(int32_t /*ligne*/, Cardinal& numero) {
    numero = 0;
    return false;
  }
  // After the user's marks changed; true makes the list re-apply both sets.
  virtual bool SurModificationCoches(TListeSelec* /*liste*/, bool /*modifie*/, bool /*parUtilisateur*/,
                                     std::vector<int32_t>& /*lignesCochees*/,
                                     std::vector<int32_t>& /*lignesDecochees*/) {
    return false;
  }
  // The lines whose mark follows this line's.
  virtual std::vector<int32_t> GetLignesLiees(int32_t ligne) { return {ligne}; }
  virtual void ApresInitialiserAffichage(TListeSelec* /*liste*/) {}
  virtual bool CompleterCoches(TListeSelec* /*liste*/, std::vector<int32_t>& /*lignesCochees*/,
                               std::vector<int32_t>& /*lignesDecochees*/) {
    return false;
  }
  virtual TypeEtatCoche GetEtatCocheInitial(TListeSelec* /*liste*/, int32_t /*ligne*/) { return cEtatDecoche; }
  // 0 no checkable line checked, 1 all, 2 some.
  virtual uint8_t GetEtatCocheGenerale(TListeSelec* liste);
  virtual bool AvecCoche(int32_t /*ligne*/) { return true; }
  virtual bool EstCocheModifiable(int32_t ligne) { return AvecCoche(ligne) && !EstCocheFigee(ligne); }
  // The lines checked after a click on the general check box; false: none
  // (cSelecSansCocheGenerale).
  virtual bool GetLignesACocher(TListeSelec* liste, uint8_t etatGeneral, std::vector<int32_t>& lignes);
  // True lets the column draw the standard box.
  virtual bool DessinerCoche(TListeSelec* /*liste*/, int32_t /*ligne*/, const QRect& /*rectangle*/,
                             TypeEtatCoche /*etat*/, TCanvas& /*canvas*/) {
    return true;
  }
  virtual void SurLigneIncompatible(TListeSelec* /*liste*/, int32_t /*ligne*/) {}

  // --- Group rows ---
  // Folding with cell selection empties the selected cells.
  virtual void SurDeploiement(TListeSelec* liste, bool deploye);
  virtual void SurBoutonDeploiement(TListeSelec* /*liste*/, int32_t /*etat*/) {}
  virtual void SurClicBoutonCumul(TListeSelec* /*liste*/, int32_t /*ligne*/, int32_t /*bouton*/,
                                  const QRect& /*rectangle*/) {}
  virtual QString GetHintBoutonCumul(TListeSelec* /*liste*/, int32_t /*ligne*/, uint8_t /*bouton*/) { return {}; }

  // --- Events ---
  virtual void SurClicTitre(TListeSelec* /*liste*/, TypeLigneTitre /*ligne*/, int32_t /*colonne*/,
                            const QPoint& /*point*/) {}
  virtual void SurSelection(TListeSelec* /*liste*/) {}
  virtual void SurClicCellule(TListeSelec* /*liste*/, int32_t /*ligne*/, int32_t /*colonne*/,
                              Qt::KeyboardModifiers /*shift*/, const QPoint& /*point*/) {}
  virtual void SurToucheEnfoncee(TListeSelec* /*liste*/, uint16_t& /*touche*/, Qt::KeyboardModifiers /*shift*/) {}

  // --- Editing, creation, deletion ---
  // True when the edit was done; ligne may move to the next line to edit.
  virtual bool Editer(TListeSelec* /*liste*/, TypeModeEditionSelec /*mode*/, int32_t /*colonne*/, int32_t& /*ligne*/) {
    return false;
  }
  // A whole line: first with cValidationDebut (false cancels), last with the outcome.
  virtual bool EditerPlusieurs(TListeSelec* /*liste*/, TypeEtatValidation /*etat*/, int32_t& /*ligne*/) {
    return false;
  }
  virtual bool PeutCreer(TListeSelec* /*liste*/) { return true; }
  // First with cValidationDebut, then with the outcome of the creation.
  virtual void Creer(TListeSelec* /*liste*/, TypeEtatValidation /*etat*/) {}
  // An exception escaped an edit: true swallows it; false lets the list show it.
  virtual bool GererException(bool /*editionLigne*/, const std::exception& /*e*/) { return false; }
  // Shows "La sélection ne peut pas être supprimée." titled "Suppression impossible !".
  virtual void SignalerSuppressionImpossible(TListeSelec* liste, const std::vector<int32_t>& lignes);
  // Deletes the lines; true when done.
  virtual bool Supprimer(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) { return false; }
  virtual void ApresSuppression(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) {}
  // True when the list's options allow a deletion.
  virtual bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message);

  // --- Moves and drags ---
  // True with cSelecSupprAvecInfoFantome.
  virtual bool PeutCommencerGlisser(TListeSelec* liste, TDragControlOrvane* dragPersonnalise,
                                    TypeCoordListeSelec& coord);
  virtual void CompleterInfosGlisser(TListeSelec* /*liste*/, TDragControlOrvane* /*dragInfos*/, TDragState /*etat*/,
                                     const TypeCoordListeSelec& /*origine*/,
                                     const TypeCoordListeSelec& /*destination*/) {}
  // Empty: the list's own drag caption.
  virtual QString GetTitreGlisser(TListeSelec* /*liste*/, const TypeCoordListeSelec& /*coord*/) { return {}; }
  virtual void CompleterInfosDepot(TListeSelec* /*liste*/, TDragControlOrvane* /*dragInfos*/, TDropTargetInfo /*cible*/,
                                   const TypeCoordListeSelec& /*origine*/, const TypeCoordListeSelec& /*destination*/) {
  }
  virtual bool AutoriserDeplacement(TListeSelec* /*liste*/, const TypeCoordListeSelec& /*origine*/,
                                    const TypeCoordListeSelec& /*destination*/, bool /*avecFantome*/) {
    return true;
  }
  // The line's new line; -1 when nothing moved.
  virtual int32_t Deplacer(TListeSelec* /*liste*/, const TypeCoordListeSelec& /*origine*/,
                           const TypeCoordListeSelec& /*destination*/) {
    return -1;
  }
  // Where the arrow buttons move a line (-1 above the first).
  virtual void GetLignesVoisines(TListeSelec* /*liste*/, int32_t ligne, int32_t& precedente, int32_t& suivante) {
    precedente = ligne - 1;
    suivante = ligne + 1;
  }

  // --- Search and sort ---
  // -2: the content does not search.
  virtual int32_t ChercherLigne(TListeSelec* /*liste*/, const QString& /*texte*/) { return -2; }
  virtual QString GetTexteRecherche(TListeSelec* liste, int32_t colonne, int32_t ligne) {
    return GetTexte(liste, colonne, ligne);
  }
  virtual void SurChangementColonnesTri(TListeSelec* /*liste*/, int32_t /*colonneTri1*/, int32_t /*colonneTri2*/) {}
  virtual bool AutoriserTri(TListeSelec* /*liste*/, int32_t /*colonne*/, const QPoint& /*point*/) { return true; }
  // Whether the line may be selected together with the current one.
  virtual bool SontCompatibles(TListeSelec* /*liste*/, int32_t /*ligneCourante*/, int32_t /*ligne*/) { return true; }

  // --- Cells ---
  virtual QString GetTexte(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) { return {}; }
  // False: no text to draw.
  virtual bool GetOptionsAffichageCellule(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                          TypeOptionsAffichageCellule& /*options*/) {
    return true;
  }
  virtual QString GetTexteLigneBas(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                   TypeOptionsAffichageCellule& /*options*/) {
    return {};
  }
  // Not owned by the caller.
  virtual TGraphic* GetImage(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                             TypeOptionsAffichageImageCellule& /*options*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetOrvaFont(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                   TypeOptionsAffichageImageCellule& /*options*/) {
    return {};
  }
  virtual TGraphic* GetImageLigneBas(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                     TypeOptionsAffichageImageCellule& /*options*/) {
    return nullptr;
  }
  // Asked only with cSelecAvecDocumentHtml.
  virtual THtmlDocument* GetDocumentHtml(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) {
    return nullptr;
  }
  // After the standard drawing of the cell.
  virtual void DessinerCellule(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                               const TypeOptionsAffichageCellule& /*options*/, TCanvas& /*canvas*/,
                               const QRect& /*rectangle*/) {}
  virtual void DessinerLigneBas(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                const TypeOptionsAffichageCellule& /*options*/, TCanvas& /*canvas*/,
                                const QRect& /*rectangle*/) {}
  virtual void DessinerCelluleOverlay(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                      const QRect& /*rectangle*/, TCanvas& /*canvasOverlay*/, bool /*surLigneCreation*/,
                                      bool& /*rafraichir*/) {}

  // --- Titles ---
  virtual QString GetTitre(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/) { return {}; }
  // Used when the long caption does not fit.
  virtual QString GetTitreCourt(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/) { return {}; }
  virtual TGraphic* GetImageTitre(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/,
                                  TypeOptionsImageTitre& /*options*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetOrvaFontTitre(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/) {
    return {};
  }
  // False (and no picture) leaves the title cell undrawn.
  virtual bool GetOptionsAffichageTitre(TListeSelec* /*liste*/, TypeLigneTitre /*ligne*/, int32_t /*colonne*/,
                                        TypeOptionsAffichageTitre& /*options*/) {
    return true;
  }
  virtual void DessinerTitre(TListeSelec* /*liste*/, TypeLigneTitre /*ligne*/, int32_t /*colonne*/, TCanvas& /*canvas*/,
                             const QRect& /*rectangle*/) {}

  // --- Permissions and hints ---
  // The cell cannot be edited even in an editable column.
  virtual bool EstLectureSeule(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) { return false; }
  // The line's box is shown, never changed.
  virtual bool EstCocheFigee(int32_t /*ligne*/) { return false; }
  // Column -1: empty; a title row: its title; a line: its text.
  virtual QString GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer);
  virtual QString GetHintLigneBas(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) { return {}; }
  virtual QString GetHintTitre(TListeSelec* /*liste*/, int32_t /*colonne*/, TypeLigneTitre /*ligne*/) { return {}; }
  virtual void SurDoubleClicLigneBas(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) {}
  // Asked only with cSelecAdapterHauteurLignes; the grid's default height.
  virtual int32_t GetHauteurLigne(TListeSelec* liste, int32_t ligne);
  virtual bool AutoriserCalculLargeur(int32_t /*colonne*/) { return true; }
  // True when the user checked or unchecked a line.
  virtual bool EstValidable(TListeSelec* /*liste*/, const std::vector<int32_t>& lignesCochees,
                            const std::vector<int32_t>& lignesDecochees) {
    return !lignesCochees.empty() || !lignesDecochees.empty();
  }
  // The searches consider only the active lines.
  virtual bool EstActif(TListeSelec* /*liste*/, int32_t /*ligne*/) { return true; }
  // The incremental search reached a line of a list with check boxes.
  virtual void SurParseur(TListeSelec* /*liste*/, int32_t /*ligne*/) {}
  virtual void SurClicNoeudHtml(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/, THtmlContent* /*noeud*/,
                                Qt::MouseButton /*bouton*/, Qt::KeyboardModifiers /*shift*/, const QPoint& /*point*/) {}
  // traite: the link was followed by the content.
  virtual void AvantNavigationHtml(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/,
                                   const QString& /*lien*/, bool& /*traite*/) {}
  virtual void ApresCreationControles(TListeSelec* /*liste*/) {}
};

// A content whose lines are a plain count given by the form that shows it:
// it accepts every validation, leaves the list as it is when asked to
// refill, and is never edited.
class TContenuSelecSimple : public TContenuSelec {
 public:
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t&, bool) override { return true; }
  bool EstLectureSeule(TListeSelec*, int32_t, int32_t) override { return true; }

  int32_t NombreLignes() const { return FNombreLignes; }
  void SetNombreLignes(int32_t nombre) { FNombreLignes = nombre; }

 private:
  int32_t FNombreLignes = 0;
};

}  // namespace orvane
