/*
 * Draws and edits one column of a selection list's grid by turning grid positions into content
 * positions and asking the list's content object what to show. Body cells and custom group rows
 * gather display options first, then share DessinerCorpsCellule, which lays out buttons, margins
 * and image. Title, creation and bottom rows each follow their own shorter path. In the body,
 * title and bottom-row paths the content or the list receives the canvas after the standard
 * drawing, so it can paint over the result. Editing is delegated to the list, and the line it
 * hands back decides whether the edit continues.
 */
#include "ui/selection/info_colonne_liste_selec.h"

#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/grille/capture_grille.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/selection/liste_selec.h"

#include <memory>

namespace orvane {

// The unique_ptr frees the column if a setup step throws. It is released just before
// AjouterColonne, so nothing here deletes the column afterwards and the returned pointer is for
// use, not for deletion. listeSelec is dereferenced at once and must not be null.
TInfoColonneListeSelec* TInfoColonneListeSelec::Create(TListeSelec* listeSelec, const QString& nom, int32_t colContenu,
                                                       int32_t largeur, const QString& defaultHintCelluleTitre,
                                                       bool editable) {
  auto colonne = std::make_unique<TInfoColonneListeSelec>();
  TOrvaneListe* grille = listeSelec->ListeChoix()->Liste();
  colonne->SetListe(grille);
  colonne->CreateLargeur(nom, largeur, defaultHintCelluleTitre);
  colonne->SetEditable(editable);
  colonne->FColContenu = colContenu;
  colonne->FListeSelec = listeSelec;
  TInfoColonneListeSelec* c = colonne.release();
  listeSelec->ListeChoix()->Colonnes().AjouterColonne(c);
  return c;
}

// Null also when the column has no list, so a caller that has tested the result may use
// FListeSelec without testing it separately.
TContenuSelec* TInfoColonneListeSelec::Contenu() const { return FListeSelec ? FListeSelec->Contenu() : nullptr; }

// Recognises the check column by its exact name, for the group-row methods, which receive no grid
// column. EstColonneCocheGrille tests the position instead, so renaming the column affects only
// the group rows.
bool TInfoColonneListeSelec::EstColonneCoche() const { return Nom == u"Check"_qs; }

// Grid column 0 is the check column only while the list has cSelecAvecCheck; without that option
// it is an ordinary content column.
bool TInfoColonneListeSelec::EstColonneCocheGrille(int32_t col) const {
  return col == 0 && FListeSelec->AOption(cSelecAvecCheck);
}

// A negative FColContenu means there is no content column to read: the text is empty and the
// content is not asked.
QString TInfoColonneListeSelec::Texte(int32_t ligne) const {
  TContenuSelec* contenu = Contenu();
  return contenu && FColContenu >= 0 ? contenu->GetTexte(FListeSelec, FColContenu, ligne) : QString();
}

QString TInfoColonneListeSelec::Hint(int32_t ligne, bool& forcer) const {
  // Reset first, so that the caller reads false when there is no content to decide.
  forcer = false;
  TContenuSelec* contenu = Contenu();
  return contenu ? contenu->GetHint(FListeSelec, FColContenu, ligne, forcer) : QString();
}

void TInfoColonneListeSelec::DessinerCellule(int32_t col, int32_t row, const QRect& rectangle,
                                             TListVelmoDrawState etat) {
  TContenuSelec* contenu = Contenu();
  if (!contenu) {
    // The cell is still filled without a content, otherwise whatever was painted there before
    // would stay visible.
    Peintres().FillStdCell(rectangle, etat);
    return;
  }
  const int32_t ligne = row - Vue().FixedRows();
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, (etat & gdFixed) != 0);
  if (FListeSelec->AOption(cSelecCentrer)) options.HAlign = kAlignementCentre;
  if (EstColonneCocheGrille(col)) {
    DessinerCocheLigne(ligne, rectangle);
    return;
  }
  TCelluleADessiner cellule;
  cellule.Col = col;
  cellule.Row = row;
  cellule.Rectangle = rectangle;
  options.FEstSelectionne = (etat & gdSelected) != 0;
  bool avecTexte = false;
  // The creation line skips the editability test, the content's options and merging. avecTexte
  // stays false there, so the standard drawing shows text only if the content supplies an image;
  // otherwise the content's own drawing call has to fill the cell.
  if (!FListeSelec->EstLigneCreation(ligne)) {
    // Set before the content is asked for its options, so that the content can take editability
    // into account.
    options.EstEditable = !(etat & gdNotEditable) && FListeSelec->CelluleModifiable(ligne, FColContenu);
    avecTexte = contenu->GetOptionsAffichageCellule(FListeSelec, FColContenu, ligne, options);
    // A cell is merged when the whole line is, when content columns are listed, or when the row
    // range ends below this row: for row 5, an end of 7 merges and an end of 5 does not.
    const bool fusion =
        options.FusionLigneEntiere || !options.ColsContenuAFusionner.empty() || options.RowsViewAFusionner.second > row;
    if (fusion) cellule.Rectangle = FListeSelec->RectangleCelluleFusionnee(FColContenu, ligne, options);
  }
  DessinerCorpsCellule(cellule, ligne, options, avecTexte);
}

// The caller must have checked that there is a content. The rectangle shrinks from step to step,
// and what is cut off is filled first so that no strip stays unpainted.
void TInfoColonneListeSelec::DessinerCorpsCellule(TCelluleADessiner& cellule, int32_t ligne,
                                                  TypeOptionsAffichageCellule& options, bool avecTexte) {
  TContenuSelec* contenu = Contenu();
  // Must come before the tests below: OptionsImage goes through this call, and its CSV flag and
  // alignment are read afterwards.
  cellule.Image = contenu->GetImage(FListeSelec, FColContenu, ligne, cellule.OptionsImage);
  const bool avecImage = cellule.Image && !cellule.Image->Vide();
  if (!avecImage) cellule.Image = nullptr;
  if (avecTexte || avecImage) {
    // Text reserved for CSV export is left out of normal drawing, but is fetched when the capture
    // canvas has no handle.
    if (!cellule.OptionsImage.TextePourExportCSVUniquement || Capture().CanvasSansHandle())
      cellule.Texte = contenu->GetTexte(FListeSelec, FColContenu, ligne);
    if (options.FAfficherEnHtml && FListeSelec->AOption(cSelecAvecDocumentHtml))
      cellule.Document = contenu->GetDocumentHtml(FListeSelec, FColContenu, ligne);
    cellule.Glyphe = contenu->GetOrvaFont(FListeSelec, FColContenu, ligne, cellule.OptionsGlyphe);
  }
  if (options.FBoutonsCellule.Count() > 0) {
    Peintres().FillStdCell(cellule.Rectangle, options.GetState());
    PlacerBoutons(options.FBoutonsCellule, cellule.Col, cellule.Row,
                  (options.GetState() & gdFixed) ? TypeZoneControle::CelluleFixe : TypeZoneControle::Cellule,
                  cellule.Rectangle);
  }
  if (avecTexte || avecImage) {
    QRect& r = cellule.Rectangle;
    // The full cell is filled before it is narrowed, so the margins keep the cell background.
    // setLeft and setRight move one edge only: a cell from 100 to 199 with margins 4 and 5 and no
    // indentation becomes 104 to 194.
    if (options.Indentation > 0 || options.MargeGauche > 0 || options.MargeDroite > 0) {
      Peintres().FillStdCell(r, options.GetState());
      int32_t gauche = r.left() + options.MargeGauche;
      if (options.Indentation > 0)
        gauche += Vue().LargeurIndentationCumul(
            TypeInfoCumul::CreateLevel(false, options.Indentation, options.Indentation + 1, dcLigne));
      r.setLeft(gauche);
      r.setRight(r.right() - options.MargeDroite);
    }
    // Leaves a painted gap before a left-aligned image. If the scaled gap is 3 and the left edge
    // is 100, pixels 100 to 102 are filled and the content starts at 103.
    if (avecImage && cellule.OptionsImage.HAlign == kAlignementGauche) {
      const int32_t bande = MettreAEchelle(2);
      Peintres().FillStdCell(QRect(r.left(), r.top(), bande, r.height()), options.GetState());
      r.setLeft(r.left() + bande);
    }
    if (avecImage) FMargeLargeurMaxCol = cellule.Image->Largeur() + MettreAEchelle(8);
    DessinerContenuCellule(cellule, options);
  }
  // Runs even with neither text nor image, so the content can draw a cell entirely by itself. It
  // receives the rectangle as narrowed above.
  TCanvas canvas = Peintres().CanvasDessin();
  contenu->DessinerCellule(FListeSelec, FColContenu, ligne, options, canvas, cellule.Rectangle);
}

void TInfoColonneListeSelec::DessinerCumulPersonnalise(Cardinal numero, const QRect& rectCellule,
                                                       const QRect& rectLigne, TListVelmoDrawState etat,
                                                       const TypeInfoCumul& infosCumul) {
  TContenuSelec* contenu = Contenu();
  if (!contenu) return;
  int32_t ligne = 0;
  contenu->GetLigneDeNumero(numero, ligne);
  if (EstColonneCoche()) {
    DessinerCocheLigne(ligne, rectCellule);
    return;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, (etat & gdFixed) != 0);
  // Level 0 is set up as level 1; higher levels are passed unchanged.
  if (infosCumul.AvecCouleurs) options.InitCumul(infosCumul.Level == 0 ? 1 : infosCumul.Level, false);
  if (FListeSelec->AOption(cSelecCentrer)) options.HAlign = kAlignementCentre;
  options.FEstSelectionne = (etat & gdSelected) != 0;
  // Handed over before the content is asked for its options, because the content may adjust them.
  // The tests below therefore read options.InfosCumul, not the parameter.
  options.InfosCumul = infosCumul;
  options.EstEditable = !(etat & gdNotEditable) && FListeSelec->CelluleModifiable(ligne, FColContenu);
  const bool avecTexte = contenu->GetOptionsAffichageCellule(FListeSelec, FColContenu, ligne, options);
  // The first shown content column starts the group row at the line's left.
  const std::vector<int32_t>& affichees = FListeSelec->ColonnesAffichees();
  const int32_t premiere = affichees.empty() ? -1 : affichees.front();
  const auto fusionnee = [&](int32_t c) {
    return std::find(options.ColsContenuAFusionner.begin(), options.ColsContenuAFusionner.end(), c) !=
           options.ColsContenuAFusionner.end();
  };
  const TypeInfoCumul& cumul = options.InfosCumul;
  // Decides whether drawing starts at the left of the line or of the cell. With columns 3, 1, 2
  // shown, CustomColIndex at -1 and no merging or dcLigneCustom, column 3 starts at the line's
  // left while 1 and 2 stay in their cells. Merging counts only if both this column and the first
  // shown one are in the list.
  const bool depuisLigne = (fusionnee(FColContenu) && fusionnee(premiere)) || cumul.DessinCumul == dcLigneCustom ||
                           (cumul.CustomColIndex == -1 && FColContenu == premiere) ||
                           FListeSelec->ColonneEnColonneListe(FColContenu) == cumul.CustomColIndex;
  TCelluleADessiner cellule;
  cellule.Col = FListeSelec->ColonneEnColonneListe(FColContenu);
  cellule.Row = FListeSelec->LigneEnLigneListe(ligne);
  cellule.Rectangle = rectCellule;
  // Only the left edge moves, so the drawing spans from the line's start to this cell's right
  // edge.
  if (depuisLigne) cellule.Rectangle.setLeft(rectLigne.left());
  cellule.Rectangle.setRight(cellule.Rectangle.right() - options.MargeDroite);
  DessinerCorpsCellule(cellule, ligne, options, avecTexte);
}

// infosCumul and specialiserCell are both input and output: the content works on the copies held
// in options, which are then copied back. Each path returns true.
bool TInfoColonneListeSelec::CompleterInfosCumul(Cardinal numero, TypeInfoCumul& infosCumul,
                                                 TypeInfosCell& specialiserCell) {
  TContenuSelec* contenu = Contenu();
  if (!contenu) return true;
  int32_t ligne = 0;
  contenu->GetLigneDeNumero(numero, ligne);
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), ligne, false);
  if (infosCumul.Level > 0) options.InitCumul(infosCumul.Level, false);
  options.InfosCumul = infosCumul;
  options.SpecialiserCell = specialiserCell;
  if (FListeSelec->AOption(cSelecCentrer)) options.HAlign = kAlignementCentre;
  // The check column occupies grid column 0, so group drawing becomes custom and starts at column
  // 1. The copy in options was taken earlier and has to be refreshed, or the content would see the
  // old values.
  if (FListeSelec->AOption(cSelecAvecCheck)) {
    if (infosCumul.DessinCumul == dcLigne) infosCumul.DessinCumul = dcLigneCustom;
    if (infosCumul.DessinCumul == dcCellule) infosCumul.DessinCumul = dcCustom;
    infosCumul.CustomColIndex = 1;
    options.InfosCumul = infosCumul;
  }
  if (EstColonneCoche()) return true;
  contenu->GetOptionsAffichageCellule(FListeSelec, FColContenu, ligne, options);
  infosCumul = options.InfosCumul;
  if (options.EstEditable || FListeSelec->CelluleModifiable(ligne, FColContenu)) infosCumul.OptionsCumul |= ocEditable;
  // Standard whole-line drawing is kept only if the content merges the entire line.
  if (infosCumul.DessinCumul == dcLigne && !options.FusionLigneEntiere) infosCumul.DessinCumul = dcLigneCustom;
  specialiserCell = options.SpecialiserCell;
  const QString texte = contenu->GetTexte(FListeSelec, FColContenu, ligne);
  THtmlDocument* document = options.FAfficherEnHtml && FListeSelec->AOption(cSelecAvecDocumentHtml)
                                ? contenu->GetDocumentHtml(FListeSelec, FColContenu, ligne)
                                : nullptr;
  TypeOptionsAffichageImageCellule optionsGlyphe;
  const TypeInfoChar glyphe = contenu->GetOrvaFont(FListeSelec, FColContenu, ligne, optionsGlyphe);
  // Custom modes stop here; the text and cell description below are filled in only for the other
  // modes.
  if (infosCumul.DessinCumul == dcLigneCustom || infosCumul.DessinCumul == dcCustom) return true;
  infosCumul.Texte = texte;
  const bool htmlSansFond = options.FAfficherEnHtml && !options.FConserverFondCelluleHtml;
  // A glyph wins over text, and aligned plain text over html. Right-aligned plain text with no
  // right margin gets a standard cell; with a margin of 4 no branch applies and the content's own
  // specialiserCell is kept.
  if (glyphe.Initialized()) {
    specialiserCell = TypeInfosCell::CreateOrvaFontInfos(glyphe, optionsGlyphe.HAlign, kAlignementCentre, QString(),
                                                         kAlignementGauche);
  } else if (!htmlSansFond && options.HAlign != kAlignementGauche && options.MargeDroite == 0) {
    specialiserCell = TypeInfosCell::CreateStd(texte, options.HAlign, QString());
  } else if (htmlSansFond) {
    specialiserCell = document && FListeSelec->AOption(cSelecAvecDocumentHtml)
                          ? TypeInfosCell::CreateHtmlCache(document)
                          : TypeInfosCell::CreateHtmlStd(texte);
  }
  return true;
}

void TInfoColonneListeSelec::DessinerCelluleOverlay(int32_t /*col*/, int32_t row, const QRect& rectangle,
                                                    TCanvas canvasOverlay, bool surLigneCreation, bool& rafraichir) {
  if (TContenuSelec* contenu = Contenu())
    contenu->DessinerCelluleOverlay(FListeSelec, FColContenu, row - Vue().FixedRows(), rectangle, canvasOverlay,
                                    surLigneCreation, rafraichir);
}

void TInfoColonneListeSelec::DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle,
                                                  TListVelmoDrawState /*etat*/) {
  TContenuSelec* contenu = Contenu();
  if (!contenu) return;
  const bool creation = FListeSelec->AOption(cSelecAvecLigneNouveau);
  if (EstColonneCocheGrille(col)) {
    DessinerCocheLigne(row - Vue().FixedRows(), rectangle);
    return;
  }
  // Title rows count backwards from -1, the last one. With 1 fixed row and no creation line, row 0
  // gives -1; with 2 fixed rows, one being the creation line, row 0 also gives -1.
  const TypeLigneTitre titre = row - Vue().FixedRows() + (creation ? 1 : 0);
  TypeOptionsAffichageTitre options = TypeOptionsAffichageTitre::Create();
  TypeOptionsImageTitre optionsImage;
  optionsImage.Position = ptpCenterPicRightTxt;
  optionsImage.SeulementSiTropLong = false;
  TGraphic* image = contenu->GetImageTitre(FListeSelec, FColContenu, titre, optionsImage);
  // An empty image counts as none, so the tests below need only check the pointer.
  if (image && image->Vide()) image = nullptr;
  QRect r = rectangle;
  if (contenu->GetOptionsAffichageTitre(FListeSelec, titre, FColContenu, options) || image) {
    const QString titreLong = contenu->GetTitre(FListeSelec, FColContenu, titre);
    const QString titreCourt = contenu->GetTitreCourt(FListeSelec, FColContenu, titre);
    const TypeInfoChar glyphe = contenu->GetOrvaFontTitre(FListeSelec, FColContenu, titre);
    if (options.FCelluleFusionnee) {
      // The reverse of the title numbering: with 2 fixed rows and a creation line the shift is 1,
      // and title -1 is grid row 0 again.
      const int32_t decalage = Vue().FixedRows() - (creation ? 1 : 0);
      for (const auto& [fusion, premiere] : FListeSelec->RectangleFusion(
               options.FColsContenuFusion, {options.FTopRowFusion + decalage, options.FBottomRowFusion + decalage})) {
        // The first merged area whose width covers the cell's left edge replaces the rectangle, so
        // each cell of a merged title draws the whole area.
        if (fusion.left() <= r.left() && fusion.right() >= r.left()) {
          r = fusion;
          break;
        }
      }
    }
    if (options.FBoutonsCellule.Count() > 0) {
      Peintres().DrawTitleExt(r, QString(), clNone, kAlignementCentre, kAlignementCentre);
      PlacerBoutons(options.FBoutonsCellule, col, row, TypeZoneControle::CelluleFixe, r);
    }
    const int32_t largeurTitre = FListeSelec->MesurerTexte(titreLong).width();
    const int32_t largeurLibre = r.width() - (image ? image->Largeur() : 0);
    // An optional image gives way when the long title fits beside it. In a width of 120 with an
    // image of 20, a title of 90 drops the image; a title of 110 keeps it, and the short title is
    // then used.
    if (optionsImage.SeulementSiTropLong && image && largeurLibre >= largeurTitre) image = nullptr;
    if (glyphe.Initialized()) {
      Peintres().DrawOrvaFontTitle(r, glyphe, optionsImage.Position, titreLong, titreCourt);
    } else if (image) {
      const bool court = r.width() - image->Largeur() < largeurTitre;
      Peintres().DrawPicTitle(r, image, optionsImage.Position, court ? titreCourt : titreLong, titreCourt);
    } else if (options.FAfficherCoche) {
      Peintres().DrawStdCocheTitle(r, options.FEtatCocheSelec);
    } else if (!titreCourt.isEmpty()) {
      Peintres().DrawTitle(r, titreLong, titreCourt);
    } else {
      Peintres().DrawTitleExt(r, titreLong, clNone, kAlignementCentre, kAlignementCentre);
    }
  }
  // The list draws last, over the merged rectangle if there is one, even when the content asked
  // for no standard title.
  TCanvas canvas = Peintres().CanvasDessin();
  FListeSelec->SurDessinCelluleTitre(titre, FColContenu, canvas, r);
}

void TInfoColonneListeSelec::DessinerCelluleCreation(int32_t col, int32_t row, const QRect& rectangle,
                                                     TListVelmoDrawState /*etat*/) {
  const int32_t ligne = row - Vue().FixedRows();
  if (EstColonneCocheGrille(col)) {
    DessinerCocheLigne(ligne, rectangle);
    return;
  }
  TContenuSelec* contenu = Contenu();
  // For a content that relies on TEditeurSelecXi, GetTexteStd gives the value being typed, or an
  // empty text while no new article is being entered.
  const QString texte = contenu ? contenu->GetTexte(FListeSelec, FColContenu, ligne) : QString();
  Peintres().DrawStdCell(rectangle, texte, 0, kAlignementGauche, 0, 0, bsSolid, kAlignementHaut, -1);
}

void TInfoColonneListeSelec::AppliquerProcedureEdition(int32_t /*col*/, int32_t row,
                                                       TypeToucheDeValidation& toucheFinale, bool& continuerEdition) {
  toucheFinale = tvAucune;
  continuerEdition = false;
  const int32_t premiere = row - Vue().FixedRows();
  if (FListeSelec->EstLigneCreation(premiere)) {
    // Creates one line, or with cSelecItererCreation goes on until CreerLigne returns false.
    while (FListeSelec->CreerLigne() && FListeSelec->AOption(cSelecItererCreation)) {
    }
    return;
  }
  int32_t ligne = premiere;
  // An edit moved elsewhere is edited again there; bounded by the line count.
  for (int32_t tour = 0; tour <= FListeSelec->NombreLignes(); ++tour) {
    const int32_t avant = std::max(ligne, premiere);
    const bool edite = FListeSelec->EditerCelluleVers(ligne, FColContenu);
    continuerEdition = edite && ligne == avant + 1;
    if (ligne > avant + 1) FListeSelec->ChoisirSeuleLigne(ligne);
    if (ligne == avant || ligne == avant + 1) break;
  }
  // Return is reported only for a successful edit that ended on the next line; otherwise the key
  // stays tvAucune.
  if (continuerEdition) toucheFinale = tvRetour;
  if (!FListeSelec->EstLigneCreation(ligne)) FListeSelec->ListeChoix()->Invalidate();
  FListeSelec->SignalerChangementCoches(false, false);
}

void TInfoColonneListeSelec::DessinerFixedBottomRowTitre(int32_t col, int32_t row, const QRect& rectTitre,
                                                         TListVelmoDrawState /*etat*/) {
  TContenuSelec* contenu = Contenu();
  if (!contenu) return;
  // A bottom row's title belongs one column before the cell with the same index: with no offset,
  // col 3 resolves to grid column 2 here and to 3 in DessinerFixedBottomRow.
  const int32_t colGrille = col + FListeSelec->DecalageLignesBas() - 1;
  if (EstColonneCocheGrille(colGrille)) {
    TCanvas canvas = Peintres().CanvasDessin();
    if (!canvas.HandleAllocated()) return;
    canvas.SetBrushColor(CouleurQt(CouleurFondPanneau()));
    // Grown by one pixel at the left, top and bottom. The line drawn next has the same height: for
    // top 20 and height 18, both start at 19 and are 20 high.
    canvas.FillRect(rectTitre.adjusted(-1, -1, 0, 1));
    canvas.SetBrushColor(CouleurQt(CouleurTrait()));
    canvas.FillRect(QRect(rectTitre.right(), rectTitre.top() - 1, 1, rectTitre.height() + 2));
    return;
  }
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), row, false);
  options.HAlign = kAlignementDroite;
  DessinerCelluleLigneBas(col, row, FListeSelec->ColonneDeColonneListe(colGrille), rectTitre, options);
}

void TInfoColonneListeSelec::DessinerFixedBottomRow(int32_t col, int32_t row, const QRect& rectCellule,
                                                    TListVelmoDrawState /*etat*/) {
  if (!Contenu()) return;
  TypeOptionsAffichageCellule options = TypeOptionsAffichageCellule::Create(Liste(), row, false);
  options.InitTotal(tsDarkTotal);
  // The content column is looked up from the grid position and the list's offset, so it can differ
  // from FColContenu.
  DessinerCelluleLigneBas(col, row, FListeSelec->ColonneDeColonneListe(col + FListeSelec->DecalageLignesBas()),
                          rectCellule, options);
}

// Shared by the bottom cells and their titles; both callers test the content first, as it is used
// here unchecked. The row is passed on as received, without subtracting the fixed rows.
void TInfoColonneListeSelec::DessinerCelluleLigneBas(int32_t col, int32_t row, int32_t colonne, const QRect& rectangle,
                                                     TypeOptionsAffichageCellule& options) {
  TContenuSelec* contenu = Contenu();
  TCelluleADessiner cellule;
  cellule.Col = col;
  cellule.Row = row;
  cellule.Rectangle = rectangle;
  cellule.Image = contenu->GetImageLigneBas(FListeSelec, colonne, row, cellule.OptionsImage);
  if (cellule.Image && cellule.Image->Vide()) cellule.Image = nullptr;
  // Comes before the drawing because it receives the options that the painter then uses.
  cellule.Texte = contenu->GetTexteLigneBas(FListeSelec, colonne, row, options);
  DessinerContenuCellule(cellule, options);
  TCanvas canvas = Peintres().CanvasDessin();
  contenu->DessinerLigneBas(FListeSelec, colonne, row, options, canvas, rectangle);
}

void TInfoColonneListeSelec::DoubleClickFixedBottomRow(int32_t /*col*/, int32_t row) {
  if (TContenuSelec* contenu = Contenu()) contenu->SurDoubleClicLigneBas(FListeSelec, FColContenu, row);
}

QString TInfoColonneListeSelec::HintFixedBottomRow(int32_t row) {
  TContenuSelec* contenu = Contenu();
  return contenu ? contenu->GetHintLigneBas(FListeSelec, FColContenu, row) : QString();
}

}  // namespace orvane
