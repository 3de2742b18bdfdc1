/*
 * Checks the drawing helpers that cut, wrap, size and place text, draw cell borders and images,
 * and adapt fonts to a resolution. Most drawing tests paint on a white picture and then read its
 * pixels back, so the painting has to be finished before the ink is measured. Expected widths are
 * mostly measured on the same canvas instead of being written as numbers. Cutting and wrapping are
 * also compared, on random texts, with slower reference versions kept here. The last test prints a
 * PDF page and reads its text back with an external program.
 */
#include "ui/drawing/dessin_imp.h"

#include "ui/drawing/bases/convertisseur_unites_imp.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

constexpr int32_t kHauteurPolice = 20;

// The size is given in pixels, so the measured widths do not follow the screen's resolution as a
// size in points would.
QFont Police(int32_t pixels = kHauteurPolice) {
  QFont police(u"Liberation Sans"_qs);
  police.setPixelSize(pixels);
  return police;
}

// A white picture with a canvas in Liberation Sans, 20 pixels, black, brush red.
struct Surface {
  QImage Image;
  TCanvas Canvas;
  // The picture is filled inside the canvas's initialiser, before the canvas opens on it. This
  // needs Image to stay declared before Canvas, because members are built in the order of their
  // declaration.
  explicit Surface(QSize taille = QSize(400, 200))
      : Image(taille, QImage::Format_RGB32), Canvas((Image.fill(Qt::white), &Image)) {
    Canvas.SetFont(Police());
    Canvas.SetFontColor(Qt::black);
    Canvas.SetPenColor(Qt::black);
    Canvas.SetBrushColor(Qt::red);
  }
  int32_t L(const QString& texte) const { return Canvas.TextWidth(texte); }
  // The bounding box of the pixels that are neither white nor red.
  QRect Encre() {
    // Ends the painter so that the picture holds all that was drawn. Nothing can be drawn on this
    // canvas afterwards, so call this last and build a new Surface for the next drawing.
    Canvas.Peintre().end();
    QRect encre;
    for (int32_t y = 0; y < Image.height(); ++y)
      for (int32_t x = 0; x < Image.width(); ++x) {
        const QRgb p = Image.pixel(x, y);
        // Uniting an empty rectangle with one pixel gives that pixel, so the box grows from
        // nothing and stays empty when there is no ink. The grey edges of smoothed glyphs count as
        // ink.
        if (p != qRgb(255, 255, 255) && p != qRgb(255, 0, 0)) encre = encre.united(QRect(x, y, 1, 1));
      }
    return encre;
  }
  bool ContientRouge() const {
    for (int32_t y = 0; y < Image.height(); ++y)
      for (int32_t x = 0; x < Image.width(); ++x)
        if (Image.pixel(x, y) == qRgb(255, 0, 0)) return true;
    return false;
  }
};

// Up to that many characters drawn from the alphabet.
QString TexteAleatoire(std::mt19937& aleatoire, const QString& alphabet, int longueurMax) {
  QString texte;
  // Both bounds of the distribution are included: a length of 0 gives an empty text, and the index
  // into the alphabet has to stop at its size minus 1. The alphabet must therefore not be empty.
  const int longueur = std::uniform_int_distribution<int>(0, longueurMax)(aleatoire);
  for (int i = 0; i < longueur; ++i)
    texte += alphabet[std::uniform_int_distribution<int>(0, static_cast<int>(alphabet.size()) - 1)(aleatoire)];
  return texte;
}

// The cut as the routine's contract states it: one character removed at a time.
QString CouperUnParUn(TCanvas canvas, int32_t largeur, const QString& texte, const QString& marque) {
  // A text that fits comes back without the mark, even if the mark could not have been added to
  // it.
  if (canvas.TextWidth(texte) <= largeur) return texte;
  for (qsizetype n = texte.size() - 1; n > 0; --n)
    if (canvas.TextWidth(texte.left(n) + marque) <= largeur) return texte.left(n) + marque;
  // When not even one character fits beside the mark, the mark alone is returned, although it may
  // itself be wider than the width.
  return marque;
}

TEST(DessinImp, CouperTexte) {
  Surface s;
  struct Cas {
    std::string nom;
    QString texte;
    int32_t largeur;
    QString marque;
    QString attendu;
  };
  // In the width of "abcd" the four letters would fit alone, but a mark needs room too, so the "d"
  // gives way and the result is "abc."; with an empty mark the "d" stays. An empty text fits in a
  // width of 0 and gets no mark.
  const std::vector<Cas> cas = {
      {"tient", u"abc"_qs, s.L(u"abc"_qs), u"."_qs, u"abc"_qs},
      {"quatre lettres tiennent", u"abcdefgh"_qs, s.L(u"abcd"_qs), u"."_qs, u"abc."_qs},
      {"sans marque", u"abcdefgh"_qs, s.L(u"abcd"_qs), QString(), u"abcd"_qs},
      {"rien ne tient", u"abcdefgh"_qs, 0, u"."_qs, u"."_qs},
      {"marque longue", u"abcdefgh"_qs, s.L(u"ab..."_qs), u"..."_qs, u"ab..."_qs},
      {"vide", QString(), 0, u"."_qs, QString()},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TDessinImp::CouperTexte(s.Canvas, c.largeur, c.texte, c.marque), c.attendu) << c.nom;
}

// The fonts that the wrapping and cutting tests run in: one that only
// kerns, one that joins "ff", "fi", "fl" into ligatures, at a small and a
// large size.
const std::vector<QFont>& PolicesDeTest() {
  // Built once, at the first call, so the reference returned stays valid until the program ends.
  static const std::vector<QFont> polices = [] {
    std::vector<QFont> resultat{Police()};
    for (const int32_t pixels : {9, 31}) {
      QFont police(u"DejaVu Sans"_qs);
      police.setPixelSize(pixels);
      resultat.push_back(police);
    }
    return resultat;
  }();
  return polices;
}

// Letters that kern and join, and now and then a tab or a Greek letter.
const QString& AlphabetDeTest() {
  static const QString alphabet = u"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ.,;éèàçWMIil1 ffffiflAVTy "_qs;
  return alphabet;
}

QString AvecRaretes(std::mt19937& aleatoire, QString texte) {
  // About one text in ten has a single character replaced, so its length does not change. The test
  // for an empty text comes first because the range of positions would otherwise end at -1.
  if (!texte.isEmpty() && std::uniform_int_distribution<int>(0, 9)(aleatoire) == 0)
    texte[std::uniform_int_distribution<qsizetype>(0, texte.size() - 1)(aleatoire)] =
        std::uniform_int_distribution<int>(0, 1)(aleatoire) == 0 ? u'\t' : u'λ';
  return texte;
}

TEST(DessinImp, CouperTexteParMoitiesDonneLaCoupeUnParUn) {
  Surface s;
  // The fixed seed repeats the same texts and widths from run to run with a given standard
  // library, so a failure can be reproduced.
  std::mt19937 aleatoire(1234);
  for (const QFont& police : PolicesDeTest()) {
    s.Canvas.SetFont(police);
    for (int essai = 0; essai < 400; ++essai) {
      const QString texte = AvecRaretes(aleatoire, TexteAleatoire(aleatoire, AlphabetDeTest(), 80));
      const int32_t largeur = std::uniform_int_distribution<int32_t>(0, 500)(aleatoire);
      // A mark made of letters can kern or join with the last character kept. The width of the two
      // together then differs from the sum of their widths, and a cut computed by adding them
      // would disagree with the reference.
      const QString marque = essai % 3 == 0 ? u"…"_qs : (essai % 3 == 1 ? u"."_qs : u"fi"_qs);
      ASSERT_EQ(TDessinImp::CouperTexte(s.Canvas, largeur, texte, marque),
                CouperUnParUn(s.Canvas, largeur, texte, marque))
          << texte.toStdString() << " in " << largeur << " " << police.family().toStdString();
    }
  }
}

TEST(DessinImp, DecomposerTexte) {
  Surface s;
  struct Cas {
    std::string nom;
    QString texte;
    int32_t largeur;
    QString separateurs;
    bool couperMots;
    QStringList lignes;
    bool resultat;
  };
  // A space at a cut disappears, but another separator stays at the end of its line: "ab-cd" gives
  // "ab-" and "cd". A blank text succeeds with one empty line, whereas a width too small for a
  // single character fails and leaves the list empty.
  const std::vector<Cas> cas = {
      {"deux mots puis un", u"un deux trois"_qs, s.L(u"un deux"_qs), u" "_qs, true, {u"un deux"_qs, u"trois"_qs}, true},
      {"un mot par ligne",
       u"un deux trois"_qs,
       s.L(u"deux"_qs),
       u" "_qs,
       true,
       {u"un"_qs, u"deux"_qs, u"trois"_qs},
       true},
      {"tout tient", u"  un deux  "_qs, 400, u" "_qs, true, {u"un deux"_qs}, true},
      {"vide", u"   "_qs, 10, u" "_qs, true, {QString()}, true},
      // Digits have one width: four of them fill a line.
      {"mot coupe", u"0123456789"_qs, s.L(u"0123"_qs), u" "_qs, true, {u"0123"_qs, u"4567"_qs, u"89"_qs}, true},
      {"mot entier sur sa ligne", u"0123456789"_qs, s.L(u"0123"_qs), u" "_qs, false, {u"0123456789"_qs}, true},
      {"mot coupe apres un mot",
       u"ab 0123456789"_qs,
       s.L(u"0123"_qs),
       u" "_qs,
       true,
       {u"ab"_qs, u"0123"_qs, u"4567"_qs, u"89"_qs},
       true},
      {"mot entier apres un mot",
       u"ab 0123456789"_qs,
       s.L(u"0123"_qs),
       u" "_qs,
       false,
       {u"ab"_qs, u"0123456789"_qs},
       true},
      {"tiret", u"ab-cd"_qs, s.L(u"ab-"_qs), u"-"_qs, true, {u"ab-"_qs, u"cd"_qs}, true},
      {"tiret final ignore", u"ab-cd-"_qs, s.L(u"ab-"_qs), u"-"_qs, true, {u"ab-"_qs, u"cd-"_qs}, true},
      {"aucun caractere ne tient", u"abc"_qs, 1, u" "_qs, true, {}, false},
  };
  for (const Cas& c : cas) {
    QStringList lignes;
    EXPECT_EQ(TDessinImp::DecomposerTexte(s.Canvas, c.texte, c.largeur, c.separateurs, &lignes, c.couperMots),
              c.resultat)
        << c.nom;
    EXPECT_EQ(lignes, c.lignes) << c.nom;
  }
  // Without a list to fill the call fails, even for a short text.
  EXPECT_FALSE(TDessinImp::DecomposerTexte(s.Canvas, u"abc"_qs, 100, u" "_qs, nullptr, true));
}

// Wrapping as the routine's contract states it, one stage at a time: the
// reference the routine's own shortcuts must agree with.
bool DecomposerEtapeParEtape(TCanvas canvas, const QString& texte, int32_t largeur, const QString& separateurs,
                             QStringList& liste, bool couperMots) {
  const auto tient = [&](const QString& s) { return canvas.TextWidth(s) <= largeur; };
  // Position of the last separator strictly before n, or -1. Passing a position already found
  // therefore looks for the one before it.
  const auto dernier = [&](const QString& t, qsizetype n) {
    for (qsizetype i = n - 1; i >= 0; --i)
      if (separateurs.contains(t[i])) return i;
    return qsizetype{-1};
  };
  QString reste = RognerBlancs(texte);
  if (reste.isEmpty()) {
    liste.append(QString());
    return true;
  }
  bool resultat = true;
  QString attente;
  // Each stage moves the tail of reste to the front of attente until the head fits and becomes a
  // line; attente then becomes the new reste. For "un deux trois" in the width of "un deux",
  // "trois" is set aside, "un deux" is appended, and "trois" comes back as the last line.
  while (!reste.isEmpty()) {
    // A rest that fits at this point is either the whole text or a former attente, and attente is
    // empty in both cases. The loop can stop here without losing text.
    if (tient(reste)) {
      liste.append(reste);
      break;
    }
    qsizetype coupe = dernier(reste, reste.size());
    // A separator in last place would leave nothing after it, so the one before is used: "ab-cd-"
    // is cut after its first dash, which leaves "cd-" as the tail.
    if (coupe == reste.size() - 1 && reste.size() > 1) coupe = dernier(reste, coupe);
    QString queue = coupe < 0 ? reste : RognerBlancs(reste.mid(coupe + 1));
    // This happens, for instance, with a lone "-" that is a separator and does not fit: there is
    // no tail to set aside, so the wrapping fails.
    if (queue.isEmpty()) return false;
    QString tete = coupe < 0 ? QString() : RognerBlancs(reste.left(coupe + 1));
    bool parCaracteres = false;
    // The last word is too wide for a line of its own and what precedes it fits, possibly because
    // it is empty. The stage starts again from the whole rest and shortens it from the end.
    if (!tient(queue) && tient(tete)) {
      tete = reste;
      queue.clear();
      // Half of a text more than four times too wide is normally still too wide itself, so moving
      // it in one go saves measurements without passing the place where the head fits.
      while (tete.size() > 1 && canvas.TextWidth(tete) > 4 * largeur) {
        queue = tete.mid(tete.size() / 2) + queue;
        tete.truncate(tete.size() / 2);
      }
      while (!tete.isEmpty() && !tient(tete)) {
        // The head goes back to its last space, or loses one character when it has none. Only the
        // second case cuts inside a word, and parCaracteres remembers it.
        const qsizetype espace = tete.lastIndexOf(u' ');
        parCaracteres = parCaracteres || espace < 0;
        const qsizetype garde = espace >= 0 ? espace : tete.size() - 1;
        queue = tete.mid(garde) + queue;
        tete.truncate(garde);
      }
      queue = RognerBlancs(queue);
      // A provisional failure: it becomes a success again as soon as a line is appended. If not
      // even one character fits, the head ends up empty, the loop stops and the failure is
      // returned.
      resultat = false;
    }
    // With words kept whole, the two parts of a cut word are joined again. "0123456789" in the
    // width of "0123" is split into "0123" and "456789", then appended as one line wider than the
    // limit, and nothing of it goes to attente.
    const bool entier = parCaracteres && !couperMots;
    // The new tail comes before what was already waiting, because it stood earlier in the text.
    // The space put between them replaces the one that trimming removed.
    if (!entier && !queue.isEmpty()) attente = attente.isEmpty() ? queue : queue + u' ' + attente;
    reste = tete;
    if (reste.isEmpty() || !tient(reste)) continue;
    liste.append(entier ? reste + queue : reste);
    reste = attente;
    attente.clear();
    resultat = true;
  }
  return resultat;
}

TEST(DessinImp, DecomposerTexteSuitLesEtapes) {
  Surface s;
  std::mt19937 aleatoire(4321);
  for (const QFont& police : PolicesDeTest()) {
    s.Canvas.SetFont(police);
    // The first font gets a text with dashes, commas and line ends; the others get the alphabet
    // whose letters kern and join.
    const QString alphabet = police == Police() ? u"abcdefghijklmnopqrstuvwxyzéWMil -,.\r\n"_qs : AlphabetDeTest();
    for (int essai = 0; essai < 300; ++essai) {
      // Now and then two spaces or a dash part words, so that the tails set aside are not one piece.
      QString texte = AvecRaretes(aleatoire, TexteAleatoire(aleatoire, alphabet, 200));
      if (essai % 5 == 0) texte.replace(u" e"_qs, u"  e"_qs).replace(u'i', u'-');
      const int32_t largeur = std::uniform_int_distribution<int32_t>(1, 300)(aleatoire);
      // The periods 5 and 4 meet at multiples of 20, so 15 of the 300 trials both turn each "i"
      // into a dash and accept the dash as a separator.
      const QString separateurs = essai % 4 == 0 ? u" -"_qs : u" "_qs;
      const bool couper = essai % 2 == 0;
      QStringList attendues;
      QStringList lignes;
      const bool attendu = DecomposerEtapeParEtape(s.Canvas, texte, largeur, separateurs, attendues, couper);
      ASSERT_EQ(TDessinImp::DecomposerTexte(s.Canvas, texte, largeur, separateurs, &lignes, couper), attendu)
          << texte.toStdString() << " in " << largeur << " " << police.family().toStdString();
      ASSERT_EQ(lignes, attendues) << texte.toStdString() << " in " << largeur;
    }
  }
}

TEST(DessinImp, DecomposerUnLongTexteTientDansLaLargeur) {
  Surface s;
  const QString texte =
      u"Les emplois du temps de l'établissement sont publiés chaque semaine; anticonstitutionnellement "
      "les salles restent réservées jusqu'à la fin du trimestre."_qs;
  for (const int32_t largeur : {60, 120, 250}) {
    QStringList lignes;
    // Words may be cut here, so the limit holds even for the long word in the narrowest width.
    // With words kept whole, that word would exceed it.
    TDessinImp::DecomposerTexte(s.Canvas, texte, largeur, u" "_qs, &lignes, true);
    ASSERT_GT(lignes.size(), 1) << largeur;
    for (const QString& ligne : lignes) EXPECT_LE(s.L(ligne), largeur) << ligne.toStdString();
    // No character is lost: the lines hold the words, cut or not, in order.
    EXPECT_EQ(lignes.join(QString()).remove(u' '), QString(texte).remove(u' ')) << largeur;
  }
}

TEST(DessinImp, DecomposerTexteAvecRetourChariot) {
  Surface s;
  QStringList lignes;
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(s.Canvas, u" un\r\ndeux trois\r\n"_qs, s.L(u"deux"_qs),
                                                           u" "_qs, &lignes, true));
  // The leading space is dropped, the second paragraph wraps in the width of "deux", and the line
  // end that closes the text adds no empty line. A wholly empty text, below, still gives one.
  EXPECT_EQ(lignes, (QStringList{u"un"_qs, u"deux"_qs, u"trois"_qs}));
  lignes.clear();
  EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(s.Canvas, QString(), 10, u" "_qs, &lignes, true));
  EXPECT_EQ(lignes, QStringList{QString()});
  lignes.clear();
  EXPECT_FALSE(TDessinImp::DecomposerTexteAvecRetourChariot(s.Canvas, u"ab\r\ncd"_qs, 1, u" "_qs, &lignes, true))
      << "a paragraph that does not wrap fails the whole";
}

// The set of the black pixels of the picture.
std::set<std::pair<int, int>> PixelsNoirs(const QImage& image) {
  // Comparing sets of positions makes a missing pixel and a stray one fail alike.
  std::set<std::pair<int, int>> noirs;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0)) noirs.emplace(x, y);
  return noirs;
}

TEST(DessinImp, EncadrerRect) {
  // Corners of (2, 3) to (12, 11), right and bottom exclusive.
  const QRect rectangle(QPoint(2, 3), QSize(10, 8));
  struct Segment {
    int x1, y1, x2, y2;  // inclusive
  };
  struct Cas {
    std::string nom;
    TypeTraitsCellule traits;
    std::vector<Segment> segments;
  };
  // The right and bottom borders lie at x = 12 and y = 11, one pixel past the rectangle's last
  // ones. Going clockwise, a single side leaves out its far end: the top covers x 2 to 11, and the
  // corner (12, 3) belongs to the right side. The full frame covers all four corners.
  const std::vector<Cas> cas = {
      {"haut et bas", {impTraitHaut, impTraitBas}, {{2, 3, 11, 3}, {3, 11, 12, 11}}},
      {"gauche", {impTraitGauche}, {{2, 4, 2, 11}}},
      {"droite", {impTraitDroite}, {{12, 3, 12, 10}}},
      {"cadre", {impTraitCadre}, {{2, 3, 12, 3}, {2, 11, 12, 11}, {2, 3, 2, 11}, {12, 3, 12, 11}}},
      {"rien", {}, {}},
  };
  for (const Cas& c : cas) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      // The inner block closes the canvas before the picture's pixels are read.
      TCanvas canvas(&image);
      canvas.SetPenColor(Qt::black);
      TDessinImp::EncadrerRect(canvas, rectangle, c.traits);
    }
    std::set<std::pair<int, int>> attendus;
    for (const Segment& s : c.segments)
      for (int x = s.x1; x <= s.x2; ++x)
        for (int y = s.y1; y <= s.y2; ++y) attendus.emplace(x, y);
    EXPECT_EQ(PixelsNoirs(image), attendus) << c.nom;
  }
}

TEST(DessinImp, CalculerTaillePolice) {
  Surface s;
  const QString texte = u"Emploi du temps"_qs;
  const int32_t largeur = s.L(texte);
  struct Cas {
    std::string nom;
    QRect rectangle;
    int32_t attendu;  // -1: any height at which the text fits, below the font's
  };
  // The height of the rectangle limits the size too: 12 pixels give 12, although the width would
  // allow 20. An empty rectangle gives 0, but one that is merely too narrow gives at least 1.
  const std::vector<Cas> cas = {
      {"vide", QRect(0, 0, 0, 40), 0},
      {"tout tient", QRect(0, 0, largeur + 10, 40), kHauteurPolice},
      {"plus bas que la police", QRect(0, 0, largeur + 10, 12), 12},
      {"trop etroit", QRect(0, 0, largeur / 2, 40), -1},
      {"tres etroit", QRect(0, 0, 1, 40), 1},
  };
  for (const Cas& c : cas) {
    const int32_t taille = TDessinImp::CalculerTaillePolice(s.Canvas, c.rectangle, texte);
    EXPECT_EQ(s.Canvas.Font().pixelSize(), kHauteurPolice) << c.nom << ": the font is kept";
    if (c.attendu >= 0) {
      EXPECT_EQ(taille, c.attendu) << c.nom;
      continue;
    }
    EXPECT_LT(taille, kHauteurPolice) << c.nom;
    // Half the width calls for about half the height, 10 pixels. The bound of 8 leaves two pixels
    // for the rounding of glyph widths.
    EXPECT_GE(taille, kHauteurPolice / 2 - 2) << c.nom;
    // The size returned is tried on the real text, then the usual font is put back because the
    // next case measures on the same surface.
    s.Canvas.SetFont(Police(taille));
    EXPECT_LE(s.L(texte), c.rectangle.width()) << c.nom;
    s.Canvas.SetFont(Police());
  }
}

TEST(DessinImp, EcrireTextePlaceSelonLesAlignements) {
  const QRect rectangle(QPoint(50, 40), QSize(300, 100));
  struct Cas {
    std::string nom;
    int32_t horizontal;
    int32_t vertical;
  };
  const std::vector<Cas> cas = {
      {"gauche haut", kAlignementGauche, kAlignementHaut},
      {"droite bas", kAlignementDroite, kAlignementBas},
      {"centre", kAlignementCentre, kAlignementCentre},
  };
  for (const Cas& c : cas) {
    Surface s;
    // The straight stems of "H" stand near both ends of the text, so the edges of the ink tell
    // where the text was placed.
    const QString texte = u"HHHH"_qs;
    const QSize etendue = s.Canvas.TextExtent(texte);
    TDessinImp::EcrireTexte(s.Canvas, rectangle, texte, c.horizontal, c.vertical, false, QString());
    // The text is written without a background, yet the brush must be solid again after the call.
    EXPECT_EQ(s.Canvas.BrushStyle(), bsSolid) << c.nom;
    EXPECT_FALSE(s.ContientRouge()) << c.nom << ": written on a clear brush";
    const QRect encre = s.Encre();
    ASSERT_FALSE(encre.isEmpty()) << c.nom;
    // The ink lies in the text's cell, placed as asked (a glyph's side bearing apart).
    int32_t x = rectangle.left();
    int32_t y = rectangle.top();
    // Left plus width is used because QRect::right() is one pixel less, which would shift the
    // expected cell.
    if (c.horizontal == kAlignementDroite) x = rectangle.left() + rectangle.width() - etendue.width();
    if (c.horizontal == kAlignementCentre) x = rectangle.left() + (rectangle.width() - etendue.width()) / 2;
    if (c.vertical == kAlignementBas) y = rectangle.top() + rectangle.height() - etendue.height();
    if (c.vertical == kAlignementCentre) y = rectangle.top() + (rectangle.height() - etendue.height()) / 2;
    const QRect cellule(QPoint(x, y), etendue);
    EXPECT_TRUE(cellule.contains(encre)) << c.nom;
    EXPECT_LE(encre.left() - cellule.left(), 3) << c.nom;
    EXPECT_LE(cellule.right() - encre.right(), 3) << c.nom;
  }
}

TEST(DessinImp, EcrireTexteCoupeAvecSaMarque) {
  Surface s;
  // The whole text is much wider than this rectangle, so ink past the right edge would show that
  // the cut was not made.
  const QRect rectangle(QPoint(10, 10), QSize(s.L(u"abcd"_qs), 30));
  TDessinImp::EcrireTexte(s.Canvas, rectangle, u"abcdefghijkl"_qs, kAlignementGauche, kAlignementHaut, true, u"."_qs);
  const QRect encre = s.Encre();
  EXPECT_GE(encre.left(), rectangle.left());
  EXPECT_LE(encre.right(), rectangle.right());
}

TEST(DessinImp, TexteIncline) {
  // The values differ from the defaults, 96 pixels per inch for one, so a property that the copy
  // forgets shows up.
  TPolice modele;
  modele.Police = Police(30);
  modele.Police.setBold(true);
  modele.Couleur = clNavy;
  modele.PixelsPerInch = 600;
  const auto inclinee = TDessinImp::CreerPoliceInclinee(modele, 900);
  EXPECT_EQ(inclinee->Orientation, 900);
  EXPECT_EQ(inclinee->Police.weight(), QFont::Bold);
  EXPECT_EQ(inclinee->Police.pixelSize(), 30);
  EXPECT_EQ(inclinee->PixelsPerInch, 600);
  EXPECT_EQ(inclinee->Couleur, clNavy);
  EXPECT_EQ(inclinee->Police.family(), u"Liberation Sans"_qs);

  for (const int32_t orientation : {0, 900}) {
    Surface s(QSize(300, 300));
    // The font set here carries no angle of its own: the orientation is passed to the writing
    // call, and 900 is a quarter turn.
    s.Canvas.SetFont(inclinee->Police);
    const QRect rectangle(QPoint(20, 20), QSize(260, 260));
    TDessinImp::EcrireTexte(s.Canvas, rectangle, u"Planning"_qs, kAlignementGauche, kAlignementCentre, false, QString(),
                            orientation);
    const QRect encre = s.Encre();
    ASSERT_FALSE(encre.isEmpty()) << orientation;
    // "Planning" is much longer than it is high, so comparing the sides of the ink box is enough
    // to tell whether the text was turned.
    if (orientation == 0) {
      EXPECT_GT(encre.width(), 2 * encre.height());
    } else {
      // Upwards from its origin, centred on the rectangle's height.
      EXPECT_GT(encre.height(), 2 * encre.width());
      EXPECT_NEAR(encre.center().y(), rectangle.center().y(), 4);
      EXPECT_GE(encre.left(), rectangle.left());
    }
  }
}

TEST(DessinImp, EcrireTexteMultiligne) {
  const QString texte = u"un deux trois quatre cinq"_qs;
  {
    // Lower than one line: nothing drawn.
    Surface s;
    EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(s.Canvas, QRect(0, 0, 300, kHauteurPolice - 1), texte,
                                                   kAlignementGauche, kAlignementHaut, 0, u" "_qs, u"."_qs, true));
    EXPECT_TRUE(s.Encre().isEmpty());
  }
  {
    Surface s;
    // A text of blanks wraps into one empty line without failing, but here it counts as nothing to
    // write and the result is false.
    EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(s.Canvas, QRect(0, 0, 300, 100), u"  "_qs, kAlignementGauche,
                                                   kAlignementHaut, 0, u" "_qs, u"."_qs, true));
    EXPECT_TRUE(s.Encre().isEmpty());
  }
  struct Cas {
    std::string nom;
    int32_t vertical;
    int32_t hauteurLignes;  // lines of the rectangle
  };
  const std::vector<Cas> cas = {{"haut", kAlignementHaut, 5},
                                {"bas", kAlignementBas, 5},
                                {"centre", kAlignementCentre, 5},
                                {"deux lignes seulement", kAlignementHaut, 2}};
  for (const Cas& c : cas) {
    Surface s;
    const int32_t marge = 4;
    const int32_t ligne = kHauteurPolice + marge;
    // One line takes 20 + 4 = 24 pixels, so five lines plus the slack make 123 and two make 51.
    // The width lets "un deux" share a line and sends each other word to its own.
    const QRect rectangle(QPoint(20, 10), QSize(s.L(u"un deux"_qs) + 2, c.hauteurLignes * ligne + 3));
    ASSERT_TRUE(TDessinImp::EcrireTexteMultiligne(s.Canvas, rectangle, texte, kAlignementGauche, c.vertical, marge,
                                                  u" "_qs, u"."_qs, true))
        << c.nom;
    const QRect encre = s.Encre();
    EXPECT_TRUE(rectangle.contains(encre)) << c.nom;
    // Four lines (un deux / trois / quatre / cinq), or two when only two fit.
    const int32_t lignes = std::min(4, c.hauteurLignes);
    // From the top of the first line to the ink of the last there are lignes - 1 full steps: four
    // lines give more than 72 and at most 96 pixels, two lines more than 24 and at most 48.
    EXPECT_GT(encre.height(), (lignes - 1) * ligne) << c.nom;
    EXPECT_LE(encre.height(), lignes * ligne) << c.nom;
    if (c.vertical == kAlignementHaut) {
      EXPECT_LT(encre.top() - rectangle.top(), ligne) << c.nom;
    }
    if (c.vertical == kAlignementBas) {
      EXPECT_LT(rectangle.bottom() - encre.bottom(), ligne) << c.nom;
    }
    if (c.vertical == kAlignementCentre) {
      EXPECT_NEAR(encre.center().y(), rectangle.center().y(), ligne / 2) << c.nom;
    }
  }
  {
    // Wrapping fails: the text on one line, cut, and false.
    Surface s;
    EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(s.Canvas, QRect(0, 0, 1, 100), texte, kAlignementGauche,
                                                   kAlignementHaut, 0, u" "_qs, u"."_qs, true));
  }
}

TEST(DessinImp, EcrireTextesDroiteEtGaucheAjustes) {
  {
    Surface s;
    const QRect rectangle(QPoint(0, 0), QSize(400, 40));
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(s.Canvas, rectangle, u"Page 1"_qs, u"Lycée"_qs, 5, kAlignementHaut);
    EXPECT_EQ(s.Canvas.Font().pixelSize(), kHauteurPolice) << "they fit: the font stays";
    const QRect encre = s.Encre();
    EXPECT_LT(encre.left(), 4);
    EXPECT_GT(encre.right(), 390);
  }
  struct Cas {
    std::string nom;
    int32_t largeur;
    int32_t minimum;
  };
  // A negative minimum counts by its absolute value: -8 stops the reduction at 8 pixels or above,
  // even if the two texts are still too wide for 20 pixels.
  for (const Cas& c : std::vector<Cas>{{"reduite", 120, 5}, {"au minimum", 20, -8}}) {
    Surface s;
    const QRect rectangle(QPoint(0, 0), QSize(c.largeur, 40));
    TDessinImp::EcrireTextesDroiteEtGaucheAjustes(s.Canvas, rectangle, u"Page 12"_qs, u"Collège Jean Moulin"_qs,
                                                  c.minimum, kAlignementHaut);
    // The reduced font stays on the canvas after the call, unlike with CalculerTaillePolice. It is
    // read before Encre ends the painter.
    const int32_t hauteur = s.Canvas.Font().pixelSize();
    EXPECT_LT(hauteur, kHauteurPolice) << c.nom;
    EXPECT_GE(hauteur, std::abs(c.minimum)) << c.nom;
    EXPECT_LE(s.Encre().right(), c.largeur + 2) << c.nom;
  }
}

TEST(DessinImp, ReduireRect) {
  struct Cas {
    std::string nom;
    QRect rectangle;
    double taux;
    QRect attendu;
  };
  // The margin on each side is half of what the rate removes, and a half is rounded to the even
  // number: a height of 50 at 0.5 gives 12.5, so 12, which leaves 50 - 24 = 26. Margins stop at
  // the centre for rates of 0 and below, and are negative above 1, which enlarges the rectangle.
  const std::vector<Cas> cas = {
      {"moitie, 12,5 pair", QRect(0, 0, 100, 50), 0.5, QRect(25, 12, 50, 26)},
      {"7/8", QRect(10, 10, 80, 40), 0.875, QRect(15, 12, 70, 36)},
      {"entier", QRect(3, 4, 10, 10), 1.0, QRect(3, 4, 10, 10)},
      {"rien", QRect(0, 0, 100, 50), 0.0, QRect(50, 25, 0, 0)},
      {"ne se croise pas", QRect(0, 0, 100, 50), -1.0, QRect(50, 25, 0, 0)},
      {"agrandi", QRect(10, 10, 10, 10), 2.0, QRect(5, 5, 20, 20)},
  };
  for (const Cas& c : cas) EXPECT_EQ(TDessinImp::ReduireRect(c.rectangle, c.taux), c.attendu) << c.nom;
}

TEST(DessinImp, DessinerImageSurCanvas) {
  // One opaque red pixel and one transparent pixel, stretched to 40 by 20: the left half shows the
  // image and the right half the background behind it.
  QImage source(2, 1, QImage::Format_ARGB32);
  source.setPixel(0, 0, qRgba(255, 0, 0, 255));
  source.setPixel(1, 0, qRgba(0, 0, 0, 0));
  const TGraphic image(source);
  struct Cas {
    std::string nom;
    bool gris;
    TColor fond;
    QRgb gauche;
    QRgb droite;
  };
  // Without a given background the blue brush shows through the transparent half. Grey applies to
  // the background as well: red becomes 76, about 0.30 of 255, and blue 28, about 0.11 of 255.
  const std::vector<Cas> cas = {
      {"fond du pinceau", false, clNone, qRgb(255, 0, 0), qRgb(0, 0, 255)},
      {"fond donne", false, clLime, qRgb(255, 0, 0), qRgb(0, 255, 0)},
      {"gris", true, clNone, qRgb(76, 76, 76), qRgb(28, 28, 28)},
  };
  for (const Cas& c : cas) {
    QImage cible(40, 20, QImage::Format_RGB32);
    cible.fill(Qt::white);
    {
      TCanvas canvas(&cible);
      canvas.SetBrushColor(Qt::blue);
      TDessinImp::DessinerImageSurCanvas(canvas, QRect(0, 0, 40, 20), &image, c.gris, c.fond);
      // Smooth scaling must not remain switched on for what is drawn next on the canvas.
      EXPECT_FALSE(canvas.Peintre().testRenderHint(QPainter::SmoothPixmapTransform)) << c.nom;
    }
    // Both points lie well inside their half, away from the seam where scaling could mix the two
    // colours.
    EXPECT_EQ(cible.pixel(5, 10), c.gauche) << c.nom;
    EXPECT_EQ(cible.pixel(34, 10), c.droite) << c.nom;
  }
  // Neither a null image nor an empty one may paint anything, not even the background, so the
  // picture stays white.
  QImage cible(10, 10, QImage::Format_RGB32);
  cible.fill(Qt::white);
  {
    TCanvas canvas(&cible);
    TDessinImp::DessinerImageSurCanvas(canvas, QRect(0, 0, 10, 10), nullptr, false);
    const TGraphic vide;
    TDessinImp::DessinerImageSurCanvas(canvas, QRect(0, 0, 10, 10), &vide, false);
  }
  EXPECT_EQ(cible.pixel(5, 5), qRgb(255, 255, 255));
}

TEST(DessinImp, PolicesEtResolutions) {
  TPolice police;
  police.Police = QFont(u"Liberation Sans"_qs);
  police.Police.setPointSize(8);
  ASSERT_EQ(police.PixelsPerInch, 96);
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, police));
  EXPECT_EQ(police.PixelsPerInch, 600);
  // 8 points at 600 pixels per inch make 8 * 600 / 72 = 66.7, rounded to 67. A second call with
  // the same resolution changes nothing and returns false.
  EXPECT_EQ(police.Police.pixelSize(), 67);
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, police));
  EXPECT_EQ(police.Police.pixelSize(), 67);
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(300, police));
  // The change starts from the rounded 67 pixels and not from the first 8 points, so it gives
  // 33.5; the tolerance accepts 33 or 34.
  EXPECT_NEAR(police.Police.pixelSize(), 33.5, 0.5) << "8.04 points at 300 ppi";
  const int32_t a300 = police.Police.pixelSize();

  {
    // The guard restores the font when the block ends, which undoes both the size of 5 and the red
    // colour.
    const TFontSauvegarde sauvegarde(police);
    police.Police.setPixelSize(5);
    police.Couleur = clRed;
  }
  EXPECT_EQ(police.Police.pixelSize(), a300);
  EXPECT_EQ(police.Couleur, clWindowText);

  TConvertisseurUnitesImp convertisseur(ghcManuel);
  // The converter in use is shared state that FixerPolice reads. The former one is put back before
  // the checks, because this local converter ends with the test and must not remain registered.
  TConvertisseurUnitesImp* precedent = SetConvertisseurCourant(&convertisseur);
  QFont fixee;
  TDessinImp::FixerPolice(fixee, u"DejaVu Sans"_qs, 10);
  SetConvertisseurCourant(precedent);
  EXPECT_EQ(fixee.family(), u"DejaVu Sans"_qs);
  // 10 points at 600 pixels per inch make 10 * 600 / 72 = 83.3, rounded to 83.
  EXPECT_EQ(fixee.pixelSize(), 83);
}

// pdftotext's text of the file, layout kept.
QString TexteDuPdf(const QString& fichier) {
  QProcess pdftotext;
  pdftotext.start(u"pdftotext"_qs, {u"-layout"_qs, fichier, u"-"_qs});
  // A program that cannot start and one that runs past 30 seconds both give an empty string, which
  // the caller reports as a failure.
  if (!pdftotext.waitForFinished(30000)) return QString();
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

TEST(DessinImp, PageImprimeeEnPdf) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString fichier = dossier.filePath(u"page.pdf"_qs);
  const QString texte = u"Les salles de sciences restent réservées le mardi matin pour les travaux pratiques"_qs;
  QStringList lignes;
  {
    // At the end of this block the canvas and the painter go before the writer, so the file is
    // complete when pdftotext opens it.
    QPdfWriter pdf(fichier);
    pdf.setResolution(300);
    QPainter peintre(&pdf);
    TCanvas canvas(peintre);
    // Fonts measured in the device's pixels.
    TConvertisseurUnitesImp convertisseur(ghcSpecifique, &pdf);
    ASSERT_EQ(convertisseur.PixelsPerInchPrinter(), QSize(300, 300));
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(convertisseur.PicasEnPixelsY(12));
    canvas.SetFont(police);
    canvas.SetFontColor(Qt::black);
    const int32_t largeur = convertisseur.CentimetresEnPixelsX(6);
    const QRect zone(QPoint(convertisseur.CentimetresEnPixelsX(2), convertisseur.CentimetresEnPixelsY(2)),
                     QSize(largeur, convertisseur.CentimetresEnPixelsY(10)));
    // The lines wrapped here are the expected ones. The writing below wraps the text again, so it
    // needs the same width, separators and font for the page to match them.
    ASSERT_TRUE(TDessinImp::DecomposerTexte(canvas, texte, largeur, u" "_qs, &lignes, true));
    ASSERT_GT(lignes.size(), 2);
    ASSERT_TRUE(TDessinImp::EcrireTexteMultiligne(canvas, zone, texte, kAlignementGauche, kAlignementHaut, 0, u" "_qs,
                                                  u"."_qs, true));
    // The first text's area ends at 2 + 10 = 12 cm, so this one, at 14 cm, is read back as a
    // separate last line.
    const QRect coupe(QPoint(zone.left(), convertisseur.CentimetresEnPixelsY(14)), QSize(largeur / 2, 100));
    TDessinImp::EcrireTexte(canvas, coupe, u"Conseil de classe du troisième trimestre"_qs, kAlignementGauche,
                            kAlignementHaut, true, u"..."_qs);
  }
  const QString lu = TexteDuPdf(fichier);
  ASSERT_FALSE(lu.isEmpty()) << "pdftotext (poppler-utils) reads the page";
  QStringList luesNonVides;
  // Keeping the layout adds leading spaces and blank lines for the margins; trimming and skipping
  // them leaves only the written lines.
  for (const QString& ligne : lu.split(u'\n'))
    if (!ligne.trimmed().isEmpty()) luesNonVides.append(ligne.trimmed());
  // The extra line is the cut text.
  ASSERT_EQ(luesNonVides.size(), lignes.size() + 1) << lu.toStdString();
  for (qsizetype i = 0; i < lignes.size(); ++i) EXPECT_EQ(luesNonVides[i], lignes[i]);
  EXPECT_TRUE(luesNonVides.back().startsWith(u"Conseil"_qs)) << luesNonVides.back().toStdString();
  EXPECT_TRUE(luesNonVides.back().endsWith(u"..."_qs)) << luesNonVides.back().toStdString();
  // The full sentence has 40 characters, so fewer than 30 shows that it was really shortened
  // before the mark was added.
  EXPECT_LT(luesNonVides.back().size(), 30);
}

}  // namespace
}  // namespace orvane
