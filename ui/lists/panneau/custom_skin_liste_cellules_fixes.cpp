// The list panel's fixed cells: rows under the grid and columns right of
// it, aligned with the grid's columns and rows; their sizes follow the
// grid's defaults until written. Painted into a picture each, by the
// column descriptions, with the drawn controls of zones 2 and 3; the
// panel's mouse and hints over them.
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/gestion_hints.h"
#include "ui/lists/grille/info_colonne.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

// Sizes, paints and hit-tests the cells the panel draws around its grid, below it and to its
// right. Each painting rebuilds both pictures from the grid's scroll position and records the
// rectangle of each painted cell in panel coordinates; mouse, cursor and hint code look cells up
// in those rectangles, so they answer for the last painting. Cells are indexed by grid column or
// grid row, and a right column's footer cells follow its grid rows. Drawn controls use picture
// coordinates instead, and a guard lends them canvases for the time of a painting or mouse action.
// Changes of size either lay the panel out again or ask for a repaint.
TypeFixedBottomRow::TypeFixedBottomRow(TOvCustomSkinListe* liste)
    : FOrvaneListe(liste->Liste()), FSkinListe(liste), FRowHeight(liste->Liste()->DefaultRowHeight()) {}

// Computed at each call, so a change of the grid's factors needs no update here. A default height
// of 20 with a FacteurTaille of 1.5 gives 30.
int32_t TypeFixedBottomRow::RowHeight() const {
  if (FDefaultRowHeight)
    return static_cast<int32_t>(std::lround(FOrvaneListe->DefaultRowHeight() * FOrvaneListe->FacteurTaille()));
  // A written height below the grid's minimum follows FacteurTaille, others follow FacteurHauteur.
  // With a minimum of 18, a height of 16 and a FacteurTaille of 1.25, the product is 20, which
  // MettreAEchelle then scales.
  const double facteur =
      FRowHeight < FOrvaneListe->HauteurMinLigne() ? FOrvaneListe->FacteurTaille() : FOrvaneListe->FacteurHauteur();
  return MettreAEchelle(static_cast<int32_t>(std::lround(FRowHeight * facteur)));
}

// Writing a height ends the link with the grid's default for good: Reinitialiser leaves it alone
// from then on. The value is stored unscaled, because RowHeight scales it when read.
void TypeFixedBottomRow::SetRowHeight(int32_t hauteur) {
  FDefaultRowHeight = false;
  FRowHeight = hauteur;
  FSkinListe->Disposer();
}

void TypeFixedBottomRow::Reinitialiser() {
  if (FDefaultRowHeight) FRowHeight = FOrvaneListe->DefaultRowHeight();
}

// A width of zero or less means "follow the grid's default" until SetColWidth is called.
TypeFixedRightCol::TypeFixedRightCol(TOvCustomSkinListe* liste, TAbstractInfoColonne* infoColonne, int32_t largeur)
    : FOrvaneListe(liste->Liste()),
      FSkinListe(liste),
      FColWidth(largeur > 0 ? largeur : liste->Liste()->DefaultColWidth()),
      FInfoColonne(infoColonne),
      FDefaultColWidth(largeur <= 0) {}

// Unlike RowHeight, a written width is returned as stored; ChangeScale is what adapts it to a new
// resolution.
int32_t TypeFixedRightCol::ColWidth() const { return FDefaultColWidth ? FOrvaneListe->DefaultColWidth() : FColWidth; }

void TypeFixedRightCol::SetColWidth(int32_t largeur) {
  FDefaultColWidth = false;
  FColWidth = largeur;
  FSkinListe->Disposer();
}

void TypeFixedRightCol::Reinitialiser() {
  if (FDefaultColWidth) FColWidth = FOrvaneListe->DefaultColWidth();
}

// A width of 80 going from 96 to 144 becomes 80 * 144 / 96 = 120. A default width is skipped
// because it is read from the grid.
void TypeFixedRightCol::ChangeScale(int32_t m, int32_t d) {
  if (!FDefaultColWidth) FColWidth = MulDiv(FColWidth, m, d);
}

void TOvCustomSkinListe::SetNombreLignesFixesBas(int32_t nombre) {
  // A negative count is taken as zero, which also keeps the conversion to size_t from giving a
  // huge number.
  const auto n = static_cast<size_t>(std::max(0, nombre));
  while (d->FLignesFixesBas.size() < n) d->FLignesFixesBas.push_back(std::make_unique<TypeFixedBottomRow>(this));
  // Has an effect only when the count shrinks: the last rows are destroyed, and pointers to them
  // become invalid.
  d->FLignesFixesBas.resize(n);
  AjusterCellulesLignesFixes();
}

void TOvCustomSkinListe::SetNombreCellulesTitreBas(int32_t nombre) {
  d->FNombreCellulesTitreBas = std::max(0, nombre);
  Disposer();
}

TypeFixedRightCol* TOvCustomSkinListe::AjouterColonneFixeDroite(TAbstractInfoColonne* infoColonne, int32_t largeur) {
  d->FColonnesFixesDroite.push_back(std::make_unique<TypeFixedRightCol>(this, infoColonne, largeur));
  // The panel keeps ownership; the caller gets a plain pointer, valid as long as the column stays
  // in the list.
  TypeFixedRightCol* colonne = d->FColonnesFixesDroite.back().get();
  // Must come before the cells are adjusted, since their number includes the footer cells.
  colonne->SetFooterCellCnt(NombreLignesFixesBas());
  AjusterCellulesColonnesFixes();
  Disposer();
  return colonne;
}

void TOvCustomSkinListe::AjusterCellulesLignesFixes() {
  for (const auto& ligne : d->FLignesFixesBas)
    ligne->Cells.resize(static_cast<size_t>(std::max(0, FListe->ColCount())));
  Disposer();
}

void TOvCustomSkinListe::AjusterCellulesColonnesFixes() {
  // One cell per grid row, then the footers: 50 rows and 2 footer cells give 52 cells, the footers
  // at 50 and 51.
  for (const auto& colonne : d->FColonnesFixesDroite)
    colonne->Cells.resize(static_cast<size_t>(std::max(0, FListe->RowCount()) + colonne->FooterCellCnt()));
  d->FRepeindreFixes = true;
}

void TOvCustomSkinListe::ReinitialiserLignesFixes() {
  for (const auto& ligne : d->FLignesFixesBas) ligne->Reinitialiser();
  Invalidate();
}

void TOvCustomSkinListe::ReinitialiserColonnesFixes() {
  for (const auto& colonne : d->FColonnesFixesDroite) colonne->Reinitialiser();
  d->FRepeindreFixes = true;
}

int32_t TOvCustomSkinListe::LargeurColonnesFixesDroite() const {
  int32_t largeur = 0;
  // A column without a description takes no width, in step with the painting, which skips it.
  for (const auto& colonne : d->FColonnesFixesDroite)
    if (colonne->InfoColonne()) largeur += colonne->ColWidth();
  return largeur;
}

int32_t TOvCustomSkinListe::HauteurLignesFixesBas() const {
  int32_t hauteur = 0;
  for (const auto& ligne : d->FLignesFixesBas) hauteur += ligne->RowHeight();
  return hauteur;
}

bool TOvCustomSkinListe::EstColonneFixeDroite(int32_t numero) {
  return std::any_of(d->FColonnesFixesDroite.begin(), d->FColonnesFixesDroite.end(), [numero](const auto& colonne) {
    return colonne->InfoColonne() && colonne->InfoColonne()->Numero == numero;
  });
}

// --- Painting

namespace {

// Upper limit for each side of both pictures; anything beyond it is cut off.
constexpr int32_t kCoteMaxImage = 65535;
constexpr TListVelmoDrawState kGenreFixe = gdFixed | gdNotEditable;

}  // namespace

// The grid paints on a fixed cells' picture while it lives (also when a
// description raises), and the zone controls wait.
class TOvCustomSkinListe::TGardeDessinFixes {
 public:
  TGardeDessinFixes(TOvCustomSkinListe& liste, const TCanvas& canvas) : P(liste) {
    P.FListe->SetCanvasSubstitut(canvas);
    P.d->FDessinFixesEnCours = true;
  }
  ~TGardeDessinFixes() {
    P.d->FDessinFixesEnCours = false;
    P.FListe->SetCanvasSubstitut(std::nullopt);
  }
  // A copy would run the destructor twice and take the substitute canvas away while the original
  // still paints.
  TGardeDessinFixes(const TGardeDessinFixes&) = delete;
  TGardeDessinFixes& operator=(const TGardeDessinFixes&) = delete;

 private:
  TOvCustomSkinListe& P;
};

// Can be nested: only the outermost guard creates the canvases, hands them out and removes them.
class TOvCustomSkinListe::TGardeCanvasZones {
 public:
  explicit TGardeCanvasZones(TOvCustomSkinListe& liste) : P(liste) {
    if (P.d->FProfondeurCanvasZones++ > 0) return;
    // A null picture gets no canvas, and the controls of its zone then receive a null pointer.
    if (!P.d->FBitmapLignesFixesBas.isNull()) P.d->FCanvasLignesFixesBas.emplace(&P.d->FBitmapLignesFixesBas);
    if (!P.d->FBitmapColonnesFixesDroite.isNull())
      P.d->FCanvasColonnesFixesDroite.emplace(&P.d->FBitmapColonnesFixesDroite);
    Donner();
  }
  ~TGardeCanvasZones() {
    if (--P.d->FProfondeurCanvasZones > 0) return;
    // The depth is now zero, so this call sets the controls' canvases to null. It comes before the
    // resets, which would otherwise leave the controls with dangling pointers.
    Donner();
    P.d->FCanvasLignesFixesBas.reset();
    P.d->FCanvasColonnesFixesDroite.reset();
  }
  TGardeCanvasZones(const TGardeCanvasZones&) = delete;
  TGardeCanvasZones& operator=(const TGardeCanvasZones&) = delete;

 private:
  // The zone controls get the canvases while the guard lives, none after.
  void Donner() {
    const bool actif = P.d->FProfondeurCanvasZones > 0;
    for (const std::unique_ptr<TDrawControl>& controle : P.FListe->DrawControls()) {
      const TypeZoneControle zone = P.FListe->ZoneDrawControl(controle.get());
      if (!EstZonePanneau(zone)) continue;
      TCanvas* canvas = actif ? P.CanvasZone(zone) : nullptr;
      controle->SetCanvases(canvas, canvas);
    }
  }
  TOvCustomSkinListe& P;
};

TCanvas* TOvCustomSkinListe::CanvasZone(TypeZoneControle zone) {
  // The choice sends anything but the foot to the right columns' canvas; the EstZonePanneau test
  // then rejects zones outside the panel. The pointer is valid only while the outermost guard
  // lives.
  std::optional<TCanvas>& canvas =
      zone == TypeZoneControle::PiedPanneau ? d->FCanvasLignesFixesBas : d->FCanvasColonnesFixesDroite;
  return EstZonePanneau(zone) && canvas ? &*canvas : nullptr;
}

// Top left corner of a zone's picture in the panel. For a grid at (0, 0) of 400 by 300, the foot
// starts at (0, 300) and the right columns at (400, 0).
QPoint TOvCustomSkinListe::OrigineZoneFixe(TypeZoneControle zone) const {
  const QRect grille = FListe->geometry();
  if (zone == TypeZoneControle::PiedPanneau) return {0, grille.y() + grille.height()};
  if (zone == TypeZoneControle::DroitePanneau) return {grille.x() + grille.width(), 0};
  return {};
}

void TOvCustomSkinListe::PeindreFondCelluleFixe(TCanvas& canvas, const QRect& rectangle, TListVelmoDrawState genre,
                                                int32_t trait) {
  // The whole rectangle is filled with the line colour, then a smaller one with the background,
  // which leaves the lines showing on the left, top and right. With a line of 1, a 100 by 20 cell
  // keeps a 98 by 19 background; no line is left at the bottom.
  canvas.SetBrushColor(CouleurQt(FListe->CouleurLignes()));
  canvas.FillRect(rectangle);
  canvas.SetBrushColor(CouleurQt(FListe->CouleurFondCellule(genre)));
  canvas.FillRect(rectangle.adjusted(trait, trait, -trait, 0));
  canvas.SetFont(FListe->PoliceCanvas());
  canvas.SetFontColor(CouleurQt(FListe->CouleurTexteCellule(genre, clNone)));
}

void TOvCustomSkinListe::PeindreCellulesFixes() {
  // Cleared before painting, so that a request made by a description while it draws is kept for
  // the next time.
  d->FRepeindreFixes = false;
  if (FEnDestruction || !FListe) return;
  TypeInfosDessinGrille infos;
  FListe->CalculerInfosDessin(infos);
  // The zone controls show again when their cell is painted.
  for (const std::unique_ptr<TDrawControl>& controle : FListe->DrawControls()) {
    const TypeZoneControle zone = FListe->ZoneDrawControl(controle.get());
    if (!EstZonePanneau(zone)) continue;
    controle->SetVisible(false);
    controle->SetHostOrigin(mapToGlobal(OrigineZoneFixe(zone)));
  }
  // The pictures take their size before their canvases are made.
  PeindreLignesFixesBas(infos);
  PeindreColonnesFixesDroite(infos);
  TGardeCanvasZones canvas(*this);
  for (const std::unique_ptr<TDrawControl>& controle : FListe->DrawControls()) {
    // Controls whose cell was not painted this time are still hidden from the loop above and are
    // skipped.
    if (!EstZonePanneau(FListe->ZoneDrawControl(controle.get())) || !controle->GetVisible()) continue;
    if (!isEnabled()) controle->SetEnabled(false);
    // The hover state is given again at each painting, so the control under the mouse keeps its
    // look.
    controle->SetMouseOver(controle.get() == d->FDrawControlSurvole, controle->CharSize());
    controle->Paint();
  }
}

void TOvCustomSkinListe::PeindreLignesFixesBas(const TypeInfosDessinGrille& infos) {
  if (d->FLignesFixesBas.empty()) {
    // An empty picture also turns off the search for controls in this zone, as its rectangle
    // contains no point.
    d->FBitmapLignesFixesBas = QImage();
    return;
  }
  const int32_t trait = infos.LargeurTraitH;
  const int32_t traitV = infos.LargeurTraitV;
  const int32_t largeurGrille = FListe->width();
  // The grid columns shown, at their x in the grid.
  struct TColonneMontree {
    int32_t Col;
    int32_t X;
    int32_t Largeur;
  };
  std::vector<TColonneMontree> colonnes;
  int32_t x = 0;
  for (int32_t col = 0; col < FListe->ColCount() && x < largeurGrille; ++col) {
    // The fixed columns come first, then those from LeftCol on. With 1 fixed column and LeftCol 4,
    // columns 0, 4, 5 and so on are kept.
    if (col >= FListe->FixedCols() && col < FListe->LeftCol()) continue;
    colonnes.push_back({col, x, FListe->GetColWidths(col)});
    x += FListe->GetColWidths(col) + trait;
  }
  // The extra pixel makes room for the closing line. Columns ending at 250 in a grid 400 wide give
  // 251, and columns running past the grid give 401.
  const int32_t largeur = std::clamp(std::min(x, largeurGrille) + 1, 0, kCoteMaxImage);
  const int32_t hauteur = std::clamp(HauteurLignesFixesBas(), 0, kCoteMaxImage);
  if (largeur <= 0 || hauteur <= 0) {
    d->FBitmapLignesFixesBas = QImage();
    return;
  }
  d->FBitmapLignesFixesBas = QImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
  d->FBitmapLignesFixesBas.fill(CouleurQt(FListe->CouleurFond()));
  const QPoint origine = OrigineZoneFixe(TypeZoneControle::PiedPanneau);
  const QRect image(0, 0, largeur, hauteur);
  const int32_t titres = d->FNombreCellulesTitreBas;
  TCanvas canvas(&d->FBitmapLignesFixesBas);
  const TGardeDessinFixes dessin(*this, canvas);
  int32_t y = 0;
  for (int32_t ligne = 0; ligne < static_cast<int32_t>(d->FLignesFixesBas.size()); ++ligne) {
    TypeFixedBottomRow& rangee = *d->FLignesFixesBas[static_cast<size_t>(ligne)];
    const int32_t h = rangee.RowHeight();
    // Forgets the rectangles of the previous painting, otherwise columns scrolled out of view
    // would still answer to the mouse.
    for (TypeFixedCell& cellule : rangee.Cells) cellule = {};
    // Stays true until the title has been drawn, which happens once per row, at the first shown
    // column past the title cells or at the last shown one.
    bool titreEnAttente = titres > 0;
    for (size_t i = 0; i < colonnes.size(); ++i) {
      const TColonneMontree& c = colonnes[i];
      // The cells were sized at the last adjustment; a column beyond them has nowhere to record
      // its rectangle.
      if (c.Col >= static_cast<int32_t>(rangee.Cells.size())) break;
      TAbstractInfoColonne* colonne = FListe->GetColonneAffichee(c.Col);
      const bool derniere = i + 1 == colonnes.size();
      // Columns under the title are not painted one by one. The last shown column is let through
      // if the title is still pending, so that the title appears even when nothing else does.
      if (c.Col < titres && !(derniere && titreEnAttente)) continue;
      TypeFixedCell& cellule = rangee.Cells[static_cast<size_t>(c.Col)];
      // Neighbours share a line: with a line of 1, a column at 100 of width 80 covers 100 to 181,
      // and the next one starts at 181.
      const QRect rectangle(c.X + 1 - trait, y, c.Largeur + 2 * trait, h);
      if (c.Col < titres) {
        // The title cells cover every shown column: the title runs to the last one's end.
        const QRect titre(0, y, rectangle.right() + 1, h);
        PeindreFondCelluleFixe(canvas, titre, kGenreFixe, trait);
        if (colonne)
          colonne->DessinerFixedBottomRowTitre(c.Col, ligne, titre.adjusted(trait, traitV, -trait, 0), kGenreFixe);
        // Clipped to the picture, then moved to panel coordinates, which is what the hit tests
        // compare with.
        cellule.TitleRect = (titre & image).translated(origine);
        break;
      }
      if (titreEnAttente) {
        // Runs from the left edge over the first pixels of the value cell, which is painted
        // afterwards and draws the shared line itself.
        const QRect titre(0, y, rectangle.left() + trait, h);
        PeindreFondCelluleFixe(canvas, titre, kGenreFixe, trait);
        if (colonne)
          colonne->DessinerFixedBottomRowTitre(c.Col - titres, ligne, titre.adjusted(trait, traitV, -trait, 0),
                                               kGenreFixe);
        // The title spans several columns but is recorded once, in the cell of the first value
        // column shown.
        cellule.TitleRect = (titre & image).translated(origine);
      }
      TListVelmoDrawState genre = 0;
      // The first value cell beside a title is painted as fixed too, which is why the flag is
      // lowered only after this test.
      if (titreEnAttente || c.Col < FListe->FixedCols())
        genre = kGenreFixe;
      else if (colonne && !colonne->Editable())
        genre = gdNotEditable;
      titreEnAttente = false;
      PeindreFondCelluleFixe(canvas, rectangle, genre, trait);
      if (colonne)
        colonne->DessinerFixedBottomRow(c.Col - titres, ligne, rectangle.adjusted(trait, traitV, -trait, 0), genre);
      cellule.Rect = (rectangle & image).translated(origine);
    }
    y += h;
  }
}

void TOvCustomSkinListe::PeindreColonnesFixesDroite(const TypeInfosDessinGrille& infos) {
  const int32_t largeur = std::clamp(LargeurColonnesFixesDroite(), 0, kCoteMaxImage);
  // Leaves the panel's last pixel row outside the picture.
  const int32_t hauteur = std::clamp(height() - 1, 0, kCoteMaxImage);
  if (largeur <= 0 || hauteur <= 0) {
    d->FBitmapColonnesFixesDroite = QImage();
    return;
  }
  d->FBitmapColonnesFixesDroite = QImage(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
  d->FBitmapColonnesFixesDroite.fill(CouleurQt(Color()));
  const int32_t trait = infos.LargeurTraitH;
  const int32_t traitV = infos.LargeurTraitV;
  const int32_t hauteurGrille = FListe->height();
  const int32_t rowCreation = FListe->RowCreation();
  const QPoint origine = OrigineZoneFixe(TypeZoneControle::DroitePanneau);
  const QRect image(0, 0, largeur, hauteur);
  TCanvas canvas(&d->FBitmapColonnesFixesDroite);
  const TGardeDessinFixes dessin(*this, canvas);
  int32_t x = 0;
  int32_t place = 0;
  for (const auto& droite : d->FColonnesFixesDroite) {
    TAbstractInfoColonne* colonne = droite->InfoColonne();
    // Counts columns without a description as well, so the number passed to the drawing methods
    // stays the position in the list.
    const int32_t c = place++;
    for (TypeFixedCell& cellule : droite->Cells) cellule = {};
    if (!colonne) continue;
    const int32_t l = droite->ColWidth();
    // Gives null for a row beyond the cells sized at the last adjustment; such a row is painted
    // but not recorded.
    const auto cellule = [&](int32_t row) -> TypeFixedCell* {
      return row >= 0 && row < static_cast<int32_t>(droite->Cells.size()) ? &droite->Cells[static_cast<size_t>(row)]
                                                                          : nullptr;
    };
    // A row at y (grid coordinates) of height h: its rectangle in the picture, lines around.
    const auto rectangle = [&](int32_t yGrille, int32_t h) {
      // Extends the row by a line above and below, so that rows in sequence share their separating
      // line as the columns of the foot do.
      return QRect(x, yGrille + 1 - traitV, l, h + 2 * traitV);
    };
    const TListVelmoDrawState genreContenu = colonne->Editable() ? 0 : gdNotEditable;
    int32_t y = 0;
    const auto peindreRangee = [&](int32_t row) {
      const int32_t h = FListe->GetRowHeights(row);
      // A row without height is skipped entirely, and y does not advance for it.
      if (h <= 0) return;
      // The last row is cut at the grid's bottom: at y 290 with height 20 in a grid of 300, only
      // 10 are painted.
      QRect r = rectangle(y, std::min(h, hauteurGrille - y));
      TypeFixedCell* fixe = cellule(row);
      // The creation row gets the plain background and records no rectangle, so the hit tests do
      // not find it.
      if (row == rowCreation) {
        canvas.SetBrushColor(CouleurQt(FListe->CouleurFond()));
        canvas.FillRect(r);
      } else if (row < FListe->FixedRows()) {
        PeindreFondCelluleFixe(canvas, r, kGenreFixe, trait);
        colonne->DessinerFixedRightColTitre(c, row, r.adjusted(trait, traitV, 0, -traitV), kGenreFixe);
        if (fixe) fixe->TitleRect = (r & image).translated(origine);
      } else {
        PeindreFondCelluleFixe(canvas, r, genreContenu, trait);
        colonne->DessinerFixedRightCol(c, row, r.adjusted(trait, traitV, 0, -traitV), genreContenu);
        if (fixe) fixe->Rect = (r & image).translated(origine);
      }
      // Advances by the full height even when the row was cut, which is what ends the loops below.
      y += h + traitV;
    };
    for (int32_t row = 0; row < FListe->FixedRows() && y < hauteurGrille; ++row) peindreRangee(row);
    // Starts at TopRow, so the cells keep level with the rows the grid shows after scrolling.
    for (int32_t row = FListe->TopRow(); row < FListe->RowCount() && y < hauteurGrille; ++row) peindreRangee(row);
    // The footer cells beside the bottom rows.
    int32_t yBas = hauteurGrille + 1;
    // The footer count was taken when the column was added, and bottom rows may have been removed
    // since; the smaller number keeps the index below within the rows.
    const int32_t pieds = std::min(droite->FooterCellCnt(), NombreLignesFixesBas());
    for (int32_t i = 0; i < pieds; ++i) {
      const int32_t h = d->FLignesFixesBas[static_cast<size_t>(i)]->RowHeight();
      const QRect r(x, yBas, l, h);
      PeindreFondCelluleFixe(canvas, r, kGenreFixe, trait);
      // Footers are numbered after the grid's rows: with 50 rows the first one is 50, both for the
      // description and for the cell.
      colonne->DessinerFixedRightCol(c, FListe->RowCount() + i, r.adjusted(trait, traitV, 0, 0), kGenreFixe);
      if (TypeFixedCell* fixe = cellule(FListe->RowCount() + i)) fixe->Rect = (r & image).translated(origine);
      yBas += h;
    }
    x += l;
  }
}

// --- Hit tests

TAbstractInfoColonne* TOvCustomSkinListe::LigneFixeBasEn(const QPoint& point, TListCoord& coordonnees) const {
  // (-1, -1) stands for "no cell", with a null result.
  coordonnees = {-1, -1};
  for (int32_t ligne = 0; ligne < static_cast<int32_t>(d->FLignesFixesBas.size()); ++ligne) {
    const std::vector<TypeFixedCell>& cellules = d->FLignesFixesBas[static_cast<size_t>(ligne)]->Cells;
    // Titles are searched before values because a title's rectangle overlaps the line of the first
    // value cell.
    for (int32_t col = 0; col < static_cast<int32_t>(cellules.size()); ++col)
      if (cellules[static_cast<size_t>(col)].TitleRect.contains(point)) {
        coordonnees = {d->FNombreCellulesTitreBas - 1, ligne};
        return FListe->GetColonneAffichee(col);
      }
    for (int32_t col = 0; col < static_cast<int32_t>(cellules.size()); ++col)
      if (cellules[static_cast<size_t>(col)].Rect.contains(point)) {
        // The same numbering as in painting, so a description gets the same column for drawing,
        // clicks and hints.
        coordonnees = {col - d->FNombreCellulesTitreBas, ligne};
        return FListe->GetColonneAffichee(col);
      }
  }
  return nullptr;
}

// On success X is the position in the list of right columns and Y the cell's index, footers
// included. Both can index those lists directly, and mouseReleaseEvent relies on it.
TAbstractInfoColonne* TOvCustomSkinListe::ColonneFixeDroiteEn(const QPoint& point, TListCoord& coordonnees) const {
  coordonnees = {-1, -1};
  for (int32_t place = 0; place < static_cast<int32_t>(d->FColonnesFixesDroite.size()); ++place) {
    const TypeFixedRightCol& droite = *d->FColonnesFixesDroite[static_cast<size_t>(place)];
    if (!droite.InfoColonne()) continue;
    for (int32_t row = 0; row < static_cast<int32_t>(droite.Cells.size()); ++row) {
      const TypeFixedCell& cellule = droite.Cells[static_cast<size_t>(row)];
      if (cellule.Rect.contains(point) || cellule.TitleRect.contains(point)) {
        coordonnees = {place, row};
        return droite.InfoColonne();
      }
    }
  }
  return nullptr;
}

// The point is in panel coordinates; local receives the same point in the picture's coordinates,
// and is set only when a picture contains it. The first picture that contains the point decides,
// even if no control is found there.
TDrawControl* TOvCustomSkinListe::DrawControlFixeSous(const QPoint& point, bool inactifs, QPoint& local) const {
  for (const TypeZoneControle zone : {TypeZoneControle::PiedPanneau, TypeZoneControle::DroitePanneau}) {
    const QImage& image =
        zone == TypeZoneControle::PiedPanneau ? d->FBitmapLignesFixesBas : d->FBitmapColonnesFixesDroite;
    const QPoint origine = OrigineZoneFixe(zone);
    if (!QRect(origine, image.size()).contains(point)) continue;
    local = point - origine;
    return FListe->DrawControlSousPoint(local.x(), local.y(), BitZone(zone), inactifs);
  }
  return nullptr;
}

TDrawControl* TOvCustomSkinListe::DrawControlFixeEn(int32_t x, int32_t y, bool inactifs) const {
  QPoint local;
  return DrawControlFixeSous(QPoint(x, y), inactifs, local);
}

// --- Mouse and hints

void TOvCustomSkinListe::mousePressEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  // Focus goes to the grid, not the panel, so the keyboard keeps acting on the list after a click
  // on a fixed cell.
  DonnerFocusSiPossible(FListe);
  if (evenement->button() == Qt::LeftButton) {
    QPoint local;
    // An active control takes the left press for itself, and OnMouseDown is then not raised.
    if (TDrawControl* controle = DrawControlFixeSous(point, false, local)) {
      TGardeCanvasZones canvas(*this);
      controle->MouseDown(local.x(), local.y());
      return;
    }
  }
  if (OnMouseDown)
    OnMouseDown(this, evenement->button(), ShiftStateDe(evenement->modifiers(), evenement->buttons()), point.x(),
                point.y());
}

void TOvCustomSkinListe::mouseDoubleClickEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  TListCoord coordonnees;
  if (TAbstractInfoColonne* colonne = LigneFixeBasEn(point, coordonnees))
    colonne->DoubleClickFixedBottomRow(coordonnees.X, coordonnees.Y);
  else if (TAbstractInfoColonne* droite = ColonneFixeDroiteEn(point, coordonnees))
    droite->DoubleClickFixedRightCol(coordonnees.X, coordonnees.Y);
  DonnerFocusSiPossible(FListe);
  // Qt sends a double click event in place of the second press, so the handler is called here for
  // that press to be reported.
  if (OnMouseDown)
    OnMouseDown(this, evenement->button(), ShiftStateDe(evenement->modifiers(), evenement->buttons()), point.x(),
                point.y());
}

void TOvCustomSkinListe::SurvolerCelluleFixe(const QPoint& point) {
  // The hovered control may have gone with the grid's controls.
  const auto& controles = FListe->DrawControls();
  // Only addresses are compared: the stored pointer may refer to a deleted control and must not be
  // followed before this test.
  if (d->FDrawControlSurvole && std::none_of(controles.begin(), controles.end(),
                                             [this](const auto& c) { return c.get() == d->FDrawControlSurvole; }))
    d->FDrawControlSurvole = nullptr;
  QPoint local;
  TDrawControl* controle = DrawControlFixeSous(point, false, local);
  // Leaving a control: the cursor of the point is given again.
  const bool quitteControle = d->FDrawControlSurvole && !controle;
  TGardeCanvasZones canvas(*this);
  if (controle != d->FDrawControlSurvole) {
    // The old control loses its hover look and is repainted before the new one takes over.
    if (d->FDrawControlSurvole) {
      d->FDrawControlSurvole->SetMouseOver(false, d->FDrawControlSurvole->CharSize());
      d->FDrawControlSurvole->Paint();
    }
    d->FDrawControlSurvole = controle;
    if (controle) controle->SetMouseOver(true, controle->CharSize());
  }
  // A control decides the cursor alone; the description of the cell beneath it is not asked.
  if (controle) {
    controle->MouseMove(local.x(), local.y());
    setCursor(CurseurEcran(controle->GetCursorAt(local.x(), local.y())));
    return;
  }
  TListCoord coordonnees;
  TCursor curseur = NormalCursor();
  TAbstractInfoColonne* colonne = LigneFixeBasEn(point, coordonnees);
  const bool bas = colonne != nullptr;
  if (!colonne) colonne = ColonneFixeDroiteEn(point, coordonnees);
  // The description is asked again only when the coordinates change. Leaving a control is the
  // exception: the cell may be the same, but the cursor is still the control's.
  if (coordonnees == d->FCelluleSurvolee && !quitteControle) return;
  d->FCelluleSurvolee = coordonnees;
  if (colonne)
    curseur = bas ? colonne->GetFixedBottomCursor(point.x(), point.y(), coordonnees.X, coordonnees.Y)
                  : colonne->GetFixedRightCursor(point.x(), point.y(), coordonnees.X, coordonnees.Y);
  // A cursor of 0 from the description means no preference, and the panel's normal one is used.
  setCursor(CurseurEcran(curseur != 0 ? curseur : NormalCursor()));
}

void TOvCustomSkinListe::mouseMoveEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  SurvolerCelluleFixe(point);
  if (OnMouseMove) OnMouseMove(this, ShiftStateDe(evenement->modifiers(), evenement->buttons()), point.x(), point.y());
}

void TOvCustomSkinListe::mouseReleaseEvent(QMouseEvent* evenement) {
  const QPoint point = evenement->position().toPoint();
  if (evenement->button() == Qt::LeftButton) {
    QPoint local;
    if (TDrawControl* controle = DrawControlFixeSous(point, false, local)) {
      TGardeCanvasZones canvas(*this);
      // The click runs first, then pressed controls of both zones are released, while the guard
      // still provides their canvases.
      controle->Click();
      // A click handler may have changed the controls: read by index.
      const auto& controles = FListe->DrawControls();
      for (size_t i = 0; i < controles.size(); ++i) {
        TDrawControl* c = controles[i].get();
        if (EstZonePanneau(FListe->ZoneDrawControl(c)) && c->Pressed()) c->Release();
      }
    } else {
      TListCoord coordonnees;
      TAbstractInfoColonne* colonne = ColonneFixeDroiteEn(point, coordonnees);
      // Only the title of a right column sorts. The coordinates index the lists without a further
      // test because a non-null column guarantees they were filled.
      if (colonne && d->FColonnesFixesDroite[static_cast<size_t>(coordonnees.X)]
                         ->Cells[static_cast<size_t>(coordonnees.Y)]
                         .TitleRect.contains(point)) {
        // The sort call receives the point in the grid's coordinates; as the title lies right of
        // the grid, x is normally beyond its width.
        const QPoint client = FListe->mapFrom(this, point);
        FListe->TrierSurClicTitre(colonne->Nom, client.x(), client.y());
      }
    }
  }
  if (OnMouseUp)
    OnMouseUp(this, evenement->button(), ShiftStateDe(evenement->modifiers(), evenement->buttons()), point.x(),
              point.y());
}

QString TOvCustomSkinListe::HintCelluleFixe(const QPoint& point) {
  QPoint local;
  // Inactive controls are included, unlike for clicks, so a disabled control can still explain
  // itself. Its hint wins over that of the cell, even when empty.
  if (TDrawControl* controle = DrawControlFixeSous(point, true, local))
    return FListe->HintHTML(controle->GetHintAt(local.x(), local.y()), TCtrlColors{}, 0);
  TListCoord coordonnees;
  if (TAbstractInfoColonne* colonne = LigneFixeBasEn(point, coordonnees))
    return FListe->HintHTML(colonne->HintFixedBottomRow(coordonnees.Y), TCtrlColors{}, 0);
  if (TAbstractInfoColonne* colonne = ColonneFixeDroiteEn(point, coordonnees))
    return FListe->HintHTML(colonne->HintFixedRightCol(coordonnees.Y), TCtrlColors{}, 0);
  return {};
}

bool TOvCustomSkinListe::event(QEvent* evenement) {
  if (evenement->type() == QEvent::ScreenChangeInternal) {
    // The base class handles the change first, then the fixed cells are rescaled; its answer is
    // returned either way.
    const bool traite = TOvCustomSkinPanel::event(evenement);
    int32_t ancien = 0;
    if (ResolutionChangee(this, evenement, d->FDPIEchelle, ancien)) ChangeScale(d->FDPIEchelle, ancien);
    return traite;
  }
  if (evenement->type() == QEvent::ToolTip) {
    auto* aide = static_cast<QHelpEvent*>(evenement);
    const QString texte = HintCelluleFixe(aide->pos());
    // Without a text the event goes on to the base class below.
    if (!texte.isEmpty()) {
      THintManager::AfficherHint(this, aide->globalPos(), texte);
      return true;
    }
  }
  return TOvCustomSkinPanel::event(evenement);
}

// --- Resolution

void TOvCustomSkinListe::ChangeScale(int32_t m, int32_t d) {
  // Rejects values that would divide by zero or reverse a size, and a change that changes nothing.
  if (m <= 0 || d <= 0 || m == d) return;
  // The parameter d hides the member of the same name, hence this->d. Written widths are converted
  // first, then the default sizes are read again from the grid, and the layout comes last because
  // it depends on both.
  for (const auto& colonne : this->d->FColonnesFixesDroite) colonne->ChangeScale(m, d);
  ReinitialiserLignesFixes();
  ReinitialiserColonnesFixes();
  Disposer();
}

}  // namespace orvane
