// The grid's paint pass: the bitmap of the visible grid, its lines and
// cells zone by zone, the creation line's caption, the title underline and
// sort arrows; the dispatch of one cell to its painter; the painting spy.
#include "ui/lists/orvane_liste.h"

#include "application/ecrans/application_qt.h"
#include "application/gestion_cache_images.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/mise_a_echelle.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvane {

// The long word is tried first by DessinerErreurCellule; the short one replaces it when the long
// one, with its surrounding spaces, is wider than the cell.
OV_TEXTE_RESSOURCE(SErreurCellule, "Erreur");
OV_TEXTE_RESSOURCE(SErreurCelluleCourte, "X");

namespace {

// The program-wide switch of the painting spy.
bool gEspionStructurePeintures = false;

// The largest side of the bitmap.
constexpr int32_t kCoteMaxBitmap = 65535;

// The grey of the disabled veil, and its alpha.
constexpr TColor kCouleurVoile = 12632256;
// Out of 255, so the veil covers at about 31 % and the grid stays readable beneath it.
constexpr int32_t kAlphaVoile = 80;

// The spy's count colours: green up to 1 routine, orange up to 3, red beyond.
constexpr QRgb kVertEspion = 0x2E8B57;
constexpr QRgb kOrangeEspion = 0xFF8C00;
constexpr QRgb kRougeEspion = 0xDC143C;

// What a paint event lets escape is reported once the event is over.
void SignalerErreurDessin(QObject* contexte, const std::exception_ptr& erreur) {
  // A zero delay runs the lambda from the event loop, after the paint event has returned. The
  // exception_ptr captured by value keeps the exception alive until then, and passing contexte
  // drops the call if that object is destroyed first.
  QTimer::singleShot(0, contexte, [erreur] { DelivrerSousGarde([erreur]() -> bool { std::rethrow_exception(erreur); }); });
}

}  // namespace

bool TOrvaneListe::EspionStructurePeintures() { return gEspionStructurePeintures; }
void TOrvaneListe::SetEspionStructurePeintures(bool actif) { gEspionStructurePeintures = actif; }

// Records a painting routine for the spy, but by name only when it is opened at depth zero. If A
// opens, then B opens inside it, FEspionNoms receives A alone and the cell counts one routine.
void TOrvaneListe::OuvrirBaliseDessin(const QString& nom) {
  if (!gEspionStructurePeintures) return;
  if (FProfondeurBalise == 0) FEspionNoms.append(nom);
  ++FProfondeurBalise;
}

// The depth stops at zero, because DrawCell resets it for each cell while the spy is on and the
// spy can be switched on between an opening and its closing.
void TOrvaneListe::FermerBaliseDessin() {
  if (gEspionStructurePeintures && FProfondeurBalise > 0) --FProfondeurBalise;
}

void TOrvaneListe::SetLibellesCreation(const QString& court, const QString& libelleLong) {
  FLibelleCreationCourt = court;
  FLibelleCreationLong = libelleLong;
  update();
}

// --- The pass

bool TOrvaneListe::AppelerSurDessin(int32_t etape) {
  // Without a handler the default painting goes on.
  if (!FSurDessin) return false;
  // The result is true when the handler has cleared parDefaut, meaning it took the step over. Step
  // 0 comes before the grid is painted, step 1 after the background is filled but before lines and
  // cells, step 2 after the grid.
  bool parDefaut = true;
  FSurDessin(etape, parDefaut);
  return !parDefaut;
}

// Overlays are drawn in the order they were added, so a later one covers an earlier one. A null
// zone repaints the whole widget; that request is not recorded in FZonesSurcouches, so it does not
// by itself qualify for the copy-only path of paintEvent.
void TOrvaneListe::AjouterSurcouche(const QString& nom, const QRect& zone, TSurcouche surcouche) {
  FSurcouches.push_back({nom, zone, std::move(surcouche)});
  if (zone.isNull())
    update();
  else
    MettreAJourSurcouche(zone);
}

// The zone is recorded along with the update, as paintEvent compares the exposed region with these
// zones to decide whether the grid itself must be painted again.
void TOrvaneListe::MettreAJourSurcouche(const QRect& zone) {
  FZonesSurcouches += zone;
  update(zone);
}

QStringList TOrvaneListe::NomsSurcouches() const {
  QStringList noms;
  for (const TSurcoucheNommee& surcouche : FSurcouches) noms.append(surcouche.Nom);
  return noms;
}

// Refreshes the bitmap if needed, copies the exposed part to the widget, then draws the overlays
// on the widget and not in the bitmap. That separation is what lets an overlay change without
// repainting the grid.
void TOrvaneListe::paintEvent(QPaintEvent* evenement) {
  // A paint that only overlays asked for copies the bitmap as it is.
  const qreal ratioEcran = devicePixelRatioF();
  // The bitmap can be reused only if it was already painted, the exposed region lies wholly inside
  // the overlay zones, and its pixel ratio and size still suit the widget. The width may exceed
  // the widget's, since PeindrePasse can ask for a wider bitmap; the height must match exactly.
  const bool surcouchesSeules = FBitmapPeint && !FZonesSurcouches.isEmpty() &&
                                (evenement->region() - FZonesSurcouches).isEmpty() &&
                                FBitmap.devicePixelRatio() == ratioEcran &&
                                FBitmap.width() >= static_cast<int>(std::ceil(width() * ratioEcran)) &&
                                FBitmap.height() == static_cast<int>(std::ceil(height() * ratioEcran));
  // Cleared at every paint, so that zones requested for this event do not make a later, ordinary
  // paint look like an overlay-only one.
  FZonesSurcouches = QRegion();
  // The order of the test matters: on an overlay-only paint the step 0 handler is not called. When
  // that handler takes the step over, the grid pass and step 2 are both skipped.
  if (!surcouchesSeules && !AppelerSurDessin(0)) {
    FBitmapPeint = true;
    try {
      PeindreGrille();
      // The answer to step 2 is ignored, there being no default painting left to replace. The step
      // is not reached if the grid pass throws.
      AppelerSurDessin(2);
    } catch (const std::exception&) {
      // Nothing crosses the event handler: the report comes after it.
      SignalerErreurDessin(this, std::current_exception());
    }
  }
  AjusterBitmap();
  QPainter peintre(this);
  const qreal ratio = FBitmap.devicePixelRatio();
  // The source rectangle is in device pixels, the target in widget coordinates. At a ratio of 1.5,
  // an exposed part at x = 100 and 40 wide is read from x = 150 over 60 pixels.
  peintre.drawImage(evenement->rect(), FBitmap,
                    QRectF(evenement->rect().topLeft() * ratio, evenement->rect().size() * ratio));
  if (FSurcouches.empty()) return;
  TCanvas canvas(peintre);
  for (const TSurcoucheNommee& surcouche : FSurcouches) {
    // Each overlay gets the painter in the same state, whatever pen, clip or transform the
    // previous one left behind.
    peintre.save();
    surcouche.Dessin(canvas);
    peintre.restore();
  }
}

// Wraps PeindrePasse with the painting flag and the final marks. While a notification is running
// it returns at once, so the bitmap keeps its earlier content.
void TOrvaneListe::PeindreGrille() {
  if (FNotificationEnCours) return;
  // A pass entered while another is under way is counted, then carried out like the first.
  if (FDessinEnCours) ++FDessinsImbriques;
  FDessinEnCours = true;
  // Runs on both the normal and the failing path. The cell selection marks and the editing frame
  // come after the cells, whose background fills would otherwise cover them.
  const auto finir = [this] {
    FDessinEnCours = false;
    FDessinsImbriques = 0;
    DessinerMarquesSelectionCellules();
    DessinerCadreEdition();
    if (FCanvasBitmap) FCanvasBitmap->SetBrushColor(CouleurQt(FCouleurFond));
  };
  try {
    PeindrePasse();
  } catch (...) {
    // The flag must be lowered before the exception leaves, or later passes would be taken for
    // nested ones. The exception then goes on to paintEvent.
    finir();
    throw;
  }
  finir();
}

// One full pass: reset what the previous pass gathered, size the bitmap, paint lines, then cells,
// then what lies over them. The lines must come before the cells, because DessinerZone enlarges
// some cells to cover a line they should not show.
void TOrvaneListe::PeindrePasse() {
  // Worked out once per pass; DessinerZone uses it as the background of the selected cells.
  FCouleurSelection = CouleurSelectionListe();
  if (FPanneau && FPanneau->BarreRechercheAffichee()) {
    SetMotsRecherches(FPanneau->TexteRecherche());
  } else {
    // With the search bar hidden, words from an earlier search must not stay active in the cells.
    FMotsRecherches.clear();
  }
  // The controls of the scrolling cells show again when their cell is painted.
  const QPoint origine = mapToGlobal(QPoint(0, 0));
  for (size_t i = FDrawControls.size(); i-- > 0;) {
    TDrawControl* controle = FDrawControls[i].get();
    controle->SetHostOrigin(origine);
    if (ZoneDrawControl(controle) == 0) controle->SetVisible(false);
  }
  // These were filled by the cells of the previous pass. Hints, for example, are added again as
  // pictures and cells are drawn, so keeping the old ones would leave hints where nothing is shown
  // any more.
  SupprimerBoutonsSourceHtml();
  FCanvasSubstitut.reset();
  FHtmlDocs.clear();
  FDrawHints.clear();

  TypeInfosDessinGrille infos;
  CalculerInfosDessin(infos);
  // The bitmap is at least as wide as the widget and extends to the visible right limit if that is
  // further. For a widget 800 wide and a limit at 950 it is 950 wide. Both sides are capped at
  // kCoteMaxBitmap.
  const int32_t largeur = std::min(std::max(width(), LimiteDroiteVisible(infos)), kCoteMaxBitmap);
  const int32_t hauteur = std::min(height(), kCoteMaxBitmap);
  AjusterBitmap(largeur);
  // Taken after the bitmap has been sized, so that the drawing goes to the bitmap of this pass.
  TCanvas canvas = CanvasDessin();
  canvas.SetFont(PoliceCanvas());
  canvas.SetBrushColor(CouleurQt(FCouleurFond));
  canvas.FillRect(QRect(0, 0, largeur, hauteur));
  // Must stay a named local: its scope runs to the end of the pass and so covers the cells, the
  // source buttons and the drawn controls.
  const TGardeCanvasControles canvasControles(*this);

  // A handler that takes step 1 over replaces the lines, cells, caption and titles, but the veil
  // of a disabled grid is still laid on top.
  if (!AppelerSurDessin(1)) {
    const int32_t fh = infos.LimiteFixeH;
    const int32_t fv = infos.LimiteFixeV;
    const bool fixeV = (FGeometrie.Options & goFixedVertLine) != 0;
    const bool fixeH = (FGeometrie.Options & goFixedHorzLine) != 0;
    // The grid is cut into four blocks by the fixed limits: the corner, the fixed rows, the fixed
    // columns and the scrolling cells. Blocks that scroll start from TopLeft on the axis
    // concerned; the fixed ones start from index 0.
    DessinerTraits(infos, fixeV, fixeH, 0, 0, 0, 0, fh, fv, FCouleurLignesFixes, FFixedColor);
    DessinerTraits(infos, fixeV, fixeH, FGeometrie.TopLeft.X, 0, fh, 0, largeur, fv, FCouleurLignesFixes, FFixedColor);
    DessinerTraits(infos, fixeV, fixeH, 0, FGeometrie.TopLeft.Y, 0, fv, fh, hauteur, FCouleurLignesFixes, FFixedColor);
    DessinerTraits(infos, (FGeometrie.Options & goVertLine) != 0, (FGeometrie.Options & goHorzLine) != 0, FGeometrie.TopLeft.X, FGeometrie.TopLeft.Y, fh, fv,
                   largeur, hauteur, FCouleurLignes, FCouleurFond);

    // The three fixed blocks start as non-editable. The scrolling block starts with no flag, and
    // DessinerZone adds gdNotEditable according to the column.
    constexpr TListVelmoDrawState kFixe = gdFixed | gdNotEditable;
    DessinerZone(infos, 0, 0, 0, 0, fh, fv, kFixe);
    DessinerZone(infos, FGeometrie.TopLeft.X, 0, fh, 0, largeur, fv, kFixe);
    DessinerZone(infos, 0, FGeometrie.TopLeft.Y, 0, fv, fh, hauteur, kFixe);
    DessinerZone(infos, FGeometrie.TopLeft.X, FGeometrie.TopLeft.Y, fh, fv, largeur, hauteur, 0);

    // The cell painters have set their own fonts and brushes, so the canvas is taken again and its
    // brush set before the remaining areas are erased.
    canvas = CanvasDessin();
    canvas.SetBrushColor(CouleurQt(FCouleurFond));
    const int32_t droite = LimiteDroiteVisible(infos);
    // Erases what lies right of the last column, then what lies below the last row, neither of
    // which belongs to a cell.
    if (droite < largeur) canvas.FillRect(QRect(droite, 0, largeur - droite, hauteur));
    if (infos.LimiteGrilleV < hauteur)
      canvas.FillRect(QRect(0, infos.LimiteGrilleV, largeur, hauteur - infos.LimiteGrilleV));
    const int32_t rowCreation = RowCreation();
    if (rowCreation >= 0 && FAvecColonneCoche) {
      // Left of the caption, the creation row returns to the grid's background, so the caption
      // zone does not seem to extend under the check column.
      const QRect zone = RectLibelleCreation(infos);
      canvas.FillRect(QRect(0, zone.top(), zone.left(), zone.height()));
    }
    if (FAvecColonneCoche && FGeometrie.ColCount > 0) {
      // Draws the separator on the last pixel of the check column, for the full height: with a
      // column 24 wide it is at x = 23.
      canvas.SetBrushColor(CouleurQt(FCouleurLignes));
      canvas.FillRect(QRect(LargeurColonneCoche() - 1, 0, 1, hauteur));
    }
    if (rowCreation >= 0) DessinerLibelleCreation(infos);
    // A grid whose only fixed row is the creation line has no title to underline or sort.
    if (FGeometrie.FixedRows - (rowCreation >= 0 ? 1 : 0) > 0) DessinerTitresTries(infos);
    // Rebuilds the buttons removed at the start of the pass, once the cells are painted.
    CreerBoutonsSourceHtml();
    for (const std::unique_ptr<TDrawControl>& controle : FDrawControls) {
      // Controls of zone 0 were hidden at the start of the pass, so those still visible here were
      // shown again while their cell was painted. Zones above 1 are left alone.
      if (!controle->GetVisible() || ZoneDrawControl(controle.get()) > 1) continue;
      if (!isEnabled()) controle->SetEnabled(false);
      controle->SetMouseOver(false, controle->CharSize());
    }
  }
  if (!isEnabled() && FVoileDesactive) {
    QColor voile = CouleurQt(kCouleurVoile);
    voile.setAlpha(kAlphaVoile);
    // The veil covers the widget's area only, even when the bitmap is wider.
    CanvasDessin().Peintre().fillRect(QRect(0, 0, width(), height()), voile);
  }
}

// Walks the visible columns twice, first for the underline and then for the arrows, so an arrow is
// not cut by the underline of a neighbouring column.
void TOrvaneListe::DessinerTitresTries(const TypeInfosDessinGrille& infos) {
  const int32_t bas = BasTitres(infos);
  bool colonneMontree = false;
  // Visits the fixed columns, then those from the scroll position to the last visible one. An
  // index without a displayed column is skipped, so the actions receive a non-null column.
  const auto colonnesVisibles = [&](const std::function<void(int32_t col, TAbstractInfoColonne* colonne)>& action) {
    for (int32_t col = 0; col < FGeometrie.FixedCols && col < FGeometrie.ColCount; ++col)
      if (TAbstractInfoColonne* c = GetColonneAffichee(col)) action(col, c);
    for (int32_t col = FGeometrie.TopLeft.X; col <= infos.DerniereColonneVisible && col < FGeometrie.ColCount; ++col)
      if (TAbstractInfoColonne* c = GetColonneAffichee(col)) action(col, c);
  };
  colonnesVisibles([&](int32_t, TAbstractInfoColonne* c) {
    // Set before DrawTitleLine is tested: a column that refuses the underline still counts as
    // shown and prevents the full-width underline below.
    colonneMontree = true;
    if (!c->DrawTitleLine) return;
    const QRect r = c->DisplayRect();
    // Starts one line width to the left, so the underline also crosses the separator between two
    // titles. The +1 turns the inclusive right() of QRect into an exclusive end.
    DessinerTraitTitre(r.left() - infos.LargeurTraitH, bas, r.right() + 1);
  });
  // With no column to show, the title still gets a single underline across the grid.
  if (!colonneMontree) DessinerTraitTitre(0, bas, infos.LimiteGrilleH);
  if (!FPanneau) return;
  // The title is the last fixed row, or the one above it when the last is the creation line. With
  // two fixed rows and a creation line: 2 - 1 - 1 = 0.
  const int32_t rowTitre = FGeometrie.FixedRows - 1 - (RowCreation() >= 0 ? 1 : 0);
  if (rowTitre < 0) return;
  colonnesVisibles([&](int32_t col, TAbstractInfoColonne* c) {
    const int32_t critere = FPanneau->CritereTri(c->Nom);
    // Only the first two sort criteria have an arrow.
    if (critere != 1 && critere != 2) return;
    const QRect cellule = CellRect(col, rowTitre, true);
    if (!cellule.isEmpty()) DessinerFlecheTri(cellule, critere);
  });
}

void TOrvaneListe::DessinerTraitTitre(int32_t x1, int32_t y, int32_t x2) {
  if (x2 <= x1) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  canvas.SetBrushColor(CouleurQt(FJeuCouleurs.CouleurFoncee));
  // The thickness of 2 is scaled and extends downwards from y.
  canvas.FillRect(QRect(x1, y, x2 - x1, MettreAEchelleListe(2)));
}

// Returns the side of the arrow, three quarters of the text height made odd so that the tip falls
// on a middle pixel, and sets y, the line its height is counted up from. With a side of 15, y is 4
// pixels above the exclusive bottom of the rectangle.
int32_t TOrvaneListe::TailleFlecheTri(const QRect& rectangle, int32_t& y) const {
  const int32_t s = RendreImpair(static_cast<int32_t>(std::lround(HauteurTexte() * 3.0 / 4.0)), true);
  y = rectangle.bottom() + 1 - (s + 1) / 4;
  return s;
}

void TOrvaneListe::DessinerFlecheTri(const QRect& rectangle, int32_t critere) {
  TCanvas canvas = CanvasDessin();
  // The test on critere also protects the index critere - 1 into the two directions read below.
  if (!canvas.HandleAllocated() || (critere != 1 && critere != 2)) return;
  // Without an interface object both criteria count as direction 1, drawn as an upward arrow.
  TypeSensTris sens{1, 1};
  if (FInterfaceur) sens = FInterfaceur->GetSensTris();
  int32_t y = 0;
  int32_t taille = TailleFlecheTri(rectangle, y);
  // The second criterion has a smaller arrow; taking off 2 keeps the side odd. Its two colours are
  // also swapped, which tells it from the first.
  if (critere == 2) taille -= 2;
  const bool montant = sens[static_cast<size_t>(critere - 1)] == 1;
  // Centres the arrow across the cell: with a left edge at 100, a width of 100 and a side of 15, x
  // = 100 + (100 - 15 - 1) / 2 = 142. Its top is then taken 15 / 2 + 1 = 8 pixels above y.
  const int32_t x = rectangle.left() + (rectangle.width() - taille - 1) / 2;
  const int32_t haut = y - (taille / 2 + 1);
  if (critere == 1) {
    DrawArrow(canvas, x, haut, taille, montant ? kFlecheHaut : kFlecheBas, clWhite, clBlack);
  } else {
    DrawArrow(canvas, x, haut, taille, montant ? kFlecheHaut : kFlecheBas, clBlack, clWhite);
  }
}

// Paints the gaps between the cells of one block. LargeurTraitH is the width of the vertical
// lines, being measured horizontally, and LargeurTraitV the thickness of the horizontal ones.
void TOrvaneListe::DessinerTraits(const TypeInfosDessinGrille& infos, bool traitsV, bool traitsH, int32_t col,
                                  int32_t row, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TColor couleurTrait,
                                  TColor couleurFond) {
  if ((infos.LargeurTraitH == 0 && infos.LargeurTraitV == 0) || x1 <= x0 || y1 <= y0) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const bool sansColonnes = FColonnesVisibles.Count() == 0;
  const auto verticales = [&] {
    if (infos.LargeurTraitH == 0) return;
    // A disabled line is still painted, in the background colour, since the gap remains between
    // the cells and must not keep another colour.
    canvas.SetBrushColor(CouleurQt(traitsV ? couleurTrait : couleurFond));
    int32_t x = x0;
    for (int32_t c = col; c < FGeometrie.ColCount && x < x1; ++c) {
      x += GetColWidths(c);
      canvas.FillRect(QRect(x, y0, infos.LargeurTraitH, y1 - y0));
      x += infos.LargeurTraitH;
    }
  };
  const auto horizontales = [&] {
    if (infos.LargeurTraitV == 0) return;
    canvas.SetBrushColor(CouleurQt(traitsH ? couleurTrait : couleurFond));
    int32_t y = y0;
    for (int32_t r = FGeometrie.LigneAfficheeDepuis(row); r < FGeometrie.RowCount && y < y1; r = FGeometrie.LigneAfficheeDepuis(r + 1)) {
      y += GetRowHeights(r);
      // Without columns there is no DrawLines setting to consult, so the line crosses the whole
      // block.
      if (sansColonnes) {
        canvas.FillRect(QRect(x0, y, x1 - x0, infos.LargeurTraitV));
      } else {
        int32_t x = x0;
        for (int32_t c = col; c < FGeometrie.ColCount && x < x1; ++c) {
          const int32_t pas = FGeometrie.PasColonne(c, infos);
          const TAbstractInfoColonne* colonne = GetColonneAffichee(c);
          // No horizontal line is drawn under a column that refuses lines, nor in the check
          // column. For the former, DessinerZone extends the cell downwards over the gap.
          if (colonne && colonne->DrawLines && !(FAvecColonneCoche && c == 0))
            canvas.FillRect(QRect(x, y, pas, infos.LargeurTraitV));
          x += pas;
        }
      }
      y += infos.LargeurTraitV;
    }
  };
  // The set painted last wins at the crossings. Enabled verticals go last so that disabled
  // horizontals, in the background colour, do not cut them; when the verticals are disabled, the
  // horizontals go last for the same reason.
  if (traitsV) {
    horizontales();
    verticales();
  } else {
    verticales();
    horizontales();
  }
}

// Paints the cells of one block, from indices col and row within x0, y0, x1, y1. For each one it
// settles the rectangle, state and base colours, fills the background and hands over to DrawCell.
void TOrvaneListe::DessinerZone(const TypeInfosDessinGrille& infos, int32_t col, int32_t row, int32_t x0,
                                int32_t y0, int32_t x1, int32_t y1, TListVelmoDrawState etat) {
  if (col >= FGeometrie.ColCount || x1 <= x0 || y1 <= y0) return;
  const bool fixe = (etat & gdFixed) != 0;
  const bool traitsV = infos.LargeurTraitH > 0 && (FGeometrie.Options & (fixe ? goFixedVertLine : goVertLine)) != 0;
  const QRect visible(0, 0, std::max(FBitmap.width(), 1), std::max(height(), 1));
  const int32_t rowCreation = RowCreation();
  const QRect zoneCreation = rowCreation >= 0 ? RectLibelleCreation(infos) : QRect();
  // Starting at 3, the phase becomes 2 on the first row, which thus takes gdAlternate1; the next
  // takes gdAlternate2, and so on. The shading follows the displayed position within the block,
  // not the row index.
  int32_t phase = 3;
  int32_t y = y0;
  TParcoursLignes parcours(FPanneau);
  for (int32_t r = FGeometrie.LigneAfficheeDepuis(row); r < FGeometrie.RowCount && y < y1; r = FGeometrie.LigneAfficheeDepuis(r + 1)) {
    if (r >= FGeometrie.FixedRows) parcours.Ligne({col, r});
    const int32_t h = GetRowHeights(r);
    phase = phase == 3 ? 2 : 3;
    FEtatAlternance = phase == 2 ? gdAlternate1 : gdAlternate2;
    // In row selection mode the answer is the same for the whole row, so it is looked up once,
    // outside the column loop.
    const bool ligneSelectionnee = !(FGeometrie.Options & goCellSelect) && r >= FGeometrie.FixedRows && EstLigneSelectionnee(LigneDeRow(r));
    int32_t x = x0;
    for (int32_t c = col; c < FGeometrie.ColCount && x < x1; ++c) {
      const int32_t w = GetColWidths(c);
      QRect cellule(x, y, w, h);
      TAbstractInfoColonne* colonne = GetColonneAffichee(c);
      if (colonne) {
        // With no line under this column, the cell grows over the gap so that it joins the one
        // below.
        if (!colonne->DrawLines) cellule.setBottom(cellule.bottom() + infos.LargeurTraitV);
        const TColonneBorders deux = cbLeft | cbRight;
        // A column with both borders keeps its rectangle. Otherwise the cell covers the line on a
        // side where it lacks the border itself, or where the neighbour lacks the facing one. If A
        // has no right border and B has both, it is A that covers the line between them.
        if (traitsV && (colonne->Borders & deux) != deux) {
          const TAbstractInfoColonne* precedente = c > 0 ? GetColonneAffichee(c - 1) : nullptr;
          const TAbstractInfoColonne* suivante = c < FGeometrie.ColCount - 1 ? GetColonneAffichee(c + 1) : nullptr;
          const bool gauche = !(colonne->Borders & cbLeft) || (precedente && !(precedente->Borders & cbRight));
          const bool droite = !(colonne->Borders & cbRight) || (suivante && !(suivante->Borders & cbLeft));
          if (gauche) cellule.setLeft(cellule.left() - infos.LargeurTraitH);
          if (droite) cellule.setRight(cellule.right() + infos.LargeurTraitH);
        }
      }
      // A cell outside the bitmap is not painted, but x still advances so that the following ones
      // land in the right place.
      if (cellule.intersects(visible)) {
        TListVelmoDrawState e = etat;
        // The last fixed row is admitted too, but it can be marked selected only in cell mode:
        // ligneSelectionnee is false for fixed rows.
        if (r >= FGeometrie.FixedRows - 1 && !(FVelmoOptions & SansSelection)) {
          const bool choisie = (FGeometrie.Options & goCellSelect)
                                   ? std::find(FCellulesSelectionnees.begin(), FCellulesSelectionnees.end(),
                                               TListCoord{c, r}) != FCellulesSelectionnees.end()
                                   : ligneSelectionnee;
          if (choisie) e |= gdSelected;
        }
        if (colonne && !colonne->Editable()) e |= gdNotEditable;
        TCanvas canvas = CanvasDessin();
        TColor fond = CouleurFondCellule(e);
        TColor texte = CouleurTexteCellule(e, clNone);
        // The order of the cases sets the priority: the check column keeps the grid background
        // even in the creation line or a selected row, and the creation line comes before the
        // titles because it is a fixed row as well.
        if (FAvecColonneCoche && c == 0) {
          fond = FCouleurFond;
        } else if (r == rowCreation) {
          fond = cellule.right() < zoneCreation.left() ? FCouleurFond : FCouleurFondNonEditable;
        } else if (r < FGeometrie.FixedRows) {
          fond = CouleurFondTitre();
          texte = CouleurTexteTitre();
        } else if ((e & gdSelected) && c >= FGeometrie.FixedCols) {
          // The selection colours apply only from the first non-fixed column onwards; fixed
          // columns keep their usual colours though their state carries gdSelected.
          fond = FCouleurSelection;
          texte = clHighlightText;
        }
        canvas.SetFont(PoliceCanvas());
        canvas.SetBrushColor(CouleurQt(fond));
        canvas.SetFontColor(CouleurQt(texte));
        // Filled before the dispatch, so painters that draw with a transparent brush have a clean
        // background of the right colour.
        canvas.FillRect(cellule);
        DrawCell(infos, c, r, cellule, e);
      }
      x += w + infos.LargeurTraitH;
    }
    y += h + infos.LargeurTraitV;
  }
}

// Draws the creation line's caption across the columns. It has to come after the zones, whose
// cells fill the same row.
void TOrvaneListe::DessinerLibelleCreation(const TypeInfosDessinGrille& infos) {
  if (FLibelleCreationCourt.isEmpty() && FLibelleCreationLong.isEmpty()) return;
  const QRect zone = RectLibelleCreation(infos);
  if (zone.height() <= 0 || zone.width() <= 0) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  canvas.SetBrushColor(CouleurQt(FCouleurFondNonEditable));
  canvas.FillRect(zone);
  canvas.SetFont(PoliceCanvas());
  canvas.SetFontColor(CouleurQt(CouleurTexte(true)));
  // The line height is the text's, reduced if the zone is lower, then centred: a zone 30 high with
  // text 16 high leaves 7 above it.
  const int32_t h = std::min(HauteurTexte(), zone.height());
  const QRect ligne(zone.left(), zone.top() + (zone.height() - h) / 2, zone.width(), h);
  const int32_t xPlus = ligne.left() + MargeCellule();
  DessinerPlusDansCercle(canvas, FJeuCouleurs.CouleurFoncee, QRect(xPlus, ligne.top(), h, h));
  // The plus sign occupies a square of side h; starting the text at 1.4 h leaves a gap of 0.4 h.
  // For h = 20 the text starts 28 after the sign's left edge.
  const int32_t xTexte = xPlus + static_cast<int32_t>(std::lround(1.4 * h));
  QString texte = FLibelleCreationLong;
  // The long caption is used only if its text is narrower than the zone. Whichever is chosen is
  // drawn in the space right of the plus sign and ends in an ellipsis when it does not fit there.
  if (texte.isEmpty() || canvas.TextWidth(texte) >= zone.width()) texte = FLibelleCreationCourt;
  if (xTexte > zone.right()) return;
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(QRect(xTexte, ligne.top(), zone.right() + 1 - xTexte, h), texte,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Adds up the widths of the cell's pictures, one MargeImage for each and one final MargeCellule.
// Two pictures of 16 with margins of 4 and 3 give 32 + 8 + 3 = 43.
int32_t TOrvaneListe::LargeurImagesCellule(const TypeInfosCell& infos) {
  const QRect cellule = infos.FCellRect;
  int32_t somme = 0;
  int32_t nombre = 0;
  const auto ajouter = [&](const TPictureInfo& image) {
    ++nombre;
    switch (image.FKind) {
      case pkOrva:
        somme += RectBoutonCellule(cellule, static_cast<int32_t>(image.FInfoChar.FRatio)).width();
        break;
      case pkShapeEF:
        somme += FGeometrie.DefaultRowHeight;
        break;
      case pkShapeTxt: {
        const int32_t h = HauteurForme();
        // The width comes from the shape rectangle this call returns. The rectangle passed in is
        // at least as wide as it is high, even for a very narrow cell.
        somme += DessinerFormeAvecTexte(CanvasDessin(), image.FShape, QRect(0, 0, std::max(cellule.width(), h), h),
                                        image.FColors, image.FText, image.FSurface, image.FPerimetre, true, true)
                     .RectForme.width();
        break;
      }
      case pkPng:
        // A picture absent from the cache adds no width, though its margin is still counted if
        // another picture has one.
        if (const TGraphic* graphique = ImageDuCache(image.FText)) somme += graphique->Image().width();
        break;
      default:
        somme += RectBoutonCellule(cellule, 1).width();
        break;
    }
  };
  if (infos.FSinglePictureInfo.FKind != pkEmpty) ajouter(infos.FSinglePictureInfo);
  for (const TPictureInfo& image : infos.FLeftPictures) ajouter(image);
  for (const TPictureInfo& image : infos.FCenterPictures) ajouter(image);
  for (const TPictureInfo& image : infos.FRightPictures) ajouter(image);
  // With no measurable picture the result is 0, without margins, so the cell reserves nothing.
  if (somme <= 0) return 0;
  return somme + nombre * MargeImage() + MargeCellule();
}

// --- Dispatch

void TOrvaneListe::DrawCell(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row,
                            const QRect& rectangle, TListVelmoDrawState etat, TypeInfosCell* infos) {
  ++FNombreDrawCell;
  const bool espion = gEspionStructurePeintures;
  // The spy counts per cell: the names and depth left by the previous cell are dropped first.
  if (espion) {
    FEspionNoms.clear();
    FProfondeurBalise = 0;
  }
  try {
    // An index without a column skips the built-in painting, but FOnDrawCell is still called for
    // it.
    if (col >= 0 && col < FColonnesVisibles.Count()) {
      TAbstractInfoColonne* colonne = FColonnesVisibles[col];
      TCanvas canvas = CanvasDessin();
      // The painters start from the list font (the canvas sets it only when it changed).
      const auto policeListe = [&] { canvas.SetFont(FPoliceExport ? *FPoliceExport : PoliceCanvas()); };
      // The creation line is tested before the titles, because its index is also below FixedRows
      // and it would otherwise be painted as a title.
      if ((FVelmoOptions & AvecCreation) && row == FGeometrie.FixedRows - 1) {
        policeListe();
        colonne->DessinerCelluleCreation(col, row, rectangle, etat);
      } else if (row < FGeometrie.FixedRows) {
        policeListe();
        DessinerTitreProtege(colonne, col, row, rectangle, etat);
        // When columns can be resized, the last visible title is closed by a one-pixel line at its
        // right edge. The line stays inside the grid: for a cell ending at 199 and a grid limit of
        // 190, x = 189.
        if (col == infosDessin.DerniereColonneVisible && (FGeometrie.Options & goColSizing)) {
          bool ligne = col >= FGeometrie.FixedCols;
          if (FPanneau) FPanneau->SurAutoriserChangerTailleColonne(col, ligne);
          if (ligne && canvas.HandleAllocated()) {
            const int32_t x = std::min(infosDessin.LimiteGrilleH, rectangle.right() + 1) - 1;
            canvas.SetBrushColor(CouleurQt(FCouleurLignes));
            canvas.FillRect(QRect(x, rectangle.top(), 1, rectangle.height()));
          }
        }
      } else {
        policeListe();
        TypeInfoCumul cumul;
        TypeInfosCell specialisee;
        // A cell belonging to a group is painted from the description gathered here; otherwise the
        // column paints it through DessinerCelluleProtegee. In both branches infos, when given,
        // can receive the description.
        if (InfosCumulCellule(col, row, cumul, specialisee)) {
          DessinerCelluleCumul(infosDessin, colonne, col, row, rectangle, etat, cumul, specialisee);
          if (infos) *infos = std::move(specialisee);
        } else {
          DessinerCelluleProtegee(colonne, col, row, rectangle, etat, infos);
        }
      }
    }
    if (FOnDrawCell) {
      // The handler works on a copy, so the spy's mark still uses the original rectangle.
      QRect r = rectangle;
      FOnDrawCell(this, col, row, r, etat);
    }
    // Marked last, so that the count includes the routines opened by FOnDrawCell and the mark is
    // not painted over.
    if (espion) MarquerEspionCellule(col, row, rectangle);
  } catch (const Exception&) {
    // Errors from a title or from the column's own description of a cell are absorbed lower down.
    // What arrives here, such as a failure while drawing the contents, turns the cell red and goes
    // on up to end the pass.
    TCanvas canvas = CanvasDessin();
    if (canvas.HandleAllocated()) {
      canvas.SetBrushColor(Qt::red);
      canvas.FillRect(rectangle);
    }
    throw;
  }
}

void TOrvaneListe::MarquerEspionCellule(int32_t col, int32_t row, const QRect& rectangle) {
  const auto nombre = static_cast<int32_t>(FEspionNoms.size());
  // The strict comparison keeps the first cell to reach the maximum as FPireCellule.
  if (nombre > FEspionMaximum) {
    FEspionMaximum = nombre;
    FPireCellule = {col, row};
  }
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QString texte = u" %1 "_qs.arg(nombre);
  const QRgb fond = nombre <= 1 ? kVertEspion : nombre <= 3 ? kOrangeEspion : kRougeEspion;
  const int32_t largeur = canvas.TextWidth(texte);
  // Sets the mark against the right edge: for a cell whose last pixel is 199 and a text 20 wide,
  // it covers 180 to 199.
  const QRect zone(rectangle.right() + 1 - largeur, rectangle.top(), largeur, rectangle.height());
  canvas.SetBrushColor(QColor(fond));
  canvas.FillRect(zone);
  canvas.SetFontColor(Qt::white);
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(zone, texte, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Returns true when the cell must be painted as part of a group, with cumul and infos filled in.
// On false, DrawCell falls back to the ordinary cell, whatever was already written in them.
bool TOrvaneListe::InfosCumulCellule(int32_t col, int32_t row, TypeInfoCumul& cumul, TypeInfosCell& infos) {
  if (!FInterfaceur || row < FGeometrie.FixedRows) return false;
  const int32_t ligne = LigneDeRow(row);
  const Cardinal numero = NumeroArticleDeLigne(ligne);
  // Number 0 means that the row has no article, hence no group.
  if (numero == 0) return false;
  if (!InfosCumulArticle(ligne, numero, cumul)) return false;
  cumul.NumeroArticle = numero;
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  // The group is still valid without a displayed column; infos simply keeps its default
  // description.
  if (!colonne) return true;
  if (cumul.DessinCumul == dcCellule || cumul.DessinCumul == dcCustom) {
    // The first cell of a level takes precedence over a repetition. If the column recognises
    // neither, the value set by InfosCumulArticle is kept.
    cumul.CelluleCumul = colonne->EstPremiereCelluleDeNiveau(numero, col, cumul) ? ccPremiereCelluleDeNiveau
                         : colonne->EstRepetitionCumul(numero, col, cumul)      ? ccRepetition
                                                                                : cumul.CelluleCumul;
  }
  // The column has the last word: a refusal here makes the cell an ordinary one.
  if (!colonne->CompleterInfosCumul(numero, cumul, infos)) return false;
  // The check column occupies index 0, so group headers must place their buttons further right.
  // Bands use at least column 1. For cells, an unset index becomes Level in place of the Level - 1
  // that DessinerCelluleCumul would choose, so level 1 moves from column 0 to column 1.
  if (FAvecColonneCoche && cumul.Level < cumul.LevelMax) {
    if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcLigneCustom || cumul.DessinCumul == dcTitre) {
      cumul.CustomColIndex = std::max(cumul.CustomColIndex, 1);
    } else if (cumul.CustomColIndex < 0) {
      cumul.CustomColIndex = cumul.Level;
      cumul.CustomIndentNegatif = cumul.Level;
    }
  }
  return true;
}

// Paints one cell of a grouped grid. Rows whose Level equals LevelMax are the detail rows, mostly
// painted like ordinary cells; those above are group headers, drawn as a band or cell by cell
// depending on DessinCumul.
void TOrvaneListe::DessinerCelluleCumul(const TypeInfosDessinGrille& infosDessin, TAbstractInfoColonne* colonne,
                                        int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat,
                                        const TypeInfoCumul& cumul, TypeInfosCell& infos) {
  const Cardinal numero = cumul.NumeroArticle;
  // When the canvas has no handle, backgrounds, fold box and buttons are left out and only the
  // contents go through.
  const bool capture = CanvasSansHandle();
  const bool plusProfond = cumul.Level == cumul.LevelMax;
  // Headers keep a single shade, whatever their position in the alternation.
  if (!plusProfond) FEtatAlternance = gdAlternate1;
  if (cumul.Level < cumul.LevelMax) {
    // For a header, the group's own option replaces the editable state deduced from the column.
    if (cumul.OptionsCumul & ocEditable) {
      etat &= static_cast<TListVelmoDrawState>(~gdNotEditable);
    } else {
      etat |= gdNotEditable;
    }
  }
  const bool avecDescription = infos.FDrawCell != TypeInfosCell::dwDefault;
  // The content takes one of three forms: an editable coloured group, the group's plain text, or
  // the column's description when infos has one.
  const auto contenu = [&](const QRect& zone) {
    if (zone.width() <= 0) return;
    if ((cumul.OptionsCumul & ocEditable) && cumul.AvecCouleurs) {
      DrawEditableCumul(zone, avecDescription ? infos.ToString() : cumul.Texte, etat, kAlignementGauche, cumul.Level,
                        cumul.LevelMax, fsBold);
    } else if (!avecDescription) {
      QRect rectTexte;
      // When the text has been captured there is nothing left to draw; otherwise it is drawn
      // without a background, over the one already laid.
      if (!CapturerTexteCellule(zone, rectTexte, MargeCellule(), cumul.Texte, fsBold, CouleurTexteCellule(etat, clNone),
                                CouleurFondCellule(etat))) {
        CanvasDessin().SetBrushStyle(bsClear);
        DessinerTexteCellule(zone, cumul.Texte, etat, -1, kAlignementGauche, kAlignementHaut, fsBold, 0);
      }
    } else {
      DessinerContenuCellule(zone, infos, etat, true);
    }
  };
  const auto fond = [&](const QRect& zone) {
    if (capture) return;
    if (cumul.AvecCouleurs) {
      DrawStdCumul(zone, QString(), etat, cumul.Level, cumul.LevelMax, kAlignementGauche, 0);
    } else {
      FillStdCell(zone, etat);
    }
  };
  // The fold box and the line buttons at the zone's left; where the content starts.
  const auto boutons = [&](const QRect& zone) {
    if (capture) return zone.left();
    int32_t x = DessinerBoiteDeploiement(CanvasDessin(), numero, zone, cumul, etat, false).right() + 1;
    const QRect rectBoutons = DessinerBoutonsCumul(zone, cumul, etat);
    if (!rectBoutons.isEmpty()) x = std::max(x, rectBoutons.right() + 1);
    // The content starts after whichever ends further right, the fold box or the line buttons, and
    // never left of the zone itself.
    return std::max(x, zone.left());
  };
  const int32_t droiteGrille = infosDessin.LimiteGrilleH;
  const bool coche0 = FAvecColonneCoche && col == 0;
  // The check box of a group row is drawn alone, before the layout cases, so that no band or
  // button affects it.
  if (coche0 && infos.FDrawCell == TypeInfosCell::dwCoche) {
    contenu(rectangle);
    return;
  }
  switch (cumul.DessinCumul) {
    case dcLigne:
    case dcTitre:
    case dcLigneCustom: {
      // Detail rows under bands are ordinary cells. With a custom band and no chosen column, only
      // the left edge moves, to keep clear of the indentation.
      if (plusProfond) {
        QRect r = rectangle;
        if (cumul.DessinCumul == dcLigneCustom && cumul.CustomColIndex == -1)
          r.setLeft(std::max(r.left(), LargeurIndentationCumul(cumul)));
        DessinerCelluleProtegee(colonne, col, row, r, etat, nullptr);
        return;
      }
      const QRect bande(LargeurColonneCoche(), rectangle.top(), std::max(droiteGrille - LargeurColonneCoche(), 0),
                        rectangle.height());
      if (cumul.DessinCumul == dcLigneCustom) {
        if (!coche0) fond(rectangle);
        const int32_t colonneBoutons = cumul.CustomColIndex >= 0 ? cumul.CustomColIndex : 0;
        QRect zone = rectangle;
        if (col == colonneBoutons) {
          zone.setLeft(boutons(rectangle));
        } else {
          // Buttons may spill into the cells after their own. If they end inside this cell the
          // content starts there: an end at 120 in a cell from 100 to 179 gives 120. If they end
          // beyond it, the zone is unchanged.
          const int32_t fin = XFinBoutonsCumul(cumul);
          if (fin > zone.left() && fin <= zone.right()) zone.setLeft(fin);
        }
        contenu(zone);
        colonne->DessinerCumulPersonnalise(numero, rectangle, bande, etat, cumul);
        return;
      }
      if (capture) {
        // A band is one text for the whole row, so it is passed on once, from column 0, over the
        // full grid width.
        if (col == 0) contenu(QRect(0, rectangle.top(), droiteGrille, rectangle.height()));
        return;
      }
      // The band is drawn once, with the last visible column. The cells to its left have already
      // had their backgrounds filled, so the band covers them and is not erased by them.
      if (col != infosDessin.DerniereColonneVisible) return;
      fond(bande);
      QRect zone = bande;
      if (cumul.DessinCumul == dcLigne) {
        zone.setLeft(boutons(bande));
        contenu(zone);
      } else {
        CanvasDessin().SetBrushStyle(bsClear);
        DessinerTexteCellule(bande, avecDescription ? infos.ToString() : cumul.Texte, etat, -1, kAlignementCentre,
                             kAlignementCentre, fsBold, 0);
      }
      return;
    }
    case dcCellule:
    case dcCustom: {
      const bool repetition = colonne->EstRepetitionCumul(numero, col, cumul);
      const QRect bandePerso(XFinBoutonsCumul(cumul), rectangle.top(),
                             std::max(droiteGrille - XFinBoutonsCumul(cumul), 0), rectangle.height());
      if (plusProfond) {
        // A value repeated on a detail row is shaded, and its text is set back by the width of a
        // fold box plus a margin.
        if (repetition) {
          if (!capture) DrawShadeCell(rectangle, QString(), etat, kAlignementGauche, 0);
          const QRect zone = rectangle.adjusted(TailleBoiteDeploiement(true) + MargeCellule(), 0, 0, 0);
          if (avecDescription) {
            DessinerContenuCellule(zone, infos, etat, false);
          } else {
            DrawShadeCell(zone, cumul.Texte, etat, kAlignementGauche, 0);
          }
        } else {
          DessinerCelluleProtegee(colonne, col, row, rectangle, etat, nullptr);
        }
      } else {
        if (!capture) {
          if (repetition) {
            DrawShadeCell(rectangle, QString(), etat, kAlignementGauche, 0);
          } else {
            FillStdCell(rectangle, etat);
          }
        }
        // Unless a column is imposed, each level has its buttons in its own column: level 1 in
        // column 0, level 2 in column 1.
        const int32_t colonneNiveau = cumul.CustomColIndex >= 0 ? cumul.CustomColIndex : cumul.Level - 1;
        QRect zone = rectangle;
        if (col == colonneNiveau) {
          zone.setLeft(boutons(rectangle));
        } else {
          zone.setLeft(zone.left() + MargeCellule());
        }
        contenu(zone);
      }
      // The custom drawing comes after the contents, for headers and detail rows alike.
      if (cumul.DessinCumul == dcCustom) colonne->DessinerCumulPersonnalise(numero, rectangle, bandePerso, etat, cumul);
      return;
    }
    default:
      DessinerCelluleProtegee(colonne, col, row, rectangle, etat, nullptr);
      return;
  }
}

// Draws a described cell: left and right pictures first, each reducing r, then the text or main
// picture in what remains of r. Centre pictures take the place of that last step.
void TOrvaneListe::DessinerContenuCellule(const QRect& rectangle, TypeInfosCell& infos, TListVelmoDrawState etat,
                                          bool surLigne) {
  const TFontStyles styles = infos.FFontStyle | (surLigne ? fsBold : 0);
  if (infos.Alterne) etat |= FEtatAlternance;
  // On a group row the background is already painted, so the contents must be transparent or they
  // would erase it.
  const TBrushStyle brosse = surLigne ? bsClear : bsSolid;
  QRect r = rectangle;
  if (!infos.FLeftPictures.empty() || !infos.FRightPictures.empty() || !infos.FCenterPictures.empty()) {
    const int32_t g = MargeImage();
    const int32_t s = RectBoutonCellule(rectangle, 1).width();
    // The background is filled here as the pictures lie outside the rectangle left for the text.
    if (!surLigne) FillStdCell(rectangle, etat);
    for (const TPictureInfo& image : infos.FLeftPictures) {
      const QRect zone(r.left() + g, r.top(), std::max(r.right() + 1 - r.left() - g, 0), r.height());
      const QRect dessine = DessinerImageInfo(zone, image, etat, kAlignementGauche, s);
      // The next picture starts where this one ended: from left 0, with a margin of 4 and a drawn
      // width of 16, r starts at 20 and the next picture at 24.
      r.setLeft(zone.left() + dessine.width());
    }
    for (const TPictureInfo& image : infos.FRightPictures) {
      const QRect zone(r.left(), r.top(), std::max(r.right() + 1 - g - r.left(), 0), r.height());
      const QRect dessine = DessinerImageInfo(zone, image, etat, kAlignementDroite, s);
      // The mirror of the left side: with right() at 99, a margin of 4 and a width of 16, r now
      // ends at 79. The pictures are therefore listed from the right edge inwards.
      r.setRight(zone.right() - dessine.width());
    }
    if (!infos.FCenterPictures.empty()) {
      const auto n = static_cast<int32_t>(infos.FCenterPictures.size());
      // Centres the row of pictures in the remaining space, giving each a slot s wide. For a width
      // of 100, two slots of 16 and a gap of 4, the first starts 32 in and the second 52 in.
      int32_t x = r.left() + (r.width() - n * s - (n - 1) * g) / 2;
      for (const TPictureInfo& image : infos.FCenterPictures) {
        DessinerImageInfo(QRect(x, r.top(), s, r.height()), image, etat, kAlignementCentre, s);
        x += s + g;
      }
      // The cell's hint is registered here too, because the return skips the common one at the
      // end.
      if (!infos.FHint.isEmpty()) AjouterHintDessin(rectangle, infos.FHint, false);
      return;
    }
  }
  switch (infos.FDrawCell) {
    case TypeInfosCell::dwDefault:
    // These kinds have nothing beyond the side pictures already drawn.
    case TypeInfosCell::dwPicsCombi:
      break;
    case TypeInfosCell::dwTotal:
      DrawTotalCell(r, infos.ToString(), etat, infos.FTxtHAlign, infos.FTotalStyle, styles, infos.FFontColor);
      break;
    case TypeInfosCell::dwImage: {
      const TRectsImageCellule rects =
          DrawPicCell(r, ImageDuCache(infos.FNomRes), etat, infos.FSinglePicHAlign, infos.FSinglePictureInfo.FVAlign,
                      infos.FTexte, infos.FTxtHAlign, styles, infos.FFontColor, brosse);
      // This hint covers the picture alone, and comes in addition to the cell's hint registered at
      // the end.
      if (!infos.FHintPng.isEmpty() && !rects.Image.isEmpty()) AjouterHintDessin(rects.Image, infos.FHintPng, true);
      break;
    }
    case TypeInfosCell::dwOrvaFont:
      DrawOrvaFontCell(r, infos.FSinglePictureInfo.FInfoChar, etat, infos.FSinglePicHAlign,
                       infos.FSinglePictureInfo.FVAlign, infos.FTexte, infos.FTxtHAlign, styles, infos.FFontColor,
                       brosse);
      break;
    case TypeInfosCell::dwHtml:
      // A document already built is reused; otherwise the HTML is built from the text.
      if (infos.FHtmlDoc) {
        DrawStdHTMLCache(r, infos.FHtmlDoc, etat, nullptr, brosse);
      } else {
        DrawStdHTML(r, infos.FTexte, etat, brosse);
      }
      break;
    case TypeInfosCell::dwCoche:
      DrawStdCoche(r, infos.FTypeCoche, infos.FCocheFille);
      break;
    case TypeInfosCell::dwTel:
      // Both parts are escaped because they are inserted into HTML, where a < or & would be read
      // as markup. The two-argument arg() replaces both markers in one pass, so a %2 within the
      // prefix stays as it is.
      DrawStdHTML(r, u"<i>(%1)</i>&nbsp;%2"_qs.arg(EchapperHTML(infos.FPrefix), EchapperHTML(infos.FTexte)), etat,
                  brosse);
      break;
    default:
      DrawStdCell(r, infos.ToString(), etat, infos.FTxtHAlign, styles, infos.FFontColor, brosse, kAlignementHaut, -1);
      break;
  }
  if (!infos.FHint.isEmpty()) AjouterHintDessin(rectangle, infos.FHint, false);
}

// Draws one picture of a cell and returns the rectangle it took up, whose width
// DessinerContenuCellule uses to place what follows.
QRect TOrvaneListe::DessinerImageInfo(const QRect& zone, const TPictureInfo& image, TListVelmoDrawState etat,
                                      TAlignment alignement, int32_t cote) {
  QRect dessine;
  switch (image.FKind) {
    case pkOrva:
      dessine = DrawOrvaFontType(zone, image.FInfoChar, etat, alignement, image.FVAlign);
      break;
    case pkShapeEF:
      dessine = DrawShapeOrvaFont(zone, image.FInfoChar, image.FShape, image.FColors, image.FSurface,
                                  image.FPerimetre, alignement, image.FVAlign);
      break;
    case pkShapeTxt:
      dessine = DrawShapeText(zone, image.FText, image.FShape, image.FColors, image.FSurface, image.FPerimetre,
                              alignement, image.FVAlign);
      break;
    case pkPng:
      dessine = DrawPicCell(zone, ImageDuCache(image.FText), etat, alignement, image.FVAlign, QString(), alignement, 0,
                            clNone, bsClear)
                    .Image;
      break;
    default:
      // Other kinds draw nothing but still reserve a square of side cote, which keeps the
      // neighbouring pictures in place.
      dessine = RectAligne(cote, cote, zone, alignement, image.FVAlign);
      break;
  }
  // No hint is attached to a picture that took up no space.
  if (!image.FHint.isEmpty() && !dessine.isEmpty()) AjouterHintDessin(dessine, image.FHint, true);
  return dessine;
}

// Asks the column to describe the cell and draws that description; if the column gives none, it
// paints the cell itself. An Exception from either becomes an error box, so the rest of the grid
// is still painted.
void TOrvaneListe::DessinerCelluleProtegee(TAbstractInfoColonne* colonne, int32_t col, int32_t row,
                                           const QRect& rectangle, TListVelmoDrawState etat,
                                           TypeInfosCell* infosSortie) {
  TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(rectangle);
  TListVelmoDrawState etatCellule = etat;
  bool avecInfos = false;
  try {
    // Fixed rows have no article; with number 0 the column goes straight to its own painting.
    const Cardinal numero = row >= FGeometrie.FixedRows ? NumeroArticleDeLigne(LigneDeRow(row)) : 0;
    if (numero != 0) {
      // The drawn controls ignore the grid while the column describes the cell.
      const bool demande = FDemandeInfosCell;
      FDemandeInfosCell = true;
      // Puts the earlier value back rather than false, in case of nested requests, and does so
      // even if GetInfosCell throws.
      const auto fin = qScopeGuard([this, demande] { FDemandeInfosCell = demande; });
      // The column works on a copy of the state. Its changes apply to the described contents,
      // while DessinerCellule receives the original state.
      avecInfos = colonne->GetInfosCell(numero, etatCellule, infos);
    }
    if (!avecInfos) colonne->DessinerCellule(col, row, rectangle, etat);
  } catch (const Exception&) {
    DessinerErreurCellule(rectangle);
    return;
  }
  if (avecInfos) {
    infos.FCellRect = rectangle;
    // This drawing is outside the try block, so an error in it goes up to DrawCell. The move to
    // infosSortie has to wait until it is done, as it empties infos.
    DessinerContenuCellule(rectangle, infos, etatCellule, false);
    if (infosSortie) *infosSortie = std::move(infos);
  }
}

void TOrvaneListe::DessinerTitreProtege(TAbstractInfoColonne* colonne, int32_t col, int32_t row,
                                        const QRect& rectangle, TListVelmoDrawState etat) {
  try {
    colonne->DessinerCelluleTitre(col, row, rectangle, etat);
  } catch (const Exception&) {
    // As with the cells, a faulty title shows its error in place and leaves the other titles to be
    // painted.
    DessinerErreurCellule(rectangle);
  }
}

void TOrvaneListe::DessinerErreurCellule(const QRect& rectangle) {
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QColor rouge = CouleurQt(CouleurRouge(false));
  canvas.SetPenColor(rouge);
  canvas.SetBrushColor(CouleurQt(FCouleurFond));
  DessinerRectangleGDIPlus(canvas, rectangle, 150, 5);
  QString mot = u" %1 "_qs.arg(SErreurCellule.Charger());
  // The measured text includes the spaces on both sides, which keep the word off the frame.
  if (canvas.TextWidth(mot) > rectangle.width()) mot = u" %1 "_qs.arg(SErreurCelluleCourte.Charger());
  canvas.SetFontColor(rouge);
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(rectangle, mot, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace orvane
