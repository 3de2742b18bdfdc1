#include "ui/drawing/dessin.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/utilitaires_couleur.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPen>

namespace orvane {

namespace {

int32_t Decalage(int32_t libre, int32_t alignement) {
  if (libre <= 0) return 0;
  switch (alignement) {
    case kAlignementDroite:
      return libre;
    case kAlignementCentre:
      return libre / 2;
    default:
      return 0;
  }
}

}  // namespace

QRect RectangleImageDansRectangle(const QSize& image, const QRect& rectangle, int32_t horizontal, int32_t vertical) {
  if (image.isEmpty() || rectangle.isEmpty()) return QRect(rectangle.topLeft(), QSize(0, 0));
  QSize taille = image;
  if (taille.width() > rectangle.width() || taille.height() > rectangle.height())
    taille = image.scaled(rectangle.size(), Qt::KeepAspectRatio);
  return QRect(rectangle.left() + Decalage(rectangle.width() - taille.width(), horizontal),
               rectangle.top() + Decalage(rectangle.height() - taille.height(), vertical), taille.width(),
               taille.height());
}

void DessinerImageDansRectangle(TCanvas canvas, const TGraphic& image, const QRect& rectangle, int32_t horizontal,
                                int32_t vertical) {
  QPainter& peintre = canvas.Peintre();
  if (image.Vide()) return;
  const QRect cible = RectangleImageDansRectangle(image.Image().size(), rectangle, horizontal, vertical);
  if (cible.isEmpty()) return;
  peintre.save();
  peintre.setRenderHint(QPainter::SmoothPixmapTransform);
  peintre.drawImage(cible, image.Image());
  peintre.restore();
}

QRect RectangleTexteCentreVerticalement(const QSize& texte, const QRect& rectangle, int32_t alignement) {
  const int32_t gauche = texte.width() > rectangle.width()
                             ? rectangle.left()
                             : rectangle.left() + Decalage(rectangle.width() - texte.width(), alignement);
  const int32_t haut = rectangle.top() + (rectangle.height() - texte.height()) / 2;
  return QRect(gauche, haut, texte.width(), texte.height());
}

QString TexteCentreVerticalementAffiche(const QFont& police, const QString& texte, int32_t largeur, int32_t options) {
  if ((options & kOptionTexteUneLigne) == 0) return texte;
  return TexteSelonDrapeaux(police, texte.left(kLongueurTexteUneLigne), QSize(largeur, 0),
                            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void DessinerTexteCentreVerticalement(TCanvas canvas, const QRect& rectangle, const QString& texte,
                                      int32_t alignement, int32_t options) {
  QPainter& peintre = canvas.Peintre();
  const QString affiche = TexteCentreVerticalementAffiche(peintre.font(), texte, rectangle.width(), options);
  const QRect cible = RectangleTexteCentreVerticalement(canvas.TextExtent(affiche), rectangle, alignement);
  peintre.save();
  peintre.setClipRect(rectangle, Qt::IntersectClip);
  canvas.TextRect(cible, affiche, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  peintre.restore();
}

void RemplirRectDemiArrondi(TCanvas canvas, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha) {
  QPainter& peintre = canvas.Peintre();
  if (rectangle.isEmpty()) return;
  const QRectF r(rectangle);
  const qreal rayon = std::min<qreal>({MettreAEchelle(diametre) / 2.0, r.width() / 2, r.height() / 2});
  QPainterPath arrondi;
  arrondi.addRoundedRect(r, rayon, rayon);
  // The half away from the rounded side stays square.
  QRectF carre = r;
  switch (cote) {
    case kCoteHaut:
      carre.setTop(r.center().y());
      break;
    case kCoteDroit:
      carre.setRight(r.center().x());
      break;
    case kCoteBas:
      carre.setBottom(r.center().y());
      break;
    default:
      carre.setLeft(r.center().x());
      break;
  }
  QPainterPath forme;
  forme.addRect(carre);
  forme = forme.united(arrondi);
  QColor couleur = peintre.brush().color();
  if (alpha != 0) couleur.setAlpha(std::clamp(alpha, 0, 255));
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.fillPath(forme, couleur);
  peintre.restore();
}

namespace {

// The DrawText flag of an alignment.
uint32_t DrapeauAlignement(int32_t alignement) {
  switch (alignement) {
    case kAlignementDroite:
      return DT_RIGHT;
    case kAlignementCentre:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

// Turns anti-aliasing on, and gives the painter's pen, brush and
// anti-aliasing back when it goes.
class TGardePinceau {
 public:
  explicit TGardePinceau(QPainter& peintre)
      : FPeintre(peintre),
        FPen(peintre.pen()),
        FBrush(peintre.brush()),
        FLisse(peintre.testRenderHint(QPainter::Antialiasing)) {
    peintre.setRenderHint(QPainter::Antialiasing, true);
  }
  ~TGardePinceau() {
    FPeintre.setPen(FPen);
    FPeintre.setBrush(FBrush);
    FPeintre.setRenderHint(QPainter::Antialiasing, FLisse);
  }
  TGardePinceau(const TGardePinceau&) = delete;
  TGardePinceau& operator=(const TGardePinceau&) = delete;

 private:
  QPainter& FPeintre;
  QPen FPen;
  QBrush FBrush;
  bool FLisse;
};

struct TCouleursCase {
  QColor Bord;
  QColor Fond;
  QColor Marque;
};

TCouleursCase CouleursCase(const TypeEtatDessinCase& etat) {
  const QPalette palette = QApplication::palette();
  const QPalette::ColorGroup groupe = etat.Actif ? QPalette::Active : QPalette::Disabled;
  TCouleursCase couleurs;
  couleurs.Fond = palette.color(groupe, QPalette::Base);
  couleurs.Bord = etat.Actif ? palette.color(groupe, etat.Survole ? QPalette::Highlight : QPalette::Text)
                             : palette.color(groupe, QPalette::Mid);
  couleurs.Marque = etat.Actif ? palette.color(groupe, QPalette::Highlight) : palette.color(groupe, QPalette::Mid);
  if (etat.Enfonce && etat.Actif) couleurs.Fond = palette.color(groupe, QPalette::Button);
  return couleurs;
}

// The glyph's square: as high as the rectangle, at its left.
QRectF CarreCase(const QRect& rectangle) {
  const int32_t cote = std::min(rectangle.height(), rectangle.width());
  return QRectF(rectangle.left() + 0.5, rectangle.top() + (rectangle.height() - cote) / 2 + 0.5, cote - 1.0,
                cote - 1.0);
}

// Draws the glyph's outline (square or circle) and sets the mark's colour as
// brush; answers the square.
QRectF DessinerContourCase(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat, bool rond) {
  QPainter& peintre = canvas.Peintre();
  const TCouleursCase couleurs = CouleursCase(etat);
  const QRectF carre = CarreCase(rectangle);
  peintre.setPen(QPen(couleurs.Bord, 1));
  peintre.setBrush(couleurs.Fond);
  if (rond)
    peintre.drawEllipse(carre);
  else
    peintre.drawRect(carre);
  peintre.setPen(Qt::NoPen);
  peintre.setBrush(couleurs.Marque);
  return carre;
}

}  // namespace

QRect RectAligne(int32_t largeur, int32_t hauteur, const QRect& conteneur, int32_t horizontal, int32_t vertical) {
  auto position = [](int32_t debut, int32_t libre, int32_t alignement) {
    switch (alignement) {
      case kAlignementDroite:
        return debut + libre;
      case kAlignementCentre:
        return debut + libre / 2;
      default:
        return debut;
    }
  };
  const int32_t haut = position(conteneur.top(), conteneur.height() - hauteur, vertical);
  switch (horizontal) {
    case kAlignementGauche:
    case kAlignementDroite:
      return QRect(position(conteneur.left(), conteneur.width() - largeur, horizontal), haut, largeur, hauteur);
    case kAlignementCentre: {
      const int32_t marge = (conteneur.width() - largeur) / 2;
      return QRect(QPoint(conteneur.left() + marge, haut), QPoint(conteneur.right() - marge, haut + hauteur - 1));
    }
    default:
      return QRect(conteneur.left(), haut, conteneur.width(), hauteur);
  }
}

QString TexteCoupeSelonOptions(const QString& texte, TypeOptionsDessinTexte options) {
  return texte.left((options & odtUneLigne) != 0 ? kLongueurTexteUneLigne : kLongueurTexteMax);
}

uint32_t DrapeauxDessinTexte(int32_t alignement, TypeOptionsDessinTexte options, int64_t longueurTexte) {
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
    hauteur = static_cast<int32_t>(int64_t{rectangle.width()} * graphic.height() / graphic.width());
  }
  if (hauteur > rectangle.height()) {
    hauteur = rectangle.height();
    largeur = static_cast<int32_t>(int64_t{rectangle.height()} * graphic.width() / graphic.height());
  }
  const QRect place = RectAligne(largeur, hauteur, rectangle, horizontal, vertical);
  resultat = QRect(place.left(), place.top(), largeur, hauteur);
  return true;
}

QRect CalculerRectTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement) {
  if (texte.isEmpty()) return QRect();
  QRect r(0, 0, std::max(rectangle.width(), 1), std::max(rectangle.height(), canvas.TailleM().height()));
  const int32_t largeur = r.width();
  canvas.DrawText(r, texte, DrapeauAlignement(alignement) | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  return QRect(0, 0, std::min(r.width(), largeur), r.height());
}

QRect CalculerRectTexte(TCanvas canvas, int32_t x, int32_t y, int32_t largeur, const QString& texte,
                        int32_t alignement, TFontStyles styles, TypeOptionsDessinTexte options) {
  QFont police = canvas.Font();
  police.setBold((styles & fsBold) != 0);
  police.setItalic((styles & fsItalic) != 0);
  police.setUnderline((styles & fsUnderline) != 0);
  police.setStrikeOut((styles & fsStrikeOut) != 0);
  canvas.SetFont(police);
  QString coupe = TexteCoupeSelonOptions(texte, options);
  if (largeur == 0) {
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
  const int32_t h = hauteur != 0 && hauteur < mesure.height() ? hauteur : mesure.height();
  int32_t w = largeur != 0 && largeur < mesure.width() ? largeur : mesure.width();
  QRect occupe(x, y, mesure.width(), h);
  if (alignement == kAlignementDroite && largeur > 0) {
    occupe.moveLeft(x + largeur - mesure.width());
  } else if (alignement == kAlignementCentre) {
    occupe.moveLeft(x + (largeur - mesure.width()) / 2);
  } else if (alignement == kAlignementFinEnX) {
    occupe.moveLeft(x - mesure.width());
  }
  if (largeur != 0 && (alignement == kAlignementDroite || alignement == kAlignementCentre)) w = largeur;
  QRect dessin = alignement == kAlignementFinEnX ? QRect(x - w, y, w, h) : QRect(x, y, w, h);
  const int32_t ligne = std::max(canvas.TailleM().height(), 1);
  if (dessin.height() > ligne) dessin.setHeight(dessin.height() - dessin.height() % ligne);
  DessinerTexteAvecHalo(canvas, dessin, TexteCoupeSelonOptions(texte, options),
                        DrapeauxDessinTexte(alignement, options, texte.size()), options, couleurHalo);
  return occupe;
}

QRect DessinerTexteAvecHalo(TCanvas canvas, const QRect& rectangle, const QString& texte, uint32_t drapeaux,
                            TypeOptionsDessinTexte options, TColor couleurHalo) {
  QRect r = rectangle;
  if ((options & odtUneLigne) != 0) r.setHeight(canvas.TextHeight(QStringLiteral("0")));
  if ((options & odtHalo) != 0) {
    canvas.SetBrushStyle(bsClear);
    const QColor couleurTexte = canvas.FontColor();
    const TColor halo = couleurHalo != clNone
                            ? couleurHalo
                            : CouleurTexteContrastee(TUtilitairesCouleur::SetRGB(couleurTexte.rgb()));
    canvas.SetFontColor(CouleurQt(halo));
    static constexpr std::array<QPoint, 8> kDecalages = {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(1, 0),
                                                         QPoint(-1, 0),  QPoint(-1, 1), QPoint(0, 1),  QPoint(1, 1)};
    for (const QPoint& d : kDecalages) canvas.TextRect(r.translated(d), texte, drapeaux);
    canvas.SetFontColor(couleurTexte);
  }
  canvas.TextRect(r, texte, drapeaux);
  return r;
}

void DessinerTexteRect(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement) {
  canvas.TextRect(rectangle, texte, DrapeauAlignement(alignement) | DT_WORDBREAK | DT_NOPREFIX);
}

QFont PoliceADPI(const QFont& police, int32_t dpi) {
  QFont resultat = police;
  if (police.pointSizeF() > 0 && dpi > 0) resultat.setPixelSize(std::max(1, qRound(police.pointSizeF() * dpi / 72.0)));
  return resultat;
}

QSize TailleTexte(const QFont& police, const QString& texte, int32_t dpi) {
  const QFontMetrics mesure(PoliceADPI(police, dpi));
  return QSize(mesure.horizontalAdvance(texte), mesure.height());
}

QSize MesurerTexte(const QFont* police, const QString& texte, const QRect& rectangle, uint32_t drapeaux, int32_t dpi) {
  if (police == nullptr) return QSize();
  const QFont aDPI = PoliceADPI(*police, dpi);
  const QSize place(std::max(rectangle.width(), 0), std::max(rectangle.height(), 0));
  const QString affiche = TexteSelonDrapeaux(aDPI, texte, place, drapeaux);
  return QFontMetrics(aDPI).boundingRect(QRect(QPoint(0, 0), place), DrapeauxQt(drapeaux), affiche).size();
}

int32_t HauteurGlyphesAjustee(int32_t hauteur, int32_t largeur, const std::function<int32_t(int32_t)>& largeurA) {
  constexpr int32_t kMinimum = 3;
  const int32_t mesuree = largeurA(hauteur);
  if (mesuree <= largeur || hauteur <= kMinimum) return hauteur;
  int32_t h = std::max(kMinimum, static_cast<int32_t>(static_cast<int64_t>(hauteur) * largeur / mesuree));
  while (h > kMinimum && largeurA(h) > largeur) --h;
  return h;
}

namespace {

// The icon font at that pixel height: plain for a text holding a character
// above U+E000, else bold.
QFont PoliceGlyphes(const QString& caracteres, int32_t hauteur) {
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setBold(std::none_of(caracteres.cbegin(), caracteres.cend(), [](QChar c) { return c.unicode() > 0xE000; }));
  police.setPixelSize(std::max(hauteur, 1));
  return police;
}

}  // namespace

void MesurerTexteGlyphes(TCanvas canvas, QSize& taille, const QString& caracteres) {
  const QFont ancienne = canvas.Font();
  canvas.SetFont(PoliceGlyphes(caracteres, taille.height()));
  canvas.AjusterPolice(taille, caracteres);
  canvas.SetFont(ancienne);
}

void DessinerGlyphe(TCanvas canvas, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                    int32_t vertical) {
  if (caracteres.isEmpty() || rectangle.isEmpty()) return;
  const QString affichables = PoliceIconesDisponible() ? CaracteresAffichables(caracteres) : QString();
  if (affichables.isEmpty()) {
    if (caracteres.size() == 1 && EstGlypheDessinable(caracteres.at(0).unicode()))
      DessinerGlypheDeSecours(canvas, rectangle, caracteres.at(0).unicode(), canvas.PenColor());
    return;
  }
  const QFont ancienne = canvas.Font();
  canvas.SetFont(PoliceGlyphes(affichables, rectangle.height()));
  QSize taille = rectangle.size();
  canvas.AjusterPolice(taille, affichables);
  const QRect cible = RectAligne(taille.width(), taille.height(), rectangle, horizontal, vertical);
  canvas.TextRect(cible, affichables, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  canvas.SetFont(ancienne);
}

bool GeometrieFleche(int32_t x, int32_t y, int32_t taille, int32_t direction, int32_t largeurCrayon,
                     std::array<QPoint, 3>& points, QRect& rectangle) {
  if (direction < kFlecheGauche || direction > kFlecheCoin) {
    rectangle = QRect();
    return false;
  }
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
  QPainter& peintre = canvas.Peintre();
  peintre.save();
  canvas.SetPenColor(CouleurQt(crayon));
  canvas.SetBrushColor(CouleurQt(pinceau));
  peintre.drawPolygon(points.data(), static_cast<int32_t>(points.size()), Qt::OddEvenFill);
  peintre.restore();
  return rectangle;
}

void VoilerRect(TCanvas canvas, const QRect& rectangle, int32_t choix) { canvas.VoilerRect(rectangle, choix); }

void DessinerRectArrondi(TCanvas canvas, const QRect& rectangle, int32_t coin) {
  const bool lisse = canvas.Antialiasing();
  canvas.SetAntialiasing(true);
  const qreal rayon = coin / 2.0;
  canvas.Peintre().drawRoundedRect(QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
  canvas.SetAntialiasing(lisse);
}

bool EtatCaseDifferent(const TypeEtatDessinCase& a, const TypeEtatDessinCase& b) { return !(a == b); }

void DessinerCaseACocher(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat) {
  QPainter& peintre = canvas.Peintre();
  if (rectangle.isEmpty()) return;
  const TGardePinceau garde(peintre);
  const QRectF carre = DessinerContourCase(peintre, rectangle, etat, false);
  const qreal c = carre.width();
  if (etat.Grise) {
    peintre.drawRect(carre.adjusted(c / 4, c / 4, -c / 4, -c / 4));
  } else if (etat.Coche) {
    QPen trait(peintre.brush().color(), std::max<qreal>(1.5, c / 8));
    trait.setCapStyle(Qt::RoundCap);
    trait.setJoinStyle(Qt::RoundJoin);
    peintre.setPen(trait);
    peintre.setBrush(Qt::NoBrush);
    const QPointF o = carre.topLeft();
    const QPointF points[] = {o + QPointF(c * 0.2, c * 0.5), o + QPointF(c * 0.42, c * 0.72),
                              o + QPointF(c * 0.8, c * 0.28)};
    peintre.drawPolyline(points, 3);
  }
}

void DessinerBoutonRadio(TCanvas canvas, const QRect& rectangle, const TypeEtatDessinCase& etat) {
  QPainter& peintre = canvas.Peintre();
  if (rectangle.isEmpty()) return;
  const TGardePinceau garde(peintre);
  const QRectF carre = DessinerContourCase(peintre, rectangle, etat, true);
  const qreal c = carre.width();
  if (etat.Coche) peintre.drawEllipse(carre.adjusted(c * 0.28, c * 0.28, -c * 0.28, -c * 0.28));
}

}  // namespace orvane
