/*
 * Draws with the canvas painters into small in-memory pictures and compares returned rectangles,
 * font colours and single pixels with fixed values. The table tests build a fresh picture for each
 * row, so no row sees the drawing of another. Pixels are read once the canvas has gone out of
 * scope or its painter has been ended. The last test asks something else: whether a painter hands
 * the canvas back with the pen and brush it received.
 */
#include "ui/drawing/fonds_etats.h"

#include "application/parametres/options_orvane.h"
#include "testing/ecrans/theme_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/formes_lissees.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// QImage::pixel returns the alpha too, so a bare 0xRRGGBB would not equal an opaque pixel.
// Rgb(0xE2E2E2) gives 0xFFE2E2E2.
QRgb Rgb(uint32_t rrggbb) { return 0xFF000000u | rrggbb; }

// A 20 x 20 magenta picture at 96 DPI.
struct SurfaceFondsEtats {
  // A new QImage has undefined pixels until it is filled. Magenta is in none of the colour tables
  // below, so a pixel that still reads 0xFF00FF was not painted.
  QImage Image{20, 20, QImage::Format_ARGB32};
  SurfaceFondsEtats() { Image.fill(Qt::magenta); }
};

TEST(FondsEtats, FondDesSixEtatsDansLesDeuxThemes) {
  struct Cas {
    const char* Nom;
    EnumFBITypeImage Etat;
    bool Sombre;
    // Zero can stand for "not filled" because no row of this table expects a black background.
    uint32_t Fond;  // 0: not filled
    uint32_t Police;
  };
  const std::vector<Cas> cas = {
      {"normal clair", FBITI_Normal, false, 0, 0x4B4B4B},
      {"normal sombre", FBITI_Normal, true, 0, 0xFFFFFF},
      {"inactif clair", FBITI_Disabled, false, 0xE2E2E2, 0xC5C5C5},
      {"inactif sombre", FBITI_Disabled, true, 0xE2E2E2, 0x6B6E77},
      {"survolé clair", FBITI_MouseOn, false, 0xE2E2E2, 0x4B4B4B},
      {"survolé sombre", FBITI_MouseOn, true, 0x6B6E77, 0xFFFFFF},
      {"clic", FBITI_Click, false, 0x6B6E77, 0xFFFFFF},
      {"enfoncé", FBITI_Down, true, 0x6B6E77, 0xFFFFFF},
      {"enfoncé survolé", FBITI_DownMouseOn, false, 0x4B4B4B, 0xFFFFFF},
  };
  for (const Cas& c : cas) {
    // Lives until the end of the iteration, so both the drawing and the colour checks run under
    // this row's theme.
    const TThemeEssai theme(c.Sombre);
    SurfaceFondsEtats surface;
    TCanvas canvas(&surface.Image);
    // The returned rectangle is one pixel in from each side: (2, 2) with 10 x 10 becomes (3, 3)
    // with 8 x 8, whatever the state.
    const QRect interieur = DessinerFond6Etats(canvas, QRect(2, 2, 10, 10), c.Etat, false, clNone, clNone, clNone);
    EXPECT_EQ(interieur, QRect(3, 3, 8, 8)) << c.Nom;
    EXPECT_EQ(canvas.FontColor().rgb(), Rgb(c.Police)) << c.Nom;
    // The font colour has to be read from the live canvas above. The painter is then ended by
    // hand, as the canvas stays in scope while the pixels are read.
    canvas.Peintre().end();
    // (2, 2) is the first pixel of the rectangle and (1, 1) the last one before it, so the pair
    // also pins where the fill begins.
    EXPECT_EQ(surface.Image.pixel(2, 2), c.Fond == 0 ? Rgb(0xFF00FF) : Rgb(c.Fond)) << c.Nom;
    EXPECT_EQ(surface.Image.pixel(1, 1), Rgb(0xFF00FF)) << c.Nom;
  }
  // Filled inside in every state; the state's brush wins over the one given.
  SurfaceFondsEtats surface;
  {
    TCanvas canvas(&surface.Image);
    // With the fill flag set, the normal state paints the inner rectangle only: (0, 0) stays
    // magenta while (1, 1) turns red.
    DessinerFond6Etats(canvas, QRect(0, 0, 10, 10), FBITI_Normal, true, clRed, clNone, clNone);
    // Same red brush, but the pressed state brings its own colour, so (11, 1) reads 0x6B6E77.
    DessinerFond6Etats(canvas, QRect(10, 0, 10, 10), FBITI_Down, true, clRed, clNone, clNone);
  }
  EXPECT_EQ(surface.Image.pixel(0, 0), Rgb(0xFF00FF));
  EXPECT_EQ(surface.Image.pixel(1, 1), Rgb(0xFF0000));
  EXPECT_EQ(surface.Image.pixel(11, 1), Rgb(0x6B6E77));
}

TEST(FondsEtats, CadreDesSixEtatsDansLesDeuxThemes) {
  struct Cas {
    const char* Nom;
    EnumFBITypeImage Etat;
    bool Sombre;
    bool Cadre;
    // Only this column may carry the "nothing drawn" mark. Black is a real expected fill in this
    // table (normal sombre), so a zero in Fond means black unless Crayon is zero as well.
    uint32_t Crayon;  // at (2, 2); 0: nothing drawn
    uint32_t Fond;    // at (5, 5)
  };
  const std::vector<Cas> cas = {
      {"normal sans cadre: rien", FBITI_Normal, false, false, 0, 0},
      {"normal clair", FBITI_Normal, false, true, 0xC5C5C5, 0xF8F8F8},
      {"normal sombre", FBITI_Normal, true, true, 0xFFFFFF, 0x000000},
      {"inactif", FBITI_Disabled, true, true, 0xD9DBDC, 0x000000},
      {"clic clair", FBITI_Click, false, true, 0x6B6E77, 0xC5C5C5},
      {"enfoncé sombre", FBITI_Down, true, true, 0xF8F8F8, 0xC5C5C5},
      {"survolé clair", FBITI_MouseOn, false, true, 0x6B6E77, 0xE2E2E2},
      {"enfoncé survolé sombre", FBITI_DownMouseOn, true, true, 0xE2E2E2, 0xE2E2E2},
      {"enfoncé sans cadre: rempli", FBITI_Down, false, false, 0xC5C5C5, 0xC5C5C5},
  };
  for (const Cas& c : cas) {
    const TThemeEssai theme(c.Sombre);
    SurfaceFondsEtats surface;
    {
      TCanvas canvas(&surface.Image);
      // The rectangle covers 2 to 11 on both axes. (2, 2) therefore lies on the frame, (5, 5) well
      // inside, and (12, 12) is the first pixel past the corner.
      canvas.DessinerCadre6Etats(QRect(2, 2, 10, 10), c.Etat, c.Cadre, clNone);
    }
    EXPECT_EQ(surface.Image.pixel(2, 2), c.Crayon == 0 ? Rgb(0xFF00FF) : Rgb(c.Crayon)) << c.Nom;
    EXPECT_EQ(surface.Image.pixel(5, 5), c.Crayon == 0 ? Rgb(0xFF00FF) : Rgb(c.Fond)) << c.Nom;
    EXPECT_EQ(surface.Image.pixel(12, 12), Rgb(0xFF00FF)) << c.Nom << ": x2 and y2 stay outside";
  }
}

TEST(FondsEtats, RemplissageTranslucideEtVoile) {
  SurfaceFondsEtats surface;
  {
    TCanvas canvas(&surface.Image);
    // The three calls use separate 10 x 10 quarters, so no blend lands on the result of another.
    canvas.RemplirRectAlpha(0, QRect(0, 0, 10, 10), clBlack, clWhite);
    canvas.RemplirRectAlpha(255, QRect(10, 10, 10, 10), clNone, clWhite);
    canvas.RemplirRectAlpha(128, QRect(10, 0, 10, 10), clNone, clWhite);
  }
  EXPECT_EQ(surface.Image.pixel(5, 5), Rgb(0xFF00FF)) << "alpha 0 leaves the pixels";
  EXPECT_EQ(surface.Image.pixel(0, 5), Rgb(0x000000)) << "yet draws the frame";
  EXPECT_EQ(surface.Image.pixel(9, 9), Rgb(0x000000));
  EXPECT_EQ(surface.Image.pixel(15, 15), Rgb(0xFFFFFF));
  // White over magenta changes green alone, as red and blue are 255 in both. Green goes from 0 to
  // 255 * 128 / 255 = 128, and the tolerance of 2 absorbs rounding.
  EXPECT_NEAR(qGreen(surface.Image.pixel(15, 5)), 128, 2);
}

TEST(FondsEtats, MarqueursEtFlecheBloc) {
  // The block arrow at (0, 0) of size 8: made 9, h = 4, t = 3.
  const std::array<QPoint, 7> attendus = {QPoint(0, 3),  QPoint(4, 3), QPoint(4, 0), QPoint(9, 5),
                                          QPoint(4, 10), QPoint(4, 7), QPoint(0, 7)};
  // The arrays are compared in order, so the starting corner and the direction count: from the top
  // left of the shaft, clockwise round the tip at (9, 5).
  EXPECT_EQ(PointsFlecheBloc(0, 0, 8), attendus);
  struct Cas {
    const char* Nom;
    uint8_t Genre;
    QRect Attendu;
  };
  const std::vector<Cas> cas = {
      {"carré", tkSquare, {2, 3, 7, 7}}, {"cercle", tkCircle, {2, 3, 7, 7}}, {"barre", tkBar, {2, 3, 7, 2}},
      {"ligne", tkLine, {2, 3, 7, 1}},   {"flèche", tkArrow, {2, 3, 7, 8}},  {"autre", 9, {0, 0, 0, 0}},
  };
  for (const Cas& c : cas) {
    SurfaceFondsEtats surface;
    TCanvas canvas(&surface.Image);
    EXPECT_EQ(DrawTick(canvas, 2, 3, 7, c.Genre, clBlue, clLime), c.Attendu) << c.Nom;
  }
  // The line is one pixel high, filled in the pen's colour.
  SurfaceFondsEtats surface;
  {
    TCanvas canvas(&surface.Image);
    DrawTick(canvas, 2, 3, 7, tkLine, clBlue, clLime);
  }
  EXPECT_EQ(surface.Image.pixel(5, 3), Rgb(0x0000FF));
  EXPECT_EQ(surface.Image.pixel(5, 4), Rgb(0xFF00FF));
  EXPECT_EQ(surface.Image.pixel(9, 3), Rgb(0xFF00FF)) << "x2 outside";
}

TEST(FondsEtats, CasesSimples) {
  EXPECT_EQ(CouleursCaseSimple({.Actif = false}).Fond, CouleurRGB(0xEDEDED));
  EXPECT_EQ(CouleursCaseSimple({.Survole = true}).Cadre, clHighlight);
  // Pressed wins over hovered: with both set the frame is black and no longer the highlight
  // colour.
  EXPECT_EQ(CouleursCaseSimple({.Survole = true, .Enfonce = true}).Cadre, CouleurRGB(0x000000));
  EXPECT_EQ(CouleursCaseSimple({}).Marque, CouleurRGB(0x4B4B4B));
  {
    // A checked radio of size 5 fills its whole circle with its mark.
    SurfaceFondsEtats surface;
    surface.Image.fill(Qt::white);
    {
      TCanvas canvas(&surface.Image);
      EXPECT_EQ(DessinerBoutonRadioSimple(canvas, 0, 0, 5, {.Coche = true, .Radio = true}), QRect(0, 0, 5, 5));
      // Size 4 becomes 5, which gives the circle a centre pixel: 10 + 2 = 12 across and 2 down,
      // read below.
      EXPECT_EQ(DessinerBoutonRadioSimple(canvas, 10, 0, 4, {.Radio = true}), QRect(10, 0, 5, 5)) << "made odd";
    }
    EXPECT_EQ(surface.Image.pixel(2, 2), Rgb(0x4B4B4B));
    EXPECT_EQ(surface.Image.pixel(12, 2), Rgb(0xFFFFFF));
  }
  {
    // Checked box of 13 with a pen of 2: four strokes through the knee at (4, 9) and down.
    SurfaceFondsEtats surface;
    surface.Image.fill(Qt::white);
    TCanvas canvas(&surface.Image);
    canvas.SetPenWidth(2);
    EXPECT_EQ(DessinerCaseACocherSimple(canvas, 0, 0, 13, {.Coche = true}), QRect(0, 0, 13, 13));
    EXPECT_EQ(canvas.PenWidth(), 2) << "the pen width is given back";
    // The canvas had to outlive the drawing for the pen width check, so the painter is ended here
    // before the pixels are read.
    canvas.Peintre().end();
    // One step right and one up from the knee at (4, 9), so on the rising stroke.
    EXPECT_EQ(surface.Image.pixel(5, 8), Rgb(0x4B4B4B));
    EXPECT_EQ(surface.Image.pixel(6, 2), Rgb(0xFFFFFF));
  }
}

// Every painter that gives the canvas back leaves its pen (colour, style,
// width) and brush (colour, style) as it found them.
TEST(FondsEtats, LesPeintresRendentLeCanvas) {
  // One lambda below holds this by reference, so it must stay alive as long as the list.
  TCtrlColors couleurs = TCtrlColors::CreateMulti(clBlack, clYellow, clBlue);
  const std::vector<std::pair<const char*, std::function<void(TCanvas)>>> peintres = {
      {"DrawArrow", [](TCanvas c) { DrawArrow(c, 1, 1, 7, kFlecheBas, clRed, clBlue); }},
      {"DrawTick carré", [](TCanvas c) { DrawTick(c, 1, 1, 7, tkSquare, clRed, clBlue); }},
      {"DrawTick ligne", [](TCanvas c) { DrawTick(c, 1, 1, 7, tkLine, clRed, clBlue); }},
      {"DrawTick flèche", [](TCanvas c) { DrawTick(c, 1, 1, 7, tkArrow, clRed, clBlue); }},
      {"case simple", [](TCanvas c) { DessinerCaseACocherSimple(c, 1, 1, 13, {.Coche = true}); }},
      {"radio simple", [](TCanvas c) { DessinerBoutonRadioSimple(c, 1, 1, 13, {.Coche = true}); }},
      {"case lissée", [](TCanvas c) { DessinerCaseACocher(c, QRect(1, 1, 16, 16), {.Coche = true}); }},
      {"case grisée", [](TCanvas c) { DessinerCaseACocher(c, QRect(1, 1, 16, 16), {.Grise = true}); }},
      {"radio lissée", [](TCanvas c) { DessinerBoutonRadio(c, QRect(1, 1, 16, 16), {.Coche = true}); }},
      {"forme avec texte",
       [&couleurs](TCanvas c) {
         DessinerFormeAvecTexte(c, csHexagon, QRect(1, 1, 18, 18), couleurs, u"AB"_qs, sEncadree, pLisere, false, true);
       }},
      {"pilule", [](TCanvas c) { DessinerBoutonPilule(c, QRect(0, 0, 40, 16), u"Ok"_qs, nullptr, 0); }},
      {"étiquette", [](TCanvas c) { DessinerEtiquetteFleche(c, QRect(10, 10, 1, 1), 0, u"x"_qs, 0, clRed, clBlue); }},
  };
  for (const auto& [nom, peintre] : peintres) {
    // A painter that leaves a solid pen behind would go unnoticed with psSolid alone; the dashed
    // and clear pens expose it.
    for (const TPenStyle style : {psSolid, psDash, psClear}) {
      QImage image(40, 40, QImage::Format_ARGB32);
      image.fill(Qt::white);
      TCanvas canvas(&image);
      // Green, cyan and width 3 appear in none of the painters' arguments, so a value left over
      // from a painter cannot pass for the original.
      canvas.SetPenColor(Qt::green);
      canvas.SetPenStyle(style);
      canvas.SetPenWidth(3);
      canvas.SetBrushColor(Qt::cyan);
      canvas.SetBrushStyle(bsClear);
      peintre(canvas);
      EXPECT_EQ(canvas.PenColor(), QColor(Qt::green)) << nom;
      EXPECT_EQ(canvas.PenStyle(), style) << nom;
      EXPECT_EQ(canvas.PenWidth(), 3) << nom;
      EXPECT_EQ(canvas.BrushColor(), QColor(Qt::cyan)) << nom;
      EXPECT_EQ(canvas.BrushStyle(), bsClear) << nom;
    }
  }
}

}  // namespace
}  // namespace orvane
