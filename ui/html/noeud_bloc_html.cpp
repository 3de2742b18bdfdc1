/*
 * Gives block nodes their defaults, styles, box geometry, borders and line alignment.
 * AddBlockChild creates a node and registers it with the context, ApplyAttribute and
 * ApplyCSSProperty then fill it from the source, and ResolveInheritedStyle settles the backgrounds
 * of table parts. Layout runs as two walks told apart by the context's ModeMesure: while
 * measuring, RecordLine appends one entry per line, and while painting, NextLineOffset reads the
 * entries back in the same order. BeginLineTable must open both walks, since it resets the index
 * that the replay counts with.
 */
#include "ui/html/noeud_bloc_html.h"

#include "foundation/values/numerotation.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/gestionnaire_table_html.h"
#include "ui/html/lecture_css.h"
#include "ui/html/mise_en_page_html.h"
#include "ui/html/noeud_en_ligne_html.h"

#include <algorithm>

namespace orvane {

namespace {

bool EstCellule(TypeHtmlBlock type) { return type == hbTd || type == hbTh; }
bool EstPartieTable(TypeHtmlBlock type) { return type == hbTable || type == hbTr || EstCellule(type); }

// Gives null for an inline node as well as for a null one, so callers can climb through parents
// with a single test.
const THtmlBlock* CommeBloc(const THtmlContent* noeud) {
  return noeud && noeud->EstBloc() ? static_cast<const THtmlBlock*>(noeud) : nullptr;
}

}  // namespace

// FDrawFunc stays at Aucune until SetDrawFunc runs; AddBlockChild calls it for the nodes it
// creates.
THtmlBlock::THtmlBlock(TypeHtmlBlock type) : FBlockType(type) {}
// Defined here and not in the header, where TTableManager is only declared and the unique_ptr
// could not destroy it.
THtmlBlock::~THtmlBlock() = default;

// A manager can exist before it has measured anything, hence the test of FMesuree before its
// Layout is trusted.
TypeTableLayout THtmlBlock::TableLayout() const {
  return FTableManager && FTableManager->FMesuree ? FTableManager->Layout : tlFixed;
}

// The line table is duplicated, so the two blocks never share a vector. The table manager is left
// null, and a copied table therefore answers tlFixed until it is measured itself.
THtmlBlock::THtmlBlock(const THtmlBlock& autre)
    : THtmlContent(autre),
      FDrawFunc(autre.FDrawFunc),
      FBlockType(autre.FBlockType),
      FRowSpan(autre.FRowSpan),
      FColSpan(autre.FColSpan),
      FCellPadding(autre.FCellPadding),
      FLinesInfo(autre.FLinesInfo ? std::make_unique<std::vector<TypeLineInfo>>(*autre.FLinesInfo) : nullptr),
      FLinesIndex(autre.FLinesIndex),
      FBkpLinesRect(autre.FBkpLinesRect),
      FOffsetNextInline(autre.FOffsetNextInline),
      FWordsCount(autre.FWordsCount),
      FEndingBlock(autre.FEndingBlock) {}

// The copy is made before this block is touched, and its line table is then moved in. The block's
// own manager is dropped, because its measure belongs to the content being replaced.
THtmlBlock& THtmlBlock::operator=(const THtmlBlock& autre) {
  if (this != &autre) {
    THtmlBlock copie(autre);
    THtmlContent::operator=(copie);
    FDrawFunc = copie.FDrawFunc;
    FBlockType = copie.FBlockType;
    FRowSpan = copie.FRowSpan;
    FColSpan = copie.FColSpan;
    FCellPadding = copie.FCellPadding;
    FTableManager.reset();
    FLinesInfo = std::move(copie.FLinesInfo);
    FLinesIndex = copie.FLinesIndex;
    FBkpLinesRect = copie.FBkpLinesRect;
    FOffsetNextInline = copie.FOffsetNextInline;
    FWordsCount = copie.FWordsCount;
    FEndingBlock = copie.FEndingBlock;
  }
  return *this;
}

// Halving rounds down: with a table border of 3 a cell gets at most 1, and with a table border of
// 1 it gets none. A cell that finds no table above it keeps its own width.
int32_t THtmlBlock::BorderWidth() const {
  const int32_t largeur = THtmlContent::BorderWidth();
  if (!EstCellule(FBlockType)) return largeur;
  // The table is the row's parent (or, before repair, the cell's own).
  const THtmlBlock* table = CommeBloc(FParent);
  if (table && table->FBlockType == hbTr) table = CommeBloc(table->FParent);
  if (!table || table->FBlockType != hbTable) return largeur;
  return std::min(largeur, table->BorderWidth() / 2);
}

void THtmlBlock::SetDrawFunc() {
  using P = TypeProcedureMiseEnPage;
  switch (FBlockType) {
    case hbDiv:
    case hbP: FDrawFunc = P::LayoutDivP; break;
    case hbTable: FDrawFunc = P::LayoutTable; break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: FDrawFunc = P::LayoutHeading; break;
    case hbUl:
    case hbOl: FDrawFunc = P::LayoutList; break;
    case hbLi: FDrawFunc = P::LayoutListItem; break;
    case hbBlockquote: FDrawFunc = P::LayoutBlockquote; break;
    case hbFieldSet: FDrawFunc = P::LayoutFieldSet; break;
    case hbCaption: FDrawFunc = P::LayoutCaption; break;
    // Rows, cells, legends and the ignored head kinds end here, without a layout procedure of
    // their own.
    default: FDrawFunc = P::Aucune; break;
  }
}

// Only the vertical part of the position is used; horizontally the block starts from the
// rectangle's left edge, wherever the pen stands.
TRect THtmlBlock::GetContentRect(const TRect& rectangle, const QPoint& position) {
  const QSize s = GetSize(rectangle, true);
  const int32_t bordure = BorderWidth();
  TRect r;
  r.Left = rectangle.Left + MarginLeft(s.width()) + GetPaddingLeft(s.width()) + bordure;
  r.Top = position.y() + MarginTop() + GetPaddingTop() + bordure;
  // The nearer of two limits wins: the block's own width or the rectangle's right edge less margin
  // and padding. In a rectangle from 0 to 200, a width of 100 with margins of 10, paddings of 5
  // and a border of 1 gives Left 16 and Right min(116, 185) - 1 = 115.
  r.Right =
      std::min(r.Left + s.width(), rectangle.Right - MarginRight(s.width()) - GetPaddingRight(s.width())) - bordure;
  r.Bottom = rectangle.Bottom;
  // The upper bound is raised to r.Top when the block starts below the rectangle, because
  // std::clamp requires its low bound not to exceed its high one. Such a block gets a height of
  // zero.
  if (ClipsContent())
    r.Bottom = std::clamp(r.Top + s.height() - MarginBottom() - GetPaddingBottom() - bordure, r.Top,
                          std::max(r.Top, rectangle.Bottom));
  return r;
}

int32_t THtmlBlock::GetPaddingLeft(int32_t reference) const {
  return THtmlContent::GetPaddingLeft(reference) + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingRight(int32_t reference) const {
  return THtmlContent::GetPaddingRight(reference) + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingTop() const {
  return THtmlContent::GetPaddingTop() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

int32_t THtmlBlock::GetPaddingBottom() const {
  return THtmlContent::GetPaddingBottom() + (EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

// The answer is the same in both walks; only the drawing is withheld while measuring.
bool THtmlBlock::FinishDraw(QPoint&, int32_t&) {
  const bool bordure = HasBorder();
  if (bordure && FContexte && !FContexte->ModeMesure()) DrawBorders();
  return bordure;
}

bool THtmlBlock::GetBorderRects(std::vector<TRect>& rectangles) const {
  rectangles.clear();
  if (!FDrawBorderRect.IsEmpty()) {
    rectangles.push_back(FDrawBorderRect);
    return true;
  }
  // Table parts are framed on their first rectangle and other blocks on their second, so a plain
  // block with a single rectangle has nothing to frame and answers false.
  const size_t rang = EstPartieTable(FBlockType) ? 0 : 1;
  if (Rects.size() <= rang) return false;
  rectangles.push_back(TRect::DepuisQRect(Rects[rang]));
  return true;
}

// The base class gets the property first; what follows handles the ones it declines. An empty
// value changes nothing here.
bool THtmlBlock::ApplyCSSProperty(int32_t code, const QString& valeur) {
  if (THtmlContent::ApplyCSSProperty(code, valeur)) return true;
  if (valeur.isEmpty()) return false;
  switch (code) {
    case pcLineHeight:
      // A value that LireLongueur cannot read as a length, such as a bare factor, is kept in
      // FLineHFactor. The length is then zeroed so that an earlier one does not remain beside the
      // factor.
      if (LireLongueur(valeur, FLineHeight, FLineHPerCent, true, RatioResolution()) == puNotDefined) {
        FLineHFactor = LireReel(valeur);
        FLineHeight = 0;
      }
      return false;
    case pcListStyleType: ChercherMotCle(kMotsClesUl, valeur, FUlAttribute); return true;
    case pcTransform: {
      const qsizetype position = valeur.indexOf(u"rotate(");
      // The 7 skips the characters of "rotate(". The remainder keeps the sign of the angle: 450
      // becomes 90 and -450 becomes -90.
      if (position >= 0) FTextAngle = LireEntier(QStringView(valeur).sliced(position + 7), 0) % 360;
      return true;
    }
    default: return false;
  }
}

// Runs after the base class, whose result it overrides for table parts. The walk begins at the
// node itself and climbs, so the nearest background wins in the order cell, row, table. It ends at
// the first table met, which keeps a nested table from looking at the cell that holds it.
void THtmlBlock::ResolveInheritedStyle() {
  THtmlContent::ResolveInheritedStyle();
  if (!EstPartieTable(FBlockType)) return;
  bool enTete = false;
  for (const THtmlContent* a = this; a; a = a->FParent) {
    const THtmlBlock* bloc = CommeBloc(a);
    if (!bloc) continue;
    const TColor fond = bloc->FColors[fcsBkg];
    switch (bloc->FBlockType) {
      case hbTable:
        if (fond != clNone) FColors[fcsBkg] = fond;
        FCellPadding = bloc->FCellPadding;
        return;
      case hbTr:
        if (fond != clNone) {
          FColors[fcsBkg] = fond;
          return;
        }
        // A row without a background must not erase the neutral one that a header cell set a step
        // earlier in this walk.
        if (!enTete) FColors[fcsBkg] = clNone;
        break;
      case hbTd:
        if (fond != clNone) {
          FColors[fcsBkg] = fond;
          return;
        }
        FColors[fcsBkg] = clNone;
        break;
      case hbTh:
        if (fond != clNone) {
          FColors[fcsBkg] = fond;
          return;
        }
        // A header cell without a background takes the neutral one and the matching text colour. A
        // coloured row or table met higher up still replaces the background, but the text colour
        // set here stays.
        FColors[fcsBkg] = CouleurFondNeutre();
        FColors[fcsFont] = CouleurTexte(true);
        enTete = true;
        break;
      default: break;
    }
  }
}

// The two positions delimit the value in the context's source text; without a context the value is
// empty. For a style, nomPropriete is the name of one CSS property and the range holds the value
// of that property alone.
void THtmlBlock::ApplyAttribute(const QString& nomPropriete, int32_t code, qsizetype debut, qsizetype fin) {
  THtmlContent::ApplyAttribute(nomPropriete, code, debut, fin);
  const QString valeur = FContexte ? TexteEntre(FContexte->TexteSource(), debut, fin) : QString();
  switch (code) {
    case ahStyle: {
      constexpr TypeHtmlsBlock kSansStyle{hbHead, hbMeta, hbScript, hbLink, hbCaption};
      if (kSansStyle.Contains(FBlockType)) break;
      // An unknown property has a negative code and is ignored. The value is lowered first, so
      // keywords match whatever their case in the source.
      if (const int32_t propriete = CodeProprieteCSS(nomPropriete); propriete >= 0)
        ApplyCSSProperty(propriete, valeur.toLower());
      break;
    }
    case ahType:
      if (FBlockType == hbUl) ChercherMotCle(kMotsClesUl, valeur, FUlAttribute);
      if (FBlockType == hbOl) ChercherMotCle(kMotsClesOl, valeur, FOlAttribute);
      break;
    case ahRowSpan:
    case ahColSpan: {
      // At most what browsers take: 1000 columns, 65534 rows.
      const int32_t n = std::min(LireEntierPositif(valeur), code == ahRowSpan ? 65534 : 1000);
      (code == ahRowSpan ? FRowSpan : FColSpan) = n > 1 ? n : 0;
      break;
    }
    case ahCellPadding: FCellPadding = LireEntierPositif(valeur); break;
    default: break;
  }
}

QString THtmlBlock::DebugLine(bool parentTree) const {
  QString ligne = THtmlContent::DebugLine(parentTree);
  if (FBlockType == hbTable && FTableManager && FTableManager->FMesuree) {
    // Indexed by TypeTableLayout, so the names must stay in the order of that enumeration.
    constexpr const char16_t* kNoms[] = {u" Collapsed", u" Expanded", u" Fixed"};
    ligne += QString::fromUtf16(kNoms[FTableManager->Layout]);
  }
  return ligne;
}

// Field sets with a border are drawn here and the other blocks by the base class. The frame
// follows Rects[1], the border box, and takes the colour of the top border on its four sides.
void THtmlBlock::DrawBorders() {
  if (FBlockType != hbFieldSet || BorderWidth() <= 0) {
    THtmlContent::DrawBorders();
    return;
  }
  TCanvas* canvas = FContexte ? FContexte->CanvasDessin() : nullptr;
  if (!canvas || Rects.size() < 2) return;
  const int32_t w = std::min(BorderWidth(), RealDPISize(std::max(1, FContexte->LineSpacingPx())));
  const QRect b = Rects[1];
  const int32_t gauche = b.left();
  const int32_t haut = b.top();
  // Computed from the width because QRect::right() is one pixel less than left plus width.
  const int32_t droite = b.left() + b.width();
  const int32_t bas = b.top() + b.height();
  const QColor fond = CouleurQt(FContexte->ColorBack);
  canvas->SetPenStyle(psSolid);
  canvas->SetPenWidth(w);
  // A legend counts only as the first child and once it has been laid out; otherwise the frame is
  // closed.
  const THtmlContent* legende = FChildNodes.empty() ? nullptr : FChildNodes.front().get();
  if (legende && legende->EstBloc() && static_cast<const THtmlBlock*>(legende)->BlockType() == hbLegend &&
      !legende->Rects.empty()) {
    const QRect l = legende->Rects.front();
    // The top edge runs near the middle of the legend: a legend at 10 with a height of 20 and a
    // pen of 1 puts it at 19. The line starts left of the legend, goes round the box and stops at
    // its right, leaving the gap for the text.
    const int32_t y = l.top() + l.height() / 2 - w;
    canvas->SetPenColor(CouleurQt(FBorderColors[bTop]));
    canvas->MoveTo(l.left() - w, y);
    canvas->LineTo(gauche, y);
    canvas->LineTo(gauche, bas);
    canvas->LineTo(droite, bas);
    canvas->LineTo(droite, y);
    canvas->LineTo(l.left() + l.width() + w, y);
    canvas->SetPenColor(fond);
    // A second line in the background colour runs just under the top edge on both sides of the
    // legend. The max and min reduce a part to nothing when the legend is too close to a corner,
    // instead of letting it run backwards.
    canvas->MoveTo(gauche + w, y + w);
    canvas->LineTo(std::max(l.left() - w, gauche + w), y + w);
    canvas->MoveTo(std::min(l.left() + l.width() + w, droite - w), y + w);
    canvas->LineTo(droite - w, y + w);
    return;
  }
  canvas->SetBrushColor(CouleurQt(FBorderColors[bTop]));
  canvas->FrameRect(b);
  canvas->SetPenColor(fond);
  canvas->MoveTo(gauche + w, haut + w);
  canvas->LineTo(droite - w, haut + w);
}

THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock type) {
  if (!CanAddChild(hiText)) RefuserEnfant();
  auto enfant = std::make_unique<THtmlBlock>(type);
  // Kept because ownership leaves this function with the move into AjouterEnfant; the node itself
  // does not change address.
  THtmlBlock* bloc = enfant.get();
  bloc->SetParent(this);
  bloc->FContexte = FContexte;
  switch (type) {
    case hbTh:
    case hbCaption: bloc->FHAlign = haCenter; break;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6: {
      // Indexed from hbH1, so the six heading kinds must follow one another in the enumeration:
      // hbH3 takes 4 and hbH6 takes 0.
      constexpr int32_t kPas[] = {8, 6, 4, 2, 1, 0};
      bloc->FftStyles = fsBold;
      bloc->FDeltaFtSize = kPas[type - hbH1];
      break;
    }
    case hbFieldSet:
      bloc->FBorderPixels.fill(1);
      bloc->FBorderStyles.fill(psSolid);
      bloc->FBorderColors.fill(CouleurTrait());
      bloc->FPaddingPixels = {7, 0, 7, 7};
      break;
    default: break;
  }
  bloc->SetDrawFunc();
  if (FContexte) FContexte->InscrireNoeud(bloc);
  AjouterEnfant(std::move(enfant));
  return bloc;
}

bool THtmlBlock::TryGetInlineType(QStringView nom, TypeHtmlInLine& type) { return InLineDeNom(nom, type); }
bool THtmlBlock::TryGetBlockType(QStringView nom, TypeHtmlBlock& type) { return BlockDeNom(nom, type); }

// The small forms are the capital ones lowered, so rank 4 gives iv where RomanUpper gives IV.
QString THtmlBlock::NumeroDeListe(int32_t rang) const {
  switch (FOlAttribute) {
    case TypeOlAttribute::ABCUpper: return TNumerotation::IntToTypeNumerotation(rang, nABC);
    case TypeOlAttribute::ABCLower: return TNumerotation::IntToTypeNumerotation(rang, nABC).toLower();
    case TypeOlAttribute::RomanUpper: return TNumerotation::IntToTypeNumerotation(rang, NRoman);
    case TypeOlAttribute::RomanLower: return TNumerotation::IntToTypeNumerotation(rang, NRoman).toLower();
    case TypeOlAttribute::Numeric: break;
  }
  return TNumerotation::IntToTypeNumerotation(rang, n123);
}

void THtmlBlock::BeginLineTable() {
  if (!FLinesInfo) FLinesInfo = std::make_unique<std::vector<TypeLineInfo>>();
  // While painting, the entries recorded by the measure are kept and only the index goes back to
  // the start. Clearing them here would lose the alignment about to be replayed.
  if (!FContexte || FContexte->ModeMesure()) FLinesInfo->clear();
  FLinesIndex = 0;
  FWordsCount = 0;
  FBkpLinesRect = TRect();
  FOffsetNextInline = true;
}

void THtmlBlock::ClearLineTable() {
  if (FLinesInfo && (!FContexte || FContexte->ModeMesure())) FLinesInfo->clear();
}

// Does nothing while painting. A left-aligned line also gets an entry, of zeros, since the replay
// finds a line by its position in the table.
void THtmlBlock::RecordLine(const THtmlInLine* dernier, const TRect& rectangle, const QPoint& plume) {
  if (!FLinesInfo || (FContexte && !FContexte->ModeMesure())) return;
  const TRect zone = EstCellule(FBlockType) ? rectangle : GetContentRect(rectangle, plume);
  const int32_t libre = zone.Right - plume.x();
  TypeLineInfo ligne;
  switch (FHAlign) {
    case haRight: ligne.LineOffsetX = libre; break;
    case haCenter: ligne.LineOffsetX = libre / 2; break;
    case haJustify: {
      const bool finParBr = dernier && (dernier->InLineType() == hiBr || dernier->InLineType() == hiHr);
      // Needing more than one word also keeps the divisions below from dividing by zero. With 17
      // pixels free and 5 words there are 4 gaps, so WordSpacingX is 4 and the pixel left over
      // goes into LineModulo.
      if (FWordsCount > 1 && !FEndingBlock && !finParBr) {
        ligne.WordSpacingX = libre / (FWordsCount - 1);
        ligne.LineModulo = libre % (FWordsCount - 1);
        ligne.TmpLineModulo = ligne.LineModulo;
      }
      break;
    }
    default: break;
  }
  FLinesInfo->push_back(ligne);
  // The next line starts its own count; without this its free space would be shared among the
  // words of earlier lines too.
  FWordsCount = 0;
}

// The answer carries the offset alone; word spacing stays in the table. The index advances even
// past the last entry, and the current walk, when there is one, is told that a line begins.
THtmlBlock::TypeLineInfo THtmlBlock::NextLineOffset() {
  TypeLineInfo ligne;
  if (FLinesInfo && FLinesIndex >= 0 && static_cast<size_t>(FLinesIndex) < FLinesInfo->size())
    ligne.LineOffsetX = (*FLinesInfo)[static_cast<size_t>(FLinesIndex)].LineOffsetX;
  ++FLinesIndex;
  if (TMiseEnPageHtml* marche = FContexte ? FContexte->MiseEnPage() : nullptr) marche->MarquerDebutDeLigne();
  return ligne;
}

// Restores the counters that painting runs down, so that another painting spreads the leftover
// pixels again without a new measure.
void THtmlBlock::RewindLineTable() {
  if (!FLinesInfo) return;
  for (TypeLineInfo& ligne : *FLinesInfo) ligne.TmpLineModulo = ligne.LineModulo;
}

}  // namespace orvane
