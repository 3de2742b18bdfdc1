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
  return QRect(position(conteneur.left(), conteneur.width() - largeur, horizontal),
               position(conteneur.top(), conteneur.height() - hauteur, vertical), largeur, hauteur);
}

QRect CalculerRectTexte(TCanvas canvas, const QRect& rectangle, const QString& texte, int32_t alignement) {
  if (texte.isEmpty()) return QRect();
  QRect r(0, 0, std::max(rectangle.width(), 1), std::max(rectangle.height(), canvas.TailleM().height()));
  const int32_t largeur = r.width();
  canvas.DrawText(r, texte, DrapeauAlignement(alignement) | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  return QRect(0, 0, std::min(r.width(), largeur), r.height());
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
