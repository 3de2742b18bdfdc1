// The alignment model of the toolkit's containers: each widget carries an
// alignment, margins, padding, whether its margins count (AlignWithMargins)
// and whether it sizes itself to its children (AutoSize); a container
// places its aligned children as the classic form designer does: top ones
// first, then bottom, left, right, and the client one in what is left; in
// creation order within one alignment; margins only with AlignWithMargins;
// inside the container's padding, or inside its usable area when it has
// one of its own (IClientRectAtypique: a group box's frame and caption band
// take their room). Widths and heights that the alignment
// does not stretch stay the child's own. Hidden children take no room.
//
//   SetAlign(titre, alTop);
//   SetAlign(liste, alClient);
//   SetMargins(liste, {8, 0, 8, 8});
//   SetAlignWithMargins(liste, true);
//
// A container is laid out again whenever it is resized, a child is added
// or removed, or a child's size, visibility, alignment or margins change.
// The placement itself is a plain function (CalculerAlignement) that tests
// drive without widgets. Main thread only.
#pragma once

#include "foundation/base/guid.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace orvane {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

struct TMarges {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TMarges&) const = default;
};
// The margins that a widget has until set.
inline constexpr TMarges kMargesParDefaut{3, 3, 3, 3};

// A container whose usable client area differs from its client rectangle
// (a group box under its caption). Found on a widget by dynamic_cast.
class IClientRectAtypique {
 public:
  static constexpr TGUID IID = TGUID::Parse("{372238FB-8C02-49E3-AA96-402153D4F1B9}");
  virtual ~IClientRectAtypique() = default;
  // The usable area, in the container's coordinates.
  virtual QRect RectangleClientUtile() const = 0;
};

// One child as the placement sees it.
struct TElementAlignement {
  TAlign Align = alNone;
  QRect Rect;
  TMarges Marges = kMargesParDefaut;
  bool AvecMarges = false;
  bool Visible = true;
};

// The rectangles of the children (in their order) in a client area of that
// size with that padding; children without alignment keep theirs.
std::vector<QRect> CalculerAlignement(QSize client, const TMarges& padding,
                                      const std::vector<TElementAlignement>& elements);
// The client size that a container fitted to its children takes: the
// padding, the widths of the left and right children, the heights of the
// top and bottom ones (what the alignment does not stretch), and at least
// the extents of the children without alignment.
QSize TailleAjustee(const TMarges& padding, const std::vector<TElementAlignement>& elements);

TAlign Align(const QWidget* controle);
void SetAlign(QWidget* controle, TAlign align);
TMarges Margins(const QWidget* controle);
void SetMargins(QWidget* controle, const TMarges& marges);
TMarges Padding(const QWidget* controle);
void SetPadding(QWidget* controle, const TMarges& padding);
bool AlignWithMargins(const QWidget* controle);
void SetAlignWithMargins(QWidget* controle, bool avecMarges);
bool AutoSize(const QWidget* controle);
void SetAutoSize(QWidget* controle, bool autoSize);

// Lays the container's children out now (its size first, with AutoSize).
void AlignerControles(QWidget* conteneur);

// A container that places its children itself (the grid and flow panels):
// the model calls its function instead of its own placement, on the same
// occasions; null gives the placement back to the model (from the next
// occasion on).
void SetDispositionPropre(QWidget* conteneur, std::function<void(QWidget*)> disposer);
// Places a child as a container's layout does: the size the child had
// before a layout stretched it stays its explicit size.
void PlacerEnfant(QWidget* enfant, const QRect& rectangle);
// The child's size as set by code (its current size when no layout has
// changed it since).
QSize TailleExplicite(const QWidget* controle);

}  // namespace orvane
