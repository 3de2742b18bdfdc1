#include "ui/drawing/image_png.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/cache_images.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TOvPngImage Bande(int32_t largeur, QImage::Format format = QImage::Format_ARGB32) {
  QImage image(largeur, 4, format);
  for (int32_t x = 0; x < largeur; ++x)
    for (int32_t y = 0; y < 4; ++y) image.setPixel(x, y, qRgba(x, 0, 0, 255));
  TOvPngImage bande(image);
  bande.SetNomRessource(u"Bande"_qs);
  return bande;
}

TEST(ImagePng, DecoupageDesEtats) {
  struct Cas {
    const char* nom;
    int32_t largeur, numero, nombre;
    int32_t attenduLargeur, attenduPremiereColonne;
  };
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
  // Every picture source renders.
  for (const QString& fichier : QDir(u":/images"_qs).entryList()) {
    const QString nom = fichier.chopped(4);
    EXPECT_TRUE(RessourceImageExiste(nom)) << nom.toStdString();
    TOvPngImage image;
    EXPECT_TRUE(image.LoadFromResourceNameNoDPI(nom)) << nom.toStdString();
  }
}

TEST(ImagePng, LeCacheDonneLeMemeObjetEtSesElementsHtml) {
  TDictionnaireExtensions dictionnaire;
  EXPECT_EQ(ImageDuCache(u"CocheVerte"_qs, &dictionnaire), nullptr);
  EXPECT_EQ(HTMLImageDuCache(u"CocheVerte"_qs, QMargins(), QString(), QString(), &dictionnaire), u"X"_qs);
  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  dictionnaire.AjouterExtension(IGestionCacheImages::IID, cache);
  TGraphic* coche = ImageDuCache(u"CocheVerte"_qs, &dictionnaire);
  ASSERT_TRUE(coche);
  EXPECT_EQ(ImageDuCache(u"CocheVerte"_qs, &dictionnaire), coche);
  TGraphic* manquante = cache->Image(u"Absente"_qs);
  EXPECT_EQ(manquante->Image().size(), QSize(20, 20));
  EXPECT_EQ(cache->Image(u"Absente"_qs), manquante);
  EXPECT_EQ(cache->CleImage(u"CocheVerte"_qs), u"TOvPngImage-#CocheVerte"_qs);
  EXPECT_EQ(cache->HTMLImage(u"Logo"_qs, QMargins(1, 2, 3, 4), u"a<b"_qs, u"x"_qs),
            u"<img id=\"x\" title=\"a&lt;b\" style=\"margin: 2px 3px 4px 1px;\"  resourceid=\"Logo\"/>"_qs);
  EXPECT_EQ(HTMLImageDuCache(u"Logo"_qs, QMargins(), QString(), QString(), &dictionnaire),
            u"<img  resourceid=\"Logo\"/>"_qs);
}

}  // namespace
}  // namespace orvane
