#include "ui/drawing/gauge_infinie.h"

#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/image_png.h"

#include <QPainter>

namespace orvane {

TOvGaugeInfinie::TOvGaugeInfinie(QWidget* parent) : QWidget(parent) {
  FMinuterie.setInterval(40);
  QObject::connect(&FMinuterie, &QTimer::timeout, this, [this] { Avancer(); });
  resize(150, 12);
  PreparerPicture();
}

TOvGaugeInfinie::~TOvGaugeInfinie() { FMinuterie.stop(); }

void TOvGaugeInfinie::SetStartAuto(bool startAuto) {
  FStartAuto = startAuto;
  if (startAuto && isVisible()) Demarrer();
}

void TOvGaugeInfinie::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  update();
}

void TOvGaugeInfinie::SetNbImage(int32_t nombre) {
  FNbImage = std::max(1, nombre);
  FEtape %= FNbImage;
  update();
}

void TOvGaugeInfinie::SetChangeCouleurPicture(bool changer) {
  FChangeCouleur = changer;
  PreparerPicture();
}

void TOvGaugeInfinie::SetCouleur(TColor couleur) {
  FCouleur = couleur;
  PreparerPicture();
}

void TOvGaugeInfinie::SetCouleurTransparente(TColor couleur) {
  FCouleurTransparente = couleur;
  PreparerPicture();
}

void TOvGaugeInfinie::Demarrer() { FMinuterie.start(); }

void TOvGaugeInfinie::Arreter() { FMinuterie.stop(); }

void TOvGaugeInfinie::Avancer() {
  FEtape = (FEtape + 1) % FNbImage;
  update();
}

int32_t TOvGaugeInfinie::PositionImage(int32_t etape, int32_t nbImage, int32_t largeurGauge, int32_t largeurImage) {
  if (nbImage <= 0) return -largeurImage;
  // From just out of sight on the left to just out of sight on the right.
  const int64_t course = static_cast<int64_t>(largeurGauge) + largeurImage;
  return static_cast<int32_t>(course * etape / nbImage) - largeurImage;
}

void TOvGaugeInfinie::PreparerPicture() {
  const TOvPngImage source = ChargerPNGRessource(u"ImageJaugeInfinie"_qs);
  QImage image = source.Image().convertToFormat(QImage::Format_ARGB32);
  const QRgb transparente = CouleurQt(FCouleurTransparente).rgb();
  const QRgb couleur = CouleurQt(FCouleur).rgb();
  for (int32_t y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < image.width(); ++x) {
      if ((ligne[x] | 0xFF000000u) == (transparente | 0xFF000000u))
        ligne[x] = 0;
      else if (FChangeCouleur && qAlpha(ligne[x]) != 0)
        ligne[x] = qRgba(qRed(couleur), qGreen(couleur), qBlue(couleur), qAlpha(ligne[x]));
    }
  }
  FPicture = image;
  update();
}

void TOvGaugeInfinie::paintEvent(QPaintEvent* /*evenement*/) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(FCouleurFond));
  if (FPicture.isNull()) return;
  const int32_t largeur = FPicture.width() * height() / std::max(1, FPicture.height());
  const QRect cible(PositionImage(FEtape, FNbImage, width(), largeur), 0, largeur, height());
  peintre.drawImage(cible, FPicture);
}

void TOvGaugeInfinie::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (FStartAuto) Demarrer();
}

void TOvGaugeInfinie::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  Arreter();
}

}  // namespace orvane
