// The grid's arithmetic without a widget: the width and height tables, the
// layout for a client size, the cell under a point, the rectangles of
// ranges and the scroll limits.
#include "ui/lists/elements/geometrie_liste.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace orvane {
namespace {

TEST(DimensionsGrille, ModifierAjusterEtDeplacer) {
  struct Cas {
    const char* nom;
    std::vector<int32_t> table;
    int32_t position, nombre;
    std::vector<int32_t> attendu;
  };
  const Cas cas[] = {
      {"table absente, trois entrees", {}, 0, 3, {7, 7, 7}},
      {"inserees apres la premiere", {1, 2, 3}, 1, 2, {1, 7, 7, 2, 3}},
      {"ajoutees a la fin", {1, 2, 3}, 3, 1, {1, 2, 3, 7}},
      {"une retiree au milieu", {1, 2, 3}, 1, -1, {1, 3}},
      {"retirees au-dela de la fin: celles d'avant", {1, 2, 3}, 3, -2, {1}},
      {"toutes retirees: plus de table", {1, 2}, 0, -2, {}},
      {"aucune", {1, 2, 3}, 1, 0, {1, 2, 3}},
  };
  for (const Cas& c : cas) {
    std::vector<int32_t> table = c.table;
    ModifierDimensions(table, c.position, c.nombre, 7);
    EXPECT_EQ(table, c.attendu) << c.nom;
  }

  struct Erreur {
    int32_t position, nombre;
    const char16_t* texte;
  };
  const Erreur erreurs[] = {
      {-1, 1, u"Index de grille hors limites"},
      {4, 1, u"Index de grille hors limites"},
      {1, -4, u"Trop de lignes ou colonnes supprimées"},
      {3, kNombreMaxDimensions - 2, u"Grille trop grande pour l'opération"},
  };
  for (const Erreur& e : erreurs) {
    std::vector<int32_t> table{1, 2, 3};
    try {
      ModifierDimensions(table, e.position, e.nombre, 7);
      ADD_FAILURE() << e.position << " " << e.nombre;
    } catch (const EInvalidListOperation& erreur) {
      EXPECT_EQ(erreur.Message(), QString::fromUtf16(e.texte));
    }
    EXPECT_EQ(table, (std::vector<int32_t>{1, 2, 3}));  // left as it was
  }

  std::vector<int32_t> table{1, 2, 3, 4, 5};
  AjusterDimensions(table, 7, 0);
  EXPECT_EQ(table, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 0}));
  AjusterDimensions(table, 5, 0);
  DeplacerDimension(table, 1, 3);
  EXPECT_EQ(table, (std::vector<int32_t>{1, 3, 4, 2, 5}));
  DeplacerDimension(table, 4, 0);
  EXPECT_EQ(table, (std::vector<int32_t>{5, 1, 3, 4, 2}));
  std::vector<int32_t> absente;
  DeplacerDimension(absente, 0, 1);
  EXPECT_TRUE(absente.empty());

  // Row heights move with their prefix sums.
  THauteursLignes hauteurs;
  hauteurs.Redimensionner(5, 18);
  hauteurs.SetHauteur(1, 30, 18);
  hauteurs.SetHauteur(2, 0, 18);
  hauteurs.Deplacer(1, 4);
  EXPECT_EQ(hauteurs.Table(), (std::vector<int32_t>{18, 0, 18, 18, 30}));
  EXPECT_EQ(hauteurs.Position(4, 18), 54);
  EXPECT_EQ(hauteurs.VisibleDepuis(1, 18), 2);
}

// 5 columns of 64 and 10 rows of 18 with lines of 1: one fixed column and
// row, so the scrolling part starts at (65, 19) and each cell takes 65 x 19.
class GeometrieListe : public ::testing::Test {
 protected:
  GeometrieListe() {
    g.ColCount = 5;
    g.RowCount = 10;
    g.Hauteurs.Redimensionner(10, g.DefaultRowHeight);
  }
  void Hauteur(int32_t row, int32_t hauteur) { g.Hauteurs.SetHauteur(row, hauteur, g.DefaultRowHeight); }
  TypeInfosDessinGrille Infos(int32_t largeur = 200, int32_t hauteur = 100) const {
    TypeInfosDessinGrille infos;
    g.RemplirInfosDessin(infos, largeur, hauteur);
    return infos;
  }
  QRect Plage(int32_t gauche, int32_t haut, int32_t droite, int32_t bas, bool visible) const {
    return g.BoxRect(gauche, haut, droite, bas, visible, 200, 100);
  }
  TGeometrieListe g;
};

TEST_F(GeometrieListe, InfosDessinSelonLesLignesLaTableEtLaColonneCoupee) {
  struct Cas {
    const char* nom;
    int32_t largeur;
    TListOptions options;
    bool avecTable;  // row 2 hidden, row 3 40 high
    // LimiteFixeH, LimiteFixeV, LimiteGrilleH, LimiteGrilleV, DerniereColonneEntiere,
    // DerniereColonneVisible, LimiteEntiereH, DerniereLigneEntiere, LimiteEntiereV
    std::array<int32_t, 9> attendu;
  };
  const Cas cas[] = {
      {"colonne 3 coupee, 5 pixels visibles", 200, kOptionsListeParDefaut, false, {65, 19, 200, 100, 2, 3, 195, 4, 95}},
      {"colonne 3 coupee, une ligne visible", 196, kOptionsListeParDefaut, false, {65, 19, 196, 100, 2, 2, 195, 4, 95}},
      {"tout tient", 400, kOptionsListeParDefaut, false, {65, 19, 325, 100, 4, 4, 325, 4, 95}},
      {"sans lignes", 200, 0, false, {64, 18, 200, 100, 2, 3, 192, 4, 90}},
      {"ligne cachee et ligne haute", 200, kOptionsListeParDefaut, true, {65, 19, 200, 100, 2, 3, 195, 4, 98}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    g.Options = c.options;
    g.Hauteurs.Vider();
    if (c.avecTable) {
      Hauteur(2, 0);
      Hauteur(3, 40);
    }
    const TypeInfosDessinGrille i = Infos(c.largeur);
    EXPECT_EQ((std::array<int32_t, 9>{i.LimiteFixeH, i.LimiteFixeV, i.LimiteGrilleH, i.LimiteGrilleV,
                                      i.DerniereColonneEntiere, i.DerniereColonneVisible, i.LimiteEntiereH,
                                      i.DerniereLigneEntiere, i.LimiteEntiereV}),
              c.attendu);
    EXPECT_EQ(i.EtendueH, c.largeur + i.LargeurTraitH);
    EXPECT_EQ(i.LimiteFixeVCopie, i.LimiteFixeV);
    EXPECT_EQ(g.TaillePage(i), TListCoord::Create(std::max(i.DerniereColonneEntiere - 1, 1), i.DerniereLigneEntiere));
    // The limits alone agree with the whole layout.
    TypeInfosDessinGrille limites;
    g.RemplirLimites(limites, c.largeur, 100);
    EXPECT_EQ(
        (std::array<int32_t, 4>{limites.LimiteFixeH, limites.LimiteFixeV, limites.EtendueH, limites.LargeurTraitV}),
        (std::array<int32_t, 4>{i.LimiteFixeH, i.LimiteFixeV, i.EtendueH, i.LargeurTraitV}));
  }
}

TEST_F(GeometrieListe, ColonnesPlaceesDansLOrdreJusquALaCoupee) {
  g.ColCount = 3;
  g.Largeurs = {50, 50, 50};
  std::vector<std::array<int32_t, 2>> placees;
  TypeInfosDessinGrille infos;
  g.RemplirInfosDessin(infos, 120, 80, [&](int32_t col, int32_t x) { placees.push_back({col, x}); });
  // The last column is cut at 120 but placed where it starts.
  EXPECT_EQ(placees, (std::vector<std::array<int32_t, 2>>{{0, 0}, {1, 51}, {2, 102}}));
  EXPECT_EQ(infos.DerniereColonneVisible, 2);
  EXPECT_EQ(g.NombreColonnesVisibles(120), 1);
  EXPECT_EQ(g.NombreColonnesVisibles(400), 2);
  EXPECT_TRUE(g.EstColonneVisible(infos, 2));
  g.TopLeft = {2, 1};
  EXPECT_FALSE(g.EstColonneVisible(infos, 1));  // scrolled out on the left
  EXPECT_TRUE(g.EstColonneVisible(infos, 0));
}

TEST_F(GeometrieListe, PointsVersCellules) {
  Hauteur(2, 0);
  Hauteur(3, 40);
  const TypeInfosDessinGrille infos = Infos();
  struct Cas {
    int32_t x, y;
    TListCoord attendu;
  };
  const Cas cas[] = {
      {0, 0, {0, 0}},    {64, 18, {0, 0}},   {65, 19, {1, 1}},    {129, 37, {1, 1}},
      {130, 38, {2, 3}},  // the hidden row 2 at y 38: the next shown row
      {199, 99, {3, 5}}, {200, 100, {3, 5}}, {201, 10, {-1, -1}}, {10, -1, {-1, -1}},
  };
  for (const Cas& c : cas) EXPECT_EQ(g.CelluleSousPoint(c.x, c.y, infos), c.attendu) << c.x << "," << c.y;
  TypeInfosDessinGrille limites;
  g.RemplirLimites(limites, 200, 100);
  for (const Cas& c : cas) EXPECT_EQ(g.CelluleSousPoint(c.x, c.y, limites), c.attendu) << c.x << "," << c.y;

  // On the right edge beyond the last column: the last column while within its width.
  g.ColCount = 3;
  EXPECT_EQ(g.CelluleSousPoint(194, 10, Infos(194)), TListCoord::Create(2, 0));
  EXPECT_EQ(g.CelluleSousPoint(195, 10, Infos(195)), TListCoord::Create(-1, -1));
}

TEST_F(GeometrieListe, RectanglesDesCellulesEtDesPlages) {
  struct Cas {
    TListCoord coin;
    bool ligne2Cachee;
    std::array<int32_t, 4> plage;  // gauche, haut, droite, bas
    bool visible;
    QRect attendu;
  };
  const Cas cas[] = {
      {{1, 1}, false, {0, 0, 0, 0}, false, QRect(0, 0, 64, 18)},
      {{1, 1}, false, {1, 1, 1, 1}, false, QRect(65, 19, 64, 18)},
      {{1, 1}, false, {1, 1, 2, 2}, false, QRect(65, 19, 129, 37)},
      {{1, 1}, false, {2, 1, 1, 1}, false, QRect()},  // reversed
      // The cut column is cut at the client's edge; a column past it cannot be seen.
      {{1, 1}, false, {3, 1, 3, 1}, true, QRect(195, 19, 5, 18)},
      {{1, 1}, false, {4, 1, 4, 1}, true, QRect()},
      {{1, 1}, false, {2, 1, 4, 1}, true, QRect(130, 19, 70, 18)},
      // Scrolled out on both axes, on one; fixed and first scrolling cells.
      {{3, 4}, false, {1, 1, 1, 1}, false, QRect()},
      {{3, 4}, false, {2, 4, 2, 4}, false, QRect()},
      {{3, 4}, false, {0, 4, 0, 4}, false, QRect(0, 19, 64, 18)},
      {{3, 4}, false, {3, 4, 3, 4}, false, QRect(65, 19, 64, 18)},
      // A range starting in the scrolled-out part starts at the top-left cell.
      {{3, 4}, false, {1, 2, 3, 5}, false, QRect(65, 19, 64, 37)},
      {{1, 1}, true, {1, 3, 1, 3}, false, QRect(65, 38, 64, 18)},
  };
  for (const Cas& c : cas) {
    g.TopLeft = c.coin;
    g.Hauteurs.Vider();
    if (c.ligne2Cachee) Hauteur(2, 0);
    EXPECT_EQ(Plage(c.plage[0], c.plage[1], c.plage[2], c.plage[3], c.visible), c.attendu)
        << c.coin.X << "," << c.coin.Y << " " << c.plage[0] << "," << c.plage[1] << "," << c.plage[2] << ","
        << c.plage[3];
  }
  // Unbounded: scrolling ignored, every row's line counted, a hidden row one pixel high.
  EXPECT_EQ(g.RectCelluleNonBornee(2, 3), QRect(130, 39, 64, 18));
  EXPECT_EQ(g.RectCelluleNonBornee(1, 2), QRect(65, 38, 64, 1));
}

TEST_F(GeometrieListe, PlusGrandCoinHautGaucheEtDefilementBorne) {
  EXPECT_EQ(g.CalcMaxTopLeft({4, 9}, Infos()), TListCoord::Create(3, 6));
  EXPECT_EQ(g.CalcMaxTopLeft({0, 0}, Infos()), TListCoord::Create(0, 0));
  EXPECT_EQ(g.LimiteDroiteVisible(Infos()), 260);  // up to the cut column
  EXPECT_EQ(g.LimiteDroiteVisible(Infos(400)), 325);
  Hauteur(8, 0);
  EXPECT_EQ(g.CalcMaxTopLeft({4, 9}, Infos()), TListCoord::Create(3, 5));
  TListCoord c{-3, 40};
  TGeometrieListe::BornerCoordonnee(c, 1, 1, 4, 9);
  EXPECT_EQ(c, TListCoord::Create(1, 9));
  c = {7, 7};
  TGeometrieListe::BornerCoordonnee(c, 2, 2, 1, 1);  // a maximum below the minimum: the minimum
  EXPECT_EQ(c, TListCoord::Create(2, 2));

  struct Cas {
    TListCoord coin;
    int32_t largeur, hauteur;
    TListCoord attendu;
  };
  const Cas cas[] = {
      {{4, 9}, 200, 100, {3, 5}},  // scrolled past the end: back so that the last column and row end the view
      {{2, 3}, 200, 100, {2, 3}},  // empty space nowhere: kept
      {{4, 9}, 400, 400, {1, 1}},  // everything fits: the first scrolling cell
  };
  for (const Cas& k : cas) {
    g.TopLeft = k.coin;
    EXPECT_EQ(g.TopLeftAjuste(k.largeur, k.hauteur), k.attendu) << k.largeur << "x" << k.hauteur;
  }
}

// The geometry through the prefix sums against a plain walk over random
// heights with hidden rows.
TEST(GeometrieListeModele, LignesSousPointEtDernieresLignesSelonUnParcours) {
  std::mt19937 alea(11);
  TGeometrieListe g;
  g.ColCount = 2;
  g.RowCount = 400;
  g.Hauteurs.Redimensionner(400, g.DefaultRowHeight);
  std::vector<int32_t> hauteurs(400, 18);
  for (int32_t row = 0; row < 400; ++row) {
    const auto h = static_cast<int32_t>(alea() % 3 == 0 ? 0 : 1 + alea() % 30);
    g.Hauteurs.SetHauteur(row, h, g.DefaultRowHeight);
    hauteurs[static_cast<size_t>(row)] = h;
  }
  const auto pas = [&](int32_t row) {
    return hauteurs[static_cast<size_t>(row)] > 0 ? hauteurs[static_cast<size_t>(row)] + 1 : 0;
  };
  for (int32_t essai = 0; essai < 200; ++essai) {
    const auto haut = static_cast<int32_t>(1 + alea() % 399);
    g.TopLeft = {1, haut};
    const auto hauteurClient = static_cast<int32_t>(20 + alea() % 300);
    TypeInfosDessinGrille infos;
    g.RemplirInfosDessin(infos, 200, hauteurClient);
    const int32_t fixe = pas(0);
    ASSERT_EQ(infos.LimiteFixeV, fixe);
    int32_t derniere = haut;
    int32_t y = fixe;
    for (int32_t row = haut; row < 400 && y + pas(row) <= hauteurClient + 1; ++row) {
      y += pas(row);
      if (pas(row) > 0) derniere = row;
    }
    ASSERT_EQ(infos.DerniereLigneEntiere, derniere) << haut << " " << hauteurClient;
    for (int32_t point = 0; point < 20; ++point) {
      const auto py = static_cast<int32_t>(alea() % static_cast<uint32_t>(hauteurClient + 1));
      int32_t attendu = -1;
      int32_t bas = py < fixe ? 0 : fixe;
      for (int32_t row = py < fixe ? 0 : haut; row < (py < fixe ? 1 : 400); ++row) {
        bas += pas(row);
        if (pas(row) > 0 && bas > py) {
          attendu = row;
          break;
        }
      }
      ASSERT_EQ(g.CelluleSousPoint(10, py, infos).Y, attendu) << haut << " " << py;
    }
  }
}

}  // namespace
}  // namespace orvane
