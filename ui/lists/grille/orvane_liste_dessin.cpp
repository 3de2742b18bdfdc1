// The grid's paint pass: the bitmap of the visible grid, its lines and
// cells zone by zone, the creation line's caption, the title underline and
// sort arrows; the dispatch of one cell to its painter; the painting spy.
#include "ui/lists/grille/orvane_liste_prive.h"

#include "application/ecrans/application_qt.h"
#include "application/skin/gestion_cache_images.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/elements/fleche_tri.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace orvane {

// The long word for a cell whose painting failed. DessinerErreurCellule measures it with a space
// on either side and takes the short one below when the cell is too narrow.
OV_TEXTE_RESSOURCE(SErreurCellule, "Erreur");
OV_TEXTE_RESSOURCE(SErreurCelluleCourte, "X");

namespace {

// The program-wide switch of the painting spy.
bool gEspionStructurePeintures = false;

// The largest side of the bitmap.
constexpr int32_t kCoteMaxBitmap = 65535;

// The grey of the disabled veil, and its alpha.
constexpr TColor kCouleurVoile = 12632256;
// Out of 255, so the grey covers about 31 % and the cells stay readable beneath it.
constexpr int32_t kAlphaVoile = 80;

// The spy's count colours: green up to 1 routine, orange up to 3, red beyond.
constexpr QRgb kVertEspion = 0x2E8B57;
constexpr QRgb kOrangeEspion = 0xFF8C00;
constexpr QRgb kRougeEspion = 0xDC143C;

// What a paint event lets escape is reported once the event is over.
void SignalerErreurDessin(QObject* contexte, const std::exception_ptr& erreur) {
  // A zero delay queues the call for the event loop, so it runs after the paint event has
  // returned. The lambda's copy of the exception pointer keeps the exception alive until then, and
  // Qt drops the call if the context object is destroyed first.
  QTimer::singleShot(0, contexte,
                     [erreur] { DelivrerSousGarde([erreur]() -> bool { std::rethrow_exception(erreur); }); });
}

}  // namespace

// Keeps references to the grid and its access interface, so both must outlive this object.
TEspionPeintures::TEspionPeintures(TOrvaneListe& grille, IAccesGrille& acces) : FGrille(grille), FAcces(acces) {}

TEspionPeintures::~TEspionPeintures() = default;

// The switch is a single variable for the program: turning it on affects the grids that are
// already open as well as later ones.
bool TEspionPeintures::EspionStructurePeintures() { return gEspionStructurePeintures; }
void TEspionPeintures::SetEspionStructurePeintures(bool actif) { gEspionStructurePeintures = actif; }

// Notes a painting routine by name, but only the outermost one: a routine opened inside another
// just raises the depth. If A opens, B opens inside it and both close, the list holds A alone and
// the cell counts 1.
void TEspionPeintures::OuvrirBaliseDessin(const QString& nom) {
  if (!gEspionStructurePeintures) return;
  if (FProfondeurBalise == 0) FEspionNoms.append(nom);
  ++FProfondeurBalise;
}

// The depth test matters when the spy is switched on between an opening and its closing: the
// opening was not counted, and without the test the depth would go negative.
void TEspionPeintures::FermerBaliseDessin() {
  if (gEspionStructurePeintures && FProfondeurBalise > 0) --FProfondeurBalise;
}

void TApparenceGrille::SetLibellesCreation(const QString& court, const QString& libelleLong) {
  FLibelleCreationCourt = court;
  FLibelleCreationLong = libelleLong;
  FGrille.update();
}

// --- The pass

bool TApparenceGrille::AppelerSurDessin(int32_t etape) {
  if (!FSurDessin) return false;
  bool parDefaut = true;
  FSurDessin(etape, parDefaut);
  return !parDefaut;
}

// Adds a named drawing that is laid over the bitmap on the widget itself. With a null zone the
// whole widget is updated without registering an overlay zone; with a real zone only that part is
// marked, which lets paintEvent skip the cells.
void TOrvaneListe::AjouterSurcouche(const QString& nom, const QRect& zone, TSurcouche surcouche) {
  d->FSurcouches.push_back({nom, zone, std::move(surcouche)});
  if (zone.isNull())
    update();
  else
    MettreAJourSurcouche(zone);
}

bool TOrvaneListe::SurcouchesAffichees() const { return !d->FSurcouches.empty(); }

// The zone is remembered before the update is asked for, because paintEvent compares the region it
// receives with these zones to tell an overlay refresh from a real repaint. Zones add up until the
// next paint event.
void TOrvaneListe::MettreAJourSurcouche(const QRect& zone) {
  d->FZonesSurcouches += zone;
  update(zone);
}

QStringList TOrvaneListe::NomsSurcouches() const {
  QStringList noms;
  for (const Prive::TSurcoucheNommee& surcouche : d->FSurcouches) noms.append(surcouche.Nom);
  return noms;
}

void TOrvaneListe::paintEvent(QPaintEvent* evenement) {
  // A paint that only overlays asked for copies the bitmap as it is.
  const qreal ratioEcran = devicePixelRatioF();
  // The cells are skipped only if the bitmap was painted before, the event stays inside the
  // registered overlay zones, and the bitmap still suits the widget. The width may exceed the
  // widget's, since PeindrePasse widens the bitmap to the last visible column; the height must
  // match exactly. At a ratio of 1.5, a height of 101 needs 152 pixels.
  const bool surcouchesSeules = d->FBitmapPeint && !d->FZonesSurcouches.isEmpty() &&
                                (evenement->region() - d->FZonesSurcouches).isEmpty() &&
                                d->FBitmap.devicePixelRatio() == ratioEcran &&
                                d->FBitmap.width() >= static_cast<int>(std::ceil(width() * ratioEcran)) &&
                                d->FBitmap.height() == static_cast<int>(std::ceil(height() * ratioEcran));
  // Forgotten at each paint event, so that a later repaint of the same place for another reason
  // goes through the cells again.
  d->FZonesSurcouches = QRegion();
  // A handler that takes over stage 0 replaces the whole pass, stage 2 included; the bitmap is
  // then shown as it stands.
  if (!surcouchesSeules && !AppelerSurDessin(0)) {
    // Set before the pass, so a pass cut short by an exception also counts as painted, and a later
    // overlay refresh copies what it left.
    d->FBitmapPeint = true;
    try {
      PeindreGrille();
      AppelerSurDessin(2);
    } catch (const std::exception&) {
      // Nothing crosses the event handler: the report comes after it.
      SignalerErreurDessin(this, std::current_exception());
    }
  }
  d->AjusterBitmap();
  QPainter peintre(this);
  const qreal ratio = d->FBitmap.devicePixelRatio();
  // The target is in widget coordinates but the source is in bitmap pixels, hence the ratio. At a
  // ratio of 2, the event rectangle at 10, 20 of size 100 x 50 is read from 20, 40 with size 200 x
  // 100.
  peintre.drawImage(evenement->rect(), d->FBitmap,
                    QRectF(evenement->rect().topLeft() * ratio, evenement->rect().size() * ratio));
  if (d->FSurcouches.empty()) return;
  TCanvas canvas(peintre);
  // Overlays are drawn in the order they were added, whatever part of the widget the event covers.
  // They go on the widget and not into the bitmap, so they leave no trace there.
  for (const Prive::TSurcoucheNommee& surcouche : d->FSurcouches) {
    // Saving and restoring around each overlay keeps its pen, clip or transform from reaching the
    // next one.
    peintre.save();
    surcouche.Dessin(canvas);
    peintre.restore();
  }
}

// Wraps the pass with its state flags and its finishing touches. While a notification is running
// it does nothing, and the bitmap keeps its previous content.
void TOrvaneListe::PeindreGrille() {
  if (d->FNotificationEnCours) return;
  // Counts a pass that starts while another is still on the stack.
  if (d->FDessinEnCours) ++d->FDessinsImbriques;
  d->FDessinEnCours = true;
  // Runs after success and after failure alike. The flags fall first, then the cell selection
  // marks and the edit frame go over the painted cells, and the bitmap canvas gets the grid's
  // background brush back.
  const auto finir = [this] {
    d->FDessinEnCours = false;
    d->FDessinsImbriques = 0;
    DessinerMarquesSelectionCellules();
    DessinerCadreEdition();
    if (d->FCanvasBitmap) d->FCanvasBitmap->SetBrushColor(CouleurQt(FCouleurFond));
  };
  try {
    d->PeindrePasse();
  } catch (...) {
    // The flags must be lowered before the exception leaves, or the grid would look as if it were
    // still painting. The exception then goes on to paintEvent, or to whichever caller started the
    // pass.
    finir();
    throw;
  }
  finir();
}

// Fills the bitmap from back to front: background, grid lines, cells, leftover areas, creation
// caption, title marks, controls, then the veil. Later layers count on covering earlier ones, so
// the order cannot be changed freely.
void TOrvaneListe::Prive::PeindrePasse() {
  FGrille.FCouleurSelection = FGrille.CouleurSelectionListe();
  // The searched words are read again at each pass, and cleared when the search bar is hidden so
  // that no earlier search remains in effect.
  if (FPanneau && FPanneau->BarreRechercheAffichee()) {
    FGrille.SetMotsRecherches(FPanneau->TexteRecherche());
  } else {
    FGrille.FMotsRecherches.clear();
  }
  // The controls of the scrolling cells show again when their cell is painted.
  const QPoint origine = FGrille.mapToGlobal(QPoint(0, 0));
  // The index is tested before it is decremented, so the unsigned counter ends properly at zero
  // and an empty list skips the loop.
  for (size_t i = FGrille.FDrawControls.size(); i-- > 0;) {
    TDrawControl* controle = FGrille.FDrawControls[i].get();
    controle->SetHostOrigin(origine);
    if (FGrille.ZoneDrawControl(controle) == TypeZoneControle::Cellule) controle->SetVisible(false);
  }
  // What the previous pass produced is dropped here, before any cell is painted: cells register
  // their hints again as they are drawn, and old ones would otherwise pile up.
  SupprimerBoutonsSourceHtml();
  FCanvasSubstitut.reset();
  FGrille.FHtmlDocs.clear();
  FGrille.FDrawHints.clear();

  TypeInfosDessinGrille infos;
  FGrille.CalculerInfosDessin(infos);
  // The bitmap is at least as wide as the widget and reaches the right edge of the last visible
  // column. For a widget 800 wide whose last column ends at 930, it is 930 wide. Both sides are
  // capped by kCoteMaxBitmap.
  const int32_t largeur = std::min(std::max(FGrille.width(), FGrille.LimiteDroiteVisible(infos)), kCoteMaxBitmap);
  const int32_t hauteur = std::min(FGrille.height(), kCoteMaxBitmap);
  AjusterBitmap(largeur);
  TCanvas canvas = FGrille.CanvasDessin();
  canvas.SetFont(FGrille.PoliceCanvas());
  canvas.SetBrushColor(CouleurQt(FGrille.FCouleurFond));
  canvas.FillRect(QRect(0, 0, largeur, hauteur));
  const TGardeCanvasControles canvasControles(FGrille);

  // A handler that takes over stage 1 replaces lines, cells, caption, title marks and controls,
  // but not the background already filled nor the veil of a disabled grid.
  if (!FGrille.AppelerSurDessin(1)) {
    const int32_t fh = infos.LimiteFixeH;
    const int32_t fv = infos.LimiteFixeV;
    const bool fixeV = (FGeometrie.Options & goFixedVertLine) != 0;
    const bool fixeH = (FGeometrie.Options & goFixedHorzLine) != 0;
    // Four zones share the bitmap: the fixed corner, the scrolling titles, the fixed columns and
    // the scrolling body. Those that scroll start at TopLeft, the others at 0. Lines come before
    // cells because DessinerZone stretches some cells over a line to hide it.
    FGrille.DessinerTraits(infos, fixeV, fixeH, 0, 0, 0, 0, fh, fv, FGrille.FCouleurLignesFixes, FGrille.FFixedColor);
    FGrille.DessinerTraits(infos, fixeV, fixeH, FGeometrie.TopLeft.X, 0, fh, 0, largeur, fv,
                           FGrille.FCouleurLignesFixes, FGrille.FFixedColor);
    FGrille.DessinerTraits(infos, fixeV, fixeH, 0, FGeometrie.TopLeft.Y, 0, fv, fh, hauteur,
                           FGrille.FCouleurLignesFixes, FGrille.FFixedColor);
    FGrille.DessinerTraits(infos, (FGeometrie.Options & goVertLine) != 0, (FGeometrie.Options & goHorzLine) != 0,
                           FGeometrie.TopLeft.X, FGeometrie.TopLeft.Y, fh, fv, largeur, hauteur, FGrille.FCouleurLignes,
                           FGrille.FCouleurFond);

    // Cells of the three fixed zones are marked as not editable whatever their column says; in the
    // body, DessinerZone decides from the column.
    constexpr TListVelmoDrawState kFixe = gdFixed | gdNotEditable;
    FGrille.DessinerZone(infos, 0, 0, 0, 0, fh, fv, kFixe);
    FGrille.DessinerZone(infos, FGeometrie.TopLeft.X, 0, fh, 0, largeur, fv, kFixe);
    FGrille.DessinerZone(infos, 0, FGeometrie.TopLeft.Y, 0, fv, fh, hauteur, kFixe);
    FGrille.DessinerZone(infos, FGeometrie.TopLeft.X, FGeometrie.TopLeft.Y, fh, fv, largeur, hauteur, 0);

    // Vertical lines were drawn down to the bottom of the bitmap, even below the last row. Filling
    // what lies right of the last column and under the last row removes them, so it has to come
    // after DessinerTraits.
    canvas = FGrille.CanvasDessin();
    canvas.SetBrushColor(CouleurQt(FGrille.FCouleurFond));
    const int32_t droite = FGrille.LimiteDroiteVisible(infos);
    if (droite < largeur) canvas.FillRect(QRect(droite, 0, largeur - droite, hauteur));
    if (infos.LimiteGrilleV < hauteur)
      canvas.FillRect(QRect(0, infos.LimiteGrilleV, largeur, hauteur - infos.LimiteGrilleV));
    const int32_t rowCreation = FGrille.RowCreation();
    // On the creation line, the part left of the caption, above the checkbox column, goes back to
    // the plain background.
    if (rowCreation >= 0 && FAvecColonneCoche) {
      const QRect zone = FGrille.RectLibelleCreation(infos);
      canvas.FillRect(QRect(0, zone.top(), zone.left(), zone.height()));
    }
    // The checkbox column is closed by a one-pixel line over the full height, on its last pixel: a
    // width of 24 puts it at x = 23. It follows the fills above, which would erase it under the
    // last row.
    if (FAvecColonneCoche && FGeometrie.ColCount > 0) {
      canvas.SetBrushColor(CouleurQt(FGrille.FCouleurLignes));
      canvas.FillRect(QRect(FGrille.LargeurColonneCoche() - 1, 0, 1, hauteur));
    }
    if (rowCreation >= 0) FGrille.DessinerLibelleCreation(infos);
    // A grid whose only fixed row is the creation line has no title to underline or sort.
    if (FGeometrie.FixedRows - (rowCreation >= 0 ? 1 : 0) > 0) DessinerTitresTries(infos);
    CreerBoutonsSourceHtml();
    for (const std::unique_ptr<TDrawControl>& controle : FGrille.FDrawControls) {
      // Controls of scrolling cells were hidden at the start of the pass, so one still hidden here
      // belongs to no cell painted this time. Controls of the panel zones are left alone.
      if (!controle->GetVisible() || EstZonePanneau(FGrille.ZoneDrawControl(controle.get()))) continue;
      if (!FGrille.isEnabled()) controle->SetEnabled(false);
      controle->SetMouseOver(false, controle->CharSize());
    }
  }
  // Laid last, over everything already in the bitmap, and only across the widget's own size.
  if (!FGrille.isEnabled() && FGrille.FVoileDesactive) {
    QColor voile = CouleurQt(kCouleurVoile);
    voile.setAlpha(kAlphaVoile);
    FGrille.CanvasDessin().Peintre().fillRect(QRect(0, 0, FGrille.width(), FGrille.height()), voile);
  }
}

// Draws the line under the titles, then the sort arrows. The arrows come second because they reach
// down to the bottom of the title cell, near the line.
void TOrvaneListe::Prive::DessinerTitresTries(const TypeInfosDessinGrille& infos) {
  const int32_t bas = FGrille.BasTitres(infos);
  bool colonneMontree = false;
  // Visits the fixed columns, then the scrolling ones from the first shown to the last visible,
  // passing over positions without a column. Both passes below use it, so they cover the same
  // columns.
  const auto colonnesVisibles = [&](const std::function<void(int32_t col, TAbstractInfoColonne * colonne)>& action) {
    for (int32_t col = 0; col < FGeometrie.FixedCols && col < FGeometrie.ColCount; ++col)
      if (TAbstractInfoColonne* c = FGrille.GetColonneAffichee(col)) action(col, c);
    for (int32_t col = FGeometrie.TopLeft.X; col <= infos.DerniereColonneVisible && col < FGeometrie.ColCount; ++col)
      if (TAbstractInfoColonne* c = FGrille.GetColonneAffichee(col)) action(col, c);
  };
  colonnesVisibles([&](int32_t, TAbstractInfoColonne* c) {
    // Set before DrawTitleLine is tested: columns that all refuse the line leave the titles
    // without one, whereas a grid with no column at all gets a line over its whole width.
    colonneMontree = true;
    if (!c->DrawTitleLine) return;
    const QRect r = c->DisplayRect();
    // Starting one line width to the left joins the underline to the neighbouring column's.
    // QRect::right() is the last pixel inside, hence the + 1 for an exclusive end.
    FGrille.DessinerTraitTitre(r.left() - infos.LargeurTraitH, bas, r.right() + 1);
  });
  if (!colonneMontree) FGrille.DessinerTraitTitre(0, bas, infos.LimiteGrilleH);
  if (!FPanneau) return;
  // Titles sit on the last fixed row, or the one above it when the creation line takes the last.
  // Two fixed rows with a creation line give row 0, and so does a single fixed row without one.
  // DessinerTitreProtege uses the same formula and must stay in step.
  const int32_t rowTitre = FGeometrie.FixedRows - 1 - (FGrille.RowCreation() >= 0 ? 1 : 0);
  if (rowTitre < 0) return;
  colonnesVisibles([&](int32_t col, TAbstractInfoColonne* c) {
    const int32_t critere = FPanneau->CritereTri(c->Nom);
    if (critere != 1 && critere != 2) return;
    const QRect cellule = FGrille.CellRect(col, rowTitre, true);
    if (!cellule.isEmpty()) FGrille.DessinerFlecheTri(cellule, critere);
  });
}

// The y given is the top of the underline, which is 2 units thick after scaling; x2 is exclusive.
// An empty or reversed span draws nothing.
void TPeintresCellules::DessinerTraitTitre(int32_t x1, int32_t y, int32_t x2) {
  if (x2 <= x1) return;
  TCanvas canvas = FGrille.CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  canvas.SetBrushColor(CouleurQt(FGrille.JeuCouleurs().CouleurFoncee));
  canvas.FillRect(QRect(x1, y, x2 - x1, FGrille.MettreAEchelleListe(2)));
}

// Returns the arrow's side, three quarters of the text height made odd, and sets y from the bottom
// of the cell. A text height of 12 gives 9 before the odd rounding; with a side of 9 and a cell
// whose last row is 19, y = 20 - 10 / 4 = 18.
int32_t TPeintresCellules::TailleFlecheTri(const QRect& rectangle, int32_t& y) const {
  const int32_t s = RendreImpair(static_cast<int32_t>(std::lround(FGrille.HauteurTexte() * 3.0 / 4.0)), true);
  y = rectangle.bottom() + 1 - (s + 1) / 4;
  return s;
}

// Criterion 1 is the main sort and 2 the secondary one, whose arrow is 2 pixels smaller with the
// two colours swapped. The full side is still passed for the placement, so both kinds are placed
// from the same base.
void TPeintresCellules::DessinerFlecheTri(const QRect& rectangle, int32_t critere) {
  TCanvas canvas = FGrille.CanvasDessin();
  if (!canvas.HandleAllocated() || (critere != 1 && critere != 2)) return;
  // Without an interfaceur both criteria count as ascending. The criterion serves as an index from
  // 0, which the test above keeps within the two entries.
  TypeSensTris sens{1, 1};
  if (FGrille.Interfaceur()) sens = FGrille.Interfaceur()->GetSensTris();
  int32_t y = 0;
  const int32_t cote = TailleFlecheTri(rectangle, y);
  const int32_t taille = critere == 2 ? cote - 2 : cote;
  const bool montant = sens[static_cast<size_t>(critere - 1)] == 1;
  const QPoint place = PlacementFlecheTri(rectangle, FGrille.HauteurTexte(), cote, taille, y, FGrille.MargeCellule());
  const int32_t x = place.x();
  const int32_t haut = place.y();
  if (critere == 1) {
    DrawArrow(canvas, x, haut, taille, montant ? kFlecheHaut : kFlecheBas, clWhite, clBlack);
  } else {
    DrawArrow(canvas, x, haut, taille, montant ? kFlecheHaut : kFlecheBas, clBlack, clWhite);
  }
}

// Draws the lines of one zone, x1 and y1 being exclusive. LargeurTraitH is the width of the
// vertical lines and LargeurTraitV the height of the horizontal ones. Lines that are switched off
// still take up pixels, so these are painted in the background colour instead.
void TOrvaneListe::DessinerTraits(const TypeInfosDessinGrille& infos, bool traitsV, bool traitsH, int32_t col,
                                  int32_t row, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TColor couleurTrait,
                                  TColor couleurFond) {
  if ((infos.LargeurTraitH == 0 && infos.LargeurTraitV == 0) || x1 <= x0 || y1 <= y0) return;
  TCanvas canvas = CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const bool sansColonnes = FColonnesVisibles.Count() == 0;
  const auto verticales = [&] {
    if (infos.LargeurTraitH == 0) return;
    canvas.SetBrushColor(CouleurQt(traitsV ? couleurTrait : couleurFond));
    int32_t x = x0;
    // Each line comes after its column, so x advances by the column width and then by the line
    // width. DessinerZone advances in the same way; the two must agree or cells and lines would
    // drift apart.
    for (int32_t c = col; c < d->FGeometrie.ColCount && x < x1; ++c) {
      x += GetColWidths(c);
      canvas.FillRect(QRect(x, y0, infos.LargeurTraitH, y1 - y0));
      x += infos.LargeurTraitH;
    }
  };
  const auto horizontales = [&] {
    if (infos.LargeurTraitV == 0) return;
    canvas.SetBrushColor(CouleurQt(traitsH ? couleurTrait : couleurFond));
    int32_t y = y0;
    for (int32_t r = d->FGeometrie.LigneAfficheeDepuis(row); r < d->FGeometrie.RowCount && y < y1;
         r = d->FGeometrie.LigneAfficheeDepuis(r + 1)) {
      y += GetRowHeights(r);
      // With no visible column, each row gets one line across the whole zone. Otherwise it is
      // drawn column by column, leaving out those that refuse lines and the checkbox column.
      if (sansColonnes) {
        canvas.FillRect(QRect(x0, y, x1 - x0, infos.LargeurTraitV));
      } else {
        int32_t x = x0;
        for (int32_t c = col; c < d->FGeometrie.ColCount && x < x1; ++c) {
          const int32_t pas = d->FGeometrie.PasColonne(c, infos);
          const TAbstractInfoColonne* colonne = GetColonneAffichee(c);
          if (colonne && colonne->DrawLines && !(d->FAvecColonneCoche && c == 0))
            canvas.FillRect(QRect(x, y, pas, infos.LargeurTraitV));
          x += pas;
        }
      }
      y += infos.LargeurTraitV;
    }
  };
  // The second set drawn wins at the crossings. Visible vertical lines therefore go last; when
  // they are only background, they go first so as not to cut the horizontal lines.
  if (traitsV) {
    horizontales();
    verticales();
  } else {
    verticales();
    horizontales();
  }
}

// Walks one zone from its first column and row, works out each cell's rectangle, state and
// colours, fills it and hands it to DrawCell. Coordinates advance for cells outside the bitmap
// too; these are just not painted.
void TOrvaneListe::DessinerZone(const TypeInfosDessinGrille& infos, int32_t col, int32_t row, int32_t x0, int32_t y0,
                                int32_t x1, int32_t y1, TListVelmoDrawState etat) {
  if (col >= d->FGeometrie.ColCount || x1 <= x0 || y1 <= y0) return;
  const bool fixe = (etat & gdFixed) != 0;
  const bool traitsV = infos.LargeurTraitH > 0 && (d->FGeometrie.Options & (fixe ? goFixedVertLine : goVertLine)) != 0;
  const QRect visible(0, 0, std::max(d->FBitmap.width(), 1), std::max(height(), 1));
  const int32_t rowCreation = RowCreation();
  const QRect zoneCreation = rowCreation >= 0 ? RectLibelleCreation(infos) : QRect();
  // Flips at each row, so the first row of a zone is gdAlternate1, the second gdAlternate2 and so
  // on. The banding follows the position on screen and not the row number: scrolling by one row
  // gives a data row the other shade.
  int32_t phase = 3;
  int32_t y = y0;
  TParcoursLignes parcours(d->FPanneau);
  for (int32_t r = d->FGeometrie.LigneAfficheeDepuis(row); r < d->FGeometrie.RowCount && y < y1;
       r = d->FGeometrie.LigneAfficheeDepuis(r + 1)) {
    if (r >= d->FGeometrie.FixedRows) parcours.Ligne({col, r});
    const int32_t h = GetRowHeights(r);
    phase = phase == 3 ? 2 : 3;
    d->FEtatAlternance = phase == 2 ? gdAlternate1 : gdAlternate2;
    // When whole rows are selected, the answer is the same along the row and is worked out once.
    // In cell selection mode it stays false and each cell is looked up in the selected list
    // instead.
    const bool ligneSelectionnee =
        !(d->FGeometrie.Options & goCellSelect) && r >= d->FGeometrie.FixedRows && EstLigneSelectionnee(LigneDeRow(r));
    int32_t x = x0;
    for (int32_t c = col; c < d->FGeometrie.ColCount && x < x1; ++c) {
      const int32_t w = GetColWidths(c);
      QRect cellule(x, y, w, h);
      TAbstractInfoColonne* colonne = GetColonneAffichee(c);
      if (colonne) {
        // A column without lines stretches its cells over the horizontal line beneath them, hiding
        // it.
        if (!colonne->DrawLines) cellule.setBottom(cellule.bottom() + infos.LargeurTraitV);
        const TColonneBorders deux = cbLeft | cbRight;
        // A column lacking a side border stretches over the vertical line on that side, and also
        // over the other one if its neighbour there lacks the facing border. A column that has
        // both borders keeps its width whatever its neighbours have.
        if (traitsV && (colonne->Borders & deux) != deux) {
          const TAbstractInfoColonne* precedente = c > 0 ? GetColonneAffichee(c - 1) : nullptr;
          const TAbstractInfoColonne* suivante = c < d->FGeometrie.ColCount - 1 ? GetColonneAffichee(c + 1) : nullptr;
          const bool gauche = !(colonne->Borders & cbLeft) || (precedente && !(precedente->Borders & cbRight));
          const bool droite = !(colonne->Borders & cbRight) || (suivante && !(suivante->Borders & cbLeft));
          if (gauche) cellule.setLeft(cellule.left() - infos.LargeurTraitH);
          if (droite) cellule.setRight(cellule.right() + infos.LargeurTraitH);
        }
      }
      if (cellule.intersects(visible)) {
        TListVelmoDrawState e = etat;
        // The range starts at the last fixed row, so in cell selection mode a cell of that row can
        // show as selected as well. In row mode only data rows can, since ligneSelectionnee
        // excludes the others.
        if (r >= d->FGeometrie.FixedRows - 1 && !(d->FVelmoOptions & SansSelection)) {
          const bool choisie = (d->FGeometrie.Options & goCellSelect)
                                   ? std::find(d->FCellulesSelectionnees.begin(), d->FCellulesSelectionnees.end(),
                                               TListCoord{c, r}) != d->FCellulesSelectionnees.end()
                                   : ligneSelectionnee;
          if (choisie) e |= gdSelected;
        }
        if (colonne && !colonne->Editable()) e |= gdNotEditable;
        TCanvas canvas = CanvasDessin();
        TColor fond = CouleurFondCellule(e);
        TColor texte = CouleurTexteCellule(e, clNone);
        // The first matching case wins: checkbox column, creation line, title, then selection. A
        // selected cell in a fixed column thus gets the colours of its state and not the selection
        // fill, and the checkbox column never turns to the selection colour.
        if (d->FAvecColonneCoche && c == 0) {
          fond = FCouleurFond;
        } else if (r == rowCreation) {
          fond = cellule.right() < zoneCreation.left() ? FCouleurFond : FCouleurFondNonEditable;
        } else if (r < d->FGeometrie.FixedRows) {
          fond = CouleurFondTitre();
          texte = CouleurTexteTitre();
        } else if ((e & gdSelected) && c >= d->FGeometrie.FixedCols) {
          fond = FCouleurSelection;
          texte = clHighlightText;
        }
        canvas.SetFont(PoliceCanvas());
        canvas.SetBrushColor(CouleurQt(fond));
        canvas.SetFontColor(CouleurQt(texte));
        // The whole cell is filled before its painter runs, which erases anything an earlier cell
        // drew there. The full-width rows of DessinerCelluleCumul have to allow for this.
        canvas.FillRect(cellule);
        DrawCell(infos, c, r, cellule, e);
      }
      // Advances by the plain column width, not by the stretched rectangle, so hiding a line does
      // not shift the next cells.
      x += w + infos.LargeurTraitH;
    }
    y += h + infos.LargeurTraitV;
  }
}

// Covers the cells of the creation line with one caption across them, a plus in a circle followed
// by text, so it must come after DessinerZone. Without either label nothing is drawn and the cells
// stay visible.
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
  // The caption line is centred vertically and never taller than the zone: a text height of 16 in
  // a zone of 30 starts 7 pixels down.
  const int32_t h = std::min(HauteurTexte(), zone.height());
  const QRect ligne(zone.left(), zone.top() + (zone.height() - h) / 2, zone.width(), h);
  const int32_t xPlus = ligne.left() + MargeCellule();
  DessinerPlusDansCercle(canvas, FJeuCouleurs.CouleurFoncee, QRect(xPlus, ligne.top(), h, h));
  // The text starts 1.4 times the circle's size further on, so a circle of 16 puts it 22 pixels
  // after the circle's left edge.
  const int32_t xTexte = xPlus + static_cast<int32_t>(std::lround(1.4 * h));
  QString texte = FLibelleCreationLong;
  // The long label is measured against the whole zone, and the short one replaces it if it does
  // not fit. The ellipsis flag trims whatever exceeds the room left after the circle.
  if (texte.isEmpty() || canvas.TextWidth(texte) >= zone.width()) texte = FLibelleCreationCourt;
  if (xTexte > zone.right()) return;
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(QRect(xTexte, ligne.top(), zone.right() + 1 - xTexte, h), texte,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Gives the room a cell's images need: their widths, one image margin for each and one cell
// margin. Two images 16 wide with margins of 4 and 3 need 32 + 8 + 3 = 43. It returns 0, with no
// margin, when the widths add up to nothing.
int32_t TPeintresCellules::LargeurImagesCellule(const TypeInfosCell& infos) {
  const QRect cellule = infos.FCellRect;
  int32_t somme = 0;
  int32_t nombre = 0;
  const auto ajouter = [&](const TPictureInfo& image) {
    ++nombre;
    switch (image.FKind) {
      case pkOrva:
        somme += FGrille.RectBoutonCellule(cellule, static_cast<int32_t>(image.FInfoChar.FRatio)).width();
        break;
      case pkShapeEF: somme += FGrille.Geometrie().DefaultRowHeight; break;
      case pkShapeTxt: {
        const int32_t h = HauteurForme();
        somme +=
            DessinerFormeAvecTexte(FGrille.CanvasDessin(), image.FShape, QRect(0, 0, std::max(cellule.width(), h), h),
                                   image.FColors, image.FText, image.FSurface, image.FPerimetre, true, true)
                .RectForme.width();
        break;
      }
      case pkPng:
        // An image that the cache does not return adds no width, but it was already counted and
        // keeps its margin.
        if (const TGraphic* graphique = ImageDuCache(image.FText)) somme += graphique->Image().width();
        break;
      default: somme += FGrille.RectBoutonCellule(cellule, 1).width(); break;
    }
  };
  if (infos.FSinglePictureInfo.FKind != pkEmpty) ajouter(infos.FSinglePictureInfo);
  for (const TPictureInfo& image : infos.FLeftPictures) ajouter(image);
  for (const TPictureInfo& image : infos.FCenterPictures) ajouter(image);
  for (const TPictureInfo& image : infos.FRightPictures) ajouter(image);
  if (somme <= 0) return 0;
  return somme + nombre * FGrille.MargeImage() + FGrille.MargeCellule();
}

// --- Dispatch

void TOrvaneListe::DrawCell(const TypeInfosDessinGrille& infosDessin, int32_t col, int32_t row, const QRect& rectangle,
                            TListVelmoDrawState etat, TypeInfosCell* infos) {
  ++d->FNombreDrawCell;
  const bool espion = gEspionStructurePeintures;
  if (espion) {
    // Each cell starts with an empty list and a depth of zero, so a routine left open by an
    // exception does not distort the next cell's count.
    FEspionNoms.clear();
    FProfondeurBalise = 0;
  }
  try {
    if (col >= 0 && col < FColonnesVisibles.Count()) {
      TAbstractInfoColonne* colonne = FColonnesVisibles[col];
      TCanvas canvas = CanvasDessin();
      // The painters start from the list font (the canvas sets it only when it changed).
      const auto policeListe = [&] { canvas.SetFont(d->FExport.Police() ? *d->FExport.Police() : PoliceCanvas()); };
      // The creation line is itself the last fixed row, so it has to be tested before the titles,
      // which would otherwise claim it.
      if ((d->FVelmoOptions & AvecCreation) && row == d->FGeometrie.FixedRows - 1) {
        policeListe();
        colonne->DessinerCelluleCreation(col, row, rectangle, etat);
      } else if (row < d->FGeometrie.FixedRows) {
        policeListe();
        DessinerTitreProtege(colonne, col, row, rectangle, etat);
        // The last visible title gets a right edge when columns can be resized. The starting
        // answer is yes for a scrolling column and no for a fixed one, and the panel is consulted
        // before the line is drawn.
        if (col == infosDessin.DerniereColonneVisible && (d->FGeometrie.Options & goColSizing)) {
          bool ligne = col >= d->FGeometrie.FixedCols;
          if (d->FPanneau) d->FPanneau->SurAutoriserChangerTailleColonne(col, ligne);
          if (ligne && canvas.HandleAllocated()) {
            // The edge lies on the title's last pixel, or on the grid's last one if the title runs
            // past it: with a limit of 500 and a title whose last pixel is 519, x is 499.
            const int32_t x = std::min(infosDessin.LimiteGrilleH, rectangle.right() + 1) - 1;
            canvas.SetBrushColor(CouleurQt(FCouleurLignes));
            canvas.FillRect(QRect(x, rectangle.top(), 1, rectangle.height()));
          }
        }
      } else {
        policeListe();
        TypeInfoCumul cumul;
        TypeInfosCell specialisee;
        // A row that belongs to a grouping is described first and painted by DessinerCelluleCumul.
        // The description is moved to the caller only after the painting, which still needs it.
        if (InfosCumulCellule(col, row, cumul, specialisee)) {
          d->DessinerCelluleCumul(infosDessin, colonne, col, row, rectangle, etat, cumul, specialisee);
          if (infos) *infos = std::move(specialisee);
        } else {
          DessinerCelluleProtegee(colonne, col, row, rectangle, etat, infos);
        }
      }
    }
    if (FOnDrawCell) {
      // The handler works on a copy of the rectangle, so the badge drawn afterwards still uses the
      // cell's real place.
      QRect r = rectangle;
      FOnDrawCell(this, col, row, r, etat);
    }
    if (espion) d->MarquerEspionCellule(col, row, rectangle);
  } catch (const Exception&) {
    // Column errors are already handled in DessinerCelluleProtegee and DessinerTitreProtege. One
    // that arrives here, from the cell event for instance, turns the cell red and goes on up,
    // ending the pass.
    TCanvas canvas = CanvasDessin();
    if (canvas.HandleAllocated()) {
      canvas.SetBrushColor(Qt::red);
      canvas.FillRect(rectangle);
    }
    throw;
  }
}

// Compares the cell's count with the highest so far, even if nothing can be drawn, then puts the
// number at its right. The strict comparison keeps the first of several equally bad cells as the
// worst.
void TOrvaneListe::Prive::MarquerEspionCellule(int32_t col, int32_t row, const QRect& rectangle) {
  const auto nombre = static_cast<int32_t>(FGrille.FEspionNoms.size());
  if (nombre > FGrille.FEspionMaximum) {
    FGrille.FEspionMaximum = nombre;
    FGrille.FPireCellule = {col, row};
  }
  TCanvas canvas = FGrille.CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QString texte = u" %1 "_qs.arg(nombre);
  const QRgb fond = nombre <= 1 ? kVertEspion : nombre <= 3 ? kOrangeEspion : kRougeEspion;
  const int32_t largeur = canvas.TextWidth(texte);
  // The badge ends on the cell's last pixel: for a last pixel of 99 and a text 20 wide, it starts
  // at 80.
  const QRect zone(rectangle.right() + 1 - largeur, rectangle.top(), largeur, rectangle.height());
  // The constants carry no alpha; a QColor built from a QRgb ignores it and is opaque.
  canvas.SetBrushColor(QColor(fond));
  canvas.FillRect(zone);
  canvas.SetFontColor(Qt::white);
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(zone, texte, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Fills in how a grouped row concerns this cell. False means the cell is painted as an ordinary
// one: no interfaceur, a fixed row, no article number, no grouping, or a column that declines.
bool TOrvaneListe::InfosCumulCellule(int32_t col, int32_t row, TypeInfoCumul& cumul, TypeInfosCell& infos) {
  if (!d->FInterfaceur || row < d->FGeometrie.FixedRows) return false;
  const int32_t ligne = LigneDeRow(row);
  const Cardinal numero = NumeroArticleDeLigne(ligne);
  if (numero == 0) return false;
  if (!d->FExport.InfosCumulArticle(ligne, numero, cumul)) return false;
  cumul.NumeroArticle = numero;
  TAbstractInfoColonne* colonne = GetColonneAffichee(col);
  if (!colonne) return true;
  // Only the cell-by-cell styles need the cell's role. Being the first cell of its level takes
  // precedence over being a repetition, and if neither holds the value already there is kept.
  if (cumul.DessinCumul == dcCellule || cumul.DessinCumul == dcCustom) {
    cumul.CelluleCumul = colonne->EstPremiereCelluleDeNiveau(numero, col, cumul) ? ccPremiereCelluleDeNiveau
                         : colonne->EstRepetitionCumul(numero, col, cumul)       ? ccRepetition
                                                                                 : cumul.CelluleCumul;
  }
  if (!colonne->CompleterInfosCumul(numero, cumul, infos)) return false;
  // The checkbox column takes position 0, so headings above the deepest level shift right. For row
  // styles an index of -1 or 0 becomes 1 and 3 stays 3. For cell styles an unset index becomes
  // Level, where DessinerCelluleCumul would otherwise take Level - 1: level 2 goes to column 2
  // instead of 1.
  if (d->FAvecColonneCoche && cumul.Level < cumul.LevelMax) {
    if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcLigneCustom || cumul.DessinCumul == dcTitre) {
      cumul.CustomColIndex = std::max(cumul.CustomColIndex, 1);
    } else if (cumul.CustomColIndex < 0) {
      cumul.CustomColIndex = cumul.Level;
      cumul.CustomIndentNegatif = cumul.Level;
    }
  }
  return true;
}

// Paints one cell of a grouped row. The style chooses between one band across the whole row and a
// cell-by-cell drawing, and rows of the deepest level mostly fall back on the ordinary painter. On
// a canvas without a handle only the text is passed on: backgrounds, fold box and buttons are
// skipped.
void TOrvaneListe::Prive::DessinerCelluleCumul(const TypeInfosDessinGrille& infosDessin, TAbstractInfoColonne* colonne,
                                               int32_t col, int32_t row, const QRect& rectangle,
                                               TListVelmoDrawState etat, const TypeInfoCumul& cumul,
                                               TypeInfosCell& infos) {
  const Cardinal numero = cumul.NumeroArticle;
  const bool capture = FGrille.CanvasSansHandle();
  const bool plusProfond = cumul.Level == cumul.LevelMax;
  // Headings above the deepest level always take the first shade, whatever the row's position in
  // the banding.
  if (!plusProfond) FEtatAlternance = gdAlternate1;
  if (cumul.Level < cumul.LevelMax) {
    // For a heading, the grouping's own option replaces what the column said about editing, in
    // both directions.
    if (cumul.OptionsCumul & ocEditable) {
      etat &= static_cast<TListVelmoDrawState>(~gdNotEditable);
    } else {
      etat |= gdNotEditable;
    }
  }
  const bool avecDescription = infos.FDrawCell != TypeInfosCell::dwDefault;
  // Draws the content in one of three ways: as an editable coloured heading, as the grouping's
  // plain text, or as the column's description. Plain text is offered to the capture first and
  // drawn only if that did not take it. A zone with no width left is skipped.
  const auto contenu = [&](const QRect& zone) {
    if (zone.width() <= 0) return;
    if ((cumul.OptionsCumul & ocEditable) && cumul.AvecCouleurs) {
      FGrille.DrawEditableCumul(zone, avecDescription ? infos.ToString() : cumul.Texte, etat, kAlignementGauche,
                                cumul.Level, cumul.LevelMax, fsBold);
    } else if (!avecDescription) {
      QRect rectTexte;
      if (!FGrille.CapturerTexteCellule(zone, rectTexte, FGrille.MargeCellule(), cumul.Texte, fsBold,
                                        FGrille.CouleurTexteCellule(etat, clNone), FGrille.CouleurFondCellule(etat))) {
        FGrille.CanvasDessin().SetBrushStyle(bsClear);
        FGrille.DessinerTexteCellule(zone, cumul.Texte, etat, -1, kAlignementGauche, kAlignementHaut, fsBold, 0);
      }
    } else {
      FGrille.DessinerContenuCellule(zone, infos, etat, true);
    }
  };
  const auto fond = [&](const QRect& zone) {
    if (capture) return;
    if (cumul.AvecCouleurs) {
      FGrille.DrawStdCumul(zone, QString(), etat, cumul.Level, cumul.LevelMax, kAlignementGauche, 0);
    } else {
      FGrille.FillStdCell(zone, etat);
    }
  };
  // The fold box and the line buttons at the zone's left; where the content starts.
  const auto boutons = [&](const QRect& zone) {
    if (capture) return zone.left();
    int32_t x = FGrille.DessinerBoiteDeploiement(FGrille.CanvasDessin(), numero, zone, cumul, etat, false).right() + 1;
    const QRect rectBoutons = FGrille.DessinerBoutonsCumul(zone, cumul, etat);
    if (!rectBoutons.isEmpty()) x = std::max(x, rectBoutons.right() + 1);
    return std::max(x, zone.left());
  };
  const int32_t droiteGrille = infosDessin.LimiteGrilleH;
  const bool coche0 = FAvecColonneCoche && col == 0;
  // A checkbox in the first column is drawn before the style is looked at, so the band,
  // indentation and buttons never affect it.
  if (coche0 && infos.FDrawCell == TypeInfosCell::dwCoche) {
    contenu(rectangle);
    return;
  }
  switch (cumul.DessinCumul) {
    case dcLigne:
    case dcTitre:
    case dcLigneCustom: {
      if (plusProfond) {
        QRect r = rectangle;
        // Without a chosen column, detail rows start after the indentation of their level. The
        // maximum leaves cells already beyond it untouched.
        if (cumul.DessinCumul == dcLigneCustom && cumul.CustomColIndex == -1)
          r.setLeft(std::max(r.left(), FGrille.LargeurIndentationCumul(cumul)));
        FGrille.DessinerCelluleProtegee(colonne, col, row, r, etat, nullptr);
        return;
      }
      const QRect bande(FGrille.LargeurColonneCoche(), rectangle.top(),
                        std::max(droiteGrille - FGrille.LargeurColonneCoche(), 0), rectangle.height());
      if (cumul.DessinCumul == dcLigneCustom) {
        if (!coche0) fond(rectangle);
        const int32_t colonneBoutons = cumul.CustomColIndex >= 0 ? cumul.CustomColIndex : 0;
        QRect zone = rectangle;
        if (col == colonneBoutons) {
          zone.setLeft(boutons(rectangle));
        } else {
          // Other cells begin after the buttons only if the buttons end inside them. With an end
          // at 60, a cell spanning 40 to 119 starts at 60, while one starting at 120 keeps its
          // whole width.
          const int32_t fin = FGrille.XFinBoutonsCumul(cumul);
          if (fin > zone.left() && fin <= zone.right()) zone.setLeft(fin);
        }
        contenu(zone);
        colonne->DessinerCumulPersonnalise(numero, rectangle, bande, etat, cumul);
        return;
      }
      if (capture) {
        // The band's text is captured once, from column 0 and over the full row, so it is not
        // repeated for each column.
        if (col == 0) contenu(QRect(0, rectangle.top(), droiteGrille, rectangle.height()));
        return;
      }
      // The band spans the row but is drawn only with the last visible column. Drawn any sooner,
      // the cells that follow would wipe it out when DessinerZone fills them.
      if (col != infosDessin.DerniereColonneVisible) return;
      fond(bande);
      QRect zone = bande;
      if (cumul.DessinCumul == dcLigne) {
        zone.setLeft(boutons(bande));
        contenu(zone);
      } else {
        FGrille.CanvasDessin().SetBrushStyle(bsClear);
        FGrille.DessinerTexteCellule(bande, avecDescription ? infos.ToString() : cumul.Texte, etat, -1,
                                     kAlignementCentre, kAlignementCentre, fsBold, 0);
      }
      return;
    }
    case dcCellule:
    case dcCustom: {
      const bool repetition = colonne->EstRepetitionCumul(numero, col, cumul);
      const QRect bandePerso(FGrille.XFinBoutonsCumul(cumul), rectangle.top(),
                             std::max(droiteGrille - FGrille.XFinBoutonsCumul(cumul), 0), rectangle.height());
      if (plusProfond) {
        // A repeated value on the deepest level is shaded, and its text starts after the width of
        // a fold box plus a margin. A cell that repeats nothing is painted like any other.
        if (repetition) {
          if (!capture) FGrille.DrawShadeCell(rectangle, QString(), etat, kAlignementGauche, 0);
          const QRect zone = rectangle.adjusted(FGrille.TailleBoiteDeploiement(true) + FGrille.MargeCellule(), 0, 0, 0);
          if (avecDescription) {
            FGrille.DessinerContenuCellule(zone, infos, etat, false);
          } else {
            FGrille.DrawShadeCell(zone, cumul.Texte, etat, kAlignementGauche, 0);
          }
        } else {
          FGrille.DessinerCelluleProtegee(colonne, col, row, rectangle, etat, nullptr);
        }
      } else {
        if (!capture) {
          if (repetition) {
            FGrille.DrawShadeCell(rectangle, QString(), etat, kAlignementGauche, 0);
          } else {
            FGrille.FillStdCell(rectangle, etat);
          }
        }
        // Without a chosen index the heading sits in the column of its level, so level 1 goes to
        // column 0 and level 2 to column 1. Only that cell carries the fold box and buttons; the
        // others just leave a margin.
        const int32_t colonneNiveau = cumul.CustomColIndex >= 0 ? cumul.CustomColIndex : cumul.Level - 1;
        QRect zone = rectangle;
        if (col == colonneNiveau) {
          zone.setLeft(boutons(rectangle));
        } else {
          zone.setLeft(zone.left() + FGrille.MargeCellule());
        }
        contenu(zone);
      }
      // Comes after the standard drawing so that the column can paint over it. The band it
      // receives starts where the buttons end.
      if (cumul.DessinCumul == dcCustom) colonne->DessinerCumulPersonnalise(numero, rectangle, bandePerso, etat, cumul);
      return;
    }
    default: FGrille.DessinerCelluleProtegee(colonne, col, row, rectangle, etat, nullptr); return;
  }
}

// Draws a described cell: its images first, each taking its share of the rectangle, then the text
// or main image in what remains. With surLigne the text is bold and the brush clear, so the
// heading's background shows through.
void TPeintresCellules::DessinerContenuCellule(const QRect& rectangle, TypeInfosCell& infos, TListVelmoDrawState etat,
                                               bool surLigne) {
  const TFontStyles styles = infos.FFontStyle | (surLigne ? fsBold : 0);
  if (infos.Alterne) etat |= FGrille.EtatAlternance();
  const TBrushStyle brosse = surLigne ? bsClear : bsSolid;
  QRect r = rectangle;
  if (!infos.FLeftPictures.empty() || !infos.FRightPictures.empty() || !infos.FCenterPictures.empty()) {
    const int32_t g = FGrille.MargeImage();
    const int32_t s = FGrille.RectBoutonCellule(rectangle, 1).width();
    if (!surLigne) FillStdCell(rectangle, etat);
    for (const TPictureInfo& image : infos.FLeftPictures) {
      // Each left image moves the edge past itself and its margin: from 0, a margin of 4 and a
      // width of 16 leave 20 for what follows. Right images do the same from the other side, so a
      // last pixel of 99 becomes 79.
      const QRect zone(r.left() + g, r.top(), std::max(r.right() + 1 - r.left() - g, 0), r.height());
      const QRect dessine = DessinerImageInfo(zone, image, etat, kAlignementGauche, s);
      r.setLeft(zone.left() + dessine.width());
    }
    for (const TPictureInfo& image : infos.FRightPictures) {
      const QRect zone(r.left(), r.top(), std::max(r.right() + 1 - g - r.left(), 0), r.height());
      const QRect dessine = DessinerImageInfo(zone, image, etat, kAlignementDroite, s);
      r.setRight(zone.right() - dessine.width());
    }
    if (!infos.FCenterPictures.empty()) {
      const auto n = static_cast<int32_t>(infos.FCenterPictures.size());
      // Centre images are spread as one block of equal squares: three of 16 with gaps of 4 in a
      // width of 100 start 22 pixels in. They take the place of the text, so the method returns
      // after them with only the hint left to add.
      int32_t x = r.left() + (r.width() - n * s - (n - 1) * g) / 2;
      for (const TPictureInfo& image : infos.FCenterPictures) {
        DessinerImageInfo(QRect(x, r.top(), s, r.height()), image, etat, kAlignementCentre, s);
        x += s + g;
      }
      if (!infos.FHint.isEmpty()) AjouterHintDessin(rectangle, infos.FHint, false);
      return;
    }
  }
  switch (infos.FDrawCell) {
    case TypeInfosCell::dwDefault:
    case TypeInfosCell::dwPicsCombi: break;
    case TypeInfosCell::dwTotal:
      DrawTotalCell(r, infos.ToString(), etat, infos.FTxtHAlign, infos.FTotalStyle, styles, infos.FFontColor);
      break;
    case TypeInfosCell::dwImage: {
      const TRectsImageCellule rects =
          DrawPicCell(r, ImageDuCache(infos.FNomRes), etat, infos.FSinglePicHAlign, infos.FSinglePictureInfo.FVAlign,
                      infos.FTexte, infos.FTxtHAlign, styles, infos.FFontColor, brosse);
      if (!infos.FHintPng.isEmpty() && !rects.Image.isEmpty()) AjouterHintDessin(rects.Image, infos.FHintPng, true);
      break;
    }
    case TypeInfosCell::dwOrvaFont:
      DrawOrvaFontCell(r, infos.FSinglePictureInfo.FInfoChar, etat, infos.FSinglePicHAlign,
                       infos.FSinglePictureInfo.FVAlign, infos.FTexte, infos.FTxtHAlign, styles, infos.FFontColor,
                       brosse);
      break;
    case TypeInfosCell::dwHtml:
      if (infos.FHtmlDoc) {
        DrawStdHTMLCache(r, infos.FHtmlDoc, etat, nullptr, brosse);
      } else {
        DrawStdHTML(r, infos.FTexte, etat, brosse);
      }
      break;
    case TypeInfosCell::dwCoche: DrawStdCoche(r, infos.FTypeCoche, infos.FCocheFille); break;
    case TypeInfosCell::dwTel:
      // This goes through the HTML painter, so both parts are escaped to keep their special
      // characters as text. Passing them in one arg call also prevents a percent mark in the
      // prefix from being taken for a placeholder.
      DrawStdHTML(r, u"<i>(%1)</i>&nbsp;%2"_qs.arg(EchapperHTML(infos.FPrefix), EchapperHTML(infos.FTexte)), etat,
                  brosse);
      break;
    default:
      DrawStdCell(r, infos.ToString(), etat, infos.FTxtHAlign, styles, infos.FFontColor, brosse, kAlignementHaut, -1);
      break;
  }
  // The cell's hint covers the full rectangle, images included, and not just the part left for the
  // text.
  if (!infos.FHint.isEmpty()) AjouterHintDessin(rectangle, infos.FHint, false);
}

// Draws one image of a cell and returns the rectangle it took, from which the caller places the
// next one. An unlisted kind draws nothing but still reserves an aligned square of side cote. A
// hint is added only if the rectangle is not empty.
QRect TPeintresCellules::DessinerImageInfo(const QRect& zone, const TPictureInfo& image, TListVelmoDrawState etat,
                                           TAlignment alignement, int32_t cote) {
  QRect dessine;
  switch (image.FKind) {
    case pkOrva: dessine = DrawOrvaFontType(zone, image.FInfoChar, etat, alignement, image.FVAlign); break;
    case pkShapeEF:
      dessine = DrawShapeOrvaFont(zone, image.FInfoChar, image.FShape, image.FColors, image.FSurface, image.FPerimetre,
                                  alignement, image.FVAlign);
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
    default: dessine = RectAligne(cote, cote, zone, alignement, image.FVAlign); break;
  }
  if (!image.FHint.isEmpty() && !dessine.isEmpty()) AjouterHintDessin(dessine, image.FHint, true);
  return dessine;
}

// Lets the column either describe the cell, which is then drawn here, or draw it itself. An error
// in either step marks this one cell and the pass continues; an error while drawing the
// description goes on to DrawCell.
void TOrvaneListe::DessinerCelluleProtegee(TAbstractInfoColonne* colonne, int32_t col, int32_t row,
                                           const QRect& rectangle, TListVelmoDrawState etat,
                                           TypeInfosCell* infosSortie) {
  TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(rectangle);
  TListVelmoDrawState etatCellule = etat;
  bool avecInfos = false;
  try {
    const Cardinal numero = row >= d->FGeometrie.FixedRows ? NumeroArticleDeLigne(LigneDeRow(row)) : 0;
    if (numero != 0) {
      // The drawn controls ignore the grid while the column describes the cell.
      const bool demande = d->FDemandeInfosCell;
      d->FDemandeInfosCell = true;
      // Puts back the previous value rather than false, so a nested request does not end the outer
      // one, and does so even if the column throws.
      const auto fin = qScopeGuard([this, demande] { d->FDemandeInfosCell = demande; });
      avecInfos = colonne->GetInfosCell(numero, etatCellule, infos);
    }
    // The column's own painter gets the original state, not the copy that was handed to
    // GetInfosCell.
    if (!avecInfos) colonne->DessinerCellule(col, row, rectangle, etat);
  } catch (const Exception&) {
    DessinerErreurCellule(rectangle);
    return;
  }
  if (avecInfos) {
    // Set again after the call, since the column may have replaced the whole description.
    infos.FCellRect = rectangle;
    DessinerContenuCellule(rectangle, infos, etatCellule, false);
    if (infosSortie) *infosSortie = std::move(infos);
  }
}

void TOrvaneListe::DessinerTitreProtege(TAbstractInfoColonne* colonne, int32_t col, int32_t row, const QRect& rectangle,
                                        TListVelmoDrawState etat) {
  // The title of a sorted column keeps clear of its arrow.
  QRect texte = rectangle;
  const int32_t rowTitre = d->FGeometrie.FixedRows - 1 - (RowCreation() >= 0 ? 1 : 0);
  if (d->FPanneau && row == rowTitre && !rectangle.isEmpty()) {
    const int32_t critere = d->FPanneau->CritereTri(colonne->Nom);
    int32_t pied = 0;
    const int32_t cote = TailleFlecheTri(rectangle, pied);
    // Room is reserved only when the arrow goes beside the text. When FlecheTriSousTexte says it
    // fits beneath, the title keeps its full width.
    if ((critere == 1 || critere == 2) && !FlecheTriSousTexte(rectangle, HauteurTexte(), cote, pied)) {
      TCanvas canvas = CanvasDessin();
      if (canvas.HandleAllocated()) {
        canvas.SetBrushColor(CouleurQt(CouleurFondTitre()));
        canvas.FillRect(rectangle);
      }
      // Only the text's rectangle shrinks. The arrow itself is drawn later by DessinerTitresTries,
      // once all the titles are in place.
      texte.setRight(texte.right() - LargeurBandeFlecheTri(cote, MargeCellule()));
    }
  }
  try {
    colonne->DessinerCelluleTitre(col, row, texte, etat);
  } catch (const Exception&) {
    DessinerErreurCellule(rectangle);
  }
}

// Shows a failed cell as a red outline with a word in the middle, and draws nothing on a canvas
// without a handle.
void TPeintresCellules::DessinerErreurCellule(const QRect& rectangle) {
  TCanvas canvas = FGrille.CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  const QColor rouge = CouleurQt(CouleurRouge(false));
  canvas.SetPenColor(rouge);
  canvas.SetBrushColor(CouleurQt(FGrille.CouleurFond()));
  DessinerRectangleGDIPlus(canvas, rectangle, 150, 5);
  QString mot = u" %1 "_qs.arg(SErreurCellule.Charger());
  if (canvas.TextWidth(mot) > rectangle.width()) mot = u" %1 "_qs.arg(SErreurCelluleCourte.Charger());
  canvas.SetFontColor(rouge);
  canvas.SetBrushStyle(bsClear);
  canvas.TextRect(rectangle, mot, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace orvane
