/*
 * Places pictures, texts, icon glyphs and arrows in rectangles and paints them on a canvas.
 * Geometry comes first: pictures get their place from CalculerRectGraphic, which fits the size and
 * then aligns it with RectAligne. Texts are cut by TexteCoupeSelonOptions, measured with
 * DT_CALCRECT under the flags of DrapeauxDessinTexte, and painted with those same flags by
 * DessinerTexteAvecHalo, so that measure and drawing agree. The canvas is the shared state: the
 * picture, arrow and glyph painters give back what they change, while DessinerTexteXY draws in the
 * font that CalculerRectTexte has just set and leaves it there.
 */
#include "ui/drawing/dessin.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

#include <QFont>
#include <QPen>

namespace orvane {

namespace {

// The offset of a content from the start of its container, given the space left over. No space or
// a negative one gives 0, so a content too large starts at the edge instead of before it; an
// alignment other than right and centre also gives 0.
int32_t Decalage(int32_t libre, int32_t alignement) {
  if (libre <= 0) return 0;
  switch (alignement) {
    case kAlignementDroite: return libre;
    case kAlignementCentre: return libre / 2;
    default: return 0;
  }
}

}  // namespace

QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical) {
  QRect place;
  // On failure CalculerRectGraphic leaves a result of zero width but of the rectangle's height; it
  // is replaced by a place empty both ways.
  if (!CalculerRectGraphic(rectangle, image, horizontal, vertical, place))
    return QRect(rectangle.topLeft(), QSize(0, 0));
  return place;
}

void DessinerImageDansRectangle(TCanvas canvas, const TGraphic& image, const QRect& rectangle, int32_t horizontal,
                                int32_t vertical) {
  DessinerGraphicAjuste(canvas, rectangle, image, horizontal, vertical);
}

QRect DessinerGraphicAjuste(TCanvas canvas, const QRect& rectangle, const TGraphic& image, int32_t horizontal,
                            int32_t vertical) {
  QRect place;
  // A picture scaled for the screen is placed at its 96-DPI size.
  const QSize taille = image.Image().deviceIndependentSize().toSize();
  // The place can be empty even after a success: a 1000 x 1 picture in a 10 x 10 rectangle gets
  // the height 10 * 1 / 1000 = 0, and nothing is drawn.
  if (image.Vide() || !CalculerRectGraphic(rectangle, taille, horizontal, vertical, place) || place.isEmpty())
    return rectangle;
  // The place never exceeds the picture's size, so this holds exactly when no reduction was
  // needed, and the picture is then drawn without resampling.
  if (place.width() >= taille.width() && place.height() >= taille.height()) {
    canvas.Draw(place.left(), place.top(), image.Image());
  } else {
    QPainter& peintre = canvas.Peintre();
    // The painter belongs to the caller: its smoothing hint is noted here and put back after the
    // stretch.
    const bool lisse = peintre.testRenderHint(QPainter::SmoothPixmapTransform);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.StretchDraw(place, image.Image());
    peintre.setRenderHint(QPainter::SmoothPixmapTransform, lisse);
  }
  return place;
}

QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement) {
  const int32_t gauche = texte.width() > rectangle.width()
                             ? rectangle.left()
                             : rectangle.left() + Decalage(rectangle.width() - texte.width(), alignement);
  // A text higher than the rectangle starts above it: 30 in 20 gives (20 - 30) / 2 = -5.
  // DessinerTexteCentreVerticalement limits the height first, so its texts stay inside.
  const int32_t haut = rectangle.top() + (rectangle.height() - texte.height()) / 2;
  return QRect(gauche, haut, texte.width(), texte.height());
}

QRect DessinerTexteCentreVerticalement(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement,
                                       uint8_t options, TColor couleurHalo) {
  const QString coupe = TexteCoupeSelonOptions(texte, options);
  // The length passed is that of the whole text, not of the cut one: DrapeauxDessinTexte compares
  // it with the one-line limit to know that something was cut, which the shortened text could no
  // longer tell.
  uint32_t drapeaux = DrapeauxDessinTexte(alignement, options, texte.size());
  QRect mesure = rectangle;
  canvas.DrawText(mesure, coupe, drapeaux | DT_CALCRECT);
  QSize taille = mesure.size();
  // Too wide a text is held to the rectangle and aligned left, in the flags as in the placement,
  // so that its beginning is the part that shows.
  if (taille.width() > rectangle.width()) {
    taille.setWidth(rectangle.width());
    drapeaux &= ~(DT_CENTER | DT_RIGHT);
    alignement = kAlignementGauche;
  }
  taille.setHeight(std::min(taille.height(), rectangle.height()));
  const QRect place = RectangleTexteCentreVerticalement(taille, rectangle, alignement);
  // Written across the rectangle's width, where it was measured (its lines
  // aligned there as in the measured place): laid out again in the measured
  // width alone, a line whose rounded width is a hair short would end in "…".
  const QRect ecriture(rectangle.left(), place.top(), rectangle.width(), place.height());
  const QRect ecrit = DessinerTexteAvecHalo(canvas, ecriture, coupe, drapeaux, options, couleurHalo);
  // Left and width come from the measured text, as the writing rectangle spans the full width; top
  // and height come from the drawing, which sets its own height for one line.
  return QRect(place.left(), ecrit.top(), place.width(), ecrit.height());
}

void RemplirRectDemiArrondi(TCanvas canvas, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha) {
  QPainter& peintre = canvas.Peintre();
  if (rectangle.isEmpty()) return;
  const QRectF r(rectangle);
  // The radius is half the scaled diameter, held to half of each side: a diameter of 8 in a 100 x
  // 6 rectangle at 96 DPI gives min(4, 50, 3) = 3.
  const qreal rayon = std::min<qreal>({MettreAEchelle(diametre) / 2.0, r.width() / 2, r.height() / 2});
  QPainterPath arrondi;
  arrondi.addRoundedRect(r, rayon, rayon);
  // The half away from the rounded side stays square.
  QRectF carre = r;
  // The square half is the one opposite the side: for the top it runs from the centre down,
  // covering the lower rounded corners. Any value other than top, right and bottom is handled as
  // left.
  switch (cote) {
    case kCoteHaut: carre.setTop(r.center().y()); break;
    case kCoteDroit: carre.setRight(r.center().x()); break;
    case kCoteBas: carre.setBottom(r.center().y()); break;
    default: carre.setLeft(r.center().x()); break;
  }
  QPainterPath forme;
  forme.addRect(carre);
  // Both shapes are joined into one path and filled once; filled one after the other, a
  // translucent colour would be laid twice where they overlap.
  forme = forme.united(arrondi);
  QColor couleur = peintre.brush().color();
  // With alpha 0 the brush colour keeps the alpha it already has.
  if (alpha != 0) couleur.setAlpha(std::clamp(alpha, 0, 255));
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.fillPath(forme, couleur);
  peintre.restore();
}

namespace {

// The DrawText flag of an alignment.
uint32_t DrapeauAlignement(int32_t alignement) {
  // kAlignementFinEnX would fall to the left here; DrapeauxDessinTexte handles it before calling.
  switch (alignement) {
    case kAlignementDroite: return DT_RIGHT;
    case kAlignementCentre: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

QRect RectAligne(int32_t largeur, int32_t hauteur, const QRect& conteneur, int32_t horizontal, int32_t vertical) {
  // Serves both axes, since bottom has the same value as right (1), and top the same as left (0).
  // Unlike Decalage, it accepts a negative free space: a content larger than the container,
  // aligned right or at the bottom, then starts before it.
  auto position = [](int32_t debut, int32_t libre, int32_t alignement) {
    switch (alignement) {
      case kAlignementDroite: return debut + libre;
      case kAlignementCentre: return debut + libre / 2;
      default: return debut;
    }
  };
  const int32_t haut = position(conteneur.top(), conteneur.height() - hauteur, vertical);
  switch (horizontal) {
    case kAlignementGauche:
    case kAlignementDroite:
      return QRect(position(conteneur.left(), conteneur.width() - largeur, horizontal), haut, largeur, hauteur);
    case kAlignementCentre: {
      const int32_t marge = (conteneur.width() - largeur) / 2;
      // QRect's corners are inclusive, hence the - 1 on the height. The same margin on both sides
      // may widen the result by one: 5 in a container of 10 has the margin 2 and covers positions
      // 2 to 7, a width of 6.
      return QRect(QPoint(conteneur.left() + marge, haut), QPoint(conteneur.right() - marge, haut + hauteur - 1));
    }
    default: return QRect(conteneur.left(), haut, conteneur.width(), hauteur);
  }
}

QString TexteCoupeSelonOptions(const QString& texte, TypeOptionsDessinTexte options) {
  return texte.left((options & odtUneLigne) != 0 ? kLongueurTexteUneLigne : kLongueurTexteMax);
}

uint32_t DrapeauxDessinTexte(int32_t alignement, TypeOptionsDessinTexte options, int64_t longueurTexte) {
  // A text ending at X is flagged right, because DessinerTexteXY gives it a box whose right edge
  // is at X.
  uint32_t drapeaux = (alignement == kAlignementFinEnX ? DT_RIGHT : DrapeauAlignement(alignement)) | DT_NOPREFIX;
  const bool uneLigne = (options & odtUneLigne) != 0;
  if (!uneLigne) drapeaux |= DT_WORDBREAK;
  if ((options & odtSansEllipse) == 0) {
    drapeaux |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  } else if (uneLigne && longueurTexte > kLongueurTexteUneLigne) {
    drapeaux |= DT_END_ELLIPSIS;
  }
  return drapeaux;
}

bool CalculerRectGraphic(const QRect& rectangle, const QSize& graphic, int32_t horizontal, int32_t vertical,
                         QRect& resultat) {
  if (graphic.isEmpty() || rectangle.width() < 1 || rectangle.height() < 1) {
    resultat = QRect(rectangle.left(), rectangle.top(), 0, rectangle.height());
    return false;
  }
  int32_t largeur = graphic.width();
  int32_t hauteur = graphic.height();
  if (largeur > rectangle.width()) {
    largeur = rectangle.width();
    // The product is computed in 64 bits, as two large sizes could overflow 32 bits.
    hauteur = static_cast<int32_t>(int64_t{rectangle.width()} * graphic.height() / graphic.width());
  }
  // Tested after the width, on the height already reduced. A 300 x 400 picture in 150 x 100 first
  // becomes 150 x 200, then 75 x 100; the width is taken again from the original proportions, so
  // the first rounding is not carried over, and it can only shrink further.
  if (hauteur > rectangle.height()) {
    hauteur = rectangle.height();
    largeur = static_cast<int32_t>(int64_t{rectangle.height()} * graphic.width() / graphic.height());
  }
  const QRect place = RectAligne(largeur, hauteur, rectangle, horizontal, vertical);
  // Only the corner is kept from RectAligne, whose centred width may be one pixel off; the size
  // stays the proportional one.
  resultat = QRect(place.left(), place.top(), largeur, hauteur);
  return true;
}

TFontStyles StylesPolice(const QFont& police) {
  // QFont::bold() is true for weights above medium, so a semi-bold font is reported as bold too.
  return static_cast<TFontStyles>((police.bold() ? fsBold : 0) | (police.italic() ? fsItalic : 0) |
                                  (police.underline() ? fsUnderline : 0) | (police.strikeOut() ? fsStrikeOut : 0));
}

QRect CalculerRectTexte(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, const QString& texte, int32_t alignement,
                        TFontStyles styles, TypeOptionsDessinTexte options) {
  QFont police = canvas.Font();
  police.setBold((styles & fsBold) != 0);
  police.setItalic((styles & fsItalic) != 0);
  police.setUnderline((styles & fsUnderline) != 0);
  police.setStrikeOut((styles & fsStrikeOut) != 0);
  // The font stays on the canvas on purpose: DessinerTexteXY measures through this method and then
  // draws without setting the styles again.
  canvas.SetFont(police);
  QString coupe = TexteCoupeSelonOptions(texte, options);
  if (largeur == 0) {
    // The added space leaves room for the slant of the last letter, which leans beyond its advance
    // width.
    if ((styles & fsItalic) != 0) coupe += QLatin1Char(' ');
    largeur = canvas.TextWidth(coupe);
  }
  QRect r(x, y, largeur, canvas.TailleM().height());
  canvas.DrawText(r, coupe, DrapeauxDessinTexte(alignement, options, texte.size()) | DT_CALCRECT);
  if ((options & odtHalo) != 0) r.adjust(-1, -1, 1, 1);
  return r;
}

QRect DessinerTexteXY(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, int32_t hauteur, const QString& texte,
                      int32_t alignement, TFontStyles styles, TypeOptionsDessinTexte options, TColor couleurHalo) {
  if (texte.isEmpty() || largeur < 0) return QRect(x, y, 0, 0);
  const QRect mesure = CalculerRectTexte(canvas, x, y, largeur, texte, alignement, styles, options);
  // A given height can only reduce the measured one: 50 for a text 20 high still gives 20, and 0
  // means no limit.
  const int32_t h = hauteur != 0 && hauteur < mesure.height() ? hauteur : mesure.height();
  int32_t w = largeur != 0 && largeur < mesure.width() ? largeur : mesure.width();
  // This is the rectangle answered, the place of the letters; the one drawn into is built apart,
  // as it may span the whole box. For a right alignment at x = 10, width 100 and a text 30 wide,
  // it starts at 10 + 100 - 30 = 80.
  QRect occupe(x, y, mesure.width(), h);
  if (alignement == kAlignementDroite && largeur > 0) {
    occupe.moveLeft(x + largeur - mesure.width());
  } else if (alignement == kAlignementCentre) {
    occupe.moveLeft(x + (largeur - mesure.width()) / 2);
  } else if (alignement == kAlignementFinEnX) {
    occupe.moveLeft(x - mesure.width());
  }
  // Right and centred texts are drawn in the full box width, where the DrawText flags align each
  // line.
  if (largeur != 0 && (alignement == kAlignementDroite || alignement == kAlignementCentre)) w = largeur;
  if (!canvas.HandleAllocated()) return occupe;
  QRect dessin = alignement == kAlignementFinEnX ? QRect(x - w, y, w, h) : QRect(x, y, w, h);
  const int32_t ligne = std::max(canvas.TailleM().height(), 1);
  // A partly visible last line is dropped: 40 pixels with lines of 16 become 32. A box lower than
  // one line is left as it is. The minimum of 1 above keeps the remainder from dividing by zero.
  if (dessin.height() > ligne) dessin.setHeight(dessin.height() - dessin.height() % ligne);
  DessinerTexteAvecHalo(canvas, dessin, TexteCoupeSelonOptions(texte, options),
                        DrapeauxDessinTexte(alignement, options, texte.size()), options, couleurHalo);
  return occupe;
}

QRect DessinerTexteAvecHalo(TCanvas canvas, const QRect& rectangle, const QString& texte, uint32_t drapeaux,
                            TypeOptionsDessinTexte options, TColor couleurHalo) {
  QRect r = rectangle;
  // One line's height (the font's, whatever the text).
  if ((options & odtUneLigne) != 0) r.setHeight(MesuresPolice(canvas.Peintre().font()).Hauteur);
  if ((options & odtHalo) != 0) {
    // With a clear brush, a copy does not paint a background over the copies before it.
    canvas.SetBrushStyle(bsClear);
    const QColor couleurTexte = canvas.FontColor();
    const TColor halo =
        couleurHalo != clNone ? couleurHalo : CouleurTexteContrastee(TUtilitairesCouleur::SetRGB(couleurTexte.rgb()));
    canvas.SetFontColor(CouleurQt(halo));
    // The eight neighbours at one pixel make a closed ring; the text itself comes last, in its own
    // colour, over the middle of the copies. CalculerRectTexte grows its measure by the same
    // pixel.
    static constexpr std::array<QPoint, 8> kDecalages = {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(1, 0),
                                                         QPoint(-1, 0),  QPoint(-1, 1), QPoint(0, 1),  QPoint(1, 1)};
    for (const QPoint& d : kDecalages) canvas.TextRect(r.translated(d), texte, drapeaux);
    canvas.SetFontColor(couleurTexte);
  }
  canvas.TextRect(r, texte, drapeaux);
  return r;
}

QRect DessinerTexteRect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement,
                        TFontStyles styles, TypeOptionsDessinTexte options, TColor couleurHalo) {
  // A zero width or height is not an empty box here: DessinerTexteXY reads 0 as the text's own
  // extent.
  return DessinerTexteXY(canvas, rectangle.left(), rectangle.top(), rectangle.width(), rectangle.height(), texte,
                         alignement, styles, options, couleurHalo);
}

QFont PoliceADPI(const QFont& police, int32_t dpi) {
  QFont resultat = police;
  // A point is 1/72 inch: 9 points give 12 pixels at 96 DPI and 18 at 144. A font set in pixels
  // has a point size of -1 and is returned unchanged, as is any font when the DPI is not positive.
  if (police.pointSizeF() > 0 && dpi > 0) resultat.setPixelSize(std::max(1, qRound(police.pointSizeF() * dpi / 72.0)));
  return resultat;
}

QSize TailleTexte(const QFont& police, const QString& texte, int32_t dpi) {
  const QFontMetrics mesure(PoliceADPI(police, dpi));
  return QSize(mesure.horizontalAdvance(texte), mesure.height());
}

QSize TailleTexteRect(const QFont* police, const QString& texte, const QRect& rectangle, uint32_t drapeaux,
                      int32_t dpi) {
  // A default QSize is -1 x -1, hence invalid, which differs from the size of an empty text.
  if (police == nullptr) return QSize();
  const auto mise = MettreEnPageTexte(PoliceADPI(*police, dpi), texte, rectangle.size(), drapeaux | DT_CALCRECT);
  return QSize(mise->Largeur, mise->Hauteur);
}

int32_t HauteurGlyphesAjustee(int32_t hauteur, int32_t largeur, const std::function<int32_t(int32_t)>& largeurA) {
  constexpr int32_t kMinimum = 3;
  const int32_t mesuree = largeurA(hauteur);
  if (mesuree <= largeur || hauteur <= kMinimum) return hauteur;
  // The proportion gives a first guess, since widths do not follow the height exactly. For height
  // 20, width 50 and a measured 80, it is 20 * 50 / 80 = 12; if 12 still measures 52, the loop
  // goes on to 11. At the minimum the text may remain too wide.
  int32_t h = std::max(kMinimum, static_cast<int32_t>(static_cast<int64_t>(hauteur) * largeur / mesuree));
  while (h > kMinimum && largeurA(h) > largeur) --h;
  return h;
}

namespace {

// The icon font at that pixel height: plain for a text holding a character
// above U+E000, else bold.
QFont PoliceGlyphes(const QString& caracteres, int32_t hauteur) {
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  // One character above U+E000 is enough for the plain weight, but all must be above it for the
  // ban on other faces below, so a mixed text can still take its ordinary letters from another
  // font.
  police.setBold(!ContientCaracterePrive(caracteres));
  police.setPixelSize(std::max(hauteur, 1));
  // Glyphs only: no other face stands in for one (the font shows its placeholder).
  if (!caracteres.isEmpty() &&
      std::all_of(caracteres.cbegin(), caracteres.cend(), [](QChar c) { return c.unicode() > 0xE000; }))
    police.setStyleStrategy(QFont::NoFontMerging);
  return police;
}

}  // namespace

bool ContientCaracterePrive(QStringView texte) {
  // The comparison is strict and made on UTF-16 units: U+E000 itself does not count, nor do
  // surrogate pairs, whose units lie between 0xD800 and 0xDFFF.
  return std::any_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() > 0xE000; });
}

bool AjusterPoliceOrvaFont(TCanvas canvas, QSize& taille, const QString& texte) {
  const QFont ancienne = canvas.Font();
  // The size's height is the glyph height asked for; it is read here, before AjusterPolice writes
  // the extent into the same object.
  canvas.SetFont(PoliceGlyphes(texte, taille.height()));
  const bool tient = canvas.AjusterPolice(taille, texte);
  canvas.SetFont(ancienne);
  return tient;
}

void MesurerTexteGlyphes(TCanvas canvas, QSize& taille, const QString& caracteres) {
  AjusterPoliceOrvaFont(canvas, taille, caracteres);
}

void DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                    int32_t vertical) {
  // Created before the font colour is changed, so that the caller's colour is what comes back at
  // the end of the scope.
  const TGardePoliceCanvas garde(canvas);
  canvas.SetFontColor(canvas.PenColor());
  PeindreGlyphe(canvas, rectangle, caracteres, horizontal, vertical, 0, QString(), QColor(), fspHalo, kAlignementHaut,
                clNone, clNone, false);
}

bool GeometrieFleche(int32_t x, int32_t y, int32_t taille, int32_t direction, int32_t largeurCrayon,
                     std::array<QPoint, 3>& points, QRect& rectangle) {
  // For an unknown direction the points are left untouched; DrawArrow stops on this answer before
  // saving or changing the canvas.
  if (direction < kFlecheGauche || direction > kFlecheCoin) {
    rectangle = QRect();
    return false;
  }
  // An odd s makes s + 1 even, so the tip at h + 1 falls exactly in the middle of the base: size 8
  // gives s = 9, h = 4, a base from 0 to 10 and the tip at 5. The corner has no middle tip and
  // goes down instead, 8 to 7.
  const int32_t s = RendreImpair(taille, direction != kFlecheCoin);
  const int32_t h = s / 2;
  switch (direction) {
    case kFlecheGauche:
      points = {QPoint(x + h + 1, y), QPoint(x, y + h + 1), QPoint(x + h + 1, y + s + 1)};
      rectangle = QRect(x, y, h + 1, s + 1);
      break;
    case kFlecheDroite:
      points = {QPoint(x, y), QPoint(x + h + 1, y + h + 1), QPoint(x, y + s + 1)};
      rectangle = QRect(x, y, h + 1, s + 1);
      break;
    case kFlecheHaut:
      points = {QPoint(x, y + h + 1), QPoint(x + h + 1, y), QPoint(x + s + 1, y + h + 1)};
      rectangle = QRect(x, y, s + 1, h + 1);
      break;
    case kFlecheBas:
      points = {QPoint(x, y), QPoint(x + h + 1, y + h + 1), QPoint(x + s + 1, y)};
      // With size 8 and a pen of 1, the down arrow takes 11 x 6; the up arrow, without the pen's
      // width, takes 10 x 5.
      rectangle = QRect(x, y, s + 1 + largeurCrayon, h + 1 + largeurCrayon);
      break;
    default:
      points = {QPoint(x, y + s), QPoint(x + s, y + s), QPoint(x + s, y)};
      rectangle = QRect(x, y, s + largeurCrayon, s + largeurCrayon);
      break;
  }
  return true;
}

QRect DrawArrow(TCanvas canvas, int32_t x, int32_t y, int32_t taille, int32_t direction, TColor crayon,
                TColor pinceau) {
  std::array<QPoint, 3> points;
  QRect rectangle;
  if (!GeometrieFleche(x, y, taille, direction, canvas.PenWidth(), points, rectangle)) return rectangle;
  TypeEtatCanvas etat;
  canvas.SauverEtat(etat);
  canvas.SetPenColor(CouleurQt(crayon));
  canvas.SetBrushColor(CouleurQt(pinceau));
  canvas.Polygon(points.data(), static_cast<int32_t>(points.size()));
  canvas.RestaurerEtat(etat);
  return rectangle;
}

void VoilerRect(TCanvas canvas, const QRect& rectangle, int32_t choix) { canvas.VoilerRect(rectangle, choix); }

bool EtatCaseDifferent(const TypeEtatDessinCase& a, const TypeEtatDessinCase& b) { return !(a == b); }

}  // namespace orvane
