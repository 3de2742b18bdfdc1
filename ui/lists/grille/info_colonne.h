// The description of one column of a list: its name (its key everywhere:
// stored settings, column choice, lookups), its short and long titles, its
// widths, whether it can be edited, hidden or moved, and the virtual
// operations through which the grid asks it everything column-specific:
// cell descriptions, title drawing, group-row layout, the edit procedure,
// the panel's fixed bottom row and right column. Screens derive their
// columns from TAbstractInfoColonne and override what they need; the bases
// give the defaults. The grid keeps columns in three tables: creation order
// (owning), the user's order, and display order (shown column i is grid
// column i).
//
//   auto* c = TInfoColonne::CreateNom(u"Nom"_qs, 120, u"Le nom du serveur"_qs);
//   c->SetTitres(u"Nom"_qs, {});       // both titles "Nom"
//   liste.AjouterColonne(c);            // the grid numbers it and owns it
//
// A column is built in two steps: the C++ constructor gives the plain
// defaults, then one of the Create* initialisers (which call the virtual
// InitialiserDefauts first, so a subclass's defaults apply). Main thread only.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/drawing/info_char.h"
#include "ui/lists/elements/types_liste.h"
#include "ui/lists/grille/vue_grille.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class TCaptureGrille;
class TColonnesGrille;
class TControlesDessinesGrille;
class TOrvaneListe;
class TPeintresCellules;
class TDictionnaireObjetParClasse;
class IUtilitaireAffichageColonneStr;
enum TypeToucheDeValidation : uint8_t;

// Which vertical borders of a column are drawn.
enum TColonneBorder : uint8_t { cbLeft = 1u << 0, cbRight = 1u << 1 };
using TColonneBorders = uint8_t;

class TAbstractInfoColonneBase {
 public:
  TAbstractInfoColonneBase() = default;
  virtual ~TAbstractInfoColonneBase() = default;
  TAbstractInfoColonneBase(const TAbstractInfoColonneBase&) = delete;
  TAbstractInfoColonneBase& operator=(const TAbstractInfoColonneBase&) = delete;

  // --- Virtual operations, with the defaults of the base.
  // Minimum 3 and maximum 100 characters, both borders and lines, picture
  // right of a centred title, no glyph.
  virtual void InitialiserDefauts();
  // The canvas the column measures on; none in the base.
  virtual std::optional<TCanvas> GetCanvas();
  virtual bool GetEditable();
  // A fixed column is no longer ToujoursVisible.
  virtual void SetFixed(bool valeur);
  // The default width in pixels at the grid's resolution; 0 in the base.
  virtual int32_t GetLargeurDefaultAuDPI();
  virtual bool EstRepetitionCumul(Cardinal numero, int32_t col, const TypeInfoCumul& infoCumul);
  virtual bool EstPremiereCelluleDeNiveau(Cardinal numero, int32_t col, const TypeInfoCumul& infoCumul);
  // Descendants pick the objects they need (their list panel...).
  virtual void RecupererObjets(TDictionnaireObjetParClasse* objets);
  virtual QString HintCelluleTitre();
  // The title cell's default hint (given at creation).
  const QString& DefaultHintCelluleTitre() const { return FDefaultHintCelluleTitre; }
  // What the column says of the cell of article numero; false: nothing, the
  // grid paints the cell its own way.
  virtual bool GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell);
  // The kind GetInfosCell gives the cell of article numero (asked as the
  // grid asks it), told without building the description: the grid counts
  // the kinds of every row of a column but compares few descriptions. True
  // only when GetInfosCell answers true with that kind (not dwDefault),
  // vide then telling whether a dwTexte cell's text is empty. False in the
  // base: the grid reads the description.
  virtual bool GetGenreCell(Cardinal numero, TypeInfosCell::TypeDrawCell& genre, bool& vide);
  virtual void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat);
  virtual void DessinerCumulPersonnalise(Cardinal numero, const QRect& rectCellule, const QRect& rectLigne,
                                         TListVelmoDrawState etat, const TypeInfoCumul& infosCumul);
  virtual bool CompleterInfosCumul(Cardinal numero, TypeInfoCumul& infosCumul, TypeInfosCell& specialiserCell);
  virtual void DessinerCelluleOverlay(int32_t col, int32_t row, const QRect& rectangle, TCanvas canvasOverlay,
                                      bool surLigneCreation, bool& rafraichir);
  virtual void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat);
  virtual void DessinerCelluleCreation(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat);
  virtual void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                         bool& continuerEdition);
  virtual bool EditableAvecProcedureEdition();
  virtual TypeActionEdition GetActionEdition(Cardinal numero, int32_t rang);
  virtual void DessinerFixedBottomRowTitre(int32_t col, int32_t row, const QRect& rectTitre, TListVelmoDrawState etat);
  virtual void DessinerFixedBottomRow(int32_t col, int32_t row, const QRect& rectCellule, TListVelmoDrawState etat);
  virtual void DoubleClickFixedBottomRow(int32_t col, int32_t row);
  virtual QString HintFixedBottomRow(int32_t row);
  virtual TCursor GetFixedBottomCursor(int32_t x, int32_t y, int32_t col, int32_t row);
  virtual void DessinerFixedRightColTitre(int32_t col, int32_t row, const QRect& rectTitre, TListVelmoDrawState etat);
  virtual void DessinerFixedRightCol(int32_t col, int32_t row, const QRect& rectCellule, TListVelmoDrawState etat);
  virtual void DoubleClickFixedRightCol(int32_t col, int32_t row);
  virtual QString HintFixedRightCol(int32_t row);
  virtual TCursor GetFixedRightCursor(int32_t x, int32_t y, int32_t col, int32_t row);

  // --- Initialisers (each calls InitialiserDefauts, then sets Nom, the
  // title hint, Autorisee and Editable).
  // Titles empty; Largeur and the 96-DPI default width are largeur.
  void CreateLargeur(const QString& nom, int32_t largeur, const QString& hintTitre);
  void CreateTitre(const QString& nom, const QString& titreCourt, const QString& titreLong, int32_t largeur,
                   const QString& hintTitre, bool toujoursVisible, const QImage* image);
  // Largeur stays 0 until the grid asks for the default width.
  void CreateNbChr(const QString& nom, const QString& titreCourt, const QString& titreLong, const QString& hintTitre,
                   int32_t nombreDefaultChar, bool toujoursVisible, const QImage* image);
  void CreateChaineLargeur(const QString& nom, const QString& titreCourt, const QString& titreLong,
                           const QString& chaineLargeurInitiale, const QString& hintTitre, bool toujoursVisible,
                           const QImage* image);

  // Both titles; when one is empty and the other is not, the empty one takes the other's.
  void SetTitres(const QString& court, const QString& titreLong);
  // With a count above 0 the width follows it (no fixed 96-DPI width, no
  // sample text), unless the width was read from stored settings.
  void SetNombreDefaultChar(int32_t valeur);
  int32_t NombreDefaultChar() const { return FNombreDefaultChar; }
  // Set by the loader of stored column settings: the width stays as read.
  void SetLargeurLuePersistance(bool valeur = true) { FLargeurLuePersistance = valeur; }
  bool LargeurLuePersistance() const { return FLargeurLuePersistance; }
  void SetDisplayRect(const QRect& rectangle) { FRect = rectangle; }
  const QRect& DisplayRect() const { return FRect; }
  bool Editable() { return GetEditable(); }
  void SetEditable(bool valeur) { FEditable = valeur; }
  bool Fixed() const { return FFixed; }
  int32_t LargeurDefaultAuDPI() { return GetLargeurDefaultAuDPI(); }
  int32_t LargeurDefautDPI96() const { return FLargeurDefautDPI96; }
  // Not owned.
  const QImage* Image() const { return FImage; }
  void SetImage(const QImage* image) { FImage = image; }
  const TypeInfoChar& OrvaFont() const { return FOrvaFont; }
  void SetOrvaFont(const TypeInfoChar& glyphe) { FOrvaFont = glyphe; }
  TPicTextPosition TitrePicTxtPosition() const { return FTitrePicTxtPosition; }
  void SetTitrePicTxtPosition(TPicTextPosition position) { FTitrePicTxtPosition = position; }

  int32_t NombreMinChar = 3;
  int32_t NombreMaxChar = 100;
  // A sample cell whose text sets the default width when its kind is not dwDefault.
  TypeInfosCell ChaineTypeCol;
  QString Nom;
  int32_t Largeur = 0;
  int32_t LargeurMM = 0;
  // A sample text whose width sets the default width.
  QString ChaineLargeurInitialeUC;
  // The creation number: 1-based position in the creation-order table.
  int32_t Numero = 0;
  bool Autorisee = true;
  QString TitreCourt;
  QString TitreLong;
  bool ToujoursVisible = false;
  TColonneBorders Borders = cbLeft | cbRight;
  bool DrawLines = true;
  bool DrawTitleLine = true;

 protected:
  bool FLargeurLuePersistance = false;
  int32_t FLargeurDefautDPI96 = 0;
  QString FDefaultHintCelluleTitre;
  int32_t FNombreDefaultChar = 0;

 private:
  void Initialiser(const QString& nom, const QString& hintTitre);

  bool FEditable = true;
  bool FFixed = false;
  QRect FRect;
  const QImage* FImage = nullptr;
  TypeInfoChar FOrvaFont;
  TPicTextPosition FTitrePicTxtPosition = ptpRightPicCenterTxt;
};

// A column of a grid: it measures on the grid's canvas, lays out group rows
// and draws its title through the grid.
class TAbstractInfoColonne : public TAbstractInfoColonneBase {
 public:
  std::optional<TCanvas> GetCanvas() override;
  // Fixed: the grid hides the column and it is no longer Autorisee.
  void SetFixed(bool valeur) override;
  int32_t GetLargeurDefaultAuDPI() override;
  bool EstRepetitionCumul(Cardinal numero, int32_t col, const TypeInfoCumul& infoCumul) override;
  bool EstPremiereCelluleDeNiveau(Cardinal numero, int32_t col, const TypeInfoCumul& infoCumul) override;
  void DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;
  void DessinerFixedRightColTitre(int32_t col, int32_t row, const QRect& rectTitre, TListVelmoDrawState etat) override;

  // The picture title, else the glyph title, else the text title.
  void DessinerTitre(int32_t col, int32_t row, const QRect& rectangle);
  // The width of the sample cell's text in its style; false (0) without a sample.
  bool GetLargeurTypeCol(int32_t& largeur);

  TOrvaneListe* Liste() const { return VelmoStringList; }
  // The parts of its grid and a view of it, for painters that do not
  // include the grid's header (the column must have its grid).
  TPeintresCellules& Peintres() const;
  TCaptureGrille& Capture() const;
  TColonnesGrille& Colonnes() const;
  TControlesDessinesGrille& ControlesDessines() const;
  TVueGrille Vue() const;
  // Set by whoever creates the column, before it is used.
  void SetListe(TOrvaneListe* liste) { VelmoStringList = liste; }

 protected:
  TOrvaneListe* VelmoStringList = nullptr;
};

// The ready-made column.
class TInfoColonne : public TAbstractInfoColonne {
 public:
  // A new column by CreateLargeur; the caller owns it until the grid takes it.
  static std::unique_ptr<TInfoColonne> CreateNom(const QString& nom, int32_t largeur, const QString& hintTitre);
};

// A list of columns: the grid's three tables.
class TTableInfoColonne {
 public:
  explicit TTableInfoColonne(bool proprietaire) : FProprietaire(proprietaire) {}
  virtual ~TTableInfoColonne();
  TTableInfoColonne(const TTableInfoColonne&) = delete;
  TTableInfoColonne& operator=(const TTableInfoColonne&) = delete;

  // The first column of that exact name (case counts), nil when none.
  TAbstractInfoColonne* GetByNom(const QString& nom) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TAbstractInfoColonne* operator[](int32_t i) const { return FItems[static_cast<size_t>(i)]; }
  int32_t IndexOf(const TAbstractInfoColonne* colonne) const;
  // An owning table takes the column.
  void Add(TAbstractInfoColonne* colonne) { FItems.push_back(colonne); }
  void Insert(int32_t position, TAbstractInfoColonne* colonne);
  // Takes the column out (an owning table frees it).
  void Delete(int32_t position);
  void Move(int32_t de, int32_t vers);
  // Empties the table (an owning table frees its columns, last first).
  void Clear();
  const std::vector<TAbstractInfoColonne*>& Items() const { return FItems; }

 private:
  std::vector<TAbstractInfoColonne*> FItems;
  bool FProprietaire;
};

// Every column in creation order; the grid's instance owns them.
class TTableInfoColonneOrdreCreation : public TTableInfoColonne {
 public:
  TTableInfoColonneOrdreCreation() : TTableInfoColonne(true) {}
  // The column at position numero - 1; nil outside 1 .. Count.
  TAbstractInfoColonne* GetByNumero(int32_t numero) const;
};

// Columns in an order of their own (the user's, the display's); refers to
// them without owning them.
class TTableInfoColonneOrdonnee : public TTableInfoColonne {
 public:
  TTableInfoColonneOrdonnee() : TTableInfoColonne(false) {}
  // The first column of that creation number; nil when none.
  TAbstractInfoColonne* GetByNumero(int32_t numero) const;
};

// Makes the column of a name that the grid does not have yet, when a column
// choice names it.
class IInstanciateurInfoColonne : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurInfoColonne, IInterface, "{5E2B7C90-3D1F-4A86-B0E4-9C7A1D2F6E43}")
  // A new column (the caller gives it to the grid), nil when the name is unknown.
  virtual TAbstractInfoColonne* CreerInfoColonne(const QString& nom, IUtilitaireAffichageColonneStr* utilitaire,
                                                 TOrvaneListe* liste) = 0;
};

}  // namespace orvane
