/*
 * Checks how pictures are loaded by name, cut into button states, cached and traced. The strips
 * built here store each column's number in its red channel, so one pixel of a cut state tells
 * where in the strip the cut began. The strips go straight to the cutting functions, while named
 * pictures pass through the loaders or the cache, which answer an unknown name with a red square.
 * The resolution override and the trace lists are global, so the tests that change them put them
 * back.
 */
#include "ui/drawing/image_png.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/tests/donnees_construction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Red holds the column number, which stays exact up to a width of 256; the widest strip used here
// is 100. The picture never passes through a PNG file, so its colour type cannot come from a file
// header.
TOvPngImage Bande(int32_t largeur, QImage::Format format = QImage::Format_ARGB32) {
  QImage image(largeur, 4, format);
  for (int32_t x = 0; x < largeur; ++x)
    for (int32_t y = 0; y < 4; ++y) image.setPixel(x, y, qRgba(x, 0, 0, 255));
  TOvPngImage bande(image);
  bande.SetNomRessource(u"Bande"_qs);
  return bande;
}

// The resolution override for the length of a test.
class DpiSurcharge {
 public:
  explicit DpiSurcharge(int32_t dpi) { FixerDPISurcharge(dpi); }
  // The destructor also runs when an ASSERT leaves the test early. It goes back to 0 and not to an
  // earlier override, so two of these must not be nested: the end of the inner one would also end
  // the outer one.
  ~DpiSurcharge() { FixerDPISurcharge(0); }
  // A copy would reset the override when it dies, while the original is still meant to hold it.
  DpiSurcharge(const DpiSurcharge&) = delete;
  DpiSurcharge& operator=(const DpiSurcharge&) = delete;
};

// A strip as Qt writes it in PNG, read back through our header.
TOvPngImage BandePng(int32_t largeur, QImage::Format format) {
  QImage image(largeur, 4, QImage::Format_ARGB32);
  // For the alpha format, even columns get alpha 128 and odd ones 255. A state that starts at an
  // even column, such as 32, must therefore show 128 in its first pixel.
  for (int32_t x = 0; x < largeur; ++x)
    for (int32_t y = 0; y < 4; ++y)
      image.setPixel(x, y, qRgba(x, 0, 0, format == QImage::Format_ARGB32 && x % 2 == 0 ? 128 : 255));
  // Threshold dithering takes the nearest palette colour instead of spreading the error over
  // neighbouring pixels, which is Qt's default.
  QImage convertie = format == QImage::Format_Indexed8 ? image.convertToFormat(format, Qt::ThresholdDither)
                                                       : image.convertToFormat(format);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QImageWriter(&tampon, "png").write(convertie);
  TOvPngImage bande;
  // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(bande.LoadFromBytes(octets));
  bande.SetNomRessource(u"Bande"_qs);
  return bande;
}

TEST(ImagePng, LesEtatsSontCoupesSelonLeTypeDeCouleurDeLEnteteEtLaResolution) {
  struct Cas {
    const char* nom;
    QImage::Format format;
    uint8_t type;
    int32_t largeur, nombre;
    bool coupe;
    int32_t largeurEtat;  // at 96 DPI
  };
  // The state width is the whole division of strip by count: 96 / 6 = 16, 100 / 6 = 16 with four
  // columns left over, 100 / 3 = 33 with one left over. For 5 / 6 the result is 0, so nothing can
  // be cut.
  const std::vector<Cas> cas = {
      {"couleurs et alpha, multiple", QImage::Format_ARGB32, kPngCouleursAlpha, 96, 6, true, 16},
      {"couleurs et alpha, non multiple", QImage::Format_ARGB32, kPngCouleursAlpha, 100, 6, true, 16},
      {"couleurs sans alpha", QImage::Format_RGB32, kPngCouleurs, 100, 3, true, 33},
      {"un seul état: toute la bande", QImage::Format_ARGB32, kPngCouleursAlpha, 100, 1, true, 100},
      {"gris: pas coupé", QImage::Format_Grayscale8, kPngGris, 96, 6, false, 0},
      {"palette: pas coupé", QImage::Format_Indexed8, kPngPalette, 96, 6, false, 0},
      {"plus étroite que le nombre d'états", QImage::Format_ARGB32, kPngCouleursAlpha, 5, 6, false, 0},
  };
  // At 144 DPI sizes grow by one half: a 16 x 4 state becomes 24 x 6. The width for 33, which
  // would be 49.5, is left to MettreAEchelleDPI, so the rounding is not fixed here.
  for (const int32_t dpi : {96, 144}) {
    const DpiSurcharge surcharge(dpi);
    for (const Cas& c : cas) {
      const std::string nom = std::string(c.nom) + " à " + std::to_string(dpi);
      const TOvPngImage bande = BandePng(c.largeur, c.format);
      EXPECT_EQ(bande.TypeCouleur(), c.type) << nom;
      TGraphicsEtats etats;
      TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Click, c.nombre);
      // The state object is created even when the strip is not cut; it is then merely empty, which
      // the check of Vide below tells apart.
      ASSERT_TRUE(etats[FBITI_Click]) << nom;
      EXPECT_FALSE(etats[FBITI_Normal]) << nom;
      const TOvPngImage& etat = *etats[FBITI_Click];
      EXPECT_EQ(!etat.Vide(), c.coupe) << nom;
      if (!c.coupe) continue;
      EXPECT_EQ(etat.Largeur(), MettreAEchelleDPI(c.largeurEtat, dpi)) << nom;
      EXPECT_EQ(etat.Hauteur(), MettreAEchelleDPI(4, dpi)) << nom;
      // The pixel ratio brings the scaled state back to its 96-DPI size: 24 / 1.5 = 16. For the
      // 33-column state both 49 and 50 pixels round back to 33.
      EXPECT_EQ(etat.Image().deviceIndependentSize().toSize(), QSize(c.largeurEtat, 4)) << nom;
      // Its first column is column 2 x width of the strip (whole strip: 0); the alpha comes along.
      const int32_t colonne = c.nombre == 1 ? 0 : 2 * c.largeurEtat;
      // Exact pixel values are compared at 96 DPI only, since at 144 the state has been enlarged
      // and a pixel no longer stands for one column.
      if (dpi == 96) {
        EXPECT_EQ(qRed(etat.Image().pixel(0, 0)), colonne) << nom;
        EXPECT_EQ(qAlpha(etat.Image().pixel(0, 0)), c.type == kPngCouleursAlpha ? 128 : 255) << nom;
      }
      // A state cut from a strip with alpha takes over the strip's name; one cut from a strip
      // without alpha is left unnamed.
      EXPECT_EQ(etat.NomRessource(), c.type == kPngCouleursAlpha ? u"Bande"_qs : QString()) << nom;
    }
  }
  // Grey with alpha is not cut either.
  TOvPngImage griseAlpha = Bande(96);
  // The pixels stay ARGB32 and only the recorded colour type changes, which shows that the
  // decision to cut follows that type and not the QImage format.
  griseAlpha.SetTypeCouleur(kPngGrisAlpha);
  TOvPngImage etat(QImage(5, 5, QImage::Format_ARGB32));
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, griseAlpha, 1, 6);
  // A cut would have made the state 96 / 6 = 16 wide, so a width of 5 means the target was left
  // alone.
  EXPECT_EQ(etat.Largeur(), 5);
}

TEST(ImagePng, UnEtatEstCoupeUneFoisParResolution) {
  const TOvPngImage bande = BandePng(96, QImage::Format_ARGB32);
  TGraphicsEtats etats;
  // A null strip creates no state at all, unlike a strip that cannot be cut.
  TGestionPngImage::AddOrUpdateState(etats, nullptr, FBITI_Down, 6);
  EXPECT_FALSE(etats[FBITI_Down]) << "rien sans bande";
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Down, 6);
  ASSERT_TRUE(etats[FBITI_Down]);
  // A mark in the state shows whether it is cut again.
  QImage marquee = etats[FBITI_Down]->Image();
  // The strip's green and blue are 0 everywhere, so this colour cannot come from a fresh cut.
  marquee.setPixel(0, 0, qRgba(1, 2, 3, 255));
  etats[FBITI_Down]->SetImage(marquee);
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Down, 6);
  EXPECT_EQ(etats[FBITI_Down]->Image().pixel(0, 0), qRgba(1, 2, 3, 255)) << "même résolution: pas recoupé";
  // The override starts only here, so the same call that kept the state a moment ago now has to
  // cut it again; the height goes from 4 to 4 x 144 / 96 = 6.
  const DpiSurcharge surcharge(144);
  TGestionPngImage::AddOrUpdateState(etats, &bande, FBITI_Down, 6);
  EXPECT_EQ(etats[FBITI_Down]->Hauteur(), 6);
  EXPECT_NE(etats[FBITI_Down]->Image().pixel(0, 0), qRgba(1, 2, 3, 255)) << "autre résolution: recoupé";
}

TEST(ImagePng, LaBandeDeRemplacementEtLeCarreRouge) {
  // A null picture has to be accepted; getting past this call is the whole check.
  TGestionPngImage::GenericPngLoadFromRessError(nullptr, 10);
  TOvPngImage bande = Bande(3);
  TGestionPngImage::GenericPngLoadFromRessError(&bande, 10);
  // The size given is the side of a square, and six squares sit side by side: 6 x 10 = 60. The
  // former content and name of the strip are lost.
  ASSERT_EQ(bande.Image().size(), QSize(60, 10));
  EXPECT_TRUE(bande.NomRessource().isEmpty());
  const QRgb couleurs[] = {qRgb(0xC0, 0xDC, 0xC0), qRgb(0xC0, 0xC0, 0xC0), qRgb(0xA6, 0xCA, 0xF0),
                           qRgb(0x8B, 0x00, 0x00), qRgb(0xAD, 0xFF, 0x2F), qRgb(0xFA, 0x80, 0x72)};
  for (int32_t i = 0; i < 6; ++i) {
    const int32_t x = i * 10;
    // The point (5, 2) lies off both diagonals of a 10 x 10 square, as 5 differs from 2 and 5 + 2
    // is not 9, so it shows the fill colour. The points checked next are the four corners and (4,
    // 4), all on a diagonal.
    EXPECT_EQ(bande.Image().pixel(x + 5, 2), couleurs[i]) << i;
    for (const QPoint& p : {QPoint(x, 0), QPoint(x + 9, 9), QPoint(x + 9, 0), QPoint(x, 9), QPoint(x + 4, 4)})
      EXPECT_EQ(bande.Image().pixel(p), qRgb(0, 0, 0)) << i << " diagonales";
  }
  // The red square keeps its 20 x 20 pixels at both resolutions: it is not scaled like a picture
  // that was found.
  for (const int32_t dpi : {96, 144}) {
    const DpiSurcharge surcharge(dpi);
    const TOvPngImage manquante = ChargerPNGRessource(u"ImageQuiNExistePas"_qs);
    EXPECT_EQ(manquante.Image().size(), QSize(20, 20));
    EXPECT_EQ(manquante.Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(manquante.Image().pixel(19, 19), qRgb(255, 0, 0));
  }
}

TEST(ImagePng, ChargementSelonLaResolutionClonesEtAffectation) {
  {
    // The override ends with this block; everything after it loads at the normal resolution.
    const DpiSurcharge surcharge(144);
    TOvPngImage coche;
    ASSERT_TRUE(coche.LoadFromResourceName(u"cocheverte"_qs)) << "le nom sans égard à la casse";
    EXPECT_EQ(coche.Image().size(), QSize(24, 24));
    EXPECT_EQ(coche.Image().deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_TRUE(coche.Upscaled());
    EXPECT_EQ(coche.UpscaleCnt(), 1);
    // The two clones pick the resolution: the first goes back to the 16 x 16 source size, the
    // second keeps the 24 x 24 pixels.
    EXPECT_EQ(coche.CloneNoDPI()->Image().size(), QSize(16, 16));
    EXPECT_EQ(coche.CloneDPI()->Image().size(), QSize(24, 24));
    EXPECT_EQ(ChargerPNGRessource(u"CocheVerte"_qs).Image().size(), QSize(24, 24));
    // Placed at its 96-DPI size, which Qt draws in the screen's pixels.
    QImage fond(40, 40, QImage::Format_ARGB32);
    {
      TCanvas canvas(&fond);
      // The 24-pixel picture takes 16 units, so centring leaves (40 - 16) / 2 = 12 on each side.
      EXPECT_EQ(DessinerGraphicAjuste(canvas, fond.rect(), coche, kAlignementCentre, kAlignementCentre),
                QRect(12, 12, 16, 16));
    }
    // The bitmap keeps the picture where it is opaque.
    const QImage transparente = coche.InitTransparentBitmap(Qt::magenta);
    EXPECT_EQ(transparente.size(), QSize(24, 24));
    EXPECT_EQ(qAlpha(transparente.pixel(0, 0)), 0);

    TOvPngImage copie;
    copie.Assign(coche);
    // The name is kept as it was asked for, not in the spelling of the resource.
    EXPECT_EQ(copie.NomRessource(), u"cocheverte"_qs);
    EXPECT_TRUE(copie.Upscaled());
    // Assigning a plain graphic must wipe what belonged to the previous picture: name, scaling
    // mark and count. The colour type is then taken from the new pixels, here RGB32 and so without
    // alpha.
    copie.Assign(TGraphic(QImage(3, 3, QImage::Format_RGB32)));
    EXPECT_TRUE(copie.NomRessource().isEmpty());
    EXPECT_FALSE(copie.Upscaled());
    EXPECT_EQ(copie.UpscaleCnt(), 0);
    EXPECT_EQ(copie.TypeCouleur(), kPngCouleurs);
  }
  TOvPngImage coche;
  ASSERT_TRUE(coche.LoadFromResourceName(u"CocheVerte"_qs));
  EXPECT_FALSE(coche.Upscaled());
  EXPECT_EQ(coche.Image().size(), QSize(16, 16));

  struct Cas {
    int32_t largeur, hauteur;
    QSize attendue;
  };
  // A width of 1 or a height of 0 leaves the picture at 16 x 16. Usable sizes are applied as
  // given, without keeping proportions: 32 x 8 really gives 32 x 8.
  for (const Cas& c : {Cas{1, 40, {16, 16}}, Cas{40, 0, {16, 16}}, Cas{16, 16, {16, 16}}, Cas{32, 8, {32, 8}}}) {
    TGraphic image = coche;
    RedimensionnerGraphic(image, c.largeur, c.hauteur);
    EXPECT_EQ(image.Image().size(), c.attendue) << c.largeur << "x" << c.hauteur;
  }

  // Centred when smaller, at the corner when not.
  QImage fond(40, 20, QImage::Format_ARGB32);
  // On a transparent ground the alpha found after drawing is the picture's own, which makes the
  // comparisons below valid.
  fond.fill(Qt::transparent);
  {
    TCanvas canvas(&fond);
    // Centred at ((40 - 16) / 2, (20 - 16) / 2) = (12, 2).
    coche.DessinerCentre(canvas, QRect(0, 0, 40, 20));
    coche.DessinerCentre(canvas, QRect(30, 0, 8, 8));
  }
  EXPECT_EQ(qAlpha(fond.pixel(12 + 0, 2 + 0)), qAlpha(coche.Image().pixel(0, 0)));
  EXPECT_EQ(qAlpha(fond.pixel(12 + 8, 2 + 8)), qAlpha(coche.Image().pixel(8, 8)));
  // The 8 x 8 box is smaller than the picture, which then starts at the box's corner (30, 0)
  // instead of at a negative offset. Pixel (38, 8) is already outside the box, so the drawing is
  // not clipped to it either.
  EXPECT_EQ(qAlpha(fond.pixel(30 + 8, 8)), qAlpha(coche.Image().pixel(8, 8)));

  // The bitmap loader differs from the PNG one in two ways: the alpha channel is dropped, and an
  // unknown name gives an empty graphic instead of the red square.
  const TGraphic bitmap = ChargerBitmapRessource(u"CocheVerte"_qs);
  EXPECT_EQ(bitmap.Image().size(), QSize(16, 16));
  EXPECT_FALSE(bitmap.Image().hasAlphaChannel());
  EXPECT_TRUE(ChargerBitmapRessource(u"Absente"_qs).Vide());
}

TEST(ImagePng, LeDebogueurDImagesNeRetientQuePendantLaTrace) {
  // Lists and switch are static and shared by the whole process, so the test empties them and
  // switches tracing off before it starts.
  TDebuggerListeImage::Vider();
  TDebuggerListeImage::SetTraceActive(false);
  TDebuggerListeImage::TraceImgRessource(u"A"_qs);
  TDebuggerListeImage::TraceOrvaFontChar(u"\uF023"_qs);
  EXPECT_TRUE(TDebuggerListeImage::ImagesRessources().isEmpty());
  EXPECT_TRUE(TDebuggerListeImage::CaracteresOrvaFont().isEmpty());
  TDebuggerListeImage::SetTraceActive(true);
  QImage fond(16, 16, QImage::Format_ARGB32);
  {
    TCanvas canvas(&fond);
    const TOvPngImage coche = ChargerPNGRessource(u"CocheVerte"_qs);
    coche.Draw(canvas, fond.rect());
    // Drawn twice on purpose: the trace is a set, so the name must show up once.
    coche.Draw(canvas, fond.rect());
  }
  TDebuggerListeImage::TraceOrvaFontChar(u"\uF023"_qs);
  // The glyph painter and the flat button's picture are traced too.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  {
    TCanvas canvas(&fond);
    DessinerGlyphe(canvas, fond.rect(), u"\uF023"_qs, kAlignementCentre, kAlignementCentre);
  }
  TOvFlatBoutonImage bouton;
  bouton.SetResourceName(u"SystemeRechercher"_qs);
  // grab makes the widget paint itself into a pixmap without being shown, which is enough for its
  // picture to be traced.
  bouton.grab();
  TDebuggerListeImage::TraceTexteBrut(u"abc"_qs);
  // An empty text must not leave an entry, as the comparison with the single text below shows.
  TDebuggerListeImage::TraceTexteBrut(QString());
  TDebuggerListeImage::SetTraceActive(false);
  EXPECT_EQ(TDebuggerListeImage::ImagesRessources(), (QSet<QString>{u"CocheVerte"_qs, u"SystemeRechercher"_qs}));
  EXPECT_EQ(TDebuggerListeImage::CaracteresOrvaFont(), QSet<QString>{u"\uF023"_qs});
  EXPECT_EQ(TDebuggerListeImage::TextesBruts(), QSet<QString>{u"abc"_qs});
  TDebuggerListeImage::Vider();
  EXPECT_TRUE(TDebuggerListeImage::TextesBruts().isEmpty());
}

TEST(ImagePng, ChaqueImageDemandeeSeTrouveSansEgardALaCasse) {
  // The pictures that the list painters and choosers ask for by name.
  QStringList noms = {u"CocheVerteAvecCadre"_qs,
                      u"CocheGriseAvecCadre"_qs,
                      u"CocheVideAvecCadre"_qs,
                      u"CocheCocheeInactiveAvecCadre"_qs,
                      u"CocheCocheeGriseInactiveAvecCadre"_qs,
                      u"cocheInactiveAvecCadre"_qs,
                      u"Sigma"_qs,
                      u"SigmaInactif"_qs,
                      u"PaletteDesCouleurs"_qs,
                      u"CumulSans"_qs,
                      u"ImageJaugeInfinie"_qs,
                      u"IconeBouclier"_qs};
  for (int32_t niveau = 1; niveau <= 9; ++niveau) noms.append(u"DeployerPourListe"_qs + QString::number(niveau));
  // Only the first six names have a small version, 12 x 12 beside the 16 x 16 one. New names go to
  // the end of the list, so indexes 0 to 5 keep their meaning; a name inserted among the first six
  // would change which ones are tested.
  for (qsizetype i = 0; i < 6; ++i) {
    noms.append(noms[i] + u"Petit"_qs);
    TOvPngImage grande;
    TOvPngImage petite;
    ASSERT_TRUE(grande.LoadFromResourceNameNoDPI(noms[i])) << noms[i].toStdString();
    ASSERT_TRUE(petite.LoadFromResourceNameNoDPI(noms[i] + u"Petit"_qs)) << noms[i].toStdString();
    EXPECT_EQ(grande.Image().size(), QSize(16, 16)) << noms[i].toStdString();
    EXPECT_EQ(petite.Image().size(), QSize(12, 12)) << noms[i].toStdString();
  }
  const QStringList demandes = LignesDonnees(OV_INVENTAIRE_IMAGES);
  // An inventory that could not be read would give an empty list, and the loop below would then
  // pass without checking those names.
  EXPECT_FALSE(demandes.isEmpty()) << OV_INVENTAIRE_IMAGES;
  noms += demandes;
  for (const QString& nom : noms) {
    EXPECT_TRUE(RessourceImageExiste(nom)) << nom.toStdString();
    EXPECT_TRUE(RessourceImageExiste(nom.toUpper())) << nom.toStdString();
    TOvPngImage image;
    EXPECT_TRUE(image.LoadFromResourceNameNoDPI(nom.toLower())) << nom.toStdString();
  }
}

TEST(ImagePng, DecoupageDesEtats) {
  struct Cas {
    const char* nom;
    int32_t largeur, numero, nombre;
    int32_t attenduLargeur, attenduPremiereColonne;
  };
  // The state number counts from 0 and the first column is number x (width / count): 1 x 32 = 32,
  // then 2 x 33 = 66.
  const std::vector<Cas> cas = {
      {"multiple du nombre", 96, 1, 3, 32, 32},
      {"non multiple: la dernière colonne ne sert pas", 100, 2, 3, 33, 66},
      {"un seul état: toute l'image", 100, 0, 1, 100, 0},
  };
  for (const Cas& c : cas) {
    TOvPngImage etat;
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, Bande(c.largeur), c.numero, c.nombre);
    EXPECT_EQ(etat.Largeur(), c.attenduLargeur) << c.nom;
    EXPECT_EQ(etat.Hauteur(), 4) << c.nom;
    EXPECT_EQ(qRed(etat.Image().pixel(0, 0)), c.attenduPremiereColonne) << c.nom;
    EXPECT_EQ(etat.NomRessource(), u"Bande"_qs) << c.nom;
  }
  // A palette or grey strip is not cut: the state keeps what it held.
  for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
    TOvPngImage etat(QImage(5, 5, QImage::Format_ARGB32));
    TOvPngImage bande(QImage(96, 4, format));
    TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, 1, 3);
    EXPECT_EQ(etat.Largeur(), 5) << format;
  }
}

TEST(ImagePng, UneImageNommeeEstRendueDeSaSourceEtUnNomSansSourceEstLeCarreRouge) {
  const TOvPngImage coche = ChargerPNGRessource(u"CocheVerte"_qs);
  EXPECT_EQ(coche.Image().size(), QSize(16, 16));
  EXPECT_EQ(coche.NomRessource(), u"CocheVerte"_qs);
  EXPECT_TRUE(coche.Image().hasAlphaChannel());
  EXPECT_EQ(qAlpha(coche.Image().pixel(0, 0)), 0);
  // The loader never reports a missing name through an empty picture; callers recognise it by the
  // 20 x 20 red square.
  const TOvPngImage manquante = ChargerPNGRessource(u"ImageQuiNExistePas"_qs);
  EXPECT_EQ(manquante.Image().size(), QSize(20, 20));
  EXPECT_EQ(manquante.Image().pixel(10, 10), qRgb(255, 0, 0));
  // A name is never a path.
  EXPECT_EQ(ChargerPNGRessource(u"../images/CocheVerte"_qs).Image().size(), QSize(20, 20));
  const TOvPngImage accueil = ChargerJPEGRessource(u"AccueilReseau"_qs);
  EXPECT_EQ(accueil.Image().size(), QSize(800, 600));
  EXPECT_FALSE(accueil.Image().hasAlphaChannel());
  QPixmap bouclier;
  EXPECT_TRUE(ChargerIconeBouclier(bouclier));
  EXPECT_EQ(bouclier.size(), QSize(16, 16));
  // Every picture source renders, and none writes text (a drawing never
  // depends on the fonts of the machine).
  for (const QString& fichier : QDir(u":/images"_qs).entryList()) {
    // Takes off the dot and a three-letter extension; a source with a longer extension would give
    // a wrong name here.
    const QString nom = fichier.chopped(4);
    EXPECT_TRUE(RessourceImageExiste(nom)) << nom.toStdString();
    TOvPngImage image;
    EXPECT_TRUE(image.LoadFromResourceNameNoDPI(nom)) << nom.toStdString();
    QFile source(u":/images/"_qs + fichier);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_FALSE(source.readAll().contains("<text")) << nom.toStdString();
  }
}

// Loads another picture in place of the one asked for and counts its uses.
class TTraitementEssai : public TObjetInterfacable, public ITraitementImage {
 public:
  // The counter belongs to the test and is held by reference, so it must still exist whenever the
  // treatment runs.
  TTraitementEssai(QString source, int32_t& appels)
      : TObjetInterfacable(true), FSource(std::move(source)), FAppels(appels) {}
  void ExecuterTraitement(TGraphic* /*image*/) override { ++FAppels; }
  QString NomRessource() override { return FSource; }

 protected:
  // Answers for the treatment interface first and leaves any other identifier to the base class;
  // without this override the cache could not find ITraitementImage by identifier.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ITraitementImage>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString FSource;
  int32_t& FAppels;
};

TEST(ImagePng, LeCacheAppliqueLePremierTraitementUneFois) {
  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  int32_t premier = 0, second = 0;
  const IPtr<ITraitementImage> a(Creer<TTraitementEssai>(u"CocheVerte"_qs, premier));
  const IPtr<ITraitementImage> b(Creer<TTraitementEssai>(u"Absente"_qs, second));
  // Both treatments use the same key, and the first one registered wins: the second is neither run
  // nor asked for its source.
  cache->AjouterTraitement(cache->CleImage(u"Traitee"_qs), a.get());
  cache->AjouterTraitement(cache->CleImage(u"Traitee"_qs), b.get());
  // The first request loads the source named by the treatment and runs it; the second returns the
  // same object, so the count stays at 1.
  auto* image = static_cast<TOvPngImage*>(cache->Image(u"Traitee"_qs));
  EXPECT_EQ(cache->Image(u"Traitee"_qs), image);
  EXPECT_EQ(premier, 1);
  EXPECT_EQ(second, 0);
  // The picture carries the name that was requested, not the name of the source it was loaded
  // from.
  EXPECT_EQ(image->NomRessource(), u"Traitee"_qs);
  EXPECT_EQ(image->Image().size(), ChargerPNGRessource(u"CocheVerte"_qs).Image().size());
}

TEST(ImagePng, LeCacheDonneLeMemeObjetEtSesElementsHtml) {
  TDictionnaireExtensions dictionnaire;
  // Without a cache: a red square kept for the name, and the element of the name.
  TGraphic* sansCache = ImageDuCache(u"CocheVerte"_qs, &dictionnaire);
  ASSERT_TRUE(sansCache);
  EXPECT_EQ(sansCache->Image().size(), QSize(20, 20));
  EXPECT_EQ(sansCache->Image().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(ImageDuCache(u"CocheVerte"_qs, &dictionnaire), sansCache);
  // The comparison is exact, including the two spaces that remain where the optional attributes
  // would stand.
  EXPECT_EQ(HTMLImageDuCache(u"CocheVerte"_qs, QMargins(), QString(), QString(), &dictionnaire),
            u"<img  resourceid=\"CocheVerte\"/>"_qs);
  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  // From here on the same function finds the cache through the dictionary.
  dictionnaire.AjouterExtension(IGestionCacheImages::IID, cache);
  TGraphic* coche = ImageDuCache(u"CocheVerte"_qs, &dictionnaire);
  ASSERT_TRUE(coche);
  EXPECT_EQ(ImageDuCache(u"CocheVerte"_qs, &dictionnaire), coche);
  TGraphic* manquante = cache->Image(u"Absente"_qs);
  EXPECT_EQ(manquante->Image().size(), QSize(20, 20));
  // The red square of a missing picture is cached like any other, so a second request gives the
  // same object.
  EXPECT_EQ(cache->Image(u"Absente"_qs), manquante);
  EXPECT_EQ(cache->CleImage(u"CocheVerte"_qs), u"TOvPngImage-#CocheVerte"_qs);
  // QMargins takes left, top, right, bottom, while the style is written top, right, bottom, left:
  // (1, 2, 3, 4) becomes 2, 3, 4, 1.
  EXPECT_EQ(cache->HTMLImage(u"Logo"_qs, QMargins(1, 2, 3, 4), u"a<b"_qs, u"x"_qs),
            u"<img id=\"x\" title=\"a&lt;b\" style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"Logo\"/>"_qs);
  EXPECT_EQ(HTMLImageDuCache(u"Logo"_qs, QMargins(), QString(), QString(), &dictionnaire),
            u"<img  resourceid=\"Logo\"/>"_qs);
  // The name is escaped like the title; a second treatment for a key is ignored.
  EXPECT_EQ(cache->HTMLImage(u"a\"b<"_qs, QMargins(), QString(), QString()), u"<img  resourceid=\"a&quot;b&lt;\"/>"_qs);
  // Once a cache is present its own picture is returned, not the red square kept earlier for the
  // same name.
  EXPECT_NE(ImageDuCache(u"CocheVerte"_qs, &dictionnaire), sansCache);
}

TEST(ImagePng, TexteDeRemplacementDesImagesDuCache) {
  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  IPtr<IFournisseurTexteRemplacementImage> textes;
  // The texts are served by the cache object itself, reached here through its second interface.
  ASSERT_TRUE(Supports(cache.get(), textes));
  TGraphic* coche = cache->Image(u"CocheVerte"_qs);
  EXPECT_EQ(textes->TexteRemplacementImage(coche), QString()) << "never registered";
  textes->EnregistrerTexteRemplacement(u"[x]"_qs, u"CocheVerte"_qs);
  textes->EnregistrerTexteRemplacement(u"oui"_qs, u"CocheVerte"_qs);
  EXPECT_EQ(textes->TexteRemplacementImage(coche), u"oui"_qs) << "the second text replaces the first";
  // A picture of the same name that the cache did not give has no text.
  TOvPngImage autre = ChargerPNGRessource(u"CocheVerte"_qs);
  autre.SetNomRessource(u"CocheVerte"_qs);
  // The text is looked up by the picture object and not by its name, so an equal name is not
  // enough.
  EXPECT_EQ(textes->TexteRemplacementImage(&autre), QString());
  EXPECT_EQ(textes->TexteRemplacementImage(nullptr), QString());
  EXPECT_EQ(textes->TexteRemplacementImage(cache->Image(u"Logo"_qs)), QString());
}

}  // namespace
}  // namespace orvane
