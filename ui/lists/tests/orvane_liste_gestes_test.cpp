// The grid's cell-widget squares, and what
// the mouse does to it: sizing and moving columns and rows, the double-click
// autosize, the split cursors and the wheel.
#include "ui/lists/grille/orvane_liste.h"

#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TPanneauListeEssai;

TEST(DimensionsGrille, CarreDeWidgetALaGaucheDUneCellule) {
  TOrvaneListe liste;
  const int32_t dpi = liste.Resolution();
  const QRect cellule(10, 40, 80, 18);
  for (int32_t genre = 0; genre <= 4; ++genre) {
    const int32_t marge = genre >= 1 && genre <= 3 ? MettreAEchelleDPI(genre + 1, dpi) : 1;
    EXPECT_EQ(liste.RectBoutonCellule(cellule, genre), QRect(10, 40 + marge, 18 - 2 * marge, 18 - 2 * marge)) << genre;
  }
}

// 5 columns of 64 and 10 rows of 18, lines of 1, one fixed column and row:
// column c >= 1 starts at 65 c, row r >= 1 at 19 r; every border can be
// sized and moved.
class GestesGrille : public ::testing::Test {
 protected:
  GestesGrille() : liste(nullptr, &panneau) {
    liste.SetColCount(5);
    liste.SetRowCount(10);
    liste.SetOptions(kOptionsListeParDefaut | goColSizing | goRowSizing | goColMoving | goRowMoving);
    liste.resize(230, 100);
    seuilX = MetriqueSysteme(SM_CXDOUBLECLK, liste.Resolution());
    seuilY = MetriqueSysteme(SM_CYDOUBLECLK, liste.Resolution());
    panneau.Appels.clear();
  }
  void Appuyer(QPoint p) { QTest::mousePress(&liste, Qt::LeftButton, {}, p); }
  void Deplacer(QPoint p) { QTest::mouseMove(&liste, p); }
  void Relacher(QPoint p) { QTest::mouseRelease(&liste, Qt::LeftButton, {}, p); }
  // A move with no button held, as the pointer passes over the grid.
  void Survoler(QPoint p) {
    QMouseEvent survol(QEvent::MouseMove, p, liste.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&liste, &survol);
  }
  void Molette(int32_t angle, Qt::KeyboardModifiers touches = {}) {
    const QPoint p(100, 50);
    QWheelEvent molette(p, liste.mapToGlobal(p), {}, {0, angle}, Qt::NoButton, touches, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&liste, &molette);
  }

  TPanneauListeEssai panneau;
  TOrvaneListe liste;
  int32_t seuilX = 0;
  int32_t seuilY = 0;
};

TEST_F(GestesGrille, DimensionnerUneColonneOuUneLigne) {
  struct Cas {
    const char* nom;
    QPoint appui;
    std::vector<QPoint> parcours;  // the last point is the release
    int32_t largeur1, hauteur1;    // column 1's width, row 1's height after
  };
  // Column 1's right border is at 129 (title rows), row 1's bottom at 37 (fixed column).
  const Cas cas[] = {
      {"colonne elargie", {129, 5}, {{129 + seuilX + 1, 5}, {150, 5}}, 85, 18},
      {"colonne, reste dans le rectangle", {129, 5}, {{129 + seuilX, 5}, {129 + seuilX, 5}}, 64, 18},
      {"colonne hors du rectangle puis revenue", {129, 5}, {{129 + seuilX + 1, 5}, {110, 5}}, 45, 18},
      {"colonne d'un pixel ignoree", {129, 5}, {{40, 5}, {66, 5}}, 64, 18},
      {"colonne de deux pixels: le minimum", {129, 5}, {{40, 5}, {67, 5}}, 5, 18},
      {"ligne agrandie", {10, 37}, {{10, 37 + seuilY + 1}, {10, 60}}, 64, 41},
      {"ligne, un deplacement horizontal ne compte pas",
       {10, 37},
       {{10 + 3 * seuilX, 37}, {10 + 3 * seuilX, 37}},
       64,
       18},
      {"ligne d'un pixel ignoree", {10, 37}, {{10, 10}, {10, 20}}, 64, 18},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    liste.SetDefaultColWidth(64);
    liste.SetDefaultRowHeight(18);
    Appuyer(c.appui);
    EXPECT_EQ(liste.EtatGrille(), c.appui.x() == 10 ? TypeEtatGrille::egDimLigne : TypeEtatGrille::egDimColonne);
    EXPECT_EQ(liste.IndiceDimensionnement(), 1);
    for (const QPoint& p : c.parcours) Deplacer(p);
    Relacher(c.parcours.back());
    EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egNormal);
    EXPECT_EQ(liste.GetColWidths(1), c.largeur1);
    EXPECT_EQ(liste.GetRowHeights(1), c.hauteur1);
  }
}

TEST_F(GestesGrille, SuiviDuDimensionnementEtColonneDeplaceeADroite) {
  // The scrolled grid: column 3 comes first after the fixed one.
  liste.SetLeftCol(3);
  Appuyer({129, 5});
  EXPECT_EQ(liste.IndiceDimensionnement(), 3);
  EXPECT_EQ(liste.PositionDimensionnement(), 129);
  Deplacer({129 + seuilX + 5, 5});
  EXPECT_TRUE(liste.DimensionnementCommence());
  EXPECT_EQ(liste.PositionDimensionnement(), 129 + seuilX + 5);
  Deplacer({100, 5});
  Relacher({100, 5});
  EXPECT_EQ(liste.GetColWidths(3), 35);
  EXPECT_EQ(panneau.Appels.count(u"ColWidthsChanged"_qs), 1);
}

TEST_F(GestesGrille, DeplacerUneColonne) {
  for (const char* nom : {"A", "B", "C", "D", "E"})
    liste.AjouterColonne(TInfoColonne::CreateNom(QString::fromLatin1(nom), 64, {}).release());
  ASSERT_EQ(liste.ColCount(), 5);
  liste.SetFixedCols(1);
  liste.SetLargeurColonneParNom(u"B"_qs, 30);  // B 65..95, C 96..160, D 161..225
  liste.MoveCurrent(2, 3, true);
  panneau.Appels.clear();

  Appuyer({80, 5});
  EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egDeplColonne);
  EXPECT_EQ(liste.RectIndicateurDeplacement(), QRect(65, 0, 30, 19));
  Deplacer({82, 5});  // the same column, inside the double-click rectangle
  EXPECT_FALSE(liste.DeplacementCommence());
  Deplacer({10, 5});  // the fixed column is no target
  EXPECT_EQ(liste.PositionDeplacement(), 1);
  Deplacer({200, 5});
  EXPECT_TRUE(liste.DeplacementCommence());
  EXPECT_EQ(liste.PositionDeplacement(), 3);
  EXPECT_EQ(liste.RectIndicateurDeplacement(), QRect(161, 0, 64, 19));
  Relacher({200, 5});

  EXPECT_EQ(liste.NomsColonnesAffichees(), (QStringList{u"A"_qs, u"C"_qs, u"D"_qs, u"B"_qs, u"E"_qs}));
  EXPECT_EQ(liste.GetColWidths(3), 30);  // the width went with the column
  EXPECT_EQ(liste.GetColWidths(1), 64);
  EXPECT_EQ(liste.Current(), TListCoord::Create(1, 3));  // C was current and shifted toward B's old place
  EXPECT_TRUE(panneau.Appels.contains(u"ColumnMoved 1>3"_qs));
  EXPECT_TRUE(liste.RectIndicateurDeplacement().isNull());
}

TEST_F(GestesGrille, DeplacementDeColonneRefuseOuSansMouvement) {
  // Leaving the rectangle over the same column starts the move but changes nothing.
  Appuyer({100, 5});
  Deplacer({100 + seuilX + 1, 5});
  EXPECT_TRUE(liste.DeplacementCommence());
  Relacher({100 + seuilX + 1, 5});
  EXPECT_FALSE(panneau.Appels.contains(u"ColumnMoved 1>1"_qs));

  panneau.ColonnesImmobiles = {1};
  Appuyer({100, 5});
  EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egNormal);
  Relacher({100, 5});

  // Without goColMoving the panel is never asked.
  liste.SetOptions(kOptionsListeParDefaut | goColSizing);
  panneau.Appels.clear();
  Appuyer({160, 5});
  Deplacer({220, 5});
  Relacher({220, 5});
  EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egNormal);
  for (const QString& appel : panneau.Appels) EXPECT_FALSE(appel.startsWith(u"SurAutoriserDeplacementColonne"_qs));
}

TEST_F(GestesGrille, UnDeplacementAbandonneLesCellulesSelectionnees) {
  liste.SetOptions(liste.Options() | goCellSelect);
  liste.SelectionnerBlocCellules({1, 2}, {2, 3});
  ASSERT_EQ(liste.CellulesSelectionnees().size(), 4u);
  panneau.Appels.clear();
  Appuyer({100, 5});
  Deplacer({102, 5});  // not started yet: the cells stay
  EXPECT_EQ(liste.CellulesSelectionnees().size(), 4u);
  Deplacer({150, 5});
  EXPECT_TRUE(liste.CellulesSelectionnees().empty());
  EXPECT_EQ(panneau.Appels.count(u"SelectionChangee"_qs), 1);
  Deplacer({200, 5});  // nothing more to drop, nothing more told
  EXPECT_EQ(panneau.Appels.count(u"SelectionChangee"_qs), 1);
  Relacher({200, 5});

  // Rows too.
  liste.SelectionnerCellule({2, 4});
  ASSERT_EQ(liste.CellulesSelectionnees().size(), 1u);
  Appuyer({10, 45});
  Deplacer({10, 80});
  EXPECT_TRUE(liste.CellulesSelectionnees().empty());
  Relacher({10, 80});
}

TEST_F(GestesGrille, DeplacerUneLigne) {
  liste.SetRowHeights(2, 20);  // row 2 38..58, row 3 59..77, row 4 78..96
  liste.MoveCurrent(2, 4, true);
  panneau.Appels.clear();
  Appuyer({10, 45});
  EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egDeplLigne);
  EXPECT_EQ(liste.IndiceDeplacement(), 2);
  Deplacer({10, 80});
  EXPECT_EQ(liste.PositionDeplacement(), 4);
  EXPECT_EQ(liste.RectIndicateurDeplacement(), QRect(0, 78, 230, 18));
  Deplacer({10, 5});  // a title row is no target
  EXPECT_EQ(liste.PositionDeplacement(), 4);
  Relacher({10, 5});
  EXPECT_EQ(liste.GetRowHeights(4), 20);
  EXPECT_EQ(liste.GetRowHeights(2), 18);
  EXPECT_EQ(liste.Current(), TListCoord::Create(2, 3));
  EXPECT_TRUE(panneau.Appels.contains(u"RowMoved 2>4"_qs));
  EXPECT_TRUE(panneau.Appels.contains(u"RowHeightsChanged"_qs));

  // A data cell moves nothing.
  Appuyer({100, 45});
  EXPECT_EQ(liste.EtatGrille(), TypeEtatGrille::egNormal);
  Relacher({100, 45});
}

TEST_F(GestesGrille, DoubleClicSurUnBordAjusteLaColonneAuContenu) {
  const auto doubleClic = [&](QPoint p) {
    Appuyer(p);
    Relacher(p);
    QTest::mouseDClick(&liste, Qt::LeftButton, {}, p);
    Relacher(p);
  };
  panneau.LargeurCalculee = 100;
  doubleClic({129, 5});
  EXPECT_EQ(liste.GetColWidths(1), 64);  // queued: the press is over first
  QCoreApplication::processEvents();
  EXPECT_EQ(liste.GetColWidths(1), 100);
  EXPECT_TRUE(panneau.Appels.contains(u"CalculerLargeurColonne 1"_qs));

  // Kept below the grid's width less a row height.
  panneau.LargeurCalculee = 500;
  doubleClic({100, 5});  // not on a border: column 1 now ends at 165
  QCoreApplication::processEvents();
  EXPECT_EQ(liste.GetColWidths(1), 100);
  doubleClic({165, 5});
  QCoreApplication::processEvents();
  EXPECT_EQ(liste.GetColWidths(1), 230 - 18);

  // Away from a border: nothing asked.
  panneau.Appels.clear();
  doubleClic({100, 50});
  QCoreApplication::processEvents();
  EXPECT_FALSE(panneau.Appels.contains(u"CalculerLargeurColonne 1"_qs));
}

TEST(GestesGrilleDetruite, AjustementEnAttenteOublieAvecLaGrille) {
  TPanneauListeEssai panneau;
  auto liste = std::make_unique<TOrvaneListe>(nullptr, &panneau);
  liste->SetOptions(kOptionsListeParDefaut | goColSizing);
  liste->resize(300, 100);
  panneau.LargeurCalculee = 100;
  QTest::mouseDClick(liste.get(), Qt::LeftButton, {}, {129, 5});
  QTest::mouseRelease(liste.get(), Qt::LeftButton, {}, {129, 5});
  liste.reset();
  QCoreApplication::processEvents();
  EXPECT_FALSE(panneau.Appels.contains(u"CalculerLargeurColonne 1"_qs));
}

TEST_F(GestesGrille, CurseursDeDecoupageSurLesBords) {
  struct Cas {
    QPoint point;
    TypeEtatGrille etat;
    Qt::CursorShape curseur;
  };
  const Cas cas[] = {
      {{129, 5}, TypeEtatGrille::egDimColonne, Qt::SplitHCursor},
      {{10, 37}, TypeEtatGrille::egDimLigne, Qt::SplitVCursor},
      {{100, 50}, TypeEtatGrille::egNormal, Qt::ArrowCursor},
      {{133, 5}, TypeEtatGrille::egDimColonne, Qt::SplitHCursor},
  };
  for (const Cas& c : cas) {
    Survoler(c.point);
    EXPECT_EQ(liste.EtatCurseur(), c.etat) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(liste.cursor().shape(), c.curseur) << c.point.x() << "," << c.point.y();
  }
  // While a sizing runs, its cursor stays wherever the pointer goes.
  Appuyer({129, 5});
  Deplacer({100, 60});
  EXPECT_EQ(liste.EtatCurseur(), TypeEtatGrille::egDimColonne);
  Relacher({100, 60});
  EXPECT_EQ(liste.EtatCurseur(), TypeEtatGrille::egNormal);
}

TEST_F(GestesGrille, MoletteUneLigneParCran) {
  // Rows 1 to 4 are shown whole: the last top row that still shows row 9 is 6.
  Molette(-120);
  EXPECT_EQ(liste.TopRow(), 2);
  Molette(-60);
  EXPECT_EQ(liste.TopRow(), 2);
  Molette(-60);  // two halves make a notch
  EXPECT_EQ(liste.TopRow(), 3);
  Molette(-10 * 120);
  EXPECT_EQ(liste.TopRow(), 6);
  Molette(120);
  EXPECT_EQ(liste.TopRow(), 5);
  Molette(10 * 120);
  EXPECT_EQ(liste.TopRow(), 1);

  liste.SetRowHeights(2, 0);  // hidden: skipped both ways
  Molette(-120);
  EXPECT_EQ(liste.TopRow(), 3);
  Molette(120);
  EXPECT_EQ(liste.TopRow(), 1);

  panneau.BarreVerticale = false;
  Molette(-120);
  EXPECT_EQ(liste.TopRow(), 1);
  panneau.BarreVerticale = true;
  Molette(-120, Qt::ControlModifier);  // the font steps'
  EXPECT_EQ(liste.TopRow(), 1);
}

}  // namespace
}  // namespace orvane
