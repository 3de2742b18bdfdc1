/*
 * Checks the geometry of a print block: how many lines fit, where the reference line stands, and
 * which rectangle a line or cell covers. The fixture gives each test a block 700 wide and 400 high
 * whose corner is at (50, 1000), so an offset forgotten in a result shows at once. The first test
 * moves the reference line step by step, and each expectation there depends on the calls before
 * it.
 */
#include "printing/imprimables/bloc_impression.h"

#include <QImage>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

// Columns of 100, 200 and 300 pixels.
class TTroisColonnes : public TColonnesImprimable {
 public:
  int32_t NbColonnes() const override { return 3; }
  int32_t GetOffsetColonne(int32_t numCol) const override { return kOffsets[numCol]; }
  int32_t GetLargeurColonne(int32_t numCol) const override { return kOffsets[numCol + 1] - kOffsets[numCol]; }

 private:
  // Four offsets for three columns: the last one is the right edge of column 2, which the width
  // computation reads at numCol + 1.
  static constexpr int32_t kOffsets[4] = {0, 100, 300, 600};
};

class BlocImpression : public testing::Test {
 protected:
  BlocImpression() : FImage(10, 10, QImage::Format_RGB32), FCanvas(&FImage) {
    FBloc.Reset(&FCanvas, TRect{50, 1000, 750, 1400});
  }

  // Declared before the canvas, which is built on its address and must not outlive it.
  QImage FImage;
  TCanvas FCanvas;
  TBlocImpression FBloc;
};

TEST_F(BlocImpression, LignesEtReserveSousLaLigneDeReference) {
  EXPECT_EQ(FBloc.HauteurCellule(), 400);
  EXPECT_EQ(FBloc.NbLignesLibres(), 1);
  FBloc.SetHauteurCellule(30);
  FBloc.SetReserve(40);
  EXPECT_EQ(FBloc.NbLignesLibres(), 12);  // (400 - 40) / 30
  FBloc.AvancerLigneRef(5, true);
  EXPECT_EQ(FBloc.PosLigneRef(), 150);
  EXPECT_EQ(FBloc.NumLigneRef(), 5);
  EXPECT_EQ(FBloc.PremierPixelYLibre(), 1150);
  EXPECT_EQ(FBloc.NbLignesLibres(), 7);  // (400 - 40 - 150) / 30
  FBloc.AvancerLigneRef(2, false);
  EXPECT_EQ(FBloc.NumLigneRef(), 5);
  // Line 6 is one line below the reference line, whatever the line moves.
  EXPECT_EQ(FBloc.GetLignes(6, 2), (TRect{50, 1240, 750, 1300}));
  // A height of -1 takes all that is left under the reference line, above the reserve.
  FBloc.SetHauteurCellule(-1);
  EXPECT_EQ(FBloc.HauteurCellule(), 150);  // 400 - 40 - 210

  FBloc.Reset(&FCanvas, TRect{0, 0, 100, 90});
  EXPECT_EQ(FBloc.Reserve(), 0);
  EXPECT_EQ(FBloc.PosLigneRef(), 0);
  EXPECT_EQ(FBloc.HauteurCellule(), 90);
  EXPECT_EQ(FBloc.Colonnes(), nullptr);
}

TEST_F(BlocImpression, CellulesParColonnes) {
  const TTroisColonnes colonnes;
  FBloc.SetColonnes(&colonnes);
  FBloc.SetHauteurCellule(20);
  struct Cas {
    const char* nom;
    int32_t ligne, colonne, nbLignes, nbColonnes;
    TRect attendu;
  };
  // Column offsets count from the block's left edge, 50. The columns end at 650, yet a range that
  // includes the last one is stretched to the block's edge, 750. A column count of -1 also runs to
  // that edge, and 0 gives a rectangle of no width.
  const std::vector<Cas> cas = {
      {"premiere colonne", 0, 0, 1, 1, {50, 1000, 150, 1020}},
      {"deux premieres colonnes sur deux lignes", 1, 0, 2, 2, {50, 1020, 350, 1060}},
      {"jusqu'a la derniere colonne", 0, 1, 1, 2, {150, 1000, 750, 1020}},
      {"derniere colonne jusqu'au bord", 0, 2, 1, 1, {350, 1000, 750, 1020}},
      {"largeur restante", 0, 1, 1, -1, {150, 1000, 750, 1020}},
      {"aucune colonne", 3, 1, 1, 0, {150, 1060, 150, 1080}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(FBloc.GetCellulesParNombre(c.ligne, c.colonne, c.nbLignes, c.nbColonnes), c.attendu);
  }
}

}  // namespace
}  // namespace orvane::impression
