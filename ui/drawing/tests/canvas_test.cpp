#include "ui/drawing/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace orvane {
namespace {

QFont PoliceEssai() { return QFont(u"DejaVu Sans"_qs, 10); }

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
  const std::vector<Cas> cas = {
      {"sans ellipse: tel quel", phrase, {60, ligne}, DT_SINGLELINE, false, 1},
      {"une ligne, ellipse", phrase, {60, ligne}, DT_SINGLELINE | DT_END_ELLIPSIS, true, 1},
      {"une ligne: les retours deviennent des blancs", u"a\nb"_qs, {200, ligne}, DT_SINGLELINE | DT_END_ELLIPSIS,
       false, 1},
      {"coupé aux mots sur deux lignes", phrase, {120, 2 * ligne}, DT_WORDBREAK | DT_END_ELLIPSIS, true, 2},
      {"tient: rien de coupé", u"court"_qs, {120, 2 * ligne}, DT_WORDBREAK | DT_WORD_ELLIPSIS, false, 1},
  };
  for (const Cas& c : cas) {
    const QString affiche = TexteSelonDrapeaux(police, c.texte, c.place, c.drapeaux);
    EXPECT_EQ(affiche.endsWith(QChar(0x2026)), c.coupe) << c.nom << ": " << affiche.toStdString();
    EXPECT_EQ(affiche.count(QLatin1Char('\n')) + 1, c.lignes) << c.nom;
    for (const QString& l : affiche.split(QLatin1Char('\n')))
      EXPECT_LE(mesure.horizontalAdvance(l), std::max(c.place.width(), mesure.horizontalAdvance(c.texte))) << c.nom;
  }
}

TEST(Canvas, DrapeauxQt) {
  EXPECT_TRUE(DrapeauxQt(DT_LEFT) & Qt::TextShowMnemonic) << "sans DT_NOPREFIX: & souligne";
  EXPECT_FALSE(DrapeauxQt(DT_NOPREFIX) & Qt::TextShowMnemonic);
  EXPECT_EQ(DrapeauxQt(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX),
            static_cast<int32_t>(Qt::AlignHCenter | Qt::AlignVCenter) | Qt::TextSingleLine);
  EXPECT_EQ(DrapeauxQt(DT_RIGHT | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX),
            static_cast<int32_t>(Qt::AlignRight | Qt::AlignTop) | Qt::TextWordWrap)
      << "centré verticalement sur une seule ligne seulement";
}

TEST(Canvas, MesureEtEcriture) {
  QImage image(200, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(&image);
    canvas.SetFont(PoliceEssai());
    canvas.SetFontColor(Qt::black);
    EXPECT_EQ(canvas.PenColor(), QColor(Qt::black)) << "la couleur de la police est celle du crayon";
    QRect calcul(0, 0, 40, 0);
    const int32_t hauteur = canvas.DrawText(calcul, u"un deux trois quatre"_qs, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(hauteur, 3 * canvas.TailleM().height());
    EXPECT_EQ(calcul.height(), hauteur);
    QRect uneLigne(0, 0, 40, 0);
    canvas.DrawText(uneLigne, u"un deux"_qs, DT_CALCRECT);
    EXPECT_EQ(uneLigne.width(), canvas.TextWidth(u"un deux"_qs)) << "sans DT_WORDBREAK: une ligne";
    EXPECT_LT(uneLigne.height(), 2 * canvas.TailleM().height());

    canvas.SetBrushColor(Qt::yellow);
    canvas.SetBrushStyle(bsClear);
    canvas.FillRect(QRect(0, 0, 10, 10));
    canvas.SetBrushStyle(bsSolid);
    canvas.TextOut(100, 0, u"a"_qs);
    canvas.VoilerRect(QRect(150, 40, 20, 20), 1);
  }
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "pinceau transparent: rien";
  EXPECT_EQ(image.pixelColor(100, 1), QColor(Qt::yellow)) << "TextOut sur le fond du pinceau";
  const QColor voile = image.pixelColor(160, 50);
  EXPECT_LT(voile.red(), 255) << "voile vert sur le blanc";
  EXPECT_EQ(voile.green(), 255);
}

TEST(Canvas, AjusterPolice) {
  QImage image(10, 10, QImage::Format_ARGB32);
  TCanvas canvas(&image);
  canvas.SetFont(PoliceEssai());
  QSize taille(200, 30);
  EXPECT_TRUE(canvas.AjusterPolice(taille, u"abc"_qs));
  EXPECT_EQ(canvas.Font().pixelSize(), 30);
  taille = QSize(40, 30);
  EXPECT_TRUE(canvas.AjusterPolice(taille, u"abcdefgh"_qs));
  EXPECT_LE(taille.width(), 40);
  EXPECT_LT(canvas.Font().pixelSize(), 30);
  taille = QSize(1, 30);
  EXPECT_FALSE(canvas.AjusterPolice(taille, u"abcdefgh"_qs));
  EXPECT_EQ(canvas.Font().pixelSize(), 3) << "jamais sous 3";
}

}  // namespace
}  // namespace orvane
