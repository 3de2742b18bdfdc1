/*
 * Checks the glyph descriptor, the rules that turn an overlay mark into a character, a colour and
 * a backdrop, and the painting of both. The painting tests draw into small images and count pixels
 * of an exact colour, or compare whole images. The painter keeps fittings, disks and glyph cells
 * between calls; this state is shared by the tests, and registering the icon font again empties
 * the kept disks and cells. The fixture loads that font before each painting test, since without
 * it the glyphs could not be checked.
 */
#include "ui/drawing/info_char.h"

#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/police_icones.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace orvane {
namespace {

TEST(InfoChar, OperationsDuDescripteur) {
  const TypeInfoChar base = TypeInfoChar::CreateBasic(C_icon_cog, clRed, efsDown, rPetit);
  struct Cas {
    const char* nom;
    TypeInfoChar info;
    bool initialise;
    QString caracteres;
  };
  // A string that is empty or holds just U+0000 counts as not initialized, and its text is then a
  // single U+0000 character, not an empty string.
  const std::vector<Cas> cas = {
      {"basic", base, true, QString(QChar(0xF013))},
      {"empty", TypeInfoChar::Empty(), false, QString(QChar(0))},
      {"string", TypeInfoChar::CreateBaseString(u"AB"_qs, clNone, efsNormal), true, u"AB"_qs},
      {"string U+0000", TypeInfoChar::CreateBaseString(QString(QChar(0)), clNone, efsNormal), false, QString(QChar(0))},
      {"string empty", TypeInfoChar::CreateBaseString(QString(), clNone, efsNormal), false, QString(QChar(0))},
      {"full", TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementHaut, fcRed, efsNormal), true,
       QString(QChar(0xF007))},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.info.Initialized(), c.initialise) << c.nom;
    EXPECT_EQ(c.info.CharsString(), c.caracteres) << c.nom;
    EXPECT_EQ(c.info.BkgColor, clNone) << c.nom;
  }
  // The last case is the starting point for the rest of the test, so a new case has to be added
  // before it.
  const TypeInfoChar full = cas.back().info;
  EXPECT_EQ(full.FontColor, clNone) << "the glyph takes the canvas colour";
  EXPECT_EQ(full.FRatio, rNormal);
  const TypeInfoChar texte = TypeInfoChar::CreateFullSupText(C_icon_user, u"12"_qs, kAlignementBas, fcBlue, efsNormal);
  EXPECT_EQ(texte.FSuperposition, fsNone);
  EXPECT_EQ(texte.FSuperpositionText, u"12"_qs);
  TypeInfoChar remis = full;
  remis.HintCommentaire = u"x"_qs;
  // The hint is checked on its own after the reset because equality does not look at it.
  remis.Reset();
  EXPECT_EQ(remis, TypeInfoChar());
  EXPECT_TRUE(remis.HintCommentaire.isEmpty());

  // Equality ignores the size class, the background and the hint; nothing else.
  struct Difference {
    const char* nom;
    // Plain function pointers suffice because none of the lambdas captures anything.
    void (*changer)(TypeInfoChar&);
    bool egal;
  };
  const std::vector<Difference> differences = {
      {"ratio", [](TypeInfoChar& i) { i.FRatio = rGrand; }, true},
      {"fond", [](TypeInfoChar& i) { i.BkgColor = clBlue; }, true},
      {"hint", [](TypeInfoChar& i) { i.HintCommentaire = u"h"_qs; }, true},
      {"code", [](TypeInfoChar& i) { i.FCodeChar = C_icon_lock; }, false},
      {"marque", [](TypeInfoChar& i) { i.FSuperposition = fsDelete; }, false},
      {"place", [](TypeInfoChar& i) { i.FSupVAlign = kAlignementBas; }, false},
      {"texte sup", [](TypeInfoChar& i) { i.FSuperpositionText = u"1"_qs; }, false},
      {"chaine", [](TypeInfoChar& i) { i.FOrvaString = u"a"_qs; }, false},
      {"couleur", [](TypeInfoChar& i) { i.FontColor = clBlue; }, false},
      {"couleur sup", [](TypeInfoChar& i) { i.SuperposClr = fcGreen; }, false},
      {"etat", [](TypeInfoChar& i) { i.PictoState = efsDisabled; }, false},
  };
  for (const Difference& d : differences) {
    TypeInfoChar autre = full;
    d.changer(autre);
    EXPECT_EQ(autre == full, d.egal) << d.nom;
    EXPECT_EQ(autre != full, !d.egal) << d.nom;
  }

  struct Mise {
    TypeOrvaFontSuperposition marque;
    TypeOrvaFontColor couleur;
    int32_t place;
    bool change;
    TypeOrvaFontColor couleurApres;
  };
  // The start is a red lock at the top. A colour of fcNone means keep the present one: moving the
  // lock to the bottom with fcNone reports a change yet stays red. The result is true only when
  // mark, place or colour really differs.
  for (const Mise& m : std::vector<Mise>{{fsLock, fcNone, kAlignementHaut, false, fcRed},
                                         {fsLock, fcRed, kAlignementHaut, false, fcRed},
                                         {fsLock, fcBlue, kAlignementHaut, true, fcBlue},
                                         {fsLock, fcNone, kAlignementBas, true, fcRed},
                                         {fsDelete, fcNone, kAlignementHaut, true, fcRed}}) {
    TypeInfoChar i = full;
    EXPECT_EQ(i.UpdateSuperposition(m.marque, m.couleur, m.place), m.change) << m.marque << " " << m.couleur;
    EXPECT_EQ(i.FSuperposition, m.marque);
    EXPECT_EQ(i.FSupVAlign, m.place);
    EXPECT_EQ(i.SuperposClr, m.couleurApres);
  }
}

TEST(InfoChar, TableDesSuperpositions) {
  // That is fsNone plus 55 marks. Two marks share a glyph, which leaves 54 distinct ones in the
  // set below.
  EXPECT_EQ(kSuperpositions.size(), 56u);
  EXPECT_EQ(kSuperpositions[fsNone].Glyphe, 0);
  std::set<TypeCodeChar> glyphes;
  for (size_t i = 1; i < kSuperpositions.size(); ++i) {
    EXPECT_GE(kSuperpositions[i].Glyphe, 0xE900) << i;
    EXPECT_LE(kSuperpositions[i].Glyphe, 0xF2D4) << i;
    glyphes.insert(kSuperpositions[i].Glyphe);
  }
  EXPECT_EQ(glyphes.size(), 54u) << "the two ticks share a glyph";
  int32_t rectangles = 0;
  // The count must agree with the set of eleven rectangle marks listed in the next test.
  for (const auto& d : kSuperpositions) rectangles += d.Fond == fspRectangle ? 1 : 0;
  EXPECT_EQ(rectangles, 11);
}

// Every mark x a few colours x the three states.
TEST(InfoChar, ResolutionDeLaSuperposition) {
  // A colour picked to be recognisable, so that a result equal to it can be put down to the font
  // colour passed in.
  const QColor police(10, 20, 30);
  // Restates the colour rule apart from the code under test. The disabled state overrides any
  // colour; the down state takes the pale variants. Without a colour of its own, a mark uses the
  // glyph colour, or the background colour when down.
  const auto couleur = [](TypeOrvaFontColor c, TypeOrvaFontState etat) -> QColor {
    const bool pale = etat == efsDown;
    if (etat == efsDisabled) return CouleurQt(CouleurGlyphe(false));
    switch (c) {
      case fcRed: return CouleurQt(CouleurRouge(pale));
      case fcGreen: return CouleurQt(CouleurVerte(pale));
      case fcBlue: return CouleurQt(CouleurBleue(pale));
      case fcGrayed: return CouleurQt(CouleurGrise(pale));
      default: return CouleurQt(pale ? CouleurFond() : CouleurGlyphe(true));
    }
  };
  const std::set<int32_t> rectangles = {fsQuestion,       fsExclamation, fsInformation, fsVS,
                                        fsEntreprise,     fsEditer,      fsAlternance,  fsListe,
                                        fsPremierSecours, fsFicheTVide,  fsFicheTPleine};
  for (int32_t m = 0; m < kNombreSuperpositions; ++m) {
    const auto marque = static_cast<TypeOrvaFontSuperposition>(m);
    for (const TypeOrvaFontColor donnee : {fcNone, fcRed, fcBlue, fcBaseColor}) {
      for (const TypeOrvaFontState etat : {efsNormal, efsDisabled, efsDown}) {
        const TypeSuperpositionResolue r = ResoudreSuperposition(marque, donnee, etat, police);
        EXPECT_EQ(r.Caractere, kSuperpositions[m].Glyphe);
        // The backdrop depends on the order of the enumeration: marks up to fsCheckAll, fsNone
        // included, have a halo, and the later ones a rectangle if listed above, otherwise a disk.
        // A mark inserted before fsCheckAll would move this limit.
        const TypeFondSuperposition fond =
            m <= fsCheckAll ? fspHalo : (rectangles.count(m) != 0 ? fspRectangle : fspDisque);
        EXPECT_EQ(r.Fond, fond) << m;
        TypeOrvaFontColor attendue = donnee;
        // These marks have a fixed colour that replaces the one asked for, whereas fsLock and
        // fsNePasDeranger below only turn red when none was asked for.
        if (marque == fsCheckNone || marque == fsDelete || marque == fsVS) attendue = fcRed;
        if (marque == fsCheckPartial) attendue = fcGrayed;
        if (marque == fsCheckAll) attendue = fcGreen;
        if ((marque == fsLock || marque == fsNePasDeranger) && donnee == fcNone) attendue = fcRed;
        QColor c = couleur(attendue, etat);
        // The base colour is applied last and so beats even the fixed colours: fsDelete with
        // fcBaseColor takes the font colour, not red. Only the disabled state is stronger.
        if (donnee == fcBaseColor) c = etat == efsDisabled ? CouleurQt(CouleurGlyphe(false)) : police;
        EXPECT_EQ(r.Couleur, c) << m << " " << donnee << " " << etat;
      }
    }
  }
  // A mark counts as coloured if it has a fixed colour, a default one, or one asked for. fsUnlock
  // has neither of the first two, so it becomes coloured only once fcOrange is set.
  TypeInfoChar i = TypeInfoChar::CreateFull(C_icon_user, fsCheckAll, kAlignementBas, fcNone, efsNormal);
  EXPECT_TRUE(SuperpositionColoree(i));
  i.FSuperposition = fsUnlock;
  EXPECT_FALSE(SuperpositionColoree(i));
  i.FSuperposition = fsNePasDeranger;
  EXPECT_TRUE(SuperpositionColoree(i));
  i.FSuperposition = fsUnlock;
  i.SuperposClr = fcOrange;
  EXPECT_TRUE(SuperpositionColoree(i));
}

class InfoCharPeint : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no pixel count is made without
  // the font.
  void SetUp() override { ASSERT_TRUE(ChargerPoliceOrvaFont()); }
  // A new QImage has undefined pixels, hence the fill. The premultiplied format is also one for
  // which the painter keeps glyph cells, so the tests using it go through that path.
  static QImage Image(int32_t cote) {
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
  }
  // Only exact matches count. Smoothed edge pixels are blends and are left out, which is why the
  // tests ask for modest minimum counts. The zone's last row and column are included, and it must
  // lie inside the image.
  static int32_t Pixels(const QImage& image, const QColor& couleur, const QRect& zone) {
    int32_t n = 0;
    for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
      for (int32_t x = zone.left(); x <= zone.right(); ++x)
        if (image.pixelColor(x, y) == couleur) ++n;
    return n;
  }
};

TEST_F(InfoCharPeint, SuperpositionEtFond) {
  QImage image = Image(64);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(QColor(0, 0, 255));
    canvas.SetPenColor(Qt::black);
    const TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
    const QRect boite = DessinerInfoChar(canvas, image.rect(), info, kAlignementGauche, kAlignementHaut);
    // Drawing and measuring must agree on the box, as a caller may lay out with one and paint with
    // the other.
    EXPECT_EQ(boite, MesurerInfoChar(canvas, image.rect(), info));
    EXPECT_EQ(canvas.BrushColor(), QColor(0, 0, 255)) << "the canvas is given back";
    EXPECT_EQ(canvas.PenColor(), QColor(Qt::black));
  }
  // A red lock on a disk in the brush colour of entry, at the lower right.
  const QRect coin(32, 32, 32, 32);
  EXPECT_GT(Pixels(image, CouleurQt(CouleurRouge(false)), coin), 10);
  EXPECT_GT(Pixels(image, QColor(0, 0, 255), coin), 20);
  // The upper 20 rows hold no backdrop colour, so the mark is really placed at the bottom.
  EXPECT_EQ(Pixels(image, QColor(0, 0, 255), QRect(0, 0, 32, 20)), 0);
}

TEST_F(InfoCharPeint, CocheVerteEnHalo) {
  QImage image = Image(64);
  {
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(QColor(0, 0, 255));
    // Red is asked for, but this mark is always green when enabled. The absence of red pixels
    // below proves that the request was overridden.
    DessinerInfoChar(canvas, image.rect(),
                     TypeInfoChar::CreateFull(C_icon_user, fsCheckAll, kAlignementBas, fcRed, efsNormal),
                     kAlignementCentre);
  }
  EXPECT_GT(Pixels(image, CouleurQt(CouleurVerte(false)), image.rect()), 10);
  EXPECT_EQ(Pixels(image, CouleurQt(CouleurRouge(false)), image.rect()), 0);
  EXPECT_LT(Pixels(image, QColor(0, 0, 255), image.rect()), 200) << "a halo, no shape";
}

TEST_F(InfoCharPeint, TexteSuperposeEtTexteSimple) {
  QImage image = Image(64);
  {
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(QColor(255, 255, 0));
    DessinerInfoChar(canvas, image.rect(),
                     TypeInfoChar::CreateFullSupText(C_icon_user, u"12"_qs, kAlignementHaut, fcBlue, efsNormal),
                     kAlignementCentre, kAlignementCentre);
  }
  // The text's rectangle backdrop sits at the top right.
  EXPECT_GT(Pixels(image, QColor(255, 255, 0), QRect(32, 0, 32, 32)), 20);
  // Rows 40 to 63 must stay free of the backdrop colour, since the text was asked for at the top.
  EXPECT_EQ(Pixels(image, QColor(255, 255, 0), QRect(0, 40, 64, 24)), 0);

  // A capital letter fills the height.
  QImage lettre = Image(40);
  QRect boite;
  {
    QPainter peintre(&lettre);
    TCanvas canvas(peintre);
    canvas.SetPenColor(Qt::black);
    boite = DessinerInfoChar(canvas, lettre.rect(), TypeInfoChar::CreateBaseString(u"H"_qs, clNone, efsNormal),
                             kAlignementCentre, kAlignementCentre);
  }
  // Start values outside the picture: if no dark pixel is found, they stay at 40 and -1 and both
  // checks fail.
  int32_t haut = 40, bas = -1;
  // Finds the first and last row with a dark pixel; greys of 100 and above, such as faint smoothed
  // edges, are ignored. In a box of 40 the letter has to reach from row 2 or higher down to row 37
  // or lower.
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (qGray(lettre.pixel(x, y)) < 100) {
        haut = std::min(haut, y);
        bas = std::max(bas, y);
      }
  EXPECT_LE(haut, 2);
  EXPECT_GE(bas, 37);
}

TEST_F(InfoCharPeint, EtatInactif) {
  QImage image = Image(48);
  {
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    DessinerInfoChar(canvas, image.rect(),
                     TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcBlue, efsDisabled),
                     kAlignementCentre);
  }
  // The disabled state replaces the colour of glyph and mark alike, so the blue asked for must not
  // appear anywhere.
  EXPECT_EQ(Pixels(image, CouleurQt(CouleurBleue(false)), image.rect()), 0);
  EXPECT_GT(Pixels(image, CouleurQt(CouleurGlyphe(false)), image.rect()), 10);
}

// A canvas without device context whose writing fails midway.
class TCaptureEnEchec : public ICaptureCanvas {
 public:
  // Throws on the first text written, which is after the painter has begun to change the canvas's
  // settings.
  void TextOut(int32_t, int32_t, const QString&) override { throw std::runtime_error("échec"); }
};

TEST_F(InfoCharPeint, EtatRenduMemeApresUnEchec) {
  TCanvas canvas(std::make_shared<TCaptureEnEchec>());
  // Font, brush and pen get unusual values so that a setting left over from the painting would be
  // noticed.
  QFont police(u"Serif"_qs);
  police.setPixelSize(11);
  canvas.SetFont(police);
  canvas.SetBrushColor(QColor(1, 2, 3));
  canvas.SetBrushStyle(bsSolid);
  canvas.SetPenColor(QColor(4, 5, 6));
  const TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
  // Measuring has to succeed on this canvas, which means it writes no text: otherwise the
  // exception would end the test here.
  const QRect mesure = MesurerInfoChar(canvas, QRect(0, 0, 40, 40), info);
  EXPECT_THROW(DessinerInfoChar(canvas, QRect(0, 0, 40, 40), info, kAlignementGauche, kAlignementHaut),
               std::runtime_error);
  // The exception leaves in the middle of the painting, so these values hold only if the settings
  // are restored on that path too, not just at the normal end.
  EXPECT_EQ(canvas.Font().family(), u"Serif"_qs);
  EXPECT_EQ(canvas.Font().pixelSize(), 11);
  EXPECT_EQ(canvas.BrushColor(), QColor(1, 2, 3));
  EXPECT_EQ(canvas.BrushStyle(), bsSolid);
  EXPECT_EQ(canvas.PenColor(), QColor(4, 5, 6));
  EXPECT_EQ(canvas.FontColor(), QColor(4, 5, 6)) << "the font colour still follows the pen";
  EXPECT_EQ(mesure.topLeft(), QPoint(0, 0));
  EXPECT_GE(mesure.width(), mesure.height()) << "square with an overlay";
}

TEST_F(InfoCharPeint, GlypheAvecReglagesLibresEtDansUneForme) {
  QImage image = Image(48);
  {
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(Qt::white);
    // This overload takes the mark, its colour, place and state as separate arguments instead of a
    // descriptor. fcNone is passed, yet red is expected, because fsDelete has its own colour.
    const QRect boite = DessinerGlyphe(canvas, image.rect(), QString(QChar(C_icon_user)), kAlignementCentre,
                                       kAlignementCentre, fsDelete, fcNone, kAlignementBas, efsNormal, clNone, clNone);
    EXPECT_FALSE(boite.isEmpty());
  }
  EXPECT_GT(Pixels(image, CouleurQt(CouleurRouge(false)), QRect(24, 24, 24, 24)), 5);

  QImage forme = Image(48);
  {
    QPainter peintre(&forme);
    TCanvas canvas(peintre);
    const TCtrlColors couleurs = TCtrlColors::CreateMulti(CouleurRGB(0x000000), CouleurRGB(0x00FF00), clNone);
    const TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
    // The two calls differ only in the last argument but one: true measures, false draws. Both
    // must give the same shape rectangle.
    const TypeResultatForme mesure =
        DessinerInfoCharDansForme(canvas, forme.rect(), info, csCircle, couleurs, sRemplie, pSans, true, true);
    // All 48 x 48 = 2304 pixels must still be white.
    EXPECT_EQ(Pixels(forme, QColor(Qt::white), forme.rect()), 48 * 48) << "measuring draws nothing";
    const TypeResultatForme dessin =
        DessinerInfoCharDansForme(canvas, forme.rect(), info, csCircle, couleurs, sRemplie, pSans, false, true);
    EXPECT_EQ(dessin.RectForme, mesure.RectForme);
    // With a mark on it, the glyph's box is expected to be square, which suits the circle around
    // it.
    EXPECT_EQ(dessin.RectTexte.width(), dessin.RectTexte.height());
  }
  EXPECT_GT(Pixels(forme, CouleurQt(CouleurRouge(false)), forme.rect()), 3);
}

// Fittings are kept by text, face and box size: asked again in another
// order, each gives what it gave the first time, and a painted glyph is
// the same picture at its second paint.
TEST_F(InfoCharPeint, AjustementsRetenusParTexteEtTaille) {
  const TypeInfoChar glyphe = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
  const TypeInfoChar texte = TypeInfoChar::CreateBaseString(u"Ab"_qs, clNone, efsNormal);
  const TypeInfoChar superpose =
      TypeInfoChar::CreateFullSupText(C_icon_cog, u"7"_qs, kAlignementHaut, fcRed, efsNormal);
  struct Cas {
    const TypeInfoChar* info;
    QSize boite;
  };
  // The same descriptor comes back with several boxes, including ones that differ in a single
  // dimension such as 40 x 40 and 40 x 20, so a fitting kept by text alone, or by width alone,
  // would give a wrong answer.
  const Cas cas[] = {{&glyphe, {40, 40}}, {&glyphe, {12, 12}},    {&glyphe, {40, 20}},   {&texte, {40, 40}},
                     {&texte, {12, 30}},  {&superpose, {40, 40}}, {&superpose, {16, 16}}};
  // One pixel is enough, because this canvas is used only for measuring.
  QImage brouillon = Image(1);
  QPainter peintre(&brouillon);
  TCanvas canvas(peintre);
  std::vector<QRect> premieres;
  for (const Cas& c : cas) premieres.push_back(MesurerInfoChar(canvas, QRect(QPoint(), c.boite), *c.info));
  // Goes from the last index down to 0; testing before the decrement avoids the wrap-around of an
  // unsigned index below zero.
  for (size_t i = std::size(cas); i-- > 0;) {
    const Cas& c = cas[i];
    const QRect mesure = MesurerInfoChar(canvas, QRect(QPoint(), c.boite), *c.info);
    EXPECT_EQ(mesure, premieres[i]) << i;
  }
  EXPECT_LT(premieres[1].height(), premieres[0].height()) << "the box size is part of what is kept";

  const auto peinte = [](const TypeInfoChar& info, int32_t cote) {
    QImage image = Image(cote);
    QPainter p(&image);
    DessinerInfoChar(p, image.rect(), info, kAlignementCentre, kAlignementCentre, clWhite);
    return image;
  };
  for (const TypeInfoChar* info : {&glyphe, &texte, &superpose}) {
    const QImage premiere = peinte(*info, 30);
    // A paint at another size in between: if its fitting took the place of the first, the third
    // picture would differ.
    peinte(*info, 18);
    EXPECT_EQ(peinte(*info, 30), premiere);
  }
}

// The overlays' disks are kept and drawn again where that gives the very
// pixels of filling them (a raster picture without clip): painted with a
// clip that changes nothing (filled each time) and without (kept), every
// mark, colour, state, size and place gives the same picture, on a
// background of varied colours where any rounding would show. Kept disks
// are dropped when the fonts change.
TEST_F(InfoCharPeint, DisquesGardesPeignentLesMemesPixels) {
  const TypeOrvaFontSuperposition marques[] = {fsLock, fsDelete, fsUnlock, fsAsterisk, fsQuestion, fsCheckAll};
  const TypeOrvaFontColor couleurs[] = {fcNone, fcBlue, fcRed};
  const TypeOrvaFontState etats[] = {efsNormal, efsDown, efsDisabled};
  const TColor fonds[] = {clNone, clWhite, CouleurRGB(0x2080C0)};
  const int32_t cotes[] = {13, 24, 37};
  const QPoint places[] = {{0, 0}, {3, 5}};
  const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32};
  const auto peinte = [](QImage::Format format, const TypeInfoChar& info, int32_t cote, QPoint place, TColor fond,
                         bool decoupe) {
    QImage image(cote + 8, cote + 8, format);
    // Neighbouring pixels get very different values, so a blend that rounds differently by one
    // step is likely to change the result.
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 13 + y * 29) % 256, (x * y * 7 + 90) % 256));
    QPainter peintre(&image);
    // The clip covers the whole image and hides nothing. It only makes the painter fill the disk
    // instead of using a kept one.
    if (decoupe) peintre.setClipRect(image.rect());
    // Moves the drawing, so a disk kept at one place is also drawn again at another.
    peintre.translate(place);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(QColor(200, 40, 90));
    canvas.SetPenColor(QColor(20, 20, 20));
    DessinerInfoChar(canvas, QRect(0, 0, cote, cote), info, kAlignementCentre, kAlignementCentre, fond);
    return image;
  };
  int32_t cas = 0;
  for (const QImage::Format format : formats)
    for (const TypeOrvaFontSuperposition marque : marques)
      for (const TypeOrvaFontColor couleur : couleurs)
        for (const TypeOrvaFontState etat : etats)
          for (const TColor fond : fonds)
            for (const int32_t cote : cotes)
              for (const QPoint place : places) {
                // The mark's place follows the size: at the bottom for 24, at the top for 13 and
                // 37. Both places are covered without another loop.
                const TypeInfoChar info = TypeInfoChar::CreateFull(
                    C_icon_user, marque, cote % 2 == 0 ? kAlignementBas : kAlignementHaut, couleur, etat);
                // The filled picture is the reference. ASSERT stops at the first difference
                // instead of reporting hundreds of them.
                const QImage remplie = peinte(format, info, cote, place, fond, true);
                const QImage gardee = peinte(format, info, cote, place, fond, false);
                ASSERT_EQ(gardee, remplie) << format << " " << marque << " " << couleur << " " << etat << " " << fond
                                           << " " << cote << " " << place.x();
                ++cas;
              }
  // 2 x 6 x 3 x 3 x 3 x 3 x 2 = 1944 combinations; the count fails if a list above is changed
  // without this line.
  EXPECT_EQ(cas, 2 * 6 * 3 * 3 * 3 * 3 * 2);
  // Shows that disks were really kept; otherwise the loops would have compared filled disks with
  // filled disks.
  EXPECT_GT(DisquesSuperpositionGardes(), 0);

  // Painted scaled (a display of two device pixels per pixel): filled, as
  // it always was.
  QImage fine(48, 48, QImage::Format_ARGB32_Premultiplied);
  // With a ratio of 2 the 48-pixel image is 24 units wide, so the 19-unit box fits.
  fine.setDevicePixelRatio(2);
  fine.fill(Qt::white);
  const int32_t avant = DisquesSuperpositionGardes();
  {
    QPainter peintre(&fine);
    DessinerInfoChar(peintre, QRect(0, 0, 19, 19),
                     TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal),
                     kAlignementCentre, kAlignementCentre, clWhite);
  }
  EXPECT_EQ(DisquesSuperpositionGardes(), avant) << "no disk kept for a scaled painter";
  EXPECT_GT(Pixels(fine, CouleurQt(CouleurRouge(false)), fine.rect()), 3);

  // Registering the font again is the change of fonts meant here, and it leaves the font available
  // for later tests.
  EXPECT_TRUE(EnregistrerPoliceRessource(QString::fromUtf16(kRessourcePoliceIcones)));
  EXPECT_EQ(DisquesSuperpositionGardes(), 0) << "dropped when the fonts change";
}

// Glyph cells kept as pictures: each variant of a base cell (one thing
// changed) painted while the base is kept gives the variant's own picture
// (the one painted with nothing kept), differs from the base's, and matches
// to the rounding the variant painted directly (on a non-premultiplied
// picture, where nothing is kept), on a background of varied colours.
TEST_F(InfoCharPeint, CellulesGardeesSuiventCeQuiChangeLeDessin) {
  // The default values describe the base cell; each variant starts from them and changes what it
  // names.
  struct Cellule {
    TypeInfoChar Info = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
    // Wider than high, so that moving the glyph from the centre to the left has room to show.
    int32_t Largeur = 40;
    int32_t Hauteur = 30;
    int32_t Horizontal = kAlignementCentre;
    int32_t Vertical = kAlignementCentre;
    TColor FondSup = clWhite;
    QColor Encre = Qt::black;
    QColor Brosse = QColor(200, 40, 90);
  };
  struct Cas {
    const char* nom;
    void (*changer)(Cellule&);
  };
  const std::vector<Cas> variantes = {
      {"glyph", [](Cellule& c) { c.Info.FCodeChar = C_icon_cog; }},
      {"mark", [](Cellule& c) { c.Info.FSuperposition = fsDelete; }},
      {"mark colour", [](Cellule& c) { c.Info.SuperposClr = fcBlue; }},
      {"mark place", [](Cellule& c) { c.Info.FSupVAlign = kAlignementHaut; }},
      {"mark text", [](Cellule& c) { c.Info.FSuperpositionText = u"12"_qs; }},
      {"state", [](Cellule& c) { c.Info.PictoState = efsDisabled; }},
      {"glyph colour", [](Cellule& c) { c.Info.FontColor = clRed; }},
      {"background", [](Cellule& c) { c.Info.BkgColor = CouleurRGB(0x2080C0); }},
      {"size", [](Cellule& c) { c.Hauteur = 23; }},
      {"left", [](Cellule& c) { c.Horizontal = kAlignementGauche; }},
      {"mark backdrop", [](Cellule& c) { c.FondSup = clNone; }},
      {"pen colour", [](Cellule& c) { c.Encre = QColor(0, 128, 0); }},
      {"brush colour",
       [](Cellule& c) {
         // The base has a white backdrop that would hide the brush, so the backdrop is removed as
         // well to let the brush colour appear.
         c.FondSup = clNone;
         c.Brosse = QColor(30, 200, 60);
       }},
  };
  const auto peinte = [](const Cellule& c, QImage::Format format) {
    QImage image(56, 48, format);
    for (int32_t y = 0; y < image.height(); ++y)
      for (int32_t x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 13 + y * 29) % 256, (x * y * 7 + 90) % 256));
    QPainter peintre(&image);
    peintre.translate(5, 7);
    TCanvas canvas(peintre);
    canvas.SetBrushColor(c.Brosse);
    canvas.SetPenColor(c.Encre);
    const QRect boite =
        DessinerInfoChar(canvas, QRect(0, 0, c.Largeur, c.Hauteur), c.Info, c.Horizontal, c.Vertical, c.FondSup);
    // Images of different formats do not compare as equal in Qt, so all are brought to ARGB32. The
    // box is returned too, since a kept cell must report the same one.
    return std::pair{image.convertToFormat(QImage::Format_ARGB32), boite};
  };
  // Returns the largest difference found in red, green or blue. Alpha is not looked at, and both
  // images must have the same size.
  const auto ecart = [](const QImage& a, const QImage& b) {
    int32_t plus = 0;
    for (int32_t y = 0; y < a.height(); ++y)
      for (int32_t x = 0; x < a.width(); ++x) {
        const QRgb p = a.pixel(x, y);
        const QRgb q = b.pixel(x, y);
        plus = std::max(
            {plus, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      }
    return plus;
  };
  // Registering the font again empties the kept cells. A failed ASSERT leaves only this lambda, so
  // the test itself would carry on.
  const auto oublier = [] { ASSERT_TRUE(EnregistrerPoliceRessource(QString::fromUtf16(kRessourcePoliceIcones))); };
  const Cellule base;
  for (const Cas& c : variantes) {
    Cellule variante;
    c.changer(variante);
    oublier();
    // The reference: the variant painted with no cell kept beforehand.
    const auto seule = peinte(variante, QImage::Format_ARGB32_Premultiplied);
    oublier();
    const auto premiere = peinte(base, QImage::Format_ARGB32_Premultiplied);
    // Painted while the base's cell is kept. If the changed property were not part of what
    // identifies a cell, the base's picture would come back here.
    const auto apres = peinte(variante, QImage::Format_ARGB32_Premultiplied);
    const auto encore = peinte(variante, QImage::Format_RGB32);
    // Three paints but two cells, one for the base and one for the variant: the RGB32 picture
    // reuses the cell made for the premultiplied one.
    EXPECT_EQ(CellulesGlyphesGardees(), 2) << c.nom;
    const auto directe = peinte(variante, QImage::Format_ARGB32);
    EXPECT_EQ(CellulesGlyphesGardees(), 2) << c.nom << ": nothing kept for a non-premultiplied picture";
    EXPECT_EQ(apres.first, seule.first) << c.nom;
    EXPECT_EQ(apres.second, seule.second) << c.nom;
    EXPECT_EQ(encore.first, seule.first) << c.nom;
    // Makes sure the variant is visible at all; a change without effect would let the other
    // comparisons pass for nothing.
    EXPECT_NE(apres.first, premiere.first) << c.nom;
    // A kept cell is blended as a finished picture, which rounds differently from painting
    // straight onto the image, so up to two steps per channel are allowed.
    EXPECT_LE(ecart(apres.first, directe.first), 2) << c.nom;
    EXPECT_EQ(apres.second, directe.second) << c.nom;
  }
  oublier();
  EXPECT_EQ(CellulesGlyphesGardees(), 0) << "dropped when the fonts change";
}

TEST_F(InfoCharPeint, GlyphesTracesQuandLeDebogueurDImagesEstActif) {
  TDebuggerListeImage::Vider();
  const TypeInfoChar info = TypeInfoChar::CreateFull(C_icon_user, fsLock, kAlignementBas, fcNone, efsNormal);
  // The mark's character is taken from the resolution function, so the test does not depend on the
  // table's code for a lock.
  const QString surcharge(QChar(ResoudreSuperposition(fsLock, fcNone, efsNormal, Qt::black).Caractere));
  const QString roue = QString(QChar(C_icon_cog));
  // Paints three things: a glyph with a mark, a bare glyph, and a text without icon. Each should
  // reach the trace by its own path.
  const auto peindre = [&] {
    QImage image = Image(32);
    QPainter peintre(&image);
    TCanvas canvas(peintre);
    DessinerInfoChar(canvas, image.rect(), info, kAlignementCentre);
    DessinerGlyphe(canvas, image.rect(), roue, kAlignementCentre, kAlignementCentre);
    DessinerInfoChar(canvas, image.rect(), TypeInfoChar::CreateBaseString(u"Ab"_qs, clNone, efsNormal),
                     kAlignementCentre);
  };
  peindre();
  EXPECT_TRUE(TDebuggerListeImage::CaracteresOrvaFont().isEmpty()) << "nothing traced while the debugger is off";

  TDebuggerListeImage::SetTraceActive(true);
  // The same drawing as before, so its cells may already be kept; the trace must be filled even
  // when a glyph is not painted afresh.
  peindre();
  // Tracing is switched off before the checks so that a failure cannot leave it on for later
  // tests.
  TDebuggerListeImage::SetTraceActive(false);
  EXPECT_EQ(TDebuggerListeImage::CaracteresOrvaFont(), (QSet<QString>{QString(QChar(C_icon_user)), surcharge, roue}))
      << "the glyph, its overlay mark and the bare glyph painter's character";
  EXPECT_EQ(TDebuggerListeImage::TextesBruts(), QSet<QString>{u"Ab"_qs}) << "a text without icon is traced as text";
  TDebuggerListeImage::Vider();
}

}  // namespace
}  // namespace orvane
