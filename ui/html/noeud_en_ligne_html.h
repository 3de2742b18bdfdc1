// The inline node of the HTML engine: runs of text ("txt"), phrase and style
// tags, links, line breaks and rules, form inputs (input, select, option,
// textarea), pictures and icon-font glyphs. It adds to the node base the
// text, the state of inputs, the pictures (only "data:" sources and the
// image cache's names are ever read) and the glyph description, and binds
// the document's layout procedure of its kind.
//
//   THtmlInLine* saisie = bloc->AddInlineChild(hiInput);
//   saisie->ReadAttributes(debut, fin);      // type="checkbox" checked
//   saisie->SetChecked(false);                 // Updated() is now true
//
// Main thread only; nothing here raises on a source.
#pragma once

#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/html/contenu_html.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <utility>

namespace orvane {

class THtmlInLine : public THtmlContent {
 public:
  explicit THtmlInLine(TypeHtmlInLine type = hiSpan);
  ~THtmlInLine() override;
  THtmlInLine(const THtmlInLine&) = default;
  THtmlInLine& operator=(const THtmlInLine&) = default;

  bool EstBloc() const override { return false; }
  // At most the document's line-spacing pen.
  int32_t BorderWidth() const override;
  void SetDrawFunc() override;
  // A textarea's size from its rows and columns in "M"s of the canvas font
  // (25 by 2 when neither they nor a width or height is set).
  QSize GetSize(const TRect& rectangle, bool remplir) const override;
  // From the pen, inside the paddings of the node's filled size.
  TRect GetContentRect(const TRect& rectangle, const QPoint& position) override;
  // A textarea's lines are the text height alone.
  int32_t GetLineHeight(int32_t hauteurTexte, int32_t interligne) const override;
  // A text or an input takes no child.
  bool CanAddChild(TypeHtmlInLine type) const override;
  // Never for the text, input and plain style kinds.
  bool HasBorder() const override;
  // Draws the borders while painting and moves the pen 2 pixels on.
  bool FinishDraw(QPoint& plume, int32_t& maxX) override;
  // One rectangle per line of the laid-out descendants, grown by the
  // paddings, half the border and one pixel.
  bool GetBorderRects(std::vector<TRect>& rectangles) const override;
  // Then the background of the nearest inline ancestor (within the block,
  // every ancestor for a glyph).
  void ResolveInheritedStyle() override;
  // Inputs and text areas keep their own text colour.
  bool InheritsFontColor() const override;
  void ApplyAttribute(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin) override;
  QString InfosToString() const override;
  // A textarea takes only text (null for any other kind).
  THtmlInLine* AddInlineChild(TypeHtmlInLine type) override;
  QString TypeToString() const override { return NomInLine(FInLineType); }
  // Then " => @" and the link, and the text.
  QString DebugLine(bool parentTree) const override;

  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType type) { FUrlType = type; }

  // The value cut to MaxLength characters (whole when MaxLength is not
  // positive).
  QString Value() const;
  // On an input only, when it changes: stored, and the node marked Updated.
  void SetValue(const QString& valeur);
  bool Checked() const { return FChecked; }
  void SetChecked(bool coche);
  bool Down() const { return FDown; }
  void SetDown(bool enfonce);
  // Also true while the document is disabled.
  bool Disabled() const { return GetDisabled(); }
  bool GetDisabled() const;
  void SetDisabled(bool desactive);
  const QString& Name() const { return FName; }
  bool IsReadOnly() const { return FReadOnly; }
  int32_t MaxLength() const { return FMaxLength; }
  int32_t InputSize() const { return FInputSize; }
  int32_t Rows() const { return FRows; }
  int32_t Cols() const { return FCols; }

  // span: its inline descendants' texts; txt, select, option: their text;
  // textarea: its text and its descendants', every CR as CR LF.
  QString ClearText() const { return GetClearText(); }
  QString GetClearText() const;
  // Normalised by kind (blanks of a text joined, an input's value, a text
  // area's single text child).
  void SetClearText(const QString& texte);
  // A text's characters as given, not normalised (the parser has decoded
  // them).
  const QString& Texte() const { return FClearText; }
  void SetTexte(QString texte) { FClearText = std::move(texte); }
  // The words laid out in viewer mode.
  const QStringList& TextArray() const { return FTextArray; }

  // The picture the node shows: decoded from its "data:" source, a
  // resource's, or the image cache's (not owned); null when none.
  const TGraphic* Image() const;
  const QString& ResourceId() const { return FResourceId; }

  // The glyph of an orvafont node; with base colours, the overlay takes
  // the font colour and no background is given.
  TypeInfoChar GetInfoChar(bool couleursDeBase) const;
  // The glyph's box on the document's canvas in a box of the size's
  // height (twice as wide for private-use characters).
  QSize MesurerGlyphe(const TypeInfoChar& glyphe, const QSize& taille) const;

  // The pointer is over the node (set by the viewer).
  bool Over = false;

 protected:
  // The link style: blue and underlined (under the pointer only for
  // utRollOver); a "#" link in the disabled text colour.
  void AppliquerStyleLien();
  void LireImageSource(const QString& valeur);
  void LireImageRessource(const QString& nom);

  QString FValue;
  mutable QString FMaxLValue;
  TypeProcedureMiseEnPage FDrawFunc = TypeProcedureMiseEnPage::Aucune;
  QString FClearText;
  QStringList FTextArray;
  TypeHtmlInLine FInLineType;
  TypeInputAttribute FInputAttribute = iaText;
  TypeUrlType FUrlType = utDefault;
  bool FDown = false;
  bool FChecked = false;
  bool FDisabled = false;
  QString FName;
  TGraphic FWicImg;
  const TGraphic* FPng = nullptr;
  TGraphic FJpg;
  TGraphic FBmp;
  int32_t FInputGraphicWidth = 0;
  int32_t FRows = 0;
  int32_t FCols = 0;
  bool FReadOnly = false;
  int32_t FMaxLength = 1024;
  int32_t FInputSize = 0;
  TypeCodeChar FOrvaCode = 0;
  TypeOrvaFontSuperposition FOrvaSuperPos = fsNone;
  TypeOrvaFontColor FOrvaSupClr = fcNone;
  QString FOrvaStateText;

  friend class THtmlContent;
  friend class TMiseEnPageHtml;

 public:
  TypeProcedureMiseEnPage DrawFunc() const { return FDrawFunc; }
};

// The decoded picture of a "data:" source (CR and LF ignored): PNG, JPEG,
// GIF, TIFF and BMP; none for any other text, a metafile, an undecodable
// or empty picture, a text longer than kLongueurMaximaleDonneesImage or a
// picture above the reader's allocation limit.
inline constexpr qsizetype kLongueurMaximaleDonneesImage = 16 * 1024 * 1024;
TGraphic ImageDeDonneesHtml(QStringView source);

}  // namespace orvane
