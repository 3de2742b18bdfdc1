// The column of a selection list's grid: one per shown content column, plus
// the "Check" column of the line boxes (content column -1). It knows nothing
// of the data: every cell, title, creation cell, bottom row and group row is
// asked of the list's content (texts, pictures, glyphs, HTML documents and
// display options) and painted with the grid's primitives; its edit
// procedure edits or creates through the list.
//
//   TInfoColonneListeSelec::Create(liste, liste->NomColonne(0), 0, 120, QString(), true);
//   // the grid then asks it for every shown cell of content column 0:
//   // DessinerCellule, DessinerCelluleTitre, DessinerFixedBottomRow...
//
// The grid owns the column once created. Main thread only.
#pragma once

#include "ui/lists/elements/gestion_controles_dessines.h"
#include "ui/lists/grille/info_colonne.h"
#include "ui/selection/contenu_selec.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

class TListeSelec;
class TGraphic;
class THtmlDocument;

class TInfoColonneListeSelec : public TAbstractInfoColonne {
 public:
  // A column of that name, content column, width and default title hint,
  // editable or not, added to the list's grid (which owns it).
  static TInfoColonneListeSelec* Create(TListeSelec* listeSelec, const QString& nom, int32_t colContenu,
                                        int32_t largeur, const QString& defaultHintCelluleTitre, bool editable);

  // The list that owns the column (not owned).
  TListeSelec* FListeSelec = nullptr;
  // The content column shown; -1 for the check column.
  int32_t FColContenu = -1;
  // What the grid adds to the column's largest width: the last cell
  // picture's width plus 8 scaled pixels.
  int32_t FMargeLargeurMaxCol = 0;

  // The content's text of a line, without drawing (the CSV copy).
  QString Texte(int32_t ligne) const;
  // The content's hint of a line; forcer: shown even when the text fits.
  QString Hint(int32_t ligne, bool& forcer) const;

  // --- Column-information operations, in the grid's slot order.
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  void DessinerCumulPersonnalise(Cardinal numero, const QRect& rectCellule, const QRect& rectLigne,
                                 TListVelmoDrawState etat, const TypeInfoCumul& infosCumul) override;
  bool CompleterInfosCumul(Cardinal numero, TypeInfoCumul& infosCumul, TypeInfosCell& specialiserCell) override;
  void DessinerCelluleOverlay(int32_t col, int32_t row, const QRect& rectangle, TCanvas canvasOverlay,
                              bool surLigneCreation, bool& rafraichir) override;
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  void DessinerCelluleCreation(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;
  void DessinerFixedBottomRowTitre(int32_t col, int32_t row, const QRect& rectTitre, TListVelmoDrawState etat) override;
  void DessinerFixedBottomRow(int32_t col, int32_t row, const QRect& rectCellule, TListVelmoDrawState etat) override;
  void DoubleClickFixedBottomRow(int32_t col, int32_t row) override;
  QString HintFixedBottomRow(int32_t row) override;

 private:
  // What the cell drawer paints.
  struct TCelluleADessiner {
    int32_t Col = 0;
    int32_t Row = 0;
    QRect Rectangle;
    QString Texte;
    TGraphic* Image = nullptr;
    TypeInfoChar Glyphe;
    THtmlDocument* Document = nullptr;
    TypeOptionsAffichageImageCellule OptionsImage;
    TypeOptionsAffichageImageCellule OptionsGlyphe;
  };

  TContenuSelec* Contenu() const;
  bool EstColonneCoche() const;
  // The check column of a grid column: grid column 0 with check boxes.
  bool EstColonneCocheGrille(int32_t col) const;
  // The box of a line or title row (negative) in that rectangle.
  void DessinerCocheLigne(int32_t ligne, QRect rectangle);
  // Picture, text, document, glyph, buttons, the cell drawer and the
  // content's own drawing of a content cell or a group-row cell.
  void DessinerCorpsCellule(TCelluleADessiner& cellule, int32_t ligne, TypeOptionsAffichageCellule& options,
                            bool avecTexte);
  // A bottom row's cell of that content column: text and picture from the
  // content, the cell drawer, then the content's own drawing.
  void DessinerCelluleLigneBas(int32_t col, int32_t row, int32_t colonne, const QRect& rectangle,
                               TypeOptionsAffichageCellule& options);
  // The text, picture, glyph or document of a cell by its kind.
  void DessinerContenuCellule(TCelluleADessiner cellule, const TypeOptionsAffichageCellule& options);
  // The background and text by the cell's kind (FFixedCell first, then FTypeCellule).
  void DessinerSelonGenre(const TCelluleADessiner& cellule, const QRect& rectangle, const QString& texte,
                          TListVelmoDrawState etat, TBrushStyle brosse, const TypeOptionsAffichageCellule& options);
  // The hint's click zone over a picture or glyph at (col, row).
  void PlacerZoneClic(int32_t col, int32_t row, const QRect& rectangle, const QString& hint);
  // The cell buttons laid out in the rectangle, which they narrow.
  void PlacerBoutons(const TypeListe<TypeBoutonCellule>& boutons, int32_t col, int32_t row, TypeZoneControle zone,
                     QRect& rectangle);
};

}  // namespace orvane
