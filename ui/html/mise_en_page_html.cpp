// The document's layout walk: one walk that measures (doCalcSize) or
// paints, so that what was measured is what is painted. Blocks take their
// boxes from margins, borders and paddings; texts are cut into pieces (a
// word and its separators) placed on lines; aligned blocks record each
// line's free space while measuring and replay it while painting; page
// mode proposes cuts while measuring and paints one page per walk.
#include "ui/html/document_html.h"

#include "foundation/base/exceptions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/fonds_etats.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/html/gestionnaire_table_html.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace orvane {

OV_TEXTE_RESSOURCE(SContenuNul, "Null content !");
OV_TEXTE_RESSOURCE(SNouvellePage, "new page !");
OV_TEXTE_RESSOURCE(SIndexPageIncorrect, "Index page incorrect !");
OV_TEXTE_RESSOURCE(SHauteursPagesAbsentes,
                   "Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode multi-pages");
OV_TEXTE_RESSOURCE(SDepassementImpression, "Dépassement de taille lors de l'impression !");

namespace {

constexpr double kDPIReference = 96;
// The walk recurses once per level of the tree: deeper nodes are left out
// (not fully visible), so that no source exhausts the stack.
constexpr int32_t kProfondeurMaximale = 256;
// The icon font, whose pieces are traced as picture resources.
constexpr char16_t kPoliceIcones[] = u"Orva-Font";

int32_t Tronquer(double valeur) { return static_cast<int32_t>(std::clamp(std::trunc(valeur), -2.0e9, 2.0e9)); }

// Characters above 255 never separate.
bool EstSeparateur(QChar c) {
  switch (c.unicode()) {
    case 0:
    case u'\r':
    case u' ':
    case u'!':
    case u')':
    case u',':
    case u'-':
    case u'.':
    case u':':
    case u'?':
    case u']':
    case u'}':
    case 161:
    case 187:
    case 191: return true;
    default: return false;
  }
}

bool EstBlanc(QChar c) { return c.unicode() <= u' '; }

THtmlBlock* CommeBloc(THtmlContent* n) { return n && n->EstBloc() ? static_cast<THtmlBlock*>(n) : nullptr; }

bool EstDeType(const THtmlContent* n, std::initializer_list<TypeHtmlBlock> types) {
  if (!n || !n->EstBloc()) return false;
  const TypeHtmlBlock t = static_cast<const THtmlBlock*>(n)->BlockType();
  return std::find(types.begin(), types.end(), t) != types.end();
}

// The pieces of a text: a run of characters outside the separators, then
// its run of separators; a CR ends its piece.
std::vector<QStringView> Morceaux(QStringView texte) {
  std::vector<QStringView> morceaux;
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n) {
    const qsizetype debut = i;
    while (i < n && !EstSeparateur(texte[i])) ++i;
    while (i < n && EstSeparateur(texte[i])) {
      ++i;
      if (texte[i - 1] == u'\r') break;
    }
    morceaux.push_back(texte.sliced(debut, i - debut));
  }
  return morceaux;
}

}  // namespace

// What a measuring pass inside a painting walk must give back.
struct THtmlDocument::TEtatMiseEnPage {
  int32_t LineSize;
  int32_t InputTop;
  int32_t InputBottom;
  bool FirstOfTheLine;
  bool IgnoreSpace;
  bool TextHappened;
  THtmlContent* CurrContent;
  THtmlInLine* CurrInline;
  THtmlBlock* LastBlock;
  THtmlBlock* CurrentUlOl;
  int32_t LiCounter;
  int32_t LiLeftSpace;
  int32_t LiIndent;
  bool OlSequence;
  bool SizeOverflow;
  TypeDrawOptions Options;
};

THtmlDocument::TEtatMiseEnPage THtmlDocument::Sauver() const {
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
          FDrawOptions};
}

void THtmlDocument::Restaurer(const TEtatMiseEnPage& e) {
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
  FDrawOptions = e.Options;
  if (e.CurrContent) ApplyFont(e.CurrContent);
  FCurrContent = e.CurrContent;
}

void THtmlDocument::SetPagesHeights(std::vector<int32_t> hauteurs) { FPagesHeights = std::move(hauteurs); }

void THtmlDocument::CalculerRatio() {
  if (FDrawOptions & doPrintMode) {
    if (FCanvas && FCanvas->Peintre().device())
      FCnvsFontRatio = FCanvas->Peintre().device()->logicalDpiY() / kDPIReference;
    return;
  }
  FCnvsFontRatio = DPICourant() / kDPIReference;
}

QRect THtmlDocument::Draw(TCanvas canvas, const QRect& rectangle, TypeDrawOptions options, TypeDrawErrors& erreurs) {
  const TGardePoliceCanvas gardePolice(canvas);
  const TGardeEtatCanvas gardeEtat(canvas);
  erreurs = 0;
  QElapsedTimer chrono;
  chrono.start();
  FCanvas.emplace(canvas);
  ++FNumeroTour;
  TCanvas* canvasAvant = FCanvasDessin;
  const bool impressionAvant = PrintMode;
  FCanvasDessin = &*FCanvas;
  FDrawOptions = options;
  FMPOptions = options;
  PrintMode = (options & doPrintMode) != 0;
  FDocumentLoaded = false;
  FPageBreak = false;
  FSizeOverflow = false;
  FGraphics = !PrintMode;
  FPoliceMiseEnPage = QFont();
  FMetriques.reset();
  FCurrTxtSize = QSize();
  struct TFin {
    THtmlDocument& d;
    TCanvas* canvas;
    bool impression;
    ~TFin() {
      d.FCanvas.reset();
      d.FCanvasDessin = canvas;
      d.PrintMode = impression;
      d.FMetriques.reset();
    }
  } fin{*this, canvasAvant, impressionAvant};
  CalculerRatio();
  if (!DocumentReady()) PrepareDocument();
  FZoneVisible = ZoneVisible(canvas, options);
  QRect resultat(rectangle.topLeft(), QSize(rectangle.width(), 0));
  if (!ModeMesure()) {
    const TColor fond = ColorBack == clNone ? CouleurFondPalette() : ColorBack;
    if (!(options & doDoNotEraseBkg)) {
      canvas.SetBrushColor(CouleurQt(fond));
      canvas.FillRect(rectangle);
    }
    FBckUpBrushColor = fond;
    if (OnBackgroundReady) OnBackgroundReady(this, canvas, rectangle);
    canvas.SetBrushStyle(bsClear);
  }
  if (!DocumentReady()) return resultat;
  const int32_t marge = DocMargin();
  FDestRect = TRect::DepuisQRect(rectangle);
  FDestRect.Inflate(-marge, -marge);
  FSuggestedCuts.clear();
  FCurrentCut = 0;
  Rects = {QRect(FDestRect.Left, FDestRect.Top, FDestRect.Width(), 0), QRect(FDestRect.Left, FDestRect.Top, 0, 0)};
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
    if (!LayoutChildren(this, FDestRect, plume, maxX)) erreurs |= deNotFinished;
  } catch (const EMultiPageException&) {
    // Only the end of a page ends the walk quietly: a page beyond the heights
    // given would otherwise be asked for again and again.
    if (!FPageBreak) throw;
    erreurs |= deNotFinished;
  }
  FDrawOptions = options;
  int32_t bas = std::max(plume.y(), FCurrentCut) + marge;
  if (!(options & doMultiPages) && plume.x() > FDestRect.Left) bas += FCurrContent ? CurrentLineHeight() : 0;
  if (maxX == 0) maxX = (plume.x() > FDestRect.Left && FSizeOverflow) ? plume.x() : FDestRect.Left;
  const int32_t droite = maxX + marge;
  resultat = QRect(QPoint(rectangle.left(), rectangle.top()), QPoint(droite - 1, bas - 1));
  Rects = {QRect(FDestRect.Left, FDestRect.Top, rectangle.right() + 1 - FDestRect.Left, bas - FDestRect.Top),
           QRect(FDestRect.Left, FDestRect.Top, droite - FDestRect.Left, plume.y() - FDestRect.Top)};
  FLastDrawingTime = std::chrono::nanoseconds(chrono.nsecsElapsed());
  FDocumentLoaded = !(options & doCalcSize);
  return resultat;
}

std::optional<QRect> THtmlDocument::ZoneVisible(TCanvas& canvas, TypeDrawOptions options) {
  // Glyphs may stand a little out of their boxes.
  constexpr int32_t kDebord = 32;
  if ((options & doCalcSize) || !canvas.HandleAllocated() || !canvas.Peintre().hasClipping()) return std::nullopt;
  return canvas.Peintre().clipBoundingRect().toAlignedRect().adjusted(-kDebord, -kDebord, kDebord, kDebord);
}

void THtmlDocument::DebuterMiseEnPage(QPoint& plume) {
  for (THtmlContent* n : FFlatChildNodes) {
    n->Rects.clear();
    n->FDrawBorderRect = TRect();
    n->FFullyVisible = true;
  }
  FFullyVisible = true;
  if (FftName.isEmpty()) FftName = FCanvas->Font().family();
  if (FftSize == 0) {
    FftSize = std::max(FCanvas->Font().pointSize(), 1);
    FFtUnit = puPt;
  }
  const bool pages = (FDrawOptions & doMultiPages) != 0;
  if (!pages || ModeMesure()) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = 0;
    FPagesHeights.clear();
  }
  FPageSize = 0;
  if (ModeMesure()) FDestRect.Bottom = FDestRect.Top + kHauteurMesureMaximale;
  if (!pages || ModeMesure()) return;
  if (FLastPageY <= 0) {
    FLastPageY = 0;
    FPageIndex = 0;
    FSumTopPages = FDestRect.Top;
    if (FPagesHeights.empty()) throw EMultiPageException(SHauteursPagesAbsentes);
    return;
  }
  if (FLastPageY > kHauteurMesureMaximale - 1) throw EContentException(SDepassementImpression);
  plume.setY(FDestRect.Top + FSumTopPages - FLastPageY);
  FSumTopPages += FDestRect.Top;
}

void THtmlDocument::CalculerMetriques() {
  FDefaultCharHeight = FMetriques ? FMetriques->height() : 0;
  FLineSpacingPx = LineSpacingPx();
  FComponentSpace = RealDPISize(3);
  FInputPadding = RealDPISize(1);
  FButtonSpace = FDefaultCharHeight;
  const int32_t largeurM = FMetriques ? FMetriques->horizontalAdvance(u'M') : 0;
  FMinInputWidth = 5 * largeurM;
  FMinButtonWidth = 2 * largeurM;
}

int32_t THtmlDocument::NodeFontSize(const THtmlContent* noeud) const {
  int32_t taille = FftSize;
  if (!((FDrawOptions & doForceFontSize) && !noeud->FOverrideFtSize) && noeud->FftSize > 0) {
    if (noeud->FFtUnit == puPx) {
      const double dpi = FCanvas && FCanvas->Peintre().device() ? FCanvas->Peintre().device()->logicalDpiY() : 96;
      taille = static_cast<int32_t>(std::lround(noeud->FftSize * 72.0 / dpi));
    } else if (noeud->FFtUnit == puPt) {
      taille = noeud->FftSize;
    }
  }
  taille += noeud->FDeltaFtSize;
  if (taille == 0) taille = FftSize;
  return RealSize(std::max(taille, 1));
}

void THtmlDocument::ApplyFont(THtmlContent* noeud) {
  FCurrContent = noeud;
  if (!noeud->FAttrDecoded) {
    noeud->ResolveInheritedStyle();
    noeud->FAttrDecoded = true;
  }
  TCanvas& canvas = *FCanvas;
  canvas.SetFontColor(CouleurQt(noeud->GetColorFont()));
  noeud->FBckUpBrushColor = FBckUpBrushColor;
  if (noeud == this || noeud->ColorBack() == clNone) {
    canvas.SetBrushStyle(bsClear);
  } else {
    canvas.SetBrushColor(CouleurQt(noeud->ColorBack()));
  }
  const int32_t taille = NodeFontSize(noeud);
  const QString& nom = noeud->FftName.isEmpty() ? FftName : noeud->FftName;
  const TFontStyles styles = noeud->FftStyles;
  const QFont& p = FPoliceMiseEnPage;
  if (!FMetriques || FCurrTxtSize.width() == 0 || p.pointSize() != taille || p.family() != nom ||
      p.bold() != ((styles & fsBold) != 0) || p.italic() != ((styles & fsItalic) != 0) ||
      p.underline() != ((styles & fsUnderline) != 0) || p.strikeOut() != ((styles & fsStrikeOut) != 0)) {
    QFont police(nom);
    police.setPointSize(taille);
    police.setBold((styles & fsBold) != 0);
    police.setItalic((styles & fsItalic) != 0);
    police.setUnderline((styles & fsUnderline) != 0);
    police.setStrikeOut((styles & fsStrikeOut) != 0);
    FPoliceMiseEnPage = police;
    canvas.SetFont(police);
    FMetriques.emplace(police, canvas.Peintre().device());
    FCurrTxtSize = QSize(FMetriques->horizontalAdvance(u' '), FMetriques->height());
    FPixelsPolice = QFontInfo(police).pixelSize();
    FPoliceIcones = nom.compare(QStringView(kPoliceIcones), Qt::CaseInsensitive) == 0;
  } else if (canvas.Font() != FPoliceMiseEnPage) {
    canvas.SetFont(FPoliceMiseEnPage);
  }
  FLineSize = std::max(FLineSize, FCurrTxtSize.height());
}

int32_t THtmlDocument::CurrentLineHeight() {
  if (FLineSize == 0) {
    if (!FCurrContent) throw EContentException(SContenuNul);
    ApplyFont(FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

void THtmlDocument::ResetLineState() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

void THtmlDocument::SetPenX(QPoint& plume, int32_t x, int32_t& maxX) {
  maxX = std::max(maxX, plume.x());
  plume.setX(x);
}

void THtmlDocument::ExtendMaxX(const TRect& rectangle, const TRect& interieur, int32_t x, int32_t& maxX) {
  maxX = std::max(maxX, x + (rectangle.Right - interieur.Right));
}

void THtmlDocument::MarkNotFullyVisible(THtmlContent* noeud) {
  for (THtmlContent* n = noeud; n && n != this; n = n->FParent) n->FFullyVisible = false;
}

THtmlBlock* THtmlDocument::BlocAligne(const THtmlContent* noeud) {
  if (!noeud) return nullptr;
  THtmlBlock* bloc = noeud->GetParentBlock();
  return bloc && bloc->IsAligned() ? bloc : nullptr;
}

THtmlBlock::TypeLineInfo* THtmlDocument::LigneCourante(THtmlBlock* bloc) {
  if (!bloc || !bloc->FLinesInfo || bloc->FLinesIndex < 1) return nullptr;
  const auto rang = static_cast<size_t>(bloc->FLinesIndex - 1);
  return rang < bloc->FLinesInfo->size() ? &(*bloc->FLinesInfo)[rang] : nullptr;
}

void THtmlDocument::FinLigneBloc(THtmlBlock* bloc, const TRect& rectangle, QPoint& plume, int32_t& maxX,
                                 bool deplacer) {
  if (ModeMesure()) {
    const bool cellule = EstDeType(bloc, {hbTd, hbTh});
    const TRect zone = cellule || bloc->Rects.empty() ? rectangle : TRect::DepuisQRect(bloc->Rects[0]);
    const int32_t mots = bloc->FWordsCount;
    const size_t lignes = bloc->FLinesInfo ? bloc->FLinesInfo->size() : 0;
    bloc->RecordLine(FCurrInline, zone, plume);
    // The painted line ends where its offset and spacing take it.
    if (bloc->FLinesInfo && bloc->FLinesInfo->size() > lignes) {
      const THtmlBlock::TypeLineInfo& ligne = bloc->FLinesInfo->back();
      maxX = std::max(maxX, plume.x() + ligne.LineOffsetX + ligne.WordSpacingX * mots + ligne.LineModulo);
    }
    return;
  }
  const int32_t decalage = bloc->NextLineOffset().LineOffsetX;
  if (deplacer) SetPenX(plume, plume.x() + decalage, maxX);
}

bool THtmlDocument::NewLine(const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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
  if (rectangle.Bottom < plume.y() + avance) return false;
  plume.ry() += avance;
  ResetLineState();
  FIgnoreSpace = true;
  return true;
}

bool THtmlDocument::EnsureLineStart(const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (plume.x() <= rectangle.Left) return true;
  return NewLine(rectangle, plume, maxX);
}

bool THtmlDocument::CheckOverflow(int32_t haut, int32_t bas, const TRect& rectangle) {
  if (!(FDrawOptions & doMultiPages)) {
    FSizeOverflow = rectangle.Bottom < bas;
    return FSizeOverflow;
  }
  FSizeOverflow = false;
  if (FPageBreak) return false;
  const bool mesure = (FMPOptions & doCalcSize) != 0;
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

void THtmlDocument::BreakPage(int32_t y) {
  if (!(FDrawOptions & doMultiPages) || FPageBreak) return;
  FCurrentCut = y;
  if (FMPOptions & doCalcSize) return;
  FLastPageY += y;
  ++FPageIndex;
  FPageBreak = true;
  throw EMultiPageException(SNouvellePage);
}

bool THtmlDocument::NeedsBackgroundPass(THtmlContent* noeud, const QPoint& plume, int32_t maxX) {
  if (ModeMesure() || noeud->ColorBack() == clNone) return false;
  FPlumesFond.push_back({plume, maxX, FDrawOptions});
  FDrawOptions = (FDrawOptions | doCalcSize) & ~doMultiPages;
  // The measure records no line into the enclosing blocks' tables.
  FCurrInline = nullptr;
  return true;
}

void THtmlDocument::PaintBlockBackground(THtmlContent* noeud, const TRect& interieur, size_t premierEnfant,
                                         QPoint& plume, int32_t& maxX) {
  const TPlumeFond depart = FPlumesFond.back();
  FPlumesFond.pop_back();
  FDrawOptions = depart.Options;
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
  const auto rects = noeud->Rects;
  try {
    const auto& enfants = noeud->ChildNodes();
    for (size_t i = premierEnfant; i < enfants.size(); ++i) {
      if (!LayoutNode(enfants[i].get(), interieur, p, m, false)) break;
      m = std::max(m, p.x());
    }
  } catch (const EMultiPageException&) {
    throw;
  } catch (const std::exception&) {
    // The repaint ends at the child that failed.
  }
  noeud->Rects = rects;
  Restaurer(apres);
  plume = fin;
  maxX = maxFin;
}

void THtmlDocument::BeginBlock(THtmlContent* noeud, const TRect& rectangle, const QPoint& plume) {
  const int32_t largeur = rectangle.Width();
  const QRect marge(rectangle.Left, plume.y(), largeur, 0);
  const int32_t gauche = rectangle.Left + noeud->MarginLeft(largeur);
  const int32_t droite = rectangle.Right - noeud->MarginRight(largeur);
  noeud->Rects = {marge, QRect(gauche, plume.y() + noeud->MarginTop(), droite - gauche, 0)};
  if (ModeMesure()) noeud->CalcRects = {marge};
}

void THtmlDocument::EndBlock(THtmlContent* noeud, const TRect& rectangle, const TRect& interieur, QPoint& plume,
                             int32_t& maxX) {
  if (noeud->Rects.size() < 2) BeginBlock(noeud, rectangle, plume);
  TRect marge = TRect::DepuisQRect(noeud->Rects[0]);
  TRect bord = TRect::DepuisQRect(noeud->Rects[1]);
  int32_t bas = 0;
  if (noeud->ClipsContent()) {
    bas = interieur.Bottom;
  } else {
    int32_t hauteur = 0;
    if (noeud->FHeight != 0)
      hauteur = noeud->RealSize(noeud->FHeight);
    else if (noeud->FRelativeHCHeight)
      hauteur = Tronquer(static_cast<double>(noeud->FHeightPerCent) *
                         noeud->RealSize(noeud->FRelativeHCHeight->FHeight) / 100);
    bas = interieur.Top + hauteur > plume.y() ? interieur.Top + hauteur : plume.y();
    if (FSizeOverflow && bas <= marge.Top) bas = interieur.Bottom;
  }
  const int32_t bordure = noeud->BorderWidth();
  bord.Bottom = bas + noeud->GetPaddingBottom() + bordure;
  marge.Bottom = bord.Bottom + noeud->MarginBottom();
  bord.Right = interieur.Right + noeud->GetPaddingRight(rectangle.Width()) + bordure;
  bord.Inflate(-(bordure / 2), -(bordure / 2));
  noeud->Rects = {marge.VersQRect(), bord.VersQRect()};
  SetPenX(plume, rectangle.Left, maxX);
  plume.setY(marge.Bottom);
  if (ModeMesure()) noeud->CalcRects = {marge.VersQRect()};
}

bool THtmlDocument::ParagraphBreak(THtmlContent* noeud, bool debut, const TRect& rectangle, QPoint& plume,
                                   int32_t& maxX) {
  const bool compact = (FDrawOptions & doCompactMode) != 0;
  const bool parentSerre = EstDeType(noeud->FParent, {hbP, hbLi, hbBlockquote});
  if (debut) {
    if (!EnsureLineStart(rectangle, plume, maxX)) return false;
    BeginBlock(noeud, rectangle, plume);
    // The blank line after a paragraph or quote serves as this one's.
    if (compact || parentSerre || EstDeType(FLastBlock, {hbP, hbBlockquote})) return true;
    return NewLine(rectangle, plume, maxX);
  }
  if (compact && !FTextHappened) {
    SetPenX(plume, rectangle.Left, maxX);
    return true;
  }
  if (!TerminerBloc(noeud, rectangle, plume, maxX)) return false;
  if (compact || parentSerre) return true;
  return NewLine(rectangle, plume, maxX);
}

THtmlDocument::TProcedure THtmlDocument::ProcedureDe(const THtmlContent* noeud) const {
  using P = TypeProcedureMiseEnPage;
  const P p = noeud->EstBloc() ? static_cast<const THtmlBlock*>(noeud)->DrawFunc()
                               : static_cast<const THtmlInLine*>(noeud)->DrawFunc();
  switch (p) {
    case P::LayoutDivP: return &THtmlDocument::LayoutDivP;
    case P::LayoutTable: return &THtmlDocument::LayoutTable;
    case P::LayoutHeading: return &THtmlDocument::LayoutHeading;
    case P::LayoutList: return &THtmlDocument::LayoutList;
    case P::LayoutListItem: return &THtmlDocument::LayoutListItem;
    case P::LayoutBlockquote: return &THtmlDocument::LayoutBlockquote;
    case P::LayoutFieldSet: return &THtmlDocument::LayoutFieldSet;
    case P::LayoutCaption: return &THtmlDocument::LayoutCaption;
    case P::LayoutText: return &THtmlDocument::LayoutText;
    case P::LayoutBr: return &THtmlDocument::LayoutBr;
    case P::LayoutHr: return &THtmlDocument::LayoutHr;
    case P::LayoutInlineContainer: return &THtmlDocument::LayoutInlineContainer;
    case P::LayoutInput: return &THtmlDocument::LayoutInput;
    case P::LayoutSelect: return &THtmlDocument::LayoutSelect;
    case P::LayoutTextArea: return &THtmlDocument::LayoutTextArea;
    case P::LayoutImage: return &THtmlDocument::LayoutImage;
    case P::LayoutGlyph: return &THtmlDocument::LayoutGlyph;
    case P::Aucune: break;
  }
  return nullptr;
}

void THtmlDocument::MesurerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX) {
  const TEtatMiseEnPage avant = Sauver();
  const auto rects = bloc->Rects;
  FDrawOptions = (FDrawOptions | doCalcSize) & ~doMultiPages;
  bloc->BeginLineTable();
  FCurrInline = nullptr;
  QPoint p = plume;
  TRect zone = rectangle;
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

void THtmlDocument::PreparerLignesBloc(THtmlBlock* bloc, const TRect& rectangle, const QPoint& plume, int32_t maxX) {
  if (ModeMesure()) {
    bloc->BeginLineTable();
    bloc->FBkpLinesRect = rectangle;
    return;
  }
  const bool valide = bloc->FLinesInfo && bloc->FBkpLinesRect.Width() == rectangle.Width();
  if (!valide) MesurerLignesBloc(bloc, rectangle, plume, maxX);
  bloc->RewindLineTable();
  bloc->FLinesIndex = 0;
  // The first line's offset waits for the block's first inline.
  bloc->NextLineOffset();
  bloc->FOffsetNextInline = true;
}

bool THtmlDocument::TerminerBloc(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* bloc = static_cast<THtmlBlock*>(noeud);
  bloc->FEndingBlock = true;
  const bool resultat = EnsureLineStart(rectangle, plume, maxX);
  bloc->FEndingBlock = false;
  return resultat;
}

bool THtmlDocument::LayoutNode(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX,
                               bool redessin) {
  if (!ModeMesure()) {
    noeud->FBckUpTopLeftPos = plume;
    noeud->FBckUpDrawingRect = rectangle;
    noeud->FBckUpLineSize = FLineSize;
    noeud->FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    noeud->FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    noeud->FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  if (noeud->FHidden) return true;
  if (FProfondeur >= kProfondeurMaximale) {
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
          englobant->NextLineOffset();
          englobant->FOffsetNextInline = true;
        }
      }
    }
    const bool resultat = (this->*procedure)(bloc, rectangle, plume, maxX);
    FLastBlock = bloc;
    ApplyFont(bloc);
    ResetLineState();
    return resultat;
  }
  auto* enLigne = static_cast<THtmlInLine*>(noeud);
  FCurrInline = enLigne;
  const TypeHtmlInLine type = enLigne->InLineType();
  if (type != hiBr && type != hiHr) ApplyFont(enLigne);
  if (!ModeMesure()) {
    THtmlBlock* bloc = BlocAligne(enLigne);
    if (bloc && bloc->FOffsetNextInline && bloc->FLinesInfo && !bloc->FLinesInfo->empty()) {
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

bool THtmlDocument::LayoutChildren(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (rectangle.Width() < 1) return noeud->ClipsContent();
  ApplyFont(noeud);
  // Inside a line, an inline's leading blank still separates it from the text before.
  if (noeud->EstBloc() || plume.x() <= rectangle.Left) FIgnoreSpace = true;
  if (noeud == this) CalculerMetriques();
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

bool THtmlDocument::LayoutDivP(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const bool paragraphe = EstDeType(noeud, {hbP});
  if (paragraphe) {
    if (!ParagraphBreak(noeud, true, rectangle, plume, maxX)) return false;
  } else {
    if (!EnsureLineStart(rectangle, plume, maxX)) return false;
    BeginBlock(noeud, rectangle, plume);
  }
  FTextHappened = false;
  const TRect interieur = noeud->GetContentRect(rectangle, plume);
  plume = QPoint(interieur.Left, interieur.Top);
  const int32_t hauteur = noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : 0;
  if (CheckOverflow(interieur.Top, interieur.Top + hauteur + noeud->LostBottom(), rectangle)) return false;
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  int32_t maxEnfants = rectangle.Left;
  bool resultat = LayoutChildren(noeud, interieur, plume, maxEnfants);
  if (resultat) {
    ExtendMaxX(rectangle, interieur, maxEnfants, maxX);
    if (FFirstOfTheLine) plume.setX(interieur.Left);
    if (paragraphe) {
      resultat = ParagraphBreak(noeud, false, interieur, plume, maxX);
    } else if (FTextHappened) {
      resultat = TerminerBloc(noeud, interieur, plume, maxX);
    }
  }
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

bool THtmlDocument::LayoutHeading(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!NewLine(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  const TRect interieur = noeud->GetContentRect(rectangle, plume);
  plume = QPoint(interieur.Left, interieur.Top);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  bool resultat = LayoutChildren(noeud, interieur, plume, maxX);
  if (resultat) {
    static_cast<THtmlBlock*>(noeud)->FEndingBlock = true;
    resultat = NewLine(interieur, plume, maxX);
    static_cast<THtmlBlock*>(noeud)->FEndingBlock = false;
  }
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

bool THtmlDocument::LayoutList(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* liste = static_cast<THtmlBlock*>(noeud);
  struct TEtatListe {
    THtmlDocument& d;
    THtmlBlock* liste;
    int32_t compteur;
    int32_t place;
    bool ordonnee;
    ~TEtatListe() {
      d.FCurrentUlOl = liste;
      d.FLiCounter = compteur;
      d.FLiLeftSpace = place;
      d.FOlSequence = ordonnee;
      --d.FLiIndent;
    }
  } garde{*this, FCurrentUlOl, FLiCounter, FLiLeftSpace, FOlSequence};
  ++FLiIndent;
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  FCurrentUlOl = liste;
  FLiCounter = 0;
  FOlSequence = liste->BlockType() == hbOl;
  const int32_t ecart = RendreImpair(FDefaultCharHeight / 3, true);
  if (FOlSequence) {
    const auto items = static_cast<int32_t>(std::count_if(liste->ChildNodes().begin(), liste->ChildNodes().end(),
                                                          [](const auto& e) { return EstDeType(e.get(), {hbLi}); }));
    int32_t largeur = FMetriques->horizontalAdvance(liste->NumeroDeListe(std::max(items, 1)));
    const TypeOlAttribute style = liste->OlAttribute();
    if (style == TypeOlAttribute::RomanUpper || style == TypeOlAttribute::RomanLower) largeur *= 2;
    FLiLeftSpace = Tronquer(1.5 * largeur);
  } else {
    FLiLeftSpace = ecart;
  }
  TRect interieur = noeud->GetContentRect(rectangle, plume);
  const int32_t hauteur = std::max(noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : 0, CurrentLineHeight());
  if (CheckOverflow(interieur.Top, interieur.Top + hauteur + noeud->LostBottom(), rectangle)) return false;
  interieur.Left += FDefaultCharHeight;
  plume = QPoint(interieur.Left, interieur.Top);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  const bool resultat = LayoutChildren(noeud, interieur, plume, maxX);
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

void THtmlDocument::DessinerMarque(THtmlBlock* item, int32_t bordMarque, int32_t haut, int32_t hauteurLigne,
                                   int32_t ecart) {
  TCanvas& canvas = *FCanvas;
  const QColor couleur = CouleurQt(item->GetColorFont());
  if (FOlSequence) {
    const QString marque =
        (FCurrentUlOl ? FCurrentUlOl->NumeroDeListe(FLiCounter) : QString::number(FLiCounter)) + u'.';
    canvas.SetBrushStyle(bsClear);
    canvas.TextOut(bordMarque - FMetriques->horizontalAdvance(marque), haut, marque);
    return;
  }
  TypeUlAttribute forme = FCurrentUlOl ? FCurrentUlOl->UlAttribute() : TypeUlAttribute::ulNone;
  if (forme == TypeUlAttribute::ulNone) forme = static_cast<TypeUlAttribute>((std::max(FLiIndent, 1) - 1) % 5);
  const QRect boite(bordMarque - ecart, haut + (hauteurLigne - ecart) / 2, ecart, ecart);
  const TGardeEtatCanvas garde(canvas);
  canvas.SetPenColor(couleur);
  canvas.SetPenStyle(psSolid);
  canvas.SetPenWidth(item->RealDPISize(1));
  const bool lisse = FGraphics;
  canvas.SetAntialiasing(lisse);
  switch (forme) {
    case TypeUlAttribute::Disc:
      canvas.SetBrushColor(couleur);
      canvas.Ellipse(boite);
      break;
    case TypeUlAttribute::Square:
      canvas.SetBrushColor(couleur);
      canvas.Rectangle(boite);
      break;
    case TypeUlAttribute::Circle:
      canvas.SetBrushStyle(bsClear);
      canvas.Ellipse(boite);
      break;
    case TypeUlAttribute::Dash: {
      const int32_t y = boite.top() + ecart / 2;
      canvas.MoveTo(boite.left(), y);
      canvas.LineTo(boite.right() + 1, y);
      break;
    }
    case TypeUlAttribute::Arrow:
    case TypeUlAttribute::ulNone:
      DrawArrow(canvas, boite.left(), boite.top(), ecart, kFlecheDroite, item->GetColorFont(), item->GetColorFont());
      break;
  }
  canvas.SetAntialiasing(false);
}

bool THtmlDocument::LayoutListItem(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* item = static_cast<THtmlBlock*>(noeud);
  const TRect interieur = noeud->GetContentRect(rectangle, plume);
  const int32_t hauteurLigne = CurrentLineHeight();
  if (CheckOverflow(interieur.Top, interieur.Top + hauteurLigne, rectangle)) return false;
  const int32_t ecart = RendreImpair(FDefaultCharHeight / 3, true);
  int32_t bordMarque = interieur.Left + FLiLeftSpace;
  if (FOlSequence) {
    bordMarque += ecart;
    ++FLiCounter;
  }
  const int32_t gaucheTexte = bordMarque + ecart;
  noeud->Rects = {QRect(gaucheTexte, interieur.Top, std::max(interieur.Right - gaucheTexte, 0), hauteurLigne)};
  if (ModeMesure()) noeud->CalcRects = noeud->Rects;
  if (!ModeMesure()) DessinerMarque(item, bordMarque, interieur.Top, FCurrTxtSize.height(), ecart);
  const TRect zone{gaucheTexte, interieur.Top, interieur.Right, interieur.Bottom};
  plume = QPoint(gaucheTexte, interieur.Top);
  if (!LayoutChildren(noeud, zone, plume, maxX)) return false;
  const auto& enfants = noeud->ChildNodes();
  const bool finListe = !enfants.empty() && EstDeType(enfants.back().get(), {hbUl, hbOl});
  if (enfants.empty() || (!finListe && plume.x() > zone.Left))
    if (!NewLine(zone, plume, maxX)) return false;
  const int32_t bas = plume.y() + noeud->MarginBottom();
  if (CheckOverflow(plume.y(), bas, rectangle)) return false;
  plume = QPoint(rectangle.Left, bas);
  return true;
}

bool THtmlDocument::LayoutBlockquote(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!ParagraphBreak(noeud, true, rectangle, plume, maxX)) return false;
  const int32_t retrait = 3 * CurrentLineHeight();
  const QSize taille = noeud->GetSize(rectangle, true);
  TRect interieur{rectangle.Left + retrait, plume.y(), rectangle.Left + taille.width() - retrait,
                  std::min(rectangle.Bottom, plume.y() + taille.height())};
  if (interieur.Right < interieur.Left) interieur.Right = interieur.Left;
  plume.setX(interieur.Left);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  FTextHappened = false;
  bool resultat = LayoutChildren(noeud, interieur, plume, maxX);
  if (resultat) resultat = ParagraphBreak(noeud, false, interieur, plume, maxX);
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

bool THtmlDocument::LayoutFieldSet(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  TRect interieur = noeud->GetContentRect(rectangle, plume);
  const auto& enfants = noeud->ChildNodes();
  THtmlContent* legende =
      !enfants.empty() && EstDeType(enfants.front().get(), {hbLegend}) ? enfants.front().get() : nullptr;
  TRect zoneLegende{interieur.Left + FButtonSpace, interieur.Top, interieur.Right - FButtonSpace, interieur.Bottom};
  QPoint plumeLegende(zoneLegende.Left, zoneLegende.Top);
  if (legende) {
    const TEtatMiseEnPage avant = Sauver();
    FDrawOptions = (FDrawOptions | doCalcSize) & ~doMultiPages;
    QPoint p = plumeLegende;
    int32_t m = maxX;
    bool placee = false;
    try {
      placee = LayoutDivP(legende, zoneLegende, p, m);
    } catch (const std::exception&) {
      placee = false;
    }
    Restaurer(avant);
    const int32_t hauteurLegende = p.y() - plumeLegende.y();
    if (!placee || CheckOverflow(plume.y(), plume.y() + hauteurLegende, rectangle)) {
      BreakPage(plume.y());
      return false;
    }
    noeud->Rects[1].setTop(noeud->Rects[1].top() + hauteurLegende / 2);
    interieur.Top += hauteurLegende;
  }
  const int32_t hauteur = noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : 0;
  if (CheckOverflow(interieur.Top, interieur.Top + hauteur + noeud->LostBottom(), rectangle)) return false;
  plume = QPoint(interieur.Left, interieur.Top);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  bool resultat = true;
  for (size_t i = legende ? 1 : 0; i < enfants.size(); ++i) {
    if (!LayoutNode(enfants[i].get(), interieur, plume, maxX, false)) resultat = false;
    maxX = std::max(maxX, plume.x());
  }
  if (resultat) resultat = TerminerBloc(noeud, interieur, plume, maxX);
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, legende ? 1 : 0, plume, maxX);
  if (legende) {
    const QPoint apres = plume;
    int32_t m = maxX;
    QPoint p = plumeLegende;
    LayoutDivP(legende, zoneLegende, p, m);
    plume = apres;
  }
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

bool THtmlDocument::LayoutCaption(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  FTextHappened = false;
  BeginBlock(noeud, rectangle, plume);
  bool resultat = LayoutChildren(noeud, rectangle, plume, maxX);
  if (resultat && FTextHappened) resultat = TerminerBloc(noeud, rectangle, plume, maxX);
  EndBlock(noeud, rectangle, rectangle, plume, maxX);
  return resultat;
}

namespace {

// Sizes beyond any page are cut, so that sums stay in range.
constexpr int32_t kTailleMaximale = int32_t{1} << 24;

}  // namespace

QSize THtmlDocument::PlacerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur, int32_t decalage,
                                   int32_t& maxX, bool& place) {
  const TRect zone{gauche, haut, gauche + largeur, std::max(FDestRect.Bottom, haut + kHauteurMesureMaximale)};
  ResetLineState();
  FIgnoreSpace = true;
  ApplyFont(cellule);
  cellule->Rects = {QRect(gauche, haut, largeur, 0)};
  TRect contenu = cellule->GetContentRect(zone, QPoint(gauche, haut));
  contenu.Top += decalage;
  QPoint p(contenu.Left, contenu.Top);
  int32_t m = contenu.Left;
  if (cellule->IsAligned()) PreparerLignesBloc(cellule, contenu, p, m);
  if (!LayoutChildren(cellule, contenu, p, m)) place = false;
  if (!TerminerBloc(cellule, contenu, p, m)) place = false;
  ResetLineState();
  maxX = std::max(maxX, std::min(m, zone.Right));
  const int32_t bordure = cellule->BorderWidth();
  return {m + cellule->GetPaddingRight(largeur) + bordure - gauche,
          p.y() - decalage + cellule->GetPaddingBottom() + bordure - haut};
}

QSize THtmlDocument::MesurerCellule(THtmlBlock* cellule, int32_t gauche, int32_t haut, int32_t largeur) {
  if (largeur <= 0 || !cellule) return {};
  // The explicit box with its paddings (per cent paddings count nothing).
  const bool avecLargeur = cellule->Width() > 0;
  const bool avecHauteur = cellule->FHeight > 0;
  const int64_t w0 = (avecLargeur ? int64_t{cellule->RealSize(cellule->Width())} : 0) + cellule->GetPaddingLeft(0) +
                     cellule->GetPaddingRight(0);
  const int64_t h0 = (avecHauteur ? int64_t{cellule->RealSize(cellule->FHeight)} : 0) + cellule->GetPaddingTop() +
                     cellule->GetPaddingBottom();
  const bool tient = avecLargeur && w0 <= largeur;
  // A box of fixed size: aligned content keeps it whatever it holds; content
  // set to the middle or bottom keeps its own height within it.
  const bool fixe = avecLargeur && avecHauteur && (cellule->ClipsContent() || tient);
  const bool alignee = fixe && cellule->IsAligned();
  const bool centree = fixe && (cellule->FVAlign == vaAlignCenter || cellule->FVAlign == vaAlignBottom);
  const TEtatMiseEnPage avant = Sauver();
  FDrawOptions = (FDrawOptions | doCalcSize) & ~doMultiPages;
  int32_t m = gauche;
  bool place = true;
  QSize taille;
  try {
    taille = PlacerCellule(cellule, gauche, haut, tient ? static_cast<int32_t>(w0) : largeur, 0, m, place);
  } catch (const std::exception&) {
    taille = {};
    place = false;
  }
  Restaurer(avant);
  int64_t l = std::max<int64_t>(taille.width(), avecLargeur ? w0 : 0);
  int64_t h = taille.height();
  if (alignee) {
    l = w0;
    h = h0;
  } else if (centree && place) {
    l = w0;
    h = std::min(h0, h);
  } else if (cellule->ClipsContent()) {
    if (avecLargeur) l = std::min(l, w0);
    if (avecHauteur) h = std::min(h, h0);
  }
  return {static_cast<int32_t>(std::clamp<int64_t>(l, 0, kTailleMaximale)),
          static_cast<int32_t>(std::clamp<int64_t>(h, 0, kTailleMaximale))};
}

bool THtmlDocument::LayoutTable(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  auto* table = static_cast<THtmlBlock*>(noeud);
  const TRect interieur = noeud->GetContentRect(rectangle, plume);
  plume = QPoint(interieur.Left, interieur.Top);
  if (!table->FTableManager) table->FTableManager = std::make_unique<TTableManager>(table);
  TTableManager& gestion = *table->FTableManager;
  // A table without cells is not laid out.
  if (gestion.MaxCols == 0) {
    EndBlock(noeud, rectangle, interieur, plume, maxX);
    return true;
  }
  const bool mesurer = ModeMesure() || gestion.AreaChanged(interieur) || !gestion.MesureValide();
  bool resultat = !mesurer || gestion.CalcLayout(interieur, plume);
  if (resultat) resultat = gestion.Draw(interieur, plume, maxX);
  if (resultat) gestion.AddBottomSpace(plume);
  const int32_t largeur = gestion.WidthFinal;
  noeud->Rects = {QRect(interieur.Left, interieur.Top, largeur, std::max(plume.y() - interieur.Top, 0))};
  if (ModeMesure())
    noeud->CalcRects = {QRect(interieur.Left, interieur.Top, gestion.WidthOrigine, noeud->Rects[0].height())};
  SetPenX(plume, rectangle.Left, maxX);
  ExtendMaxX(rectangle, interieur, interieur.Left + largeur, maxX);
  if (!resultat) MarkNotFullyVisible(noeud);
  return resultat;
}

bool THtmlDocument::LayoutImage(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* image = static_cast<THtmlInLine*>(noeud);
  const TGraphic* graphique = nullptr;
  for (const TGraphic* g : {image->FPng, static_cast<const TGraphic*>(&image->FJpg),
                            static_cast<const TGraphic*>(&image->FBmp), static_cast<const TGraphic*>(&image->FWicImg)})
    if (g && !g->Vide()) {
      graphique = g;
      break;
    }
  if (ModeMesure()) noeud->Rects.clear();
  if (!graphique) return true;
  // One given side keeps the picture's proportions.
  const int64_t propreL = graphique->Largeur();
  const int64_t propreH = graphique->Hauteur();
  int64_t l = noeud->FWidth > 0 ? noeud->RealSize(noeud->FWidth) : 0;
  int64_t h = noeud->FHeight > 0 ? noeud->RealSize(noeud->FHeight) : 0;
  if (l > 0 && h == 0)
    h = l * propreH / propreL;
  else if (h > 0 && l == 0)
    l = h * propreL / propreH;
  if (l == 0 && h == 0) {
    // A PNG enlarged for the screen already has the resolution's size.
    const auto* png = graphique == image->FPng ? dynamic_cast<const TOvPngImage*>(graphique) : nullptr;
    const bool agrandie = png && png->Upscaled();
    l = agrandie ? noeud->RealSize(static_cast<int32_t>(propreL)) : noeud->RealDPISize(static_cast<int32_t>(propreL));
    h = agrandie ? noeud->RealSize(static_cast<int32_t>(propreH)) : noeud->RealDPISize(static_cast<int32_t>(propreH));
  }
  const int32_t gauche = noeud->MarginLeft(rectangle.Width());
  const int64_t totalL = l + gauche + noeud->MarginRight(rectangle.Width());
  const int64_t totalH = h + noeud->MarginTop() + noeud->MarginBottom();
  if (totalL > rectangle.Width() || totalH > rectangle.Height()) {
    MarkNotFullyVisible(noeud);
    return false;
  }
  if (plume.x() + totalL > rectangle.Right && plume.x() > rectangle.Left && !NewLine(rectangle, plume, maxX))
    return false;
  if (CheckOverflow(plume.y(), plume.y() + static_cast<int32_t>(totalH), rectangle)) return false;
  if (!ModeMesure()) {
    const QRect boite(plume.x() + gauche, plume.y() + noeud->MarginTop(), static_cast<int32_t>(l),
                      static_cast<int32_t>(h));
    noeud->Rects = {boite};
    FCanvas->Peintre().drawImage(boite, graphique->Image());
  }
  SetPenX(plume, plume.x() + static_cast<int32_t>(totalL), maxX);
  FLineSize = std::max(FLineSize, static_cast<int32_t>(totalH));
  FTextHappened = true;
  return true;
}

namespace {

// The document's palette.
TColor CouleurCadreDocument(bool automatiques) { return automatiques ? CouleurFondNeutre() : clGray; }
TColor CouleurPremierPlanDocument(bool automatiques) { return automatiques ? CouleurPremierPlan() : clBlack; }
TColor CouleurPuceDocument(bool automatiques) { return automatiques && EstModeSombre() ? clGray : clSilver; }
TColor CouleurContourPuceDocument(bool automatiques) { return automatiques && EstModeSombre() ? clSilver : clGray; }
// Behind a disabled text area.
constexpr TColor kFondZoneTexteInactive = CouleurRGB(0xF5F5F5);

TColor GrisNeutre(size_t rang) { return NuancesDeGris()[rang]; }

TColor FondOuDocument(const THtmlContent* noeud, TColor fondDocument) {
  return noeud->ColorBack() != clNone ? noeud->ColorBack() : fondDocument;
}

}  // namespace

QSize THtmlDocument::InputSize(THtmlInLine* saisie, const TRect& rectangle, const QString& texte) {
  const QSize explicite = saisie->GetSize(rectangle, false);
  const int32_t largeurM = FMetriques ? FMetriques->horizontalAdvance(u'M') : 0;
  int64_t hauteur = explicite.height() > 0 ? explicite.height()
                                           : (FMetriques ? FMetriques->height() : 0) + int64_t{2} * FInputPadding;
  int64_t largeur = explicite.width();
  if (largeur <= 0)
    largeur = saisie->FInputSize > 0 ? int64_t{saisie->FInputSize} * largeurM
                                     : (FMetriques ? FMetriques->horizontalAdvance(texte) : 0);
  const int32_t interieur =
      static_cast<int32_t>(std::clamp<int64_t>(hauteur - 2 * int64_t{FInputPadding}, 0, kTailleMaximale));
  int32_t graphique = 0;
  if (saisie->FPng && !saisie->FPng->Vide()) {
    const int32_t l = saisie->FPng->Largeur();
    const int32_t h = saisie->FPng->Hauteur();
    graphique =
        h > 0 && interieur > 0 ? static_cast<int32_t>(int64_t{l} * interieur / h) : static_cast<int32_t>(hauteur);
  } else if (saisie->FOrvaCode != 0 && FCanvas && interieur > 0) {
    graphique = MesurerInfoChar(*FCanvas, QRect(0, 0, 2 * interieur, interieur), saisie->GetInfoChar(false)).width();
  }
  saisie->FInputGraphicWidth = std::clamp(graphique, 0, kTailleMaximale);
  if (graphique > 0) largeur += graphique + (texte.isEmpty() ? 0 : FComponentSpace);
  const TypeInputAttribute genre = saisie->InputType();
  largeur += genre == iaChips ? hauteur : 2 * int64_t{FComponentSpace};
  largeur = std::max<int64_t>(largeur, genre == iaText ? FMinInputWidth : FMinButtonWidth);
  largeur = std::min<int64_t>(largeur, rectangle.Width());
  return {static_cast<int32_t>(std::clamp<int64_t>(largeur, 0, kTailleMaximale)),
          static_cast<int32_t>(std::clamp<int64_t>(hauteur, 0, kTailleMaximale))};
}

void THtmlDocument::DrawInputText(THtmlInLine*, const QRect& boite, const QString& texte) {
  if (texte.isEmpty() || !FMetriques) return;
  TCanvas& canvas = *FCanvas;
  canvas.SetBrushStyle(bsClear);
  const int32_t gauche = boite.left() + FComponentSpace;
  const int32_t largeur = std::max(boite.right() + 1 - gauche, 0);
  const QString ecrit = FMetriques->elidedText(texte, Qt::ElideRight, largeur, Qt::TextSingleLine);
  const int32_t haut = boite.top() + (boite.height() - FMetriques->height()) / 2;
  const TGardeEtatCanvas garde(canvas);
  canvas.Peintre().setClipRect(boite, Qt::IntersectClip);
  canvas.TextOut(gauche, haut, ecrit);
}

bool THtmlDocument::LayoutInput(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* saisie = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const TypeInputAttribute genre = saisie->InputType();
  if (genre == iaHidden) return true;
  const int32_t ligneAvant = FLineSize;
  const int32_t hautAvant = FIncreaseLineInputTop;
  const int32_t basAvant = FIncreaseLineInputBottom;
  const int32_t crayon = std::min(FLineSpacingPx, noeud->RealDPISize(1));
  auto agrandirEspaces = [&] {
    FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, noeud->GetPaddingTop() + crayon);
    FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, noeud->GetPaddingBottom() + crayon);
  };
  agrandirEspaces();
  if (CheckOverflow(plume.y(), plume.y() + CurrentLineHeight(), rectangle)) return false;
  const int32_t largeurRef = rectangle.Width();
  const int32_t margeGauche = noeud->MarginLeft(largeurRef);
  // A position beyond the right edge sends the input to the next line,
  // which its present one does not grow for; there it starts after its
  // left margin alone.
  bool renvoyee = false;
  auto tenirSurLaLigne = [&](int64_t x, int32_t marge) {
    renvoyee = false;
    if (x <= rectangle.Right) return true;
    renvoyee = true;
    FLineSize = ligneAvant;
    FIncreaseLineInputTop = hautAvant;
    FIncreaseLineInputBottom = basAvant;
    if (NewLine(rectangle, plume, maxX) && saisie->FOverflowAttribute != oaHidden) {
      agrandirEspaces();
      plume.rx() += marge;
      return true;
    }
    MarkNotFullyVisible(noeud);
    return false;
  };
  const int32_t espace = margeGauche + (plume.x() > rectangle.Left ? FComponentSpace : 0);
  if (!tenirSurLaLigne(int64_t{plume.x()} + espace, margeGauche)) return false;
  if (!renvoyee) plume.rx() += espace;
  TCanvas& canvas = *FCanvas;
  const bool inactive = saisie->Disabled();
  const TColor couleurCrayon = inactive ? CouleurCadreDocument(FCouleursAuto) : GrisNeutre(7);
  std::optional<TGardeEtatCanvas> garde;
  if (!ModeMesure()) {
    garde.emplace(canvas);
    canvas.SetPenColor(CouleurQt(couleurCrayon));
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(std::max(crayon, 1));
    canvas.SetFontColor(CouleurQt(inactive ? CouleurTexteDesactive() : noeud->GetColorFont()));
  }
  QRect boite;
  if (genre == iaCheckbox || genre == iaRadio || genre == iaToggleSwitch) {
    const QSize taille = genre == iaCheckbox ? QSize(noeud->RealDPISize(11), noeud->RealDPISize(11))
                         : genre == iaRadio  ? QSize(noeud->RealDPISize(13), noeud->RealDPISize(13))
                                             : QSize(2 * FDefaultCharHeight, FDefaultCharHeight);
    if (!tenirSurLaLigne(int64_t{plume.x()} + taille.width(), margeGauche)) return false;
    boite = QRect(QPoint(plume.x(), plume.y() + (FDefaultCharHeight - taille.height()) / 2), taille);
    if (!ModeMesure()) {
      const TypeEtatDessinCase etat{
          .Coche = saisie->Checked(), .Actif = !inactive, .Survole = saisie->Over, .Radio = genre != iaCheckbox};
      if (genre == iaToggleSwitch) {
        if (FGraphics) DessinerInterrupteur(canvas, boite, etat, std::max(crayon, 1));
      } else if (FGraphics) {
        if (genre == iaCheckbox)
          DessinerCaseACocher(canvas, boite, etat);
        else
          DessinerBoutonRadio(canvas, boite, etat);
      } else if (genre == iaCheckbox) {
        DessinerCaseACocherSimple(canvas, boite.left(), boite.top(), boite.width(), etat);
      } else {
        DessinerBoutonRadioSimple(canvas, boite.left(), boite.top(), boite.width(), etat);
      }
    }
  } else {
    const QString texte = saisie->Value();
    const QSize taille = InputSize(saisie, rectangle, texte);
    const int32_t hauteur = taille.height() + noeud->GetPaddingTop() + noeud->GetPaddingBottom();
    const int32_t largeur = taille.width() + noeud->GetPaddingLeft(largeurRef) + noeud->GetPaddingRight(largeurRef);
    auto placer = [&] {
      const int32_t haut = plume.y() + (CurrentLineHeight() - hauteur) / 2;
      return QRect(plume.x(), haut, largeur, hauteur).adjusted(-crayon, -crayon, crayon, crayon);
    };
    boite = placer();
    if (boite.right() >= rectangle.Right && plume.x() > rectangle.Left) {
      if (!tenirSurLaLigne(int64_t{boite.right()} + 1, margeGauche)) return false;
      boite = placer();
    }
    if (boite.right() >= rectangle.Right) boite.setRight(rectangle.Right - 1);
    if (boite.height() > FLineSize) {
      FLineSize = boite.height();
      if (CheckOverflow(plume.y(), plume.y() + CurrentLineHeight(), rectangle)) return false;
    }
    FTextHappened = true;
    if (!ModeMesure()) DessinerSaisie(saisie, boite, texte);
  }
  SetPenX(plume, boite.right() + 1, maxX);
  const int32_t retrait = FInputPadding + crayon;
  noeud->Rects = {boite, boite.adjusted(FComponentSpace, retrait, -FComponentSpace, -retrait)};
  const int32_t apres = FComponentSpace + noeud->MarginRight(largeurRef);
  if (!tenirSurLaLigne(int64_t{plume.x()} + apres, 0)) return false;
  if (!renvoyee) plume.rx() += apres;
  return true;
}

void THtmlDocument::DessinerSaisie(THtmlInLine* saisie, const QRect& boite, const QString& texte) {
  TCanvas& canvas = *FCanvas;
  const TGardeEtatCanvas garde(canvas);
  const TypeInputAttribute genre = saisie->InputType();
  const bool inactive = saisie->Disabled();
  if (genre == iaText) {
    canvas.SetBrushColor(CouleurQt(FondOuDocument(saisie, ColorBack)));
    if (saisie->Over) canvas.SetPenColor(CouleurQt(CouleurSelection()));
    canvas.Rectangle(boite);
    DrawInputText(saisie, boite, texte);
    return;
  }
  if (genre == iaChips) {
    if (!FGraphics) return;
    canvas.SetBrushColor(CouleurQt(FondOuDocument(saisie, CouleurPuceDocument(FCouleursAuto))));
    if (saisie->Over)
      canvas.SetPenColor(CouleurQt(CouleurContourPuceDocument(FCouleursAuto)));
    else
      canvas.SetPenStyle(psClear);
    const bool droite = saisie->FHAlign == haRight;
    DessinerBoutonPilule(canvas, boite, texte, saisie->FPng, droite ? 1 : 0);
    return;
  }
  const bool enfonce = saisie->Down();
  EnumFBITypeImage etat = FBITI_Disabled;
  if (!inactive) {
    etat = enfonce ? FBITI_Down : FBITI_Normal;
    if (saisie->Over) etat = enfonce ? FBITI_DownMouseOn : FBITI_MouseOn;
  }
  const QColor police = canvas.FontColor();
  const bool cadre = saisie->THtmlContent::HasBorder();
  DessinerFond6Etats(canvas, boite, etat, cadre, clNone, clNone, clNone);
  if (etat == FBITI_Normal || etat == FBITI_Disabled) canvas.SetFontColor(police);
  if (cadre) {
    canvas.SetBrushStyle(bsClear);
    canvas.Rectangle(boite);
  }
  canvas.SetBrushStyle(bsClear);
  QRect zoneTexte = boite;
  const int32_t graphique = saisie->FInputGraphicWidth;
  const bool avecGraphique = graphique > 0 && ((saisie->FPng && !saisie->FPng->Vide()) || saisie->FOrvaCode != 0);
  if (avecGraphique) {
    const bool aDroite = saisie->FHAlign == haRight;
    QRect place = boite.adjusted(0, FInputPadding, 0, -FInputPadding);
    if (aDroite) {
      place.setLeft(boite.left() + FComponentSpace);
      place.setWidth(graphique);
      zoneTexte.setLeft(place.right() + 1);
    } else {
      place.setLeft(boite.right() + 1 - FComponentSpace - graphique);
      place.setWidth(graphique);
      zoneTexte.setRight(place.left() - 1);
    }
    if (saisie->FPng && !saisie->FPng->Vide()) {
      DessinerGraphicAjuste(canvas, place, *saisie->FPng, kAlignementCentre, kAlignementCentre);
    } else {
      TypeInfoChar glyphe = saisie->GetInfoChar(false);
      glyphe.PictoState = inactive ? efsDisabled : (enfonce || saisie->Over ? efsDown : efsNormal);
      DessinerInfoChar(canvas, place, glyphe, kAlignementCentre, kAlignementCentre);
    }
  }
  DessinerTexteCentreVerticalement(canvas, zoneTexte, texte, kAlignementCentre, kOptionTexteUneLigne);
}

bool THtmlDocument::LayoutSelect(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* liste = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const int32_t crayon = noeud->RealDPISize(1);
  plume.rx() += FComponentSpace;
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, noeud->GetPaddingTop() + crayon);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, noeud->GetPaddingBottom() + crayon);
  if (CheckOverflow(plume.y(), plume.y() + CurrentLineHeight() + 2 * crayon, rectangle)) return false;
  int32_t plusLarge = 0;
  for (const auto& enfant : noeud->ChildNodes())
    if (!enfant->EstBloc())
      plusLarge = std::max(plusLarge, FMetriques->horizontalAdvance(static_cast<THtmlInLine&>(*enfant).ClearText()));
  const int32_t hauteurTexte = FCurrTxtSize.height();
  const int32_t largeurBouton = hauteurTexte + 2 * crayon;
  const int32_t largeurRef = rectangle.Width();
  const int32_t margeGauche = noeud->MarginLeft(largeurRef);
  const int32_t margeDroite = noeud->MarginRight(largeurRef);
  const int64_t voulue = std::min<int64_t>(int64_t{largeurRef} - 2 * FComponentSpace - largeurBouton,
                                           int64_t{plusLarge} + hauteurTexte + margeGauche + margeDroite) -
                         margeDroite;
  const auto largeurTexte = static_cast<int32_t>(std::clamp<int64_t>(voulue, 0, kTailleMaximale));
  QRect texte;
  QRect bouton;
  auto placer = [&] {
    const int32_t gauche = plume.x() + margeGauche - crayon;
    const int32_t haut = plume.y() - crayon;
    texte = QRect(gauche, haut, largeurTexte, hauteurTexte + 2 * crayon);
    bouton = QRect(texte.right() + 1, haut, largeurBouton, hauteurTexte + 2 * crayon);
  };
  placer();
  if (bouton.right() >= rectangle.Right && plume.x() > rectangle.Left) {
    if (!NewLine(rectangle, plume, maxX)) return false;
    placer();
  }
  if (bouton.right() >= rectangle.Right) {
    bouton.moveRight(rectangle.Right - 1);
    texte.setRight(std::max(bouton.left() - 1, texte.left()));
  }
  noeud->Rects = {texte, bouton};
  SetPenX(plume, bouton.right() + 1 + FComponentSpace + margeDroite, maxX);
  FTextHappened = true;
  if (ModeMesure()) return true;
  TCanvas& canvas = *FCanvas;
  const TGardeEtatCanvas garde(canvas);
  canvas.SetBrushColor(CouleurQt(ColorBack));
  canvas.SetFontColor(CouleurQt(CouleurPremierPlanDocument(FCouleursAuto)));
  canvas.SetPenStyle(psSolid);
  canvas.SetPenWidth(crayon);
  canvas.SetPenColor(CouleurQt(liste->Over ? CouleurSelection() : GrisNeutre(7)));
  canvas.Rectangle(texte.united(bouton));
  DrawInputText(liste, texte, liste->ClearText());
  const int32_t retrait = noeud->RealDPISize(2);
  const QRect face = bouton.adjusted(retrait, retrait, -retrait, -retrait);
  if (liste->Over && !face.isEmpty()) {
    const int32_t milieu = face.top() + face.height() / 2;
    canvas.SetBrushColor(CouleurQt(GrisNeutre(0)));
    canvas.FillRect(QRect(QPoint(face.left(), face.top()), QPoint(face.right(), milieu - 1)));
    canvas.SetBrushColor(CouleurQt(GrisNeutre(3)));
    canvas.FillRect(QRect(QPoint(face.left(), milieu), face.bottomRight()));
    canvas.SetBrushStyle(bsClear);
    canvas.Rectangle(face);
  }
  const int32_t fleche = std::max(hauteurTexte / 3, 1);
  DrawArrow(canvas, face.left() + (face.width() - fleche) / 2, face.top() + (face.height() - fleche) / 2, fleche,
            kFlecheBas, GrisNeutre(8), GrisNeutre(8));
  return true;
}

bool THtmlDocument::LayoutTextArea(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* zone = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const bool inactive = zone->Disabled();
  TColor crayon = zone->Over ? CouleurSelection() : GrisNeutre(7);
  TColor police = CouleurPremierPlanDocument(FCouleursAuto);
  TColor fond = FondOuDocument(noeud, ColorBack);
  if (inactive) {
    crayon = CouleurCadreDocument(FCouleursAuto);
    police = CouleurTexteDesactive();
    fond = kFondZoneTexteInactive;
  }
  const QSize taille = noeud->GetSize(rectangle, true);
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  if (CheckOverflow(plume.y(), plume.y() + taille.height(), rectangle)) return false;
  const TRect boite = noeud->GetContentRect(rectangle, plume);
  if (!ModeMesure()) {
    TCanvas& canvas = *FCanvas;
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(noeud->RealDPISize(1));
    canvas.SetPenColor(CouleurQt(crayon));
    canvas.SetBrushColor(CouleurQt(fond));
    canvas.Rectangle(boite.VersQRect());
  }
  noeud->Rects = {boite.VersQRect()};
  // The text takes the area's colours, which follow its state at each walk.
  for (const auto& enfant : noeud->ChildNodes()) {
    enfant->SetColorBack(fond);
    enfant->SetColorFont(police);
  }
  TRect interieur = boite;
  interieur.Inflate(-noeud->RealDPISize(6), -noeud->RealDPISize(3));
  const TEtatMiseEnPage avant = Sauver();
  QPoint p(interieur.Left, interieur.Top);
  int32_t m = interieur.Left;
  ResetLineState();
  if (interieur.Width() > 0 && interieur.Height() > 0) LayoutChildren(noeud, interieur, p, m);
  Restaurer(avant);
  ApplyFont(noeud);
  SetPenX(plume, boite.Left + taille.width(), maxX);
  plume.setY(std::max(plume.y() + taille.height(), p.y()));
  FTextHappened = true;
  return true;
}

bool THtmlDocument::LayoutGlyph(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* glyphe = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  if (!FCanvas->HandleAllocated()) return true;
  const TypeInfoChar info = glyphe->GetInfoChar(false);
  const int32_t hauteurTexte = FCurrTxtSize.height();
  const QSize taille = MesurerInfoChar(*FCanvas, QRect(0, 0, 2 * hauteurTexte, hauteurTexte), info).size();
  const int32_t largeurRef = rectangle.Width();
  const int32_t bordure = noeud->HasBorder() ? noeud->BorderWidth() : 0;
  const int32_t avant = noeud->MarginLeft(largeurRef) + noeud->GetPaddingLeft(largeurRef) + bordure;
  const int64_t total =
      int64_t{taille.width()} + avant + noeud->GetPaddingRight(largeurRef) + noeud->MarginRight(largeurRef) + bordure;
  if (total > largeurRef) {
    MarkNotFullyVisible(noeud);
    return false;
  }
  if (plume.x() + total > rectangle.Right && plume.x() > rectangle.Left && !NewLine(rectangle, plume, maxX))
    return false;
  if (CheckOverflow(plume.y(), plume.y() + taille.height(), rectangle)) return false;
  FTextHappened = true;
  const QRect boite(QPoint(plume.x() + avant, plume.y()), taille);
  noeud->Rects = {boite};
  if (!ModeMesure()) DessinerInfoChar(*FCanvas, boite, info, kAlignementGauche, kAlignementHaut, noeud->ColorBack());
  SetPenX(plume, plume.x() + static_cast<int32_t>(total), maxX);
  FLineSize = std::max(FLineSize, taille.height());
  return true;
}

bool THtmlDocument::PlacerMorceau(THtmlInLine* texte, const QString& morceau, const TRect& rectangle, QPoint& plume,
                                  int32_t& maxX, bool& lignePleine) {
  const bool retourAutorise = texte->FWhiteSpace != whsNoWrap;
  const bool cache = texte->FOverflowAttribute == oaHidden;
  const int32_t hauteur = FCurrTxtSize.height();
  int32_t largeur = FMetriques->horizontalAdvance(morceau);
  const int32_t largeurLigne = rectangle.Width();
  if ((largeur > largeurLigne && plume.x() > rectangle.Left) ||
      (largeur <= largeurLigne && plume.x() + largeur > rectangle.Right)) {
    const int32_t avance = texte->GetLineHeight(CurrentLineHeight(), FLineSpacingPx);
    if (rectangle.Bottom >= plume.y() + hauteur && rectangle.Bottom < plume.y() + avance + hauteur &&
        !(FDrawOptions & doMultiPages)) {
      lignePleine = true;
    } else if (retourAutorise) {
      if (!NewLine(rectangle, plume, maxX)) return cache && !(FDrawOptions & doMultiPages);
    } else if (cache && plume.x() >= rectangle.Right) {
      MarkNotFullyVisible(texte);
      return true;
    }
  }
  if (rectangle.Bottom < plume.y() + hauteur && CheckOverflow(plume.y(), plume.y() + hauteur, rectangle)) return false;
  const int32_t espace = FCurrTxtSize.width();
  int32_t droite = 0;
  if (!retourAutorise && cache)
    droite = rectangle.Right;
  else if (!retourAutorise)
    droite = FDestRect.Right;
  else
    droite = std::min(plume.x() + largeur + espace, rectangle.Right) - espace;
  droite = std::max(droite, std::min(plume.x() + largeur, rectangle.Right));
  if (droite - plume.x() < largeur) MarkNotFullyVisible(texte);
  const bool blanc = std::all_of(morceau.begin(), morceau.end(), EstBlanc);
  if (!blanc) FTextHappened = true;
  int32_t y = plume.y();
  const int32_t interne = std::max(0, hauteur - FPixelsPolice);
  if (texte->FVAlign == vaAlignTop) {
    y -= interne / 2;
  } else if (texte->FVAlign == vaAlignBottom) {
    y += interne;
    FLineSize = std::max(FLineSize, hauteur + interne);
  }
  const QRect boite(plume.x(), y, std::max(droite - plume.x(), 0), hauteur);
  if (FPoliceIcones) TDebuggerListeImage::TraceImgRessource(morceau);
  if (!ModeMesure() && (!FZoneVisible || FZoneVisible->intersects(boite))) {
    TCanvas& canvas = *FCanvas;
    if (texte->FShadowText == TypeOnOffNot::SetOn) {
      const QColor couleur = canvas.FontColor();
      canvas.SetFontColor(CouleurQt(texte->FShadowClr));
      canvas.SetBrushStyle(bsClear);
      canvas.TextOut(plume.x() + texte->RealDPISize(texte->FShadowSize.width()),
                     y + texte->RealDPISize(texte->FShadowSize.height()), morceau);
      canvas.SetFontColor(couleur);
    }
    if (canvas.BrushStyle() == bsSolid) {
      QRect fond(plume.x(), y, largeur, hauteur);
      fond.setRight(std::min(fond.right(), rectangle.Right - 1));
      canvas.FillRect(fond);
      const QColor pinceau = canvas.BrushColor();
      canvas.SetBrushStyle(bsClear);
      canvas.TextOut(plume.x(), y, morceau);
      canvas.SetBrushColor(pinceau);
    } else {
      canvas.TextOut(plume.x(), y, morceau);
    }
  }
  texte->Rects.push_back(boite);
  if (FDrawOptions & doViewerMode) texte->FTextArray.push_back(morceau);
  if (THtmlBlock* bloc = texte->GetParentBlock(); bloc && bloc->FHAlign == haJustify) {
    if (ModeMesure()) {
      ++bloc->FWordsCount;
    } else if (THtmlBlock::TypeLineInfo* ligne = LigneCourante(bloc)) {
      largeur += ligne->WordSpacingX;
      if (ligne->TmpLineModulo > 0) {
        ++largeur;
        --ligne->TmpLineModulo;
      }
    }
  }
  if (!retourAutorise && cache && plume.x() + largeur > rectangle.Right) {
    SetPenX(plume, rectangle.Right, maxX);
    return false;
  }
  if (largeur > largeurLigne) {
    SetPenX(plume, rectangle.Right, maxX);
    lignePleine = true;
    return true;
  }
  plume.rx() += largeur;
  return true;
}

bool THtmlDocument::PlacerTexteTourne(THtmlInLine* texte, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const QString& contenu = texte->FClearText;
  const double angle = texte->FTextAngle * std::numbers::pi / 180;
  const int32_t largeurTexte = FMetriques->horizontalAdvance(contenu);
  const int32_t hauteurTexte = FCurrTxtSize.height();
  const double c = std::abs(std::cos(angle));
  const double s = std::abs(std::sin(angle));
  const auto largeur = static_cast<int32_t>(std::ceil(largeurTexte * c + hauteurTexte * s));
  const auto hauteur = static_cast<int32_t>(std::ceil(largeurTexte * s + hauteurTexte * c));
  if (plume.x() > rectangle.Left && plume.x() + largeur > rectangle.Right)
    if (!NewLine(rectangle, plume, maxX)) return false;
  if (CheckOverflow(plume.y(), plume.y() + hauteur, rectangle)) return false;
  FLineSize = std::max(FLineSize, hauteur);
  const QRect boite(plume.x(), plume.y(), largeur, hauteur);
  if (!ModeMesure() && FCanvas->HandleAllocated()) {
    QPainter& peintre = FCanvas->Peintre();
    peintre.save();
    peintre.translate(boite.center());
    // Counter-clockwise for a positive angle.
    peintre.rotate(-texte->FTextAngle);
    FCanvas->SetBrushStyle(bsClear);
    FCanvas->TextOut(-largeurTexte / 2, -hauteurTexte / 2, contenu);
    peintre.restore();
  } else if (!ModeMesure()) {
    FCanvas->TextOut(boite.left(), boite.top(), contenu);
  }
  if (!contenu.trimmed().isEmpty()) FTextHappened = true;
  texte->Rects.push_back(boite);
  if (FDrawOptions & doViewerMode) texte->FTextArray.push_back(contenu);
  plume.rx() += largeur;
  return true;
}

bool THtmlDocument::LayoutText(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* texte = static_cast<THtmlInLine*>(noeud);
  texte->Rects.clear();
  texte->FTextArray.clear();
  if (ModeMesure()) texte->CalcRects.clear();
  if (texte->FParent) ApplyFont(texte->FParent);
  // A text selected or marked alone shows its own colours.
  if (texte->FCumulDeltaFtSize || texte->FParent == nullptr || texte->FSelected || texte->ColorBack() != clNone)
    ApplyFont(texte);
  if (texte->FShadowText == TypeOnOffNot::SetOn) FCanvas->SetBrushStyle(bsClear);
  FCurrContent = texte;
  if (texte->FTextAngle != 0) return PlacerTexteTourne(texte, rectangle, plume, maxX);
  const QString& contenu = texte->FClearText;
  if (contenu.isEmpty()) return true;
  bool lignePleine = false;
  for (QStringView vue : Morceaux(contenu)) {
    if (lignePleine) {
      if (!NewLine(rectangle, plume, maxX)) return false;
      lignePleine = false;
    }
    if (texte->FPreStyle) FIgnoreSpace = false;
    QString morceau;
    if (FIgnoreSpace) {
      qsizetype debut = 0;
      while (debut < vue.size() && EstBlanc(vue[debut])) ++debut;
      if (debut == vue.size()) continue;
      morceau = vue.sliced(debut).toString();
      FIgnoreSpace = false;
    } else {
      morceau = vue.toString();
    }
    const bool retour = morceau.endsWith(u'\r');
    if (retour) morceau.chop(1);
    if (!morceau.isEmpty() && !PlacerMorceau(texte, morceau, rectangle, plume, maxX, lignePleine)) return false;
    if (retour) {
      if (!NewLine(rectangle, plume, maxX)) return false;
      lignePleine = false;
    }
  }
  if (ModeMesure()) texte->CalcRects = texte->Rects;
  return true;
}

bool THtmlDocument::LayoutBr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const bool resultat = NewLine(rectangle, plume, maxX);
  noeud->Rects = {QRect(rectangle.Left, plume.y(), rectangle.Width(), FLineSpacingPx)};
  return resultat;
}

bool THtmlDocument::LayoutHr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  if (FLineSize == 0 && FCurrContent) ApplyFont(FCurrContent);
  const int32_t ligne = FLineSize;
  if (!NewLine(rectangle, plume, maxX)) return false;
  const int32_t haut = plume.y() - ligne;
  const int32_t margeHaut = noeud->MarginTop();
  const int32_t margeBas = noeud->MarginBottom();
  const int32_t hauteur = (noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : ligne) + margeHaut + margeBas;
  if (CheckOverflow(haut + margeHaut, haut + hauteur + noeud->LostBottom(), rectangle)) return false;
  const QRect boite(rectangle.Left, haut, rectangle.Width(), hauteur);
  noeud->Rects = {boite};
  if (!ModeMesure()) {
    const int32_t largeurRef = rectangle.Width();
    const int32_t mg = noeud->MarginLeft(largeurRef);
    const int32_t md = noeud->MarginRight(largeurRef);
    const int32_t w = noeud->FWidth != 0          ? std::min(noeud->RealSize(noeud->FWidth), largeurRef)
                      : noeud->FWidthPerCent != 0 ? Tronquer(noeud->FWidthPerCent * largeurRef / 100.0)
                                                  : 0;
    int32_t gauche = rectangle.Left;
    int32_t droite = rectangle.Right;
    if (mg == 0 && md == 0 && w != 0) {
      gauche = rectangle.Left + (largeurRef - w) / 2;
      droite = gauche + w;
    } else if (w == 0) {
      gauche = rectangle.Left + mg;
      droite = rectangle.Right - md;
    } else if (mg != 0) {
      gauche = rectangle.Left + mg;
      droite = gauche + w;
    } else {
      droite = rectangle.Right - md;
      gauche = droite - w;
    }
    const int32_t epaisseur = std::max(noeud->RealDPISize(1), 1);
    const int32_t y = boite.top() + margeHaut + (hauteur - margeHaut - margeBas) / 2;
    TCanvas& canvas = *FCanvas;
    const TGardeEtatCanvas garde(canvas);
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(epaisseur);
    canvas.SetPenColor(CouleurQt(noeud->GetColorFrame()));
    canvas.MoveTo(gauche, y);
    canvas.LineTo(droite, y);
    canvas.SetPenWidth(1);
    canvas.MoveTo(gauche, y + epaisseur);
    canvas.LineTo(gauche + epaisseur, y + epaisseur);
    canvas.SetPenColor(CouleurQt(cl3DLight));
    canvas.LineTo(droite, y + epaisseur);
  }
  plume.setY(boite.bottom() + 1);
  return true;
}

bool THtmlDocument::LayoutInlineContainer(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const int32_t reference = rectangle.Width();
  const int32_t bordure = noeud->HasBorder() ? noeud->BorderWidth() : 0;
  const int32_t avant = noeud->MarginLeft(reference) + noeud->GetPaddingLeft(reference) + bordure;
  if (avant > 0) {
    if (plume.x() + avant > rectangle.Right && plume.x() > rectangle.Left)
      if (!NewLine(rectangle, plume, maxX)) return false;
    plume.rx() += avant;
  }
  if (noeud->HasBorder()) noeud->FDrawBorderRect = {plume.x(), plume.y(), plume.x(), plume.y() + CurrentLineHeight()};
  const bool resultat = LayoutChildren(noeud, rectangle, plume, maxX);
  const int32_t apres = noeud->MarginRight(reference) + noeud->GetPaddingRight(reference) + bordure;
  if (apres > 0) {
    if (plume.x() + apres > rectangle.Right && plume.x() > rectangle.Left)
      if (!NewLine(rectangle, plume, maxX)) return false;
    plume.rx() += apres;
  }
  return resultat;
}

}  // namespace orvane
