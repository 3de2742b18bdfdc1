// The core of the layout walk: a walk's start and end, the dispatch of
// each node to its procedure, fonts and metrics, lines, the line tables of
// aligned blocks, the background pass of coloured blocks, and page mode.
// The procedures live in the block, inline and table walkers' files.
#include "ui/html/mise_en_page_html.h"

#include "foundation/base/exceptions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/html/noeud_en_ligne_html.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orvane {

OV_TEXTE_RESSOURCE(SContenuNul, "Null content !");
OV_TEXTE_RESSOURCE(SNouvellePage, "new page !");
OV_TEXTE_RESSOURCE(SIndexPageIncorrect, "Index page incorrect !");
OV_TEXTE_RESSOURCE(SHauteursPagesAbsentes,
                   "Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
OV_TEXTE_RESSOURCE(SDepassementImpression, "Dépassement de taille lors de l'impression !");

namespace {

// A surface at 96 dpi gets a ratio of 1; one at 144 dpi gets 1.5.
constexpr double kDPIReference = 96;
// The walk recurses once per level of the tree: deeper nodes are left out
// (not fully visible), so that no source exhausts the stack.
constexpr int32_t kProfondeurMaximale = 256;
// The icon font, whose pieces are traced as picture resources.
constexpr char16_t kPoliceIcones[] = u"Orva-Font";

// Null goes in and comes out as null; EstBloc() is what makes the static cast valid.
THtmlBlock* CommeBloc(THtmlContent* n) { return n && n->EstBloc() ? static_cast<THtmlBlock*>(n) : nullptr; }

}  // namespace

// The clamp keeps large values inside the range of int32_t before the cast, which would otherwise
// be undefined: 7.9 gives 7, -7.9 gives -7, and 3e9 gives 2000000000.
int32_t TMiseEnPageHtml::Tronquer(double valeur) {
  return static_cast<int32_t>(std::clamp(std::trunc(valeur), -2.0e9, 2.0e9));
}

TMiseEnPageHtml::TMiseEnPageHtml(TContexteHtml& hote, THtmlBlock& racine) : FHote(hote), FRacine(racine) {
  FHote.SetMiseEnPage(this);
}

TMiseEnPageHtml::~TMiseEnPageHtml() {
  // Another walk may have registered with the host since: this one withdraws only its own
  // registration.
  if (FHote.MiseEnPage() == this) FHote.SetMiseEnPage(nullptr);
}

// Takes the line, list and inline state by value, with the host's draw options. The pen and maxX
// are not part of it, so callers such as PaintBlockBackground keep those themselves. The values
// are listed by position and must follow the order of TEtatMiseEnPage.
TMiseEnPageHtml::TEtatMiseEnPage TMiseEnPageHtml::Sauver() const {
  return {FLineSize,
          FIncreaseLineInputTop,
          FIncreaseLineInputBottom,
          FFirstOfTheLine,
          FIgnoreSpace,
          FTextHappened,
          FCurrContent,
          FCurrInline,
          FLastBlock,
          FCurrentUlOl,
          FLiCounter,
          FLiLeftSpace,
          FLiIndent,
          FOlSequence,
          FSizeOverflow,
          FHote.DrawOptions()};
}

void TMiseEnPageHtml::Restaurer(const TEtatMiseEnPage& e) {
  FLineSize = e.LineSize;
  FIncreaseLineInputTop = e.InputTop;
  FIncreaseLineInputBottom = e.InputBottom;
  FFirstOfTheLine = e.FirstOfTheLine;
  FIgnoreSpace = e.IgnoreSpace;
  FTextHappened = e.TextHappened;
  FCurrInline = e.CurrInline;
  FLastBlock = e.LastBlock;
  FCurrentUlOl = e.CurrentUlOl;
  FLiCounter = e.LiCounter;
  FLiLeftSpace = e.LiLeftSpace;
  FLiIndent = e.LiIndent;
  FOlSequence = e.OlSequence;
  FSizeOverflow = e.SizeOverflow;
  FHote.SetDrawOptions(e.Options);
  // ApplyFont puts the canvas font back, but it also raises FLineSize to that font's height, so a
  // saved height of 0 does not come back as 0. The next line still matters when the saved content
  // is null, as ApplyFont is then skipped.
  if (e.CurrContent) ApplyFont(e.CurrContent);
  FCurrContent = e.CurrContent;
}

// When printing, the ratio comes from the painter's own device, so 600 dpi gives 6.25; without a
// device the host keeps the ratio it had. Otherwise DPICourant() decides.
void TMiseEnPageHtml::CalculerRatio() {
  if (FHote.DrawOptions().testFlag(doPrintMode)) {
    if (FCanvas && FCanvas->Peintre().device())
      FHote.SetCnvsFontRatio(FCanvas->Peintre().device()->logicalDpiY() / kDPIReference);
    return;
  }
  FHote.SetCnvsFontRatio(DPICourant() / kDPIReference);
}

// Opens a walk on a canvas and, through the destructor, closes it even when the walk throws. The
// order counts: the canvas is put in place first because PreparerPolices and CalculerRatio read
// its device, and the options reach the host before CalculerRatio looks there for doPrintMode.
TMiseEnPageHtml::TTour::TTour(TMiseEnPageHtml& marche, TCanvas canvas, TypeDrawOptions options)
    : FMarche(marche), FCanvasAvant(marche.FHote.CanvasDessin()), FImpressionAvant(marche.FHote.PrintMode) {
  TContexteHtml& hote = marche.FHote;
  marche.FCanvas.emplace(canvas);
  ++marche.FNumeroTour;
  hote.SetCanvasDessin(&*marche.FCanvas);
  hote.SetDrawOptions(options);
  marche.FMPOptions = options;
  hote.PrintMode = options.testFlag(doPrintMode);
  marche.FPageBreak = false;
  marche.FSizeOverflow = false;
  hote.SetGraphics(!hote.PrintMode);
  // Dropped before PreparerPolices, which may empty the cache these pointers lead into. A null
  // FPolice also makes the first ApplyFont choose a font afresh.
  marche.FPolice = nullptr;
  marche.FMetriques = nullptr;
  marche.FCurrTxtSize = QSize();
  marche.PreparerPolices();
  marche.CalculerRatio();
  marche.FZoneVisible = ZoneVisible(canvas, options);
}

TMiseEnPageHtml::TTour::~TTour() {
  FMarche.FCanvas.reset();
  FMarche.FHote.SetCanvasDessin(FCanvasAvant);
  FMarche.FHote.PrintMode = FImpressionAvant;
  FMarche.FPolice = nullptr;
  FMarche.FMetriques = nullptr;
}

// Lays out the whole tree inside the rectangle less its margin and returns the area taken, margin
// included. A canvas must already be in place, since fonts are measured on it. deNotFinished is
// added to the errors when a child did not fit or when a page ended before the content did.
QRect TMiseEnPageHtml::Marcher(const QRect& rectangle, int32_t marge, TypeDrawErrors& erreurs) {
  const TypeDrawOptions options = FHote.DrawOptions();
  FDestRect = TRect::DepuisQRect(rectangle);
  FDestRect.Inflate(-marge, -marge);
  FSuggestedCuts.clear();
  FCurrentCut = 0;
  FRacine.Rects = {QRect(FDestRect.Left, FDestRect.Top, FDestRect.Width(), 0),
                   QRect(FDestRect.Left, FDestRect.Top, 0, 0)};
  ResetLineState();
  FCurrContent = nullptr;
  FCurrInline = nullptr;
  FLastBlock = nullptr;
  FCurrentUlOl = nullptr;
  FLiCounter = FLiLeftSpace = FLiIndent = 0;
  FOlSequence = false;
  FPlumesFond.clear();
  FProfondeur = 0;
  QPoint plume(FDestRect.Left, FDestRect.Top);
  DebuterMiseEnPage(plume);
  int32_t maxX = 0;
  try {
    if (!LayoutChildren(&FRacine, FDestRect, plume, maxX)) erreurs |= deNotFinished;
  } catch (const EMultiPageException&) {
    // Only the end of a page ends the walk quietly: a page beyond the heights
    // given would otherwise be asked for again and again.
    if (!FPageBreak) throw;
    erreurs |= deNotFinished;
  }
  // NeedsBackgroundPass changes the host's options and PaintBlockBackground puts them back: if the
  // walk stopped between the two, this line does it.
  FHote.SetDrawOptions(options);
  int32_t bas = std::max(plume.y(), FCurrentCut) + marge;
  // An unfinished line leaves the pen at its top, so its height is still owed: with the pen at y
  // 100, a line of 18 and a margin of 4, the bottom is 122.
  if (!options.testFlag(doMultiPages) && plume.x() > FDestRect.Left) bas += FCurrContent ? CurrentLineHeight() : 0;
  // A maxX of 0 means that no width was reported: the pen's x stands in for it after an overflow,
  // the left edge otherwise.
  if (maxX == 0) maxX = (plume.x() > FDestRect.Left && FSizeOverflow) ? plume.x() : FDestRect.Left;
  const int32_t droite = maxX + marge;
  // The first rectangle spans the full width offered, the second only the width used and the
  // height the pen went down.
  FRacine.Rects = {QRect(FDestRect.Left, FDestRect.Top, rectangle.right() + 1 - FDestRect.Left, bas - FDestRect.Top),
                   QRect(FDestRect.Left, FDestRect.Top, droite - FDestRect.Left, plume.y() - FDestRect.Top)};
  // QRect's corner form takes the last pixel inside, hence the two subtractions of 1.
  return QRect(QPoint(rectangle.left(), rectangle.top()), QPoint(droite - 1, bas - 1));
}

// Repaints one node where it stands, without walking the rest of the tree. It starts again from
// the pen, rectangle and line state that LayoutNode stored in the node's FBckUp fields, so the
// node must have been through a painting walk first. A radio input must also still have a
// rectangle, as its first one is read directly.
void TMiseEnPageHtml::Redessiner(TCanvas canvas, THtmlContent* noeud) {
  FCanvas.emplace(canvas);
  TCanvas* canvasAvant = FHote.CanvasDessin();
  FHote.SetCanvasDessin(&*FCanvas);
  const TypeDrawOptions optionsAvant = FHote.DrawOptions();
  FHote.SetDrawOptions(FMPOptions & ~TypeDrawOptions(doCalcSize));
  FZoneVisible = ZoneVisible(canvas, FHote.DrawOptions());
  // Puts the host's canvas and options back on every way out, exceptions included, and drops the
  // font pointers.
  struct TFin {
    TMiseEnPageHtml& m;
    TCanvas* canvas;
    TypeDrawOptions options;
    ~TFin() {
      m.FCanvas.reset();
      m.FHote.SetCanvasDessin(canvas);
      m.FHote.SetDrawOptions(options);
      m.FPolice = nullptr;
      m.FMetriques = nullptr;
    }
  } fin{*this, canvasAvant, optionsAvant};
  FHote.SetGraphics(!FHote.PrintMode);
  FLineSize = noeud->FBckUpLineSize;
  FIncreaseLineInputTop = noeud->FBckUpIncreaseLineInputTop;
  FIncreaseLineInputBottom = noeud->FBckUpIncreaseLineInputBottom;
  FFirstOfTheLine = noeud->FBckUpFirstOfTheLine;
  FPolice = nullptr;
  FMetriques = nullptr;
  FCurrTxtSize = QSize();
  PreparerPolices();
  ApplyFont(noeud);
  FRacine.FBckUpBrushColor = noeud->FBckUpBrushColor;
  FCanvas->SetBrushColor(CouleurQt(noeud->FBckUpBrushColor));
  const bool radio = !noeud->EstBloc() && static_cast<THtmlInLine*>(noeud)->InLineType() == hiInput &&
                     static_cast<THtmlInLine*>(noeud)->InputType() == iaRadio;
  // A radio input is erased one pixel further out on each side than its rectangle.
  if (radio) {
    canvas.FillRect(noeud->Rects.front().adjusted(-1, -1, 1, 1));
  } else {
    for (const QRect& r : noeud->Rects) canvas.FillRect(r);
  }
  // The old rectangles are cleared only now, because the erasing above needed them. The explicit
  // pile keeps this descent off the call stack, whatever the depth of the tree.
  std::vector<THtmlContent*> pile{noeud};
  while (!pile.empty()) {
    THtmlContent* n = pile.back();
    pile.pop_back();
    n->Rects.clear();
    for (const auto& enfant : n->ChildNodes()) pile.push_back(enfant.get());
  }
  QPoint plume = noeud->FBckUpTopLeftPos;
  int32_t maxX = 0;
  LayoutNode(noeud, noeud->FBckUpDrawingRect, plume, maxX, true);
}

// Gives the clip of the painter, widened by 32 pixels on each side: a clip from 0 to 100 becomes
// -32 to 132. No value means that no zone limits the walk, as when measuring or when nothing is
// clipped.
std::optional<QRect> TMiseEnPageHtml::ZoneVisible(TCanvas& canvas, TypeDrawOptions options) {
  // Glyphs may stand a little out of their boxes.
  constexpr int32_t kDebord = 32;
  if (options.testFlag(doCalcSize) || !canvas.HandleAllocated() || !canvas.Peintre().hasClipping()) return std::nullopt;
  return canvas.Peintre().clipBoundingRect().toAlignedRect().adjusted(-kDebord, -kDebord, kDebord, kDebord);
}

// Wipes the geometry left by the previous walk, gives the root a font if it has none, then sets
// the page counters and the pen. Marcher calls it after setting FDestRect, which it reads and,
// when measuring, extends downwards.
void TMiseEnPageHtml::DebuterMiseEnPage(QPoint& plume) {
  const auto effacer = [](THtmlContent* n) {
    n->Rects.clear();
    n->FDrawBorderRect = TRect();
    n->FFullyVisible = true;
  };
  // The host's list of descendants spares a descent through the tree; without one, the descent
  // starts at the root's children, so the rectangles Marcher has just given the root survive.
  if (const std::vector<THtmlContent*>* noeuds = FHote.DescendantsInscrits(FRacine)) {
    for (THtmlContent* n : *noeuds) effacer(n);
  } else {
    std::vector<THtmlContent*> pile;
    for (const auto& enfant : FRacine.ChildNodes()) pile.push_back(enfant.get());
    while (!pile.empty()) {
      THtmlContent* n = pile.back();
      pile.pop_back();
      effacer(n);
      for (const auto& enfant : n->ChildNodes()) pile.push_back(enfant.get());
    }
  }
  FRacine.FFullyVisible = true;
  if (FRacine.FftName.isEmpty()) FRacine.FftName = FCanvas->Font().family();
  if (FRacine.FftSize == 0) {
    FRacine.FftSize = std::max(FCanvas->Font().pointSize(), 1);
    FRacine.FFtUnit = puPt;
  }
  const bool pages = FHote.DrawOptions().testFlag(doMultiPages);
  // A measure or a single-page walk forgets earlier pages. A painting walk over several pages
  // keeps these fields, since they carry its place from one page to the next.
  if (!pages || ModeMesure()) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = 0;
    FPagesHeights.clear();
  }
  FPageSize = 0;
  if (ModeMesure()) FDestRect.Bottom = FDestRect.Top + kHauteurMesureMaximale;
  if (!pages || ModeMesure()) return;
  // Nothing cut yet: this is the first page, which cannot be painted without the page heights.
  if (FLastPageY <= 0) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = FDestRect.Top;
    if (FPagesHeights.empty()) throw EMultiPageException(SHauteursPagesAbsentes);
    return;
  }
  if (FLastPageY > kHauteurMesureMaximale - 1) throw EContentException(SDepassementImpression);
  // The pen starts so far up that the content at the last cut lands at the top of this page. With
  // a top of 20 and a first cut at y 520, page two starts at 20 + 20 - 520 = -480, and what stood
  // 500 below the start now stands at 20. FSumTopPages grows by one top per page because each cut
  // is counted from the edge of its own page, top included.
  plume.setY(FDestRect.Top + FSumTopPages - FLastPageY);
  FSumTopPages += FDestRect.Top;
}

// These sizes come from the root's font, so LayoutChildren calls this just after applying it. With
// an M of 10 pixels, an input is at least 50 wide and a button at least 20.
void TMiseEnPageHtml::CalculerMetriques() {
  FDefaultCharHeight = FMetriques ? FMetriques->height() : 0;
  FLineSpacingPx = FHote.LineSpacingPx();
  FComponentSpace = FRacine.RealDPISize(3);
  FInputPadding = FRacine.RealDPISize(1);
  FButtonSpace = FDefaultCharHeight;
  const int32_t largeurM = FMetriques ? FMetriques->horizontalAdvance(u'M') : 0;
  FMinInputWidth = 5 * largeurM;
  FMinButtonWidth = 2 * largeurM;
}

// The size in points before scaling: the node's own, or the root's when the node has none, has
// another unit, or is forced without an override. Pixels are converted by the device's resolution,
// so 16 px at 96 dpi give 12 points. The node's delta is added even to a forced size; a total of 0
// falls back to the root's size, and a negative one becomes 1.
int32_t TMiseEnPageHtml::NodeFontSize(const THtmlContent* noeud) const {
  int32_t taille = FRacine.FftSize;
  if (!(FHote.DrawOptions().testFlag(doForceFontSize) && !noeud->FOverrideFtSize) && noeud->FftSize > 0) {
    if (noeud->FFtUnit == puPx) {
      const double dpi = FCanvas && FCanvas->Peintre().device() ? FCanvas->Peintre().device()->logicalDpiY() : 96;
      taille = static_cast<int32_t>(std::lround(noeud->FftSize * 72.0 / dpi));
    } else if (noeud->FFtUnit == puPt) {
      taille = noeud->FftSize;
    }
  }
  taille += noeud->FDeltaFtSize;
  if (taille == 0) taille = FRacine.FftSize;
  return FRacine.RealSize(std::max(taille, 1));
}

// Makes a node current: resolves its inherited style the first time, sets the canvas colours and
// font, and raises the line height. Much of the walk relies on these side effects, so it is called
// again after children or a measure have changed them.
void TMiseEnPageHtml::ApplyFont(THtmlContent* noeud) {
  FCurrContent = noeud;
  if (!noeud->FAttrDecoded) {
    noeud->ResolveInheritedStyle();
    noeud->FAttrDecoded = true;
  }
  TCanvas& canvas = *FCanvas;
  canvas.SetFontColor(CouleurQt(noeud->GetColorFont()));
  // Kept on the node because Redessiner erases with this colour.
  noeud->FBckUpBrushColor = FRacine.FBckUpBrushColor;
  if (noeud == &FRacine || noeud->ColorBack() == clNone) {
    if (canvas.BrushStyle() != bsClear) canvas.SetBrushStyle(bsClear);
  } else {
    canvas.SetBrushColor(CouleurQt(noeud->ColorBack()));
  }
  const int32_t taille = NodeFontSize(noeud);
  const QString& nom = noeud->FftName.isEmpty() ? FRacine.FftName : noeud->FftName;
  const auto styles = static_cast<TFontStyles>(noeud->FftStyles & (fsBold | fsItalic | fsUnderline | fsStrikeOut));
  // The null test must come first, as the later ones read through FPolice. Nodes in a row with the
  // same font skip the search of the cache.
  if (!FPolice || FCurrTxtSize.width() == 0 || FPolice->Taille != taille || FPolice->Styles != styles ||
      FPolice->Nom != nom) {
    FPolice = &PoliceMesuree(nom, taille, styles);
    FMetriques = &FPolice->Metriques;
    FCurrTxtSize = FPolice->TailleTexte;
    FPixelsPolice = FPolice->Pixels;
    FPoliceIcones = FPolice->Icones;
  }
  // Set again, the same font costs the canvas nothing.
  canvas.SetFont(FPolice->Police);
  // Within a line the height only grows: after fonts 12 and 20 high it stays at 20 until
  // ResetLineState.
  FLineSize = std::max(FLineSize, FCurrTxtSize.height());
}

// Call it with FPolice and FMetriques already null: a change of font generation empties the cache
// they point into.
void TMiseEnPageHtml::PreparerPolices() {
  const QPaintDevice* surface = FCanvas->Peintre().device();
  FResolution = surface ? surface->logicalDpiY() : 0;
  if (const uint32_t generation = GenerationPolices(); generation != FGenerationPolices) {
    FPolices.clear();
    FGenerationPolices = generation;
  }
}

// Finds a font with its metrics, or makes it. The resolution is part of the key because the
// metrics are taken on the current device. Each entry has its own allocation, so a reference stays
// valid while others are added, but not once the cache is emptied.
TMiseEnPageHtml::TPoliceMesuree& TMiseEnPageHtml::PoliceMesuree(const QString& nom, int32_t taille,
                                                                TFontStyles styles) {
  // Few fonts serve a document: past that many, they are made again.
  constexpr size_t kPolicesGardees = 64;
  for (const auto& p : FPolices)
    if (p->Taille == taille && p->Styles == styles && p->Resolution == FResolution && p->Nom == nom) return *p;
  if (FPolices.size() >= kPolicesGardees) FPolices.clear();
  QFont police(nom);
  police.setPointSize(taille);
  police.setBold((styles & fsBold) != 0);
  police.setItalic((styles & fsItalic) != 0);
  police.setUnderline((styles & fsUnderline) != 0);
  police.setStrikeOut((styles & fsStrikeOut) != 0);
  const QFontMetrics metriques(police, FCanvas->Peintre().device());
  const QSize tailleTexte(metriques.horizontalAdvance(u' '), metriques.height());
  const int32_t pixels = QFontInfo(police).pixelSize();
  const bool icones = nom.compare(QStringView(kPoliceIcones), Qt::CaseInsensitive) == 0;
  FPolices.push_back(std::make_unique<TPoliceMesuree>(TPoliceMesuree{
      nom, taille, styles, FResolution, police, metriques, tailleTexte, pixels, icones, QHash<QString, int32_t>()}));
  return *FPolices.back();
}

// Width of a text in the current font, so ApplyFont must have run before. A full table is emptied
// whole and fills again.
int32_t TMiseEnPageHtml::LargeurTexte(const QString& texte) {
  // A document repeats its words: each is shaped once per font.
  constexpr qsizetype kLargeursGardees = 1 << 16;
  auto& largeurs = FPolice->Largeurs;
  if (const auto trouvee = largeurs.constFind(texte); trouvee != largeurs.cend()) return trouvee.value();
  if (largeurs.size() >= kLargeursGardees) largeurs.clear();
  const int32_t largeur = FMetriques->horizontalAdvance(texte);
  largeurs.insert(texte, largeur);
  return largeur;
}

// A height of 0 means that nothing has been measured on this line: the current content's font then
// supplies one, and without content the call throws. The input margins are added on top: 18 + 2 +
// 3 gives 23.
int32_t TMiseEnPageHtml::CurrentLineHeight() {
  if (FLineSize == 0) {
    if (!FCurrContent) throw EContentException(SContenuNul);
    ApplyFont(FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

void TMiseEnPageHtml::ResetLineState() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

// Marks the node and its ancestors but stops short of the root, whose own flag stays as it was.
void TMiseEnPageHtml::MarkNotFullyVisible(THtmlContent* noeud) {
  for (THtmlContent* n = noeud; n && n != &FRacine; n = n->FParent) n->FFullyVisible = false;
}

// Closes a line of an aligned block. The measuring pass records the line in the block's table; the
// painting pass reads the table for the offset of the line that follows, and deplacer says whether
// the pen takes it at once.
void TMiseEnPageHtml::FinLigneBloc(THtmlBlock* bloc, const TRect& rectangle, QPoint& plume, int32_t& maxX,
                                   bool deplacer) {
  if (ModeMesure()) {
    const bool cellule = EstDeType(bloc, {hbTd, hbTh});
    const TRect zone = cellule || bloc->Rects.empty() ? rectangle : TRect::DepuisQRect(bloc->Rects[0]);
    // The word count and the table size are read before RecordLine can change them; the size then
    // tells whether a line was really added.
    const int32_t mots = bloc->FWordsCount;
    const size_t lignes = bloc->FLinesInfo ? bloc->FLinesInfo->size() : 0;
    bloc->RecordLine(FCurrInline, zone, plume);
    // The painted line ends where its offset and spacing take it.
    if (bloc->FLinesInfo && bloc->FLinesInfo->size() > lignes) {
      const THtmlBlock::TypeLineInfo& ligne = bloc->FLinesInfo->back();
      // With the pen at 200, an offset of 30, a spacing of 2 over 5 words and a modulo of 3, the
      // line ends at 243.
      maxX = std::max(maxX, plume.x() + ligne.LineOffsetX + ligne.WordSpacingX * mots + ligne.LineModulo);
    }
    return;
  }
  const int32_t decalage = bloc->NextLineOffset().LineOffsetX;
  if (deplacer) SetPenX(plume, plume.x() + decalage, maxX);
}

// Ends the current line and moves the pen to the start of the next, returning false if the line
// does not fit. The line table is dealt with before the overflow test, so a last line that does
// not fit is recorded too. When painting several pages, the call may leave through the exception
// of BreakPage.
bool TMiseEnPageHtml::NewLine(const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  // An empty line still takes the height of the current font.
  if (FLineSize == 0) FLineSize = FCurrTxtSize.height();
  const int32_t avance =
      FCurrContent ? FCurrContent->GetLineHeight(CurrentLineHeight(), FLineSpacingPx) : FLineSize + FLineSpacingPx;
  int32_t x = rectangle.Left;
  if (THtmlBlock* bloc = BlocAligne(FCurrInline)) {
    if (ModeMesure()) {
      FinLigneBloc(bloc, rectangle, plume, maxX, false);
    } else {
      x += bloc->NextLineOffset().LineOffsetX;
    }
  }
  if (CheckOverflow(plume.y(), plume.y() + avance, rectangle)) return false;
  SetPenX(plume, x, maxX);
  // CheckOverflow has already refused this on a single page. Over several pages it returns false,
  // so the rectangle's own bottom is tested here.
  if (rectangle.Bottom < plume.y() + avance) return false;
  plume.ry() += avance;
  ResetLineState();
  FIgnoreSpace = true;
  return true;
}

// A pen at or before the left edge means that the line is empty: nothing is done, so closing
// several nested blocks in a row adds no blank lines.
bool TMiseEnPageHtml::EnsureLineStart(const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (plume.x() <= rectangle.Left) return true;
  return NewLine(rectangle, plume, maxX);
}

// On a single page the result tells whether the bottom passes the rectangle. Over several pages
// the result is always false: a passed page ends through BreakPage, which throws when painting and
// notes the cut when measuring.
bool TMiseEnPageHtml::CheckOverflow(int32_t haut, int32_t bas, const TRect& rectangle) {
  if (!FHote.DrawOptions().testFlag(doMultiPages)) {
    FSizeOverflow = rectangle.Bottom < bas;
    return FSizeOverflow;
  }
  FSizeOverflow = false;
  if (FPageBreak) return false;
  // The options the walk began with, not the host's current ones: those may be the measuring
  // options of a background pass or a line table inside a painting walk.
  const bool mesure = FMPOptions.testFlag(doCalcSize);
  int32_t page = FPageSize;
  if (!mesure) {
    if (FPageIndex < 0 || static_cast<size_t>(FPageIndex) >= FPagesHeights.size())
      throw EMultiPageException(SIndexPageIncorrect);
    page = FPagesHeights[static_cast<size_t>(FPageIndex)];
  }
  if (bas - FDestRect.Top <= page) return false;
  if (mesure) {
    // Cuts never go back up: a top above the last cut is no candidate.
    if (FSuggestedCuts.empty() || (bas >= FSuggestedCuts.back() + page && haut >= FSuggestedCuts.back()))
      FSuggestedCuts.push_back(haut);
  }
  BreakPage(haut);
  return false;
}

void TMiseEnPageHtml::BreakPage(int32_t y) {
  if (!FHote.DrawOptions().testFlag(doMultiPages) || FPageBreak) return;
  FCurrentCut = y;
  if (FMPOptions.testFlag(doCalcSize)) return;
  // These values are for the next walk, which DebuterMiseEnPage places from them. FPageBreak must
  // be set before the throw, since Marcher tests it to tell the end of a page from an error.
  FLastPageY += y;
  ++FPageIndex;
  FPageBreak = true;
  throw EMultiPageException(SNouvellePage);
}

// A background must be painted before its content, yet its size is known only after layout. A true
// result therefore means that the options now ask for a measure, and that the caller must lay out
// the content and then call PaintBlockBackground, which takes back the starting point pushed here.
bool TMiseEnPageHtml::NeedsBackgroundPass(THtmlContent* noeud, const QPoint& plume, int32_t maxX) {
  if (ModeMesure() || noeud->ColorBack() == clNone) return false;
  FPlumesFond.push_back({plume, maxX, FHote.DrawOptions()});
  FHote.SetDrawOptions(OptionsMesure());
  // The measure records no line into the enclosing blocks' tables.
  FCurrInline = nullptr;
  return true;
}

// Second half of the background pass: fills the area just measured, then lays out the children
// again from the saved pen, this time painting them. The pen, maxX and line state reached by the
// measure are put back at the end, so the block ends where it was measured whatever the repaint
// did. Children before premierEnfant are left out.
void TMiseEnPageHtml::PaintBlockBackground(THtmlContent* noeud, const TRect& interieur, size_t premierEnfant,
                                           QPoint& plume, int32_t& maxX) {
  const TPlumeFond depart = FPlumesFond.back();
  FPlumesFond.pop_back();
  FHote.SetDrawOptions(depart.Options);
  const TEtatMiseEnPage apres = Sauver();
  const QPoint fin = plume;
  const int32_t maxFin = maxX;
  if (noeud->Rects.size() > 1) {
    FCanvas->SetBrushColor(CouleurQt(noeud->ColorBack()));
    FCanvas->FillRect(noeud->Rects[1]);
    FCanvas->SetBrushStyle(bsClear);
  }
  QPoint p = depart.Plume;
  int32_t m = depart.MaxX;
  // A copy, because the layout of the children may alter the block's rectangles.
  const auto rects = noeud->Rects;
  try {
    const auto& enfants = noeud->ChildNodes();
    for (size_t i = premierEnfant; i < enfants.size(); ++i) {
      if (!LayoutNode(enfants[i].get(), interieur, p, m, false)) break;
      m = std::max(m, p.x());
    }
  } catch (const EMultiPageException&) {
    // The end of a page has to reach Marcher, so it must not fall into the handler below.
    throw;
  } catch (const std::exception&) {
    // The repaint ends at the child that failed.
  }
  noeud->Rects = rects;
  Restaurer(apres);
  plume = fin;
  maxX = maxFin;
}

// Null means that the node has no procedure: LayoutNode then counts it as placed, while
// MesurerLignesBloc lays out its children directly.
TMiseEnPageHtml::TProcedure TMiseEnPageHtml::ProcedureDe(const THtmlContent* noeud) const {
  using P = TypeProcedureMiseEnPage;
  const P p = noeud->EstBloc() ? static_cast<const THtmlBlock*>(noeud)->DrawFunc()
                               : static_cast<const THtmlInLine*>(noeud)->DrawFunc();
  switch (p) {
    case P::LayoutDivP: return &TMiseEnPageHtml::LayoutDivP;
    case P::LayoutTable: return &TMiseEnPageHtml::LayoutTable;
    case P::LayoutHeading: return &TMiseEnPageHtml::LayoutHeading;
    case P::LayoutList: return &TMiseEnPageHtml::LayoutList;
    case P::LayoutListItem: return &TMiseEnPageHtml::LayoutListItem;
    case P::LayoutBlockquote: return &TMiseEnPageHtml::LayoutBlockquote;
    case P::LayoutFieldSet: return &TMiseEnPageHtml::LayoutFieldSet;
    case P::LayoutCaption: return &TMiseEnPageHtml::LayoutCaption;
    case P::LayoutText: return &TMiseEnPageHtml::LayoutText;
    case P::LayoutBr: return &TMiseEnPageHtml::LayoutBr;
    case P::LayoutHr: return &TMiseEnPageHtml::LayoutHr;
    case P::LayoutInlineContainer: return &TMiseEnPageHtml::LayoutInlineContainer;
    case P::LayoutInput: return &TMiseEnPageHtml::LayoutInput;
    case P::LayoutSelect: return &TMiseEnPageHtml::LayoutSelect;
    case P::LayoutTextArea: return &TMiseEnPageHtml::LayoutTextArea;
    case P::LayoutImage: return &TMiseEnPageHtml::LayoutImage;
    case P::LayoutGlyph: return &TMiseEnPageHtml::LayoutGlyph;
    case P::Aucune: break;
  }
  return nullptr;
}

// Lays out the block once without painting, only to fill its line table: an aligned line's offset
// depends on its full width, which is not known when its first word is painted. The pen is a copy,
// and the state and rectangles are restored afterwards.
void TMiseEnPageHtml::MesurerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX) {
  const TEtatMiseEnPage avant = Sauver();
  const auto rects = bloc->Rects;
  FHote.SetDrawOptions(OptionsMesure());
  bloc->BeginLineTable();
  FCurrInline = nullptr;
  QPoint p = plume;
  TRect zone = rectangle;
  // Room enough for all lines to be recorded, even where the painted rectangle is too short for
  // them.
  zone.Bottom = std::max(zone.Bottom, zone.Top + kHauteurMesureMaximale);
  try {
    if (const TProcedure procedure = ProcedureDe(bloc)) {
      (this->*procedure)(bloc, zone, p, maxX);
    } else if (LayoutChildren(bloc, zone, p, maxX)) {
      TerminerBloc(bloc, zone, p, maxX);
    }
  } catch (const std::exception&) {
    // The lines measured so far serve.
  }
  bloc->FBkpLinesRect = rectangle;
  bloc->Rects = rects;
  Restaurer(avant);
}

void TMiseEnPageHtml::PreparerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX) {
  if (ModeMesure()) {
    bloc->BeginLineTable();
    bloc->FBkpLinesRect = rectangle;
    return;
  }
  // Only the width decides how lines break: a table made at 400 serves again at 400 wherever the
  // block now stands, but is measured anew at 380.
  const bool valide = bloc->FLinesInfo && bloc->FBkpLinesRect.Width() == rectangle.Width();
  if (!valide) MesurerLignesBloc(bloc, rectangle, plume, maxX);
  bloc->RewindLineTable();
  bloc->FLinesIndex = 0;
  // The first line's offset waits for the block's first inline.
  bloc->NextLineOffset();
  bloc->FOffsetNextInline = true;
}

// The node must be a block. FEndingBlock is up only while the last line closes, which sets that
// line apart from those broken inside the block. If closing it throws, the flag stays up until
// LayoutNode lowers it at the block's next layout.
bool TMiseEnPageHtml::TerminerBloc(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* bloc = static_cast<THtmlBlock*>(noeud);
  bloc->FEndingBlock = true;
  const bool resultat = EnsureLineStart(rectangle, plume, maxX);
  bloc->FEndingBlock = false;
  return resultat;
}

// Places one node and returns false when it does not fit. Blocks and inlines part ways here: a
// block starts and ends with a fresh line state, while an inline carries on the line in progress.
// With redessin, a block's line tables and those of its enclosing block are left alone.
bool TMiseEnPageHtml::LayoutNode(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX,
                                 bool redessin) {
  if (!ModeMesure()) {
    // Stored before any alignment offset or procedure moves the pen, so Redessiner starts from the
    // same point.
    noeud->FBckUpTopLeftPos = plume;
    noeud->FBckUpDrawingRect = rectangle;
    noeud->FBckUpLineSize = FLineSize;
    noeud->FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    noeud->FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    noeud->FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  if (noeud->FHidden) return true;
  if (FProfondeur >= kProfondeurMaximale) {
    // A node too deep counts as placed, so its siblings are still laid out.
    MarkNotFullyVisible(noeud);
    return true;
  }
  ++FProfondeur;
  const struct TNiveau {
    int32_t& profondeur;
    ~TNiveau() { --profondeur; }
  } niveau{FProfondeur};
  const TProcedure procedure = ProcedureDe(noeud);
  if (THtmlBlock* bloc = CommeBloc(noeud)) {
    bloc->FEndingBlock = false;
    FIgnoreSpace = true;
    ApplyFont(bloc);
    if (CheckOverflow(plume.y(), plume.y(), rectangle)) return false;
    if (!procedure) return true;
    if (!redessin) {
      if (bloc->IsAligned()) PreparerLignesBloc(bloc, rectangle, plume, maxX);
      // A block inside an aligned block ends that block's line.
      if (THtmlBlock* englobant = BlocAligne(FCurrInline); englobant && englobant != bloc) {
        if (ModeMesure()) {
          FinLigneBloc(englobant, rectangle, plume, maxX, false);
        } else {
          // The line that follows the inner block belongs to the outer one: its offset is asked
          // for now but applied when the next inline arrives.
          englobant->NextLineOffset();
          englobant->FOffsetNextInline = true;
        }
      }
    }
    const bool resultat = (this->*procedure)(bloc, rectangle, plume, maxX);
    FLastBlock = bloc;
    // The children have left their own font behind. The reset must come second, as ApplyFont has
    // just raised the line height.
    ApplyFont(bloc);
    ResetLineState();
    return resultat;
  }
  auto* enLigne = static_cast<THtmlInLine*>(noeud);
  FCurrInline = enLigne;
  const TypeHtmlInLine type = enLigne->InLineType();
  // A break or a rule is laid out with the font of the content before it; its own is applied only
  // afterwards.
  if (type != hiBr && type != hiHr) ApplyFont(enLigne);
  if (!ModeMesure()) {
    THtmlBlock* bloc = BlocAligne(enLigne);
    if (bloc && bloc->FOffsetNextInline && bloc->FLinesInfo && !bloc->FLinesInfo->empty()) {
      // A rule takes no offset, yet it still uses up the pending one.
      if (type != hiHr)
        if (const THtmlBlock::TypeLineInfo* ligne = LigneCourante(bloc))
          SetPenX(plume, plume.x() + ligne->LineOffsetX, maxX);
      bloc->FOffsetNextInline = false;
    }
  }
  if (CheckOverflow(plume.y(), plume.y(), rectangle)) return false;
  const bool resultat = procedure ? (this->*procedure)(enLigne, rectangle, plume, maxX) : true;
  enLigne->FinishDraw(plume, maxX);
  ApplyFont(enLigne);
  if (plume.x() > rectangle.Left) FFirstOfTheLine = false;
  return resultat;
}

// Lays out the children in order and stops at the first that does not fit, unless that child clips
// its content: it may then be cut short without holding back its siblings.
bool TMiseEnPageHtml::LayoutChildren(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  // No width, nothing to place: this counts as a success only for a node that clips its content.
  if (rectangle.Width() < 1) return noeud->ClipsContent();
  ApplyFont(noeud);
  // Inside a line, an inline's leading blank still separates it from the text before.
  if (noeud->EstBloc() || plume.x() <= rectangle.Left) FIgnoreSpace = true;
  if (noeud == &FRacine) CalculerMetriques();
  for (const auto& enfant : noeud->ChildNodes()) {
    const bool place = LayoutNode(enfant.get(), rectangle, plume, maxX, false);
    maxX = std::max(maxX, plume.x());
    if (place) continue;
    if (enfant->ClipsContent()) continue;
    MarkNotFullyVisible(noeud);
    return false;
  }
  return true;
}

}  // namespace orvane
