#include "ui/drawing/dessin.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/police_icones.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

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

void DessinerImageDansRectangle(QPainter& peintre, const TGraphic& image, const QRect& rectangle, int32_t horizontal,
                                int32_t vertical) {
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
  QString ligne = texte.left(kLongueurTexteUneLigne);
  ligne.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return QFontMetrics(police).elidedText(ligne, Qt::ElideRight, std::max(largeur, 0));
}

void DessinerTexteCentreVerticalement(QPainter& peintre, const QRect& rectangle, const QString& texte,
                                      int32_t alignement, int32_t options) {
  const QString affiche = TexteCentreVerticalementAffiche(peintre.font(), texte, rectangle.width(), options);
  const QFontMetrics mesure(peintre.font());
  const QRect cible = RectangleTexteCentreVerticalement(QSize(mesure.horizontalAdvance(affiche), mesure.height()),
                                                        rectangle, alignement);
  peintre.save();
  peintre.setClipRect(rectangle, Qt::IntersectClip);
  peintre.drawText(cible, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, affiche);
  peintre.restore();
}

void RemplirRectDemiArrondi(QPainter& peintre, const QRect& rectangle, int32_t cote, int32_t diametre, int32_t alpha) {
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

Qt::Alignment AlignementQt(int32_t alignement) {
  switch (alignement) {
    case kAlignementDroite:
      return Qt::AlignRight;
    case kAlignementCentre:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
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
QRectF DessinerContourCase(QPainter& peintre, const QRect& rectangle, const TypeEtatDessinCase& etat, bool rond) {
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
  return QRect(position(conteneur.left(), conteneur.width() - largeur, horizontal),
               position(conteneur.top(), conteneur.height() - hauteur, vertical), largeur, hauteur);
}

QRect CalculerRectTexte(QPainter& peintre, const QRect& rectangle, const QString& texte, int32_t alignement) {
  if (texte.isEmpty()) return QRect();
  const QFontMetrics mesure(peintre.font());
  const QRect zone(0, 0, std::max(rectangle.width(), 1), std::max(rectangle.height(), mesure.height()));
  const QRect r = mesure.boundingRect(zone, static_cast<int>(AlignementQt(alignement) | Qt::TextWordWrap), texte);
  return QRect(0, 0, std::min(r.width(), zone.width()), r.height());
}

void DessinerTexteRect(QPainter& peintre, const QRect& rectangle, const QString& texte, int32_t alignement) {
  if (texte.isEmpty()) return;
  peintre.drawText(rectangle, static_cast<int>(AlignementQt(alignement) | Qt::TextWordWrap), texte);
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

QSize MesurerTexte(const QFont* police, const QString& texte, const QRect& rectangle, int32_t drapeaux, int32_t dpi) {
  if (police == nullptr) return QSize();
  const QFontMetrics mesure(PoliceADPI(*police, dpi));
  return mesure.boundingRect(QRect(0, 0, std::max(rectangle.width(), 0), std::max(rectangle.height(), 0)), drapeaux,
                             texte)
      .size();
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

int32_t HauteurGlyphes(const QString& caracteres, const QSize& taille) {
  return HauteurGlyphesAjustee(taille.height(), taille.width(), [&caracteres](int32_t h) {
    return QFontMetrics(PoliceGlyphes(caracteres, h)).horizontalAdvance(caracteres);
  });
}

}  // namespace

void MesurerTexteGlyphes(QPainter& peintre, QSize& taille, const QString& caracteres) {
  const QFont ancienne = peintre.font();
  const QFont police = PoliceGlyphes(caracteres, HauteurGlyphes(caracteres, taille));
  peintre.setFont(police);
  const QFontMetrics mesure(police);
  taille = QSize(mesure.horizontalAdvance(caracteres), mesure.height());
  peintre.setFont(ancienne);
}

void DessinerGlyphe(QPainter& peintre, const QRect& rectangle, const QString& caracteres, int32_t horizontal,
                    int32_t vertical) {
  if (caracteres.isEmpty() || rectangle.isEmpty()) return;
  if (!PoliceIconesDisponible()) {
    if (caracteres.size() == 1 && EstGlypheDessinable(caracteres.at(0).unicode()))
      DessinerGlypheDeSecours(peintre, rectangle, caracteres.at(0).unicode(), peintre.pen().color());
    return;
  }
  const QFont ancienne = peintre.font();
  const QFont police = PoliceGlyphes(caracteres, HauteurGlyphes(caracteres, rectangle.size()));
  const QFontMetrics mesure(police);
  peintre.setFont(police);
  const QRect cible =
      RectAligne(mesure.horizontalAdvance(caracteres), mesure.height(), rectangle, horizontal, vertical);
  peintre.drawText(cible, Qt::AlignCenter | Qt::TextSingleLine, caracteres);
  peintre.setFont(ancienne);
}

void VoilerRect(QPainter& peintre, const QRect& rectangle, int32_t choix) {
  if (choix != 0 && choix != 1) return;
  peintre.fillRect(rectangle, choix == 0 ? QColor(255, 0, 0, 80) : QColor(0, 255, 0, 80));
}

void DessinerRectArrondi(QPainter& peintre, const QRect& rectangle, int32_t coin) {
  const bool lisse = peintre.testRenderHint(QPainter::Antialiasing);
  peintre.setRenderHint(QPainter::Antialiasing, true);
  const qreal rayon = coin / 2.0;
  peintre.drawRoundedRect(QRectF(rectangle).adjusted(0.5, 0.5, -0.5, -0.5), rayon, rayon);
  peintre.setRenderHint(QPainter::Antialiasing, lisse);
}

bool EtatCaseDifferent(const TypeEtatDessinCase& a, const TypeEtatDessinCase& b) { return !(a == b); }

void DessinerCaseACocher(QPainter& peintre, const QRect& rectangle, const TypeEtatDessinCase& etat) {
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

void DessinerBoutonRadio(QPainter& peintre, const QRect& rectangle, const TypeEtatDessinCase& etat) {
  if (rectangle.isEmpty()) return;
  const TGardePinceau garde(peintre);
  const QRectF carre = DessinerContourCase(peintre, rectangle, etat, true);
  const qreal c = carre.width();
  if (etat.Coche) peintre.drawEllipse(carre.adjusted(c * 0.28, c * 0.28, -c * 0.28, -c * 0.28));
}

}  // namespace orvane
