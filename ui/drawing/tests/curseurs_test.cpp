/*
 * Checks the table of named cursors, their loading from the resources into numbered screen slots,
 * and the lookup of a cursor by its number. The slots keep their content between calls, so the
 * fixture empties them after each test. Loading goes through the application's initialisation
 * hook, through the default loader or through a loader given by the test, and the result is read
 * back by number.
 */
#include "ui/drawing/bases/curseurs.h"

#include "application/boucle/proc_initialisation.h"

#include <QPixmap>
#include <QtMath>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orvane {
namespace {

class Curseurs : public ::testing::Test {
 protected:
  // Without this, the arrow expected before initialisation would depend on which test ran earlier
  // in the same process.
  void TearDown() override { OublierCurseursEcran(); }
};

TEST_F(Curseurs, ChaqueNumeroAUneImageDesRessources) {
  std::set<int32_t> numeros;
  for (const TypeCurseurNomme& c : kCurseursNommes) {
    numeros.insert(c.Numero);
    const std::optional<QCursor> curseur = CurseurDesRessources(c);
    ASSERT_TRUE(curseur.has_value()) << QString::fromUtf16(c.Nom).toStdString();
    EXPECT_EQ(curseur->hotSpot(), QPoint(c.X, c.Y));
    EXPECT_FALSE(curseur->pixmap().toImage().isNull());
  }
  // Two entries sharing a number would count once here. With 42 distinct values, a minimum of 1
  // and a maximum of 42, the numbers run from 1 to 42 without a gap.
  EXPECT_EQ(numeros.size(), 42u);
  EXPECT_EQ(*numeros.begin(), 1);
  EXPECT_EQ(*numeros.rbegin(), 42);
}

TEST_F(Curseurs, LInitialisationChargeLesCurseurs) {
  // The library's step is installed in the application's hook chain.
  ASSERT_NE(ProcInitialisation(), nullptr);
  // The arrow before the hook runs shows that the slot is still empty, so the bitmap found
  // afterwards comes from that call.
  EXPECT_EQ(CurseurEcran(kCurseurClic).shape(), Qt::ArrowCursor);
  ExecuterProcInitialisation();
  const QCursor clic = CurseurEcran(kCurseurClic);
  EXPECT_EQ(clic.shape(), Qt::BitmapCursor);
  EXPECT_EQ(clic.hotSpot(), QPoint(1, 1));
  // Loaded out of order: "CurseurPinceauBleuClair" is number 17.
  EXPECT_EQ(CurseurEcran(17).pixmap().toImage(),
            CurseurDesRessources({u"CurseurPinceauBleuClair", 17, 4, 29})->pixmap().toImage());
}

TEST_F(Curseurs, UneImageManquanteLaisseLaFlecheParDefaut) {
  // A cross is stored first: finding the arrow later shows that a failed load resets the slot
  // instead of keeping its former cursor.
  DefinirCurseurEcran(kCurseurClic, QCursor(Qt::CrossCursor));
  ChargerCurseursNommes([](const TypeCurseurNomme& c) -> std::optional<QCursor> {
    if (QString::fromUtf16(c.Nom) == u"CurseurClic"_qs) return std::nullopt;
    return CurseurDesRessources(c);
  });
  EXPECT_EQ(CurseurEcran(kCurseurClic).shape(), Qt::ArrowCursor);
  EXPECT_EQ(CurseurEcran(24).shape(), Qt::BitmapCursor);
}

TEST_F(Curseurs, LesCurseursDesListesSontEnregistresEtTiennentDansLeurImage) {
  // Click, double click and the row drag object's cursors.
  const std::map<int32_t, QString> attendus = {{1, u"CurseurDoubleClic"_qs},     {25, u"CurseurClic"_qs},
                                               {31, u"CurseurInclureDans"_qs},   {38, u"CurseurActionImpossible"_qs},
                                               {39, u"CurseurChangerGroupe"_qs}, {40, u"CurseurChangerListe"_qs},
                                               {41, u"CurseurChangerOrdre"_qs},  {42, u"CurseurSuppression"_qs}};
  ChargerCurseursNommes();
  for (const TypeCurseurNomme& c : kCurseursNommes) {
    const auto attendu = attendus.find(c.Numero);
    // The size and hot spot checks below hold for the listed cursors only; number 17, for
    // instance, has its hot spot at (4, 29).
    if (attendu == attendus.end()) continue;
    EXPECT_EQ(QString::fromUtf16(c.Nom), attendu->second) << c.Numero;
    const QCursor curseur = CurseurEcran(c.Numero);
    ASSERT_EQ(curseur.shape(), Qt::BitmapCursor) << c.Numero;
    const QPixmap image = curseur.pixmap();
    // 32 x 32 at 96 DPI, in device pixels at the screen's scale.
    EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(32, 32)) << c.Numero;
    EXPECT_EQ(image.width(), qRound(32 * image.devicePixelRatio())) << c.Numero;
    EXPECT_EQ(curseur.hotSpot(), QPoint(1, 1)) << c.Numero;
    // The tip is drawn at the hot spot; nothing is cut at the right and bottom edges.
    const QImage pixels = image.toImage();
    const qreal r = image.devicePixelRatio();
    // The middle of logical pixel 1 is at 1.5, which gives device pixel 1 at a ratio of 1 and
    // device pixel 3 at a ratio of 2.
    EXPECT_GT(qAlpha(pixels.pixel(qFloor(1.5 * r), qFloor(1.5 * r))), 0) << c.Numero;
    // One index walks both the right column and the bottom row, which relies on the image being
    // square.
    for (int32_t i = 0; i < pixels.width(); ++i) {
      EXPECT_EQ(qAlpha(pixels.pixel(pixels.width() - 1, i)), 0) << c.Numero << " droite " << i;
      EXPECT_EQ(qAlpha(pixels.pixel(i, pixels.height() - 1)), 0) << c.Numero << " bas " << i;
    }
  }
}

TEST_F(Curseurs, FormesStandard) {
  struct Cas {
    int32_t numero;
    Qt::CursorShape forme;
  };
  for (const Cas& c : std::vector<Cas>{{crDefault, Qt::ArrowCursor},
                                       {crHourGlass, Qt::WaitCursor},
                                       {crHSplit, Qt::SplitHCursor},
                                       {crVSplit, Qt::SplitVCursor},
                                       {999, Qt::ArrowCursor}})
    EXPECT_EQ(CurseurEcran(c.numero).shape(), c.forme) << c.numero;
}

}  // namespace
}  // namespace orvane
