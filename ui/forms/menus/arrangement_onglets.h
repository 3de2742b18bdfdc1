// The layout of a tab bar as a pure function: from the bar's size, side,
// margin and gap, the extents each tab needs in both caption modes and the
// extra controls that stand beside the tabs, it gives the caption mode and
// every rectangle. The bar (TOvControleCollectionAffichage::Arranger) feeds
// it and applies the answer; tests and benchmarks call it without a widget.
//
//   TEntreeArrangementOnglets e;
//   e.Taille = QSize(600, 30);
//   e.Onglets = {{{120, 60}, false, false}, {{90, 50}, false, true}};
//   const TArrangementOnglets a = ArrangerOnglets(e);   // a.ModeLibelle, a.Onglets[i] ...
//
// A horizontal bar that cannot hold the captions takes the short captions;
// when even those do not fit, every tab but the current one is narrowed by
// one factor, so that the current tab keeps its whole width.
#pragma once

#include "ui/controls/case_a_cocher.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <vector>

namespace orvane {

enum TOrientationGraphicTab : uint8_t {
  // Tabs side by side, each sized in width.
  OGT_Horizontal = 0,
  // Tabs stacked from top to bottom, each sized in height.
  OGT_Vertical = 1,
};

// The least extent of a text tab, in pixels.
inline constexpr int32_t kTailleMinimaleOnglet = 40;
// How many extra controls a bar may hold (slots 1 to 5).
inline constexpr int32_t kNombreControlesAnnexes = 5;

// One tab, in collection order.
struct TOngletAArranger {
  // What the tab needs along the bar with the captions (0) and the short captions (1).
  std::array<int32_t, 2> Necessaire{};
  // An icon tab is square: as wide as the bar is high.
  bool Icone = false;
  bool Courant = false;
};

// One extra-control slot.
struct TControleAnnexeAArranger {
  bool Present = false;
  bool Visible = false;
  QSize Taille;
};

struct TEntreeArrangementOnglets {
  TOrientationGraphicTab Orientation = OGT_Horizontal;
  TLeftRight Alignement = taLeftJustify;
  QSize Taille;
  // Kept free by the tabs (FMarge).
  int32_t Marge = 0;
  // The gap after each extra control: 1 pixel at the bar's DPI.
  int32_t Ecart = 1;
  bool AvecControlesAnnexes = false;
  // Extra controls show only while the bar is enabled.
  bool Active = true;
  std::vector<TOngletAArranger> Onglets;
  // Slots 1 to 5 at indexes 0 to 4.
  std::array<TControleAnnexeAArranger, kNombreControlesAnnexes> Annexes{};
};

struct TArrangementOnglets {
  // 0 captions, 1 short captions.
  uint8_t ModeLibelle = 0;
  // One rectangle per tab, in the order given.
  std::vector<QRect> Onglets;
  // Per slot: shown or not, and where (empty when it takes no room).
  std::array<bool, kNombreControlesAnnexes> AnnexesVisibles{};
  std::array<QRect, kNombreControlesAnnexes> Annexes{};
  // The tabs' total width with the extra controls and the margin (horizontal bars).
  int32_t LargeurOnglets = 0;
  // Width + gap of each extra control visible on entry.
  int32_t LargeurControlesAnnexes = 0;
};

// The mode and the rectangles for that bar; see the header's comment.
TArrangementOnglets ArrangerOnglets(const TEntreeArrangementOnglets& entree);

}  // namespace orvane
