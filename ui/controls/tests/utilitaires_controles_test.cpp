/*
 * Checks layout sizing, reordering of aligned controls, and focus and scrolling helpers against
 * hand-computed pixel values. Sizing is tested first on plain TNoeudTaille trees, which need no
 * widgets, then on real QWidget trees that add a usable area and padding. The reordering tests
 * read back positions, tab order and the returned edge, then the cases that return 0. Widget tests
 * need a live QApplication, and children are allocated with new because their Qt parent deletes
 * them.
 */
#include "ui/controls/utilitaires_controles.h"

#include "ui/drawing/bases/alignement.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The rectangle is applied again at the end, so the widget finishes with exactly the requested
// geometry even if setting margins or alignment moved it.
QWidget* Enfant(QWidget* parent, TAlign align, QRect rect, bool avecMarges = false, TMarges marges = {}) {
  auto* w = new QWidget(parent);
  w->setGeometry(rect);
  SetMargins(w, marges);
  SetAlignWithMargins(w, avecMarges);
  SetAlign(w, align);
  w->setGeometry(rect);
  return w;
}

TNoeudTaille Noeud(TAlign align, QSize taille, TMarges marges = {}, std::vector<TNoeudTaille> enfants = {}) {
  TNoeudTaille n;
  n.Align = align;
  // Nodes start at the origin, so only size matters until a test moves the rectangle.
  n.Rect = QRect(QPoint(), taille);
  n.Marges = marges;
  n.Enfants = std::move(enfants);
  return n;
}

// Bands add up along their stacking axis, while the last one sets the other axis: heights 30 + 20
// give 50, but width is 80, not the larger 100. Margins add on both axes: 50 + 2 + 4 = 56 and 30 +
// 3 + 5 = 38.
TEST(TailleNecessaireContenu, BandesMinimumsEtClient) {
  struct Cas {
    const char* nom;
    std::vector<TNoeudTaille> enfants;
    QSize attendu;
  } cas[] = {
      {"bandes haut et bas: la derniere largeur compte",
       {Noeud(alTop, {100, 30}), Noeud(alBottom, {80, 20})},
       {80, 50}},
      {"bandes gauche et droite", {Noeud(alLeft, {40, 70}), Noeud(alRight, {30, 50})}, {70, 50}},
      {"bandes croisees", {Noeud(alTop, {100, 30}), Noeud(alLeft, {40, 70}), Noeud(alClient, {60, 10})}, {100, 100}},
      {"client seul", {Noeud(alClient, {60, 45})}, {60, 45}},
      {"marges", {Noeud(alTop, {50, 30}, {2, 3, 4, 5})}, {56, 38}},
      {"aucun", {}, {0, 0}},
  };
  for (const Cas& c : cas) {
    TNoeudTaille conteneur;
    conteneur.Enfants = c.enfants;
    EXPECT_EQ(TailleNecessaireNoeud(conteneur, false), c.attendu) << c.nom;
  }
}

TEST(TailleNecessaireContenu, RecursionEnfantsLibresEtCaches) {
  TNoeudTaille conteneur;
  TNoeudTaille libre = Noeud(alNone, {50, 60});
  // A free child counts by its far corner: 300 + 50 = 350 and 400 + 60 = 460.
  libre.Rect.moveTo(300, 400);
  TNoeudTaille haut = Noeud(alTop, {50, 30}, {2, 3, 4, 5}, {Noeud(alNone, {200, 10})});
  haut.Padding = {1, 1, 1, 1};
  conteneur.Enfants = {haut, libre};
  EXPECT_EQ(TailleNecessaireNoeud(conteneur, false), QSize(350, 460));
  // The vector holds copies, so the flag must be changed on the stored element; changing libre
  // here would have no effect.
  conteneur.Enfants[1].Visible = false;
  EXPECT_EQ(TailleNecessaireNoeud(conteneur, false), QSize(56, 38));
  // A child holding children counts with its own need (margins and padding included).
  EXPECT_EQ(TailleAvecMargesNoeud(haut, true), QSize(208, 20));
  // Recursion widens the band to its nested need, 200 + 2 padding + 6 margins = 208, but the
  // height stays at the band's own 30 + 8 = 38 rather than the nested 20.
  EXPECT_EQ(TailleNecessaireNoeud(conteneur, true), QSize(208, 38));
}

// A container whose usable area starts under a caption.
class TGroupeEssai : public QWidget, public IClientRectAtypique {
 public:
  QRect RectangleClientUtile() const override { return {4, 20, width() - 8, height() - 24}; }
};

TEST(TailleNecessaireContenu, ZoneUtileAtypiqueSurDesWidgets) {
  TGroupeEssai groupe;
  groupe.resize(300, 300);
  auto* libre = new QWidget(&groupe);
  libre->setGeometry(10, 30, 100, 50);
  // Extents are measured from the usable origin (4, 20): 110 - 4 = 106 and 80 - 20 = 60. The
  // parent is never shown, so the child counts although isVisible() is false.
  EXPECT_EQ(TailleNecessaireContenu(&groupe, false), QSize(106, 60));
  QWidget ordinaire;
  auto* autre = new QWidget(&ordinaire);
  autre->setGeometry(10, 30, 100, 50);
  EXPECT_EQ(TailleNecessaireContenu(&ordinaire, false), QSize(110, 80));
  SetPadding(&ordinaire, {5, 5, 5, 5});
  EXPECT_EQ(TailleAvecMarges(&ordinaire, false), QSize(120, 90));
}

TEST(OrdonnerControlesAlignes, EmpileDansLOrdreAvecLesTabulations) {
  QWidget parent;
  parent.resize(400, 400);
  SetPadding(&parent, {8, 8, 8, 8});
  auto* a = new QLineEdit(&parent);
  auto* b = new QLineEdit(&parent);
  auto* c = new QLineEdit(&parent);
  for (QWidget* w : {a, b, c}) {
    w->setFixedHeight(20);
    SetAlign(w, alTop);
  }
  // The list order overrides creation order, and the result is the stack's inner edge: 8 + 3 × 20
  // = 68.
  const int32_t fin = OrdonnerControlesAlignes({c, a, b});
  EXPECT_EQ(c->y(), 8);
  EXPECT_EQ(a->y(), 28);
  EXPECT_EQ(b->y(), 48);
  EXPECT_EQ(fin, 68);
  EXPECT_EQ(c->nextInFocusChain(), a);
  EXPECT_EQ(a->nextInFocusChain(), b);
  // Laid out again, the alignment keeps the new order.
  AlignerControles(&parent);
  EXPECT_LT(c->y(), a->y());
  EXPECT_LT(a->y(), b->y());

  // From the bottom, margins counted only with AlignWithMargins.
  for (QWidget* w : {a, b}) {
    SetAlign(w, alBottom);
    SetMargins(w, {0, 2, 0, 3});
  }
  SetAlignWithMargins(a, true);
  // The first control listed sits nearest the bottom edge. Its margins 3 and 2 count, while b's
  // identical margins are ignored because its flag is unset, giving 347.
  EXPECT_EQ(OrdonnerControlesAlignes({a, b}), 400 - 8 - 3 - 20 - 2 - 20);
  EXPECT_EQ(a->y(), 400 - 8 - 3 - 20);
}

TEST(OrdonnerControlesAlignes, RefusSansChangement) {
  QWidget parent;
  parent.resize(300, 300);
  QWidget* haut = Enfant(&parent, alTop, {0, 0, 300, 20});
  QWidget* gauche = Enfant(&parent, alLeft, {0, 20, 40, 280});
  QWidget* client = Enfant(&parent, alClient, {40, 20, 260, 280});
  QWidget autreParent;
  QWidget* ailleurs = Enfant(&autreParent, alTop, {0, 0, 10, 10});
  const QRect avant = haut->geometry();
  // Each call breaks one condition: mixed alignments, client alignment, different parents, then a
  // null entry.
  EXPECT_EQ(OrdonnerControlesAlignes({haut, gauche}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({client}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({haut, ailleurs}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({nullptr}), 0);
  EXPECT_EQ(haut->geometry(), avant);

  TGroupeEssai groupe;
  groupe.resize(200, 200);
  QWidget* g1 = Enfant(&groupe, alLeft, {0, 0, 30, 10});
  // For left alignment the returned edge is horizontal and starts from the usable area's left
  // side, 4.
  EXPECT_EQ(OrdonnerControlesAlignes({g1}), 4 + 30);
  EXPECT_EQ(g1->x(), 4);
}

TEST(Focus, DonnerFocusSiPossibleEtDefilement) {
  QWidget fenetre;
  auto* saisie = new QLineEdit(&fenetre);
  auto* cachee = new QLineEdit(&fenetre);
  auto* inactive = new QLineEdit(&fenetre);
  cachee->hide();
  inactive->setEnabled(false);
  fenetre.show();
  // Qt gives keyboard focus only within the active window, so activation comes before the focus
  // checks.
  QApplication::setActiveWindow(&fenetre);
  EXPECT_FALSE(DonnerFocusSiPossible(cachee));
  EXPECT_FALSE(DonnerFocusSiPossible(inactive));
  EXPECT_FALSE(DonnerFocusSiPossible(nullptr));
  EXPECT_TRUE(DonnerFocusSiPossible(saisie));
  // A control that already has focus still reports success.
  EXPECT_TRUE(DonnerFocusSiPossible(saisie));

  QScrollArea zone;
  zone.resize(200, 200);
  auto* contenu = new QWidget;
  contenu->resize(200, 2000);
  auto* loin = new QWidget(contenu);
  loin->setGeometry(0, 1500, 50, 20);
  zone.setWidget(contenu);
  zone.show();
  RendreVisibleParDefilement(loin);
  // The target's bottom is at 1520 and the viewport is at most 200 high, so showing it fully takes
  // a scroll of at least 1320.
  EXPECT_GT(zone.verticalScrollBar()->value(), 1300);
}

}  // namespace
}  // namespace orvane
