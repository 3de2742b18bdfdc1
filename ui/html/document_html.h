// The HTML document of rich captions, hints, list cells and the viewer: a
// small source parsed forgivingly into the engine's own node tree, laid out
// and painted on a canvas by its walk (TMiseEnPageHtml), with the nodes of
// the last layout for hit-testing (the cell, row, link, input or titled
// text under a point) and the searched words highlighted in the tree. Nothing outside is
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
// live until the next parse. The document is its nodes' host context
// (TContexteHtml): they read its zoom, canvas, options, palette and source.
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/text/entites_sgml.h"
#include "ui/drawing/canvas.h"
#include "ui/html/contenu_html.h"
#include "ui/html/contexte_html.h"
#include "ui/html/mise_en_page_html.h"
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

// How SearchWords compares (a set); without either, upper-cased and
// without diacritics.
using TypeSearchSensitives = uint32_t;
inline constexpr TypeSearchSensitives ssCaseSensitive = 1;
inline constexpr TypeSearchSensitives ssDiacriticsSensitive = 2;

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
  QRect Draw(TCanvas canvas, const QRect& rectangle, TypeDrawOptions options);
  // Draw with doCalcSize on a picture at the screen's resolution.
  QRect Mesurer(const QRect& rectangle, TypeDrawOptions options);
  // Lays the parsed tree out in the rectangle (less DocMargin) by the
  // document's walk and, unless doCalcSize, paints each node as soon as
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
  const std::vector<int32_t>& PagesHeights() const { return FMiseEnPage.PagesHeights(); }
  void SetPagesHeights(std::vector<int32_t> hauteurs) { FMiseEnPage.SetPagesHeights(std::move(hauteurs)); }
  int32_t PageIndex() const { return FMiseEnPage.PageIndex(); }
  std::vector<int32_t> SuggestedCuts() const { return FMiseEnPage.SuggestedCuts(); }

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
  void AnalyserSource();
  // Parses again when the source or a setting that the nodes read changed.
  void Analyser();
  // Takes the search's highlights out of the tree, the texts they cut whole again.
  void RetirerSurlignages();
  THtmlContent* OuvrirBalise(const QString& nom);
  void FermerBalise(const QString& nom);
  // Blanks alone are kept only when suiviEnLigne says an inline follows.
  void AjouterTexte(QStringView brut, bool suiviEnLigne);
  // Every stray table or row child goes where EjectTableNode puts it, in
  // one walk.
  void ReparerTables();
  // Takes the node's descendants out of the parsed nodes.
  void OublierDescendants(const THtmlContent& noeud) override;
  // The parsed nodes, for the document itself.
  const std::vector<THtmlContent*>* DescendantsInscrits(const THtmlContent& racine) const override;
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
  // The texts the search cut, with their text before it.
  std::vector<std::pair<THtmlInLine*, QString>> FTextesCoupes;

  // The walk that lays the tree out and paints it, with its page state.
  TMiseEnPageHtml FMiseEnPage{*this, *this};
};

}  // namespace orvane
