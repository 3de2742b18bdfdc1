// TPeintresCellules: the cell painters of a grid (TOrvaneListe) that its
// columns and its own passes paint with: texts, input-field looks, check
// marks, grouped lines and totals, pictures and glyphs, titles, shapes and
// HTML cells, with the colours they take and the hint zones they register.
// Each painter draws on the grid's drawing canvas (CanvasDessin) or, while
// the grid captures, hands its text over and paints nothing.
//
// A part of the grid: the grid is one (it derives from it), so the painters
// are called on the grid as on the part; a column reaches them through
// TAbstractInfoColonne::Peintres() without the grid's header. It owns the
// searched words, the hint zones, the selection colour and the HTML
// documents; it reads the rest through the grid's public operations and
// IAccesGrille.
//
//   TPeintresCellules& p = colonne.Peintres();
//   p.DrawStdCell(rectangle, texte, etat, kAlignementDroite);
//
// Main thread only.
#pragma once

#include "ui/lists/elements/types_liste.h"
#include "ui/lists/grille/types_grille.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class IAccesGrille;
class TGraphic;
class THtmlContent;
class THtmlDocument;
class TOrvaneListe;
struct TCtrlColors;

class TPeintresCellules {
 public:
  TPeintresCellules(TOrvaneListe& grille, IAccesGrille& acces);
  ~TPeintresCellules();
  TPeintresCellules(const TPeintresCellules&) = delete;
  TPeintresCellules& operator=(const TPeintresCellules&) = delete;

  // The grid's drawing canvas, cell padding and list font (its CanvasDessin,
  // MargeCellule and PoliceCanvas), for the painters that hold this part only.
  TCanvas CanvasDessin();
  int32_t MargeCellule() const;
  QFont PoliceCanvas() const;

  // --- Cell painters of texts, input fields and check marks. Each answers
  // the rectangle its content takes (empty or zero-wide when none); while
  // the grid captures it hands its text over and paints nothing.
  // The selection colour taken at each paint: the system highlight while
  // the grid or its panel has the focus, else the neutral set's.
  TColor CouleurSelectionListe();
  TColor CouleurSelection() const;
  // The background of a draw state (the selection colour when selected).
  TColor CouleurFondCellule(TListVelmoDrawState etat) const;
  // The text colour of a draw state for a given colour (clNone: the default).
  TColor CouleurTexteCellule(TListVelmoDrawState etat, TColor couleur) const;
  // The searched words from the search text: upper-cased, without
  // diacritics, split at spaces, double-quoted phrases kept whole.
  void SetMotsRecherches(const QString& texte);
  const QStringList& MotsRecherches() const;
  // The shared text painter: margins, alignment, wrapping (a cell one line
  // high is single-line and centred), searched words highlighted; a text
  // that does not fit ends with an ellipsis (odtSansEllipse is not honoured).
  QRect DessinerTexteCellule(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, int32_t marge,
                             TAlignment alignement, TVerticalAlignment alignementV, TFontStyles style, uint8_t options);
  // marge -1: the cell padding; a text that does not fit ends with an ellipsis.
  QRect DrawStdCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                    TAlignment alignement = kAlignementGauche, TFontStyles style = 0, TColor couleurTexte = clNone,
                    TBrushStyle brosse = bsSolid, TVerticalAlignment alignementV = kAlignementHaut, int32_t marge = -1);
  QRect DrawFixedCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TFontStyles style, TColor couleurTexte, TBrushStyle brosse);
  QRect DessinerChampSaisie(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TColor couleurFond,
                            TAlignment alignement, TColor couleurTexte, TFontStyles style);
  void FillStdCell(const QRect& rectangle, TListVelmoDrawState etat);
  QRect DrawShadeCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TFontStyles style, int32_t marge = -1);
  QRect DrawDeactivatedCell(const QRect& rectangle);
  // The named check picture centred in the cell's first default row
  // height; csPasDeCoche paints none (the check-column gap still filled).
  QRect DrawStdCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit);
  QRect DrawStdCocheTitle(const QRect& rectangle, TypeCocheSelec coche);
  // The row height a text needs in a column of that width.
  int32_t HauteurTexteCellule(int32_t largeur, const QString& texte);
  // Group rows: the background and text colours of a level among
  // niveauMax (-1: NombreNiveaux); the deepest level as an ordinary row.
  TColor CouleurCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax);
  TColor CouleurTexteCumul(TListVelmoDrawState etat, int32_t niveau, int32_t niveauMax);
  // couleurTexte 0: the level's own.
  QRect DrawStdCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, int32_t niveau,
                     int32_t niveauMax, TAlignment alignement, TFontStyles style, TColor couleurTexte = 0);
  QRect DrawEditableCumul(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                          int32_t niveau, int32_t niveauMax, TFontStyles style);
  // Totals: background and text colour of a style and alternate state
  // (dark greys with white text, or light greys with black text).
  std::pair<TColor, TColor> CouleursTotal(TListVelmoDrawState etat, TypeTotalStyle style) const;
  // couleurTexte clNone: the style's.
  QRect DrawTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat, TAlignment alignement,
                      TypeTotalStyle styleTotal, TFontStyles style, TColor couleurTexte = clNone);
  QRect DrawEditableTotalCell(const QRect& rectangle, const QString& texte, TListVelmoDrawState etat,
                              TAlignment alignement, TypeTotalStyle styleTotal, TFontStyles style,
                              TColor couleurTexte = clNone);
  // --- Pictures, glyphs and titles. A picture cell answers the text's
  // and the picture's rectangles and whether the text did not fit beside
  // the picture (which then takes at most two thirds of the width).
  TRectsImageCellule DrawPicCell(const QRect& rectangle, const TGraphic* image, TListVelmoDrawState etat,
                                 TAlignment alignementImage, TVerticalAlignment alignementV, const QString& texte,
                                 TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                 TBrushStyle brosse);
  TRectsImageCellule DrawOrvaFontCell(const QRect& rectangle, const TypeInfoChar& glyphe, TListVelmoDrawState etat,
                                      TAlignment alignementImage, TVerticalAlignment alignementV, const QString& texte,
                                      TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                      TBrushStyle brosse);
  TRectsImageCellule DrawPicShadeCell(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                      TVerticalAlignment alignementV, TListVelmoDrawState etat, const QString& texte,
                                      TAlignment alignementTexte, TFontStyles style, int32_t marge = -1);
  // A glyph alone, its square from its ratio; its hint zone registered.
  QRect DrawOrvaFontType(const QRect& rectangle, const TypeInfoChar& glyphe, TListVelmoDrawState etat,
                         TAlignment alignementH, TVerticalAlignment alignementV, TColor couleurFond = clNone);
  TRectsImageCellule DrawPicCumul(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                  TVerticalAlignment alignementV, TListVelmoDrawState etat, const QString& texte,
                                  int32_t niveau, int32_t niveauMax, TAlignment alignementTexte);
  TRectsImageCellule DrawPicEditableCumul(const QRect& rectangle, const TGraphic* image, TAlignment alignementImage,
                                          TVerticalAlignment alignementV, TListVelmoDrawState etat,
                                          const QString& texte, int32_t niveau, int32_t niveauMax,
                                          TAlignment alignementTexte, TFontStyles style);
  // A title cell's text, bold; couleurCadre clNone: no frame.
  QRect DrawTitleExt(const QRect& rectangle, const QString& texte, TColor couleurCadre, TAlignment alignement,
                     TVerticalAlignment alignementV);
  // The short caption when the long one does not fit, and while measuring
  // widths with goColSizing (without it the long one is measured).
  QRect DrawTitle(const QRect& rectangle, const QString& titre, const QString& titreCourt);
  // A glyph, or a short text, in a shape one row high (less a scaled
  // pixel each side), moved in by the padding at its side.
  QRect DrawShapeOrvaFont(const QRect& rectangle, const TypeInfoChar& glyphe, TypeCharShape forme,
                          const TCtrlColors& couleurs, TypeSurface surface, TypePerimetre perimetre,
                          TAlignment alignementH, TVerticalAlignment alignementV);
  QRect DrawShapeText(const QRect& rectangle, const QString& texte, TypeCharShape forme, const TCtrlColors& couleurs,
                      TypeSurface surface, TypePerimetre perimetre, TAlignment alignementH,
                      TVerticalAlignment alignementV);
  // Title cells with a picture or a glyph: the short caption when the long
  // one does not fit beside it; too narrow for the picture, its gaps and
  // two text heights, the picture alone, centred.
  TRectsImageCellule DrawPicTitle(const QRect& rectangle, const TGraphic* image, TPicTextPosition position,
                                  const QString& titre, const QString& titreCourt);
  TRectsImageCellule DrawOrvaFontTitle(const QRect& rectangle, const TypeInfoChar& glyphe, TPicTextPosition position,
                                       const QString& titre, const QString& titreCourt);
  TColor CouleurFondTitre() const;
  TColor CouleurTexteTitre() const;
  // The zones painted glyphs and pictures registered for their hints.
  void AjouterHintDessin(const QRect& rectangle, const QString& texte, bool picto);
  const std::vector<TypeDrawHint>& DrawHints() const;
  void ViderDrawHints();
  // The side of a glyph's square in a rectangle by its ratio.
  int32_t CoteGlyphe(const QRect& rectangle, TypeOrvaFontRatio ratio) const;
  TColor CouleurFondOmbre() const;
  TColor CouleurTexteOmbre() const;
  TColor CouleurFondDesactive() const;

  // The title painters the columns draw with.
  void DessinerTitreTexte(const QRect& rectangle, const QString& titreLong, const QString& titreCourt);
  void DessinerTitreImage(const QRect& rectangle, const QImage& image, TPicTextPosition position,
                          const QString& titreLong, const QString& titreCourt);
  void DessinerTitreGlyphe(const QRect& rectangle, const TypeInfoChar& glyphe, TPicTextPosition position,
                           const QString& titreLong, const QString& titreCourt);
  // --- HTML cells. DrawStdHTML lays the text out in the grid's measuring
  // document; DrawStdHTMLCache paints a document the display table keeps
  // (those painted since the pass began are listed in HtmlDocs until they
  // are destroyed). An empty text fills the cell and answers its rectangle.
  QRect DrawStdHTML(const QRect& rectangle, const QString& html, TListVelmoDrawState etat, TBrushStyle brosse);
  // contenu: the node shown as the cell's selected part when the cell is
  // selected (null: the whole document). With searched words the cell is
  // painted as not selected, the words marked.
  QRect DrawStdHTMLCache(const QRect& rectangle, THtmlDocument* document, TListVelmoDrawState etat,
                         const THtmlContent* contenu, TBrushStyle brosse);
  const std::vector<THtmlDocument*>& HtmlDocs() const;
  // The row height an HTML text needs in a column of that width.
  bool HauteurHTMLCellule(int32_t largeur, const QString& html, int32_t& hauteur);

  // --- Grouped lines, title lines and sort arrows, cell descriptions, errors
  // Draws the button's icon-font glyph in the rectangle (a font as high as
  // the rectangle is wide), haloed when hovered or selected; nothing on a
  // canvas that only captures text. The canvas keeps its font's size,
  // style and colour; its face becomes "Arial".
  void DessinerBoutonCumul(TCanvas canvas, const QRect& rectangle, const TypeInfoCumul& cumul, TListVelmoDrawState etat,
                           TypeBoutonCumul bouton, bool survol);
  // Draws the line's buttons in the cell on the drawing canvas; answers the
  // cell from its left up to the end of the last button's gap (empty
  // without buttons).
  QRect DessinerBoutonsCumul(const QRect& rectangleCellule, const TypeInfoCumul& cumul, TListVelmoDrawState etat);
  // Draws the fold box of a line that has children (an arrow: the corner
  // when unfolded, rightwards when folded) in the colours of its state;
  // answers the cell up to where the line's content starts (a title: an
  // empty rectangle at its indentation).
  QRect DessinerBoiteDeploiement(TCanvas canvas, Cardinal numero, const QRect& rectangleCellule,
                                 const TypeInfoCumul& cumul, TListVelmoDrawState etat, bool survol);
  // The room a cell description's pictures take (0 without pictures).
  int32_t LargeurImagesCellule(const TypeInfosCell& infos);
  // A title line two scaled pixels high from x1 to x2 (excluded).
  void DessinerTraitTitre(int32_t x1, int32_t y, int32_t x2);
  // The sort arrow's size in a title cell, y its centre line.
  int32_t TailleFlecheTri(const QRect& rectangle, int32_t& y) const;
  // The arrow of sort criterion 1 or 2 in the title cell.
  void DessinerFlecheTri(const QRect& rectangle, int32_t critere);
  // A cell description by kind (surLigne: on a grouped line, bold, no background of its own).
  void DessinerContenuCellule(const QRect& rectangle, TypeInfosCell& infos, TListVelmoDrawState etat, bool surLigne);
  // "Erreur" (or "X" when the word does not fit) in red over a hatched frame.
  void DessinerErreurCellule(const QRect& rectangle);

  // The zone a painter registered for a hint under the point, nil when none (the last registered first).
  const TypeDrawHint* DrawHintSousPoint(const QPoint& point) const;

  // Forgets the documents painted since the pass began (their destruction no longer reported).
  void OublierDocumentsHtml();

 protected:
  // Searched words, hint zones, selection colour and documents, which the grid's pass resets.
  QStringList FMotsRecherches;
  std::vector<TypeDrawHint> FDrawHints;
  TColor FCouleurSelection = clHighlight;
  std::vector<THtmlDocument*> FHtmlDocs;

 private:
  // One picture of a description by kind, aligned in the zone; its hint registered.
  QRect DessinerImageInfo(const QRect& zone, const TPictureInfo& image, TListVelmoDrawState etat, TAlignment alignement,
                          int32_t cote);
  // The picture centred in the zone (scaled down with its ratio when larger), or recorded while capturing.
  QRect DessinerImageCellule(const QRect& zone, const QImage& image);
  QRect DessinerCoche(const QRect& rectangle, TypeCocheSelec coche, bool petit);
  TRectsImageCellule PeindreImageCellule(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                         TListVelmoDrawState etat, TAlignment alignementImage,
                                         TVerticalAlignment alignementV, const QString& texte,
                                         TAlignment alignementTexte, TFontStyles style, TColor couleurTexte,
                                         TBrushStyle brosse);
  TRectsImageCellule PeindreTitreImage(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                       TPicTextPosition position, const QString& titre, const QString& titreCourt);
  QRect PlacerForme(const QRect& rectangle, int32_t largeur, int32_t hauteur, TAlignment alignementH,
                    TVerticalAlignment alignementV) const;
  int32_t HauteurForme() const;
  // The content handed over in reading order.
  TRectsImageCellule CapturerImageCellule(const QRect& rectangle, const TGraphic* image, const TypeInfoChar* glyphe,
                                          TAlignment alignementImage, const QString& texte, TAlignment alignementTexte,
                                          TFontStyles style, TColor couleurTexte);
  void PreparerDocumentCellule(THtmlDocument& document);
  // Embarque: a text of the text painter, in its own rectangle, in the canvas's font and colours.
  enum class TModeCelluleHtml : uint8_t { Normal, Cache, Embarque };
  QRect PeindreCelluleHTML(const QRect& rectangle, THtmlDocument& document, TListVelmoDrawState etat,
                           const THtmlContent* contenu, TModeCelluleHtml mode, TBrushStyle brosse);

  TOrvaneListe& FGrille;
  IAccesGrille& FAcces;
  // The grid's measuring document of DrawStdHTML, made on first use.
  std::unique_ptr<THtmlDocument> FHtmlDocMesure;
};

// The font takes exactly those styles.
void AppliquerStylesPolice(QFont& police, TFontStyles styles);

// The cache name of a check picture, empty for csPasDeCoche.
QString NomImageCoche(TypeCocheSelec coche, bool petit);

}  // namespace orvane
