// The selection-list column's drawing: the line boxes, the cell drawer by
// cell kind, the hint click zones and the cell buttons.
#include "ui/selection/info_colonne_liste_selec.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/capture_grille.h"
#include "ui/lists/grille/controles_dessines_grille.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/selection/liste_selec.h"

#include <memory>

namespace orvane {

namespace {

// The gap between a cell button and the cell's edge.
constexpr int32_t kEcartBouton = 2;
// The inset of the colour square of a caa_Couleur cell.
constexpr int32_t kRetraitCouleur = 2;

// This test holds as long as caa_Cumul1 to caa_Cumul9 stay consecutive and in order in the
// enumeration; DessinerSelonGenre relies on the same order to compute the level by subtraction.
bool EstGenreCumul(TypeAffichageCellule genre) { return genre >= caa_Cumul1 && genre <= caa_Cumul9; }

}  // namespace

// A creation line gets no box, nor does a title row when cSelecSansCocheGenerale is set. The
// rectangle is taken by value because the title box stretches it below, which must not reach the
// caller's copy.
void TInfoColonneListeSelec::DessinerCocheLigne(int32_t ligne, QRect rectangle) {
  TContenuSelec* contenu = Contenu();
  if (!contenu || FListeSelec->EstLigneCreation(ligne)) return;
  const bool titre = ligne < 0;
  if (titre && FListeSelec->AOption(cSelecSansCocheGenerale)) return;
  const TypeEtatCoche etat = FListeSelec->GetEtatCoche(ligne);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
  if (!titre) {
    const std::vector<int32_t>& affichees = FListeSelec->ColonnesAffichees();
    if (!affichees.empty()) contenu->GetOptionsAffichageCellule(FListeSelec, affichees.front(), ligne, options);
  } else {
    // One box spans every title row: the one next to the lines draws it from the grid's top.
    const int32_t titres = Vue().FixedRows() - (FListeSelec->AOption(cSelecAvecLigneNouveau) ? 1 : 0);
    // With 3 fixed rows, one of them the creation line, titres is 2 and only line -3 + 2 - 1 = -2
    // goes on to draw; the other title row returns here, so the shared box is not painted twice.
    if (titres > 1) {
      if (ligne != -Vue().FixedRows() + titres - 1) return;
      rectangle.setTop(0);
    }
  }
  // Painted before the returns below, so the cell is still covered when the line has no box or
  // when the content's DessinerCoche returns false and the standard box is skipped.
  Peintres().DrawStdCoche(rectangle, csPasDeCoche, false);
  TCanvas canvas = Peintres().CanvasDessin();
  if (!contenu->AvecCoche(ligne) || !contenu->DessinerCoche(FListeSelec, ligne, rectangle, etat, canvas)) return;
  // A disabled list, a read-only list or a box the content refuses to change is enough to draw the
  // box as inactive; its state stays visible.
  const bool inactive =
      !FListeSelec->isEnabled() || FListeSelec->AOption(cSelecLectureSeule) || !contenu->EstCocheModifiable(ligne);
  FListeSelec->DessinerCoche(rectangle, etat, inactive);
}

// Paints in layers: the selection's background, then the glyph, then the background and text by
// kind, then the HTML. The cell is taken by value because r refers to its rectangle and is
// narrowed on the way.
void TInfoColonneListeSelec::DessinerContenuCellule(TCelluleADessiner cellule,
                                                    const TypeOptionsAffichageCellule& options) {
  TListVelmoDrawState etat = options.GetState();
  TBrushStyle brosse = options.BrushStyle;
  QRect& r = cellule.Rectangle;
  const bool capture = Capture().CanvasSansHandle();
  if ((etat & gdSelected) && options.FontColorMemeSurSelection) {
    // The selection's background under the cell's own text colour.
    if (!capture) {
      TCanvas canvas = Peintres().CanvasDessin();
      canvas.SetBrushStyle(bsSolid);
      canvas.SetBrushColor(CouleurQt(Peintres().CouleurSelectionListe()));
      canvas.FillRect(r);
    }
    // With gdSelected removed, the painters below keep the cell's own font colour, and the clear
    // brush keeps them from filling over the selection background just painted. The HTML branch
    // also sees the cell as unselected, so it looks up no hovered node.
    etat &= static_cast<TListVelmoDrawState>(~gdSelected);
    brosse = bsClear;
  }
  // During a capture, a cell with a picture hands over its text alone and nothing else is painted
  // for it.
  if (capture && cellule.Image) {
    QRect texte;
    Capture().CapturerTexteCellule(r, texte, 0, cellule.Texte, options.FontStyles, options.FontColor, clNone);
    return;
  }
  // An HTML cell comes through here only to keep its cell background: its text is replaced by a
  // blank, and the document is drawn over the result further down.
  if (!options.FAfficherEnHtml || options.FConserverFondCelluleHtml) {
    QString texte = options.FAfficherEnHtml ? u" "_qs : cellule.Texte;
    if (!options.FAfficherEnHtml && cellule.Glyphe.Initialized()) {
      Peintres().FillStdCell(r, etat);
      const QRect interieur = r.adjusted(1, 1, -1, -1);
      const QRect g = Peintres().DrawOrvaFontType(interieur, cellule.Glyphe, etat, cellule.OptionsGlyphe.HAlign,
                                                  cellule.OptionsGlyphe.VAlign, clNone);
      if (!cellule.OptionsGlyphe.Hint.isEmpty())
        PlacerZoneClic(cellule.Col, cellule.Row, g, cellule.OptionsGlyphe.Hint);
      // A centred glyph leaves no room for the text.
      if (cellule.OptionsGlyphe.HAlign == kAlignementCentre) return;
      // QRect edges are inclusive, hence the one-pixel steps: a left glyph ending at x = 20 lets
      // the text start at 21, and a right glyph starting at 80 makes it stop at 79.
      if (cellule.OptionsGlyphe.HAlign == kAlignementGauche)
        r.setLeft(g.right() + 1);
      else
        r.setRight(g.left() - 1);
      if (r.width() <= 0) return;
    }
    DessinerSelonGenre(cellule, r, texte, etat, brosse, options);
  }
  if (!options.FAfficherEnHtml) return;
  // A prepared document is drawn from the cache, with the node under the mouse when the cell is
  // selected; without a document the cell's text itself is drawn as HTML.
  if (cellule.Document) {
    const THtmlContent* noeud = (etat & gdSelected) ? FListeSelec->NoeudHtmlSurvole(cellule.Document) : nullptr;
    Peintres().DrawStdHTMLCache(r, cellule.Document, etat, noeud, brosse);
  } else {
    Peintres().DrawStdHTML(r, cellule.Texte, etat, brosse);
  }
}

// The rectangle is what remains after a glyph, and texte is a blank for an HTML cell, so painters
// must be given these two and not cellule.Texte.
void TInfoColonneListeSelec::DessinerSelonGenre(const TCelluleADessiner& cellule, const QRect& r, const QString& texte,
                                                TListVelmoDrawState etat, TBrushStyle brosse,
                                                const TypeOptionsAffichageCellule& options) {
  const TGraphic* image = cellule.Image;
  const TypeOptionsAffichageImageCellule& oi = cellule.OptionsImage;
  // Returns before the picture is looked at, so a fixed cell shows text and background but no
  // image.
  if (options.FFixedCell) {
    Peintres().DrawFixedCell(r, texte, etat, options.HAlign, options.FontStyles, options.FontColor, brosse);
    return;
  }
  const TypeAffichageCellule genre = options.FTypeCellule;
  if (EstGenreCumul(genre)) {
    // Levels count from 1: caa_Cumul1 gives 1 and caa_Cumul3 gives 3. The painter also receives
    // the grid's number of levels.
    const int32_t niveau = genre - caa_Cumul1 + 1;
    const int32_t niveaux = Vue().NombreNiveaux();
    if (image && options.EstEditable)
      Peintres().DrawPicEditableCumul(r, image, oi.HAlign, oi.VAlign, etat, texte, niveau, niveaux, options.HAlign,
                                      options.FontStyles);
    else if (image)
      Peintres().DrawPicCumul(r, image, oi.HAlign, oi.VAlign, etat, texte, niveau, niveaux, options.HAlign);
    else if (options.EstEditable)
      Peintres().DrawEditableCumul(r, texte, etat, options.HAlign, niveau, niveaux, options.FontStyles);
    else
      Peintres().DrawStdCumul(r, texte, etat, niveau, niveaux, options.HAlign, options.FontStyles, options.FontColor);
    return;
  }
  switch (genre) {
    case caa_Standard:
      if (image) {
        const TRectsImageCellule rects = Peintres().DrawPicCell(
            r, image, etat, oi.HAlign, oi.VAlign, texte, options.HAlign, options.FontStyles, options.FontColor, brosse);
        if (!oi.Hint.isEmpty()) PlacerZoneClic(cellule.Col, cellule.Row, rects.Image, oi.Hint);
      } else {
        Peintres().DrawStdCell(r, texte, etat, options.HAlign, options.FontStyles, options.FontColor, brosse,
                               options.VAlign, options.DecalageDroiteTexte);
      }
      break;
    case caa_Shade:
      if (image)
        Peintres().DrawPicShadeCell(r, image, oi.HAlign, oi.VAlign, etat, texte, kAlignementCentre, options.FontStyles);
      else
        Peintres().DrawShadeCell(r, texte, etat, options.HAlign, options.FontStyles);
      break;
    case caa_Total: {
      // A total with a picture: the total's text beside the picture, drawn as a standard cell's.
      QRect total = r;
      if (image) {
        // In a cell from x = 0 to 99, a 16-pixel picture with a margin of 2 takes a band of 20: on
        // the right the band is 80 to 99 and the total 0 to 79, on the left 0 to 19 and 20 to 99.
        // A centred picture leaves both rectangles whole.
        const int32_t largeurImage = std::min(r.width(), image->Largeur() + 2 * Peintres().MargeCellule());
        QRect bande = r;
        if (oi.HAlign == kAlignementDroite) {
          bande.setLeft(r.right() + 1 - largeurImage);
          total.setRight(bande.left() - 1);
        } else if (oi.HAlign == kAlignementGauche) {
          bande.setRight(r.left() + largeurImage - 1);
          total.setLeft(bande.right() + 1);
        }
        if (bande != r) {
          const TRectsImageCellule rects = Peintres().DrawPicCell(bande, image, etat, kAlignementCentre, oi.VAlign,
                                                                  QString(), options.HAlign, 0, 0, brosse);
          if (!oi.Hint.isEmpty()) PlacerZoneClic(cellule.Col, cellule.Row, rects.Image, oi.Hint);
        }
      }
      if (options.EstEditable)
        Peintres().DrawEditableTotalCell(total, texte, etat, options.HAlign, options.FTotalStyle, options.FontStyles,
                                         options.FontColor);
      else
        Peintres().DrawTotalCell(total, texte, etat, options.HAlign, options.FTotalStyle, options.FontStyles,
                                 options.FontColor);
      // A centred picture shares its area with the text, so it is drawn after the total and with a
      // clear brush; drawn earlier, it would be covered by the total's background.
      if (image && oi.HAlign == kAlignementCentre) {
        const TRectsImageCellule rects = Peintres().DrawPicCell(r, image, etat, kAlignementCentre, oi.VAlign, QString(),
                                                                options.HAlign, 0, 0, bsClear);
        if (!oi.Hint.isEmpty()) PlacerZoneClic(cellule.Col, cellule.Row, rects.Image, oi.Hint);
      }
      break;
    }
    case caa_Deactivated: Peintres().DrawDeactivatedCell(r); break;
    case caa_Couleur: {
      // The fill comes first because the square is inset: a rim of ordinary cell background,
      // selected or not, remains around the colour. Without a canvas handle the cell stops at this
      // fill.
      Peintres().FillStdCell(r, etat);
      TCanvas canvas = Peintres().CanvasDessin();
      if (!canvas.HandleAllocated()) break;
      const int32_t retrait = MettreAEchelle(kRetraitCouleur);
      canvas.SetBrushStyle(bsSolid);
      canvas.SetBrushColor(CouleurQt(options.FCouleur));
      canvas.SetPenColor(Qt::black);
      canvas.Rectangle(r.adjusted(retrait, retrait, -retrait, -retrait));
      break;
    }
    // Other kinds paint nothing here.
    default: break;
  }
}

// The zone belongs to the list's FZonesClic map, keyed by grid column and row. Its name and hint
// are set when it is created; later paints move it, and LierGrille empties the map when the
// columns are rebuilt.
void TInfoColonneListeSelec::PlacerZoneClic(int32_t col, int32_t row, const QRect& rectangle, const QString& hint) {
  if (rectangle.isEmpty() || Capture().CanvasSansHandle()) return;
  std::unique_ptr<TTransparentZoneClick>& zone = FListeSelec->FZonesClic[{col, row}];
  if (!zone) {
    zone = std::make_unique<TTransparentZoneClick>(Vue().Widget());
    zone->SetName(QString::number(col) + u' ' + QString::number(row));
    zone->SetHint(hint);
  }
  zone->SetZoneRect(rectangle);
}

// Buttons are placed in list order and each one shrinks the rectangle for the next, so the first
// left button sits nearest the left edge and the caller's text gets what is left.
void TInfoColonneListeSelec::PlacerBoutons(const TypeListe<TypeBoutonCellule>& boutons, int32_t col, int32_t row,
                                           TypeZoneControle zone, QRect& rectangle) {
  const bool capture = Capture().CanvasSansHandle();
  const int32_t ecart = MettreAEchelle(kEcartBouton);
  for (const TypeBoutonCellule& b : boutons) {
    // One control per button and cell, reused at each paint.
    const QString nom = b.Nom + u' ' + QString::number(col) + u' ' + QString::number(row);
    TDrawButton* bouton = ControlesDessines().TrouverBouton(nom);
    if (!bouton && !capture) {
      TSurClicControleDessine surClic;
      // The click handler is copied into the lambda because the control stays registered under its
      // name after this call, while b is only a reference into the caller's list.
      if (b.OnClick) surClic = [clic = b.OnClick](TDrawControl*) { clic(); };
      // A glyph button one default row high and as wide.
      if (b.OrvaFont != 0)
        bouton =
            ControlesDessines().CreerBoutonGlyphe(nom, static_cast<int32_t>(b.OrvaFont), b.Hint, surClic, 0, 0, zone);
      else if (b.Btn3Pts)
        bouton = ControlesDessines().CreerBoutonTroisPoints(nom, b.Hint, surClic, zone);
      else
        bouton = ControlesDessines().CreerBouton(nom, b.Image5Etats, b.Hint, surClic, zone);
    }
    // A capture creates no button, so a button that has not been painted yet is skipped and takes
    // no room.
    if (!bouton) continue;
    const int32_t largeur = bouton->GetWidth();
    // A button that would fill the remaining width is hidden and leaves the rectangle as it was,
    // so the text keeps its room.
    if (largeur >= rectangle.width()) {
      bouton->SetVisible(false);
      continue;
    }
    const int32_t y = rectangle.top() + (rectangle.height() - bouton->GetHeight()) / 2;
    int32_t x = rectangle.left() + (rectangle.width() - largeur) / 2;
    // With a rectangle from 0 to 99, a 20-pixel button and a gap of 2, a left button sits at 2 and
    // the text starts at 22; a right one sits at 78 and the text stops at 77. A centred one sits
    // at 40, leaving 0 to 39 or 60 to 99.
    switch (b.Pos) {
      case ptpLeftPicCenterTxt:
        x = rectangle.left() + ecart;
        rectangle.setLeft(x + largeur);
        break;
      case ptpRightPicCenterTxt:
        x = rectangle.right() + 1 - largeur - ecart;
        rectangle.setRight(x - 1);
        break;
      case ptpCenterPicLeftTxt: rectangle.setRight(x - 1); break;
      case ptpCenterPicRightTxt: rectangle.setLeft(x + largeur); break;
    }
    bouton->SetPosition(QPoint(x, y));
    // Shown again at each paint, as an earlier pass may have hidden it in a narrower cell.
    bouton->SetVisible(true);
  }
}

}  // namespace orvane
