#include "ui/drawing/dessin.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(Dessin, ImageDansRectangle) {
  struct Cas {
    const char* nom;
    QSize image;
    int32_t horizontal, vertical;
    QRect attendu;
  };
  const QRect cellule(10, 20, 100, 50);
  const std::vector<Cas> cas = {
      {"tient: taille naturelle, à gauche, centrée", {16, 16}, 0, 2, {10, 37, 16, 16}},
      {"tient: à droite, en bas", {16, 16}, 1, 1, {94, 54, 16, 16}},
      {"tient: centrée, en haut", {20, 10}, 2, 0, {50, 20, 20, 10}},
      {"trop haute: réduite en gardant les proportions", {40, 100}, 0, 2, {10, 20, 20, 50}},
      {"trop large: réduite, centrée verticalement", {400, 100}, 0, 2, {10, 32, 100, 25}},
      {"vide", {0, 0}, 0, 2, {10, 20, 0, 0}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectangleImageDansRectangle(c.image, cellule, c.horizontal, c.vertical), c.attendu) << c.nom;
}

TEST(Dessin, TexteCentreVerticalement) {
  struct Cas {
    const char* nom;
    QSize texte;
    int32_t alignement;
    QRect attendu;
  };
  const QRect cellule(0, 0, 100, 30);
  const std::vector<Cas> cas = {
      {"à gauche", {40, 10}, kAlignementGauche, {0, 10, 40, 10}},
      {"à droite", {40, 10}, kAlignementDroite, {60, 10, 40, 10}},
      {"centré", {40, 10}, kAlignementCentre, {30, 10, 40, 10}},
      {"plus large que le rectangle, centré: à gauche", {150, 10}, kAlignementCentre, {0, 10, 150, 10}},
      {"plus large, à droite: à gauche", {150, 10}, kAlignementDroite, {0, 10, 150, 10}},
      {"plus haut que le rectangle", {40, 40}, kAlignementGauche, {0, -5, 40, 40}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectangleTexteCentreVerticalement(c.texte, cellule, c.alignement), c.attendu) << c.nom;
}

TEST(Dessin, TexteTropLargeCoupeAuRectangle) {
  QImage image(60, 20, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setPen(Qt::black);
    DessinerTexteCentreVerticalement(peintre, QRect(10, 0, 20, 20), u"MMMMMMMMMMMM"_qs, kAlignementCentre);
  }
  int32_t dedans = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 60; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      EXPECT_TRUE(x >= 10 && x < 30) << x << "," << y;
      ++dedans;
    }
  EXPECT_GT(dedans, 0);
}

// The fill as a mask: '#' where it covers more than half a pixel.
QStringList Masque(int32_t cote) {
  QImage image(12, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setBrush(QColor(0, 0, 200));
    RemplirRectDemiArrondi(peintre, QRect(1, 1, 10, 6), cote, 6 * 96 / std::max(1, MettreAEchelle(96)), 0);
  }
  QStringList lignes;
  for (int32_t y = 0; y < image.height(); ++y) {
    QString ligne;
    for (int32_t x = 0; x < image.width(); ++x) ligne += qAlpha(image.pixel(x, y)) > 127 ? u'#' : u'.';
    lignes.append(ligne);
  }
  return lignes;
}

TEST(Dessin, RectangleDemiArrondi) {
  // The top corners rounded (diameter 6), the bottom ones square.
  const QStringList haut = {
      u"............"_qs,  //
      u"...######..."_qs,  //
      u"..########.."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u".##########."_qs,  //
      u"............"_qs,
  };
  EXPECT_EQ(Masque(kCoteHaut), haut);
  QStringList bas = haut;
  std::reverse(bas.begin(), bas.end());
  EXPECT_EQ(Masque(kCoteBas), bas);
}

TEST(Dessin, RemplissageTransparent) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setBrush(QColor(255, 0, 0));
    RemplirRectDemiArrondi(peintre, QRect(0, 0, 4, 4), kCoteGauche, 0, 128);
  }
  EXPECT_NEAR(qAlpha(image.pixel(2, 2)), 128, 1);
}

TEST(Dessin, RectAligne) {
  struct Cas {
    const char* nom;
    int32_t horizontal, vertical;
    QRect attendu;
  };
  const QRect conteneur(10, 20, 100, 50);
  const std::vector<Cas> cas = {
      {"gauche, haut", 0, 0, {10, 20, 30, 10}},   {"droite, bas", 1, 1, {80, 60, 30, 10}},
      {"centré, centré", 2, 2, {45, 40, 30, 10}}, {"gauche, centré", 0, 2, {10, 40, 30, 10}},
      {"droite, haut", 1, 0, {80, 20, 30, 10}},
  };
  for (const Cas& c : cas) EXPECT_EQ(RectAligne(30, 10, conteneur, c.horizontal, c.vertical), c.attendu) << c.nom;
  // Larger than its container: the centred rectangle overflows on both sides.
  EXPECT_EQ(RectAligne(120, 10, conteneur, 2, 0), QRect(0, 20, 120, 10));
}

TEST(Dessin, HauteurDesGlyphesReduiteJusquaTenir) {
  // A text of 10 glyphs, each as wide as the height plus one pixel.
  const auto largeur = [](int32_t hauteur) { return 10 * (hauteur + 1); };
  struct Cas {
    const char* nom;
    int32_t hauteur, largeurVoulue, attendu;
  };
  const std::vector<Cas> cas = {
      {"tient: la hauteur demandée", 20, 300, 20},
      {"tient tout juste", 20, 210, 20},
      {"proportion (20 * 100 / 210 = 9), puis 1 de moins", 20, 100, 9},
      {"proportion trop forte: 2 remonte à 3", 20, 25, 3},
      {"jamais sous 3, même trop large", 30, 10, 3},
      {"déjà à 3", 3, 1, 3},
  };
  for (const Cas& c : cas) EXPECT_EQ(HauteurGlyphesAjustee(c.hauteur, c.largeurVoulue, largeur), c.attendu) << c.nom;
}

TEST(Dessin, MesurerTexteGlyphesRendLaPoliceDuPeintre) {
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter peintre(&image);
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(17);
  peintre.setFont(police);
  QSize taille(1000, 16);
  MesurerTexteGlyphes(peintre, taille, QString(QChar(0xF023)));
  EXPECT_EQ(peintre.font(), police);
  EXPECT_GT(taille.width(), 0);
  EXPECT_LE(taille.width(), 1000);
  QSize etroite(2, 16);
  MesurerTexteGlyphes(peintre, etroite, QString(QChar(0xF023)).repeated(5));
  EXPECT_LT(etroite.height(), 16);
}

TEST(Dessin, GlypheDansSonRectangle) {
  ASSERT_TRUE(ChargerPoliceIcones());
  QImage image(40, 30, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setPen(Qt::red);
    DessinerGlyphe(peintre, QRect(10, 5, 20, 20), QString(QChar(static_cast<char16_t>(C_icon_cog))), 2, 2);
  }
  int32_t dedans = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() < 128) continue;
      EXPECT_TRUE(QRect(10, 5, 20, 20).contains(x, y)) << x << "," << y;
      EXPECT_TRUE(c.red() > 100 && c.green() < 50 && c.blue() < 50) << c.name().toStdString();
      ++dedans;
    }
  EXPECT_GT(dedans, 20);
}

TEST(Dessin, MesurerTexte) {
  QFont police(u"DejaVu Sans"_qs, 10);
  EXPECT_EQ(MesurerTexte(nullptr, u"abc"_qs, QRect(0, 0, 100, 100), 0, 96), QSize());
  const QSize a96 = MesurerTexte(&police, u"abc"_qs, QRect(0, 0, 100, 100), DT_SINGLELINE, 96);
  const QSize a192 = MesurerTexte(&police, u"abc"_qs, QRect(0, 0, 100, 100), DT_SINGLELINE, 192);
  EXPECT_GT(a192.width(), a96.width() * 3 / 2);
  EXPECT_NEAR(TailleTexte(police, u"abc"_qs, 96).width(), a96.width(), 2);
  // Word wrap in a narrow rectangle gives several lines.
  const QSize enLignes = MesurerTexte(&police, u"un deux trois quatre"_qs, QRect(0, 0, 40, 0), DT_WORDBREAK, 96);
  EXPECT_GE(enLignes.height(), 3 * a96.height());
}

TEST(Dessin, TexteSurUneLigneAvecPoints) {
  QFont police(u"DejaVu Sans"_qs);
  police.setPixelSize(12);
  const QFontMetrics mesure(police);
  const QString long_ = u"x"_qs.repeated(3000);
  const QString coupe = TexteCentreVerticalementAffiche(police, long_, 100, kOptionTexteUneLigne);
  EXPECT_TRUE(coupe.endsWith(QChar(0x2026)));
  EXPECT_LE(mesure.horizontalAdvance(coupe), 100);
  EXPECT_EQ(TexteCentreVerticalementAffiche(police, u"a\nb"_qs, 1000, kOptionTexteUneLigne), u"a b"_qs);
  EXPECT_EQ(TexteCentreVerticalementAffiche(police, long_, 100, 0), long_);
  // Wider than the rectangle yet cut to it: aligned as asked.
  const QString limite = TexteCentreVerticalementAffiche(police, u"x"_qs.repeated(2100), 1000000, kOptionTexteUneLigne);
  EXPECT_EQ(limite.size(), kLongueurTexteUneLigne);
}

// The glyph painted on white into a 20 x 20 picture.
QImage Case(const TypeEtatDessinCase& etat, bool radio) {
  QImage image(20, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  const QPen pen(Qt::magenta);
  peintre.setPen(pen);
  peintre.setBrush(Qt::cyan);
  if (radio)
    DessinerBoutonRadio(peintre, QRect(0, 0, 20, 20), etat);
  else
    DessinerCaseACocher(peintre, QRect(0, 0, 20, 20), etat);
  EXPECT_EQ(peintre.pen().color(), QColor(Qt::magenta));
  EXPECT_EQ(peintre.brush().color(), QColor(Qt::cyan));
  return image;
}

TEST(Dessin, CasesACocherEtBoutonsRadio) {
  const QColor marque = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor marqueInactive = QApplication::palette().color(QPalette::Disabled, QPalette::Mid);
  auto proche = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
  };
  struct Cas {
    const char* nom;
    TypeEtatDessinCase etat;
    bool radio;
    QPoint point;
    bool marqueAttendue;
    QColor couleur;
  };
  const std::vector<Cas> cas = {
      {"case vide: pas de marque au centre", {}, false, {10, 10}, false, marque},
      {"case grisée: carré plein au centre", {.Grise = true}, false, {10, 10}, true, marque},
      {"case grisée: pas dans le coin du carré intérieur", {.Grise = true}, false, {3, 3}, false, marque},
      {"case cochée: la coche passe par son creux", {.Coche = true}, false, {11, 10}, true, marque},
      {"case cochée inactive", {.Coche = true, .Actif = false}, false, {11, 10}, true, marqueInactive},
      {"radio cochée: point au centre", {.Coche = true, .Radio = true}, true, {10, 10}, true, marque},
      {"radio vide", {.Radio = true}, true, {10, 10}, false, marque},
      {"radio: coin hors du cercle", {.Coche = true, .Radio = true}, true, {1, 1}, false, marque},
  };
  for (const Cas& c : cas) {
    const QColor lu = Case(c.etat, c.radio).pixelColor(c.point);
    EXPECT_EQ(proche(lu, c.couleur), c.marqueAttendue) << c.nom << " " << lu.name().toStdString();
  }
  EXPECT_TRUE(EtatCaseDifferent({}, {.Survole = true}));
  EXPECT_FALSE(EtatCaseDifferent({.Coche = true}, {.Coche = true}));
}

TEST(Dessin, VoileRougeOuVert) {
  for (int32_t choix : {0, 1}) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter peintre(&image);
      VoilerRect(peintre, QRect(2, 2, 6, 6), choix);
    }
    const QColor dedans = image.pixelColor(5, 5);
    // White under a veil of alpha 80: the veil's channel stays 255, the others 255 * 175 / 255.
    EXPECT_EQ(choix == 0 ? dedans.red() : dedans.green(), 255) << choix;
    EXPECT_NEAR(choix == 0 ? dedans.green() : dedans.red(), 175, 1) << choix;
    EXPECT_EQ(image.pixelColor(2, 2), dedans) << "sans cadre";
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white));
  }
}

}  // namespace
}  // namespace orvane
