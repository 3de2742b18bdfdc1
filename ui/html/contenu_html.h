// The node base of the HTML engine: every node (inline, block) carries its
// style as the program's CSS subset sets it (font, colours, alignment,
// margins, paddings, borders, outline, sizes, line height, overflow),
// inherited from its ancestors, read from its tag's attributes and style
// declarations, and scaled at use by its context's zoom and resolution
// ratio (lengths are stored as 96-DPI pixels, pt and px already multiplied
// by the ratio). It also holds its laid-out rectangles, identity
// attributes and link, and paints its borders.
//
//   THtmlInLine* texte = bloc->AddInlineChild(hiText);
//   texte->ReadAttributes(debut, fin);            // in the context's source
//   texte->ResolveInheritedStyle();
//   const int32_t marge = texte->MarginLeft(largeurBloc);
//
// A node owns its children; main thread only. Nothing here raises on a
// source: bad values are ignored or read as 0 or as the default colour.
#pragma once

#include "application/skin/couleur.h"
#include "ui/drawing/canvas.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/bases/rectangle.h"
#include "ui/html/contexte_html.h"
#include "ui/html/vocabulaire_html.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace orvane {

class THtmlBlock;
class THtmlDocument;
class THtmlInLine;

// The document's layout procedure that a node's kind binds (none for the
// kinds laid out by their parent: rows, cells, legends and ignored tags).
enum class TypeProcedureMiseEnPage : uint8_t {
  Aucune,
  LayoutText,
  LayoutBr,
  LayoutHr,
  LayoutInput,
  LayoutSelect,
  LayoutTextArea,
  LayoutImage,
  LayoutGlyph,
  LayoutInlineContainer,
  LayoutDivP,
  LayoutTable,
  LayoutHeading,
  LayoutList,
  LayoutListItem,
  LayoutBlockquote,
  LayoutFieldSet,
  LayoutCaption
};

// The text-decoration flags of a node: one bit per TypeTextDecoration.
using TypeTextDecorations = uint8_t;
constexpr TypeTextDecorations DrapeauDecoration(TypeTextDecoration d) { return static_cast<uint8_t>(1u << d); }

class THtmlContent;

// The children a node owns; a copy of a node has none. A tree however deep
// is freed without recursion.
class TEnfantsHtml : public std::vector<std::unique_ptr<THtmlContent>> {
 public:
  TEnfantsHtml() = default;
  TEnfantsHtml(const TEnfantsHtml&);
  TEnfantsHtml& operator=(const TEnfantsHtml&);
  TEnfantsHtml(TEnfantsHtml&&) noexcept = default;
  TEnfantsHtml& operator=(TEnfantsHtml&&) noexcept = default;
  ~TEnfantsHtml();
};

class THtmlContent {
 public:
  THtmlContent();
  virtual ~THtmlContent();
  // A copy is a detached description of the node: its fields and rectangles,
  // without children.
  THtmlContent(const THtmlContent&) = default;
  THtmlContent& operator=(const THtmlContent&) = default;

  virtual bool EstBloc() const = 0;
  // Whether a point lies in one of the node's laid-out rectangles.
  bool Contient(const QPoint& point) const;

  // The largest border width, scaled by RealSize.
  virtual int32_t BorderWidth() const;
  // Binds the node's layout procedure by its tag.
  virtual void SetDrawFunc() = 0;
  // The node's explicit size in the rectangle: width and height from their
  // pixels (at most the rectangle's) or percentages (a height's against its
  // reference ancestor); with fill, what is unset takes the rectangle's.
  virtual QSize GetSize(const TRect& rectangle, bool remplir) const;
  // The rectangle left for the node's content.
  virtual TRect GetContentRect(const TRect& rectangle, const QPoint& position) = 0;
  // The line advance decided by the nearest block (the node or an
  // ancestor): its fixed height (RealSize), per cent of the text height, or
  // factor of text height plus spacing; else text height plus spacing.
  virtual int32_t GetLineHeight(int32_t hauteurTexte, int32_t interligne) const;
  virtual int32_t GetPaddingLeft(int32_t reference) const;
  virtual int32_t GetPaddingRight(int32_t reference) const;
  // Unscaled pixels.
  virtual int32_t GetPaddingTop() const;
  virtual int32_t GetPaddingBottom() const;
  // True while the node is opened; raises "Impossible d'affecter un
  // document !" for a node without context.
  virtual bool CanAddChild(TypeHtmlInLine type) const;
  virtual bool HasBorder() const;
  // The node's closing step after its layout procedure.
  virtual bool FinishDraw(QPoint& plume, int32_t& maxX) = 0;
  // The rectangles DrawBorders draws around; false for none.
  virtual bool GetBorderRects(std::vector<TRect>& rectangles) const = 0;
  // Applies one CSS property by its code (TypeProprieteCSS) with its value
  // lower-cased; false for a code the node does not handle. An empty value
  // changes nothing. "line-height", "list-style-type" and "transform" are
  // the blocks'.
  virtual bool ApplyCSSProperty(int32_t code, const QString& valeur);
  // Completes the style from the ancestors, nearest first (run once).
  virtual void ResolveInheritedStyle();
  virtual bool InheritsFontColor() const = 0;
  // Applies one attribute (code TypeAttributHtml) whose value runs from
  // debut to fin in the context's source; for "style", one declaration
  // whose property is nomPropriete.
  virtual void ApplyAttribute(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin);
  // The node's style on one line, for debugging.
  virtual QString InfosToString() const;
  // Creates and appends an inline child with the defaults of its kind;
  // raises "Ajout noeud interdit !" when the node takes none.
  virtual THtmlInLine* AddInlineChild(TypeHtmlInLine type);
  // The node's tag name.
  virtual QString TypeToString() const = 0;
  // GetDepth and " " with parentTree, then the id, " OVERFLW!" and the
  // hidden overflow.
  virtual QString DebugLine(bool parentTree) const;
  // Paints the borders and outline on the context's canvas.
  virtual void DrawBorders();

  // The size times the context's zoom, truncated; unchanged without one.
  int32_t RealSize(int32_t taille) const;
  // The size times the zoom and the resolution ratio, truncated.
  int32_t RealDPISize(int32_t taille) const;
  // RealSize of the pixels when set, else that per cent of the reference.
  int32_t SizeOrPerCent(int32_t pixels, int32_t pourCent, int32_t reference) const;
  int32_t MarginLeft(int32_t reference) const;
  int32_t MarginRight(int32_t reference) const;
  int32_t MarginTop() const;
  int32_t MarginBottom() const;
  // Padding, border and margin below the content.
  int32_t LostBottom() const;
  // Right, centred or justified.
  bool IsAligned() const;
  // Overflow hidden with an explicit or referred height, outside print mode.
  bool ClipsContent() const;
  // Sets the parent and copies its alignments, text angle and link.
  void SetParent(THtmlContent* parent);
  THtmlContent* Parent() const { return FParent; }
  // The nearest block ancestor (cached); null at the top.
  THtmlBlock* GetParentBlock() const;
  THtmlBlock* ParentBlock() const { return GetParentBlock(); }
  // The tooltip: written escaped, read with &quot; &gt; &lt; &amp; turned back.
  QString Title() const;
  void SetTitle(const QString& titre);
  // The text colour as drawn: the context's disabled text, the selection's,
  // its override, the node's own, or the context's.
  TColor GetColorFont() const;
  // The frame colour as drawn: the context's neutral one when disabled,
  // the selection text's when selected, else the node's own.
  TColor GetColorFrame() const;
  // The union of the node's rectangles, else of its children's.
  QRect GetZoneRect() const;
  QRect ZoneRect() const { return GetZoneRect(); }
  // "<tag>" per node from the root down, each line three spaces deeper and
  // ended by CR LF, then the node's own indentation.
  QString GetDepth() const;
  // Reads the attribute text of an opening tag (from the end of its name to
  // just after its ">") in the context's source and applies each attribute.
  void ReadAttributes(qsizetype debut, qsizetype fin);

  TColor ColorBack() const { return FColors[fcsBkg]; }
  void SetColorBack(TColor couleur) { FColors[fcsBkg] = couleur; }
  TColor ColorFont() const { return GetColorFont(); }
  void SetColorFont(TColor couleur) { FColors[fcsFont] = couleur; }
  TColor ColorFrame() const { return GetColorFrame(); }
  void SetColorFrame(TColor couleur) { FColors[fcsFrame] = couleur; }
  // The document that hosts the node (null under a bare context).
  THtmlDocument* Document() const { return FContexte ? FContexte->DocumentHote() : nullptr; }
  void SetDocument(THtmlDocument* document);
  // What the node reads from its host: scaling, canvas, mode, colours,
  // source.
  TContexteHtml* Contexte() const { return FContexte; }
  void SetContexte(TContexteHtml* contexte) { FContexte = contexte; }
  const std::vector<std::unique_ptr<THtmlContent>>& ChildNodes() const { return FChildNodes; }
  int32_t Width() const { return FWidth; }
  void SetHeight(int32_t hauteur) { FHeight = hauteur; }
  void SetHeightPerCent(int32_t pourCent) { FHeightPerCent = pourCent; }
  bool Updated() const { return FContentModified; }
  const QString& NodeClass() const { return FClass; }
  const QString& OnClick() const { return FOnClick; }
  const QString& OnMouseOver() const { return FOnMouseOver; }
  const QString& OnMouseOut() const { return FOnMouseOut; }
  int32_t TextAngle() const { return FTextAngle; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool selectionne) { FSelected = selectionne; }
  bool FullyVisible() const { return FFullyVisible; }
  bool Hidden() const { return FHidden; }
  // Made by the document's search (its highlights and the texts they cut),
  // taken out with the highlights.
  bool InternalUse() const { return FInternalUse; }
  // The pen where the last painting walk laid the node out.
  const QPoint& BckUpTopLeftPos() const { return FBckUpTopLeftPos; }
  // Opened while the node takes children.
  TypeBlockState State() const { return FState; }
  const QString& FontName() const { return FftName; }
  void SetFontName(const QString& nom) { FftName = nom; }
  int32_t FontSize() const { return FftSize; }
  void SetFontSize(int32_t taille) { FftSize = taille; }
  TFontStyles FontStyles() const { return FftStyles; }
  void SetFontStyles(TFontStyles styles) { FftStyles = styles; }
  int64_t NodeTag() const { return FNodeTag; }
  // The object the owner handed the context under the "tobject" key; not
  // owned.
  void* NodeData() const { return FNodeData; }
  void* ReservedDoNotUse() const { return FReserved; }

  // The id attribute.
  QString Id;
  // The link target (of an a and of every node created inside it).
  QString URL;
  // The rectangles of the last layout (in the last Draw's coordinates), and
  // those recorded in measuring mode.
  std::vector<QRect> Rects;
  std::vector<QRect> CalcRects;
  // The node's characters in the laid-out text: Debut to Fin (excluded).
  int32_t Debut = 0;
  int32_t Fin = 0;

 protected:
  // Raises "Ajout noeud interdit !".
  [[noreturn]] static void RefuserEnfant();
  // Appends a child the node owns.
  void AjouterEnfant(std::unique_ptr<THtmlContent> enfant);

  // The operations on any node of the tree through which the document
  // builds and edits it (parser, stray table content, search highlights):
  // a node closed to children; one marked as made by the search; one taken
  // out of its parent's children, its parent forgotten, answered owned
  // (null when the parent did not hold it); a child inserted at a rank of
  // the parent's children (its parent set by the caller); the children the
  // test picks freed; the whole list of children exchanged for another,
  // the former answered.
  static void Fermer(THtmlContent& noeud);
  static void MarquerInterne(THtmlContent& noeud);
  static std::unique_ptr<THtmlContent> Detacher(THtmlContent& noeud);
  static void InsererEnfant(THtmlContent& parent, size_t rang, std::unique_ptr<THtmlContent> enfant);
  static void RetirerEnfants(THtmlContent& parent, const std::function<bool(const THtmlContent*)>& retire);
  static TEnfantsHtml EchangerEnfants(THtmlContent& parent, TEnfantsHtml enfants);
  // The resolution ratio of the context (1 without one).
  double RatioResolution() const;

  THtmlContent* FParent = nullptr;
  bool FSelected = false;
  bool FHidden = false;
  int32_t FBorderRadius = 0;
  mutable THtmlBlock* FParentBlock = nullptr;
  bool FOverrideFtSize = false;
  bool FFullyVisible = true;
  bool FAttrDecoded = false;
  TContexteHtml* FContexte = nullptr;
  TRect FDrawBorderRect;
  bool FInternalUse = false;
  QString FResourceId;
  QString FClass;
  QString FOnClick;
  QString FOnMouseOver;
  QString FOnMouseOut;
  TypeVAlignment FVAlign = vaInherit;
  TypeHAlignment FHAlign = haInherit;
  int32_t FTextAngle = 0;
  TColor FBckUpBrushColor = clNone;
  QPoint FBckUpTopLeftPos;
  TRect FBckUpDrawingRect;
  int32_t FBckUpLineSize = 0;
  int32_t FBckUpIncreaseLineInputTop = 0;
  int32_t FBckUpIncreaseLineInputBottom = 0;
  bool FBckUpFirstOfTheLine = false;
  TEnfantsHtml FChildNodes;
  TypeBlockState FState = TypeBlockState::opened;
  TColorsArray FColors = {clNone, clNone, clNone};
  TypeOlAttribute FOlAttribute = TypeOlAttribute::Numeric;
  TypeUlAttribute FUlAttribute = TypeUlAttribute::ulNone;
  TypeOverflowAttribute FOverflowAttribute = oaInherit;
  TypeTxtOverflowAttr FTxtOverflowAttribute = toaInherit;
  TypeWhiteSpace FWhiteSpace = whsInherit;
  bool FContentModified = false;
  bool FCumulDeltaFtSize = false;
  // As written in the source (escaped).
  QString FTitle;
  int32_t FDeltaFtSize = 0;
  QString FftName;
  int32_t FftSize = 0;
  TypeParamUnit FFtUnit = puNotDefined;
  TFontStyles FftStyles = 0;
  TypeTextDecorations FTextDeco = DrapeauDecoration(tdInherit);
  TypeFontWeight FFontWeight = fwInherit;
  int32_t FBoldValue = 0;
  TypeFontStyle FFontStyle = ftsInherit;
  int32_t FLineHeight = 0;
  int32_t FLineHPerCent = 0;
  double FLineHFactor = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FWidthPerCent = 0;
  int32_t FHeightPerCent = 0;
  const THtmlContent* FRelativeHCHeight = nullptr;
  TBorderPixels FMarginPixels = {0, 0, 0, 0};
  TRect FMarginPerCent;
  TBorderPixels FBorderPixels = {0, 0, 0, 0};
  TBorderColors FBorderColors = {clNone, clNone, clNone, clNone};
  TBorderStyles FBorderStyles = {psClear, psClear, psClear, psClear};
  TBorderPixels FPaddingPixels = {0, 0, 0, 0};
  TRect FPaddingPerCent;
  TypeOnOffNot FShadowText = TypeOnOffNot::NotDefined;
  QSize FShadowSize;
  TColor FShadowClr = clNone;
  bool FPreStyle = false;
  TBorderColors FOutlineColors = {clNone, clNone, clNone, clNone};
  TBorderPixels FOutlinePixels = {0, 0, 0, 0};
  TBorderStyles FOutlineStyles = {psClear, psClear, psClear, psClear};
  int64_t FNodeTag = 0;
  void* FNodeData = nullptr;
  void* FReserved = nullptr;

  friend class THtmlBlock;
  friend class THtmlInLine;
  friend class TEnfantsHtml;
  friend class TMiseEnPageHtml;
  friend class TTableManager;
};

}  // namespace orvane
