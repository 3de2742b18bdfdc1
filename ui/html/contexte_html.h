// The host context of the HTML engine: what the nodes and the layout walk
// read from whoever hosts them, handed down instead of a pointer to their
// owner. It holds the scaling (zoom and resolution ratio), the canvas the
// nodes paint on, the options of the walk under way (measure or paint,
// print), the default font and line spacing, the palette, and the source
// the nodes read their attributes in. The document is the context of its
// nodes; a test builds a bare context and nodes under it, with no document.
//
//   TContexteHtml hote;
//   hote.SetZoomFactor(2);
//   THtmlBlock racine(hbDiv);
//   racine.SetContexte(&hote);
//   racine.AddInlineChild(hiText)->RealSize(10);   // 20
//
// Main thread only. The context outlives the nodes that point at it.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/html/vocabulaire_html.h"

#include <QFlags>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace orvane {

class THtmlContent;
class THtmlDocument;
class TMiseEnPageHtml;

// The line spacing of a document.
enum TypeEspacementLignes { lsNormal, lsTiny, lsMemo, lsLarge };
using TypeLineSpacing = TypeEspacementLignes;

// One option of a walk (THtmlDocument::Draw); TypeDrawOptions is a set of
// them, no option being {}.
enum class TypeDrawOption : uint32_t {
  CalcSize = 1,        // measures only
  ForceFontSize = 2,   // every text in the default font's size
  CompactMode = 4,     // no blank line around paragraphs
  ViewerMode = 8,      // the words laid out are kept in their nodes
  DoNotEraseBkg = 16,  // the background colour is not painted
  PrintMode = 32,      // ratio from the canvas, no smooth shapes, no clipping
  MultiPages = 64,     // page mode: the walk cuts pages
};
Q_DECLARE_FLAGS(TypeDrawOptions, TypeDrawOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TypeDrawOptions)
inline constexpr TypeDrawOption doCalcSize = TypeDrawOption::CalcSize;
inline constexpr TypeDrawOption doForceFontSize = TypeDrawOption::ForceFontSize;
inline constexpr TypeDrawOption doCompactMode = TypeDrawOption::CompactMode;
inline constexpr TypeDrawOption doViewerMode = TypeDrawOption::ViewerMode;
inline constexpr TypeDrawOption doDoNotEraseBkg = TypeDrawOption::DoNotEraseBkg;
inline constexpr TypeDrawOption doPrintMode = TypeDrawOption::PrintMode;
inline constexpr TypeDrawOption doMultiPages = TypeDrawOption::MultiPages;

class TContexteHtml {
 public:
  TContexteHtml() = default;
  virtual ~TContexteHtml();
  TContexteHtml(const TContexteHtml&) = delete;
  TContexteHtml& operator=(const TContexteHtml&) = delete;

  // The zoom factor and the resolution ratio by which the nodes scale their
  // 96-DPI lengths (1 and 1 at creation).
  double ZoomFactor() const { return FZoomFactor; }
  // A zoom outside 0.25 to 8 is ignored; one within 0.1 of a whole number
  // is that number.
  void SetZoomFactor(double zoom);
  double CnvsFontRatio() const { return FCnvsFontRatio; }
  void SetCnvsFontRatio(double ratio) { FCnvsFontRatio = ratio; }
  // The size times the zoom and the resolution ratio, truncated (a node's
  // RealDPISize).
  int32_t TailleDPI(int32_t taille) const;

  // The options of the walk under way; a walk without doCalcSize paints.
  TypeDrawOptions DrawOptions() const { return FDrawOptions; }
  void SetDrawOptions(TypeDrawOptions options) { FDrawOptions = options; }
  bool ModeMesure() const { return FDrawOptions.testFlag(doCalcSize); }
  // Printing: nodes clip nothing.
  bool PrintMode = false;
  // Smooth shapes and the skin's controls; a walk sets it unless printing.
  bool Graphics() const { return FGraphics; }
  void SetGraphics(bool graphiques) { FGraphics = graphiques; }

  // The canvas the nodes paint their borders on (null: no painting).
  TCanvas* CanvasDessin() const { return FCanvasDessin; }
  void SetCanvasDessin(TCanvas* canvas) { FCanvasDessin = canvas; }
  // The shapes the nodes paint on that canvas, anti-aliased unless
  // printing or while the walk paints plain shapes.
  void Ellipse(const QRect& rectangle, uint8_t alpha);
  void Line(const QPoint& de, const QPoint& a);
  void Rectangle(const QRect& rectangle);
  void RoundRectangle(const QRect& rectangle, int32_t rayon);

  // The font of text without a font of its own.
  QFont DefaultFont() const { return FPolice; }
  TypeEspacementLignes LineSpacing() const { return FEspacement; }
  void SetLineSpacing(TypeEspacementLignes espacement) { FEspacement = espacement; }
  // The spacing between lines in pixels (before zoom).
  int32_t LineSpacingPx() const;

  // The colour behind the document and that of text without its own.
  TColor ColorBack = clWhite;
  TColor ColorFont = clBlack;
  // False paints every text in the skin's disabled text colour.
  bool VCLEnabled = true;
  // A text colour imposed on every node (0: none).
  TColor ColorFontOverride = 0;
  // Colours follow the skin.
  bool CouleursAuto() const { return FCouleursAuto; }
  // The palette the nodes paint with: skin colours with CouleursAuto, else
  // fixed ones (white, grey, black...).
  TColor CouleurFondPalette() const;
  // Disabled frames and text areas.
  TColor CouleurCadre() const;
  TColor CouleurContourPuce() const;
  TColor CouleurFondPuce() const;
  // The colour of disabled text and of "#" links.
  TColor CouleurTexteDesactive() const;
  // The text of inputs and lists.
  TColor CouleurPremierPlanPalette() const;
  // A node's colour as painted: unchanged without CouleursAuto; else pure
  // red, green and blue become the skin's (pale while the host is
  // selected), any other the selection text colour while it is selected,
  // black and unset the enabled text colour, the link blue the skin's link
  // colour, the grey text colour the neutral background.
  TColor CouleurAffichee(TColor couleur) const;

  // The link style of every new link node.
  TypeUrlType UrlType = utDefault;
  // Called with the "class" of each node that reads one.
  std::function<void(const QString& classe, THtmlContent* noeud)> OnDecodeClass;
  // The objects the owner hands the host, each under the key that a
  // "tobject" attribute names; a node reads no other object (an unknown key
  // gives none, and no text is ever taken for an address). Not owned.
  void InscrireObjet(const QString& cle, void* objet);
  void* ObjetInscrit(const QString& cle) const;
  // The source as the nodes read their attributes in it, ended by a NUL
  // (a bare context: none).
  virtual const QString& TexteSource() const;
  // Records a node created under the host (a bare context: nothing).
  virtual void InscrireNoeud(THtmlContent* noeud);
  // Forgets the node's descendants before they are freed.
  virtual void OublierDescendants(const THtmlContent& noeud);
  // Every descendant of that root, when the host keeps them in a list
  // (null: the walk goes over the tree).
  virtual const std::vector<THtmlContent*>* DescendantsInscrits(const THtmlContent& racine) const;
  // The document that hosts the nodes (a bare context: none).
  virtual THtmlDocument* DocumentHote() { return nullptr; }

  // The layout walk over this context (null: none).
  TMiseEnPageHtml* MiseEnPage() const { return FMiseEnPage; }
  void SetMiseEnPage(TMiseEnPageHtml* marche) { FMiseEnPage = marche; }

 protected:
  // Whether the host shows as selected (the palette's pale colours).
  virtual bool HoteSelectionne() const { return false; }

  double FZoomFactor = 1;
  double FCnvsFontRatio = 1;
  TypeDrawOptions FDrawOptions;
  TCanvas* FCanvasDessin = nullptr;
  bool FGraphics = false;
  QFont FPolice;
  TypeEspacementLignes FEspacement = lsNormal;
  bool FCouleursAuto = true;
  std::map<QString, void*> FObjets;
  TMiseEnPageHtml* FMiseEnPage = nullptr;
};

}  // namespace orvane
