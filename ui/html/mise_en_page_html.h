// The layout walk of the HTML engine: one walk over a root block and its
// host context that measures (doCalcSize) or paints, so that what was
// measured is what is painted. Blocks take their boxes from margins,
// borders and paddings; texts are cut into pieces (a word and its
// separators) placed on lines; aligned blocks record each line's free
// space while measuring and replay it while painting; page mode proposes
// cuts while measuring and paints one page per walk.
//
//   TContexteHtml hote;
//   THtmlBlock racine;
//   racine.SetContexte(&hote);
//   ...                                               // the nodes under racine
//   TMiseEnPageHtml marche(hote, racine);
//   TypeDrawErrors erreurs = 0;
//   const TMiseEnPageHtml::TTour tour(marche, canvas, doCalcSize);
//   const QRect utilise = marche.Marcher(QRect(0, 0, 300, 1000), 0, erreurs);
//
// The walk is split by what it lays out: the core (lines, fonts, pages,
// dispatch) in mise_en_page_html.cpp, the block walker in
// mise_en_page_blocs_html.cpp, the inline walker in
// mise_en_page_en_ligne_html.cpp and the table walker in
// mise_en_page_tables_html.cpp (with TTableManager for the grid). The walk
// keeps its page state and a table's measures between walks. Main thread
// only; the context and the root outlive the walk.
#pragma once

#include "ui/drawing/bases/rectangle.h"
#include "ui/drawing/canvas.h"
#include "ui/html/contexte_html.h"
#include "ui/html/noeud_bloc_html.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

class THtmlInLine;
class TTableManager;

// What a walk could not do (a set).
using TypeDrawErrors = uint32_t;
inline constexpr TypeDrawErrors deNotFinished = 1;  // the document did not fit, or a page was cut

// The height below the top of the rectangle at which a measuring walk stops:
// a longer document is cut there (printing relies on this bound).
inline constexpr int32_t kHauteurMesureMaximale = 65535;

class TMiseEnPageHtml {
 public:
  // The walk of the root's nodes over the context, which it names as its
  // walk (MiseEnPage) while it lives.
  TMiseEnPageHtml(TContexteHtml& hote, THtmlBlock& racine);
  ~TMiseEnPageHtml();
  TMiseEnPageHtml(const TMiseEnPageHtml&) = delete;
  TMiseEnPageHtml& operator=(const TMiseEnPageHtml&) = delete;

  // One walk's canvas and options: the context paints on the canvas, takes
  // the options (kept after the walk), the print mode they say and the
  // resolution ratio of the canvas (printing) or of the screen; its canvas
  // and print mode are given back at the end.
  class TTour {
   public:
    TTour(TMiseEnPageHtml& marche, TCanvas canvas, TypeDrawOptions options);
    ~TTour();
    TTour(const TTour&) = delete;
    TTour& operator=(const TTour&) = delete;

   private:
    TMiseEnPageHtml& FMarche;
    TCanvas* FCanvasAvant;
    bool FImpressionAvant;
  };

  // Lays the root's children out in the rectangle less the margin and,
  // unless doCalcSize, paints each node as soon as it has its place.
  // Answers the rectangle used (from the rectangle's top-left corner);
  // deNotFinished when something did not fit or a page was cut. The root
  // keeps the whole box and the used one in its Rects. Within a TTour.
  QRect Marcher(const QRect& rectangle, int32_t marge, TypeDrawErrors& erreurs);
  // Paints the node again alone on the canvas where and as the last
  // painting walk did, its rectangles erased with its backed-up background
  // first.
  void Redessiner(TCanvas canvas, THtmlContent* noeud);
  // The canvas of the walk under way (null between walks).
  TCanvas* CanvasTour() { return FCanvas ? &*FCanvas : nullptr; }
  // The rectangle the last walk laid out in (less the margin).
  const TRect& DestRect() const { return FDestRect; }
  // Page mode (see THtmlDocument::Draw).
  const std::vector<int32_t>& PagesHeights() const { return FPagesHeights; }
  void SetPagesHeights(std::vector<int32_t> hauteurs) { FPagesHeights = std::move(hauteurs); }
  int32_t PageIndex() const { return FPageIndex; }
  const std::vector<int32_t>& SuggestedCuts() const { return FSuggestedCuts; }
  // Sets the context's resolution ratio: the walk canvas's when printing,
  // else the screen's.
  void CalculerRatio();
  // The pen stands at the start of a line (a block's next line begins).
  void MarquerDebutDeLigne() { FFirstOfTheLine = true; }

 private:
  friend class TTableManager;

  // Every procedure takes the node, the rectangle it may use, the pen
  // (moved) and the greatest X reached (raised), and answers false when
  // the node did not fit.
  using TProcedure = bool (TMiseEnPageHtml::*)(THtmlContent*, const TRect&, QPoint&, int32_t&);

  // Sizes beyond any page are cut, so that sums stay in range.
  static constexpr int32_t kTailleMaximale = int32_t{1} << 24;
  static int32_t Tronquer(double valeur);
  static bool EstDeType(const THtmlContent* noeud, std::initializer_list<TypeHtmlBlock> types);
  bool ModeMesure() const { return FHote.ModeMesure(); }
  // The options with doCalcSize and without doMultiPages: a measure inside
  // a painting walk.
  TypeDrawOptions OptionsMesure() const { return (FHote.DrawOptions() | doCalcSize) & ~TypeDrawOptions(doMultiPages); }

  // The core (mise_en_page_html.cpp): dispatch, lines, fonts, pages.
  TProcedure ProcedureDe(const THtmlContent* noeud) const;
  void DebuterMiseEnPage(QPoint& plume);
  void CalculerMetriques();
  bool LayoutNode(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX, bool redessin);
  bool LayoutChildren(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool NewLine(const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool EnsureLineStart(const TRect& rectangle, QPoint& plume, int32_t& maxX);
  void ApplyFont(THtmlContent* noeud);
  int32_t NodeFontSize(const THtmlContent* noeud) const;
  int32_t CurrentLineHeight();
  void ResetLineState();
  bool CheckOverflow(int32_t haut, int32_t bas, const TRect& rectangle);
  void BreakPage(int32_t y);
  void MarkNotFullyVisible(THtmlContent* noeud);
  static void SetPenX(QPoint& plume, int32_t x, int32_t& maxX);
  static void ExtendMaxX(const TRect& rectangle, const TRect& interieur, int32_t x, int32_t& maxX);
  // The measuring pass of an aligned block's line table in a painting walk.
  void MesurerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX);
  // Starts the line table of an aligned block (measuring), or rewinds it,
  // measured first when it is not valid for the rectangle (painting).
  void PreparerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX);
  // Ends the block's last line, which is not justified.
  bool TerminerBloc(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // The aligned block in which the inline sits (null when none).
  static THtmlBlock* BlocAligne(const THtmlContent* noeud);
  // The painting walk's line of the block (zeros beyond its table).
  static THtmlBlock::TypeLineInfo* LigneCourante(THtmlBlock* bloc);
  // Records or replays a line end of the block.
  void FinLigneBloc(THtmlBlock* bloc, const TRect& rectangle, QPoint& plume, int32_t& maxX, bool deplacer);
  // A block with a background is measured first (NeedsBackgroundPass),
  // then its background painted and its children painted over it.
  bool NeedsBackgroundPass(THtmlContent* noeud, const QPoint& plume, int32_t maxX);
  void PaintBlockBackground(THtmlContent* noeud, const TRect& interieur, size_t premierEnfant, QPoint& plume,
                            int32_t& maxX);

  // The block walker (mise_en_page_blocs_html.cpp).
  void BeginBlock(THtmlContent* noeud, const TRect& rectangle, const QPoint& plume);
  void EndBlock(THtmlContent* noeud, const TRect& rectangle, const TRect& interieur, QPoint& plume, int32_t& maxX);
  bool ParagraphBreak(THtmlContent* noeud, bool debut, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutDivP(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutHeading(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutList(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutListItem(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutBlockquote(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutFieldSet(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutCaption(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  void DessinerMarque(THtmlBlock* item, int32_t bordMarque, int32_t haut, int32_t hauteurLigne, int32_t ecart);

  // The table walker (mise_en_page_tables_html.cpp, the grid in TTableManager).
  bool LayoutTable(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // Lays a cell's content out in the box from (gauche, haut), moved down by
  // decalage; gives the size it takes (paddings and border included).
  QSize PlacerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur, int32_t decalage,
                      int32_t& maxX, bool& place);
  // The size of a cell's content at that width, measured without painting;
  // an explicit width that fits, and an explicit height, are its floors.
  QSize MesurerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur);

  // The inline walker (mise_en_page_en_ligne_html.cpp).
  bool LayoutText(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutBr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutHr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutInlineContainer(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // Inputs, choice lists and text areas record their boxes in Rects (an
  // input: its box, then the box less the component space and padding; a
  // choice list: its text part, then its arrow button); a hidden input
  // takes no room. They wrap to the next line when they do not fit the
  // rest of it, and a box still too wide is cut at the right edge.
  bool LayoutInput(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutSelect(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutTextArea(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // A picture at its explicit size (one side keeps its proportions) or its
  // own; one wider or higher than the rectangle stops the walk.
  bool LayoutImage(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // An icon-font glyph one text line high (two for a double-width glyph).
  bool LayoutGlyph(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // The size of an input's box without its paddings: its explicit size, else
  // one "M" high and its size attribute's "M"s or its text wide, grown by its
  // graphic and component spaces, at least the least width of its kind and
  // at most the rectangle's width. Sets the input's FInputGraphicWidth.
  QSize InputSize(THtmlInLine* saisie, const TRect& rectangle, const QString& texte);
  // The text on one line in the box, from the component space, centred
  // vertically, ended by an ellipsis when it does not fit.
  void DrawInputText(THtmlInLine* saisie, const QRect& boite, const QString& texte);
  // The face of an input that is neither a check mark nor a switch.
  void DessinerSaisie(THtmlInLine* saisie, const QRect& boite, const QString& texte);
  // One piece of a text: placed, painted, recorded; false stops the text.
  bool PlacerMorceau(THtmlInLine* texte, const QString& morceau, const TRect& rectangle, QPoint& plume, int32_t& maxX,
                     bool& lignepleine);
  bool PlacerTexteTourne(THtmlInLine* texte, const TRect& rectangle, QPoint& plume, int32_t& maxX);

  // The walk's state that a measuring pass inside a painting walk gives back.
  struct TEtatMiseEnPage {
    int32_t LineSize;
    int32_t InputTop;
    int32_t InputBottom;
    bool FirstOfTheLine;
    bool IgnoreSpace;
    bool TextHappened;
    THtmlContent* CurrContent;
    THtmlInLine* CurrInline;
    THtmlBlock* LastBlock;
    THtmlBlock* CurrentUlOl;
    int32_t LiCounter;
    int32_t LiLeftSpace;
    int32_t LiIndent;
    bool OlSequence;
    bool SizeOverflow;
    TypeDrawOptions Options;
  };
  TEtatMiseEnPage Sauver() const;
  void Restaurer(const TEtatMiseEnPage& etat);

  TContexteHtml& FHote;
  THtmlBlock& FRacine;
  std::optional<TCanvas> FCanvas;
  TRect FDestRect;
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0;
  int32_t FIncreaseLineInputBottom = 0;
  bool FFirstOfTheLine = false;
  bool FIgnoreSpace = false;
  bool FTextHappened = false;
  THtmlContent* FCurrContent = nullptr;
  QSize FCurrTxtSize;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  THtmlBlock* FCurrentUlOl = nullptr;
  int32_t FLiCounter = 0;
  int32_t FLiLeftSpace = 0;
  int32_t FLiIndent = 0;
  bool FOlSequence = false;
  int32_t FDefaultCharHeight = 0;
  int32_t FLineSpacingPx = 0;
  int32_t FComponentSpace = 0;
  int32_t FButtonSpace = 0;
  int32_t FInputPadding = 0;
  int32_t FMinInputWidth = 0;
  int32_t FMinButtonWidth = 0;
  bool FSizeOverflow = false;
  bool FPageBreak = false;
  int32_t FLastPageY = 0;
  int32_t FPageIndex = 0;
  int32_t FPageSize = 0;
  int32_t FSumTopPages = 0;
  std::vector<int32_t> FPagesHeights;
  int32_t FCurrentCut = 0;
  std::vector<int32_t> FSuggestedCuts;
  TypeDrawOptions FMPOptions;
  // A font of the walks, made and measured once: its metrics, and the
  // widths of the pieces laid out in it.
  struct TPoliceMesuree {
    QString Nom;
    int32_t Taille;
    TFontStyles Styles;
    int32_t Resolution;
    QFont Police;
    QFontMetrics Metriques;
    // The width of a space and the height of a line.
    QSize TailleTexte;
    int32_t Pixels;
    bool Icones;
    QHash<QString, int32_t> Largeurs;
  };
  // The font of that name, size and styles on the walk's device; the ones
  // made are kept between walks until the process's fonts change.
  TPoliceMesuree& PoliceMesuree(const QString& nom, int32_t taille, TFontStyles styles);
  // Reads the resolution the walk's canvas measures fonts at (0: the
  // default one); the fonts made are forgotten when the process's fonts changed.
  void PreparerPolices();
  // The width of a piece of text in the current font.
  int32_t LargeurTexte(const QString& texte);
  std::vector<std::unique_ptr<TPoliceMesuree>> FPolices;
  uint32_t FGenerationPolices = 0;
  int32_t FResolution = 0;
  // The canvas font of the walk and its metrics (null before the walk's first font).
  TPoliceMesuree* FPolice = nullptr;
  const QFontMetrics* FMetriques = nullptr;
  int32_t FPixelsPolice = 0;
  bool FPoliceIcones = false;
  // The part of the canvas a painting walk's texts may show on (none: all);
  // texts outside it are placed without being drawn.
  std::optional<QRect> FZoneVisible;
  static std::optional<QRect> ZoneVisible(TCanvas& canvas, TypeDrawOptions options);
  // What NeedsBackgroundPass saves for PaintBlockBackground.
  struct TPlumeFond {
    QPoint Plume;
    int32_t MaxX;
    TypeDrawOptions Options;
  };
  std::vector<TPlumeFond> FPlumesFond;
  // How many LayoutNode calls are under way.
  int32_t FProfondeur = 0;
  // Counts the walks, so that a table's measures serve the walk that made them.
  uint64_t FNumeroTour = 0;
};

// The small helpers every walker calls, inline.

inline bool TMiseEnPageHtml::EstDeType(const THtmlContent* n, std::initializer_list<TypeHtmlBlock> types) {
  if (!n || !n->EstBloc()) return false;
  const TypeHtmlBlock t = static_cast<const THtmlBlock*>(n)->BlockType();
  return std::find(types.begin(), types.end(), t) != types.end();
}

inline void TMiseEnPageHtml::SetPenX(QPoint& plume, int32_t x, int32_t& maxX) {
  maxX = std::max(maxX, plume.x());
  plume.setX(x);
}

inline void TMiseEnPageHtml::ExtendMaxX(const TRect& rectangle, const TRect& interieur, int32_t x, int32_t& maxX) {
  maxX = std::max(maxX, x + (rectangle.Right - interieur.Right));
}

inline THtmlBlock* TMiseEnPageHtml::BlocAligne(const THtmlContent* noeud) {
  if (!noeud) return nullptr;
  THtmlBlock* bloc = noeud->GetParentBlock();
  return bloc && bloc->IsAligned() ? bloc : nullptr;
}

inline THtmlBlock::TypeLineInfo* TMiseEnPageHtml::LigneCourante(THtmlBlock* bloc) {
  if (!bloc || !bloc->FLinesInfo || bloc->FLinesIndex < 1) return nullptr;
  const auto rang = static_cast<size_t>(bloc->FLinesIndex - 1);
  return rang < bloc->FLinesInfo->size() ? &(*bloc->FLinesInfo)[rang] : nullptr;
}

}  // namespace orvane
