#include "ui/drawing/curseurs.h"

#include "application/proc_initialisation.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

class Curseurs : public ::testing::Test {
 protected:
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
  EXPECT_EQ(numeros.size(), 42u);
  EXPECT_EQ(*numeros.begin(), 1);
  EXPECT_EQ(*numeros.rbegin(), 42);
}

TEST_F(Curseurs, LInitialisationChargeLesCurseurs) {
  // The library's step is installed in the application's hook chain.
  ASSERT_NE(ProcInitialisation(), nullptr);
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
  DefinirCurseurEcran(kCurseurClic, QCursor(Qt::CrossCursor));
  ChargerCurseursNommes([](const TypeCurseurNomme& c) -> std::optional<QCursor> {
    if (QString::fromUtf16(c.Nom) == u"CurseurClic"_qs) return std::nullopt;
    return CurseurDesRessources(c);
  });
  EXPECT_EQ(CurseurEcran(kCurseurClic).shape(), Qt::ArrowCursor);
  EXPECT_EQ(CurseurEcran(24).shape(), Qt::BitmapCursor);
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
