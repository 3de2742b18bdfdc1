/*
 * Tests the grid panel on two levels. The calculations take cell lists and control measures, built
 * by the small helpers, and return sizes, margins or border rectangles with no widget involved.
 * The later tests put real labels in a TOvGridPanel and check geometry, painted pixels and the
 * choice of cells. Column comes before row in the measures and in the panel's calls.
 */
#include "ui/forms/fiches/panneau_grille.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/flat_bouton_image.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace orvane {
namespace {

std::vector<TCellItem> Cellules(std::initializer_list<double> valeurs, TSizeStyle style = ssPercent) {
  std::vector<TCellItem> c;
  for (double v : valeurs) c.push_back({style, v, 0});
  return c;
}

std::vector<double> Valeurs(const std::vector<TCellItem>& cellules) {
  std::vector<double> v;
  for (const TCellItem& c : cellules) v.push_back(c.Value);
  return v;
}

// The margins, 3, 4, 5, 6 as left, top, right, bottom, are set even when avecMarges is false, so a
// case can show where unused margins are ignored and where they still count.
TMesureControle Mesure(int32_t colonne, int32_t ligne, QSize taille, int32_t columnSpan = 1, int32_t rowSpan = 1,
                       bool avecMarges = false) {
  return {colonne, ligne, columnSpan, rowSpan, taille, TMarges{3, 4, 5, 6}, avecMarges};
}

TEST(PanneauGrille, AjusterAuContenu) {
  struct Cas {
    const char* nom;
    int32_t colonnes;
    int32_t lignes;
    std::vector<TMesureControle> controles;
    bool remplitLargeur;
    std::vector<double> largeurs;
    std::vector<double> hauteurs;
    int32_t clientHeight;
    std::optional<int32_t> clientWidth;
  };
  // A cell takes the largest of its single-cell controls, margins added when flagged: 3 + 50 + 5 =
  // 58 wide, 4 + 20 + 6 = 30 high. A spanning control then enlarges only the last cell it covers:
  // 120 over columns of 50 and 40 gives 50 and 70. The client size expected stays the sum before
  // that growth, 50 + 40 = 90.
  const std::vector<Cas> cas = {
      {"simple",
       2,
       2,
       {Mesure(0, 0, {50, 20}), Mesure(1, 0, {80, 25}), Mesure(0, 1, {60, 30})},
       false,
       {60, 80},
       {25, 30},
       55,
       140},
      {"marges seulement alignées avec",
       1,
       2,
       {Mesure(0, 0, {50, 20}, 1, 1, true), Mesure(0, 1, {40, 10})},
       false,
       {58},
       {30, 10},
       40,
       58},
      {"sur deux lignes",
       2,
       2,
       {Mesure(0, 0, {40, 100}, 1, 2), Mesure(1, 0, {10, 20}), Mesure(1, 1, {10, 30})},
       false,
       {40, 10},
       {20, 80},
       50,
       50},
      {"sur deux colonnes déjà assez larges",
       2,
       2,
       {Mesure(0, 0, {100, 20}), Mesure(1, 0, {40, 20}), Mesure(0, 1, {90, 20}, 2, 1)},
       false,
       {100, 40},
       {20, 20},
       40,
       140},
      {"sur deux colonnes trop étroites",
       2,
       2,
       {Mesure(0, 0, {50, 20}), Mesure(1, 0, {40, 20}), Mesure(0, 1, {120, 20}, 2, 1)},
       false,
       {50, 70},
       {20, 20},
       40,
       90},
      {"remplit sa largeur",
       2,
       1,
       {Mesure(0, 0, {50, 20}), Mesure(1, 0, {300, 25})},
       true,
       {50, 50},
       {25},
       25,
       std::nullopt},
  };
  for (const Cas& c : cas) {
    std::vector<TCellItem> colonnes(static_cast<size_t>(c.colonnes));
    std::vector<TCellItem> lignes(static_cast<size_t>(c.lignes));
    const TAjustementGrille r = CalculerAjustementGrille(colonnes, lignes, c.controles, c.remplitLargeur);
    EXPECT_EQ(Valeurs(r.Colonnes), c.largeurs) << c.nom;
    EXPECT_EQ(Valeurs(r.Lignes), c.hauteurs) << c.nom;
    EXPECT_EQ(r.ClientHeight, c.clientHeight) << c.nom;
    // Empty when the panel fills its width: the last column then ignores its 300 pixel control.
    EXPECT_EQ(r.ClientWidth, c.clientWidth) << c.nom;
    for (const TCellItem& l : r.Lignes) EXPECT_EQ(l.SizeStyle, ssAbsolute) << c.nom;
    // A panel filling its width keeps its last column's style.
    EXPECT_EQ(r.Colonnes.back().SizeStyle, c.remplitLargeur ? ssPercent : ssAbsolute) << c.nom;
  }
}

TEST(PanneauGrille, AjusterSurUnSpan) {
  struct Cas {
    const char* nom;
    std::vector<TCellItem> cellules;
    TypeSpanAjust span;
    std::vector<double> attendu;
  };
  // Create takes the first index, the last index and the size wanted. The last cell gets what the
  // others leave, 100 - 30 - 20 = 50. It does not shrink: 90 - 30 = 60 leaves 80 alone. A last
  // index past the end falls back on the final cell, 50 - 10 = 40.
  const std::vector<Cas> cas = {
      {"la dernière grandit", Cellules({30, 20, 10}), TypeSpanAjust::Create(0, 2, 100), {30, 20, 50}},
      {"une cellule suffit", Cellules({30, 20, 10}), TypeSpanAjust::Create(0, 2, 25), {30, 20, 10}},
      {"la dernière déjà assez grande", Cellules({30, 80}), TypeSpanAjust::Create(0, 1, 90), {30, 80}},
      {"au milieu", Cellules({5, 10, 10, 5}), TypeSpanAjust::Create(1, 2, 35), {5, 10, 25, 5}},
      {"au-delà de la grille", Cellules({10, 10}), TypeSpanAjust::Create(0, 5, 50), {10, 40}},
  };
  // Copied, since AjusterSur changes the cells in place and the table is const.
  for (Cas c : cas) {
    c.span.AjusterSur(c.cellules);
    EXPECT_EQ(Valeurs(c.cellules), c.attendu) << c.nom;
  }
}

TEST(PanneauGrille, UneLigneCentree) {
  const TAjustementEnLigne r =
      CalculerGrilleEnLigne({Mesure(0, 0, {40, 20}), Mesure(1, 0, {60, 30}), Mesure(2, 0, {10, 26}, 1, 1, true)}, 1, 4);
  // Margins count in the row's height as they are, then become zero
  // without AlignWithMargins.
  EXPECT_EQ(r.ClientHeight, 40);
  // Centred against the tallest control, 30, not the row's 40: (30 - 20) / 2 = 5. The third adds
  // its offset to its own top margin: 4 + (30 - 26) / 2 = 6.
  EXPECT_EQ(r.Marges[0], (TMarges{0, 5, 0, 0}));
  EXPECT_EQ(r.Marges[1], (TMarges{}));
  EXPECT_EQ(r.Marges[2], (TMarges{3, 6, 5, 6}));
  // Widths count margins only when flagged, 3 + 10 + 5 = 18; the fourth column has no control,
  // hence no width.
  EXPECT_EQ(r.Largeurs, (std::vector<std::optional<int32_t>>{40, 60, 18, std::nullopt}));
}

TEST(PanneauGrille, CellulesEtBordures) {
  // Percentages share what the fixed cell leaves, 251 - 50 = 201, and the last one takes the odd
  // pixel.
  EXPECT_EQ(CalculerTaillesCellules({{ssAbsolute, 50, 0}, {ssPercent, 50, 0}, {ssPercent, 50, 0}}, 251, {}),
            (std::vector<int32_t>{50, 100, 101}));
  // An automatic cell takes its size from the measures in the last argument.
  EXPECT_EQ(CalculerTaillesCellules({{ssAuto, 0, 0}, {ssPercent, 100, 0}}, 100, {30, 0}),
            (std::vector<int32_t>{30, 70}));
  const std::vector<int32_t> px{0, 100};
  const std::vector<int32_t> lx{100, 50};
  const std::vector<int32_t> py{0, 30};
  const std::vector<int32_t> ly{30, 20};
  const std::vector<TCellItem> colonnes = Cellules({100, 50}, ssAbsolute);
  struct Cas {
    const char* nom;
    TControlItem item;
    std::optional<QRect> attendu;
  };
  // Corners are inclusive. A cell after the first starts one pixel early, at 100 - 1 = 99, on its
  // neighbour's last line, so both share it; the right end is 100 + 50 - 1 = 149.
  const std::vector<Cas> cas = {
      {"première cellule", {nullptr, 0, 0, 1, 1}, QRect(QPoint(0, 0), QPoint(99, 29))},
      {"à droite, ligne partagée", {nullptr, 1, 0, 1, 1}, QRect(QPoint(99, 0), QPoint(149, 29))},
      {"en bas à droite", {nullptr, 1, 1, 1, 1}, QRect(QPoint(99, 29), QPoint(149, 49))},
      {"sur deux colonnes", {nullptr, 0, 1, 2, 1}, QRect(QPoint(0, 29), QPoint(149, 49))},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(RectBordure(px, lx, py, ly, colonnes, Cellules({30, 20}, ssAbsolute), c.item), c.attendu) << c.nom;
  // A column of zero width gets no border rectangle.
  EXPECT_EQ(RectBordure(px, {100, 0}, py, ly, Cellules({100, 0}, ssAbsolute), Cellules({30, 20}, ssAbsolute),
                        {nullptr, 1, 0, 1, 1}),
            std::nullopt);
}

TEST(PanneauGrille, PanneauAjusteEtBordures) {
  QWidget fond;
  fond.resize(400, 300);
  auto* grille = new TOvGridPanel(&fond, 2, 2);
  grille->resize(300, 200);
  auto* a = new QLabel(u"a"_qs);
  a->resize(50, 20);
  auto* b = new QLabel(u"b"_qs);
  b->resize(80, 25);
  auto* c = new QLabel(u"c"_qs);
  c->resize(60, 30);
  ASSERT_TRUE(grille->AjouterControle(a, 0, 0));
  ASSERT_TRUE(grille->AjouterControle(b, 1, 0));
  ASSERT_TRUE(grille->AjouterControle(c, 0, 1));
  // Hidden: left as it is.
  grille->hide();
  AjusterGridPanelAuContenu(grille);
  EXPECT_EQ(grille->size(), QSize(300, 200));
  // fond is never shown, so isVisible() stays false on the panel even now; the adjustment has to
  // go by the panel's own hide() and show().
  grille->show();
  AjusterGridPanelAuContenu(grille);
  // Columns of max(50, 60) and 80, rows of max(20, 25) and 30.
  EXPECT_EQ(grille->size(), QSize(140, 55));
  EXPECT_EQ(b->geometry(), QRect(60, 0, 80, 25));
  EXPECT_EQ(c->geometry(), QRect(0, 25, 60, 30));
  EXPECT_EQ(grille->CellRect(1, 1), QRect(60, 25, 80, 30));
  // Filling the client: the cell's size, its explicit size kept.
  SetAlign(a, alClient);
  EXPECT_EQ(a->geometry(), QRect(0, 0, 60, 25));
  EXPECT_EQ(TailleExplicite(a), QSize(50, 20));
  // The borders in the line colour, one line between neighbours.
  grille->SetDrawBorders(true);
  const QImage image = grille->grab().toImage();
  const QColor trait = CouleurQt(CouleurTrait());
  // Column 0 is 60 wide and row 0 is 25 high, so the shared lines fall on x = 59 and y = 24.
  EXPECT_EQ(image.pixelColor(59, 10), trait);
  EXPECT_EQ(image.pixelColor(30, 24), trait);
  EXPECT_NE(image.pixelColor(30, 10), trait);
  // The next free cell, then a new row.
  auto* d = new QLabel(u"d"_qs);
  ASSERT_TRUE(grille->AjouterControle(d));
  EXPECT_EQ(grille->ControlAt(1, 1)->Control, d);
  // The four cells are taken, so this one adds a row; the next fills that row's second cell.
  ASSERT_TRUE(grille->AjouterControle(new QLabel(u"e"_qs)));
  EXPECT_EQ(grille->RowCollection().Count(), 3);
  ASSERT_TRUE(grille->AjouterControle(new QLabel(u"g"_qs)));
  EXPECT_NE(grille->ControlAt(1, 2), nullptr);
  grille->SetExpandStyle(emFixedSize);
  auto* refuse = new QLabel(u"f"_qs);
  EXPECT_FALSE(grille->AjouterControle(refuse));
  // A refused control stays the caller's to delete.
  delete refuse;
  delete d;
  // Deleting a control directly must free its cell too.
  EXPECT_EQ(grille->ControlAt(1, 1), nullptr);
}

TEST(PanneauGrille, UneLigneEtBoutonADroite) {
  TOvGridPanel grille(nullptr, 2, 1);
  grille.resize(200, 80);
  auto* petit = new QLabel(u"petit"_qs);
  petit->resize(40, 20);
  auto* grand = new QLabel(u"grand"_qs);
  grand->resize(60, 30);
  grille.AjouterControle(petit, 0, 0);
  grille.AjouterControle(grand, 1, 0);
  // Margins count in the row's height even when unused, so they are cleared to get exactly 30.
  SetMargins(petit, {});
  SetMargins(grand, {});
  grille.show();
  AjusterGridPanelEnLigne(&grille);
  EXPECT_EQ(grille.height(), 30);
  // The centring, (30 - 20) / 2, is stored as the control's top margin.
  EXPECT_EQ(Margins(petit).Top, 5);
  EXPECT_EQ(Align(petit), alLeft);
  EXPECT_EQ(petit->geometry(), QRect(0, 5, 40, 20));
  EXPECT_EQ(grand->geometry(), QRect(40, 0, 60, 30));
  // Declared after its parent, so it is destroyed first and the grid does not try to delete an
  // object on the stack.
  TOvFlatBoutonImage bouton(&grille);
  PlacerBoutonADroite(petit, &bouton);
  EXPECT_EQ(bouton.pos(), QPoint(40, 5));
  AjusterGridPanelEnLigne(nullptr);
  AjusterGridPanelAuContenu(nullptr);
}

}  // namespace
}  // namespace orvane
