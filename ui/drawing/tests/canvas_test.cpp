/*
 * Checks the canvas layer over QPainter: text flags, layout, colours, font handling, rectangles
 * and text measuring. Expected values come from Qt itself where possible, either QFontMetrics of
 * the same font or the same shape drawn directly by QPainter, so the tests do not depend on the
 * exact metrics of the installed font. Two kinds of kept state get special attention: the font
 * last set on the canvas, which the painter can change behind it, and text extents, which depend
 * on font and device. The last test records into a QPicture and replays it on a device that notes
 * text.
 */
#include "ui/drawing/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orvane {
namespace {

// Builds a new QFont at each call. Two results are equal but do not share their data, which the
// test on equal fonts relies on.
QFont PoliceEssai() { return QFont(u"Liberation Sans"_qs, 10); }

TEST(Canvas, TexteSelonLesDrapeaux) {
  const QFont police = PoliceEssai();
  const QFontMetrics mesure(police);
  const QString phrase = u"une phrase bien trop longue pour tenir dans si peu de place"_qs;
  const int32_t ligne = mesure.lineSpacing();
  struct Cas {
    const char* nom;
    QString texte;
    QSize place;
    uint32_t drapeaux;
    bool coupe;
    int32_t lignes;
  };
  // The place is given in whole lines, so two lines fit exactly in 2 * ligne. DT_SINGLELINE
  // without an ellipsis flag returns the text untouched even though it is wider than 60 pixels.
  const std::vector<Cas> cas = {
      {"sans ellipse: tel quel", phrase, {60, ligne}, DT_SINGLELINE, false, 1},
      {"une ligne, ellipse", phrase, {60, ligne}, DT_SINGLELINE | DT_END_ELLIPSIS, true, 1},
      {"une ligne: les retours deviennent des blancs",
       u"a\nb"_qs,
       {200, ligne},
       DT_SINGLELINE | DT_END_ELLIPSIS,
       false,
       1},
      {"coupé aux mots sur deux lignes", phrase, {120, 2 * ligne}, DT_WORDBREAK | DT_END_ELLIPSIS, true, 2},
      {"tient: rien de coupé", u"court"_qs, {120, 2 * ligne}, DT_WORDBREAK | DT_WORD_ELLIPSIS, false, 1},
  };
  for (const Cas& c : cas) {
    const QString affiche = TexteSelonDrapeaux(police, c.texte, c.place, c.drapeaux);
    EXPECT_EQ(affiche.endsWith(QChar(0x2026)), c.coupe) << c.nom << ": " << affiche.toStdString();
    // The text comes back with its line breaks inserted, so the number of lines is the number of
    // breaks plus one.
    EXPECT_EQ(affiche.count(QLatin1Char('\n')) + 1, c.lignes) << c.nom;
    // An uncut text may be wider than the place, as in the first case, so the limit is the larger
    // of the place and the full text width.
    for (const QString& l : affiche.split(QLatin1Char('\n')))
      EXPECT_LE(mesure.horizontalAdvance(l), std::max(c.place.width(), mesure.horizontalAdvance(c.texte))) << c.nom;
  }
}

TEST(Canvas, MiseEnPageSelonDrapeaux) {
  QFont police(u"Liberation Sans"_qs);
  // A size in pixels keeps the metrics independent of the screen resolution. Expected positions
  // are then derived from h, the line height, and a, the width of "ab".
  police.setPixelSize(13);
  const QFontMetrics mesure(police);
  const int32_t h = mesure.height();
  const int32_t a = mesure.horizontalAdvance(u"ab"_qs);
  struct Cas {
    const char* nom;
    QString texte;
    QSize place;
    uint32_t drapeaux;
    QStringList lignes;
    std::vector<int32_t> x;
    int32_t y;
  };
  // On a single line the CR and the LF each become a blank, so "a\r\nb" shows two. Vertical
  // alignment counts only together with DT_SINGLELINE; with DT_VCENTER alone the text stays at y =
  // 0. With a width of a + 2, only one "ab" fits on a line, hence three lines.
  const std::vector<Cas> cas = {
      {"CR LF, LF et CR coupent",
       u"ab\r\nab\nab\rab"_qs,
       {100, 100},
       DT_LEFT,
       {u"ab"_qs, u"ab"_qs, u"ab"_qs, u"ab"_qs},
       {0, 0, 0, 0},
       0},
      {"une ligne: les retours ne coupent pas", u"a\r\nb"_qs, {100, 100}, DT_SINGLELINE, {u"a  b"_qs}, {0}, 0},
      {"à droite", u"ab"_qs, {100, 100}, DT_RIGHT, {u"ab"_qs}, {100 - a}, 0},
      {"centré", u"ab"_qs, {100, 100}, DT_CENTER, {u"ab"_qs}, {(100 - a) / 2}, 0},
      {"centré verticalement sur une ligne",
       u"ab"_qs,
       {100, 40},
       DT_SINGLELINE | DT_VCENTER,
       {u"ab"_qs},
       {0},
       (40 - h) / 2},
      {"en bas sur une ligne", u"ab"_qs, {100, 40}, DT_SINGLELINE | DT_BOTTOM, {u"ab"_qs}, {0}, 40 - h},
      {"centré verticalement sans DT_SINGLELINE: en haut", u"ab"_qs, {100, 40}, DT_VCENTER, {u"ab"_qs}, {0}, 0},
      {"préfixe: && écrit &, & souligne", u"a&&b &c"_qs, {100, 40}, DT_LEFT, {u"a&b c"_qs}, {0}, 0},
      {"sans préfixe", u"a&b"_qs, {100, 40}, DT_NOPREFIX, {u"a&b"_qs}, {0}, 0},
      {"coupé aux mots", u"ab ab ab"_qs, {a + 2, 100}, DT_WORDBREAK, {u"ab"_qs, u"ab"_qs, u"ab"_qs}, {0, 0, 0}, 0},
  };
  for (const Cas& c : cas) {
    const auto mise = MettreEnPageTexte(police, c.texte, c.place, c.drapeaux);
    QStringList lignes;
    std::vector<int32_t> x;
    for (const auto& l : mise->Lignes) {
      lignes.append(l.Texte);
      x.push_back(l.X);
    }
    EXPECT_EQ(lignes, c.lignes) << c.nom;
    EXPECT_EQ(x, c.x) << c.nom;
    EXPECT_EQ(mise->Y, c.y) << c.nom;
    // The total height is the line height times the number of lines, with no extra leading between
    // them.
    EXPECT_EQ(mise->Hauteur, h * static_cast<int32_t>(c.lignes.size())) << c.nom;
  }
  // Souligne is an index into the displayed text, not the source: "a&&b &c" shows as "a&b c",
  // where the underlined c is at position 4.
  EXPECT_EQ(MettreEnPageTexte(police, u"a&&b &c"_qs, {100, 40}, 0)->Lignes.at(0).Souligne, 4);

  // A word wider than the line: cut with "…" under DT_WORD_ELLIPSIS, else
  // broken where it reaches the edge.
  const QString mot = u"abcdefghijklmnopqrstuvwxyz"_qs;
  // Half the width of the word, so it cannot fit on a line by itself whatever the font.
  const int32_t largeur = mesure.horizontalAdvance(mot) / 2;
  const auto points = MettreEnPageTexte(police, mot + u" z"_qs, {largeur, 100}, DT_WORDBREAK | DT_WORD_ELLIPSIS);
  ASSERT_EQ(points->Lignes.size(), 2u);
  EXPECT_TRUE(points->Lignes[0].Texte.endsWith(QChar(0x2026)));
  EXPECT_LE(points->Lignes[0].Largeur, largeur);
  EXPECT_EQ(points->Lignes[1].Texte, u"z"_qs);
  const auto brise = MettreEnPageTexte(police, mot, {largeur, 100}, DT_WORDBREAK);
  ASSERT_GE(brise->Lignes.size(), 2u);
  // Joining the pieces must give the word back: breaking inside a word neither loses a character
  // nor adds a hyphen or an ellipsis.
  QString recolle;
  for (const auto& l : brise->Lignes) {
    EXPECT_LE(l.Largeur, largeur);
    recolle += l.Texte;
  }
  EXPECT_EQ(recolle, mot);
}

TEST(Canvas, MesureEtEcriture) {
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The canvas is confined to this block so that painting has ended when the pixels are read
    // below.
    TCanvas canvas(&image);
    canvas.SetFont(PoliceEssai());
    canvas.SetPenColor(Qt::red);
    EXPECT_EQ(canvas.FontColor(), QColor(Qt::red)) << "la couleur du crayon tant que la police n'en a pas";
    canvas.SetFontColor(Qt::black);
    EXPECT_EQ(canvas.PenColor(), QColor(Qt::red)) << "la police a sa couleur, le crayon la sienne";
    // Starts with no height: DT_CALCRECT makes DrawText write the needed size into the rectangle.
    // The returned height must agree with the one written there.
    QRect calcul(0, 0, 40, 0);
    const int32_t hauteur = canvas.DrawText(calcul, u"un deux trois quatre"_qs, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(hauteur, 3 * canvas.TailleM().height());
    EXPECT_EQ(calcul.height(), hauteur);
    // Without DT_WORDBREAK the 40 pixels do not limit the text; the rectangle takes the full text
    // width and stays on one line.
    QRect uneLigne(0, 0, 40, 0);
    canvas.DrawText(uneLigne, u"un deux"_qs, DT_CALCRECT);
    EXPECT_EQ(uneLigne.width(), canvas.TextWidth(u"un deux"_qs)) << "sans DT_WORDBREAK: une ligne";
    EXPECT_LT(uneLigne.height(), 2 * canvas.TailleM().height());

    canvas.SetBrushColor(Qt::yellow);
    // Changing the style keeps the colour. FillRect paints nothing while the brush is clear, and
    // once the style is solid again the yellow set before serves as the background of TextOut.
    canvas.SetBrushStyle(bsClear);
    canvas.FillRect(QRect(0, 0, 10, 10));
    canvas.SetBrushStyle(bsSolid);
    canvas.TextOut(100, 0, u"a"_qs);
    canvas.VoilerRect(QRect(150, 40, 20, 20), 1);
  }
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "pinceau transparent: rien";
  EXPECT_EQ(image.pixelColor(100, 1), QColor(Qt::yellow)) << "TextOut sur le fond du pinceau";
  // With alpha 80 the white keeps 255 - 80 = 175 in each channel. The green part adds 128 * 80 /
  // 255 = 40, giving about 215; the tolerance of 1 covers rounding in the blend.
  const QColor voile = image.pixelColor(160, 50);
  EXPECT_NEAR(voile.red(), 175, 1) << "voile clGreen (alpha 80) sur le blanc";
  EXPECT_NEAR(voile.green(), 175 + 128 * 80 / 255, 1);
}

TEST(Canvas, PoliceEgaleNonReposeeTantQueLePeintreLaGarde) {
  QImage image(10, 10, QImage::Format_ARGB32);
  TCanvas canvas(&image);
  const QFont police = PoliceEssai();
  canvas.SetFont(police);
  // isCopyOf is true only when two fonts share the same data. If the second SetFont had replaced
  // the font, the painter would hold the other object and the check would fail.
  const QFont posee = canvas.Font();
  canvas.SetFont(PoliceEssai());
  EXPECT_TRUE(canvas.Font().isCopyOf(posee)) << "une police égale, autre objet: rien n'est refait";
  QFont grasse = police;
  grasse.setBold(true);
  canvas.SetFont(grasse);
  EXPECT_TRUE(canvas.Font().bold());
  canvas.SetFont(police);
  EXPECT_FALSE(canvas.Font().bold());

  // Changed behind the canvas, by the painter or by a restored state: set again.
  canvas.Peintre().setFont(QFont(u"Liberation Sans"_qs, 20));
  canvas.SetFont(police);
  EXPECT_EQ(canvas.Font().pointSize(), 10);
  // restore() brings the regular font back while bold was the last one set through the canvas. The
  // following SetFont(grasse) must not be skipped on the strength of that memory alone, so the
  // comparison has to include what the painter really holds.
  canvas.Peintre().save();
  canvas.SetFont(grasse);
  canvas.Peintre().restore();
  EXPECT_FALSE(canvas.Font().bold());
  canvas.SetFont(grasse);
  EXPECT_TRUE(canvas.Font().bold());
}

TEST(Canvas, AjusterPolice) {
  QImage image(10, 10, QImage::Format_ARGB32);
  TCanvas canvas(&image);
  canvas.SetFont(PoliceEssai());
  // The size is passed by reference, so it is set again before each call. The font starts at the
  // height, 30 pixels, and shrinks until the text fits the width.
  QSize taille(200, 30);
  EXPECT_TRUE(canvas.AjusterPolice(taille, u"abc"_qs));
  EXPECT_EQ(canvas.Font().pixelSize(), 30);
  taille = QSize(40, 30);
  EXPECT_TRUE(canvas.AjusterPolice(taille, u"abcdefgh"_qs));
  EXPECT_LE(taille.width(), 40);
  EXPECT_LT(canvas.Font().pixelSize(), 30);
  taille = QSize(1, 30);
  // One pixel of width can never hold the text: the result is false and the font is left at the
  // smallest size tried.
  EXPECT_FALSE(canvas.AjusterPolice(taille, u"abcdefgh"_qs));
  EXPECT_EQ(canvas.Font().pixelSize(), 3) << "jamais sous 3";
}

// Rectangle takes a cheaper road for an opaque one-pixel outline: the
// pixels must be those of the stroke it stands for, whatever the size.
TEST(Canvas, RectangleCommeLeTrait) {
  struct Cas {
    const char* nom;
    QRect rectangle;
    QColor crayon;
    std::optional<QColor> pinceau;  // none: clear brush
    QPoint translation;
    std::optional<QRect> decoupe;
  };
  const std::vector<Cas> cas = {
      {"plein", {3, 4, 30, 12}, Qt::black, QColor(Qt::yellow), {}, {}},
      {"pinceau transparent", {3, 4, 30, 12}, Qt::blue, std::nullopt, {}, {}},
      {"pinceau translucide", {3, 4, 30, 12}, Qt::blue, QColor(255, 0, 0, 100), {}, {}},
      {"un pixel", {5, 5, 1, 1}, Qt::black, QColor(Qt::yellow), {}, {}},
      {"deux pixels", {5, 5, 2, 2}, Qt::black, QColor(Qt::yellow), {}, {}},
      {"trois sur un", {5, 5, 3, 1}, Qt::black, QColor(Qt::yellow), {}, {}},
      {"un sur trois", {5, 5, 1, 3}, Qt::black, QColor(Qt::yellow), {}, {}},
      {"déplacé", {3, 4, 20, 9}, Qt::darkGreen, QColor(Qt::cyan), {7, 2}, {}},
      {"découpé", {3, 4, 30, 12}, Qt::black, QColor(Qt::yellow), {}, QRect(10, 0, 8, 40)},
      {"crayon translucide", {3, 4, 30, 12}, QColor(0, 0, 0, 120), QColor(Qt::yellow), {}, {}},
  };
  for (const Cas& c : cas) {
    // Paints the same scene twice, once with drawRect as the reference and once with the canvas,
    // under identical translation, clipping, pen and brush. The images are compared whole, so a
    // stray pixel outside the rectangle fails too.
    const auto peindre = [&](bool parTrait) {
      QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter peintre(&image);
      peintre.translate(c.translation);
      if (c.decoupe) peintre.setClipRect(*c.decoupe);
      peintre.setPen(QPen(c.crayon));
      peintre.setBrush(c.pinceau ? QBrush(*c.pinceau) : QBrush(Qt::NoBrush));
      // QPainter's one-pixel outline covers one column and one row more than the size it is given.
      // Taking 1 off makes both paths cover the same pixels: {3, 4, 30, 12} fills columns 3 to 32
      // and rows 4 to 15.
      if (parTrait)
        peintre.drawRect(c.rectangle.adjusted(0, 0, -1, -1));
      else
        TCanvas(peintre).Rectangle(c.rectangle);
      // Painting is ended explicitly so that the image is complete and no longer in use when it is
      // returned.
      peintre.end();
      return image;
    };
    EXPECT_EQ(peindre(false), peindre(true)) << c.nom;
  }
}

// Extents are kept per text and font: another font, or the same font on a
// device of another resolution, measures anew.
TEST(Canvas, EtenduesSelonLaPolice) {
  QImage image(10, 10, QImage::Format_ARGB32);
  QImage fine(10, 10, QImage::Format_ARGB32);
  // Three times as many dots per metre: a font given in points needs about three times as many
  // pixels on this device.
  fine.setDotsPerMeterX(image.dotsPerMeterX() * 3);
  fine.setDotsPerMeterY(image.dotsPerMeterY() * 3);
  TCanvas canvas(&image);
  TCanvas canvasFin(&fine);
  const QString texte = u"Bouton 12"_qs;
  // Size 8 comes back after 14, and the first canvas comes back after the finer one. An extent
  // kept under too weak a key would then return the measure of another size or device.
  for (const int32_t taille : {8, 14, 8, 20}) {
    QFont police = PoliceEssai();
    police.setPointSize(taille);
    for (TCanvas* c : {&canvas, &canvasFin, &canvas}) {
      c->SetFont(police);
      // Read back from the painter, because QPainter ties the font it is given to its device.
      // Metrics of the original font would ignore the device's resolution.
      const QFont surDevice = c->Peintre().font();
      const QFontMetrics mesure(surDevice);
      EXPECT_EQ(c->TextExtent(texte), QSize(mesure.horizontalAdvance(texte), mesure.height())) << taille;
      EXPECT_EQ(MesuresPolice(surDevice).Ascent, mesure.ascent()) << taille;
    }
    // Same family and size, other weight: the extent kept for the regular font must not be used.
    police.setBold(true);
    canvas.SetFont(police);
    EXPECT_EQ(canvas.TextWidth(texte), QFontMetrics(canvas.Peintre().font()).horizontalAdvance(texte)) << taille;
  }
  // Both canvases end at 20 points. The first is bold and the finer one is not, yet three times
  // the resolution outweighs the width that bold adds.
  EXPECT_GT(canvasFin.TextWidth(texte), canvas.TextWidth(texte)) << "le device fin mesure plus large";
}

// A device whose engine notes the texts it is asked to write as text.
class TSurfaceTextes : public QPaintDevice {
 public:
  class TMoteur : public QPaintEngine {
   public:
    QStringList Textes;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Only text that arrives as characters is noted. Text turned into a picture would go to
    // drawPixmap, which drops it, and would be missing from the list.
    void drawTextItem(const QPointF&, const QTextItem& item) override { Textes << item.text(); }
    Type type() const override { return QPaintEngine::User; }
  };
  // Mutable because paintEngine() is const but must hand out a pointer through which painting
  // changes the engine.
  mutable TMoteur Moteur;
  QPaintEngine* paintEngine() const override { return &Moteur; }

 protected:
  // Gives the device a plausible size, resolution and depth; the value 1 keeps the remaining
  // metrics from being zero.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight: return 400;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      default: return 1;
    }
  }
};

// A picture (the pages of a report) keeps the texts as characters, whether
// written at a point or laid out in a rectangle, elided or not.
TEST(Canvas, TexteEnCaracteresSurUneImageVectorielle) {
  QPicture image;
  {
    // The recording painter must end before the picture can be replayed.
    QPainter peintre(&image);
    peintre.setFont(PoliceEssai());
    TCanvas canvas(peintre);
    canvas.TextOut(5, 5, u"Bonjour"_qs);
    QRect zone(0, 40, 300, 30);
    canvas.DrawText(zone, u"Deuxième ligne"_qs, DT_LEFT | DT_SINGLELINE);
    QRect etroite(0, 80, 60, 30);
    canvas.DrawText(etroite, u"une phrase bien trop longue"_qs, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    // A text in another font and colour gives the painter's back.
    const QFont police = peintre.font();
    const QPen crayon = peintre.pen();
    QFont grasse = PoliceEssai();
    grasse.setBold(true);
    canvas.SetFontColor(Qt::red);
    canvas.TextOut(5, 120, u"Gras"_qs, grasse);
    EXPECT_EQ(peintre.font(), police);
    EXPECT_EQ(peintre.pen(), crayon);
  }
  TSurfaceTextes surface;
  {
    QPainter rejeu(&surface);
    image.play(&rejeu);
  }
  // Four drawing calls must give four text items in the same order, so each index below names one
  // call. The elided text is one item that ends with the ellipsis character.
  ASSERT_EQ(surface.Moteur.Textes.size(), 4);
  EXPECT_EQ(surface.Moteur.Textes[0], u"Bonjour"_qs);
  EXPECT_EQ(surface.Moteur.Textes[1], u"Deuxième ligne"_qs);
  EXPECT_TRUE(surface.Moteur.Textes[2].endsWith(u"…"_qs)) << surface.Moteur.Textes[2].toStdString();
  EXPECT_EQ(surface.Moteur.Textes[3], u"Gras"_qs);
}

}  // namespace
}  // namespace orvane
