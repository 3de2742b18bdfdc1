// The printed-columns panel (skin_liste_parametrable.h).
#include "ui/lists/panneau/skin_liste_parametrable.h"

#include "foundation/base/textes_ressources.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/curseurs.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QBrush>
#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SOrganisationColonnes, "Organisation des colonnes");
OV_TEXTE_RESSOURCE(SZoneImprimee, "Zone imprimée :");
OV_TEXTE_RESSOURCE(SMillimetres, "mm");
OV_TEXTE_RESSOURCE(SDeplacerColonnes, "Modifiez l'ordre des colonnes en les déplaçant à la souris.");
OV_TEXTE_RESSOURCE(SLargeurColonnes,
                   "Modifiez la largeur des colonnes à la souris ou en saisissant une nouvelle valeur en mm.");

namespace {

// This height, like the separator width below, goes through MettreAEchelle before use, while the
// margin and the bar width are used as plain pixels.
constexpr int32_t kHauteurBande = 18;
constexpr int32_t kMargeBande = 3;
constexpr int32_t kLargeurSeparation = 2;
constexpr int32_t kLargeurBarre = 4;
// Fixed and data lines both ways, column sizing and moving.
constexpr TListOptions kOptionsListe = static_cast<TListOptions>(335);
constexpr TCursor kCurseurDoubleClic = 1;

// To the nearest integer, halves to the even neighbour.
int32_t Arrondi(double valeur) { return static_cast<int32_t>(std::nearbyint(valeur)); }

// The grid recomputes its drawing measures on each call, so callers read the line width once
// before looping over columns.
int32_t LargeurTrait(TOrvaneListe& grille) {
  TypeInfosDessinGrille infos;
  grille.CalculerInfosDessin(infos);
  return infos.LargeurTraitH;
}

}  // namespace

// The two labels are loaded once here and reused by the hints and the painting code. The band and
// the list must exist before SetNombreLignesTitre, since with a parent it reads both to set the
// panel height. ParentAttribue is called by hand at the end because a virtual call made while the
// base is being constructed cannot reach this class's event().
TOvSkinListeParametrable::TOvSkinListeParametrable(QWidget* proprietaire)
    : TOvCustomGroupBox(proprietaire),
      FLibelleZone(SZoneImprimee.Charger()),
      FLibelleMM(SMillimetres.Charger()),
      FConvertisseur(std::make_unique<TConvertisseurUnitesImp>(ghcImprimante)) {
  FPanelZoneImprimee = new TOvSkinPanel(this);
  FPanelZoneImprimee->setObjectName(u"FPanelZoneImprimee"_qs);
  FPanelZoneImprimee->resize(FPanelZoneImprimee->width(), MettreAEchelle(kHauteurBande));
  SetAlign(FPanelZoneImprimee, alTop);
  SetMargins(FPanelZoneImprimee, {0, 0, 0, kMargeBande});
  SetAlignWithMargins(FPanelZoneImprimee, true);
  FPanelZoneImprimee->OnPaint = [this](QObject*) { DessinerBandeZone(); };

  FListe = new TOvSkinListe(this);
  SetAlign(FListe, alClient);
  // The result is kept so that the release further down happens only if this call returned true.
  const bool bloque = FListe->BloquerDisposition();
  FListe->SetVelmoOptions(AvecModification);
  FListe->SetOptions(kOptionsListe);
  FListe->SetScrollBars(ssHorizontal);
  FListe->SetNombreTris(1);
  FListe->SetFixedCols(0);
  FListe->LibelleExtraction().SetVisible(false);
  FListe->LibelleSelection().SetVisible(false);
  FListe->SetDefaultMinColWidth(1);
  FListe->SetAvecBoutonExportCSV(false);
  FListe->SetColCount(0);
  FListe->SetShowHintTitre(true);
  FListe->OnColumnMoved = [this](QObject*, int32_t ancienne, int32_t nouvelle) {
    SurColonneDeplaceeListe(ancienne, nouvelle);
  };
  // Rows from FixedRows() down get the special cursor; title rows, and a Y below that limit, get
  // the default one.
  FListe->OnMouseMove = [this](QObject*, uint16_t, int32_t x, int32_t y) {
    const TListCoord cellule = FListe->CelluleSousPoint(x, y);
    FListe->SetCursor(cellule.Y >= FListe->FixedRows() ? kCurseurDoubleClic : crDefault);
  };
  // The new top-left cell is taken from the argument, so the offset does not depend on the grid
  // having already moved.
  FListe->OnPreTopLeftChanged = [this](QObject*, const TListCoord&, const TListCoord& nouveau) {
    SurDefilementListe(nouveau);
  };
  // A handler set on this panel replaces the manager: FGestionnaire hears of the sort change only
  // when no handler is set.
  FListe->SurTrierColonnes = [this](QObject*, TypeTrisChanges tris) {
    if (SurTrierColonnes)
      SurTrierColonnes(this, tris);
    else if (FGestionnaire)
      FGestionnaire->TrisModifies(tris);
  };
  // The hint gives the printed width in whole millimetres, not the pixel width on screen.
  FListe->SurAccederHint = [this](QObject*, int32_t position, int32_t, const QString&, int32_t&) {
    return u"%1 %2"_qs.arg(LargeurMMColonne(position)).arg(FLibelleMM);
  };
  FListe->SurTailleColonneChangee = [this](QObject*, int32_t numero) { SurTailleColonneChangeeListe(numero); };
  FListe->Liste()->SetSurDessinDimensionnement([this](TCanvas canvas, int32_t col, const QRect& rectangle) {
    DessinerRedimensionnement(canvas, col, rectangle);
  });
  FListe->Liste()->SetSurDessin([this](int32_t etape, bool&) { DessinerHorsZone(etape); });
  FListe->ZoneLibre()->SetCaption(u"- "_qs + SDeplacerColonnes.Charger() + u"\r\n- "_qs + SLargeurColonnes.Charger());
  FListe->ZoneLibre()->SetVisible(true);
  SetNombreLignesTitre(1);
  if (bloque) FListe->DebloquerDisposition();

  FPanelSeparation = new TOvSkinPanel(this);
  FPanelSeparation->setObjectName(u"FPanelSeparation"_qs);
  FPanelSeparation->SetParentColor(false);
  FPanelSeparation->SetColor(CouleurBordureSaisie());
  // It stays hidden until PlacerSeparateur has a zone width in both pixels and millimetres.
  FPanelSeparation->hide();

  SetCaption(u" "_qs + SOrganisationColonnes.Charger() + u" "_qs);
  if (proprietaire) ParentAttribue();
}

TOvSkinListeParametrable::~TOvSkinListeParametrable() {
  // The children go while the handlers they call can still run.
  delete std::exchange(FPanelSeparation, nullptr);
  // Deleting a child widget also takes it out of its Qt parent, so the base destructor does not
  // delete it a second time.
  delete std::exchange(FListe, nullptr);
  delete std::exchange(FPanelZoneImprimee, nullptr);
}

// --- Properties

void TOvSkinListeParametrable::SetRapportPositionHorsZone(double valeur) {
  // Written as a negated test so that NaN is refused too; the accepted range is above 0 up to and
  // including 1.
  if (!(valeur > 0 && valeur <= 1)) return;
  FRapportPositionHorsZone = valeur;
  // The pixel width must be refreshed before the columns are laid out from it. With a ratio of
  // 0.75 and a panel 401 pixels wide, 300.75 is cut to 300.
  FLargeurZonePx = static_cast<int32_t>(std::trunc(FRapportPositionHorsZone * width()));
  AppliquerLargeursMM();
  Notifier();
}

void TOvSkinListeParametrable::SetLargeurZoneMM(double valeur) {
  // Zero, negative values, NaN and infinity leave the former width in place, as the value is later
  // used as a divisor.
  if (!(valeur > 0) || !std::isfinite(valeur)) return;
  FLargeurZoneMM = valeur;
  AppliquerLargeursMM();
  // AppliquerLargeursMM returns early when there are no columns, so the band, whose caption shows
  // this width, needs its own repaint request.
  FPanelZoneImprimee->update();
  Notifier();
}

int32_t TOvSkinListeParametrable::NombreLignesTitre() const { return FListe->FixedRows(); }

// One row is kept below the titles: 3 title lines give 4 rows, 3 of them fixed. A negative count
// is taken as 0. When the count grows, raising the row count first keeps the fixed rows below the
// total.
void TOvSkinListeParametrable::SetNombreLignesTitre(int32_t nombre) {
  nombre = std::max(nombre, 0);
  FListe->SetRowCount(nombre + 1);
  FListe->SetFixedRows(nombre);
  if (parentWidget()) AjusterHauteurPanneau();
}

int32_t TOvSkinListeParametrable::NombreTris() const { return FListe->NombreTris(); }
void TOvSkinListeParametrable::SetNombreTris(int32_t nombre) { FListe->SetNombreTris(nombre); }

// --- Millimetres and pixels

double TOvSkinListeParametrable::PixelsEnMM(double pixels) const {
  // The pixel width divides below, and it can still be 0 before the panel is sized.
  if (FLargeurZonePx <= 0) return 0;
  return pixels * FLargeurZoneMM / FLargeurZonePx;
}

// Inverse of PixelsEnMM, rounded to a whole pixel. With a zone of 190 mm over 760 pixels, 25 mm
// gives 100 pixels.
int32_t TOvSkinListeParametrable::MMEnPixels(double mm) const {
  if (FLargeurZoneMM <= 0) return 0;
  return Arrondi(mm * FLargeurZonePx / FLargeurZoneMM);
}

// LargeurMM is held in tenths of a millimetre and positions count from 1. A stored 254 gives 25,
// and a position without a column gives 0.
int32_t TOvSkinListeParametrable::LargeurMMColonne(int32_t position) const {
  const TAbstractInfoColonne* colonne = FListe->Liste()->GetColonneAfficheeParPosition(position);
  return colonne ? Arrondi(colonne->LargeurMM / 10.0) : 0;
}

// Rebuilds the pixel widths from the stored millimetres, which stay the reference when the panel
// or the zone changes size.
void TOvSkinListeParametrable::AppliquerLargeursMM() {
  TOrvaneListe& grille = *FListe->Liste();
  if (grille.ColCount() <= 0) return;
  // Before the zone's width is known every width would be 0: the columns keep theirs.
  if (FLargeurZoneMM > 0) {
    // The size handler is detached during the loop and put back by the destructor, even on an
    // exception. If it ran, SurTailleColonneChangeeListe would overwrite the stored tenths with a
    // rounded value and notify for a mere layout: at 190 mm over 760 pixels, 254 becomes 25 mm,
    // then 100 pixels, then 250.
    struct TRattacher {
      TOvSkinListe* Liste;
      TSizeEvent Gestionnaire;
      ~TRattacher() { Liste->SurTailleColonneChangee = std::move(Gestionnaire); }
    } rattacher{FListe, std::exchange(FListe->SurTailleColonneChangee, nullptr)};
    for (int32_t position = 1; position <= grille.ColCount(); ++position)
      if (const TAbstractInfoColonne* colonne = grille.GetColonneAfficheeParPosition(position))
        grille.SetLargeurColonne(colonne->Numero, MMEnPixels(LargeurMMColonne(position)));
  }
  // Called outside the block so that the separator is also hidden when the zone has no width in
  // millimetres.
  PlacerSeparateur();
}

// Adds up the columns that end before the zone's edge, in pixels and in millimetres, then converts
// the remaining millimetres. Take 190 mm over 760 pixels, 1-pixel lines and columns of 400, 240
// and 200 pixels (100, 60 and 50 mm). The first two give 642 pixels and 160 mm, the third crosses
// the edge, and the remaining 30 mm add 120 pixels: the separator stands at 762, the lines
// included.
void TOvSkinListeParametrable::PlacerSeparateur() {
  if (FLargeurZonePx <= 0 || FLargeurZoneMM <= 0) {
    FPanelSeparation->hide();
    return;
  }
  TOrvaneListe& grille = *FListe->Liste();
  const int32_t trait = LargeurTrait(grille);
  int64_t pixels = 0;
  int32_t mm = 0;
  for (int32_t col = 0; col < grille.ColCount(); ++col) {
    const int32_t largeur = grille.GetColWidths(col);
    if (pixels + largeur >= FLargeurZonePx) break;
    pixels += largeur + trait;
    // Grid columns count from 0 but positions from 1, hence the shift.
    mm += LargeurMMColonne(col + 1);
  }
  // From the grid's left, where the first column starts.
  const int32_t gauche = grille.mapTo(this, QPoint(0, 0)).x();
  const int32_t x = gauche + FDecalage + static_cast<int32_t>(pixels) + MMEnPixels(FLargeurZoneMM - mm);
  // The separator runs from the top of the band to the bottom of the grid, so it crosses both
  // widgets and is placed in the panel's coordinates.
  const int32_t haut = FPanelZoneImprimee->y();
  const int32_t bas = grille.mapTo(this, QPoint(0, grille.height())).y();
  FPanelSeparation->setGeometry(x, haut, MettreAEchelle(kLargeurSeparation), std::max(bas - haut, 0));
  FPanelSeparation->show();
  FPanelSeparation->raise();
  // Both widgets paint from the separator's position, so both must be redrawn once it has moved.
  FPanelZoneImprimee->update();
  grille.update();
}

// The separator is a child of the panel, so its position is mapped into the grid; the scroll
// offset is already part of it.
int32_t TOvSkinListeParametrable::XSeparateurGrille() const {
  return FListe->Liste()->mapFrom(this, FPanelSeparation->pos()).x();
}

QRect TOvSkinListeParametrable::RectangleHorsZone() const {
  // isHidden() reports an explicit hide, so the test also holds while a parent is not yet shown.
  if (FPanelSeparation->isHidden()) return {};
  TOrvaneListe& grille = *FListe->Liste();
  TypeInfosDessinGrille infos;
  grille.CalculerInfosDessin(infos);
  // When the separator has scrolled off to the left, the hatching starts at the grid's edge; when
  // it lies past the last drawn column, the result is empty.
  const int32_t gauche = std::max(XSeparateurGrille(), 0);
  if (gauche >= infos.LimiteGrilleH || infos.LimiteGrilleV <= 0) return {};
  return QRect(gauche, 0, infos.LimiteGrilleH - gauche, infos.LimiteGrilleV);
}

// Works out the mark for column col as if it had the given width, without changing the grid.
// Without a usable zone, only MM is set and the bar stays off.
TypeMarqueRedimensionnement TOvSkinListeParametrable::CalculerRedimensionnement(int32_t col, int32_t largeur) const {
  TypeMarqueRedimensionnement marque;
  marque.MM = Arrondi(PixelsEnMM(largeur));
  if (FLargeurZonePx <= 0 || FLargeurZoneMM <= 0) return marque;
  TOrvaneListe& grille = *FListe->Liste();
  const int32_t trait = LargeurTrait(grille);
  const int32_t separateur = FPanelSeparation->isHidden() ? FDecalage + FLargeurZonePx : XSeparateurGrille();
  // The other columns are added up wherever they stand, so the bar shows where the whole row of
  // columns would end, not the edge being dragged.
  int64_t autres = 0;
  int32_t total = marque.MM;
  for (int32_t c = 0; c < grille.ColCount(); ++c) {
    if (c == col) continue;
    autres += grille.GetColWidths(c);
    if (FDecalage + autres < separateur) autres += trait;
    total += LargeurMMColonne(c + 1);
  }
  marque.Barre = true;
  // Compared in whole millimetres, which makes the bar snap. With others of 100 and 60 mm in a 190
  // mm zone at 4 pixels per mm, a width of 119 pixels is 29.75 mm, rounded to 30: the total is 190
  // and the bar goes onto the separator.
  marque.SurSeparateur = total == Arrondi(FLargeurZoneMM);
  marque.X = marque.SurSeparateur ? separateur : FDecalage + static_cast<int32_t>(autres) + largeur;
  return marque;
}

// --- Notifications

void TOvSkinListeParametrable::Notifier() {
  if (ActualiserPointeurInfosColonne)
    ActualiserPointeurInfosColonne(this);
  else if (FGestionnaire)
    FGestionnaire->ColonnesModifiees();
}

// The general change is announced first, then the move itself; for each, a handler on the panel
// takes the place of the manager.
void TOvSkinListeParametrable::SurColonneDeplaceeListe(int32_t ancienne, int32_t nouvelle) {
  Notifier();
  if (SurColonneDeplacee)
    SurColonneDeplacee(this, ancienne, nouvelle);
  else if (FGestionnaire)
    FGestionnaire->ColonneDeplacee(ancienne, nouvelle);
}

// Stores a new pixel width back as tenths of a millimetre, multiplying by 10 before the conversion
// to keep the tenths: 101 pixels at 4 per mm give 252. An unknown column number is ignored.
void TOvSkinListeParametrable::SurTailleColonneChangeeListe(int32_t numero) {
  TAbstractInfoColonne* colonne = FListe->Liste()->GetColonneParNumero(numero);
  if (!colonne) return;
  // Without a zone in millimetres the printed width would fall to 0: it is kept.
  if (FLargeurZoneMM > 0 && FLargeurZonePx > 0)
    colonne->LargeurMM = Arrondi(PixelsEnMM(static_cast<double>(colonne->Largeur) * 10));
  Notifier();
}

// FDecalage is zero or negative: the width, lines included, of the columns scrolled off to the
// left. With a first column of 400 pixels and a 1-pixel line, scrolling to column 1 gives -401.
void TOvSkinListeParametrable::SurDefilementListe(const TListCoord& nouveau) {
  TOrvaneListe& grille = *FListe->Liste();
  const int32_t trait = LargeurTrait(grille);
  int64_t somme = 0;
  for (int32_t col = 0; col < std::min(nouveau.X, grille.ColCount()); ++col) somme += grille.GetColWidths(col) + trait;
  FDecalage = -static_cast<int32_t>(somme);
  PlacerSeparateur();
}

// --- Events of the panel

bool TOvSkinListeParametrable::event(QEvent* evenement) {
  const bool resultat = TOvCustomGroupBox::event(evenement);
  // The event also comes when the parent is removed, hence the second test.
  if (evenement->type() == QEvent::ParentChange && parentWidget()) ParentAttribue();
  return resultat;
}

void TOvSkinListeParametrable::resizeEvent(QResizeEvent* evenement) {
  TOvCustomGroupBox::resizeEvent(evenement);
  // The children are aligned first because PlacerSeparateur, reached through AppliquerLargeursMM,
  // reads their new geometry.
  AlignerControles(this);
  FLargeurZonePx = static_cast<int32_t>(std::trunc(FRapportPositionHorsZone * width()));
  AppliquerLargeursMM();
}

void TOvSkinListeParametrable::ParentAttribue() {
  AjusterHauteurPanneau();
  raise();
  // The handler may define the columns, so the widths are applied after it.
  if (SurDefinirColonne) SurDefinirColonne(this);
  AppliquerLargeursMM();
}

void TOvSkinListeParametrable::AjusterHauteurPanneau() {
  // Three default row heights are added to the rows and the band: 40 pixels of rows, a band of 18
  // and rows of 20 give 118.
  SetHauteurContenu(FListe->HauteurTotaleLignes() + FPanelZoneImprimee->height() + 3 * FListe->DefaultRowHeight());
}

// --- Painting

void TOvSkinListeParametrable::DessinerBandeZone() {
  TCanvas canvas(FPanelZoneImprimee);
  TPolice police;
  InitialiserPolice(&police, 0, 10, CouleurBordureSaisie());
  canvas.SetFont(police.Police);
  canvas.SetFontColor(CouleurQt(police.Couleur));
  const QRect bande = FPanelZoneImprimee->rect();
  if (!FPanelSeparation->isHidden()) {
    // Turns the separator's position into the band's coordinates, so the right arrow ends at the
    // separator. The left arrow starts at FDecalage and so scrolls with the columns.
    const int32_t fin = FPanelSeparation->x() - FPanelZoneImprimee->x();
    const int32_t taille = std::max(bande.height() / 2, 3);
    const int32_t y = (bande.height() - taille) / 2;
    DrawArrow(canvas, FDecalage, y, taille, kFlecheGauche, police.Couleur, police.Couleur);
    DrawArrow(canvas, fin - taille, y, taille, kFlecheDroite, police.Couleur, police.Couleur);
    canvas.SetPenColor(CouleurQt(police.Couleur));
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(MettreAEchelle(2));
    canvas.MoveTo(FDecalage + taille, bande.center().y());
    canvas.LineTo(fin - taille, bande.center().y());
    canvas.SetPenWidth(1);
  }
  const QString texte = u"%1 %2 %3"_qs.arg(FLibelleZone).arg(Arrondi(FLargeurZoneMM)).arg(FLibelleMM);
  // The brush takes the band's own background colour for the caption, which is drawn last, over
  // the middle of the line.
  canvas.SetBrushStyle(bsSolid);
  canvas.SetBrushColor(FPanelZoneImprimee->palette().color(FPanelZoneImprimee->backgroundRole()));
  DessinerTexteCentreVerticalement(canvas, bande, u" %1 "_qs.arg(texte), kAlignementCentre);
}

void TOvSkinListeParametrable::DessinerHorsZone(int32_t etape) {
  // The grid calls this for several values of etape; the hatching is drawn at a single one.
  if (etape != 2) return;
  const QRect zone = RectangleHorsZone();
  if (zone.isEmpty()) return;
  TCanvas canvas = FListe->Liste()->CanvasDessin();
  if (!canvas.HandleAllocated()) return;
  QPainter& peintre = canvas.Peintre();
  // The painter belongs to the grid's drawing in progress, so its state is put back after the
  // fill.
  peintre.save();
  peintre.fillRect(zone, QBrush(CouleurQt(CouleurBordureSaisie()), Qt::BDiagPattern));
  peintre.restore();
}

void TOvSkinListeParametrable::DessinerRedimensionnement(TCanvas canvas, int32_t col, const QRect& rectangle) {
  TOrvaneListe& grille = *FListe->Liste();
  // The rectangle's width is the candidate width of the column, from which both the bar and the
  // text are derived.
  const TypeMarqueRedimensionnement marque = CalculerRedimensionnement(col, rectangle.width());
  const TGardeEtatCanvas garde(canvas);
  const TGardePoliceCanvas gardePolice(canvas);
  if (marque.Barre) {
    canvas.SetBrushStyle(bsSolid);
    canvas.SetBrushColor(CouleurQt(CouleurRouge(false)));
    canvas.FillRect(QRect(marque.X - kLargeurBarre / 2, 0, kLargeurBarre, grille.height()));
    if (marque.SurSeparateur) {
      const int32_t taille = std::max(grille.DefaultRowHeight() / 2, 3);
      const int32_t y = (grille.DefaultRowHeight() - taille) / 2;
      const TColor couleur = CouleurBordureSaisie();
      // The two arrows point at the bar from either side. For X at 100 and a size of 10, they
      // start at 87 and 103, leaving a 1-pixel gap.
      DrawArrow(canvas, marque.X - kLargeurBarre / 2 - taille - 1, y, taille, kFlecheDroite, couleur, couleur);
      DrawArrow(canvas, marque.X + kLargeurBarre / 2 + 1, y, taille, kFlecheGauche, couleur, couleur);
    }
  }
  TPolice police;
  InitialiserPolice(&police, fsBold, 12, grille.CouleurTexteTitre());
  canvas.SetFont(police.Police);
  canvas.SetFontColor(CouleurQt(police.Couleur));
  canvas.SetBrushStyle(bsClear);
  const QString texte = u"%1 %2"_qs.arg(marque.MM).arg(FLibelleMM);
  const int32_t largeurTexte = canvas.TextWidth(texte);
  // QRect::right() is the last pixel inside, hence the + 1 before the 4-pixel gap. The text is
  // pulled back to stay within the grid's right edge, and 0 wins if the grid is narrower than the
  // text.
  const int32_t x = std::max(0, std::min(rectangle.right() + 1 + 4, grille.width() - largeurTexte));
  const int32_t y = rectangle.bottom() + 1 - static_cast<int32_t>(1.1 * grille.DefaultRowHeight());
  canvas.TextOut(x, y, texte);
}

}  // namespace orvane
