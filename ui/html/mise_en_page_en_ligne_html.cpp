// The inline walker: texts cut into pieces (a word and its separators)
// placed on lines, turned texts, line breaks and rules, inline containers
// with their borders, inputs, choice lists, text areas, pictures and
// icon-font glyphs.
#include "ui/html/mise_en_page_html.h"

#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/fonds_etats.h"
#include "ui/drawing/formes_lissees.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/html/noeud_en_ligne_html.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

namespace {

// Characters above 255 never separate.
bool EstSeparateur(QChar c) {
  // Closing marks and the hyphen are listed, an opening parenthesis is not, so a mark stays with
  // the word it belongs to: Morceaux cuts "well-known (see)" into "well-", "known " and "(see)".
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

bool EstBlancMiseEnPageEnLigneHtml(QChar c) { return c.unicode() <= u' '; }

// The pieces of a text: a run of characters outside the separators, then
// its run of separators; a CR ends its piece.
std::vector<QStringView> Morceaux(QStringView texte) {
  // The pieces are views into texte, so the caller's string must outlive them. A pass takes at
  // least one character, be it a word's or a separator, which guarantees that the loop ends; an
  // empty text gives no piece.
  std::vector<QStringView> morceaux;
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n) {
    const qsizetype debut = i;
    while (i < n && !EstSeparateur(texte[i])) ++i;
    while (i < n && EstSeparateur(texte[i])) {
      ++i;
      // Two CRs in a row thus give two pieces, and LayoutText can break the line twice.
      if (texte[i - 1] == u'\r') break;
    }
    morceaux.push_back(texte.sliced(debut, i - debut));
  }
  return morceaux;
}

// Behind a disabled text area.
constexpr TColor kFondZoneTexteInactive = CouleurRGB(0xF5F5F5);

TColor GrisNeutre(size_t rang) { return NuancesDeGris()[rang]; }

TColor FondOuDocument(const THtmlContent* noeud, TColor fondDocument) {
  return noeud->ColorBack() != clNone ? noeud->ColorBack() : fondDocument;
}

}  // namespace

// Sets the font, cuts the text and hands the pieces to PlacerMorceau one by one. Rects is rebuilt
// on each walk; CalcRects keeps the measured copy and is filled once the whole text has been
// walked. A false return stops this text with the earlier pieces in place.
bool TMiseEnPageHtml::LayoutText(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* texte = static_cast<THtmlInLine*>(noeud);
  texte->Rects.clear();
  texte->FTextArray.clear();
  if (ModeMesure()) texte->CalcRects.clear();
  if (texte->FParent) ApplyFont(texte->FParent);
  // A text selected or marked alone shows its own colours.
  if (texte->FCumulDeltaFtSize || texte->FParent == nullptr || texte->FSelected || texte->ColorBack() != clNone)
    ApplyFont(texte);
  // A fill behind the letters would cover the shadow drawn under them, so it is turned off.
  if (texte->FShadowText == TypeOnOffNot::SetOn) FCanvas->SetBrushStyle(bsClear);
  FCurrContent = texte;
  if (texte->FTextAngle != 0) return PlacerTexteTourne(texte, rectangle, plume, maxX);
  const QString& contenu = texte->FClearText;
  if (contenu.isEmpty()) return true;
  // PlacerMorceau sets this when nothing more fits on the line. The advance waits for the next
  // piece, so a text that ends on a full line leaves no empty one behind.
  bool lignePleine = false;
  for (QStringView vue : Morceaux(contenu)) {
    if (lignePleine) {
      if (!NewLine(rectangle, plume, maxX)) return false;
      lignePleine = false;
    }
    if (texte->FPreStyle) FIgnoreSpace = false;
    QString morceau;
    // While FIgnoreSpace is set, leading blanks are dropped. A piece made of nothing but blanks
    // goes entirely and the flag stays set for the next one; a CR is a blank too, so in that case
    // it brings no line break.
    if (FIgnoreSpace) {
      qsizetype debut = 0;
      while (debut < vue.size() && EstBlancMiseEnPageEnLigneHtml(vue[debut])) ++debut;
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

// Places one piece: chooses the line, checks the height, computes the box, paints it in drawing
// mode and moves the pen. False ends the text; lignePleine tells LayoutText to break before the
// next piece.
bool TMiseEnPageHtml::PlacerMorceau(THtmlInLine* texte, const QString& morceau, const TRect& rectangle, QPoint& plume,
                                    int32_t& maxX, bool& lignePleine) {
  const bool retourAutorise = texte->FWhiteSpace != whsNoWrap;
  const bool cache = texte->FOverflowAttribute == oaHidden;
  const int32_t hauteur = FCurrTxtSize.height();
  int32_t largeur = LargeurTexte(morceau);
  const int32_t largeurLigne = rectangle.Width();
  // Two cases leave the line: a piece wider than a whole line when something already stands on it,
  // and a piece that would fit on an empty line but not in what is left. On a line from 0 to 100
  // with the pen at 80, a width of 30 would end at 110 and moves on. A too wide piece at the
  // line's start stays and is cut.
  if ((largeur > largeurLigne && plume.x() > rectangle.Left) ||
      (largeur <= largeurLigne && plume.x() + largeur > rectangle.Right)) {
    const int32_t avance = texte->GetLineHeight(CurrentLineHeight(), FLineSpacingPx);
    // On the last line that fits, the piece is kept and cut at the edge rather than sent below the
    // rectangle. With Bottom 100, a height of 16 and an advance of 18, a pen at y 70 keeps the
    // piece, since 86 fits and 104 does not; at y 60 it moves on, since 94 fits. With doMultiPages
    // set this exception does not apply.
    if (rectangle.Bottom >= plume.y() + hauteur && rectangle.Bottom < plume.y() + avance + hauteur &&
        !FHote.DrawOptions().testFlag(doMultiPages)) {
      lignePleine = true;
    } else if (retourAutorise) {
      // With hidden overflow and no multiple pages, a refused line still counts as success: the
      // piece is just not shown.
      if (!NewLine(rectangle, plume, maxX)) return cache && !FHote.DrawOptions().testFlag(doMultiPages);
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
  // Whatever the cases above gave, the box reaches at least to the end of the piece or to the
  // right edge, whichever comes first. For a pen at 70, a width of 28, espace 5 and an edge at
  // 100, the wrapping case gives 95 and this line raises it to 98.
  droite = std::max(droite, std::min(plume.x() + largeur, rectangle.Right));
  if (droite - plume.x() < largeur) MarkNotFullyVisible(texte);
  const bool blanc = std::all_of(morceau.begin(), morceau.end(), EstBlancMiseEnPageEnLigneHtml);
  if (!blanc) FTextHappened = true;
  int32_t y = plume.y();
  // The part of the height that the letters do not use. With a height of 20 and FPixelsPolice 16,
  // text at the top goes up by 2; text at the bottom goes down by 4 and the line grows to at least
  // 24.
  const int32_t interne = std::max(0, hauteur - FPixelsPolice);
  if (texte->FVAlign == vaAlignTop) {
    y -= interne / 2;
  } else if (texte->FVAlign == vaAlignBottom) {
    y += interne;
    FLineSize = std::max(FLineSize, hauteur + interne);
  }
  const QRect boite(plume.x(), y, std::max(droite - plume.x(), 0), hauteur);
  if (FPoliceIcones) TDebuggerListeImage::TraceImgRessource(morceau);
  // A box outside the visible zone is not painted, but its rectangle and the pen's advance are
  // kept, so the layout does not depend on the zone. Without a zone all pieces are painted.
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
      // The fill has the piece's own width, since boite may run on to the right edge when wrapping
      // is off. It stops at rectangle.Right - 1 because the right side of a QRect is inclusive.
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
  if (FHote.DrawOptions().testFlag(doViewerMode)) texte->FTextArray.push_back(morceau);
  // Justified text needs two walks: measuring counts the pieces, drawing widens their advance.
  // With WordSpacingX 4 and TmpLineModulo 3, five pieces gain 5, 5, 5, 4 and 4, 23 pixels in all.
  // The box is already stored, so the extra moves the pen and not the box's edge.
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
  // A hidden text that does not wrap has nothing more to show past the edge, so the walk of its
  // pieces ends here.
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

// Turned text is placed whole, in the upright box that bounds it once rotated. For 100 by 20 at 30
// degrees the width is 86.6 + 10 = 96.6, rounded up to 97, and the height 50 + 17.3 = 67.3,
// rounded up to 68.
bool TMiseEnPageHtml::PlacerTexteTourne(THtmlInLine* texte, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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
    // The origin moves to the box's centre before the rotation, so the text turns about its
    // middle; it is then drawn from minus half its own width and height.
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
  if (FHote.DrawOptions().testFlag(doViewerMode)) texte->FTextArray.push_back(contenu);
  plume.rx() += largeur;
  return true;
}

// The rectangle is taken from the pen after the advance, so it marks the line that the break leads
// to and not the one it ends.
bool TMiseEnPageHtml::LayoutBr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  const bool resultat = NewLine(rectangle, plume, maxX);
  noeud->Rects = {QRect(rectangle.Left, plume.y(), rectangle.Width(), FLineSpacingPx)};
  return resultat;
}

bool TMiseEnPageHtml::LayoutHr(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  if (!EnsureLineStart(rectangle, plume, maxX)) return false;
  // A line with nothing on it has no height yet, so the last text's font is applied again before
  // the height is read.
  if (FLineSize == 0 && FCurrContent) ApplyFont(FCurrContent);
  const int32_t ligne = FLineSize;
  if (!NewLine(rectangle, plume, maxX)) return false;
  // NewLine has already moved the pen down; going back by the line's height puts the rule's band
  // where that line was.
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
    // In a width of 400 from 0, a rule of 200 without margins runs from 100 to 300, with a left
    // margin of 20 from 20 to 220, and with just a right margin of 30 from 170 to 370. Without a
    // width it fills what the margins leave, 20 to 370 for both.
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
    // A thin second line goes under the rule. LineTo continues from where the last one ended, so
    // the left tip keeps the frame colour and the rest, after the colour change, is drawn in
    // cl3DLight.
    canvas.SetPenWidth(1);
    canvas.MoveTo(gauche, y + epaisseur);
    canvas.LineTo(gauche + epaisseur, y + epaisseur);
    canvas.SetPenColor(CouleurQt(cl3DLight));
    canvas.LineTo(droite, y + epaisseur);
  }
  plume.setY(boite.bottom() + 1);
  return true;
}

// Adds the left margin, padding and border before the children and the right ones after them, even
// if the children failed. Either space may break the line first, but not at the line's start,
// where a break would gain nothing.
bool TMiseEnPageHtml::LayoutInlineContainer(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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

// Places the space before the input, the control, then the space after it; all three may go to the
// next line through tenirSurLaLigne. Checkboxes, radio buttons and toggle switches are sized and
// drawn here; the other visible kinds take their size from InputSize and are drawn by
// DessinerSaisie.
bool TMiseEnPageHtml::LayoutInput(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* saisie = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const TypeInputAttribute genre = saisie->InputType();
  if (genre == iaHidden) return true;
  const int32_t ligneAvant = FLineSize;
  const int32_t hautAvant = FIncreaseLineInputTop;
  const int32_t basAvant = FIncreaseLineInputBottom;
  const int32_t crayon = std::min(FLineSpacingPx, noeud->RealDPISize(1));
  auto agrandirEspaces = [&] {
    // The larger value wins, so an input with little padding does not reduce the room that a
    // neighbour on the line asked for.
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
    // With hidden overflow the input is not put on the new line: it is marked and the layout
    // fails. Otherwise its padding is asked for again, because the values were put back just
    // before the break.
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
  // tenirSurLaLigne has already added the margin on the new line; adding the space here too would
  // count it twice.
  if (!renvoyee) plume.rx() += espace;
  TCanvas& canvas = *FCanvas;
  const bool inactive = saisie->Disabled();
  const TColor couleurCrayon = inactive ? FHote.CouleurCadre() : GrisNeutre(7);
  // Declared outside the condition so that it lives until the method returns and covers the
  // drawing further down; it stays empty while measuring, when nothing is drawn.
  std::optional<TGardeEtatCanvas> garde;
  if (!ModeMesure()) {
    garde.emplace(canvas);
    canvas.SetPenColor(CouleurQt(couleurCrayon));
    canvas.SetPenStyle(psSolid);
    canvas.SetPenWidth(std::max(crayon, 1));
    canvas.SetFontColor(CouleurQt(inactive ? FHote.CouleurTexteDesactive() : noeud->GetColorFont()));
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
        if (FHote.Graphics()) DessinerInterrupteur(canvas, boite, etat, std::max(crayon, 1));
      } else if (FHote.Graphics()) {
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
    // A lambda because the place depends on the pen and is computed again after a line break. The
    // frame lies outside the measured size: a height of 20 on a line of 30 starts 5 down, and a
    // crayon of 1 makes it 22 high, starting 4 down.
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
      // The line has just grown, so the test made at the start no longer covers its height.
      if (CheckOverflow(plume.y(), plume.y() + CurrentLineHeight(), rectangle)) return false;
    }
    FTextHappened = true;
    if (!ModeMesure()) DessinerSaisie(saisie, boite, texte);
  }
  SetPenX(plume, boite.right() + 1, maxX);
  const int32_t retrait = FInputPadding + crayon;
  // Rects[0] is the framed box, Rects[1] the inner zone without the side gaps, the padding and the
  // frame line.
  noeud->Rects = {boite, boite.adjusted(FComponentSpace, retrait, -FComponentSpace, -retrait)};
  const int32_t apres = FComponentSpace + noeud->MarginRight(largeurRef);
  // If the space after the input does not fit, the pen goes to the start of the next line and the
  // space is dropped there.
  if (!tenirSurLaLigne(int64_t{plume.x()} + apres, 0)) return false;
  if (!renvoyee) plume.rx() += apres;
  return true;
}

// Works in 64 bits so that large sizes cannot overflow before the final clamp. A given size comes
// first; otherwise the height comes from the font and the padding, and the width from FInputSize
// times the width of an M, or else from the text.
QSize TMiseEnPageHtml::InputSize(THtmlInLine* saisie, const TRect& rectangle, const QString& texte) {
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
  // The picture is scaled to the inner height: 32 by 16 in an inner height of 20 becomes 40 wide.
  // Without a usable height, the input's own height serves as the width.
  if (saisie->FPng && !saisie->FPng->Vide()) {
    const int32_t l = saisie->FPng->Largeur();
    const int32_t h = saisie->FPng->Hauteur();
    graphique =
        h > 0 && interieur > 0 ? static_cast<int32_t>(int64_t{l} * interieur / h) : static_cast<int32_t>(hauteur);
  } else if (saisie->FOrvaCode != 0 && FCanvas && interieur > 0) {
    graphique = MesurerInfoChar(*FCanvas, QRect(0, 0, 2 * interieur, interieur), saisie->GetInfoChar(false)).width();
  }
  // DessinerSaisie reads this to split the input between graphic and text, so InputSize has to run
  // first.
  saisie->FInputGraphicWidth = std::clamp(graphique, 0, kTailleMaximale);
  if (graphique > 0) largeur += graphique + (texte.isEmpty() ? 0 : FComponentSpace);
  const TypeInputAttribute genre = saisie->InputType();
  largeur += genre == iaChips ? hauteur : 2 * int64_t{FComponentSpace};
  // The order matters: the minimum comes first and the container last, so a minimum of 80 in a
  // container of 60 gives 60.
  largeur = std::max<int64_t>(largeur, genre == iaText ? FMinInputWidth : FMinButtonWidth);
  largeur = std::min<int64_t>(largeur, rectangle.Width());
  return {static_cast<int32_t>(std::clamp<int64_t>(largeur, 0, kTailleMaximale)),
          static_cast<int32_t>(std::clamp<int64_t>(hauteur, 0, kTailleMaximale))};
}

void TMiseEnPageHtml::DrawInputText(THtmlInLine*, const QRect& boite, const QString& texte) {
  if (texte.isEmpty() || !FMetriques) return;
  TCanvas& canvas = *FCanvas;
  canvas.SetBrushStyle(bsClear);
  const int32_t gauche = boite.left() + FComponentSpace;
  // Kept at 0 or more for a box narrower than the gap; a text that does not fit is shortened with
  // an ellipsis at its end.
  const int32_t largeur = std::max(boite.right() + 1 - gauche, 0);
  const QString ecrit = FMetriques->elidedText(texte, Qt::ElideRight, largeur, Qt::TextSingleLine);
  const int32_t haut = boite.top() + (boite.height() - FMetriques->height()) / 2;
  const TGardeEtatCanvas garde(canvas);
  canvas.Peintre().setClipRect(boite, Qt::IntersectClip);
  canvas.TextOut(gauche, haut, ecrit);
}

void TMiseEnPageHtml::DessinerSaisie(THtmlInLine* saisie, const QRect& boite, const QString& texte) {
  TCanvas& canvas = *FCanvas;
  const TGardeEtatCanvas garde(canvas);
  const TypeInputAttribute genre = saisie->InputType();
  const bool inactive = saisie->Disabled();
  if (genre == iaText) {
    canvas.SetBrushColor(CouleurQt(FondOuDocument(saisie, FHote.ColorBack)));
    if (saisie->Over) canvas.SetPenColor(CouleurQt(CouleurSelection()));
    canvas.Rectangle(boite);
    DrawInputText(saisie, boite, texte);
    return;
  }
  if (genre == iaChips) {
    if (!FHote.Graphics()) return;
    canvas.SetBrushColor(CouleurQt(FondOuDocument(saisie, FHote.CouleurFondPuce())));
    if (saisie->Over)
      canvas.SetPenColor(CouleurQt(FHote.CouleurContourPuce()));
    else
      canvas.SetPenStyle(psClear);
    const bool droite = saisie->FHAlign == haRight;
    DessinerBoutonPilule(canvas, boite, texte, saisie->FPng, droite ? 1 : 0);
    return;
  }
  const bool enfonce = saisie->Down();
  // Disabled comes first and ignores press and hover; otherwise those two combine into four
  // states.
  EnumFBITypeImage etat = FBITI_Disabled;
  if (!inactive) {
    etat = enfonce ? FBITI_Down : FBITI_Normal;
    if (saisie->Over) etat = enfonce ? FBITI_DownMouseOn : FBITI_MouseOn;
  }
  const QColor police = canvas.FontColor();
  const bool cadre = saisie->THtmlContent::HasBorder();
  DessinerFond6Etats(canvas, boite, etat, cadre, clNone, clNone, clNone);
  // Drawing the background may change the font colour. The normal and disabled states get the
  // input's own colour back; the pressed and hover ones keep what is set by then.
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
    // haRight puts the graphic at the left end with the text to its right; other alignments put it
    // at the right end. For a box from 0 to 99, a gap of 4 and a graphic of 16, the latter covers
    // 80 to 95 and the text ends at 79.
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

bool TMiseEnPageHtml::LayoutSelect(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* liste = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const int32_t crayon = noeud->RealDPISize(1);
  plume.rx() += FComponentSpace;
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, noeud->GetPaddingTop() + crayon);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, noeud->GetPaddingBottom() + crayon);
  if (CheckOverflow(plume.y(), plume.y() + CurrentLineHeight() + 2 * crayon, rectangle)) return false;
  // The widest option sets the width, so it does not change with the choice.
  int32_t plusLarge = 0;
  for (const auto& enfant : noeud->ChildNodes())
    if (!enfant->EstBloc())
      plusLarge = std::max(plusLarge, FMetriques->horizontalAdvance(static_cast<THtmlInLine&>(*enfant).ClearText()));
  const int32_t hauteurTexte = FCurrTxtSize.height();
  const int32_t largeurBouton = hauteurTexte + 2 * crayon;
  const int32_t largeurRef = rectangle.Width();
  const int32_t margeGauche = noeud->MarginLeft(largeurRef);
  const int32_t margeDroite = noeud->MarginRight(largeurRef);
  // Caps the width so that the button and the gaps still fit. With a reference of 300, a gap of 4,
  // a button of 18, a widest option of 100, a text height of 16 and margins of 10 and 5, the
  // smaller of 274 and 131 is 131; less the right margin, 126 remain.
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
  // Still too wide on a line of its own: the button stays whole at the right edge and the text
  // part gives way, down to one pixel.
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
  canvas.SetBrushColor(CouleurQt(FHote.ColorBack));
  canvas.SetFontColor(CouleurQt(FHote.CouleurPremierPlanPalette()));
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

// Draws the frame, then lays the children out inside it as a separate flow, between Sauver and
// Restaurer, so that their lines do not disturb the outer one.
bool TMiseEnPageHtml::LayoutTextArea(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
  auto* zone = static_cast<THtmlInLine*>(noeud);
  noeud->Rects.clear();
  const bool inactive = zone->Disabled();
  TColor crayon = zone->Over ? CouleurSelection() : GrisNeutre(7);
  TColor police = FHote.CouleurPremierPlanPalette();
  TColor fond = FondOuDocument(noeud, FHote.ColorBack);
  if (inactive) {
    crayon = FHote.CouleurCadre();
    police = FHote.CouleurTexteDesactive();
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
  // The result is dropped: text that does not fit ends there and the area still counts as placed.
  // An area without inner room has no children laid out.
  if (interieur.Width() > 0 && interieur.Height() > 0) LayoutChildren(noeud, interieur, p, m);
  Restaurer(avant);
  ApplyFont(noeud);
  SetPenX(plume, boite.Left + taille.width(), maxX);
  // The pen goes below the area, or below its text if that ran further down.
  plume.setY(std::max(plume.y() + taille.height(), p.y()));
  FTextHappened = true;
  return true;
}

// Shows the first picture that is present and not empty, in the order FPng, FJpg, FBmp, FWicImg;
// without one the node takes no room and the walk goes on. A picture too large for the rectangle
// is not scaled down: it is marked and refused.
bool TMiseEnPageHtml::LayoutImage(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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
  // A picture of 200 by 100 with a given width of 50 gets a height of 25. With both sides given,
  // it is stretched to them.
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

// The glyph is measured in a box twice as wide as the text is high, so its size follows the font.
// Without an allocated handle it is not measured and takes no room.
bool TMiseEnPageHtml::LayoutGlyph(THtmlContent* noeud, const TRect& rectangle, QPoint& plume, int32_t& maxX) {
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
  // The left margin, padding and border shift the glyph; total also counts the right ones, which
  // the pen then skips.
  const QRect boite(QPoint(plume.x() + avant, plume.y()), taille);
  noeud->Rects = {boite};
  if (!ModeMesure()) DessinerInfoChar(*FCanvas, boite, info, kAlignementGauche, kAlignementHaut, noeud->ColorBack());
  SetPenX(plume, plume.x() + static_cast<int32_t>(total), maxX);
  FLineSize = std::max(FLineSize, taille.height());
  return true;
}

}  // namespace orvane
