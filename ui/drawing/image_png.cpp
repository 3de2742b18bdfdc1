#include "ui/drawing/image_png.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSvgRenderer>
#include <QtDebug>

namespace orvane {

namespace {

QString CheminSource(const QString& nom) { return u":/images/"_qs + nom + u".svg"_qs; }

// The picture rendered from its source at its own size; null when none.
QImage Rendre(const QString& nom, bool opaque) {
  if (!RessourceImageExiste(nom)) return QImage();
  QSvgRenderer rendu(CheminSource(nom));
  if (!rendu.isValid()) return QImage();
  const QSize taille = rendu.defaultSize();
  if (taille.isEmpty()) return QImage();
  QImage image(taille, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(opaque ? Qt::white : Qt::transparent);
  QPainter peintre(&image);
  rendu.render(&peintre);
  peintre.end();
  return opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// The square that stands for a missing picture; its name is traced once.
TOvPngImage CarreRouge(const QString& nom) {
  static QSet<QString> traces;
  if (!traces.contains(nom)) {
    traces.insert(nom);
    qWarning().noquote() << u"Image introuvable : "_qs + nom;
  }
  QImage carre(20, 20, QImage::Format_RGB32);
  carre.fill(Qt::red);
  TOvPngImage image(carre);
  image.SetNomRessource(nom);
  return image;
}

// The name to load: its colour-blind variant when that choice is on and one exists.
QString NomVariante(const QString& nom) {
  if (kVariantesDaltonien && RessourceImageExiste(u"Daltonien"_qs + nom)) return u"Daltonien"_qs + nom;
  return nom;
}

}  // namespace

bool TOvPngImage::LoadFromResourceNameNoDPI(const QString& nom) {
  FNomRessource = nom;
  SetImage(Rendre(nom, false));
  return !Vide();
}

QRect TGestionPngImage::RectangleEtat(int32_t largeur, int32_t hauteur, int32_t numero, int32_t nombre) {
  if (nombre <= 1) return QRect(0, 0, largeur, hauteur);
  const int32_t l = largeur / nombre;
  return QRect(numero * l, 0, l, hauteur);
}

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TOvPngImage& etat, const TOvPngImage& complet,
                                                             int32_t numero, int32_t nombre) {
  const QImage& bande = complet.Image();
  // Palette and grey pictures are not cut.
  const QImage::Format format = bande.format();
  const bool palette =
      format == QImage::Format_Indexed8 || format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
  const bool gris = bande.pixelFormat().colorModel() == QPixelFormat::Grayscale ||
                    bande.pixelFormat().colorModel() == QPixelFormat::Alpha;
  if (bande.isNull() || gris || palette) return;
  if (nombre <= 1) {
    etat = complet;
    return;
  }
  const QRect r = RectangleEtat(bande.width(), bande.height(), numero, nombre);
  if (r.width() == 0 || numero < 0 || numero >= nombre) return;
  etat.SetImage(bande.copy(r));
  if (bande.hasAlphaChannel()) etat.SetNomRessource(complet.NomRessource());
}

bool RessourceImageExiste(const QString& nom) {
  return !nom.isEmpty() && !nom.contains(u'/') && QFile::exists(CheminSource(nom));
}

TOvPngImage ChargerPNGRessource(const QString& nom) {
  TOvPngImage image;
  if (image.LoadFromResourceNameNoDPI(NomVariante(nom))) {
    image.SetNomRessource(nom);
    return image;
  }
  return CarreRouge(nom);
}

TOvPngImage ChargerJPEGRessource(const QString& nom) {
  const QImage rendu = Rendre(nom, true);
  if (rendu.isNull()) return CarreRouge(nom);
  TOvPngImage image(rendu);
  image.SetNomRessource(nom);
  return image;
}

bool ChargerIconeBouclier(QPixmap& bitmap) {
  const QImage bouclier = Rendre(u"IconeBouclier"_qs, false);
  if (bouclier.isNull()) return false;
  bitmap = QPixmap::fromImage(bouclier);
  return true;
}

}  // namespace orvane
