/*
 * Shows an endless progress box in which a row of square pictures slides in from the left, leaves
 * at the right and starts again. Each timer tick raises the image number in Avancer and asks for a
 * repaint; paintEvent turns that number into a position through TGeometrieGaugeInfinie. The row is
 * prepared once as a strip, rebuilt when the picture, its colours, the number of squares or the
 * height change. The timer runs just while the gauge is both started and visible.
 */
#include "ui/drawing/gauge_infinie.h"

#include "application/skin/gestion_skin.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/utilitaires_couleur.h"

#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

// The frame of the box: the current colour set's middle shade.
TColor CouleurCadre() {
  IPtr<IGestionSkin> skin;
  if (TSingletonDictionnaireExtensions::TryGetExtension(skin) && skin) {
    const TJeuxCouleurs jeu = skin->GetJeuCouleursCourant();
    if (!jeu.Nom.isEmpty()) return static_cast<TColor>(jeu.CouleurMoyen);
  }
  return static_cast<TColor>(JeuCouleursPredefini(u"NEUTRE"_qs).CouleurMoyen);
}

// The resource picture drawn on the transparent colour.
QImage PictureDeRessource(TColor transparente) {
  const QImage source = ChargerPNGRessource(u"ImageJaugeInfinie"_qs).Image();
  QImage picture(source.size(), QImage::Format_RGB32);
  // RGB32 has no alpha, so the picture's transparent parts take this exact colour, which
  // ConstruireBande later turns back into transparency.
  picture.fill(CouleurQt(transparente));
  QPainter peintre(&picture);
  peintre.drawImage(0, 0, source);
  return picture;
}

}  // namespace

TGeometrieGaugeInfinie TGeometrieGaugeInfinie::Calculer(int32_t largeur, int32_t hauteur, int32_t nbImage,
                                                        int32_t marge) {
  TGeometrieGaugeInfinie g;
  g.NbImage = std::max(1, nbImage);
  g.Marge = marge;
  // With 100 x 20, 3 images and a margin of 2: Cote is 16, Pas 1, Depart 2 - 3 * 18 = -52 and Fin
  // 98. A box lower than its two margins makes Cote negative, hence the clamp in Depart.
  g.Cote = hauteur - 2 * marge;
  g.Pas = std::max(1, marge / 2);
  g.Depart = marge - g.NbImage * (marge + std::max(0, g.Cote));
  g.Fin = largeur - marge;
  return g;
}

int32_t TGeometrieGaugeInfinie::ImagesParTraversee() const {
  const int64_t course = static_cast<int64_t>(Fin) - Depart;
  // Rounded up, so that the last step reaches Fin or passes it: from -52 to 98 by 1 makes 150
  // steps. The minimum of 1 also protects the modulo in PositionImage.
  return static_cast<int32_t>(std::max<int64_t>(1, (course + Pas - 1) / Pas));
}

int32_t TGeometrieGaugeInfinie::PositionImage(int64_t numero) const {
  if (numero <= 0) return Depart;
  // The row moves on, is drawn, and goes back to Depart once it reached Fin.
  const int64_t rang = (numero - 1) % ImagesParTraversee() + 1;
  // The rank runs from 1 to the number of steps: with 150 steps, image 150 stands at 98 and image
  // 151 is back at -51.
  return static_cast<int32_t>(Depart + rang * Pas);
}

TOvGaugeInfinie::TOvGaugeInfinie(QWidget* parent) : QWidget(parent) {
  FMinuterie.setInterval(kIntervalleImage);
  QObject::connect(&FMinuterie, &QTimer::timeout, this, [this] { Avancer(); });
  resize(100, 20);
  SetPicture(PictureDeRessource(FCouleurTransparente));
}

TOvGaugeInfinie::~TOvGaugeInfinie() { FMinuterie.stop(); }

void TOvGaugeInfinie::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  update();
}

void TOvGaugeInfinie::SetNbImage(int32_t nombre) {
  FNbImage = std::max(1, nombre);
  ConstruireBande();
}

void TOvGaugeInfinie::SetChangeCouleurPicture(bool changer) {
  if (changer == FChangeCouleurPicture) return;
  FChangeCouleurPicture = changer;
  if (!FPicture.isNull()) Recolorer();
}

void TOvGaugeInfinie::SetCouleur(TColor couleur) {
  if (couleur == FCouleur) return;
  FCouleur = couleur;
  if (FChangeCouleurPicture && !FPicture.isNull()) Recolorer();
  // Needed for the plain squares, which are painted in this colour when there is no picture.
  update();
}

void TOvGaugeInfinie::SetCouleurTransparente(TColor couleur) {
  FCouleurTransparente = couleur;
  ConstruireBande();
}

void TOvGaugeInfinie::SetPicture(const QImage& picture) {
  FPicture = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  ConstruireBande();
}

void TOvGaugeInfinie::Recolorer() {
  // In place: a later recolouring starts from this result.
  const TColor dominante = TUtilitairesCouleur::CouleurDominante(FPicture);
  if (dominante != FCouleur) {
    TBitmapChangeColor recolore;
    recolore.SetTransparentColor(FCouleurTransparente);
    recolore.AjouterCouleursEnCorrespondance(dominante, FCouleur);
    recolore.ChangeImage(FPicture);
    FPicture = FPicture.convertToFormat(QImage::Format_RGB32);
  }
  ConstruireBande();
}

void TOvGaugeInfinie::ConstruireBande() {
  const TGeometrieGaugeInfinie g = Geometrie();
  // Emptied first, so no old strip remains when there is no picture or no room for a row.
  FBande = QImage();
  if (!FPicture.isNull() && g.AvecRangee()) {
    FBande = QImage(g.Cote * g.NbImage + (g.NbImage - 1) * g.Marge, g.Cote, QImage::Format_ARGB32);
    FBande.fill(Qt::white);
    {
      // The inner block ends the painter before the pixels are edited directly through scanLine.
      QPainter peintre(&FBande);
      // No smoothing: the transparent colour stays exact.
      for (int32_t i = 0; i < g.NbImage; ++i)
        peintre.drawImage(QRect(i * (g.Cote + g.Marge), 0, g.Cote, g.Cote), FPicture);
    }
    // Forcing the alpha bits on both sides compares red, green and blue alone; a match becomes 0,
    // fully transparent.
    const QRgb transparente = CouleurQt(FCouleurTransparente).rgb() | 0xFF000000u;
    for (int32_t y = 0; y < FBande.height(); ++y) {
      auto* ligne = reinterpret_cast<QRgb*>(FBande.scanLine(y));
      for (int32_t x = 0; x < FBande.width(); ++x)
        if ((ligne[x] | 0xFF000000u) == transparente) ligne[x] = 0;
    }
  }
  update();
}

TGeometrieGaugeInfinie TOvGaugeInfinie::Geometrie() const {
  return TGeometrieGaugeInfinie::Calculer(width(), height(), FNbImage, MettreAEchelle(2));
}

void TOvGaugeInfinie::Demarrer() {
  if (FDemarre) return;
  FDemarre = true;
  // At 0 paintEvent draws no row, so the first squares appear with the first tick.
  FNumeroImage = 0;
  SuivreVisibilite();
}

void TOvGaugeInfinie::Arreter() {
  if (!FDemarre) return;
  FDemarre = false;
  FNumeroImage = 0;
  SuivreVisibilite();
  update();
}

void TOvGaugeInfinie::SuivreVisibilite() {
  // Hiding stops the timer but keeps the image number, so a gauge started by hand resumes where it
  // was; with FStartAuto, hideEvent calls Arreter, which resets it. An active timer isn't started
  // again, as that would restart its interval.
  if (FDemarre && isVisible()) {
    if (!FMinuterie.isActive()) FMinuterie.start();
  } else {
    FMinuterie.stop();
  }
}

void TOvGaugeInfinie::Avancer() {
  if (!FDemarre) return;
  ++FNumeroImage;
  const TGeometrieGaugeInfinie g = Geometrie();
  // Repaints the inside alone, since the frame doesn't change between ticks.
  update(QRect(g.Marge, g.Marge, width() - 2 * g.Marge, std::max(0, g.Cote)));
}

void TOvGaugeInfinie::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  // The box: frame in the skin's middle shade, the corners' inner dots.
  const QColor cadre = CouleurQt(CouleurCadre());
  peintre.fillRect(rect(), CouleurQt(FCouleurFond));
  peintre.setPen(cadre);
  peintre.setBrush(Qt::NoBrush);
  // Qt draws a one-pixel outline one pixel beyond the given width and height, hence the -1.
  peintre.drawRect(QRect(0, 0, width() - 1, height() - 1));
  for (const QPoint& p :
       {QPoint(1, 1), QPoint(1, height() - 2), QPoint(width() - 2, 1), QPoint(width() - 2, height() - 2)})
    peintre.drawPoint(p);

  const TGeometrieGaugeInfinie g = Geometrie();
  if (!FDemarre || FNumeroImage == 0 || !g.AvecRangee()) return;
  const QRect interieur(g.Marge, g.Marge, width() - 2 * g.Marge, g.Cote);
  if (interieur.width() <= 0) return;
  peintre.setClipRect(interieur);
  const int32_t gauche = g.Marge + g.PositionImage(FNumeroImage);
  if (FPicture.isNull()) {
    for (int32_t i = 0; i < g.NbImage; ++i)
      peintre.fillRect(QRect(gauche + i * (g.Cote + g.Marge), g.Marge, g.Cote, g.Cote), CouleurQt(FCouleur));
  } else if (FBande.height() == g.Cote) {
    // A strip of another height is skipped here until resizeEvent has rebuilt it.
    peintre.drawImage(gauche, g.Marge, FBande);
  }
}

void TOvGaugeInfinie::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (FStartAuto) Demarrer();
  SuivreVisibilite();
}

void TOvGaugeInfinie::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  if (FStartAuto) Arreter();
  SuivreVisibilite();
}

void TOvGaugeInfinie::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // The strip depends on the height, not the width, so a purely horizontal resize keeps it.
  if (Geometrie().Cote != FBande.height()) ConstruireBande();
}

}  // namespace orvane
