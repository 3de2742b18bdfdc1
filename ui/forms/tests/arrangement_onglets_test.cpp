/*
 * Checks how ArrangerOnglets lays out a tab bar: which caption mode it picks, where the tabs and
 * extra controls land, and what total width it reports. Small builders wrap one another to make an
 * input, each returning the bar it was given with something changed, so that a table row reads as
 * one expression. One loop compares the table with exact rectangles, and a second test sweeps many
 * bar widths to check rules that hold whatever the width.
 */
#include "ui/forms/menus/arrangement_onglets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvane {
namespace {

TOngletAArranger Texte(int32_t libelle, int32_t court, bool courant = false) {
  return {{libelle, court}, false, courant};
}

TControleAnnexeAArranger Annexe(int32_t largeur, int32_t hauteur, bool visible = true) {
  return {true, visible, QSize(largeur, hauteur)};
}

std::string Decrire(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

struct Cas {
  const char* nom;
  TEntreeArrangementOnglets entree;
  // 0 for the full captions, 1 for the short ones.
  uint8_t mode;
  std::vector<QRect> onglets;
  // Includes the margin and the visible extra controls, and keeps the width from before any
  // narrowing: 300 for three short captions squeezed into a bar of 200. The vertical cases expect
  // 0.
  int32_t largeurOnglets;
  // Slot (1-based) -> rectangle; slots not listed are hidden.
  std::vector<std::pair<int32_t, QRect>> annexes = {};
};

TEntreeArrangementOnglets Barre(QSize taille, std::vector<TOngletAArranger> onglets) {
  TEntreeArrangementOnglets e;
  e.Taille = taille;
  e.Onglets = std::move(onglets);
  return e;
}

// Fills slots 1, 2 and 5 and leaves 3 and 4 as they were. In the table the two visible controls
// add 53 to the reported width, their 20 and 30 plus 3, so 180 of tabs becomes 233.
TEntreeArrangementOnglets AvecAnnexes(TEntreeArrangementOnglets e, TLeftRight cote, bool active = true) {
  e.Alignement = cote;
  e.AvecControlesAnnexes = true;
  e.Active = active;
  e.Annexes[0] = Annexe(20, 10);
  e.Annexes[1] = Annexe(10, 10, false);  // hidden on entry: no room counted, shown by the layout
  e.Annexes[4] = Annexe(30, 20);
  return e;
}

TEntreeArrangementOnglets Cote(TEntreeArrangementOnglets e, TLeftRight cote, int32_t marge = 0) {
  e.Alignement = cote;
  e.Marge = marge;
  return e;
}

TEntreeArrangementOnglets Vertical(TEntreeArrangementOnglets e) {
  e.Orientation = OGT_Vertical;
  return e;
}

// The index is not checked: the tab must already be in the bar.
TEntreeArrangementOnglets Icone(TEntreeArrangementOnglets e, size_t i) {
  e.Onglets[i].Icone = true;
  return e;
}

TEST(ArrangerOnglets, ModeAndRectangles) {
  const std::vector<TOngletAArranger> deux = {Texte(100, 60), Texte(80, 50, true)};
  const std::vector<TOngletAArranger> trois = {Texte(200, 100), Texte(200, 100, true), Texte(200, 100)};
  // Short captions take over as soon as the full ones reach the room, so 180 in 180 is already too
  // much. If the short ones overflow too, the current tab keeps its width and the others share the
  // rest: beside the extra controls, 200 - 53 - 100 leaves 47, which integer division turns into
  // 23 for each of the two other tabs.
  const Cas cas[] = {
      {"captions fit", Barre({300, 30}, deux), 0, {{0, 0, 100, 30}, {100, 0, 80, 30}}, 180},
      {"captions exactly as wide as the room: short ones",
       Barre({180, 30}, deux),
       1,
       {{0, 0, 60, 30}, {60, 0, 50, 30}},
       110},
      {"a margin takes room",
       Cote(Barre({250, 30}, deux), taLeftJustify, 100),
       1,
       {{0, 0, 60, 30}, {60, 0, 50, 30}},
       210},
      {"at least 40 wide, an icon tab square",
       Icone(Barre({300, 30}, {Texte(10, 10), Texte(10, 10, true)}), 1),
       0,
       {{0, 0, 40, 30}, {40, 0, 30, 30}},
       70},
      {"short captions narrowed, the current one whole",
       Barre({200, 30}, trois),
       1,
       {{0, 0, 50, 30}, {50, 0, 100, 30}, {150, 0, 50, 30}},
       300},
      {"only the current tab too wide: nothing narrowed",
       Barre({200, 30}, {Texte(300, 250, true)}),
       1,
       {{0, 0, 250, 30}},
       250},
      {"right-aligned: the last tab at the right edge",
       Cote(Barre({300, 30}, deux), taRightJustify, 50),
       0,
       {{120, 0, 100, 30}, {220, 0, 80, 30}},
       230},
      {"extra controls after the tabs, slots 5 1 4 2 3",
       AvecAnnexes(Barre({300, 30}, deux), taLeftJustify),
       0,
       {{0, 0, 100, 30}, {100, 0, 80, 30}},
       233,
       {{5, {180, 5, 30, 20}}, {1, {211, 10, 20, 10}}, {2, {232, 10, 10, 10}}}},
      {"right-aligned extra controls before the tabs, slots 5 1 3 2 4",
       AvecAnnexes(Barre({300, 30}, deux), taRightJustify),
       0,
       {{119, 0, 100, 30}, {219, 0, 80, 30}},
       233,
       {{5, {88, 5, 30, 20}}, {1, {67, 10, 20, 10}}, {2, {56, 10, 10, 10}}}},
      {"a disabled bar hides its extra controls",
       AvecAnnexes(Barre({300, 30}, deux), taLeftJustify, false),
       0,
       {{0, 0, 100, 30}, {100, 0, 80, 30}},
       233},
      {"narrowed beside an extra control",
       AvecAnnexes(Barre({200, 30}, trois), taLeftJustify),
       1,
       {{0, 0, 23, 30}, {23, 0, 100, 30}, {123, 0, 23, 30}},
       353,
       {{5, {146, 5, 30, 20}}, {1, {177, 10, 20, 10}}, {2, {198, 10, 10, 10}}}},
      {"vertical: stacked from the top, at least 40 high",
       Vertical(Barre({100, 300}, {Texte(50, 30), Texte(10, 10)})),
       0,
       {{0, 0, 100, 50}, {0, 50, 100, 40}},
       0},
      {"vertical: short captions when the height is short",
       Vertical(Barre({100, 100}, {Texte(60, 45), Texte(60, 45, true)})),
       1,
       {{0, 0, 100, 45}, {0, 45, 100, 45}},
       0},
  };
  for (const Cas& c : cas) {
    const TArrangementOnglets a = ArrangerOnglets(c.entree);
    EXPECT_EQ(a.ModeLibelle, c.mode) << c.nom;
    // A wrong count stops the test here, because the loop below indexes both lists.
    ASSERT_EQ(a.Onglets.size(), c.onglets.size()) << c.nom;
    for (size_t i = 0; i < c.onglets.size(); ++i) {
      EXPECT_EQ(a.Onglets[i], c.onglets[i]) << c.nom << ", tab " << i << ": " << Decrire(a.Onglets[i]);
    }
    EXPECT_EQ(a.LargeurOnglets, c.largeurOnglets) << c.nom;
    for (int32_t slot = 1; slot <= kNombreControlesAnnexes; ++slot) {
      // The table numbers slots from 1, the arrays from 0.
      const auto s = static_cast<size_t>(slot - 1);
      std::optional<QRect> attendu;
      for (const auto& [n, r] : c.annexes) {
        if (n == slot) attendu = r;
      }
      // A present slot on an active bar must be visible even if the case lists no rectangle for
      // it; its position is then not compared. On the disabled bar Active is false and nothing is
      // listed, so every slot must be hidden.
      EXPECT_EQ(a.AnnexesVisibles[s], attendu.has_value() || (c.entree.Active && c.entree.Annexes[s].Present))
          << c.nom << ", slot " << slot;
      if (attendu) {
        EXPECT_EQ(a.Annexes[s], *attendu) << c.nom << ", slot " << slot << ": " << Decrire(a.Annexes[s]);
      }
    }
  }
}

TEST(ArrangerOnglets, NarrowedTabsFillTheRoomLeftByTheCurrentOne) {
  // Thirty tabs on bars of every width from far too narrow to roomy: the
  // current tab never shrinks and, once narrowed, the row stays in the bar.
  TEntreeArrangementOnglets e;
  // The full captions add up to 4035 and the short ones to 1885, so the widths below pass through
  // all three regimes: narrowed, short and full.
  for (int32_t i = 0; i < 30; ++i) e.Onglets.push_back(Texte(120 + i, 60 + i % 7, i == 12));
  for (int32_t largeur = 150; largeur < 5000; largeur += 37) {
    e.Taille = QSize(largeur, 30);
    const TArrangementOnglets a = ArrangerOnglets(e);
    const int32_t courante = a.Onglets[12].width();
    // Tab 12 measures 120 + 12 = 132 with its full caption and 60 + 12 % 7 = 65 with its short
    // one.
    EXPECT_EQ(courante, a.ModeLibelle == 0 ? 132 : 65) << largeur;
    int32_t x = 0;
    for (const QRect& r : a.Onglets) {
      // Each tab starts where the previous one ended, with neither gap nor overlap.
      EXPECT_EQ(r.x(), x) << largeur;
      x += r.width();
    }
    // The current tab is at most 132 wide and the narrowest bar is 150, so with these numbers any
    // overflow fails the check.
    if (x > largeur) {
      EXPECT_GE(courante, largeur) << "overflow only when the current tab alone fills the bar";
    }
  }
}

}  // namespace
}  // namespace orvane
