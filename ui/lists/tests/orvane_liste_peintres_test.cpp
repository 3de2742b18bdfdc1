// The grid's text and check painters on its bitmap: alignment, cutting,
// searched words, the deactivated dash, check pictures, colours by theme,
// and the hand-over while capturing.
#include "ui/lists/grille/orvane_liste.h"

#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/theme_essai.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/tests/cache_images_essai.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

namespace orvane {
namespace {

using test::TCacheEnregistre;

// Paints cells on a grid's bitmap and checks the rectangles returned by the painters against the
// pixels found there. The fixture first covers its 300 by 120 area with magenta, so an area no
// painter touched stays recognisable. Fond gives the background expected for a state, and Encre
// then finds what was painted over it. The capture tests use a guard object instead: while it
// lives, painters hand over their texts, SetCelluleExport names the cell that receives them, and
// the result is read back as a text or a width.
struct TListePeinte {
  TOrvaneListe Liste;
  TListePeinte() {
    QFont police(u"Liberation Sans"_qs);
    // A size in pixels, not points, keeps the text height independent of the screen's resolution.
    police.setPixelSize(12);
    Liste.setFont(police);
    Liste.resize(300, 120);
    Liste.CanvasDessin().SetFont(Liste.PoliceCanvas());
    Liste.CanvasDessin().SetBrushColor(Qt::magenta);
    Liste.CanvasDessin().FillRect(QRect(0, 0, 300, 120));
  }
  // The mask drops the alpha byte, so colours compare as plain red, green, blue values: magenta
  // reads 0xFF00FF.
  QRgb Pixel(int32_t x, int32_t y) { return Liste.Bitmap().pixel(x, y) & 0xFFFFFF; }
  QRgb Fond(TListVelmoDrawState etat) const { return CouleurQt(Liste.CouleurFondCellule(etat)).rgb() & 0xFFFFFF; }
  // The columns of the rectangle where a pixel differs from the colour.
  QRect Encre(const QRect& zone, QRgb fond) {
    // Starts null and grows by one pixel at a time into the bounding box of all differing pixels;
    // it stays empty when there are none.
    QRect r;
    for (int32_t y = zone.top(); y <= zone.bottom(); ++y)
      for (int32_t x = zone.left(); x <= zone.right(); ++x)
        if (Pixel(x, y) != fond) r |= QRect(x, y, 1, 1);
    return r;
  }
};

TEST(PeintresTexte, AlignementMargesEtTexteVide) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  const int32_t marge = l.MargeCellule();
  const QRect cellule(10, 10, 120, 18);
  struct Cas {
    const char* nom;
    TAlignment alignement;
  };
  for (const Cas& c :
       {Cas{"gauche", kAlignementGauche}, Cas{"droite", kAlignementDroite}, Cas{"centre", kAlignementCentre}}) {
    SCOPED_TRACE(c.nom);
    const QRect r = l.DrawStdCell(cellule, u"Abc"_qs, 0, c.alignement);
    // The painter has filled the cell with the background of state 0, so what differs from it is
    // the text.
    const QRect encre = p.Encre(cellule, p.Fond(0));
    ASSERT_FALSE(encre.isEmpty());
    EXPECT_TRUE(r.contains(encre)) << r.x() << "," << r.width() << " " << encre.x() << "," << encre.width();
    if (c.alignement == kAlignementGauche) {
      EXPECT_EQ(r.left(), cellule.left() + marge);
    }
    if (c.alignement == kAlignementDroite) {
      // The right side keeps half the padding, where the left side keeps all of it.
      EXPECT_EQ(r.right(), cellule.right() - marge / 2);
    }
    if (c.alignement == kAlignementCentre) {
      // One pixel of difference is allowed because an odd remainder can't be shared equally.
      EXPECT_LE(std::abs((r.left() - cellule.left()) - (cellule.right() - r.right())), 1);
    }
    // A cell one line high: centred vertically whatever is asked.
    EXPECT_EQ(r.top(), cellule.top() + (cellule.height() - 2 * (marge / 2) - l.HauteurTexte()) / 2 + marge / 2);
  }
  // Spaces: nothing written, an empty rectangle, the background filled.
  const QRect vide(10, 40, 60, 18);
  EXPECT_TRUE(l.DrawStdCell(vide, u"   \t"_qs, gdAlternate1).isEmpty());
  // Measured against the alternate colour, so any magenta left by an incomplete fill would count
  // as ink.
  EXPECT_TRUE(p.Encre(vide, p.Fond(gdAlternate1)).isEmpty());
}

TEST(PeintresTexte, TexteLongFinitParUneEllipse) {
  TListePeinte p;
  const QRect cellule(10, 10, 50, 18);
  p.Liste.DrawStdCell(cellule, u"Un texte bien plus long que la cellule"_qs, 0);
  // Nothing beyond the cell's right edge.
  EXPECT_EQ(p.Encre(QRect(cellule.right() + 1, 0, 40, 40), 0xFF00FF).isEmpty(), true);
  // The text ends with "…", not with letters cut at the edge: its last ink,
  // as wide as the ellipsis, is dots in the lower half of the line only.
  const QRect encre = p.Encre(cellule, p.Fond(0));
  ASSERT_FALSE(encre.isEmpty());
  const int32_t points = QFontMetrics(p.Liste.PoliceCanvas()).horizontalAdvance(QChar(0x2026));
  // The strip begins two pixels inside the ellipsis's advance, to stay clear of the letter before
  // it. With an advance of 12 and ink ending at x = 50, it covers x = 40 to 49.
  const QRect fin = p.Encre(QRect(encre.right() - points + 2, encre.top(), points - 2, encre.height()), p.Fond(0));
  ASSERT_FALSE(fin.isEmpty());
  // A letter cut at the edge would leave ink in the upper half of the line, which dots don't
  // reach.
  EXPECT_GE(fin.top(), encre.top() + encre.height() / 2);
}

TEST(PeintresTexte, MotsRecherchesSurlignes) {
  TListePeinte p;
  p.Liste.SetMotsRecherches(u"éle"_qs);
  // Searched words are kept in capitals without accents, which is why "éle" matches both "Élè" and
  // the "èle" of "modèle".
  EXPECT_EQ(p.Liste.MotsRecherches(), QStringList{u"ELE"_qs});
  const QRect cellule(10, 10, 150, 18);
  const QRect r = p.Liste.DrawStdCell(cellule, u"Élève modèle"_qs, 0);
  // TColor holds blue in the high byte and red in the low one, so 0xE6D8AD becomes 0xADD8E6 once
  // converted.
  const QRgb bleu = CouleurQt(0xE6D8AD).rgb() & 0xFFFFFF;
  EXPECT_EQ(bleu, 0xADD8E6u);
  QFont police = p.Liste.PoliceCanvas();
  // Measured with the canvas font, the one used for painting, so the width covers the same three
  // letters.
  const int32_t trois = TailleTexte(police, u"Élè"_qs, p.Liste.Resolution()).width();
  // The three first characters on light blue, then the background again (the word's end).
  int32_t bleus = 0;
  // Counts along the top row of the text. Accents and capitals may cover part of the highlight
  // there, so more than half the width is enough.
  for (int32_t x = r.left(); x < r.left() + trois; ++x) bleus += p.Pixel(x, r.top()) == bleu ? 1 : 0;
  EXPECT_GT(bleus, trois / 2);
  // Two pixels past the measured end, to stay clear of rounding at the edge of the highlight.
  EXPECT_EQ(p.Pixel(r.left() + trois + 2, r.top()), p.Fond(0));
  // "modèle" holds "ELE" too: highlighted as well.
  const int32_t debutModele = TailleTexte(police, u"Élève mod"_qs, p.Liste.Resolution()).width();
  EXPECT_EQ(p.Pixel(r.left() + debutModele + 1, r.top()), bleu);
  // Phrases in double quotes stay whole.
  p.Liste.SetMotsRecherches(u"a \"b c\" d"_qs);
  // The quotes themselves are removed, and the words inside them stay one entry with its space.
  EXPECT_EQ(p.Liste.MotsRecherches(), (QStringList{u"A"_qs, u"B C"_qs, u"D"_qs}));
}

TEST(PeintresTexte, TexteEnveloppeAvecMotsRecherchesMarquesSurChaqueLigne) {
  TListePeinte p;
  p.Liste.SetMotsRecherches(u"delta"_qs);
  // At 70 pixels wide the four words can't share one line, and 60 pixels of height leave room for
  // the lines below.
  const QRect cellule(10, 10, 70, 60);
  p.Liste.CanvasDessin().SetBrushColor(CouleurQt(p.Liste.CouleurFondCellule(0)));
  p.Liste.CanvasDessin().FillRect(cellule);
  p.Liste.DrawStdCell(cellule, u"alpha beta gamma delta"_qs, 0);
  // The mark of the searched words: the selection colour.
  const QRgb bleu = CouleurQt(CouleurSelection()).rgb() & 0xFFFFFFu;
  // The word is wrapped below the first line and still highlighted there.
  const int32_t basPremiereLigne = cellule.top() + p.Liste.MargeCellule() / 2 + p.Liste.HauteurTexte() + 2;
  // Bounding box of the pixels that aren't black; only its height is used, in the failure message.
  const QRect marque =
      p.Encre(QRect(cellule.left(), basPremiereLigne, cellule.width(), cellule.bottom() - basPremiereLigne), 0);
  int32_t bleus = 0;
  // The scan starts two pixels below the first text line, so a highlight painted there wouldn't be
  // counted.
  for (int32_t y = basPremiereLigne; y <= cellule.bottom(); ++y)
    for (int32_t x = cellule.left(); x <= cellule.right(); ++x) bleus += p.Pixel(x, y) == bleu ? 1 : 0;
  EXPECT_GT(bleus, 10) << marque.height();
  p.Liste.SetMotsRecherches(QString());
}

TEST(PeintresTexte, TraitDeCelluleDesactivee) {
  // An odd and an even width, each leaving one pixel free at both ends: 11 pixels give a dash from
  // offset 1 to 9, 10 pixels one from 1 to 8.
  for (const int32_t largeur : {11, 10}) {
    SCOPED_TRACE(largeur);
    TListePeinte p;
    const QRect cellule(20, 20, largeur, 9);
    p.Liste.DrawDeactivatedCell(cellule);
    const QRgb trait = CouleurQt(CouleurTrait()).rgb() & 0xFFFFFF;
    // The middle row, rounded down: 20 + 9 / 2 = 24.
    const int32_t y = cellule.top() + cellule.height() / 2;
    const int32_t fin = largeur == 11 ? 10 : 9;
    // Checks each column of the row both ways, so a dash that is too long fails as well as one
    // that is too short.
    for (int32_t dx = 0; dx < largeur; ++dx)
      EXPECT_EQ(p.Pixel(cellule.left() + dx, y) == trait, dx >= 1 && dx < fin) << dx;
  }
}

TEST(PeintresTexte, CouleursDeTexteSelonLeTheme) {
  for (const bool sombre : {false, true}) {
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    // Built before the grid, so the grid is created and asked under this theme.
    const TThemeEssai theme(sombre);
    TOrvaneListe l;
    // On a selected cell the light theme gives up the red for the highlight text colour, while the
    // dark theme keeps a red chosen for the selection.
    EXPECT_EQ(l.CouleurTexteCellule(gdSelected, clRed), sombre ? CouleurRouge(true) : clHighlightText);
    EXPECT_EQ(l.CouleurTexteCellule(0, clRed), sombre ? CouleurRouge(false) : clRed);
    EXPECT_EQ(l.CouleurTexteCellule(0, clNone), CouleurTexte(true));
    EXPECT_EQ(l.CouleurTexteCellule(gdSelected, clNone), clHighlightText);
    // A colour that isn't one of the named ones passes through unchanged in both themes.
    EXPECT_EQ(l.CouleurTexteCellule(0, 0x123456), 0x123456);
  }
  TOrvaneListe l;
  struct Cas {
    TListVelmoDrawState etat;
    size_t entree;
  };
  // Index into CouleursEtats for each state. In the pairs tested, gdNotEditable moves the index
  // down by four: alternate 4 to 0, fixed 6 to 2, plain 7 to 3.
  const Cas cas[] = {{gdAlternate1, 4},
                     {gdAlternate2, 5},
                     {gdFixed, 6},
                     {0, 7},
                     {gdAlternate1 | gdNotEditable, 0},
                     {gdFixed | gdNotEditable, 2},
                     {gdNotEditable, 3}};
  for (const Cas& c : cas) EXPECT_EQ(l.CouleurFondCellule(c.etat), l.CouleursEtats()[c.entree]) << c.entree;
  // Selection takes precedence over the alternate row colour.
  EXPECT_EQ(l.CouleurFondCellule(gdSelected | gdAlternate1), l.CouleurSelection());
}

TEST(PeintresCoche, ImagesNommeesEtColonneCoche) {
  // The names don't follow one pattern: the inactive checked picture says "Cochee", and the large
  // inactive empty one starts with a small c. They are compared letter by letter, so they can't be
  // built from the type.
  const struct {
    TypeCocheSelec coche;
    const char16_t* grand;
    const char16_t* petit;
  } noms[] = {
      {csCocheVerteAvecCadre, u"CocheVerteAvecCadre", u"CocheVerteAvecCadrePetit"},
      {csCocheGriseAvecCadre, u"CocheGriseAvecCadre", u"CocheGriseAvecCadrePetit"},
      {csCocheVideAvecCadre, u"CocheVideAvecCadre", u"CocheVideAvecCadrePetit"},
      {csCocheVerteInactiveAvecCadre, u"CocheCocheeInactiveAvecCadre", u"CocheCocheeInactiveAvecCadrePetit"},
      {csCocheGriseInactiveAvecCadre, u"CocheCocheeGriseInactiveAvecCadre", u"CocheCocheeGriseInactiveAvecCadrePetit"},
      {csCocheVideInactiveAvecCadre, u"cocheInactiveAvecCadre", u"CocheInactiveAvecCadrePetit"}};
  for (const auto& n : noms) {
    EXPECT_EQ(NomImageCoche(n.coche, false), QString::fromUtf16(n.grand));
    EXPECT_EQ(NomImageCoche(n.coche, true), QString::fromUtf16(n.petit));
  }
  EXPECT_TRUE(NomImageCoche(csPasDeCoche, false).isEmpty());

  const TCacheEnregistre cache;
  TListePeinte p;
  p.Liste.SetAvecColonneCoche(true);
  const QRect cellule(0, 30, 20, 30);
  // No check: nothing painted but the gap of the check column.
  const QRect r = p.Liste.DrawStdCoche(cellule, csPasDeCoche, false);
  // The rectangle spans the cell's width but only one default row height, not the 30 pixels of the
  // cell.
  EXPECT_EQ(r, QRect(0, 30, 20, p.Liste.DefaultRowHeight()));
  // The whole cell must have the grid's own background, not the colour of a cell state.
  EXPECT_TRUE(p.Encre(cellule, CouleurQt(p.Liste.CouleurFond()).rgb() & 0xFFFFFF).isEmpty());
  // A picture: centred in the first row height, no taller than it.
  const QRect image = p.Liste.DrawStdCoche(cellule, csCocheVerteAvecCadre, false);
  EXPECT_LE(image.height(), p.Liste.DefaultRowHeight());
  EXPECT_LE(std::abs((image.left() - cellule.left()) - (cellule.right() - image.right())), 1);
  EXPECT_FALSE(p.Encre(image, CouleurQt(p.Liste.CouleurFond()).rgb() & 0xFFFFFF).isEmpty());
}

TEST(PeintresTexte, EnCaptureRienNEstPeintEtLesBalisesSontOuvertes) {
  const TCacheEnregistre cache;
  TListePeinte p;
  QStringList balises;
  p.Liste.SetEspionDessin([&balises](const QString& nom) { balises.append(nom); });
  // A deep copy, so that later painting on the grid's bitmap can't change the reference.
  const QImage avant = p.Liste.Bitmap().copy();
  {
    // The braces end the capture before the bitmap is compared, and the tags are checked after it
    // too.
    const TGardeExportCSV capture(p.Liste, meCSV);
    const QRect cellule(0, 0, 100, 18);
    // Set once for all the calls below, so their texts gather in the same exported cell.
    p.Liste.SetCelluleExport(cellule);
    p.Liste.DrawStdCell(cellule, u" un "_qs, gdSelected);
    p.Liste.DrawFixedCell(cellule, u"deux"_qs, gdFixed, kAlignementGauche, 0, clNone, bsSolid);
    p.Liste.DessinerChampSaisie(cellule, u"trois"_qs, 0, clWhite, kAlignementGauche, clNone, 0);
    p.Liste.DrawShadeCell(cellule, u"quatre"_qs, 0, kAlignementGauche, 0);
    p.Liste.DrawDeactivatedCell(cellule);
    p.Liste.FillStdCell(cellule, 0);
    p.Liste.DrawStdCoche(cellule, csCocheVerteAvecCadre, true);
    // Texts are trimmed and joined by one space, hence " un " gives "un". The dash, the fill and
    // the check add no text; the check leaves its picture on the export canvas instead.
    EXPECT_EQ(p.Liste.GetTexteExport(), u"un deux trois quatre"_qs);
    EXPECT_FALSE(p.Liste.CanvasExportCSV()->Graphic().isNull());
  }
  EXPECT_EQ(p.Liste.Bitmap(), avant);
  // Each painter announces its name once, in call order, even though nothing reaches the bitmap.
  EXPECT_EQ(balises,
            (QStringList{u"DrawStdCell"_qs, u"DrawFixedCell"_qs, u"DessinerChampSaisie"_qs, u"DrawShadeCell"_qs,
                         u"DrawDeactivatedCell"_qs, u"FillStdCell"_qs, u"DrawStdCoche"_qs}));
  // Every tag opened must be closed again by the time its painter returns.
  EXPECT_TRUE(p.Liste.BalisesDessin().isEmpty());
}

TEST(PeintresTexte, HauteurDeTexteEtRectangleEditeur) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  // A text that fits on one line gives the default row height, not the bare text height.
  EXPECT_EQ(l.HauteurTexteCellule(200, u"court"_qs), l.DefaultRowHeight());
  const int32_t haute = l.HauteurTexteCellule(60, u"un texte qui passe sur plusieurs lignes"_qs);
  EXPECT_GT(haute, 2 * l.HauteurTexte());
  l.SetColCount(3);
  l.SetRowCount(4);
  const QRect cellule = l.CellRect(1, 1, true);
  // Without a margin the editor covers the whole cell; with 2 it moves in two pixels on each side
  // and shrinks to one text height.
  EXPECT_EQ(l.RectangleEditeur(1, 1, 0), cellule);
  const QRect r = l.RectangleEditeur(1, 1, 2);
  EXPECT_EQ(r.left(), cellule.left() + 2);
  EXPECT_EQ(r.right(), cellule.right() - 2);
  EXPECT_EQ(r.height(), l.HauteurTexte());
  // A 3 by 3 rectangle at the cell's centre is enough to find the cell; the call widens it to the
  // full cell and returns true.
  QRect aAjuster(cellule.center(), QSize(3, 3));
  EXPECT_TRUE(l.AjusterRectSurCellule(aAjuster, 0));
  EXPECT_EQ(aAjuster, cellule);
  // The call also paints the cell white, so it isn't a pure calculation.
  EXPECT_EQ(p.Pixel(cellule.left() + 1, cellule.top() + 1), 0xFFFFFFu);
}

TEST(PeintresCumul, CouleursDesNiveaux) {
  const TJeuxCouleurs jeu{CouleurRGB(0xE0F0FF), CouleurRGB(0x80A0C0), CouleurRGB(0x204060), CouleurRGB(0x102030),
                          u"ESSAI"_qs};
  const TColor C = jeu.CouleurClaire, M = jeu.CouleurMoyen, F = jeu.CouleurFoncee;
  const TColor G1 = NuancesDeGris()[1], G2 = NuancesDeGris()[2];
  for (const bool sombre : {false, true}) {
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    const TThemeEssai theme(sombre);
    TListePeinte p;
    TOrvaneListe& l = p.Liste;
    l.AppliquerJeuxCouleurs(jeu);
    // The last level of each count uses this ordinary non-editable background instead of a level
    // colour.
    const TColor ordinaire = l.CouleurFondCellule(gdNotEditable);
    struct Cas {
      int32_t niveaux, niveau;
      TColor fond;
    };
    // Read as number of levels, level, colour. With 7 levels the colours run dark, medium, light,
    // first grey, then second grey twice, and end on the ordinary background; with 4 they start at
    // medium, with 2 at light.
    const Cas cas[] = {{2, 1, C},  {2, 2, ordinaire}, {1, 1, ordinaire}, {4, 1, M},  {4, 2, C},
                       {4, 3, G1}, {4, 4, ordinaire}, {5, 4, G2},        {7, 1, F},  {7, 2, M},
                       {7, 3, C},  {7, 4, G1},        {7, 5, G2},        {7, 6, G2}, {7, 7, ordinaire}};
    for (const Cas& c : cas) {
      // Shows both numbers in one: 4 levels at level 2 appears as 42.
      SCOPED_TRACE(c.niveaux * 10 + c.niveau);
      l.SetNombreNiveaux(c.niveaux);
      // Passing -1 for the count must give the same colour as passing the count set on the grid.
      EXPECT_EQ(l.CouleurCumul(0, c.niveau, -1), c.fond);
      EXPECT_EQ(l.CouleurCumul(0, c.niveau, c.niveaux), c.fond);
      const QRect cellule(5, 5, 80, 18);
      const QRect r = l.DrawStdCumul(cellule, u"Groupe"_qs, 0, c.niveau, -1, kAlignementGauche, fsBold);
      EXPECT_EQ(p.Pixel(cellule.left(), cellule.top()), CouleurQt(c.fond).rgb() & 0xFFFFFF);
      EXPECT_EQ(r.left(), cellule.left() + l.MargeCellule());
      // The text contrasts with the level colour.
      const QRgb texte = CouleurQt(CouleurTexteContrastee(c.fond)).rgb() & 0xFFFFFF;
      // Smoothed edges mix text and background, so one pixel of the exact text colour is enough.
      bool trouve = false;
      for (int32_t y = r.top(); y <= r.bottom() && !trouve; ++y)
        for (int32_t x = r.left(); x <= r.right() && !trouve; ++x) trouve = p.Pixel(x, y) == texte;
      EXPECT_TRUE(trouve);
    }
    l.SetNombreNiveaux(3);
    // A selected cell takes the highlight text colour whatever its level.
    EXPECT_EQ(l.CouleurTexteCumul(gdSelected, 1, -1), clHighlightText);
  }
}

TEST(PeintresCumul, TotauxEtLignesAlternees) {
  for (const bool sombre : {false, true}) {
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    const TThemeEssai theme(sombre);
    TListePeinte p;
    TOrvaneListe& l = p.Liste;
    for (const TListVelmoDrawState etat :
         {TListVelmoDrawState(0), TListVelmoDrawState(gdAlternate1), TListVelmoDrawState(gdAlternate2)}) {
      SCOPED_TRACE(etat);
      // The pair holds the background first and the text colour second.
      EXPECT_EQ(l.CouleursTotal(etat, tsDarkTotal).second, clWhite);
      EXPECT_EQ(l.CouleursTotal(etat, tsLightTotal).second, clBlack);
      EXPECT_EQ(l.CouleursTotal(etat, tsAverage).second, clBlack);
      // A dark total is painted in white text on a dark grey.
      const QRect cellule(5, 5, 80, 18);
      const QRect r = l.DrawTotalCell(cellule, u"1 234"_qs, etat, kAlignementDroite, tsDarkTotal, fsBold);
      const QRgb fond = CouleurQt(l.CouleursTotal(etat, tsDarkTotal).first).rgb() & 0xFFFFFF;
      EXPECT_EQ(p.Pixel(cellule.left(), cellule.top()), fond);
      // An upper limit on the grey keeps white text readable on it.
      EXPECT_LT(qGray(fond), 160);
      EXPECT_FALSE(p.Encre(r, fond).isEmpty());
      bool blanc = false;
      for (int32_t y = r.top(); y <= r.bottom(); ++y)
        for (int32_t x = r.left(); x <= r.right(); ++x) blanc = blanc || p.Pixel(x, y) == 0xFFFFFFu;
      EXPECT_TRUE(blanc);
      // Unless a text colour is given.
      const QRect r2 = l.DrawTotalCell(cellule, u"1 234"_qs, etat, kAlignementDroite, tsDarkTotal, fsBold, clRed);
      bool rouge = false;
      for (int32_t y = r2.top(); y <= r2.bottom(); ++y)
        for (int32_t x = r2.left(); x <= r2.right(); ++x) rouge = rouge || p.Pixel(x, y) == 0xFF0000u;
      // The given red must arrive as pure red in both themes.
      EXPECT_TRUE(rouge);
    }
    EXPECT_EQ(l.CouleursTotal(gdSelected, tsDarkTotal).second, clHighlightText);
  }
  TOrvaneListe l;
  l.SetRowCount(6);
  // Alternation counts from the first row below the fixed ones, so that row is always the first
  // shade. Flags already in the state, such as the selection, are kept.
  EXPECT_EQ(l.EtatAlterne(l.FixedRows(), 0), gdAlternate1);
  EXPECT_EQ(l.EtatAlterne(l.FixedRows() + 1, gdSelected), gdSelected | gdAlternate2);
  EXPECT_EQ(l.EtatAlterne(l.FixedRows() + 2, 0), gdAlternate1);
}

TEST(PeintresCumul, EnCaptureLeTexteEstRemis) {
  TListePeinte p;
  const TGardeExportCSV capture(p.Liste, meCalcSize);
  const QRect cellule(10, 0, 100, 18);
  p.Liste.SetCelluleExport(cellule);
  const QRect r = p.Liste.DrawStdCumul(cellule, u"Groupe"_qs, 0, 1, 3, kAlignementGauche, 0);
  // When painted, the same text would start after the cell's padding.
  EXPECT_EQ(r.left(), cellule.left());  // no offset
  p.Liste.DrawTotalCell(cellule, u"total"_qs, 0, kAlignementGauche, tsLightTotal, 0);
  p.Liste.DrawEditableCumul(cellule, u"champ"_qs, 0, kAlignementGauche, 1, 3, 0);
  p.Liste.DrawEditableTotalCell(cellule, u"fin"_qs, 0, kAlignementGauche, tsAverage, 0);
  // The four texts go into one exported cell, so the measured width must exceed that of the first
  // text alone.
  EXPECT_GT(p.Liste.GetLargeurExport(), r.width());
}

TEST(PeintresImage, ImageEtTexteSePartagentLaCellule) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  QImage carre(16, 16, QImage::Format_ARGB32);
  carre.fill(Qt::blue);
  const TGraphic image(carre);
  // A text that does not fit: the picture takes at most two thirds of the width.
  const QRect etroite(0, 0, 30, 18);
  const TRectsImageCellule a = l.DrawPicCell(etroite, &image, 0, kAlignementGauche, kAlignementCentre,
                                             u"un texte trop long"_qs, kAlignementGauche, 0, clNone, bsSolid);
  EXPECT_TRUE(a.NonContenu);
  // Two thirds of the 30-pixel cell is 20.
  EXPECT_LE(a.Image.width(), 20);
  // It fits: picture at the padding, the text after it and the picture gap.
  const QRect large(0, 30, 200, 18);
  const TRectsImageCellule b = l.DrawPicCell(large, &image, 0, kAlignementGauche, kAlignementCentre, u"ok"_qs,
                                             kAlignementGauche, 0, clNone, bsSolid);
  EXPECT_FALSE(b.NonContenu);
  EXPECT_EQ(b.Image.left(), large.left() + l.MargeCellule());
  EXPECT_GE(b.Texte.left(), b.Image.right() + 1 + l.MargeImage());
  // A point two pixels inside the picture, to show that it was painted and not only placed.
  EXPECT_EQ(p.Pixel(b.Image.left() + 2, b.Image.top() + 2), 0x0000FFu);
  // A 32-pixel-high picture in a 16-pixel cell: scaled with its ratio into
  // the 14 pixels left inside the cell's top and bottom pixel.
  QImage haute(20, 32, QImage::Format_ARGB32);
  haute.fill(Qt::red);
  const TGraphic grande(haute);
  const TRectsImageCellule c = l.DrawPicCell(QRect(0, 60, 100, 16), &grande, 0, kAlignementGauche, kAlignementCentre,
                                             QString(), kAlignementGauche, 0, clNone, bsSolid);
  // Integer division: 20 * 14 / 32 = 8, so the picture becomes 8 by 14.
  EXPECT_EQ(c.Image.size(), QSize(20 * 14 / 32, 14));
  // Without a picture: a plain text cell.
  const TRectsImageCellule d = l.DrawPicCell(QRect(0, 90, 100, 18), nullptr, 0, kAlignementGauche, kAlignementCentre,
                                             u"seul"_qs, kAlignementGauche, 0, clNone, bsSolid);
  // The cell starts at x = 0, so the text's left edge equals the padding itself.
  EXPECT_EQ(d.Texte.left(), l.MargeCellule());
}

TEST(PeintresImage, GlypheEtSonHint) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clBlack, efsNormal, rNormal);
  glyphe.HintCommentaire = u"Ajouter"_qs;
  const QRect cellule(0, 0, 60, 18);
  const QRect r = l.DrawOrvaFontType(cellule, glyphe, 0, kAlignementCentre, kAlignementCentre);
  // Painting a glyph that has a comment records a hint, whose rectangle is the one the painter
  // returns.
  ASSERT_EQ(l.DrawHints().size(), 1u);
  EXPECT_TRUE(l.DrawHints()[0].FPicto);
  EXPECT_EQ(l.DrawHints()[0].FTexte, u"Ajouter"_qs);
  EXPECT_EQ(l.DrawHints()[0].FRect, r);
  EXPECT_EQ(r.width(), l.CoteGlyphe(cellule, rNormal));
  // In the CSV capture a glyph-only cell gives its hint, a text before a right picture comes first.
  const TGardeExportCSV capture(l, meCSV);
  l.SetCelluleExport(cellule);
  l.DrawOrvaFontCell(cellule, glyphe, 0, kAlignementCentre, kAlignementCentre, QString(), kAlignementGauche, 0, clNone,
                     bsSolid);
  EXPECT_EQ(l.GetTexteExport(), u"Ajouter"_qs);
  // Naming the cell again starts a new text; without it the next texts would be added to the
  // previous ones.
  l.SetCelluleExport(cellule);
  l.DrawOrvaFontCell(cellule, glyphe, 0, kAlignementDroite, kAlignementCentre, u"Texte"_qs, kAlignementGauche, 0,
                     clNone, bsSolid);
  EXPECT_EQ(l.GetTexteExport(), u"Texte Ajouter"_qs);
  l.SetCelluleExport(cellule);
  l.DrawOrvaFontCell(cellule, glyphe, 0, kAlignementGauche, kAlignementCentre, u"Texte"_qs, kAlignementGauche, 0,
                     clNone, bsSolid);
  // With the picture on the left its hint comes first, so the exported order follows the order on
  // screen.
  EXPECT_EQ(l.GetTexteExport(), u"Ajouter Texte"_qs);
  EXPECT_EQ(l.DrawHints().size(), 1u);  // nothing painted while capturing
}

TEST(PeintresImage, TitreCourtOuLongSelonLaMesure) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  const QRect cellule(0, 0, 300, 18);
  // Titles are measured in bold, so the expected widths need the bold font too.
  QFont gras = l.PoliceCanvas();
  gras.setBold(true);
  const int32_t longue = TailleTexte(gras, u"Titre long de colonne"_qs, l.Resolution()).width();
  const int32_t courte = TailleTexte(gras, u"Court"_qs, l.Resolution()).width();
  for (const bool dimensionnement : {true, false}) {
    SCOPED_TRACE(dimensionnement);
    // The option is set or cleared explicitly, so the result doesn't depend on the grid's default.
    l.SetOptions(dimensionnement ? (l.Options() | goColSizing) : (l.Options() & ~goColSizing));
    const TGardeExportCSV capture(l, meCalcSize);
    l.SetCelluleExport(cellule);
    l.DrawTitle(cellule, u"Titre long de colonne"_qs, u"Court"_qs);
    // A column the user can resize needs only room for the short caption; a fixed one must hold
    // the long caption. The padding is added once.
    EXPECT_EQ(l.GetLargeurExport(), l.MargeCellule() + (dimensionnement ? courte : longue));
  }
  // Painted: the long caption when it fits, else the short one.
  const QRect r = l.DrawTitle(cellule, u"Titre long de colonne"_qs, u"Court"_qs);
  EXPECT_GE(r.width(), longue - 1);
  // Wide enough for the short caption but not for the long one, so the painter must choose by fit.
  const QRect etroit = l.DrawTitle(QRect(0, 30, courte + 20, 18), u"Titre long de colonne"_qs, u"Court"_qs);
  EXPECT_LE(etroit.width(), courte + 1);
}

TEST(PeintresImage, TitreImageLongEnveloppeDansUneCelluleHaute) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  const int32_t g = l.MettreAEchelleListe(3);
  QImage carre(16, 16, QImage::Format_ARGB32);
  carre.fill(Qt::blue);
  const TGraphic image(carre);
  const QString titre = u"Titre assez long pour deux lignes"_qs;
  QFont gras = l.PoliceCanvas();
  gras.setBold(true);
  const int32_t hauteurLigne = TailleTexte(gras, titre, l.Resolution()).height();
  const int32_t largeur = 130;
  // Width left for the caption beside the 16-pixel picture and one gap: 111 when the gap is 3.
  const int32_t libre = largeur - 16 - g;
  const QSize enveloppe = TailleTexteRect(&gras, titre, QRect(0, 0, libre, 60),
                                          DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX, l.Resolution());
  // Checks the premise of the first case. If the wrapped text filled all the free width, the
  // centred group would start at 0, since 130 - (111 + 3 + 16) = 0, and centring would prove
  // nothing.
  ASSERT_LT(enveloppe.width(), libre);
  ASSERT_GE(enveloppe.height(), 2 * hauteurLigne);
  // A cell more than two text heights high centres the picture with the wrapped caption, painted on several
  // lines; a cell one line high keeps the one-line caption, whose group does not fit: the picture at the gap.
  const struct {
    int32_t Hauteur;
    int32_t GaucheImage;
    bool PlusieursLignes;
  } cas[] = {
      {60, (largeur - (enveloppe.width() + g + 16)) / 2, true},
      {18, g, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Hauteur);
    // Repaints the area between cases, so ink from the taller cell can't be counted in the shorter
    // one.
    p.Liste.CanvasDessin().SetBrushColor(Qt::magenta);
    p.Liste.CanvasDessin().FillRect(QRect(0, 0, 300, 120));
    const QRect cellule(0, 0, largeur, c.Hauteur);
    const TRectsImageCellule r = l.DrawPicTitle(cellule, &image, ptpCenterPicRightTxt, titre, QString());
    EXPECT_TRUE(r.CourtNonContenu);
    EXPECT_EQ(r.Image.left(), c.GaucheImage);
    EXPECT_GT(r.Texte.left(), r.Image.right());
    // Only the part right of the picture is searched, so the picture's own height can't pass for
    // lines of text.
    const QRect encre = p.Encre(QRect(r.Image.right() + 1, 0, largeur - r.Image.right() - 1, c.Hauteur),
                                p.Fond(gdFixed | gdNotEditable));
    // One line and a half is the limit: a single line stays below it, two lines go above it.
    EXPECT_EQ(encre.height() > 3 * hauteurLigne / 2, c.PlusieursLignes) << encre.height();
  }
}

TEST(PeintresImage, TitresAvecImageEtFormes) {
  TListePeinte p;
  TOrvaneListe& l = p.Liste;
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_user, clNone, efsNormal, rNormal);
  const int32_t g = l.MettreAEchelleListe(3);
  // Too narrow for the glyph, its gaps and two text heights: the glyph alone, centred.
  const QRect etroit(0, 0, 2 * l.HauteurTexte() + 10, 18);
  const TRectsImageCellule seul = l.DrawOrvaFontTitle(etroit, glyphe, ptpLeftPicCenterTxt, u"Utilisateur"_qs, u"U"_qs);
  // A null text rectangle tells the caller that no caption was painted.
  EXPECT_TRUE(seul.Texte.isNull());
  EXPECT_LE(std::abs((seul.Image.left() - etroit.left()) - (etroit.right() - seul.Image.right())), 1);
  // Wide enough: the glyph at the gap, the long caption on its right.
  const QRect large(0, 30, 250, 18);
  const TRectsImageCellule titre = l.DrawOrvaFontTitle(large, glyphe, ptpLeftPicCenterTxt, u"Utilisateur"_qs, u"U"_qs);
  EXPECT_GE(titre.Image.left(), large.left() + g);
  EXPECT_GT(titre.Texte.left(), titre.Image.right());
  EXPECT_FALSE(titre.NonContenu);
  // A picture title whose long caption does not fit takes the short one.
  QImage carre(16, 16, QImage::Format_ARGB32);
  carre.fill(Qt::blue);
  const TGraphic image(carre);
  const TRectsImageCellule court = l.DrawPicTitle(QRect(0, 60, 80, 18), &image, ptpRightPicCenterTxt,
                                                  u"Un titre beaucoup trop long"_qs, u"Court"_qs);
  // The flag speaks of the long caption, so it stays true although the short one is shown.
  EXPECT_TRUE(court.NonContenu);
  // QRect's right edge is inclusive. With a gap of 3 the picture ends at x = 76, leaving columns
  // 77 to 79 free.
  EXPECT_EQ(court.Image.right(), 80 - g - 1);
  // A shape on the left is moved in by the padding less one scaled pixel.
  TCtrlColors couleurs;
  const QRect cellule(0, 90, 100, l.DefaultRowHeight());
  const QRect forme =
      l.DrawShapeOrvaFont(cellule, glyphe, csCircle, couleurs, sRemplie, pSans, kAlignementGauche, kAlignementCentre);
  EXPECT_EQ(forme.left(), l.MargeCellule() - l.MettreAEchelleListe(1));
  // One scaled pixel stays free above and below the shape.
  EXPECT_EQ(forme.height(), l.DefaultRowHeight() - 2 * l.MettreAEchelleListe(1));
  const QRect texte =
      l.DrawShapeText(cellule, u"AB"_qs, csRoundRect, couleurs, sRemplie, pSans, kAlignementDroite, kAlignementCentre);
  // The shape widens for its text, so two letters are never narrower than the single glyph's
  // circle, and it must still end inside the cell.
  EXPECT_GE(texte.width(), forme.width());
  EXPECT_LE(texte.right(), cellule.right());
  // Nothing is painted while capturing.
  const TGardeExportCSV capture(l, meCSV);
  EXPECT_EQ(
      l.DrawShapeText(cellule, u"AB"_qs, csRoundRect, couleurs, sRemplie, pSans, kAlignementDroite, kAlignementCentre)
          .width(),
      0);
}

}  // namespace
}  // namespace orvane
