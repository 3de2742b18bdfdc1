// The HTML document of rich captions, hints, list cells and the viewer: a
// small source parsed forgivingly into the engine's own node tree, laid out
// and painted on a canvas by the document's walk, with the nodes of the last
// layout for hit-testing (the cell, row, link, input or titled text under a
// point) and the searched words highlighted in the tree. Nothing outside is
// ever loaded (images, style sheets and links stay names).
//
//   THtmlDocument document;
//   document.SetHTMLString(source);
//   document.SetDefaultFont(police);
//   const QRect utilise = document.Mesurer(QRect(16, 0, 300, 17), doCalcSize | doCompactMode);
//   document.Draw(canvas, utilise, doDoNotEraseBkg);
//   const THtmlContent* noeud = nullptr;
//   if (document.HitTest(point, noeud) && !noeud->URL.isEmpty()) ...
//
// A source is parsed once per change of source, default font or forced
// size (doForceFontSize); its nodes (and what the user entered in inputs)
// live until the next parse. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/text/entites_sgml.h"
#include "ui/drawing/canvas.h"
#include "ui/html/contenu_html.h"
#include "ui/html/contexte_html.h"
#include "ui/html/noeud_bloc_html.h"
#include "ui/html/noeud_en_ligne_html.h"
#include "ui/html/vocabulaire_html.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

// What a walk could not do (a set).
using TypeDrawErrors = uint32_t;
inline constexpr TypeDrawErrors deNotFinished = 1;  // the document did not fit, or a page was cut

// How SearchWords compares (a set); without either, upper-cased and
// without diacritics.
using TypeSearchSensitives = uint32_t;
inline constexpr TypeSearchSensitives ssCaseSensitive = 1;
inline constexpr TypeSearchSensitives ssDiacriticsSensitive = 2;

// The height below the top of the rectangle at which a measuring walk stops:
// a longer document is cut there (printing relies on this bound).
inline constexpr int32_t kHauteurMesureMaximale = 65535;

// The depth of the parsed tree (the document's children at 1): a tag opened
// deeper joins the node at that depth beside its opener, as browsers also
// refuse deeper trees, so that no source makes a walk recurse without bound.
inline constexpr int32_t kProfondeurMaximaleArbre = 200;

// The document is the root block of its node tree. PrepareDocument parses
// the source forgivingly into that tree: only the program's tag names make
// nodes (any other tag vanishes and keeps its content), nothing is closed
// implicitly (a node takes children while it is opened), blanks collapse
// by the kind of the node that receives a text (kept in a pre), entities
// decode (a bare or unknown one stays as written), and table content out of
// place moves before its table. Nothing in a source makes it raise, loop or
// drop the text after a stray tag. FlatChildNodes lists every node in the
// order of its opening tag (the search's highlights appended).
//
//   document.SetHTMLString(u"<p>Un <b>deux</b></p>"_qs);
//   if (document.PrepareDocument()) ...        // p > txt, b > txt
//   document.AppendDocument(u"<p>trois</p>"_qs);  // a second top-level p
class THtmlDocument : public THtmlBlock, public TContexteHtml {
 public:
  THtmlDocument();
  ~THtmlDocument() override;
  THtmlDocument(const THtmlDocument&) = delete;
  THtmlDocument& operator=(const THtmlDocument&) = delete;

  QString TypeToString() const override { return u"html"_qs; }

  // The source; setting it empties the node tree (the settings stay) and
  // parses nothing.
  QString HTMLString() const { return FSource; }
  void SetHTMLString(const QString& source);
  // Empties the source and the tree and restores the settings (default font
  // Arial 8, colours, enabled look, spacing, margin).
  void Reset();
  // The font of text without a font of its own (the nodes inherit it).
  void SetDefaultFont(const QFont& police);

  // Parses the source into the tree; true when a node was built.
  bool PrepareDocument();
  // Adds the top-level nodes of a second source after the present ones (on
  // an empty tree, parses it as the source); false, nothing changed, when
  // it builds nothing.
  bool AppendDocument(const QString& html);
  // Moves a table's or row's stray child before the nearest enclosing table
  // above it (true), or frees it with its descendants when there is none.
  bool EjectTableNode(THtmlContent* noeud);
  // Writes the source as lines ended by CR LF, in UTF-8; false when the
  // file cannot be written.
  bool SaveToFile(const QString& nomFichier) const;
  // Every parsed node but the document, in the order of its opening tag.
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  // After a painting Draw.
  bool DocumentLoaded() const { return FDocumentLoaded; }
  std::chrono::nanoseconds PrepareTime() const { return FPrepareTime; }
  std::chrono::nanoseconds LastDrawingTime() const { return FLastDrawingTime; }
  bool WordsSelected() const { return FWordsSelected; }
  // Colours follow the skin (CouleursAuto); setting it resets the document.
  void SetCouleursAuto(bool automatiques);
  // The canvas brush in that colour, remembered as the backed-up brush
  // colour (the background the next nodes stand on).
  void SetBrushColor(TColor couleur);
  // RealDPISize of the margin set; -1 stands for a margin of 3.
  int32_t DocMargin() const { return RealDPISize(FMarge == -1 ? 3 : FMarge); }
  void SetDocMargin(int32_t marge);
  // The colour behind the document and that of text without its own (the
  // context's, not the node's).
  using TContexteHtml::ColorBack;
  using TContexteHtml::ColorFont;

  // The walk below for callers that ignore what did not fit; a width of 0
  // or less lays the document out without wrapping. A canvas without
  // device context receives the text of each block instead, in document
  // order (reading order: row by row, cell by cell), at its place.
  QRect Draw(TCanvas canvas, const QRect& rectangle, uint32_t options);
  // Draw with doCalcSize on a picture at the screen's resolution.
  QRect Mesurer(const QRect& rectangle, uint32_t options);
  // Lays the parsed tree out in the rectangle (less DocMargin) by the
  // document's own walk and, unless doCalcSize, paints each node as soon as
  // it has its place: a measuring walk and a painting walk of the same
  // rectangle place every node alike. Answers the rectangle used (from the
  // rectangle's top-left corner); deNotFinished when something did not fit
  // or a page was cut. Each node keeps its Rects (CalcRects when measuring),
  // FullyVisible and, with doViewerMode, its TextArray.
  //
  //   TypeDrawErrors erreurs = 0;
  //   document.Draw(canvas, page, doCalcSize | doMultiPages, erreurs);
  //   document.SetPagesHeights(hauteursSelon(document.SuggestedCuts()));
  //   do document.Draw(canvas, page, doMultiPages, erreurs);   // one page per walk
  //   while (erreurs & deNotFinished);
  //
  // Unless doDoNotEraseBkg, a painting walk fills the rectangle with
  // ColorBack (the palette's background for clNone) first; then
  // OnBackgroundReady is called. The canvas's font, pen and brush are given
  // back. Raises EMultiPageException for painting pages without
  // PagesHeights, EContentException for a printed document past
  // kHauteurMesureMaximale.
  QRect Draw(TCanvas canvas, const QRect& rectangle, TypeDrawOptions options, TypeDrawErrors& erreurs);
  // Called by a painting walk once the background is painted; while it is
  // set, each parse makes ColorBack clNone.
  std::function<void(THtmlDocument* document, TCanvas canvas, const QRect& rectangle)> OnBackgroundReady;
  // Paints the node again alone on the canvas, where and as the last
  // painting walk did (its rectangles erased with its backed-up background
  // first); nothing for a node that walk did not paint inside its
  // rectangle. The canvas is given: a painter ends with its paint event.
  void ReDrawNode(TCanvas canvas, THtmlContent* noeud);
  // Outlines the laid-out boxes after a painting walk: tables by their
  // layout (red collapsed, blue expanded, green fixed), cells in navy,
  // other blocks in aqua, measured boxes dotted in lime; inlines in lime.
  void ShowDebugBorders(TCanvas canvas, bool blocs, bool inlines) const;

  // Page mode. The heights of the pages that painting walks cut, one page
  // per walk (emptied by every measuring walk and every walk out of page
  // mode); the page the next painting walk paints; the tops at which the
  // last measuring walk in page mode found elements (non-decreasing).
  const std::vector<int32_t>& PagesHeights() const { return FPagesHeights; }
  void SetPagesHeights(std::vector<int32_t> hauteurs);
  int32_t PageIndex() const { return FPageIndex; }
  std::vector<int32_t> SuggestedCuts() const { return FSuggestedCuts; }

  // The node under the point, searched from the last node of
  // FlatChildNodes (later and nested nodes win): an input or choice list,
  // else a text area, else any inline, else a block, else the document;
  // false on an unprepared document or outside. Left and top edges are in
  // a rectangle, right and bottom ones out.
  bool HitTest(const QPoint& point, const THtmlContent*& noeud) const;
  // The last block of one of the kinds one of whose rectangles holds the point.
  bool HitTestBlock(const QPoint& point, TypeHtmlsBlock types, const THtmlBlock*& bloc) const;
  // The last inline of one of the kinds whose zone holds the point.
  bool HitTestInline(const QPoint& point, TypeHtmlsInLine types, const THtmlInLine*& enLigne) const;
  // Every block and inline under the point, in document order (a node
  // without rectangles by its zone).
  void GetContentsAt(const QPoint& point, std::vector<const THtmlBlock*>& blocs,
                     std::vector<const THtmlInLine*>& inlines) const;
  // The link that encloses the node (the node itself when it is one); null
  // when a block comes first.
  static const THtmlInLine* GetAHrefParent(const THtmlContent* noeud);
  static bool TestBlockType(const THtmlContent* noeud, TypeHtmlsBlock types);
  static bool TestInLineType(const THtmlContent* noeud, TypeHtmlsInLine types);
  // The first laid-out block's box (the document's own when none), empty
  // before a layout.
  QRect PremiereBoite() const;

  // Highlights every occurrence of each word in the texts (a span in the
  // selection colours around it) after removing the previous highlights,
  // the values and states of inputs kept; answers the highlighted texts,
  // first match first. No word removes the highlights.
  std::vector<const THtmlContent*> SearchWords(const QStringList& mots, TypeSearchSensitives sensibilites = 0);
  // The texts of the node's text nodes and its descendants', in tree order.
  static QString GetNodeText(const THtmlContent* noeud);

  // The source as the nodes read their attributes in it: HTMLString then a
  // NUL.
  const QString& TexteSource() const override;
  void InscrireNoeud(THtmlContent* noeud) override;
  THtmlDocument* DocumentHote() override { return this; }

  // Called from the destructor (those who keep the document forget it there).
  std::function<void(THtmlDocument* document)> OnDestroy;

  // The selection of the nodes (their Selected), forgotten at the next
  // parse: the document and every node, or none; or the node and its
  // descendants only (the document itself not selected). Selectionne tells
  // whether the last call selected something.
  void SelectionnerTout(bool selectionne);
  void SelectionnerNoeud(const THtmlContent* noeud);
  bool Selectionne() const { return FSelectionne; }
  // A node's own background (clNone: none); the node is one of the tree's.
  static TColor CouleurNoeud(const THtmlContent* noeud);
  void SetCouleurNoeud(const THtmlContent* noeud, TColor couleur);
  // The node a cell marked as its selected part; forgotten at the next parse.
  const THtmlContent* NoeudReserve() const { return FReserve; }
  void SetNoeudReserve(const THtmlContent* noeud) { FReserve = noeud; }
  // The marked node's own background while a selected cell shows it in the selection colour.
  std::optional<TColor> CouleurReserveSauvee;

  // How many sources were parsed by every document so far.
  static int64_t NombreAnalyses();

 private:
  friend class THtmlContent;
  friend class THtmlBlock;
  friend class THtmlInLine;
  friend class TTableManager;

  void AnalyserSource();
  // Parses again when the source or a setting that the nodes read changed.
  void Analyser();
  // Takes the search's highlights out of the tree, the texts they cut whole again.
  void RetirerSurlignages();
  THtmlContent* OuvrirBalise(const QString& nom);
  void FermerBalise(const QString& nom);
  // Blanks alone are kept only when suiviEnLigne says an inline follows.
  void AjouterTexte(QStringView brut, bool suiviEnLigne);
  void ReparerTables();
  // Takes the node's descendants out of the parsed nodes.
  void OublierDescendants(const THtmlContent& noeud) override;
  bool HoteSelectionne() const override { return FSelected; }
  void ViderArbre();
  void CapturerTextes(TCanvas canvas) const;

  QString FSource;
  int32_t FMarge = 0;
  bool FAAnalyser = true;
  bool FTailleForcee = false;
  const THtmlContent* FReserve = nullptr;
  bool FSelectionne = false;
  mutable QString FTexteSource;
  mutable bool FTexteSourceAJour = false;
  // Every node created under the document, in creation order (owned by
  // their parents).
  std::vector<THtmlContent*> FFlatChildNodes;
  // The nodes opened while parsing, in the order of their opening tags:
  // each with the node its children join (itself, or its parent once it
  // stands at kProfondeurMaximaleArbre), that node's depth, and the chain
  // of the nodes opened inside it (closed with it).
  struct TOuvert {
    THtmlContent* Noeud;
    THtmlContent* Accueil;
    int32_t ProfondeurAccueil;
    int32_t PremierEnfant;
    int32_t Suivant;
  };
  std::vector<TOuvert> FOuverts;
  // Stacks of ranks in FOuverts: all, blocks, and per tag; a closed node
  // leaves a stack when it comes on top.
  std::vector<int32_t> FPileOuverts;
  std::vector<int32_t> FPileBlocs;
  std::array<std::vector<int32_t>, kBalisesBlock.size()> FPilesParBloc;
  std::array<std::vector<int32_t>, kBalisesInLine.size()> FPilesParEnLigne;
  bool FAplati = false;
  // The last opened node of the stack that is still opened (-1: none).
  int32_t SommetOuvert(std::vector<int32_t>& pile) const;
  // Records an opened node inside the one of rang parent (-1: the document).
  void InscrireOuvert(THtmlContent* noeud, int32_t parent, int32_t profondeur);
  void ViderOuverts();
  const TEntitesHtml* FEntitesHtml = nullptr;
  std::chrono::nanoseconds FPrepareTime{0};
  std::chrono::nanoseconds FLastDrawingTime{0};
  bool FDocumentLoaded = false;
  bool FWordsSelected = false;
  bool FFirstOfTheLine = false;
  // The texts the search cut, with their text before it.
  std::vector<std::pair<THtmlInLine*, QString>> FTextesCoupes;

  // The layout walk (mise_en_page_html.cpp). Every procedure takes the
  // node, the rectangle it may use, the pen (moved) and the greatest X
  // reached (raised), and answers false when the node did not fit.
  using TProcedure = bool (THtmlDocument::*)(THtmlContent*, const TRect&, QPoint&, int32_t&);
  TProcedure ProcedureDe(const THtmlContent* noeud) const;
  void CalculerRatio();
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
  void BeginBlock(THtmlContent* noeud, const TRect& rectangle, const QPoint& plume);
  void EndBlock(THtmlContent* noeud, const TRect& rectangle, const TRect& interieur, QPoint& plume, int32_t& maxX);
  bool ParagraphBreak(THtmlContent* noeud, bool debut, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool CheckOverflow(int32_t haut, int32_t bas, const TRect& rectangle);
  void BreakPage(int32_t y);
  bool NeedsBackgroundPass(THtmlContent* noeud, const QPoint& plume, int32_t maxX);
  void PaintBlockBackground(THtmlContent* noeud, const TRect& interieur, size_t premierEnfant, QPoint& plume,
                            int32_t& maxX);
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
  bool LayoutDivP(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutTable(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  // Lays a cell's content out in the box from (gauche, haut), moved down by
  // decalage; gives the size it takes (paddings and border included).
  QSize PlacerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur, int32_t decalage,
                      int32_t& maxX, bool& place);
  // The size of a cell's content at that width, measured without painting;
  // an explicit width that fits, and an explicit height, are its floors.
  QSize MesurerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur);
  bool LayoutHeading(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutList(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutListItem(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutBlockquote(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutFieldSet(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
  bool LayoutCaption(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX);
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
  void DessinerMarque(THtmlBlock* item, int32_t bordMarque, int32_t haut, int32_t hauteurLigne, int32_t ecart);

  // The layout context, kept between walks.
  struct TEtatMiseEnPage;
  TEtatMiseEnPage Sauver() const;
  void Restaurer(const TEtatMiseEnPage& etat);
  std::optional<TCanvas> FCanvas;
  TRect FDestRect;
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0;
  int32_t FIncreaseLineInputBottom = 0;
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
  TypeDrawOptions FMPOptions = 0;
  // The canvas font of the walk and its metrics, measured once per font.
  QFont FPoliceMiseEnPage;
  std::optional<QFontMetrics> FMetriques;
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

}  // namespace orvane
