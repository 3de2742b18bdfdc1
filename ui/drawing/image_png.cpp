/*
 * Finds pictures by name among the program's resources, renders or decodes them, and cuts button
 * strips into states. Names go through CheminRessourceImage to an index built on first use;
 * Charger then renders an SVG or decodes a file, scaled when the asked resolution is above the
 * design one. A scaled image carries a pixel ratio, so pixel size and logical size must be kept
 * apart. A TOvPngImage also carries a colour type, because strip cutting depends on it.
 */
#include "ui/drawing/image_png.h"

#include "ui/drawing/canvas.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QSvgRenderer>
#include <QtDebug>

#include <cmath>

namespace orvane {

namespace {

// The pictures of the resources by name, case ignored: built once.
const QHash<QString, QString>& IndexImages() {
  // Keys are lower-case base names without the extension, from the top folder only. Two files that
  // differ only in extension share a key, and the one listed last wins.
  static const QHash<QString, QString> index = [] {
    QHash<QString, QString> noms;
    QDirIterator fichiers(u":/images"_qs, QDir::Files);
    while (fichiers.hasNext()) {
      const QFileInfo fichier(fichiers.next());
      const QString suffixe = fichier.suffix().toLower();
      if (suffixe == u"svg"_qs || suffixe == u"png"_qs || suffixe == u"bmp"_qs || suffixe == u"jpg"_qs ||
          suffixe == u"jpeg"_qs)
        noms.insert(fichier.completeBaseName().toLower(), fichier.filePath());
    }
    return noms;
  }();
  return index;
}

bool EstDessin(const QString& chemin) { return chemin.endsWith(u".svg"_qs, Qt::CaseInsensitive); }

// The pixel ratio that keeps a picture scaled for that resolution at its
// 96-DPI size in Qt's painters.
qreal RatioDpi(int32_t dpi) { return dpi > kDPIConception ? dpi / static_cast<qreal>(kDPIConception) : 1.0; }

// The drawing rendered at its own size scaled to the resolution; null when none.
QImage RendreDessin(const QString& chemin, bool opaque, int32_t dpi) {
  QSvgRenderer rendu(chemin);
  if (!rendu.isValid()) return QImage();
  const QSize propre = rendu.defaultSize();
  if (propre.isEmpty()) return QImage();
  const QSize taille = dpi > kDPIConception
                           ? QSize(MettreAEchelleDPI(propre.width(), dpi), MettreAEchelleDPI(propre.height(), dpi))
                           : propre;
  if (taille.isEmpty()) return QImage();
  QImage image(taille, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return QImage();
  image.fill(opaque ? Qt::white : Qt::transparent);
  QPainter peintre(&image);
  rendu.render(&peintre, QRectF(QPointF(0, 0), QSizeF(taille)));
  peintre.end();
  QImage resultat = opaque ? image : image.convertToFormat(QImage::Format_ARGB32);
  // At 144 DPI the ratio is 144 / 96 = 1.5, so an image 24 pixels wide is still laid out as 16.
  resultat.setDevicePixelRatio(RatioDpi(dpi));
  return resultat;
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

// Big-endian, as PNG stores its integers: 00 00 01 2C gives 300. The cast to uint8_t keeps bytes
// from 0x80 up from being sign-extended. The caller makes sure that four bytes are there.
uint32_t LireEntier(const QByteArray& octets, qsizetype position) {
  uint32_t valeur = 0;
  for (qsizetype i = 0; i < 4; ++i) valeur = (valeur << 8) | static_cast<uint8_t>(octets[position + i]);
  return valeur;
}

// The PNG colour type that a pixel format stands for.
uint8_t TypeCouleurDuFormat(const QImage& image) {
  // Grey and palette answers matter later: CopierGraphicEtatDepuisGraphicComplet refuses to cut
  // such strips. A null image counts as colour with alpha, the same as the field's default.
  switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return kPngPalette;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: return kPngGris;
    case QImage::Format_Alpha8: return kPngGrisAlpha;
    default: return image.hasAlphaChannel() || image.isNull() ? kPngCouleursAlpha : kPngCouleurs;
  }
}

}  // namespace

void TGraphic::DessinerCentre(TCanvas canvas, const QRect& rectangle) const {
  if (Vide()) return;
  // Logical size, not pixels: an image 24 pixels wide at ratio 1.5 counts as 16, so in a rectangle
  // 100 wide it moves right by (100 - 16) / 2 = 42.
  const QSizeF taille = FImage.deviceIndependentSize();
  const int32_t libreX = std::max(0, rectangle.width() - static_cast<int32_t>(taille.width()));
  const int32_t libreY = std::max(0, rectangle.height() - static_cast<int32_t>(taille.height()));
  canvas.Draw(rectangle.left() + libreX / 2, rectangle.top() + libreY / 2, FImage);
}

bool LireEntetePng(const QByteArray& octets, TypeEntetePng& entete) {
  // Signature, then the IHDR chunk: length 13, width, height, depth, colour type.
  static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  // Signature 8, chunk length and name 8, chunk data 13: with 29 bytes present, the reads below,
  // up to offset 25, stay in range.
  if (octets.size() < 8 + 8 + 13 || !octets.startsWith(signature)) return false;
  if (LireEntier(octets, 8) != 13 || octets.mid(12, 4) != QByteArrayLiteral("IHDR")) return false;
  const uint32_t largeur = LireEntier(octets, 16);
  const uint32_t hauteur = LireEntier(octets, 20);
  const auto type = static_cast<uint8_t>(octets[25]);
  if (largeur == 0 || hauteur == 0 || largeur > 0x7FFFFFFF || hauteur > 0x7FFFFFFF) return false;
  if (type != kPngGris && type != kPngCouleurs && type != kPngPalette && type != kPngGrisAlpha &&
      type != kPngCouleursAlpha)
    return false;
  entete.TypeCouleur = type;
  entete.Largeur = static_cast<int32_t>(largeur);
  entete.Hauteur = static_cast<int32_t>(hauteur);
  return true;
}

TOvPngImage::TOvPngImage(QImage image) : TGraphic(std::move(image)), FTypeCouleur(TypeCouleurDuFormat(Image())) {}

bool TOvPngImage::Charger(const QString& nom, int32_t dpi) {
  FNomRessource = nom;
  const QString chemin = CheminRessourceImage(nom);
  if (chemin.isEmpty()) {
    SetImage(QImage());
    return false;
  }
  if (EstDessin(chemin)) {
    SetImage(RendreDessin(chemin, false, dpi));
    FTypeCouleur = kPngCouleursAlpha;
    return !Vide();
  }
  QFile fichier(chemin);
  const QByteArray octets = fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  bool lu = LoadFromBytes(octets);
  if (!lu) {
    // A bitmap or JPEG file: opaque colours.
    QImage image;
    lu = image.loadFromData(octets);
    if (lu) {
      SetImage(image.convertToFormat(QImage::Format_RGB32));
      FTypeCouleur = kPngCouleurs;
    }
  }
  FNomRessource = nom;
  if (!lu) {
    SetImage(QImage());
    return false;
  }
  // Only a picture that was really resized gets the ratio. If resizing is refused or fails, the
  // unscaled picture stays as it is and still counts as loaded.
  if (dpi > kDPIConception &&
      RedimensionnerGraphic(*this, MettreAEchelleDPI(Largeur(), dpi), MettreAEchelleDPI(Hauteur(), dpi))) {
    QImage image = Image();
    image.setDevicePixelRatio(RatioDpi(dpi));
    SetImage(image);
  }
  return true;
}

bool TOvPngImage::LoadFromResourceNameNoDPI(const QString& nom) { return Charger(nom, kDPIConception); }

bool TOvPngImage::LoadFromResourceName(const QString& nom) {
  ++FUpscaleCnt;
  const int32_t dpi = DPICourant();
  // Set from the screen before loading, so it is true above the design resolution even when the
  // load fails. InitTransparentBitmap reads it.
  FUpscaled = dpi > kDPIConception;
  return Charger(nom, FUpscaled ? dpi : kDPIConception);
}

bool TOvPngImage::LoadFromBytes(const QByteArray& octets) {
  TypeEntetePng entete;
  if (!LireEntetePng(octets, entete)) return false;
  // The header's size is checked before decoding, so an oversized picture costs no pixel memory.
  if (entete.Largeur > kCoteMaximalImage || entete.Hauteur > kCoteMaximalImage) return false;
  QBuffer tampon;
  tampon.setData(octets);
  tampon.open(QIODevice::ReadOnly);
  QImageReader lecteur(&tampon, "png");
  // Four bytes a pixel at most, whatever the header said.
  lecteur.setAllocationLimit(kCoteMaximalImage * kCoteMaximalImage * 4 / (1024 * 1024) + 1);
  const QImage image = lecteur.read();
  if (image.isNull() || image.width() != entete.Largeur || image.height() != entete.Hauteur) return false;
  SetImage(image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                   : image.convertToFormat(QImage::Format_RGB32));
  // Kept from the header: the image is now 32-bit, so its format would no longer show a palette or
  // grey source.
  FTypeCouleur = entete.TypeCouleur;
  return true;
}

// Pixels are read again from the resource, not copied, so changes made to this picture's image are
// left out, and a picture without a resource name gives an empty clone.
std::unique_ptr<TOvPngImage> TOvPngImage::CloneNoDPI() const {
  auto clone = std::make_unique<TOvPngImage>();
  clone->FTraitement = FTraitement;
  clone->LoadFromResourceNameNoDPI(FNomRessource);
  clone->ExecuterTraitementNoDPI();
  return clone;
}

std::unique_ptr<TOvPngImage> TOvPngImage::CloneDPI() const {
  auto clone = std::make_unique<TOvPngImage>();
  clone->FTraitement = FTraitement;
  clone->LoadFromResourceName(FNomRessource);
  clone->ExecuterTraitement();
  return clone;
}

void TOvPngImage::Assign(const TGraphic& source) {
  if (const auto* png = dynamic_cast<const TOvPngImage*>(&source)) {
    if (png == this) return;
    FTraitement = png->FTraitement;
    FNomRessource = png->FNomRessource;
    FUpscaled = png->FUpscaled;
    FUpscaleCnt = png->FUpscaleCnt;
    FTypeCouleur = png->FTypeCouleur;
  } else {
    FTraitement = nullptr;
    FNomRessource.clear();
    FUpscaled = false;
    FUpscaleCnt = 0;
    FTypeCouleur = TypeCouleurDuFormat(source.Image());
  }
  SetImage(source.Image());
}

void TOvPngImage::Draw(TCanvas canvas, const QRect& rectangle) const {
  canvas.StretchDraw(rectangle, Image());
  TDebuggerListeImage::TraceImgRessource(FNomRessource);
}

void TOvPngImage::ExecuterTraitement() {
  if (FTraitement) FTraitement->ExecuterTraitement(this);
}

void TOvPngImage::ExecuterTraitementNoDPI() {
  // A treatment draws in the picture's own pixels: the resolution takes no part.
  ExecuterTraitement();
}

QImage TOvPngImage::InitTransparentBitmap(const QColor& transparente) const {
  // An upscaled picture is loaded and treated again from its resource, so pixels changed by hand
  // since its loading do not appear here.
  const QImage source = FUpscaled ? CloneDPI()->Image() : Image();
  QImage bitmap(source.size(), QImage::Format_RGB32);
  bitmap.fill(transparente);
  {
    QPainter peintre(&bitmap);
    QImage sansRatio = source;
    // With its ratio kept, a 24-pixel image at 1.5 would cover only 16 pixels of the bitmap; at 1
    // it is drawn pixel for pixel.
    sansRatio.setDevicePixelRatio(1.0);
    peintre.drawImage(0, 0, sansRatio);
  }
  QImage resultat = bitmap.convertToFormat(QImage::Format_ARGB32);
  const QRgb cle = transparente.rgb();
  for (int32_t y = 0; y < resultat.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(resultat.scanLine(y));
    for (int32_t x = 0; x < resultat.width(); ++x)
      if ((ligne[x] & 0xFFFFFF) == (cle & 0xFFFFFF)) ligne[x] = 0;
  }
  resultat.setDevicePixelRatio(source.devicePixelRatio());
  return resultat;
}

// A strip 100 wide with 6 states gives 100 / 6 = 16 per state: state 2 starts at x = 32, and the
// last 4 columns belong to none. The index is not checked here;
// CopierGraphicEtatDepuisGraphicComplet does that.
QRect TGestionPngImage::RectangleEtat(int32_t largeur, int32_t hauteur, int32_t numero, int32_t nombre) {
  if (nombre <= 1) return QRect(0, 0, largeur, hauteur);
  const int32_t l = largeur / nombre;
  return QRect(numero * l, 0, l, hauteur);
}

void TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(TOvPngImage& etat, const TOvPngImage& complet,
                                                             int32_t numero, int32_t nombre) {
  const uint8_t type = complet.TypeCouleur();
  if (type == kPngGris || type == kPngPalette || type == kPngGrisAlpha) return;
  const QImage& bande = complet.Image();
  if (bande.isNull()) return;
  if (nombre <= 1) {
    etat.Assign(complet);
    return;
  }
  const QRect r = RectangleEtat(bande.width(), bande.height(), numero, nombre);
  if (r.width() == 0 || numero < 0 || numero >= nombre) return;
  QImage morceau = bande.copy(r);
  const bool alpha = type == kPngCouleursAlpha && bande.hasAlphaChannel();
  morceau = morceau.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // The state is counted in raw pixels from here on; AddOrUpdateState sets a ratio again if it
  // scales it.
  morceau.setDevicePixelRatio(1.0);
  etat.Assign(TGraphic(morceau));
  // Assigning from a plain picture has just cleared the name, so it can only be put back
  // afterwards.
  if (alpha) etat.SetNomRessource(complet.NomRessource());
}

void TGestionPngImage::AddOrUpdateState(TGraphicsEtats& etats, const TOvPngImage* complet, EnumFBITypeImage etat,
                                        int32_t nombre) {
  if (complet == nullptr || complet->Largeur() == 0 || etat >= etats.size()) return;
  std::unique_ptr<TOvPngImage>& image = etats[etat];
  if (!image) image = std::make_unique<TOvPngImage>();
  const int32_t hauteur = MettreAEchelle(complet->Hauteur());
  // The height serves as the cache test. For a strip 16 high at 144 DPI it is 24: a slot holding
  // 24 is kept, one holding 16 is cut again from the strip. Another strip of the same height does
  // not replace what the slot holds.
  if (!image->Vide() && image->Hauteur() == hauteur) return;
  CopierGraphicEtatDepuisGraphicComplet(*image, *complet, etat, nombre);
  // A refused cut leaves a new slot with an allocated but empty picture, so a non-null slot does
  // not prove that there is something to draw.
  if (image->Vide()) return;
  if (RedimensionnerGraphic(*image, MettreAEchelle(image->Largeur()), hauteur) && EstHautDPI()) {
    QImage redimensionnee = image->Image();
    redimensionnee.setDevicePixelRatio(RatioDpi(DPICourant()));
    image->SetImage(redimensionnee);
  }
}

void TGestionPngImage::GenericPngLoadFromRessError(TOvPngImage* image, int32_t hauteur) {
  // The height may be 8192 / 6 = 1365 at most, which keeps the strip's width, 6 x 1365 = 8190,
  // within the largest side.
  if (image == nullptr || hauteur <= 0 || hauteur > kCoteMaximalImage / 6) return;
  static const std::array<QRgb, 6> couleurs = {qRgb(0xC0, 0xDC, 0xC0), qRgb(0xC0, 0xC0, 0xC0), qRgb(0xA6, 0xCA, 0xF0),
                                               qRgb(0x8B, 0x00, 0x00), qRgb(0xAD, 0xFF, 0x2F), qRgb(0xFA, 0x80, 0x72)};
  QImage bande(6 * hauteur, hauteur, QImage::Format_RGB32);
  bande.fill(Qt::red);
  {
    QPainter peintre(&bande);
    peintre.setPen(Qt::black);
    for (int32_t i = 0; i < 6; ++i) {
      const QRect carre(i * hauteur, 0, hauteur, hauteur);
      peintre.fillRect(carre, QColor(couleurs[static_cast<size_t>(i)]));
      peintre.drawLine(carre.topLeft(), carre.bottomRight());
      peintre.drawLine(carre.topRight(), carre.bottomLeft());
    }
  }
  image->Assign(TGraphic(bande));
}

bool RedimensionnerGraphic(TGraphic& image, int32_t largeur, int32_t hauteur) {
  if (largeur <= 1 || hauteur <= 1 || image.Vide()) return false;
  // False also means already that size: callers take true as the sign of new pixels and only then
  // set the pixel ratio.
  if (image.Largeur() == largeur && image.Hauteur() == hauteur) return false;
  // The aspect ratio is ignored so that the result has exactly the asked height, which
  // AddOrUpdateState compares later.
  const QImage redimensionnee = image.Image().scaled(largeur, hauteur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (redimensionnee.isNull()) {
    qWarning().noquote() << QString::fromUtf16(kErreurCodecImages).arg(u"allocation"_qs);
    return false;
  }
  image.SetImage(redimensionnee);
  return true;
}

QString CheminRessourceImage(const QString& nom) {
  // Separators and colons are refused, so a path never reaches the index; an unknown name gives an
  // empty string, like a refused one.
  if (nom.isEmpty() || nom.contains(u'/') || nom.contains(u'\\') || nom.contains(u':')) return QString();
  return IndexImages().value(nom.toLower());
}

bool RessourceImageExiste(const QString& nom) { return !CheminRessourceImage(nom).isEmpty(); }

TOvPngImage ChargerPNGRessource(const QString& nom) {
  TDebuggerListeImage::TraceImgRessource(nom);
  TOvPngImage image;
  if (image.LoadFromResourceName(NomVariante(nom))) {
    image.SetNomRessource(nom);
    return image;
  }
  return CarreRouge(nom);
}

TGraphic ChargerBitmapRessource(const QString& nom) {
  const QString chemin = CheminRessourceImage(nom);
  if (chemin.isEmpty()) return TGraphic();
  if (EstDessin(chemin)) return TGraphic(RendreDessin(chemin, true, kDPIConception));
  QImage image;
  if (!image.load(chemin)) return TGraphic();
  return TGraphic(image.convertToFormat(QImage::Format_RGB32));
}

TOvPngImage ChargerJPEGRessource(const QString& nom) {
  const TGraphic rendu = ChargerBitmapRessource(nom);
  if (rendu.Vide()) return CarreRouge(nom);
  // The bitmap loader gives opaque 32-bit pixels, so the constructor picks the plain colour type.
  TOvPngImage image(rendu.Image());
  image.SetNomRessource(nom);
  return image;
}

bool ChargerIconeBouclier(QPixmap& bitmap) {
  TOvPngImage bouclier;
  // On failure the caller's bitmap is left as it was.
  if (!bouclier.LoadFromResourceNameNoDPI(u"IconeBouclier"_qs)) return false;
  bitmap = QPixmap::fromImage(bouclier.Image());
  return true;
}

}  // namespace orvane
