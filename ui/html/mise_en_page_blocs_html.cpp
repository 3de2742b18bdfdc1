// The block walker: the boxes of blocks from their margins, borders and
// paddings, paragraphs and their blank lines, headings, lists with their
// numbers and bullets, quotes, field sets with their legend, and captions.
#include "ui/html/mise_en_page_html.h"

#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <algorithm>

namespace orvane {

// Opens a block's two boxes at the pen: Rects[0] is the margin box across the whole rectangle,
// Rects[1] the border box inside it. Both have height 0 until EndBlock, after the children, writes
// their bottoms. With a rectangle from 0 to 400, a left margin of 10 and a right one of 20, the
// border box starts at 10 and is 370 wide.
void TMiseEnPageHtml::BeginBlock(THtmlContent* noeud, const TRect& rectangle, const QPoint& plume) {
  const int32_t largeur = rectangle.Width();
  const QRect marge(rectangle.Left, plume.y(), largeur, 0);
  const int32_t gauche = rectangle.Left + noeud->MarginLeft(largeur);
  const int32_t droite = rectangle.Right - noeud->MarginRight(largeur);
  noeud->Rects = {marge, QRect(gauche, plume.y() + noeud->MarginTop(), droite - gauche, 0)};
  if (ModeMesure()) noeud->CalcRects = {marge};
}

// Closes what BeginBlock opened and leaves the pen at the rectangle's left, under the bottom
// margin. With interieur.Top at 100, a height of 50 and the pen at 130, bas is 150; a bottom
// padding of 4 and a border of 2 put the border box's bottom at 156, and a margin of 8 puts the
// pen at 164.
void TMiseEnPageHtml::EndBlock(THtmlContent* noeud, const TRect& rectangle, const TRect& interieur, QPoint& plume,
                               int32_t& maxX) {
  if (noeud->Rects.size() < 2) BeginBlock(noeud, rectangle, plume);
  TRect marge = TRect::DepuisQRect(noeud->Rects[0]);
  TRect bord = TRect::DepuisQRect(noeud->Rects[1]);
  int32_t bas = 0;
  // Clipped content keeps the bottom of its content rectangle wherever the pen stopped; otherwise
  // a given height is a minimum that longer content pushes down.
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
  // A pen is centred on the rectangle it draws, so the box shrinks by half the border on all
  // sides, 1 for a border of 3. marge.Bottom is computed before this and keeps the full border.
  bord.Inflate(-(bordure / 2), -(bordure / 2));
  noeud->Rects = {marge.VersQRect(), bord.VersQRect()};
  SetPenX(plume, rectangle.Left, maxX);
  plume.setY(marge.Bottom);
  if (ModeMesure()) noeud->CalcRects = {marge.VersQRect()};
}

// Opens (debut) or closes a paragraph or quote with its blank line. BeginBlock runs before the
// opening blank line, so that line falls inside the boxes and callers must read the pen
// afterwards. Compact mode, or a paragraph, list item or quote as parent, leaves out the blank
// line at both ends.
bool TMiseEnPageHtml::ParagraphBreak(THtmlContent* noeud, bool debut, const TRect& rectangle, QPoint& plume,
                                     int32_t& maxX) {
  const bool compact = FHote.DrawOptions().testFlag(doCompactMode);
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

// Paragraphs go through ParagraphBreak at both ends; other blocks start on a fresh line and end it
// if text was written. A failure before the children leaves the boxes at height 0, while one
// inside them still goes through EndBlock.
bool TMiseEnPageHtml::LayoutDivP(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const bool paragraphe = EstDeType(noeud, {hbP});
  if (paragraphe) {
    if (!ParagraphBreak(noeud, true, rectangle, plume, maxX)) return false;
  } else {
    if (!EnsureLineStart(rectangle, plume, maxX)) return false;
    BeginBlock(noeud, rectangle, plume);
  }
  // Cleared so that the closing steps can tell whether text was placed since; a nested block
  // clears it again.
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
  // Runs after a failure too, so the part already placed has closed boxes before the background
  // pass.
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

// Calls NewLine where the other blocks call EnsureLineStart, so the advance is asked for even at
// the start of a line.
bool TMiseEnPageHtml::LayoutHeading(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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

bool TMiseEnPageHtml::LayoutList(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* liste = static_cast<THtmlBlock*>(noeud);
  // The destructor puts the outer list's state back on all ways out, early returns included, so
  // its numbering goes on after a nested list. It also undoes the ++FLiIndent: a return between
  // the guard and that increment would lower the depth by one too many.
  struct TEtatListe {
    TMiseEnPageHtml& d;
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
    // The last roman number can be narrower than an earlier one, X against VIII in a list of ten,
    // so the width is doubled. A measured 20 gives a column of 60, against 30 for the other
    // styles.
    if (style == TypeOlAttribute::RomanUpper || style == TypeOlAttribute::RomanLower) largeur *= 2;
    FLiLeftSpace = Tronquer(1.5 * largeur);
  } else {
    FLiLeftSpace = ecart;
  }
  TRect interieur = noeud->GetContentRect(rectangle, plume);
  const int32_t hauteur = std::max(noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : 0, CurrentLineHeight());
  if (CheckOverflow(interieur.Top, interieur.Top + hauteur + noeud->LostBottom(), rectangle)) return false;
  // The indent comes after the overflow test, which looks at heights. EndBlock uses the right, top
  // and bottom of interieur, so the boxes keep the unindented left edge.
  interieur.Left += FDefaultCharHeight;
  plume = QPoint(interieur.Left, interieur.Top);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  const bool resultat = LayoutChildren(noeud, interieur, plume, maxX);
  EndBlock(noeud, rectangle, interieur, plume, maxX);
  if (fond) PaintBlockBackground(noeud, interieur, 0, plume, maxX);
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

void TMiseEnPageHtml::DessinerMarque(THtmlBlock* item, int32_t bordMarque, int32_t haut, int32_t hauteurLigne,
                                     int32_t ecart) {
  TCanvas& canvas = *FCanvas;
  const QColor couleur = CouleurQt(item->GetColorFont());
  if (FOlSequence) {
    const QString marque =
        (FCurrentUlOl ? FCurrentUlOl->NumeroDeListe(FLiCounter) : QString::number(FLiCounter)) + u'.';
    canvas.SetBrushStyle(bsClear);
    // Right alignment lines up the full stops: with bordMarque at 40, a mark 12 wide starts at 28
    // and one 20 wide at 20.
    canvas.TextOut(bordMarque - FMetriques->horizontalAdvance(marque), haut, marque);
    return;
  }
  TypeUlAttribute forme = FCurrentUlOl ? FCurrentUlOl->UlAttribute() : TypeUlAttribute::ulNone;
  // Without a given shape the depth picks one in a cycle of five: depth 1 gives value 0, depth 5
  // value 4, and depth 6 value 0 again.
  if (forme == TypeUlAttribute::ulNone) forme = static_cast<TypeUlAttribute>((std::max(FLiIndent, 1) - 1) % 5);
  const QRect boite(bordMarque - ecart, haut + (hauteurLigne - ecart) / 2, ecart, ecart);
  const TGardeEtatCanvas garde(canvas);
  canvas.SetPenColor(couleur);
  canvas.SetPenStyle(psSolid);
  canvas.SetPenWidth(item->RealDPISize(1));
  const bool lisse = FHote.Graphics();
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

// Places marker and text in two columns. With interieur.Left 20 and ecart 5, a number column of 30
// ends the mark at 55 and starts the text at 60; a bullet, whose column is 5, ends at 25 with its
// text at 30. FLiCounter rises after the overflow test, so an item that did not fit has used no
// number.
bool TMiseEnPageHtml::LayoutListItem(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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
  // An empty item still takes a line. Otherwise the line is ended if something stands on it, but
  // not after a nested list, whose EndBlock has already moved the pen down.
  if (enfants.empty() || (!finListe && plume.x() > zone.Left))
    if (!NewLine(zone, plume, maxX)) return false;
  const int32_t bas = plume.y() + noeud->MarginBottom();
  if (CheckOverflow(plume.y(), bas, rectangle)) return false;
  plume = QPoint(rectangle.Left, bas);
  return true;
}

// The text is indented by three line heights on both sides: lines of 20 in a width of 400 leave
// 280. ParagraphBreak may add a blank line, so the rectangle is built from the pen after it.
bool TMiseEnPageHtml::LayoutBlockquote(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!ParagraphBreak(noeud, true, rectangle, plume, maxX)) return false;
  const int32_t retrait = 3 * CurrentLineHeight();
  const QSize taille = noeud->GetSize(rectangle, true);
  TRect interieur{rectangle.Left + retrait, plume.y(), rectangle.Left + taille.width() - retrait,
                  std::min(rectangle.Bottom, plume.y() + taille.height())};
  // A width below twice the indent would turn the rectangle inside out: 100 gives 60 to 40, which
  // becomes an empty 60 to 60.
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

bool TMiseEnPageHtml::LayoutFieldSet(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  BeginBlock(noeud, rectangle, plume);
  TRect interieur = noeud->GetContentRect(rectangle, plume);
  const auto& enfants = noeud->ChildNodes();
  THtmlContent* legende =
      !enfants.empty() && EstDeType(enfants.front().get(), {hbLegend}) ? enfants.front().get() : nullptr;
  TRect zoneLegende{interieur.Left + FButtonSpace, interieur.Top, interieur.Right - FButtonSpace, interieur.Bottom};
  QPoint plumeLegende(zoneLegende.Left, zoneLegende.Top);
  if (legende) {
    // The legend is measured first because its height decides where the frame and the content
    // begin. The trial uses copies of the pen and maxX, between Sauver and Restaurer, so the real
    // walk stays where it was. A std::exception counts as not placed, which lets Restaurer run all
    // the same.
    const TEtatMiseEnPage avant = Sauver();
    FHote.SetDrawOptions(OptionsMesure());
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
    // The frame's top line passes through the middle of the legend: one 20 high moves it from 100
    // to 110, while the content starts 20 lower.
    noeud->Rects[1].setTop(noeud->Rects[1].top() + hauteurLegende / 2);
    interieur.Top += hauteurLegende;
  }
  const int32_t hauteur = noeud->FHeight != 0 ? noeud->RealSize(noeud->FHeight) : 0;
  if (CheckOverflow(interieur.Top, interieur.Top + hauteur + noeud->LostBottom(), rectangle)) return false;
  plume = QPoint(interieur.Left, interieur.Top);
  const bool fond = NeedsBackgroundPass(noeud, plume, maxX);
  bool resultat = true;
  for (size_t i = legende ? 1 : 0; i < enfants.size(); ++i) {
    // A child that fails does not stop the loop; those after it are still walked, and the failure
    // is returned at the end.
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
    // Laid out again at the place used by the trial, now with the walk's own options, and after
    // the background so that it ends up on top.
    LayoutDivP(legende, zoneLegende, p, m);
    plume = apres;
  }
  noeud->FinishDraw(plume, maxX);
  return resultat;
}

// The children get the whole rectangle, and EndBlock receives it as the content too, so margins
// and padding shape the boxes but do not narrow the text.
bool TMiseEnPageHtml::LayoutCaption(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  FTextHappened = false;
  BeginBlock(noeud, rectangle, plume);
  bool resultat = LayoutChildren(noeud, rectangle, plume, maxX);
  if (resultat && FTextHappened) resultat = TerminerBloc(noeud, rectangle, plume, maxX);
  EndBlock(noeud, rectangle, rectangle, plume, maxX);
  return resultat;
}

}  // namespace orvane
