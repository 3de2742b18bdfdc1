// The grid's properties and small queries, answered from its private part.
#include "ui/lists/grille/orvane_liste_prive.h"

namespace orvane {

// Exposes the state kept in d and in the parts the grid derives from, and passes keys, searches,
// exports and mouse queries to the helpers that own them. Most setters store a value without
// repainting; the few that call update() or notify the panel do so in their own body. Rows count
// from 0 with the fixed ones included, while data lines count from 1 after them, and a few small
// conversions link the two. The last group gives the other parts direct write access, which leaves
// repainting and notification to them.
IRelaisPanneauListe* TOrvaneListe::Panneau() const { return d->FPanneau; }

int32_t TOrvaneListe::ColCount() const { return d->FGeometrie.ColCount; }

int32_t TOrvaneListe::RowCount() const { return d->FGeometrie.RowCount; }

int32_t TOrvaneListe::FixedCols() const { return d->FGeometrie.FixedCols; }

int32_t TOrvaneListe::FixedRows() const { return d->FGeometrie.FixedRows; }

int32_t TOrvaneListe::DefaultColWidth() const { return d->FGeometrie.DefaultColWidth; }

int32_t TOrvaneListe::DefaultRowHeight() const { return d->FGeometrie.DefaultRowHeight; }

int32_t TOrvaneListe::DefaultMinColWidth() const { return d->FDefaultMinColWidth; }

int32_t TOrvaneListe::ListLineWidth() const { return d->FGeometrie.ListLineWidth; }

TListOptions TOrvaneListe::Options() const { return d->FGeometrie.Options; }

TVelmoOptions TOrvaneListe::VelmoOptions() const { return d->FVelmoOptions; }

bool TOrvaneListe::Editable() const { return d->FEditable; }

void TOrvaneListe::SetEditable(bool valeur) { d->FEditable = valeur; }

TListCoord TOrvaneListe::TopLeft() const { return d->FGeometrie.TopLeft; }

TCursor TOrvaneListe::HintCursor() const { return d->FHintCursor; }

TCursor TOrvaneListe::NormalCursor() const { return d->FNormalCursor; }

double TOrvaneListe::RatioPolice() const { return d->FRatioPolice; }

int32_t TOrvaneListe::NombreNiveaux() const { return d->FNombreNiveaux; }

// Stores the number alone; neither the layout nor the screen is refreshed here.
void TOrvaneListe::SetNombreNiveaux(int32_t nombre) { d->FNombreNiveaux = nombre; }

bool TOrvaneListe::AvecColonneCoche() const { return d->FAvecColonneCoche; }

void TOrvaneListe::SetAvecColonneCoche(bool valeur) { d->FAvecColonneCoche = valeur; }

int32_t TOrvaneListe::GetRowHeights(int32_t row) const { return d->FGeometrie.HauteurLigne(row); }

// True inside the bracket of deferred changes, when a change of layout is marked instead of
// applied.
bool TOrvaneListe::ChangementsDifferes() const { return d->FVerrouMiseAJour; }

// An empty table means that no column has a width of its own in the geometry.
bool TOrvaneListe::AvecTableLargeurs() const { return !d->FGeometrie.Largeurs.empty(); }

bool TOrvaneListe::AvecTableHauteurs() const { return d->FGeometrie.Hauteurs.Existe(); }

// Pixel positions are 64-bit because a long list goes past 32: 120 million rows of 20 pixels reach
// 2.4 billion.
int64_t TOrvaneListe::PositionRow(int32_t row) const { return d->FGeometrie.PositionRow(row); }

int32_t TOrvaneListe::RowAPosition(int64_t pixel) const { return d->FGeometrie.RowAPosition(pixel); }

// A read-only view; writing goes through GeometrieModifiable.
const TGeometrieListe& TOrvaneListe::Geometrie() const { return d->FGeometrie; }

TListCoord TOrvaneListe::Current() const { return d->FCurrent; }

TListCoord TOrvaneListe::Anchor() const { return d->FAnchor; }

// The check column is column 0, and its separating line is counted: 20 wide with a line of 1 gives
// 21. The result is 0 when the option is off or the grid has no column.
int32_t TOrvaneListe::LargeurColonneCoche() const {
  return d->FGeometrie.ColCount > 0 && d->FAvecColonneCoche ? GetColWidths(0) + d->FGeometrie.ListLineWidth : 0;
}

int32_t TOrvaneListe::LeftCol() const { return d->FGeometrie.TopLeft.X; }

int32_t TOrvaneListe::TopRow() const { return d->FGeometrie.TopLeft.Y; }

// Moves one axis and passes the other unchanged; the move itself belongs to MoveTopLeft, as in
// SetTopRow.
void TOrvaneListe::SetLeftCol(int32_t col) { MoveTopLeft(col, d->FGeometrie.TopLeft.Y); }

void TOrvaneListe::SetTopRow(int32_t row) { MoveTopLeft(d->FGeometrie.TopLeft.X, row); }

int32_t TOrvaneListe::NombreLignesAffichees(int32_t row) const { return d->FGeometrie.NombreLignesAffichees(row); }

int32_t TOrvaneListe::LigneAfficheeAvant(int32_t row) const { return d->FGeometrie.LigneAfficheeAvant(row); }

int32_t TOrvaneListe::LigneAfficheeDepuis(int32_t row) const { return d->FGeometrie.LigneAfficheeDepuis(row); }

int32_t TOrvaneListe::LigneAPositionTraits(int64_t pixel, int32_t trait) const {
  return d->FGeometrie.LigneAPositionTraits(pixel, trait);
}

TypeEtatGrille TOrvaneListe::EtatGrille() const { return d->FSouris.Etat(); }

int32_t TOrvaneListe::IndiceDimensionnement() const { return d->FSouris.IndiceDimensionnement(); }

int32_t TOrvaneListe::PositionDimensionnement() const { return d->FSouris.PositionDimensionnement(); }

int32_t TOrvaneListe::IndiceDeplacement() const { return d->FSouris.IndiceDeplacement(); }

int32_t TOrvaneListe::PositionDeplacement() const { return d->FSouris.PositionDeplacement(); }

bool TOrvaneListe::DimensionnementCommence() const { return d->FSouris.DimensionnementCommence(); }

bool TOrvaneListe::DeplacementCommence() const { return d->FSouris.DeplacementCommence(); }

QRect TOrvaneListe::RectIndicateurDeplacement() const { return d->FSouris.RectIndicateur(); }

TypeEtatGrille TOrvaneListe::EtatCurseur() const { return d->FSouris.EtatCurseur(); }

const TJeuxCouleurs& TApparenceGrille::JeuCouleurs() const { return FJeuCouleurs; }

// The index is not checked: it must lie within the colour table, and a negative one would become a
// huge size_t.
TColor TApparenceGrille::Couleur(int32_t indice) const { return FCouleurs[static_cast<size_t>(indice)]; }

const TCouleursEtat& TApparenceGrille::CouleursEtats() const { return FCouleursEtats; }

// The state colours and the background repaint the grid at once, unlike the line and fixed colours
// further down, which are only stored.
void TApparenceGrille::SetCouleursEtats(const TCouleursEtat& couleurs) {
  FCouleursEtats = couleurs;
  FGrille.update();
}

TColor TApparenceGrille::CouleurFond() const { return FCouleurFond; }

void TApparenceGrille::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  FGrille.update();
}

// Measured on a square whose side is the default row height, so the button follows that height and
// not the one of a particular row.
int32_t TOrvaneListe::TailleBoutonCumul() const {
  return RectBoutonCellule({0, 0, d->FGeometrie.DefaultRowHeight, d->FGeometrie.DefaultRowHeight}, 2).width();
}

int32_t TOrvaneListe::LigneDeRow(int32_t row) const { return row - d->FGeometrie.FixedRows + 1; }

int32_t TOrvaneListe::RowDeLigne(int32_t ligne) const { return ligne + d->FGeometrie.FixedRows - 1; }

int32_t TOrvaneListe::RowCreation() const {
  return (d->FVelmoOptions & AvecCreation) ? d->FGeometrie.FixedRows - 1 : -1;
}

// Held at 0 when the grid has fewer rows than fixed ones.
int32_t TOrvaneListe::NombreLignes() const { return std::max(d->FGeometrie.RowCount - d->FGeometrie.FixedRows, 0); }

// The fixed rows are added back, so 10 lines under 2 fixed rows ask SetRowCount for 12.
void TOrvaneListe::SetNombreLignes(int32_t nombre) { SetRowCount(nombre + d->FGeometrie.FixedRows); }

// Gives the live set: a caller that changes it has to repaint and notify by itself.
TypeEnsemble<Cardinal>& TOrvaneListe::NumerosSelectionnes() { return d->FNumerosSelectionnes; }

const TOrvaneListe::TGridCellsSelection& TOrvaneListe::CellulesSelectionnees() const {
  return d->FCellulesSelectionnees;
}

void TOrvaneListe::ViderCellulesSelectionnees() {
  // An already empty selection ends here, so the panel is not told of a change that did not
  // happen.
  if (d->FCellulesSelectionnees.empty()) return;
  d->FCellulesSelectionnees.clear();
  update();
  if (d->FPanneau) d->FPanneau->SelectionChangee();
}

int32_t TOrvaneListe::NombreLignesSelectionnees() const { return d->FNumerosSelectionnes.Count(); }

// Lines start at 1; the test comes before the cast to Cardinal, so zero and negative numbers never
// reach the set.
bool TOrvaneListe::DeselectionnerLigne(int32_t ligne) {
  return ligne > 0 && d->FNumerosSelectionnes.Remove(static_cast<Cardinal>(ligne));
}

// Clears the numbers alone, with no repaint and no notice to the panel, unlike
// ViderCellulesSelectionnees.
void TOrvaneListe::ViderSelection() { d->FNumerosSelectionnes.Clear(); }

int32_t TOrvaneListe::AncreSelection() const { return d->FAncreSelection; }

bool TOrvaneListe::SelectionClicDroit() const { return d->FSelectionClicDroit; }

void TOrvaneListe::SetSelectionClicDroit(bool valeur) { d->FSelectionClicDroit = valeur; }

int32_t TColonnesGrille::NombreColonnes() const { return FColonnesCreation.Count(); }

TAbstractInfoColonne* TColonnesGrille::GetColonneParNom(const QString& nom) const {
  return FColonnesOrdonnees.GetByNom(nom);
}

// Searched among the columns in creation order, so a hidden column can be found too.
TAbstractInfoColonne* TColonnesGrille::GetColonneParNumero(int32_t numero) const {
  return FColonnesCreation.GetByNumero(numero);
}

// Limited to the visible columns, whereas GetColonneParNom searches the whole ordered table.
TAbstractInfoColonne* TColonnesGrille::GetColonneAfficheeParNom(const QString& nom) const {
  return FColonnesVisibles.GetByNom(nom);
}

const std::vector<int32_t>& TColonnesGrille::OrdreColonnes() const { return FOrdreColonnes; }

const TTableInfoColonneOrdreCreation& TColonnesGrille::ColonnesCreation() const { return FColonnesCreation; }

const TTableInfoColonneOrdonnee& TColonnesGrille::ColonnesOrdonnees() const { return FColonnesOrdonnees; }

const TTableInfoColonneOrdonnee& TColonnesGrille::ColonnesVisibles() const { return FColonnesVisibles; }

void TOrvaneListe::SetInstanciateurInfoColonne(IInstanciateurInfoColonne* instanciateur) {
  d->FInstanciateurInfoColonne = instanciateur;
}

void TOrvaneListe::SetUtilitaireAffichageColonne(IUtilitaireAffichageColonneStr* utilitaire) {
  d->FUtilitaireAffichageColonne = utilitaire;
}

TCanvasExportCSV* TCaptureGrille::CanvasExportCSV() const { return FCanvasExportCSV.get(); }

// The export canvas also serves hints and size calculation, told apart by its mode. Without a
// canvas both queries are false.
bool TCaptureGrille::EstModeHint() const { return FCanvasExportCSV && FCanvasExportCSV->ModeExport() == meHint; }

bool TCaptureGrille::EstModeCalcSize() const {
  return FCanvasExportCSV && FCanvasExportCSV->ModeExport() == meCalcSize;
}

TypeInfosCell::TypeDrawCell TOrvaneListe::TypeDessinDominant() const { return d->FTypeDessinDominant; }

const QStringList& TEspionPeintures::BalisesDessin() const { return FBalisesDessin; }

void TEspionPeintures::SetEspionDessin(std::function<void(const QString&)> espion) {
  FEspionDessin = std::move(espion);
}

// An empty optional ends the capture, since CaptureEnCours tests whether a canvas is present.
void TOrvaneListe::SetCanvasCapture(std::optional<TCanvas> canvas) { FCanvasCapture = std::move(canvas); }

// Separate from the capture: this one makes CanvasRemplace true but leaves CaptureEnCours false.
void TOrvaneListe::SetCanvasSubstitut(std::optional<TCanvas> canvas) { d->FCanvasSubstitut = std::move(canvas); }

// The bitmap is fitted to the client size before it is returned, hence a method that is not const.
// BitmapPeint gives it as it stands.
const QImage& TOrvaneListe::Bitmap() {
  d->AjusterBitmap();
  return d->FBitmap;
}

IInterfaceurListe* TOrvaneListe::Interfaceur() const { return d->FInterfaceur.get(); }

bool TOrvaneListe::NotificationEnCours() const { return d->FNotificationEnCours; }

// Holds -1, -1 when no cell is being dragged; DebuterGlisser then refuses to start.
const TListCoord& TOrvaneListe::CelluleDrag() const { return d->FCelluleDrag; }

// The cell DragOver last settled on, or -1, -1 when the grid is not the target.
const TListCoord& TOrvaneListe::DragDestination() const { return d->FDragDestination; }

TColor TPeintresCellules::CouleurSelection() const { return FCouleurSelection; }

const QStringList& TPeintresCellules::MotsRecherches() const { return FMotsRecherches; }

const std::vector<TypeDrawHint>& TPeintresCellules::DrawHints() const { return FDrawHints; }

void TPeintresCellules::ViderDrawHints() { FDrawHints.clear(); }

void TApparenceGrille::SetSurDessin(TSurDessin surDessin) { FSurDessin = std::move(surDessin); }

const TApparenceGrille::TSurDessin& TApparenceGrille::SurDessin() const { return FSurDessin; }

// The second function may be empty, in which case the event counts as active whenever it is set.
void TApparenceGrille::SetOnDrawCell(TVelmoDrawCellEvent evenement, std::function<bool()> actif) {
  FOnDrawCell = std::move(evenement);
  FOnDrawCellActif = std::move(actif);
}

// The activity test is called only when there is an event to run, and afresh at each query, so its
// answer may change between two paintings.
bool TApparenceGrille::AvecOnDrawCell() const { return FOnDrawCell && (!FOnDrawCellActif || FOnDrawCellActif()); }

QString TApparenceGrille::LibelleCreationCourt() const { return FLibelleCreationCourt; }

QString TApparenceGrille::LibelleCreationLong() const { return FLibelleCreationLong; }

TColor TApparenceGrille::CouleurLignes() const { return FCouleurLignes; }

// Stored without an update(): the new colour shows at the next painting of the cells.
void TApparenceGrille::SetCouleurLignes(TColor couleur) { FCouleurLignes = couleur; }

TColor TApparenceGrille::CouleurLignesFixes() const { return FCouleurLignesFixes; }

void TApparenceGrille::SetCouleurLignesFixes(TColor couleur) { FCouleurLignesFixes = couleur; }

TColor TApparenceGrille::FixedColor() const { return FFixedColor; }

void TApparenceGrille::SetFixedColor(TColor couleur) { FFixedColor = couleur; }

TColor TApparenceGrille::CouleurFondNonEditable() const { return FCouleurFondNonEditable; }

void TApparenceGrille::SetCouleurFondNonEditable(TColor couleur) { FCouleurFondNonEditable = couleur; }

bool TApparenceGrille::VoileDesactive() const { return FVoileDesactive; }

void TApparenceGrille::SetVoileDesactive(bool valeur) { FVoileDesactive = valeur; }

bool TOrvaneListe::DessinEnCours() const { return d->FDessinEnCours; }

int32_t TOrvaneListe::DessinsImbriques() const { return d->FDessinsImbriques; }

TListVelmoDrawState TOrvaneListe::EtatAlternance() const { return d->FEtatAlternance; }

const std::vector<THtmlDocument*>& TPeintresCellules::HtmlDocs() const { return FHtmlDocs; }

int64_t TOrvaneListe::NombreDrawCell() const { return d->FNombreDrawCell; }

const QStringList& TEspionPeintures::EspionNoms() const { return FEspionNoms; }

int32_t TEspionPeintures::EspionMaximum() const { return FEspionMaximum; }

void TEspionPeintures::SetEspionMaximum(int32_t valeur) { FEspionMaximum = valeur; }

TListCoord TEspionPeintures::PireCellule() const { return FPireCellule; }

uint8_t TEditionGrille::DragArme() const { return FDragArme; }

bool TEditionGrille::SaisieCreationEnCours() const { return FSaisieCreationEnCours; }

void TEditionGrille::SetSaisieCreationEnCours(bool valeur) { FSaisieCreationEnCours = valeur; }

bool TEditionGrille::EditionEnCours() const { return FEditionEnCours; }

TListCoord TEditionGrille::CelluleEdition() const { return FCelluleEdition; }

QRect TEditionGrille::RectEdition() const { return FRectEdition; }

QRect TEditionGrille::RectEditionEcran() const { return FRectEditionEcran; }

QMenu* TEditionGrille::MenuContextuel() const { return FMenuContextuel; }

void TEditionGrille::SetMenuContextuel(QMenu* menu) { FMenuContextuel = menu; }

// No link under the mouse gives an empty string, so the caller has no optional to unwrap.
QString TOrvaneListe::HrefSurvol() const { return d->FSouris.HrefSurvol().value_or(QString()); }

bool TOrvaneListe::EstEditable() { return d->FEditable; }

// FDragArme says more than whether a drag is armed: these two values mark a line being edited or
// created. Setting it to 0, as TerminerGlisser does, therefore makes this false as well.
bool TOrvaneListe::EnSaisieLigne() { return FDragArme == kArmeEdition || FDragArme == kArmeCreation; }

const std::vector<std::unique_ptr<TDrawControl>>& TControlesDessinesGrille::DrawControls() const {
  return FDrawControls;
}

TAutoCloseListBoxAbstractLinker* TControlesDessinesGrille::LinkerListBox() const { return FLinkerListBox.get(); }

// True while a column is being asked to describe a cell.
bool TOrvaneListe::DemandeInfosCell() const { return d->FDemandeInfosCell; }

uint8_t TSurvolListe::Survol() const { return FSurvol; }

TListCoord TSurvolListe::CelluleSurvolee() const { return FCelluleSurvolee; }

QRect TSurvolListe::RectSurvol() const { return FRectSurvol; }

TDrawControl* TSurvolListe::DrawControlSurvol() const { return FDrawControlSurvol; }

bool TSurvolListe::MarqueEcran() const { return FMarqueEcran; }

void TOrvaneListe::SetSurDessinDimensionnement(TSurDessinDimensionnement surDessin) {
  d->FSurDessinDimensionnement = std::move(surDessin);
}

// Clears the source cell and the destination together. With both at -1, -1 a new drag needs a new
// cell, and the next DragOver on a real cell sees a change.
void TOrvaneListe::ReinitialiserDrag() { d->FDragDestination = d->FCelluleDrag = {-1, -1}; }

// While set, DragOver judges the destination again at each move, even within the same cell. It
// stays set until a caller lowers it.
void TOrvaneListe::SetReevaluerDrag(bool valeur) { d->FReevaluerDrag = valeur; }

// Null when no drag from this grid is running; TicTimer relies on that to stop the scrolling
// ticks.
TDragControlOrvane* TOrvaneListe::DragControl() const { return d->FDragActif; }

QStringList TOrvaneListe::ExporterLignesCSV(QChar delimiteur, QObject* panneau,
                                            const TSurAccederHintEvent& surAccederHint, int32_t& nombreColonnes) {
  return d->FExport.ExporterLignes(delimiteur, panneau, surAccederHint, nombreColonnes);
}

void TOrvaneListe::CopierListe(QObject* panneau, const TSurAccederHintEvent& surAccederHint,
                               IGestionExportCSVMultiListes* gestionMultiListes) {
  d->FExport.Copier(panneau, surAccederHint, gestionMultiListes);
}

QStringList TOrvaneListe::TextesRecherche(QObject* panneau) { return d->FExport.TextesRecherche(panneau); }

// The key is passed on by reference, so what the keyboard part writes to it reaches the caller.
void TOrvaneListe::ToucheEnfoncee(uint16_t& touche, Qt::KeyboardModifiers modificateurs) {
  d->FClavier.ToucheEnfoncee(touche, modificateurs);
}

void TOrvaneListe::keyPressEvent(QKeyEvent* evenement) { d->FClavier.Presser(evenement); }

void TOrvaneListe::CaractereSaisi(QChar caractere, Qt::KeyboardModifiers modificateurs) {
  d->FRecherche.Saisir(caractere, modificateurs);
}

// Also called by TicTimer when the search timer expires, followed there by a restored screen.
void TOrvaneListe::ReinitialiserRecherche() { d->FRecherche.Reinitialiser(); }

void TOrvaneListe::DessinerCadreRecherche(TCanvas canvas) { d->FRecherche.DessinerCadre(canvas); }

const QString& TOrvaneListe::RechercheSaisie() const { return d->FRecherche.Saisie(); }

int32_t TOrvaneListe::EtatRecherche() const { return d->FRecherche.Etat(); }

int32_t TOrvaneListe::PremiereLigneRecherche() const { return d->FRecherche.PremiereLigne(); }

int32_t TOrvaneListe::DerniereLigneRecherche() const { return d->FRecherche.DerniereLigne(); }

int32_t TOrvaneListe::ColonneRecherche() const { return d->FRecherche.Colonne(); }

const TMatchParse& TOrvaneListe::MeilleurResultat() const { return d->FRecherche.MeilleurResultat(); }

// The step, from 1 to 5, and not a size in points; TaillePoliceGrille gives the points.
int32_t TPoliceGrille::TaillePolice() const { return FTaillePolice; }

int32_t TPoliceGrille::LargeurCaractere() const { return FLargeurCaractere; }

// The height of a "0" in the current font, as MesurerCaractere last took it.
int32_t TPoliceGrille::HauteurCaractere() const { return FHauteurTexte; }

// Applies to rows whose base height is under HauteurMinLigne, and to the default height when there
// is no table. It is 1.0 at step 1.
double TPoliceGrille::FacteurTaille() const { return FFacteurTaille; }

// Applies to rows at or above HauteurMinLigne; it combines the growth in height with the growth in
// width.
double TPoliceGrille::FacteurHauteur() const { return FFacteurHauteur; }

// Computed when the grid leaves step 1, from the text height of that step, so it does not grow
// with the font.
int32_t TPoliceGrille::HauteurMinLigne() const { return FHauteurMinLigne; }

// One height per row if a table existed when the grid left step 1, otherwise the default height as
// a single entry.
const std::vector<int32_t>& TPoliceGrille::HauteursLignesBase() const { return FHauteursLignesBase; }

void TOrvaneListe::SetHintCursor(TCursor curseur) { d->FHintCursor = curseur; }

void TOrvaneListe::SetNormalCursor(TCursor curseur) { d->FNormalCursor = curseur; }

TCursor TOrvaneListe::DragCursor() const { return d->FDragCursor; }

void TOrvaneListe::SetDragCursor(TCursor curseur) { d->FDragCursor = curseur; }

int32_t TOrvaneListe::TRequetesSelection::NombreLignes() const {
  return FGrille.d->FGeometrie.RowCount - FGrille.d->FGeometrie.FixedRows;
}

// --- IAccesGrille

TGeometrieListe& TOrvaneListe::GeometrieModifiable() { return d->FGeometrie; }

// The live vector, for the parts that build the selection. Changing it neither repaints nor calls
// SelectionChangee.
std::vector<TListCoord>& TOrvaneListe::CellulesModifiables() { return d->FCellulesSelectionnees; }

void TOrvaneListe::SetAncreSelection(int32_t ligne) { d->FAncreSelection = ligne; }

// The same field as the one read by EnSaisieLigne, so arming a drag and entering a line exclude
// each other.
void TOrvaneListe::SetDragArme(uint8_t arme) { FDragArme = arme; }

void TOrvaneListe::SetCelluleDrag(const TListCoord& cellule) { d->FCelluleDrag = cellule; }

// Returned without AjusterBitmap, so its size may lag behind the client area.
const QImage& TOrvaneListe::BitmapPeint() const { return d->FBitmap; }

int32_t TOrvaneListe::ColonneInfosCellules() const { return d->FColonneInfosCellules; }

// The collection counts as complete once the table of places has one entry per row, including rows
// whose entry is -1 because only their kind was counted.
bool TOrvaneListe::InfosCellulesCompletes() const {
  return d->FRangsInfosCellules.size() == static_cast<size_t>(d->FGeometrie.RowCount);
}

bool TOrvaneListe::EspionDessinActif() const { return static_cast<bool>(FEspionDessin); }

// True for a substitute as well as for a capture; CaptureEnCours tells the second case apart.
bool TOrvaneListe::CanvasRemplace() const { return d->FCanvasSubstitut || FCanvasCapture; }

bool TOrvaneListe::CaptureEnCours() const { return FCanvasCapture.has_value(); }
// Gives the other parts the mouse state itself: TSurvolListe reads and forgets the press point
// through it.
TSourisListe& TOrvaneListe::Souris() { return d->FSouris; }

}  // namespace orvane
