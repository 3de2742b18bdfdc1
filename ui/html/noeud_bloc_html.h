// The block node of the HTML engine (div, p, headings, lists and items,
// tables, rows, cells, captions, quotes, field sets and legends, and the
// ignored head, meta, script, link) and the base of the document. It adds
// to the node base the block kind, the cells' spans and padding, the box
// geometry of blocks and field sets, and the line table through which the
// measuring walk records, line by line, the offset and word spacing of an
// aligned block that the painting walk then replays.
//
//   THtmlBlock* cellule = ligne->AddBlockChild(hbTd);
//   cellule->ReadAttributes(debut, fin);      // colspan="2"
//   cellule->ColSpan();                        // 2 (a span of 1 is 0)
//
// Main thread only; nothing here raises on a source.
#pragma once

#include "ui/html/contenu_html.h"

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

class THtmlInLine;
class TTableManager;

// How a table's columns were sized by its last measure.
enum TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };

class THtmlBlock : public THtmlContent {
 public:
  // One laid-out line of an aligned block.
  struct TypeLineInfo {
    int32_t LineOffsetX = 0;    // moves the line right (right, centre)
    int32_t WordSpacingX = 0;   // added after each word (justification)
    int32_t LineModulo = 0;     // pixels left, one per word from the first
    int32_t TmpLineModulo = 0;  // LineModulo counted down while painting
    friend bool operator==(const TypeLineInfo&, const TypeLineInfo&) = default;
  };

  explicit THtmlBlock(TypeHtmlBlock type = hbDiv);
  ~THtmlBlock() override;
  THtmlBlock(const THtmlBlock&);
  THtmlBlock& operator=(const THtmlBlock&);

  bool EstBloc() const override { return true; }
  // A cell's is at most half of its table's.
  int32_t BorderWidth() const override;
  void SetDrawFunc() override;
  // Inside the margins, paddings and border, against the block's own width;
  // down to the rectangle's bottom unless the block clips its content.
  TRect GetContentRect(const TRect& rectangle, const QPoint& position) override;
  // A cell adds its cell padding on each side.
  int32_t GetPaddingLeft(int32_t reference) const override;
  int32_t GetPaddingRight(int32_t reference) const override;
  int32_t GetPaddingTop() const override;
  int32_t GetPaddingBottom() const override;
  // Draws the borders while painting; the pen does not move.
  bool FinishDraw(QPoint& plume, int32_t& maxX) override;
  // The explicit border rectangle, else the whole box of a table, row or
  // cell, else the border box (the second laid-out rectangle).
  bool GetBorderRects(std::vector<TRect>& rectangles) const override;
  // Adds "line-height", "list-style-type" and "transform".
  bool ApplyCSSProperty(int32_t code, const QString& valeur) override;
  // Then a table part's background settled from its cell, row and table.
  void ResolveInheritedStyle() override;
  bool InheritsFontColor() const override { return true; }
  void ApplyAttribute(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin) override;
  QString TypeToString() const override { return NomBlock(FBlockType); }
  // Then a measured table's " Collapsed", " Expanded" or " Fixed".
  QString DebugLine(bool parentTree) const override;
  // A field set is framed around its legend.
  void DrawBorders() override;

  // Creates and appends a block child with the defaults of its kind;
  // raises "Ajout noeud interdit !" when the node takes none.
  THtmlBlock* AddBlockChild(TypeHtmlBlock type);
  // Exact lookups of a tag name.
  static bool TryGetInlineType(QStringView nom, TypeHtmlInLine& type);
  static bool TryGetBlockType(QStringView nom, TypeHtmlBlock& type);

  TypeHtmlBlock BlockType() const { return FBlockType; }
  // The sizing of the table's last measure (tlFixed before the first).
  TypeTableLayout TableLayout() const;
  // The table's sizing and placing, built at its first layout (null before).
  const TTableManager* TableManager() const { return FTableManager.get(); }
  TypeProcedureMiseEnPage DrawFunc() const { return FDrawFunc; }
  int32_t RowSpan() const { return FRowSpan; }
  int32_t ColSpan() const { return FColSpan; }
  int32_t CellPadding() const { return FCellPadding; }
  TypeUlAttribute UlAttribute() const { return FUlAttribute; }
  TypeOlAttribute OlAttribute() const { return FOlAttribute; }
  // The mark of an ordered list's item of that rank (from 1) in the list's
  // numbering: digits, letters or Roman numerals, capital or small.
  QString NumeroDeListe(int32_t rang) const;

  // The line table. Measuring records a line at its end; painting replays
  // the offsets in order.
  void BeginLineTable();
  void ClearLineTable();
  // The free space of the line ended by the pen, as an offset (right,
  // centre) or as word spacing (justify, unless the block is ending, the
  // line holds one word or ended with a br or hr).
  void RecordLine(const THtmlInLine* dernier, const TRect& rectangle, const QPoint& plume);
  // The next line's offset (zeros beyond the table).
  TypeLineInfo NextLineOffset();
  void RewindLineTable();
  const std::vector<TypeLineInfo>* LinesInfo() const { return FLinesInfo.get(); }

 protected:
  TypeProcedureMiseEnPage FDrawFunc = TypeProcedureMiseEnPage::Aucune;
  TypeHtmlBlock FBlockType;
  int32_t FRowSpan = 0;
  int32_t FColSpan = 0;
  int32_t FCellPadding = 1;
  // A table's manager, never copied with the block.
  std::unique_ptr<TTableManager> FTableManager;
  std::unique_ptr<std::vector<TypeLineInfo>> FLinesInfo;
  int32_t FLinesIndex = 0;
  TRect FBkpLinesRect;
  bool FOffsetNextInline = false;
  int32_t FWordsCount = 0;
  bool FEndingBlock = false;

  friend class THtmlContent;
  friend class TMiseEnPageHtml;
  friend class TTableManager;
};

}  // namespace orvane
