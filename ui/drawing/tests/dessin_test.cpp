/*
 * Checks the drawing helpers against exact rectangles, flag words and pixels. The geometry and
 * text-policy functions run over tables of cases that hold their expected results, while the
 * painters draw into small in-memory images that are then scanned. The scanned images start
 * transparent or white, so whatever differs was put there by the function called. Masque, Case and
 * SurfaceTexte prepare such images for several tests, the last one for those that go through a
 * TCanvas. Several tests also check that the pen, brush or font is handed back as it was.
 */
#include "ui/drawing/dessin.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The alignment codes read 0 for left or top, 1 for right or bottom and 2 for centred. An image
// larger than the cell shrinks by one factor for both sides: 400 x 100 in 100 x 50 becomes 100 x
// 25, and its top is 20 + (50 - 25) / 2 = 32 in integer division. An empty image gives an empty
// rectangle at the cell's corner, even though centring was asked for.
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

// A text that is too wide falls back to the left edge whatever its alignment, so its beginning
// stays visible, and its measured width of 150 is kept. Height has no such fallback: 40 in a cell
// of 30 gives a top of (30 - 40) / 2 = -5, overflowing equally above and below.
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
    // Twelve capitals are far wider than the 20 pixels allowed, so the text has to be clipped: ink
    // may only fall in columns 10 to 29.
    DessinerTexteCentreVerticalement(peintre, QRect(10, 0, 20, 20), u"MMMMMMMMMMMM"_qs, kAlignementCentre);
  }
  int32_t dedans = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 60; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) continue;
      EXPECT_TRUE(x >= 10 && x < 30) << x << "," << y;
      ++dedans;
    }
  // Without this count a function that painted nothing would pass, since the loop only judges
  // inked pixels.
  EXPECT_GT(dedans, 0);
}

// A caption that fits its rectangle is written whole, on the lines it was
// measured on: the same ink as the text written at once, in the faces
// whose kerning makes a line narrower than its letters' advances.
TEST(Dessin, TexteQuiTientEcritEntier) {
  const auto encre = [](const QImage& image) {
    // Starts from a null QRect, which the union ignores, so the first inked pixel alone sets the
    // box and a blank image gives an empty size.
    QRect r;
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) != 0) r |= QRect(x, y, 1, 1);
    return r;
  };
  for (const QFont& police : {PoliceTahoma(10), QFont(u"Liberation Sans"_qs, 10), QFont(u"DejaVu Sans"_qs, 10)}) {
    for (const QString& texte :
         {u"Sauvegardes et archives"_qs, u"Paramètres de publication"_qs, u"Déléguer l'authentification"_qs,
          u"Journal des opérations"_qs, u"Administration à distance"_qs, u"AVAVAV Tahoma Tout"_qs}) {
      SCOPED_TRACE(testing::Message() << qPrintable(police.family()) << ": " << qPrintable(texte));
      const QFontMetrics mesure(police);
      // One pixel more than the advance, so the text just fits, and three lines high, so that
      // vertical centring puts the single line one line height down. The reference text is
      // therefore drawn with its baseline at height + ascent.
      const QRect rectangle(0, 0, mesure.horizontalAdvance(texte) + 1, 3 * mesure.height());
      QImage ecrit(rectangle.width() + 20, rectangle.height(), QImage::Format_ARGB32);
      QImage attendu = ecrit;
      ecrit.fill(Qt::transparent);
      attendu.fill(Qt::transparent);
      {
        QPainter peintre(&ecrit);
        peintre.setFont(police);
        peintre.setPen(Qt::black);
        DessinerTexteCentreVerticalement(peintre, rectangle, texte, kAlignementGauche);
        QPainter seul(&attendu);
        seul.setFont(police);
        seul.setPen(Qt::black);
        seul.drawText(0, mesure.height() + mesure.ascent(), texte);
      }
      // Sizes are compared, not positions: a last letter dropped makes the box narrower, and a
      // word wrapped to another line makes it taller.
      EXPECT_EQ(encre(ecrit).size(), encre(attendu).size());
    }
  }
}

// The fill as a mask: '#' where it covers more than half a pixel.
QStringList Masque(int32_t cote) {
  QImage image(12, 8, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter peintre(&image);
    peintre.setBrush(QColor(0, 0, 200));
    // The diameter is divided by the screen scale beforehand, so that scaling it up again gives 6
    // real pixels: if MettreAEchelle(96) gives 192, 3 is passed. The max keeps the divisor from
    // being zero.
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
  // Rounding the bottom side must give the exact mirror of the top one, hence the same rows in
  // reverse order.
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
    // The last argument is the opacity: 128 must leave about half the alpha, with one unit of
    // rounding allowed, whereas the 0 passed by Masque must still fill beyond its threshold of
    // 127.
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
  // For the 30 x 10 rectangle, right gives 10 + 100 - 30 = 80 and bottom 20 + 50 - 10 = 60;
  // centred gives 10 + (100 - 30) / 2 = 45 across and 20 + (50 - 10) / 2 = 40 down.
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

// With the width function below, height 20 measures 210. For 100 wanted, 20 * 100 / 210 gives 9,
// which measures exactly 100 and is kept; for 25 the proportion gives 2, raised to the floor of 3.
// The floor holds even when the text is still too wide: at 3 it measures 40, not the 10 asked for.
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
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(17);
  peintre.setFont(police);
  // The size goes in as the room available and comes back as measured. Its height is the glyph
  // height wanted, which is reduced when the text is too wide, as with the five glyphs in 2 pixels
  // below.
  QSize taille(1000, 16);
  MesurerTexteGlyphes(peintre, taille, QString(QChar(0xF023)));
  // The painter must come back with the font it had, or the caller's next text would be written in
  // the wrong one.
  EXPECT_EQ(peintre.font(), police);
  EXPECT_GT(taille.width(), 0);
  EXPECT_LE(taille.width(), 1000);
  QSize etroite(2, 16);
  MesurerTexteGlyphes(peintre, etroite, QString(QChar(0xF023)).repeated(5));
  EXPECT_LT(etroite.height(), 16);
}

TEST(Dessin, GlypheDansSonRectangle) {
  // The glyph comes from the icon font, so without it the pixel checks would mean nothing; the
  // assertion ends the test here.
  ASSERT_TRUE(ChargerPoliceOrvaFont());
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
      // Pixels less than half covered belong to the smoothed edges and are left out of the checks
      // on place and colour.
      if (c.alpha() < 128) continue;
      EXPECT_TRUE(QRect(10, 5, 20, 20).contains(x, y)) << x << "," << y;
      EXPECT_TRUE(c.red() > 100 && c.green() < 50 && c.blue() < 50) << c.name().toStdString();
      ++dedans;
    }
  EXPECT_GT(dedans, 20);
}

TEST(Dessin, TailleTexteRect) {
  QFont police(u"Liberation Sans"_qs, 10);
  // A null font gives the default QSize, which is invalid (-1 x -1) and not 0 x 0.
  EXPECT_EQ(TailleTexteRect(nullptr, u"abc"_qs, QRect(0, 0, 100, 100), 0, 96), QSize());
  const QSize a96 = TailleTexteRect(&police, u"abc"_qs, QRect(0, 0, 100, 100), DT_SINGLELINE, 96);
  const QSize a192 = TailleTexteRect(&police, u"abc"_qs, QRect(0, 0, 100, 100), DT_SINGLELINE, 192);
  // Twice the dpi should about double a font sized in points; asking only for more than one and a
  // half times leaves room for rounding.
  EXPECT_GT(a192.width(), a96.width() * 3 / 2);
  EXPECT_NEAR(TailleTexte(police, u"abc"_qs, 96).width(), a96.width(), 2);
  // Word wrap in a narrow rectangle gives several lines.
  const QSize enLignes = TailleTexteRect(&police, u"un deux trois quatre"_qs, QRect(0, 0, 40, 0), DT_WORDBREAK, 96);
  EXPECT_GE(enLignes.height(), 3 * a96.height());
}

TEST(Dessin, TexteSurUneLigneAvecPoints) {
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(12);
  const QFontMetrics mesure(police);
  const QString long_ = u"x"_qs.repeated(3000);
  // Chains three steps: cut the text by its options, work out the flags, then apply them to the
  // cut text. The flags take the length of the uncut text, since that is what tells whether
  // anything was cut.
  const auto affiche = [&](const QString& texte, int32_t largeur, TypeOptionsDessinTexte options) {
    return TexteSelonDrapeaux(police, TexteCoupeSelonOptions(texte, options), QSize(largeur, mesure.height()),
                              DrapeauxDessinTexte(kAlignementGauche, options, texte.size()));
  };
  const QString coupe = affiche(long_, 100, odtUneLigne);
  EXPECT_TRUE(coupe.endsWith(QChar(0x2026)));
  EXPECT_LE(mesure.horizontalAdvance(coupe), 100);
  EXPECT_EQ(affiche(u"a\nb"_qs, 1000, odtUneLigne), u"a\nb"_qs) << "a text on one line still breaks at its own lines";
  EXPECT_TRUE(affiche(long_, 100, odtUneLigne | odtSansEllipse).endsWith(QChar(0x2026)))
      << "without ellipsis, a text cut to its length still shows it";
  // At 1500 characters the text is under the one-line limit, so nothing is cut and no ellipsis
  // appears, although it is far wider than 100 pixels.
  EXPECT_EQ(affiche(u"x"_qs.repeated(1500), 100, odtUneLigne | odtSansEllipse), u"x"_qs.repeated(1500));
  // Wider than the rectangle yet cut to it.
  const QString limite = affiche(u"x"_qs.repeated(2100), 1000000, odtUneLigne);
  // A million pixels hold the whole text, so only the length limit shortens it, and no ellipsis
  // character is added to the count.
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
  // Finding the two colours set beforehand shows that the painters put back the pen and brush they
  // were given.
  EXPECT_EQ(peintre.pen().color(), QColor(Qt::magenta));
  EXPECT_EQ(peintre.brush().color(), QColor(Qt::cyan));
  return image;
}

TEST(Dessin, CasesACocherEtBoutonsRadio) {
  // The darkest pixel around a point.
  const auto sombre = [](const QImage& image, QPoint p) {
    // Taking the minimum over 3 x 3 pixels lets the check hold when smoothing shifts a line by a
    // pixel.
    int32_t minimum = 255;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) minimum = std::min(minimum, qGray(image.pixel(p + QPoint(dx, dy))));
    return minimum;
  };
  struct Cas {
    const char* nom;
    TypeEtatDessinCase etat;
    // Selects which painter Case calls; the radio cases set the state's own Radio field as well.
    bool radio;
    QPoint point;
    int32_t gris;  // the darkest grey around the point, within 40
  };
  // Side 20: tick pen 2, through (4, 10), (8, 15), (16, 4).
  const std::vector<Cas> cas = {
      {"case vide: blanche au centre", {}, false, {10, 10}, 255},
      {"case cochée: la coche noire passe par son creux", {.Coche = true}, false, {8, 14}, 0},
      {"case cochée inactive: coche #6B6E77", {.Coche = true, .Actif = false}, false, {8, 14}, 0x6D},
      {"case: cadre #B0B0B0", {}, false, {1, 10}, 0xB0},
      {"case survolée: cadre de surbrillance, jamais gris",
       {.Survole = true},
       false,
       {1, 10},
       qGray(CouleurQt(clHighlight).rgb())},
      {"radio cochée: disque noir au centre", {.Coche = true, .Radio = true}, true, {10, 10}, 0},
      {"radio vide", {.Radio = true}, true, {10, 10}, 255},
      {"radio: coin hors du cercle", {.Coche = true, .Radio = true}, true, {1, 1}, 255},
  };
  for (const Cas& c : cas) EXPECT_NEAR(sombre(Case(c.etat, c.radio), c.point), c.gris, 40) << c.nom;
  // Grayed shows the hatch in the frame's grey and never the tick.
  const QImage grisee = Case({.Coche = true, .Grise = true}, false);
  int32_t hachure = 0;
  for (int32_t y = 4; y < 15; ++y)
    for (int32_t x = 4; x < 15; ++x) {
      // The picture is both checked and grayed, and grayed must win. A grey above 0x90 everywhere
      // rules out the black tick, while the hatch, at about 0xB0, is counted by the bound of 0xD0
      // below.
      EXPECT_GT(qGray(grisee.pixel(x, y)), 0x90) << x << "," << y;
      if (qGray(grisee.pixel(x, y)) < 0xD0) ++hachure;
    }
  EXPECT_GT(hachure, 20);
  EXPECT_TRUE(EtatCaseDifferent({}, {.Survole = true}));
  EXPECT_FALSE(EtatCaseDifferent({.Coche = true}, {.Coche = true}));
}

TEST(Dessin, VoileRougeOuVert) {
  // 0 veils in red and 1 in green. White keeps 175 of each channel, so the red veil brings its own
  // channel back to 175 + 80 = 255, and the green one, being only 128, reaches 175 + 40 = 215.
  for (int32_t choix : {0, 1}) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter peintre(&image);
      VoilerRect(peintre, QRect(2, 2, 6, 6), choix);
    }
    const QColor dedans = image.pixelColor(5, 5);
    // White under a veil of alpha 80 in clRed or clGreen (#008000): 255 * 175 / 255 plus the veil's part.
    EXPECT_NEAR(choix == 0 ? dedans.red() : dedans.green(), choix == 0 ? 255 : 175 + 128 * 80 / 255, 1) << choix;
    EXPECT_NEAR(choix == 0 ? dedans.green() : dedans.red(), 175, 1) << choix;
    // The rectangle covers pixels 2 to 7 on both axes: its corner must have the colour of its
    // middle, and the neighbours at 1 and 8 stay white.
    EXPECT_EQ(image.pixelColor(2, 2), dedans) << "sans cadre";
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white));
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// With Haut a number moves up to the next one of the wanted parity, without it down, and a number
// already of that parity is unchanged. Negative numbers keep the same direction: -3 made even
// upwards is -2. EstPair and EstImpair must disagree for -3 too, where -3 % 2 is -1 in C++ and a
// comparison with 1 would fail.
TEST(Dessin, Parites) {
  struct Cas {
    int32_t N;
    bool Haut;
    int32_t Impair;
    int32_t Pair;
  };
  for (const Cas& c : {Cas{4, true, 5, 4}, Cas{4, false, 3, 4}, Cas{7, true, 7, 8}, Cas{7, false, 7, 6},
                       Cas{0, false, -1, 0}, Cas{-3, true, -3, -2}}) {
    EXPECT_EQ(RendreImpair(c.N, c.Haut), c.Impair) << c.N << " " << c.Haut;
    EXPECT_EQ(RendrePair(c.N, c.Haut), c.Pair) << c.N << " " << c.Haut;
    EXPECT_NE(EstPair(c.N), EstImpair(c.N));
  }
}

TEST(Dessin, RectAligneCentreRetireLaMemeMargeDesDeuxCotes) {
  const QRect conteneur(10, 20, 100, 50);
  // Centring takes one margin, (100 - 31) / 2 = 34, from both sides, so the result is 100 - 2 * 34
  // = 32 wide, one more than asked. When the remainder is even, as for the height here, the size
  // is exact.
  EXPECT_EQ(RectAligne(31, 10, conteneur, kAlignementCentre, kAlignementCentre), QRect(44, 40, 32, 10));
  EXPECT_EQ(RectAligne(31, 10, conteneur, 7, kAlignementHaut), QRect(10, 20, 100, 10)) << "other: the container's";
}

TEST(Dessin, PolitiqueDesDrapeauxDesPeintresPositionnes) {
  struct Cas {
    const char* Nom;
    int32_t Alignement;
    TypeOptionsDessinTexte Options;
    int64_t Longueur;
    uint32_t Attendu;
  };
  // The two flags are expected together whenever an ellipsis is allowed. With odtSansEllipse, a
  // one-line text of more than 2000 characters still gets DT_END_ELLIPSIS alone, so that the cut
  // shows.
  constexpr uint32_t kEllipses = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
  const std::vector<Cas> cas = {
      {"gauche", kAlignementGauche, 0, 10, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | kEllipses},
      {"droite", kAlignementDroite, 0, 10, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK | kEllipses},
      {"centre", kAlignementCentre, 0, 10, DT_CENTER | DT_NOPREFIX | DT_WORDBREAK | kEllipses},
      {"fin en X", kAlignementFinEnX, 0, 10, DT_RIGHT | DT_NOPREFIX | DT_WORDBREAK | kEllipses},
      {"une ligne", kAlignementGauche, odtUneLigne, 10, DT_NOPREFIX | kEllipses},
      {"sans ellipse", kAlignementGauche, odtSansEllipse, 2500, DT_NOPREFIX | DT_WORDBREAK},
      {"une ligne sans ellipse, courte", kAlignementGauche, odtUneLigne | odtSansEllipse, 2000, DT_NOPREFIX},
      {"une ligne sans ellipse, coupée", kAlignementGauche, odtUneLigne | odtSansEllipse, 2001,
       DT_NOPREFIX | DT_END_ELLIPSIS},
      {"halo sans effet sur les drapeaux", kAlignementCentre, odtHalo | odtUneLigne, 10,
       DT_CENTER | DT_NOPREFIX | kEllipses},
  };
  for (const Cas& c : cas) {
    const uint32_t d = DrapeauxDessinTexte(c.Alignement, c.Options, c.Longueur);
    EXPECT_EQ(d, c.Attendu) << c.Nom;
    // Neither flag may come out, even for text on one line: that option only drops DT_WORDBREAK,
    // which leaves the text's own line breaks working.
    EXPECT_EQ(d & (DT_SINGLELINE | DT_VCENTER), 0u) << c.Nom;
  }
  const QString long2500(2500, QLatin1Char('a'));
  // The limit of 2000 belongs to the one-line option; without it the same text passes whole, and
  // only the general maximum applies.
  EXPECT_EQ(TexteCoupeSelonOptions(long2500, odtUneLigne | odtSansEllipse).size(), 2000);
  EXPECT_EQ(TexteCoupeSelonOptions(long2500, odtSansEllipse).size(), 2500);
  EXPECT_EQ(TexteCoupeSelonOptions(QString(50000, QLatin1Char('a')), 0).size(), kLongueurTexteMax);
}

TEST(Dessin, CalculerRectGraphic) {
  struct Cas {
    const char* Nom;
    QRect Rectangle;
    QSize Graphic;
    int32_t H, V;
    bool Resultat;
    QRect Attendu;
  };
  // 100 x 40 in 50 x 50 is halved to 50 x 20. In the 1 x 1 rectangle the height, 50 * 1 / 100,
  // truncates to 0, yet the call still succeeds. It fails for an empty graphic or a flat
  // rectangle, and the result then keeps the rectangle's corner and height with a width of 0.
  const std::vector<Cas> cas = {
      {"à sa taille, centré", {0, 0, 100, 50}, {20, 10}, 2, 2, true, {40, 20, 20, 10}},
      {"trop large", {0, 0, 50, 50}, {100, 40}, 0, 0, true, {0, 0, 50, 20}},
      {"trop haut", {10, 10, 50, 20}, {40, 80}, 1, 1, true, {50, 10, 10, 20}},
      {"rectangle 1 x 1", {5, 5, 1, 1}, {100, 50}, 2, 2, true, {5, 5, 1, 0}},
      {"graphic vide", {5, 5, 30, 30}, {0, 0}, 2, 2, false, {5, 5, 0, 30}},
      {"rectangle plat", {5, 5, 30, 0}, {10, 10}, 2, 2, false, {5, 5, 0, 0}},
  };
  for (const Cas& c : cas) {
    QRect r;
    EXPECT_EQ(CalculerRectGraphic(c.Rectangle, c.Graphic, c.H, c.V, r), c.Resultat) << c.Nom;
    EXPECT_EQ(r, c.Attendu) << c.Nom;
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// A white picture at 96 dpi with a canvas in Liberation Sans, 13 pixels, black.
struct SurfaceTexte {
  QImage Image{240, 120, QImage::Format_ARGB32};
  SurfaceTexte() { Image.fill(Qt::white); }
  // The returned canvas paints through a pointer to Image, so the surface must outlive it and stay
  // where it is in memory. The clear brush keeps text from filling its background, so the scans
  // below see ink only.
  TCanvas Canvas() {
    TCanvas canvas(&Image);
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(13);
    canvas.SetFont(police);
    canvas.SetFontColor(Qt::black);
    canvas.SetBrushStyle(bsClear);
    return canvas;
  }
  // Rows holding a pixel that is not white.
  int32_t DerniereLigneEncree() const {
    // Going up from the bottom makes the first hit the lowest inked row; -1 stands for a blank
    // image.
    for (int32_t y = Image.height() - 1; y >= 0; --y) {
      for (int32_t x = 0; x < Image.width(); ++x) {
        if (Image.pixel(x, y) != qRgb(255, 255, 255)) return y;
      }
    }
    return -1;
  }
  // Looks for the exact colour: blends made by smoothing do not count, so at least one pixel must
  // be fully covered.
  bool Contient(QRgb couleur) const {
    for (int32_t y = 0; y < Image.height(); ++y) {
      for (int32_t x = 0; x < Image.width(); ++x) {
        if (Image.pixel(x, y) == couleur) return true;
      }
    }
    return false;
  }
};

TEST(Dessin, RectanglesDesPeintresPositionnes) {
  SurfaceTexte surface;
  TCanvas canvas = surface.Canvas();
  const QString texte = u"Texte"_qs;
  const int32_t largeur = canvas.TextWidth(texte);
  const int32_t m = canvas.TailleM().height();
  struct Cas {
    const char* Nom;
    int32_t X, Largeur, Alignement;
    int32_t Gauche, Droite;
  };
  // kAlignementFinEnX takes X as the right end of the text. Right and centred need a box to act
  // on: with X 10 and width 150 the right edge is 160, while a width of 0 means no box and
  // right-aligned text starts at X.
  const std::vector<Cas> cas = {
      {"gauche", 10, 0, kAlignementGauche, 10, 10 + largeur},
      {"fin en X", 100, 0, kAlignementFinEnX, 100 - largeur, 100},
      {"droite sans boîte: comme à gauche", 10, 0, kAlignementDroite, 10, 10 + largeur},
      {"droite dans une boîte", 10, 150, kAlignementDroite, 160 - largeur, 160},
      {"centré dans une boîte", 10, 150, kAlignementCentre, 10 + (150 - largeur) / 2,
       10 + (150 - largeur) / 2 + largeur},
  };
  for (const Cas& c : cas) {
    const QRect r = DessinerTexteXY(canvas, c.X, 5, c.Largeur, 0, texte, c.Alignement, 0, odtUneLigne);
    EXPECT_EQ(r.left(), c.Gauche) << c.Nom;
    // The sum is used because QRect::right() is one less, being the last column inside.
    EXPECT_EQ(r.left() + r.width(), c.Droite) << c.Nom;
    EXPECT_EQ(r.height(), m) << c.Nom;
  }
  EXPECT_EQ(DessinerTexteXY(canvas, 7, 8, 50, 0, QString(), 0, 0, 0), QRect(7, 8, 0, 0));
  EXPECT_EQ(DessinerTexteXY(canvas, 7, 8, -1, 0, texte, 0, 0, 0), QRect(7, 8, 0, 0));
  // The halo takes one pixel on every side, hence the corner at -1, -1 and two pixels more in each
  // dimension.
  EXPECT_EQ(CalculerRectTexte(canvas, 0, 0, 0, texte, 0, 0, odtUneLigne | odtHalo), QRect(-1, -1, largeur + 2, m + 2));

  // An italic text measured at width 0 takes one more space.
  const QRect italique = CalculerRectTexte(canvas, 0, 0, 0, texte, 0, fsItalic, odtUneLigne);
  // Since the style stays on the canvas, the width on the next line is measured in italics too.
  // These checks have to come last, because largeur was measured upright.
  EXPECT_TRUE(canvas.Font().italic()) << "the canvas keeps the style";
  EXPECT_EQ(italique.width(), canvas.TextWidth(texte + u" "_qs));
}

TEST(Dessin, TexteCoupeAuxLignesEntieres) {
  SurfaceTexte surface;
  TCanvas canvas = surface.Canvas();
  const int32_t m = canvas.TailleM().height();
  // There is room for two and a half lines out of three, and the ink must stop with the second.
  // With a line height of 15 the room is 37 and the last inked row lies between 15 and 29.
  const QRect r = DessinerTexteXY(canvas, 0, 0, 200, m * 5 / 2, u"Une\nDeux\nTrois"_qs, kAlignementGauche, 0, 0);
  EXPECT_EQ(r.height(), m * 5 / 2) << "the returned height is the one given";
  const int32_t derniere = surface.DerniereLigneEncree();
  EXPECT_GE(derniere, m) << "the second line shows";
  EXPECT_LT(derniere, 2 * m) << "no part of the third line";
}

TEST(Dessin, Halo) {
  {
    SurfaceTexte surface;
    TCanvas canvas = surface.Canvas();
    DessinerTexteXY(canvas, 10, 10, 0, 0, u"Halo"_qs, 0, 0, odtUneLigne | odtHalo, CouleurRGB(0xFF0000));
    EXPECT_TRUE(surface.Contient(qRgb(255, 0, 0))) << "the halo colour given";
    EXPECT_TRUE(surface.Contient(qRgb(0, 0, 0)));
    EXPECT_EQ(canvas.FontColor(), QColor(Qt::black)) << "the font colour is given back";
  }
  {
    // White text on white: only its contrasting halo shows.
    SurfaceTexte surface;
    TCanvas canvas = surface.Canvas();
    canvas.SetFontColor(Qt::white);
    // No halo colour is passed, so one is chosen to contrast with the font colour: black around
    // white.
    DessinerTexteXY(canvas, 10, 10, 0, 0, u"Halo"_qs, 0, 0, odtUneLigne | odtHalo);
    EXPECT_TRUE(surface.Contient(qRgb(0, 0, 0)));
  }
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// For a size of 9, h is 4, and the arrow is h + 1 = 5 deep and 10 across its base: a left arrow
// has its tip at (10, 25), between (15, 20) and (15, 30). The corner goes down to 7 and fills a
// square of 7 + 1 = 8. A wider pen enlarges the rectangle: 10 x 5 with pen 1 becomes 12 x 7 with
// pen 2.
TEST(Dessin, GeometrieDesFleches) {
  struct Cas {
    const char* Nom;
    int32_t Taille, Direction, Crayon;
    std::array<QPoint, 3> Points;
    QRect Rectangle;
  };
  // At (10, 20); size 8 becomes 9 (h = 4), or 7 (h = 3) for the corner.
  const std::vector<Cas> cas = {
      {"gauche", 8, kFlecheGauche, 1, {QPoint(15, 20), QPoint(10, 25), QPoint(15, 30)}, QRect(10, 20, 5, 10)},
      {"droite", 9, kFlecheDroite, 1, {QPoint(10, 20), QPoint(15, 25), QPoint(10, 30)}, QRect(10, 20, 5, 10)},
      {"haut", 8, kFlecheHaut, 1, {QPoint(10, 25), QPoint(15, 20), QPoint(20, 25)}, QRect(10, 20, 10, 5)},
      {"bas, crayon 2", 8, kFlecheBas, 2, {QPoint(10, 20), QPoint(15, 25), QPoint(20, 20)}, QRect(10, 20, 12, 7)},
      {"coin", 8, kFlecheCoin, 1, {QPoint(10, 27), QPoint(17, 27), QPoint(17, 20)}, QRect(10, 20, 8, 8)},
  };
  for (const Cas& c : cas) {
    std::array<QPoint, 3> points;
    QRect r;
    ASSERT_TRUE(GeometrieFleche(10, 20, c.Taille, c.Direction, c.Crayon, points, r)) << c.Nom;
    EXPECT_EQ(points, c.Points) << c.Nom;
    EXPECT_EQ(r, c.Rectangle) << c.Nom;
  }
  std::array<QPoint, 3> points;
  QRect r(1, 2, 3, 4);
  // 5 is not a known direction. The call must fail and also empty the rectangle, which is filled
  // beforehand so that a leftover value would show.
  EXPECT_FALSE(GeometrieFleche(10, 20, 8, 5, 1, points, r));
  EXPECT_TRUE(r.isEmpty());
}

TEST(Dessin, FlecheVersLeHautPeinteEtCanvasRendu) {
  QImage image(30, 20, QImage::Format_ARGB32);
  image.fill(Qt::white);
  TCanvas canvas(&image);
  canvas.SetPenColor(Qt::green);
  canvas.SetBrushColor(Qt::blue);
  canvas.SetBrushStyle(bsClear);
  // Drawn at (2, 2), the arrow has its corners at (2, 7), (7, 2) and (12, 7), with a red outline
  // and a blue inside; the pixels probed below follow from these points.
  const QRect r = DrawArrow(canvas, 2, 2, 8, kFlecheHaut, clRed, clBlue);
  EXPECT_EQ(canvas.PenColor(), QColor(Qt::green));
  EXPECT_EQ(canvas.BrushStyle(), bsClear);
  // Painting ends before the pixels are read; the pen and brush are checked earlier, while the
  // painter is still active.
  canvas.Peintre().end();
  EXPECT_EQ(r, QRect(2, 2, 10, 5)) << "size 8 made 9, plus one";
  EXPECT_EQ(image.pixel(2, 7), qRgb(255, 0, 0)) << "the base's ends";
  EXPECT_EQ(image.pixel(11, 7), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(7, 6), qRgb(0, 0, 255)) << "filled inside";
  EXPECT_EQ(image.pixel(7, 2), qRgb(255, 0, 0)) << "the tip";
  EXPECT_EQ(image.pixel(7, 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace orvane
