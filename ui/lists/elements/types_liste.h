// The plain types shared by every piece of the list control and by the
// columns that describe its cells: grid coordinates, the grid's two option
// sets, draw states, the description of one cell (TypeInfosCell, with its
// pictures), the list exception, the grid's event types, and the reading of
// a typed text as a cell description (InfosCellDepuisTexte). The
// description of a group row, TypeInfoCumul, lives with the display tables
// (tables/interfaceur_liste.h), which hand it to the grid.
//
//   TypeInfosCell c = InfosCellDepuisTexte(u"12,5"_qs, reglages);   // dwNombre, 12.5, precision 1
//   c.ToString();                                                    // "12,5" (then cached)
//
// Values only: nothing here holds state or touches process-wide settings.
// Main thread only, as the grid.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/values/dates.h"
#include "foundation/values/reglages_regionaux.h"
#include "tables/interfaceur_liste.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/objet_glisser.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/lists/elements/outil_duree_cp.h"

#include <QRect>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>
#include <vector>

class QObject;

namespace orvane {

class THtmlDocument;
class TDragControlOrvane;

// A cell of the grid: column X and row Y, both from 0 over all columns and
// rows, fixed ones included.
struct TListCoord {
  int32_t X = 0;
  int32_t Y = 0;
  static constexpr TListCoord Create(int32_t x, int32_t y) { return {x, y}; }
  friend constexpr bool operator==(const TListCoord&, const TListCoord&) = default;
};

// The list's own error (the grid raises it with a message text only).
OV_DECLARER_EXCEPTION(EInvalidListOperation, Exception);

// The grid's options: one bit per option, bit = ordinal.
enum TListOption : uint16_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goRowSizing = 1u << 5,
  goColSizing = 1u << 6,
  goRowMoving = 1u << 7,
  goColMoving = 1u << 8,
  goEditing = 1u << 9,
  goTabs = 1u << 10,
  goCellSelect = 1u << 11,
  goThumbTracking = 1u << 12,
};
using TListOptions = uint16_t;
// The four line options and goThumbTracking.
inline constexpr TListOptions kOptionsListeParDefaut = 4111;

// The list's own options.
enum TVelmoOption : uint8_t {
  AvecMultiSelec = 1u << 0,
  AvecDragMulti = 1u << 1,
  AvecCreation = 1u << 2,
  AvecSuppression = 1u << 3,
  AvecModification = 1u << 4,
  SansSelection = 1u << 5,
  AvecDragDrop = 1u << 6,
  AvecSelectionFixedCol = 1u << 7,
};
using TVelmoOptions = uint8_t;

// The draw state of a cell handed to its painters.
enum TVelmoDrawState : uint8_t {
  gdSelected = 1u << 0,
  gdFixed = 1u << 1,
  gdAlternate1 = 1u << 2,
  gdAlternate2 = 1u << 3,
  gdNotEditable = 1u << 4,
};
using TListVelmoDrawState = uint8_t;

enum TypeTotalStyle : uint8_t { tsDarkTotal, tsLightTotal, tsAverage };
// What starts the editing of a cell.
enum TypeActionEdition : uint8_t { aeDblClick, aeClick, aeAucune };
enum TypeCellSelectKind : uint8_t { ctkRow, ctkCol, ctkCell, ctkNoSelection };
// How a selected row is marked.
enum TypeSelectRectDrawing : uint8_t { srdCellOverlay, srdLeftColOverlay, srdLeftColFixedDraw };
// What a drop on the list means.
enum TDropTargetInfo : uint8_t { dtiExchangePos, dtiReceiveDrop, dtiOuterDrop };
// What the panel's indexing of a line does with a cell of the export: the
// cell added, its text in place of the cell, or in place of the rest of the line.
enum TypeIndexation : uint8_t { idxAjouter, idxRemplacerCellule, idxRemplacerLigne };
// Picture and text placement in a title cell.
enum TPicTextPosition : uint8_t {
  ptpLeftPicCenterTxt,
  ptpRightPicCenterTxt,
  ptpCenterPicLeftTxt,
  ptpCenterPicRightTxt
};
// The check mark of a check cell: none, green, grey or empty, active or not, always framed.
enum TypeCocheSelec : uint8_t {
  csPasDeCoche,
  csCocheVerteAvecCadre,
  csCocheGriseAvecCadre,
  csCocheVideAvecCadre,
  csCocheVerteInactiveAvecCadre,
  csCocheGriseInactiveAvecCadre,
  csCocheVideInactiveAvecCadre,
};
enum TPictureKind : uint8_t { pkEmpty, pkOrva, pkShapeEF, pkShapeTxt, pkPng };
// The stage of a drag reported to the list: TDragState of objet_glisser.h.

// Horizontal alignments (kAlignementGauche, kAlignementDroite,
// kAlignementCentre) and vertical ones (kAlignementHaut, kAlignementBas,
// kAlignementCentre) of dessin.h.
using TAlignment = int32_t;
using TVerticalAlignment = int32_t;
// A cursor of the program (curseurs.h numbers); 0 the default one.
using TCursor = int32_t;

// One picture of a cell.
struct TPictureInfo {
  TypeInfoChar FInfoChar;  // the glyph (pkOrva, pkShapeEF)
  TypeCharShape FShape = csRect;
  QString FText;  // the PNG resource name (pkPng) or the text (pkShapeTxt)
  QString FHint;
  TypeSurface FSurface = sEncadree;
  TypePerimetre FPerimetre = pLisere;
  TPictureKind FKind = pkEmpty;
  TCtrlColors FColors;
  TVerticalAlignment FVAlign = kAlignementHaut;

  static TPictureInfo CreatePng(const QString& nomRessource, const QString& hint, TVerticalAlignment vAlign);
  static TPictureInfo CreateOrvaFont(const TypeInfoChar& infoChar, TVerticalAlignment vAlign);
  static TPictureInfo CreateShapeText(const QString& texte, TypeCharShape forme, const TCtrlColors& couleurs,
                                      TVerticalAlignment vAlign);
  static TPictureInfo CreateShapeOrvaFont(const TypeInfoChar& infoChar, TypeCharShape forme,
                                          const TCtrlColors& couleurs, TVerticalAlignment vAlign);
};

// What a column says about one cell: its kind, its value or text, its
// pictures and look. A value copied freely; every constructor starts from
// the cleared record.
//
// ToString caches its text in FToString and returns the cache from then on:
// changing a field afterwards does not change the text until FToString is
// emptied. The list relies on that cache while it measures and searches.
struct TypeInfosCell {
  enum TypeDrawCell : uint8_t {
    dwDefault,
    dwTexte,
    dwNombre,
    dwDate,
    dwTime,
    dwTotal,
    dwImage,
    dwOrvaFont,
    dwHtml,
    dwDuree,
    dwCoche,
    dwValTexte,
    dwPicsCombi,
    dwTel,
    dwMail,
    dwLink
  };
  enum TypeFormatTel : uint8_t { ftNone, ft2par2 };

  TypeDrawCell FDrawCell = dwDefault;
  // An already parsed document to paint, kept by whoever made it.
  THtmlDocument* FHtmlDoc = nullptr;
  TypeTotalStyle FTotalStyle = tsDarkTotal;
  QString FToString;
  // The text; the HTML source for dwHtml; the text as typed for dwValTexte.
  QString FTexte;
  QString FSuffix;
  QString FPrefix;
  QString FHint;
  QString FHintPng;
  QString FNomRes;
  double FValue = 0;
  TypeDateTimeFormat FDateFormat;
  int32_t FPrecision = 0;
  TAlignment FTxtHAlign = kAlignementGauche;
  IPtr<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  TypeFormatDureeEnChaine FFormatDuree = fdcHeuresMinutes;
  std::vector<TPictureInfo> FLeftPictures;
  std::vector<TPictureInfo> FRightPictures;
  std::vector<TPictureInfo> FCenterPictures;
  bool FCocheFille = false;
  TypeCocheSelec FTypeCoche = csPasDeCoche;
  QRect FCellRect;
  TFontStyles FFontStyle = 0;
  TColor FFontColor = 0;
  TAlignment FSinglePicHAlign = kAlignementGauche;
  TPictureInfo FSinglePictureInfo;
  bool Alterne = false;

  static TypeInfosCell DefaultInfoCell(const QRect& rectangle);
  static TypeInfosCell CreateStd(const QString& texte, TAlignment alignement, const QString& hint);
  static TypeInfosCell CreateNombre(double valeur, int32_t precision);
  static TypeInfosCell CreateDate(TDateTime date, TypeDateTimeFormat format);
  static TypeInfosCell CreateTime(TDateTime heure);
  static TypeInfosCell CreateImage(const QString& nomRessource, TAlignment picHAlign, const QString& hint,
                                   TVerticalAlignment picVAlign, const QString& texte, TAlignment txtHAlign);
  static TypeInfosCell CreateOrvaFontInfos(const TypeInfoChar& infoChar, TAlignment picHAlign,
                                           TVerticalAlignment picVAlign, const QString& texte, TAlignment txtHAlign);
  static TypeInfosCell CreateHtmlStd(const QString& html);
  static TypeInfosCell CreateHtmlCache(THtmlDocument* document);
  static TypeInfosCell CreateValTexte(double valeur, const QString& suffixe, const QString& origine, int32_t precision);
  static TypeInfosCell CreateDuree(TypeDuree duree, IOutilDureeCP* outil);
  static TypeInfosCell CreateDureeAvecFormat(TypeDuree duree, IOutilDureeCP* outil, TypeFormatDureeEnChaine format);
  static TypeInfosCell CreateTel(const QString& prefixe, const QString& numero);
  static TypeInfosCell CreateMail(const QString& adresse);
  static TypeInfosCell CreateLink(const QString& lien);
  static TypeInfosCell CreateCoche(TypeCocheSelec coche, bool cocheFille);
  static TypeInfosCell CreateTotal(double valeur, int32_t precision, TypeTotalStyle style);

  // Sets the style, except for dwTel, dwMail and dwLink cells, whose style stays.
  void SetFontStyle(TFontStyles style);
  void SetTxtHAlign(TAlignment alignement) { FTxtHAlign = alignement; }
  // The cell's text by kind (FToString when it is not empty), stored in
  // FToString before it is returned. Numbers take the decimal separator of
  // the current regional settings.
  QString ToString();
  QString ToString(const TFormatSettings& reglages);
  // For dwHtml the HTML source marked as HTML for the hint window, else ToString.
  QString ToHint();
};

// A row's cell in a list without display table: its description, and
// whether it also covers the next shown column.
struct TypeCelluleLigne {
  TypeInfosCell Infos;
  bool Etendue = false;
};

// True for ",", "." and ";", and for a character whose low byte is that of
// the decimal or the date separator of the settings.
bool EstSeparateurNombre(QChar c, const TFormatSettings& reglages);

// The cell description a typed text stands for: a number with its
// precision, a date, a time, a number with a unit text after it ("3%",
// "1,5 h"), a number given with another decimal separator ("12.50" where
// the comma is the decimal separator), else a text; dwDefault for an empty
// text. The settings are a copy taken by the caller; nothing process-wide
// is read or changed.
TypeInfosCell InfosCellDepuisTexte(const QString& texte, const TFormatSettings& reglages);
// The same with the current regional settings.
TypeInfosCell InfosCellDepuisTexte(const QString& texte);

// A number as a whole text reads it, with that decimal separator: blanks
// around it, a sign, digits, at most one separator, an exponent. False for
// anything else (thousands separators included).
bool TexteEnNombre(QStringView texte, QChar separateurDecimal, double& valeur);

// --- The grid's event types. Sender is the grid or its panel.

using TMovedEvent = std::function<void(QObject* sender, int32_t ancienne, int32_t nouvelle)>;
using TCountEvent = std::function<void(QObject* sender)>;
using TTopLeftEvent = std::function<void(QObject* sender, const TListCoord& ancien, const TListCoord& nouveau)>;
using TSelectCellEvent = std::function<void(QObject* sender, int32_t col, int32_t row, bool& peutSelectionner)>;
using TVelmoDrawCellEvent =
    std::function<void(QObject* sender, int32_t col, int32_t row, QRect& rectangle, TListVelmoDrawState etat)>;
using TSizeEvent = std::function<void(QObject* sender, int32_t numero)>;
using TKeyDownEvent = std::function<void(QObject* sender, uint16_t& touche, Qt::KeyboardModifiers shift)>;
using TDragInfosEvent = std::function<void(QObject* sender, TDragControlOrvane* dragInfos, TDragState etat,
                                           const TListCoord& origine, const TListCoord& destination)>;
using TDropInfosEvent = std::function<void(QObject* sender, TDragControlOrvane* dragInfos, TDropTargetInfo cible,
                                           const TListCoord& origine, const TListCoord& destination)>;
using TDragCreateEvent =
    std::function<bool(QObject* sender, const TListCoord& origine, TDragControlOrvane* dragPersonnalise)>;
using TOnCalcColWidth = std::function<void(QObject* sender, int32_t col, int32_t& largeur, bool& accepter)>;
// True: the request is granted.
using TRequeteEvent = std::function<bool(QObject* sender, const TListCoord& cellule)>;
using TCreationEvent = std::function<bool(QObject* sender)>;
using TParseurEvent = std::function<int32_t(QObject* sender, const QString& chaine)>;
using TChaineEvent = std::function<QString(QObject* sender, int32_t col, int32_t row)>;
using TDeploiementEvent = std::function<void(QObject* sender, bool deployer)>;
using TProcBoutonClick =
    std::function<void(QObject* sender, Cardinal numero, TypeBoutonCumul bouton, const QRect& rectangle)>;
using TFuncBoutonHint = std::function<QString(Cardinal numero, TypeBoutonCumul bouton)>;
using TAutoriserSizeEvent = std::function<void(QObject* sender, int32_t col, bool& accepter)>;
using TAutoriserMoveEvent = std::function<bool(QObject* sender, int32_t col, int32_t posColDest)>;
using TSurAccederHintEvent =
    std::function<QString(QObject* sender, int32_t colonne, int32_t ligne, const QString& nomCol, int32_t& largeurSup)>;
using TSurForcerHintEvent = std::function<bool(QObject* sender, int32_t numLigne, const QString& nomCol)>;

}  // namespace orvane
