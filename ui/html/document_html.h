// The HTML document of rich captions, hints and grids: a small source laid
// out and painted on a canvas, with the nodes of the last layout for
// hit-testing (the cell, row, link, input or titled text under a point).
// It stands over Qt's text document and reads from the source itself what
// that one drops: the id and title of table rows and cells, inputs, and
// colours written as decimal TColor numbers in style attributes. Nothing
// outside is ever loaded (images, style sheets and links stay names).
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
#include "ui/drawing/canvas.h"
#include "ui/html/contenu_html.h"
#include "ui/html/vocabulaire_html.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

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
enum TypeEspacementLignes { lsNormal, lsTiny, lsMemo };

// Options of THtmlDocument::Draw (a set: the values are bits).
inline constexpr uint32_t doCalcSize = 1;        // measures only
inline constexpr uint32_t doForceFontSize = 2;   // every text in the default font's size
inline constexpr uint32_t doCompactMode = 4;     // the width used is the widest line's
inline constexpr uint32_t doViewerMode = 8;      // read-only display
inline constexpr uint32_t doDoNotEraseBkg = 16;  // the background colour is not painted

// The nodes of the laid-out document: blocks (paragraph, table, row, cell)
// and inlines (a run of text, a link, an input, an image), on the node
// base of contenu_html.h. Their rectangles are in the coordinates of the
// last Draw's rectangle's canvas. Laid out by Qt's text document, they bind
// no layout procedure of their own.
class THtmlBlock : public THtmlContent {
 public:
  explicit THtmlBlock(TypeHtmlBlock type) : Type(type) {}
  bool EstBloc() const override { return true; }
  void SetDrawFunc() override {}
  TRect GetContentRect(const TRect& rectangle, const QPoint&) override { return rectangle; }
  bool FinishDraw(QPoint&, int32_t&) override { return true; }
  // The node's laid-out rectangles.
  bool GetBorderRects(std::vector<TRect>& rectangles) const override;
  bool InheritsFontColor() const override { return true; }
  QString TypeToString() const override { return NomBlock(Type); }
  TypeHtmlBlock Type;
};

class THtmlInLine : public THtmlContent {
 public:
  explicit THtmlInLine(TypeHtmlInLine type) : Type(type) {}
  bool EstBloc() const override { return false; }
  void SetDrawFunc() override {}
  TRect GetContentRect(const TRect& rectangle, const QPoint&) override { return rectangle; }
  bool FinishDraw(QPoint&, int32_t&) override { return true; }
  // The node's laid-out rectangles.
  bool GetBorderRects(std::vector<TRect>& rectangles) const override;
  bool InheritsFontColor() const override { return true; }
  QString TypeToString() const override { return NomInLine(Type); }
  TypeHtmlInLine Type;
};

class THtmlDocument {
 public:
  THtmlDocument();
  ~THtmlDocument();
  THtmlDocument(const THtmlDocument&) = delete;
  THtmlDocument& operator=(const THtmlDocument&) = delete;

  // The source; setting it resets the parsed tree (parsed at the next Draw).
  QString HTMLString() const { return FSource; }
  void SetHTMLString(const QString& source);
  // Clears the parsed tree and the settings (default font Arial 8, colours,
  // enabled look, spacing, margin).
  void Reset();
  // The font of text without a font of its own.
  void SetDefaultFont(const QFont& police);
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
  bool HitTestBlock(const QPoint& point, std::initializer_list<TypeHtmlBlock> types, const THtmlBlock*& bloc) const;
  // Every block and inline under the point, outermost first.
  void GetContentsAt(const QPoint& point, std::vector<const THtmlBlock*>& blocs,
                     std::vector<const THtmlInLine*>& inlines) const;
  // The link that encloses the node (the node itself when it is one); null
  // when a block comes first.
  static const THtmlInLine* GetAHrefParent(const THtmlContent* noeud);
  static bool TestBlockType(const THtmlContent* noeud, std::initializer_list<TypeHtmlBlock> types);
  static bool TestInLineType(const THtmlContent* noeud, std::initializer_list<TypeHtmlInLine> types);
  // Every node of the last layout in document order.
  std::vector<const THtmlContent*> FlatChildNodes() const;
  // The first laid-out box (the first block's rectangle), empty before a layout.
  QRect PremiereBoite() const;

  // The zoom factor and the resolution ratio by which the nodes scale their
  // 96-DPI lengths (1 and 1 at creation).
  double ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(double zoom) { FZoomFactor = zoom; }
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
  std::unique_ptr<QTextDocument> FDocument;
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
  // Every node created under the document's nodes, in creation order (owned
  // by their parents).
  std::vector<THtmlContent*> FNoeudsCrees;
  friend class THtmlContent;
  // Occurrences of searched words: (start, length) in the document.
  std::vector<std::pair<int32_t, int32_t>> FMarques;
};

}  // namespace orvane
