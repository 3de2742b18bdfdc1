// The HTML document of rich captions, hints and grids: a small source laid
// out and painted on a canvas, with the nodes of the last layout for
// hit-testing (the cell, row, link, input or titled text under a point).
// It stands over Qt's text document and reads from the source itself what
// that one drops: the id and title of table rows and cells, inputs, and
// colours written as decimal TColor numbers in style attributes. Nothing
// outside is ever loaded (images, style sheets and links stay names).
// Apart from those, the document parses the source into its own node tree
// (PrepareDocument, below).
//
//   THtmlDocument document;
//   document.SetHTMLString(source);
//   document.SetDefaultFont(police);
//   const QRect utilise = document.Draw(canvas, QRect(16, 0, 300, 17), doCalcSize | doCompactMode);
//   document.Draw(canvas, utilise, doDoNotEraseBkg);
//   const THtmlContent* noeud = nullptr;
//   if (document.HitTest(point, noeud) && !noeud->URL.isEmpty()) ...
//
// A source is parsed once per change of source, default font or forced
// size (doForceFontSize); the nodes live until the next layout at another
// width or the next parse. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "foundation/text/entites_sgml.h"
#include "ui/drawing/canvas.h"
#include "ui/html/contenu_html.h"
#include "ui/html/noeud_bloc_html.h"
#include "ui/html/noeud_en_ligne_html.h"
#include "ui/html/vocabulaire_html.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QTextDocument;

namespace orvane {

// The line spacing of a document.
enum TypeEspacementLignes { lsNormal, lsTiny, lsMemo, lsLarge };

// Options of THtmlDocument::Draw (a set: the values are bits).
inline constexpr uint32_t doCalcSize = 1;        // measures only
inline constexpr uint32_t doForceFontSize = 2;   // every text in the default font's size
inline constexpr uint32_t doCompactMode = 4;     // the width used is the widest line's
inline constexpr uint32_t doViewerMode = 8;      // read-only display
inline constexpr uint32_t doDoNotEraseBkg = 16;  // the background colour is not painted

// The document is the root block of its node tree. PrepareDocument parses
// the source forgivingly into that tree: only the program's tag names make
// nodes (any other tag vanishes and keeps its content), nothing is closed
// implicitly (a node takes children while it is opened), blanks collapse
// by the kind of the node that receives a text (kept in a pre), entities
// decode (a bare or unknown one stays as written), and table content out of
// place moves before its table. Nothing in a source makes it raise, loop or
// drop the text after a stray tag. NoeudsAnalyses lists every node in the
// order of its opening tag.
//
//   document.SetHTMLString(u"<p>Un <b>deux</b></p>"_qs);
//   if (document.PrepareDocument()) ...        // p > txt, b > txt
//   document.AppendDocument(u"<p>trois</p>"_qs);  // a second top-level p
class THtmlDocument : public THtmlBlock {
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
  const std::vector<THtmlContent*>& NoeudsAnalyses() const { return FFlatChildNodes; }
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  // After a painting Draw.
  bool DocumentLoaded() const { return FDocumentLoaded; }
  std::chrono::nanoseconds PrepareTime() const { return FPrepareTime; }
  std::chrono::nanoseconds LastDrawingTime() const { return FLastDrawingTime; }
  bool WordsSelected() const { return FWordsSelected; }
  // The link style of every new link node.
  TypeUrlType UrlType = utDefault;
  // Colours follow the skin; setting it resets the document.
  bool CouleursAuto() const { return FCouleursAuto; }
  void SetCouleursAuto(bool automatiques);
  // The colour of disabled text and of "#" links.
  TColor CouleurTexteDesactive() const;
  // The spacing between lines in pixels (before zoom).
  int32_t LineSpacingPx() const;
  // The options of the walk under way; a walk without doCalcSize paints.
  uint32_t DrawOptions() const { return FDrawOptions; }
  void SetDrawOptions(uint32_t options) { FDrawOptions = options; }
  bool ModeMesure() const { return (FDrawOptions & doCalcSize) != 0; }
  QFont DefaultFont() const { return FPolice; }
  int32_t DocMargin() const { return FMarge; }
  void SetDocMargin(int32_t marge);
  TypeEspacementLignes LineSpacing() const { return FEspacement; }
  void SetLineSpacing(TypeEspacementLignes espacement);
  // The colour behind the document and that of text without its own.
  TColor ColorBack = clWhite;
  TColor ColorFont = clBlack;
  // False paints every text of the document in the skin's disabled text
  // colour.
  bool VCLEnabled = true;

  // Lays the document out in the rectangle (parsing first when needed) and,
  // unless doCalcSize, paints it there; answers the rectangle its content
  // really uses (from the rectangle's top-left corner). A canvas without
  // device context receives the text of each block instead, in document
  // order (reading order: row by row, cell by cell), at its place.
  QRect Draw(TCanvas canvas, const QRect& rectangle, uint32_t options);
  // Draw with doCalcSize, without a canvas.
  QRect Mesurer(const QRect& rectangle, uint32_t options);

  // The innermost node under the point (an inline before its block); false
  // when none.
  bool HitTest(const QPoint& point, const THtmlContent*& noeud) const;
  // The innermost block of one of the kinds under the point.
  bool HitTestBlock(const QPoint& point, TypeHtmlsBlock types, const THtmlBlock*& bloc) const;
  // Every block and inline under the point, outermost first.
  void GetContentsAt(const QPoint& point, std::vector<const THtmlBlock*>& blocs,
                     std::vector<const THtmlInLine*>& inlines) const;
  // The link that encloses the node (the node itself when it is one); null
  // when a block comes first.
  static const THtmlInLine* GetAHrefParent(const THtmlContent* noeud);
  static bool TestBlockType(const THtmlContent* noeud, TypeHtmlsBlock types);
  static bool TestInLineType(const THtmlContent* noeud, TypeHtmlsInLine types);
  // Every node of the last layout in document order.
  std::vector<const THtmlContent*> FlatChildNodes() const;
  // The first laid-out box (the first block's rectangle), empty before a layout.
  QRect PremiereBoite() const;

  // The zoom factor and the resolution ratio by which the nodes scale their
  // 96-DPI lengths (1 and 1 at creation).
  double ZoomFactor() const { return FZoomFactor; }
  // A zoom outside 0.25 to 8 is ignored; one within 0.1 of a whole number
  // is that number.
  void SetZoomFactor(double zoom);
  double CnvsFontRatio() const { return FCnvsFontRatio; }
  void SetCnvsFontRatio(double ratio) { FCnvsFontRatio = ratio; }
  // Printing: nodes clip nothing.
  bool PrintMode = false;
  // A text colour imposed on every node (0: none).
  TColor ColorFontOverride = 0;
  // Called with the "class" of each node that reads one.
  std::function<void(const QString& classe, THtmlContent* noeud)> OnDecodeClass;
  // The objects the owner hands the document, each under the key that a
  // "tobject" attribute names; a node reads no other object (an unknown key
  // gives none, and no text is ever taken for an address). Not owned.
  void InscrireObjet(const QString& cle, void* objet);
  void* ObjetInscrit(const QString& cle) const;
  // The source as the nodes read their attributes in it: HTMLString then a
  // NUL.
  const QString& TexteSource() const;
  // The canvas the nodes paint their borders on (null: no painting).
  TCanvas* CanvasDessin() const { return FCanvasDessin; }
  void SetCanvasDessin(TCanvas* canvas) { FCanvasDessin = canvas; }

  // Called from the destructor (those who keep the document forget it there).
  std::function<void(THtmlDocument* document)> OnDestroy;

  // Nodes of the last layout: whether each is selected, a background of
  // its own (clNone: none), and the node a cell marked as its selected
  // part. All forgotten at the next layout or parse.
  bool NoeudSelectionne(const THtmlContent* noeud) const { return FSelectionnes.count(noeud) != 0; }
  // Every node (null: none) selected, or the node and its descendants only.
  void SelectionnerTout(bool selectionne);
  void SelectionnerNoeud(const THtmlContent* noeud);
  bool Selectionne() const { return FSelectionne; }
  TColor CouleurNoeud(const THtmlContent* noeud) const;
  void SetCouleurNoeud(const THtmlContent* noeud, TColor couleur);
  const THtmlContent* NoeudReserve() const { return FReserve; }
  void SetNoeudReserve(const THtmlContent* noeud) { FReserve = noeud; }
  // The marked node's own background while a selected cell shows it in the selection colour.
  std::optional<TColor> CouleurReserveSauvee;
  // Marks, on CouleurRecherche, every occurrence of the words (compared
  // upper-cased without diacritics; the words given so) and answers the
  // nodes that hold one; an empty list removes the marks.
  std::vector<const THtmlContent*> SearchWords(const QStringList& mots);
  bool AvecMotsRecherches() const { return !FMarques.empty(); }
  TColor CouleurRecherche = 0xE6D8AD;

  // How many sources were parsed by every document so far.
  static int64_t NombreAnalyses();

  // The source as Qt's document reads it: inputs made visible as marked
  // characters, decimal colours of style attributes made hexadecimal. The
  // ids and titles of rows and cells, in document order, go to the lists.
  struct TypeAttributsBloc {
    QString Id;
    QString Title;
  };
  static QString PreparerSource(const QString& source, std::vector<TypeAttributsBloc>* lignes,
                                std::vector<TypeAttributsBloc>* cellules);

 private:
  friend class THtmlContent;
  friend class THtmlBlock;
  friend class THtmlInLine;

  void AnalyserSource();
  THtmlContent* OuvrirBalise(const QString& nom);
  void FermerBalise(const QString& nom);
  void AjouterTexte(QStringView brut);
  void ReparerTables();
  // Takes the node's descendants out of the parsed nodes.
  void OublierDescendants(const THtmlContent& noeud);
  void ViderArbre();
  void Analyser();
  void ForcerTaillePolice();
  void ConstruireNoeuds();
  void Deplacer(const QPoint& origine);
  void CapturerTextes(TCanvas canvas, const QRect& rectangle) const;
  void OublierNoeuds();

  QString FSource;
  QFont FPolice;
  int32_t FMarge = 0;
  TypeEspacementLignes FEspacement = lsNormal;
  std::unique_ptr<QTextDocument> FDocumentQt;
  bool FAAnalyser = true;
  bool FTailleForcee = false;
  bool FNoeudsAJour = false;
  std::vector<TypeAttributsBloc> FLignes;
  std::vector<TypeAttributsBloc> FCellules;
  std::vector<std::unique_ptr<THtmlContent>> FNoeuds;
  QPoint FOrigine;
  std::set<const THtmlContent*> FSelectionnes;
  std::map<const THtmlContent*, TColor> FCouleursNoeuds;
  const THtmlContent* FReserve = nullptr;
  bool FSelectionne = false;
  double FZoomFactor = 1;
  double FCnvsFontRatio = 1;
  std::map<QString, void*> FObjets;
  mutable QString FTexteSource;
  mutable bool FTexteSourceAJour = false;
  TCanvas* FCanvasDessin = nullptr;
  // Every node created under the document, in creation order (owned by
  // their parents), and those still opened while parsing (all, and the
  // blocks alone).
  std::vector<THtmlContent*> FFlatChildNodes;
  std::vector<THtmlContent*> FOuverts;
  std::vector<THtmlBlock*> FBlocsOuverts;
  const TEntitesHtml* FEntitesHtml = nullptr;
  std::chrono::nanoseconds FPrepareTime{0};
  std::chrono::nanoseconds FLastDrawingTime{0};
  bool FDocumentLoaded = false;
  bool FWordsSelected = false;
  bool FCouleursAuto = true;
  uint32_t FDrawOptions = 0;
  bool FFirstOfTheLine = false;
  // Occurrences of searched words: (start, length) in the document.
  std::vector<std::pair<int32_t, int32_t>> FMarques;
};

}  // namespace orvane
