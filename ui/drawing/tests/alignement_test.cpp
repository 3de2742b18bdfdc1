#include "ui/drawing/bases/alignement.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct CasEnfant {
  const char* Nom;
  TElementAlignement Element;
  QRect Attendu;
};

// Client 200 x 100, padding 2, 4, 6, 8: the free area starts as
// x 2..194, y 4..92. Rectangles worked out by hand.
TEST(Alignement, PlacementDesEnfants) {
  const TMarges padding{2, 4, 6, 8};
  const std::vector<CasEnfant> cas = {
      {"haut", {alTop, QRect(0, 0, 50, 10), kMargesParDefaut, false, true}, QRect(2, 4, 192, 10)},
      {"bas avec marges", {alBottom, QRect(0, 0, 50, 12), {1, 2, 3, 4}, true, true}, QRect(3, 76, 188, 12)},
      {"gauche", {alLeft, QRect(0, 0, 20, 5), kMargesParDefaut, false, true}, QRect(2, 20, 20, 49)},
      {"droite avec marges", {alRight, QRect(0, 0, 30, 5), {5, 0, 5, 0}, true, true}, QRect(159, 20, 30, 49)},
      {"client, marges par défaut",
       {alClient, QRect(0, 0, 1, 1), kMargesParDefaut, true, true},
       QRect(25, 23, 126, 43)},
      {"haut masqué", {alTop, QRect(1, 2, 3, 4), kMargesParDefaut, false, false}, QRect(1, 2, 3, 4)},
      {"sans alignement", {alNone, QRect(50, 50, 5, 5), kMargesParDefaut, true, true}, QRect(50, 50, 5, 5)},
      // Created later, but every top child comes before every bottom one;
      // its margins do not count without AlignWithMargins.
      {"second haut", {alTop, QRect(0, 0, 9, 6), {9, 9, 9, 9}, false, true}, QRect(2, 14, 192, 6)},
      // The first bottom child is the lowest.
      {"second bas", {alBottom, QRect(0, 0, 9, 5), kMargesParDefaut, false, true}, QRect(2, 69, 192, 5)},
  };
  std::vector<TElementAlignement> elements;
  for (const CasEnfant& c : cas) elements.push_back(c.Element);
  const std::vector<QRect> rects = CalculerAlignement(QSize(200, 100), padding, elements);
  ASSERT_EQ(rects.size(), cas.size());
  for (size_t i = 0; i < cas.size(); ++i) EXPECT_EQ(rects[i], cas[i].Attendu) << cas[i].Nom;
}

TEST(Alignement, EspaceEpuiseEtTailleAjustee) {
  // A client child in no room left gets an empty size, never a negative one.
  const std::vector<TElementAlignement> serre = {
      {alLeft, QRect(0, 0, 80, 1), kMargesParDefaut, false, true},
      {alClient, QRect(0, 0, 1, 1), kMargesParDefaut, true, true},
  };
  EXPECT_EQ(CalculerAlignement(QSize(50, 20), TMarges{}, serre)[1].size(), QSize(0, 14));
  // What a container fitted to its children takes.
  std::vector<TElementAlignement> elements = {
      {alTop, QRect(0, 0, 40, 10), kMargesParDefaut, false, true},
      {alLeft, QRect(0, 0, 20, 30), {1, 1, 1, 1}, true, true},
      {alClient, QRect(0, 0, 50, 25), kMargesParDefaut, false, true},
      {alBottom, QRect(0, 0, 10, 5), kMargesParDefaut, false, false},
  };
  // Width: the left child 20 + 2, padding 4; height: the top child 10, padding 6.
  EXPECT_EQ(TailleAjustee({2, 3, 2, 3}, elements), QSize(26, 16));
  // A child without alignment further out: its extent and the padding.
  elements.push_back({alNone, QRect(30, 5, 20, 20), kMargesParDefaut, true, true});
  EXPECT_EQ(TailleAjustee({2, 3, 2, 3}, elements), QSize(52, 28));
}

TEST(Alignement, LeConteneurSeReplaceQuandUnEnfantChange) {
  QWidget conteneur;
  conteneur.resize(200, 100);
  auto* haut = new QWidget(&conteneur);
  auto* client = new QWidget(&conteneur);
  auto* bas = new QWidget(&conteneur);
  haut->resize(10, 20);
  bas->resize(10, 15);
  SetPadding(&conteneur, {5, 5, 5, 5});
  SetAlign(haut, alTop);
  SetAlign(client, alClient);
  SetAlign(bas, alBottom);
  conteneur.show();
  EXPECT_EQ(haut->geometry(), QRect(5, 5, 190, 20));
  EXPECT_EQ(bas->geometry(), QRect(5, 80, 190, 15));
  EXPECT_EQ(client->geometry(), QRect(5, 25, 190, 55));
  // A child's size.
  haut->resize(haut->width(), 30);
  EXPECT_EQ(client->geometry(), QRect(5, 35, 190, 45));
  // Visibility.
  bas->hide();
  EXPECT_EQ(client->geometry(), QRect(5, 35, 190, 60));
  bas->show();
  // Margins, then their use.
  SetMargins(client, {10, 0, 10, 0});
  EXPECT_EQ(client->geometry(), QRect(5, 35, 190, 45));
  SetAlignWithMargins(client, true);
  EXPECT_EQ(client->geometry(), QRect(15, 35, 170, 45));
  // Alignment: the width stretched at the bottom stays until changed.
  SetAlign(bas, alRight);
  EXPECT_EQ(bas->geometry(), QRect(5, 35, 190, 60));
  bas->resize(10, bas->height());
  EXPECT_EQ(bas->geometry(), QRect(185, 35, 10, 60));
  // The container's size.
  conteneur.resize(300, 100);
  EXPECT_EQ(haut->geometry(), QRect(5, 5, 290, 30));
  // A child added later.
  auto* gauche = new QWidget(&conteneur);
  gauche->resize(40, 1);
  SetAlign(gauche, alLeft);
  gauche->show();
  EXPECT_EQ(gauche->geometry(), QRect(5, 35, 40, 60));
  EXPECT_EQ(client->geometry(), QRect(55, 35, 220, 60));
  EXPECT_EQ(Align(gauche), alLeft);
  EXPECT_EQ(Margins(haut), kMargesParDefaut);
}

TEST(Alignement, ConteneurAjusteASesEnfants) {
  QWidget parent;
  parent.resize(400, 400);
  auto* conteneur = new QWidget(&parent);
  auto* a = new QWidget(conteneur);
  auto* b = new QWidget(conteneur);
  auto* c = new QWidget(conteneur);
  a->resize(60, 10);
  b->resize(30, 25);
  c->setGeometry(40, 15, 20, 20);
  SetAlign(a, alTop);
  SetAlign(b, alLeft);
  SetPadding(conteneur, {1, 1, 1, 1});
  SetAutoSize(conteneur, true);
  parent.show();
  // Width: the extent of c (60) and the padding; height: that of c (35) and the padding.
  EXPECT_EQ(conteneur->size(), QSize(61, 36));
  EXPECT_EQ(a->geometry(), QRect(1, 1, 59, 10));
  EXPECT_EQ(b->geometry(), QRect(1, 11, 30, 24));
  // A child without alignment moved further out widens it.
  c->move(70, 2);
  EXPECT_EQ(conteneur->size(), QSize(91, 23));
  EXPECT_EQ(a->geometry(), QRect(1, 1, 89, 10));
}

}  // namespace
}  // namespace orvane
